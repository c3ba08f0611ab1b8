#pragma once
// The waste market: one state per commodity, moved on once per game day.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/MarketRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMarketDayAdvanced, int32, DayNumber);

class UWasteMarketSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UWasteMarketSubsystem, UGameInstanceSubsystem)

public:
    FOnMarketDayAdvanced OnMarketDayAdvanced;

    TMap<FName, FMarketCommodityState> Commodities;
    int32 CurrentMonth = 1;
    // Share of the gap to a normal supply that returns per day; largest random demand move per day; chance
    // of a market event per day.
    float SupplyRecoveryRatePerDay = 0.1f;
    float DailyDemandVolatility = 0.05f;
    float MarketEventChancePerDay = 0.05f;
    int32 MarketEventDays = 3;

    // Moves every commodity one market day on and tells the listeners.
    void AdvanceMarketDay(int32 Day, int32 Month);
    // Month of a game day: ((day - 1) / 30) mod 12 + 1.
    static int32 MonthOfDay(int32 Day);
};
