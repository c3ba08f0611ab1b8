// The collection route in the game's window, from fresh user settings, at 1280 x 720 and 1920 x 1080:
// F5 writes its message whole into the message log, "Wayfinding.Dump" lists the first stop, the user
// settings file keeps the route on into the next run, and F5 there switches it off.
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Support/NewGameIntroConfig.h"
#include "Window/WindowTestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

namespace
{
TEST(CollectionRouteWindowTest, F5PutsTheRouteInTheMessageLogWholeAtBothSizesAndTheSettingKeepsIt)
{
    if (!WindowTestDisplayOpens()) GTEST_SKIP() << "no display can be opened";
    const FString Root = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/RouteWindow");
    for (const auto& [ResX, ResY] : {std::pair<int, int>{1280, 720}, std::pair<int, int>{1920, 1080}})
    {
        SCOPED_TRACE(ResX);
        const FString Saved = FString::Printf(TEXT("%s/%d"), *Root, ResX);
        // A folder left by an earlier run could hold the route switched on already, and then the
        // first F5 would switch it off.
        IFileManager::Get().DeleteDirectory(*Saved, false, true);
        IFileManager::Get().MakeDirectory(*Saved, true);
        SkipNewGameIntroIn(Saved);
        const FString On = Saved + TEXT("/On.txt");
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the game starts. The numbers in front are frames, and the run's 130
        // frames leave room for the last one at 126.
        std::ofstream(*On) << "120 F5\n"
                              "124 find \"Collection route on - *\"\n"
                              "126 exec Wayfinding.Dump\n";
        const std::string First = RunWindowTestGame(Saved, FString::Printf(TEXT("L_World -ResX=%d -ResY=%d -Frames=130 -InputScript=%s"), ResX, ResY, *On));
        std::smatch Match;
        // The assertion has to stop the test on a miss, because the number of stops and the
        // rectangle are read from its groups next.
        ASSERT_TRUE(std::regex_search(First, Match,
                                      std::regex("\"Collection route on - ([0-9]+) stops nearby \\(choose what it covers on the Map Filters "
                                                 "screen, N\\)\" at (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)")))
            << First;
        const int Stops = std::stoi(Match[1]);
        const int X = std::stoi(Match[2]), Y = std::stoi(Match[3]), W = std::stoi(Match[4]), H = std::stoi(Match[5]);
        EXPECT_GE(Stops, 2);
        // Both far edges are checked: at 1280 wide, a line starting at 900 and 400 wide would end
        // at 1300 and fail.
        EXPECT_TRUE(X >= 0 && Y >= 0 && X + W <= ResX && Y + H <= ResY) << "the line is drawn whole: " << X << " " << Y << " " << W << " " << H;
        EXPECT_GE(H, 12) << "readable";
        // The pattern is built from the number just read, so the message and the dump have to
        // agree on how many stops there are.
        const std::regex Dump("  -> .+ \\| Route stop 1 of " + std::to_string(Stops) + " - [A-Za-z &/]+, about [0-9]+ kg \\| [0-9]+ m");
        EXPECT_TRUE(std::regex_search(First, Dump)) << First;

        FString Settings;
        ASSERT_TRUE(FFileHelper::LoadFileToString(Settings, *(Saved + TEXT("/Config/GameUserSettings.ini"))));
        EXPECT_TRUE(Settings.Contains(TEXT("bCollectionRouteEnabled=True"))) << *Settings;

        const FString Off = Saved + TEXT("/Off.txt");
        // This run uses the same saved folder, so the route starts switched on and one F5 turns it
        // off. Had the setting been lost, F5 would turn it on and the text would be missing.
        std::ofstream(*Off) << "60 F5\n"
                               "64 find \"Collection route off\"\n";
        const std::string Second = RunWindowTestGame(Saved, FString::Printf(TEXT("L_World -ResX=%d -ResY=%d -Frames=70 -InputScript=%s"), ResX, ResY, *Off));
        ASSERT_TRUE(std::regex_search(Second, Match, std::regex("\"Collection route off\" at (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)"))) << Second;
        // This pattern has no stop count, so group 1 is X and group 3 the width, one place earlier
        // than in the first run.
        EXPECT_GE(std::stoi(Match[1]), 0);
        EXPECT_LE(std::stoi(Match[1]) + std::stoi(Match[3]), ResX);
    }
}
} // namespace
