#pragma once
// Tunables of the waste economy: the market, contamination, the level curve, ratings and the day length.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Map.h"
#include "Kelpmoor/Types/MarketRecords.h"

// A commodity's base value per tonne, a row of Content/Data/DT_CommodityValues.
struct FCommodityValueRow
{
    KP_STRUCT(FCommodityValueRow)

    FName CommodityId;
    float ValuePerTon = 0.f;
};

class UWasteEconomySettings : public UDeveloperSettings
{
    KP_CLASS(UWasteEconomySettings, UDeveloperSettings)

public:
    UWasteEconomySettings();

    TMap<FName, float> BaseValuesPerTon;
    float DailyDemandVolatility = 0.15f;
    float SupplyIndexRisePerTon = 0.01f;
    float SupplyRecoveryRatePerDay = 0.35f;
    float MinPriceMultiplier = 0.2f;
    float MaxPriceMultiplier = 3.0f;
    float MarketEventChancePerDay = 0.15f;
    TArray<FMarketEventDefinition> MarketEvents;
    TArray<FSeasonalDemandModifier> SeasonalModifiers;
    float ContaminationValueMultiplier = 0.3f;
    float ContaminationFineThreshold = 0.2f;
    float ContaminationFinePerTon = 20.f;
    float BaseEXPPerLevel = 100.f;
    float EXPPerLevelGrowth = 1.15f;
    float DisposalExperienceMultiplierPerTon = 5.f;
    float FairRatingReputationThreshold = 25.f;
    float GoodRatingReputationThreshold = 100.f;
    float ExcellentRatingReputationThreshold = 300.f;
    float ContainerFullBonusCredits = 500.f;
    float ContainerFullBonusEXP = 250.f;
    float ContainerFullBonusReputation = 10.f;
    // Real seconds per game day.
    float DayLengthRealSeconds = 1800.f;
};
