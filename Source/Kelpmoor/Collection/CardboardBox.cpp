#include "Kelpmoor/Collection/CardboardBox.h"

KP_IMPLEMENT_CLASS(ACardboardBox)

ACardboardBox::ACardboardBox()
{
    WasteType = EWasteType::Cardboard;
    WeightKg = 3.f;
    SellValue = 0.5f;
    CollectSeconds = 1.f;
}
