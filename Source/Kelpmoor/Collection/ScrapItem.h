#pragma once
// A loose scrap item (an old appliance, a bike ...) that comes back some time after it was collected.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Collection/CollectibleItem.h"

class AScrapItem : public ACollectibleItem
{
    KP_CLASS(AScrapItem, ACollectibleItem)

public:
    AScrapItem();

    // Id of an entry of the scrap item types.
    FName ScrapType = FName(TEXT("WashingMachine"));
    // Variant mesh index; below 0 picks one from the item's position.
    int32 Variant = -1;
    // The item comes back after collection.
    bool bRespawns = true;
};
