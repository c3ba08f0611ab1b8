#pragma once
// A boat of the harbour, built from parts placed on its hull.
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class AHarbourBoat : public AActor
{
    KP_CLASS(AHarbourBoat, AActor)

public:
    AHarbourBoat();

    TArray<FHarbourBoatPart> Parts;
};
