#pragma once
// An actor a controller can possess: the player's van, later AI drivers.
#include "Engine/Framework/Actor.h"

class AController;
class APlayerState;
class UInputComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnPawnControllerChanged, APawn*, Pawn, AController*, OldController, AController*,
                                               NewController);

class APawn : public AActor
{
    KP_CLASS(APawn, AActor)

public:
    APawn();

    // Placed pawns with Player0 are possessed by the first player instead of a default pawn.
    EAutoReceiveInput::Type AutoPossessPlayer = EAutoReceiveInput::Disabled;

    AController* GetController() const { return Controller; }
    template <typename T>
    T* GetController() const { return Cast<T>(Controller); }
    APlayerState* GetPlayerState() const { return PlayerState; }
    template <typename T>
    T* GetPlayerState() const { return Cast<T>(PlayerState); }
    bool IsControlled() const { return Controller != nullptr; }
    bool IsPlayerControlled() const;
    bool IsLocallyControlled() const;
    FRotator GetControlRotation() const;
    virtual void PossessedBy(AController* NewController);
    virtual void UnPossessed();
    virtual void Restart() {}
    virtual void NotifyControllerChanged() {}
    // Fired after possession and unpossession, with the controller before and after.
    FOnPawnControllerChanged ReceiveControllerChangedDelegate;
    // The input layer binds actions here when a player possesses this pawn.
    virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) {}
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    // On a network client: the server's possession arrived; this machine's own player takes the pawn.
    virtual void OnRep_Controller();
    // On a network client: the driver's player state arrived; it learns its pawn.
    void OnRep_PlayerState(APlayerState* const& OldPlayerState);
    // Lets its controller go even when it never began play.
    void Destroyed() override;

protected:
    // Sets the player state and keeps the old and new states' pawn link in step.
    void SetPlayerStateLink(APlayerState* NewPlayerState);

    AController* Controller = nullptr;
    APlayerState* PlayerState = nullptr;
};
