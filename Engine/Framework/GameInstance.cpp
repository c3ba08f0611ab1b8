/*
 * Runs the game from start-up to shutdown and swaps its worlds. StartGameInstance opens the first
 * level, then TickFrame drives each frame. LoadMap either opens a level at once or hands a server
 * address to StartPendingNetGame. A connection being made lives beside the current world until
 * TickPendingNetGame sees the welcome and moves the driver into a new client world. Requested
 * travel waits in PendingTravelURL, so the swap comes after the world's tick.
 */
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Parse.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Net/URL.h"

KP_IMPLEMENT_CLASS(UGameInstance)

namespace
{
// Process-wide flag that Init copies into the instance, so it has to be set before Init to have an
// effect there.
bool GRunningDedicatedServer = false;
}

bool IsRunningDedicatedServer()
{
    return GRunningDedicatedServer;
}

void SetRunningDedicatedServer(bool bDedicated)
{
    GRunningDedicatedServer = bDedicated;
}

// Made here rather than in Init, because GetTimerManager dereferences the pointer without a check.
UGameInstance::UGameInstance() : TimerManager(MakeUnique<FTimerManager>()) {}

UGameInstance::~UGameInstance() = default;

void UGameInstance::Init()
{
    // A second call does nothing, and the class default object never starts a game.
    if (bInitialized || HasAnyFlags(RF_ClassDefaultObject)) return;
    bInitialized = true;
    UEngine::EnsureCreated();
    // The first instance to initialise keeps the slot; Shutdown clears it only if it still points
    // to this instance.
    if (GEngine && !GEngine->GameInstance) GEngine->GameInstance = this;
    if (GRunningDedicatedServer) bDedicatedServer = true;
    Subsystems.Initialize(this);
    // A dedicated server has nobody at the machine.
    if (bDedicatedServer) return;
    ULocalPlayer* Player = NewObject<ULocalPlayer>(this, FName(TEXT("LocalPlayer")));
    LocalPlayers.Add(Player);
    Player->PlayerAdded(this, 0);
}

void UGameInstance::Shutdown()
{
    if (!bInitialized) return;
    if (PendingNetDriver)
    {
        PendingNetDriver->Shutdown();
        PendingNetDriver->MarkAsGarbage();
        PendingNetDriver = nullptr;
    }
    // The world goes before the players and subsystems, so actors ending play can still reach
    // them. The pointer is cleared only afterwards, so GetWorld still answers during the teardown.
    if (World)
    {
        World->DestroyWorld(EEndPlayReason::Quit);
        World = nullptr;
    }
    for (ULocalPlayer* Player : LocalPlayers)
    {
        Player->PlayerController = nullptr;
        Player->PlayerRemoved();
        Player->MarkAsGarbage();
    }
    LocalPlayers.Reset();
    Subsystems.Deinitialize();
    TimerManager->ClearAll();
    PendingTravelURL.Reset();
    bInitialized = false;
    if (GEngine && GEngine->GameInstance == this) GEngine->GameInstance = nullptr;
    // Collected last, once the pointers to the world, players and driver have been dropped.
    FObjectLifetime::CollectGarbage();
}

UWorld* UGameInstance::StartGameInstance(const FString& MapURL)
{
    if (!bInitialized) Init();
    FString URL = MapURL;
    if (URL.IsEmpty()) URL = UGameMapsSettings::GetGameDefaultMap();
    if (URL.IsEmpty())
    {
        UE_LOG(LogEngine, Warning, TEXT("No map given and no GameDefaultMap configured; opening an empty world"));
        URL = TEXT("Untitled");
    }
    // For a server address this returns the current world, which is null on a first start, and
    // OnStart runs all the same.
    UWorld* NewWorld = LoadMap(URL);
    OnStart();
    return NewWorld;
}

UWorld* UGameInstance::LoadMap(const FString& URL)
{
    if (!bInitialized) Init();
    const FURL Parsed(URL);
    if (Parsed.IsExternal() || !Parsed.Valid())
    {
        // Cleared before connecting: a connection that fails at once may request the default map,
        // and a later reset would lose that request.
        PendingTravelURL.Reset();
        StartPendingNetGame(CompleteConnectURL(URL));
        return World;
    }
    FString MapName = URL;
    FString Options;
    int32 Question = INDEX_NONE;
    // "L_World?listen" splits at index 7 into the name "L_World" and the options "?listen", which
    // keep their question mark.
    if (URL.FindChar('?', Question))
    {
        MapName = URL.Left(Question);
        Options = URL.Mid(Question);
    }
    MapName.TrimStartAndEndInline();
    // Cleared before the level starts, so travel requested while its actors begin play survives
    // until the end of a frame.
    PendingTravelURL.Reset();

    if (World)
    {
        World->DestroyWorld(EEndPlayReason::LevelTransition);
        // The controllers belonged to the old world, so the players, who outlive it, must let go
        // of them before the collection below.
        for (ULocalPlayer* Player : LocalPlayers) Player->PlayerController = nullptr;
        World = nullptr;
        FObjectLifetime::CollectGarbage();
    }

    UE_LOG(LogEngine, Log, TEXT("Opening level %s"), *MapName);
    const bool bListen = bDedicatedServer || Parsed.HasOption(TEXT("listen"));
    World = UWorld::CreateWorld(EWorldType::Game, this, MapName,
                                bDedicatedServer ? NM_DedicatedServer : (bListen ? NM_ListenServer : NM_Standalone));
    if (bListen)
    {
        FURL ListenURL = Parsed;
        int32 Port = FURL::DefaultPort;
        // A port in the URL wins; without one there or on the command line, nothing is added here.
        if (!Parsed.HasOption(TEXT("Port")) && FParse::Value(FCommandLine::Get(), TEXT("Port="), Port))
            ListenURL.AddOption(FString::Printf(TEXT("Port=%d"), Port));
        if (bDedicatedServer && ServerListenPort > 0 && !Parsed.HasOption(TEXT("Port")))
            ListenURL.AddOption(FString::Printf(TEXT("Port=%d"), ServerListenPort));
        FString MultiHome = Parsed.GetOptionString(TEXT("MultiHome"));
        if (MultiHome.IsEmpty()) FParse::Value(FCommandLine::Get(), TEXT("MultiHome="), MultiHome);
        FString ListenError;
        if (!World->Listen(ListenURL, MultiHome, &ListenError))
        {
            // A dedicated server records the error, which makes FGameLoop::Init give up. Another
            // game plays on alone, and its mode changes before the level's actors load.
            if (bDedicatedServer) ServerStartFailure = ListenError;
            else World->SetNetMode(NM_Standalone);
        }
    }
    // The load stands first in the condition so that it runs for every world. Only a dedicated
    // server records a failure, and an earlier listen error is kept.
    if (!World->LoadLevelActors(MapName) && bDedicatedServer && ServerStartFailure.IsEmpty())
        ServerStartFailure = FString::Printf(TEXT("the level %s did not load"), *MapName);
    World->InitializeActorsForPlay(Options);
    SpawnLocalPlayers(Options);
    World->BeginPlay();
    return World;
}

void UGameInstance::SpawnLocalPlayers(const FString& Options)
{
    // Without a game mode nobody can log in, so no controllers are made.
    AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
    if (!GameMode) return;
    const FString Login = CompleteLocalLoginOptions(Options);
    for (ULocalPlayer* Player : LocalPlayers)
    {
        FString Error;
        // PreLogin refuses by filling Error, while Login fails by returning null; either way the
        // loop goes on to the next player.
        GameMode->PreLogin(Login, TEXT("127.0.0.1"), FUniqueNetIdRepl(), Error);
        if (!Error.IsEmpty())
        {
            UE_LOG(LogEngine, Warning, TEXT("Login refused: %s"), *Error);
            continue;
        }
        APlayerController* PC = GameMode->Login(Player, ROLE_SimulatedProxy, FString(), Login, FUniqueNetIdRepl(), Error);
        if (!PC)
        {
            UE_LOG(LogEngine, Warning, TEXT("Login failed: %s"), *Error);
            continue;
        }
        PC->SetPlayer(Player);
        GameMode->PostLogin(PC);
    }
}

void UGameInstance::StartPendingNetGame(const FString& URL)
{
    // Only one connection is attempted at a time, so a new one drops the old.
    if (PendingNetDriver)
    {
        PendingNetDriver->Shutdown();
        PendingNetDriver->MarkAsGarbage();
        PendingNetDriver = nullptr;
    }
    bPendingNetFailed = false;
    const FURL Parsed(URL);
    UNetDriver* Driver = NewObject<UNetDriver>(this, FName(TEXT("PendingNetDriver")));
    FString Error;
    if (!Driver->InitConnect(this, Parsed, Error))
    {
        Driver->Shutdown();
        Driver->MarkAsGarbage();
        if (GEngine) GEngine->HandleTravelFailure(World, ETravelFailure::PendingNetGameCreateFailure, Error);
        // With a world still running, the game simply stays in it; without one, the default map is
        // requested so there is something to play.
        if (!World) ReturnToDefaultMap(nullptr);
        return;
    }
    PendingNetDriver = Driver;
}

void UGameInstance::TickPendingNetGame(float DeltaSeconds)
{
    if (!PendingNetDriver) return;
    PendingNetDriver->TickDispatch(DeltaSeconds);
    // The driver and the flag are read again because handling messages can end in
    // ReturnToDefaultMap. A failed connection is not welcomed even if a welcome has arrived.
    if (PendingNetDriver && !bPendingNetFailed && PendingNetDriver->HasPendingWelcome())
    {
        UNetDriver* Driver = PendingNetDriver;
        // From here the driver belongs to the new world, so a later StartPendingNetGame or
        // Shutdown will not close it as pending.
        PendingNetDriver = nullptr;
        const FString Map = Driver->TakePendingWelcomeMap();
        if (World)
        {
            World->DestroyWorld(EEndPlayReason::LevelTransition);
            for (ULocalPlayer* Player : LocalPlayers) Player->PlayerController = nullptr;
            World = nullptr;
            FObjectLifetime::CollectGarbage();
        }
        UE_LOG(LogEngine, Log, TEXT("Opening level %s from the server"), *Map);
        World = UWorld::CreateWorld(EWorldType::Game, this, Map, NM_Client);
        World->SetNetDriver(Driver);
        Driver->SetWorld(World);
        World->LoadLevelActors(Map);
        World->InitializeActorsForPlay(FString());
        World->BeginPlay();
        // Sent last, when the client's level has been loaded and has begun play.
        Driver->SendLogin();
        return;
    }
    // The driver is shut down here, after its dispatch has returned, and not inside the failure
    // call that may come from it.
    if (PendingNetDriver && bPendingNetFailed)
    {
        PendingNetDriver->Shutdown();
        PendingNetDriver->MarkAsGarbage();
        PendingNetDriver = nullptr;
        return;
    }
    if (PendingNetDriver) PendingNetDriver->TickFlush(DeltaSeconds);
}

void UGameInstance::ReturnToDefaultMap(UNetDriver* FailedDriver)
{
    // Only marks the driver; TickPendingNetGame closes it. Null, or a driver that is not the
    // pending one, just requests the map.
    if (FailedDriver && FailedDriver == PendingNetDriver) bPendingNetFailed = true;
    FString Map = UGameMapsSettings::GetGameDefaultMap();
    if (Map.IsEmpty()) Map = TEXT("Untitled");
    RequestTravel(Map);
}

void UGameInstance::TickFrame(float DeltaSeconds)
{
    // Runs before the world's tick, so a world opened by a welcome gets its first tick in the same
    // frame.
    TickPendingNetGame(DeltaSeconds);
    if (World) World->Tick(DeltaSeconds);
    else
    {
        // Keeps timers running while there is no world, for example during a first connection.
        TimerManager->Tick(DeltaSeconds);
    }
    if (GEngine) GEngine->TickOnScreenMessages(DeltaSeconds);
    if (HasPendingTravel())
    {
        // A copy is needed because LoadMap empties PendingTravelURL while it still reads its URL
        // parameter.
        const FString URL = PendingTravelURL;
        LoadMap(URL);
    }
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
    const ULocalPlayer* Player = GetFirstGamePlayer();
    return Player ? Player->PlayerController : nullptr;
}

bool UGameInstance::IsDedicatedServerInstance() const
{
    if (bDedicatedServer) return true;
    return World && World->GetNetMode() == NM_DedicatedServer;
}
