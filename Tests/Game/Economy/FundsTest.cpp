/*
 * Drives the economy subsystem through a real game instance and checks what reaches the purse, the
 * transaction and funds delegates, the company records, the fleet histories and the save. The
 * fixture turns both delegates into arrays, so a test can compare an amount asked for with the
 * amount booked. Tests that first put money in clear those arrays before the step they measure,
 * because the opening credit is booked too. The last test leaves the purse alone and checks how
 * amounts are written in the chosen currency.
 */
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Support/PlayTest.h"

namespace {
using ECat = ECompanyTransactionCategory;

class FundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The save directory is chosen before the level opens, so that what the game loads or
        // saves from then on belongs to this test.
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Records = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>();
        Economy->OnMoneyTransaction.AddLambda([this](float Amount, ECat Category, const FString&) {
            Booked.Add({Amount, Category});
        });
        Economy->OnFundsChanged.AddLambda([this](float Total, float Change) { Changed.Add({Total, Change}); });
    }

    float SavedFunds() const
    {
        // The -1 stays when LoadFunds finds nothing to load. Charges stop at zero, so -1 cannot be
        // mistaken for a saved balance.
        float Funds = -1.f;
        Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->LoadFunds(Funds);
        return Funds;
    }

    FPlayTest Play;
    USorvoEconomySubsystem* Economy = nullptr;
    UCompanyRecordsSubsystem* Records = nullptr;
    // Amount applied and category, in the order OnMoneyTransaction reported them; the Changed
    // array below holds the new total and the change from OnFundsChanged.
    TArray<TPair<float, ECat>> Booked;
    TArray<TPair<float, float>> Changed;
};

TEST_F(FundsTest, AChargeAboveTheFundsTakesThemToZeroAndBooksWhatWasApplied)
{
    Economy->AddCreditsWithCategory(100.f, ECat::Bonus, TEXT("Starting funds"));
    Booked.Reset();
    Changed.Reset();
    // With 100 in the purse a charge of 150 is cut to 100. The return value, both delegates and
    // the records must all agree on -100, not on the -150 asked for.
    EXPECT_FLOAT_EQ(Economy->AddCreditsWithCategory(-150.f, ECat::Fine, TEXT("Lamppost")), -100.f);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 0.f);
    ASSERT_EQ(Booked.Num(), 1);
    EXPECT_FLOAT_EQ(Booked[0].Key, -100.f);
    EXPECT_EQ(Booked[0].Value, ECat::Fine);
    ASSERT_EQ(Changed.Num(), 1);
    EXPECT_FLOAT_EQ(Changed[0].Key, 0.f);
    EXPECT_FLOAT_EQ(Changed[0].Value, -100.f);
    EXPECT_FLOAT_EQ(Records->RecordsData.Transactions.Last().Amount, -100.f);
    // Outgoings are totalled as positive amounts, while the transaction list keeps the sign.
    EXPECT_FLOAT_EQ(Records->RecordsData.OutgoingsByCategory.FindRef(ECat::Fine), 100.f);

    // From 0, a charge applies nothing and tells no one; dust becomes funds silently.
    EXPECT_FLOAT_EQ(Economy->AddCreditsWithCategory(-50.f, ECat::Fuel, TEXT("Fuel")), 0.f);
    EXPECT_FLOAT_EQ(Economy->AddCredits(1e-9f), 1e-9f);
    EXPECT_EQ(Booked.Num(), 1);
    EXPECT_EQ(Changed.Num(), 1);
}

TEST_F(FundsTest, ABurstOfChangesIsSavedOnceTwoSecondsAfterItsFirst)
{
    Economy->AddCreditsWithCategory(10.f, ECat::Bonus, TEXT("Streak"));
    Play.StepSeconds(0.5);
    Economy->AddCreditsWithCategory(20.f, ECat::Bonus, TEXT("Streak"));
    Play.StepSeconds(0.5);
    Economy->AddCreditsWithCategory(-5.f, ECat::Fuel, TEXT("Fuel"));
    EXPECT_TRUE(Economy->IsSavePending());
    // One second after the first change nothing has been written yet, hence the -1.
    EXPECT_FLOAT_EQ(SavedFunds(), -1.f);
    // Now 2.1 seconds after the first change but 1.1 after the last. A delay restarted by each
    // change would still be pending here, so this proves the clock runs from the first. The one
    // save holds 10 + 20 - 5 = 25.
    Play.StepSeconds(1.1);
    EXPECT_FALSE(Economy->IsSavePending());
    EXPECT_FLOAT_EQ(SavedFunds(), 25.f);
}

TEST_F(FundsTest, ASiteCostAboveTheGrossIsChargedAndBookedOnlyAsFarAsTheGross)
{
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    Economy->AddCreditsWithCategory(500.f, ECat::Bonus, TEXT("Starting funds"));
    Booked.Reset();
    Changed.Reset();
    FWasteSiteWeighingResult Result;
    Result.SiteName = TEXT("Harbour Weighbridge");
    Result.TotalSiteCost = 100.f;
    // A gross of 80 against a cost of 100 nets 0, not -20: the missing 20 must not come out of the
    // 500 already in the purse.
    EXPECT_FLOAT_EQ(Economy->ProcessWasteSiteDeposit(80.f, Result), 0.f);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 500.f);
    ASSERT_EQ(Booked.Num(), 2);
    EXPECT_FLOAT_EQ(Booked[0].Key, 80.f);
    EXPECT_EQ(Booked[0].Value, ECat::WasteSale);
    EXPECT_FLOAT_EQ(Booked[1].Key, -80.f);
    EXPECT_EQ(Booked[1].Value, ECat::SiteFee);
    // Sale and fee are booked as two transactions but announced as one change of funds, here of 0.
    ASSERT_EQ(Changed.Num(), 1);
    EXPECT_FLOAT_EQ(Changed[0].Value, 0.f);
    ASSERT_EQ(Fleet->RevenueHistory.Num(), 1);
    ASSERT_EQ(Fleet->ExpenseHistory.Num(), 1);
    EXPECT_FLOAT_EQ(Fleet->RevenueHistory[0].Amount, 80.f);
    EXPECT_FLOAT_EQ(Fleet->ExpenseHistory[0].Amount, 80.f); // the fee applied, not the 100 asked

    Result.TotalSiteCost = 30.f;
    // The cost now fits within the gross, so it is charged in full: 80 - 30 = 50.
    EXPECT_FLOAT_EQ(Economy->ProcessWasteSiteDeposit(80.f, Result), 50.f);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 550.f);
    // The same day's site fees share one entry.
    ASSERT_EQ(Fleet->ExpenseHistory.Num(), 1);
    EXPECT_FLOAT_EQ(Fleet->ExpenseHistory.Last().Amount, 80.f + 30.f);
}

TEST_F(FundsTest, PoolModeAsksTheHandlerAndLeavesTheSoloPurseAlone)
{
    Economy->AddCreditsWithCategory(70.f, ECat::Bonus, TEXT("Starting funds"));
    // The handler decides how much of a request is applied. This one grants half, so the result of
    // 20 for 40 can only have come from it.
    Economy->SetCoopPoolMode(true, 1000.f, [](float Amount, ECat, const FString&) { return Amount * 0.5f; });
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 1000.f);
    Booked.Reset();
    EXPECT_FLOAT_EQ(Economy->AddCreditsWithCategory(40.f, ECat::WasteSale, TEXT("Glass")), 20.f);
    ASSERT_EQ(Booked.Num(), 1);
    EXPECT_FLOAT_EQ(Booked[0].Key, 20.f);
    // GetFunds reports the pool while the mode is on; FundsGBP keeps the player's own 70, which
    // GetFunds shows again once the mode is off.
    EXPECT_FLOAT_EQ(Economy->FundsGBP, 70.f);
    Economy->SetCoopPoolMode(false, 0.f, nullptr);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 70.f);
}

TEST_F(FundsTest, MoneyTextFollowsTheChosenCurrency)
{
    USorvoGameUserSettings* Settings = USorvoGameUserSettings::Get();
    ASSERT_NE(Settings, nullptr);
    Settings->Currency = ESorvoCurrency::Pounds;
    struct FCase
    {
        float Amount;
        int32 Decimals;
        const char* Plain;
        const char* Signed;
    };
    // Plain text drops the minus when the rounded amount is zero (-0.4 at 0 decimals), but keeps
    // it at -0.30. Signed text takes its sign from the unrounded amount, with plus for exact zero.
    // The literals are split after the symbol because a hex escape would swallow the digits that
    // follow it.
    const FCase Cases[] = {
        {1234.5f, 2,
         "\xC2\xA3"
         "1,234.50",
         "+\xC2\xA3"
         "1,234.50"},
        {-0.4f, 0,
         "\xC2\xA3"
         "0",
         "-\xC2\xA3"
         "0"},
        {-2.f, 0,
         "-\xC2\xA3"
         "2",
         "-\xC2\xA3"
         "2"},
        {-0.3f, 2,
         "-\xC2\xA3"
         "0.30",
         "-\xC2\xA3"
         "0.30"},
        {0.f, 0,
         "\xC2\xA3"
         "0",
         "+\xC2\xA3"
         "0"},
        {-0.001f, 0,
         "\xC2\xA3"
         "0",
         "-\xC2\xA3"
         "0"},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_EQ(FormatMoney(C.Amount, C.Decimals), FString(C.Plain)) << C.Amount;
        EXPECT_EQ(FormatMoneySigned(C.Amount, C.Decimals), FString(C.Signed)) << C.Amount;
    }
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Currency.Set credits"), Play.World());
    EXPECT_EQ(Settings->Currency, ESorvoCurrency::Credits);
    EXPECT_EQ(FormatMoney(250.f, 0), FString(TEXT("C 250")));
    EXPECT_EQ(GetCurrencySymbol(), FString(TEXT("C ")));
    // An unknown name leaves the earlier choice in place. Known names match in any letter case, as
    // "credits" and "EUROS" show.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Currency.Set Yen"), Play.World());
    EXPECT_EQ(Settings->Currency, ESorvoCurrency::Credits);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Currency.Set EUROS"), Play.World());
    EXPECT_EQ(GetCurrencySetting(), ESorvoCurrency::Euros);
    EXPECT_EQ(FormatMoneyText(5.f, 0).ToString(), FString(TEXT("\xE2\x82\xAC"
                                                               "5")));
    // The settings come from a static Get(), not from the fixture, so a currency left here could
    // carry over into later tests.
    Settings->Currency = ESorvoCurrency::Pounds;
}
} // namespace
