#pragma once
// The townspeople's mood bubbles: each tick the emotes that have popped up are projected to the screen,
// and the paint pass draws each as a shadowed disc with a tail, outlined in its mood's colour, with its icon.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/World/PedestrianEmoteSubsystem.h"

// One bubble on screen.
struct FPedestrianEmoteScreenBubble
{
    double X = 0.0;
    double Y = 0.0;
    float SizePx = 26.f;
    float AgeSeconds = 0.f;
    EPedestrianMood Mood = EPedestrianMood::Indifferent;
    uint8 Variant = 2;
};

class UPedestrianEmoteHUDWidget : public UUserWidget
{
    KP_CLASS(UPedestrianEmoteHUDWidget, UUserWidget)

public:
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const override;

    // The bubble's opacity at an age: full, fading over the last 0.4 s of its life.
    static float GetBubbleOpacity(float AgeSeconds);

    TArray<FPedestrianEmoteScreenBubble> Bubbles;
};
