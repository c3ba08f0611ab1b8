#pragma once
// The vehicle's point at roadside rest areas: a tired driver stopped in the layby presses F to sleep until
// fully rested (the clock moves on), paying the rest area's fee when there is one.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class ARestArea;

class URestAreaInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(URestAreaInteractionComponent, UInteractionPromptComponent)

public:
    URestAreaInteractionComponent();

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // The checks of a rest hold: not blocked, in a layby, slow enough and tired enough.
    bool CanRest() const;
    // Rests the driver; true when the press was used (also when the fee could not be paid).
    bool TryRest();
    // The nearest tracked rest area whose layby the sensor overlaps.
    ARestArea* FindRestArea() const;
    bool IsSlowEnoughToRest() const;
    float GetTiredness() const;
    // Recomputes the prompt and publishes it when it changed.
    void UpdatePrompt();
    void RefreshPrompt() override { UpdatePrompt(); }
    // Forgets what was published and publishes the prompt due now (for a listener that just bound).
    void ResendPrompt() override;
    void OnTrackedActorsChanged() override { UpdatePrompt(); }

    // The hours figure of the prompt: to the nearest half hour, at least 0.5.
    static float PromptHours(float Hours);

private:
    void PushRestMessage(const FString& Text, const FLinearColor& Color) const;
};
