// Save-game slots: a round trip, damaged files (numbers out of range included) that load as nothing and stay untouched, slot names that
// cannot leave the save folder, and a writer killed mid-save that leaves a whole file behind.
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/SaveGame.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <thread>

// Drives the save-slot calls of UGameplayStatics against real files and checks what ends up on
// disk as well as what is returned. MakeSave builds a filled save object, the slot calls write and
// read it, and SlotFile gives the path where a test reads or overwrites the raw text behind the
// slot's back. The tests share one folder on disk, so they use different slot names. The last two
// also fork, because a writer that dies halfway, or has died already, can only be shown with a
// real process.
class UFwTestSave : public USaveGame
{
    KP_CLASS(UFwTestSave, USaveGame)
public:
    int32 Coins = 0;
    // MakeSave leaves this and Hours at zero, which is the text that the out-of-range cases search
    // for and replace.
    float Experience = 0.f;
    double Hours = 0.0;
    FString Depot;
    TArray<int32> Routes;
};

// These names appear as keys in the saved text, and the damaged-file cases search for "Coins",
// "Experience" and "Hours" there. Rename one and its case stops changing the file, which that test
// reports as a failure.
KP_BEGIN_CLASS(UFwTestSave)
KP_PROPERTY(Coins, Editable)
KP_PROPERTY(Experience, Editable)
KP_PROPERTY(Hours, Editable)
KP_PROPERTY(Depot, Editable)
KP_PROPERTY(Routes, Editable)
KP_END_CLASS()

namespace
{
// Slot "FwDamaged" becomes SaveGames/FwDamaged.sav under the project's saved folder. This must
// match where the slot calls put their files, since the tests edit them through this path.
FString SlotFile(const FString& Slot)
{
    return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"), Slot + TEXT(".sav"));
}

// Every route holds the same value as Coins, so MakeSave(42, 3) gives Routes {42, 42, 42}. Coins
// and the route count together identify which save a loaded file came from.
UFwTestSave* MakeSave(int32 Coins, int32 RouteCount)
{
    UFwTestSave* Save = Cast<UFwTestSave>(UGameplayStatics::CreateSaveGameObject(UFwTestSave::StaticClass()));
    Save->Coins = Coins;
    Save->Depot = TEXT("Harbour Road");
    for (int32 i = 0; i < RouteCount; ++i) Save->Routes.Add(Coins);
    return Save;
}
} // namespace

TEST(FrameworkSaveGame, RoundTripExistAndDelete)
{
    const FString Slot = TEXT("FwRoundTrip");
    // An earlier run that stopped early may have left the slot behind, so clear it first. The
    // result is ignored because normally there is nothing to delete.
    UGameplayStatics::DeleteGameInSlot(Slot, 0);
    EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(Slot, 0));
    EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Slot, 0), nullptr);

    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeSave(42, 3), Slot, 0));
    EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(Slot, 0));
    UFwTestSave* Loaded = Cast<UFwTestSave>(UGameplayStatics::LoadGameFromSlot(Slot, 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Coins, 42);
    EXPECT_EQ(Loaded->Depot, "Harbour Road");
    EXPECT_EQ(Loaded->Routes, (TArray<int32>{42, 42, 42}));

    EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot(Slot, 0));
    EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(Slot, 0));
    // Deleting a slot that is already gone reports false, and so does saving a null object.
    EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(Slot, 0));
    EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(nullptr, Slot, 0));
}

TEST(FrameworkSaveGame, DamagedFilesLoadAsNothingAndStayUntouched)
{
    const FString Slot = TEXT("FwDamaged");
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeSave(7, 2), Slot, 0));
    FString Whole;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Whole, *SlotFile(Slot)));

    struct FCase
    {
        const char* Name;
        FString Content;
    };
    // Each Replace comes in two spellings, with and without a space after the colon, so the cases
    // don't depend on how the writer spaces its text. The numbers sit just outside the types: a
    // float ends near 3.4e38, so 1e39 overflows it though a double holds it; 1e999 is past a
    // double's 1.8e308; 1e-60 is below the smallest float, about 1.4e-45.
    const FCase Cases[] = {
        {"truncated", Whole.Left(Whole.Len() / 2)},
        {"garbage", FString(TEXT("\x01\x02not a save at all"))},
        {"empty", FString()},
        {"wrong field type", Whole.Replace(TEXT("\"Coins\":7"), TEXT("\"Coins\":\"seven\""))
                                 .Replace(TEXT("\"Coins\": 7"), TEXT("\"Coins\": \"seven\""))},
        {"unknown class", Whole.Replace(TEXT("FwTestSave"), TEXT("FwNoSuchSave"))},
        // Numbers a field cannot hold: a float past its range would be infinity, a double past its
        // own is infinity already, and a tiny non-zero float would read as zero.
        {"float out of range", Whole.Replace(TEXT("\"Experience\":0"), TEXT("\"Experience\":1e39"))
                                   .Replace(TEXT("\"Experience\": 0"), TEXT("\"Experience\": 1e39"))},
        {"double out of range", Whole.Replace(TEXT("\"Hours\":0"), TEXT("\"Hours\":1e999"))
                                    .Replace(TEXT("\"Hours\": 0"), TEXT("\"Hours\": 1e999"))},
        {"float underflow", Whole.Replace(TEXT("\"Experience\":0"), TEXT("\"Experience\":1e-60"))
                                .Replace(TEXT("\"Experience\": 0"), TEXT("\"Experience\": 1e-60"))},
    };
    for (const FCase& Case : Cases)
    {
        // A Replace that finds nothing returns the text unchanged. The load would then rightly
        // succeed, and the failure would point at the loader instead of at the case.
        ASSERT_NE(Case.Content.Std(), Whole.Std()) << Case.Name << ": the case changes nothing";
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Content, *SlotFile(Slot))) << Case.Name;
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Slot, 0), nullptr) << Case.Name;
        FString After;
        FFileHelper::LoadFileToString(After, *SlotFile(Slot));
        EXPECT_EQ(After.Std(), Case.Content.Std()) << Case.Name << ": a failed load must not touch the file";
    }
    UGameplayStatics::DeleteGameInSlot(Slot, 0);
}

TEST(FrameworkSaveGame, SlotNamesCannotLeaveTheSaveFolder)
{
    UFwTestSave* Save = MakeSave(1, 0);
    // Backslashes and a drive prefix are refused here too, although POSIX systems treat them as
    // ordinary characters in a name. The rule for slot names is thus the same on each platform.
    for (const char* Bad : {"", "..", "../Escape", "a/b", "a\\b", "..\\Escape", "C:Escape"})
    {
        EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(Save, Bad, 0)) << Bad;
        EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(Bad, 0)) << Bad;
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Bad, 0), nullptr) << Bad;
        EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(Bad, 0)) << Bad;
    }
    // This is where "../Escape" would land if it were simply joined to the SaveGames folder.
    EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Escape.sav"))));
}

TEST(FrameworkSaveGame, AWriterKilledMidSaveLeavesAWholeFile)
{
    const FString Slot = TEXT("FwInterrupted");
    // This small save is complete before the fork, so a child killed before finishing its first
    // write still leaves something to load.
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeSave(1, 10), Slot, 0));

    // A child process rewrites the slot with a large save over and over until it is killed, at a
    // moment we do not choose. Whatever the moment, the slot must load as one whole save.
    const pid_t Child = fork();
    // Stop here if fork failed: Child would be -1, and kill(-1, SIGKILL) signals every process
    // this user may signal.
    ASSERT_GE(Child, 0);
    if (Child == 0)
    {
        // The 200000 routes make each write long, so the kill is likely to fall inside one. The
        // loop never ends, which also keeps the child from returning into the test runner.
        UFwTestSave* Big = MakeSave(2, 200000);
        for (;;) UGameplayStatics::SaveGameToSlot(Big, Slot, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(Child, SIGKILL);
    int Status = 0;
    // Wait until the child is really gone, so nothing can change the slot while it is being
    // loaded.
    waitpid(Child, &Status, 0);

    UFwTestSave* Loaded = Cast<UFwTestSave>(UGameplayStatics::LoadGameFromSlot(Slot, 0));
    ASSERT_NE(Loaded, nullptr) << "the slot holds a whole save";
    // Coins and the route count must come from the same save. Coins 2 with fewer than 200000
    // routes would be a half-written file.
    EXPECT_TRUE((Loaded->Coins == 1 && Loaded->Routes.Num() == 10) || (Loaded->Coins == 2 && Loaded->Routes.Num() == 200000));
    UGameplayStatics::DeleteGameInSlot(Slot, 0);
}

TEST(FrameworkSaveGame, TempFilesOfDeadWritersGoWhenTheSaveFolderIsFirstUsed)
{
    // A killed run leaves "<slot>.sav.tmp<pid>_<n>" behind. The first use of the folder in a run removes
    // those of dead processes; a live process's temp file (it may be writing) and other files stay.
    const pid_t Dead = fork();
    ASSERT_GE(Dead, 0);
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // runner.
    if (Dead == 0) _exit(0);
    // Until it is reaped, a finished child still holds its process id and could pass for a live
    // one.
    waitpid(Dead, nullptr, 0);

    const FString Dir = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"));
    const FString DeadTemp = FPaths::Combine(Dir, FString::Printf("FwSwept.sav.tmp%d_7", int(Dead)));
    const FString OwnStale = FPaths::Combine(Dir, FString::Printf("FwSwept.sav.tmp%d_4000000000", int(getpid())));
    // The parent process serves as a writer that is certainly someone else and still running.
    const FString LiveTemp = FPaths::Combine(Dir, FString::Printf("FwSwept.sav.tmp%d_1", int(getppid())));
    // Near misses that must survive: a .tmp file that belongs to no slot, a name with "x" where
    // the process id should be, and a finished save.
    const FString Kept[] = {FPaths::Combine(Dir, TEXT("Notes.tmp")), FPaths::Combine(Dir, TEXT("FwSwept.sav.tmpx_1")),
                            FPaths::Combine(Dir, TEXT("FwSwept.sav"))};
    // Written with FFileHelper because a slot call here would already count as the folder's first
    // use.
    for (const FString& File : {DeadTemp, OwnStale, LiveTemp}) ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"Save"), *File));
    for (const FString& File : Kept) ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *File));

    // Asking about an unrelated slot is enough to start the sweep.
    EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("FwOther"), 0));
    EXPECT_FALSE(FPaths::FileExists(DeadTemp));
    EXPECT_FALSE(FPaths::FileExists(OwnStale)) << "this process's own id, but no write of it is going on";
    EXPECT_TRUE(FPaths::FileExists(LiveTemp));
    for (const FString& File : Kept) EXPECT_TRUE(FPaths::FileExists(File)) << *File;
    IFileManager::Get().Delete(*LiveTemp);
}
