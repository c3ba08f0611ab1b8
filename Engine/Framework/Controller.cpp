/*
 * Keeps the link between a controller and its pawn, changing both sides together. Possess and
 * UnPossess check their input and pass the work to the virtual OnPossess and OnUnPossess.
 */
#include "Engine/Framework/Controller.h"
#include "Engine/Net/LifetimeProperty.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/Pawn.h"

KP_IMPLEMENT_CLASS(AController)

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AController, Pawn);
    DOREPLIFETIME(AController, PlayerState);
}

void AController::Possess(APawn* InPawn)
{
    if (!InPawn || InPawn->IsActorBeingDestroyed()) return;
    OnPossess(InPawn);
}

void AController::UnPossess()
{
    if (Pawn) OnUnPossess();
}

void AController::OnPossess(APawn* InPawn)
{
    if (InPawn == Pawn) return;
    // Both old links are cut before the new one is made, so neither controller keeps a stale pawn.
    if (AController* Previous = InPawn->GetController()) Previous->UnPossess();
    if (Pawn) OnUnPossess();
    Pawn = InPawn;
    ControlRotation = InPawn->GetActorRotation();
    InPawn->PossessedBy(this);
}

void AController::OnUnPossess()
{
    APawn* Old = Pawn;
    // Cleared before the pawn is told, so code run by UnPossessed already sees this controller
    // without a pawn.
    Pawn = nullptr;
    if (Old) Old->UnPossessed();
}

void AController::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (EndPlayReason == EEndPlayReason::Destroyed) UnPossess();
    Super::EndPlay(EndPlayReason);
}

void AController::Destroyed()
{
    UnPossess();
    Super::Destroyed();
}
