/*
 * Lists the market records' members for reflection, with the access each gets, and turns game days
 * into months.
 */
#include "Kelpmoor/Types/MarketRecords.h"

KP_BEGIN_STRUCT(FMarketCommodityState)
KP_PROPERTY(CommodityId, ReadOnly)
KP_PROPERTY(BaseValuePerTon, ReadOnly)
KP_PROPERTY(CurrentPricePerTon, ReadOnly)
KP_PROPERTY(SupplyIndex, ReadOnly)
KP_PROPERTY(DemandIndex, ReadOnly)
KP_PROPERTY(RecentDeliveredTons, ReadOnly)
KP_PROPERTY(MarketTrend, ReadOnly)
KP_PROPERTY(PreviousDayPricePerTon, Plain)
KP_PROPERTY(ActiveEventDaysRemaining, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FMarketSaveData)
KP_PROPERTY(bValid, Plain)
KP_PROPERTY(Commodities, Plain)
KP_PROPERTY(CurrentMonth, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FMarketEventDefinition)
KP_PROPERTY(EventName, Editable)
KP_PROPERTY(AffectedCommodityIds, Editable)
KP_PROPERTY(DemandMultiplier, Editable)
KP_PROPERTY(DurationDays, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FSeasonalDemandModifier)
KP_PROPERTY(AffectedCommodityIds, Editable)
KP_PROPERTY(Month, Editable)
KP_PROPERTY(DemandMultiplier, Editable)
KP_END_STRUCT()

int32 FMarketSaveData::MonthForDay(int32 DayNumber)
{
    // Days below 1 count as day 1, which keeps the result within 1..12.
    const int32 Day = DayNumber < 1 ? 1 : DayNumber;
    // Day 30 gives 29 / 30 = 0, so month 1; day 31 gives month 2; day 361 wraps to month 1.
    return ((Day - 1) / 30) % 12 + 1;
}
