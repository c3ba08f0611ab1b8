// Batched saves, the autosave clock, the teardown save, shutting down mid-batch, a failed slot write,
// and the co-op rule that nothing touches the local slots.
#include "Engine/Core/Logging.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "SaveTestFixture.h"

class SaveBatch : public SaveTestBase
{
protected:
    int32 Requests = 0;
    // Adds one more listener per call, so a test should call it once or each request is counted
    // several times. The listener writes nothing, so on its own it leaves a batch empty.
    void CountRequests()
    {
        Save->OnSaveRequested.AddLambda([this] { ++Requests; });
    }
};

TEST_F(SaveBatch, EveryPartLandsInTheBatchAndTheFileChangesOnce)
{
    WriteCareer(USorvoSaveSubsystem::PrimarySlotName, 10.f, 1);
    const FString Before = ReadText(Primary());
    bool bNested = false;
    int32 Calls = 0;

    // Within the batch SaveFunds changes the pending save object and not the file: LoadFunds
    // already answers 50 while the file on disk still reads as it did before.
    Save->OnSaveRequested.AddLambda([&] {
        ++Calls;
        Save->SaveFunds(50.f);
        float Funds = 0.f;
        EXPECT_TRUE(Save->LoadFunds(Funds));
        EXPECT_EQ(Funds, 50.f) << "a load during a batch sees the pending write";
        EXPECT_EQ(ReadText(Primary()), Before);
    });
    Save->OnSaveRequested.AddLambda([&] {
        Save->SaveNightHorn(9);
        // A part without its own save method goes through ModifySave, which edits the same pending
        // object and so lands in the same commit.
        Save->ModifySave(TEXT("lucky find count"), [](USorvoSaveGame* S) { S->LuckyFindItemsSinceLastFind = 4; });
        if (!bNested)
        {
            // A listener that asks for a save itself: broadcast again, but no second batch or commit.
            bNested = true;
            // Setting bNested before this call stops endless recursion. The file check after it
            // shows that the inner call returned without committing.
            Save->SaveGameNow();
        }
        EXPECT_EQ(ReadText(Primary()), Before);
    });

    // Starts well above zero, so that the reset to 0 at the end is visible.
    Save->AutosaveAccumulator = 90.f;
    Save->SaveGameNow();

    // The outer broadcast runs the first listener once, and the nested one started by the second
    // listener runs it again: 1 + 1 = 2.
    EXPECT_EQ(Calls, 2);
    // Loaded straight from the slot, so the values come from the file and not from an object the
    // save subsystem still holds.
    const USorvoSaveGame* Written =
        Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(USorvoSaveSubsystem::PrimarySlotName, 0));
    ASSERT_NE(Written, nullptr);
    EXPECT_EQ(Written->PlayerFunds, 50.f);
    EXPECT_EQ(Written->NightHornHonks, 9);
    EXPECT_EQ(Written->LuckyFindItemsSinceLastFind, 4);
    EXPECT_EQ(Save->BatchSaveObject, nullptr);
    EXPECT_EQ(Save->BatchDepth, 0);
    EXPECT_EQ(Save->AutosaveAccumulator, 0.f);
    // The comparison is exact to the second, so it depends on save times being stamped from a
    // fixed clock.
    EXPECT_EQ(Save->LastSaveTime, FDateTime(2025, 3, 14, 9, 26, 53));
}

TEST_F(SaveBatch, BatchThatNobodyWroteToLeavesTheFilesAlone)
{
    // Listeners registered by other systems would write their parts and make the batch count as
    // written to.
    Save->OnSaveRequested.Clear(); // only this test's listener
    CountRequests();

    // No career yet: nothing is created, and an older career's backup is not removed by a non-write.
    WriteCareer(USorvoSaveSubsystem::BackupSlotName, 3.f);
    Save->SaveGameNow();
    // The request still goes out; what is skipped is the commit.
    EXPECT_EQ(Requests, 1);
    EXPECT_FALSE(FPaths::FileExists(Primary()));
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 3.f);

    // The primary holds 10 and the backup 3, so a commit that refreshed the backup would show as a
    // changed amount.
    WriteCareer(USorvoSaveSubsystem::PrimarySlotName, 10.f);
    const FString Before = ReadText(Primary());
    Save->SaveGameNow();
    EXPECT_EQ(ReadText(Primary()), Before);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::BackupSlotName), 3.f) << "no commit, no backup refresh";
}

TEST_F(SaveBatch, FailedSlotWriteIsReportedAndNotStampedAsASave)
{
    Save->OnSaveRequested.AddLambda([this] { Save->SaveFunds(8.f); });
    // A file where the SaveGames folder should be makes every slot write fail.
    const FString Folder = USorvoSaveSubsystem::GetSaveGamesDir();
    IFileManager::Get().DeleteDirectory(*Folder, false, true);
    WriteText(Folder, TEXT("in the way"));

    FLogCapture Log;
    Save->SaveGameNow();
    // A default time means that no save has been stamped yet.
    EXPECT_EQ(Save->LastSaveTime, FDateTime());
    EXPECT_TRUE(Log.Contains(TEXT("batched save could not be written")));
    EXPECT_EQ(Save->AutosaveAccumulator, 0.f) << "retried at the next autosave, not every frame";

    // The blocking file has to go first, because a folder of the same name cannot be made while it
    // is there. The listener is still registered, so the next request writes 8 again and this time
    // reaches the slot.
    IFileManager::Get().Delete(*Folder);
    IFileManager::Get().MakeDirectory(*Folder, true);
    Save->SaveGameNow();
    EXPECT_EQ(Save->LastSaveTime, FDateTime(2025, 3, 14, 9, 26, 53));
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::PrimarySlotName), 8.f);
}

TEST_F(SaveBatch, AutosaveCountsOnlyUnpausedPlay)
{
    CountRequests();
    // With a step of one second, Step(n) stands for n seconds of play.
    Play->FixedDt = 1.f;

    Play->World()->SetPaused(true);
    Play->Step(600);
    EXPECT_EQ(Requests, 0) << "ten minutes paused";

    Play->World()->SetPaused(false);
    // 119 seconds stay below the two-minute limit and two more take it to 121. Stopping a second
    // short and going a second past keeps the test independent of the exact step on which the
    // limit is reached. The accumulator below 2 shows that counting started over after the save.
    Play->Step(119);
    EXPECT_EQ(Requests, 0);
    Play->Step(2);
    EXPECT_EQ(Requests, 1);
    EXPECT_LT(Save->AutosaveAccumulator, 2.f);
}

TEST_F(SaveBatch, MainMenuNeitherSavesNorCountsAndLeavingItDoesNotSave)
{
    const FString MenuName = TEXT("L_MainMenu");
    UWorld::RegisterBuiltLevel(MenuName, [](UWorld&) {});
    // Opened before CountRequests, since leaving the fixture's gameplay level may itself request a
    // save that must not be counted.
    Play->OpenLevel(MenuName);
    CountRequests();

    Save->AutosaveAccumulator = 50.f;
    Save->SaveGameNow();
    Play->FixedDt = 1.f;
    // Starting at 50, a running clock would reach 120 after 70 of these 200 seconds.
    Play->Step(200);
    EXPECT_EQ(Requests, 0);
    EXPECT_EQ(Save->AutosaveAccumulator, 50.f);

    // Leaving the menu saves nothing; leaving a gameplay level saves once.
    Play->OpenBuiltLevel([](UWorld&) {}, TEXT("SaveTestHarbour"));
    EXPECT_EQ(Requests, 0);
    Play->OpenBuiltLevel([](UWorld&) {}, TEXT("SaveTestQuarry"));
    EXPECT_EQ(Requests, 1);
    // The level registration is static and would outlast this test.
    UWorld::UnregisterBuiltLevel(MenuName);
}

TEST_F(SaveBatch, ShuttingDownWithABatchOpenCommitsIt)
{
    Save->OnSaveRequested.AddLambda([this] {
        Save->SaveFunds(5.f);
        // Deinitialize is called from inside the broadcast, while SaveGameNow is still on the
        // stack. The depth check limits this to an open batch, so a request arriving outside one
        // does not shut down again.
        if (Save->BatchDepth > 0)
            Save->Deinitialize();
    });
    FLogCapture Log;
    Save->SaveGameNow();
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::PrimarySlotName), 5.f);
    EXPECT_FALSE(Log.Contains(TEXT("refused"))) << "the batch was committed by the shutdown, not refused";
    EXPECT_EQ(Log.Count(ELogVerbosity::Error), 0);
    // When the interrupted SaveGameNow resumes, its batch is already closed. The depth must end at
    // exactly 0 and not be counted down a second time.
    EXPECT_EQ(Save->BatchDepth, 0);
    EXPECT_EQ(Save->BatchSaveObject, nullptr);
}

// Adds nothing to the base; it gives the tests about blocked saving a suite name of their own.
class SaveBlocked : public SaveTestBase
{
};

TEST_F(SaveBlocked, CoopWorldsNeitherReadNorWriteTheSlots)
{
    const ENetMode Modes[] = {NM_ListenServer, NM_Client, NM_DedicatedServer};
    for (const ENetMode Mode : Modes)
    {
        SCOPED_TRACE(int32(Mode));
        // A damaged primary and a good backup: any write would copy the primary aside, any load read the backup.
        WriteText(Primary(), TEXT("damaged"));
        WriteCareer(USorvoSaveSubsystem::BackupSlotName, 20.f);
        const FString BackupBefore = ReadText(Backup());
        int32 Requests = 0;
        // The listener refers to the counter of this loop pass, so it is removed by its handle
        // before the pass ends.
        const FDelegateHandle Handle = Save->OnSaveRequested.AddLambda([&] { ++Requests; });

        Play->World()->SetNetMode(Mode);
        EXPECT_TRUE(Save->IsSavingBlocked());
        float Funds = -1.f;
        EXPECT_FALSE(Save->LoadFunds(Funds));
        EXPECT_EQ(Save->LoadSaveGameObject(), nullptr);
        Save->SaveFunds(1.f);
        Save->SaveGameNow();
        // Both start as true, so the call has to set them to false itself even though it returns
        // null.
        bool bExisted = true, bClean = true;
        EXPECT_EQ(Save->PrepareSaveObject(TEXT("test"), bExisted, bClean), nullptr);
        EXPECT_FALSE(bExisted || bClean);
        // A valid, newly made object rules out a missing argument as the reason for the refusal.
        USorvoSaveGame* Fresh =
            Cast<USorvoSaveGame>(UGameplayStatics::CreateSaveGameObject(USorvoSaveGame::StaticClass()));
        EXPECT_FALSE(Save->CommitSave(Fresh, TEXT("test"), false, false));

        EXPECT_EQ(Requests, 0) << "no batch is opened";
        EXPECT_EQ(ReadText(Primary()), "damaged");
        EXPECT_EQ(ReadText(Backup()), BackupBefore);
        EXPECT_TRUE(CorruptCopies().IsEmpty());
        EXPECT_EQ(Save->LastSaveTime, FDateTime());

        Play->World()->SetNetMode(NM_Standalone);
        Save->OnSaveRequested.Remove(Handle);
    }
    // Blocking by net mode ends when the world is standalone again, unlike the block that stays
    // after hosting a session.
    EXPECT_FALSE(Save->IsSavingBlocked());
}

TEST_F(SaveBlocked, InASessionTheIntroFlagAloneGoesIntoThisMachinesOwnSave)
{
    WriteCareer(USorvoSaveSubsystem::PrimarySlotName, 20.f, 3);
    WriteCareer(USorvoSaveSubsystem::BackupSlotName, 10.f);
    const FString BackupBefore = ReadText(Backup());
    Play->World()->SetNetMode(NM_Client);
    ASSERT_TRUE(Save->IsSavingBlocked());
    // Dropped because of the block, so the primary must still hold 20 and not 1 afterwards.
    Save->SaveFunds(1.f);
    Save->SaveIntroFlag(true);
    // Loads are refused in a session as well, so the world has to be standalone before the flag
    // can be read back.
    Play->World()->SetNetMode(NM_Standalone);
    bool bSeen = false;
    EXPECT_TRUE(Save->LoadIntroFlag(bSeen));
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::PrimarySlotName), 20.f) << "the rest of the career is as it was";
    EXPECT_EQ(ReadText(Backup()), BackupBefore);

    // A machine without a career save gets none: a career started later pays its starting money.
    IFileManager::Get().Delete(*Primary());
    // The same call as before, now without a primary file: the flag may be added to a career but
    // must not create one.
    Play->World()->SetNetMode(NM_Client);
    Save->SaveIntroFlag(true);
    Play->World()->SetNetMode(NM_Standalone);
    EXPECT_FALSE(FPaths::FileExists(Primary()));
}

TEST_F(SaveBlocked, HostingSavesTheSoloCareerFirstThenBlocksForTheRestOfTheRun)
{
    UKPCoopClientSubsystem* Coop = Play->GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    ASSERT_NE(Coop, nullptr);
    int32 Requests = 0;
    Save->OnSaveRequested.AddLambda([&] {
        ++Requests;
        Save->SaveFunds(70.f);
    });

    FString Error;
    ASSERT_TRUE(Coop->HostListenSession(FKPHostOptions(), Error)) << *Error;
    // The one request is made during the hosting call and its 70 reaches the file, so the solo
    // career is stored before the block takes hold.
    EXPECT_EQ(Requests, 1);
    EXPECT_EQ(FundsIn(USorvoSaveSubsystem::PrimarySlotName), 70.f);

    // Still a standalone world, but this process has been in a session: the career stays as it was.
    EXPECT_TRUE(Save->IsSavingBlocked());
    const FString Before = ReadText(Primary());
    float Funds = 0.f;
    EXPECT_FALSE(Save->LoadFunds(Funds));
    Save->SaveFunds(1.f);
    Save->SaveGameNow();
    // Leaving a gameplay level normally requests a save. Requests staying at 1 shows that the
    // block covers this path too.
    Play->OpenBuiltLevel([](UWorld&) {}, TEXT("SaveTestDocks"));
    EXPECT_EQ(Requests, 1);
    EXPECT_EQ(ReadText(Primary()), Before);
}
