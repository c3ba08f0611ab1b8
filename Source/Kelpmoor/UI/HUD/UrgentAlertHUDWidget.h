#pragma once
// Urgent alerts: warning cards of the HUD. Today the driver's tiredness: "Getting tired (<n>%)" and
// "Exhausted - you may fall asleep at the wheel", each with the way to rest.
#include "Engine/UI/UserWidget.h"

class UTextBlock;
class UWidget;

class UUrgentAlertHUDWidget : public UUserWidget
{
    KP_CLASS(UUrgentAlertHUDWidget, UUserWidget)

public:
    // "Getting tired" from this tiredness until it falls below the clear value.
    static constexpr float TiredRaise = 60.f;
    static constexpr float TiredClear = 55.f;
    // Alerts are gathered twice a second.
    static constexpr float GatherIntervalSeconds = 0.5f;

    UWidget* AlertCard = nullptr;
    UTextBlock* TitleText = nullptr;
    UTextBlock* PlaceText = nullptr;
    // The tiredness alert shown, empty for none, and the states that keep it from flickering.
    FString TirednessAlert;
    bool bTired = false;
    bool bExhausted = false;
    float GatherTimer = 0.f;

    // The tiredness alert for a tiredness (0..100) and the sleep threshold, updating the two states:
    // exhausted from the threshold until 5 points below it, else tired from TiredRaise until below
    // TiredClear; empty when neither.
    static FString UpdateTirednessAlert(float Tiredness, float SleepThreshold, bool& bInOutTired, bool& bInOutExhausted);
    void GatherAlerts();

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};
