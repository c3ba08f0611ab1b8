#include "Kelpmoor/Collection/CollectibleItem.h"

#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(ACollectibleItem)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(WeightKg, Editable)
KP_PROPERTY(SellValue, Editable)
KP_PROPERTY(CollectSeconds, Editable)
KP_PROPERTY(GroundRestOffset, Editable)
KP_END_CLASS()

ACollectibleItem::ACollectibleItem()
{
    ItemMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("ItemMesh"));
    SetRootComponent(ItemMesh);
}
