/*
 * Keeps a running tally of the current day, grades it when the day ends and queues the result for
 * display. Outside a crew the tally grows from money events and reported collections; in a crew
 * these are ignored and the host's booked totals overwrite it. NotifyDayEnded grades a copy,
 * clears the tally, awards lids and broadcasts, and only then decides about showing, so listeners
 * get the stats either way. A ticker holds one pending summary until the player can see it. The
 * unfinished tally is written on each save request and read back at start.
 */
#include "Kelpmoor/Economy/DaySummarySubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/DaySummarySettings.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/Screens/DaySummaryWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

#include <cmath>

KP_BEGIN_CLASS(UDaySummarySubsystem)
KP_PROPERTY(Bins, Plain)
KP_PROPERTY(WasteKg, Plain)
KP_PROPERTY(Earnings, Plain)
KP_PROPERTY(Fines, Plain)
KP_PROPERTY(BestStreak, Plain)
KP_END_CLASS()

UDaySummarySubsystem* UDaySummarySubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UDaySummarySubsystem>() : nullptr;
}

void UDaySummarySubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // The dependencies come up before this subsystem goes on, so the money delegate can be bound
    // and the saved tally read right here.
    USorvoEconomySubsystem* Economy = Collection.InitializeDependency<USorvoEconomySubsystem>();
    Collection.InitializeDependency<UCompanyRecordsSubsystem>();
    USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>();
    if (Economy)
    {
        Economy->OnMoneyTransaction.AddDynamic(this, &UDaySummarySubsystem::HandleMoneyTransaction);
    }
    Bins = 0;
    WasteKg = Earnings = Fines = 0.f;
    BestStreak = 0;
    if (Save)
    {
        FDaySummarySaveData Data;
        // The saved tally is taken over only when the load succeeds and the record is marked
        // valid; otherwise the day begins with the zeros set above.
        if (Save->LoadDayTally(Data) && Data.bValid)
        {
            Bins = Data.Bins;
            WasteKg = Data.WasteKg;
            Earnings = Data.Earnings;
            Fines = Data.Fines;
            BestStreak = Data.BestStreak;
        }
        SaveBinding = Save->OnSaveRequested.AddUObject(this, &UDaySummarySubsystem::SaveTally);
    }
}

void UDaySummarySubsystem::Deinitialize()
{
    // Saved before the bindings go, so the day in progress is kept even when no save request came
    // before the shutdown.
    SaveTally();
    UGameInstance* Instance = GetGameInstance();
    if (USorvoSaveSubsystem* Save = Instance ? Instance->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->OnSaveRequested.Remove(SaveBinding);
    }
    if (USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
    {
        Economy->OnMoneyTransaction.RemoveDynamic(this, &UDaySummarySubsystem::HandleMoneyTransaction);
    }
    if (SummaryTicker.IsValid())
    {
        FTSTicker::RemoveTicker(SummaryTicker);
        SummaryTicker.Reset();
    }
    Super::Deinitialize();
}

void UDaySummarySubsystem::HandleMoneyTransaction(float SignedAmount, ECompanyTransactionCategory Category,
                                                  const FString& Description)
{
    // The starting money is the company's capital: no day earned it.
    if (FCompanyTransaction::IsStartingCapital(Category, Description))
    {
        return;
    }
    // In a crew this machine's sales are only claims on the pool (the host may pay less, or nothing), and its
    // charges are what the host takes: the day is what the crew's ledger books for the player (AdoptCrewDay).
    if (IsCrewDay())
    {
        return;
    }
    // Income of any category raises Earnings, but among the charges only a fine counts: -50 as a
    // fine adds 50 to Fines, while -50 for fuel changes neither total.
    if (SignedAmount > 0.f)
    {
        Earnings += SignedAmount;
    }
    else if (Category == ECompanyTransactionCategory::Fine)
    {
        Fines += -SignedAmount;
    }
}

bool UDaySummarySubsystem::IsCrewDay() const
{
    const USorvoEconomySubsystem* Economy = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    return Economy && Economy->IsCoopPoolMode();
}

void UDaySummarySubsystem::AdoptCrewDay(const FKPDayTally& Booked, int32 DayNumber)
{
    // A report for another day or with a NaN or infinite weight is dropped whole before any field
    // changes, since such a weight would spread into the tonnes and the score.
    if (Booked.DayNumber != DayNumber || !std::isfinite(Booked.Kg))
    {
        return;
    }
    Bins = FMath::Max(Booked.Bins, 0);
    WasteKg = FMath::Max(Booked.Kg, 0.f);
    // The ledger books money in hundredths: 12345 units become 123.45. Negative totals count as
    // zero, and the value is narrowed to float only after the multiplication.
    Earnings = static_cast<float>(FMath::Max<int64>(Booked.EarnedUnits, 0) * 0.01);
    Fines = static_cast<float>(FMath::Max<int64>(Booked.FinedUnits, 0) * 0.01);
    Costs = static_cast<float>(FMath::Max<int64>(Booked.CostUnits, 0) * 0.01);
    // The streak is only ever raised here, so a report with a lower streak does not undo one
    // already noted through NotifyStreak.
    BestStreak = FMath::Max(BestStreak, Booked.BestStreak);
}

void UDaySummarySubsystem::NotifyStreak(int32 Streak)
{
    BestStreak = FMath::Max(BestStreak, Streak);
}

void UDaySummarySubsystem::AddCollection(bool bIsBin, float Kg)
{
    // A crew's bins count once the host has accepted them (AdoptCrewDay).
    if (IsCrewDay())
    {
        return;
    }
    if (bIsBin)
    {
        ++Bins;
    }
    // A loose item adds weight but no bin, and a negative weight counts as zero.
    WasteKg += FMath::Max(Kg, 0.f);
}

FDaySummaryStats UDaySummarySubsystem::MakeStatsFromTally(int32 DayNumber) const
{
    FDaySummaryStats Stats;
    Stats.DayNumber = DayNumber;
    Stats.BinsCollected = Bins;
    Stats.Tonnes = WasteKg * 0.001f;
    Stats.Earnings = Earnings;
    Stats.Fines = Fines;
    Stats.BestStreak = BestStreak;
    Stats.Costs = Costs;
    Stats.bCrewBooks = IsCrewDay();
    return Stats;
}

void UDaySummarySubsystem::GradeDay(FDaySummaryStats& Stats) const
{
    const UDaySummarySettings* S = GetDefault<UDaySummarySettings>();
    const UPlayerProgressionSubsystem* Progression =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr;
    // The level is at least 1, also without a progression subsystem, so G starts at 1. Level 6
    // with the default growth of 0.1 gives 1.5, which raises the expected earnings from 800 to
    // 1200.
    const int32 Level = FMath::Max(Progression ? Progression->GetCurrentLevel() : 1, 1);
    const float G = float(Level - 1) * S->ExpectationGrowthPerLevel + 1.f;
    auto Ratio = [](float Value, float Expected) {
        // The cap of 1.5 keeps one outstanding figure from carrying the whole score, and the lower
        // bound on Expected avoids a division by zero.
        return FMath::Clamp(Value / FMath::Max(Expected, 0.0001f), 0.f, 1.5f);
    };
    const float Rt = Ratio(Stats.Tonnes, G * S->ExpectedTonnes);
    // Unlike the other three expectations, the streak's does not grow with the level.
    const float Rs = Ratio(float(Stats.BestStreak), float(S->ExpectedBestStreak));
    const float Rb = Ratio(float(Stats.BinsCollected), float(S->ExpectedBins) * G);
    const float Re = Ratio(Stats.Earnings, G * S->ExpectedEarnings);
    const float WeightSum = S->TonnesWeight + S->StreakWeight + S->BinsWeight + S->EarningsWeight;
    // Dividing by the weight sum keeps the scale when the weights do not add up to 1. With the
    // defaults at level 1, meeting every expectation gives 1.0, and fines of 200 take off 0.6 *
    // 200 / 800 = 0.15, which leaves 0.85, an A.
    float Score = (Rt * S->TonnesWeight + Rs * S->StreakWeight + Rb * S->BinsWeight + Re * S->EarningsWeight) /
                      FMath::Max(WeightSum, 0.0001f) -
                  S->FinesPenaltyWeight * Stats.Fines / FMath::Max(G * S->ExpectedEarnings, 0.0001f);
    Score = FMath::Max(Score, 0.f);
    Stats.Score = Score;
    Stats.Grade = S->GradeForScore(Score);

    auto Pick = [](const TArray<FString>& Lines) {
        return Lines.Num() > 0 ? Lines[FMath::RandRange(0, Lines.Num() - 1)] : FString();
    };
    FString Line;
    bool bConcerned = false;
    const bool bNoWork = Stats.BinsCollected <= 0 && Stats.Earnings <= 0.f && Stats.Fines <= 0.f && Stats.Tonnes <= 0.f;
    if (bNoWork)
    {
        Line = Pick(S->NoWorkLines);
        bConcerned = true;
    }
    else if (Stats.Fines > 0.f && Stats.Fines >= S->HeavyFinesFraction * Stats.Earnings)
    {
        // With the default fraction of 0.35, fines of 300 against earnings of 800 are heavy and
        // 200 are not. On a day without earnings any fine is.
        Line = Pick(S->HeavyFinesLines);
        bConcerned = true;
    }
    else if (Stats.BestStreak >= 2 * S->ExpectedBestStreak && FMath::RandRange(0, 1) == 1)
    {
        // Reached on about half of the days whose streak is at least twice the expected one (16 by
        // default); the others get the line of their grade.
        Line = Pick(S->BigStreakLines);
    }
    // This also catches an occasion whose list is empty. The mood is then decided again by the
    // grade, so it always fits the line that is spoken.
    if (Line.IsEmpty())
    {
        Line = S->LineForGrade(Stats.Grade);
        bConcerned = !(Stats.Grade == TEXT("S") || Stats.Grade == TEXT("A") || Stats.Grade == TEXT("B"));
    }
    Stats.RayLine = Line;
    Stats.RayMood = bConcerned ? EZedivIvaMood::Concerned : EZedivIvaMood::Happy;
    Stats.RayAfterMood = bConcerned ? EZedivIvaMood::Deadpan : EZedivIvaMood::Happy;
}

void UDaySummarySubsystem::NotifyDayEnded(int32 DayNumber)
{
    // The stats are a copy, so the tally can be cleared before the broadcast, and whatever a
    // listener books counts towards the new day.
    FDaySummaryStats Stats = MakeStatsFromTally(DayNumber);
    GradeDay(Stats);
    Bins = 0;
    WasteKg = Earnings = Fines = Costs = 0.f;
    BestStreak = 0;
    const bool bActive = Stats.BinsCollected > 0 || Stats.Earnings > 0.f || Stats.Fines > 0.f || Stats.Tonnes > 0.f;
    if (bActive)
    {
        UPremiumWalletSubsystem::AwardLidsFor(this, FName(*FString::Printf(TEXT("DayGrade.%s"), *Stats.Grade)), NAME_None);
    }
    LastSummary = Stats;
    OnDaySummaryReady.Broadcast(Stats);

    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    // The option only hides the screen: the lids, LastSummary and the broadcast are already done.
    if (User && !User->bShowEndOfDaySummary)
    {
        return;
    }
    const bool bPendingIdle = bHasPendingSummary && PendingSummary.BinsCollected <= 0 &&
                              PendingSummary.Earnings <= 0.f && PendingSummary.Fines <= 0.f &&
                              PendingSummary.Tonnes <= 0.f;
    // A day without work does not push out a waiting summary of a day with work, while a day with
    // work replaces whatever is waiting.
    if (!bHasPendingSummary || bPendingIdle || bActive)
    {
        ShowSummary(Stats);
    }
}

void UDaySummarySubsystem::ShowSummary(const FDaySummaryStats& Stats)
{
    // A run without a window has no one to press the modal's button: it would hold the clock at the first
    // midnight for good. The summary goes to the log there.
    if (USorvoUISubsystem::IsHeadlessRun() || IsRunningDedicatedServer())
    {
        LogSummaryShown(Stats);
        return;
    }
    PendingSummary = Stats;
    bHasPendingSummary = true;
    // One ticker is enough, because a later summary replaces PendingSummary and the running ticker
    // shows that one.
    if (!SummaryTicker.IsValid())
    {
        TWeakObjectPtr<UDaySummarySubsystem> Self(this);
        SummaryTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("DaySummary"), 0.25f, [Self](float DeltaTime) {
            UDaySummarySubsystem* Summary = Self.Get();
            // Returning false ends the ticker, which also happens once the subsystem is gone.
            return Summary && Summary->TickPendingSummary(DeltaTime);
        });
    }
}

bool UDaySummarySubsystem::TickPendingSummary(float DeltaTime)
{
    if (!bHasPendingSummary)
    {
        SummaryTicker.Reset();
        return false;
    }
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    if (!UI || !Controller || !Controller->GetPawn() || UI->IsMenuScreenActive() ||
        UGameplayStatics::IsGamePaused(World))
    {
        // True keeps the poll going every 0.25 s until there is a pawn, no menu screen is open and
        // the game is not paused.
        return true;
    }
    if (UDaySummaryWidget* Widget = UI->PushModal<UDaySummaryWidget>())
    {
        Widget->DisplaySummary(PendingSummary);
        LogSummaryShown(PendingSummary);
    }
    bHasPendingSummary = false;
    SummaryTicker.Reset();
    return false;
}

void UDaySummarySubsystem::LogSummaryShown(const FDaySummaryStats& Stats)
{
    const FString CrewBooks = Stats.bCrewBooks ? FString::Printf(TEXT(", costs %s (as the crew's ledger booked them)"), *FormatMoney(Stats.Costs, 2))
                                               : FString();
    UE_LOG(LogKelpmoor, Display, TEXT("Day summary shown: day %d, grade %s; %d bins, %.3f t, earnings %s, fines %s%s"), Stats.DayNumber,
           *Stats.Grade, Stats.BinsCollected, Stats.Tonnes, *FormatMoney(Stats.Earnings, Stats.bCrewBooks ? 2 : 0),
           *FormatMoney(Stats.Fines, Stats.bCrewBooks ? 2 : 0), *CrewBooks);
}

void UDaySummarySubsystem::SaveTally()
{
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (!Save)
    {
        return;
    }
    FDaySummarySaveData Data;
    Data.bValid = true;
    Data.Bins = Bins;
    Data.WasteKg = WasteKg;
    Data.Earnings = Earnings;
    Data.Fines = Fines;
    Data.BestStreak = BestStreak;
    Save->SaveDayTally(Data);
}

void UDaySummarySubsystem::ShowDaySoFar(const TArray<FString>& Words, UWorld* World)
{
    UDaySummarySubsystem* Summary = Get(World);
    if (!Summary)
    {
        return;
    }
    const ADayNightCycleManager* Clock = FindDayNightCycleManager(World);
    // Works on a copy of the tally, so the day goes on counting and no lids are awarded. Without a
    // clock the day number is 1.
    FDaySummaryStats Stats = Summary->MakeStatsFromTally(Clock ? Clock->GetDayNumber() : 1);
    Summary->GradeDay(Stats);
    Summary->ShowSummary(Stats);
}
