/*
 * Holds the player's funds and fuel statistics, and passes money changes on to listeners, company
 * records and the fleet's books. Outside pool mode a change is applied to FundsGBP, logged, marked
 * for a delayed save and then announced. In co-op pool mode the handler decides what is accepted,
 * and the methods here leave FundsGBP alone and unsaved until the mode ends. Initialize loads the
 * saved funds; Deinitialize writes a change still waiting for its timer.
 */
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"

#include <cmath>

KP_BEGIN_CLASS(USorvoEconomySubsystem)
KP_PROPERTY(FundsGBP, Plain)
KP_PROPERTY(TotalFuelPurchasedLitres, Plain)
KP_PROPERTY(TotalFuelCost, Plain)
KP_PROPERTY(FuelCostToday, Plain)
KP_PROPERTY(DailyFuelCostHistory, Plain)
KP_END_CLASS()

namespace {
constexpr float FundsMinAnnouncedChange = 1e-8f;
constexpr int32 FundsFuelHistoryDays = 7;
// Changes that fall within this delay share one write.
constexpr float FundsSaveDelaySeconds = 2.f;
} // namespace

USorvoEconomySubsystem* USorvoEconomySubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
}

void USorvoEconomySubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Asking for the dependency makes the save subsystem initialise first, so LoadFunds can be
    // called here.
    if (USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>())
    {
        float Loaded = 0.f;
        if (Save->LoadFunds(Loaded))
        {
            FundsGBP = FMath::Max(Loaded, 0.f);
        }
    }
}

void USorvoEconomySubsystem::Deinitialize()
{
    // The timer is cleared before the flush, so it cannot call back into a subsystem that is
    // shutting down; the flush then saves what the timer would have written.
    if (UGameInstance* Instance = GetGameInstance())
    {
        Instance->GetTimerManager().ClearTimer(FundsSaveTimer);
    }
    FundsSaveTimer.Invalidate();
    FlushPendingSave();
    Super::Deinitialize();
}

// Returns what was really applied, which can be less than was asked. With funds of 30, a charge of
// 50 leaves 0 and returns -20, so a caller that needs full payment must compare the result or
// check the balance first.
float USorvoEconomySubsystem::AddCreditsWithCategory(float SignedAmount, ECompanyTransactionCategory Category,
                                                     const FString& Description)
{
    if (bCoopPoolMode)
    {
        // Without a handler nothing is accepted. Company records are not written in this mode, and
        // OnFundsChanged follows when SetCoopPoolFunds brings the new pool balance.
        const float Accepted = CoopPoolHandler ? CoopPoolHandler(SignedAmount, Category, Description) : 0.f;
        if (std::fabs(Accepted) > FundsMinAnnouncedChange)
        {
            OnMoneyTransaction.Broadcast(Accepted, Category, Description);
        }
        return Accepted;
    }
    const float Old = FundsGBP;
    FundsGBP = FMath::Max(Old + SignedAmount, 0.f);
    // Taken from the balances and not from SignedAmount, so that log and listeners get the amount
    // after the floor at zero.
    const float Applied = FundsGBP - Old;
    if (std::fabs(Applied) > FundsMinAnnouncedChange)
    {
        LogTransaction(Category, Applied, Description);
        MarkFundsDirty();
        OnFundsChanged.Broadcast(FundsGBP, Applied);
    }
    return Applied;
}

float USorvoEconomySubsystem::AddCredits(float Amount)
{
    return AddCreditsWithCategory(Amount, ECompanyTransactionCategory::Other, TEXT("Adjustment"));
}

void USorvoEconomySubsystem::LogTransaction(ECompanyTransactionCategory Category, float SignedAmount,
                                            const FString& Description)
{
    OnMoneyTransaction.Broadcast(SignedAmount, Category, Description);
    if (UCompanyRecordsSubsystem* Records =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr)
    {
        Records->LogTransaction(Category, SignedAmount, Description);
    }
}

// Pays out a load after the site's costs and returns the net. Gross 100 with costs of 30 logs +100
// and -30 and pays 70; with costs of 130 it logs +100 and -100 and pays 0. The logged lines thus
// add up to the change in funds.
float USorvoEconomySubsystem::ProcessWasteSiteDeposit(float GrossRevenue,
                                                      const FWasteSiteWeighingResult& WeighingResult)
{
    const float Net = FMath::Max(GrossRevenue - WeighingResult.TotalSiteCost, 0.f);
    if (bCoopPoolMode)
    {
        // The pool gets a single net sale, without a separate fee line or fleet entries, and a net
        // of zero is not sent.
        return Net > 0.f ? AddCreditsWithCategory(Net, ECompanyTransactionCategory::WasteSale, WeighingResult.SiteName)
                         : 0.f;
    }
    FundsGBP += Net;
    LogTransaction(ECompanyTransactionCategory::WasteSale, GrossRevenue, WeighingResult.SiteName);
    // The fee actually applied is what the gross did not pass on; a cost above the gross is not charged.
    const float FeeApplied = GrossRevenue - Net;
    LogTransaction(ECompanyTransactionCategory::SiteFee, -FeeApplied, WeighingResult.SiteName);
    if (UFleetManagementSubsystem* Fleet =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>() : nullptr)
    {
        Fleet->RecordRevenue(ERevenueType::WasteCollection, GrossRevenue, WeighingResult.SiteName);
        Fleet->RecordExpense(EExpenseType::SiteFee, FeeApplied, FGuid(), WeighingResult.SiteName);
    }
    MarkFundsDirty();
    // Announced even for a net of zero, unlike in AddCreditsWithCategory.
    OnFundsChanged.Broadcast(FundsGBP, Net);
    return Net;
}

void USorvoEconomySubsystem::AddFuelStats(float Litres, float Cost)
{
    if (Litres > 0.f && Cost > 0.f)
    {
        TotalFuelPurchasedLitres += Litres;
        TotalFuelCost += Cost;
        FuelCostToday += Cost;
    }
}

// Books a purchase in the statistics and as an expense of the active vehicle. It does not touch
// the funds, so the payment itself has to be made separately.
void USorvoEconomySubsystem::RecordFuelPurchase(float Litres, float Cost)
{
    // Written as a negated test so that NaN is turned away along with zero and negative values.
    if (!(Litres > 0.f && Cost > 0.f))
    {
        return;
    }
    AddFuelStats(Litres, Cost);
    if (UFleetManagementSubsystem* Fleet =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>() : nullptr)
    {
        Fleet->RecordExpense(EExpenseType::Fuel, Cost, Fleet->ActiveVehicleId, TEXT("Fuel purchase"));
    }
}

// Closes the day: today's cost goes to index 0, so the newest day comes first, and the oldest is
// cut from the end. With seven days stored, the insert makes eight and the last one goes.
void USorvoEconomySubsystem::AdvanceFuelStatsDay()
{
    DailyFuelCostHistory.Insert(FuelCostToday, 0);
    while (DailyFuelCostHistory.Num() > FundsFuelHistoryDays)
    {
        DailyFuelCostHistory.RemoveAt(DailyFuelCostHistory.Num() - 1);
    }
    FuelCostToday = 0.f;
}

// Sums the closed days in the history; today's running cost joins once AdvanceFuelStatsDay has
// stored it.
float USorvoEconomySubsystem::GetFuelCostThisWeek() const
{
    float Total = 0.f;
    for (float Day : DailyFuelCostHistory)
        Total += Day;
    return Total;
}

float USorvoEconomySubsystem::GetAverageFuelCostPerLitre() const
{
    // The bound avoids a division by zero before any fuel is bought.
    return TotalFuelPurchasedLitres > 0.0001f ? TotalFuelCost / TotalFuelPurchasedLitres : 0.f;
}

void USorvoEconomySubsystem::MarkFundsDirty()
{
    if (bCoopPoolMode)
    {
        return;
    }
    // Set before the timer is looked at, so that a change made while a timer runs, or without a
    // game instance, still counts as pending at the next flush.
    bFundsSavePending = true;
    UGameInstance* Instance = GetGameInstance();
    // A running timer is not restarted, so steady changes cannot keep putting off the save:
    // changes at 0 s and 1.5 s are both written at about 2 s.
    if (!Instance || Instance->GetTimerManager().IsTimerActive(FundsSaveTimer) ||
        Instance->GetTimerManager().IsTimerPending(FundsSaveTimer))
    {
        return;
    }
    Instance->GetTimerManager().SetTimer(FundsSaveTimer, this, &USorvoEconomySubsystem::FlushPendingSave,
                                         FundsSaveDelaySeconds, false);
}

void USorvoEconomySubsystem::WriteFunds()
{
    if (USorvoSaveSubsystem* Save =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveFunds(FundsGBP);
    }
}

void USorvoEconomySubsystem::FlushPendingSave()
{
    if (!bFundsSavePending)
    {
        return;
    }
    // Cleared on flushing, so a later call without a new change writes nothing.
    bFundsSavePending = false;
    WriteFunds();
}

void USorvoEconomySubsystem::SetCoopPoolMode(bool bEnabled, float PoolFunds, FCoopPoolHandler Handler)
{
    // Entering the pool writes the player's own pending funds at once. A timer still running then
    // finds the flag cleared and does nothing.
    if (bEnabled && !bCoopPoolMode && bFundsSavePending)
    {
        bFundsSavePending = false;
        WriteFunds();
    }
    bCoopPoolMode = bEnabled;
    CoopPoolHandler = bEnabled ? std::move(Handler) : FCoopPoolHandler();
    CoopPoolFunds = bEnabled ? PoolFunds : 0.f;
    // Sent after the mode, handler and pool funds are set, so listeners that query back see the
    // new state. The delta of 0 marks a switch of the balance shown, not a payment.
    OnFundsChanged.Broadcast(bEnabled ? PoolFunds : FundsGBP, 0.f);
}

void USorvoEconomySubsystem::SetCoopPoolFunds(float PoolFunds, float Delta)
{
    // Ignored outside pool mode, so a late pool update cannot be announced in place of the
    // player's own funds.
    if (!bCoopPoolMode)
    {
        return;
    }
    CoopPoolFunds = PoolFunds;
    OnFundsChanged.Broadcast(PoolFunds, Delta);
}
