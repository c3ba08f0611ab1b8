// The career slots: which file a load reads, the kept-aside copy of an unreadable primary, a new
// career's backup, and the once-a-minute backup refresh.
#include "Engine/Core/Logging.h"
#include "SaveTestFixture.h"
#include <unistd.h>

class USaveTestOtherGame : public USaveGame
{
    KP_CLASS(USaveTestOtherGame, USaveGame)
public:
    float PlayerFunds = 0.f;
};

KP_BEGIN_CLASS(USaveTestOtherGame)
KP_PROPERTY(PlayerFunds, Plain)
KP_END_CLASS()

namespace {
enum class EFile
{
    Missing,
    Good,
    Damaged,
    OtherClass
};

struct FLoadCase
{
    const char* Name;
    EFile Primary;
    EFile Backup;
    bool bLoads;
    float Funds;
    bool bFromBackup;
};
} // namespace

class SaveSlots : public SaveTestBase
{
protected:
    static void Place(const TCHAR* Slot, EFile Kind, float Funds)
    {
        const FString Path = FPaths::Combine(USorvoSaveSubsystem::GetSaveGamesDir(), FString(Slot) + TEXT(".sav"));
        switch (Kind)
        {
        case EFile::Missing:
            IFileManager::Get().Delete(*Path);
            break;
        case EFile::Good:
            WriteCareer(Slot, Funds);
            break;
        case EFile::Damaged:
            WriteText(Path, TEXT("{\"SaveGameClass\": \"/Script/Kelpmoor.SorvoSa"));
            break;
        case EFile::OtherClass: {
            USaveTestOtherGame* Other = NewObject<USaveTestOtherGame>();
            Other->PlayerFunds = Funds;
            ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Other, Slot, 0));
            break;
        }
        }
    }
};

TEST_F(SaveSlots, LoadReadsPrimaryFallsBackToBackupAndIgnoresALoneBackup)
{
    const FLoadCase Cases[] = {
        {"neither", EFile::Missing, EFile::Missing, false, 0.f, false},
        {"primary only", EFile::Good, EFile::Missing, true, 10.f, false},
        {"both good: primary wins", EFile::Good, EFile::Good, true, 10.f, false},
        {"backup only: an older career", EFile::Missing, EFile::Good, false, 0.f, false},
        {"damaged primary, good backup", EFile::Damaged, EFile::Good, true, 20.f, true},
        {"primary of another class", EFile::OtherClass, EFile::Good, true, 20.f, true},
        {"both damaged", EFile::Damaged, EFile::Damaged, false, 0.f, false},
        {"damaged primary, no backup", EFile::Damaged, EFile::Missing, false, 0.f, false},
    };
    for (const FLoadCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Place(USorvoSaveSubsystem::PrimarySlotName, Case.Primary, 10.f);
        Place(USorvoSaveSubsystem::BackupSlotName, Case.Backup, 20.f);

        float Funds = -5.f;
        EXPECT_EQ(Save->LoadFunds(Funds), Case.bLoads);
        EXPECT_EQ(Funds, Case.bLoads ? Case.Funds : -5.f) << "a failed load leaves its out-argument alone";

        bool bFromBackup = !Case.bFromBackup;
        USorvoSaveGame* Loaded = Save->LoadSaveGameObject(&bFromBackup);
        EXPECT_EQ(Loaded != nullptr, Case.bLoads);
        EXPECT_EQ(bFromBackup, Case.bFromBackup);
    }
    // Loading never writes.
    EXPECT_TRUE(CorruptCopies().IsEmpty());
}

TEST_F(SaveSlots, UnreadablePrimaryIsKeptAsideOnceAndTheBackupCarriesOn)
{
    const FString Damaged = TEXT("{\"SaveGameClass\": 12}");
    WriteText(Primary(), Damaged);
    WriteCareer(USorvoSaveSubsystem::BackupSlotName, 20.f, 7);
    const FString BackupBefore = ReadText(Backup());

    float Funds = 0.f;
    ASSERT_TRUE(Save->LoadFunds(Funds));
    EXPECT_EQ(Funds, 20.f);

    Save->SaveProgression(3.f, 4.f);

    const TArray<FString> Copies = CorruptCopies();
    ASSERT_EQ(Copies.Num(), 1);
    EXPECT_EQ(Copies[0], "KelpmoorSave.corrupt-20250314-092653.sav");
    EXPECT_EQ(ReadText(FPaths::Combine(USorvoSaveSubsystem::GetSaveGamesDir(), Copies[0])), Damaged);
    EXPECT_EQ(ReadText(Backup()), BackupBefore) << "the backup may be the last good copy";

    // The new primary is the backup's career plus the written part.
    const USorvoSaveGame* Written =
        Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(USorvoSaveSubsystem::PrimarySlotName, 0));
    ASSERT_NE(Written, nullptr);
    EXPECT_EQ(Written->PlayerFunds, 20.f);
    EXPECT_EQ(Written->NightHornHonks, 7);
    EXPECT_EQ(Written->PlayerEXP, 3.f);
    EXPECT_EQ(Written->PlayerReputation, 4.f);

    // The primary is readable now: later writes make no further copies.
    FDateTime::SetTestNow(FDateTime(2025, 3, 14, 9, 30, 0));
    Save->SaveFunds(25.f);
    EXPECT_EQ(CorruptCopies().Num(), 1);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::PrimarySlotName), 25.f);
}

TEST_F(SaveSlots, FailedCorruptCopyAbandonsTheWrite)
{
    const FString Damaged = TEXT("not a save");
    WriteText(Primary(), Damaged);
    // Something in the way where the copy would go.
    const FString Target =
        FPaths::Combine(USorvoSaveSubsystem::GetSaveGamesDir(), TEXT("KelpmoorSave.corrupt-20250314-092653.sav"));
    IFileManager::Get().MakeDirectory(*Target, true);

    Save->SaveFunds(5.f);
    EXPECT_EQ(ReadText(Primary()), Damaged) << "the only copy of the unreadable file must survive";
    EXPECT_FALSE(FPaths::FileExists(Backup()));

    // A batched save is refused the same way: no batch object, and each listener's own write is refused too.
    int32 Requests = 0;
    Save->OnSaveRequested.AddLambda([&] {
        ++Requests;
        EXPECT_EQ(Save->BatchSaveObject, nullptr);
        Save->SaveFunds(6.f);
    });
    FLogCapture Log;
    Save->SaveGameNow();
    EXPECT_EQ(Requests, 1);
    EXPECT_TRUE(Log.Contains(TEXT("batched save was refused")));
    EXPECT_EQ(ReadText(Primary()), Damaged);
    EXPECT_EQ(Save->LastSaveTime, FDateTime());
}

TEST_F(SaveSlots, NewCareerStartsWithoutAnOlderBackup)
{
    // First run, nothing on disk: the first write makes a primary of defaults plus the part, no backup.
    Save->SaveIntroFlag(true);
    ASSERT_TRUE(FPaths::FileExists(Primary()));
    EXPECT_FALSE(FPaths::FileExists(Backup()));
    bool bSeen = false;
    EXPECT_TRUE(Save->LoadIntroFlag(bSeen));
    EXPECT_TRUE(bSeen);

    // Only an older career's backup: the first write deletes it, read-only or not.
    IFileManager::Get().Delete(*Primary());
    WriteCareer(USorvoSaveSubsystem::BackupSlotName, 900.f);
    IFileManager::Get().SetReadOnly(*Backup(), true);
    Save->SaveFunds(5.f);
    EXPECT_FALSE(FPaths::FileExists(Backup()));
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::PrimarySlotName), 5.f);
}

TEST_F(SaveSlots, BackupRefreshesAtMostOnceAMinuteAndRetriesAFailedCopy)
{
    WriteCareer(USorvoSaveSubsystem::PrimarySlotName, 10.f);

    // The first clean write of a run always copies: the file about to be replaced becomes the backup.
    FPlatformTime::SetTestOverride(1000.0);
    Save->SaveFunds(11.f);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 10.f);

    FPlatformTime::SetTestOverride(1010.0);
    Save->SaveFunds(12.f);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 10.f) << "10 s later: throttled";

    FPlatformTime::SetTestOverride(1059.9);
    Save->SaveFunds(13.f);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 10.f);

    FPlatformTime::SetTestOverride(1060.0);
    Save->SaveFunds(14.f);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 13.f) << "60 s after the last copy";
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::PrimarySlotName), 14.f);

    // A copy that fails does not start the minute: the next clean write tries again.
    IFileManager::Get().Delete(*Backup());
    IFileManager::Get().MakeDirectory(*Backup(), true);
    FPlatformTime::SetTestOverride(1200.0);
    Save->SaveFunds(15.f);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::PrimarySlotName), 15.f) << "a failed backup does not stop the save";
    IFileManager::Get().DeleteDirectory(*Backup(), false, true);
    FPlatformTime::SetTestOverride(1201.0);
    Save->SaveFunds(16.f);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 15.f);
}

TEST_F(SaveSlots, FirstCleanWriteOfARunCopiesWhateverTheClockReads)
{
    // The monotonic clock can read under a minute (a machine just booted); the first copy is still due.
    // An existing backup is replaced even when it is read-only.
    WriteCareer(USorvoSaveSubsystem::PrimarySlotName, 10.f);
    WriteCareer(USorvoSaveSubsystem::BackupSlotName, 1.f);
    IFileManager::Get().SetReadOnly(*Backup(), true);

    FPlatformTime::SetTestOverride(5.0);
    Save->SaveFunds(11.f);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 10.f);

    FPlatformTime::SetTestOverride(30.0);
    Save->SaveFunds(12.f);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 10.f) << "the minute runs from the first copy";

    FPlatformTime::SetTestOverride(65.0);
    Save->SaveFunds(13.f);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 12.f);
}

TEST_F(SaveSlots, TheBackupIsReplacedWholeNeverRewrittenInPlace)
{
    // A copy over the old backup would write into the old file; the backup is written beside it and
    // renamed over it instead, as the primary is. A second name for the old backup's file shows which.
    WriteCareer(USorvoSaveSubsystem::PrimarySlotName, 10.f);
    WriteCareer(USorvoSaveSubsystem::BackupSlotName, 1.f);
    const FString Witness = FPaths::Combine(USorvoSaveSubsystem::GetSaveGamesDir(), TEXT("OldBackup.sav"));
    ASSERT_EQ(link(*Backup(), *Witness), 0);
    const FString OldBackup = ReadText(Witness);

    Save->SaveFunds(11.f);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 10.f);
    EXPECT_EQ(ReadText(Witness), OldBackup) << "the old backup's file was written over";
    TArray<FString> Files;
    IFileManager::Get().FindFiles(Files, *USorvoSaveSubsystem::GetSaveGamesDir(), nullptr);
    EXPECT_EQ(Files.FilterByPredicate([](const FString& F) { return F.Contains(TEXT(".tmp")); }).Num(), 0);
}
