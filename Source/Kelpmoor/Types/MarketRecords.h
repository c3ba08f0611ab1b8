#pragma once
// Records of the waste commodity market: commodity state, the saved market, events and seasonal demand.
#include "Engine/Core/Array.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Object/Reflection.h"

// The market's state for one commodity.
struct FMarketCommodityState
{
    KP_STRUCT(FMarketCommodityState)

    FName CommodityId;
    float BaseValuePerTon = 10.f;
    float CurrentPricePerTon = 10.f;
    float SupplyIndex = 1.f;
    float DemandIndex = 1.f;
    float RecentDeliveredTons = 0.f;
    float MarketTrend = 0.f;
    float PreviousDayPricePerTon = 10.f;
    // 0 when no market event runs on this commodity.
    int32 ActiveEventDaysRemaining = 0;
};

// The "market" part of the save game.
struct FMarketSaveData
{
    KP_STRUCT(FMarketSaveData)

    bool bValid = false;
    TArray<FMarketCommodityState> Commodities;
    int32 CurrentMonth = 1;

    // Month 1..12 of a game day (counting from 1): twelve months of 30 days a year.
    static int32 MonthForDay(int32 DayNumber);
};

// A market event that may strike on a day.
struct FMarketEventDefinition
{
    KP_STRUCT(FMarketEventDefinition)

    FString EventName;
    TArray<FName> AffectedCommodityIds;
    float DemandMultiplier = 1.f;
    int32 DurationDays = 3;
};

// A change of demand in one month of the year.
struct FSeasonalDemandModifier
{
    KP_STRUCT(FSeasonalDemandModifier)

    TArray<FName> AffectedCommodityIds;
    int32 Month = 1;
    float DemandMultiplier = 1.f;
};
