#pragma once
// The program's main loop: reads the command line, loads config, runs the console commands given with
// -ExecCmds="A;B" and then, when standard input is a terminal or a pipe, the lines typed or piped
// there, until something asks to exit (the console's "quit"/"exit", the end of those lines, a signal).
//   FEngineLoop Loop; return Loop.Run(argc, argv);
// Also accepted (for the frame loop): [Map] -Frames=N -Seconds=N -FixedDt=S -RealTime -headless; the
// options are listed in Engine/Launch/LaunchOptions.cpp (--help prints them). An unknown level fails the
// start (exit code 1); a headless run without -Frames, -Seconds or -FixedDt keeps to real-time pace.
// With a window back end registered, the game opens a window unless -headless or -server is given.
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"
#include "Engine/Framework/GameLoop.h"
#include "Engine/Launch/InputScript.h"
#include "Engine/Launch/WindowBackend.h"

class UWorld;

class FEngineLoop
{
public:
    FEngineLoop() = default;
    ~FEngineLoop();
    FEngineLoop(const FEngineLoop&) = delete;
    FEngineLoop& operator=(const FEngineLoop&) = delete;

    // Sets the process command line from main's arguments.
    void PreInit(int32 ArgC, const char* const* ArgV);
    // Loads config and queues -ExecCmds. False when the engine cannot start.
    bool Init();
    // One step: runs the queued commands, then (interactive only) reads and runs one typed line.
    // False once the loop should end.
    bool Tick();
    // Releases what Init set up; safe to call twice.
    void Exit();
    // PreInit, Init, Tick until done, Exit. Returns the process exit code.
    int32 Run(int32 ArgC, const char* const* ArgV);

    // The world console commands run in (null until a world is open).
    UWorld* GetWorld() const { return World; }
    void SetWorld(UWorld* InWorld) { World = InWorld; }

    // Whether the prompt reads standard input (a terminal, unless changed).
    bool IsInteractive() const { return bInteractive; }
    void SetInteractive(bool bInInteractive) { bInteractive = bInInteractive; }
    // Commands still to run from -ExecCmds.
    const TArray<FString>& GetPendingCommands() const { return PendingCommands; }

    // Logs the game time, the steps run and the real time since the first step ("Engine.Time").
    void LogTime() const;

    static void RequestExit();
    static bool IsExitRequested();

    // The window back end the next Init tries to open (none: always headless).
    static void SetWindowBackendFactory(FWindowBackendFactory Factory);
    // How a game steps without a window (headless, a server, the frame benchmark): nothing can ever
    // render, and the widgets nobody sees tick four times a second. bWithout false: as with a window.
    static void SetRunningWithoutWindow(bool bWithout);
    // Called with the exit code when Init fails (before Run returns it): a dedicated server leaves word of
    // a start that failed for whoever runs it.
    static void SetStartFailureHandler(TFunction<void(int32 ExitCode)> Handler);
    // The open window back end, or null when running headless.
    IWindowBackend* GetWindowBackend() const { return WindowBackend.get(); }

private:
    static TFunction<void(int32)>& StartFailureHandler();
    void RunPendingCommands();
    bool ReadPromptLine();
    // With the game running: one frame, then any typed or piped lines (their end quits unless a frame
    // or time limit was given).
    bool TickGame();

    // The game instance and its frame loop (Engine/Framework/GameLoop.h).
    TUniquePtr<FGameLoop> GameLoop;
    TUniquePtr<IWindowBackend> WindowBackend;
    // -InputScript=F: timed keys, screenshots and commands played into the game.
    TUniquePtr<FInputScript> InputScript;

    UWorld* World = nullptr;
    TArray<FString> PendingCommands;
    bool bInitialized = false;
    bool bInteractive = false;
    // Console lines are read from standard input while the game runs (a terminal or a pipe).
    bool bReadsStandardInput = false;
    // The first step has run (start-up is summed up then), and when.
    bool bStartupReported = false;
    double FirstStepClock = 0.0;
    // Frames run (each draws once in a window), for the time read-out.
    int64 FramesRun = 0;
    // A window's frames after the first 150 (start-up and the first look round are left out), counted
    // by their length in tenths of a millisecond up to a second, so the mean and the 99th percentile
    // come out at exit without a list that grows with the run.
    TArray<uint32> WindowFrameTenthsMs;
    int64 WindowFramesTimed = 0;
    double WindowFrameSecondsTotal = 0.0;
    void LogWindowFrameTimes() const;
    int32 ExitCode = 0;
    // What the argument check of PreInit found, logged once the log is up.
    TArray<FString> ArgumentWarnings;
};
