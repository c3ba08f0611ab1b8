// The wayfinding card and markers in the game's window at 1280x720 and 1920x1080, on a new game: F5 turns
// the card on the right edge to the collection route's first stop ("COLLECTION ROUTE · NEXT STOP", the
// stop's title, "Route stop 1 of <n> - ..." and its distance, with "NEARLY THERE" when the stop is near),
// laid out whole and clear of every other HUD panel; "Wayfinding.Level 0" hides it, "Wayfinding.Level 1" shows diamonds with three-line labels and no
// card. The screenshots are read back as text. Skips without a display.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Support/NewGameIntroConfig.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {
struct FWayfindingSize
{
    int W, H;
};

// Saved: a folder of its own per size, emptied first.
class WayfindingWindowTest : public TWindowGameTest<::testing::TestWithParam<FWayfindingSize>>
{
protected:
    void SetUp() override
    {
        if (!WindowTestDisplayOpens())
            GTEST_SKIP() << "no display can be opened";
        Saved = FString::Printf(TEXT("%s/Wayfinding%d"), std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp",
                                GetParam().W);
        IFileManager::Get().DeleteDirectory(*Saved, false, true);
        IFileManager::Get().MakeDirectory(*Saved, true);
        SkipNewGameIntroIn(Saved);
    }

    std::string Run(const std::string& Script, int& OutExitCode)
    {
        return PlayScript("Wayfinding.input.txt", Script,
                          FString::Printf(TEXT("L_World -ResX=%d -ResY=%d -FixedDt=0.0333333 -Frames=100000"), GetParam().W, GetParam().H),
                          OutExitCode, TEXT(" -KPReducedMotion"));
    }
};

struct FWayfindingDrawn
{
    int X = -1, Y = -1, W = 0, H = 0;
};

// Everywhere the script's finds in Part saw a text matching the pattern drawn.
std::vector<FWayfindingDrawn> WayfindingFoundAll(const std::string& Part, const std::string& Pattern)
{
    std::vector<FWayfindingDrawn> All;
    const std::regex Re("InputScript: \"" + Pattern + "\" at (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)");
    for (std::sregex_iterator It(Part.begin(), Part.end(), Re), End; It != End; ++It)
        All.push_back({std::stoi((*It)[1]), std::stoi((*It)[2]), std::stoi((*It)[3]), std::stoi((*It)[4])});
    return All;
}

std::string WayfindingEscaped(const std::string& Text)
{
    return std::regex_replace(Text, std::regex("[()|.+*?\\[\\]^$\\\\{}]"), "\\$&");
}

TEST_P(WayfindingWindowTest, F5PointsTheCardAtTheFirstStopAndTheLevelsSwitchCardAndMarkers)
{
    const int W = GetParam().W, H = GetParam().H;
    int Code = -1;
    const std::string Output =
        Run("120 F5\n"
            "200 exec Wayfinding.Dump\n"
            "202 find \"*\"\n"
            "203 exec UI.CheckLayout WayfindingHUDWidget\n"
            "203 exec UI.CheckLayout HUD\n"
            "204 shot " + Shot("Card.png") + "\n"
            "210 exec Wayfinding.Level 0\n"
            "211 exec Wayfinding.Dump\n"
            "216 find \"COLLECTION ROUTE \xC2\xB7 NEXT STOP\"\n"
            "216 find \"Route stop 1 of * - *\"\n"
            "220 exec Wayfinding.Level 1\n"
            "221 exec Wayfinding.Dump\n"
            "230 find \"COLLECTION ROUTE \xC2\xB7 NEXT STOP\"\n"
            "230 find \"Route stop 1 of * - *\"\n"
            "231 shot " + Shot("Markers.png") + "\n"
            "240 exec quit\n",
            Code);
    ASSERT_EQ(Code, 0) << Output;
    // The dumps after each change of level mark the log's parts.
    const size_t Hidden = Output.find("Wayfinding: level = SignageOnly");
    const size_t Markers = Output.find("Wayfinding: level = SignageAndMarkers");
    ASSERT_TRUE(Hidden != std::string::npos && Markers != std::string::npos && Hidden < Markers) << Output;
    const std::string Card = Output.substr(0, Hidden), Off = Output.substr(Hidden, Markers - Hidden), On = Output.substr(Markers);

    // The dump names the first target: the route's first stop, its line and distance.
    std::smatch Dump;
    ASSERT_TRUE(std::regex_search(Card, Dump, std::regex("  -> (.+) \\| (Route stop 1 of ([0-9]+) - [A-Za-z &/]+, about [0-9]+ kg) \\| ([0-9]+ m)")))
        << Output;
    const std::string Title = Dump[1], Detail = Dump[2], Distance = Dump[4];
    EXPECT_GE(std::stoi(Dump[3]), 2);
    // The card shows them, whole, on the right half of the window.
    for (const std::string& Text : {std::string("COLLECTION ROUTE \xC2\xB7 NEXT STOP"), Title, Detail, Distance})
    {
        bool bOnCard = false;
        for (const FWayfindingDrawn& At : WayfindingFoundAll(Card, WayfindingEscaped(Text)))
            bOnCard |= At.X >= W / 2 && At.X + At.W <= W && At.Y >= 0 && At.Y + At.H <= H;
        EXPECT_TRUE(bOnCard) << Text << "\n" << Output;
    }
    // A stop under 50 m away (the yard's own bins, from where the van starts) has the note beside or under
    // the distance, both whole.
    if (std::stoi(Distance) < 50 && Distance.find(" m") != std::string::npos)
    {
        EXPECT_FALSE(WayfindingFoundAll(Card, "NEARLY THERE").empty()) << Output;
    }
    const std::vector<std::string> Checks = Layouts(Card);
    ASSERT_EQ(Checks.size(), 2u) << Output;
    EXPECT_EQ(Checks[0], "WayfindingHUDWidget ok");
    EXPECT_EQ(Checks[1], "HUD ok") << "the card keeps clear of every other HUD panel";

    // Level 0: signs only, nothing of the card.
    EXPECT_NE(Off.find("\"COLLECTION ROUTE \xC2\xB7 NEXT STOP\" is not on screen"), std::string::npos) << Off;
    EXPECT_NE(Off.find("\"Route stop 1 of * - *\" is not on screen"), std::string::npos) << Off;
    // Level 1: no card, a marker whose label has the stop's line (the title and distance on lines of their own).
    EXPECT_NE(On.find("\"COLLECTION ROUTE \xC2\xB7 NEXT STOP\" is not on screen"), std::string::npos) << On;
    const std::vector<FWayfindingDrawn> Labels = WayfindingFoundAll(On, "Route stop 1 of [0-9]+ - [^\"]+");
    ASSERT_FALSE(Labels.empty()) << On;
    EXPECT_TRUE(Labels[0].X >= 0 && Labels[0].Y >= 0 && Labels[0].Y + Labels[0].H <= H) << On;

    if (std::system("command -v tesseract >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tesseract-ocr is not installed";
    // The card's lines as read, one space between words wherever they wrapped.
    // When the whole window's reading misses the card's small print, the right half is read on its own,
    // enlarged.
    std::string Seen = std::regex_replace(ReadScreenshotText(Shot("Card.png")), std::regex("\\s+"), " ");
    if (Seen.find("route stop 1 of") == std::string::npos)
        Seen += " --- the right half alone: " +
                std::regex_replace(ReadWindowTestPngText(Shot("Card.png"), 0.5, 0.0, 1.0, 1.0, "Card", false), std::regex("\\s+"), " ");
    EXPECT_NE(Seen.find("route stop 1 of"), std::string::npos) << Seen;
    // The kind's small capitals are drawn 7 px high at 720 lines: too small for the reader, not for the eye.
    if (H >= 1080)
    {
        for (const char* Words : {"collection route", "next stop"})
            EXPECT_NE(Seen.find(Words), std::string::npos) << Words << "\n" << Seen;
    }
    const std::string SeenMarkers = std::regex_replace(ReadScreenshotText(Shot("Markers.png")), std::regex("\\s+"), " ");
    EXPECT_EQ(SeenMarkers.find("next stop"), std::string::npos) << "no card at level 1\n" << SeenMarkers;
}

INSTANTIATE_TEST_SUITE_P(BothSizes, WayfindingWindowTest,
                         ::testing::Values(FWayfindingSize{1280, 720}, FWayfindingSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<FWayfindingSize>& Info) {
                             return std::to_string(Info.param.W) + "x" + std::to_string(Info.param.H);
                         });
} // namespace
