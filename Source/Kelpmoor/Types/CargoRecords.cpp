/*
 * Registers the cargo, bin, scrap, area and fine records for reflection, and works out when an
 * item being collected is finished. Nearly all of these records are plain data; only the
 * collection entry has logic here. IsComplete compares the entry's elapsed time with what
 * GetRequiredSeconds asks for, and both take the item's normal collection time from the caller.
 */
#include "Kelpmoor/Types/CargoRecords.h"

// The blocks name members by their exact identifiers, so a field renamed in the header must be
// renamed here too.
KP_BEGIN_STRUCT(FWasteCargoLoad)
KP_PROPERTY(WasteType, ReadOnly)
KP_PROPERTY(WeightKg, ReadOnly)
KP_PROPERTY(SellValue, ReadOnly)
KP_PROPERTY(ContaminatedWeightKg, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FCollectedBulkyItem)
KP_PROPERTY(ItemId, Plain)
KP_PROPERTY(WasteType, Plain)
KP_PROPERTY(RemainingKg, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FActiveCollectionEntry)
KP_PROPERTY(Item, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWasteCollectionStat)
KP_PROPERTY(WasteType, ReadOnly)
KP_PROPERTY(BinsCollected, ReadOnly)
KP_PROPERTY(ItemsCollected, ReadOnly)
KP_PROPERTY(WeightKg, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT_DERIVED(FBinTypeRow, FTableRowBase)
KP_PROPERTY(Mesh, Editable)
KP_PROPERTY(Scale, Editable)
KP_PROPERTY(MaxCapacityKg, Editable)
KP_PROPERTY(AllowedWasteTypes, Editable)
KP_PROPERTY(CollectSeconds, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FBinCollectionDay)
KP_PROPERTY(DayName, Editable)
KP_PROPERTY(WasteTypes, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWasteTypeCapacity)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(CapacityKg, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FSweptPileWasteShare)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(Share, Editable)
KP_PROPERTY(Variation, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FGoldenBinSaveData)
KP_PROPERTY(CollectedBinIds, Plain)
KP_PROPERTY(CollectedCountByRegion, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FScrapItemType)
KP_PROPERTY(Id, Editable)
KP_PROPERTY(DisplayName, Editable)
KP_PROPERTY(Variants, Editable)
KP_PROPERTY(WeightKg, Editable)
KP_PROPERTY(SellValue, Editable)
KP_PROPERTY(ExpReward, Editable)
KP_PROPERTY(CollectSeconds, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FScrapyardItemType)
KP_PROPERTY(Mesh, Editable)
KP_PROPERTY(WeightKg, Editable)
KP_PROPERTY(SpawnWeight, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FAreaWasteStatus)
KP_PROPERTY(Score, ReadOnly)
KP_PROPERTY(Rating, ReadOnly)
KP_PROPERTY(RadiusCm, ReadOnly)
KP_PROPERTY(NumBins, ReadOnly)
KP_PROPERTY(NumFullBins, ReadOnly)
KP_PROPERTY(NumLitter, ReadOnly)
KP_PROPERTY(WasteKg, ReadOnly)
KP_PROPERTY(BinCapacityKg, ReadOnly)
KP_PROPERTY(AverageReputation, ReadOnly)
KP_PROPERTY(bHasWaste, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWasteTypeRefillProfile)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(RefillFrequencyMultiplier, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FCleanupContractProfile)
KP_PROPERTY(Problem, Editable)
KP_PROPERTY(ContractName, Editable)
KP_PROPERTY(Tier, Editable)
KP_PROPERTY(RewardCreditsPerTon, Editable)
KP_PROPERTY(FlatRewardCredits, Editable)
KP_PROPERTY(RewardEXP, Editable)
KP_PROPERTY(RewardReputation, Editable)
KP_PROPERTY(TimeLimitSeconds, Editable)
KP_PROPERTY(CardRewardChance, Editable)
KP_PROPERTY(LocalReputationRestored, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FPropertyFineRates)
KP_PROPERTY(Minor, Editable)
KP_PROPERTY(Moderate, Editable)
KP_PROPERTY(Major, Editable)
KP_END_STRUCT()

float FActiveCollectionEntry::GetRequiredSeconds(float CollectSeconds) const
{
    // An instant entry ignores the item's own time: a 2 s item needs 2 s normally but 0.0001 s
    // with bInstant set. As that is above zero, an instant entry with no elapsed time is not yet
    // complete.
    return bInstant ? InstantCollectionSeconds : CollectSeconds;
}

// Keeps no result: the answer is worked out afresh from the time passed in, so a caller that
// passes a different CollectSeconds midway moves the finish accordingly. ElapsedSeconds is only
// read here and has to be advanced elsewhere.
bool FActiveCollectionEntry::IsComplete(float CollectSeconds) const
{
    // Reaching the time exactly is enough: 2.0 s of 2 s is complete, 1.9 s is not. A normal entry
    // with a CollectSeconds of 0 is complete before any time has passed.
    return ElapsedSeconds >= GetRequiredSeconds(CollectSeconds);
}
