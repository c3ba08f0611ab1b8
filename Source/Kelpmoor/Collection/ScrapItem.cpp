#include "Kelpmoor/Collection/ScrapItem.h"

KP_BEGIN_CLASS(AScrapItem)
KP_PROPERTY(ScrapType, Editable)
KP_PROPERTY(Variant, Editable)
KP_PROPERTY(bRespawns, Editable)
KP_END_CLASS()

AScrapItem::AScrapItem()
{
    WasteType = EWasteType::Metal;
}
