// The contracts board in the game's window at 1280x720 and 1920x1080, as a player meets it: on a new game
// J shows the board with the van's line, offer cards with their fit badge, reward and ACCEPT and the details
// of the selected offer; Enter takes it, the header counts it and it moves to ACTIVE with its countdown;
// Escape closes the board, and the console's Contracts.Open opens and closes it as J does. From a career
// saved with a full waste-centre container, its card reads COLLECT NOW, CHOOSE DESTINATION opens the picker
// with its ranked rows and SELECT brings the board back with the job ready to hitch. Every frame checked is
// also laid out without clipped or overlapping texts, and the screenshot is read back as text. Skips
// without a display.
#include "Engine/Core/String.h"
#include "Engine/Framework/ActorIterator.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace {
struct FBoardSize
{
    int W, H;
};

class ContractsBoardWindowTest : public TWindowGameTest<::testing::TestWithParam<FBoardSize>>
{
protected:
    // The game in its window on L_World playing Script; returns what it printed.
    std::string Run(const std::string& Script, int& OutExitCode)
    {
        return PlayScript("Board.input.txt", Script,
                          FString::Printf(TEXT("L_World -ResX=%d -ResY=%d -FixedDt=0.0333333 -Frames=100000"), GetParam().W, GetParam().H),
                          OutExitCode, TEXT(" -KPReducedMotion"));
    }
};

bool BoardFound(const std::string& Output, const std::string& Text)
{
    return std::regex_search(Output, std::regex("InputScript: \"" + Text + "\" at "));
}

TEST_P(ContractsBoardWindowTest, JShowsTheBoardAndEnterTakesTheSelectedOffer)
{
    int Code = -1;
    // J two seconds in, once the town has placed the van (1.5 s in): the board is filled from the start.
    const std::string Output = Run("60 J\n"
                                   "74 find \"CONTRACTS\"\n74 find \"AVAILABLE\"\n74 find \"CONTAINER REMOVALS\"\n"
                                   "74 find \"YOUR VEHICLE: OLD TRANSIT VAN - CARRIES\"\n74 find \"ACCEPT\"\n"
                                   "74 find \"OK\"\n74 find \"£*\"\n74 find \"TIME LIMIT\"\n74 find \"ACCEPT CONTRACT\"\n"
                                   "75 exec UI.CheckLayout\n76 shot " + Shot("Board.png") + "\n"
                                   "80 Enter\n"
                                   "90 find \"Contract accepted.\"\n90 find \"1 / 3\"\n90 find \"TIME LEFT\"\n"
                                   "90 find \"ABANDON CONTRACT\"\n90 find \"None yet - accept one from Available.\"\n"
                                   "91 exec UI.CheckLayout\n"
                                   "100 Escape\n"
                                   "110 find \"CONTAINER REMOVALS\"\n110 find \"* mph\"\n"
                                   "115 exec Contracts.Open\n122 find \"CONTAINER REMOVALS\"\n"
                                   "125 exec Contracts.Open\n132 find \"CONTAINER REMOVALS\"\n140 exec quit\n",
                                   Code);
    ASSERT_EQ(Code, 0) << Output;
    const std::string Before = Output.substr(0, Output.find("\"Contract accepted.\""));
    for (const char* Text : {"CONTRACTS", "AVAILABLE", "CONTAINER REMOVALS", "YOUR VEHICLE: OLD TRANSIT VAN - CARRIES", "ACCEPT", "OK",
                             "£[0-9,]+", "TIME LIMIT", "ACCEPT CONTRACT"})
        EXPECT_TRUE(BoardFound(Before, Text)) << Text << "\n" << Output;
    for (const char* Text : {"Contract accepted.", "1 / 3", "TIME LEFT", "ABANDON CONTRACT"})
        EXPECT_TRUE(BoardFound(Output, Text)) << Text << "\n" << Output;
    // The taken contract left "None yet" behind: it stands under ACTIVE now.
    EXPECT_TRUE(std::regex_search(Output, std::regex("\"None yet - accept one from Available.\" is not on screen"))) << Output;
    // Closed, the board is gone and the HUD is back; the console's Contracts.Open opens it and closes it again.
    auto Count = [&Output](const std::string& Pattern) {
        const std::regex Re(Pattern);
        return std::distance(std::sregex_iterator(Output.begin(), Output.end(), Re), std::sregex_iterator());
    };
    EXPECT_EQ(Count("\"CONTAINER REMOVALS\" at "), 2) << Output;
    EXPECT_EQ(Count("\"CONTAINER REMOVALS\" is not on screen"), 2) << Output;
    EXPECT_TRUE(BoardFound(Output, "[0-9]+ mph")) << Output;
    const std::vector<std::string> Checks = Layouts(Output);
    ASSERT_EQ(Checks.size(), 2u) << Output;
    for (const std::string& Check : Checks)
        EXPECT_EQ(Check, "ContractsWidget ok");

    if (std::system("command -v tesseract >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tesseract-ocr is not installed";
    const std::string Seen = ReadScreenshotText(Shot("Board.png"));
    for (const char* Word : {"contracts", "available", "vehicle", "accept"})
        EXPECT_NE(Seen.find(Word), std::string::npos) << Word << "\n" << Seen;
}

TEST_P(ContractsBoardWindowTest, AFullContainerIsSentThroughThePicker)
{
    // A career saved with the waste centre's general-waste container full.
    {
        FPlayTest Game;
        ASSERT_NE(Game.OpenLevel(TEXT("L_World")), nullptr);
        Game.Step(2);
        AWasteDropOffPointBase* Bay = nullptr;
        for (TActorIterator<AWasteDropOffPointBase> It(Game.World()); It; ++It)
            if (It->GetName() == TEXT("WasteCentre_LT_DropOff_1"))
                Bay = *It;
        ASSERT_NE(Bay, nullptr);
        Bay->RestoreFill(Bay->MaximumCapacity, {{EWasteType::MixedWaste, Bay->MaximumCapacity, 0.f, 0.f}});
        ASSERT_NE(Game.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>()->FindJobBySourceBay(Bay), nullptr);
        Game.Step(2);
    } // the teardown saves the career

    int Code = -1;
    const std::string Output = Run("60 J\n74 find \"COLLECT NOW\"\n74 find \"CHOOSE DESTINATION\"\n"
                                   "75 exec UI.CheckLayout\n76 click \"CHOOSE DESTINATION\"\n"
                                   "86 find \"CHOOSE A DESTINATION\"\n86 find \"SELECT\"\n86 find \"£*\"\n"
                                   "87 exec UI.CheckLayout\n88 shot " + Shot("Picker.png") + "\n"
                                   "90 click \"SELECT\"\n"
                                   "100 find \"READY TO HITCH\"\n100 find \"Hitch it: drive to *, press F\"\n"
                                   "101 exec UI.CheckLayout\n110 Escape\n120 exec quit\n",
                                   Code);
    ASSERT_EQ(Code, 0) << Output;
    for (const char* Text : {"COLLECT NOW", "CHOOSE DESTINATION", "CHOOSE A DESTINATION", "SELECT", "£[0-9,]+", "READY TO HITCH",
                             "Hitch it: drive to .*, press F"})
        EXPECT_TRUE(BoardFound(Output, Text)) << Text << "\n" << Output;
    const std::vector<std::string> Checks = Layouts(Output);
    ASSERT_EQ(Checks.size(), 3u) << Output;
    EXPECT_EQ(Checks[0], "ContractsWidget ok");
    EXPECT_EQ(Checks[1], "HaulageDestinationWidget ok");
    EXPECT_EQ(Checks[2], "ContractsWidget ok");

    if (std::system("command -v tesseract >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tesseract-ocr is not installed";
    const std::string Seen = ReadScreenshotText(Shot("Picker.png"));
    for (const char* Word : {"destination", "back"})
        EXPECT_NE(Seen.find(Word), std::string::npos) << Word << "\n" << Seen;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ContractsBoardWindowTest, ::testing::Values(FBoardSize{1280, 720}, FBoardSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<FBoardSize>& Info) {
                             return std::to_string(Info.param.W) + "x" + std::to_string(Info.param.H);
                         });
} // namespace
