#pragma once
// The vehicle showroom: the vehicle and trailer types on sale here.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/VehicleType.h"

class USphereComponent;

class AVehicleShowroom : public AActor
{
    KP_CLASS(AVehicleShowroom, AActor)

public:
    AVehicleShowroom();

    FText ShowroomName = NSLOCTEXT("Showroom", "DefaultName", "Wheelie Good Motors");
    // The vehicle types on sale.
    TArray<EVehicleType> StockedVehicleTypes;
    TArray<ETrailerType> StockedTrailerTypes;

    USphereComponent* InteractionSphere = nullptr;

    // Every type but the starter truck and the retired container hauler.
    static TArray<EVehicleType> DefaultStock();
};
