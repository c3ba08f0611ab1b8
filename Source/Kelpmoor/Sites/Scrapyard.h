#pragma once
// The scrapyard: buys scrap and keeps what it still owes each fleet vehicle.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Guid.h"
#include "Engine/Framework/Actor.h"

class AScrapyard : public AActor
{
    KP_CLASS(AScrapyard, AActor)

public:
    AScrapyard();

    void BeginPlay() override;

    // Kilograms owed to each fleet vehicle.
    TMap<FGuid, float> OwedKgByVehicle;
};
