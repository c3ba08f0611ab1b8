/*
 * Sets the mixed-waste bin's defaults: 30 kg in a 60 kg capacity.
 */
#include "Kelpmoor/Collection/WheelieBin.h"

KP_IMPLEMENT_CLASS(AWheelieBin)

AWheelieBin::AWheelieBin()
{
    WasteType = EWasteType::MixedWaste;
    MaxCapacityKg = 60.f;
    CurrentFillKg = 30.f;
}
