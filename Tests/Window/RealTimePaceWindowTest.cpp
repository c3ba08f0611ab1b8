// The game in a window as a player starts it. From a desktop launcher (standard input on /dev/null) it
// runs until Ctrl-C. At a frame rate capped to 10 and to 60 a second its game clock keeps to the real
// one: measured over 10 s after the first few seconds rather than over a minute, with the same
// tolerance in proportion (2 s a minute), and a little for the reading. Skips without a display.
#include "Support/StartedGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>
#include <vector>

namespace
{
std::filesystem::path PaceDir(const std::string& Name)
{
    const char* Saved = std::getenv("KP_SAVED_DIR");
    return std::filesystem::path(Saved ? Saved : "/tmp") / "RealTimePace" / Name;
}

// The game seconds of each "Engine.Time" answer so far.
std::vector<double> PaceReadings(const std::string& Log)
{
    std::vector<double> Seconds;
    static const std::regex Pattern("Game time ([0-9.]+) s after [0-9]+ steps in [0-9]+ frames");
    for (std::sregex_iterator It(Log.begin(), Log.end(), Pattern), End; It != End; ++It) Seconds.push_back(std::atof((*It)[1].str().c_str()));
    return Seconds;
}

// Asks the game for its time through its standard input; the game seconds and when it was asked.
bool PaceRead(FStartedGame& Game, double& OutGame, std::chrono::steady_clock::time_point& OutAsked)
{
    const size_t Before = PaceReadings(Game.ReadLog()).size();
    OutAsked = std::chrono::steady_clock::now();
    if (!Game.SendLine("Engine.Time")) return false;
    const auto Deadline = OutAsked + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < Deadline)
    {
        const std::vector<double> Readings = PaceReadings(Game.ReadLog());
        if (Readings.size() > Before)
        {
            OutGame = Readings.back();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
} // namespace

TEST(RealTimePaceWindow, ALauncherStartRunsUntilInterrupted)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
    SDL_Quit();
    FStartedGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, {"Content-test-level", "-NoSound", "-ResX=640", "-ResY=360"}, PaceDir("Launcher").string(),
                           EStartedGameInput::Null));
    ASSERT_TRUE(Game.WaitForLog("Playing: the first step ran", 60)) << Game.ReadLog();
    EXPECT_NE(Game.ReadLog().find("Window open"), std::string::npos) << "in a window";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(Game.IsRunning()) << "quit on its own:\n" << Game.ReadLog();
    Game.Interrupt();
    ASSERT_TRUE(Game.WaitForExit(30));
    EXPECT_EQ(Game.GetExitCode(), 0);
    EXPECT_NE(Game.ReadLog().find("Kelpmoor exiting"), std::string::npos);
}

TEST(RealTimePaceWindow, TheGameClockKeepsToTheRealOneAtTenAndSixtyFramesASecond)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
    SDL_Quit();
    for (const char* Rate : {"10", "60"})
    {
        FStartedGame Game;
        ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, {"L_World", std::string("-MaxFPS=") + Rate, "-NoSound", "-ResX=640", "-ResY=360"},
                               PaceDir(Rate).string(), EStartedGameInput::Pipe));
        ASSERT_TRUE(Game.WaitForLog("Playing: the first step ran", 120)) << Game.ReadLog();
        ASSERT_NE(Game.ReadLog().find("Window open"), std::string::npos) << "in a window";
        std::this_thread::sleep_for(std::chrono::seconds(3));
        double FirstGame = 0, LastGame = 0;
        std::chrono::steady_clock::time_point FirstAsked, LastAsked;
        ASSERT_TRUE(PaceRead(Game, FirstGame, FirstAsked)) << Game.ReadLog();
        std::this_thread::sleep_until(FirstAsked + std::chrono::seconds(10));
        ASSERT_TRUE(PaceRead(Game, LastGame, LastAsked)) << Game.ReadLog();
        const double Real = std::chrono::duration<double>(LastAsked - FirstAsked).count();
        EXPECT_NEAR(LastGame - FirstGame, Real, Real * 2.0 / 60.0 + 0.1) << Rate << " frames a second";
        // The end of its input ends the game.
        Game.CloseInput();
        ASSERT_TRUE(Game.WaitForExit(60)) << Rate;
        EXPECT_EQ(Game.GetExitCode(), 0) << Rate;
    }
}
