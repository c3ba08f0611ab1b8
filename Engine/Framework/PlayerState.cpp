/*
 * Replicates a player's name and id, and keeps the state in the game state's list from BeginPlay
 * to EndPlay. GetPawn asks the owning controller first and falls back to the weak link the pawn
 * maintains.
 */
#include "Engine/Framework/PlayerState.h"
#include "Engine/Net/LifetimeProperty.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/GameStateBase.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(APlayerState)

APlayerState::APlayerState()
{
    bReplicates = true;
    bAlwaysRelevant = true;
    // Names and ids change rarely, so a low update rate is enough.
    NetUpdateFrequency = 2.f;
}

void APlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APlayerState, PlayerName);
    DOREPLIFETIME(APlayerState, PlayerId);
}

APawn* APlayerState::GetPawn() const
{
    const AController* Controller = Cast<AController>(GetOwner());
    if (APawn* Pawn = Controller ? Controller->GetPawn() : nullptr) return Pawn;
    APawn* Pawn = PawnPrivate.Get();
    // The weak link can lag behind: it counts only while the pawn still names this state as its
    // own.
    return Pawn && Pawn->GetPlayerState() == this ? Pawn : nullptr;
}

void APlayerState::SetPawnPrivate(APawn* InPawn) { PawnPrivate = InPawn; }

APawn* APlayerState::GetPawnPrivate() const { return PawnPrivate.Get(); }

void APlayerState::BeginPlay()
{
    Super::BeginPlay();
    // With no world or game state yet, the state is simply not listed.
    if (AGameStateBase* GameState = GetWorld() ? GetWorld()->GetGameState() : nullptr) GameState->AddPlayerState(this);
}

void APlayerState::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (AGameStateBase* GameState = GetWorld() ? GetWorld()->GetGameState() : nullptr) GameState->RemovePlayerState(this);
    Super::EndPlay(EndPlayReason);
}
