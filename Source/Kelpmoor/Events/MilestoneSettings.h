#pragma once
// The milestone stamp: its texts, placement, timing and sound.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/SoftObjectPtr.h"

class USoundBase;

class UMilestoneSettings : public UDeveloperSettings
{
    KP_CLASS(UMilestoneSettings, UDeveloperSettings)

public:
    UMilestoneSettings();

    FText SheetHeaderText;
    FText StampText;
    FVector2D ScreenAnchor = FVector2D(0.83, 0.3);
    float PanelScale = 1.f;
    float StampScale = 1.f;
    float StampRotationDegrees = -12.f;
    float StampWindUpRotationDegrees = 32.f;
    float AppearSeconds = 0.3f;
    float WindUpSeconds = 0.32f;
    float StrikeSeconds = 0.08f;
    float LiftSeconds = 0.35f;
    float HoldSeconds = 2.4f;
    float DismissSeconds = 0.35f;
    float ShakeStrengthPixels = 6.f;
    float ShakeSeconds = 0.25f;
    TSoftObjectPtr<USoundBase> StampSound;
    float StampVolume = 1.f;
};
