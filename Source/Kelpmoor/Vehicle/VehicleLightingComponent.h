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
    // A driven vehicle's headlights come on by themselves at dusk and go off at dawn; the driver's switch
    // works in between.
    bool bAutoHeadlights = true;
    // A soft lamp above the back of the vehicle, lit with the headlights, so that the vehicle itself is seen
    // at night; 0 or less: none.
    float BodyLampIntensityCandelas = 160.f;
    float BodyLampReachCm = 900.f;

    TArray<ULightComponent*> HeadlightLights;
    TArray<float> HeadlightBaseIntensities;
    TArray<USpotLightComponent*> HeadlightBeams;
    TArray<ULightComponent*> BrakeLights;
    TArray<ULightComponent*> ReverseLights;
    ULightComponent* BodyLamp = nullptr;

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
    void BuildBodyLamp();
    // Lights the headlights at dusk and puts them out at dawn, checked once a second.
    void UpdateAutoHeadlights(float DeltaTime);
    void ShowHeadlights(bool bShown);

    bool bHeadlightsOn = false;
    bool bMainBeamActive = false;
    bool bBrakeLightsOn = false;
    bool bReverseLightsOn = false;
    float AutoHeadlightClock = 1.f;
    // Whether it was dark at the last check: -1 before the first.
    int8 bWasDark = -1;
};
