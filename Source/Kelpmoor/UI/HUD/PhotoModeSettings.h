#pragma once
// Tunables of photo mode and the Shift Highlight: its keys, the free camera's speeds and limits, the brand
// mark, capture timing, the file names and when the game offers a highlight.
#include "Engine/Audio/SoundBase.h"
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Text.h"
#include "Engine/Input/Key.h"
#include "Engine/Object/SoftObjectPtr.h"

class UPhotoModeSettings : public UDeveloperSettings
{
    KP_CLASS(UPhotoModeSettings, UDeveloperSettings)

public:
    UPhotoModeSettings();

    bool bEnablePhotoMode = true;
    // The game pauses while a shoot runs.
    bool bPauseInPhotoMode = true;
    FKey PhotoModeKey = FKey(TEXT("V"));
    FKey QuickHighlightKey = FKey(TEXT("G"));
    FKey CaptureKey = FKey(TEXT("SpaceBar"));
    FKey ResetCameraKey = FKey(TEXT("R"));
    FKey NextShotKey = FKey(TEXT("Tab"));
    FKey ToggleHelpKey = FKey(TEXT("H"));
    FKey ToggleBrandKey = FKey(TEXT("B"));
    FKey ExitKey = FKey(TEXT("Escape"));
    // Free-camera orbit, degrees per mouse unit.
    float OrbitSensitivity = 0.25f;
    // Distance change per wheel step.
    float ZoomStepFraction = 0.1f;
    // Focus speed, cm/s.
    float MoveSpeed = 600.f;
    // Camera distance from the focus, cm.
    float MinDistance = 150.f;
    float MaxDistance = 5000.f;
    // How far the focus may leave the vehicle, cm.
    float MaxFocusRangeFromVehicle = 4000.f;
    float MinFOV = 20.f;
    float MaxFOV = 100.f;
    float MaxRollDegrees = 25.f;
    // Camera clearance above the ground, cm.
    float MinHeightAboveGround = 25.f;
    bool bBrandMarkByDefault = false;
    FText BrandText;
    FText HighlightTitleText;
    // Frames between a capture request and the screenshot.
    int32 CaptureSettleFrames = 6;
    // First part of every photo's file name (made safe for a file name before use).
    FString FilenamePrefix = TEXT("Kelpmoor");
    TSoftObjectPtr<USoundBase> ShutterSound;
    bool bOfferOnMilestones = true;
    bool bOfferOnFullLoad = true;
    bool bOfferOnUnload = false;
    // How long an offer stays, s.
    float OfferSeconds = 6.f;
    float MilestoneOfferDelaySeconds = 1.3f;
    // Least time between two offers, s.
    float OfferCooldownSeconds = 300.f;
};
