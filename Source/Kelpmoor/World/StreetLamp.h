#pragma once
// A lamppost whose spot light burns through the night, where the region's street lighting is powered.
#include "Engine/Framework/Actor.h"
#include "Engine/Object/Object.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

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
    // The clock's dusk and dawn unless a lamp is set otherwise.
    float OnHour = ADayNightCycleManager::DuskHour;
    float OffHour = ADayNightCycleManager::DawnHour;

    // The region whose map holds this lamp; none outside a region's map.
    FName RegionId;
    TWeakObjectPtr<ADayNightCycleManager> Clock;
    bool bIsOn = true;

private:
    bool ShouldBeOn() const;
};
