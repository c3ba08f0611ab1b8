#pragma once
// The radiation dose meter: the dose in a colour-coded bar with one line of advice, shown while it matters.
#include "Engine/UI/UserWidget.h"

class UBorder;
class UProgressBar;
class UTextBlock;

class UDoseMeterHUDWidget : public UUserWidget
{
    KP_CLASS(UDoseMeterHUDWidget, UUserWidget)

public:
    UBorder* Panel = nullptr;
    UProgressBar* DoseBar = nullptr;
    UTextBlock* DoseValue = nullptr;
    UTextBlock* StatusLine = nullptr;

    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

    float GetFade() const { return Fade; }
    // The colour of the dose at a blink-clock time.
    static FLinearColor DoseColour(float Dose, float BlinkClock);

protected:
    float Fade = 0.f;
    float BlinkClock = 0.f;
};
