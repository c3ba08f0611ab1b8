#pragma once
// A volume whose post-process settings apply inside it (or everywhere when unbound), blended by
// priority and weight.
#include "Engine/Framework/Actor.h"
#include "Engine/Render/PostProcessSettings.h"

class APostProcessVolume : public AActor
{
    KP_CLASS(APostProcessVolume, AActor)

public:
    APostProcessVolume();

    FPostProcessSettings Settings;
    bool bUnbound = false;
    bool bEnabled = true;
    float Priority = 0.f;
    float BlendRadius = 100.f;
    float BlendWeight = 1.f;
    // Half extents of the volume's box around the actor (ignored when unbound).
    FVector BoxExtent = FVector(100, 100, 100);

    bool EncompassesPoint(const FVector& Point) const;
    // The settings at a point: the enabled volumes of the world that contain it, lowest priority first.
    static FPostProcessSettings GetSettingsAt(const UWorld* World, const FVector& Point);
};
