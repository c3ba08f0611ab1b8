/*
 * Checks how a day's work is tallied, graded, rewarded, shown and saved. Credits, collections and
 * streaks build up the running tally in the summary subsystem; ending the day grades it, keeps the
 * result as the last summary and starts the tally again from zero. A day with work also leaves a
 * pending summary, which waits until the player can see it. In a crew, the tally is taken from the
 * crew's books instead of from local credits.
 */
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/DaySummarySettings.h"
#include "Kelpmoor/Economy/DaySummarySubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace {
class DaySummaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Summary = Play.GameInstance()->GetSubsystem<UDaySummarySubsystem>();
    }

    // Grades a day made up by hand. GradeDay fills in the score, grade, moods and line on the
    // struct it is given, so the inputs must be set first. The subsystem's running tally plays no
    // part, but the player's current level does.
    FDaySummaryStats Day(int32 Bins, float Tonnes, float Earnings, float Fines, int32 Streak) const
    {
        FDaySummaryStats Stats;
        Stats.BinsCollected = Bins;
        Stats.Tonnes = Tonnes;
        Stats.Earnings = Earnings;
        Stats.Fines = Fines;
        Stats.BestStreak = Streak;
        Summary->GradeDay(Stats);
        return Stats;
    }

    FPlayTest Play;
    UDaySummarySubsystem* Summary = nullptr;
};

TEST_F(DaySummaryTest, TheScoreMeetsExpectationsThatGrowWithTheLevel)
{
    FDaySummaryStats Expected = Day(30, 1.2f, 800.f, 0.f, 8);
    EXPECT_FLOAT_EQ(Expected.Score, 1.f);
    EXPECT_EQ(Expected.Grade, FString(TEXT("A")));
    EXPECT_EQ(Expected.RayMood, EZedivIvaMood::Happy);

    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    // GradeDay reads the level at the moment of grading, so the same figures that scored 1.0 now
    // score 0.575. The level goes back to 1 below because the later cases are graded against it
    // too.
    Progression->CurrentLevel = 11;
    FDaySummaryStats Senior = Day(30, 1.2f, 800.f, 0.f, 8);
    EXPECT_NEAR(Senior.Score, 0.575f, 1e-5f);
    EXPECT_EQ(Senior.Grade, FString(TEXT("C")));
    EXPECT_EQ(Senior.RayMood, EZedivIvaMood::Concerned);
    EXPECT_EQ(Senior.RayAfterMood, EZedivIvaMood::Deadpan);
    Progression->CurrentLevel = 1;

    // Same work as the first case, but fines of half the earnings take 0.3 off the score.
    EXPECT_NEAR(Day(30, 1.2f, 800.f, 400.f, 8).Score, 0.7f, 1e-5f);
    const UDaySummarySettings* Settings = GetDefault<UDaySummarySettings>();
    // Fines of 35 against earnings of 100 are enough to pick a line about fines. Lines come from a
    // pool, so the test asks whether the pool contains the line and doesn't expect a fixed text.
    FDaySummaryStats Fined = Day(3, 0.1f, 100.f, 35.f, 1);
    EXPECT_TRUE(Settings->HeavyFinesLines.Contains(Fined.RayLine));
    FDaySummaryStats Idle = Day(0, 0.f, 0.f, 0.f, 0);
    EXPECT_FLOAT_EQ(Idle.Score, 0.f);
    EXPECT_EQ(Idle.Grade, FString(TEXT("F")));
    EXPECT_TRUE(Settings->NoWorkLines.Contains(Idle.RayLine));
    EXPECT_EQ(Idle.RayMood, EZedivIvaMood::Concerned);
    // A score can pass 1.0: exactly 1.0 gave an A above, and 1.05 reaches S.
    EXPECT_EQ(Settings->GradeForScore(1.05f), FString(TEXT("S")));
    for (const char* Grade : {"S", "A", "B", "C", "D", "F"})
        EXPECT_FALSE(Settings->LineForGrade(Grade).IsEmpty()) << Grade;
}

TEST_F(DaySummaryTest, OnlyEarningsAndFinesCountAndAnIdleDayKeepsAnUnseenSummary)
{
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    Economy->AddCreditsWithCategory(500.f, ECompanyTransactionCategory::WasteSale, TEXT("Glass"));
    Economy->AddCreditsWithCategory(-40.f, ECompanyTransactionCategory::Fuel, TEXT("Fuel"));
    Economy->AddCreditsWithCategory(-60.f, ECompanyTransactionCategory::Fine, TEXT("Lamppost"));
    // The fuel charge lands in neither figure: earnings stay at 500, not 460. The fine is posted
    // as -60 but tallied as a positive 60.
    EXPECT_FLOAT_EQ(Summary->Earnings, 500.f);
    EXPECT_FLOAT_EQ(Summary->Fines, 60.f);
    Summary->NotifyStreak(4);
    // A shorter streak must not lower the best one.
    Summary->NotifyStreak(2);
    EXPECT_EQ(Summary->BestStreak, 4);

    UPremiumWalletSubsystem* Wallet = Play.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>();
    const int32 LidsBefore = Wallet->GetBalance();
    Summary->NotifyDayEnded(3);
    // Only a rise is checked, as the reward depends on the grade. The ledger's last source shows
    // that the day's grade paid it.
    EXPECT_GT(Wallet->GetBalance(), LidsBefore);
    EXPECT_EQ(Wallet->GetLedger().Last().Source.StartsWith(TEXT("Earn:DayGrade.")), true);
    EXPECT_FLOAT_EQ(Summary->Earnings, 0.f);
    ASSERT_TRUE(Summary->bHasPendingSummary);
    EXPECT_EQ(Summary->PendingSummary.DayNumber, 3);

    // Taken after day 3's reward, so an equal balance later proves that the idle day paid nothing.
    // Day 3's summary has not been shown yet and must not be replaced by an empty one.
    const int32 LidsAfterWork = Wallet->GetBalance();
    Summary->NotifyDayEnded(4); // nothing happened on day 4
    EXPECT_EQ(Summary->PendingSummary.DayNumber, 3);
    EXPECT_EQ(Wallet->GetBalance(), LidsAfterWork);
}

// In a crew the pool's money runs the day: a sale this machine claims is not yet money (the host may pay
// less, or nothing), and a charge is what the host takes, so the day is what the crew's ledger booked for
// the player: its bins, kilograms, earnings, fines and costs; the summary says so. A tally of another day
// (the host's, booked before this machine's midnight or after it) changes nothing.
TEST_F(DaySummaryTest, ACrewDayIsWhatTheCrewBookedForThePlayer)
{
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    // The callback grants each claim in full, so the zeros below come from pool mode itself and
    // not from a refused claim.
    Economy->SetCoopPoolMode(true, 1000.f, [](float Amount, ECompanyTransactionCategory, const FString&) { return Amount; });
    Economy->AddCreditsWithCategory(500.f, ECompanyTransactionCategory::WasteSale, TEXT("Glass"));
    Economy->AddCreditsWithCategory(-60.f, ECompanyTransactionCategory::Fine, TEXT("Lamppost"));
    Summary->AddCollection(true, 40.f);
    EXPECT_FLOAT_EQ(Summary->Earnings, 0.f) << "only claimed";
    EXPECT_FLOAT_EQ(Summary->Fines, 0.f) << "the host books the fine";
    EXPECT_EQ(Summary->Bins, 0) << "the host accepts the bin";

    FKPDayTally Booked;
    Booked.DayNumber = 1;
    Booked.Bins = 2;
    Booked.Kg = 71.5f;
    // Units are hundredths of a credit: 32000 becomes 320.00, 4388 becomes 43.88 and 1299 becomes
    // 12.99.
    Booked.EarnedUnits = 32000;
    Booked.FinedUnits = 4388;
    Booked.CostUnits = 1299;
    Booked.BestStreak = 3;
    // Longer than the booked streak of 3, so adopting the tally has to keep the larger of the two.
    Summary->NotifyStreak(5);
    // The second argument is the day this machine is on; the tally is taken only if its own day
    // number matches.
    Summary->AdoptCrewDay(Booked, 1);
    EXPECT_EQ(Summary->Bins, 2);
    EXPECT_FLOAT_EQ(Summary->WasteKg, 71.5f);
    EXPECT_FLOAT_EQ(Summary->Earnings, 320.f);
    EXPECT_FLOAT_EQ(Summary->Fines, 43.88f);
    EXPECT_FLOAT_EQ(Summary->Costs, 12.99f);
    EXPECT_EQ(Summary->BestStreak, 5) << "this game's own streak is the longer";
    FKPDayTally Yesterday = Booked;
    Yesterday.DayNumber = 0;
    // A count unlike the one already adopted, so a wrongly accepted tally would show up as 9 bins.
    Yesterday.Bins = 9;
    Summary->AdoptCrewDay(Yesterday, 1);
    EXPECT_EQ(Summary->Bins, 2);

    Summary->NotifyDayEnded(1);
    // Read from the last summary because ending the day has already cleared the running tally.
    EXPECT_FLOAT_EQ(Summary->LastSummary.Earnings, 320.f);
    EXPECT_FLOAT_EQ(Summary->LastSummary.Fines, 43.88f);
    EXPECT_FLOAT_EQ(Summary->LastSummary.Costs, 12.99f);
    EXPECT_EQ(Summary->LastSummary.BinsCollected, 2);
    EXPECT_TRUE(Summary->LastSummary.bCrewBooks);
    // Day 1 is over here: the host's day-1 books no longer count.
    Summary->AdoptCrewDay(Booked, 2);
    // Zero shows two things: ending day 1 reset the tally, and the day-1 books were refused on day
    // 2.
    EXPECT_EQ(Summary->Bins, 0);
    EXPECT_FLOAT_EQ(Summary->Costs, 0.f);
    Economy->SetCoopPoolMode(false, 0.f, {});
    // An idle day still replaces the last summary, unlike the pending one, so the crew mark from
    // day 1 is gone.
    Summary->NotifyDayEnded(2);
    EXPECT_FALSE(Summary->LastSummary.bCrewBooks);
}

TEST_F(DaySummaryTest, ANewCareersLosingFirstDayIsGradedOnWhatItEarnedNotOnTheStartingFunds)
{
    // The first day of a new career: the starting money, three bins, a streak bonus, a weighbridge fee
    // larger than the load's sale, and fuel.
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    // Posted under the same category as the streak bonus below; the description is what tells the
    // starting funds apart and keeps them out of the day's earnings.
    Economy->AddCreditsWithCategory(2000.f, ECompanyTransactionCategory::Bonus, StartingFundsDescription);
    // 3 x 7.7 kg = 23.1 kg, the 0.0231 tonnes used in the comparison at the end.
    for (int32 Bin = 0; Bin < 3; ++Bin)
        Summary->AddCollection(true, 7.7f);
    Summary->NotifyStreak(3);
    Economy->AddCreditsWithCategory(8.58f, ECompanyTransactionCategory::Bonus, TEXT("Collection streak x3"));
    Economy->AddCreditsWithCategory(-126.84f, ECompanyTransactionCategory::SiteFee, TEXT("Lower Tipping weighbridge"));
    Economy->AddCreditsWithCategory(6.99f, ECompanyTransactionCategory::WasteSale, TEXT("Lower Tipping"));
    Economy->AddCreditsWithCategory(-12.f, ECompanyTransactionCategory::Fuel, TEXT("Fuel"));
    // 8.58 + 6.99 = 15.57. The weighbridge fee and the fuel are not taken off, so earnings stay
    // positive on a day that lost money.
    EXPECT_NEAR(Summary->Earnings, 15.57f, 1e-3f) << "the starting funds are no day's earnings";

    Summary->NotifyDayEnded(1);
    const FDaySummaryStats& Day1 = Summary->LastSummary;
    EXPECT_NEAR(Day1.Earnings, 15.57f, 1e-3f);
    EXPECT_EQ(Day1.Grade, FString(TEXT("F"))) << Day1.Score;
    EXPECT_EQ(Day1.RayMood, EZedivIvaMood::Concerned);

    // With the same day counted as the books used to count it, the gift alone would have made it a B.
    EXPECT_EQ(Day(3, 0.0231f, 2015.57f, 0.f, 3).Grade, FString(TEXT("B")));
}

TEST_F(DaySummaryTest, TheSummaryWaitsUntilThePlayerIsFreeAndDaySummaryShowQueuesIt)
{
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>();
    // Without physics the van stays where it spawned while the frames run.
    Van->VanMesh->SetSimulatePhysics(false);
    Play.PlayerController()->Possess(Van);
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UI->EnsureRootWidget(Play.PlayerController()); // the game's own controller does this at BeginPlay
    Play.Step(2);
    // Paused before the command runs, so the summary is held back and can be seen as pending.
    UGameplayStatics::SetGamePaused(Play.World(), true);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("DaySummary.Show"), Play.World());
    EXPECT_TRUE(Summary->bHasPendingSummary);
    EXPECT_EQ(Summary->PendingSummary.DayNumber, 1);
    Play.StepSeconds(1.0);
    EXPECT_TRUE(Summary->bHasPendingSummary); // paused: it waits
    UGameplayStatics::SetGamePaused(Play.World(), false);
    Play.StepSeconds(0.3);
    EXPECT_FALSE(Summary->bHasPendingSummary);
    EXPECT_TRUE(UI->IsModalActive());
    // Once the summary is on screen nothing is left to wait for, so the ticker must be gone.
    EXPECT_FALSE(Summary->IsTickerRegistered());
}

TEST_F(DaySummaryTest, TheTallySurvivesASave)
{
    Summary->AddCollection(true, 30.f);
    Summary->NotifyStreak(5);
    Summary->SaveTally();
    // A second game instance that shares the saved directory chosen in SetUp. It was told nothing
    // about the day, so its figures can come only from the saved tally.
    FPlayTest Next;
    Next.OpenBuiltLevel([](UWorld&) {});
    const UDaySummarySubsystem* Loaded = Next.GameInstance()->GetSubsystem<UDaySummarySubsystem>();
    EXPECT_EQ(Loaded->Bins, 1);
    EXPECT_FLOAT_EQ(Loaded->WasteKg, 30.f);
    EXPECT_EQ(Loaded->BestStreak, 5);
}
} // namespace
