#include "Kelpmoor/Economy/WasteMarketSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"

KP_BEGIN_CLASS(UWasteMarketSubsystem)
KP_PROPERTY(Commodities, Plain)
KP_PROPERTY(CurrentMonth, Plain)
KP_END_CLASS()

int32 UWasteMarketSubsystem::MonthOfDay(int32 Day)
{
    return FMarketSaveData::MonthForDay(Day);
}

void UWasteMarketSubsystem::AdvanceMarketDay(int32 Day, int32 Month)
{
    CurrentMonth = FMath::Clamp(Month, 1, 12);
    for (auto& Pair : Commodities)
    {
        FMarketCommodityState& State = Pair.Value;
        State.PreviousDayPricePerTon = State.CurrentPricePerTon;
        State.SupplyIndex += (1.f - State.SupplyIndex) * FMath::Clamp(SupplyRecoveryRatePerDay, 0.f, 1.f);
        State.DemandIndex = FMath::Clamp(State.DemandIndex + FMath::FRandRange(-DailyDemandVolatility, DailyDemandVolatility), 0.25f, 4.f);
        if (State.ActiveEventDaysRemaining > 0)
        {
            --State.ActiveEventDaysRemaining;
        }
        else if (FMath::FRand() < MarketEventChancePerDay)
        {
            State.ActiveEventDaysRemaining = MarketEventDays;
        }
        const float Supply = FMath::Max(State.SupplyIndex, 0.1f);
        State.CurrentPricePerTon = State.BaseValuePerTon * State.DemandIndex / Supply;
        State.MarketTrend = State.CurrentPricePerTon - State.PreviousDayPricePerTon;
    }
    OnMarketDayAdvanced.Broadcast(Day);
}
