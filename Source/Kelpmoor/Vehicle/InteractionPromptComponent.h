#pragma once
// An interaction point that shows one prompt while the player is in reach of it.
#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"

class UInteractionPromptComponent : public UInteractionSensorComponent
{
    KP_CLASS(UInteractionPromptComponent, UInteractionSensorComponent)

public:
    // Fired when the prompt is shown, changes its text or is hidden.
    FOnInteractionPromptChanged OnPromptVisibilityChanged;

    void RefreshPrompt() override;
    // The prompt due now, published again to whoever just bound to it.
    void ResetPrompt() override { RefreshPrompt(); }
    // Shows the prompt (or changes its text); nothing is announced when nothing changed.
    void ShowPrompt(const FText& Text);
    void HidePrompt();
    bool IsPromptVisible() const { return bPromptVisible; }
    const FText& GetPromptText() const { return PromptText; }

protected:
    bool bPromptVisible = false;
    FText PromptText;
};
