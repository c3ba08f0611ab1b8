#pragma once
// A region's broken utility (pumping station, power station, cranes ...): takes the supply containers of its
// restoration project and comes back to life when the project is online.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"

class UStaticMeshComponent;

class AUtilityStation : public AHaulageDestination
{
    KP_CLASS(AUtilityStation, AHaulageDestination)

public:
    AUtilityStation();

    // The restoration project of this station.
    FName ProjectId = NAME_None;
    float RotorDegreesPerSecond = 240.f;
    float RepairTestSpeed = 0.12f;
    float FlowRiseCm = 160.f;
    float LightsBrightness = 6.f;
    float PointLightCandelas = 5000.f;
    float PointLightRadiusCm = 3200.f;
    FLinearColor PointLightColor = FLinearColor(1.f, 0.9f, 0.75f, 1.f);
    // Half extent of the delivery zone, cm.
    FVector SiteHalfExtent = FVector(2600.0, 2400.0, 1200.0);
    // Delivery point when the base mesh has no "Deliver" socket.
    FVector DeliveryLocal = FVector(1500.0, -900.0, 100.0);
    float DeliveryRadius = 1100.f;
    float LabelHeightCm = 2200.f;

    UStaticMeshComponent* BaseMesh = nullptr;
};
