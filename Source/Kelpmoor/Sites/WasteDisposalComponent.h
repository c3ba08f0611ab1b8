#pragma once
// The vehicle's unloading sensor: offers the unload prompt at a drop-off in reach.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class AWasteDropOffPointBase;

class UWasteDisposalComponent : public UInteractionPromptComponent
{
    KP_CLASS(UWasteDisposalComponent, UInteractionPromptComponent)

public:
    // The drop-off whose prompt is offered now; null when none.
    TWeakObjectPtr<AWasteDropOffPointBase> PromptedDropOff;

    AWasteDropOffPointBase* GetPromptedDropOff() const { return PromptedDropOff.Get(); }
    void OfferDropOff(AWasteDropOffPointBase* DropOff, const FText& Prompt);
    void ClearDropOff();
};
