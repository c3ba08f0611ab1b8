#pragma once
// A petrol station: sells fuel at its pumps and, where it has an EV lane, electricity.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class UBoxComponent;

class APetrolStationBase : public AActor
{
    KP_CLASS(APetrolStationBase, AActor)

public:
    APetrolStationBase();

    FString StationName = TEXT("Petrol Station");
    float FuelPricePerLitre = 2.f;
    bool bStationMeshBlocks = true;
    bool bHasEVCharging = true;
    float EVChargePricePerUnit = 0.75f;

    UBoxComponent* PumpArea = nullptr;
    UBoxComponent* EVChargeArea = nullptr;
};
