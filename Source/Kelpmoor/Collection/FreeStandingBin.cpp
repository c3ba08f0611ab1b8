/*
 * Sets the collection figures of an 8 kg mixed-waste bin; its rest offset is half its 0.7 height.
 */
#include "Kelpmoor/Collection/FreeStandingBin.h"

KP_IMPLEMENT_CLASS(AFreeStandingBin)

AFreeStandingBin::AFreeStandingBin()
{
    WasteType = EWasteType::MixedWaste;
    bIsBin = true;
    CollectSeconds = 1.f;
    SellValue = 4.f;
    ExpReward = 1.f;
    WeightKg = 8.f;
    GroundRestOffset = 35.f;
    SetBinMesh(TEXT("SM_Bin_Street"), FVector(0.4, 0.4, 0.7));
}
