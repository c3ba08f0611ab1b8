// The Gold Lids shop in the game's window at 1280x720 and 1920x1080, on a new game: F3 opens "GOLD LIDS
// SHOP" with STILL TO EARN TODAY, the tabs with "[ VEHICLES ]" chosen and the earn hint in the selected
// card's details; the CARD PACKS tab lists what a pack holds; every text lies whole and apart
// ("UI.CheckLayout"), the screenshots read back as text, and CLOSE closes the shop. Skips without a display.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/SteeredGame.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {
class PremiumShopWindowTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (!WindowTestDisplayOpens())
            GTEST_SKIP() << "no display can be opened";
        Saved = FreshWindowTestSaved(FString::Printf("build/TestSaved/PremiumShopWindow_%d", GetParam()));
    }
    std::string Shot(const char* Name) const { return WindowTestShotIn(Saved, Name); }

    FString Saved;
};

TEST_P(PremiumShopWindowTest, F3OpensTheShopReadableAndCloseClosesIt)
{
    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, WindowTestWorldArguments(GetParam()), std::string(*Saved)));
    auto Log = [&] { return Game.GetOutput(); };
    auto Shows = [&](const std::string& Text) { return !Game.Find(Text).empty(); };
    Game.Step(90);
    Game.Step(10, {"F3"});
    for (const char* Text : {"GOLD LIDS SHOP", "GOLD LIDS", "STILL TO EARN TODAY", "[ VEHICLES ]", "CARD PACKS", "LIVERIES", "CLOSE",
                             "Earn Gold Lids from day grades, golden bins, milestones and new regions."})
        EXPECT_TRUE(Shows(Text)) << Text << "\n" << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Vehicles")});

    Game.Step(5, {"click \"CARD PACKS\""});
    EXPECT_TRUE(Shows("[ CARD PACKS ]")) << Log();
    EXPECT_TRUE(Shows("CONTAINS EXACTLY")) << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Packs")});

    Game.Step(5, {"click \"CLOSE\""});
    EXPECT_FALSE(Shows("GOLD LIDS SHOP")) << Log();
    Game.Step(2, {"exec quit"});
    ASSERT_TRUE(Game.Finish(60.0));

    const std::vector<std::string> Checks = Layouts(Log());
    const std::vector<std::string> Expected = {"PremiumShopWidget ok", "PremiumShopWidget ok"};
    EXPECT_EQ(Checks, Expected) << Log();

    if (std::system("command -v tesseract >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tesseract-ocr is not installed";
    // "STILL TO EARN TODAY" sits over the minimap showing through the dim, whose lines tesseract reads into
    // the last gap; the words before it read cleanly.
    const std::pair<const char*, std::vector<const char*>> Reads[] = {
        {"Vehicles", {"gold lids shop", "still to earn", "vehicles", "card packs", "earn gold lids from day grades"}},
        {"Packs", {"card packs", "contains exactly"}},
    };
    for (const auto& [Name, Words] : Reads)
    {
        std::string Seen = std::regex_replace(ReadScreenshotText(Shot(Name)), std::regex("\\s+"), " ");
        // When the whole window's reading runs the header's words into what shows through the dim, the title
        // corner and the "still to earn" corner are read on their own as well.
        if (std::any_of(Words.begin(), Words.end(), [&](const char* Word) { return Seen.find(Word) == std::string::npos; }))
        {
            const std::string Title = ReadWindowTestPngText(Shot(Name), 0.0, 0.0, 0.4, 0.16, std::string(Name) + "Title", false);
            const std::string Earn = ReadWindowTestPngText(Shot(Name), 0.84, 0.03, 0.97, 0.08, std::string(Name) + "Earn", false);
            Seen += " " + std::regex_replace(Title + " " + Earn, std::regex("\\s+"), " ");
        }
        for (const char* Word : Words)
            EXPECT_NE(Seen.find(Word), std::string::npos) << Name << ": " << Word << "\n" << Seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PremiumShopWindowTest, ::testing::Values(1280, 1920),
                         [](const ::testing::TestParamInfo<int>& Info) { return std::to_string(Info.param); });
} // namespace
