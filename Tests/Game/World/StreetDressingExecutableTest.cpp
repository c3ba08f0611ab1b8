// The real game on the town: the fences round the houses and the roadworks along the kerbs, asked for
// and cleared from the console, come out the same at every start.
#include <gtest/gtest.h>

#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/String.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/PrintFString.h"

#include <regex>
#include <string>
#include <vector>

namespace {
// The four counts of one fence report, in the order in which the game prints them.
struct FFenceStatus
{
    int Fenced, Houses, Panels, LeftOut;
};

// Collects one entry per report in printing order, which lets the test tell by index which command
// wrote it. Text that does not match the wording exactly is passed over, so a changed message
// shows up as too few entries.
std::vector<FFenceStatus> FenceStatusLines(const std::string& Output)
{
    std::vector<FFenceStatus> Lines;
    const std::regex Pattern(R"(House fences: (\d+)/(\d+) houses fenced, (\d+) panels, (\d+) left out)");
    for (auto It = std::sregex_iterator(Output.begin(), Output.end(), Pattern); It != std::sregex_iterator(); ++It)
        Lines.push_back({std::stoi((*It)[1]), std::stoi((*It)[2]), std::stoi((*It)[3]), std::stoi((*It)[4])});
    return Lines;
}

std::vector<int> PropsPlacedLines(const std::string& Output)
{
    std::vector<int> Placed;
    const std::regex Pattern(R"(Street props: (\d+) placed)");
    for (auto It = std::sregex_iterator(Output.begin(), Output.end(), Pattern); It != std::sregex_iterator(); ++It)
        Placed.push_back(std::stoi((*It)[1]));
    return Placed;
}

TEST(StreetDressingExecutable, FencesAndRoadworksAreLaidClearedAndTheSameEveryStart)
{
    std::vector<FFenceStatus> Runs[2];
    std::vector<int> Props[2];
    for (int Run = 0; Run < 2; ++Run)
    {
        UseOwnSavedDir();
        // Read after UseOwnSavedDir, so the game process is handed this run's directory and the
        // second start does not build on the first one's saves.
        const FString Saved = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
        // The commands run in order and yield three fence reports: index 0 from the rebuild, 1
        // from the status after it, and 2 from the status after clearing.
        const FGameRun Game = RunGameProcess(
            KP_GAME_EXECUTABLE,
            TEXT("L_World -headless -Seconds=3 "
                 "-ExecCmds=\"Fences.Rebuild;Props.Respawn;Fences.Status;Fences.Clear;Fences.Status\""),
            Saved);
        ASSERT_EQ(Game.ExitStatus, 0) << *Game.Output;
        EXPECT_FALSE(Game.Output.Contains(TEXT("not available yet"))) << *Game.Output;
        const std::string Output(*Game.Output);
        Runs[Run] = FenceStatusLines(Output);
        Props[Run] = PropsPlacedLines(Output);
        // Must stop the test here, since the entries 0 to 2 are indexed below.
        ASSERT_GE(Runs[Run].size(), 3u) << Output;
        ASSERT_FALSE(Props[Run].empty()) << Output;

        // Rebuild and the status after it agree; the town's houses are mostly fenced.
        const FFenceStatus& Built = Runs[Run][0];
        EXPECT_EQ(Built.Fenced, Runs[Run][1].Fenced);
        EXPECT_EQ(Built.Panels, Runs[Run][1].Panels);
        EXPECT_EQ(Built.LeftOut, Runs[Run][1].LeftOut);
        EXPECT_GE(Built.Houses, 10);
        // At least half the houses, written without division; ten houses need five fenced, and
        // those need 20 panels or more.
        EXPECT_GE(Built.Fenced * 2, Built.Houses);
        EXPECT_GE(Built.Panels, 4 * Built.Fenced);
        const FFenceStatus& Cleared = Runs[Run][2];
        // The pattern matches digits only, so no count is negative and a sum of 0 means that all
        // four are 0.
        EXPECT_EQ(Cleared.Fenced + Cleared.Houses + Cleared.Panels + Cleared.LeftOut, 0);
        EXPECT_GE(Props[Run][0], 5);
    }
    // The first report of each run is compared, so the layout must not depend on anything that
    // differs between two starts.
    EXPECT_EQ(Runs[0][0].Fenced, Runs[1][0].Fenced);
    EXPECT_EQ(Runs[0][0].Houses, Runs[1][0].Houses);
    EXPECT_EQ(Runs[0][0].Panels, Runs[1][0].Panels);
    EXPECT_EQ(Runs[0][0].LeftOut, Runs[1][0].LeftOut);
    EXPECT_EQ(Props[0][0], Props[1][0]);
}
} // namespace
