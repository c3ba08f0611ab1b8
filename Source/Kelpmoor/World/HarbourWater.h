#pragma once
// The harbour's water: named outline areas with a wave strength each, the lapping sounds along the
// quays, surf spray at points along the shore near the camera, big splashes on request, and the spots
// where a sunk vehicle is put back on land.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class UAudioComponent;
class UFXMeshParticles;
class USceneComponent;
class USoundBase;

class AHarbourWater : public AActor
{
    KP_CLASS(AHarbourWater, AActor)

public:
    AHarbourWater();

    // Areas in the water's local XY plane; an area needs three outline points to count.
    TArray<FHarbourWaterArea> Areas;
    // Where a vehicle pulled out of the water is put, relative to the water.
    TArray<FTransform> RescueSpots;
    // How far below the surface a vehicle must sink before it is pulled out, cm.
    float RescueDepthCm = 120.f;
    // Shore points that throw spray, relative to the water.
    TArray<FVector> SurfPoints;
    // Mean time between sprays at one point, s.
    float SurfIntervalSeconds = 7.f;
    // Sprays only happen this close to the camera, cm.
    float SurfMaxDistanceCm = 40000.f;
    // Where the lapping loops play, relative to the root.
    TArray<FVector> AmbientPoints;
    TSoftObjectPtr<USoundBase> LapLoop;
    TSoftObjectPtr<USoundBase> SplashSound;
    float LapVolume = 0.55f;

    USceneComponent* Root = nullptr;
    UFXMeshParticles* SprayFX = nullptr;
    UAudioComponent* SplashAudio = nullptr;
    TArray<UAudioComponent*> LapAudio;

    // Game seconds of each surf point's next spray.
    TArray<float> SurfNextTimes;
    // The areas' bounding rectangle, local XY.
    bool bHasBounds = false;
    FVector2D BoundsMin = FVector2D(0.0, 0.0);
    FVector2D BoundsMax = FVector2D(0.0, 0.0);

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // The rescue spot nearest to Location in the XY plane, in world space; false without spots.
    bool FindNearestRescueSpot(const FVector& Location, FTransform& OutTransform) const;
    // The first harbour water of the world that contains Location, with its surface height (the root's Z)
    // and the area's wave strength; null when none.
    static AHarbourWater* FindWaterAt(const UObject* WorldContext, const FVector& Location, float& OutSurfaceZ,
                                      float& OutWaveScale);
    // Whether a point lies inside an area (the first that holds it gives its wave strength).
    bool ContainsPoint(const FVector& Location, float& OutWaveScale) const;
    // A big splash rising from the surface at Location.
    void PlaySplash(const FVector& Location, float Scale);
    // Spray thrown up at a world point with a strength of 0..1.
    void SprayBurst(const FVector& Point, float Strength);
    // Works the bounding rectangle out again from the outlines.
    void UpdateBounds();
    // The surf's 4 Hz work: sprays from the points whose time has come, near the camera.
    void UpdateSurf();
};
