#include "Kelpmoor/Collection/WheelieBinRecycling.h"

KP_IMPLEMENT_CLASS(AWheelieBinRecycling)

AWheelieBinRecycling::AWheelieBinRecycling()
{
    WasteType = EWasteType::Recycling;
    CurrentFillKg = 20.f;
}
