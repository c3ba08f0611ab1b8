/*
 * Sets the collection figures of a 7 kg food-waste bin; its rest offset, 35, is half its 0.7
 * height.
 */
#include "Kelpmoor/Collection/FreeStandingBinFoodWaste.h"

KP_IMPLEMENT_CLASS(AFreeStandingBinFoodWaste)

AFreeStandingBinFoodWaste::AFreeStandingBinFoodWaste()
{
    WasteType = EWasteType::FoodWaste;
    bIsBin = true;
    CollectSeconds = 1.f;
    SellValue = 2.f;
    ExpReward = 1.f;
    WeightKg = 7.f;
    GroundRestOffset = 35.f;
    SetBinMesh(TEXT("SM_Bin_Street"), FVector(0.4, 0.4, 0.7));
}
