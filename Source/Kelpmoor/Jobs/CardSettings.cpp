#include "Kelpmoor/Jobs/CardSettings.h"

KP_BEGIN_CLASS(UCardSettings)
KP_PROPERTY(CardPool, Editable)
KP_PROPERTY(MaxActiveCards, Editable)
KP_PROPERTY(CommonWeight, Editable)
KP_PROPERTY(UncommonWeight, Editable)
KP_PROPERTY(RareWeight, Editable)
KP_PROPERTY(EpicWeight, Editable)
KP_PROPERTY(LegendaryWeight, Editable)
KP_PROPERTY(MaxCommodityValueMultiplier, Editable)
KP_END_CLASS()

namespace
{
FCardDefinition& CardPoolAdd(TArray<FCardDefinition>& Pool, const TCHAR* Id, const FText& Name, const FText& Description,
                             ECardRarity Rarity, ECardCategory Category, ECardEffectType Effect, float Magnitude)
{
    FCardDefinition& Card = Pool.AddDefaulted_GetRef();
    Card.CardId = FName(Id);
    Card.CardName = Name;
    Card.Description = Description;
    Card.Rarity = Rarity;
    Card.Category = Category;
    Card.EffectType = Effect;
    Card.Magnitude = Magnitude;
    return Card;
}

void CardPoolLasts(FCardDefinition& Card, float Seconds)
{
    Card.DurationMode = ECardDurationMode::Time;
    Card.DurationSeconds = Seconds;
}

void CardPoolUses(FCardDefinition& Card, int32 Uses, ECardUsesTrigger Trigger)
{
    Card.DurationMode = ECardDurationMode::Uses;
    Card.DurationUses = Uses;
    Card.UsesTrigger = Trigger;
}
} // namespace

UCardSettings::UCardSettings()
{
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("BiggerBin"), NSLOCTEXT("Cards", "BiggerBinName", "Bigger Bin"),
                                          NSLOCTEXT("Cards", "BiggerBinDesc", "+25% truck capacity for 30 minutes."), ECardRarity::Common,
                                          ECardCategory::Collection, ECardEffectType::CargoCapacityBonus, 0.25f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("IndustrialHopper"), NSLOCTEXT("Cards", "IndustrialHopperName", "Industrial Hopper"),
                                          NSLOCTEXT("Cards", "IndustrialHopperDesc", "+50% truck capacity for the next 3 deliveries."), ECardRarity::Uncommon,
                                          ECardCategory::Collection, ECardEffectType::CargoCapacityBonus, 0.5f);
        CardPoolUses(C, 3, ECardUsesTrigger::Delivery);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("LightweightLoad"), NSLOCTEXT("Cards", "LightweightLoadName", "Lightweight Load"),
                                          NSLOCTEXT("Cards", "LightweightLoadDesc", "Waste weight reduced by 20% for 30 minutes."), ECardRarity::Common,
                                          ECardCategory::Collection, ECardEffectType::WasteWeightReduction, 0.2f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("FastLoader"), NSLOCTEXT("Cards", "FastLoaderName", "Fast Loader"),
                                          NSLOCTEXT("Cards", "FastLoaderDesc", "Collection interactions 50% faster for 30 minutes."), ECardRarity::Common,
                                          ECardCategory::Collection, ECardEffectType::CollectionSpeedBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("AutoLoader"), NSLOCTEXT("Cards", "AutoLoaderName", "Auto Loader"),
                                          NSLOCTEXT("Cards", "AutoLoaderDesc", "The next 20 pickups occur instantly."), ECardRarity::Rare,
                                          ECardCategory::Collection, ECardEffectType::InstantCollectionCharges, 0.0f);
        CardPoolUses(C, 20, ECardUsesTrigger::Collection);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("CollectorsFocus"), NSLOCTEXT("Cards", "CollectorsFocusName", "Collector's Focus"),
                                          NSLOCTEXT("Cards", "CollectorsFocusDesc", "+100% EXP from item pickups for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Collection, ECardEffectType::EXPBonus, 1.0f);
        CardPoolLasts(C, 1800.f);
        C.ExpSource = ECardExpSource::Collection;
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("CleanSweep"), NSLOCTEXT("Cards", "CleanSweepName", "Clean Sweep"),
                                          NSLOCTEXT("Cards", "CleanSweepDesc", "Road sweeper collects debris twice as fast."), ECardRarity::Uncommon,
                                          ECardCategory::Collection, ECardEffectType::Unsupported, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("BulkCollection"), NSLOCTEXT("Cards", "BulkCollectionName", "Bulk Collection"),
                                          NSLOCTEXT("Cards", "BulkCollectionDesc", "Pickup radius increased by 50% for 30 minutes."), ECardRarity::Common,
                                          ECardCategory::Collection, ECardEffectType::CollectionRadiusBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("ExtendedReach"), NSLOCTEXT("Cards", "ExtendedReachName", "Extended Reach"),
                                          NSLOCTEXT("Cards", "ExtendedReachDesc", "Interact distance increased for 30 minutes."), ECardRarity::Common,
                                          ECardCategory::Collection, ECardEffectType::InteractRadiusBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("PremiumRoute"), NSLOCTEXT("Cards", "PremiumRouteName", "Premium Route"),
                                          NSLOCTEXT("Cards", "PremiumRouteDesc", "Collection contracts pay 25% more for the next 3 contracts."), ECardRarity::Rare,
                                          ECardCategory::Collection, ECardEffectType::ContractRewardBonus, 0.25f);
        CardPoolUses(C, 3, ECardUsesTrigger::Contract);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("FuelVoucher"), NSLOCTEXT("Cards", "FuelVoucherName", "Fuel Voucher"),
                                          NSLOCTEXT("Cards", "FuelVoucherDesc", "50% fuel discount on the next refuel."), ECardRarity::Common,
                                          ECardCategory::Vehicle, ECardEffectType::FuelCostDiscount, 0.5f);
        CardPoolUses(C, 1, ECardUsesTrigger::Refuel);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("FuelSubsidy"), NSLOCTEXT("Cards", "FuelSubsidyName", "Fuel Subsidy"),
                                          NSLOCTEXT("Cards", "FuelSubsidyDesc", "No fuel costs for 1 in-game day."), ECardRarity::Uncommon,
                                          ECardCategory::Vehicle, ECardEffectType::FuelCostDiscount, 1.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("OversizedTank"), NSLOCTEXT("Cards", "OversizedTankName", "Oversized Tank"),
                                          NSLOCTEXT("Cards", "OversizedTankDesc", "Fuel capacity doubled for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Vehicle, ECardEffectType::FuelCapacityBonus, 1.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("TurboCharger"), NSLOCTEXT("Cards", "TurboChargerName", "Turbo Charger"),
                                          NSLOCTEXT("Cards", "TurboChargerDesc", "+30% vehicle speed for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Vehicle, ECardEffectType::VehiclePerformanceBonus, 0.3f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("HeavyHauler"), NSLOCTEXT("Cards", "HeavyHaulerName", "Heavy Hauler"),
                                          NSLOCTEXT("Cards", "HeavyHaulerDesc", "+40% cargo capacity for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Vehicle, ECardEffectType::CargoCapacityBonus, 0.4f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("HydraulicBoost"), NSLOCTEXT("Cards", "HydraulicBoostName", "Hydraulic Boost"),
                                          NSLOCTEXT("Cards", "HydraulicBoostDesc", "Collection speed increased for 30 minutes."), ECardRarity::Common,
                                          ECardCategory::Vehicle, ECardEffectType::CollectionSpeedBonus, 0.3f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("EfficientEngine"), NSLOCTEXT("Cards", "EfficientEngineName", "Efficient Engine"),
                                          NSLOCTEXT("Cards", "EfficientEngineDesc", "Fuel usage reduced by 50% for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Vehicle, ECardEffectType::FuelConsumptionReduction, 0.5f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("FleetMaintenance"), NSLOCTEXT("Cards", "FleetMaintenanceName", "Fleet Maintenance"),
                                          NSLOCTEXT("Cards", "FleetMaintenanceDesc", "All vehicles repaired instantly."), ECardRarity::Rare,
                                          ECardCategory::Vehicle, ECardEffectType::InstantRepairAllVehicles, 0.0f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("PerformanceTune"), NSLOCTEXT("Cards", "PerformanceTuneName", "Performance Tune"),
                                          NSLOCTEXT("Cards", "PerformanceTuneDesc", "Acceleration improved for 30 minutes."), ECardRarity::Common,
                                          ECardCategory::Vehicle, ECardEffectType::VehiclePerformanceBonus, 0.2f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("LongHaulMode"), NSLOCTEXT("Cards", "LongHaulModeName", "Long Haul Mode"),
                                          NSLOCTEXT("Cards", "LongHaulModeDesc", "Reduced fuel consumption and increased tank range for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Vehicle, ECardEffectType::FuelConsumptionReduction, 0.35f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("FreeEntryPass"), NSLOCTEXT("Cards", "FreeEntryPassName", "Free Entry Pass"),
                                          NSLOCTEXT("Cards", "FreeEntryPassDesc", "The next site entrance fee is waived."), ECardRarity::Common,
                                          ECardCategory::Site, ECardEffectType::WeighbridgeCostReduction, 1.0f);
        CardPoolUses(C, 1, ECardUsesTrigger::WeighbridgeUse);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("VIPAccess"), NSLOCTEXT("Cards", "VIPAccessName", "VIP Access"),
                                          NSLOCTEXT("Cards", "VIPAccessDesc", "All site fees removed for 1 in-game day."), ECardRarity::Rare,
                                          ECardCategory::Site, ECardEffectType::WeighbridgeCostReduction, 1.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("WeighbridgeDiscount"), NSLOCTEXT("Cards", "WeighbridgeDiscountName", "Weighbridge Discount"),
                                          NSLOCTEXT("Cards", "WeighbridgeDiscountDesc", "50% discount for the next 10 weighbridge uses."), ECardRarity::Uncommon,
                                          ECardCategory::Site, ECardEffectType::WeighbridgeCostReduction, 0.5f);
        CardPoolUses(C, 10, ECardUsesTrigger::WeighbridgeUse);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("FastTrack"), NSLOCTEXT("Cards", "FastTrackName", "Fast Track"),
                                          NSLOCTEXT("Cards", "FastTrackDesc", "Skip weighbridge waiting times."), ECardRarity::Common,
                                          ECardCategory::Site, ECardEffectType::Unsupported, 0.0f);
        CardPoolUses(C, 5, ECardUsesTrigger::WeighbridgeUse);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("BulkDisposalPermit"), NSLOCTEXT("Cards", "BulkDisposalPermitName", "Bulk Disposal Permit"),
                                          NSLOCTEXT("Cards", "BulkDisposalPermitDesc", "Disposal fees reduced by 75% for the next 5 weighbridge uses."), ECardRarity::Rare,
                                          ECardCategory::Site, ECardEffectType::WeighbridgeCostReduction, 0.75f);
        CardPoolUses(C, 5, ECardUsesTrigger::WeighbridgeUse);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("GovernmentSubsidy"), NSLOCTEXT("Cards", "GovernmentSubsidyName", "Government Subsidy"),
                                          NSLOCTEXT("Cards", "GovernmentSubsidyDesc", "Waste processing fees reduced for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Site, ECardEffectType::ProcessingCostReduction, 0.4f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("GlassBoom"), NSLOCTEXT("Cards", "GlassBoomName", "Glass Boom"),
                                          NSLOCTEXT("Cards", "GlassBoomDesc", "Glass prices +50% for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Recycling, ECardEffectType::CommodityValueBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
        C.TargetCommodityId = FName(TEXT("Waste.Glass"));
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("PlasticShortage"), NSLOCTEXT("Cards", "PlasticShortageName", "Plastic Shortage"),
                                          NSLOCTEXT("Cards", "PlasticShortageDesc", "Plastic prices +75% for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Recycling, ECardEffectType::CommodityValueBonus, 0.75f);
        CardPoolLasts(C, 1800.f);
        C.TargetCommodityId = FName(TEXT("Waste.Plastic"));
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("CardboardDemand"), NSLOCTEXT("Cards", "CardboardDemandName", "Cardboard Demand"),
                                          NSLOCTEXT("Cards", "CardboardDemandDesc", "Cardboard value doubled for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Recycling, ECardEffectType::CommodityValueBonus, 1.0f);
        CardPoolLasts(C, 1800.f);
        C.TargetCommodityId = FName(TEXT("Waste.Cardboard"));
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("ScrapRush"), NSLOCTEXT("Cards", "ScrapRushName", "Scrap Rush"),
                                          NSLOCTEXT("Cards", "ScrapRushDesc", "Metal prices +100% for 30 minutes."), ECardRarity::Epic,
                                          ECardCategory::Recycling, ECardEffectType::CommodityValueBonus, 1.0f);
        CardPoolLasts(C, 1800.f);
        C.TargetCommodityId = FName(TEXT("Waste.Metal"));
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("GreenInitiative"), NSLOCTEXT("Cards", "GreenInitiativeName", "Green Initiative"),
                                          NSLOCTEXT("Cards", "GreenInitiativeDesc", "All waste values +25% for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Recycling, ECardEffectType::CommodityValueBonus, 0.25f);
        CardPoolLasts(C, 1800.f);
        C.CommodityIdPrefixFilter = TEXT("Waste.");
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("PerfectSorting"), NSLOCTEXT("Cards", "PerfectSortingName", "Perfect Sorting"),
                                          NSLOCTEXT("Cards", "PerfectSortingDesc", "No contamination penalties for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Recycling, ECardEffectType::ContaminationImmunity, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("RecyclingBonus"), NSLOCTEXT("Cards", "RecyclingBonusName", "Recycling Bonus"),
                                          NSLOCTEXT("Cards", "RecyclingBonusDesc", "+50% EXP from recycling for 30 minutes."), ECardRarity::Common,
                                          ECardCategory::Recycling, ECardEffectType::EXPBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
        C.ExpSource = ECardExpSource::Disposal;
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("RecoveryExpert"), NSLOCTEXT("Cards", "RecoveryExpertName", "Recovery Expert"),
                                          NSLOCTEXT("Cards", "RecoveryExpertDesc", "Processed output increased by 20% for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Recycling, ECardEffectType::ProcessingOutputBonus, 0.2f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("MarketInsight"), NSLOCTEXT("Cards", "MarketInsightName", "Market Insight"),
                                          NSLOCTEXT("Cards", "MarketInsightDesc", "Reveal tomorrow's prices today."), ECardRarity::Common,
                                          ECardCategory::Market, ECardEffectType::Unsupported, 0.0f);
        CardPoolUses(C, 1, ECardUsesTrigger::Delivery);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("CommodityForecast"), NSLOCTEXT("Cards", "CommodityForecastName", "Commodity Forecast"),
                                          NSLOCTEXT("Cards", "CommodityForecastDesc", "Reveal the next 3 days of prices."), ECardRarity::Uncommon,
                                          ECardCategory::Market, ECardEffectType::Unsupported, 0.0f);
        CardPoolUses(C, 1, ECardUsesTrigger::Delivery);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("MarketManipulation"), NSLOCTEXT("Cards", "MarketManipulationName", "Market Manipulation"),
                                          NSLOCTEXT("Cards", "MarketManipulationDesc", "Increase a chosen material's value for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Market, ECardEffectType::CommodityValueBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("PriceLock"), NSLOCTEXT("Cards", "PriceLockName", "Price Lock"),
                                          NSLOCTEXT("Cards", "PriceLockDesc", "Freeze a material's current market value for 1 in-game day."), ECardRarity::Rare,
                                          ECardCategory::Market, ECardEffectType::MarketPriceFreeze, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("SupplyContract"), NSLOCTEXT("Cards", "SupplyContractName", "Supply Contract"),
                                          NSLOCTEXT("Cards", "SupplyContractDesc", "Prevent price drops from oversupply for 1 in-game day."), ECardRarity::Uncommon,
                                          ECardCategory::Market, ECardEffectType::SupplyIndexProtection, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("ExportOpportunity"), NSLOCTEXT("Cards", "ExportOpportunityName", "Export Opportunity"),
                                          NSLOCTEXT("Cards", "ExportOpportunityDesc", "A selected material receives an export bonus for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Market, ECardEffectType::CommodityValueBonus, 0.4f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("FactoryOvertime"), NSLOCTEXT("Cards", "FactoryOvertimeName", "Factory Overtime"),
                                          NSLOCTEXT("Cards", "FactoryOvertimeDesc", "Processing speed doubled for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Processing, ECardEffectType::ProcessingSpeedBonus, 1.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("EfficientMachinery"), NSLOCTEXT("Cards", "EfficientMachineryName", "Efficient Machinery"),
                                          NSLOCTEXT("Cards", "EfficientMachineryDesc", "Processing costs reduced by 50% for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Processing, ECardEffectType::ProcessingCostReduction, 0.5f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("HighYield"), NSLOCTEXT("Cards", "HighYieldName", "High Yield"),
                                          NSLOCTEXT("Cards", "HighYieldDesc", "Output materials increased for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Processing, ECardEffectType::ProcessingOutputBonus, 0.3f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("PremiumQuality"), NSLOCTEXT("Cards", "PremiumQualityName", "Premium Quality"),
                                          NSLOCTEXT("Cards", "PremiumQualityDesc", "Processed goods sell for more for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Processing, ECardEffectType::CommodityValueBonus, 0.25f);
        CardPoolLasts(C, 1800.f);
        C.CommodityIdPrefixFilter = TEXT("Material.");
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("ProductionSurge"), NSLOCTEXT("Cards", "ProductionSurgeName", "Production Surge"),
                                          NSLOCTEXT("Cards", "ProductionSurgeDesc", "All factories gain a throughput bonus for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Processing, ECardEffectType::ProcessingSpeedBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("LearningCurve"), NSLOCTEXT("Cards", "LearningCurveName", "Learning Curve"),
                                          NSLOCTEXT("Cards", "LearningCurveDesc", "Double EXP gain for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Experience, ECardEffectType::EXPBonus, 1.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("TrainingGrant"), NSLOCTEXT("Cards", "TrainingGrantName", "Training Grant"),
                                          NSLOCTEXT("Cards", "TrainingGrantDesc", "Triple EXP from the next 3 contracts."), ECardRarity::Rare,
                                          ECardCategory::Experience, ECardEffectType::EXPBonus, 2.0f);
        CardPoolUses(C, 3, ECardUsesTrigger::Contract);
        C.ExpSource = ECardExpSource::Contract;
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("VeteranKnowledge"), NSLOCTEXT("Cards", "VeteranKnowledgeName", "Veteran Knowledge"),
                                          NSLOCTEXT("Cards", "VeteranKnowledgeDesc", "Bonus EXP from recycling activities for 30 minutes."), ECardRarity::Common,
                                          ECardCategory::Experience, ECardEffectType::EXPBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
        C.ExpSource = ECardExpSource::Disposal;
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("CommunityRecognition"), NSLOCTEXT("Cards", "CommunityRecognitionName", "Community Recognition"),
                                          NSLOCTEXT("Cards", "CommunityRecognitionDesc", "All reputation gains doubled for 30 minutes."), ECardRarity::Rare,
                                          ECardCategory::Experience, ECardEffectType::ReputationBonus, 1.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("EnvironmentalChampion"), NSLOCTEXT("Cards", "EnvironmentalChampionName", "Environmental Champion"),
                                          NSLOCTEXT("Cards", "EnvironmentalChampionDesc", "Environmental rating gains increased for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Experience, ECardEffectType::ReputationBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("CommunityCleanup"), NSLOCTEXT("Cards", "CommunityCleanupName", "Community Cleanup"),
                                          NSLOCTEXT("Cards", "CommunityCleanupDesc", "District restoration progress gains doubled."), ECardRarity::Uncommon,
                                          ECardCategory::Restoration, ECardEffectType::Unsupported, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("VolunteerDay"), NSLOCTEXT("Cards", "VolunteerDayName", "Volunteer Day"),
                                          NSLOCTEXT("Cards", "VolunteerDayDesc", "All cleanup actions count twice."), ECardRarity::Common,
                                          ECardCategory::Restoration, ECardEffectType::Unsupported, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("GovernmentInitiative"), NSLOCTEXT("Cards", "GovernmentInitiativeName", "Government Initiative"),
                                          NSLOCTEXT("Cards", "GovernmentInitiativeDesc", "District milestone rewards increased."), ECardRarity::Rare,
                                          ECardCategory::Restoration, ECardEffectType::Unsupported, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("UrbanRenewal"), NSLOCTEXT("Cards", "UrbanRenewalName", "Urban Renewal"),
                                          NSLOCTEXT("Cards", "UrbanRenewalDesc", "Rapidly boosts district cleanliness."), ECardRarity::Rare,
                                          ECardCategory::Restoration, ECardEffectType::Unsupported, 0.0f);
        CardPoolUses(C, 3, ECardUsesTrigger::Delivery);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("GreenCityCampaign"), NSLOCTEXT("Cards", "GreenCityCampaignName", "Green City Campaign"),
                                          NSLOCTEXT("Cards", "GreenCityCampaignDesc", "Environmental score gains increased."), ECardRarity::Uncommon,
                                          ECardCategory::Restoration, ECardEffectType::Unsupported, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("PriorityDispatch"), NSLOCTEXT("Cards", "PriorityDispatchName", "Priority Dispatch"),
                                          NSLOCTEXT("Cards", "PriorityDispatchDesc", "AI logistics vehicles operate faster for 30 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Logistics, ECardEffectType::LogisticsSpeedBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("ContainerExpress"), NSLOCTEXT("Cards", "ContainerExpressName", "Container Express"),
                                          NSLOCTEXT("Cards", "ContainerExpressDesc", "Every currently-filled container awaiting collection is removed instantly."), ECardRarity::Rare,
                                          ECardCategory::Logistics, ECardEffectType::InstantContainerHaul, 0.0f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("RouteOptimization"), NSLOCTEXT("Cards", "RouteOptimizationName", "Route Optimization"),
                                          NSLOCTEXT("Cards", "RouteOptimizationDesc", "Reduced fuel costs and travel time for the next 5 journeys."), ECardRarity::Common,
                                          ECardCategory::Logistics, ECardEffectType::FuelConsumptionReduction, 0.2f);
        CardPoolUses(C, 5, ECardUsesTrigger::Delivery);
        C.Tags.Add(ECardTag::Fuel);
        C.Tags.Add(ECardTag::Vehicle);
        C.Tags.Add(ECardTag::Time);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("FreightSubsidy"), NSLOCTEXT("Cards", "FreightSubsidyName", "Freight Subsidy"),
                                          NSLOCTEXT("Cards", "FreightSubsidyDesc", "Transportation costs reduced."), ECardRarity::Common,
                                          ECardCategory::Logistics, ECardEffectType::Unsupported, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("LogisticsBoom"), NSLOCTEXT("Cards", "LogisticsBoomName", "Logistics Boom"),
                                          NSLOCTEXT("Cards", "LogisticsBoomDesc", "All hauling rewards increased."), ECardRarity::Uncommon,
                                          ECardCategory::Logistics, ECardEffectType::Unsupported, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("WasteBaron"), NSLOCTEXT("Cards", "WasteBaronName", "Waste Baron"),
                                          NSLOCTEXT("Cards", "WasteBaronDesc", "All waste prices +50% for 1 in-game day."), ECardRarity::Rare,
                                          ECardCategory::Legendary, ECardEffectType::CommodityValueBonus, 0.5f);
        CardPoolLasts(C, 1800.f);
        C.CommodityIdPrefixFilter = TEXT("Waste.");
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("GoldenContract"), NSLOCTEXT("Cards", "GoldenContractName", "Golden Contract"),
                                          NSLOCTEXT("Cards", "GoldenContractDesc", "The next completed contract pays 5x rewards."), ECardRarity::Epic,
                                          ECardCategory::Legendary, ECardEffectType::ContractRewardBonus, 4.0f);
        CardPoolUses(C, 1, ECardUsesTrigger::Contract);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("RecyclingFrenzy"), NSLOCTEXT("Cards", "RecyclingFrenzyName", "Recycling Frenzy"),
                                          NSLOCTEXT("Cards", "RecyclingFrenzyDesc", "All recycling values doubled for 30 minutes."), ECardRarity::Epic,
                                          ECardCategory::Legendary, ECardEffectType::CommodityValueBonus, 1.0f);
        CardPoolLasts(C, 1800.f);
        C.CommodityIdPrefixFilter = TEXT("Waste.");
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("CityPartnership"), NSLOCTEXT("Cards", "CityPartnershipName", "City Partnership"),
                                          NSLOCTEXT("Cards", "CityPartnershipDesc", "All district bonuses increased."), ECardRarity::Rare,
                                          ECardCategory::Legendary, ECardEffectType::Unsupported, 0.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("MegaGrant"), NSLOCTEXT("Cards", "MegaGrantName", "Mega Grant"),
                                          NSLOCTEXT("Cards", "MegaGrantDesc", "An instant credit reward."), ECardRarity::Legendary,
                                          ECardCategory::Legendary, ECardEffectType::InstantCreditGrant, 5000.0f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("EnvironmentalMiracle"), NSLOCTEXT("Cards", "EnvironmentalMiracleName", "Environmental Miracle"),
                                          NSLOCTEXT("Cards", "EnvironmentalMiracleDesc", "A massive restoration bonus."), ECardRarity::Legendary,
                                          ECardCategory::Legendary, ECardEffectType::Unsupported, 0.0f);
        CardPoolUses(C, 3, ECardUsesTrigger::Delivery);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("IndustrialExpansion"), NSLOCTEXT("Cards", "IndustrialExpansionName", "Industrial Expansion"),
                                          NSLOCTEXT("Cards", "IndustrialExpansionDesc", "Processing output doubled for 30 minutes."), ECardRarity::Epic,
                                          ECardCategory::Legendary, ECardEffectType::ProcessingOutputBonus, 1.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("InfiniteFuel"), NSLOCTEXT("Cards", "InfiniteFuelName", "Infinite Fuel"),
                                          NSLOCTEXT("Cards", "InfiniteFuelDesc", "No fuel consumption for 1 in-game day."), ECardRarity::Legendary,
                                          ECardCategory::Legendary, ECardEffectType::FuelConsumptionReduction, 1.0f);
        CardPoolLasts(C, 1800.f);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("MasterRecycler"), NSLOCTEXT("Cards", "MasterRecyclerName", "Master Recycler"),
                                          NSLOCTEXT("Cards", "MasterRecyclerDesc", "No disposal fees and increased recycling rewards for the next 5 weighbridge uses."), ECardRarity::Legendary,
                                          ECardCategory::Legendary, ECardEffectType::WeighbridgeCostReduction, 1.0f);
        CardPoolUses(C, 5, ECardUsesTrigger::WeighbridgeUse);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("EmpireBuilder"), NSLOCTEXT("Cards", "EmpireBuilderName", "Empire Builder"),
                                          NSLOCTEXT("Cards", "EmpireBuilderDesc", "All income sources increased by 25% for 30 minutes."), ECardRarity::Legendary,
                                          ECardCategory::Legendary, ECardEffectType::CommodityValueBonus, 0.25f);
        CardPoolLasts(C, 1800.f);
        C.bAppliesToAllCommodities = true;
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("FuelSaver"), NSLOCTEXT("Cards", "FuelSaverName", "Fuel Saver"),
                                          NSLOCTEXT("Cards", "FuelSaverDesc", "Fuel costs reduced by 25% for 10 minutes."), ECardRarity::Common,
                                          ECardCategory::Vehicle, ECardEffectType::FuelCostDiscount, 0.25f);
        CardPoolLasts(C, 600.f);
        C.Tags.Add(ECardTag::Fuel);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("LogisticsExpert"), NSLOCTEXT("Cards", "LogisticsExpertName", "Logistics Expert"),
                                          NSLOCTEXT("Cards", "LogisticsExpertDesc", "Fuel costs reduced by 10% for 30 minutes. Synergy: if another Fuel card is active, the reduction rises to 15%."), ECardRarity::Uncommon,
                                          ECardCategory::Vehicle, ECardEffectType::FuelCostDiscount, 0.1f);
        CardPoolLasts(C, 1800.f);
        C.Tags.Add(ECardTag::Fuel);
        C.Tags.Add(ECardTag::Vehicle);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("GlassBonanza"), NSLOCTEXT("Cards", "GlassBonanzaName", "Glass Bonanza"),
                                          NSLOCTEXT("Cards", "GlassBonanzaDesc", "Glass loads provide +40% reward for the next 5 deliveries. Synergy: if a Demand card affecting Glass is active, the bonus rises to +50%."), ECardRarity::Uncommon,
                                          ECardCategory::Recycling, ECardEffectType::CommodityValueBonus, 0.4f);
        CardPoolUses(C, 5, ECardUsesTrigger::Delivery);
        C.TargetCommodityId = FName(TEXT("Waste.Glass"));
        C.Tags.Add(ECardTag::Glass);
        C.Tags.Add(ECardTag::Reward);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("MetalRush"), NSLOCTEXT("Cards", "MetalRushName", "Metal Rush"),
                                          NSLOCTEXT("Cards", "MetalRushDesc", "Demand for Metal increased by 30% for 10 minutes."), ECardRarity::Uncommon,
                                          ECardCategory::Market, ECardEffectType::CommodityValueBonus, 0.3f);
        CardPoolLasts(C, 600.f);
        C.TargetCommodityId = FName(TEXT("Waste.Metal"));
        C.Tags.Add(ECardTag::Demand);
        C.Tags.Add(ECardTag::Metal);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("HotMarket"), NSLOCTEXT("Cards", "HotMarketName", "Hot Market"),
                                          NSLOCTEXT("Cards", "HotMarketDesc", "Demand for a randomly selected garbage type increased by 30% for 15 minutes."), ECardRarity::Rare,
                                          ECardCategory::Market, ECardEffectType::CommodityValueBonus, 0.3f);
        CardPoolLasts(C, 900.f);
        C.Tags.Add(ECardTag::Demand);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("ContractNegotiator"), NSLOCTEXT("Cards", "ContractNegotiatorName", "Contract Negotiator"),
                                          NSLOCTEXT("Cards", "ContractNegotiatorDesc", "Increases the reward from the next 3 completed contracts by 15%."), ECardRarity::Uncommon,
                                          ECardCategory::Collection, ECardEffectType::ContractRewardBonus, 0.15f);
        CardPoolUses(C, 3, ECardUsesTrigger::Contract);
        C.Tags.Add(ECardTag::Contract);
        C.Tags.Add(ECardTag::Reward);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("BigHaul"), NSLOCTEXT("Cards", "BigHaulName", "Big Haul"),
                                          NSLOCTEXT("Cards", "BigHaulDesc", "Vehicle capacity increased by 20% for the next 5 journeys."), ECardRarity::Common,
                                          ECardCategory::Vehicle, ECardEffectType::CargoCapacityBonus, 0.2f);
        CardPoolUses(C, 5, ECardUsesTrigger::Delivery);
        C.Tags.Add(ECardTag::Vehicle);
        C.Tags.Add(ECardTag::Volume);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("RecyclingEfficiency"), NSLOCTEXT("Cards", "RecyclingEfficiencyName", "Recycling Efficiency"),
                                          NSLOCTEXT("Cards", "RecyclingEfficiencyDesc", "Processing costs reduced by 20% for 10 minutes."), ECardRarity::Common,
                                          ECardCategory::Processing, ECardEffectType::ProcessingCostReduction, 0.2f);
        CardPoolLasts(C, 600.f);
        C.Tags.Add(ECardTag::Processing);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("QuickTurnaround"), NSLOCTEXT("Cards", "QuickTurnaroundName", "Quick Turnaround"),
                                          NSLOCTEXT("Cards", "QuickTurnaroundDesc", "Processing speed increased for the next 10 completed jobs."), ECardRarity::Uncommon,
                                          ECardCategory::Processing, ECardEffectType::ProcessingSpeedBonus, 0.3f);
        CardPoolUses(C, 10, ECardUsesTrigger::ProcessingBatch);
        C.Tags.Add(ECardTag::Processing);
        C.Tags.Add(ECardTag::Time);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("PremiumLoad"), NSLOCTEXT("Cards", "PremiumLoadName", "Premium Load"),
                                          NSLOCTEXT("Cards", "PremiumLoadDesc", "The next qualifying garbage load receives a 2x reward."), ECardRarity::Rare,
                                          ECardCategory::Market, ECardEffectType::CommodityValueBonus, 1.0f);
        CardPoolUses(C, 1, ECardUsesTrigger::Delivery);
        C.bAppliesToAllCommodities = true;
        C.Tags.Add(ECardTag::Reward);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("WasteNot"), NSLOCTEXT("Cards", "WasteNotName", "Waste Not"),
                                          NSLOCTEXT("Cards", "WasteNotDesc", "The next 5 qualifying loads have increased sell value."), ECardRarity::Uncommon,
                                          ECardCategory::Recycling, ECardEffectType::CommodityValueBonus, 0.25f);
        CardPoolUses(C, 5, ECardUsesTrigger::Delivery);
        C.bAppliesToAllCommodities = true;
        C.Tags.Add(ECardTag::Reward);
        C.Tags.Add(ECardTag::Volume);
    }
    {
        FCardDefinition& C = CardPoolAdd(CardPool, TEXT("BulkBonus"), NSLOCTEXT("Cards", "BulkBonusName", "Bulk Bonus"),
                                          NSLOCTEXT("Cards", "BulkBonusDesc", "Completing a Large or Major contract grants an additional 50% cash bonus for 20 minutes."), ECardRarity::Rare,
                                          ECardCategory::Collection, ECardEffectType::ContractRewardBonus, 0.5f);
        CardPoolLasts(C, 1200.f);
        C.Tags.Add(ECardTag::Contract);
        C.Tags.Add(ECardTag::Volume);
        C.bRequiresLargeContract = true;
    }
}

float UCardSettings::GetRarityWeight(ECardRarity Rarity) const
{
    switch (Rarity)
    {
    case ECardRarity::Common: return CommonWeight;
    case ECardRarity::Uncommon: return UncommonWeight;
    case ECardRarity::Rare: return RareWeight;
    case ECardRarity::Epic: return EpicWeight;
    case ECardRarity::Legendary: return LegendaryWeight;
    }
    return 0.f;
}
