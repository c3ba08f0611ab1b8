/*
 * Drives the company records through a running game instance and reads back the totals, the entry
 * list and the saved copy. Logging a transaction, collection or contract changes the records in
 * memory at once, while writing them out waits for a delay. Merging depends on platform time,
 * which the fixture pins at 1000 s and the tests move by hand.
 */
#include <gtest/gtest.h>

#include "Engine/Core/PlatformTime.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/DaySummarySubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Support/PlayTest.h"

namespace {
using ECat = ECompanyTransactionCategory;

class CompanyBooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Records = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>();
        FPlatformTime::SetTestOverride(1000.0);
    }
    // The override is global to the process, so leaving it set would freeze the clock for
    // whichever test runs next.
    void TearDown() override { FPlatformTime::ClearTestOverride(); }

    FPlayTest Play;
    UCompanyRecordsSubsystem* Records = nullptr;
};

TEST_F(CompanyBooksTest, QuickRepeatsMergeForSixSecondsOfRealTime)
{
    // An amount under a hundredth is dropped: it makes no entry and asks for no save.
    Records->LogTransaction(ECat::Bonus, 0.004f, TEXT("Streak"));
    EXPECT_EQ(Records->RecordsData.Transactions.Num(), 0);
    EXPECT_FALSE(Records->IsSavePending());
    // All three fall within six seconds of the first, so they become one entry of 3 x 5 = 15. The
    // call at 1012.5 comes seven seconds after the last and starts a second entry.
    for (double At : {1000.0, 1003.0, 1005.5})
    {
        FPlatformTime::SetTestOverride(At);
        Records->LogTransaction(ECat::Bonus, 5.f, TEXT("Streak"));
    }
    ASSERT_EQ(Records->RecordsData.Transactions.Num(), 1);
    EXPECT_FLOAT_EQ(Records->RecordsData.Transactions[0].Amount, 15.f);
    EXPECT_EQ(Records->RecordsData.Transactions[0].MergedCount, 3);
    FPlatformTime::SetTestOverride(1012.5);
    Records->LogTransaction(ECat::Bonus, 5.f, TEXT("Streak"));
    EXPECT_EQ(Records->RecordsData.Transactions.Num(), 2);
    EXPECT_FLOAT_EQ(Records->RecordsData.LifetimeIncome, 20.f);
    EXPECT_EQ(UCompanyRecordsSubsystem::GetCategoryDisplayName(ECat::SiteFee).ToString(),
              FString(TEXT("Site fee / toll")));
    EXPECT_EQ(UCompanyRecordsSubsystem::GetCategoryDisplayName(ECat(200)).ToString(), FString(TEXT("Other")));
}

TEST_F(CompanyBooksTest, CollectionsCountBinsAndItemsAndFeedTheDaysTally)
{
    UDaySummarySubsystem* Day = Play.GameInstance()->GetSubsystem<UDaySummarySubsystem>();
    Records->LogWasteCollection(EWasteType::Glass, 30.f, true);
    // A negative weight still counts as an item but adds no kilograms: 30 + 0 + 70 = 100.
    Records->LogWasteCollection(EWasteType::Glass, -3.f, false);
    Records->LogWasteCollection(EWasteType::Metal, 70.f, false);
    EXPECT_EQ(Records->GetTotalBinsCollected(), 1);
    EXPECT_EQ(Records->GetTotalItemsCollected(), 2);
    EXPECT_FLOAT_EQ(Records->GetTotalWeightKg(), 100.f);
    ASSERT_EQ(Records->RecordsData.Collection.Num(), 2);
    EXPECT_EQ(Records->RecordsData.Collection[0].WasteType, EWasteType::Glass);
    EXPECT_EQ(Day->Bins, 1);
    EXPECT_FLOAT_EQ(Day->WasteKg, 100.f);
}

TEST_F(CompanyBooksTest, TheBooksAreSavedThreeSecondsAfterABurstAndLoadBack)
{
    Records->LogContract(TEXT("Harbour sweep"), TEXT("Cleanup"), TEXT("2 t"), 400.f, 50.f, 1.2f);
    Play.StepSeconds(2.5);
    EXPECT_TRUE(Records->IsSavePending());
    // 2.5 + 0.6 = 3.1 s, just past the delay.
    Play.StepSeconds(0.6);
    EXPECT_FALSE(Records->IsSavePending());
    FCompanyRecordsSaveData Saved;
    ASSERT_TRUE(Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->LoadRecords(Saved));
    EXPECT_EQ(Saved.TotalContractsCompleted, 1);
    EXPECT_FLOAT_EQ(Saved.TotalContractEarnings, 400.f);
}
} // namespace
