#pragma once
// A game instance with a gameplay world, its save subsystem, and a Saved folder of the test's own
// (tests run in parallel processes). The monotonic clock and local time are pinned.
#include "Engine/Core/DateTime.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Support/PlayTest.h"
#include <cstdlib>
#include <gtest/gtest.h>

class SaveTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const FString BaseDir = [] {
            const FString FromEnv = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
            return FromEnv.IsEmpty() ? FString(TEXT("build/TestSaved")) : FromEnv;
        }();
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        UseSavedDir(FPaths::Combine(BaseDir, FString::Printf("Save_%s_%s", Info->test_suite_name(), Info->name())));
        FPlatformTime::SetTestOverride(1000.0);
        FDateTime::SetTestNow(FDateTime(2025, 3, 14, 9, 26, 53));

        Play = MakeUnique<FPlayTest>();
        Play->OpenBuiltLevel([](UWorld&) {}, TEXT("SaveTestTown"));
        Save = Play->GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
        ASSERT_NE(Save, nullptr);
    }

    void TearDown() override
    {
        // The teardown save would call this test's listeners after their captures are gone.
        if (Save)
            Save->OnSaveRequested.Clear();
        Play.reset();
        FPlatformTime::ClearTestOverride();
        FDateTime::SetTestNow({});
    }

    // A fresh, empty Saved folder.
    void UseSavedDir(const FString& Dir)
    {
        SavedDir = Dir;
        IFileManager::Get().DeleteDirectory(*Dir, false, true);
        IFileManager::Get().MakeDirectory(*FPaths::Combine(Dir, TEXT("SaveGames")), true);
        setenv("KP_SAVED_DIR", *Dir, 1);
    }

    static FString Primary() { return USorvoSaveSubsystem::GetPrimarySavePath(); }
    static FString Backup() { return USorvoSaveSubsystem::GetBackupSavePath(); }

    // Writes a career file for a slot straight through the engine.
    static void WriteCareer(const TCHAR* Slot, float Funds, int32 Honks = 0)
    {
        USorvoSaveGame* Game =
            Cast<USorvoSaveGame>(UGameplayStatics::CreateSaveGameObject(USorvoSaveGame::StaticClass()));
        Game->PlayerFunds = Funds;
        Game->NightHornHonks = Honks;
        ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Game, Slot, 0));
        Game->MarkAsGarbage();
    }

    static void WriteText(const FString& Path, const FString& Text)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path));
    }

    static FString ReadText(const FString& Path)
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, *Path);
        return Text;
    }

    // Funds stored in a slot file, or -1 when it does not load.
    static float FundsIn(const TCHAR* Slot)
    {
        const USorvoSaveGame* Game = Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(Slot, 0));
        return Game ? Game->PlayerFunds : -1.f;
    }

    static TArray<FString> CorruptCopies()
    {
        TArray<FString> Files;
        IFileManager::Get().FindFiles(Files, *USorvoSaveSubsystem::GetSaveGamesDir(), TEXT("sav"));
        return Files.FilterByPredicate([](const FString& F) { return F.Contains(TEXT(".corrupt-")); });
    }

    FString SavedDir;
    TUniquePtr<FPlayTest> Play;
    USorvoSaveSubsystem* Save = nullptr;
};
