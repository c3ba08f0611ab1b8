// The real game on the town: the bin rounds, the litter patches, and full bins drawing flies, as the
// developer commands show them.
#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"

#include <cstdio>
#include <array>
#include <regex>
#include <vector>
#include <string>

namespace {
// Runs the game with Arguments, its standard input fed by the shell command Feed, in a saved folder of its own.
std::string WasteExecutableRun(const TCHAR* SavedName, const TCHAR* Feed, const FString& Arguments)
{
    const FString Saved = FString::Printf(TEXT("build/TestSaved/%s"), SavedName);
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    const FString Command =
        FString::Printf(TEXT("%s | KP_SAVED_DIR=%s %s %s 2>&1"), Feed, *Saved, KP_GAME_EXECUTABLE, *Arguments);
    FILE* Pipe = popen(*Command, "r");
    if (!Pipe)
        return std::string();
    std::string Output;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe))
        Output += Buffer;
    EXPECT_EQ(pclose(Pipe), 0);
    return Output;
}

TEST(WasteExecutable, CollectionDaysPutTheRightBinsOutAndThePatchesAreCounted)
{
    const std::string Output =
        WasteExecutableRun(TEXT("WasteRounds"), TEXT("cat /dev/null"),
                           TEXT("L_World -headless -Seconds=2 -ExecCmds=\"Collection.Day wed;Collection.Status;"
                                "Collection.Day mon;Collection.Status;Litter.Status\""));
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
    const std::string Output =
        WasteExecutableRun(TEXT("WasteNeglect"), TEXT("(sleep 3; printf 'Neglect.Status\\nBin.TestEmpty\\nWaste.Dump\\n'; sleep 5)"),
                           TEXT("L_World -headless -RealTime -Seconds=7 -ExecCmds=\"Waste.Fill 100\""));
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
