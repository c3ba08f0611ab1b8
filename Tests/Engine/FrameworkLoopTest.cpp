// The headless frame loop: command-line options and a scripted run that stops by itself and tears
// the world down.
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameLoop.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Engine/Net/NetDriver.h"
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(FrameworkLoop, OptionsFromTheCommandLine)
{
    struct FCase
    {
        const char* Line;
        const char* Map;
        float FixedDt;
        int64 Frames;
        double Seconds;
        bool bRealTime;
        // A limit or step was given: the run goes flat out (otherwise a headless run keeps real time).
        bool bScripted;
    };
    const FCase Cases[] = {
        {"", "", 1.f / 60.f, -1, -1.0, false, false},
        {"L_World -Frames=600", "L_World", 1.f / 60.f, 600, -1.0, false, true},
        {"-Seconds=2.5 -FixedDt=0.05 L_Depot -RealTime", "L_Depot", 0.05f, -1, 2.5, true, true},
        {"-ExecCmds=\"help;quit\" -FixedDt=-1", "", 1.f / 60.f, -1, -1.0, false, true},
        // A quoted value's words are not the level; a malformed limit is ignored, not read as 0.
        {"-ExecCmds=\"Radio.Next; quit\" L_World", "L_World", 1.f / 60.f, -1, -1.0, false, false},
        {"L_World -Frames=abc -Seconds=2x -FixedDt=fast", "L_World", 1.f / 60.f, -1, -1.0, false, true},
        {"-headless -RealTime", "", 1.f / 60.f, -1, -1.0, true, false},
    };
    for (const FCase& Case : Cases)
    {
        const FGameLoopOptions Options = FGameLoopOptions::FromCommandLine(Case.Line);
        EXPECT_EQ(Options.Map, Case.Map) << Case.Line;
        EXPECT_FLOAT_EQ(Options.FixedDt, Case.FixedDt) << Case.Line;
        EXPECT_EQ(Options.MaxFrames, Case.Frames) << Case.Line;
        EXPECT_DOUBLE_EQ(Options.MaxSeconds, Case.Seconds) << Case.Line;
        EXPECT_EQ(Options.bRealTime, Case.bRealTime) << Case.Line;
        EXPECT_EQ(Options.bScripted, Case.bScripted) << Case.Line;
    }
}

TEST(FrameworkLoop, AScriptedRunStopsOnItsLimitAndTearsTheWorldDown)
{
    UWorld::RegisterBuiltLevel(TEXT("FwLoopLevel"), [](UWorld&) {});
    int32 TearDowns = 0;
    const FDelegateHandle Handle = FWorldDelegates::OnWorldBeginTearDown.AddLambda([&](UWorld*) { ++TearDowns; });

    FGameLoopOptions Options;
    Options.Map = TEXT("FwLoopLevel");
    Options.FixedDt = 0.1f;
    Options.MaxSeconds = 1.0;
    FGameLoop Loop;
    EXPECT_EQ(Loop.Run(Options), 0);
    EXPECT_EQ(Loop.GetFrameCount(), 10);
    EXPECT_EQ(TearDowns, 1);

    FWorldDelegates::OnWorldBeginTearDown.Remove(Handle);
    UWorld::UnregisterBuiltLevel(TEXT("FwLoopLevel"));
}

// A window's frame that is due many steps ends at the step a picture was asked for, so the frame drawn is
// that step's; the steps left over are not run in the same frame.
TEST(FrameworkLoop, AFrameEndsAtTheStepAPictureWasAskedFor)
{
    UWorld::RegisterBuiltLevel(TEXT("FwLoopDrawLevel"), [](UWorld&) {});
    FGameLoopOptions Options;
    Options.Map = TEXT("FwLoopDrawLevel");
    Options.FixedDt = 0.001f;
    Options.bRealTime = true;
    Options.bWaitForSteps = false;
    FGameLoop Loop;
    ASSERT_TRUE(Loop.Init(Options));
    // The first frame starts the loop's clock; 40 ms go by: the next is due the most steps a frame runs.
    ASSERT_TRUE(Loop.Tick());
    const auto Wait = [] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); };
    Wait();
    int32 Steps = 0;
    ASSERT_TRUE(Loop.Tick([&] { ++Steps; }));
    EXPECT_EQ(Steps, FGameLoop::MaxStepsPerFrame);
    // Asked for after the third step of the next slow frame: three steps, then the frame is drawn.
    Wait();
    Steps = 0;
    ASSERT_TRUE(Loop.Tick([&] { ++Steps; }, [&] { return Steps == 3; }));
    EXPECT_EQ(Steps, 3);
    EXPECT_EQ(Loop.GetFrameCount(), FGameLoop::MaxStepsPerFrame + 3);
    // Without a picture pending the frame after runs its steps again.
    Wait();
    Steps = 0;
    ASSERT_TRUE(Loop.Tick([&] { ++Steps; }, [] { return false; }));
    EXPECT_EQ(Steps, FGameLoop::MaxStepsPerFrame);
    Loop.Exit();
    UWorld::UnregisterBuiltLevel(TEXT("FwLoopDrawLevel"));
}

// At real-time pace the game time and the time let go add up to the loop's own clock, never more: not
// after a slow start-up before the first frame, a stall of seconds, a frame a picture cut short, or the
// frame a step limit ends. (The clock is pinned and moved by hand.)
TEST(FrameworkLoop, GameTimeAndTimeLetGoNeverComeToMoreThanPassed)
{
    UWorld::RegisterBuiltLevel(TEXT("FwLoopPaceLevel"), [](UWorld&) {});
    struct FFrame
    {
        const char* What;
        double Advance;
        // The frame is drawn after this many steps (0: it runs all that are due).
        int32 DrawAfter;
    };
    const FFrame Frames[] = {
        {"the first frame, five seconds after start-up began", 5.0, 0},
        {"a frame at 60 a second", 1.0 / 60.0, 0},
        {"a stall of two seconds", 2.0, 0},
        {"a frame at 10 a second", 0.1, 0},
        {"a slow frame a picture cut after three steps", 0.2, 3},
        {"many short frames", 0.004, 0},
        {"many short frames", 0.004, 0},
        {"many short frames", 0.004, 0},
        {"many short frames", 0.004, 0},
        {"the frame the step limit ends", 0.5, 0},
    };
    FGameLoopOptions Options;
    Options.Map = TEXT("FwLoopPaceLevel");
    Options.FixedDt = 1.f / 60.f;
    Options.bRealTime = true;
    Options.bWaitForSteps = false;
    Options.MaxFrames = 40;
    double Now = 100.0;
    FPlatformTime::SetTestOverride(Now);
    FGameLoop Loop;
    ASSERT_TRUE(Loop.Init(Options));
    for (const FFrame& Frame : Frames)
    {
        Now += Frame.Advance;
        FPlatformTime::SetTestOverride(Now);
        int32 Steps = 0;
        Loop.Tick([&] { ++Steps; }, [&] { return Frame.DrawAfter > 0 && Steps == Frame.DrawAfter; });
        const double Clock = Loop.GetClockSeconds(), Counted = Loop.GetSimulatedSeconds() + Loop.GetDroppedSeconds();
        EXPECT_LE(Counted, Clock + 1e-6) << Frame.What;
        // What is not counted yet is at most one step, still due.
        EXPECT_GE(Counted, Clock - Options.FixedDt - 1e-6) << Frame.What;
    }
    EXPECT_EQ(Loop.GetFrameCount(), 40);
    EXPECT_DOUBLE_EQ(Loop.GetClockSeconds(), Now - 105.0) << "the clock starts with the first frame";
    Loop.Exit();
    FPlatformTime::ClearTestOverride();
    UWorld::UnregisterBuiltLevel(TEXT("FwLoopPaceLevel"));
}

// A scripted run steps once a frame as fast as it can, but while its world is networked (a session joined
// or hosted after the start, through the menus or a rejoin) it keeps to the clock like a game started
// networked: its peers go by theirs. It owes nothing for the time before; once the session is left it
// runs flat out again. (The clock is pinned and moved by hand.)
TEST(FrameworkLoop, AScriptedRunKeepsToTheClockWhileItsWorldIsNetworked)
{
    UWorld::RegisterBuiltLevel(TEXT("FwLoopNetLevel"), [](UWorld&) {});
    FGameLoopOptions Options;
    Options.Map = TEXT("FwLoopNetLevel");
    Options.FixedDt = 0.1f;
    Options.bWaitForSteps = false;
    double Now = 100.0;
    FPlatformTime::SetTestOverride(Now);
    FGameLoop Loop;
    ASSERT_TRUE(Loop.Init(Options));
    UWorld* World = Loop.GetGameInstance()->GetWorld();
    ASSERT_NE(World, nullptr);
    struct FFrame
    {
        const char* What;
        double Advance;
        bool bNetworked;
        int32 Steps;
    };
    const FFrame Frames[] = {
        {"a frame off line, however short", 0.0, false, 1},
        {"another", 0.0, false, 1},
        {"the first networked frame, five seconds on: nothing owed from before", 5.0, true, 0},
        {"networked, no time gone", 0.0, true, 0},
        {"networked, 0.35 s later", 0.35, true, 3},
        {"networked, 0.2 s later (half a step was left over)", 0.2, true, 2},
        {"the session left: flat out again", 0.0, false, 1},
    };
    UNetDriver* Driver = NewObject<UNetDriver>();
    for (const FFrame& Frame : Frames)
    {
        Now += Frame.Advance;
        FPlatformTime::SetTestOverride(Now);
        World->SetNetDriver(Frame.bNetworked ? Driver : nullptr);
        int32 Steps = 0;
        ASSERT_TRUE(Loop.Tick([&] { ++Steps; }));
        EXPECT_EQ(Steps, Frame.Steps) << Frame.What;
    }
    World->SetNetDriver(nullptr);
    Loop.Exit();
    FPlatformTime::ClearTestOverride();
    UWorld::UnregisterBuiltLevel(TEXT("FwLoopNetLevel"));
}
