#pragma once
// The vehicle's sensor for workshops: "F to enter Workshop" opens the workshop's screen.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class AGarageWorkshopBase;

class UWorkshopInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(UWorkshopInteractionComponent, UInteractionPromptComponent)

public:
    static constexpr const TCHAR* PromptString = TEXT("F to enter Workshop");

    UWorkshopInteractionComponent();

    // The workshop whose prompt is showing.
    TWeakObjectPtr<AGarageWorkshopBase> PromptedWorkshop;

    // A workshop is in reach and no menu screen is open.
    bool CanEnterWorkshop() const;
    AGarageWorkshopBase* FindNearestWorkshop() const;
    // Opens the screen of the workshop in reach; false when there is none or the screen is refused.
    bool TryEnterWorkshop();
    // Shows the prompt for the nearest workshop, or hides it.
    void RefreshPrompt() override;
    void OnTrackedActorsChanged() override { RefreshPrompt(); }
};
