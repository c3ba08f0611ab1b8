/*
 * Keeps a pawn's links to its controller and player state consistent. PossessedBy and UnPossessed
 * set them directly, while the OnRep functions repair the other side of each link after
 * replication. Ending play by destruction, or being destroyed, asks the controller to let go.
 */
#include "Engine/Framework/Pawn.h"
#include "Engine/Net/LifetimeProperty.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/Controller.h"

KP_IMPLEMENT_CLASS(APawn)

APawn::APawn()
{
    PrimaryActorTick.bCanEverTick = true;
    bReplicates = true;
    SetReplicateMovement(true);
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME_USING(APawn, Controller, OnRep_Controller);
    DOREPLIFETIME_USING(APawn, PlayerState, OnRep_PlayerState);
}

void APawn::SetPlayerStateLink(APlayerState* NewPlayerState)
{
    // The old state is cleared only if it still points here; it may already belong to another
    // pawn, whose link must survive.
    if (PlayerState && PlayerState != NewPlayerState && PlayerState->GetPawnPrivate() == this) PlayerState->SetPawnPrivate(nullptr);
    PlayerState = NewPlayerState;
    if (PlayerState) PlayerState->SetPawnPrivate(this);
}

void APawn::OnRep_PlayerState(APlayerState* const& OldPlayerState)
{
    if (OldPlayerState && OldPlayerState != PlayerState && OldPlayerState->GetPawnPrivate() == this) OldPlayerState->SetPawnPrivate(nullptr);
    if (PlayerState) PlayerState->SetPawnPrivate(this);
}

void APawn::OnRep_Controller()
{
    APlayerController* Player = Cast<APlayerController>(Controller);
    // The GetPawn check keeps a repeated notification from acknowledging the same pawn twice.
    if (Player && Player->IsLocalController() && Player->GetPawn() != this) Player->AcknowledgePossession(this);
}

bool APawn::IsPlayerControlled() const
{
    return Controller && Controller->IsPlayerController();
}

bool APawn::IsLocallyControlled() const
{
    return Controller && Controller->IsLocalController();
}

FRotator APawn::GetControlRotation() const
{
    return Controller ? Controller->GetControlRotation() : FRotator(0, 0, 0);
}

void APawn::PossessedBy(AController* NewController)
{
    AController* OldController = Controller;
    Controller = NewController;
    SetPlayerStateLink(NewController ? NewController->PlayerState : nullptr);
    if (NewController) SetOwner(NewController);
    // Subclasses and listeners are told last, when controller, player state and owner already have
    // their new values.
    NotifyControllerChanged();
    ReceiveControllerChangedDelegate.Broadcast(this, OldController, NewController);
}

void APawn::UnPossessed()
{
    AController* OldController = Controller;
    Controller = nullptr;
    SetPlayerStateLink(nullptr);
    SetOwner(nullptr);
    NotifyControllerChanged();
    ReceiveControllerChangedDelegate.Broadcast(this, OldController, nullptr);
}

void APawn::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Other reasons, such as RemovedFromWorld when a streamed level is hidden, leave the
    // controller attached.
    if (EndPlayReason == EEndPlayReason::Destroyed && Controller) Controller->UnPossess();
    Super::EndPlay(EndPlayReason);
}

void APawn::Destroyed()
{
    // When EndPlay has already led to UnPossessed, Controller is null and this does nothing.
    if (Controller) Controller->UnPossess();
    Super::Destroyed();
}
