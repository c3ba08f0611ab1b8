#pragma once
// The dedicated server's own part of the program (made only when the game runs with -server): its map,
// game port and watchdog from the command line and the environment, a watchdog thread that ends a hung
// server, the orderly close when its session ends or an operator asks ("KP.Server shutdown"), the notice
// of being stopped from outside, and the exit marker file the hosting platform reads.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/RunnableThread.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

#include <atomic>

class UWorld;

// What the server runs with, worked out once at its start.
struct FKPServerConfig
{
    FString Map;
    int32 Port = 7777;
    // "cmdline", "KP_PORT", "ARBITRIUM_PORT_GAMEPORT_INTERNAL", "ARBITRIUM_PORTS_MAPPING" or "default".
    FString PortSource;
    FString CompatId;
    // The stall limit; 0: no watchdog.
    float WatchdogSeconds = 60.f;
};

// Ends the process (exit code 3) when the game thread's heartbeat is older than the limit; it looks once a
// second on a thread of its own. Only the heartbeat and the stop flag are shared with the game thread.
class FKPServerWatchdog : public FRunnable
{
public:
    FKPServerWatchdog(float InStallSeconds, double Now) : StallSeconds(InStallSeconds), LastHeartbeat(Now) {}
    ~FKPServerWatchdog() override;

    // Starts the thread "KPServerWatchdog" (64 KiB of stack, below normal priority).
    bool Start();
    // Sets the stop flag and waits for the thread to end.
    void Shutdown();
    void Beat(double Now) { LastHeartbeat.store(Now); }
    double GetLastHeartbeat() const { return LastHeartbeat.load(); }
    float GetStallSeconds() const { return StallSeconds; }
    const FRunnableThread* GetThread() const { return Thread; }

    uint32 Run() override;
    void Stop() override { bStop.store(true); }

private:
    const float StallSeconds;
    std::atomic<double> LastHeartbeat;
    std::atomic<bool> bStop{false};
    FRunnableThread* Thread = nullptr;
};

class UKPDedicatedServerSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UKPDedicatedServerSubsystem, UGameInstanceSubsystem)

public:
    static constexpr int32 DefaultPort = 7777;
    static constexpr uint32 WatchdogStackBytes = 64 * 1024;
    static constexpr double ShutdownDelaySeconds = 1.0;
    static constexpr uint8 WatchdogExitCode = 3;

    // The subsystem of the context's game instance: none unless this game is a dedicated server.
    static UKPDedicatedServerSubsystem* Get(const UObject* WorldContext);

    // Only a dedicated server's game instance has one.
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // The configuration from a command line, environment variables by name (a missing name reads as
    // empty), the default stall limit and the compatibility id; OutErrors as ResolvePort's.
    static FKPServerConfig ResolveConfig(const FString& CommandLine, const TMap<FString, FString>& Environment,
                                         float DefaultWatchdogSeconds, const FString& CompatId,
                                         TArray<FString>* OutErrors = nullptr);
    // The game port and where it came from: -Port=, KP_PORT, ARBITRIUM_PORT_GAMEPORT_INTERNAL, the
    // "gameport" of ARBITRIUM_PORTS_MAPPING, else 7777 ("default"). OutErrors gets why a source was passed over.
    static int32 ResolvePort(const FString& CommandLine, const TMap<FString, FString>& Environment, FString& OutSource,
                             TArray<FString>* OutErrors = nullptr);
    // The internal port named PortName in a hosting platform's port map ({"ports":{"gameport":{"internal":7777}}});
    // false with the reason in OutError.
    static bool ParsePortsMapping(const FString& Json, const FString& PortName, int32& OutPort, FString& OutError);
    // A port as text: trimmed, numeric, its whole-number part 1..65535.
    static bool ParsePortText(const FString& Text, int32& OutPort);

    // The environment variables whose names begin with "ARBITRIUM_", sorted, as the server log shows
    // them: the ports, the public address and the port map with their values, every other one by name only.
    static FString DescribePlatformVariables(const TArray<FString>& Names, const TMap<FString, FString>& Environment,
                                             const FString& RegistrySecret);

    // The orderly close: once; every player's connection is flushed and the process exits with code 0 a
    // second later.
    void RequestServerShutdown();
    // The process is being stopped (its engine asked to exit): once; players are told when nobody asked
    // for the close, the connections flushed, and the exit marker written.
    void HandleExitSignal();

    // A dedicated server (-server on CommandLine) that could not start: the exit marker holds "failed N"
    // with N the exit code, so its host knows it never served.
    static void NoteFailedStart(const FString& CommandLine, int32 ExitCode);

    // "KP.Server status|shutdown" (and "stall <seconds>": the game thread sleeps that long, to try the watchdog).
    static void ConsoleServer(const TArray<FString>& Words, UWorld* World);
    // The operator's status line.
    FString DescribeStatus() const;

    const FKPServerConfig& GetConfig() const { return Config; }
    bool HasStarted() const { return bStarted; }
    bool IsShutdownRequested() const { return bShutdownRequested; }
    bool WasStoppedFromOutside() const { return bStoppedFromOutside; }
    bool IsExitHandled() const { return bExitHandled; }
    // How many times the players' connections were flushed (once per server life).
    int32 GetConnectionFlushes() const { return ConnectionFlushes; }
    const FKPServerWatchdog* GetWatchdog() const { return Watchdog.get(); }
    // The hosting platform's variables as the start logged them.
    const FString& GetPlatformVariablesLine() const { return PlatformVariables; }

protected:
    // Every frame: the watchdog's heartbeat, the start, the exit request and the close's deadline.
    bool Tick(float DeltaSeconds);
    // Once the world serves as a dedicated server: the start time and the watchdog.
    bool TryStart();
    void FlushConnections();
    void StopWatchdog();

    FKPServerConfig Config;
    FString PlatformVariables;
    FTSTicker::FDelegateHandle TickerHandle;
    FDelegateHandle PreExitHandle;
    TUniquePtr<FKPServerWatchdog> Watchdog;
    bool bStarted = false;
    bool bShutdownRequested = false;
    bool bStoppedFromOutside = false;
    bool bExitHandled = false;
    bool bExitAsked = false;
    int32 ConnectionFlushes = 0;
    double ShutdownDeadline = 0.0;
    double StartTime = 0.0;
};
