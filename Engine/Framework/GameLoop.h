#pragma once
// The frame loop: starts the game instance on a map, steps the game in fixed steps (one a frame as fast
// as it can, or at real-time pace: as many steps as the clock says are due, a few at most a frame), and
// stops after a number of steps or simulated seconds, on a requested exit, or on SIGINT/SIGTERM, tearing
// the world down so its teardown events fire.
//
// Command line: [Map or host:port?Options] -FixedDt=0.016667 -RealTime -Frames=N -Seconds=N -server -Port=N
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"

class UGameInstance;

// Whether the program is on its way out: an exit was asked for (the console, a window's close, a
// platform request) or a signal to stop came.
bool IsEngineExitRequested();

struct FGameLoopOptions
{
    // Empty: the configured GameDefaultMap.
    FString Map;
    float FixedDt = 1.f / 60.f;
    // Game time follows the clock: each frame runs the steps due since the last one.
    bool bRealTime = false;
    // At real-time pace, whether the loop waits for the next step itself (headless); a window's frame
    // limit paces a windowed game, whose frames may then run no step at all.
    bool bWaitForSteps = true;
    // A frame, time or step limit was given (-Frames, -Seconds or -FixedDt): a scripted run.
    bool bScripted = false;
    // Stop after this many steps / simulated seconds; negative runs until an exit is requested.
    int64 MaxFrames = -1;
    double MaxSeconds = -1.0;
    // "-server": a dedicated server (no local player, no window, no audio).
    bool bDedicatedServer = false;

    static FGameLoopOptions FromCommandLine(const FString& CommandLine);
};

class FGameLoop
{
public:
    FGameLoop() = default;
    ~FGameLoop();
    FGameLoop(const FGameLoop&) = delete;
    FGameLoop& operator=(const FGameLoop&) = delete;

    // Makes the configured game-instance class, initialises it and opens the map.
    bool Init(const FGameLoopOptions& InOptions);
    // One frame: one step, or at real-time pace (asked for, or while networked) the steps due (OnStep runs
    // before each). When DrawBeforeNextStep says so after a step, the frame ends there so that it is drawn
    // as that step left it (a screenshot asked for then); the steps it did not run count as not yet
    // stepped. False once the loop should stop.
    bool Tick(const TFunction<void()>& OnStep = nullptr, const TFunction<bool()>& DrawBeforeNextStep = nullptr);
    // Shuts the game instance down (the world tears down with EEndPlayReason::Quit).
    void Exit();
    // Init, Tick until done, Exit. Returns the process exit code.
    int32 Run(const FGameLoopOptions& InOptions);

    UGameInstance* GetGameInstance() const { return GameInstance; }
    bool HasFrameLimit() const { return Options.MaxFrames >= 0 || Options.MaxSeconds >= 0.0; }
    // Steps run so far (one a frame unless at real-time pace).
    int64 GetFrameCount() const { return Frames; }
    double GetSimulatedSeconds() const { return SimulatedSeconds; }
    // Real time let go at real-time pace because frames came slower than the steps could catch up.
    double GetDroppedSeconds() const { return DroppedSeconds; }
    // Real seconds on the loop's own clock from its first frame to the current (or last) frame's count of
    // the time due (0 before the first frame): at real-time pace from the first frame the game time plus
    // the time let go comes to this, less what is due and not yet stepped, and never to more.
    double GetClockSeconds() const { return bClockStarted ? LastClock - FirstClock : 0.0; }

    // Asks every loop to stop after its current frame; signals do the same.
    static void RequestExit();
    static bool IsExitRequested();
    static void ClearExitRequest();
    static void InstallSignalHandlers();
    // Whether standard input is a terminal or a pipe, where console lines come from (not /dev/null, a
    // file or a closed descriptor).
    static bool IsStandardInputConsole();
    // Reads one complete line from standard input, without waiting unless bWait (then until a line or
    // the end comes). False when none is ready; bOutEndOfInput turns true once standard input is closed.
    static bool PollInputLine(FString& OutLine, bool& bOutEndOfInput, bool bWait = false);

    // The most steps one frame runs (a quarter of a second at 60 steps a second): a frame rate below
    // four a second slows the game down rather than piling up steps that make the next frame slower.
    static constexpr int32 MaxStepsPerFrame = 15;

private:
    // The world (or a connection on its way to one) is networked: the steps keep to the clock.
    bool IsNetworked() const;

    FGameLoopOptions Options;
    UGameInstance* GameInstance = nullptr;
    int64 Frames = 0;
    double SimulatedSeconds = 0.0;
    // Real time not yet stepped, and when it was last counted.
    double Unstepped = 0.0;
    double LastClock = 0.0;
    double FirstClock = 0.0;
    bool bClockStarted = false;
    bool bPacedLastFrame = false;
    double DroppedSeconds = 0.0;
};
