#pragma once
// Rain on the windscreen, seen from the cab: drops land on the glass as hard as it rains (at most 70), fade
// in, grow old and run down it, the big ones faster, and two wipers pivoting below the screen sweep them
// away, more often the harder it rains, with their swish. Nothing shows in the chase view, under a menu, or
// once the rain has stopped and the wipers have cleared the last drop.
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/UserWidget.h"

// One drop: where it landed (fractions of the screen), its size (px), age (s) and how far it has run down
// (fraction of the screen height).
struct FRainDrop
{
    double X = 0.0;
    double Y = 0.0;
    float Size = 8.f;
    float Age = 0.f;
    float Slide = 0.f;
};

class UWindscreenHUDWidget : public UUserWidget
{
    KP_CLASS(UWindscreenHUDWidget, UUserWidget)

public:
    TArray<FRainDrop> Drops;
    // The effect is running (drawn).
    bool bRainActive = false;
    // The rain read this frame, 0..1.
    float CurrentRain = 0.f;
    // Fractional drops owed to the next frame.
    float SpawnAccumulator = 0.f;
    // Progress of the running sweep (0..1); -1 while the wipers rest.
    float WiperPhase = -1.f;
    // Seconds until the next sweep may start.
    float WipeDelay = 0.f;
    FVector2D ViewSize = FVector2D(1920.0, 1080.0);

    static constexpr int32 MaxDrops = 70;
    static constexpr float SweepSeconds = 1.3f;

    // Whether either wiper passed over the drop, sweeping MinAngle..MaxAngle (degrees from straight up,
    // positive to the right, bounds included) with the given reach in px.
    bool WiperSweepCovers(const FRainDrop& Drop, float MinAngle, float MaxAngle, float Reach) const;
    static const FSlateBrush& GetDropBrush();
    // The wipers' angle at a phase of the sweep: from -78 degrees (at rest) out to +62 at 0.5 and back.
    static float WiperAngleAt(float Phase);
    // One running frame: drops spawned by CurrentRain, aged and run down, the wipers swept or waiting.
    void StepRain(float DeltaSeconds);
    // The effect stops: every drop gone and the wipers parked (the delay to the next sweep is kept).
    void StopRain();

    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const override;
};
