#pragma once
// The scrapyard: a self-contained yard built from fixed meshes, a free entrance gate, an exit gate its own
// weighbridge opens, and a container drop-off. It keeps a pile of scrap pieces at the back, tops it up over
// time, and remembers what each vehicle has loaded until it pays at the exit.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/TimerManager.h"

class AScrapyardScrapItem;
class ASorvoVanPawn;
class UChildActorComponent;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;

class AScrapyard : public AActor
{
    KP_CLASS(AScrapyard, AActor)

public:
    AScrapyard();

    // Prefixes the names of the gates, the weighbridge and the drop-off.
    FString SiteName = TEXT("Scrapyard");
    bool bSpawnStock = true;
    // The area where stock pieces are dropped, in the yard's frame (X runs from the gates inwards), cm.
    FVector2D StockSpawnMin = FVector2D(8100.0, -3200.0);
    FVector2D StockSpawnMax = FVector2D(9200.0, 3200.0);
    // Pieces beyond this X count as stock.
    float StockLineX = 7880.f;
    // Far end (X) and half width (Y) of the yard, cm.
    float YardLength = 10000.f;
    float YardHalfWidth = 3500.f;
    float GateArmLengthCm = 1190.f;
    float GateCloseSeconds = 40.f;

    USceneComponent* SiteRoot = nullptr;
    UStaticMeshComponent* GroundMesh = nullptr;
    UStaticMeshComponent* FenceMesh = nullptr;
    UStaticMeshComponent* BarrierMesh = nullptr;
    UStaticMeshComponent* BuildingsMesh = nullptr;
    UStaticMeshComponent* HeapsMesh = nullptr;
    UChildActorComponent* ExitWeighbridge = nullptr;
    UChildActorComponent* ExitGate = nullptr;
    UChildActorComponent* EntryGate = nullptr;
    UChildActorComponent* HaulDropOff = nullptr;
    // The loaded mesh of each item type, by index (none where a mesh did not load).
    TArray<UStaticMesh*> ItemMeshes;

    void OnConstruction(const FTransform& Transform) override;
    void PostInitializeComponents() override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;

    // Configures the gates, the weighbridge and the drop-off.
    void ApplyLayout();
    int32 GetStockCount() const;
    int32 GetLooseCount() const;
    int32 GetPendingSpawns() const { return PendingSpawns; }

    // Kilograms of scrap each vehicle has loaded here and not yet paid for.
    TMap<FGuid, float> OwedKgByVehicle;
    float GetOwedKg(const FGuid& VehicleId) const;
    void AddDebt(const ASorvoVanPawn* Vehicle, float WeightKg);
    void ClearDebt(const FGuid& VehicleId);
    // A crane has let go of one of the stock pieces: stock again, loose, or back onto the pile.
    void HandleCraneRelease(AScrapyardScrapItem* Item);
    // The periodic check that tops the stock up.
    void RestockCheck();

private:
    void SpawnTick();
    void SpawnOnePiece();
    FVector PickDropPoint() const;
    void StartSpawnTimer(float Period, float FirstDelay);

    TArray<TWeakObjectPtr<AScrapyardScrapItem>> StockItems;
    TArray<TWeakObjectPtr<AScrapyardScrapItem>> LooseItems;
    int32 PendingSpawns = 0;
    // The yard's own dice, seeded from its name, so that stocking a yard leaves the game's shared random
    // sequence as it was.
    FRandomStream DropStream;
    FTimerHandle SpawnTimer;
    FTimerHandle RestockTimer;
};
