#pragma once
// The milestones: the switch, the named and count definitions with their rewards and the mentor's lines,
// the launch distances, the night horn goal and the stamp overlay's texts, placement, timing and sound.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/EventRecords.h"

class USoundBase;

class UMilestoneSettings : public UDeveloperSettings
{
    KP_CLASS(UMilestoneSettings, UDeveloperSettings)

public:
    UMilestoneSettings();

    bool bEnableMilestones = true;
    // The first definition with a given milestone is used.
    TArray<FMilestoneDefinition> Milestones;
    TArray<FStatMilestoneDefinition> CountMilestones;
    // Shortest launch that counts, and the distance of the "50" launch counters.
    float LaunchShortMetres = 50.f;
    // Distance of the "100" launch counters.
    float LaunchLongMetres = 100.f;
    // Honks after dark that reach LetSleepingBinsLie.
    int32 NightHornHonksNeeded = 10;
    // On: milestones are presented by the stamp overlay; off: as a message line.
    bool bUseStampPresentation = true;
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
