#pragma once
// The vehicle's unloading sensor: offers the unload prompt at a drop-off in reach.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class AWasteDropOffPointBase;
class USoundBase;

class UWasteDisposalComponent : public UInteractionPromptComponent
{
    KP_CLASS(UWasteDisposalComponent, UInteractionPromptComponent)

public:
    // The drop-off whose prompt is offered now; null when none.
    TWeakObjectPtr<AWasteDropOffPointBase> PromptedDropOff;

    AWasteDropOffPointBase* GetPromptedDropOff() const { return PromptedDropOff.Get(); }
    void OfferDropOff(AWasteDropOffPointBase* DropOff, const FText& Prompt);
    void ClearDropOff();
    // A drop-off point is in reach.
    bool IsInRangeOfDropOff() const { return PromptedDropOff.IsValid(); }
    // Unloading continues only while held.
    void SetInteractHeld(bool bHeld) { bInteractHeld = bHeld; }
    bool IsInteractHeld() const { return bInteractHeld; }

    // The sound of unloading (the vehicle hands its own over when it has one).
    USoundBase* UnloadSound = nullptr;

private:
    bool bInteractHeld = false;
};
