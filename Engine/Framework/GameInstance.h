#pragma once
// The running game: created once, it owns the game-instance subsystems, the local player, a timer
// manager that survives level changes, and the current world. It opens levels (at once with LoadMap,
// or at the end of the frame with RequestTravel, which is what OpenLevel does).
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/Subsystem.h"
#include "Engine/Framework/TimerManager.h"

class AGameModeBase;
class APlayerController;
class ULocalPlayer;
class UNetDriver;
class UWorld;

// Whether this process serves as a dedicated server ("-server"): no local player, no window, no audio.
bool IsRunningDedicatedServer();
void SetRunningDedicatedServer(bool bDedicated);

class UGameInstance : public UObject
{
    KP_CLASS(UGameInstance, UObject)

public:
    UGameInstance();
    ~UGameInstance() override;

    // Initialises the game-instance subsystems (dependencies first). Overrides call Super::Init() first.
    virtual void Init();
    // Tears the world down (actors end play with Quit), then deinitialises the subsystems in reverse.
    virtual void Shutdown();
    // After the first level has opened.
    virtual void OnStart() {}
    bool IsInitialized() const { return bInitialized; }

    // Opens the first level: MapURL, else the configured default map. Returns the new world.
    UWorld* StartGameInstance(const FString& MapURL = FString());
    // Opens "Name?Option=Value..." now: the current world tears down (LevelTransition), a new one starts
    // and begins play. Not to be called from inside a world tick; use RequestTravel there.
    // "?listen" serves the level (port "Port=", else -Port= on the command line, else 7777); a dedicated
    // server always serves (on its listen port when one is set). "host:port?Options" starts joining that
    // server instead: the current world runs on until the server welcomes this game to its level.
    UWorld* LoadMap(const FString& URL);
    // Why a dedicated server cannot serve the level it opened (it could not listen, or the level did
    // not load); empty when it can. The frame loop ends the process on it before serving anyone.
    const FString& GetServerStartFailure() const { return ServerStartFailure; }
    // The connection being made to a server, until it is welcomed.
    UNetDriver* GetPendingNetDriver() const { return PendingNetDriver; }
    // After a client's connection failed: the configured default map opens at the end of the frame.
    void ReturnToDefaultMap(UNetDriver* FailedDriver);
    // Opens the level at the end of the current frame (see TickFrame).
    void RequestTravel(const FString& URL) { PendingTravelURL = URL; }
    bool HasPendingTravel() const { return !PendingTravelURL.IsEmpty(); }
    const FString& GetPendingTravelURL() const { return PendingTravelURL; }
    // One frame: the current world ticks, then a requested level change happens.
    void TickFrame(float DeltaSeconds);

    UWorld* GetWorld() const override { return World; }
    FTimerManager& GetTimerManager() const { return *TimerManager; }

    USubsystem* GetSubsystemBase(UClass* SubsystemClass) const { return Subsystems.GetSubsystemInternal(SubsystemClass); }
    template <typename T>
    T* GetSubsystem() const { return static_cast<T*>(GetSubsystemBase(T::StaticClass())); }
    template <typename T>
    static T* GetSubsystem(const UGameInstance* GameInstance) { return GameInstance ? GameInstance->GetSubsystem<T>() : nullptr; }
    const TArray<USubsystem*>& GetSubsystemArray() const { return Subsystems.GetSubsystems(); }

    ULocalPlayer* GetFirstGamePlayer() const { return LocalPlayers.IsEmpty() ? nullptr : LocalPlayers[0]; }
    const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
    int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
    APlayerController* GetFirstLocalPlayerController(const UWorld* InWorld = nullptr) const;

    // The URL of a server this game is about to join ("host:port?Options"), as the game completes it (the
    // login options it always sends); unchanged here.
    virtual FString CompleteConnectURL(const FString& URL) { return URL; }
    // The login options of this machine's own players in the level it opens (the level URL's options), as
    // the game completes them; unchanged here.
    virtual FString CompleteLocalLoginOptions(const FString& Options) { return Options; }
    // The game mode class a level gets, after the level and the options chose one.
    virtual UClass* OverrideGameModeClass(UClass* GameModeClass, const FString& MapName, const FString& Options, const FString& Portal) const
    {
        return GameModeClass;
    }
    bool IsDedicatedServerInstance() const;
    // Set before Init: this instance runs a dedicated server.
    void SetDedicatedServer(bool bInDedicated) { bDedicatedServer = bInDedicated; }
    // The port a dedicated server listens on when its level's URL names none, as whoever runs the server
    // worked it out (0: -Port=, else 7777). Set before the first level opens.
    void SetServerListenPort(int32 Port) { ServerListenPort = Port; }
    int32 GetServerListenPort() const { return ServerListenPort; }

private:
    void SpawnLocalPlayers(const FString& Options);
    void StartPendingNetGame(const FString& URL);
    void TickPendingNetGame(float DeltaSeconds);
    UWorld* LoadMapAsClient(const FString& MapName);

    FSubsystemCollection<UGameInstanceSubsystem> Subsystems;
    TUniquePtr<FTimerManager> TimerManager;
    TArray<ULocalPlayer*> LocalPlayers;
    UWorld* World = nullptr;
    FString PendingTravelURL;
    UNetDriver* PendingNetDriver = nullptr;
    bool bPendingNetFailed = false;
    FString ServerStartFailure;
    bool bDedicatedServer = false;
    int32 ServerListenPort = 0;
    bool bInitialized = false;
};
