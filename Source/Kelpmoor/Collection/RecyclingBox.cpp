#include "Kelpmoor/Collection/RecyclingBox.h"

KP_IMPLEMENT_CLASS(ARecyclingBox)

ARecyclingBox::ARecyclingBox()
{
    WasteType = EWasteType::Recycling;
    WeightKg = 8.f;
    SellValue = 2.f;
}
