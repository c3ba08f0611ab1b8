/*
 * Sets the stepping defaults, registers them as editable and serves them from the class default
 * object; 8 sub-steps of 1/120 s cover 1/15 s.
 */
#include "Engine/Physics/PhysicsSettings.h"

KP_BEGIN_CLASS(UPhysicsSettings)
KP_PROPERTY(bSubstepping, Editable)
KP_PROPERTY(MaxSubstepDeltaTime, Editable)
KP_PROPERTY(MaxSubsteps, Editable)
KP_PROPERTY(MaxPhysicsDeltaTime, Editable)
KP_END_CLASS()

UPhysicsSettings::UPhysicsSettings()
{
    bSubstepping = true;
    MaxSubstepDeltaTime = 1.f / 120.f;
    MaxSubsteps = 8;
    MaxPhysicsDeltaTime = 1.f / 30.f;
}

const UPhysicsSettings* UPhysicsSettings::Get()
{
    return GetDefault<UPhysicsSettings>();
}
