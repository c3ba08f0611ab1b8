#pragma once
// The mentor's radio card: his portrait in the line's mood, his name, an on-air light and "CH 9 - YARD",
// and the line typed out letter by letter; it slides in when he speaks and out, with a squelch, when the
// line's time is up. Collapsed, its clock standing still, while a menu screen is open.
#include "Engine/UI/UserWidget.h"

class UBorder;
class UImage;
class URadioChatterSubsystem;
class UTextBlock;
class UTexture2D;

class URadioChatterHUDWidget : public UUserWidget
{
    KP_CLASS(URadioChatterHUDWidget, UUserWidget)

public:
    static constexpr float TypeCharsPerSecond = 70.f;
    static constexpr float SlideSeconds = 0.2f;
    static constexpr float SlideDistance = 420.f;

    UBorder* Card = nullptr;
    UBorder* OnAirLight = nullptr;
    UImage* Portrait = nullptr;
    UTextBlock* NameText = nullptr;
    UTextBlock* LineText = nullptr;
    TObjectPtr<UTexture2D> AfterPortrait = nullptr;

    TWeakObjectPtr<URadioChatterSubsystem> BoundChatter;
    FString FullLine;
    float RevealedChars = 0.f;
    float ShownSeconds = 0.f;
    float LineShowSeconds = 0.f;
    bool bShowing = false;
    bool bSquelchOutPlayed = false;

    void HandleRadioLine(const FString& Speaker, const FString& Line, float ShowSeconds);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void NativeDestruct() override;

private:
    // Seconds since the line went out (squelched), for the slide out.
    float OutSeconds = 0.f;
    // -1 toward the left edge, 1 toward the right.
    float SlideSide = -1.f;
};
