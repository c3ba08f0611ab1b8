#include "Kelpmoor/Collection/WashingMachine.h"

KP_IMPLEMENT_CLASS(AWashingMachine)

AWashingMachine::AWashingMachine()
{
    WasteType = EWasteType::ElectronicWaste;
    WeightKg = 70.f;
    SellValue = 15.f;
    CollectSeconds = 3.f;
}
