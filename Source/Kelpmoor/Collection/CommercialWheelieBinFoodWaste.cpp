/*
 * Sets the collection figures of a 110 kg food-waste bin and reports its size as Medium.
 */
#include "Kelpmoor/Collection/CommercialWheelieBinFoodWaste.h"

KP_IMPLEMENT_CLASS(ACommercialWheelieBinFoodWaste)

ACommercialWheelieBinFoodWaste::ACommercialWheelieBinFoodWaste()
{
    WasteType = EWasteType::FoodWaste;
    bIsBin = true;
    CollectSeconds = 2.f;
    SellValue = 32.f;
    ExpReward = 10.f;
    WeightKg = 110.f;
    // Half the 1.6 height passed to SetBinMesh, times 100: 80.
    GroundRestOffset = 80.f;
    SetBinMesh(TEXT("SM_Bin_Commercial"), FVector(1.0, 0.8, 1.6));
}

bool ACommercialWheelieBinFoodWaste::GetBinMeshType(EBinMeshType& OutType) const
{
    OutType = EBinMeshType::Medium;
    return true;
}
