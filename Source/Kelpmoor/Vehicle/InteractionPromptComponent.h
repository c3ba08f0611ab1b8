#pragma once
// An interaction point that shows one prompt while the player is in reach of it.
#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"

class UInteractionPromptComponent : public UInteractionSensorComponent
{
    KP_CLASS(UInteractionPromptComponent, UInteractionSensorComponent)

public:
    // Fired when the prompt is shown, changes its text or is hidden.
    FOnInteractionPromptChanged OnPromptVisibilityChanged;

    // Re-announces the prompt as it stands; points that work out their prompt override RefreshPrompt.
    void ResendPrompt() override;
    void RefreshPrompt() override { ResendPrompt(); }
    // Shows the prompt (or changes its text); nothing is announced when nothing changed.
    void ShowPrompt(const FText& Text);
    void HidePrompt();
    bool IsPromptVisible() const { return bPromptVisible; }
    const FText& GetPromptText() const { return PromptText; }

protected:
    bool bPromptVisible = false;
    FText PromptText;
};
