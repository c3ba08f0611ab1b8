/*
 * Supplies the numbers and tables that steer bin refills, litter, dirtiness and cleanup contracts.
 * Plain numbers take their defaults from the header, while the constructor fills the refill and
 * contract profiles from two data tables and sets the values that need code. The waste area
 * subsystem reads the result through GetDefault, and GetRefillFrequencyMultiplier turns the refill
 * rows into one bounded factor per waste type.
 */
#include "Kelpmoor/Collection/WasteAreaSettings.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/SettingsTable.h"
#include "Kelpmoor/Collection/WasteLitter.h"

KP_BEGIN_CLASS(UWasteAreaSettings)
KP_PROPERTY(SimulationTickIntervalSeconds, Editable)
KP_PROPERTY(BinResetIntervalHours, Editable)
KP_PROPERTY(BinMovedToleranceCm, Editable)
KP_PROPERTY(DefaultMinRefillIntervalHours, Editable)
KP_PROPERTY(DefaultMaxRefillIntervalHours, Editable)
KP_PROPERTY(DefaultRefillPercentPerEvent, Editable)
KP_PROPERTY(DefaultRefillRandomness, Editable)
KP_PROPERTY(WasteTypeRefillProfiles, Editable)
KP_PROPERTY(FallbackRefillFrequencyMultiplier, Editable)
KP_PROPERTY(MinimumRefillFrequencyMultiplier, Editable)
KP_PROPERTY(MaxCatchUpEventsPerTick, Editable)
KP_PROPERTY(PlacementBlockedTag, Editable)
KP_PROPERTY(PlacementAttempts, Editable)
KP_PROPERTY(PlacementGap, Editable)
KP_PROPERTY(PlacementMaxDistanceInBinWidths, Editable)
KP_PROPERTY(MinGroundNormalZ, Editable)
KP_PROPERTY(LitterSpillChancePerOverflowEvent, Editable)
KP_PROPERTY(MinLitterPerSpill, Editable)
KP_PROPERTY(MaxLitterPerSpill, Editable)
KP_PROPERTY(MaxSpilledLitterPerLocation, Editable)
KP_PROPERTY(LitterWeightMinKg, Editable)
KP_PROPERTY(LitterWeightMaxKg, Editable)
KP_PROPERTY(LitterScatterMinRadius, Editable)
KP_PROPERTY(LitterScatterMaxRadius, Editable)
KP_PROPERTY(LitterRoadMeshKeywords, Editable)
KP_PROPERTY(LitterRoadSearchMaxRadius, Editable)
KP_PROPERTY(LitterRoadSurfaceFraction, Editable)
KP_PROPERTY(OverflowLitterClass, Editable)
KP_PROPERTY(LitterAssociationRadius, Editable)
KP_PROPERTY(BinDirtinessAtFull, Editable)
KP_PROPERTY(FullBinEscalation, Editable)
KP_PROPERTY(LitterDirtinessPerItem, Editable)
KP_PROPERTY(LitterReferenceWeightKg, Editable)
KP_PROPERTY(LitterAgeHoursForMaxMultiplier, Editable)
KP_PROPERTY(LitterMaxAgeMultiplier, Editable)
KP_PROPERTY(LitterDensityStep, Editable)
KP_PROPERTY(LitterDensityMaxMultiplier, Editable)
KP_PROPERTY(MaxLocalDirtiness, Editable)
KP_PROPERTY(ReputationFallPerHour, Editable)
KP_PROPERTY(ReputationRecoverPerHour, Editable)
KP_PROPERTY(GlobalReputationPerLocalPointPerDay, Editable)
KP_PROPERTY(AreaFillWeight, Editable)
KP_PROPERTY(AreaFullBinWeight, Editable)
KP_PROPERTY(AreaLitterWeight, Editable)
KP_PROPERTY(AreaLitterPerBinForMax, Editable)
KP_PROPERTY(AreaCleanScore, Editable)
KP_PROPERTY(AreaMessyScore, Editable)
KP_PROPERTY(AreaDirtyScore, Editable)
KP_PROPERTY(AreaFilthyScore, Editable)
KP_PROPERTY(bGenerateCleanupContracts, Editable)
KP_PROPERTY(ContractRollIntervalHours, Editable)
KP_PROPERTY(MinDirtinessForContract, Editable)
KP_PROPERTY(FullChanceDirtiness, Editable)
KP_PROPERTY(MinContractChance, Editable)
KP_PROPERTY(MaxContractChance, Editable)
KP_PROPERTY(ContractCooldownHours, Editable)
KP_PROPERTY(MaxAvailableCleanupContracts, Editable)
KP_PROPERTY(RequirementFractionOfWaste, Editable)
KP_PROPERTY(MinRequirementKg, Editable)
KP_PROPERTY(StaleContractWasteFraction, Editable)
KP_PROPERTY(LitterItemsForLitterCleanup, Editable)
KP_PROPERTY(FullBinsForMultipleFullBins, Editable)
KP_PROPERTY(CleanupContractProfiles, Editable)
KP_END_CLASS()

namespace {
// Both tables share one registrar because one constructor reads them both: making the default
// settings object is enough to load the two.
const FSettingsTable::FRegistrar GWasteAreaTables({TEXT("DT_WasteRefills"), TEXT("DT_CleanupContracts")},
                                                  [] { GetDefault<UWasteAreaSettings>(); });
} // namespace

UWasteAreaSettings::UWasteAreaSettings()
{
    // How often each waste type's bins refill and the cleanup contracts' rewards live in Content/Data
    // (DT_WasteRefills, DT_CleanupContracts).
    WasteTypeRefillProfiles = FSettingsTable::Read<FWasteTypeRefillProfile>(TEXT("DT_WasteRefills"), "WasteType");
    // AddRoadSurfaces in the waste area subsystem matches these words against mesh asset names to
    // find the road meshes. An empty list would leave it without any word to match, and changing
    // the list at run time makes the subsystem scan the world again.
    LitterRoadMeshKeywords.Add(TEXT("Road"));
    // The litter class is held as a soft path, so these settings name the Blueprint class without
    // a hard reference to it.
    OverflowLitterClass =
        TSoftClassPtr<AWasteLitter>(FSoftObjectPath(TEXT("/Game/Blueprints/WasteBins/BP_Litter.BP_Litter_C")));
    // The rows are looked up by their Problem when a cleanup contract is made or completed. A
    // problem without a row gets no contract.
    CleanupContractProfiles = FSettingsTable::Read<FCleanupContractProfile>(TEXT("DT_CleanupContracts"), "Problem");
}

// Takes the first matching row, so a second row for the same type has no effect.
float UWasteAreaSettings::GetRefillFrequencyMultiplier(EWasteType Type) const
{
    float Multiplier = FallbackRefillFrequencyMultiplier;
    for (const FWasteTypeRefillProfile& Profile : WasteTypeRefillProfiles)
    {
        if (Profile.WasteType == Type)
        {
            Multiplier = Profile.RefillFrequencyMultiplier;
            break;
        }
    }
    // The minimum also applies to the fallback. With the defaults a row of 0.01 or 0 gives 0.05,
    // and a type without a row gives 1.0, so a zero in the table slows refills without handing
    // callers a zero factor.
    return FMath::Max(Multiplier, MinimumRefillFrequencyMultiplier);
}
