/*
 * Carries the co-op session from the host to the crew's machines. The host fills the replicated
 * fields: CopyFromSession takes pool, ledger, jobs and members from the session, Tick takes clock,
 * weather and season from the host's world, and RecordCollectedItem notes emptied items. On a
 * client the OnRep handlers, ApplyCollectedItem and Tick push those values into the local world
 * and its subsystems. No OnRep handler runs for the host's own writes, so host code that changes
 * what listeners see calls the client subsystem or broadcasts OnStateChanged itself.
 */
#include "Kelpmoor/Coop/KPGameStateCoop.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Net/LifetimeProperty.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Framework/KelpmoorNames.h"
#include "Kelpmoor/Framework/WorldGameMode.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"

#include <cmath>

KP_BEGIN_CLASS(AKPGameStateCoop)
KP_PROPERTY(PoolUnits, Plain)
KP_PROPERTY(TotalEarnedUnits, Plain)
KP_PROPERTY(TotalSpentUnits, Plain)
KP_PROPERTY(SessionSettings, Plain)
KP_PROPERTY(OwnerPlayerId, Plain)
KP_PROPERTY(Phase, Plain)
KP_PROPERTY(SessionStartServerTime, Plain)
KP_PROPERTY(SessionEndsAtServerTime, Plain)
KP_PROPERTY(EndingAtServerTime, Plain)
KP_PROPERTY(LedgerTail, Plain)
KP_PROPERTY(IncomeFeed, Plain)
KP_PROPERTY(Jobs, Plain)
KP_PROPERTY(Pings, Plain)
KP_PROPERTY(OwnedSharedItems, Plain)
KP_PROPERTY(PendingPurchases, Plain)
KP_PROPERTY(TotalCollectedKg, Plain)
KP_PROPERTY(TotalDeliveredUnits, Plain)
KP_PROPERTY(ServerDayNumber, Plain)
KP_PROPERTY(ServerTimeOfDay, Plain)
KP_PROPERTY(ServerWeather, Plain)
KP_PROPERTY(ServerWindDirection, Plain)
KP_PROPERTY(ServerSeason, Plain)
KP_PROPERTY(CollectedItems, Plain)
KP_PROPERTY(CareerBlobs, Plain)
KP_PROPERTY(CrewFleet, Plain)
KP_PROPERTY(AwayMembers, Plain)
KP_END_CLASS()

AKPGameStateCoop::AKPGameStateCoop()
{
    CollectedItems.Owner = this;
    NetUpdateFrequency = 10.f;
    // Four ticks a second are enough for what Tick does: clock, weather and pings may lag by about
    // a quarter of a second.
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.TickInterval = 0.25f;
}

// A field missing from this list stays on the host. OwnerPlayerId is a property of the class but
// is not registered here, in keeping with the rule that player ids are not sent to players.
void AKPGameStateCoop::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME_USING(AKPGameStateCoop, PoolUnits, OnRep_Pool);
    // Fields registered without a handler raise no OnStateChanged when they arrive alone; a
    // listener reads their new value at the next broadcast or by polling.
    DOREPLIFETIME(AKPGameStateCoop, TotalEarnedUnits);
    DOREPLIFETIME(AKPGameStateCoop, TotalSpentUnits);
    DOREPLIFETIME_USING(AKPGameStateCoop, SessionSettings, OnRep_Generic);
    DOREPLIFETIME(AKPGameStateCoop, Phase);
    DOREPLIFETIME(AKPGameStateCoop, SessionStartServerTime);
    DOREPLIFETIME(AKPGameStateCoop, SessionEndsAtServerTime);
    DOREPLIFETIME(AKPGameStateCoop, EndingAtServerTime);
    DOREPLIFETIME_USING(AKPGameStateCoop, LedgerTail, OnRep_Generic);
    DOREPLIFETIME_USING(AKPGameStateCoop, AwayMembers, OnRep_Generic);
    DOREPLIFETIME_USING(AKPGameStateCoop, IncomeFeed, OnRep_Generic);
    DOREPLIFETIME_USING(AKPGameStateCoop, Jobs, OnRep_Generic);
    DOREPLIFETIME_USING(AKPGameStateCoop, Pings, OnRep_Generic);
    DOREPLIFETIME_USING(AKPGameStateCoop, OwnedSharedItems, OnRep_Generic);
    DOREPLIFETIME_USING(AKPGameStateCoop, PendingPurchases, OnRep_Generic);
    DOREPLIFETIME(AKPGameStateCoop, TotalCollectedKg);
    DOREPLIFETIME(AKPGameStateCoop, TotalDeliveredUnits);
    DOREPLIFETIME(AKPGameStateCoop, ServerDayNumber);
    DOREPLIFETIME(AKPGameStateCoop, ServerTimeOfDay);
    DOREPLIFETIME_USING(AKPGameStateCoop, ServerWeather, OnRep_Weather);
    DOREPLIFETIME_USING(AKPGameStateCoop, ServerWindDirection, OnRep_Weather);
    DOREPLIFETIME_USING(AKPGameStateCoop, ServerSeason, OnRep_Weather);
    DOREPLIFETIME(AKPGameStateCoop, CollectedItems);
    DOREPLIFETIME_USING(AKPGameStateCoop, CareerBlobs, OnRep_Career);
    DOREPLIFETIME_USING(AKPGameStateCoop, CrewFleet, OnRep_Generic);
}

// Null while there is no world or game instance, or when the instance has no such subsystem, so
// callers test the result.
UKPCoopClientSubsystem* AKPGameStateCoop::GetCoopClient() const
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UKPCoopClientSubsystem>() : nullptr;
}

void AKPGameStateCoop::BeginPlay()
{
    Super::BeginPlay();
    CollectedItems.Owner = this;
    UWorld* World = GetWorld();
    // A client has no game mode to spawn the core actors, so it does so here. The flag is set
    // before the call and keeps a second BeginPlay from spawning them twice.
    if (World && !HasAuthority() && !bCoreActorsSpawned)
    {
        bCoreActorsSpawned = true;
        AWorldGameMode::SpawnCoreActors(World);
    }
    if (UKPCoopClientSubsystem* Client = GetCoopClient())
    {
        Client->SetCrewGameState(this);
        Client->SetSessionActive(true);
        // Hands over the balance held at this moment with a change of 0, so the client subsystem
        // knows the pool before the first real change arrives.
        Client->HandlePoolUnitsChanged(PoolUnits, 0);
    }
}

void AKPGameStateCoop::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!GetWorld())
    {
        return;
    }
    if (!HasAuthority())
    {
        // Repeated every tick besides OnRep_Weather, so a weather subsystem that was not there
        // when the values arrived, or local weather that has drifted, is still brought into line.
        FollowHostWeather();
        ClockSyncTimer += DeltaSeconds;
        if (ClockSyncTimer >= ClockCheckSeconds)
        {
            ClockSyncTimer = 0.f;
            CheckClock();
        }
        return;
    }
    CopyHostClock();
    CopyHostWeather();
    ExpirePings();
}

// The client's clock runs by itself between checks and is set only when it is further off than the
// tolerance, which avoids a small jump at every check.
void AKPGameStateCoop::CheckClock()
{
    TActorIterator<ADayNightCycleManager> It(GetWorld());
    ADayNightCycleManager* Clock = It ? *It : nullptr;
    if (!Clock)
    {
        return;
    }
    // Both times are counted in hours since the start of day 1, so midnight is no gap: day 3 at
    // 23.9 is 71.9 and day 4 at 0.1 is 72.1, a difference of 0.2 hours and not 23.8.
    const double Own = (Clock->GetDayNumber() - 1) * 24.0 + Clock->GetTimeOfDay();
    const double Host = (ServerDayNumber - 1) * 24.0 + ServerTimeOfDay;
    if (std::fabs(Own - Host) > ClockToleranceHours)
    {
        Clock->SetClock(ServerDayNumber, ServerTimeOfDay);
    }
}

void AKPGameStateCoop::CopyHostClock()
{
    TActorIterator<ADayNightCycleManager> It(GetWorld());
    if (ADayNightCycleManager* Clock = It ? *It : nullptr)
    {
        ServerDayNumber = Clock->GetDayNumber();
        // Rounded to a thousandth of an hour (3.6 game seconds), so the replicated value changes
        // only in such steps: 13.45678 is sent as 13.457.
        ServerTimeOfDay = static_cast<float>(std::round(Clock->GetTimeOfDay() * 1000.0) / 1000.0);
    }
}

void AKPGameStateCoop::CopyHostWeather()
{
    // Without a weather subsystem the last copied weather and wind stay as they are; the season is
    // copied regardless.
    if (const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(this))
    {
        ServerWeather = static_cast<uint8>(Weather->GetWeather());
        ServerWindDirection = Weather->WindDirection;
    }
    ServerSeason = static_cast<uint8>(UWinterRoadSubsystem::GetSeasonOf(this));
}

void AKPGameStateCoop::FollowHostWeather()
{
    if (HasAuthority())
    {
        return;
    }
    // The season first: it decides what the weather may do (snow in winter only).
    const EGameSeason HostSeason = static_cast<EGameSeason>(FMath::Min<int32>(ServerSeason, 3));
    // Compared first, so the override is set only on a real difference although this runs every
    // tick.
    if (UWinterRoadSubsystem::GetSeasonOf(this) != HostSeason)
    {
        UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(HostSeason));
    }
    UWeatherSubsystem* Weather = UWeatherSubsystem::Get(this);
    // The byte comes over the network and is capped before the cast, so a 9 becomes 5 and no value
    // past the last handled one reaches the enum.
    const EWeatherType HostWeather = static_cast<EWeatherType>(FMath::Min<int32>(ServerWeather, 5));
    // The first pass applies the host's weather even when the local weather already matches,
    // because the wind has to be taken over too. After that only a different weather type gets
    // through, which also keeps the log to one line per change.
    if (Weather && (!bWeatherTaken || Weather->GetWeather() != HostWeather))
    {
        Weather->FollowHostWeather(HostWeather, ServerWindDirection, !bWeatherTaken);
        UE_LOG(LogKelpmoor, Log, TEXT("Crew weather: %s from the host"), *UWeatherSubsystem::GetWeatherName(HostWeather));
        bWeatherTaken = true;
    }
}

void AKPGameStateCoop::OnRep_Weather()
{
    FollowHostWeather();
}

// Runs on the host only; clients lose the ping when the shortened array replicates. A ping goes at
// the first tick at or after its expiry time.
void AKPGameStateCoop::ExpirePings()
{
    const double Now = GetServerWorldTimeSeconds();
    const int32 Removed = Pings.RemoveAll([Now](const FKPMapPing& Ping) { return Ping.ExpiresAtServerTime <= Now; });
    if (Removed > 0)
    {
        OnStateChanged.Broadcast();
    }
}

// OldPool is the value before this update, so a pool going from 5000 to 4200 is reported as 4200
// with a change of -800. CopyFromSession makes the same call for the host.
void AKPGameStateCoop::OnRep_Pool(const int64& OldPool)
{
    if (UKPCoopClientSubsystem* Client = GetCoopClient())
    {
        Client->HandlePoolUnitsChanged(PoolUnits, PoolUnits - OldPool);
    }
    OnStateChanged.Broadcast();
}

// Shared by many fields and says nothing about which one changed, so listeners have to read again
// whatever they show.
void AKPGameStateCoop::OnRep_Generic()
{
    OnStateChanged.Broadcast();
}

// Imports the host's contract board and cards into the local career subsystems. The host returns
// early because its own subsystems are the source of these blobs.
void AKPGameStateCoop::OnRep_Career()
{
    if (HasAuthority())
    {
        return;
    }
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    for (const FKPCareerBlob& Blob : CareerBlobs)
    {
        // The handler goes through all blobs even when one changed, so versions are remembered per
        // system: with 3 applied, a blob of version 3 is skipped and one of version 4 is read. The
        // host must raise the version with new bytes, or clients ignore them.
        if (const int32* Applied = AppliedCareerVersions.Find(Blob.System); Applied && *Applied >= Blob.Version)
        {
            continue;
        }
        if (Blob.System == FKelpmoorNames::Contracts)
        {
            FContractBoardSaveData Board;
            UFactoryContractSubsystem* Contracts = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr;
            // The blob is read into a local value first, so bytes that fail to read leave the
            // subsystem's present state untouched.
            if (ReadCareerBlob(Board, Blob.Bytes) && Contracts)
            {
                Contracts->CoopImportState(Board);
            }
        }
        else if (Blob.System == FKelpmoorNames::Cards)
        {
            FCardCoopMirror Mirror;
            UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr;
            if (ReadCareerBlob(Mirror, Blob.Bytes) && Cards)
            {
                Cards->CoopImportState(Mirror);
            }
        }
        // A blob that does not read is not tried again.
        AppliedCareerVersions.Add(Blob.System, Blob.Version);
    }
    OnStateChanged.Broadcast();
}

// Repeats on this client what another member collected. The host is left out, since its copy of
// the item is emptied when it accepts the claim.
void AKPGameStateCoop::ApplyCollectedItem(const FKPCollectedItem& Item)
{
    UWorld* World = GetWorld();
    if (!World || HasAuthority())
    {
        return;
    }
    const UKPCoopClientSubsystem* Client = GetCoopClient();
    // CollectorId is compared as a crew handle, not a player id. Without a client subsystem to
    // ask, only an entry with no collector is skipped.
    if (Client ? Client->IsOwnCrewHandle(Item.CollectorId) : Item.CollectorId.IsEmpty())
    {
        return; // the collector applied it already
    }
    ACollectibleItem* Found = nullptr;
    for (TActorIterator<ACollectibleItem> It(World); It; ++It)
    {
        // The key is built the same way as for a claim and compared without case, matching the
        // lower-case index in RecordCollectedItem. An item that is not in the world now is simply
        // not found, and nothing happens.
        if (UKPCoopClientSubsystem::MakeItemKey(*It).Equals(Item.Path, ESearchCase::IgnoreCase))
        {
            Found = *It;
            break;
        }
    }
    if (!IsValid(Found) || Found->IsActorBeingDestroyed() || !Found->CanBeCollected())
    {
        return;
    }
    // Only an item that can be emptied in part, and was not taken as a one-shot, loses a fraction;
    // anything else is collected whole. The clamp turns a received 1.4 into 1.
    if (!Item.bOneShot && Found->SupportsPartialCollection())
    {
        Found->ApplyPartialCollection(FMath::Clamp(Item.Fraction, 0.f, 1.f));
    }
    else
    {
        Found->Collect();
    }
}

// Keeps one entry per item, found through an index of lower-case paths. The index stores array
// positions, so entries must not be removed or reordered without rebuilding it; the validity test
// only catches a position past the end.
void AKPGameStateCoop::RecordCollectedItem(const FString& Path, const FString& CollectorId, float Fraction, bool bOneShot)
{
    const FString Key = Path.ToLower();
    if (const int32* Index = CollectedItemIndex.Find(Key); Index && CollectedItems.Items.IsValidIndex(*Index))
    {
        FKPCollectedItem& Entry = CollectedItems.Items[*Index];
        Entry.CollectorId = CollectorId;
        Entry.bOneShot = bOneShot;
        Entry.Fraction = Fraction;
        // Makes the entry differ even when the same member takes the same fraction again: two
        // claims of 0.25 leave one entry with Serial 2, not two entries.
        ++Entry.Serial;
        CollectedItems.MarkItemDirty(Entry);
    }
    else
    {
        FKPCollectedItem& Entry = CollectedItems.Items.AddDefaulted_GetRef();
        Entry.Path = Path;
        Entry.CollectorId = CollectorId;
        Entry.bOneShot = bOneShot;
        Entry.Fraction = Fraction;
        Entry.Serial = 1;
        CollectedItemIndex.Add(Key, CollectedItems.Items.Num() - 1);
        CollectedItems.MarkItemDirty(Entry);
    }
    CollectedItems.MarkArrayDirty();
}

namespace
{
// Copies the newest Count entries, oldest first. With 10 entries and a Count of 3 it starts at
// index 7 and returns 7, 8 and 9; a Count above the number of entries returns them all, and zero
// or less returns none.
TArray<FKPLedgerEntry> KPLedgerTail(const TArray<FKPLedgerEntry>& Entries, int32 Count)
{
    TArray<FKPLedgerEntry> Tail;
    for (int32 Index = FMath::Max(Entries.Num() - FMath::Max(Count, 0), 0); Count > 0 && Index < Entries.Num(); ++Index)
    {
        Tail.Add(Entries[Index]);
    }
    return Tail;
}
} // namespace

// Must run on the host after a change of the session, or clients keep the old values. It leaves
// pings, clock, weather, collected items and career blobs alone, as these are written elsewhere.
void AKPGameStateCoop::CopyFromSession(const UKPSessionState& Session, int32 LedgerTailCount, int32 IncomeFeedCount)
{
    const int64 OldPool = PoolUnits;
    PoolUnits = Session.PoolUnits;
    TotalEarnedUnits = Session.TotalEarnedUnits;
    TotalSpentUnits = Session.TotalSpentUnits;
    if (PoolUnits != OldPool)
    {
        if (UKPCoopClientSubsystem* Client = GetCoopClient())
        {
            Client->HandlePoolUnitsChanged(PoolUnits, PoolUnits - OldPool);
        }
    }
    LedgerTail = KPLedgerTail(Session.Ledger.Entries, LedgerTailCount);
    IncomeFeed = KPLedgerTail(Session.Ledger.Entries, IncomeFeedCount);
    Jobs = Session.Jobs;
    OwnedSharedItems = Session.OwnedSharedItems;
    // The players see who drives and who asks by crew handle; the player ids stay in the session.
    CrewFleet = Session.CrewFleet;
    // The handle replaces the id in the replicated copy only, so the session's own fleet still
    // finds its drivers by player id.
    for (FKPCrewVehicle& Truck : CrewFleet) Truck.DriverPlayerId = Session.GetCrewHandle(Truck.DriverPlayerId);
    PendingPurchases = Session.PendingPurchases;
    for (FKPPendingPurchase& Request : PendingPurchases) Request.PlayerId = Session.GetCrewHandle(Request.PlayerId);
    TotalCollectedKg = Session.TotalCollectedKg;
    TotalDeliveredUnits = Session.TotalDeliveredUnits;
    AwayMembers.Reset();
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    for (const auto& Pair : Session.Reservations)
    {
        const FKPCrewMember* Member = Session.FindMember(Pair.Key);
        // A reservation is listed only while its member is known, away and still within the kept
        // time. The list is rebuilt on each copy, so a member who returns drops out with the next
        // one.
        if (!Member || Member->bConnected || Pair.Value.ExpiresAt <= Now) continue;
        FKPAwayMember& Away = AwayMembers.AddDefaulted_GetRef();
        Away.PlayerName = Member->PlayerName;
        Away.JoinOrder = Member->JoinOrder;
        Away.CollectedKg = Member->Contribution.CollectedKg;
        Away.EarnedUnits = Member->Contribution.EarnedUnits;
        Away.KeptUntilServerTime = static_cast<float>(Pair.Value.ExpiresAt);
    }
    // The reservations come from a map, whose order means nothing, so sorting by join order gives
    // the players a steady list.
    AwayMembers.Sort([](const FKPAwayMember& A, const FKPAwayMember& B) { return A.JoinOrder < B.JoinOrder; });
    // Settings are copied field by field; a new setting that clients need has to be added here
    // too.
    SessionSettings.SessionName = Session.Settings.SessionName;
    SessionSettings.bPublic = Session.Settings.bPublic;
    SessionSettings.InviteCode = Session.Settings.InviteCode;
    SessionSettings.MaxPlayers = Session.Settings.MaxPlayers;
    SessionSettings.Area = Session.Settings.Area;
    SessionSettings.SpendingMode = Session.Settings.SpendingMode;
    SessionSettings.bSoftPlayerCollisions = Session.Settings.bSoftPlayerCollisions;
    OnStateChanged.Broadcast();
}
