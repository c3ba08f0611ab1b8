#pragma once
// The townspeople's mood bubbles: each tick the emotes that have popped up are projected to the screen and
// sized by their distance; the paint pass draws each as a round speech bubble outlined in its mood's
// colour, popping in with an overshoot, rising a little, shaking for an upset person and fading at the end.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/World/PedestrianEmoteSubsystem.h"

// One bubble on screen (widget space).
struct FPedestrianEmoteScreenBubble
{
    double X = 0.0;
    double Y = 0.0;
    float SizePx = 26.f;
    float AgeSeconds = 0.f;
    EPedestrianMood Mood = EPedestrianMood::Indifferent;
    // The EEmoteGlyph it shows.
    uint8 Variant = uint8(EEmoteGlyph::Flat);
};

class UPedestrianEmoteHUDWidget : public UUserWidget
{
    KP_CLASS(UPedestrianEmoteHUDWidget, UUserWidget)

public:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const override;

    // The bubble's opacity at an age: full, fading over the last 0.4 s of its life.
    static float GetBubbleOpacity(float AgeSeconds);
    // The bubble's size in px at a distance from the camera (cm): 46 up to 15 m, 26 from about 26.5 m.
    static float GetBubbleSize(double DistanceCm);
    // The drawn diameter at an age: popping in over 0.25 s with an overshoot to 1.1 times the size.
    static float GetPopInDiameter(float SizePx, float AgeSeconds);

    TArray<FPedestrianEmoteScreenBubble> Bubbles;
};
