/*
 * Holds the list of players and a shared clock for the match. On the authority it passes the start
 * of play on to the world and its own world time is the server time. On a client it registers
 * itself with the world on arrival, and each replicated time updates an offset that
 * GetServerWorldTimeSeconds adds to the local clock.
 */
#include "Engine/Framework/GameStateBase.h"
#include "Engine/Net/LifetimeProperty.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(AGameStateBase)

AGameStateBase::AGameStateBase()
{
    bReplicates = true;
    bAlwaysRelevant = true;
    NetUpdateFrequency = 10.f;
}

void AGameStateBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME_USING(AGameStateBase, ReplicatedWorldTimeSecondsDouble, OnRep_ReplicatedWorldTimeSecondsDouble);
}

void AGameStateBase::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    UWorld* World = GetWorld();
    if (!World || World->GetNetMode() != NM_Client) return;
    // On a client the game state arrives from the server: it becomes the world's, and takes the player
    // states that came before it.
    if (!World->GetGameState()) World->SetGameState(this);
    // Player states can arrive before the game state, when there was no list to join.
    // AddPlayerState ignores duplicates, so one that is already listed does no harm.
    for (TActorIterator<APlayerState> It(World); It; ++It)
        if (It->HasActorBegunPlay()) AddPlayerState(*It);
}

void AGameStateBase::OnRep_ReplicatedWorldTimeSecondsDouble()
{
    const UWorld* World = GetWorld();
    if (!World) return;
    const UNetDriver* Driver = World->GetNetDriver();
    // The time was already half a round trip old on arrival. Server time 100.0, a 0.08 s round
    // trip and local time 40.0 give an offset of 100.0 + 0.04 - 40.0 = 60.04, so at local time
    // 41.0 clients read 101.04.
    const double HalfTrip = Driver && Driver->ServerConnection ? Driver->ServerConnection->GetAverageRoundTripSeconds() * 0.5 : 0.0;
    ServerWorldTimeSecondsDelta = ReplicatedWorldTimeSecondsDouble + HalfTrip - World->GetTimeSeconds();
}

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
    if (!World) return 0.0;
    return World->GetNetMode() == NM_Client ? World->GetTimeSeconds() + ServerWorldTimeSecondsDelta : World->GetTimeSeconds();
}
