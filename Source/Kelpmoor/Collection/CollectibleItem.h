#pragma once
// The base of everything the vehicle can collect: bins, litter, scrap and bulky items.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/WasteType.h"

class UStaticMeshComponent;

class ACollectibleItem : public AActor
{
    KP_CLASS(ACollectibleItem, AActor)

public:
    ACollectibleItem();

    UStaticMeshComponent* ItemMesh = nullptr;
    EWasteType WasteType = EWasteType::MixedWaste;
    float WeightKg = 10.f;
    float SellValue = 1.f;
    // Seconds the collection takes.
    float CollectSeconds = 1.5f;
    // Height above the ground at which the item rests, cm.
    float GroundRestOffset = 0.f;
    bool bCollected = false;
};
