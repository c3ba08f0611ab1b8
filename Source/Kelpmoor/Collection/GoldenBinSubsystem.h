#pragma once
// The golden bins: hidden gold commercial bins, a fixed number per region, each with a permanent id.
// Collecting one pays a reward, tops up the truck with a share of every waste type's capacity and counts
// towards its region's tally, which the company save keeps ("golden bins"); a collected bin never comes
// back in that save.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class AActor;
class AGoldenCommercialWheelieBin;
class ASorvoVanPawn;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnGoldenBinCollected, FName, RegionId, int32, RunningCount);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnGoldenBinMessage, const FString&, Message, const FLinearColor&, Color);

class UGoldenBinSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UGoldenBinSubsystem, UGameInstanceSubsystem)

public:
    // A golden bin was collected: its region and that region's new count.
    FOnGoldenBinCollected OnGoldenBinCollected;
    // A line for the player's feedback display.
    FOnGoldenBinMessage OnGoldenBinMessage;

    FGoldenBinSaveData SaveData;

    void Initialize(FSubsystemCollectionBase& Collection) override;

    int32 GetBinsPerRegion() const;
    int32 GetCollectedCount(FName RegionId) const;
    int32 GetTotalCollectedCount() const { return CollectedIds.Num(); }
    bool IsCollected(const FGuid& BinId) const;

    // From a golden bin's begin-play; a bin collected in this save is hidden at once.
    void RegisterGoldenBin(AGoldenCommercialWheelieBin* Bin);
    // Pays for a golden bin; false when refused (zero id, already collected).
    bool CollectGoldenBin(AGoldenCommercialWheelieBin* Bin, AActor* CollectingVehicle);
    // From the world game mode's begin-play: arms the audit of the live bins.
    void NotifyWorldStarted();

    // The region of a level: the first region whose map is the world's package (ignoring case), else None.
    static FName FindRegionOfWorld(const UWorld* World);
    // Adds the golden share of each waste type's capacity to Truck; the kilograms added, by type.
    TArray<TPair<EWasteType, float>> AddGoldenCargo(ASorvoVanPawn* Truck) const;

    int32 GetLiveBinCount() const { return LiveBins.Num(); }
    // Console "GoldenBins.Status": the live golden bins per region against the target, and the tally.
    static void PrintStatus(UWorld* World);
    bool IsAuditPending() const;

protected:
    void ArmAudit();
    void RunAudit();
    // Live golden bins per region (the level's region for a bin that names none).
    TMap<FName, int32> CountLiveBinsByRegion(const UWorld* World);
    void PruneLiveBins();
    ASorvoVanPawn* FindTruckFor(AActor* CollectingVehicle) const;

    TSet<FGuid> CollectedIds;
    TArray<TWeakObjectPtr<AGoldenCommercialWheelieBin>> LiveBins;
    FTimerHandle AuditTimer;
};
