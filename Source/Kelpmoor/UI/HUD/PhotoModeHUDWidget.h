#pragma once
// Photo mode's overlay: the shot title, the controls panel, the brand mark, the Shift Highlight offer, the
// toast ("Photo saved: ...") and the white flash of a taken picture. The component drives its flags; the
// overlay counts its timers down and shows its panels from them.
#include "Engine/UI/UserWidget.h"

class UBorder;
class UCommonTextBlock;

class UPhotoModeHUDWidget : public UUserWidget
{
    KP_CLASS(UPhotoModeHUDWidget, UUserWidget)

public:
    UBorder* TitleBox = nullptr;
    UCommonTextBlock* ShotText = nullptr;
    UBorder* HelpPanel = nullptr;
    UCommonTextBlock* HelpText = nullptr;
    UBorder* BrandBox = nullptr;
    UCommonTextBlock* BrandText = nullptr;
    UCommonTextBlock* BrandSubText = nullptr;
    UBorder* OfferPanel = nullptr;
    UCommonTextBlock* OfferText = nullptr;
    UBorder* ToastPanel = nullptr;
    UCommonTextBlock* ToastText = nullptr;
    UBorder* FlashPanel = nullptr;

    bool bInteractive = false;
    bool bShowHelp = true;
    bool bShowBrand = false;
    bool bCapturing = false;
    float OfferSecondsLeft = 0.f;
    float ToastSecondsLeft = 0.f;
    float FlashSecondsLeft = 0.f;

    // Shows each panel from the flags and timers.
    void Refresh();
    void ShowToast(const FText& Text, float Seconds = 3.f);
    void ShowOffer(const FText& Text, float Seconds);
    void ShowFlash(float Seconds);
    // The brand mark while a picture is taken; its "SHIFT HIGHLIGHT" line only on a highlight.
    void SetCaptureMode(bool bBrand, bool bHighlight);
    UCommonTextBlock* MakeText(float FontSize, const FLinearColor& Color, bool bBold, bool bShadow);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};
