#include "Engine/Framework/GameLoop.h"
#include "Engine/Net/URL.h"
#include "Engine/Core/App.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ObjectLifetime.h"
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
volatile std::sig_atomic_t GSignalExit = 0;
std::atomic<bool> GExitRequested{false};

void OnSignal(int)
{
    GSignalExit = 1;
}
} // namespace

FGameLoopOptions FGameLoopOptions::FromCommandLine(const FString& CommandLine)
{
    FGameLoopOptions Result;
    // The map is the first word that is not a switch.
    for (const FString& Word : FCommandLine::ParseArgs(*CommandLine))
    {
        // "L_World", "L_World?listen?Port=7777" or a server to join, "127.0.0.1:7777?Name=A".
        const int32 Question = Word.Find(TEXT("?"));
        const int32 Equals = Word.Find(TEXT("="));
        if (!Word.StartsWith(TEXT("-")) && (Equals == INDEX_NONE || (Question != INDEX_NONE && Question < Equals)))
        {
            Result.Map = Word;
            break;
        }
    }
    // A value that is not wholly a number is ignored (the start-up names it), not read as 0.
    auto Number = [&](const TCHAR* Key, double& Out) {
        FString Text;
        if (!FParse::Value(*CommandLine, Key, Text) || Text.IsEmpty()) return false;
        char* End = nullptr;
        Out = std::strtod(*Text, &End);
        return End && *End == '\0' && std::isfinite(Out);
    };
    double Value = 0.0;
    const bool bFixedDtGiven = Number(TEXT("FixedDt="), Value) && Value > 0.0;
    if (bFixedDtGiven) Result.FixedDt = float(Value);
    if (Number(TEXT("Frames="), Value) && Value >= 0.0 && Value == std::floor(Value) && Value <= 2147483647.0)
        Result.MaxFrames = int64(Value);
    if (Number(TEXT("Seconds="), Value) && Value >= 0.0) Result.MaxSeconds = Value;
    Result.bRealTime = FParse::Param(*CommandLine, TEXT("RealTime"));
    FString Given;
    Result.bScripted = FParse::Value(*CommandLine, TEXT("FixedDt="), Given) || FParse::Value(*CommandLine, TEXT("Frames="), Given) ||
                       FParse::Value(*CommandLine, TEXT("Seconds="), Given);
    // Networked games run at the pace of the clock: a dedicated server at a fixed 30 frames a second
    // unless told otherwise, and a game that serves or joins at its own frame length.
    Result.bDedicatedServer = FParse::Param(*CommandLine, TEXT("server"));
    if (Result.bDedicatedServer && !bFixedDtGiven) Result.FixedDt = 1.f / 30.f;
    const FURL MapURL(Result.Map);
    if (Result.bDedicatedServer || MapURL.IsExternal() || MapURL.HasOption(TEXT("listen"))) Result.bRealTime = true;
    return Result;
}

FGameLoop::~FGameLoop()
{
    Exit();
}

bool IsEngineExitRequested()
{
    return FGameLoop::IsExitRequested() || FPlatformMisc::IsExitRequested();
}

void FGameLoop::RequestExit() { GExitRequested = true; }
bool FGameLoop::IsExitRequested() { return GExitRequested || GSignalExit != 0; }
void FGameLoop::ClearExitRequest()
{
    GExitRequested = false;
    GSignalExit = 0;
}

void FGameLoop::InstallSignalHandlers()
{
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

bool FGameLoop::IsStandardInputConsole()
{
    struct stat Info;
    if (fstat(STDIN_FILENO, &Info) != 0) return false;
    return isatty(STDIN_FILENO) != 0 || S_ISFIFO(Info.st_mode) || S_ISSOCK(Info.st_mode);
}

bool FGameLoop::PollInputLine(FString& OutLine, bool& bOutEndOfInput, bool bWait)
{
    static std::string Buffer;
    static bool bClosed = false;
    for (;;)
    {
        const size_t NewLine = Buffer.find('\n');
        if (NewLine != std::string::npos)
        {
            OutLine = FString(Buffer.substr(0, NewLine)).TrimStartAndEnd();
            Buffer.erase(0, NewLine + 1);
            bOutEndOfInput = false;
            return true;
        }
        if (bClosed)
        {
            // A last line without a newline still counts.
            bOutEndOfInput = Buffer.empty();
            if (Buffer.empty()) return false;
            OutLine = FString(Buffer).TrimStartAndEnd();
            Buffer.clear();
            return true;
        }
        pollfd Fd{STDIN_FILENO, POLLIN, 0};
        const int Ready = poll(&Fd, 1, bWait ? -1 : 0);
        if (Ready < 0 && bWait && errno == EINTR)
        {
            // A signal (Ctrl-C) while waiting: the caller sees no line and looks at the exit request.
            bOutEndOfInput = false;
            return false;
        }
        if (Ready <= 0 || !(Fd.revents & (POLLIN | POLLHUP | POLLERR)))
        {
            bOutEndOfInput = false;
            return false;
        }
        char Chunk[4096];
        const ssize_t Read = read(STDIN_FILENO, Chunk, sizeof(Chunk));
        if (Read <= 0) bClosed = true;
        else Buffer.append(Chunk, static_cast<size_t>(Read));
    }
}

bool FGameLoop::Init(const FGameLoopOptions& InOptions)
{
    Options = InOptions;
    Frames = 0;
    SimulatedSeconds = 0.0;
    UClass* InstanceClass = UGameMapsSettings::GetGameInstanceClass();
    if (!InstanceClass) InstanceClass = UGameInstance::StaticClass();
    GameInstance = NewObject<UGameInstance>(nullptr, InstanceClass);
    if (!GameInstance) return false;
    if (Options.bDedicatedServer)
    {
        SetRunningDedicatedServer(true);
        GameInstance->SetDedicatedServer(true);
    }
    GameInstance->Init();
    GameInstance->StartGameInstance(Options.Map);
    if (!GameInstance->GetServerStartFailure().IsEmpty())
    {
        // A server that cannot serve says why and ends before anyone joins a deaf or empty world.
        UE_LOG(LogEngine, Error, TEXT("The dedicated server cannot start: %s"), *GameInstance->GetServerStartFailure());
        Exit();
        return false;
    }
    // The loop's clock starts with its first frame: start-up (opening the window, loading, the commands run
    // before the first frame) is neither game time nor time let go.
    Unstepped = 0.0;
    DroppedSeconds = 0.0;
    bClockStarted = false;
    bPacedLastFrame = false;
    return true;
}

bool FGameLoop::Tick(const TFunction<void()>& OnStep, const TFunction<bool()>& DrawBeforeNextStep)
{
    if (!GameInstance || IsExitRequested()) return false;
    auto LimitReached = [this] {
        return (Options.MaxFrames >= 0 && Frames >= Options.MaxFrames) ||
               (Options.MaxSeconds >= 0.0 && SimulatedSeconds >= Options.MaxSeconds - 1e-9);
    };
    if (LimitReached()) return false;

    int32 Steps = 1;
    if (!bClockStarted)
    {
        bClockStarted = true;
        FirstClock = LastClock = FPlatformTime::Seconds();
    }
    // A game that joins or hosts a session after it started (through the menus, a rejoin) keeps to the
    // clock while it is networked, as one started networked does: its peers go by theirs. Its pace starts
    // with the frame it became networked, with nothing of the time before it to catch up.
    const bool bRealTime = Options.bRealTime || IsNetworked();
    if (bRealTime && !bPacedLastFrame)
    {
        LastClock = FPlatformTime::Seconds();
        Unstepped = 0.0;
    }
    bPacedLastFrame = bRealTime;
    if (bRealTime)
    {
        const double Step = Options.FixedDt;
        double Now = FPlatformTime::Seconds();
        Unstepped += Now - LastClock;
        LastClock = Now;
        if (Options.bWaitForSteps && Unstepped < Step)
        {
            std::this_thread::sleep_for(std::chrono::duration<double>(Step - Unstepped));
            Now = FPlatformTime::Seconds();
            Unstepped += Now - LastClock;
            LastClock = Now;
        }
        Steps = int32(std::floor((Unstepped + 1e-9) / Step));
        if (Options.bWaitForSteps) Steps = FMath::Max(Steps, 1);
        Steps = FMath::Min(Steps, MaxStepsPerFrame);
    }
    int32 Run = 0;
    bool bDrawNow = false;
    while (Run < Steps && !bDrawNow && !IsExitRequested() && !LimitReached())
    {
        if (OnStep) OnStep();
        const double StepStart = FPlatformTime::Seconds();
        GameInstance->TickFrame(Options.FixedDt);
        FApp::SetLastStepSeconds(FPlatformTime::Seconds() - StepStart);
        ++Frames;
        ++Run;
        SimulatedSeconds += Options.FixedDt;
        bDrawNow = DrawBeforeNextStep && DrawBeforeNextStep();
    }
    if (bRealTime)
    {
        // What the steps cannot catch up is dropped: in a window a slow frame slows the game rather than
        // the next frames. Without one (a server, a headless client) a stall of up to a second is caught
        // up over the next frames, so the game stays with its peers' clocks.
        // Only the steps run count as stepped: those a picture or the end cut short are still due.
        const double Left = Unstepped - Run * Options.FixedDt;
        Unstepped = FMath::Clamp(Left, 0.0, Options.bWaitForSteps ? 1.0 : Options.FixedDt);
        DroppedSeconds += FMath::Max(Left - Unstepped, 0.0);
    }
    return !IsExitRequested();
}

bool FGameLoop::IsNetworked() const
{
    const UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
    return (World && World->GetNetDriver()) || (GameInstance && GameInstance->GetPendingNetDriver());
}

void FGameLoop::Exit()
{
    if (!GameInstance) return;
    GameInstance->Shutdown();
    GameInstance->MarkAsGarbage();
    GameInstance = nullptr;
    FObjectLifetime::CollectGarbage();
}

int32 FGameLoop::Run(const FGameLoopOptions& InOptions)
{
    if (!Init(InOptions)) return 1;
    while (Tick())
    {
    }
    UE_LOG(LogEngine, Log, TEXT("Leaving after %lld frames (%.3f s)"), static_cast<long long>(Frames), SimulatedSeconds);
    Exit();
    return 0;
}
