#pragma once
// The replicated state of a co-op session that every player sees: the crew pool and its totals, the
// session's settings and phase, the ledger tail and income feed, crew jobs, pings, shared items, pending
// purchases, the crew fleet, the career state of contracts and cards, the world's collected items and
// the host's clock. Only the host writes it (through the co-op game mode); clients react to what arrives.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/GameStateBase.h"
#include "Kelpmoor/Types/CoopRecords.h"

class UKPSessionState;
class UKPCoopClientSubsystem;

DECLARE_MULTICAST_DELEGATE(FOnKPCrewStateChanged);

class AKPGameStateCoop : public AGameStateBase
{
    KP_CLASS(AKPGameStateCoop, AGameStateBase)

public:
    AKPGameStateCoop();

    // Replicated to every connection.
    int64 PoolUnits = 0;
    int64 TotalEarnedUnits = 0;
    int64 TotalSpentUnits = 0;
    FKPSessionSettings SessionSettings;
    // The owner's player id: kept on the host, never sent (each player state says whether it owns).
    FString OwnerPlayerId;
    EKPSessionPhase Phase = EKPSessionPhase::Starting;
    float SessionStartServerTime = 0.f;
    float SessionEndsAtServerTime = 0.f;
    float EndingAtServerTime = 0.f;
    // The newest ledger entries and the newest few of them as the income feed, oldest first.
    TArray<FKPLedgerEntry> LedgerTail;
    TArray<FKPLedgerEntry> IncomeFeed;
    TArray<FKPCrewJob> Jobs;
    TArray<FKPMapPing> Pings;
    TArray<EKPSharedItem> OwnedSharedItems;
    TArray<FKPPendingPurchase> PendingPurchases;
    float TotalCollectedKg = 0.f;
    int64 TotalDeliveredUnits = 0;
    // The host's calendar day and hour of day.
    int32 ServerDayNumber = 1;
    float ServerTimeOfDay = 8.f;
    // The host's weather (an EWeatherType), the direction its wind blows and its season (an EGameSeason):
    // every member's weather is this one.
    uint8 ServerWeather = 0;
    FVector ServerWindDirection = FVector(0.0, 0.0, 0.0);
    uint8 ServerSeason = 0;
    FKPCollectedItemArray CollectedItems;
    TArray<FKPCareerBlob> CareerBlobs;
    TArray<FKPCrewVehicle> CrewFleet;
    // Members away with their place kept, in join order.
    TArray<FKPAwayMember> AwayMembers;

    // Anything of the above changed on this machine.
    FOnKPCrewStateChanged OnStateChanged;

    // A client checks its clock against the host's this often, and takes the host's beyond the tolerance.
    static constexpr float ClockCheckSeconds = 2.f;
    static constexpr double ClockToleranceHours = 0.1;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    void OnRep_Pool(const int64& OldPool);
    void OnRep_Generic();
    void OnRep_Career();
    void OnRep_Weather();

    // Client: a collected item that replication added or changed, applied to this machine's world.
    void ApplyCollectedItem(const FKPCollectedItem& Item);
    // Host: marks an item collected (a path claimed again updates its entry and raises its Serial).
    void RecordCollectedItem(const FString& Path, const FString& CollectorId, float Fraction, bool bOneShot);
    // Host: copies the session's pool, totals, ledger tail and feed, jobs, items, fleet, purchases and settings.
    void CopyFromSession(const UKPSessionState& Session, int32 LedgerTailCount, int32 IncomeFeedCount);
    // Host: a ping placed or changed by the game mode.
    void NotifyStateChanged() { OnStateChanged.Broadcast(); }

    // Decodes a career blob into a record of type T (see FKPCareerBlob::Decode).
    template <typename T>
    static bool ReadCareerBlob(T& OutRecord, const TArray<uint8>& Bytes)
    {
        return FKPCareerBlob::Decode(T::StaticStruct(), &OutRecord, Bytes);
    }

    // Client: the version of each career system last applied.
    const TMap<FName, int32>& GetAppliedCareerVersions() const { return AppliedCareerVersions; }

protected:
    UKPCoopClientSubsystem* GetCoopClient() const;
    void CheckClock();
    void CopyHostClock();
    void CopyHostWeather();
    // Client: takes the host's weather and season when they differ from this machine's.
    void FollowHostWeather();
    void ExpirePings();

    TMap<FName, int32> AppliedCareerVersions;
    // Host: index of each collected path (lower-cased) in CollectedItems.Items.
    TMap<FString, int32> CollectedItemIndex;
    float ClockSyncTimer = 0.f;
    // Client: the host's weather has been taken once (the first time it is arrived in, not blended to).
    bool bWeatherTaken = false;
    bool bCoreActorsSpawned = false;
};
