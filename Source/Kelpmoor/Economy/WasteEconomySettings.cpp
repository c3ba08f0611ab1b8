/*
 * Supplies the waste economy's tunables, combining fixed defaults from the class with three data
 * tables read in the constructor. The market reads the result through the class default object, so
 * the tables' contents reach it without any further loading step.
 */
#include "Kelpmoor/Economy/WasteEconomySettings.h"

#include "Engine/Framework/SettingsTable.h"

KP_BEGIN_CLASS(UWasteEconomySettings)
KP_PROPERTY(BaseValuesPerTon, Editable)
KP_PROPERTY(DailyDemandVolatility, Editable)
KP_PROPERTY(SupplyIndexRisePerTon, Editable)
KP_PROPERTY(SupplyRecoveryRatePerDay, Editable)
KP_PROPERTY(MinPriceMultiplier, Editable)
KP_PROPERTY(MaxPriceMultiplier, Editable)
KP_PROPERTY(MarketEventChancePerDay, Editable)
KP_PROPERTY(MarketEvents, Editable)
KP_PROPERTY(SeasonalModifiers, Editable)
KP_PROPERTY(ContaminationValueMultiplier, Editable)
KP_PROPERTY(ContaminationFineThreshold, Editable)
KP_PROPERTY(ContaminationFinePerTon, Editable)
KP_PROPERTY(BaseEXPPerLevel, Editable)
KP_PROPERTY(EXPPerLevelGrowth, Editable)
KP_PROPERTY(DisposalExperienceMultiplierPerTon, Editable)
KP_PROPERTY(FairRatingReputationThreshold, Editable)
KP_PROPERTY(GoodRatingReputationThreshold, Editable)
KP_PROPERTY(ExcellentRatingReputationThreshold, Editable)
KP_PROPERTY(ContainerFullBonusCredits, Editable)
KP_PROPERTY(ContainerFullBonusEXP, Editable)
KP_PROPERTY(ContainerFullBonusReputation, Editable)
KP_PROPERTY(DayLengthRealSeconds, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FCommodityValueRow)
KP_PROPERTY(CommodityId, Editable)
KP_PROPERTY(ValuePerTon, Editable)
KP_END_STRUCT()

namespace {
// Links the three table names to a callback that fetches the default settings object. The names
// must match those the constructor reads.
const FSettingsTable::FRegistrar GWasteEconomyTables({TEXT("DT_CommodityValues"), TEXT("DT_MarketEvents"),
                                                      TEXT("DT_SeasonalDemand")},
                                                     [] { GetDefault<UWasteEconomySettings>(); });
} // namespace

// Base values are keyed by commodity, so a later row with the same id would replace an earlier
// one.
UWasteEconomySettings::UWasteEconomySettings()
{
    // The commodities' base values, the market events and the seasonal demand live in Content/Data
    // (DT_CommodityValues, DT_MarketEvents, DT_SeasonalDemand).
    for (const FCommodityValueRow& Row :
         FSettingsTable::Read<FCommodityValueRow>(TEXT("DT_CommodityValues"), "CommodityId"))
        BaseValuesPerTon.Add(Row.CommodityId, Row.ValuePerTon);
    // The market draws an event by its index in this array, so each row has the same chance.
    MarketEvents = FSettingsTable::Read<FMarketEventDefinition>(TEXT("DT_MarketEvents"), "EventName");
    // No key column is named here. Rows that share a month and a commodity all count, as the
    // market multiplies them together.
    SeasonalModifiers = FSettingsTable::Read<FSeasonalDemandModifier>(TEXT("DT_SeasonalDemand"));
}
