#pragma once
// A garage where vehicles are repaired and where the recovery service brings them in.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class UBoxComponent;
class USceneComponent;

class AGarageWorkshopBase : public AActor
{
    KP_CLASS(AGarageWorkshopBase, AActor)

public:
    AGarageWorkshopBase();

    FString GarageName = TEXT("Garage & Workshop");

    UBoxComponent* GarageArea = nullptr;
    USceneComponent* RecoverySpawnPoint = nullptr;
};
