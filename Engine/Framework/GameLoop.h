#pragma once
// The headless frame loop: starts the game instance on a map, steps frames of a fixed length (as fast
// as it can, or at real-time pace), and stops after a number of frames or simulated seconds, on a
// requested exit, or on SIGINT/SIGTERM, tearing the world down so its teardown events fire.
//
// Command line: [Map or host:port?Options] -FixedDt=0.016667 -RealTime -Frames=N -Seconds=N -server -Port=N
#include "Engine/Core/String.h"

class UGameInstance;

struct FGameLoopOptions
{
    // Empty: the configured GameDefaultMap.
    FString Map;
    float FixedDt = 1.f / 60.f;
    bool bRealTime = false;
    // A frame, time or step limit was given (-Frames, -Seconds or -FixedDt): a scripted run.
    bool bScripted = false;
    // Stop after this many frames / simulated seconds; negative runs until an exit is requested.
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
    // One frame. False once the loop should stop.
    bool Tick();
    // Shuts the game instance down (the world tears down with EEndPlayReason::Quit).
    void Exit();
    // Init, Tick until done, Exit. Returns the process exit code.
    int32 Run(const FGameLoopOptions& InOptions);

    UGameInstance* GetGameInstance() const { return GameInstance; }
    bool HasFrameLimit() const { return Options.MaxFrames >= 0 || Options.MaxSeconds >= 0.0; }
    int64 GetFrameCount() const { return Frames; }
    double GetSimulatedSeconds() const { return SimulatedSeconds; }

    // Asks every loop to stop after its current frame; signals do the same.
    static void RequestExit();
    static bool IsExitRequested();
    static void ClearExitRequest();
    static void InstallSignalHandlers();
    // Reads one complete line from standard input without waiting. False when none is ready;
    // bOutEndOfInput turns true once standard input is closed.
    static bool PollInputLine(FString& OutLine, bool& bOutEndOfInput);

private:
    FGameLoopOptions Options;
    UGameInstance* GameInstance = nullptr;
    int64 Frames = 0;
    double SimulatedSeconds = 0.0;
    double NextFrameTime = 0.0;
};
