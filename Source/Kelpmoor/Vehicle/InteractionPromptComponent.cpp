/*
 * Keeps one prompt's visibility and text together and broadcasts when showing or hiding really
 * changes them, while a resend repeats the current state without that test.
 */
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

KP_IMPLEMENT_ABSTRACT_CLASS(UInteractionPromptComponent)

void UInteractionPromptComponent::ResendPrompt()
{
    OnPromptVisibilityChanged.Broadcast(bPromptVisible, bPromptVisible ? PromptText : FText::GetEmpty());
}

void UInteractionPromptComponent::ShowPrompt(const FText& Text)
{
    // Case counts here, so a text that differs only in capitals is announced again.
    if (bPromptVisible && PromptText.ToString().Equals(Text.ToString(), ESearchCase::CaseSensitive))
    {
        return;
    }
    bPromptVisible = true;
    PromptText = Text;
    OnPromptVisibilityChanged.Broadcast(true, PromptText);
}

void UInteractionPromptComponent::HidePrompt()
{
    if (!bPromptVisible)
    {
        return;
    }
    bPromptVisible = false;
    PromptText = FText::GetEmpty();
    OnPromptVisibilityChanged.Broadcast(false, PromptText);
}
