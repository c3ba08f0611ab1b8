#include "Kelpmoor/Collection/ScrapItem.h"

KP_BEGIN_CLASS(AScrapItem)
KP_PROPERTY(ScrapType, Editable)
KP_PROPERTY(Variant, Editable)
KP_PROPERTY(bRespawns, Editable)
KP_END_CLASS()

AScrapItem::AScrapItem()
{
    WasteType = EWasteType::Metal;
    // Until the scrap catalogue gives it a variant mesh, an appliance-sized box standing on the ground.
    GroundRestOffset = 42.5f;
    SetPlaceholderMesh(FVector(0.6, 0.6, 0.85));
}
