/*
 * Sets the values of a 70 kg metal item and names the breakdown entry it is taken apart as.
 */
#include "Kelpmoor/Collection/WashingMachine.h"

KP_IMPLEMENT_CLASS(AWashingMachine)

AWashingMachine::AWashingMachine()
{
    WasteType = EWasteType::Metal;
    CollectSeconds = 0.f;
    SellValue = 40.f;
    ExpReward = 15.f;
    WeightKg = 70.f;
    GroundRestOffset = 42.5f;
    BreakdownItemId = FName(TEXT("WashingMachine"));
    SetPlaceholderMesh(FVector(0.6, 0.6, 0.85));
}
