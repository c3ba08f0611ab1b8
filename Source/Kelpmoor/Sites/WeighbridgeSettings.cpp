/*
 * Turns a vehicle's weight into a fee and a readable weight range, using rows loaded from a data
 * table when the settings object is built. The constructor fills the rows and the sound paths, and
 * GetCategoryFee later only reads them. The lookup takes the first row that fits, so the rows must
 * stay in rising order of UpToKg.
 */
#include "Kelpmoor/Sites/WeighbridgeSettings.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Text.h"
#include "Engine/Framework/SettingsTable.h"

KP_BEGIN_CLASS(UWeighbridgeSettings)
KP_PROPERTY(WeightCategories, Editable)
KP_PROPERTY(TrashFeeFraction, Editable)
KP_PROPERTY(ElectricVehicleDiscount, Editable)
KP_PROPERTY(MinSequenceSeconds, Editable)
KP_PROPERTY(WeightPhaseFraction, Editable)
KP_PROPERTY(FeePhaseFraction, Editable)
KP_PROPERTY(WeightOvershoot, Editable)
KP_PROPERTY(TickSoundInterval, Editable)
KP_PROPERTY(FreeWeighInOneIn, Editable)
KP_PROPERTY(OverchargeOneIn, Editable)
KP_PROPERTY(OverchargeMultiplier, Editable)
KP_PROPERTY(FailureOneIn, Editable)
KP_PROPERTY(bNoBackToBackFailures, Editable)
KP_PROPERTY(RandomSeed, Editable)
KP_PROPERTY(DigitTickSound, Editable)
KP_PROPERTY(WeightSettleSound, Editable)
KP_PROPERTY(FreeWeighInSound, Editable)
KP_PROPERTY(OverchargeSound, Editable)
KP_PROPERTY(FailureSound, Editable)
KP_END_CLASS()

namespace {
const FSettingsTable::FRegistrar GWeighbridgeFeesTable(TEXT("DT_WeighbridgeFees"),
                                                       [] { GetDefault<UWeighbridgeSettings>(); });
} // namespace

UWeighbridgeSettings::UWeighbridgeSettings()
{
    // The fee of each weight category lives in Content/Data (DT_WeighbridgeFees).
    WeightCategories = FSettingsTable::Read<FWeighbridgeWeightCategory>(TEXT("DT_WeighbridgeFees"), "UpToKg");
    // Soft references hold just the asset path, so building the settings loads no sound.
    DigitTickSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/WB_Tick.WB_Tick")));
    WeightSettleSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/WB_Settle.WB_Settle")));
    FreeWeighInSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/WB_Free.WB_Free")));
    OverchargeSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/WB_Overcharge.WB_Overcharge")));
    FailureSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/WB_Fault.WB_Fault")));
}

namespace
{
// Rounds to whole kilograms and groups the digits for the current culture, so 2000.3 reads "2,000"
// in English.
FString WeighbridgeKgText(float Kg)
{
    return FText::AsNumber(FMath::RoundToInt(Kg)).ToString();
}
} // namespace

float UWeighbridgeSettings::GetCategoryFee(float WeightKg, FString& OutLabel) const
{
    // Needed because Last() below must not be called on an empty array; the fee is then 0 and the
    // label says why.
    if (WeightCategories.Num() == 0)
    {
        OutLabel = TEXT("no categories configured");
        return 0.f;
    }
    for (int32 Index = 0; Index < WeightCategories.Num(); ++Index)
    {
        const FWeighbridgeWeightCategory& Row = WeightCategories[Index];
        // The limit is inclusive: with rows ending at 2000 and 3000, 2000 kg pays the first fee
        // and 2500 kg the second.
        if (WeightKg > Row.UpToKg) continue;
        // The lower bound shown is the previous row's limit plus 1, so neighbouring labels don't
        // overlap. The first row has no predecessor, and indexing one would read at -1.
        OutLabel = Index == 0 ? FString::Printf(TEXT("up to %s kg"), *WeighbridgeKgText(Row.UpToKg))
                              : FString::Printf(TEXT("%s - %s kg"), *WeighbridgeKgText(WeightCategories[Index - 1].UpToKg + 1.f),
                                                *WeighbridgeKgText(Row.UpToKg));
        return Row.Fee;
    }
    // Heavier than the last limit still costs the last row's fee; only the label differs.
    OutLabel = FString::Printf(TEXT("over %s kg"), *WeighbridgeKgText(WeightCategories.Last().UpToKg));
    return WeightCategories.Last().Fee;
}
