/*
 * Sets up a Perlin noise camera shake of 0.22 s that moves mainly up and down.
 */
#include "Kelpmoor/Collection/BinCollectCameraShake.h"

#include "Engine/Render/PerlinNoiseCameraShakePattern.h"

KP_IMPLEMENT_CLASS(UBinCollectCameraShake)

UBinCollectCameraShake::UBinCollectCameraShake()
{
    // A shake that starts while one is running restarts it, so quick collections don't add up.
    bSingleInstance = true;
    UPerlinNoiseCameraShakePattern* Pattern = NewObject<UPerlinNoiseCameraShakePattern>(this, FName("RootShakePattern"));
    // The blends lie within the duration: 0.22 - 0.02 - 0.15 leaves about 0.05 s at full strength.
    Pattern->Duration = 0.22f;
    Pattern->BlendInTime = 0.02f;
    Pattern->BlendOutTime = 0.15f;
    Pattern->LocationAmplitudeMultiplier = 1.f;
    Pattern->X = {0.f, 0.f};
    Pattern->Y = {0.f, 0.f};
    Pattern->Z = {1.f, 12.f};
    Pattern->RotationAmplitudeMultiplier = 1.f;
    Pattern->Pitch = {0.2f, 14.f};
    Pattern->Yaw = {0.f, 1.f};
    Pattern->Roll = {0.08f, 10.f};
    Pattern->FOV = {0.f, 1.f};
    SetRootShakePattern(Pattern);
}
