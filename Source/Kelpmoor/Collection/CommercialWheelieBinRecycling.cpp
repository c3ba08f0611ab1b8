/*
 * Sets the collection figures of a 75 kg recycling bin and reports its size as Medium.
 */
#include "Kelpmoor/Collection/CommercialWheelieBinRecycling.h"

KP_IMPLEMENT_CLASS(ACommercialWheelieBinRecycling)

ACommercialWheelieBinRecycling::ACommercialWheelieBinRecycling()
{
    WasteType = EWasteType::Recycling;
    bIsBin = true;
    CollectSeconds = 2.f;
    SellValue = 65.f;
    ExpReward = 12.f;
    WeightKg = 75.f;
    // Half the 1.6 height passed to SetBinMesh, times 100: 80.
    GroundRestOffset = 80.f;
    SetBinMesh(TEXT("SM_Bin_Commercial"), FVector(1.0, 0.8, 1.6));
}

bool ACommercialWheelieBinRecycling::GetBinMeshType(EBinMeshType& OutType) const
{
    OutType = EBinMeshType::Medium;
    return true;
}
