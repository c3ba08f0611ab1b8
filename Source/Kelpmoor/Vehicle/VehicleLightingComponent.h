#pragma once
// Switches the vehicle's lights: headlights on and off, the main beam while held, brake lights while the
// driving model brakes and reverse lights while rolling backwards. The lights are the vehicle's light
// components tagged "Headlight", "BrakeLight" and "Reverse"; one beam spot light per side is added.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"

class ULightComponent;
class USpotLightComponent;
class UStaticMeshComponent;
class USorvoVanMovementComponent;

class UVehicleLightingComponent : public UActorComponent
{
    KP_CLASS(UVehicleLightingComponent, UActorComponent)

public:
    UVehicleLightingComponent();

    UStaticMeshComponent* ChassisMesh = nullptr;
    USorvoVanMovementComponent* VanMovement = nullptr;

    float MainBeamIntensityMultiplier = 3.f;
    bool bAddHeadlightBeams = true;
    float BeamIntensityCandelas = 12000.f;
    float BeamReachCm = 3000.f;
    float BeamInnerConeDegrees = 20.f;
    float BeamOuterConeDegrees = 45.f;
    float BeamDownAngleDegrees = 8.f;

    TArray<ULightComponent*> HeadlightLights;
    TArray<float> HeadlightBaseIntensities;
    TArray<USpotLightComponent*> HeadlightBeams;
    TArray<ULightComponent*> BrakeLights;
    TArray<ULightComponent*> ReverseLights;

    void Initialize(UStaticMeshComponent* InChassisMesh, USorvoVanMovementComponent* InMovement);
    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    void SetHeadlightsOn(bool bNewHeadlightsOn);
    void ToggleHeadlights() { SetHeadlightsOn(!bHeadlightsOn); }
    void SetMainBeamActive(bool bNewMainBeamActive);
    bool AreHeadlightsOn() const { return bHeadlightsOn; }
    bool IsMainBeamActive() const { return bMainBeamActive; }
    bool AreBrakeLightsOn() const { return bBrakeLightsOn; }
    bool AreReverseLightsOn() const { return bReverseLightsOn; }

    void GatherVehicleLights();

private:
    void BuildHeadlightBeams();

    bool bHeadlightsOn = false;
    bool bMainBeamActive = false;
    bool bBrakeLightsOn = false;
    bool bReverseLightsOn = false;
};
