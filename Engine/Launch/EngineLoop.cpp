#include "Engine/Launch/EngineLoop.h"
#include "Engine/Render/ScreenshotRequest.h"
#include "Engine/Net/URL.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Config/GameUserSettings.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/App.h"
#include "Engine/Core/CoreDelegates.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameLoop.h"
#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Framework/World.h"
#include "Engine/Launch/InputScript.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Launch/LaunchOptions.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/Net/URL.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogInit, Log, All);

namespace
{
// The loop whose game is running, for the console's time read-out.
const FEngineLoop* GRunningLoop = nullptr;

FAutoConsoleCommand GEngineTime(TEXT("Engine.Time"),
                                TEXT("Prints the game time, the steps run and the real time since the first step."),
                                FConsoleCommandDelegate::CreateLambda([] {
                                    if (GRunningLoop) GRunningLoop->LogTime();
                                }));

FWindowBackendFactory& WindowBackendFactory()
{
    static FWindowBackendFactory Factory;
    return Factory;
}
} // namespace

TFunction<void(int32)>& FEngineLoop::StartFailureHandler()
{
    static TFunction<void(int32)> Handler;
    return Handler;
}

void FEngineLoop::SetStartFailureHandler(TFunction<void(int32)> Handler)
{
    StartFailureHandler() = MoveTemp(Handler);
}

void FEngineLoop::SetWindowBackendFactory(FWindowBackendFactory Factory)
{
    WindowBackendFactory() = MoveTemp(Factory);
}

FEngineLoop::~FEngineLoop()
{
    Exit();
}

void FEngineLoop::PreInit(int32 ArgC, const char* const* ArgV)
{
    // The run takes its options in range: one out of it is named below and left out or clamped.
    TArray<FString> Arguments;
    ArgumentWarnings = FLaunchOptions::Check(ArgC, ArgV, &Arguments);
    FCommandLine::Set(*FCommandLine::BuildFromArgs(Arguments));
}

bool FEngineLoop::Init()
{
    const TCHAR* CommandLine = FCommandLine::Get();
    FPlatformMisc::ClearExitRequest();
    FConfigCache::Get().LoadGameConfig();

    PendingCommands.Empty();
    FString ExecCmds;
    if (FParse::Value(CommandLine, TEXT("ExecCmds="), ExecCmds, false))
        PendingCommands = IConsoleManager::SplitExecCmds(ExecCmds);

    bInteractive = isatty(STDIN_FILENO) != 0;
    // Console lines come from a terminal or a pipe. A launcher's /dev/null, a closed standard input or
    // a file has no one typing: the game runs until the player or a signal quits it.
    bReadsStandardInput = FGameLoop::IsStandardInputConsole();
    bInitialized = true;
    UE_LOG(LogInit, Log, TEXT("Kelpmoor started: %s"), CommandLine);
    for (const FString& Warning : ArgumentWarnings)
        UE_LOG(LogInit, Warning, TEXT("%s"), *Warning);

    // A dedicated server is told its port by whoever runs it: one that is no port at all is not served
    // on some other port the operator never asked for.
    if (FParse::Param(CommandLine, TEXT("server")))
        for (const FString& Warning : ArgumentWarnings)
            if (Warning.StartsWith(TEXT("Value of -Port out of range")) || Warning.StartsWith(TEXT("Malformed value for -Port:")) ||
                Warning.StartsWith(TEXT("Option -Port needs a value")))
            {
                UE_LOG(LogInit, Error, TEXT("The dedicated server cannot start: -Port must be a UDP port from 1 to 65535"));
                ExitCode = 1;
                return false;
            }

    // A level named on the command line must be there: an empty world in its place helps no one. A
    // server to join ("127.0.0.1:7777?Name=A") names no level of ours.
    FGameLoopOptions LoopOptions = FGameLoopOptions::FromCommandLine(CommandLine);
    if (!LoopOptions.Map.IsEmpty() && !FURL(LoopOptions.Map).IsExternal())
    {
        FString LevelName = LoopOptions.Map;
        int32 Question = INDEX_NONE;
        if (LevelName.FindChar('?', Question)) LevelName = LevelName.Left(Question);
        if (!FLevelFileLoader::DoesLevelFileExist(LevelName) && !UWorld::HasBuiltLevel(LevelName))
        {
            UE_LOG(LogInit, Error, TEXT("Unknown level \"%s\". Levels in Content/Levels/: %s"), *LevelName,
                   *FString::Join(FLaunchOptions::GetLevelNames(), TEXT(", ")));
            ExitCode = 1;
            return false;
        }
    }

    // The player's options: the class the engine configuration names, read from Saved/Config/.
    if (UGameUserSettings* UserSettings = UGameUserSettings::GetGameUserSettings())
    {
        UE_LOG(LogInit, Log, TEXT("User settings: %s"), *UserSettings->GetClass()->GetName());
        UserSettings->ApplySettings(false);
    }

    // A window when one was built in and may be opened: never for -headless or a dedicated server.
    const bool bHeadless = FParse::Param(CommandLine, TEXT("headless")) || FParse::Param(CommandLine, TEXT("server"));
    if (!bHeadless && WindowBackendFactory())
    {
        WindowBackend = WindowBackendFactory()();
        if (WindowBackend && !WindowBackend->Init())
        {
            UE_LOG(LogInit, Log, TEXT("No display could be opened: running headless"));
            WindowBackend.reset();
        }
    }

    SetRunningWithoutWindow(WindowBackend == nullptr);

    int32 ScreenshotFrame = 0;
    if (!WindowBackend && FParse::Value(CommandLine, TEXT("ScreenshotAt="), ScreenshotFrame))
        UE_LOG(LogInit, Warning, TEXT("-ScreenshotAt needs a window: a headless run writes no screenshot"));

    // A game as a player starts it keeps to real time, in a window at whatever frame rate it draws; a
    // scripted run (a frame, time or step limit given) steps once a frame, as fast as it can.
    if (!LoopOptions.bScripted) LoopOptions.bRealTime = true;
    // A window's frame limit and v-sync pace a windowed game: the loop does not wait for steps too.
    if (WindowBackend) LoopOptions.bWaitForSteps = false;

    FString InputScriptFile;
    if (FParse::Value(CommandLine, TEXT("InputScript="), InputScriptFile))
    {
        InputScript = MakeUnique<FInputScript>();
        FString Error;
        if (InputScriptFile == TEXT("-"))
        {
            // The steps come from standard input as a test writes them; it is no console then.
            InputScript->StreamFromStandardInput();
            bReadsStandardInput = false;
        }
        else if (!InputScript->Load(InputScriptFile, Error))
        {
            UE_LOG(LogInit, Error, TEXT("-InputScript: %s"), *Error);
            InputScript.reset();
            if (WindowBackend) WindowBackend->Shutdown();
            WindowBackend.reset();
            ExitCode = 1;
            return false;
        }
    }

    // The game: its instance and the first level, stepped by TickGame.
    FGameLoop::ClearExitRequest();
    FGameLoop::InstallSignalHandlers();
    GameLoop = MakeUnique<FGameLoop>();
    if (!GameLoop->Init(LoopOptions))
    {
        GameLoop.reset();
        if (WindowBackend) WindowBackend->Shutdown();
        WindowBackend.reset();
        return false;
    }
    World = GameLoop->GetGameInstance()->GetWorld();
    GRunningLoop = this;
    return true;
}

void FEngineLoop::SetRunningWithoutWindow(bool bWithout)
{
    // Without a window nobody sees the widgets: they tick four times a second, which keeps what they
    // drive (timers shown, prompts, alerts) going at a fraction of the cost.
    FApp::SetCanEverRender(!bWithout);
    FUIViewport::Get().SetUnseenTickInterval(bWithout ? 0.25f : 0.f);
}

void FEngineLoop::LogTime() const
{
    if (!GameLoop) return;
    UE_LOG(LogInit, Display, TEXT("Game time %.3f s after %lld steps in %lld frames, %.3f s since the first step, %.3f s let go"),
           GameLoop->GetSimulatedSeconds(), static_cast<long long>(GameLoop->GetFrameCount()), static_cast<long long>(FramesRun),
           GameLoop->GetClockSeconds(), GameLoop->GetDroppedSeconds());
}

void FEngineLoop::LogWindowFrameTimes() const
{
    if (WindowFramesTimed == 0) return;
    const int64 Rank = FMath::Max<int64>(1, int64(std::ceil(double(WindowFramesTimed) * 0.99)));
    int64 Seen = 0;
    int32 Bucket = 0;
    for (; Bucket < WindowFrameTenthsMs.Num(); ++Bucket)
    {
        Seen += WindowFrameTenthsMs[Bucket];
        if (Seen >= Rank) break;
    }
    UE_LOG(LogInit, Display, TEXT("Window frames: %lld timed, mean %.2f ms, 99th percentile %.1f ms"),
           static_cast<long long>(WindowFramesTimed), WindowFrameSecondsTotal * 1000.0 / double(WindowFramesTimed),
           (Bucket + 1) / 10.0);
}

void FEngineLoop::RunPendingCommands()
{
    while (PendingCommands.Num() > 0 && !IsExitRequested())
    {
        const FString Command = PendingCommands[0];
        PendingCommands.RemoveAt(0);
        UE_LOG(LogInit, Log, TEXT("Running command: %s"), *Command);
        IConsoleManager::Get().ProcessUserConsoleInput(*Command, World);
    }
}

bool FEngineLoop::ReadPromptLine()
{
    std::fputs("> ", stdout);
    std::fflush(stdout);
    std::string Line;
    if (!std::getline(std::cin, Line)) return false;
    const FString Typed = FString(Line.c_str()).TrimStartAndEnd();
    if (!Typed.IsEmpty()) IConsoleManager::Get().ProcessUserConsoleInput(*Typed, World);
    return true;
}

bool FEngineLoop::TickGame()
{
    if (WindowBackend && !WindowBackend->PumpEvents())
    {
        RequestExit();
        return false;
    }
    // The input script plays by steps, so a scripted press lands on the same step at any frame rate.
    ++FramesRun;
    const double FrameStart = WindowBackend ? FPlatformTime::Seconds() : 0.0;
    // A window draws the frame a screenshot was asked for before any later step runs: in a slow frame
    // of many steps the picture would otherwise show what came after (a scripted click a few steps on).
    const bool bFrameOk = GameLoop->Tick(
        [this] {
            if (InputScript) InputScript->PlayUntil(GameLoop->GetFrameCount(), GameLoop->GetGameInstance()->GetWorld());
        },
        [this] { return WindowBackend && FScreenshotRequest::IsScreenshotRequested() && FScreenshotRequest::IsBackendWritingFrames(); });
    // Start-up is over once the first level has run a step: what it could not find is summed up.
    if (!bStartupReported && GameLoop->GetFrameCount() >= 1)
    {
        bStartupReported = true;
        FContentLoaders::ReportMissingContent();
        FirstStepClock = FPlatformTime::Seconds();
        UE_LOG(LogInit, Log, TEXT("Playing: the first step ran"));
    }
    World = GameLoop->GetGameInstance() ? GameLoop->GetGameInstance()->GetWorld() : nullptr;
    if (WindowBackend && bFrameOk)
    {
        WindowBackend->Present(World);
        if (FramesRun > 150)
        {
            const double Seconds = FPlatformTime::Seconds() - FrameStart;
            if (WindowFrameTenthsMs.IsEmpty()) WindowFrameTenthsMs.SetNumZeroed(10001);
            ++WindowFrameTenthsMs[FMath::Clamp(int32(Seconds * 1.0e4), 0, 10000)];
            ++WindowFramesTimed;
            WindowFrameSecondsTotal += Seconds;
        }
    }
    if (!bFrameOk)
    {
        RequestExit();
        return false;
    }
    FString Line;
    bool bEndOfInput = false;
    while (bReadsStandardInput && !IsExitRequested() && FGameLoop::PollInputLine(Line, bEndOfInput))
        if (!Line.IsEmpty()) IConsoleManager::Get().ProcessUserConsoleInput(*Line, World);
    // Typed or piped console lines end with their input, unless a frame limit ends the run; a dedicated
    // server runs on when its standard input closes (it stops on a signal or a command).
    if (bEndOfInput && !GameLoop->HasFrameLimit() && !IsRunningDedicatedServer()) RequestExit();
    return !IsExitRequested();
}

bool FEngineLoop::Tick()
{
    if (!bInitialized || IsExitRequested()) return false;
    RunPendingCommands();
    if (IsExitRequested()) return false;
    if (GameLoop) return TickGame();
    // Without a world to step, the loop only waits for typed lines; with no terminal it is done.
    if (!bInteractive || !ReadPromptLine())
    {
        if (bInteractive) std::fputs("\n", stdout);
        RequestExit();
    }
    return !IsExitRequested();
}

void FEngineLoop::Exit()
{
    if (!bInitialized) return;
    bInitialized = false;
    // The world tears down here, so its teardown events fire before the process ends.
    InputScript.reset();
    if (GRunningLoop == this) GRunningLoop = nullptr;
    // Whoever must act before the world goes (a server telling its players, its exit marker) does it now.
    if (GameLoop) FCoreDelegates::OnPreExit.Broadcast();
    if (GameLoop)
    {
        if (bStartupReported)
            UE_LOG(LogInit, Log, TEXT("Leaving after %lld steps: %.2f s of game time in %.2f s"),
                   static_cast<long long>(GameLoop->GetFrameCount()), GameLoop->GetSimulatedSeconds(),
                   FPlatformTime::Seconds() - FirstStepClock);
        LogWindowFrameTimes();
        GameLoop->Exit();
        GameLoop.reset();
    }
    if (WindowBackend)
    {
        WindowBackend->Shutdown();
        WindowBackend.reset();
    }
    World = nullptr;
    UE_LOG(LogInit, Log, TEXT("Kelpmoor exiting"));
    FLog::Flush();
}

int32 FEngineLoop::Run(int32 ArgC, const char* const* ArgV)
{
    if (FLaunchOptions::WantsHelp(ArgC, ArgV))
    {
        std::fputs(*FLaunchOptions::GetUsageText(), stdout);
        return 0;
    }
    PreInit(ArgC, ArgV);
    if (!Init())
    {
        const int32 Code = ExitCode != 0 ? ExitCode : 1;
        if (StartFailureHandler()) StartFailureHandler()(Code);
        FLog::Flush();
        return Code;
    }
    while (Tick())
    {
    }
    Exit();
    // An orderly exit may have asked for a code of its own (a server's close).
    return ExitCode != 0 ? ExitCode : int32(FPlatformMisc::GetRequestedExitCode());
}

void FEngineLoop::RequestExit()
{
    FPlatformMisc::RequestExit(false);
}

bool FEngineLoop::IsExitRequested()
{
    return FPlatformMisc::IsExitRequested();
}
