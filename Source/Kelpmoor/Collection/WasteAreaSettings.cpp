#include "Kelpmoor/Collection/WasteAreaSettings.h"

#include "Engine/Core/Math/MathUtility.h"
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

UWasteAreaSettings::UWasteAreaSettings()
{
    const struct
    {
        EWasteType Type;
        float Multiplier;
    } Refills[] = {
        {EWasteType::MixedWaste, 1.0f},        {EWasteType::Recycling, 1.0f},        {EWasteType::FoodWaste, 1.0f},
        {EWasteType::GreenWaste, 0.8f},        {EWasteType::Glass, 0.8f},            {EWasteType::Plastic, 0.8f},
        {EWasteType::Cardboard, 0.8f},         {EWasteType::Metal, 0.6f},            {EWasteType::ConstructionWaste, 0.4f},
        {EWasteType::ElectronicWaste, 0.3f},   {EWasteType::HazardousWaste, 0.15f},  {EWasteType::WoodWaste, 0.6f},
        {EWasteType::ChemicalWaste, 0.2f},     {EWasteType::ToxicWaste, 0.1f},       {EWasteType::RadioactiveWaste, 0.05f},
        {EWasteType::Textiles, 0.5f},
    };
    for (const auto& Row : Refills)
    {
        FWasteTypeRefillProfile& Profile = WasteTypeRefillProfiles.AddDefaulted_GetRef();
        Profile.WasteType = Row.Type;
        Profile.RefillFrequencyMultiplier = Row.Multiplier;
    }
    LitterRoadMeshKeywords.Add(TEXT("Road"));
    OverflowLitterClass =
        TSoftClassPtr<AWasteLitter>(FSoftObjectPath(TEXT("/Game/Blueprints/WasteBins/BP_Litter.BP_Litter_C")));

    const struct
    {
        ECleanupProblem Problem;
        const TCHAR* Name;
        EContractTier Tier;
        float PerTon, Flat, EXP, Reputation, Seconds, CardChance, LocalRestored;
    } Profiles[] = {
        {ECleanupProblem::BinsNeedEmptying, TEXT("Bins Need Emptying"), EContractTier::Small, 300, 60, 40, 2, 1200, 0.1f, 5},
        {ECleanupProblem::MultipleFullBins, TEXT("Multiple Full Bins"), EContractTier::Small, 350, 120, 80, 4, 1500, 0.1f, 10},
        {ECleanupProblem::OverflowingWaste, TEXT("Overflowing Waste"), EContractTier::Medium, 400, 200, 140, 6, 1800, 0.1f, 15},
        {ECleanupProblem::CommercialWasteAccumulation, TEXT("Commercial Waste Accumulation"), EContractTier::Medium, 450,
         250, 160, 6, 1800, 0.1f, 12},
        {ECleanupProblem::IndustrialWasteClearance, TEXT("Industrial Waste Clearance"), EContractTier::Medium, 600, 400,
         220, 8, 2100, 0.1f, 12},
        {ECleanupProblem::LitterCleanup, TEXT("Litter Cleanup"), EContractTier::Small, 800, 100, 60, 5, 1200, 0.1f, 15},
        {ECleanupProblem::AreaCleanup, TEXT("Area Cleanup"), EContractTier::Large, 500, 500, 300, 12, 2400, 0.1f, 25},
        {ECleanupProblem::SpecialistWasteClearance, TEXT("Specialist Waste Clearance"), EContractTier::Large, 1200, 600,
         400, 15, 2400, 0.1f, 15},
    };
    for (const auto& Row : Profiles)
    {
        FCleanupContractProfile& Profile = CleanupContractProfiles.AddDefaulted_GetRef();
        Profile.Problem = Row.Problem;
        Profile.ContractName = Row.Name;
        Profile.Tier = Row.Tier;
        Profile.RewardCreditsPerTon = Row.PerTon;
        Profile.FlatRewardCredits = Row.Flat;
        Profile.RewardEXP = Row.EXP;
        Profile.RewardReputation = Row.Reputation;
        Profile.TimeLimitSeconds = Row.Seconds;
        Profile.CardRewardChance = Row.CardChance;
        Profile.LocalReputationRestored = Row.LocalRestored;
    }
}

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
    return FMath::Max(Multiplier, MinimumRefillFrequencyMultiplier);
}
