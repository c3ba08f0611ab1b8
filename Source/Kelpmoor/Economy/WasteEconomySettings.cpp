#include "Kelpmoor/Economy/WasteEconomySettings.h"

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

namespace {
FMarketEventDefinition WasteEconomyEvent(const TCHAR* Name, std::initializer_list<const TCHAR*> Ids, float Demand,
                                         int32 Days)
{
    FMarketEventDefinition Event;
    Event.EventName = Name;
    for (const TCHAR* Id : Ids)
        Event.AffectedCommodityIds.Add(FName(Id));
    Event.DemandMultiplier = Demand;
    Event.DurationDays = Days;
    return Event;
}

FSeasonalDemandModifier WasteEconomySeason(std::initializer_list<const TCHAR*> Ids, int32 Month, float Demand)
{
    FSeasonalDemandModifier Modifier;
    for (const TCHAR* Id : Ids)
        Modifier.AffectedCommodityIds.Add(FName(Id));
    Modifier.Month = Month;
    Modifier.DemandMultiplier = Demand;
    return Modifier;
}
} // namespace

UWasteEconomySettings::UWasteEconomySettings()
{
    const struct
    {
        const TCHAR* Id;
        float Value;
    } Values[] = {
        {TEXT("Waste.MixedWaste"), 300.f},
        {TEXT("Waste.Glass"), 25.f},
        {TEXT("Waste.Plastic"), 50.f},
        {TEXT("Waste.Cardboard"), 30.f},
        {TEXT("Waste.Metal"), 90.f},
        {TEXT("Waste.GreenWaste"), 8.f},
        {TEXT("Waste.ConstructionWaste"), 12.f},
        {TEXT("Waste.ElectronicWaste"), 110.f},
        {TEXT("Waste.HazardousWaste"), 0.f},
        {TEXT("Waste.WoodWaste"), 15.f},
        {TEXT("Waste.ChemicalWaste"), 0.f},
        {TEXT("Waste.ToxicWaste"), 0.f},
        {TEXT("Waste.RadioactiveWaste"), 0.f},
        {TEXT("Waste.Textiles"), 150.f},
        {TEXT("Waste.Recycling"), 400.f},
        {TEXT("Waste.FoodWaste"), 10.f},
        {TEXT("Material.RecycledGlass"), 300.f},
        {TEXT("Material.RecycledPaper"), 450.f},
        {TEXT("Material.RefinedMetal"), 220.f},
        {TEXT("Material.RecycledPlastic"), 700.f},
        {TEXT("Material.Copper"), 4800.f},
        {TEXT("Material.Aluminium"), 1000.f},
        {TEXT("Material.Rubber"), 150.f},
        {TEXT("Material.Aggregate"), 20.f},
        {TEXT("Material.Timber"), 140.f},
        {TEXT("Material.WoodChips"), 45.f},
    };
    for (const auto& Entry : Values)
    {
        BaseValuesPerTon.Add(FName(Entry.Id), Entry.Value);
    }
    MarketEvents.Add(
        WasteEconomyEvent(TEXT("Factory Shutdown"), {TEXT("Waste.Metal"), TEXT("Material.RefinedMetal")}, 0.6f, 3));
    MarketEvents.Add(WasteEconomyEvent(TEXT("Plastic Shortage"),
                                       {TEXT("Waste.Plastic"), TEXT("Material.RecycledPlastic")}, 1.6f, 4));
    MarketEvents.Add(
        WasteEconomyEvent(TEXT("Construction Boom"), {TEXT("Waste.ConstructionWaste"), TEXT("Waste.Metal")}, 1.4f, 5));
    MarketEvents.Add(WasteEconomyEvent(TEXT("Export Demand Spike"),
                                       {TEXT("Waste.Cardboard"), TEXT("Material.RecycledPaper")}, 1.5f, 3));
    MarketEvents.Add(
        WasteEconomyEvent(TEXT("Recycling Grant"), {TEXT("Waste.Glass"), TEXT("Material.RecycledGlass")}, 1.3f, 4));
    MarketEvents.Add(WasteEconomyEvent(TEXT("Trade Restrictions"), {TEXT("Waste.ElectronicWaste")}, 0.5f, 5));
    SeasonalModifiers.Add(WasteEconomySeason({TEXT("Waste.Cardboard"), TEXT("Material.RecycledPaper")}, 11, 1.3f));
    SeasonalModifiers.Add(WasteEconomySeason({TEXT("Waste.Cardboard"), TEXT("Material.RecycledPaper")}, 12, 1.5f));
    SeasonalModifiers.Add(WasteEconomySeason({TEXT("Waste.GreenWaste")}, 4, 1.4f));
    SeasonalModifiers.Add(WasteEconomySeason({TEXT("Waste.GreenWaste")}, 6, 1.5f));
}
