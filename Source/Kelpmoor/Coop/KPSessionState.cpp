/*
 * Keeps the records of one crew session: its members, the places reserved for those who left,
 * items that can be collected once, and the crew's weight jobs. Setup comes first, since it seeds
 * the random state behind codes and ids, starts the clock and fills the job board. Reservations
 * are keyed by member id, so the address and connection checks look the member up as well. Time
 * comes in as Now, and a reservation is live only while its expiry lies after it. ProgressCrewJobs
 * takes finished jobs off the board and RefillCrewJobs fills the gaps.
 */
#include "Kelpmoor/Coop/KPSessionState.h"

#include "Engine/Core/Guid.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"

#include <cmath>
#include <cstring>

KP_IMPLEMENT_CLASS(UKPSessionState)

void FKPCrewMember::DropKeptTruck()
{
    // Cargo and its validated units are cleared together so that neither outlives the other. The
    // token and crew handle stay, so the member can still be recognised.
    Cargo.Reset();
    ValidatedUnits = 0;
    bHasSavedTransform = false;
    Upgrades.Reset();
    Driving = FKPDriverState();
}

int32 UKPSessionState::RandomIndex(uint32& State, int32 Count)
{
    // The unsigned product wraps at 32 bits by design. The top 23 bits become the fraction of a
    // float in [1, 2): if they are 0x400000 the float is 1.5, and a Count of 6 gives index 3.
    State = State * 196314165u + 907633515u;
    const uint32 Bits = 0x3F800000u | (State >> 9);
    float Value = 0.f;
    std::memcpy(&Value, &Bits, sizeof(Value));
    const int32 Index = static_cast<int32>((Value - 1.0f) * static_cast<float>(Count));
    // Rounding in the float product could reach Count itself, so the last index is the cap. Count
    // has to be at least 1, as 0 would give -1.
    return Index < Count ? Index : Count - 1;
}

FString UKPSessionState::MakeJoinCode()
{
    const FString Alphabet(JoinCodeAlphabet);
    FString Code;
    for (int32 Index = 0; Index < 6; ++Index)
    {
        Code.AppendChar(Alphabet[RandomIndex(RandomState, Alphabet.Len())]);
    }
    return Code;
}

void UKPSessionState::Setup(const FKPSessionSettings& InSettings, double Now, uint32 Seed)
{
    // Has to come before MakeJoinCode, which draws from this state; the same seed gives the same
    // 12-character SessionId.
    RandomState = Seed;
    Settings = InSettings;
    StartTime = Now;
    SessionId = MakeJoinCode() + MakeJoinCode();
    const UKPCoopSettings* Coop = GetDefault<UKPCoopSettings>();
    Ledger.Capacity = Coop->LedgerCapacity;
    TArray<double> Warnings;
    for (const float Seconds : Coop->LifetimeWarningSeconds)
    {
        Warnings.Add(Seconds);
    }
    Clock.Start(Now, Coop->EmptyGraceSeconds, Coop->MaxSessionLifetimeSeconds, Coop->NoJoinTimeoutSeconds, Warnings);
    RefillCrewJobs(Coop->CrewJobTargetKg, KPCoop::CreditsToUnits(Coop->CrewJobRewardCredits));
}

FKPCrewMember* UKPSessionState::FindMemberByToken(const FString& Token)
{
    if (Token.IsEmpty())
    {
        return nullptr;
    }
    FKPCrewMember* Found = nullptr;
    // Every member is compared, so the time taken says nothing about which token came close.
    for (auto& Pair : Members)
    {
        // TokensEqual stands before the !Found test on purpose: the other way round, the short
        // circuit would skip the comparisons after a match.
        if (KPCoop::TokensEqual(Pair.Value.Token, Token) && !Found)
        {
            Found = &Pair.Value;
        }
    }
    return Found;
}

FString UKPSessionState::MakeNewMemberId(const FString& SentId)
{
    if (!Members.Contains(SentId))
    {
        return SentId;
    }
    const FString Alphabet(JoinCodeAlphabet);
    // 59 characters, a dash and 4 random ones make at most 64. The loop draws again until no
    // member has the id.
    const FString Base = SentId.Left(59);
    for (;;)
    {
        FString Suffix;
        for (int32 Index = 0; Index < 4; ++Index)
        {
            Suffix.AppendChar(Alphabet[RandomIndex(RandomState, Alphabet.Len())]);
        }
        const FString Id = Base + TEXT("-") + Suffix;
        if (!Members.Contains(Id))
        {
            return Id;
        }
    }
}

// A known id keeps its token, join order and handle, and only the name is renewed. A new member
// gets the next join order, which is never reused, so handles such as "#3" stay unique in the
// session.
FKPCrewMember& UKPSessionState::FindOrAddMember(const FString& Id, const FString& Name, double Now, bool& bOutCreated)
{
    if (FKPCrewMember* Existing = Members.Find(Id))
    {
        Existing->PlayerName = Name;
        bOutCreated = false;
        return *Existing;
    }
    FKPCrewMember Member;
    Member.PlayerId = Id;
    Member.PlayerName = Name;
    Member.Token = FGuid::NewGuid().ToString(EGuidFormats::DigitsLower);
    Member.JoinOrder = NextJoinOrder++;
    Member.CrewHandle = FString::Printf(TEXT("#%d"), Member.JoinOrder);
    Member.LastLoginTime = Now;
    Member.RecentLinesCapacity = FMath::Max(1, GetDefault<UKPCoopSettings>()->ChatReportLines);
    bOutCreated = true;
    return Members.Add(Id, MoveTemp(Member));
}

FKPCrewMember* UKPSessionState::FindMemberBySeen(const FString& Seen)
{
    const FString Text = Seen.TrimStartAndEnd();
    if (Text.IsEmpty())
    {
        return nullptr;
    }
    FKPCrewMember* Named = nullptr;
    for (auto& Pair : Members)
    {
        FKPCrewMember& Member = Pair.Value;
        // A handle match returns at once, while a name match only waits in Named. If someone is
        // called "#2", typing "#2" still finds the member whose handle that is.
        if (Member.CrewHandle.Equals(Text, ESearchCase::IgnoreCase)) return &Member;
        // Of members who had the same name, the one in the crew now.
        if (Member.PlayerName.Equals(Text, ESearchCase::IgnoreCase) && (!Named || (Member.bConnected && !Named->bConnected)))
            Named = &Member;
    }
    return Named;
}

int32 UKPSessionState::CountLiveReservations(double Now, const FString& ExceptId) const
{
    int32 Count = 0;
    for (const auto& Pair : Reservations)
    {
        if (Pair.Value.ExpiresAt > Now && (ExceptId.IsEmpty() || !Pair.Key.Equals(ExceptId, ESearchCase::IgnoreCase)))
        {
            ++Count;
        }
    }
    return Count;
}

bool UKPSessionState::HasLiveReservation(const FString& Id, double Now) const
{
    const FKPReconnectSlot* Slot = Reservations.Find(Id);
    return Slot && Slot->ExpiresAt > Now;
}

int32 UKPSessionState::CountLiveReservationsFrom(const FString& Address, double Now) const
{
    int32 Count = 0;
    for (const auto& Pair : Reservations)
    {
        const FKPCrewMember* Member = FindMember(Pair.Key);
        // The condition adds 0 or 1. A reservation without a member record has no address to
        // compare and isn't counted.
        Count += Pair.Value.ExpiresAt > Now && Member && Member->Address == Address;
    }
    return Count;
}

// Oldest means the earliest expiry, not the order of insertion. An empty Address accepts any, an
// empty ExceptId leaves nobody out, and the result is empty when nothing matches.
FString UKPSessionState::FindOldestReservation(double Now, const FString& Address, const FString& ExceptId) const
{
    FString Oldest;
    double OldestExpiry = 0.0;
    for (const auto& Pair : Reservations)
    {
        const FKPCrewMember* Member = FindMember(Pair.Key);
        if (Pair.Value.ExpiresAt <= Now || (!Address.IsEmpty() && (!Member || Member->Address != Address))) continue;
        if (!ExceptId.IsEmpty() && Pair.Key.Equals(ExceptId, ESearchCase::IgnoreCase)) continue;
        if (Oldest.IsEmpty() || Pair.Value.ExpiresAt < OldestExpiry)
        {
            Oldest = Pair.Key;
            OldestExpiry = Pair.Value.ExpiresAt;
        }
    }
    return Oldest;
}

void UKPSessionState::GiveUpReservation(const FString& Id)
{
    Reservations.Remove(Id);
    // A member who is back in the crew is using the truck, so only a disconnected one loses it and
    // is marked.
    if (FKPCrewMember* Member = FindMember(Id); Member && !Member->bConnected)
    {
        Member->DropKeptTruck();
        Member->bKeptPlaceTaken = true;
    }
}

bool UKPSessionState::IsAwaitingLostMember(double Now) const
{
    for (const auto& Pair : Reservations)
    {
        const FKPCrewMember* Member = FindMember(Pair.Key);
        if (Pair.Value.ExpiresAt > Now && Member && !Member->bConnected && Member->bConnectionLost) return true;
    }
    return false;
}

// An unset result means the claim may go ahead; a set one holds the reason for refusing. The
// collector is named only while the item still stands in the world, with "someone else" when no
// member record is found.
TOptional<FString> UKPSessionState::GetClaimRefusal(const FString& ItemPath, bool bStandsInWorld) const
{
    const FString* CollectorId = CollectedOneShot.Find(ItemPath);
    if (!CollectorId)
    {
        return {};
    }
    if (!bStandsInWorld)
    {
        return FString("already collected");
    }
    const FKPCrewMember* Collector = FindMember(*CollectorId);
    const FString Name = Collector ? Collector->PlayerName : FString("someone else");
    return FString::Printf("already collected by %s", *Name);
}

int32 UKPSessionState::GetCrewJobBoardSize() const
{
    return OwnedSharedItems.Contains(EKPSharedItem::ExtraJobBoard) ? 2 : 1;
}

TArray<FKPCrewJob> UKPSessionState::ProgressCrewJobs(float Kg)
{
    TArray<FKPCrewJob> Completed;
    // Written as a negation so that NaN is turned away along with zero and negative weights.
    if (!(Kg > 0.f))
    {
        return Completed;
    }
    for (FKPCrewJob& Job : Jobs)
    {
        // Every job gets the full weight; it isn't shared out. With 70 kg done on targets of 100
        // and 110, another 35 kg completes the first, capped at 100, and leaves the second at 105.
        Job.ProgressKg = FMath::Min(Job.ProgressKg + Kg, Job.TargetKg);
        if (Job.ProgressKg >= Job.TargetKg)
        {
            Job.bComplete = true;
            // Copied before RemoveAll takes the job off the board, so the caller can still read
            // its reward and title.
            Completed.Add(Job);
        }
    }
    Jobs.RemoveAll([](const FKPCrewJob& Job) { return Job.bComplete; });
    return Completed;
}

const TCHAR* UKPSessionState::GetCrewJobTitle(int32 JobId)
{
    static const TCHAR* const Titles[] = {TEXT("Clear the kerbside backlog"), TEXT("Big bin day"),       TEXT("Estate clean-up"),
                                          TEXT("Overflowing bins callout"),   TEXT("Tidy the high street"), TEXT("Depot quota")};
    // Titles repeat every six jobs: id 7 gives (7 - 1) % 6 = 0, the first again. Ids below 1 also
    // take the first.
    return Titles[((FMath::Max(JobId, 1) - 1) % 6)];
}

void UKPSessionState::RefillCrewJobs(float TargetKg, int64 RewardUnits)
{
    while (Jobs.Num() < GetCrewJobBoardSize())
    {
        FKPCrewJob& Job = Jobs.AddDefaulted_GetRef();
        Job.JobId = NextJobId++;
        // Grows by a tenth per job and stops at 4 from job 31 on. Job 2 has 1.1: a base of 333 kg
        // gives 366.3, rounded to 366, while 15 reward units give 16.5, cut to 16.
        const double Scale = FMath::Min(1.0 + (Job.JobId - 1) * 0.1, 4.0);
        Job.RewardUnits = static_cast<int64>(Scale * static_cast<double>(RewardUnits));
        Job.TargetKg = static_cast<float>(std::floor(Scale * TargetKg + 0.5));
        Job.Title = FString::Printf(TEXT("%s (%.0f kg)"), GetCrewJobTitle(Job.JobId), Job.TargetKg);
    }
}
