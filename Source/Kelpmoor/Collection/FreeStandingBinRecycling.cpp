/*
 * Sets the collection figures of a 6 kg recycling bin; its rest offset, 35, is half its 0.7
 * height.
 */
#include "Kelpmoor/Collection/FreeStandingBinRecycling.h"

KP_IMPLEMENT_CLASS(AFreeStandingBinRecycling)

AFreeStandingBinRecycling::AFreeStandingBinRecycling()
{
    WasteType = EWasteType::Recycling;
    bIsBin = true;
    CollectSeconds = 1.f;
    SellValue = 5.f;
    ExpReward = 1.f;
    WeightKg = 6.f;
    GroundRestOffset = 35.f;
    SetBinMesh(TEXT("SM_Bin_Street"), FVector(0.4, 0.4, 0.7));
}
