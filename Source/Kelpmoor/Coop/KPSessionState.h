#pragma once
// The host's record of a running crew session, held by the co-op game mode: its set-up, the crew pool
// and its ledger, the clock, the members and the places kept for those who left, bans and the crew's
// shared state. Server only; its shared parts are copied into the replicated game state.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/Object.h"
#include "Kelpmoor/Coop/KPCrewMember.h"
#include "Kelpmoor/Types/CoopRecords.h"
#include "Kelpmoor/Types/KPLedger.h"
#include "Kelpmoor/Types/KPSessionClock.h"

class UKPSessionState : public UObject
{
    KP_CLASS(UKPSessionState, UObject)

public:
    // The letters of session ids and of invite codes: no i, l, o, 0 or 1, which read alike.
    static constexpr const TCHAR* JoinCodeAlphabet = TEXT("abcdefghjkmnpqrstuvwxyz23456789");
    static constexpr const TCHAR* InviteCodeAlphabet = TEXT("ABCDEFGHJKMNPQRSTUVWXYZ23456789");

    // Starts the session: the random state from Seed, the set-up, the start time, a session id of two join
    // codes, the ledger's capacity and the clock from the co-op settings.
    void Setup(const FKPSessionSettings& InSettings, double Now, uint32 Seed);
    // Six characters of JoinCodeAlphabet, each one random step.
    FString MakeJoinCode();
    // One step of the session's random stream: an index below Count (Count 31 for the alphabets).
    static int32 RandomIndex(uint32& State, int32 Count);

    // The member this host knows by Id (keys compare without case), or none (always none for an empty id).
    FKPCrewMember* FindMember(const FString& Id) { return Id.IsEmpty() ? nullptr : Members.Find(Id); }
    const FKPCrewMember* FindMember(const FString& Id) const { return Id.IsEmpty() ? nullptr : Members.Find(Id); }
    // The member whose token this is (compared exactly and in constant time), or none for an empty token.
    FKPCrewMember* FindMemberByToken(const FString& Token);
    // The id a player sends is only a label: a login is an existing member only when it carries that
    // member's token (then that member), else it is a new member (null).
    FKPCrewMember* ResolveLogin(const FString& Token) { return FindMemberByToken(Token); }
    // The id of a new member whose game sent SentId: that id when no member has it, else one made from it
    // and a short suffix drawn from the session's random stream, so a login never takes anyone's place.
    FString MakeNewMemberId(const FString& SentId);
    // The member of Id, made when missing (a new token, the next join order); an existing one takes the
    // new name. bOutCreated says which.
    FKPCrewMember& FindOrAddMember(const FString& Id, const FString& Name, double Now, bool& bOutCreated);
    // The member a player names by what every player sees: its crew handle, else its name (of two
    // members of one name, the connected one). Never a player id.
    FKPCrewMember* FindMemberBySeen(const FString& Seen);
    // The crew handle of the member of Id (empty for none): what goes to the players in its place.
    FString GetCrewHandle(const FString& Id) const
    {
        const FKPCrewMember* Member = FindMember(Id);
        return Member ? Member->CrewHandle : FString();
    }
    // Kept places still live at Now; the one of ExceptId (when given) is not counted.
    int32 CountLiveReservations(double Now, const FString& ExceptId = FString()) const;
    bool HasLiveReservation(const FString& Id, double Now) const;
    // Live kept places of members whose latest login came from Address.
    int32 CountLiveReservationsFrom(const FString& Address, double Now) const;
    // The id of the oldest live kept place (of Address only, when given; never the one of ExceptId), or empty.
    FString FindOldestReservation(double Now, const FString& Address = FString(), const FString& ExceptId = FString()) const;
    // The kept place of Id gives way: its truck is dropped and the member is told on its return.
    void GiveUpReservation(const FString& Id);
    // Whether a live kept place belongs to a member whose connection was lost.
    bool IsAwaitingLostMember(double Now) const;

    // Ids hand out from 1 and grow by one per vehicle or request.
    int32 TakeCrewVehicleId() { return NextCrewVehicleId++; }
    int32 TakeRequestId() { return NextRequestId++; }
    // Why a claim for an item path is refused, or none when it may be claimed: "already collected by %s"
    // for an item standing in the world (the collector's name, or "someone else" once they have left),
    // else "already collected".
    TOptional<FString> GetClaimRefusal(const FString& ItemPath, bool bStandsInWorld) const;

    // ---- Crew jobs ----
    // Open jobs on the board: two with the extra job board, else one.
    int32 GetCrewJobBoardSize() const;
    // Every open job progresses by Kg; the jobs that reach their target leave the board and come back.
    TArray<FKPCrewJob> ProgressCrewJobs(float Kg);
    // Opens jobs up to the board's size: job n asks for TargetKg and pays RewardUnits, both scaled by
    // min(1 + (n - 1) x 0.1, 4).
    void RefillCrewJobs(float TargetKg, int64 RewardUnits);
    static const TCHAR* GetCrewJobTitle(int32 JobId);

    FKPSessionSettings Settings;
    FString SessionId;
    double StartTime = 0.0;
    int64 PoolUnits = 0;
    int64 TotalEarnedUnits = 0;
    int64 TotalSpentUnits = 0;
    TMap<FString, int64> LastClaimIds;
    FKPLedger Ledger;
    FKPSessionClock Clock;
    TMap<FString, FKPReconnectSlot> Reservations;
    // Keys compare without case.
    TMap<FString, FKPCrewMember> Members;
    TSet<FString> BannedIds;
    // Addresses banned members connected from; refused for the rest of the session.
    TSet<FString> BannedAddresses;
    int32 NextJoinOrder = 1;
    TMap<FString, FString> CollectedOneShot; // item key -> the collector's member id
    TArray<EKPSharedItem> OwnedSharedItems;
    TArray<FKPCrewVehicle> CrewFleet;
    int32 NextCrewVehicleId = 1;
    TArray<FKPCrewJob> Jobs;
    int32 NextJobId = 1;
    TArray<FKPPendingPurchase> PendingPurchases;
    int32 NextRequestId = 1;
    float TotalCollectedKg = 0.0f;
    int64 TotalDeliveredUnits = 0;
    // Collection claims the host took and turned down, and income claims that paid into the pool.
    int32 ClaimsAccepted = 0;
    int32 ClaimsRefused = 0;
    int32 IncomeClaimsPaid = 0;
    uint32 RandomState = 0;
};
