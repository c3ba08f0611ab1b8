#pragma once
// The match as every player sees it: the players, and when play began.
#include "Engine/Framework/Actor.h"

class APlayerState;
class AGameModeBase;

class AGameStateBase : public AActor
{
    KP_CLASS(AGameStateBase, AActor)

public:
    TArray<APlayerState*> PlayerArray;
    UClass* GameModeClass = nullptr;
    AGameModeBase* AuthorityGameMode = nullptr;

    virtual void AddPlayerState(APlayerState* PlayerState);
    virtual void RemovePlayerState(APlayerState* PlayerState);
    // Called by the game mode's StartPlay: every actor begins play.
    virtual void HandleBeginPlay();
    bool HasBegunPlay() const;
    bool HasMatchStarted() const { return HasBegunPlay(); }
    double GetServerWorldTimeSeconds() const;
    float GetPlayerStartTime(class AController* Controller) const { return 0.f; }
};
