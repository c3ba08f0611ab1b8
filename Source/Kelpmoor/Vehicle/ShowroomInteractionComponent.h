#pragma once
// The vehicle's point for vehicle sales: at a showroom building F opens the showroom screen; a display
// vehicle on the forecourt is bought with F (a second press confirms when it asks for one). Results and
// refusals show in the prompt for a few seconds.
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class AShowroomDisplayVehicle;
class AVehicleShowroom;

class UShowroomInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(UShowroomInteractionComponent, UInteractionPromptComponent)

public:
    UShowroomInteractionComponent();

    // How long the request to press again stays up, s.
    float ConfirmSeconds = 5.f;
    // How long a purchase result or refusal stays up, s.
    float ResultSeconds = 4.f;
    // A showroom building this close wins over any display vehicle, cm.
    float SalesBayPriorityRadius = 1000.f;
    TWeakObjectPtr<AActor> PromptedTarget;

    bool IsTrackableActor(const AActor* Actor) const override;
    // Something for sale is in reach and no menu screen is open.
    bool CanEnterShowroom() const;
    // What the prompt is about: the showroom building when it is close, else the nearer of it and the
    // nearest display vehicle (a tie goes to the building).
    AActor* FindShowroomTarget() const;
    FText BuildPromptText(const AActor* Target) const;
    // Opens the showroom screen, or buys (or asks to confirm) the display vehicle at hand.
    bool TryEnterShowroom();
    // The two-press purchase of a display vehicle; the press is always used.
    bool TryPurchaseDisplay(AShowroomDisplayVehicle* Display);
    void RefreshPrompt() override;
    void OnTrackedActorsChanged() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    AShowroomDisplayVehicle* GetPendingConfirm() const { return PendingConfirm.Get(); }
    bool IsHoldingMessage() const { return bHoldingMessage; }

private:
    void ShowHeldMessage(const FText& Text, float Seconds);
    void HandleMessageExpired();

    TWeakObjectPtr<AShowroomDisplayVehicle> PendingConfirm;
    bool bHoldingMessage = false;
    FTimerHandle MessageTimer;
    FTimerHandle RefreshTimer;
};
