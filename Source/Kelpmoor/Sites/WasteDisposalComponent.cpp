#include "Kelpmoor/Sites/WasteDisposalComponent.h"

#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

KP_IMPLEMENT_CLASS(UWasteDisposalComponent)

void UWasteDisposalComponent::OfferDropOff(AWasteDropOffPointBase* DropOff, const FText& Prompt)
{
    PromptedDropOff = DropOff;
    if (DropOff)
    {
        ShowPrompt(Prompt);
    }
    else
    {
        HidePrompt();
    }
}

void UWasteDisposalComponent::ClearDropOff()
{
    PromptedDropOff = nullptr;
    HidePrompt();
}
