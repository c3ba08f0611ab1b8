#pragma once
// Rain on the windscreen: while it rains, drops land on the screen, grow old and run down it, and every few
// seconds two wipers sweep from their pivots below the screen and clear what they pass over.
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/UserWidget.h"

// One drop: where it landed (fractions of the screen), its size, age and how far it has run down.
struct FRainDrop
{
    double X = 0.0;
    double Y = 0.0;
    float Size = 8.f;
    float Age = 0.f;
    float Slide = 0.f;
    // The drop's own slide speed, fraction of the screen height per second once it runs.
    float SlideSpeed = 0.f;
};

class UWindscreenHUDWidget : public UUserWidget
{
    KP_CLASS(UWindscreenHUDWidget, UUserWidget)

public:
    TArray<FRainDrop> Drops;
    bool bRaining = false;
    float RainAmount = 0.f;
    float SpawnCarry = 0.f;
    // Progress of the running wipe (0..1); negative while the wipers rest.
    float WipePhase = -1.f;
    float NextWipeDelay = 0.f;
    FVector2D ScreenSize = FVector2D(1920.0, 1080.0);

    static constexpr int32 MaxDrops = 140;
    static constexpr float WipeSeconds = 0.9f;

    // Whether either wiper passed over the drop this frame, sweeping MinAngle..MaxAngle (degrees from
    // straight up, positive to the right) with the given reach in px.
    bool WiperSweepCovers(const FRainDrop& Drop, float MinAngle, float MaxAngle, float Reach) const;
    static const FSlateBrush& GetDropBrush();
    // The wipers' angle at a phase of the wipe: out from -80 to 80 degrees and back.
    static float WiperAngleAt(float Phase);
    // One frame of rain and wipers at the given rain strength.
    void StepRain(float DeltaSeconds, float InRainAmount);

protected:
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const override;
};
