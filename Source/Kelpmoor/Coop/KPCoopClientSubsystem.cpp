/*
 * Runs one machine's side of a crew session: identity, money, status, chat, joining, hosting and
 * leaving. A per-frame ticker notices the world entering or leaving co-op and puts the economy
 * into or out of pool mode. While the session lasts it gathers income and charges and sends them
 * in batches through the local controller's co-op component, along with the truck's status. Joins
 * pass through BeginJoin, which picks the kept seat and builds the login options. The host's
 * restore is held until the truck exists. Failures end in SetLastFailure and wait there until
 * TakeLastFailure hands them out once.
 */
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Paths.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformProcess.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Core/Utf8.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPCrewSeats.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPEmoji.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Economy/DaySummarySubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"

#include <cmath>

#include <cctype>

KP_IMPLEMENT_CLASS(UKPCoopClientSubsystem)

UKPCoopClientSubsystem* UKPCoopClientSubsystem::Get(const UObject* WorldContext)
{
    // Null when the context leads to no game instance, so callers test the result before using it.
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UKPCoopClientSubsystem>() : nullptr;
}

// Answers null outside a co-op world, which lets gameplay code use one call both as the session
// test and to reach the subsystem. The test looks at the context's own world, not at
// bSessionActive, so it does not wait for the next Tick.
UKPCoopClientSubsystem* UKPCoopClientSubsystem::GetIfInSession(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World || !KPCoop::IsCoopWorld(World))
    {
        return nullptr;
    }
    return Get(WorldContext);
}

// The order matters: the player id comes first because the fallback display name is cut from it,
// and both must stand before LoadKeptSeat, which chooses a seat by them. The ticker and the
// failure handlers are attached last, once those fields are filled.
void UKPCoopClientSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    const TCHAR* CommandLine = FCommandLine::Get();
    FConfigCache& Config = FConfigCache::Get();

    // The player's co-op id: the command line's for this run only, else the stored one, else a new one
    // stored for good at once (the host knows a returning player by it).
    FString Id;
    // A value of nothing but spaces counts as not given, so the flag stays false and the stored id
    // is used. The flag also goes to FKPCrewSeats::Choose, which is told whether this identity is
    // a passing one.
    bPlayerIdForThisRun = FParse::Value(CommandLine, TEXT("KPPlayerId="), Id) && !Id.TrimStartAndEnd().IsEmpty();
    if (!bPlayerIdForThisRun)
    {
        // Drops whatever blank text the command line left in Id, so that the emptiness test below
        // judges the stored value alone.
        Id.Empty();
        Config.GetString(TEXT("KPCoop"), TEXT("PlayerId"), Id, GGameUserSettingsIni);
        if (Id.TrimStartAndEnd().IsEmpty())
        {
            Id = FGuid::NewGuid().ToString(EGuidFormats::DigitsLower);
            Config.SetString(TEXT("KPCoop"), TEXT("PlayerId"), Id, GGameUserSettingsIni);
            // Written at once and not at shutdown, since a crash in between would give the player
            // a new id on the next start. When the write fails the id still serves this run.
            if (!Config.Flush(GGameUserSettingsIni))
            {
                UE_LOG(LogKelpmoor, Warning, TEXT("Could not write the new co-op player id to the user settings."));
            }
        }
    }
    // Both sources pass through the same cleaning, so a hand-edited or typed id cannot carry
    // characters that would break the join options it is later written into.
    PlayerId = KPCoop::SanitizeId(Id);

    // The display name is never written back from here.
    FString Name;
    if (!FParse::Value(CommandLine, TEXT("KPName="), Name))
    {
        Config.GetString(TEXT("KPCoop"), TEXT("DisplayName"), Name, GGameUserSettingsIni);
    }
    // Catches a missing stored name as well as an empty "KPName=" on the command line, because the
    // parse may succeed with nothing in it.
    if (Name.TrimStartAndEnd().IsEmpty())
    {
        // The first four characters of the id tell unnamed players apart: an id that starts with
        // "3fa9" gives "Driver-3FA9".
        Name = FString::Printf(TEXT("Driver-%s"), *PlayerId.Left(4).ToUpper());
    }
    DisplayName = KPCoop::SanitizeDisplayName(Name);

    // Starts from the member's present value, and the member is written when the read succeeds, so
    // a missing setting leaves the built-in default in force.
    bool bFilter = bProfanityFilter;
    if (Config.GetBool(TEXT("KPCoop"), TEXT("ProfanityFilter"), bFilter, GGameUserSettingsIni))
    {
        bProfanityFilter = bFilter;
    }
    int32 Mode = 0;
    if (Config.GetInt(TEXT("KPCoop"), TEXT("ChatDisplayMode"), Mode, GGameUserSettingsIni))
    {
        ChatDisplayMode = KPChatDisplayModeFromStored(Mode);
    }
    ChatHistoryLimit = FKPChatHistoryEntry::GetHistoryLimit(GetDefault<UKPCoopSettings>()->ChatHistoryLines);
    // Needs PlayerId, DisplayName and bPlayerIdForThisRun, so it cannot move further up.
    LoadKeptSeat();
    // Marks a process started straight into co-op before its world is up. PlaySolo reads this flag
    // to decide whether a fresh process is needed, and leaves the KPCoopSession switch out of the
    // new command line.
    bInCoopSession = FString(CommandLine).Contains(TEXT("KPGameModeCoop")) || FParse::Param(CommandLine, TEXT("KPCoopSession"));
    // The lambda holds a bare this, so the ticker has to be removed before the subsystem goes;
    // Deinitialize does that first.
    TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("KPCoopClient"), 0.f,
                                                        [this](float DeltaSeconds) { return Tick(DeltaSeconds); });
    if (GEngine)
    {
        NetworkFailureHandle = GEngine->OnNetworkFailure().AddUObject(this, &UKPCoopClientSubsystem::HandleNetworkFailure);
        TravelFailureHandle = GEngine->OnTravelFailure().AddUObject(this, &UKPCoopClientSubsystem::HandleTravelFailure);
    }
}

// Takes back everything Initialize and the leave paths registered. The main ticker holds a bare
// this pointer and must not outlive the object; the two leave tickers hold weak pointers, but
// would otherwise stay queued until their time came.
void UKPCoopClientSubsystem::Deinitialize()
{
    FTSTicker::RemoveTicker(TickerHandle);
    FTSTicker::RemoveTicker(PendingLeaveTicker);
    FTSTicker::RemoveTicker(ReturnGuardTicker);
    TickerHandle.Reset();
    PendingLeaveTicker.Reset();
    ReturnGuardTicker.Reset();
    if (GEngine)
    {
        GEngine->OnNetworkFailure().Remove(NetworkFailureHandle);
        GEngine->OnTravelFailure().Remove(TravelFailureHandle);
    }
    NetworkFailureHandle.Reset();
    TravelFailureHandle.Reset();
    Super::Deinitialize();
}

// Names a placed item the same way wherever it is needed: level package, a colon, the actor's
// name. A level called L_World and an actor Bin_12 give "L_World:Bin_12". NotifyCollected sends
// this key and CanClaimItem looks it up in the crew's list, so a change of form has to reach both,
// and AKPGameModeCoop::ResolveItemKey too. No item or no world gives an empty key.
FString UKPCoopClientSubsystem::MakeItemKey(const AActor* Item)
{
    const UWorld* World = Item ? Item->GetWorld() : nullptr;
    if (!World)
    {
        return FString();
    }
    return KPCoop::GetLevelPackageName(Item->GetLevel(), World) + TEXT(":") + Item->GetName();
}

// Tries two ids, ignoring case: the one this game holds, and the one the game mode reports for the
// local controller. They are asked separately because the session may know the player by another
// id than PlayerId.
bool UKPCoopClientSubsystem::IsOwnPlayerId(const FString& Id) const
{
    // Another player's state carries no id here (only the player's own game learns its id): empty is never ours.
    if (Id.IsEmpty())
    {
        return false;
    }
    if (Id.Equals(PlayerId, ESearchCase::IgnoreCase))
    {
        return true;
    }
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    const APlayerController* Local = World ? World->GetFirstPlayerController() : nullptr;
    if (!Local || !Local->IsLocalController())
    {
        return false;
    }
    return !Id.IsEmpty() && Id.Equals(AKPGameModeCoop::GetCoopPlayerId(Local), ESearchCase::IgnoreCase);
}

// Compares with the handle in the local player's own state. False while that state has not arrived
// or has no matching handle, so early in a join the player's own entries are not yet recognised as
// their own.
bool UKPCoopClientSubsystem::IsOwnCrewHandle(const FString& Handle) const
{
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    const APlayerController* Local = World ? World->GetFirstPlayerController() : nullptr;
    const AKPPlayerStateCoop* State = Local && Local->IsLocalController() ? Local->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    return State && !Handle.IsEmpty() && State->CrewHandle.Equals(Handle, ESearchCase::IgnoreCase);
}

bool UKPCoopClientSubsystem::IsWorldInSession() const
{
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    return KPCoop::IsCoopWorld(World);
}

// Polls instead of waiting for an event: comparing the world with bSessionActive catches a
// session's start and end however they came about. Outside a session it does nothing further. It
// returns true on each path because false would take the ticker off for good.
bool UKPCoopClientSubsystem::Tick(float DeltaSeconds)
{
    const bool bInSession = IsWorldInSession();
    if (bInSession != bSessionActive)
    {
        SetSessionActive(bInSession);
    }
    if (!bSessionActive)
    {
        return true;
    }
    const double LastInput = FInputRouter::Get().GetLastInteractionSeconds();
    // The router gives the time of the last input, so a later time than the remembered one means
    // fresh input. The mark stays up until ReportStatus has sent it.
    if (LastInput > LastInputTime)
    {
        LastInputTime = LastInput;
        bHadActivity = true;
    }
    // Money gathers between flushes, so many small amounts in one period leave as one claim per
    // category. The booked day is taken over at the same pace, right after the flush.
    MoneyClaimTimer += DeltaSeconds;
    if (MoneyClaimTimer >= MoneyClaimSeconds)
    {
        MoneyClaimTimer = 0.0;
        FlushMoneyClaims();
        NoteBookedEarnings();
    }
    StatusTimer += DeltaSeconds;
    if (StatusTimer >= StatusReportSeconds)
    {
        StatusTimer = 0.0;
        ReportStatus();
    }
    // The restore came before the truck did; this retries each frame until ApplyRestoredSession
    // finds a truck and clears the flag.
    if (bRestorePending)
    {
        ApplyRestoredSession();
    }
    return true;
}

// Called with the crew's replicated state. It raises bInCoopSession but not bSessionActive: the
// pool mode waits for Tick to see the co-op world.
void UKPCoopClientSubsystem::SetCrewGameState(AKPGameStateCoop* State)
{
    CrewGameState = State;
    bInCoopSession = true;
}

// Carries out one change of session state. Starting puts the economy on the crew pool; ending
// gives the player's own money back and drops what belonged to that session. The join address, the
// token and the invite code are left alone, because Rejoin needs them after the session is gone.
void UKPCoopClientSubsystem::SetSessionActive(bool bActive)
{
    bSessionActive = bActive;
    USorvoEconomySubsystem* Economy = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (!Economy)
    {
        return;
    }
    if (bActive)
    {
        bInCoopSession = true;
        // A dropped connection lands where leaving the session does.
        UGameMapsSettings::SetGameDefaultMap(GetReturnMap());
        // The game state may not have arrived yet; the pool then shows 0 until
        // HandlePoolUnitsChanged brings the real figure. Units are hundredths, so 12,345 units
        // show as 123.45.
        const AKPGameStateCoop* State = CrewGameState.Get();
        Economy->SetCoopPoolMode(true, State ? static_cast<float>(State->PoolUnits * 0.01) : 0.f,
                                 [this](float Amount, ECompanyTransactionCategory Category, const FString& Description) {
                                     return HandlePoolMoneyChange(Amount, Category, Description);
                                 });
    }
    else
    {
        Economy->SetCoopPoolMode(false, 0.f, {});
        // Amounts not yet sent are thrown away with the session. Left in place, they would be
        // claimed from the host of the next one.
        PendingIncomeUnits.Reset();
        PendingIncomeLabels.Reset();
        PendingRunningCostUnits.Reset();
        PendingRunningCostLabels.Reset();
        UnseenSpendUnits = 0;
        bSessionRestored = false;
        CrewGameState.Reset();
        SentClaims.Reset();
        AfkWarningDeadline = 0.f;
        SessionEndDeadline = 0.f;
        bRestorePending = false;
    }
    OnSessionStateChanged.Broadcast();
}

// The menu level when its file is there, else the first gameplay level. A bare name gets the level
// folder in front, so "L_World" becomes "/Game/Levels/L_World"; a name that starts with a slash is
// taken as a full path.
FString UKPCoopClientSubsystem::GetReturnMap()
{
    static const TCHAR* const MenuMap = TEXT("/Game/Levels/L_MainMenu");
    if (FLevelFileLoader::DoesLevelFileExist(MenuMap))
    {
        return MenuMap;
    }
    const USorvoFrontEndSettings* FrontEnd = GetDefault<USorvoFrontEndSettings>();
    const FString First = FrontEnd ? FrontEnd->FirstGameplayLevelName.ToString() : FString(TEXT("L_World"));
    return First.StartsWith(TEXT("/")) ? First : TEXT("/Game/Levels/") + First;
}

// Takes the host's new pool total and turns it into what this screen should show. With 500 units
// charged here and not yet booked, a pool falling from 10,000 to 9,200 brings a change of -800:
// 500 of it was already shown, so the screen gets 92.00 as the funds and -3.00 as the change. A
// rise of the pool settles no charge.
void UKPCoopClientSubsystem::HandlePoolUnitsChanged(int64 PoolUnits, int64 DeltaUnits)
{
    if (USorvoEconomySubsystem* Economy =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
    {
        // A drop of the pool is first this machine's own charges arriving: they were shown when they were
        // made, so only the rest of the change is news.
        const int64 Seen = DeltaUnits < 0 ? FMath::Min(-DeltaUnits, UnseenSpendUnits) : 0;
        UnseenSpendUnits -= Seen;
        // What is still on its way is taken off the host's figure, so a charge made here does not
        // seem to come back when another player's change arrives first. The floor at 0 covers a
        // pool that fell below the charges still waiting.
        Economy->SetCoopPoolFunds(static_cast<float>(FMath::Max<int64>(PoolUnits - UnseenSpendUnits, 0) * 0.01),
                                  static_cast<float>((DeltaUnits + Seen) * 0.01));
    }
    OnSessionStateChanged.Broadcast();
}

// Counts the charges not yet handed to the host. UnseenSpendUnits is the wider figure: it also
// holds those already sent and not yet seen in the pool.
int64 UKPCoopClientSubsystem::GetPendingRunningCostTotal() const
{
    int64 Total = 0;
    for (const auto& Pair : PendingRunningCostUnits)
    {
        Total += Pair.Value;
    }
    return Total;
}

// The economy calls this in pool mode for a change of money, and the result is the amount let
// through: 0 means refused. Income is noted as a claim and charges are cut to what the pool can
// pay; both wait in maps by category until FlushMoneyClaims. Nothing here alters the host's pool.
float UKPCoopClientSubsystem::HandlePoolMoneyChange(float Amount, ECompanyTransactionCategory Category,
                                                    const FString& Description)
{
    // Infinite or NaN amounts would poison IncomeCarry and the sums, so they stop here together
    // with amounts too small to matter.
    if (!std::isfinite(Amount) || std::fabs(Amount) <= 1e-8f)
    {
        return 0.f;
    }
    using ECategory = ECompanyTransactionCategory;
    const uint8 Key = static_cast<uint8>(Category);
    if (Amount > 0.f)
    {
        const double Now = FPlatformTime::Seconds();
        const bool bDelivery = KPCoop::IsDeliveryIncome(Key);
        if (bDelivery)
        {
            LastDeliveryIncomeTime = Now;
        }
        // Income other than a delivery passes in one case: a bonus that comes within
        // BonusClaimWindowSeconds of the last delivery, the limit included. Other income is
        // counted in UnclaimedIncomeChanges and refused.
        if (!bDelivery && !(Category == ECategory::Bonus && Now - LastDeliveryIncomeTime <= BonusClaimWindowSeconds))
        {
            ++UnclaimedIncomeChanges;
            return 0.f;
        }
        // Claims go out in whole units, and the fraction is carried to the next income so that
        // small sums are not lost. Two incomes of 0.125 come to 12.5 units each: the first books
        // 12 and carries 0.5, the second makes 13.0 and books 13, together the right 25. The carry
        // is shared by the categories.
        const double Value = static_cast<double>(Amount) * 100.0 + IncomeCarry;
        const double Units = std::floor(Value);
        IncomeCarry = Value - Units;
        if (Units > 0.0)
        {
            PendingIncomeUnits.FindOrAdd(Key) += static_cast<int64>(Units);
            // There is one label per category, so a claim that merges several sales reaches the
            // host with a single description.
            PendingIncomeLabels.Add(Key, Description);
        }
        // The pool itself moves only when the host takes the claim.
        return Amount;
    }
    // A charge of a category the crew pool does not pay is not applied at all.
    if (!KPCoop::IsPoolRunningCost(Key))
    {
        return 0.f;
    }
    // One rule for every charge the pool pays: it takes what the pool holds after this machine's charges
    // still on their way, no more, and the host is asked for exactly that, so the member's screen and the
    // host's books say the same. What the pool cannot cover is not charged (a pump sells only what the
    // pool pays for; a fine says what of it was paid).
    const int64 Requested = KPCoop::CreditsToUnits(-static_cast<double>(Amount));
    const AKPGameStateCoop* State = CrewGameState.Get();
    const int64 Pool = State ? State->PoolUnits : 0;
    // Takes off charges made here that the host's figure does not yet show; without that, the same
    // units could be spent twice before the pool catches up. With a pool of 1,000 units, 300 of
    // them already spoken for, a charge of 9.00 asks for 900, gets 700 and returns -7.00.
    const int64 Available = FMath::Max<int64>(0, Pool - UnseenSpendUnits);
    int64 Applied = FMath::Min(Requested, Available);
    if (Applied < 1)
    {
        return 0.f;
    }
    // Each spending category waits on its own, so that each reaches the host as its own charge.
    PendingRunningCostUnits.FindOrAdd(Key) += Applied;
    PendingRunningCostLabels.Add(Key, Description);
    // Raised before the funds are shown below, which use it. It comes down again as the pool falls
    // in HandlePoolUnitsChanged, or when FlushMoneyClaims gives up waiting.
    UnseenSpendUnits += Applied;
    // Starts the waiting time over, so a run of charges is given up on only after the last of them
    // has had its full wait.
    LastChargeTime = FPlatformTime::Seconds();
    if (USorvoEconomySubsystem* Economy =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
    {
        Economy->SetCoopPoolFunds(static_cast<float>(FMath::Max<int64>(Pool - UnseenSpendUnits, 0) * 0.01),
                                  static_cast<float>(-Applied * 0.01));
    }
    return static_cast<float>(-static_cast<double>(Applied) / 100.0);
}

// Tells the host what the truck is doing, what it carries, whether the player was active, and the
// state to keep for a rejoin. Without a link it returns before bHadActivity is cleared, so the
// activity is told with the next report that goes out.
void UKPCoopClientSubsystem::ReportStatus()
{
    UKPCoopControllerComponent* Link = KPCoop::LocalLink(GetInstanceWorld());
    if (!Link)
    {
        return;
    }
    // The answer when there is no truck yet: Spawning, with no cargo.
    EKPTruckStatus Status = EKPTruckStatus::Spawning;
    TArray<FKPCargoLoad> Cargo;
    if (const ASorvoVanPawn* Van = KPCoop::GetLocalVan(this))
    {
        // Speeds are in centimetres per second, so anything above 1.5 metres per second counts as
        // driving and exactly that speed does not.
        Status = Van->GetVelocity().Size() > 150.0 ? EKPTruckStatus::Driving : EKPTruckStatus::Collecting;
        const USceneComponent* Root = Van->GetRootComponent();
        const FVector At = Root ? Root->GetComponentLocation() : Van->GetActorLocation();
        // Movement counts as activity too, for a player whose input the router does not see. The
        // remembered place moves when the limit is passed and not before, so slow creeping adds up
        // until it counts. Squares are compared, which saves a root.
        if (FVector::DistSquared(At, LastReportedLocation) > ActivityMoveCm * ActivityMoveCm)
        {
            bHadActivity = true;
            LastReportedLocation = At;
        }
        if (const UCollectionComponent* Collection = Van->CollectionSphere)
        {
            for (const FWasteCargoLoad& Load : Collection->GetCargoLoads())
            {
                Cargo.Add(FKPCargoLoad{static_cast<uint8>(Load.WasteType), Load.WeightKg, Load.SellValue, Load.ContaminatedWeightKg});
            }
        }
    }
    ++StatusReportsSent;
    bLastReportHadInput = bHadActivity;
    Link->ServerReportStatus(Status, Cargo, bHadActivity, ReadDriverState());
    // Cleared after sending, so the next report speaks for its own period alone. A copy of what
    // was sent stays in bLastReportHadInput.
    bHadActivity = false;
}

// Sends the gathered money to the host, one call per category for income and then for charges.
// Without a link nothing is cleared, and the amounts grow until a link is there.
void UKPCoopClientSubsystem::FlushMoneyClaims()
{
    UKPCoopControllerComponent* Link = KPCoop::LocalLink(GetInstanceWorld());
    if (!Link)
    {
        return; // the amounts wait
    }
    // A charge the host booked for less than was shown (the pool fell meanwhile) is not waited for long.
    if (UnseenSpendUnits > 0 && PendingRunningCostUnits.IsEmpty() &&
        FPlatformTime::Seconds() - LastChargeTime > UnseenChargeWaitSeconds)
    {
        // Done only when no charge is waiting to be sent: the waiting ones are part of
        // UnseenSpendUnits, and forgetting them would show units as free that are about to be
        // spent. If 500 units were shown and the host booked 450, the last 50 would otherwise
        // lower the displayed funds for the rest of the session.
        UnseenSpendUnits = 0;
        if (const AKPGameStateCoop* State = CrewGameState.Get())
        {
            // A change of 0 redraws the funds from the host's total without showing the player a
            // gain or a loss.
            HandlePoolUnitsChanged(State->PoolUnits, 0);
        }
    }
    for (const auto& [Key, Units] : PendingIncomeUnits)
    {
        if (Units <= 0) continue;
        const FString* Label = PendingIncomeLabels.Find(Key);
        ++IncomeClaimsSent;
        // The id is noted before it is used up, so LastClaimId names the newest claim sent while
        // NextClaimId is already free for the one after.
        LastClaimId = NextClaimId;
        Link->ServerClaimIncome(NextClaimId++, Units, Key, Label ? *Label : FString());
    }
    for (const auto& [Key, Units] : PendingRunningCostUnits)
    {
        if (Units <= 0) continue;
        const FString* Label = PendingRunningCostLabels.Find(Key);
        ++RunningCostsSent;
        Link->ServerRunningCost(NextSpendId++, Units, Key, Label ? *Label : FString());
    }
    // Emptied once sent, so nothing goes out twice. UnseenSpendUnits stays as it is, because the
    // charges are on their way until the pool itself moves.
    PendingIncomeUnits.Reset();
    PendingIncomeLabels.Reset();
    PendingRunningCostUnits.Reset();
    PendingRunningCostLabels.Reset();
}

// Brings the day summary in line with the books the host keeps for this player. The way there is
// from the link to its controller and on to the player state.
void UKPCoopClientSubsystem::NoteBookedEarnings()
{
    const UKPCoopControllerComponent* Link = KPCoop::LocalLink(GetInstanceWorld());
    const AController* Controller = Link ? Cast<AController>(Link->GetOwner()) : nullptr;
    const AKPPlayerStateCoop* Own = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    // An empty id means the player's own state has not been filled in yet, so its day books are
    // not read.
    if (!Own || Own->CoopPlayerId.IsEmpty())
    {
        return;
    }
    // The day is what the host booked for this player (a rejoin finds it there as it was), counted by the
    // day of this machine's clock: a day the host has not yet begun for the player, or one that is over
    // here, leaves the tally as it is.
    UDaySummarySubsystem* Summary = GetGameInstance() ? GetGameInstance()->GetSubsystem<UDaySummarySubsystem>() : nullptr;
    const ADayNightCycleManager* Clock = FindDayNightCycleManager(GetInstanceWorld());
    if (Summary && Clock)
    {
        Summary->AdoptCrewDay(Own->DayBooks, Clock->GetDayNumber());
    }
}

// Makes a stored seat the one this game holds, in memory alone. PlayerId is left untouched: the
// seat's id goes to RestoredPlayerId, which KeepSeat and GetSeatFor prefer when it is not empty.
void UKPCoopClientSubsystem::AdoptSeat(const FKPKeptSeat& Seat)
{
    LastJoinAddress = Seat.Address;
    ReconnectToken = Seat.Token;
    RestoredPlayerId = KPCoop::SanitizeId(Seat.PlayerId);
    LastInviteCode = Seat.InviteCode;
    SeatName = Seat.Name;
}

// Reads the seats stored on this PC and lets FKPCrewSeats::Choose pick one for the address,
// weighing who this player is and which seats a running game holds. When none suits, the seat
// fields stay as they were.
bool UKPCoopClientSubsystem::TakeKeptSeat(const FString& Address)
{
    const TOptional<FKPKeptSeat> Seat =
        FKPCrewSeats::Choose(FKPCrewSeats::Load(FDateTime::UtcNow().ToUnixTimestamp()), Address, PlayerId, DisplayName,
                             bPlayerIdForThisRun, static_cast<int64>(getpid()), &FKPCrewSeats::IsProcessRunning);
    if (!Seat)
    {
        return false;
    }
    AdoptSeat(*Seat);
    return true;
}

// Reads the store again, because another copy of the game may have written to it since this one
// last looked. A seat counts as held when its holder is a different process that still runs: with
// this game as 400 and the holder 512, the answer is true until process 512 ends, so a crashed
// copy does not block the seat.
bool UKPCoopClientSubsystem::IsSeatHeldElsewhere() const
{
    const int64 Own = static_cast<int64>(getpid());
    const FString Id = RestoredPlayerId.IsEmpty() ? PlayerId : RestoredPlayerId;
    for (const FKPKeptSeat& Seat : FKPCrewSeats::Load(FDateTime::UtcNow().ToUnixTimestamp()))
    {
        if (Seat.Address.Equals(LastJoinAddress, ESearchCase::IgnoreCase) && Seat.PlayerId.Equals(Id, ESearchCase::IgnoreCase) &&
            Seat.HolderPid > 0 && Seat.HolderPid != Own && FKPCrewSeats::IsProcessRunning(Seat.HolderPid))
            return true;
    }
    return false;
}

// At startup there is no address to join yet, so the empty one asks for a seat without naming a
// session. Finding one gives Rejoin an address, a token and a code to use.
void UKPCoopClientSubsystem::LoadKeptSeat()
{
    if (TakeKeptSeat(FString()))
    {
        UE_LOG(LogKelpmoor, Log, TEXT("Crew session: a seat is kept at %s"), *LastJoinAddress);
    }
}

// Writes the seat this game holds to the store. It needs both an address and a token, since a seat
// without either could not be found or claimed again.
void UKPCoopClientSubsystem::KeepSeat()
{
    if (LastJoinAddress.IsEmpty() || ReconnectToken.IsEmpty())
    {
        return;
    }
    // No seat outlives the longest session.
    const double Life = FMath::Max(static_cast<double>(GetDefault<UKPCoopSettings>()->MaxSessionLifetimeSeconds), 0.0);
    const int64 Now = FDateTime::UtcNow().ToUnixTimestamp();
    FKPKeptSeat Seat;
    Seat.Address = LastJoinAddress;
    Seat.PlayerId = RestoredPlayerId.IsEmpty() ? PlayerId : RestoredPlayerId;
    // A game started again keeps the name the seat was taken under (the crew knows it by that).
    Seat.Name = SeatName.IsEmpty() ? DisplayName : SeatName;
    Seat.Token = ReconnectToken;
    Seat.InviteCode = LastInviteCode;
    // Seconds since 1970 plus the longest session: a lifetime of 14,400 seconds keeps the seat
    // four hours from now. A negative setting is taken as 0. Calling KeepSeat again renews the
    // time.
    Seat.Until = Now + static_cast<int64>(Life);
    // Marks the seat as taken by this process, which IsSeatHeldElsewhere in another copy checks.
    Seat.HolderPid = static_cast<int64>(getpid());
    FKPCrewSeats::Keep(Seat, Now);
}

// Removes the stored seat and drops the token. The stored entry is found by address and player id,
// so without an address or a token just the token in memory is cleared. The address itself stays.
void UKPCoopClientSubsystem::ForgetSeat()
{
    if (!LastJoinAddress.IsEmpty() && !ReconnectToken.IsEmpty())
    {
        FKPCrewSeats::Forget(LastJoinAddress, RestoredPlayerId.IsEmpty() ? PlayerId : RestoredPlayerId,
                             FDateTime::UtcNow().ToUnixTimestamp());
    }
    ReconnectToken.Empty();
}

// Answers whether this game holds a seat at the address. The address is first brought to
// "host:port", so "farm-pc" matches a seat kept at "farm-pc:7777"; LastJoinAddress has to be
// stored in that form. The outputs are written only on success.
bool UKPCoopClientSubsystem::GetSeatFor(const FString& Address, FString& OutPlayerId, FString& OutToken) const
{
    FString Host;
    int32 Port = 0;
    if (ReconnectToken.IsEmpty() || !ValidateJoinAddress(Address, Host, Port) ||
        !FString::Printf(TEXT("%s:%d"), *Host, Port).Equals(LastJoinAddress, ESearchCase::IgnoreCase))
    {
        return false;
    }
    OutPlayerId = RestoredPlayerId.IsEmpty() ? PlayerId : RestoredPlayerId;
    OutToken = ReconnectToken;
    return true;
}

// Takes the host's answer to a login: who the player is here, the token for coming back, and the
// truck and driver as the host kept them. All of it is set aside first, then the seat is stored,
// and last comes the first try to apply it.
void UKPCoopClientSubsystem::StoreRestoredSession(const FString& InPlayerId, const FString& Token,
                                                  const TArray<uint8>& UpgradeCategories, const TArray<int32>& UpgradeTiers,
                                                  const TArray<FKPCargoLoad>& Cargo, const FKPDriverState& Driving)
{
    RestoredPlayerId = InPlayerId;
    ReconnectToken = Token;
    RestoredUpgradeCategories = UpgradeCategories;
    RestoredUpgradeTiers = UpgradeTiers;
    RestoredCargo = Cargo;
    // The figures are held to their limits before they are kept, so what ApplyRestoredSession
    // later writes into the truck is already bounded.
    RestoredDriving = Driving.Bounded();
    bRestorePending = true;
    // ReadDriverState gives out nothing until this is up and bRestorePending is down again. That
    // keeps a fresh truck's figures from overwriting what the host has kept.
    bSessionRestored = true;
    // A host's own session is nothing to rejoin; a seat in someone else's is kept for a game started again,
    // whichever way this game came in (menus, console or command line).
    const UWorld* World = GetInstanceWorld();
    const UNetDriver* Driver = World && World->GetNetMode() == NM_Client ? World->GetNetDriver() : nullptr;
    FString Host;
    int32 Port = 0;
    // Uses the address the connection really has, not the one typed, and writes it in the
    // "host:port" form that GetSeatFor compares with.
    if (Driver && ValidateJoinAddress(Driver->GetURL().GetHostPortString(), Host, Port))
    {
        LastJoinAddress = FString::Printf(TEXT("%s:%d"), *Host, Port);
        KeepSeat();
    }
    ApplyRestoredSession();
}

// Moves the set-aside state into the truck and the driver's subsystems, once. Parts the truck
// lacks are passed over. It is called when the state arrives and then by Tick while
// bRestorePending is up.
void UKPCoopClientSubsystem::ApplyRestoredSession()
{
    ASorvoVanPawn* Van = KPCoop::GetLocalVan(this);
    if (!Van)
    {
        return; // tried again every frame until the truck exists
    }
    bRestorePending = false;
    if (UTruckUpgradeComponent* Upgrades = Van->GetUpgradeComponent())
    {
        // The two lists belong together by index but arrive separately, so the shorter one sets
        // the end.
        const int32 Count = FMath::Min(RestoredUpgradeCategories.Num(), RestoredUpgradeTiers.Num());
        for (int32 Index = 0; Index < Count; ++Index)
        {
            // The categories come over the network as plain bytes; a value the enum does not know
            // is skipped before the cast below.
            if (!StaticEnum<EUpgradeCategory>()->IsValidEnumValue(RestoredUpgradeCategories[Index])) continue;
            // Tiers are applied from 0 upwards and not just the last one: a kept tier of 2 applies
            // 0, 1 and 2. A tier of -1 applies none.
            for (int32 Tier = 0; Tier <= RestoredUpgradeTiers[Index]; ++Tier)
            {
                Upgrades->ApplyPeerTier(static_cast<EUpgradeCategory>(RestoredUpgradeCategories[Index]), Tier);
            }
        }
    }
    // With no kept cargo the truck's own load is left as it is, since RestoreCargoLoads is not
    // called.
    if (!RestoredCargo.IsEmpty() && Van->CollectionSphere)
    {
        TArray<FWasteCargoLoad> Loads;
        for (const FKPCargoLoad& Load : RestoredCargo)
        {
            if (!StaticEnum<EWasteType>()->IsValidEnumValue(Load.WasteType)) continue;
            Loads.Add(FWasteCargoLoad{static_cast<EWasteType>(Load.WasteType), Load.WeightKg, Load.SellValue, Load.ContaminatedKg});
        }
        Van->CollectionSphere->RestoreCargoLoads(Loads);
    }
    if (RestoredDriving.bValid)
    {
        // The tank, the wear and the damage the truck had, and the driver as tired and as experienced as
        // before (experience never goes back: a game started again may know more of it from its career).
        const FKPDriverState& Kept = RestoredDriving;
        if (UTruckFuelComponent* Fuel = Van->GetFuelComponent()) Fuel->SetCurrentFuel(Kept.FuelLitres);
        if (Van->Wear) Van->Wear->SetCondition(Kept.Condition);
        if (UVehicleDamageComponent* Damage = Van->GetDamageComponent())
        {
            // The present state is read first and three levels are replaced, so whatever else the
            // damage state holds is kept.
            FVehicleDamageState State = Damage->GetDamageState();
            State.Minor = Kept.DamageMinor;
            State.Moderate = Kept.DamageModerate;
            State.Major = Kept.DamageMajor;
            Damage->SetDamageState(State);
        }
        UGameInstance* Instance = GetGameInstance();
        if (UTirednessSubsystem* Tiredness = Instance ? Instance->GetSubsystem<UTirednessSubsystem>() : nullptr)
        {
            Tiredness->RestoreTiredness(Kept.Tiredness);
        }
        if (UPlayerProgressionSubsystem* Progression = Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr)
        {
            // The progression takes gains, not totals, so the difference is passed: 1,200 kept
            // against 1,000 here adds 200.
            Progression->AddEXP(Kept.Experience - Progression->GetCurrentEXP());
        }
        UE_LOG(LogKelpmoor, Log, TEXT("Crew session: truck and driver restored: fuel %.1f L, condition %.0f%%, tiredness %.0f%%, "
                                      "experience %.0f"),
               Kept.FuelLitres, Kept.Condition, Kept.Tiredness, Kept.Experience);
    }
    // The copies have done their work. Emptying them keeps an old truck's state from being put on
    // again, and the next restore starts with nothing left over.
    RestoredUpgradeCategories.Reset();
    RestoredUpgradeTiers.Reset();
    RestoredCargo.Reset();
    RestoredDriving = FKPDriverState();
}

// Collects the truck's and driver's figures that the host keeps for a rejoin; ApplyRestoredSession
// is its counterpart, so a new figure has to be added to both. Without a truck, or before the
// restore has been applied, the default state goes back without bValid being set here.
FKPDriverState UKPCoopClientSubsystem::ReadDriverState() const
{
    FKPDriverState State;
    const ASorvoVanPawn* Van = KPCoop::GetLocalVan(this);
    // Until the host's restore is in and applied, the truck is not yet the one the host kept: the host keeps
    // what it has.
    if (!Van || bRestorePending || !bSessionRestored)
    {
        return State;
    }
    // Set before the parts are read: a truck without one of the components still gives a valid
    // state, with the default in that place.
    State.bValid = true;
    if (const UTruckFuelComponent* Fuel = Van->GetFuelComponent()) State.FuelLitres = Fuel->GetCurrentFuel();
    if (Van->Wear) State.Condition = Van->Wear->GetCondition();
    if (const UVehicleDamageComponent* Damage = Van->GetDamageComponent())
    {
        State.DamageMinor = Damage->GetMinorDamage();
        State.DamageModerate = Damage->GetModerateDamage();
        State.DamageMajor = Damage->GetMajorDamage();
    }
    const UGameInstance* Instance = GetGameInstance();
    if (const UTirednessSubsystem* Tiredness = Instance ? Instance->GetSubsystem<UTirednessSubsystem>() : nullptr)
    {
        State.Tiredness = Tiredness->GetCurrentTiredness();
    }
    if (const UPlayerProgressionSubsystem* Progression = Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr)
    {
        State.Experience = Progression->GetCurrentEXP();
    }
    if (const UDaySummarySubsystem* Summary = Instance ? Instance->GetSubsystem<UDaySummarySubsystem>() : nullptr)
    {
        State.DayBestStreak = Summary->BestStreak;
    }
    return State;
}

// A system line made on this machine takes the same way as one from the host, so it is filtered,
// logged and counted as unread like the rest. Muting does not touch it.
void UKPCoopClientSubsystem::AddSystemLine(const FString& Text)
{
    FKPChatLine Line;
    Line.Kind = EKPChatKind::System;
    Line.Text = Text;
    HandleChatLine(Line);
}

// Empties this machine's history alone. The change counter goes up as it does for a new line, so a
// view that compares counts sees the clearing too.
void UKPCoopClientSubsystem::ClearChatHistory()
{
    ChatHistory.Reset();
    UnreadCount = 0;
    ++ChatChangeCount;
    OnChatChanged.Broadcast();
}

// Works on lines that arrive from now on: HandleChatLine drops them on arrival, so what is already
// in the history stays and dropped lines do not come back after unmuting. The id must be the one
// chat lines carry as SenderId. The set is not written to the settings.
void UKPCoopClientSubsystem::SetMuted(bool bMuted, const FString& InPlayerId)
{
    if (bMuted)
        MutedPlayerIds.Add(InPlayerId);
    else
        MutedPlayerIds.Remove(InPlayerId);
    OnChatChanged.Broadcast();
}

// Stored and flushed at once, as the profanity setting below is, so the choice outlasts a game
// that does not close properly.
void UKPCoopClientSubsystem::SetChatDisplayMode(EKPChatDisplayMode Mode)
{
    ChatDisplayMode = Mode;
    FConfigCache::Get().SetInt(TEXT("KPCoop"), TEXT("ChatDisplayMode"), static_cast<int32>(Mode), GGameUserSettingsIni);
    FConfigCache::Get().Flush(GGameUserSettingsIni);
    OnChatChanged.Broadcast();
}

void UKPCoopClientSubsystem::SetProfanityFilter(bool bOn)
{
    bProfanityFilter = bOn;
    FConfigCache::Get().SetBool(TEXT("KPCoop"), TEXT("ProfanityFilter"), bOn, GGameUserSettingsIni);
    FConfigCache::Get().Flush(GGameUserSettingsIni);
    OnChatChanged.Broadcast();
}

namespace
{
// Letters are the ASCII ones and nearly everything from U+00C0 up. The exceptions keep words
// apart: emojis, the punctuation and spaces of U+2000 to U+206F, the wide space, the byte order
// mark, and U+FFFD, which DecodeUtf8 gives for a malformed byte.
bool KPFilterIsLetter(uint32 Code)
{
    if ((Code >= 'a' && Code <= 'z') || (Code >= 'A' && Code <= 'Z')) return true;
    // Letters of other scripts; not emojis, spaces or general punctuation.
    return Code >= 0xC0 && !KPCoop::IsEmojiChar(Code) && !(Code >= 0x2000 && Code <= 0x206F) && Code != 0x3000 &&
           Code != 0xFEFF && Code != 0xFFFD;
}

// A character that is part of a word's letters ("*" also starts a word, but is never one of its letters).
bool KPFilterIsWordLetter(uint32 Code)
{
    // Digits and these three signs count because KPFilterFold can read many of them as letters; if
    // they ended a word, "sp@m" would fall apart into "sp" and "m".
    return KPFilterIsLetter(Code) || (Code >= '0' && Code <= '9') || Code == '!' || Code == '$' || Code == '@';
}

bool KPFilterStartsWord(uint32 Code)
{
    return KPFilterIsWordLetter(Code) || Code == '*';
}

// Reads look-alike digits and signs as the letters they stand in for and lowers ASCII capitals:
// "H3LL0" becomes "hello". Other characters, such as accented letters, pass unchanged.
uint32 KPFilterFold(uint32 Code)
{
    switch (Code)
    {
    case '!':
    case '1': return 'i';
    case '$':
    case '5': return 's';
    case '0': return 'o';
    case '3': return 'e';
    case '4':
    case '@': return 'a';
    case '7': return 't';
    default: return Code >= 'A' && Code <= 'Z' ? Code - 'A' + 'a' : Code;
    }
}

// Short blocked words must match the whole word, as they begin many harmless ones: "ham" leaves
// "hammer" alone. From four letters on, a match at the start is enough, so "spam" also catches
// "spammer".
bool KPFilterMatches(const TArray<uint32>& Word, const TArray<uint32>& Blocked)
{
    if (Word.Num() < Blocked.Num()) return false;
    for (int32 Index = 0; Index < Blocked.Num(); ++Index)
    {
        if (Word[Index] != Blocked[Index]) return false;
    }
    // The whole word, or a blocked word of four letters or more at its start.
    return Word.Num() == Blocked.Num() || Blocked.Num() >= 4;
}
} // namespace

// Masks blocked words with stars. It cuts the text into runs of word characters, folds each run to
// plain letters and compares that with the list, then writes the stars over the run in the
// original text. With "spam" on the list, "5p-4m" folds to "spam" and becomes "*****".
FString UKPCoopClientSubsystem::FilterBlockedWords(const FString& Text, const TArray<FString>& BlockedWords)
{
    TArray<TArray<uint32>> Blocked;
    for (const FString& Word : BlockedWords)
    {
        if (Word.IsEmpty()) continue;
        TArray<uint32> Folded;
        // List entries are lowered but not folded like the chat text. They must therefore be
        // written in plain letters: an entry spelled with a 3 would not match, because the text's
        // 3 has become an e by then.
        for (const uint32 Code : KPCoop::DecodeUtf8(Word)) Folded.Add(Code >= 'A' && Code <= 'Z' ? Code - 'A' + 'a' : Code);
        Blocked.Add(MoveTemp(Folded));
    }
    // With nothing to look for, the text goes back as it came, without being decoded.
    if (Blocked.IsEmpty())
    {
        return Text;
    }
    TArray<uint32> Codes = KPCoop::DecodeUtf8(Text);
    bool bMasked = false;
    int32 Index = 0;
    while (Index < Codes.Num())
    {
        // A star may open a run, since it can stand for a hidden letter, but it adds nothing to
        // the folded word.
        if (!KPFilterStartsWord(Codes[Index]))
        {
            ++Index;
            continue;
        }
        const int32 First = Index;
        int32 Last = Index;
        TArray<uint32> Folded;
        while (Index < Codes.Num())
        {
            const uint32 Code = Codes[Index];
            if (KPFilterIsWordLetter(Code))
            {
                Folded.Add(KPFilterFold(Code));
            }
            else if (Code == '*')
            {
                // Skipped without ending the word.
            }
            else if ((Code == '-' || Code == '.' || Code == '_') && Index + 1 < Codes.Num() && KPFilterStartsWord(Codes[Index + 1]))
            {
                // A separator between letters: skipped.
            }
            else
            {
                // Anything else ends the run, such as a space, a comma or an emoji. So does a "-",
                // "." or "_" with no word character after it, which leaves the full stop behind
                // "spam." outside the mask.
                break;
            }
            Last = Index;
            ++Index;
        }
        // A run of stars alone has no letters to compare. Index has already moved past it, so the
        // loop goes on.
        if (Folded.IsEmpty()) continue;
        // A second reading with repeats cut to one, so "sppaaam" is found as "spam". The
        // unsqueezed reading is needed beside it: a blocked "hello" matches "hello" but not the
        // squeezed "helo".
        TArray<uint32> Squeezed;
        for (const uint32 Code : Folded)
        {
            if (Squeezed.IsEmpty() || Squeezed.Last() != Code) Squeezed.Add(Code);
        }
        const bool bHit = Blocked.ContainsByPredicate(
            [&](const TArray<uint32>& Word) { return KPFilterMatches(Folded, Word) || KPFilterMatches(Squeezed, Word); });
        if (!bHit) continue;
        // Covers the whole run with its separators and endings, so "spammer" is hidden entirely
        // and not just its first four letters.
        for (int32 At = First; At <= Last; ++At)
        {
            if (!KPCoop::IsEmojiChar(Codes[At])) Codes[At] = '*';
        }
        bMasked = true;
    }
    // The text is encoded again only when something was masked; otherwise the original is returned
    // exactly, malformed bytes included.
    return bMasked ? KPCoop::EncodeUtf8(Codes) : Text;
}

// The single entry for chat lines, from the crew or made here: drops those of muted senders,
// filters the text, adds the line to the limited history, logs it and tells the views.
void UKPCoopClientSubsystem::HandleChatLine(const FKPChatLine& Line)
{
    // System lines get through whatever their sender, and so does a line without a sender id, as
    // there is nothing to look up.
    if (Line.Kind != EKPChatKind::System && !Line.SenderId.IsEmpty() && MutedPlayerIds.Contains(Line.SenderId))
    {
        return;
    }
    // Runs whether or not bProfanityFilter is on. The history entry is built from both the line as
    // it came and the filtered text, while the log gets the filtered one.
    const FString Filtered = FilterBlockedWords(Line.Text, GetDefault<UKPCoopSettings>()->BlockedWords);
    FKPChatHistoryEntry::AppendToHistory(ChatHistory, FKPChatHistoryEntry::FromLine(Line, Filtered, FPlatformTime::Seconds()),
                                         ChatHistoryLimit);
    // A headless run or a server operator follows the session in the log.
    if (Line.Kind == EKPChatKind::System)
    {
        UE_LOG(LogKelpmoor, Log, TEXT("Crew chat: [CREW] %s"), *Filtered);
    }
    else
    {
        UE_LOG(LogKelpmoor, Log, TEXT("Crew chat: %s: %s"), *Line.SenderName, *Filtered);
    }
    ++UnreadCount;
    ++ChatChangeCount;
    OnChatChanged.Broadcast();
}

// Prints this machine's view of the session's books to the log, so that copies of the game can be
// compared line by line: pool and claims, the clock, the driver, the ledger and the collected
// items.
void UKPCoopClientSubsystem::ConsoleBooks(UWorld* World)
{
    const UKPCoopClientSubsystem* Client = World ? Get(World) : nullptr;
    const AKPGameStateCoop* State = World ? World->GetGameState<AKPGameStateCoop>() : nullptr;
    if (!Client || !State)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Coop.Books: no session is running"));
        return;
    }
    const int32 Refused = KPCoop::LocalLink(World) ? KPCoop::LocalLink(World)->RejectedClaims : 0;
    UE_LOG(LogKelpmoor, Display, TEXT("Coop.Books: pool %s; claims sent %d, accepted %d, refused %d; income claims %d, running costs %d"),
           *KPCoop::FormatUnits(State->PoolUnits), Client->ClaimsSent, Client->AcceptedClaims, Refused, Client->IncomeClaimsSent,
           Client->RunningCostsSent);
    if (const ADayNightCycleManager* Clock = FindDayNightCycleManager(World))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Coop.Books: crew clock day %d, %.4f h"), Clock->GetDayNumber(), static_cast<double>(Clock->GetTimeOfDay()));
    }
    // The same reading that goes to the host with a status report. It is left out while the
    // restore has not been applied.
    if (const FKPDriverState Driving = Client->ReadDriverState(); Driving.bValid)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Coop.Books: driver tiredness %.1f%%, experience %.1f; truck fuel %.2f L, condition %.1f%%"),
               Driving.Tiredness, Driving.Experience, Driving.FuelLitres, Driving.Condition);
    }
    for (const FKPLedgerEntry& Line : State->LedgerTail)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Coop.Books: ledger %d %s %s %s"), Line.Sequence, *Line.PlayerName,
               *KPCoop::FormatUnits(Line.AmountUnits, true), *Line.What);
    }
    for (const FKPCollectedItem& Item : State->CollectedItems.Items)
    {
        // Turns the host's key back into this world's actor. A null here is a result, not an
        // error: the item no longer exists on this machine, which the line reports as "gone here".
        const ACollectibleItem* Here = Cast<ACollectibleItem>(AKPGameModeCoop::ResolveItemKey(World, Item.Path));
        // The collector by name while in the crew, else by crew handle.
        const AKPPlayerStateCoop* Collector = FindPlayerByNameOrId(State, Item.CollectorId);
        UE_LOG(LogKelpmoor, Display, TEXT("Coop.Books: collected %s by %s: %s"), *Item.Path,
               Collector ? *Collector->GetPlayerName() : *Item.CollectorId,
               Here ? *FString::Printf(TEXT("%.1f kg left here"), Here->CanBeCollected() ? Here->WeightKg : 0.f)
                    : TEXT("gone here"));
    }
}

// Gives back the weight sent with a claim and forgets the claim. Claims are added at the end, so
// with two open for one item the older is taken first. No open claim gives -1, which cannot be
// mistaken for a claim of 0 kg.
float UKPCoopClientSubsystem::TakeSentClaimKg(const FString& ItemKey)
{
    const int32 Index = SentClaims.IndexOfByPredicate([&ItemKey](const FSentClaim& Claim) { return Claim.ItemKey == ItemKey; });
    if (Index == INDEX_NONE)
    {
        return -1.f;
    }
    const float Kg = SentClaims[Index].WeightKg;
    SentClaims.RemoveAt(Index);
    return Kg;
}

// Splits chat input into plain text or a command with arguments. "/report "Big Sam" too slow"
// gives the name "report" and the arguments "Big Sam", "too" and "slow". Blank input leaves the
// command as constructed, which AnswerChatInput takes as Empty.
FKPChatCommand UKPCoopClientSubsystem::ParseChatCommand(const FString& Text)
{
    FKPChatCommand Command;
    const FString Trimmed = Text.TrimStartAndEnd();
    if (Trimmed.IsEmpty())
    {
        return Command;
    }
    if (!Trimmed.StartsWith(TEXT("/"), ESearchCase::CaseSensitive))
    {
        Command.Kind = EKPChatInputKind::Text;
        Command.Name = Trimmed;
        return Command;
    }
    Command.Kind = EKPChatInputKind::Command;
    const std::string Rest = Trimmed.Std().substr(1);
    const size_t Space = Rest.find(' ');
    // Without a space the search gives npos, and the substring then runs to the end, so "/help"
    // needs no case of its own. Lowering the name lets "/Mute" work; arguments keep their case.
    Command.Name = FString(Rest.substr(0, Space)).ToLower();
    const std::string Remainder = Space == std::string::npos ? std::string() : FString(Rest.substr(Space + 1)).TrimStartAndEnd().Std();
    size_t At = 0;
    while (At < Remainder.size())
    {
        if (Remainder[At] == ' ')
        {
            ++At;
            continue;
        }
        size_t End;
        if (Remainder[At] == '"')
        {
            End = Remainder.find('"', At + 1);
            // A quote without a partner takes the rest of the line as one argument. Quotes count
            // at the start of an argument; inside a word they are ordinary characters.
            Command.Args.Add(FString(Remainder.substr(At + 1, End == std::string::npos ? std::string::npos : End - At - 1)));
            At = End == std::string::npos ? Remainder.size() : End + 1;
            continue;
        }
        End = Remainder.find(' ', At);
        Command.Args.Add(FString(Remainder.substr(At, End == std::string::npos ? std::string::npos : End - At)));
        // Stops on the space itself, which the top of the loop then skips, so several spaces in a
        // row make no empty arguments.
        At = End == std::string::npos ? Remainder.size() : End;
    }
    return Command;
}

// Turns ":name:" into the single private-use character of that emoji, which is the form chat
// carries. Names the table does not know stay as typed.
FString UKPCoopClientSubsystem::ReplaceEmojiShortcodes(const FString& Text)
{
    const TArray<uint32> Codes = KPCoop::DecodeUtf8(Text);
    TArray<uint32> Out;
    int32 Index = 0;
    while (Index < Codes.Num())
    {
        if (Codes[Index] == ':')
        {
            int32 Close = Index + 1;
            while (Close < Codes.Num() && Close - Index <= 17 && Codes[Close] != ':' && Codes[Close] != ' ') ++Close;
            // Accepts names of 1 to 16 characters: the distance from colon to colon is one more
            // than the name's length, hence 2 to 17. A space before the closing colon means it is
            // not a shortcode.
            if (Close < Codes.Num() && Codes[Close] == ':' && Close - Index >= 2 && Close - Index <= 17)
            {
                TArray<uint32> Name;
                for (int32 At = Index + 1; At < Close; ++At) Name.Add(Codes[At]);
                if (const FKPEmoji* Emoji = KPCoop::FindEmojiByName(KPCoop::EncodeUtf8(Name)))
                {
                    Out.Add(KPCoop::EmojiFirstChar + static_cast<uint32>(Emoji->Index));
                    Index = Close + 1;
                    continue;
                }
            }
        }
        // After an unknown name only the opening colon is copied, so the closing one may open the
        // next. In ":a:horn:", with "horn" in the table, the result is ":a" followed by the emoji.
        Out.Add(Codes[Index]);
        ++Index;
    }
    return KPCoop::EncodeUtf8(Out);
}

// Matches a player's name or crew handle, ignoring case, and gives the first in the crew's list.
// When two players share a name, the handle is what reaches the second.
AKPPlayerStateCoop* UKPCoopClientSubsystem::FindPlayerByNameOrId(const AKPGameStateCoop* Crew, const FString& Text)
{
    if (!Crew || Text.IsEmpty())
    {
        return nullptr;
    }
    for (APlayerState* Player : Crew->PlayerArray)
    {
        AKPPlayerStateCoop* State = Cast<AKPPlayerStateCoop>(Player);
        if (State && (State->GetPlayerName().Equals(Text, ESearchCase::IgnoreCase) ||
                      State->CrewHandle.Equals(Text, ESearchCase::IgnoreCase)))
            return State;
    }
    return nullptr;
}

// Passes a request to the host and changes nothing here. Without a link it is dropped silently.
// For commands aimed at a player the chat passes a crew handle as the target; ending the session
// passes an empty one.
void UKPCoopClientSubsystem::SendHostCommand(EKPHostCommand Command, const FString& TargetPlayerId, int32 Arg)
{
    if (UKPCoopControllerComponent* Link = KPCoop::LocalLink(GetInstanceWorld()))
    {
        Link->ServerHostCommand(Command, TargetPlayerId, Arg);
    }
}

void UKPCoopClientSubsystem::BuySharedItem(EKPSharedItem Item)
{
    if (UKPCoopControllerComponent* Link = KPCoop::LocalLink(GetInstanceWorld()))
    {
        Link->ServerBuySharedItem(Item);
    }
}

void UKPCoopClientSubsystem::DecidePurchase(int32 RequestId, bool bApprove)
{
    if (UKPCoopControllerComponent* Link = KPCoop::LocalLink(GetInstanceWorld()))
    {
        Link->ServerDecidePurchase(RequestId, bApprove);
    }
}

FString UKPCoopClientSubsystem::RunChatCommand(const FString& Input)
{
    // Every reply is in the log as the chat's lines are, whether typed in the crew's chat box or at the console.
    const FString Reply = AnswerChatInput(Input);
    if (!Reply.IsEmpty()) UE_LOG(LogKelpmoor, Log, TEXT("Crew chat reply: %s"), *Reply);
    return Reply;
}

// Answers one line of chat input. The result is what the player is to read at once; it is empty
// for blank input and where a request went out to the host. Commands without a target are handled
// first, then the target is looked up once for the rest.
FString UKPCoopClientSubsystem::AnswerChatInput(const FString& Input)
{
    UWorld* World = GetInstanceWorld();
    UKPCoopControllerComponent* Link = KPCoop::LocalLink(World);
    const AKPGameStateCoop* Crew = World ? World->GetGameState<AKPGameStateCoop>() : nullptr;
    if (!Link || !Crew)
    {
        return TEXT("Chat is only available in a co-op session.");
    }
    const FKPChatCommand Command = ParseChatCommand(Input);
    if (Command.Kind == EKPChatInputKind::Empty)
    {
        return FString();
    }
    if (Command.Kind == EKPChatInputKind::Text)
    {
        // Shortcodes are replaced in plain messages only, so the colons in a command's arguments
        // stay as typed.
        Link->ServerSendChat(ReplaceEmojiShortcodes(Command.Name));
        return FString();
    }
    const FString& Name = Command.Name;
    if (Name == TEXT("help") || Name == TEXT("?"))
    {
        return TEXT("/mute name, /unmute name, /clear, /report name [why], /ping, /emoji. Session owner: /kick name, /ban name, "
                    "/silence name, /unsilence name, /end.");
    }
    if (Name == TEXT("emoji") || Name == TEXT("emojis"))
    {
        FString Reply;
        for (const FKPEmoji& Emoji : KPCoop::GetEmojiTable()) Reply += FString::Printf(TEXT(":%s: "), *Emoji.Name);
        return Reply;
    }
    if (Name == TEXT("clear"))
    {
        ClearChatHistory();
        return TEXT("Chat cleared (only for you).");
    }
    if (Name == TEXT("ping"))
    {
        const ASorvoVanPawn* Van = KPCoop::GetLocalVan(World);
        if (!Van)
        {
            return TEXT("No truck to ping from.");
        }
        Link->ServerPlacePing(FVector_NetQuantize(Van->GetActorLocation()));
        return TEXT("Ping placed at your truck.");
    }
    if (Name == TEXT("end"))
    {
        SendHostCommand(EKPHostCommand::EndSession, FString(), 0);
        return FString();
    }
    // The rest name a player first.
    if (Command.Args.IsEmpty())
    {
        return TEXT("Say who: for example /mute Sam.");
    }
    const AKPPlayerStateCoop* Target = FindPlayerByNameOrId(Crew, Command.Args[0]);
    if (!Target)
    {
        return FString::Printf(TEXT("No one called %s here."), *Command.Args[0]);
    }
    if (Name == TEXT("mute") || Name == TEXT("unmute"))
    {
        const bool bMute = Name == TEXT("mute");
        // Stored by crew handle, the id chat lines are compared with, so a player who changes name
        // stays muted.
        SetMuted(bMute, Target->CrewHandle);
        return FString::Printf(TEXT("%s %s (only for you)."), *Target->GetPlayerName(), bMute ? TEXT("muted") : TEXT("unmuted"));
    }
    if (Name == TEXT("report"))
    {
        FString Reason;
        // The words after the name are joined with single spaces; the first gets none in front. A
        // report without a reason sends an empty text.
        for (int32 Index = 1; Index < Command.Args.Num(); ++Index) Reason += (Index > 1 ? TEXT(" ") : TEXT("")) + Command.Args[Index];
        Link->ServerReportPlayer(Target->CrewHandle, Reason);
        return FString();
    }
    // "/silence" and "/unsilence" are the host's mute for the whole crew, while "/mute" above
    // hides a player on this machine alone.
    static const TMap<FString, EKPHostCommand> OwnerCommands = {{TEXT("kick"), EKPHostCommand::Kick},
                                                                {TEXT("ban"), EKPHostCommand::Ban},
                                                                {TEXT("silence"), EKPHostCommand::Mute},
                                                                {TEXT("unsilence"), EKPHostCommand::Unmute}};
    if (const EKPHostCommand* Owner = OwnerCommands.Find(Name))
    {
        SendHostCommand(*Owner, Target->CrewHandle, 0);
        return FString();
    }
    return TEXT("Unknown command. Type /help.");
}

// Whether it is worth collecting an item here. It says no in one case: the crew's list has the
// item as taken in one go by someone else. Items that can be taken in parts stay open, and so does
// everything while the crew state is missing.
bool UKPCoopClientSubsystem::CanClaimItem(const ACollectibleItem* Item) const
{
    const AKPGameStateCoop* State = CrewGameState.Get();
    if (!State || !Item || Item->SupportsPartialCollection())
    {
        return true;
    }
    const FString Key = MakeItemKey(Item);
    return !State->CollectedItems.Items.ContainsByPredicate([&](const FKPCollectedItem& Entry) {
        return Entry.bOneShot && Entry.Path.Equals(Key, ESearchCase::IgnoreCase) && !IsOwnCrewHandle(Entry.CollectorId);
    });
}

// Tells the host what was just collected here and remembers the weight until TakeSentClaimKg asks
// for it. The item must still exist, as its key, kind and place are read now.
void UKPCoopClientSubsystem::NotifyCollected(ACollectibleItem* Item, EWasteType WasteType, float WeightKg,
                                             float SellValue, float Fraction)
{
    UKPCoopControllerComponent* Link = Item && Item->GetWorld() ? KPCoop::LocalLink(GetInstanceWorld()) : nullptr;
    if (!Link)
    {
        return;
    }
    ++ClaimsSent;
    const FString Key = MakeItemKey(Item);
    // Keeps the list of open claims bounded by dropping the oldest. TakeSentClaimKg then gives -1
    // for that one, the same as for a claim not made here.
    if (SentClaims.Num() >= MaxSentClaims)
    {
        SentClaims.RemoveAt(0);
    }
    SentClaims.Add(FSentClaim{Key, WeightKg});
    const USceneComponent* Root = Item->GetRootComponent();
    Link->ServerClaimCollection(Key, Item->IsNameStableForNetworking(), !Item->SupportsPartialCollection(),
                                static_cast<uint8>(WasteType), WeightKg, SellValue, Fraction,
                                FVector_NetQuantize(Root ? Root->GetComponentLocation() : FVector(0.0, 0.0, 0.0)));
}

// ---- Identity, hosting and joining ------------------------------------------------------------------

UWorld* UKPCoopClientSubsystem::GetInstanceWorld() const
{
    return GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
}

// The one place where the name is stored for later runs; names from a join address or the command
// line hold for this run.
void UKPCoopClientSubsystem::SetDisplayName(const FString& Name)
{
    DisplayName = KPCoop::SanitizeDisplayName(Name);
    FConfigCache::Get().SetString(TEXT("KPCoop"), TEXT("DisplayName"), DisplayName, GGameUserSettingsIni);
    FConfigCache::Get().Flush(GGameUserSettingsIni);
}

// The step from solo play into co-op, shared by hosting and joining. The solo career is saved at
// the first call, before the flags go up; with bInCoopSession set, later calls skip the save.
void UKPCoopClientSubsystem::EnterCoop()
{
    if (!bInCoopSession && !IsWorldInSession())
    {
        if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        {
            Save->SaveGameNow();
        }
    }
    bInCoopSession = true;
    bHostedOrJoined = true;
}

// Makes text fit to stand as one value in a travel URL. Characters that would start or split an
// option are dropped and spaces become "+": "Sam's crew #1" turns into "Sam's+crew+1". The result
// is cut to 40.
FString UKPCoopClientSubsystem::SanitizeOptionValue(const FString& Text)
{
    FString Out;
    for (const char C : Text.Std())
    {
        const unsigned char Byte = static_cast<unsigned char>(C);
        if (C == ' ')
        {
            Out.AppendChar('+');
        }
        else if (Byte >= 32 && !FString(TEXT("\\#&/:=?")).Contains(FString::Chr(C)))
        {
            Out.AppendChar(C);
        }
    }
    return Out.Left(40);
}

bool UKPCoopClientSubsystem::HostListenSession(const FKPHostOptions& Options, FString& OutError)
{
    UWorld* World = GetInstanceWorld();
    if (!World)
    {
        OutError = TEXT("No world to host from.");
        return false;
    }
    const TArray<FString>& Areas = GetDefault<UKPCoopSettings>()->Areas;
    // The area asked for, else the first in the settings, else L_World. The check below applies to
    // the fallback too, so an empty list of areas refuses every request.
    const FString Area = !Options.Area.IsEmpty() ? Options.Area : (Areas.Num() > 0 ? Areas[0] : FString(TEXT("L_World")));
    if (!Areas.ContainsByPredicate([&Area](const FString& Entry) { return Entry.Equals(Area, ESearchCase::IgnoreCase); }))
    {
        OutError = FString::Printf(TEXT("%s isn't a co-op area."), *Area);
        return false;
    }
    // Placed after the checks, so a refused request leaves the solo game as it was, with neither a
    // save nor a flag.
    EnterCoop();
    const FString Name =
        SanitizeOptionValue(!Options.Name.IsEmpty() ? Options.Name : FString::Printf(TEXT("%s's crew"), *DisplayName));
    // Figures are held in range instead of refused: 10 players become 6, and port 0 becomes 1. The
    // options of BuildJoinOptions at the end log the host in as a player, and their KPPid makes
    // CompleteHostLogin leave them as they are.
    const FString URL = FString::Printf(
        TEXT("%s?listen?Port=%d?game=/Script/Kelpmoor.KPGameModeCoop?KPSession=%s?KPPublic=%d?KPMax=%d?KPSpend=%d?KPSoft=%d%s"),
        *Area, FMath::Clamp(Options.Port, 1, 65535), *Name, Options.bPublic ? 1 : 0, FMath::Clamp(Options.MaxPlayers, 2, 6),
        static_cast<int32>(Options.SpendingMode), Options.bSoftPlayerCollisions ? 1 : 0, *BuildJoinOptions(FString(), false));
    // A host has nothing to rejoin.
    LastJoinAddress.Empty();
    ForgetSeat();
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: hosting %s on port %d"), *Area, FMath::Clamp(Options.Port, 1, 65535));
    GEngine->SetClientTravel(World, *URL, TRAVEL_Absolute);
    return true;
}

// Builds the part of a travel URL that says who is joining: name, build id and player id, then the
// invite code and the token where there are any. The token goes in when the caller asks for it,
// which hosting does not.
FString UKPCoopClientSubsystem::BuildJoinOptions(const FString& Code, bool bIncludeToken) const
{
    const FString Name = SanitizeOptionValue(DisplayName);
    FString Options = FString::Printf(TEXT("?Name=%s?%s=%s?KPPid=%s?KPName=%s"), *Name, TEXT("KPCompat"), *GetCompatId(),
                                      *PlayerId, *Name);
    FString CleanCode;
    // Keeps letters and digits in capitals, so a code typed as "ab-12 cd" is sent as "AB12CD".
    for (const char C : Code.Std())
    {
        if (FChar::IsAlnum(C))
        {
            CleanCode.AppendChar(FChar::ToUpper(C));
        }
    }
    if (!CleanCode.IsEmpty())
    {
        Options += TEXT("?KPCode=") + CleanCode;
    }
    if (bIncludeToken && !ReconnectToken.IsEmpty())
    {
        Options += TEXT("?KPToken=") + ReconnectToken;
    }
    return Options;
}

// Splits a typed address into host and port, 7777 when none is given. "farm-pc" passes with that
// port, while "farm-pc:0" and "farm-pc:" are refused. The outputs are written at the very end, so
// a refusal leaves them untouched.
bool UKPCoopClientSubsystem::ValidateJoinAddress(const FString& Text, FString& OutHost, int32& OutPort)
{
    const FString Address = Text.TrimStartAndEnd();
    if (Address.IsEmpty())
    {
        return false;
    }
    for (const char C : Address.Std())
    {
        // These characters would end the host part of a travel URL and let typed text add options
        // or a path of its own.
        if (FChar::IsWhitespace(C) || C == '#' || C == '/' || C == '?')
        {
            return false;
        }
    }
    FString Host = Address;
    int32 Port = 7777;
    int32 Colon = INDEX_NONE;
    if (Address.FindLastChar(':', Colon))
    {
        Host = Address.Left(Colon);
        const FString PortText = Address.Mid(Colon + 1);
        if (!PortText.IsNumeric())
        {
            return false;
        }
        // Read as 64 bits so that a huge number is seen as out of range; in 32 bits 4294967297
        // would wrap to 1 and pass.
        const int64 Value = FCString::Atoi64(*PortText);
        if (Value < 1 || Value > 65535)
        {
            return false;
        }
        Port = static_cast<int32>(Value);
    }
    int32 Other = INDEX_NONE;
    // The split was made at the last colon, so one left in the host means there were several. Bare
    // IPv6 addresses are refused by this as well.
    if (Host.IsEmpty() || Host.FindChar(':', Other))
    {
        return false;
    }
    OutHost = Host;
    OutPort = Port;
    return true;
}

// Checks the address, prepares the seat and options, then starts the travel. Nothing about the
// session is changed until both checks have passed; BeginJoin has to come before the travel
// because it makes the options.
bool UKPCoopClientSubsystem::JoinByAddress(const FString& Address, const FString& Code, FString& OutError)
{
    FString Host;
    int32 Port = 0;
    if (!ValidateJoinAddress(Address, Host, Port))
    {
        OutError = GetJoinErrorText(EKPJoinError::BadAddress).ToString();
        return false;
    }
    UWorld* World = GetInstanceWorld();
    if (!World)
    {
        OutError = TEXT("No world.");
        return false;
    }
    const FString Target = FString::Printf(TEXT("%s:%d"), *Host, Port);
    const FString Options = BeginJoin(Target, Code);
    // The options carry the token: only the address goes to the log.
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: joining %s"), *Target);
    GEngine->SetClientTravel(World, *(Target + Options), TRAVEL_Absolute);
    return true;
}

// Completes an address that did not come through JoinByAddress, adding this game's login to what
// the player wrote. A URL that already names a player id, or whose first part is no address, such
// as a path with slashes, is returned unchanged.
FString UKPCoopClientSubsystem::CompleteJoinURL(const FString& URL)
{
    FString Address = URL, Given;
    int32 Question = INDEX_NONE;
    if (URL.FindChar('?', Question))
    {
        Address = URL.Left(Question);
        Given = URL.Mid(Question);
    }
    FString Host;
    int32 Port = 0;
    if (UGameplayStatics::HasOption(Given, TEXT("KPPid")) || !ValidateJoinAddress(Address, Host, Port)) return URL;

    FString Code, Extra;
    TArray<FString> Pairs;
    Given.ParseIntoArray(Pairs, TEXT("?"), true);
    for (const FString& Pair : Pairs)
    {
        FString Key = Pair, Value;
        // Key starts as the whole pair, so an option without "=" keeps its name. bHasValue
        // remembers the difference, and such a flag is passed on without a "=".
        const bool bHasValue = Pair.Split(TEXT("="), &Key, &Value);
        Key.TrimStartAndEndInline();
        if (Key.IsEmpty()) continue;
        if (Key.Equals(TEXT("Name"), ESearchCase::IgnoreCase) || Key.Equals(TEXT("KPName"), ESearchCase::IgnoreCase))
        {
            // A name past the engine's rule is left for the connect to refuse in the rule's own words.
            if (FUtf8::CountChars(Value) > UNetDriver::MaxPlayerNameLength) return URL;
            // For this run only, as "KPName=" on the command line: never stored.
            if (!Value.TrimStartAndEnd().IsEmpty()) DisplayName = KPCoop::SanitizeDisplayName(Value);
        }
        else if (Key.Equals(TEXT("KPCode"), ESearchCase::IgnoreCase))
        {
            // Held back from the extras, since BuildJoinOptions writes the cleaned code itself.
            Code = Value;
        }
        else if (!Key.Equals(TEXT("KPCompat"), ESearchCase::IgnoreCase) && !Key.Equals(TEXT("KPToken"), ESearchCase::IgnoreCase))
        {
            // The game's own build id and token are its own to give; anything else the player wrote goes along.
            const FString CleanKey = SanitizeOptionValue(Key);
            if (!CleanKey.IsEmpty()) Extra += TEXT("?") + CleanKey + (bHasValue ? TEXT("=") + SanitizeOptionValue(Value) : FString());
        }
    }
    const FString Target = FString::Printf(TEXT("%s:%d"), *Host, Port);
    // Has to follow the loop: the options contain DisplayName, which a "Name=" in the URL may just
    // have changed.
    const FString Options = BeginJoin(Target, Code);
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: joining %s as %s"), *Target, *DisplayName);
    return Target + Options + Extra;
}

// Adds the host's own login to options that lack one, the host's counterpart of CompleteJoinURL.
// No token is included, as a host returns to no seat.
FString UKPCoopClientSubsystem::CompleteHostLogin(const FString& Options)
{
    // Options that say who logs in (the menu's hosting writes them) stand as they are.
    if (UGameplayStatics::HasOption(Options, TEXT("KPPid"))) return Options;
    // The name the host gave for this run, as a join's "Name=" (never stored).
    const FString Name = UGameplayStatics::ParseOption(Options, TEXT("Name"));
    // A name over the engine's limit is passed over here, and the game's own name is used. The "+"
    // signs are turned back into spaces, undoing what SanitizeOptionValue does to a URL.
    if (!Name.TrimStartAndEnd().IsEmpty() && FUtf8::CountChars(Name) <= UNetDriver::MaxPlayerNameLength)
        DisplayName = KPCoop::SanitizeDisplayName(Name.Replace(TEXT("+"), TEXT(" ")));
    EnterCoop();
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: hosting as %s"), *DisplayName);
    return Options + BuildJoinOptions(FString(), false);
}

// Prepares any join: enters co-op, settles which seat to claim, clears what is left of an earlier
// leave, and returns the login options. Target must already be in "host:port" form, as it is
// stored and compared as it stands.
FString UKPCoopClientSubsystem::BeginJoin(const FString& Target, const FString& Code)
{
    EnterCoop();
    FString SeatId, SeatToken;
    // The seat this game holds at Target, unless another copy of the game on this PC has taken it up
    // since; else a seat this PC keeps there for this game; a token of another session is nothing to bring.
    bool bWithToken = GetSeatFor(Target, SeatId, SeatToken) && !IsSeatHeldElsewhere();
    if (!bWithToken)
    {
        // The seat in memory belongs to another session or to another running copy. Its fields are
        // cleared together before the store is searched, so no mixture of two seats can remain
        // when nothing is found.
        ReconnectToken.Empty();
        RestoredPlayerId.Empty();
        SeatName.Empty();
        bWithToken = TakeKeptSeat(Target);
    }
    // Set before KeepSeat, which stores the seat under this address.
    LastJoinAddress = Target;
    if (bWithToken)
    {
        // Held by this game from now on: a copy started beside it looks for a seat of its own.
        KeepSeat();
    }
    LastInviteCode = Code;
    // A reason left from an earlier session would otherwise be shown as the cause if this join
    // fails, since HandleNetworkFailure prefers it.
    PendingLeaveReason = EKPJoinError::None;
    PendingLeaveMessage.Empty();
    // Set before travelling, so a connection that drops before the session is up also lands on the
    // return map.
    UGameMapsSettings::SetGameDefaultMap(GetReturnMap());
    return BuildJoinOptions(Code, bWithToken);
}

// Joins the last address again with the code used then. The token is not passed here: BeginJoin
// finds it by the address.
bool UKPCoopClientSubsystem::Rejoin(FString& OutError)
{
    if (!CanRejoin())
    {
        OutError = TEXT("No session to go back to.");
        return false;
    }
    return JoinByAddress(LastJoinAddress, LastInviteCode, OutError);
}

// Goes to the solo career. A process that has been in co-op starts a new one and closes; if the
// new one cannot be started, the level opens here instead, so the player is not left without a
// game.
void UKPCoopClientSubsystem::PlaySolo()
{
    const USorvoFrontEndSettings* FrontEnd = GetDefault<USorvoFrontEndSettings>();
    const FName Map = FrontEnd ? FrontEnd->FirstGameplayLevelName : FName(TEXT("L_World"));
    if (bInCoopSession)
    {
        // A fresh process for the solo career: nothing of the session stays in it.
        TArray<FString> Args;
        for (const FString& Arg : FCommandLine::ParseArgs(FCommandLine::Get()))
        {
            // The new process gets the same arguments without this switch, which would make it
            // begin as a co-op process again.
            if (!Arg.Equals(TEXT("-KPCoopSession"), ESearchCase::IgnoreCase))
            {
                Args.Add(Arg);
            }
        }
        FString Error;
        if (FPlatformProcess::CreateDetachedProc(FPlatformProcess::ExecutablePath(), Args, &Error))
        {
            UE_LOG(LogKelpmoor, Log, TEXT("Exit requested: KPCoop Play Solo restart"));
            // Asked for only once the new process exists. False asks for an orderly exit, not an
            // immediate one.
            FPlatformMisc::RequestExit(false);
            return;
        }
        UE_LOG(LogKelpmoor, Warning, TEXT("Play Solo: %s; opening %s here."), *Error, *Map.ToString());
    }
    UGameplayStatics::OpenLevel(this, Map, true);
}

// ---- Failures and leaving ---------------------------------------------------------------------------

namespace
{
// Ties a reason to its player text; Key is the text's localisation key in the "KPCoop" namespace.
struct FKPJoinErrorRow
{
    EKPJoinError Error;
    const TCHAR* Key;
    const TCHAR* Text;
};

// The row for Unknown has to stay: GetJoinErrorText falls back on it for reasons without a row and
// uses it without a null check.
const FKPJoinErrorRow KPJoinErrorRows[] = {
    {EKPJoinError::SessionFull, TEXT("JoinFull"), TEXT("That session is full (6 of 6 players).")},
    {EKPJoinError::UpdateRequired, TEXT("JoinUpdate"),
     TEXT("Update required: the session runs a different version of Kelpmoor. Update the game in the Farrowgate launcher, "
          "then try again.")},
    {EKPJoinError::SessionEnded, TEXT("JoinEnded"), TEXT("That session has ended.")},
    {EKPJoinError::Unreachable, TEXT("JoinUnreachable"),
     TEXT("Couldn't reach the session. Check the address, and that the host's port is open.")},
    {EKPJoinError::Timeout, TEXT("JoinTimeout"), TEXT("The connection timed out.")},
    {EKPJoinError::Banned, TEXT("JoinBanned"), TEXT("You can't rejoin this session: the host removed you.")},
    {EKPJoinError::WrongInviteCode, TEXT("JoinCode"), TEXT("That invite code isn't right for this session.")},
    {EKPJoinError::Kicked, TEXT("JoinKicked"), TEXT("The host removed you from the session.")},
    {EKPJoinError::HostLeft, TEXT("JoinHostLeft"),
     TEXT("The host closed the session (a game hosted on a player's PC ends when the host leaves).")},
    {EKPJoinError::BadAddress, TEXT("JoinBadAddress"), TEXT("That address isn't valid. Use ip:port, for example 192.168.1.20:7777.")},
    {EKPJoinError::ServiceUnavailable, TEXT("JoinService"),
     TEXT("The session service isn't reachable right now. Try again, or join by address.")},
    {EKPJoinError::RemovedForInactivity, TEXT("JoinAfk"), TEXT("Removed for inactivity: you were idle too long.")},
    {EKPJoinError::CompatMissing, TEXT("JoinCompatMissing"), TEXT("Update required: your game did not say which version it is.")},
    {EKPJoinError::Unknown, TEXT("JoinUnknown"), TEXT("Couldn't join the session.")},
};

// The word table of failure texts, first match wins.
const struct
{
    // Up to four words a row; unused places are null and are skipped by the search. Words must be
    // in lower case, as the text is lowered and then compared exactly. Row order decides mixed
    // texts: "server full, connection timed out" gives SessionFull.
    const TCHAR* Words[4];
    EKPJoinError Error;
} KPFailureWords[] = {
    {{TEXT("outdated"), TEXT("version mismatch"), TEXT("update required"), TEXT("incompatible")}, EKPJoinError::UpdateRequired},
    {{TEXT("full")}, EKPJoinError::SessionFull},
    {{TEXT("timed out"), TEXT("timeout"), TEXT("connection lost")}, EKPJoinError::Timeout},
    {{TEXT("kicked")}, EKPJoinError::Kicked},
    {{TEXT("banned")}, EKPJoinError::Banned},
    {{TEXT("host closed"), TEXT("connection to host"), TEXT("hostclosedconnection")}, EKPJoinError::HostLeft},
    {{TEXT("unreachable"), TEXT("could not connect"), TEXT("pending connection"), TEXT("resolve")}, EKPJoinError::Unreachable},
};
} // namespace

// The enum's own name for a reason, used in the log and for reading the "KPJOIN:" marker. Renaming
// an enum value therefore changes which markers are understood.
FString UKPCoopClientSubsystem::GetJoinErrorName(EKPJoinError Error)
{
    const UEnum* Enum = StaticEnum<EKPJoinError>();
    return Enum->IsValidEnumValue(static_cast<int64>(Error)) ? Enum->GetNameStringByValue(static_cast<int64>(Error))
                                                            : FString(TEXT("Unknown"));
}

// Looks the reason up in the table. None gives an empty text, which SetLastFailure and
// TakeLastFailure rely on as "nothing to report".
FText UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError Error)
{
    if (Error == EKPJoinError::None)
    {
        return FText::GetEmpty();
    }
    const FKPJoinErrorRow* Unknown = nullptr;
    for (const FKPJoinErrorRow& Row : KPJoinErrorRows)
    {
        if (Row.Error == EKPJoinError::Unknown)
        {
            Unknown = &Row;
        }
        if (Row.Error == Error)
        {
            return FText::AsLocalizable_Advanced(TEXT("KPCoop"), Row.Key, Row.Text);
        }
    }
    return FText::AsLocalizable_Advanced(TEXT("KPCoop"), Unknown->Key, Unknown->Text);
}

// Finds the reason in a failure text. A marker such as "KPJOIN:SessionFull:" decides first, by
// name and ignoring case. Without one, or with a name this game does not know, the word table is
// searched, and Unknown is the answer when that finds nothing.
EKPJoinError UKPCoopClientSubsystem::ClassifyJoinFailure(const FString& Text)
{
    const int32 Marker = Text.Find(TEXT("KPJOIN:"), ESearchCase::CaseSensitive);
    if (Marker != INDEX_NONE)
    {
        // Skips the seven characters of "KPJOIN:"; what follows up to the next colon is the name.
        const FString Rest = Text.Mid(Marker + 7);
        int32 Colon = INDEX_NONE;
        if (Rest.FindChar(':', Colon))
        {
            const FString Name = Rest.Left(Colon);
            // Counts through the enum's values, so Unknown has to remain the last of them.
            for (uint8 Value = 0; Value <= static_cast<uint8>(EKPJoinError::Unknown); ++Value)
            {
                if (Name.Equals(GetJoinErrorName(static_cast<EKPJoinError>(Value)), ESearchCase::IgnoreCase))
                {
                    return static_cast<EKPJoinError>(Value);
                }
            }
        }
    }
    const FString Lower = Text.ToLower();
    for (const auto& Row : KPFailureWords)
    {
        for (const TCHAR* Word : Row.Words)
        {
            if (Word && Lower.Contains(FString(Word), ESearchCase::CaseSensitive))
            {
                return Row.Error;
            }
        }
    }
    return EKPJoinError::Unknown;
}

// Turns a lost or refused connection into a reason and a message for the player. It moves no one:
// the engine's return to the default map does that, which was set when joining.
void UKPCoopClientSubsystem::HandleNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType,
                                                  const FString& ErrorText)
{
    // A failure may come without a world; the driver then leads to one, or at least to the game
    // instance.
    if (!World && NetDriver)
    {
        World = NetDriver->GetWorld();
    }
    UGameInstance* Instance = World ? World->GetGameInstance() : (NetDriver ? NetDriver->GetGameInstance() : nullptr);
    if (!Instance || Instance != GetGameInstance())
    {
        return;
    }
    // On a host these failures concern someone else's connection and must not show as its own.
    if (World && (World->GetNetMode() == NM_DedicatedServer || World->GetNetMode() == NM_ListenServer))
    {
        return;
    }
    // What the host announced through SetPendingLeave beforehand is more exact than the bare loss
    // of connection that follows, so it is used where there is one.
    EKPJoinError Reason = PendingLeaveReason;
    FString Message = PendingLeaveMessage;
    if (Reason == EKPJoinError::None)
    {
        switch (FailureType)
        {
        case ENetworkFailure::ConnectionLost:
            Reason = ClassifyJoinFailure(ErrorText);
            // A connection that was up and broke without a readable cause is put down to the host
            // having left.
            if (Reason == EKPJoinError::Unknown) Reason = EKPJoinError::HostLeft;
            break;
        case ENetworkFailure::ConnectionTimeout: Reason = EKPJoinError::Timeout; break;
        case ENetworkFailure::OutdatedClient:
        case ENetworkFailure::OutdatedServer: Reason = EKPJoinError::UpdateRequired; break;
        default:
            Reason = ClassifyJoinFailure(ErrorText);
            if (Reason == EKPJoinError::Unknown && FailureType == ENetworkFailure::PendingConnectionFailure)
                Reason = EKPJoinError::Unreachable;
            break;
        }
        // The host's own words after "KPJOIN:<name>:".
        const int32 Marker = ErrorText.Find(TEXT("KPJOIN:"), ESearchCase::IgnoreCase);
        int32 Colon = INDEX_NONE;
        if (Marker != INDEX_NONE && ErrorText.Mid(Marker + 7).FindChar(':', Colon))
        {
            // With "KPJOIN:Kicked:Too slow" the colon stands at 6 behind the marker, so the text
            // from position 14, "Too slow", is kept. An empty message is replaced by the standard
            // one in SetLastFailure.
            Message = ErrorText.Mid(Marker + 7 + Colon + 1);
        }
    }
    SetLastFailure(Reason, Message);
    // Used up, so a later failure is judged by itself. This also makes the ticker of
    // SetPendingLeave do nothing when its time comes.
    PendingLeaveReason = EKPJoinError::None;
    PendingLeaveMessage.Empty();
}

void UKPCoopClientSubsystem::HandleTravelFailure(UWorld* World, ETravelFailure::Type FailureType, const FString& ErrorText)
{
    UGameInstance* Instance = GetGameInstance();
    if (!Instance || (World && World->GetGameInstance() != Instance))
    {
        return;
    }
    // With no address joined and no session running, a failed travel is an ordinary level change
    // and none of this class's business.
    if (LastJoinAddress.IsEmpty() && !IsWorldInSession())
    {
        return;
    }
    // A join its own game refuses before connecting (a name past the rule) keeps the rule's words.
    if (ErrorText.StartsWith(UNetDriver::GetPlayerNameRule()))
    {
        SetLastFailure(EKPJoinError::Unknown, ErrorText);
        return;
    }
    EKPJoinError Reason = EKPJoinError::Unreachable;
    // When the connection could not even be created there is no answer to read, so it counts as
    // unreachable without looking at the text.
    if (FailureType != ETravelFailure::PendingNetGameCreateFailure)
    {
        Reason = ClassifyJoinFailure(ErrorText);
        if (Reason == EKPJoinError::Unknown) Reason = EKPJoinError::Unreachable;
    }
    SetLastFailure(Reason, FString());
}

// Notes why the session is about to end for this player, then gives the connection three seconds
// to close. If it closes, HandleNetworkFailure reports the noted reason; if it is still up after
// that, the ticker leaves by itself.
void UKPCoopClientSubsystem::SetPendingLeave(EKPJoinError Reason, const FString& Message)
{
    PendingLeaveReason = Reason;
    PendingLeaveMessage = Message.IsEmpty() ? GetJoinErrorText(Reason).ToString() : Message;
    // Removed, or the session itself is over: nothing is left to rejoin.
    if (Reason == EKPJoinError::Kicked || Reason == EKPJoinError::Banned || Reason == EKPJoinError::SessionEnded ||
        Reason == EKPJoinError::HostLeft)
    {
        ForgetSeat();
    }
    // A second notice replaces the first, and its three seconds start anew.
    FTSTicker::RemoveTicker(PendingLeaveTicker);
    // The subsystem can be gone before the time is up, so the ticker holds a weak pointer and asks
    // it first.
    TWeakObjectPtr<UKPCoopClientSubsystem> Self(this);
    PendingLeaveTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("KPCoopPendingLeave"), 3.0f, [Self](float) {
        UKPCoopClientSubsystem* Client = Self.Get();
        if (!Client)
        {
            return false;
        }
        Client->PendingLeaveTicker.Reset();
        const UWorld* World = Client->GetInstanceWorld();
        // Still a client in a session with the reason unused: the connection did not close. In the
        // other cases someone has already dealt with it.
        if (World && World->GetNetMode() == NM_Client && Client->IsWorldInSession() &&
            Client->PendingLeaveReason != EKPJoinError::None)
        {
            Client->LeaveSession(Client->PendingLeaveReason, Client->PendingLeaveMessage);
        }
        return false;
    });
}

// Takes the player back to the return map. None with an empty message is a leave by choice and
// records no failure.
void UKPCoopClientSubsystem::LeaveSession(EKPJoinError Reason, const FString& Message)
{
    if (Reason != EKPJoinError::None || !Message.IsEmpty())
    {
        SetLastFailure(Reason, Message);
    }
    PendingLeaveReason = EKPJoinError::None;
    UWorld* World = GetInstanceWorld();
    // The failure is recorded before this test, so a second call during the return can still
    // update the reason but does not start another travel.
    if (!World || bReturningToMenu)
    {
        return;
    }
    bReturningToMenu = true;
    GEngine->SetClientTravel(World, *GetReturnMap(), TRAVEL_Absolute);
    TWeakObjectPtr<UKPCoopClientSubsystem> Self(this);
    FTSTicker::RemoveTicker(ReturnGuardTicker);
    // Lifts the block after two seconds, so a return that did not come off can be tried again.
    ReturnGuardTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("KPCoopReturnGuard"), 2.0f, [Self](float) {
        if (UKPCoopClientSubsystem* Client = Self.Get())
        {
            Client->bReturningToMenu = false;
            Client->ReturnGuardTicker.Reset();
        }
        return false;
    });
}

// Keeps the newest failure until the interface takes it. An empty message is filled with the
// standard text, because TakeLastFailure goes by the message alone.
void UKPCoopClientSubsystem::SetLastFailure(EKPJoinError Reason, const FString& Message)
{
    LastFailureReason = Reason;
    LastFailureMessage = Message.IsEmpty() ? GetJoinErrorText(Reason).ToString() : Message;
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %s: %s"), *GetJoinErrorName(Reason), *LastFailureMessage);
}

// Hands the failure out once and clears it, so a screen opened again does not repeat it. The
// outputs stay untouched when there is none.
bool UKPCoopClientSubsystem::TakeLastFailure(EKPJoinError& OutReason, FString& OutMessage)
{
    if (LastFailureMessage.IsEmpty())
    {
        return false;
    }
    OutReason = LastFailureReason;
    OutMessage = LastFailureMessage;
    LastFailureMessage.Empty();
    LastFailureReason = EKPJoinError::None;
    return true;
}

// ---- Console ----------------------------------------------------------------------------------------

namespace
{
// Without an argument the address is empty, which JoinByAddress refuses with its usual text, so
// the command needs no check of its own.
FAutoConsoleCommandWithWorldAndArgs GKPCoopJoinCommand(
    TEXT("KP.Join"), TEXT("Co-op: KP.Join <host[:port]> [invite code] joins a crew session by address."),
    FConsoleCommandWithWorldAndArgsDelegate::CreateLambda([](const TArray<FString>& Args, UWorld* World) {
        UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(World);
        FString Error;
        if (Client && !Client->JoinByAddress(Args.Num() > 0 ? Args[0] : FString(), Args.Num() > 1 ? Args[1] : FString(), Error))
        {
            UE_LOG(LogKelpmoor, Warning, TEXT("KP.Join: %s"), *Error);
        }
    }));
FAutoConsoleCommandWithWorldAndArgs GKPCoopChatCommand(
    TEXT("KP.Chat"), TEXT("Co-op: KP.Chat <text or /command> says it in the crew chat as the chat input does."),
    FConsoleCommandWithWorldAndArgsDelegate::CreateLambda([](const TArray<FString>& Args, UWorld* World) {
        UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(World);
        if (!Client) return;
        // The console splits at spaces and takes quotes off: a word that held a space was quoted.
        FString Typed;
        for (const FString& Arg : Args)
        {
            if (!Typed.IsEmpty()) Typed += TEXT(" ");
            // Puts the quotes back, so that ParseChatCommand sees what was typed: the arguments
            // "/mute" and "Big Sam" become "/mute "Big Sam"" again, and the name stays one
            // argument.
            Typed += Arg.Contains(TEXT(" ")) ? TEXT("\"") + Arg + TEXT("\"") : Arg;
        }
        // The returned reply is not used, as RunChatCommand has already written it to the log.
        Client->RunChatCommand(Typed);
    }));
// Goes through the same path as the menus, so the token is added by BeginJoin and the command
// takes no arguments.
FAutoConsoleCommandWithWorldAndArgs GKPCoopRejoinCommand(
    TEXT("KP.Rejoin"), TEXT("Co-op: goes back to the last session joined, with its reconnect token."),
    FConsoleCommandWithWorldAndArgsDelegate::CreateLambda([](const TArray<FString>&, UWorld* World) {
        UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(World);
        FString Error;
        if (Client && !Client->Rejoin(Error))
        {
            UE_LOG(LogKelpmoor, Warning, TEXT("KP.Rejoin: %s"), *Error);
        }
    }));
FAutoConsoleCommandWithWorldAndArgs GKPCoopPlaySoloCommand(
    TEXT("KP.PlaySolo"), TEXT("Co-op: back to the solo career (a process that has been in co-op starts afresh)."),
    FConsoleCommandWithWorldAndArgsDelegate::CreateLambda([](const TArray<FString>&, UWorld* World) {
        if (UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(World))
        {
            Client->PlaySolo();
        }
    }));
} // namespace
