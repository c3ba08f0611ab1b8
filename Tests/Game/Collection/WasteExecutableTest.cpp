// The real game on the town: the bin rounds, the litter patches, and full bins drawing flies, as the
// developer commands show them.
#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include "Support/GameProcess.h"
#include "Support/SteeredGame.h"

#include <array>
#include <regex>
#include <vector>
#include <string>

namespace {
// A saved folder of its own, emptied.
FString WasteExecutableSaved(const TCHAR* SavedName)
{
    const FString Saved = FString::Printf(TEXT("build/TestSaved/%s"), SavedName);
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    return Saved;
}

TEST(WasteExecutable, CollectionDaysPutTheRightBinsOutAndThePatchesAreCounted)
{
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE,
                                        TEXT("L_World -headless -Seconds=2 -ExecCmds=\"Collection.Day wed;Collection.Status;"
                                             "Collection.Day mon;Collection.Status;Litter.Status\""),
                                        WasteExecutableSaved(TEXT("WasteRounds")), false);
    EXPECT_EQ(Run.ExitStatus, 0);
    const std::string Output = Run.Output.Std();
    EXPECT_EQ(Output.find("not available yet"), std::string::npos) << Output;
    EXPECT_NE(Output.find("Collection day: Wednesday (forced): Green Waste"), std::string::npos) << Output;
    EXPECT_NE(Output.find("Collection day: Monday (forced): Mixed Waste, Food Waste"), std::string::npos) << Output;
    // Two bins a house: on Wednesday they are away (no house has green waste), on Monday the mixed ones are out.
    std::smatch Match;
    const std::regex House("  House: (\\d+) properties, (\\d+) bins out, (\\d+) put away");
    std::vector<std::array<int, 3>> Lines;
    for (std::sregex_iterator It(Output.begin(), Output.end(), House), End; It != End; ++It)
        Lines.push_back({std::stoi((*It)[1]), std::stoi((*It)[2]), std::stoi((*It)[3])});
    ASSERT_EQ(Lines.size(), 4u) << Output;
    const auto& Wednesday = Lines[0];
    const auto& Monday = Lines[2];
    EXPECT_GT(Wednesday[0], 0);
    EXPECT_EQ(Wednesday[1] + Wednesday[2], 2 * Wednesday[0]);
    EXPECT_GT(Wednesday[2], Monday[2]);
    EXPECT_GE(Monday[1], Monday[0]);
    EXPECT_TRUE(std::regex_search(Output, Match, std::regex("Litter.Status: 0/(\\d+) patches cleared \\(")) && std::stoi(Match[1]) > 0)
        << Output;
}

TEST(WasteExecutable, FullBinsDrawFliesAndTheDumpListsEveryLocation)
{
    // Every bin full from the start; three seconds of game time on, the flies and the locations' dirt have
    // had their updates.
    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, {"L_World", "-headless", "-Frames=100000", "-ExecCmds=Waste.Fill 100"},
                           *WasteExecutableSaved(TEXT("WasteNeglect"))));
    Game.Step(180);
    ASSERT_TRUE(Game.Exec("Neglect.Status", "Neglect: ")) << Game.GetOutput();
    Game.Step(1, {"exec Bin.TestEmpty"});
    ASSERT_TRUE(Game.Exec("Waste.Dump", "Waste areas: ")) << Game.GetOutput();
    Game.Step(2, {"exec quit"});
    EXPECT_TRUE(Game.Finish(60.0)) << Game.GetOutput();
    EXPECT_EQ(Game.GetExitCode(), 0) << Game.GetOutput();
    const std::string Output = Game.GetOutput();
    EXPECT_NE(Output.find("Neglect: "), std::string::npos) << Output;
    // A full location that cannot grow: 0.5 for the full bin and 0.25 for the overflow.
    EXPECT_NE(Output.find("within 100 m, worst 0.75"), std::string::npos) << Output;
    std::smatch Match;
    ASSERT_TRUE(std::regex_search(Output, Match, std::regex("Waste areas: (\\d+) location\\(s\\), game hour 8\\.0 \\(day 1\\)"))) << Output;
    const int Locations = std::stoi(Match[1]);
    EXPECT_GT(Locations, 0);
    const std::regex Line(" \\[(\\w+)\\] bins 1/\\d+ fill (\\d+)/(\\d+) kg \\| litter \\d+ \\| dirt ([0-9.]+) rep");
    int Lines = 0, Empty = 0, FullWithDirt = 0;
    for (std::sregex_iterator It(Output.begin(), Output.end(), Line), End; It != End; ++It)
    {
        ++Lines;
        if ((*It)[2] != (*It)[3])
            ++Empty;
        else if ((*It)[4] == "2.0")
            ++FullWithDirt;
    }
    EXPECT_EQ(Lines, Locations);
    EXPECT_EQ(Empty, 1) << Output;
    EXPECT_GT(FullWithDirt, 0);
}
} // namespace
