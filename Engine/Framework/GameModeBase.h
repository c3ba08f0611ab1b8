#pragma once
#include "Engine/Net/NetTypes.h"
// The rules of a level on the authority: which classes the players get, how they log in, where their
// pawns start.
#include "Engine/Framework/Actor.h"

class AController;
class AGameSession;
class AGameStateBase;
class UPlayer;
class APawn;
class APlayerController;
class APlayerStart;
class ULocalPlayer;

class AGameModeBase : public AActor
{
    KP_CLASS(AGameModeBase, AActor)

public:
    AGameModeBase();

    UClass* DefaultPawnClass = nullptr;
    UClass* PlayerControllerClass = nullptr;
    UClass* PlayerStateClass = nullptr;
    UClass* GameStateClass = nullptr;
    UClass* HUDClass = nullptr;
    UClass* SpectatorClass = nullptr;
    UClass* GameSessionClass = nullptr;
    AGameStateBase* GameState = nullptr;
    // Made in InitGame.
    AGameSession* GameSession = nullptr;
    bool bUseSeamlessTravel = false;
    bool bPauseable = true;
    FString OptionsString;
    bool bStartPlayersAsSpectators = false;

    template <typename T>
    T* GetGameState() const { return Cast<T>(GameState); }

    virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
    virtual void InitGameState();
    // The match starts: every actor begins play.
    virtual void StartPlay();
    virtual bool HasMatchStarted() const;

    // Joining and leaving. A non-empty ErrorMessage refuses the player (a remote player's game is sent it
    // as its failure message). The base PreLogin asks the game session for room.
    virtual void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage);
    // Spawns the player's controller and runs InitNewPlayer. NewPlayer is the local player, or on a
    // server the remote player's connection.
    virtual APlayerController* Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options,
                                     const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage);
    // Names the player from the "Name" option; returns an error text to refuse.
    virtual FString InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId, const FString& Options,
                                  const FString& Portal = FString());
    virtual void ChangeName(AController* Controller, const FString& NewName, bool bNameChange);
    virtual void PostLogin(APlayerController* NewPlayer);
    virtual void Logout(AController* Exiting);
    virtual void HandleStartingNewPlayer(APlayerController* NewPlayer);
    virtual APlayerController* SpawnPlayerController(ENetRole InRemoteRole, const FString& Options);
    // The connection Login is spawning a controller for (null for this machine's player).
    class UNetConnection* SpawningConnection = nullptr;
    virtual bool PlayerCanRestart(APlayerController* Player) const;

    // Pawns: an auto-possess pawn in the level if there is one, else the default pawn at a player start.
    virtual void RestartPlayer(AController* NewPlayer);
    virtual void RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot);
    virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());
    virtual AActor* ChoosePlayerStart(AController* Player);
    virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
    virtual UClass* GetDefaultPawnClassForController(AController* InController) { return DefaultPawnClass; }
    virtual void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation);
    int32 GetNumPlayers() const;
    int32 NextPlayerId() { return PlayerIdCounter++; }

    void PreInitializeComponents() override;

private:
    int32 PlayerIdCounter = 0;
};
