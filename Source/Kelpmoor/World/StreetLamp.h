#pragma once
// A lamppost whose spot light burns through the night, where the region's street lighting is powered.
#include "Engine/Framework/Actor.h"
#include "Engine/Object/Object.h"

class ADayNightCycleManager;
class UStaticMeshComponent;
class USpotLightComponent;

class AStreetLamp : public AActor
{
    KP_CLASS(AStreetLamp, AActor)

public:
    AStreetLamp();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    bool IsLampOn() const { return bIsOn; }

    UStaticMeshComponent* LampMesh = nullptr;
    USpotLightComponent* Light = nullptr;
    float OnHour = 19.0f;
    float OffHour = 7.0f;

    // The region whose map holds this lamp; none outside a region's map.
    FName RegionId;
    TWeakObjectPtr<ADayNightCycleManager> Clock;
    bool bIsOn = true;

private:
    bool ShouldBeOn() const;
};
