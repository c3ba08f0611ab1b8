/*
 * Sets a food-waste bin's fixed weight, value and reward, and the same mesh as the recycling bin.
 */
#include "Kelpmoor/Collection/WheelieBinFoodWaste.h"

KP_IMPLEMENT_CLASS(AWheelieBinFoodWaste)

AWheelieBinFoodWaste::AWheelieBinFoodWaste()
{
    WasteType = EWasteType::FoodWaste;
    bIsBin = true;
    CollectSeconds = 1.f;
    SellValue = 7.f;
    ExpReward = 4.f;
    WeightKg = 22.f;
    GroundRestOffset = 55.f;
    SetBinMesh(TEXT("SM_Bin_Wheelie"), FVector(0.6, 0.6, 1.1));
}
