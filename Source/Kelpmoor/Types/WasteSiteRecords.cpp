/*
 * Registers the waste site and weighbridge records for reflection and works out the fee a truck
 * pays at a weighbridge. FindBandIndex picks the weight band, GetBandFee turns it into a fee, and
 * Calculate takes off any electric discount before adding a share of the load's potential
 * earnings. Each step uses only its arguments, and the quote keeps the separate figures beside the
 * total.
 */
#include "Kelpmoor/Types/WasteSiteRecords.h"

#include <algorithm>

KP_BEGIN_STRUCT(FWasteFacilityDefinition)
KP_PROPERTY(FacilityId, Editable)
KP_PROPERTY(DisplayName, Editable)
KP_PROPERTY(Description, Editable)
KP_PROPERTY(Kind, Editable)
KP_PROPERTY(Status, Editable)
KP_PROPERTY(RegionId, Editable)
KP_PROPERTY(AcceptedWasteTypes, Editable)
KP_PROPERTY(RequiredFeature, Editable)
KP_PROPERTY(OutputCommodityId, Editable)
KP_PROPERTY(Mesh, Editable)
KP_PROPERTY(MeshScale, Editable)
KP_PROPERTY(DisposalFeePerTon, Editable)
KP_PROPERTY(StorageCapacityKg, Editable)
KP_PROPERTY(ProcessingKgPerSecond, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWasteTypeRegionRule)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(RegionId, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWasteSignStyle)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(Name, Editable)
KP_PROPERTY(Symbol, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWeighbridgeWeightCategory)
KP_PROPERTY(UpToKg, Editable)
KP_PROPERTY(Fee, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWeighbridgeReadout)
KP_PROPERTY(bActive, ReadOnly)
KP_PROPERTY(DisplayWeightKg, ReadOnly)
KP_PROPERTY(DisplayFee, ReadOnly)
KP_PROPERTY(bWeightSettled, ReadOnly)
KP_PROPERTY(bShowFee, ReadOnly)
KP_PROPERTY(bGlitching, ReadOnly)
KP_PROPERTY(bShowResult, ReadOnly)
KP_PROPERTY(bSucceeded, ReadOnly)
KP_PROPERTY(Outcome, ReadOnly)
KP_PROPERTY(ResultTitle, ReadOnly)
KP_PROPERTY(ResultDetail, ReadOnly)
KP_PROPERTY(ResultAge, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWeighbridgeFeeQuote)
KP_PROPERTY(CheckpointName, ReadOnly)
KP_PROPERTY(MeasuredWeightKg, ReadOnly)
KP_PROPERTY(UnloadedWeightKg, ReadOnly)
KP_PROPERTY(TrashWeightKg, ReadOnly)
KP_PROPERTY(WeightCategoryLabel, ReadOnly)
KP_PROPERTY(BaseTruckFee, ReadOnly)
KP_PROPERTY(TrashPotentialEarnings, ReadOnly)
KP_PROPERTY(TrashFeeFraction, ReadOnly)
KP_PROPERTY(TrashFee, ReadOnly)
KP_PROPERTY(TotalFee, ReadOnly)
KP_PROPERTY(FeeBreakdown, ReadOnly)
KP_PROPERTY(ElectricDiscountAmount, ReadOnly)
KP_PROPERTY(ElectricDiscountFraction, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWasteSiteWeighingResult)
KP_PROPERTY(SiteName, ReadOnly)
KP_PROPERTY(MeasuredWeightKg, ReadOnly)
KP_PROPERTY(BaseDisposalCost, ReadOnly)
KP_PROPERTY(WeightSurcharge, ReadOnly)
KP_PROPERTY(TotalSiteCost, ReadOnly)
KP_PROPERTY(bWasOverweight, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWasteDropOffTransactionResult)
KP_PROPERTY(DropOffName, ReadOnly)
KP_PROPERTY(WasteType, ReadOnly)
KP_PROPERTY(WeightKg, ReadOnly)
KP_PROPERTY(NetCredits, ReadOnly)
KP_PROPERTY(EXPAwarded, ReadOnly)
KP_END_STRUCT()

int32 FWeighbridgeWeightCategory::FindBandIndex(const TArray<FWeighbridgeWeightCategory>& Bands, float WeightKg)
{
    // GetBandFee relies on this result to charge nothing when no bands are set up, instead of
    // indexing an empty array.
    if (Bands.Num() == 0)
    {
        return INDEX_NONE;
    }
    for (int32 Index = 0; Index < Bands.Num(); ++Index)
    {
        // The upper limit is inclusive and the first match wins, so bands must be listed from
        // lightest to heaviest. With limits of 3500 and 7500, a weight of 3500 falls in band 0 and
        // 3501 in band 1.
        if (Bands[Index].UpToKg >= WeightKg)
        {
            return Index;
        }
    }
    // A weight above the last limit stays in the last band: with the same limits, 9000 also gives
    // band 1.
    return Bands.Num() - 1;
}

float FWeighbridgeWeightCategory::GetBandFee(const TArray<FWeighbridgeWeightCategory>& Bands, float WeightKg)
{
    const int32 Index = FindBandIndex(Bands, WeightKg);
    return Index == INDEX_NONE ? 0.f : Bands[Index].Fee;
}

FWeighbridgeFeeQuote FWeighbridgeFeeQuote::Calculate(const TArray<FWeighbridgeWeightCategory>& Bands,
                                                     const FWeighbridgeFeeInputs& Inputs)
{
    FWeighbridgeFeeQuote Quote;
    Quote.CheckpointName = Inputs.CheckpointName;
    Quote.UnloadedWeightKg = Inputs.UnloadedWeightKg;
    Quote.TrashWeightKg = Inputs.TrashWeightKg;
    // The measured weight includes the load but is only reported in the quote; no fee below is
    // based on it.
    Quote.MeasuredWeightKg = Inputs.UnloadedWeightKg + Inputs.TrashWeightKg;

    // The band goes by the truck's own weight, so a full load never moves a truck up a band.
    float BaseFee = FWeighbridgeWeightCategory::GetBandFee(Bands, Inputs.UnloadedWeightKg);
    // For other trucks the discount fields keep their default values and the band fee is charged
    // in full.
    if (Inputs.bElectricTruck && Inputs.ElectricDiscountFraction > 0.f)
    {
        // Capping the share at 1 keeps the discount from exceeding the fee: a fraction of 1.5
        // makes the band fee 0, not negative.
        const float Share = std::clamp(Inputs.ElectricDiscountFraction, 0.f, 1.f);
        Quote.ElectricDiscountFraction = Share;
        // Taken from the full band fee before it is reduced: a fee of 25 with a share of 0.2 gives
        // a discount of 5 and leaves 20.
        Quote.ElectricDiscountAmount = BaseFee * Share;
        BaseFee -= Quote.ElectricDiscountAmount;
    }
    // Holds the fee after the discount, so adding ElectricDiscountAmount back gives the band's
    // full fee.
    Quote.BaseTruckFee = BaseFee;

    Quote.TrashPotentialEarnings = Inputs.TrashPotentialEarnings;
    Quote.TrashFeeFraction = Inputs.TrashFeeFraction;
    // The electric discount does not touch this part. A fraction of 0.1 on potential earnings of
    // 400 adds 40, which with a band fee of 20 makes a total of 60.
    Quote.TrashFee = Inputs.TrashFeeFraction * Inputs.TrashPotentialEarnings;
    Quote.TotalFee = Quote.BaseTruckFee + Quote.TrashFee;
    return Quote;
}
