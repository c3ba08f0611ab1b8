#pragma once
// Something that possesses a pawn: the player's controller, later AI.
#include "Engine/Framework/Actor.h"

class APawn;
class APlayerState;

class AController : public AActor
{
    KP_CLASS(AController, AActor)

public:
    // Takes the pawn (from its old controller if it had one) and releases the current one.
    void Possess(APawn* InPawn);
    void UnPossess();
    APawn* GetPawn() const { return Pawn; }
    template <typename T>
    T* GetPawn() const { return Cast<T>(Pawn); }
    virtual bool IsLocalController() const { return true; }
    bool IsPlayerController() const { return bIsPlayerController; }
    FRotator GetControlRotation() const { return ControlRotation; }
    virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }
    APlayerState* PlayerState = nullptr;
    template <typename T>
    T* GetPlayerState() const { return Cast<T>(PlayerState); }
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    // Lets its pawn go even when it never began play.
    void Destroyed() override;

protected:
    // Possession's work; overrides call Super first.
    virtual void OnPossess(APawn* InPawn);
    virtual void OnUnPossess();
    void SetPawn(APawn* InPawn) { Pawn = InPawn; }

    APawn* Pawn = nullptr;
    FRotator ControlRotation = FRotator(0, 0, 0);
    bool bIsPlayerController = false;
};
