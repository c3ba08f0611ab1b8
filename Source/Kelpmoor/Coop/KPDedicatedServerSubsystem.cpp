/*
 * Runs the life of a dedicated server, from settling its port, map and watchdog time to leaving a
 * marker when it ends. Initialize resolves the configuration and registers Tick, which retries
 * TryStart until the world is listening and then feeds the watchdog a heartbeat each frame. A
 * requested shutdown flushes the connections and lets Tick ask for the exit after a delay, while
 * an exit that comes from outside goes through HandleExitSignal, which tells the players first.
 * The flags bShutdownRequested, bExitHandled and bStoppedFromOutside tie these paths together, so
 * the closing work is done once and the marker names the right cause.
 */
#include "Kelpmoor/Coop/KPDedicatedServerSubsystem.h"

#include "Engine/Core/CommandLine.h"
#include "Engine/Core/CoreDelegates.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameLoop.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Net/NetConnection.h"
#include "Engine/Net/NetDriver.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Kelpmoor.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <thread>

KP_IMPLEMENT_CLASS(UKPDedicatedServerSubsystem)

namespace
{
// The environment the server reads, by name.
const TCHAR* const KPServerVariables[] = {TEXT("KP_PORT"), TEXT("ARBITRIUM_PORT_GAMEPORT_INTERNAL"), TEXT("ARBITRIUM_PORTS_MAPPING"),
                                          TEXT("KP_WATCHDOG_SECONDS"), TEXT("KP_EXIT_MARKER")};

FString KPEnvironmentValue(const TMap<FString, FString>& Environment, const TCHAR* Name)
{
    // An unset variable and an empty one read the same, so callers need only test for empty text.
    const FString* Value = Environment.Find(Name);
    return Value ? *Value : FString();
}

// Whether a hosting platform variable's value may go to the log: the ports, the public address and the port
// map, and never anything named like a credential.
bool KPIsLoggableVariable(const FString& Name)
{
    const FString Upper = Name.ToUpper();
    for (const TCHAR* Secret : {TEXT("SECRET"), TEXT("TOKEN"), TEXT("KEY"), TEXT("PASS"), TEXT("AUTH")})
    {
        // The refusal comes before the allowed names and matches anywhere in the name:
        // ARBITRIUM_PORT_MONKEY_INTERNAL is withheld because it contains KEY, although its prefix
        // is allowed.
        if (Upper.Contains(Secret)) return false;
    }
    return Upper.StartsWith(TEXT("ARBITRIUM_PORT_")) || Upper == TEXT("ARBITRIUM_PORTS_MAPPING") ||
           Upper == TEXT("ARBITRIUM_PUBLIC_IP");
}
} // namespace

// ---- The watchdog ---------------------------------------------------------------------------------------

FKPServerWatchdog::~FKPServerWatchdog()
{
    // The thread runs on this object's members, so it has to be finished before they are
    // destroyed.
    Shutdown();
}

bool FKPServerWatchdog::Start()
{
    // A second call while the thread exists succeeds without making another. Nothing here clears
    // bStop, so a watchdog that was shut down is not started again; a new object is made instead.
    if (Thread) return true;
    Thread = FRunnableThread::Create(this, TEXT("KPServerWatchdog"), UKPDedicatedServerSubsystem::WatchdogStackBytes, TPri_BelowNormal);
    return Thread != nullptr;
}

void FKPServerWatchdog::Shutdown()
{
    // The flag has to be set before Kill waits for the thread, or Run would have no reason to
    // leave its loop. Calling this again without a thread does nothing more.
    bStop.store(true);
    if (Thread)
    {
        Thread->Kill(true);
        delete Thread;
        Thread = nullptr;
    }
}

uint32 FKPServerWatchdog::Run()
{
    // Runs on the watchdog's own thread and shares only the stop flag and the last heartbeat with
    // the game thread, both read with atomic loads.
    while (!bStop.load())
    {
        // A second at a time, in small steps so that a stop does not wait for the whole second.
        for (int32 Step = 0; Step < 10 && !bStop.load(); ++Step) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (bStop.load()) break;
        // With StallSeconds 30 and the last beat at 100.0, a look at 129.8 passes and the next, at
        // about 130.8, ends the server. The limit can therefore be overrun by about a second. A
        // limit of 0 never fires.
        if (StallSeconds > 0.f && FPlatformTime::Seconds() - LastHeartbeat.load() > StallSeconds)
        {
            // Goes straight to stderr, so the message does not depend on the log or on the game
            // thread that has stopped.
            std::fprintf(stderr, "KPServerWatchdog: the game thread has not run a frame for over %g s: ending the server\n",
                         double(StallSeconds));
            // The exit is forced because an ordinary request waits for the main loop to notice it,
            // and that loop is what has stalled. The separate exit code lets whoever started the
            // server tell a stall from a normal end.
            FPlatformMisc::RequestExitWithStatus(true, UKPDedicatedServerSubsystem::WatchdogExitCode, TEXT("KPServerWatchdog"));
            break;
        }
    }
    return 0;
}

// ---- Configuration --------------------------------------------------------------------------------------

UKPDedicatedServerSubsystem* UKPDedicatedServerSubsystem::Get(const UObject* WorldContext)
{
    const UWorld* World = KPCoop::ResolveWorld(WorldContext);
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    // Null without a world or game instance, and also in a game that is no dedicated server, where
    // ShouldCreateSubsystem keeps the subsystem from being made.
    return Instance ? Instance->GetSubsystem<UKPDedicatedServerSubsystem>() : nullptr;
}

bool UKPDedicatedServerSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    // The program runs as a dedicated server (-server), and this is its game instance.
    const UGameInstance* Instance = Cast<UGameInstance>(Outer);
    return IsRunningDedicatedServer() && Instance && Instance->IsDedicatedServerInstance();
}

bool UKPDedicatedServerSubsystem::ParsePortText(const FString& Text, int32& OutPort)
{
    // Used for the command line, the environment and the port map alike, so all of them follow one
    // rule. OutPort is written only on success, which lets a caller try one source after another
    // with the same variable.
    const FString Trimmed = Text.TrimStartAndEnd();
    if (Trimmed.IsEmpty() || !Trimmed.IsNumeric()) return false;
    const double Whole = std::trunc(std::strtod(*Trimmed, nullptr));
    // The fraction is cut before this test, so 0.5 becomes 0 and is refused, while 65535.9 would
    // count as 65535. Testing the double first keeps a huge number from overflowing the cast to
    // int32.
    if (!(Whole >= 1.0 && Whole <= 65535.0)) return false;
    OutPort = static_cast<int32>(Whole);
    return true;
}

bool UKPDedicatedServerSubsystem::ParsePortsMapping(const FString& Json, const FString& PortName, int32& OutPort, FString& OutError)
{
    // Parsing is told not to throw; bad text comes back as a discarded value. The shape looked for
    // is {"ports":{"gameport":{"internal":7777}}}, which gives 7777 for the name "gameport".
    const nlohmann::json Root = nlohmann::json::parse(Json.Std(), nullptr, false);
    if (Root.is_discarded() || !Root.is_object())
    {
        OutError = TEXT("ARBITRIUM_PORTS_MAPPING is not valid JSON");
        return false;
    }
    const auto Ports = Root.find("ports");
    if (Ports == Root.end() || !Ports->is_object())
    {
        OutError = TEXT("ARBITRIUM_PORTS_MAPPING has no \"ports\" object");
        return false;
    }
    const auto Entry = Ports->find(PortName.Std());
    if (Entry == Ports->end() || !Entry->is_object())
    {
        OutError = FString::Printf(TEXT("ARBITRIUM_PORTS_MAPPING has no port named \"%s\""), *PortName);
        return false;
    }
    FString Internal;
    // The number may be an integer, a float or a string; each is turned into text so that
    // ParsePortText does the range check. A missing or unusable value leaves Internal empty, which
    // is refused there.
    const auto Value = Entry->find("internal");
    if (Value != Entry->end())
    {
        if (Value->is_number_integer())
            Internal = FString::Printf(TEXT("%lld"), static_cast<long long>(Value->get<int64_t>()));
        else if (Value->is_number())
        {
            // Written as a whole number; one with a fraction is no port.
            const double Number = Value->get<double>();
            // 7777.0 becomes "7777", while 7777.5 leaves Internal empty and ends in the error
            // below.
            if (std::isfinite(Number) && Number == std::floor(Number)) Internal = FString::Printf(TEXT("%.0f"), Number);
        }
        else if (Value->is_string())
            Internal = FString(Value->get<std::string>().c_str());
    }
    if (!ParsePortText(Internal, OutPort))
    {
        OutError = FString::Printf(TEXT("ARBITRIUM_PORTS_MAPPING port \"%s\" has no valid internal port"), *PortName);
        return false;
    }
    return true;
}

int32 UKPDedicatedServerSubsystem::ResolvePort(const FString& CommandLine, const TMap<FString, FString>& Environment, FString& OutSource,
                                               TArray<FString>* OutErrors)
{
    // The first source with a valid port wins: command line, then KP_PORT, then the platform's own
    // variable, then its port map, then the default. A bad value is noted and passed over. With
    // -Port=abc and KP_PORT=7800 the result is 7800, the source is KP_PORT and there is one error.
    int32 Port = 0;
    FString Given;
    if (FParse::Value(*CommandLine, TEXT("Port="), Given))
    {
        if (ParsePortText(Given, Port))
        {
            OutSource = TEXT("cmdline");
            return Port;
        }
        if (OutErrors) OutErrors->Add(FString::Printf(TEXT("-Port=%s is no port"), *Given));
    }
    for (const TCHAR* Name : {TEXT("KP_PORT"), TEXT("ARBITRIUM_PORT_GAMEPORT_INTERNAL")})
    {
        const FString Value = KPEnvironmentValue(Environment, Name);
        if (ParsePortText(Value, Port))
        {
            OutSource = Name;
            return Port;
        }
        // An unset variable is normal and gives no error; only text that is present but unusable
        // does. OutErrors may be null when the caller does not want the reasons.
        if (!Value.IsEmpty() && OutErrors) OutErrors->Add(FString::Printf(TEXT("%s=%s is no port"), Name, *Value));
    }
    const FString Mapping = KPEnvironmentValue(Environment, TEXT("ARBITRIUM_PORTS_MAPPING"));
    if (!Mapping.IsEmpty())
    {
        FString Error;
        // The helper's message already names the variable and the fault, so it is passed on
        // unchanged.
        if (ParsePortsMapping(Mapping, TEXT("gameport"), Port, Error))
        {
            OutSource = TEXT("ARBITRIUM_PORTS_MAPPING");
            return Port;
        }
        if (OutErrors) OutErrors->Add(Error);
    }
    OutSource = TEXT("default");
    return DefaultPort;
}

FKPServerConfig UKPDedicatedServerSubsystem::ResolveConfig(const FString& CommandLine, const TMap<FString, FString>& Environment,
                                                          float DefaultWatchdogSeconds, const FString& CompatId,
                                                          TArray<FString>* OutErrors)
{
    // All input comes in as parameters and nothing is read from the process here, so the same
    // arguments give the same configuration.
    FKPServerConfig Config;
    Config.Port = ResolvePort(CommandLine, Environment, Config.PortSource, OutErrors);
    // The map: the first bare word that is no switch, project file or the project's own name.
    for (const FString& Word : FCommandLine::ParseArgs(*CommandLine))
    {
        // For "Kelpmoor Harbour?listen -server" the project name is skipped, Harbour?listen is
        // taken and the cut at the question mark leaves Harbour. When no word qualifies, Map stays
        // empty and is logged as the default.
        if (Word.StartsWith(TEXT("-")) || Word.EndsWith(TEXT(".uproject"), ESearchCase::IgnoreCase) ||
            Word.Equals(TEXT("Kelpmoor"), ESearchCase::IgnoreCase))
            continue;
        Config.Map = Word;
        int32 Question = INDEX_NONE;
        if (Config.Map.FindChar('?', Question)) Config.Map = Config.Map.Left(Question);
        break;
    }
    Config.WatchdogSeconds = DefaultWatchdogSeconds;
    FString Watchdog;
    // The variable is read only when the switch is absent. An unusable switch such as
    // -KPWatchdog=abc therefore leaves the default from the settings, not the variable's value.
    if (!FParse::Value(*CommandLine, TEXT("KPWatchdog="), Watchdog)) Watchdog = KPEnvironmentValue(Environment, TEXT("KP_WATCHDOG_SECONDS"));
    Watchdog.TrimStartAndEndInline();
    if (Watchdog.IsNumeric())
    {
        const double Seconds = std::strtod(*Watchdog, nullptr);
        // Zero and negative numbers both become 0, the value TryStart and Run take as no watchdog.
        Config.WatchdogSeconds = Seconds > 0.0 ? static_cast<float>(Seconds) : 0.f;
    }
    Config.CompatId = CompatId;
    return Config;
}

FString UKPDedicatedServerSubsystem::DescribePlatformVariables(const TArray<FString>& Names, const TMap<FString, FString>& Environment,
                                                              const FString& RegistrySecret)
{
    TArray<FString> Parts;
    for (const FString& Name : Names)
    {
        // Other variables are left out altogether, whereas a platform variable that may not be
        // shown is still listed by name, so the log tells that it was set.
        if (!Name.StartsWith(TEXT("ARBITRIUM_"), ESearchCase::CaseSensitive)) continue;
        const FString Value = KPEnvironmentValue(Environment, *Name);
        // The registry's secret never reaches the log, whatever variable carries it.
        const bool bHoldsSecret = !RegistrySecret.IsEmpty() && Value.Contains(RegistrySecret, ESearchCase::CaseSensitive);
        // Both tests must pass: the name has to be on the allowed list and the value must not
        // contain the registry's secret. With no secret set, the name alone decides.
        if (KPIsLoggableVariable(Name) && !bHoldsSecret)
        {
            // One line of the log: no control characters, at most 200 of them.
            std::string Shown = Value.Left(200).Std();
            // The cast matters where char is signed: bytes of UTF-8 text above 0x7f would
            // otherwise be negative, count as below 0x20 and be blanked.
            for (char& C : Shown)
                if (static_cast<unsigned char>(C) < 0x20 || C == 0x7f) C = ' ';
            Parts.Add(FString::Printf(TEXT("%s=%s"), *Name, Shown.c_str()));
        }
        else
            Parts.Add(FString::Printf(TEXT("%s (value not logged)"), *Name));
    }
    return Parts.IsEmpty() ? FString(TEXT("none")) : FString::Join(Parts, TEXT(", "));
}

// ---- Life -----------------------------------------------------------------------------------------------

void UKPDedicatedServerSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    TMap<FString, FString> Environment;
    // An unset variable goes in as whatever the platform returns for it; ResolveConfig ignores
    // empty values, so no separate test is needed.
    for (const TCHAR* Name : KPServerVariables) Environment.Add(Name, FPlatformMisc::GetEnvironmentVariable(Name));
    const FString CommandLine = FCommandLine::Get();
    TArray<FString> PortErrors;
    // The errors are collected rather than logged inside, since ResolveConfig is free of side
    // effects; they become warnings just below, and the server carries on with the next source.
    Config = ResolveConfig(CommandLine, Environment, Settings->WatchdogStallSeconds, GetCompatId(), &PortErrors);
    for (const FString& Error : PortErrors) UE_LOG(LogKelpmoor, Warning, TEXT("Dedicated server: %s: passed over"), *Error);
    if (Settings->bLogArbitriumVariables)
    {
        TArray<FString> Names;
        for (const FString& Name : FPlatformMisc::GetEnvironmentVariableNames())
        {
            if (!Name.StartsWith(TEXT("ARBITRIUM_"), ESearchCase::CaseSensitive)) continue;
            Names.Add(Name);
            // Added after ResolveConfig has run, so these further variables serve the log line
            // only and cannot change the configuration.
            Environment.Add(Name, FPlatformMisc::GetEnvironmentVariable(*Name));
        }
        // The secret is fetched just for the comparison and is not put in the Environment map.
        PlatformVariables = DescribePlatformVariables(Names, Environment, FPlatformMisc::GetEnvironmentVariable(TEXT("KP_REGISTRY_SECRET")));
        UE_LOG(LogKelpmoor, Log, TEXT("Dedicated server: hosting platform variables: %s"), *PlatformVariables);
    }
    UE_LOG(LogKelpmoor, Log, TEXT("Dedicated server: map %s, port %d (%s), build %s, watchdog %g s"),
           Config.Map.IsEmpty() ? TEXT("(default)") : *Config.Map, Config.Port, *Config.PortSource, *Config.CompatId,
           double(Config.WatchdogSeconds));
    // The instance gets the resolved port here; TryStart later logs the port the net driver
    // actually reports.
    if (UGameInstance* Instance = GetGameInstance()) Instance->SetServerListenPort(Config.Port);
    // Catches an exit that happens without another Tick; bExitHandled keeps the two routes from
    // doing the work twice.
    PreExitHandle = FCoreDelegates::OnPreExit.AddUObject(this, &UKPDedicatedServerSubsystem::HandleExitSignal);
    TickerHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateUObject(this, &UKPDedicatedServerSubsystem::Tick));
}

void UKPDedicatedServerSubsystem::Deinitialize()
{
    // The last chance to tell players and write the marker when the exit was requested but neither
    // Tick nor the pre-exit call has dealt with it. It comes first, while the rest of the
    // subsystem is still in place.
    if (IsEngineExitRequested() && !bExitHandled) HandleExitSignal();
    FTSTicker::RemoveTicker(TickerHandle);
    TickerHandle.Reset();
    FCoreDelegates::OnPreExit.Remove(PreExitHandle);
    PreExitHandle.Reset();
    // With the ticker gone there are no more heartbeats, so a watchdog left running could take a
    // slow teardown for a stall and force its own exit code.
    StopWatchdog();
    Super::Deinitialize();
}

void UKPDedicatedServerSubsystem::StopWatchdog()
{
    // Null when the watchdog is off, failed to start or was stopped already. Shutdown joins the
    // thread before the object is released.
    if (!Watchdog) return;
    Watchdog->Shutdown();
    Watchdog.reset();
}

bool UKPDedicatedServerSubsystem::Tick(float DeltaSeconds)
{
    const double Now = FPlatformTime::Seconds();
    // Beats before any other work, so the time since the last beat covers a whole frame, including
    // whatever TryStart or the exit handling takes.
    if (Watchdog) Watchdog->Beat(Now);
    if (!bStarted) TryStart();
    // Also reached after the server's own exit request below: bShutdownRequested is then already
    // set, so HandleExitSignal tells nobody anything new and writes the clean marker.
    if (IsEngineExitRequested() && !bExitHandled)
    {
        HandleExitSignal();
    }
    else if (bShutdownRequested && !bExitAsked && Now >= ShutdownDeadline)
    {
        // Set before the request so that further ticks, which still run until the engine stops, do
        // not ask again. With a delay of 2 s and a request at 100.0, the first tick at or after
        // 102.0 gets here.
        bExitAsked = true;
        UE_LOG(LogKelpmoor, Log, TEXT("Dedicated server: closing (exit code 0)"));
        FPlatformMisc::RequestExitWithStatus(false, 0, *GetClass()->GetName());
    }
    // True keeps the ticker registered; Deinitialize removes it.
    return true;
}

bool UKPDedicatedServerSubsystem::TryStart()
{
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    // The subsystem is created before there is a world to serve. Until the net driver exists, the
    // actors are initialized and the world is in dedicated server mode, this returns false and the
    // next Tick tries again.
    if (!World || !World->GetNetDriver() || !World->AreActorsInitialized() || World->GetNetMode() != NM_DedicatedServer) return false;
    // Set ahead of the watchdog so that a thread that cannot start is reported once and not
    // retried every frame.
    bStarted = true;
    StartTime = FPlatformTime::Seconds();
    if (Config.WatchdogSeconds > 0.f)
    {
        // Created only now, with the current time as its starting point, so the time spent loading
        // before this is not counted as a stall.
        Watchdog = MakeUnique<FKPServerWatchdog>(Config.WatchdogSeconds, StartTime);
        if (!Watchdog->Start())
        {
            UE_LOG(LogKelpmoor, Warning, TEXT("Dedicated server: the watchdog thread could not start"));
            // The server goes on without a watchdog. Dropping the object keeps Tick from beating
            // it and makes the line below say that there is none.
            Watchdog.reset();
        }
    }
    UE_LOG(LogKelpmoor, Log, TEXT("Dedicated server: serving %s on port %d%s"), *World->GetMapName(), World->GetNetDriver()->GetLocalPort(),
           Watchdog ? *FString::Printf(TEXT(", watchdog %g s"), double(Config.WatchdogSeconds)) : TEXT(", no watchdog"));
    return true;
}

void UKPDedicatedServerSubsystem::FlushConnections()
{
    // Both ways of ending call this, and only the first call counts. The counter goes up before
    // the driver is looked up, so a call without a driver also uses it.
    if (ConnectionFlushes > 0) return;
    ++ConnectionFlushes;
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    UNetDriver* Driver = World ? World->GetNetDriver() : nullptr;
    if (!Driver) return;
    for (UNetConnection* Connection : Driver->ClientConnections)
    {
        // Sends what is queued on the connection now instead of leaving it to a later net tick,
        // which may not come once the server is ending.
        if (Connection) Connection->FlushNet();
    }
}

void UKPDedicatedServerSubsystem::RequestServerShutdown()
{
    // A repeated request must not move the deadline, or the exit could be put off again and again.
    if (bShutdownRequested) return;
    bShutdownRequested = true;
    UE_LOG(LogKelpmoor, Log, TEXT("Dedicated server: shutting down"));
    FlushConnections();
    // The wait gives the flushed messages time to travel before the process goes away; Tick
    // compares its clock with this value.
    ShutdownDeadline = FPlatformTime::Seconds() + ShutdownDelaySeconds;
}

void UKPDedicatedServerSubsystem::HandleExitSignal()
{
    // Tick, the pre-exit delegate and Deinitialize can all arrive here for the same exit; the
    // first one does the work.
    if (bExitHandled) return;
    bExitHandled = true;
    // If a shutdown was already requested, this exit is the server's own doing and the players are
    // not told that it was stopped. Otherwise the cause lies outside, and bStoppedFromOutside
    // records that for the marker.
    if (!bShutdownRequested)
    {
        bShutdownRequested = true;
        bStoppedFromOutside = true;
        UGameInstance* Instance = GetGameInstance();
        UWorld* World = Instance ? Instance->GetWorld() : nullptr;
        int32 Told = 0;
        // Without a crew game mode nobody is told, and the log line below reports 0 players.
        if (World && AKPGameModeCoop::Get(World))
        {
            for (APlayerController* Controller : World->GetPlayerControllers())
            {
                if (UKPCoopControllerComponent* Link = Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr)
                {
                    Link->ClientSystemMessage(TEXT("This server was stopped."));
                    // Said as the reason for the drop that follows, so the member's menu gives these words
                    // rather than guessing from the lost connection.
                    Link->ClientLeaving(EKPJoinError::SessionEnded, TEXT("This server was stopped."));
                    if (UNetConnection* Connection = Controller->GetNetConnection()) Connection->bClosingWordsSent = true;
                    ++Told;
                }
            }
        }
        UE_LOG(LogKelpmoor, Log, TEXT("Dedicated server: stopped from outside (%d players told)"), Told);
    }
    // Has to follow the messages above, which are only queued until the connections are flushed.
    FlushConnections();
    const FString Marker = FPlatformMisc::GetEnvironmentVariable(TEXT("KP_EXIT_MARKER"));
    if (!Marker.IsEmpty())
    {
        // The marker holds "signal" for a stop from outside and "clean 0" for one the server asked
        // for itself, so a script watching the file can tell them apart.
        const TCHAR* Text = bStoppedFromOutside ? TEXT("signal") : TEXT("clean 0");
        if (!FFileHelper::SaveStringToFile(Text, *Marker))
            UE_LOG(LogKelpmoor, Warning, TEXT("Dedicated server: the exit marker %s could not be written"), *Marker);
    }
    // The process may end right after this, and lines still in the buffer would be lost.
    FLog::Flush();
}

void UKPDedicatedServerSubsystem::NoteFailedStart(const FString& CommandLine, int32 ExitCode)
{
    // Reads the variable and the command line directly and uses no subsystem state, so it also
    // works when the start failed before a subsystem existed. An exit code of 3 is written as
    // "failed 3".
    const FString Marker = FPlatformMisc::GetEnvironmentVariable(TEXT("KP_EXIT_MARKER"));
    if (Marker.IsEmpty() || !FParse::Param(*CommandLine, TEXT("server")))
    {
        return;
    }
    if (!FFileHelper::SaveStringToFile(FString::Printf(TEXT("failed %d"), ExitCode), *Marker))
        UE_LOG(LogKelpmoor, Warning, TEXT("Dedicated server: the exit marker %s could not be written"), *Marker);
}

// ---- The operator's console -----------------------------------------------------------------------------

FString UKPDedicatedServerSubsystem::DescribeStatus() const
{
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    // Before a world exists the map name comes from the configuration. The port is the configured
    // one, not the one read back from the driver.
    FString Line = FString::Printf(TEXT("KP.Server: %s on port %d (%s), build %s, watchdog %s"),
                                   World ? *World->GetMapName() : *Config.Map, Config.Port, *Config.PortSource, *Config.CompatId,
                                   Config.WatchdogSeconds > 0.f ? *FString::Printf(TEXT("%g s"), double(Config.WatchdogSeconds)) : TEXT("off"));
    const AKPGameModeCoop* Mode = AKPGameModeCoop::Get(World);
    const UKPSessionState* Session = Mode ? Mode->GetSession() : nullptr;
    // Separates a crew game whose session is gone from a game that has no crew mode at all; the
    // figures below all need a session.
    if (!Session) return Line + (Mode ? TEXT("; session ended") : TEXT("; no crew session"));
    const AKPGameStateCoop* Crew = Mode->GetCoopGameState();
    // Until the replicated crew state exists, the phase is reported as Starting and the owner as
    // none.
    const EKPSessionPhase Phase = Crew ? Crew->Phase : EKPSessionPhase::Starting;
    FString Owner = TEXT("none");
    if (Crew && !Crew->OwnerPlayerId.IsEmpty())
    {
        const FKPCrewMember* Member = Session->FindMember(Crew->OwnerPlayerId);
        // An owner id that the session does not know is shown as the id itself, so the operator
        // still sees who it refers to.
        Owner = Member ? Member->PlayerName : Crew->OwnerPlayerId;
        const double Now = Mode->GetWorld() ? Mode->GetWorld()->GetTimeSeconds() : 0.0;
        // A live reservation means that the absent owner can still come back to their place;
        // without one the line says just "away".
        if (Member && !Member->bConnected)
            Owner += Session->HasLiveReservation(Member->PlayerId, Now) ? TEXT(" (away, their place kept)") : TEXT(" (away)");
    }
    // Added up afresh from the entries rather than kept as a running total, and printed in the
    // same line as the pool for the operator to compare.
    int64 LedgerSum = 0;
    for (const FKPLedgerEntry& Entry : Session->Ledger.Entries) LedgerSum += Entry.AmountUnits;
    return Line + FString::Printf(TEXT("; session %s %s, %d/%d players, %d kept places, owner %s, pool %lld, claims accepted %d refused %d, "
                                       "income claims paid %d; ledger %d lines, sum %lld"),
                                  *Session->SessionId, *StaticEnum<EKPSessionPhase>()->GetNameStringByValue(static_cast<int64>(Phase)),
                                  Mode->CountConnectedPlayers(), Session->Settings.MaxPlayers,
                                  Session->CountLiveReservations(World->GetTimeSeconds()), *Owner,
                                  static_cast<long long>(Session->PoolUnits), Session->ClaimsAccepted, Session->ClaimsRefused,
                                  Session->IncomeClaimsPaid, Session->Ledger.Entries.Num(), static_cast<long long>(LedgerSum));
}

void UKPDedicatedServerSubsystem::ConsoleServer(const TArray<FString>& Words, UWorld* World)
{
    UKPDedicatedServerSubsystem* Server = Get(World);
    // No word at all means status, and an unknown word ends up there too, since only shutdown and
    // stall are tested below.
    const FString Verb = Words.IsEmpty() ? FString(TEXT("status")) : Words[0];
    if (!Server)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("KP.Server: this game is no dedicated server"));
        return;
    }
    if (Verb.Equals(TEXT("shutdown"), ESearchCase::IgnoreCase))
    {
        AKPGameModeCoop* Mode = AKPGameModeCoop::Get(World);
        // A session still running is ended through the game mode, so its own ending takes place
        // with this text as the reason. The direct request is for a server without a live session.
        if (Mode && Mode->GetSession() && !Mode->IsSessionEnded())
            Mode->EndSession(TEXT("The server is closing."));
        else if (!Server->IsShutdownRequested())
            Server->RequestServerShutdown();
        return;
    }
    if (Verb.Equals(TEXT("stall"), ESearchCase::IgnoreCase))
    {
        // For trying the watchdog on a running server: this frame takes that long.
        const double Seconds = Words.Num() > 1 ? FMath::Clamp(std::strtod(*Words[1], nullptr), 0.0, 600.0) : 0.0;
        UE_LOG(LogKelpmoor, Display, TEXT("KP.Server: the game thread stops for %g s"), Seconds);
        // Flushed before the sleep because the watchdog may end the process during it, and this
        // line would then be missing from the log.
        FLog::Flush();
        // Sleeping here holds up the game thread, so Tick sends no heartbeat. With a 30 s
        // watchdog, "stall 20" passes and "stall 45" ends the server after a little over 30 s. The
        // time is limited to 600 s, and a missing number means 0.
        std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
        return;
    }
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Server->DescribeStatus());
}
