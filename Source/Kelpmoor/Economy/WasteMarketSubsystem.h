#pragma once
// The waste market: one state per commodity, prices that fall with deliveries, recover, follow demand,
// seasons and market events, moved on once per game day and saved as the "market" part.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/MarketRecords.h"
#include "Kelpmoor/Types/WasteType.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMarketDayAdvanced, int32, DayNumber);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMarketEventTriggered, const FString&, EventName);

class UWasteMarketSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UWasteMarketSubsystem, UGameInstanceSubsystem)

public:
    static UWasteMarketSubsystem* Get(const UObject* WorldContext);

    FOnMarketDayAdvanced OnMarketDayAdvanced;
    FOnMarketEventTriggered OnMarketEventTriggered;
    TMap<FName, FMarketCommodityState> Commodities;
    int32 CurrentMonth = 1;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    void AdvanceMarketDay(int32 NewDayNumber, int32 NewMonth);
    void ReportDelivery(FName CommodityId, float WeightKg);
    float GetCurrentPricePerTon(FName CommodityId) const;
    float GetCurrentPricePerTonForWasteType(EWasteType Type) const;
    static FName GetCommodityIdForWasteType(EWasteType Type);
    bool GetCommodityState(FName CommodityId, FMarketCommodityState& OutState) const;
    float GetSeasonalMultiplier(FName CommodityId) const;
    // Month of a game day: ((day - 1) / 30) mod 12 + 1.
    static int32 MonthOfDay(int32 Day);

    FMarketCommodityState& FindOrAddCommodity(FName CommodityId);
    void RecomputePrice(FMarketCommodityState& State) const;
    void SaveMarketState();

protected:
    static float ConfiguredBaseValue(FName CommodityId);
    FDelegateHandle SaveBinding;
};
