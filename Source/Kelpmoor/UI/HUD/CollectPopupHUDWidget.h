#pragma once
// The popup that shows what was just collected: for now the streak banner of the player's vehicle
// ("ON A ROLL!", "STREET CLEARED!" ...) with its detail and bonus, for a few seconds.
#include "Engine/UI/UserWidget.h"

class UBinCollectFeedbackComponent;
class UCommonTextBlock;

class UCollectPopupHUDWidget : public UUserWidget
{
    KP_CLASS(UCollectPopupHUDWidget, UUserWidget)

public:
    float BannerSeconds = 3.5f;

    void HandleStreakBanner(const FText& Title, const FText& Detail, float Bonus, float EXP);
    // The banner's title and detail as shown; empty while none is up.
    FString GetBannerText() const;

protected:
    void NativeOnInitialized() override;
    void NativeDestruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    // Follows the vehicle the player drives now.
    void BindToPlayerVehicle();

    UCommonTextBlock* TitleText = nullptr;
    UCommonTextBlock* DetailText = nullptr;
    TWeakObjectPtr<UBinCollectFeedbackComponent> BoundFeedback;
    float BannerRemaining = 0.f;
};
