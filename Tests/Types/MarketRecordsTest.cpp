/*
 * Covers the market records: their nonzero defaults, the mapping from a day count to a month, and
 * archive round trips. MonthForDay is static and takes the day as its argument, so it is checked
 * without building a save record.
 */
#include "Kelpmoor/Types/MarketRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(MarketRecords, DefaultsThatDifferFromZero)
{
    ExpectDefaults<FMarketCommodityState>({{"BaseValuePerTon", 10},
                                           {"CurrentPricePerTon", 10},
                                           {"PreviousDayPricePerTon", 10},
                                           {"SupplyIndex", 1},
                                           {"DemandIndex", 1},
                                           {"ActiveEventDaysRemaining", 0}});
    ExpectDefaults<FMarketEventDefinition>({{"DemandMultiplier", 1}, {"DurationDays", 3}});
    ExpectDefaults<FSeasonalDemandModifier>({{"Month", 1}, {"DemandMultiplier", 1}});
    ExpectDefaults<FMarketSaveData>({{"bValid", false}, {"CurrentMonth", 1}});
}

TEST(MarketRecords, MonthFollowsThirtyDayMonths)
{
    // Days count from 1 and a year is 360 days: day 391 is 390 days in, which is 13 whole months,
    // and 13 modulo 12 plus 1 gives month 2. Day 0 and negative days count as the first month.
    const int32 Cases[][2] = {{1, 1},    {30, 1},  {31, 2},  {60, 2}, {61, 3},
                              {360, 12}, {361, 1}, {391, 2}, {0, 1},  {-40, 1}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(FMarketSaveData::MonthForDay(Case[0]), Case[1]) << "day " << Case[0];
    }
}

TEST(MarketRecords, RoundTripThroughTheArchive)
{
    ExpectDefaultsRoundTrip<FMarketCommodityState, FMarketSaveData, FMarketEventDefinition, FSeasonalDemandModifier>();

    FMarketSaveData Market;
    Market.bValid = true;
    Market.CurrentMonth = 7;
    // The nested entry mixes a negative trend with fields moved off their defaults, so sign and
    // nesting are both tested.
    FMarketCommodityState& Steel = Market.Commodities.AddDefaulted_GetRef();
    Steel.CommodityId = FName(TEXT("ScrapSteel"));
    Steel.CurrentPricePerTon = 142.5f;
    Steel.MarketTrend = -0.04f;
    Steel.ActiveEventDaysRemaining = 2;
    ExpectSampleRoundTrips(Market);

    FMarketEventDefinition Event;
    Event.EventName = TEXT("Glass shortage");
    Event.AffectedCommodityIds = {FName(TEXT("GlassCullet")), FName(TEXT("GlassBottles"))};
    Event.DemandMultiplier = 1.6f;
    ExpectSampleRoundTrips(Event);
}
