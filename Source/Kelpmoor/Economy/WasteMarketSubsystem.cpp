/*
 * Keeps a price per commodity that reacts to deliveries, daily drift, seasons and random events.
 * Supply and demand indices rest at 1; deliveries push supply up, and each new day pulls both back
 * while demand also wobbles. Whatever changes an index must call RecomputePrice afterwards,
 * because the stored price is what readers get. State is seeded from the settings, overlaid with
 * the saved market at start-up, and written back on save requests and at shutdown.
 */
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"

KP_BEGIN_CLASS(UWasteMarketSubsystem)
KP_PROPERTY(Commodities, Plain)
KP_END_CLASS()

namespace {
// Base value for a commodity the settings don't list.
constexpr float MarketUnconfiguredBaseValue = 10.f;
}

UWasteMarketSubsystem* UWasteMarketSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UWasteMarketSubsystem>() : nullptr;
}

int32 UWasteMarketSubsystem::MonthOfDay(int32 Day)
{
    return FMarketSaveData::MonthForDay(Day);
}

float UWasteMarketSubsystem::ConfiguredBaseValue(FName CommodityId)
{
    const UWasteEconomySettings* Settings = GetDefault<UWasteEconomySettings>();
    const float* Value = Settings ? Settings->BaseValuesPerTon.Find(CommodityId) : nullptr;
    return Value ? *Value : MarketUnconfiguredBaseValue;
}

void UWasteMarketSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Brings the save subsystem up first, so that its data can be loaded below.
    USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>();
    // Configured commodities are created before loading, so one that is new since the save still
    // gets an entry.
    for (const auto& Pair : GetDefault<UWasteEconomySettings>()->BaseValuesPerTon)
    {
        FindOrAddCommodity(Pair.Key);
    }
    if (!Save)
    {
        return;
    }
    SaveBinding = Save->OnSaveRequested.AddUObject(this, &UWasteMarketSubsystem::SaveMarketState);
    FMarketSaveData Data;
    if (Save->LoadMarket(Data) && Data.bValid)
    {
        CurrentMonth = FMath::Clamp(Data.CurrentMonth, 1, 12);
        for (const FMarketCommodityState& Saved : Data.Commodities)
        {
            FMarketCommodityState& State = FindOrAddCommodity(Saved.CommodityId);
            // The saved struct overwrites everything, so the configured base is put back: a
            // changed table value applies to old saves too. The saved current price stands until
            // the next recompute.
            const float Base = State.BaseValuePerTon;
            State = Saved;
            State.BaseValuePerTon = Base;
        }
    }
}

void UWasteMarketSubsystem::Deinitialize()
{
    // Saves while the commodities are still held, then unsubscribes so no later save request calls
    // this object.
    SaveMarketState();
    if (USorvoSaveSubsystem* Save =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->OnSaveRequested.Remove(SaveBinding);
    }
    Super::Deinitialize();
}

void UWasteMarketSubsystem::SaveMarketState()
{
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (!Save)
    {
        return;
    }
    FMarketSaveData Data;
    // Initialize ignores loaded data without this flag.
    Data.bValid = true;
    for (const auto& Pair : Commodities)
    {
        Data.Commodities.Add(Pair.Value);
    }
    Data.CurrentMonth = CurrentMonth;
    Save->SaveMarket(Data);
}

FName UWasteMarketSubsystem::GetCommodityIdForWasteType(EWasteType Type)
{
    const UEnum* Enum = StaticEnum<EWasteType>();
    const int32 Index = int32(Type);
    // The value is used as an index into the enum's names, so anything out of range becomes a
    // fixed id. Valid values give "Waste." plus the enumerator's name, which must match the
    // table's ids to find a configured price.
    if (Index < 0 || Index >= Enum->NumEnums())
    {
        return FName(TEXT("Waste.Unknown"));
    }
    return FName(*(FString(TEXT("Waste.")) + Enum->GetNameStringByValue(Index)));
}

// The reference points into the map, and adding another commodity can move it, so use it before
// the next add.
FMarketCommodityState& UWasteMarketSubsystem::FindOrAddCommodity(FName CommodityId)
{
    if (FMarketCommodityState* Found = Commodities.Find(CommodityId))
    {
        return *Found;
    }
    FMarketCommodityState State;
    State.CommodityId = CommodityId;
    // All three prices start equal, so a new commodity begins with no price change.
    State.BaseValuePerTon = State.CurrentPricePerTon = State.PreviousDayPricePerTon = ConfiguredBaseValue(CommodityId);
    State.SupplyIndex = 1.f;
    State.DemandIndex = 1.f;
    State.RecentDeliveredTons = 0.f;
    State.MarketTrend = 0.f;
    State.ActiveEventDaysRemaining = 0;
    return Commodities.Add(CommodityId, State);
}

float UWasteMarketSubsystem::GetSeasonalMultiplier(FName CommodityId) const
{
    float Multiplier = 1.f;
    for (const FSeasonalDemandModifier& Modifier : GetDefault<UWasteEconomySettings>()->SeasonalModifiers)
    {
        if (Modifier.Month == CurrentMonth && Modifier.AffectedCommodityIds.Contains(CommodityId))
        {
            // Matching modifiers stack: 1.2 and 0.5 for the same month give 0.6.
            Multiplier *= Modifier.DemandMultiplier;
        }
    }
    return Multiplier;
}

void UWasteMarketSubsystem::RecomputePrice(FMarketCommodityState& State) const
{
    const UWasteEconomySettings* S = GetDefault<UWasteEconomySettings>();
    const float MinMultiplier = S ? S->MinPriceMultiplier : 0.2f;
    const float MaxMultiplier = S ? S->MaxPriceMultiplier : 3.f;
    // Demand over supply times season; the base cancels out unless it is below 0.0001. With demand
    // 1.2, supply 1.5, season 1 and base 50, the multiplier is 0.8 and the price 40. The floor on
    // supply prevents division by zero.
    const float Raw = State.DemandIndex / FMath::Max(State.SupplyIndex, 0.01f) *
                      GetSeasonalMultiplier(State.CommodityId) * State.BaseValuePerTon /
                      FMath::Max(State.BaseValuePerTon, 0.0001f);
    // Limits apply after the season: a raw value of 4 under a maximum of 3 gives 150 for base 50.
    const float Multiplier = FMath::Max(FMath::Min(Raw, MaxMultiplier), MinMultiplier);
    State.CurrentPricePerTon = Multiplier * State.BaseValuePerTon;
}

float UWasteMarketSubsystem::GetCurrentPricePerTon(FName CommodityId) const
{
    // A running freeze comes first, and its magnitude is the price per ton itself, not a factor.
    // The stored price keeps moving underneath and shows again when the freeze ends.
    if (const UCardSubsystem* Cards = GetGameInstance() ? GetGameInstance()->GetSubsystem<UCardSubsystem>() : nullptr)
    {
        if (const FActiveCardEffect* Freeze =
                Cards->FindRunningEffectForCommodity(ECardEffectType::MarketPriceFreeze, CommodityId))
        {
            return Freeze->Magnitude;
        }
    }
    if (const FMarketCommodityState* State = Commodities.Find(CommodityId))
    {
        return State->CurrentPricePerTon;
    }
    // An unknown commodity is priced at its base value without creating an entry.
    return ConfiguredBaseValue(CommodityId);
}

float UWasteMarketSubsystem::GetCurrentPricePerTonForWasteType(EWasteType Type) const
{
    return GetCurrentPricePerTon(GetCommodityIdForWasteType(Type));
}

// Copies the stored state, so its price ignores a running freeze. OutState is left untouched on
// failure.
bool UWasteMarketSubsystem::GetCommodityState(FName CommodityId, FMarketCommodityState& OutState) const
{
    const FMarketCommodityState* State = Commodities.Find(CommodityId);
    if (!State)
    {
        return false;
    }
    OutState = *State;
    return true;
}

void UWasteMarketSubsystem::ReportDelivery(FName CommodityId, float WeightKg)
{
    // Written as a negation so that NaN is rejected along with zero and negative weights.
    if (!(WeightKg > 0.f))
    {
        return;
    }
    FMarketCommodityState& State = FindOrAddCommodity(CommodityId);
    State.RecentDeliveredTons += WeightKg * 0.001f;
    const UCardSubsystem* Cards = GetGameInstance() ? GetGameInstance()->GetSubsystem<UCardSubsystem>() : nullptr;
    if (!(Cards && Cards->FindRunningEffectForCommodity(ECardEffectType::SupplyIndexProtection, CommodityId)))
    {
        // With a rise of 0.01 per ton, 5000 kg lifts the index by 0.05. A protecting card skips
        // only this; the delivered tons above still count.
        State.SupplyIndex += WeightKg * 0.001f * GetDefault<UWasteEconomySettings>()->SupplyIndexRisePerTon;
    }
    RecomputePrice(State);
}

void UWasteMarketSubsystem::AdvanceMarketDay(int32 NewDayNumber, int32 NewMonth)
{
    const UWasteEconomySettings* S = GetDefault<UWasteEconomySettings>();
    // Set before the loop, because the seasonal factor in RecomputePrice reads it.
    CurrentMonth = NewMonth;
    for (auto& Pair : Commodities)
    {
        FMarketCommodityState& State = Pair.Value;
        // Must be stored before the recompute below, or the trend would compare the new price with
        // itself.
        State.PreviousDayPricePerTon = State.CurrentPricePerTon;
        State.RecentDeliveredTons = 0.f;
        // Closes part of the gap to 1: at a rate of 0.35, an index of 1.5 falls to 1.325.
        State.SupplyIndex += (1.f - State.SupplyIndex) * S->SupplyRecoveryRatePerDay;
        if (State.ActiveEventDaysRemaining < 1)
        {
            const float Random = FMath::FRandRange(1.f - S->DailyDemandVolatility, 1.f + S->DailyDemandVolatility);
            // Demand goes halfway back to 1 and is then scaled: 1.4 becomes 1.2, and a volatility
            // of 0.15 spreads that over 1.02 to 1.38.
            State.DemandIndex = (State.DemandIndex + (1.f - State.DemandIndex) * 0.5f) * Random;
        }
        else if (--State.ActiveEventDaysRemaining == 0)
        {
            // An event holds demand fixed until its days run out. A duration of 3 covers the
            // starting day and the next two; the third advance resets demand.
            State.DemandIndex = 1.f;
        }
        RecomputePrice(State);
        const float Change = State.CurrentPricePerTon - State.PreviousDayPricePerTon;
        State.MarketTrend = Change > 0.f ? 1.f : (Change < 0.f ? -1.f : 0.f);
    }
    // Rolled after the loop, so a new event doesn't lose a day at once and adding commodities
    // can't disturb the iteration. A new event overwrites one still running on the same commodity.
    if (S->MarketEvents.Num() > 0 && FMath::FRand() <= S->MarketEventChancePerDay)
    {
        const FMarketEventDefinition& Event = S->MarketEvents[FMath::RandRange(0, S->MarketEvents.Num() - 1)];
        for (const FName& Id : Event.AffectedCommodityIds)
        {
            FMarketCommodityState& State = FindOrAddCommodity(Id);
            State.DemandIndex = Event.DemandMultiplier;
            State.ActiveEventDaysRemaining = Event.DurationDays;
            RecomputePrice(State);
        }
        OnMarketEventTriggered.Broadcast(Event.EventName);
    }
    // Sent last, so listeners read the new day's prices, including those an event has just
    // changed.
    OnMarketDayAdvanced.Broadcast(NewDayNumber);
}
