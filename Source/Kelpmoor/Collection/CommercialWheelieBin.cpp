/*
 * Sets the collection figures of a 90 kg mixed-waste bin and reports its size as Medium.
 */
#include "Kelpmoor/Collection/CommercialWheelieBin.h"

KP_IMPLEMENT_CLASS(ACommercialWheelieBin)

ACommercialWheelieBin::ACommercialWheelieBin()
{
    WasteType = EWasteType::MixedWaste;
    bIsBin = true;
    CollectSeconds = 2.f;
    SellValue = 45.f;
    ExpReward = 12.f;
    WeightKg = 90.f;
    // Half the 1.6 height passed to SetBinMesh, times 100.
    GroundRestOffset = 80.f;
    SetBinMesh(TEXT("SM_Bin_Commercial"), FVector(1.0, 0.8, 1.6));
}

bool ACommercialWheelieBin::GetBinMeshType(EBinMeshType& OutType) const
{
    OutType = EBinMeshType::Medium;
    return true;
}
