#pragma once
// The match as every player sees it: the players, and when play began.
#include "Engine/Framework/Actor.h"

class APlayerState;
class AGameModeBase;

class AGameStateBase : public AActor
{
    KP_CLASS(AGameStateBase, AActor)

public:
    AGameStateBase();
    TArray<APlayerState*> PlayerArray;
    // The server's world time, sent to clients every ServerWorldTimeSecondsUpdateFrequency seconds.
    double ReplicatedWorldTimeSecondsDouble = 0.0;
    float ServerWorldTimeSecondsUpdateFrequency = 1.f;
    // Clients: server time minus local world time, as last measured.
    double ServerWorldTimeSecondsDelta = 0.0;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    void PostInitializeComponents() override;
    virtual void OnRep_ReplicatedWorldTimeSecondsDouble();
    UClass* GameModeClass = nullptr;
    AGameModeBase* AuthorityGameMode = nullptr;

    virtual void AddPlayerState(APlayerState* PlayerState);
    virtual void RemovePlayerState(APlayerState* PlayerState);
    // Called by the game mode's StartPlay: every actor begins play.
    virtual void HandleBeginPlay();
    bool HasBegunPlay() const;
    bool HasMatchStarted() const { return HasBegunPlay(); }
    // The server's world time, on clients too (kept in step with each update from the server).
    double GetServerWorldTimeSeconds() const;
    float GetPlayerStartTime(class AController* Controller) const { return 0.f; }
};
