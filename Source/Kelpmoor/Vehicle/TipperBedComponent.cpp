/*
 * Tilts a truck bed, extends its ram and packs copies of collected items' meshes on it. BeginPlay
 * finds the tagged parts, measures the rest pose and binds the events. The disposal event just
 * sets a flag, which the tick turns into a bed angle before aiming the ram at the bed's new
 * position. Collected items are placed on a shared grid of heap heights. A drop in cargo weight
 * removes pieces and leaves that grid stale, so it is rebuilt once the bed lies at rest or before
 * another piece is placed.
 */
#include "Kelpmoor/Vehicle/TipperBedComponent.h"

#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/EngineTypes.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/Vehicle/FrontLoaderArmComponent.h"

#include <cmath>
#include <limits>

KP_BEGIN_CLASS(UTipperBedComponent)
KP_PROPERTY(TipRaisedDegrees, Editable)
KP_PROPERTY(RaiseDegreesPerSecond, Editable)
KP_PROPERTY(LowerDegreesPerSecond, Editable)
KP_PROPERTY(LowerDelaySeconds, Editable)
KP_PROPERTY(bInvertBed, Editable)
KP_PROPERTY(bShowLoad, Editable)
KP_PROPERTY(LoadAreaHalfSizeCm, Editable)
KP_PROPERTY(LoadFloorOffsetCm, Editable)
KP_PROPERTY(MaxLoadHeightCm, Editable)
KP_PROPERTY(LoadSizeMultiplier, Editable)
KP_PROPERTY(LoadGapCm, Editable)
KP_PROPERTY(MaxLoadPieces, Editable)
KP_END_CLASS()

namespace
{
const FName TipperRamTopSocket(TEXT("TipRamTop"));
const FName TipperLoadSocket(TEXT("ScrapLoad"));
constexpr float TipperCellCm = 4.f;
} // namespace

UTipperBedComponent::UTipperBedComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

bool UTipperBedComponent::RamTopInRamSpace(FVector& OutPoint) const
{
    const UStaticMeshComponent* Bed = BedPart.Get();
    const USceneComponent* Ram = TipRam1Part.Get();
    const USceneComponent* Parent = Ram ? Ram->GetAttachParent() : nullptr;
    if (!Bed || !Parent || !Bed->DoesSocketExist(TipperRamTopSocket)) return false;
    const FTransform& ParentToWorld = Parent->GetComponentTransform();
    // This call undoes translation and rotation but not scale, which Divide then removes axis by
    // axis: 30 cm along an axis scaled by 2 becomes 15. An axis with almost no scale yields 0.
    const FVector Local = ParentToWorld.InverseTransformPositionNoScale(Bed->GetSocketLocation(TipperRamTopSocket));
    const FVector Scale = ParentToWorld.GetScale3D();
    auto Divide = [](double Value, double By) { return std::abs(By) <= 1e-8 ? 0.0 : Value / By; };
    OutPoint = FVector(Divide(Local.X, Scale.X), Divide(Local.Y, Scale.Y), Divide(Local.Z, Scale.Z));
    return true;
}

void UTipperBedComponent::BeginPlay()
{
    Super::BeginPlay();
    AActor* Owner = GetOwner();
    if (!Owner) return;
    BedPart = Cast<UStaticMeshComponent>(UFrontLoaderArmComponent::FindTaggedPart(Owner, FName(TEXT("TipperBed"))));
    TipRam1Part = UFrontLoaderArmComponent::FindTaggedPart(Owner, FName(TEXT("TipRam1")));
    TipRam2Part = UFrontLoaderArmComponent::FindTaggedPart(Owner, FName(TEXT("TipRam2")));
    TipRam3Part = UFrontLoaderArmComponent::FindTaggedPart(Owner, FName(TEXT("TipRam3")));
    UStaticMeshComponent* Bed = BedPart.Get();
    if (Bed) BedRestRotation = FQuat(Bed->GetRelativeRotation());
    if (TipRam1Part.IsValid()) RamBaseLocation = TipRam1Part->GetRelativeLocation();
    FVector Top;
    // Measured before the bed first tilts, since UpdateRams takes any length beyond this as
    // extension.
    if (Bed && TipRam1Part.IsValid() && RamTopInRamSpace(Top)) RamRestLength = float(FVector::Dist(Top, RamBaseLocation));

    if (UWasteDisposalComponent* Disposal = Owner->FindComponentByClass<UWasteDisposalComponent>())
        Disposal->OnDisposalProgressChanged.AddDynamic(this, &UTipperBedComponent::HandleDisposalProgress);

    UCollectionComponent* Collection = Owner->FindComponentByClass<UCollectionComponent>();
    if (!bShowLoad || !Bed || !Collection) return;
    LoadOrigin = Bed->DoesSocketExist(TipperLoadSocket) ? Bed->GetSocketTransform(TipperLoadSocket, RTS_Component).GetLocation()
                                                        : FVector(0.0, 0.0, 0.0);
    LoadOrigin.Z += LoadFloorOffsetCm;
    // Half the size over 2 equals the full size over a 4 cm cell, so the divisor has to change
    // with TipperCellCm. The default 144 by 93 gives 72 by 46 cells.
    GridCountX = FMath::Max(int32(std::floor(LoadAreaHalfSizeCm.X / 2.0)), 0);
    GridCountY = FMath::Max(int32(std::floor(LoadAreaHalfSizeCm.Y / 2.0)), 0);
    HeightCellsCm.Init(0.f, GridCountX * GridCountY);
    Collection->OnItemCollected.AddDynamic(this, &UTipperBedComponent::HandleItemCollected);
    Collection->OnSorvoAmountChanged.AddDynamic(this, &UTipperBedComponent::HandleCargoAmountChanged);
}

void UTipperBedComponent::HandleDisposalProgress(bool bIsUnloading, float ProgressFraction)
{
    bUnloading = bIsUnloading;
}

void UTipperBedComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // Held at 0 during unloading, then counts up. Its large starting value keeps the bed down
    // until the first unloading.
    SecondsSinceUnload = bUnloading ? 0.f : SecondsSinceUnload + DeltaTime;
    const bool bRaising = SecondsSinceUnload < LowerDelaySeconds;
    const float Target = bRaising ? TipRaisedDegrees : 0.f;
    const float OldAngle = BedAngle;
    const float Step = DeltaTime * (bRaising ? RaiseDegreesPerSecond : LowerDegreesPerSecond);
    BedAngle = BedAngle + FMath::Clamp(Target - BedAngle, -Step, Step);
    if ((Target - BedAngle) * (Target - BedAngle) < 1e-8f) BedAngle = Target;

    // The old angle is tested too, so the frame that arrives at 0 still writes the rest pose. A
    // stale heap waits for the other branch, when the bed is flat.
    if (bRaising || OldAngle != 0.f || BedAngle != 0.f)
    {
        if (UStaticMeshComponent* Bed = BedPart.Get())
        {
            const float S = TipRaisedDegrees > 0.0001f ? FMath::Clamp(BedAngle / TipRaisedDegrees, 0.f, 1.f) : 0.f;
            // Smoothstep softens both ends of the swing while BedAngle itself stays linear: at
            // 10.5 of 42 degrees S is 0.25 and the bed shows about 6.6.
            const float Eased = TipRaisedDegrees * S * S * (3.f - 2.f * S);
            Bed->SetRelativeRotation(BedRestRotation * FQuat(FRotator(bInvertBed ? -Eased : Eased, 0.f, 0.f)));
        }
        UpdateRams();
    }
    else if (bLoadDirty)
    {
        RelayoutLoad();
    }
}

void UTipperBedComponent::UpdateRams()
{
    USceneComponent* Ram1 = TipRam1Part.Get();
    if (!BedPart.IsValid() || !Ram1 || !Ram1->GetAttachParent() || RamRestLength <= 0.f) return;
    FVector Top;
    if (!RamTopInRamSpace(Top)) return;
    const FVector D = Top - RamBaseLocation;
    const double L = D.Size();
    if (L < 0.0001) return;
    const FVector U = D / L;
    const FRotator Aim(U.Rotation().Pitch, U.Rotation().Yaw, 0.0);
    // Growth beyond the rest length is shared out: at 160 cm against a rest length of 100, stage
    // two slides 30 along the ram and stage three 60, while stage one just turns. A shorter
    // distance counts as no extension.
    const double Extension = FMath::Max(L - double(RamRestLength), 0.0);
    Ram1->SetRelativeLocationAndRotation(RamBaseLocation, Aim);
    if (USceneComponent* Ram2 = TipRam2Part.Get()) Ram2->SetRelativeLocationAndRotation(RamBaseLocation + U * (Extension / 2.0), Aim);
    if (USceneComponent* Ram3 = TipRam3Part.Get()) Ram3->SetRelativeLocationAndRotation(RamBaseLocation + U * Extension, Aim);
}

void UTipperBedComponent::DestroyPiece(FLoadPiece& Piece)
{
    if (UStaticMeshComponent* Component = Piece.Component.Get()) Component->DestroyComponent();
    Piece.Component = nullptr;
}

// Items past the piece limit, or whose root is not a visible static mesh, are left out of the
// heap.
void UTipperBedComponent::HandleItemCollected(ACollectibleItem* Item, float SellValue, float WeightKg)
{
    UStaticMeshComponent* Bed = BedPart.Get();
    AActor* Owner = GetOwner();
    // Only what is taken away shows: bins are emptied and stay on the street, reward-only finds add no cargo.
    if (!Bed || !Owner || !Item || !(WeightKg > 0.f) || Item->bIsBin || Item->SupportsPartialCollection() || Item->IsRewardOnly()) return;
    if (LoadPieces.Num() >= MaxLoadPieces) return;
    const UStaticMeshComponent* ItemMesh = Cast<UStaticMeshComponent>(Item->GetRootComponent());
    if (!ItemMesh || !ItemMesh->IsVisible() || !ItemMesh->GetStaticMesh()) return;

    UStaticMeshComponent* Copy = NewObject<UStaticMeshComponent>(Owner);
    Copy->CreationMethod = EComponentCreationMethod::Instance;
    Copy->SetStaticMesh(ItemMesh->GetStaticMesh());
    for (int32 Slot = 0; Slot < ItemMesh->GetNumMaterials(); ++Slot) Copy->SetMaterial(Slot, ItemMesh->GetMaterial(Slot));
    Copy->SetCollisionProfileName(FName(TEXT("NoCollision")), false);
    Copy->SetGenerateOverlapEvents(false);
    Owner->AddOwnedComponent(Copy);
    Copy->SetupAttachment(Bed);
    Copy->RegisterComponent();

    FLoadPiece Piece;
    Piece.Component = Copy;
    Piece.WasteType = Item->WasteType;
    Piece.WeightKg = WeightKg;
    // The copy inherits the bed's scale, so the item's world scale is divided by it: an item at
    // 1.5 on a bed at 3 gets 0.5.
    const FVector ItemScale = ItemMesh->GetComponentScale();
    const FVector BedScale = Bed->GetComponentScale();
    auto Ratio = [](double Of, double By) { return Of / FMath::Max(std::abs(By), 0.0001); };
    Piece.Scale = FVector(Ratio(ItemScale.X, BedScale.X), Ratio(ItemScale.Y, BedScale.Y), Ratio(ItemScale.Z, BedScale.Z)) * LoadSizeMultiplier;

    // Removed pieces still count in a stale grid, so without this the new piece could rest on
    // something that is gone.
    if (bLoadDirty) RelayoutLoad();
    if (PlaceLoadPiece(Piece))
        LoadPieces.Add(Piece);
    else
        DestroyPiece(Piece);
}

// Tries each position at yaw 0 and 90 and takes the one with the lowest score. The component's
// transform and the grid change only on success, so a failed piece leaves the heights as they
// were.
bool UTipperBedComponent::PlaceLoadPiece(FLoadPiece& Piece)
{
    UStaticMeshComponent* Component = Piece.Component.Get();
    const UStaticMesh* Mesh = Component ? Component->GetStaticMesh() : nullptr;
    if (!Mesh || HeightCellsCm.IsEmpty()) return false;
    const FBox Bounds = Mesh->GetBoundingBox();
    const double Sx = Bounds.GetSize().X * std::abs(Piece.Scale.X);
    const double Sy = Bounds.GetSize().Y * std::abs(Piece.Scale.Y);
    if (FMath::Max(Sx, Sy) < 1.0) return false;

    const double Lx = TipperCellCm * GridCountX;
    const double Ly = TipperCellCm * GridCountY;
    const double Gap = LoadGapCm;
    // Never grown; shrunk until it fits the area whichever way round.
    const double K = FMath::Min((FMath::Min(Lx, Ly) - Gap) / FMath::Max(FMath::Min(Sx, Sy), 1.0),
                                FMath::Min((FMath::Max(Lx, Ly) - Gap) / FMath::Max(Sx, Sy), 1.0));
    // Kept out of Piece.Scale so a relayout starts from the unfitted size. With the default area
    // of 288 by 184 cm, a 400 by 100 piece is scaled by 286/400, or 0.715.
    const FVector Fitted = Piece.Scale * K;

    double BestScore = std::numeric_limits<double>::max();
    int32 BestX = 0, BestY = 0, BestNx = 0, BestNy = 0;
    float BestYaw = 0.f;
    double BestHmax = 0.0;
    FBox BestBox;
    bool bFound = false;
    for (const float Yaw : {0.f, 90.f})
    {
        const FBox Turned = Bounds.TransformBy(FTransform(FQuat(FRotator(0.0, Yaw, 0.0)), FVector(0.0, 0.0, 0.0), Fitted));
        const FVector Size = Turned.GetSize();
        const int32 Nx = int32(std::ceil((Size.X + Gap) / TipperCellCm));
        const int32 Ny = int32(std::ceil((Size.Y + Gap) / TipperCellCm));
        if (Nx > GridCountX || Ny > GridCountY) continue;
        for (int32 X = 0; X <= GridCountX - Nx; ++X)
            for (int32 Y = 0; Y <= GridCountY - Ny; ++Y)
            {
                float Hmax = 0.f;
                float Hmin = std::numeric_limits<float>::max();
                for (int32 I = X; I < X + Nx; ++I)
                {
                    const float* Column = &HeightCellsCm[I * GridCountY];
                    for (int32 J = Y; J < Y + Ny; ++J)
                    {
                        Hmax = FMath::Max(Hmax, Column[J]);
                        Hmin = FMath::Min(Hmin, Column[J]);
                    }
                }
                // Bare floor is exempt, so a piece taller than the limit can still stand there.
                // When stacked, the heap under its middle must also be within 6 cm of the highest
                // cell covered: with a top of 40, a middle of 30 is refused and 35 accepted.
                if (Hmax > 0.f && (Hmax + Size.Z > MaxLoadHeightCm || Hmax - 6.f > CellAt(X + Nx / 2, Y + Ny / 2))) continue;
                // Favours low, even ground first, then low X, then low Y. A flat top 20 cm high at
                // X 0 scores 200, as much as bare floor at X 50, so the heap can start to climb
                // before the floor is full.
                const double Score = (2.0 * Hmax - Hmin) * 10.0 + 4.0 * X + 0.2 * Y;
                if (Score < BestScore)
                {
                    BestScore = Score;
                    BestX = X;
                    BestY = Y;
                    BestNx = Nx;
                    BestNy = Ny;
                    BestYaw = Yaw;
                    BestHmax = Hmax;
                    BestBox = Turned;
                    bFound = true;
                }
            }
    }
    if (!bFound) return false;

    // The piece is centred in its cells, and subtracting the box minimum allows for wherever the
    // mesh has its origin. With the default area, 50 cm in 13 cells at X 0 spans 93 to 143 from
    // the load origin.
    const FVector Size = BestBox.GetSize();
    // Blocks count from the +X end of the bed and from its -Y side.
    const FVector Location(Lx / 2.0 - TipperCellCm * (BestX + BestNx) + (TipperCellCm * BestNx - Size.X) / 2.0 + LoadOrigin.X - BestBox.Min.X,
                           TipperCellCm * BestY - Ly / 2.0 + (TipperCellCm * BestNy - Size.Y) / 2.0 + LoadOrigin.Y - BestBox.Min.Y,
                           BestHmax + LoadOrigin.Z - BestBox.Min.Z);
    Component->SetRelativeScale3D(Fitted);
    Component->SetRelativeLocationAndRotation(Location, FRotator(0.0, BestYaw, 0.0));
    // The whole footprint takes the top height, so hollows under the piece are closed to later
    // ones.
    const float Top = float(BestHmax + Size.Z);
    for (int32 I = BestX; I < BestX + BestNx; ++I)
        for (int32 J = BestY; J < BestY + BestNy; ++J) CellAt(I, J) = Top;
    return true;
}

// Weighs the shown pieces of this type against the cargo, with 0.5 kg of slack. With pieces of 10,
// 5 and 8 kg and a new weight of 14, the 8 and then the 5 go, leaving 10.
void UTipperBedComponent::HandleCargoAmountChanged(EWasteType WasteType, float NewWeightKg)
{
    float Total = 0.f;
    for (const FLoadPiece& Piece : LoadPieces)
        if (Piece.WasteType == WasteType) Total += Piece.WeightKg;
    for (int32 Index = LoadPieces.Num() - 1; Index >= 0 && NewWeightKg + 0.5f < Total; --Index)
    {
        if (LoadPieces[Index].WasteType != WasteType) continue;
        Total -= LoadPieces[Index].WeightKg;
        DestroyPiece(LoadPieces[Index]);
        LoadPieces.RemoveAt(Index);
        bLoadDirty = true;
    }
}

// Places the pieces again in the order they were collected, which decides the shape of the heap.
// One that no longer fits is destroyed.
void UTipperBedComponent::RelayoutLoad()
{
    bLoadDirty = false;
    for (float& Cell : HeightCellsCm) Cell = 0.f;
    for (int32 Index = 0; Index < LoadPieces.Num();)
    {
        if (PlaceLoadPiece(LoadPieces[Index]))
        {
            // Advances on success alone, since RemoveAt moves the next piece into the current
            // index.
            ++Index;
            continue;
        }
        DestroyPiece(LoadPieces[Index]);
        LoadPieces.RemoveAt(Index);
    }
}
