#pragma once
// The harbour's water: named areas with their waves, rescue spots for sunk vehicles and splashes.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class AHarbourWater : public AActor
{
    KP_CLASS(AHarbourWater, AActor)

public:
    AHarbourWater();

    // Depth under the surface below which a vehicle counts as sunk, cm.
    float RescueDepthCm = 250.f;
    // Areas in the water's local XY plane.
    TArray<FHarbourWaterArea> Areas;
    // Rescue spots relative to the water.
    TArray<FTransform> RescueSpots;
    // Horizontal half size of the water's bounds around its origin, cm.
    FVector2D BoundsExtent = FVector2D(10000.0, 10000.0);
    // Splashes asked for, in world space (newest last).
    TArray<FVector> SplashLocations;

    // The rescue spot nearest to Location in the XY plane, in world space; false without spots.
    bool FindNearestRescueSpot(const FVector& Location, FTransform& OutTransform) const;
    // The first harbour water whose bounds and one of whose areas contain Location, with its surface height
    // and the area's wave factor; null when none.
    static AHarbourWater* FindWaterAt(const UObject* WorldContext, const FVector& Location, float& OutSurfaceZ,
                                      float& OutWaveScale);
    // A spray burst at the surface above Location.
    void PlaySplash(const FVector& Location, float Scale);

    bool ContainsXY(const FVector& Location, float& OutWaveScale) const;
};
