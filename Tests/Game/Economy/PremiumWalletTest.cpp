/*
 * Drives the premium wallet of a running game instance through awards, once-only keys, ledger
 * trimming and saving to two slots. The fixture pins the clock, because the daily cap and the
 * release of owed lids both depend on the date. A test usually writes Wallet->Data directly to
 * reach a starting state, calls the wallet, then compares the balance, the ledger and the stored
 * counters. What was persisted is checked either by reading a slot back from disk or by starting a
 * second FPlayTest on the same saved directory.
 */
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/PremiumSaveGame.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Support/PlayTest.h"

namespace {
// Rebuilds the path where the save system keeps a slot, SaveGames/<slot>.sav under the saved
// directory. The tests that damage, delete or block a save depend on this matching the real
// location.
FString PremiumSlotFile(const TCHAR* Slot)
{
    return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"), FString(Slot) + TEXT(".sav"));
}

// Reads the balance from disk and not from the wallet's memory. A missing or unreadable slot gives
// -1, so it can't be mistaken for a saved balance of 0.
int32 LidsIn(const TCHAR* Slot)
{
    const UPremiumSaveGame* Saved = Cast<UPremiumSaveGame>(UGameplayStatics::LoadGameFromSlot(Slot, 0));
    return Saved ? Saved->LidsBalance : -1;
}

class PremiumWalletTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // Both arguments get the same moment, so the earn day is 2026-12-19 whichever of the two
        // the wallet reads.
        FDateTime::SetTestNow(FDateTime(2026, 12, 19, 10, 0, 0), FDateTime(2026, 12, 19, 10, 0, 0));
        Play.OpenBuiltLevel([](UWorld&) {});
        Wallet = Play.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>();
        ASSERT_NE(Wallet, nullptr);
        ASSERT_NE(Wallet->Data, nullptr);
        Table = UDataTable::LoadTable(GetDefault<UPremiumShopSettings>()->LidEarnSourcesTable.ToString());
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use
        // Wallet, Data and Table without checking them again.
        ASSERT_NE(Table, nullptr);
    }
    // The test time is static and outlives the fixture, so it is cleared here to keep the pinned
    // date out of later tests.
    void TearDown() override { FDateTime::SetTestNow({}, {}); }

    // Adds the row to the table that the wallet looks its sources up in, so an award later in the
    // same test finds it without a reload.
    void AddSource(const TCHAR* Name, int32 Lids, bool bOnce)
    {
        FLidEarnRow Row;
        Row.Lids = Lids;
        Row.bOncePerAccount = bOnce;
        Table->AddRow(FName(Name), Row);
    }

    FPlayTest Play;
    UPremiumWalletSubsystem* Wallet = nullptr;
    UDataTable* Table = nullptr;
};

TEST_F(PremiumWalletTest, TheDailyCapTrimsAnAwardAndTheNextPaysNothing)
{
    AddSource(TEXT("Test.Ten"), 10, false);
    // The stored day has to equal the pinned one for the count to apply. With 55 of 60 earned, 5
    // remain, so an award of 10 is trimmed to 5.
    Wallet->Data->EarnDay = TEXT("2026-12-19");
    Wallet->Data->LidsEarnedOnEarnDay = 55;
    EXPECT_EQ(Wallet->GetRemainingEarnToday(), 5);

    EXPECT_EQ(Wallet->AwardLids(FName("Test.Ten")), 5);
    EXPECT_EQ(Wallet->GetBalance(), 5);
    const int32 LedgerBefore = Wallet->GetLedger().Num();
    EXPECT_EQ(Wallet->AwardLids(FName("Test.Ten")), 0);
    EXPECT_EQ(Wallet->GetBalance(), 5);
    // An award that pays nothing also leaves no ledger entry.
    EXPECT_EQ(Wallet->GetLedger().Num(), LedgerBefore);

    // A new UTC day: the full cap is reported before the first award and that award resets the count.
    FDateTime::SetTestNow(FDateTime(2026, 12, 20, 0, 5, 0), FDateTime(2026, 12, 20, 0, 5, 0));
    EXPECT_EQ(Wallet->GetRemainingEarnToday(), 60);
    EXPECT_EQ(Wallet->AwardLids(FName("Test.Ten")), 10);
    EXPECT_EQ(Wallet->Data->EarnDay, FString(TEXT("2026-12-20")));
    EXPECT_EQ(Wallet->Data->LidsEarnedOnEarnDay, 10);
}

TEST_F(PremiumWalletTest, AnEarnKeyFallsBackToItsSourceThenToTheDefaultRow)
{
    // Rows are added from the least to the most specific, so each new row takes over from the one
    // before: Probe.Default pays 1, Probe pays 2 and Probe.R_3 pays 3.
    AddSource(TEXT("Probe.Default"), 1, false);
    EXPECT_EQ(Wallet->AwardLids(FName("Probe"), FName("R_3")), 1);
    AddSource(TEXT("Probe"), 2, false);
    EXPECT_EQ(Wallet->AwardLids(FName("Probe"), FName("R_3")), 2);
    AddSource(TEXT("Probe.R_3"), 3, false);
    EXPECT_EQ(Wallet->AwardLids(FName("Probe"), FName("R_3")), 3);
    EXPECT_EQ(Wallet->GetLedger().Last().Source, FString(TEXT("Earn:Probe.R_3")));
    EXPECT_EQ(Wallet->AwardLids(FName("NoSuchSource")), 0);
    EXPECT_EQ(Wallet->AwardLids(NAME_None), 0);

    // The golden-bin handler builds its key from the region and the running count.
    const int32 Before = Wallet->GetBalance();
    Wallet->HandleGoldenBinCollected(FName("R"), 3);
    EXPECT_EQ(Wallet->GetLedger().Last().Source, FString(TEXT("Earn:GoldenBin.R_3")));
    EXPECT_GT(Wallet->GetBalance(), Before);
}

TEST_F(PremiumWalletTest, OnceOnlySourcesPayOncePerKeyAndKeepWhatTheCapHeldBack)
{
    const int32 First = Wallet->AwardLids(FName("RegionUnlock"), FName("Harbour"));
    EXPECT_GT(First, 0);
    EXPECT_EQ(Wallet->AwardLids(FName("RegionUnlock"), FName("Harbour")), 0);
    // The claim is stored under source and context joined by a dot, so Harbour and Docks are
    // claimed separately.
    EXPECT_TRUE(Wallet->Data->ClaimedEarnKeys.Contains(FName("RegionUnlock.Harbour")));
    EXPECT_GT(Wallet->AwardLids(FName("RegionUnlock"), FName("Docks")), 0) << "another region is another key";

    // The cap is used up: the key is claimed, nothing is paid today, the lids are owed.
    AddSource(TEXT("Test.Once"), 20, true);
    AddSource(TEXT("Test.Any"), 4, false);
    // The awards above already set the earn day to today, so changing the count is enough. 58 of
    // 60 leaves 2: the award of 20 pays 2 and owes 18.
    Wallet->Data->LidsEarnedOnEarnDay = 58;
    const int32 Balance = Wallet->GetBalance();
    EXPECT_EQ(Wallet->AwardLids(FName("Test.Once")), 2);
    EXPECT_EQ(Wallet->GetBalance(), Balance + 2);
    EXPECT_EQ(Wallet->AwardLids(FName("Test.Once")), 0);
    // The repeated award found the key claimed, and it must not add a second debt either.
    ASSERT_EQ(Wallet->Data->DeferredEarnings.Num(), 1);
    EXPECT_EQ(Wallet->Data->DeferredEarnings[0].Lids, 18);

    // Not on the same day, even with room made ...
    Wallet->Data->LidsEarnedOnEarnDay = 0;
    // The count is back at 0, yet the 18 stay owed, so their release goes by the date and not by
    // free room.
    Wallet->AwardLids(FName("Test.Any"));
    EXPECT_EQ(Wallet->Data->DeferredEarnings[0].Lids, 18);
    // ... but at the first award of a later day, within that day's cap.
    FDateTime::SetTestNow(FDateTime(2026, 12, 21, 9, 0, 0), FDateTime(2026, 12, 21, 9, 0, 0));
    const int32 BeforeNextDay = Wallet->GetBalance();
    // The return value covers the requested award alone. The 18 owed lids reach the balance in the
    // same call, and 4 + 18 = 22 fits the new day's cap.
    EXPECT_EQ(Wallet->AwardLids(FName("Test.Any")), 4);
    EXPECT_EQ(Wallet->GetBalance(), BeforeNextDay + 4 + 18);
    EXPECT_TRUE(Wallet->Data->DeferredEarnings.IsEmpty());
    // The owed lids are booked after the award that released them, under the key that first earned
    // them.
    EXPECT_EQ(Wallet->GetLedger().Last().Source, FString(TEXT("Earn:Test.Once")));
}

TEST_F(PremiumWalletTest, QueriesAndTheLedgerLimit)
{
    EXPECT_FALSE(Wallet->CanAfford(-1));
    Wallet->Data->LidsBalance = 7;
    EXPECT_TRUE(Wallet->CanAfford(7));
    EXPECT_FALSE(Wallet->CanAfford(8));
    EXPECT_EQ(Wallet->GetOwnedCount(FName("Nothing")), 0);
    EXPECT_TRUE(Wallet->GetEquippedCosmetic(EVehicleType::SorvoTruck).IsNone());

    // The settings object is shared by the whole process. The old limit is put back before the
    // ASSERT below, because a failing ASSERT leaves the function at once.
    UPremiumShopSettings* Settings = const_cast<UPremiumShopSettings*>(GetDefault<UPremiumShopSettings>());
    const int32 Saved = Settings->MaxLedgerEntries;
    Settings->MaxLedgerEntries = 5;
    for (int32 Index = 0; Index < 14; ++Index)
    {
        Wallet->AddLedgerEntry(1, FString::Printf(TEXT("Earn:Entry%d"), Index), FString());
    }
    Settings->MaxLedgerEntries = Saved;
    // A limit of 5 still keeps ten entries. Of the 14 added the oldest four go, so Entry4 is now
    // the first.
    ASSERT_EQ(Wallet->GetLedger().Num(), 10);
    EXPECT_EQ(Wallet->GetLedger()[0].Source, FString(TEXT("Earn:Entry4")));
    // AddLedgerEntry records the current balance without changing it: 14 entries of 1 lid leave it
    // at 7.
    EXPECT_EQ(Wallet->GetLedger().Last().BalanceAfter, 7);
}

TEST_F(PremiumWalletTest, BothSlotsAreWrittenAndAFailedPrimaryKeepsTheBackup)
{
    Wallet->Data->LidsBalance = 30;
    Wallet->SavePremiumData();
    EXPECT_EQ(LidsIn(UPremiumWalletSubsystem::PrimarySlotName), 30);
    EXPECT_EQ(LidsIn(UPremiumWalletSubsystem::BackupSlotName), 30);

    // A primary that cannot be written (a folder stands in its place) leaves the backup as it was.
    IFileManager::Get().Delete(*PremiumSlotFile(UPremiumWalletSubsystem::PrimarySlotName));
    // The file has to be deleted first, since a folder can't be created on a path that a file
    // occupies.
    IFileManager::Get().MakeDirectory(*PremiumSlotFile(UPremiumWalletSubsystem::PrimarySlotName), true);
    Wallet->Data->LidsBalance = 45;
    Wallet->SavePremiumData();
    EXPECT_EQ(LidsIn(UPremiumWalletSubsystem::BackupSlotName), 30);
    // The balance of 45 did not reach the primary, so the record must still count as unsaved.
    EXPECT_TRUE(Wallet->IsDirty());
}

TEST_F(PremiumWalletTest, LoadingPrefersThePrimaryFallsBackOnlyWhenItIsUnreadable)
{
    Wallet->Data->LidsBalance = 12;
    Wallet->SavePremiumData();
    // The file still exists but no longer parses as a save, which is a different case from the
    // deleted file further down.
    FFileHelper::SaveStringToFile(TEXT("not a save"), *PremiumSlotFile(UPremiumWalletSubsystem::PrimarySlotName));
    {
        // A second game instance loads its wallet from the same saved directory, as a restart
        // would. The block ends it before the files are changed again.
        FPlayTest Restarted;
        EXPECT_EQ(Restarted.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>()->GetBalance(), 12)
            << "an unreadable primary falls back to the backup";
    }
    IFileManager::Get().Delete(*PremiumSlotFile(UPremiumWalletSubsystem::PrimarySlotName));
    {
        FPlayTest Restarted;
        EXPECT_EQ(Restarted.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>()->GetBalance(), 0)
            << "a missing primary is a new record even with a backup";
    }
}

TEST_F(PremiumWalletTest, LidsEarnedWhileSavingIsBlockedAreWrittenOnceItIsAllowed)
{
    Wallet->Data->LidsBalance = 3;
    Wallet->SavePremiumData();
    Play.World()->SetNetMode(NM_Client);
    Wallet->Data->LidsBalance += 9;
    Wallet->AddLedgerEntry(9, TEXT("Earn:Test"), FString());
    EXPECT_EQ(Wallet->GetBalance(), 12);
    EXPECT_EQ(LidsIn(UPremiumWalletSubsystem::PrimarySlotName), 3) << "nothing is written in a crew session";
    EXPECT_TRUE(Wallet->IsDirty());
    // Stepping the game gives a deferred save its chance to run, and the client net mode must
    // still hold it back.
    Play.Step(90);
    EXPECT_EQ(LidsIn(UPremiumWalletSubsystem::PrimarySlotName), 3);

    Play.World()->SetNetMode(NM_Standalone);
    // No save is called here, so the write comes from stepping the game once the net mode allows
    // it.
    Play.Step(90);
    EXPECT_FALSE(Wallet->IsDirty());
    EXPECT_EQ(LidsIn(UPremiumWalletSubsystem::PrimarySlotName), 12);
    EXPECT_EQ(LidsIn(UPremiumWalletSubsystem::BackupSlotName), 12);
}
} // namespace
