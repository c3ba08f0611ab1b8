/*
 * Sets the values and placeholder box of a 12 kg glass item with no collect time.
 */
#include "Kelpmoor/Collection/RecyclingBox.h"

KP_IMPLEMENT_CLASS(ARecyclingBox)

ARecyclingBox::ARecyclingBox()
{
    WasteType = EWasteType::Glass;
    CollectSeconds = 0.f;
    SellValue = 8.f;
    ExpReward = 2.f;
    WeightKg = 12.f;
    GroundRestOffset = 30.f;
    SetPlaceholderMesh(FVector(0.7, 0.7, 0.6));
}
