// The production screen's four tabs and the region map in the game's window at 1280x720 and at 1920x1080,
// opened on a new game by their keys and the tab buttons as a new player would: each one's
// "UI.CheckLayout" finds nothing clipped or overlapping, and its screenshot reads back as its words.
// Skips without a display.
#include "Engine/Core/FileManager.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/SteeredGame.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Each width runs one steered game through a single session: open a screen by key or tab button,
// check its texts in the running game, then in one step log a layout check and save a screenshot.
// The log and the pictures are judged only after the game has quit, so the order of the steps
// fixes the order of the expected layout results. Screenshot names tie the steps to the table of
// words looked for at the end.
class ProductionAndRegionWindowTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (!WindowTestDisplayOpens())
            GTEST_SKIP() << "no display can be opened";
        // The config text switches random events and starting traffic off, so neither adds
        // something of its own to the screens being checked and read.
        Saved = FreshWindowTestSaved(FString::Printf("build/TestSaved/ProductionAndRegionWindow_%s", WindowTestName().c_str()),
                                     "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n"
                                     "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n");
        setenv("KP_SAVED_DIR", *Saved, 1);
    }

    std::string Shot(const char* Name) const { return WindowTestShotIn(Saved, Name); }

    FString Saved;
};

TEST_P(ProductionAndRegionWindowTest, TheProductionTabsAndTheRegionMapAreReadableAndWhole)
{
    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, WindowTestWorldArguments(GetParam()), std::string(*Saved)));
    auto Log = [&] { return Game.GetOutput(); };
    auto Shows = [&](const std::string& Text) { return !Game.Find(Text).empty(); };
    Game.Step(60);

    // F4, then each tab by its button.
    Game.Step(10, {"F4"});
    // This stops the test at once, since the tab clicks below need the screen to be open; the
    // later text checks only record a failure and go on.
    ASSERT_TRUE(Shows("PROCESSING & PRODUCTION")) << Log();
    EXPECT_TRUE(Shows("[ SITES ]")) << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Sites")});
    Game.Step(8, {"click \"STOCK\""});
    // The trailing star matches the rest of the sentence, whose words are looked for in the
    // screenshot reading instead.
    EXPECT_TRUE(Shows("Nothing in stock yet. *")) << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Stock")});
    Game.Step(8, {"click \"PRODUCTION\""});
    EXPECT_TRUE(Shows("RUNNING JOBS")) << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Production")});
    Game.Step(8, {"click \"SHIPPING\""});
    EXPECT_TRUE(Shows("CUSTOMER ORDERS")) << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Shipping")});
    Game.Step(8, {"F4"});
    EXPECT_FALSE(Shows("PROCESSING & PRODUCTION")) << Log();

    // M: the region map.
    Game.Step(10, {"M"});
    for (const char* Text : {"REGIONAL EXPANSION", "YOU ARE IN", "Lower Tipping", "FAST TRAVEL (F8)", "YOU ARE HERE",
                             "1. Lower Tipping"})
        EXPECT_TRUE(Shows(Text)) << Text << "\n" << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Regions")});
    Game.Step(8, {"M"});
    EXPECT_FALSE(Shows("REGIONAL EXPANSION")) << Log();
    Game.Step(2, {"exec quit"});
    ASSERT_TRUE(Game.Finish(60.0));

    const std::vector<std::string> Checks = Layouts(Log());
    // One entry for each bare UI.CheckLayout above, in order: four tabs, then the map. The lists
    // are compared whole, so a missing or extra answer fails as well as a fault.
    const std::vector<std::string> Expected = {"ProductionWidget ok", "ProductionWidget ok", "ProductionWidget ok",
                                               "ProductionWidget ok", "RegionMapWidget ok"};
    EXPECT_EQ(Checks, Expected) << Log();

    // Without the reader only the screenshot part is skipped; failures recorded above still fail
    // the test.
    if (std::system("command -v tesseract >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tesseract-ocr is not installed";
    // The first of each pair must be a name given to Shot above. The words are in lower case
    // although the screen draws "REGIONAL EXPANSION", because the search below is case-sensitive.
    const std::pair<const char*, std::vector<const char*>> Reads[] = {
        {"Sites", {"processing & production", "buy a processing site", "general recycling centre", "processing site"}},
        {"Stock", {"nothing in stock yet", "buy a processing site on the sites tab"}},
        {"Production", {"running jobs", "nothing running", "not owned"}},
        {"Shipping", {"customer orders", "dispatch bay"}},
        {"Regions", {"regional expansion", "1. lower tipping", "urban decay", "0/4 requirements", "fee £10,000"}},
    };
    for (const auto& [Name, Words] : Reads)
    {
        const std::string Seen = ReadScreenshotText(Shot(Name));
        for (const char* Word : Words)
            EXPECT_NE(Seen.find(Word), std::string::npos) << Name << ": " << Word << "\n" << Seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ProductionAndRegionWindowTest, ::testing::Values(1280, 1920),
                         [](const auto& Info) { return std::to_string(Info.param); });
} // namespace
