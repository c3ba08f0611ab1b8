#pragma once
// The vehicle's point for vehicle sales: at a showroom building F opens the showroom screen.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class AVehicleShowroom;

class UShowroomInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(UShowroomInteractionComponent, UInteractionPromptComponent)

public:
    UShowroomInteractionComponent();

    // A showroom building this close wins over anything else for sale, cm.
    float SalesBayPriorityRadius = 1000.f;
    TWeakObjectPtr<AActor> PromptedTarget;

    bool IsTrackableActor(const AActor* Actor) const override;
    // Something for sale is in reach and no menu screen is open.
    bool CanEnterShowroom() const;
    // What the prompt is about: the nearest showroom building.
    AActor* FindShowroomTarget() const;
    FText BuildPromptText(const AActor* Target) const;
    // Opens the showroom screen of the building in reach; false when there is none or the screen is refused.
    bool TryEnterShowroom();
    void RefreshPrompt() override;
    void OnTrackedActorsChanged() override { RefreshPrompt(); }
};
