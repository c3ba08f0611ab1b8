#pragma once
// The mentor's radio card: his portrait in the line's mood, his name, a blinking on-air light and
// "CH 9 - YARD", and the line typed out at 70 letters a second, after which the portrait takes the mood he
// is left in; it slides in from the nearer screen edge when he speaks and back out, with a squelch, when the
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

    // The chatter this card listens to (bound once it exists).
    TWeakObjectPtr<URadioChatterSubsystem> BoundChatter;
    FString FullLine;
    float RevealedChars = 0.f;
    // Seconds the card has been shown with this line (standing still under a menu).
    float ShownSeconds = 0.f;
    // How long the line stays before the card leaves.
    float LineShowSeconds = 0.f;
    bool bShowing = false;
    bool bSquelchOutPlayed = false;

    void HandleRadioLine(const FString& Speaker, const FString& Line, float ShowSeconds);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void NativeDestruct() override;

private:
    // The line's first floor(RevealedChars) characters, as LineText shows them.
    int32 ShownChars = -1;
};
