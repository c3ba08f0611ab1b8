// The game as a desktop launcher, a shell pipe and Ctrl-C start and stop it: standard input on /dev/null
// or closed is no one typing, so the game runs on until a signal; piped lines are console commands and
// their end quits; a game without a frame limit keeps to the clock.
#include "Support/StartedGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

namespace
{
std::string LauncherDir(const char* Name)
{
    const char* Saved = std::getenv("KP_SAVED_DIR");
    return (std::filesystem::path(Saved ? Saved : "/tmp") / "LauncherStart" / Name).string();
}

// "Leaving after N steps: G s of game time in R s": the game and real seconds of the run.
bool ReadLeaving(const std::string& Log, double& OutGame, double& OutReal)
{
    std::smatch Match;
    static const std::regex Pattern("Leaving after [0-9]+ steps: ([0-9.]+) s of game time in ([0-9.]+) s");
    if (!std::regex_search(Log, Match, Pattern)) return false;
    OutGame = std::atof(Match[1].str().c_str());
    OutReal = std::atof(Match[2].str().c_str());
    return true;
}
} // namespace

TEST(LauncherStart, NoOneTypingRunsUntilASignalAtRealTimePace)
{
    const struct
    {
        EStartedGameInput Input;
        const char* Name;
    } Cases[] = {{EStartedGameInput::Null, "DevNull"}, {EStartedGameInput::Closed, "Closed"}};
    for (const auto& Case : Cases)
    {
        FStartedGame Game;
        ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, {"Content-test-level", "-headless"}, LauncherDir(Case.Name), Case.Input));
        ASSERT_TRUE(Game.WaitForLog("Playing: the first step ran", 60)) << Case.Name << "\n" << Game.ReadLog();
        const auto Started = std::chrono::steady_clock::now();
        // Three seconds of the clock with no one typing: the time is what the test is about (the game must
        // run on through it, at its pace).
        std::this_thread::sleep_for(std::chrono::seconds(3));
        EXPECT_TRUE(Game.IsRunning()) << Case.Name << " quit on its own:\n" << Game.ReadLog();
        Game.Interrupt();
        const double Real = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
        ASSERT_TRUE(Game.WaitForExit(30)) << Case.Name;
        EXPECT_EQ(Game.GetExitCode(), 0) << Case.Name;
        const std::string Log = Game.ReadLog();
        EXPECT_NE(Log.find("Kelpmoor exiting"), std::string::npos) << Case.Name;
        double GameSeconds = 0, RealSeconds = 0;
        ASSERT_TRUE(ReadLeaving(Log, GameSeconds, RealSeconds)) << Log;
        // Two game seconds a minute, and a little for the log watching.
        EXPECT_NEAR(GameSeconds, Real, Real * 2.0 / 60.0 + 0.15) << Case.Name;
    }
}

TEST(LauncherStart, PipedLinesAreCommandsAndTheirEndQuits)
{
    FStartedGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, {"Content-test-level", "-headless"}, LauncherDir("Pipe"), EStartedGameInput::Pipe));
    ASSERT_TRUE(Game.WaitForLog("Playing: the first step ran", 60)) << Game.ReadLog();
    ASSERT_TRUE(Game.SendLine("help"));
    EXPECT_TRUE(Game.WaitForLog("Weather.Set", 20)) << Game.ReadLog();
    EXPECT_TRUE(Game.IsRunning());
    Game.CloseInput();
    ASSERT_TRUE(Game.WaitForExit(30)) << Game.ReadLog();
    EXPECT_EQ(Game.GetExitCode(), 0);
}
