/*
 * Holds the parameters of a sky model as public fields with defaults, plus one setter per field
 * that simply assigns it. Nothing here computes or draws the sky, and calling a setter has the
 * same effect as writing the field.
 */
#pragma once
// The physically based sky: planet size, atmosphere height, Rayleigh and Mie scattering.
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/SceneComponent.h"

class USkyAtmosphereComponent : public USceneComponent
{
    KP_CLASS(USkyAtmosphereComponent, USceneComponent)

public:
    // Kilometres.
    float BottomRadius = 6360.f;
    // Thickness measured up from BottomRadius, so by default the atmosphere ends 6420 km from the
    // planet's centre.
    float AtmosphereHeight = 60.f;
    FColor GroundAlbedo = FColor(170, 170, 170, 255);
    float MultiScatteringFactor = 1.f;
    float RayleighScatteringScale = 0.0331f;
    // Blue is weighted about 5.7 times as much as red (1 against 0.175), which gives a clear sky
    // its colour.
    FLinearColor RayleighScattering = FLinearColor(0.175287f, 0.409607f, 1.f, 1.f);
    float RayleighExponentialDistribution = 8.f;
    float MieScatteringScale = 0.003996f;
    // Equal channels, so by default Mie scattering does not tint the light.
    FLinearColor MieScattering = FLinearColor(1.f, 1.f, 1.f, 1.f);
    float MieAbsorptionScale = 0.000444f;
    // Positive values favour forward scattering, which gathers a glow around the sun.
    float MieAnisotropy = 0.8f;
    float MieExponentialDistribution = 1.2f;
    FLinearColor SkyLuminanceFactor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    float AerialPespectiveViewDistanceScale = 1.f;
    float HeightFogContribution = 1.f;

    // Values are stored as given; keeping them in a sensible range is up to the caller.
    void SetBottomRadius(float Value) { BottomRadius = Value; }
    void SetAtmosphereHeight(float Value) { AtmosphereHeight = Value; }
    void SetGroundAlbedo(const FColor& Value) { GroundAlbedo = Value; }
    void SetMultiScatteringFactor(float Value) { MultiScatteringFactor = Value; }
    void SetRayleighScatteringScale(float Value) { RayleighScatteringScale = Value; }
    void SetRayleighScattering(const FLinearColor& Value) { RayleighScattering = Value; }
    void SetRayleighExponentialDistribution(float Value) { RayleighExponentialDistribution = Value; }
    void SetMieScatteringScale(float Value) { MieScatteringScale = Value; }
    void SetMieScattering(const FLinearColor& Value) { MieScattering = Value; }
    void SetMieAbsorptionScale(float Value) { MieAbsorptionScale = Value; }
    void SetMieAnisotropy(float Value) { MieAnisotropy = Value; }
    void SetMieExponentialDistribution(float Value) { MieExponentialDistribution = Value; }
    void SetSkyLuminanceFactor(const FLinearColor& Value) { SkyLuminanceFactor = Value; }
    void SetAerialPespectiveViewDistanceScale(float Value) { AerialPespectiveViewDistanceScale = Value; }
    void SetHeightFogContribution(float Value) { HeightFogContribution = Value; }
};
