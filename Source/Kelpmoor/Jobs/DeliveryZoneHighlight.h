#pragma once
// The ground marker over a haulage destination's delivery sphere while the player's truck carries a
// container bound there: a glowing ring where the sphere meets the ground, a faint fill disc and a tall
// beacon column that fades as the truck comes close.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/Actor.h"

class AHaulageDestination;
class UMaterialInstanceDynamic;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;

class ADeliveryZoneHighlight : public AActor
{
    KP_CLASS(ADeliveryZoneHighlight, AActor)

public:
    ADeliveryZoneHighlight();

    // Colour of ring, fill and beacon.
    FLinearColor Color = FLinearColor(0.08f, 1.0f, 0.18f, 1.0f);
    // Emissive strength before the pulse and the part factors.
    float Glow = 8.f;
    float BeaconHeightCm = 3000.f;
    USceneComponent* Root = nullptr;
    UStaticMeshComponent* Fill = nullptr;
    UStaticMeshComponent* Beacon = nullptr;
    TArray<UStaticMeshComponent*> RingSegments;
    UMaterialInstanceDynamic* RingMaterial = nullptr;
    UMaterialInstanceDynamic* FillMaterial = nullptr;
    UMaterialInstanceDynamic* BeaconMaterial = nullptr;

    void Tick(float DeltaSeconds) override;

    // Shows the marker for a destination (rebuilding the ring), or hides it for null.
    void ShowForDestination(AHaulageDestination* Destination);

    UStaticMeshComponent* CreatePart(FName Name, UStaticMesh* Mesh);
    UMaterialInstanceDynamic* CreateHighlightMaterial(float Opacity);
    void ApplyMaterialParameters(UMaterialInstanceDynamic* Material, float InGlow, float Opacity);

    AHaulageDestination* GetShownDestination() const { return ShownDestination.Get(); }
    float GetRingRadiusCm() const { return RingRadiusCm; }
    float GetBeaconFade() const { return BeaconFade; }
    bool IsUsingFallbackMaterial() const { return bUsingFallbackMaterial; }

private:
    TWeakObjectPtr<AHaulageDestination> ShownDestination;
    float RingRadiusCm = 500.f;
    float PulseSeconds = 0.f;
    float BeaconFade = 1.f;
    bool bUsingFallbackMaterial = false;
};
