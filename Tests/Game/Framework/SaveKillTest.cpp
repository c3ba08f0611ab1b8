// The real game killed at random moments while it saves (it autosaves every few frames here): the
// career always loads from the primary or the backup, the backup is never torn, and the temp files the
// kills leave are gone once the game has started again.
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/SaveGame.h"
#include "Engine/Framework/SaveGameText.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Support/SanitizerBuild.h"
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Starts the game headless in the town; with one-second frames (the longest a frame may be) the
// two-minute autosave comes every 120 frames, a few milliseconds apart, so the game is often in the
// middle of a save.
pid_t SaveKillStartGame(const char* Frames)
{
    const pid_t Child = fork();
    if (Child == 0)
    {
        const int Null = open("/dev/null", O_RDWR);
        dup2(Null, STDIN_FILENO);
        dup2(Null, STDOUT_FILENO);
        dup2(Null, STDERR_FILENO);
        execl(KP_GAME_EXECUTABLE, "Kelpmoor", "L_World", "-headless", "-FixedDt=1", Frames, nullptr);
        _exit(127);
    }
    return Child;
}

// Whether the slot file holds a whole career (false when it is missing or torn).
bool SaveKillLoads(const FString& Path)
{
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, *Path)) return false;
    USaveGame* Loaded = FSaveGameText::Read(Text.Std(), Path);
    const bool bCareer = Cast<USorvoSaveGame>(Loaded) != nullptr;
    if (Loaded) Loaded->MarkAsGarbage();
    return bCareer;
}

int32 SaveKillTempFiles()
{
    TArray<FString> Files;
    IFileManager::Get().FindFiles(Files, *USorvoSaveSubsystem::GetSaveGamesDir(), nullptr);
    return Files.FilterByPredicate([](const FString& F) { return F.Contains(TEXT(".sav.tmp")); }).Num();
}
} // namespace

TEST(SaveUnderKill, TheCareerAlwaysLoadsAndNoTempFileOutlivesTheNextStart)
{
    const FString Primary = USorvoSaveSubsystem::GetPrimarySavePath();
    const FString Backup = USorvoSaveSubsystem::GetBackupSavePath();
    std::mt19937 Random(20);
    // The kills come within the first half second of a run (in this build's measure: the game starts
    // slower under the sanitizers, and a kill before its first save would prove nothing).
    std::uniform_int_distribution<int> DelayMs(int(KpTimeLimit(20)), int(KpTimeLimit(500)));

    int32 Kills = 0, KillsMidWrite = 0;
    pid_t LastKilled = 0;
    const auto Start = std::chrono::steady_clock::now();
    while (Kills < 40 && std::chrono::steady_clock::now() - Start < std::chrono::duration<double>(KpTimeLimit(20)))
    {
        const pid_t Game = SaveKillStartGame("-Frames=1000000");
        ASSERT_GT(Game, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(DelayMs(Random)));
        kill(Game, SIGKILL);
        int Status = 0;
        waitpid(Game, &Status, 0);
        ASSERT_TRUE(WIFSIGNALED(Status)) << "the game ended before it was killed";
        LastKilled = Game;
        ++Kills;
        KillsMidWrite += SaveKillTempFiles() > 0;

        if (FPaths::FileExists(Primary))
        {
            EXPECT_TRUE(SaveKillLoads(Primary) || SaveKillLoads(Backup)) << "kill " << Kills << ": no career loads";
        }
        if (FPaths::FileExists(Backup)) { EXPECT_TRUE(SaveKillLoads(Backup)) << "kill " << Kills << ": a torn backup"; }
    }
    RecordProperty("KillsMidWrite", KillsMidWrite);
    EXPECT_TRUE(FPaths::FileExists(Primary)) << "the game never saved";

    // One clean start: what the killed runs left behind goes, and the career still loads. (A kill
    // lands inside the few milliseconds of a write only now and then; one such leftover is always there.)
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"SaveGameClass\""),
                                              *FString::Printf("%s.tmp%d_0", *Primary, int(LastKilled))));
    const pid_t Game = SaveKillStartGame("-Frames=30");
    ASSERT_GT(Game, 0);
    int Status = 0;
    waitpid(Game, &Status, 0);
    ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    EXPECT_EQ(SaveKillTempFiles(), 0);
    EXPECT_TRUE(SaveKillLoads(Primary));
}
