// The contracts board in the real game, headless (where no screen holds the clock): J opens it, Enter takes
// the selected offer, and while the board stays open the running contract's countdown goes down where it
// stands on its card and in the details, with the rest of the board as it was drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <utility>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/NewGameIntroConfig.h"

namespace {
// Every "MM:SS" the run's finds saw in Part, by where it was drawn.
std::map<std::pair<int, int>, int> ContractsCountdowns(const std::string& Part)
{
    std::map<std::pair<int, int>, int> Seen;
    const std::regex Drawn("InputScript: \"([0-9]{2}):([0-9]{2})\" at ([0-9]+) ([0-9]+) ");
    for (std::sregex_iterator It(Part.begin(), Part.end(), Drawn), End; It != End; ++It)
        Seen[{std::stoi((*It)[3]), std::stoi((*It)[4])}] = std::stoi((*It)[1]) * 60 + std::stoi((*It)[2]);
    return Seen;
}

TEST(ContractsBoardExecutable, TheTakenContractsTimeCountsDownInPlaceWhileTheBoardIsOpen)
{
    UseOwnSavedDir();
    // At a fixed 30 frames a second, so that the 180 frames between the looks are 6 s of play.
    const FString Saved(std::getenv("KP_SAVED_DIR"));
    SkipNewGameIntroIn(Saved);
    const FString Script = FPaths::Combine(Saved, TEXT("Input.txt"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("100 J\n110 Enter\n120 find \"Contract accepted: *\"\n"
                                                           "125 find \"*:*\"\n300 exec Wayfinding.Dump\n"
                                                           "305 find \"*:*\"\n")),
                                              *Script));
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -FixedDt=0.0333333 -Frames=320 -InputScript=%s"), *Script), Saved,
        false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    const std::string Output(*Run.Output);
    ASSERT_NE(Output.find("\"Contract accepted: "), std::string::npos) << Output;
    // The dump between the two looks parts them.
    const size_t Split = Output.find("Wayfinding: level = ");
    ASSERT_NE(Split, std::string::npos) << Output;
    const std::string Early = Output.substr(0, Split), Late = Output.substr(Split);
    std::smatch First, Second;
    const std::regex Details("\"TIME LEFT ([0-9]{2}):([0-9]{2})\" at ([0-9]+) ([0-9]+) ");
    ASSERT_TRUE(std::regex_search(Early, First, Details)) << Output;
    ASSERT_TRUE(std::regex_search(Late, Second, Details)) << Output;
    const int Before = std::stoi(First[1]) * 60 + std::stoi(First[2]);
    const int Later = std::stoi(Second[1]) * 60 + std::stoi(Second[2]);
    EXPECT_LT(Later, Before) << "the details count down";
    EXPECT_GE(Later, Before - 8);
    EXPECT_EQ(First[3], Second[3]);
    EXPECT_EQ(First[4], Second[4]) << "in the same place";

    // On the card too: the same countdown, lower, at the same spot; the offers' time limits stay as they were.
    const std::map<std::pair<int, int>, int> Start = ContractsCountdowns(Early);
    const std::map<std::pair<int, int>, int> End = ContractsCountdowns(Late);
    int Moved = 0, Kept = 0;
    for (const auto& [Where, Seconds] : Start)
    {
        const auto Now = End.find(Where);
        if (Now == End.end()) continue;
        if (Seconds == Before && Now->second == Later) ++Moved;
        else if (Now->second == Seconds) ++Kept;
    }
    EXPECT_EQ(Moved, 2) << "the running card's countdown and the details' own\n" << Output;
    EXPECT_GE(Kept, 1) << "the offers' limits\n" << Output;
}
} // namespace
