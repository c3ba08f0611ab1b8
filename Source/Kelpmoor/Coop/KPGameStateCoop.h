#pragma once
// The replicated state of a co-op session that every player sees.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameStateBase.h"
#include "Kelpmoor/Types/CoopRecords.h"

class AKPGameStateCoop : public AGameStateBase
{
    KP_CLASS(AKPGameStateCoop, AGameStateBase)

public:
    AKPGameStateCoop();

    FKPSessionSettings SessionSettings;
    TArray<FKPLedgerEntry> LedgerTail;
    TArray<FKPLedgerEntry> IncomeFeed;
    TArray<FKPCrewJob> Jobs;
    TArray<FKPMapPing> Pings;
    TArray<FKPPendingPurchase> PendingPurchases;
    FKPCollectedItemArray CollectedItems;
    TArray<FKPCareerBlob> CareerBlobs;
    TArray<FKPCrewVehicle> CrewFleet;

    // Item paths of world items that replication reported as collected.
    TSet<FString> SettledItemPaths;

    void BeginPlay() override;
    // A collected item that replication added on a client: hides or settles the matching world item.
    void HandleCollectedItemAdded(const FKPCollectedItem& Item);

protected:
    // A client repeats the world game mode's set-up of the sun, sky, floor and boundary.
    static void SpawnCoreActorsForClient(UWorld* World);

    bool bCoreActorsSpawned = false;
};
