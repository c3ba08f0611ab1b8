#pragma once
// The open bed of a tipper truck: it tips up with its three-stage ram while the truck unloads and settles
// back a moment after, and it shows the items taken away (boxes, litter, scrap, appliances) as copies of
// their meshes packed on a 4 cm height grid, a low even heap built up from one end. When a waste type's
// cargo falls, its newest pieces go and the heap is laid out again. Purely visual: it follows the
// collection and unloading components' events.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/WasteType.h"

class ACollectibleItem;
class USceneComponent;
class UStaticMeshComponent;

// One collected item shown on the bed.
struct FLoadPiece
{
    TWeakObjectPtr<UStaticMeshComponent> Component;
    EWasteType WasteType = EWasteType::MixedWaste;
    float WeightKg = 0.f;
    // The piece's scale before it is fitted to the bed.
    FVector Scale = FVector(1.0, 1.0, 1.0);
};

class UTipperBedComponent : public UActorComponent
{
    KP_CLASS(UTipperBedComponent, UActorComponent)

public:
    UTipperBedComponent();

    float TipRaisedDegrees = 42.f;
    float RaiseDegreesPerSecond = 30.f;
    float LowerDegreesPerSecond = 22.f;
    // The bed stays up this long after unloading ends, s.
    float LowerDelaySeconds = 1.2f;
    bool bInvertBed = false;
    bool bShowLoad = true;
    // Half length and half width of the load area, cm.
    FVector2D LoadAreaHalfSizeCm = FVector2D(144.0, 93.0);
    // Height of the load floor above the "ScrapLoad" socket, cm.
    float LoadFloorOffsetCm = 1.5f;
    float MaxLoadHeightCm = 120.f;
    float LoadSizeMultiplier = 1.f;
    float LoadGapCm = 2.f;
    int32 MaxLoadPieces = 60;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    float GetBedAngleDegrees() const { return BedAngle; }
    // Bound to the unloading component's OnDisposalProgressChanged.
    void HandleDisposalProgress(bool bIsUnloading, float ProgressFraction);
    // Bound to the collection component's OnItemCollected: a piece for an item taken away.
    void HandleItemCollected(ACollectibleItem* Item, float SellValue, float WeightKg);
    // Bound to the collection component's OnSorvoAmountChanged: the newest pieces of a type that fell go.
    void HandleCargoAmountChanged(EWasteType WasteType, float NewWeightKg);

    const TArray<FLoadPiece>& GetLoadPieces() const { return LoadPieces; }
    int32 GetGridCountX() const { return GridCountX; }
    int32 GetGridCountY() const { return GridCountY; }
    const FVector& GetLoadOrigin() const { return LoadOrigin; }
    float GetRamRestLength() const { return RamRestLength; }

    TWeakObjectPtr<UStaticMeshComponent> BedPart;
    TWeakObjectPtr<USceneComponent> TipRam1Part;
    TWeakObjectPtr<USceneComponent> TipRam2Part;
    TWeakObjectPtr<USceneComponent> TipRam3Part;

private:
    // First fit of the piece on the height grid; false when it fits nowhere.
    bool PlaceLoadPiece(FLoadPiece& Piece);
    void RelayoutLoad();
    void UpdateRams();
    // The bed's "TipRamTop" socket in the space of the first ram stage's parent.
    bool RamTopInRamSpace(FVector& OutPoint) const;
    float& CellAt(int32 X, int32 Y) { return HeightCellsCm[Y + X * GridCountY]; }
    static void DestroyPiece(FLoadPiece& Piece);

    TArray<FLoadPiece> LoadPieces;
    TArray<float> HeightCellsCm;
    int32 GridCountX = 0;
    int32 GridCountY = 0;
    FVector LoadOrigin = FVector(0.0, 0.0, 0.0);
    bool bLoadDirty = false;
    FQuat BedRestRotation = FQuat::Identity;
    FVector RamBaseLocation = FVector(0.0, 0.0, 0.0);
    // 0 leaves the rams alone.
    float RamRestLength = 0.f;
    bool bUnloading = false;
    float SecondsSinceUnload = 1000.f;
    float BedAngle = 0.f;
};
