#pragma once
// The collection route's next stop on the ground: a dashed ring, a faint disc inside it and a tall beacon
// at its centre, in the route colour, pulsing slowly; the beacon fades while the player is inside the ring.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/Actor.h"

class UMaterialInstanceDynamic;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;

class ARouteStopMarker : public AActor
{
    KP_CLASS(ARouteStopMarker, AActor)

public:
    ARouteStopMarker();

    // Base glow strength handed to the materials.
    float Glow = 5.f;
    float BeaconHeightCm = 1500.f;
    USceneComponent* Root = nullptr;
    UStaticMeshComponent* Fill = nullptr;
    UStaticMeshComponent* Beacon = nullptr;
    TArray<UStaticMeshComponent*> RingSegments;
    UMaterialInstanceDynamic* RingMaterial = nullptr;
    UMaterialInstanceDynamic* FillMaterial = nullptr;
    UMaterialInstanceDynamic* BeaconMaterial = nullptr;

    FLinearColor MarkerColor = FLinearColor(0.15f, 0.95f, 0.85f, 1.f);
    // -1 until the first ring is built.
    float RingRadiusCm = -1.f;
    float PulseTime = 0.f;
    float BeaconFade = 1.f;
    bool bUsingFallbackMaterial = false;

    // Shows the marker on the ground under Location with a ring of RadiusCm in Colour.
    void PlaceAt(const FVector& Location, float RadiusCm, const FLinearColor& Colour);
    void Tick(float DeltaSeconds) override;

    // The number of dashes a ring of that radius gets.
    static int32 GetSegmentCount(float RadiusCm);

private:
    UStaticMeshComponent* MakeMeshPart(FName Name, UStaticMesh* Mesh);
    UMaterialInstanceDynamic* MakeMaterial(float Opacity);
    void BuildRing(float RadiusCm);
};
