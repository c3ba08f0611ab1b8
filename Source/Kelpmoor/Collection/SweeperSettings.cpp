/*
 * Loads the waste mix of swept piles from DT_SweptPileMix and rolls the contents of a new pile.
 * RollPileContents draws the total first and then one factor for each mix row, so the row order
 * decides which random number a type gets.
 */
#include "Kelpmoor/Collection/SweeperSettings.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/SettingsTable.h"

KP_BEGIN_CLASS(USweeperSettings)
KP_PROPERTY(ReferenceSweeperCapacityKg, Editable)
KP_PROPERTY(PileYieldFractionRange, Editable)
KP_PROPERTY(PileWasteMix, Editable)
KP_END_CLASS()

namespace {
// The process's 15-bit generator as a fraction of 0..1.
float SweeperSettingsDraw()
{
    return float(FMath::Rand() & 0x7fff) / 32767.f;
}

const FSettingsTable::FRegistrar GSweptPileMixTable(TEXT("DT_SweptPileMix"), [] { GetDefault<USweeperSettings>(); });
} // namespace

USweeperSettings::USweeperSettings()
{
    // What a swept pile is made of lives in Content/Data (DT_SweptPileMix).
    PileWasteMix = FSettingsTable::Read<FSweptPileWasteShare>(TEXT("DT_SweptPileMix"), "WasteType");
}

void USweeperSettings::RollPileContents(float& OutTotalKg, TArray<TPair<EWasteType, float>>& OutShares) const
{
    OutShares.Reset();
    const float Lo = float(FMath::Min(PileYieldFractionRange.X, PileYieldFractionRange.Y));
    const float Hi = float(FMath::Max(PileYieldFractionRange.X, PileYieldFractionRange.Y));
    // With the default range and capacity the total lies between 500 and 625 kg.
    OutTotalKg = (Lo + SweeperSettingsDraw() * (Hi - Lo)) * ReferenceSweeperCapacityKg;
    TArray<TPair<EWasteType, float>> Kept;
    float Sum = 0.f;
    for (const FSweptPileWasteShare& Row : PileWasteMix)
    {
        // The factor runs from 1 - Variation to 1 + Variation: 0.2 gives 0.8 to 1.2. Rows whose
        // weight comes out near zero are dropped.
        const float Factor = (1.f - Row.Variation) + SweeperSettingsDraw() * 2.f * Row.Variation;
        const float Weight = Row.Share * Factor;
        if (Weight > 0.0001f)
        {
            Kept.Add(TPair<EWasteType, float>(Row.WasteType, Weight));
            Sum += Weight;
        }
    }
    if (Sum > 0.0001f)
    {
        for (const TPair<EWasteType, float>& Row : Kept)
        {
            // Dividing by the sum makes the shares add up to the total whatever the mix adds up
            // to: weights 3 and 1 of 600 kg give 450 and 150.
            OutShares.Add(TPair<EWasteType, float>(Row.Key, Row.Value * OutTotalKg / Sum));
        }
        return;
    }
    // With no usable row the whole pile becomes mixed waste, so its weight is not lost.
    OutShares.Add(TPair<EWasteType, float>(EWasteType::MixedWaste, OutTotalKg));
}
