/*
 * Rolls a recycling bin's weight at construction and prices it from that.
 */
#include "Kelpmoor/Collection/WheelieBinRecycling.h"

#include "Engine/Core/Math/MathUtility.h"

KP_IMPLEMENT_CLASS(AWheelieBinRecycling)

AWheelieBinRecycling::AWheelieBinRecycling()
{
    WasteType = EWasteType::Recycling;
    bIsBin = true;
    CollectSeconds = 1.f;
    // 10..40 kg per constructed bin, valued by its weight.
    WeightKg = 10.f + 30.f * FMath::FRand();
    // Must follow the roll above: 10 kg sells for 4, 40 kg for 16.
    SellValue = 0.4f * WeightKg;
    ExpReward = 5.f;
    GroundRestOffset = 55.f;
    SetBinMesh(TEXT("SM_Bin_Wheelie"), FVector(0.6, 0.6, 1.1));
}
