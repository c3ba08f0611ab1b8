#pragma once
// A vehicle on the showroom's forecourt: driving up to it offers that type for sale.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/VehicleType.h"

class USphereComponent;

class AShowroomDisplayVehicle : public AActor
{
    KP_CLASS(AShowroomDisplayVehicle, AActor)

public:
    AShowroomDisplayVehicle();

    // The type on show.
    EVehicleType VehicleType = EVehicleType::SorvoTruck;
    // Added to the body's half-diagonal for the purchase sphere, cm.
    float TriggerMargin = 450.f;
    // A second press is asked for before buying.
    bool bRequireConfirm = true;

    USphereComponent* PurchaseSphere = nullptr;
};
