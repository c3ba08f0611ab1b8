#pragma once
// The vehicle's sensor for the truck yard: "F to enter Truck Yard" opens the yard's hub screen.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class ATruckYardBase;

class UTruckYardInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(UTruckYardInteractionComponent, UInteractionPromptComponent)

public:
    static constexpr const TCHAR* PromptString = TEXT("F to enter Truck Yard");

    UTruckYardInteractionComponent();

    // The yard whose prompt is showing.
    TWeakObjectPtr<ATruckYardBase> PromptedYard;

    // A yard is in reach and no menu screen is open.
    bool CanEnterTruckYard() const;
    ATruckYardBase* FindNearestYard() const;
    // Opens the hub screen of the yard in reach; false when there is none or the screen is refused.
    bool TryEnterTruckYard();
    // Shows the prompt for the nearest yard, or hides it.
    void RefreshPrompt() override;
    void OnTrackedActorsChanged() override { RefreshPrompt(); }
};
