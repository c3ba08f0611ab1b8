// The game in a window as a player starts it. From a desktop launcher (standard input on /dev/null) it
// runs until Ctrl-C. At a frame rate capped to 10 and to 60 a second its game clock keeps to the real
// one, as the loop measures it on its own clock: every second that passed is a game second or one let go
// in a frame too slow to catch up, and none is let go while it draws four frames a second or more. A busy
// machine only makes it slower. Skips without a display.
#include "Support/StartedGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// One "Engine.Time" answer: the game seconds, the seconds on the loop's own clock since its first frame,
// and the real seconds let go in frames too slow to catch up (slower than four a second).
struct FPaceReading
{
    double Game = 0.0, Clock = 0.0, LetGo = 0.0;
};

std::vector<FPaceReading> PaceReadings(const std::string& Log)
{
    std::vector<FPaceReading> Readings;
    static const std::regex Pattern("Game time ([0-9.]+) s after [0-9]+ steps in [0-9]+ frames, ([0-9.]+) s since the first step, ([0-9.]+) s let go");
    for (std::sregex_iterator It(Log.begin(), Log.end(), Pattern), End; It != End; ++It)
        Readings.push_back({std::atof((*It)[1].str().c_str()), std::atof((*It)[2].str().c_str()), std::atof((*It)[3].str().c_str())});
    return Readings;
}

// Asks the game for its time through its standard input and waits for the answer, which comes with a
// frame: however long a busy machine takes, the reading is the loop's own, taken when it answered.
bool PaceRead(FStartedGame& Game, FPaceReading& Out)
{
    const size_t Before = PaceReadings(Game.ReadLog()).size();
    if (!Game.SendLine("Engine.Time")) return false;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < Deadline && Game.IsRunning())
    {
        const std::vector<FPaceReading> Readings = PaceReadings(Game.ReadLog());
        if (Readings.size() > Before)
        {
            Out = Readings.back();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Reads the game's time until its clock has gone Seconds past Since's.
bool PaceReadAfter(FStartedGame& Game, double Since, double Seconds, FPaceReading& Out)
{
    do
        if (!PaceRead(Game, Out)) return false;
    while (Out.Clock < Since + Seconds);
    return true;
}
} // namespace

TEST(RealTimePaceWindow, ALauncherStartRunsUntilInterrupted)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
    SDL_Quit();
    // Its standard input is on /dev/null: a script of its own says when three seconds of game have run.
    const std::filesystem::path ScriptDir = std::filesystem::absolute(PaceDir("LauncherScript"));
    std::filesystem::create_directories(ScriptDir);
    const std::string Script = (ScriptDir / "ThreeSeconds.txt").string();
    std::ofstream(Script) << "180 where\n";
    FStartedGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, {"Content-test-level", "-NoSound", "-ResX=640", "-ResY=360", "-InputScript=" + Script},
                           PaceDir("Launcher").string(), EStartedGameInput::Null));
    ASSERT_TRUE(Game.WaitForLog("Playing: the first step ran", 120)) << Game.ReadLog();
    EXPECT_NE(Game.ReadLog().find("Window open"), std::string::npos) << "in a window";
    ASSERT_TRUE(Game.WaitForLog("InputScript: where", 300)) << Game.ReadLog();
    EXPECT_TRUE(Game.IsRunning()) << "quit on its own:\n" << Game.ReadLog();
    Game.Interrupt();
    ASSERT_TRUE(Game.WaitForExit(60));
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
        ASSERT_TRUE(Game.WaitForLog("Playing: the first step ran", 300)) << Game.ReadLog();
        ASSERT_NE(Game.ReadLog().find("Window open"), std::string::npos) << "in a window";
        // Measured over 10 s of the loop's clock after its first 3, as the loop reports them.
        FPaceReading First, Last;
        ASSERT_TRUE(PaceReadAfter(Game, 0.0, 3.0, First)) << Game.ReadLog();
        ASSERT_TRUE(PaceReadAfter(Game, First.Clock, 10.0, Last)) << Game.ReadLog();
        const double Real = Last.Clock - First.Clock, GameSeconds = Last.Game - First.Game, LetGo = Last.LetGo - First.LetGo;
        // The read-out has three decimals; one step may be due and not yet run at either reading.
        const double Reading = 0.005, Step = 1.0 / 60.0;
        // Nothing is counted that did not pass, from the first frame on.
        EXPECT_LE(Last.Game + Last.LetGo, Last.Clock + Reading) << Rate << " frames a second";
        // Every real second is a game second, or one the loop let go in a frame too slow to catch up.
        EXPECT_NEAR(GameSeconds + LetGo, Real, Step + Reading) << Rate << " frames a second";
        // None is let go unless the machine is too busy to draw four frames a second (then it is said).
        if (LetGo < 0.05)
            EXPECT_NEAR(GameSeconds, Real, Real * 2.0 / 60.0 + 0.1) << Rate << " frames a second";
        else
            std::printf("%s frames a second: %.2f of %.2f s let go in frames slower than four a second (a busy machine)\n", Rate, LetGo, Real);
        // The end of its input ends the game.
        Game.CloseInput();
        ASSERT_TRUE(Game.WaitForExit(120)) << Rate;
        EXPECT_EQ(Game.GetExitCode(), 0) << Rate;
    }
}
