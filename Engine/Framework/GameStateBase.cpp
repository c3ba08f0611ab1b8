#include "Engine/Framework/GameStateBase.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(AGameStateBase)

void AGameStateBase::AddPlayerState(APlayerState* PlayerState)
{
    if (PlayerState) PlayerArray.AddUnique(PlayerState);
}

void AGameStateBase::RemovePlayerState(APlayerState* PlayerState)
{
    PlayerArray.Remove(PlayerState);
}

void AGameStateBase::HandleBeginPlay()
{
    if (UWorld* World = GetWorld()) World->NotifyBeginPlay();
}

bool AGameStateBase::HasBegunPlay() const
{
    const UWorld* World = GetWorld();
    return World && World->HasBegunPlay();
}

double AGameStateBase::GetServerWorldTimeSeconds() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetTimeSeconds() : 0.0;
}
