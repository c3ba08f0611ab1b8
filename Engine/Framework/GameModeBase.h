#pragma once
// The rules of a level on the authority: which classes the players get, how they log in, where their
// pawns start.
#include "Engine/Framework/Actor.h"

class AController;
class AGameStateBase;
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
    AGameStateBase* GameState = nullptr;
    FString OptionsString;
    bool bStartPlayersAsSpectators = false;

    template <typename T>
    T* GetGameState() const { return Cast<T>(GameState); }

    virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
    virtual void InitGameState();
    // The match starts: every actor begins play.
    virtual void StartPlay();
    virtual bool HasMatchStarted() const;

    // Joining and leaving. A non-empty ErrorMessage refuses the player.
    virtual void PreLogin(const FString& Options, const FString& Address, FString& ErrorMessage) {}
    virtual APlayerController* Login(ULocalPlayer* NewPlayer, const FString& Portal, const FString& Options, FString& ErrorMessage);
    virtual void PostLogin(APlayerController* NewPlayer);
    virtual void Logout(AController* Exiting);
    virtual void HandleStartingNewPlayer(APlayerController* NewPlayer);
    virtual APlayerController* SpawnPlayerController(ULocalPlayer* NewPlayer, const FString& Options);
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
