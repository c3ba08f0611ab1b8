#pragma once
// Photo mode's full-screen overlay: the "PHOTO MODE" title with the shot's name, the controls panel, the
// brand mark in the corner (the one part of the overlay a saved picture may show), the Shift Highlight
// offer while driving, the toast ("Photo saved: ...") and the white flash of a taken picture. It never
// takes input: the component sets its texts, flags and timers; the overlay counts the timers down and
// shows its panels from them.
#include "Engine/UI/UserWidget.h"

class UBorder;
class UCommonTextBlock;
class UVerticalBox;

class UPhotoModeHUDWidget : public UUserWidget
{
    KP_CLASS(UPhotoModeHUDWidget, UUserWidget)

public:
    UVerticalBox* TitleBox = nullptr;
    UCommonTextBlock* ShotText = nullptr;
    UBorder* HelpPanel = nullptr;
    UCommonTextBlock* HelpText = nullptr;
    UVerticalBox* BrandBox = nullptr;
    UCommonTextBlock* BrandText = nullptr;
    UCommonTextBlock* BrandSubText = nullptr;
    UBorder* OfferPanel = nullptr;
    UCommonTextBlock* OfferText = nullptr;
    UBorder* ToastPanel = nullptr;
    UCommonTextBlock* ToastText = nullptr;
    UBorder* FlashPanel = nullptr;

    // Free photo mode is on (the title and the controls show; an offer never does).
    bool bFreeMode = false;
    bool bShowHelp = true;
    bool bShowBrand = false;
    // A picture is being taken: everything but the brand mark is hidden.
    bool bCapturing = false;
    // Seconds each panel still shows; 0 when it doesn't.
    float OfferSecondsLeft = 0.f;
    float ToastSecondsLeft = 0.f;
    float FlashSecondsLeft = 0.f;

    // Shows or collapses each panel from the flags and timers.
    void UpdateLayout();
    // The brand mark, with its second line ("SHIFT HIGHLIGHT") or without.
    void SetBrandMark(bool bShow, bool bShowSubline);
    void ShowToast(const FText& Text, float Seconds);
    void ShowOffer(const FText& Text, float Seconds);
    // The white flash, from 85 % down to nothing over Seconds.
    void ShowFlash(float Seconds);
    UCommonTextBlock* MakeText(float FontSize, const FLinearColor& Color, bool bBold, bool bShadow);

    static constexpr float FlashPeakOpacity = 0.85f;
    static constexpr float FlashSeconds = 0.35f;
    // Longest step a frame counts for the fades, so that a slow frame never skips a fade.
    static constexpr float MaxFadeStep = 0.1f;

    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

protected:
    void NativeOnInitialized() override;
};
