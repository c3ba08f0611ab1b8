#pragma once
// Something a random event leaves at the roadside (a sofa, a party bag, a fallen branch ...): picked up like
// any other collectible, its collection counts towards the event that spawned it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/Collection/CollectibleItem.h"

class AEventWasteItem : public ACollectibleItem
{
    KP_CLASS(AEventWasteItem, ACollectibleItem)

public:
    AEventWasteItem();

    FString ItemName;
    FLinearColor Color = FLinearColor(0.f, 0.f, 0.f, 1.f);
    // Id of the event that spawned it (ids start at 1).
    int32 EventId = 0;
    // Set when the event itself removes the item.
    bool bRemovedByEvent = false;

    void BeginPlay() override;
    void Collect() override;
};
