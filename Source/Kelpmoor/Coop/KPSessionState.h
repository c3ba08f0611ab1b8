#pragma once
// The server's record of a running co-op session, held by the co-op game mode; its shared parts are
// copied into the replicated game state.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/Object.h"
#include "Kelpmoor/Coop/KPSessionPlayer.h"
#include "Kelpmoor/Types/CoopRecords.h"
#include "Kelpmoor/Types/KPCrewLedger.h"
#include "Kelpmoor/Types/KPSessionLifetime.h"

class UKPSessionState : public UObject
{
    KP_CLASS(UKPSessionState, UObject)

public:
    // Ids hand out from 1 and grow by one per vehicle or request.
    int32 TakeCrewVehicleId() { return NextCrewVehicleId++; }
    int32 TakeRequestId() { return NextRequestId++; }
    // Why a claim for an item path is refused, or none when it may be claimed: "already collected by %s"
    // for an item standing in the world (the collector's name, or "someone else" once they have left),
    // else "already collected".
    TOptional<FString> GetClaimRefusal(const FString& ItemPath, bool bStandsInWorld) const;

    FKPSessionSettings Settings;
    FString SessionId;
    double StartServerTime = 0.0;
    int64 PoolUnits = 0;
    int64 TotalEarnedUnits = 0;
    int64 TotalSpentUnits = 0;
    TMap<FString, int64> CreditedSerialByPlayer;
    FKPCrewLedger Ledger;
    FKPSessionLifetime Lifetime;
    TMap<FString, FKPReconnectReservation> ReconnectReservations;
    TMap<FString, FKPSessionPlayer> Players;
    TSet<FString> BannedPlayerIds;
    int32 Revision = 1;
    TMap<FString, FString> ClaimedItems; // item path -> collector's player id
    TArray<EKPSharedItem> OwnedSharedItems;
    TArray<FKPCrewVehicle> CrewFleet;
    int32 NextCrewVehicleId = 1;
    TArray<FKPCrewJob> Jobs;
    TArray<FKPPendingPurchase> PendingPurchases;
    int32 NextRequestId = 1;
    float TotalCollectedKg = 0.0f;
    int64 TotalDeliveredUnits = 0;
    int32 PlayersLeft = 0;
    int32 PeakPlayers = 0;
};
