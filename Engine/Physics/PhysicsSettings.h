#pragma once
// How the world's physics steps: sub-steps of MaxSubstepDeltaTime, at most MaxSubsteps a frame (each
// physics scene reads them when it is made). bSubstepping and MaxPhysicsDeltaTime describe the step for
// game code that keeps its forces stable for the time physics will take in one frame.
#include "Engine/Config/DeveloperSettings.h"

class UPhysicsSettings : public UDeveloperSettings
{
    KP_CLASS(UPhysicsSettings, UDeveloperSettings)

public:
    UPhysicsSettings();
    FName GetCategoryName() const override { return FName("Engine"); }

    bool bSubstepping;
    float MaxSubstepDeltaTime;
    int32 MaxSubsteps;
    float MaxPhysicsDeltaTime;

    static const UPhysicsSettings* Get();
};
