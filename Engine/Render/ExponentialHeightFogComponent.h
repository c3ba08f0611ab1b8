/*
 * Keeps the settings of a two-layer height fog as plain data. The first layer lives in the
 * component's own fields and the second in SecondFogData. The setters store values and compute
 * nothing further, but some limit the range or write two fields at once. The fields are public, so
 * code that writes them directly bypasses those rules.
 */
#pragma once
// Height fog: density falling off with height, inscattering colour, directional inscattering towards
// the sun, and volumetric fog.
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/SceneComponent.h"

// The settings of the second layer. Its density starts at 0, unlike the first layer's 0.02, so it
// has no fog until a density is set.
struct FExponentialHeightFogData
{
    float FogDensity = 0.f;
    float FogHeightFalloff = 0.2f;
    float FogHeightOffset = 0.f;
};

class UExponentialHeightFogComponent : public USceneComponent
{
    KP_CLASS(UExponentialHeightFogComponent, USceneComponent)

public:
    float FogDensity = 0.02f;
    float FogHeightFalloff = 0.2f;
    FExponentialHeightFogData SecondFogData;
    // The same colour under its older and newer names; the setters keep both in step.
    FLinearColor FogInscatteringColor = FLinearColor(0.447f, 0.638f, 1.f, 1.f);
    // Starts equal to FogInscatteringColor; a direct write to one of the two leaves the other
    // behind.
    FLinearColor FogInscatteringLuminance = FLinearColor(0.447f, 0.638f, 1.f, 1.f);
    float FogMaxOpacity = 1.f;
    float StartDistance = 0.f;
    float FogCutoffDistance = 0.f;
    float DirectionalInscatteringExponent = 4.f;
    float DirectionalInscatteringStartDistance = 10000.f;
    FLinearColor DirectionalInscatteringLuminance = FLinearColor(0.25f, 0.25f, 0.125f, 1.f);
    bool bEnableVolumetricFog = false;
    float VolumetricFogScatteringDistribution = 0.2f;
    FColor VolumetricFogAlbedo = FColor(255, 255, 255, 255);
    FLinearColor VolumetricFogEmissive = FLinearColor(0.f, 0.f, 0.f, 1.f);
    float VolumetricFogExtinctionScale = 1.f;
    float VolumetricFogDistance = 6000.f;
    float VolumetricFogStartDistance = 0.f;

    // A negative density is stored as 0; the falloff below is taken as given.
    void SetFogDensity(float Value) { FogDensity = FMath::Max(Value, 0.f); }
    void SetFogHeightFalloff(float Value) { FogHeightFalloff = Value; }
    void SetSecondFogDensity(float Value) { SecondFogData.FogDensity = FMath::Max(Value, 0.f); }
    void SetSecondFogHeightFalloff(float Value) { SecondFogData.FogHeightFalloff = Value; }
    void SetSecondFogHeightOffset(float Value) { SecondFogData.FogHeightOffset = Value; }
    void SetFogInscatteringColor(FLinearColor Value) { FogInscatteringColor = FogInscatteringLuminance = Value; }
    // Goes through the other setter, so both names get the value whichever one is called.
    void SetFogInscatteringLuminance(FLinearColor Value) { SetFogInscatteringColor(Value); }
    // An opacity is a fraction, so 1.5 is stored as 1 and -0.2 as 0.
    void SetFogMaxOpacity(float Value) { FogMaxOpacity = FMath::Clamp(Value, 0.f, 1.f); }
    void SetStartDistance(float Value) { StartDistance = Value; }
    void SetFogCutoffDistance(float Value) { FogCutoffDistance = Value; }
    void SetDirectionalInscatteringExponent(float Value) { DirectionalInscatteringExponent = Value; }
    void SetDirectionalInscatteringStartDistance(float Value) { DirectionalInscatteringStartDistance = Value; }
    // Writes the Luminance field: unlike the fog colour, this one is stored under a single name.
    void SetDirectionalInscatteringColor(FLinearColor Value) { DirectionalInscatteringLuminance = Value; }
    void SetVolumetricFog(bool bNewValue) { bEnableVolumetricFog = bNewValue; }
    // Held short of -1 and 1, the fully backward and fully forward extremes, so 1 is stored as
    // 0.9.
    void SetVolumetricFogScatteringDistribution(float Value) { VolumetricFogScatteringDistribution = FMath::Clamp(Value, -0.9f, 0.9f); }
    void SetVolumetricFogAlbedo(FColor Value) { VolumetricFogAlbedo = Value; }
    void SetVolumetricFogEmissive(FLinearColor Value) { VolumetricFogEmissive = Value; }
    void SetVolumetricFogExtinctionScale(float Value) { VolumetricFogExtinctionScale = Value; }
    void SetVolumetricFogDistance(float Value) { VolumetricFogDistance = Value; }
    void SetVolumetricFogStartDistance(float Value) { VolumetricFogStartDistance = Value; }
};
