// Wayfinding in the real game, headless: the dump, the town's layout audit and the assistance level from
// the console, and the route switched on in a game day from the console as from its key.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"

namespace
{
int CountOf(const std::string& Text, const std::string& Needle)
{
    int Count = 0;
    for (size_t At = Text.find(Needle); At != std::string::npos; At = Text.find(Needle, At + 1)) ++Count;
    return Count;
}

TEST(WayfindingExecutable, TheTownDumpsItsSignsPassesItsAuditAndSwitchesToFullNavigation)
{
    UseOwnSavedDir();
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE,
        TEXT("L_World -headless -Seconds=4 -ExecCmds=\"Wayfinding.Dump;Wayfinding.Audit;Wayfinding.Level 3;Wayfinding.Dump;"
             "Route.Toggle;Route.Status;Wayfinding.Dump\""),
        Saved);
    const std::string Output(*Run.Output);
    EXPECT_EQ(Run.ExitStatus, 0) << Output;
    std::smatch Match;
    ASSERT_TRUE(std::regex_search(Output, Match, std::regex("Wayfinding: level = DirectionalArrow, ([0-9]+) signs, ([0-9]+) target\\(s\\)")))
        << Output;
    // One sign for every placed bin at least (the drop-offs and bays have theirs too).
    FString Level;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Level, *FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Levels/L_World.level.json"))));
    const int PlacedBins = CountOf(std::string(*Level), "\"Class\": \"/Script/Kelpmoor.WasteBin\"");
    ASSERT_GT(PlacedBins, 0);
    EXPECT_GE(std::stoi(Match[1]), PlacedBins);
    EXPECT_NE(Output.find("Wayfinding audit: 0 problem(s) -- see the Output Log for details."), std::string::npos) << Output;
    EXPECT_EQ(CountOf(Output, "Wayfinding: level = FullNavigation, "), 2) << Output;
    ASSERT_TRUE(std::regex_search(Output, Match, std::regex("Route: on, ([0-9]+) stop\\(s\\), first: (.+), ([0-9]+) m"))) << Output;
    const int Stops = std::stoi(Match[1]);
    EXPECT_GE(Stops, 1);
    EXPECT_LE(Stops, 8);
    const std::string Line = "  -> " + Match[2].str() + " | Route stop 1 of " + std::to_string(Stops) + " - ";
    EXPECT_NE(Output.find(Line), std::string::npos) << Output;
}
} // namespace
