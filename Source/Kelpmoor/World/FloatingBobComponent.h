#pragma once
// Makes what hangs below it (a boat's hull, a buoy) heave, pitch and roll on the harbour's waves,
// sampling the surface at bow, stern and both sides of its parent.
#include "Engine/Framework/SceneComponent.h"

class UFloatingBobComponent : public USceneComponent
{
    KP_CLASS(UFloatingBobComponent, USceneComponent)

public:
    UFloatingBobComponent();

    float HullLengthCm = 1500.f;
    float HullWidthCm = 500.f;
    // Negative: the wave strength of the water area under the component.
    float WaveScale = -1.f;
    float HeaveScale = 1.f;
    float TiltScale = 1.f;
    float IdleRollDegrees = 0.6f;
    // Farther than this from the camera the component stops bobbing.
    float MaxDistanceCm = 35000.f;

    // Radians, drawn at begin play so that neighbours do not roll in step.
    float Phase = 0.f;
    // The wave strength in use; -1 until looked up.
    float ActiveWaveScale = -1.f;
    float LookupCountdown = 0.f;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
};
