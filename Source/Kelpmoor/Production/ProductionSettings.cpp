#include "Kelpmoor/Production/ProductionSettings.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Input/Keys.h"
#include "Kelpmoor/Collection/ScrapItemSettings.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Sites/WasteFacilitySettings.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

KP_BEGIN_CLASS(UProductionSettings)
KP_PROPERTY(Resources, Editable)
KP_PROPERTY(SortingYields, Editable)
KP_PROPERTY(ItemBreakdowns, Editable)
KP_PROPERTY(Sites, Editable)
KP_PROPERTY(Recipes, Editable)
KP_PROPERTY(BuyerTypes, Editable)
KP_PROPERTY(RebuildProjects, Editable)
KP_PROPERTY(CourierSpeedCmS, Editable)
KP_PROPERTY(CourierRouteFactor, Editable)
KP_PROPERTY(CourierHandlingSeconds, Editable)
KP_PROPERTY(CourierCallOutFee, Editable)
KP_PROPERTY(MaxOpenOrders, Editable)
KP_PROPERTY(NewOrdersPerDay, Editable)
KP_PROPERTY(OrderValueAtStart, Editable)
KP_PROPERTY(OrderValueAtTop, Editable)
KP_PROPERTY(OrderValueTopLevel, Editable)
KP_PROPERTY(MaxOrderShipments, Editable)
KP_PROPERTY(OrderRunsPerDay, Editable)
KP_PROPERTY(OrderComponentsPerDay, Editable)
KP_PROPERTY(MinOrderPremium, Editable)
KP_PROPERTY(MaxOrderPremium, Editable)
KP_PROPERTY(OrderBonusFraction, Editable)
KP_PROPERTY(MinOrderDays, Editable)
KP_PROPERTY(MaxOrderDays, Editable)
KP_PROPERTY(ResidueFeePerTonne, Editable)
KP_PROPERTY(ElectronicsRecoveryResources, Editable)
KP_PROPERTY(ContaminatedYieldMultiplier, Editable)
KP_PROPERTY(MinSortingSeconds, Editable)
KP_PROPERTY(EXPPerValue, Editable)
KP_PROPERTY(ShipmentMaxWeightKg, Editable)
KP_PROPERTY(SaveIntervalSeconds, Editable)
KP_END_CLASS()

namespace {
using ProductionAmountList = std::initializer_list<std::pair<const TCHAR*, float>>;
using ProductionKindOf = EProductionResourceKind;
using ProductionWasteOf = EWasteType;

TArray<FProductionAmount> ProductionAmountsOf(ProductionAmountList List)
{
    TArray<FProductionAmount> Out;
    for (const auto& Entry : List)
    {
        FProductionAmount& Amount = Out.AddDefaulted_GetRef();
        Amount.ResourceId = FName(Entry.first);
        Amount.Amount = Entry.second;
    }
    return Out;
}

TArray<FName> ProductionNamesOf(std::initializer_list<const TCHAR*> List)
{
    TArray<FName> Out;
    for (const TCHAR* Name : List)
        Out.Add(FName(Name));
    return Out;
}

FText ProductionTextOf(const TCHAR* Text)
{
    return FText::FromString(FString(Text));
}

FProductionResourceDef ProductionResourceOf(const TCHAR* Id, const TCHAR* Name, ProductionKindOf Kind, float UnitWeightKg,
                                            const TCHAR* Commodity, float BaseValue, float Direct, float Hauled,
                                            const TCHAR* Buyer, FLinearColor Colour, const TCHAR* Description)
{
    FProductionResourceDef Def;
    Def.Id = FName(Id);
    Def.DisplayName = ProductionTextOf(Name);
    Def.Description = ProductionTextOf(Description);
    Def.Kind = Kind;
    Def.UnitWeightKg = UnitWeightKg;
    Def.MarketCommodityId = Commodity ? FName(Commodity) : NAME_None;
    Def.BaseValue = BaseValue;
    Def.DirectSaleFraction = Direct;
    Def.HauledSaleFraction = Hauled;
    Def.BuyerId = Buyer ? FName(Buyer) : NAME_None;
    Def.Colour = Colour;
    return Def;
}

FWasteSortingYield ProductionYieldOf(EWasteType Type, ProductionAmountList Outputs)
{
    FWasteSortingYield Yield;
    Yield.WasteType = Type;
    Yield.OutputsPerTonne = ProductionAmountsOf(Outputs);
    return Yield;
}

FItemBreakdownDef ProductionBreakdownOf(const TCHAR* Id, const TCHAR* Name, ProductionAmountList Outputs,
                                        float ResidueKg, float DismantleSeconds, float DepollutionSeconds = 0.f,
                                        float DepollutionFee = 0.f)
{
    FItemBreakdownDef Def;
    Def.ItemId = FName(Id);
    Def.DisplayName = ProductionTextOf(Name);
    Def.Outputs = ProductionAmountsOf(Outputs);
    Def.ResidueKg = ResidueKg;
    Def.DismantleSeconds = DismantleSeconds;
    Def.DepollutionSeconds = DepollutionSeconds;
    Def.DepollutionFee = DepollutionFee;
    return Def;
}

FProductionSiteUpgrade ProductionUpgradeOf(const TCHAR* Name, float Cost, ProductionAmountList ResourceCost,
                                           int32 Level, float Speed, int32 ExtraLines, float YieldBonus,
                                           float ExtraStorageKg, const TCHAR* Description)
{
    FProductionSiteUpgrade Up;
    Up.DisplayName = ProductionTextOf(Name);
    Up.Description = ProductionTextOf(Description);
    Up.Cost = Cost;
    Up.ResourceCost = ProductionAmountsOf(ResourceCost);
    Up.RequiredLevel = Level;
    Up.SpeedMultiplier = Speed;
    Up.ExtraLines = ExtraLines;
    Up.YieldBonus = YieldBonus;
    Up.ExtraInputStorageKg = ExtraStorageKg;
    return Up;
}

struct FProductionSiteRow
{
    const TCHAR* Id;
    const TCHAR* Name;
    EProductionSiteKind Kind;
    float Cost;
    ProductionAmountList Resources;
    int32 Level;
    const TCHAR* Region;
    const TCHAR* Project;
    std::initializer_list<const TCHAR*> RequiredSites;
    float BatchKg;
    float BatchSeconds;
    float InputStorageKg;
    int32 BaseLines;
};

FProductionSiteDef ProductionSiteOf(const FProductionSiteRow& Row, std::initializer_list<const TCHAR*> Linked,
                                    std::initializer_list<EWasteType> Accepted, FLinearColor Colour,
                                    const TCHAR* Description, const TCHAR* Location)
{
    FProductionSiteDef Def;
    Def.SiteId = FName(Row.Id);
    Def.DisplayName = ProductionTextOf(Row.Name);
    Def.Description = ProductionTextOf(Description);
    Def.LocationText = ProductionTextOf(Location);
    Def.Kind = Row.Kind;
    Def.Colour = Colour;
    Def.PurchaseCost = Row.Cost;
    Def.PurchaseResources = ProductionAmountsOf(Row.Resources);
    Def.RequiredLevel = Row.Level;
    Def.RequiredRegion = Row.Region ? FName(Row.Region) : NAME_None;
    Def.RequiredProject = Row.Project ? FName(Row.Project) : NAME_None;
    Def.RequiredSites = ProductionNamesOf(Row.RequiredSites);
    Def.LinkedFacilityIds = ProductionNamesOf(Linked);
    for (EWasteType Type : Accepted)
        Def.AcceptedWasteTypes.Add(Type);
    Def.BatchKg = Row.BatchKg;
    Def.BatchSeconds = Row.BatchSeconds;
    Def.InputStorageKg = Row.InputStorageKg;
    Def.BaseLines = Row.BaseLines;
    return Def;
}

FProductionRecipe ProductionRecipeOf(const TCHAR* Id, const TCHAR* Site, const TCHAR* Name, ProductionAmountList Inputs,
                                     ProductionAmountList Outputs, float Seconds, float RunningCost, int32 Tier)
{
    FProductionRecipe Recipe;
    Recipe.RecipeId = FName(Id);
    Recipe.SiteId = FName(Site);
    Recipe.DisplayName = ProductionTextOf(Name);
    Recipe.Inputs = ProductionAmountsOf(Inputs);
    Recipe.Outputs = ProductionAmountsOf(Outputs);
    Recipe.Seconds = Seconds;
    Recipe.RunningCost = RunningCost;
    Recipe.RequiredSiteTier = Tier;
    return Recipe;
}

FProductionBuyerTypeDef ProductionBuyerOf(const TCHAR* Id, const TCHAR* Name, std::initializer_list<const TCHAR*> Customers)
{
    FProductionBuyerTypeDef Buyer;
    Buyer.BuyerId = FName(Id);
    Buyer.DisplayName = ProductionTextOf(Name);
    for (const TCHAR* Customer : Customers)
        Buyer.Customers.Add(FString(Customer));
    return Buyer;
}

FRebuildProjectDef ProductionRebuildOf(const TCHAR* Id, const TCHAR* Name, ProductionAmountList Requirements,
                                       float BuildSeconds, float Rent, const TCHAR* Description)
{
    FRebuildProjectDef Def;
    Def.RebuildId = FName(Id);
    Def.DisplayName = ProductionTextOf(Name);
    Def.RegionId = FName(TEXT("UrbanDecayDistrict"));
    Def.Description = ProductionTextOf(Description);
    Def.Requirements = ProductionAmountsOf(Requirements);
    Def.BuildSeconds = BuildSeconds;
    Def.GrantMultiplier = 1.15f;
    Def.RentPerDay = Rent;
    return Def;
}

void AddProductionResources(TArray<FProductionResourceDef>& R)
{
    const ProductionKindOf M = ProductionKindOf::Material, C = ProductionKindOf::Component, P = ProductionKindOf::Product;
    const TCHAR* IS = TEXT("IndustrialSupplier");
    const TCHAR* BM = TEXT("BuildersMerchant");
    const TCHAR* TE = TEXT("TechExport");
    R.Add(ProductionResourceOf(TEXT("ScrapMetal"), TEXT("Scrap Metal"), M, 1, TEXT("Material.RefinedMetal"), 0.16f, 1, 1, nullptr, FLinearColor(0.55f, 0.58f, 0.62f, 1), TEXT("Graded steel and iron scrap, cleaned and baled. Feeds the Metalworks.")));
    R.Add(ProductionResourceOf(TEXT("Copper"), TEXT("Copper"), M, 1, TEXT("Material.Copper"), 4.8f, 1, 1, nullptr, FLinearColor(0.85f, 0.45f, 0.2f, 1), TEXT("Stripped wire and copper scrap from appliances, pipes and taps.")));
    R.Add(ProductionResourceOf(TEXT("Aluminium"), TEXT("Aluminium"), M, 1, TEXT("Material.Aluminium"), 1, 1, 1, nullptr, FLinearColor(0.78f, 0.8f, 0.85f, 1), TEXT("Cans, castings and wheel rims.")));
    R.Add(ProductionResourceOf(TEXT("Plastic"), TEXT("Recovered Plastic"), M, 1, TEXT("Material.RecycledPlastic"), 0.7f, 1, 1, nullptr, FLinearColor(0.25f, 0.6f, 0.95f, 1), TEXT("Washed plastic flakes from bottles, packaging and appliance casings.")));
    R.Add(ProductionResourceOf(TEXT("Glass"), TEXT("Crushed Glass"), M, 1, TEXT("Material.RecycledGlass"), 0.3f, 1, 1, nullptr, FLinearColor(0.45f, 0.85f, 0.7f, 1), TEXT("Cullet from bottles and jars.")));
    R.Add(ProductionResourceOf(TEXT("Paper"), TEXT("Paper & Card Bales"), M, 1, TEXT("Material.RecycledPaper"), 0.45f, 1, 1, nullptr, FLinearColor(0.82f, 0.7f, 0.48f, 1), TEXT("Baled paper, newspaper and cardboard.")));
    R.Add(ProductionResourceOf(TEXT("Timber"), TEXT("Recovered Timber"), M, 1, TEXT("Material.Timber"), 0.14f, 1, 1, nullptr, FLinearColor(0.6f, 0.4f, 0.2f, 1), TEXT("Reusable lengths of timber from pallets, furniture and demolition.")));
    R.Add(ProductionResourceOf(TEXT("WoodChips"), TEXT("Wood Chips"), M, 1, TEXT("Material.WoodChips"), 0.045f, 1, 1, nullptr, FLinearColor(0.72f, 0.48f, 0.24f, 1.2f), TEXT("Chipped offcuts. Sold as biomass fuel.")));
    R.Add(ProductionResourceOf(TEXT("Aggregate"), TEXT("Aggregate"), M, 1, TEXT("Material.Aggregate"), 0.02f, 1, 1, nullptr, FLinearColor(0.6f, 0.58f, 0.52f, 1), TEXT("Crushed concrete, brick and rubble.")));
    R.Add(ProductionResourceOf(TEXT("Rubber"), TEXT("Rubber"), M, 1, TEXT("Material.Rubber"), 0.15f, 1, 1, nullptr, FLinearColor(0.2f, 0.2f, 0.22f, 1), TEXT("Tyres, inner tubes, door seals and hoses.")));
    R.Add(ProductionResourceOf(TEXT("MechanicalParts"), TEXT("Mechanical Parts"), C, 2.5f, nullptr, 30, 0.8f, 1, IS, FLinearColor(0.95f, 0.65f, 0.15f, 1), TEXT("Motors, compressors, engines, gearboxes, chains and gears saved whole.")));
    R.Add(ProductionResourceOf(TEXT("Electronics"), TEXT("Recovered Electronics"), C, 1.5f, nullptr, 18, 0.8f, 1, IS, FLinearColor(0.3f, 0.85f, 0.35f, 1), TEXT("Circuit boards and control modules. Needs the dismantling yard's Electronics Recovery Bay.")));
    R.Add(ProductionResourceOf(TEXT("Batteries"), TEXT("Batteries"), C, 1.5f, nullptr, 12, 0.8f, 1, IS, FLinearColor(0.24f, 0.68f, 0.28f, 0.8f), TEXT("Lead-acid and lithium cells from motorbikes, e-bikes and power tools.")));
    R.Add(ProductionResourceOf(TEXT("Electricity"), TEXT("MWh Electricity"), C, 0.01f, nullptr, 600, 1, 1, nullptr, FLinearColor(1, 0.9f, 0.3f, 1), TEXT("Power from burning what can't be recycled. Sold straight to the grid: dearest at the evening peak, cheapest overnight.")));
    R.Add(ProductionResourceOf(TEXT("RecycledSteel"), TEXT("Recycled Steel"), P, 200, nullptr, 90, 0.55f, 1, BM, FLinearColor(0.55f, 0.58f, 0.62f, 1), TEXT("200 kg billets of remelted steel.")));
    R.Add(ProductionResourceOf(TEXT("SteelBeam"), TEXT("Steel Beams"), P, 250, nullptr, 260, 0.55f, 1, BM, FLinearColor(0.605f, 0.638f, 0.682f, 1.1f), TEXT("Rolled section beams. Used to build and upgrade sites.")));
    R.Add(ProductionResourceOf(TEXT("MachineParts"), TEXT("Machine Parts"), P, 40, nullptr, 190, 0.55f, 1, IS, FLinearColor(0.95f, 0.65f, 0.15f, 1), TEXT("Machined shafts, bearings and gear sets. Used in upgrades and advanced recipes.")));
    R.Add(ProductionResourceOf(TEXT("MachineFrame"), TEXT("Machine Frames"), P, 500, nullptr, 1800, 0.55f, 1, IS, FLinearColor(0.66f, 0.696f, 0.744f, 1.2f), TEXT("Welded frames for heavy machinery. Needed for advanced sites.")));
    R.Add(ProductionResourceOf(TEXT("PlasticPellets"), TEXT("Plastic Pellets"), P, 25, nullptr, 45, 0.55f, 1, IS, FLinearColor(0.25f, 0.6f, 0.95f, 1), TEXT("25 kg sacks of extruded pellets.")));
    R.Add(ProductionResourceOf(TEXT("PlasticPipes"), TEXT("Plastic Pipes"), P, 30, nullptr, 110, 0.55f, 1, BM, FLinearColor(0.275f, 0.66f, 1.045f, 1.1f), TEXT("Drainage and duct pipe bundles.")));
    R.Add(ProductionResourceOf(TEXT("WheelieBins"), TEXT("Wheelie Bins"), P, 12, nullptr, 60, 0.55f, 1, IS, FLinearColor(0.2f, 0.5f, 0.25f, 1), TEXT("Brand-new bins made from old bins. Councils love them.")));
    R.Add(ProductionResourceOf(TEXT("MachineHousing"), TEXT("Machine Housings"), P, 110, nullptr, 230, 0.55f, 1, IS, FLinearColor(0.2f, 0.48f, 0.76f, 0.8f), TEXT("Moulded casings on steel frames, for control gear and machines.")));
    R.Add(ProductionResourceOf(TEXT("ElectronicComponents"), TEXT("Electronic Components"), P, 1, nullptr, 65, 0.55f, 1, IS, FLinearColor(0.3f, 0.85f, 0.35f, 1), TEXT("Tested, reflowed boards and parts.")));
    R.Add(ProductionResourceOf(TEXT("Sensors"), TEXT("Sensors"), P, 0.5f, nullptr, 220, 0.55f, 1, IS, FLinearColor(0.33f, 0.935f, 0.385f, 1.1f), TEXT("Optical and proximity sensors for sorting machinery.")));
    R.Add(ProductionResourceOf(TEXT("ControlUnit"), TEXT("Control Units"), P, 8, nullptr, 1400, 0.55f, 1, IS, FLinearColor(0.55f, 0.75f, 1, 1), TEXT("Programmable controllers for plant machinery.")));
    R.Add(ProductionResourceOf(TEXT("AutomationKit"), TEXT("Automation Kits"), P, 60, nullptr, 7000, 0.55f, 1, TE, FLinearColor(0.6325f, 0.8625f, 1.15f, 1.15f), TEXT("Sensors, controllers and drives in one kit. Unlocks automated sorting and the advanced sites.")));
    R.Add(ProductionResourceOf(TEXT("TimberBoards"), TEXT("Timber Boards"), P, 30, nullptr, 18, 0.55f, 1, BM, FLinearColor(0.69f, 0.46f, 0.23f, 1.15f), TEXT("Planed reclaimed boards.")));
    R.Add(ProductionResourceOf(TEXT("ConstructionMaterials"), TEXT("Construction Materials"), P, 250, nullptr, 30, 0.55f, 1, BM, FLinearColor(0.66f, 0.638f, 0.572f, 1.1f), TEXT("Pallets of reclaimed bricks, blocks and screed.")));
    R.Add(ProductionResourceOf(TEXT("BuildingKit"), TEXT("Building Kits"), P, 2000, nullptr, 2400, 0.55f, 1, BM, FLinearColor(1, 0.82f, 0.3f, 1), TEXT("Everything for one industrial unit: frame, boards, pipes and blocks. Used to build sites.")));
    R.Add(ProductionResourceOf(TEXT("PaperReel"), TEXT("Paper Reels"), P, 400, nullptr, 420, 0.55f, 1, IS, FLinearColor(0.902f, 0.77f, 0.528f, 1.1f), TEXT("Jumbo reels of recycled paper, straight off the machine. The packaging line cuts them into boxes.")));
    R.Add(ProductionResourceOf(TEXT("CardboardBoxes"), TEXT("Cardboard Packaging"), P, 20, nullptr, 26, 0.55f, 1, TEXT("Wholesale"), FLinearColor(0.738f, 0.63f, 0.432f, 0.9f), TEXT("Flat-packed bundles of corrugated boxes. Wholesalers take them by the lorry load, and the advanced lines pack their goods in them.")));
    R.Add(ProductionResourceOf(TEXT("InsulationBoard"), TEXT("Insulation Board"), P, 25, nullptr, 30, 0.55f, 1, BM, FLinearColor(0.615f, 0.525f, 0.36f, 0.75f), TEXT("Rigid fibre board pressed from paper pulp and wood chips.")));
    R.Add(ProductionResourceOf(TEXT("GlassBottles"), TEXT("Glass Bottles"), P, 15, nullptr, 12, 0.55f, 1, TEXT("Wholesale"), FLinearColor(0.45f, 0.85f, 0.7f, 1), TEXT("Crates of new bottles and jars blown from old ones.")));
    R.Add(ProductionResourceOf(TEXT("GlassWool"), TEXT("Glass Wool Insulation"), P, 12, nullptr, 18, 0.55f, 1, BM, FLinearColor(0.5175f, 0.9775f, 0.805f, 1.15f), TEXT("Rolls of loft insulation spun from cullet.")));
    R.Add(ProductionResourceOf(TEXT("GlassPanes"), TEXT("Float Glass Panes"), P, 40, nullptr, 70, 0.55f, 1, BM, FLinearColor(0.3825f, 0.7225f, 0.595f, 0.85f), TEXT("Flat sheet glass from the float line: windows, solar panel covers and windscreens.")));
    R.Add(ProductionResourceOf(TEXT("SolarPanel"), TEXT("Solar Panels"), P, 20, nullptr, 520, 0.55f, 1, TE, FLinearColor(0.44f, 0.6f, 0.8f, 0.8f), TEXT("Panels from recycled glass and aluminium.")));
    R.Add(ProductionResourceOf(TEXT("EnergyStorage"), TEXT("Energy Storage Units"), P, 300, nullptr, 3400, 0.55f, 1, TE, FLinearColor(0.21f, 0.595f, 0.245f, 0.7f), TEXT("Battery packs with their own control units.")));
    R.Add(ProductionResourceOf(TEXT("IndustrialRobot"), TEXT("Industrial Robots"), P, 900, nullptr, 30000, 0.55f, 1, TE, FLinearColor(1.1f, 0.902f, 0.33f, 1.1f), TEXT("Robot arms built almost entirely from other people's rubbish.")));
    R.Add(ProductionResourceOf(TEXT("RecyclingModule"), TEXT("Recycling Line Modules"), P, 3000, nullptr, 26000, 0.55f, 1, TE, FLinearColor(0.9f, 0.738f, 0.27f, 0.9f), TEXT("Complete automated sorting modules, sold to other councils.")));
    R.Add(ProductionResourceOf(TEXT("SteelCoil"), TEXT("Steel Coil"), P, 1000, nullptr, 900, 0.55f, 1, IS, FLinearColor(0.495f, 0.522f, 0.558f, 0.9f), TEXT("A tonne of hot-rolled strip from the Mega Foundry's mill. Feeds the Automated Line's press shop.")));
    R.Add(ProductionResourceOf(TEXT("BodyPanels"), TEXT("Body Panels"), P, 15, nullptr, 120, 0.55f, 1, IS, FLinearColor(0.75f, 0.2f, 0.18f, 1), TEXT("Pressed doors, wings and roof skins, primed and racked.")));
    R.Add(ProductionResourceOf(TEXT("ElectricCar"), TEXT("Electric Cars"), P, 1500, nullptr, 9500, 0.55f, 1, TEXT("CarExport"), FLinearColor(0.2f, 0.75f, 0.9f, 1), TEXT("Doduduzado's own hatchback, built from recycled steel, plastic, glass and battery cells. Hauled to the railfreight export yard.")));
    R.Add(ProductionResourceOf(TEXT("LaunchParts"), TEXT("Launch Vehicle Parts"), P, 800, nullptr, 24000, 0.55f, 1, TEXT("Spaceport"), FLinearColor(0.95f, 0.95f, 1, 1), TEXT("Interstage rings, avionics bays and fairing panels for the rocket on Doduduzado's pad.")));
}

void AddProductionSortingYields(TArray<FWasteSortingYield>& Y)
{
    Y.Add(ProductionYieldOf(ProductionWasteOf::Recycling, {{TEXT("Plastic"), 280}, {TEXT("Glass"), 220}, {TEXT("Paper"), 330}, {TEXT("ScrapMetal"), 90}, {TEXT("Aluminium"), 30}}));
    Y.Add(ProductionYieldOf(ProductionWasteOf::Plastic, {{TEXT("Plastic"), 880}}));
    Y.Add(ProductionYieldOf(ProductionWasteOf::Glass, {{TEXT("Glass"), 950}}));
    Y.Add(ProductionYieldOf(ProductionWasteOf::Cardboard, {{TEXT("Paper"), 930}}));
    Y.Add(ProductionYieldOf(ProductionWasteOf::Metal, {{TEXT("ScrapMetal"), 820}, {TEXT("Aluminium"), 40}, {TEXT("Copper"), 12}, {TEXT("Rubber"), 8}}));
    Y.Add(ProductionYieldOf(ProductionWasteOf::ConstructionWaste, {{TEXT("Aggregate"), 700}, {TEXT("ScrapMetal"), 60}, {TEXT("Timber"), 60}, {TEXT("ConstructionMaterials"), 0.4f}}));
    Y.Add(ProductionYieldOf(ProductionWasteOf::WoodWaste, {{TEXT("Timber"), 600}, {TEXT("WoodChips"), 300}, {TEXT("ScrapMetal"), 20}, {TEXT("TimberBoards"), 0.5f}}));
    Y.Add(ProductionYieldOf(ProductionWasteOf::ElectronicWaste, {{TEXT("Electronics"), 12}, {TEXT("Copper"), 60}, {TEXT("Plastic"), 350}, {TEXT("ScrapMetal"), 300}, {TEXT("Aluminium"), 50}, {TEXT("Batteries"), 4}}));
}

void AddProductionBreakdowns(TArray<FItemBreakdownDef>& B)
{
    B.Add(ProductionBreakdownOf(TEXT("Fridge"), TEXT("Fridge"), {{TEXT("ScrapMetal"), 30}, {TEXT("Copper"), 2}, {TEXT("Aluminium"), 3}, {TEXT("MechanicalParts"), 1}, {TEXT("Electronics"), 1}, {TEXT("Plastic"), 12}, {TEXT("Rubber"), 3}}, 14, 45, 20, 6));
    B.Add(ProductionBreakdownOf(TEXT("Freezer"), TEXT("Freezer"), {{TEXT("ScrapMetal"), 27}, {TEXT("Copper"), 2}, {TEXT("Aluminium"), 2}, {TEXT("MechanicalParts"), 1}, {TEXT("Electronics"), 1}, {TEXT("Plastic"), 9}, {TEXT("Rubber"), 2}}, 12, 40, 20, 6));
    B.Add(ProductionBreakdownOf(TEXT("WashingMachine"), TEXT("Washing Machine"), {{TEXT("ScrapMetal"), 28}, {TEXT("Copper"), 3}, {TEXT("MechanicalParts"), 1}, {TEXT("Electronics"), 1}, {TEXT("Plastic"), 8}, {TEXT("Rubber"), 3}, {TEXT("Aggregate"), 20}}, 5, 50));
    B.Add(ProductionBreakdownOf(TEXT("TumbleDryer"), TEXT("Tumble Dryer"), {{TEXT("ScrapMetal"), 22}, {TEXT("Copper"), 2}, {TEXT("MechanicalParts"), 1}, {TEXT("Electronics"), 1}, {TEXT("Plastic"), 6}, {TEXT("Rubber"), 1}}, 6, 40));
    B.Add(ProductionBreakdownOf(TEXT("Dishwasher"), TEXT("Dishwasher"), {{TEXT("ScrapMetal"), 18}, {TEXT("Copper"), 1.5f}, {TEXT("MechanicalParts"), 1}, {TEXT("Electronics"), 1}, {TEXT("Plastic"), 12}, {TEXT("Rubber"), 2}}, 9, 40));
    B.Add(ProductionBreakdownOf(TEXT("Cooker"), TEXT("Cooker"), {{TEXT("ScrapMetal"), 32}, {TEXT("Copper"), 1.5f}, {TEXT("Electronics"), 1}, {TEXT("Glass"), 4}}, 8, 40));
    B.Add(ProductionBreakdownOf(TEXT("Boiler"), TEXT("Boiler"), {{TEXT("ScrapMetal"), 20}, {TEXT("Copper"), 6}, {TEXT("Aluminium"), 3}, {TEXT("MechanicalParts"), 1}, {TEXT("Electronics"), 1}}, 4, 40));
    B.Add(ProductionBreakdownOf(TEXT("Furnace"), TEXT("Old Furnace"), {{TEXT("ScrapMetal"), 105}, {TEXT("Copper"), 3}, {TEXT("MechanicalParts"), 1}}, 8, 60));
    B.Add(ProductionBreakdownOf(TEXT("Radiator"), TEXT("Radiator"), {{TEXT("ScrapMetal"), 23}}, 1, 20));
    B.Add(ProductionBreakdownOf(TEXT("Iron"), TEXT("Iron"), {{TEXT("ScrapMetal"), 0.6f}, {TEXT("Copper"), 0.2f}, {TEXT("Plastic"), 0.5f}}, 0.2f, 15));
    B.Add(ProductionBreakdownOf(TEXT("IroningBoard"), TEXT("Ironing Board"), {{TEXT("ScrapMetal"), 5}, {TEXT("Plastic"), 0.5f}}, 0.5f, 15));
    B.Add(ProductionBreakdownOf(TEXT("Motorbike"), TEXT("Motorbike"), {{TEXT("ScrapMetal"), 45}, {TEXT("Copper"), 3}, {TEXT("Aluminium"), 20}, {TEXT("MechanicalParts"), 4}, {TEXT("Batteries"), 1}, {TEXT("Electronics"), 1}, {TEXT("Rubber"), 8}, {TEXT("Plastic"), 10}}, 10, 90));
    B.Add(ProductionBreakdownOf(TEXT("Bicycle"), TEXT("Push Bike"), {{TEXT("ScrapMetal"), 9}, {TEXT("Aluminium"), 2}, {TEXT("MechanicalParts"), 1}, {TEXT("Rubber"), 2}, {TEXT("Plastic"), 1}}, 0.5f, 25));
    B.Add(ProductionBreakdownOf(TEXT("EBike"), TEXT("Electric Bike"), {{TEXT("Aluminium"), 10}, {TEXT("ScrapMetal"), 4}, {TEXT("MechanicalParts"), 2}, {TEXT("Batteries"), 2}, {TEXT("Electronics"), 1}, {TEXT("Rubber"), 2}, {TEXT("Plastic"), 2}}, 1, 35));
    B.Add(ProductionBreakdownOf(TEXT("EngineBlock"), TEXT("Engine Block"), {{TEXT("ScrapMetal"), 110}, {TEXT("Aluminium"), 20}, {TEXT("MechanicalParts"), 3}}, 17, 80));
    B.Add(ProductionBreakdownOf(TEXT("Gearbox"), TEXT("Gearbox"), {{TEXT("ScrapMetal"), 22}, {TEXT("Aluminium"), 15}, {TEXT("MechanicalParts"), 3}}, 3, 50));
    B.Add(ProductionBreakdownOf(TEXT("Supercharger"), TEXT("Supercharger"), {{TEXT("ScrapMetal"), 8}, {TEXT("Aluminium"), 18}, {TEXT("MechanicalParts"), 2}}, 1, 40));
    B.Add(ProductionBreakdownOf(TEXT("Alternator"), TEXT("Alternator"), {{TEXT("Copper"), 1}, {TEXT("Aluminium"), 1}, {TEXT("MechanicalParts"), 1}}, 0.5f, 20));
    B.Add(ProductionBreakdownOf(TEXT("BrakeDisc"), TEXT("Brake Discs"), {{TEXT("ScrapMetal"), 12}}, 0, 15));
    B.Add(ProductionBreakdownOf(TEXT("WheelHub"), TEXT("Wheel Hub"), {{TEXT("ScrapMetal"), 8}, {TEXT("MechanicalParts"), 1}}, 0, 20));
    B.Add(ProductionBreakdownOf(TEXT("CarDoor"), TEXT("Car Door"), {{TEXT("ScrapMetal"), 18}, {TEXT("Glass"), 4}, {TEXT("Plastic"), 2}, {TEXT("MechanicalParts"), 1}}, 0.5f, 30));
    B.Add(ProductionBreakdownOf(TEXT("Barrel"), TEXT("Metal Barrel"), {{TEXT("ScrapMetal"), 17}}, 1, 15));
    B.Add(ProductionBreakdownOf(TEXT("FilingCabinet"), TEXT("Filing Cabinet"), {{TEXT("ScrapMetal"), 38}}, 2, 20));
    B.Add(ProductionBreakdownOf(TEXT("Lockers"), TEXT("Metal Lockers"), {{TEXT("ScrapMetal"), 53}}, 2, 25));
    B.Add(ProductionBreakdownOf(TEXT("Toolbox"), TEXT("Toolbox"), {{TEXT("ScrapMetal"), 7}, {TEXT("MechanicalParts"), 1}}, 1, 15));
    B.Add(ProductionBreakdownOf(TEXT("Safe"), TEXT("Old Safe"), {{TEXT("ScrapMetal"), 120}, {TEXT("Aggregate"), 25}, {TEXT("MechanicalParts"), 1}}, 9, 70));
    B.Add(ProductionBreakdownOf(TEXT("Pipes"), TEXT("Metal Pipes"), {{TEXT("ScrapMetal"), 25}, {TEXT("Copper"), 8}}, 2, 20));
    B.Add(ProductionBreakdownOf(TEXT("DoorHandles"), TEXT("Door Handles"), {{TEXT("ScrapMetal"), 6}, {TEXT("Copper"), 4}, {TEXT("Aluminium"), 2}}, 0, 15));
    B.Add(ProductionBreakdownOf(TEXT("Springs"), TEXT("Springs"), {{TEXT("ScrapMetal"), 14}}, 0, 10));
    B.Add(ProductionBreakdownOf(TEXT("Taps"), TEXT("Taps"), {{TEXT("Copper"), 10}, {TEXT("ScrapMetal"), 3}}, 1, 15));
    B.Add(ProductionBreakdownOf(TEXT("Hinges"), TEXT("Hinges"), {{TEXT("ScrapMetal"), 10}}, 0, 10));
    B.Add(ProductionBreakdownOf(TEXT("Chains"), TEXT("Chains"), {{TEXT("ScrapMetal"), 16}, {TEXT("MechanicalParts"), 1}}, 0, 15));
    B.Add(ProductionBreakdownOf(TEXT("PowerTools"), TEXT("Power Tools"), {{TEXT("Copper"), 0.3f}, {TEXT("Plastic"), 0.5f}, {TEXT("MechanicalParts"), 1}}, 0.2f, 25));
    B.Add(ProductionBreakdownOf(TEXT("Trolley"), TEXT("Shopping Trolley"), {{TEXT("ScrapMetal"), 21}, {TEXT("Plastic"), 2}, {TEXT("Rubber"), 1}}, 1, 20));
    B.Add(ProductionBreakdownOf(TEXT("CableReel"), TEXT("Cable Reel"), {{TEXT("Copper"), 35}, {TEXT("Plastic"), 20}, {TEXT("Timber"), 30}, {TEXT("ScrapMetal"), 3}}, 2, 45));
}

const TCHAR* const ProductionEstateLocation = TEXT("Ashcombe Trading Estate, Industrial Sector. Run it from the Production screen; ship the goods from the estate's dispatch bays.");
const TCHAR* const ProductionDoduduzadoLocation = TEXT("Doduduzado Works (Mega Industrial Region). Run it from the Production screen; ship the goods from Doduduzado Dispatch.");

void AddProductionSites(TArray<FProductionSiteDef>& S)
{
    const EProductionSiteKind Pr = EProductionSiteKind::Processing, Mf = EProductionSiteKind::Manufacturing;
    const TCHAR* IS = TEXT("IndustrialSector");
    const TCHAR* MI = TEXT("MegaIndustrialRegion");

    FProductionSiteDef& Recycling = S.Add_GetRef(ProductionSiteOf(
        {TEXT("RecyclingCentre"), TEXT("General Recycling Centre"), Pr, 20000, {}, 3, nullptr, nullptr, {}, 400, 45, 6000, 1},
        {TEXT("StarterTown.RecyclingCentre"), TEXT("StarterTown.GlassDepot"), TEXT("StarterTown.CardboardDepot"), TEXT("UrbanDecay.PlasticDepot"), TEXT("Industrial.GlassPlant"), TEXT("Industrial.PaperMill"), TEXT("Industrial.PlasticPlant")},
        {ProductionWasteOf::Recycling, ProductionWasteOf::Glass, ProductionWasteOf::Cardboard, ProductionWasteOf::Plastic}, FLinearColor(0.25f, 0.6f, 0.95f, 1),
        TEXT("Take over the town's recycling sorting. Mixed recycling is split into plastic, glass, metal and paper; single-stream glass, plastic and cardboard are cleaned and baled."),
        TEXT("Unload at the Recycling Centre and the glass, cardboard and plastic depots in Lower Tipping, the Plastic Depot in Urban Decay, and the Glass, Paper and Plastics works' tipping bays on the Ashcombe Trading Estate (Industrial Sector).")));
    Recycling.Upgrades.Add(ProductionUpgradeOf(TEXT("Second Sorting Line"), 12000, {}, 4, 1.25f, 1, 0, 0, TEXT("Another picking line and a faster conveyor.")));
    Recycling.Upgrades.Add(ProductionUpgradeOf(TEXT("Optical Sorters"), 45000, {{TEXT("MachineParts"), 6}}, 8, 1, 0, 0.15f, 8000, TEXT("Near-infrared sorters pick out more of every material.")));
    Recycling.Upgrades.Add(ProductionUpgradeOf(TEXT("Automated Sorting Line"), 180000, {{TEXT("AutomationKit"), 2}}, 20, 2, 1, 0.1f, 16000, TEXT("Robotic pickers run the lines twice as fast and miss almost nothing.")));

    FProductionSiteDef& Dismantling = S.Add_GetRef(ProductionSiteOf(
        {TEXT("DismantlingYard"), TEXT("Scrap & Appliance Dismantling Yard"), Pr, 85000, {}, 6, nullptr, nullptr, {TEXT("RecyclingCentre")}, 300, 40, 5000, 2},
        {TEXT("StarterTown.ScrapYard"), TEXT("Port.ElectronicsRecovery"), TEXT("Industrial.MetalSmelter")}, {ProductionWasteOf::Metal},
        FLinearColor(0.95f, 0.65f, 0.15f, 1),
        TEXT("Strip fridges, washing machines, motorbikes, bikes and engines into metal, copper, motors and parts instead of selling them by the tonne. Fridges and freezers are degassed first."),
        TEXT("Unload metal and appliances at the Scrap Metal Yard (Lower Tipping) or the steel mill's scrap bay (Industrial Sector).")));
    Dismantling.bDismantlesBulkyItems = true;
    Dismantling.Upgrades.Add(ProductionUpgradeOf(TEXT("Extra Dismantling Bay"), 30000, {}, 7, 1.2f, 1, 0, 0, TEXT("A third bay and an overhead hoist.")));
    FProductionSiteUpgrade& Weee = Dismantling.Upgrades.Add_GetRef(ProductionUpgradeOf(TEXT("Electronics Recovery Bay"), 120000, {{TEXT("MachineParts"), 4}}, 12, 1, 0, 0, 0, TEXT("A proper WEEE bench: circuit boards come out of appliances instead of going to landfill, and the yard takes electronic waste where the region allows it.")));
    Weee.ExtraAcceptedWasteTypes.Add(ProductionWasteOf::ElectronicWaste);
    Weee.bRecoversElectronics = true;
    Dismantling.Upgrades.Add(ProductionUpgradeOf(TEXT("Hydraulic Shears & Baler"), 350000, {{TEXT("MachineFrame"), 2}}, 18, 1.75f, 0, 0.15f, 10000, TEXT("Cuts dismantling time and gets more metal out of every item.")));

    FProductionSiteDef& Construction = S.Add_GetRef(ProductionSiteOf(
        {TEXT("ConstructionPlant"), TEXT("Construction Waste Plant"), Pr, 150000, {}, 8, TEXT("UrbanDecayDistrict"), nullptr, {}, 2000, 60, 30000, 1},
        {TEXT("UrbanDecay.RubbleYard")}, {ProductionWasteOf::ConstructionWaste}, FLinearColor(0.6f, 0.58f, 0.52f, 1),
        TEXT("Crushes rubble into aggregate, pulls out reinforcing steel and sound timber, and saves whole bricks."),
        TEXT("Unload rubble at the Construction & Demolition Yard (Urban Decay District).")));
    Construction.Upgrades.Add(ProductionUpgradeOf(TEXT("Mobile Crusher"), 60000, {}, 10, 1.5f, 1, 0, 0, TEXT("A second crusher line.")));
    Construction.Upgrades.Add(ProductionUpgradeOf(TEXT("Trommel Screens"), 250000, {{TEXT("MachineFrame"), 2}, {TEXT("SteelBeam"), 4}}, 16, 1, 0, 0.2f, 30000, TEXT("Grades the aggregate and recovers more of everything.")));

    FProductionSiteDef& Wood = S.Add_GetRef(ProductionSiteOf(
        {TEXT("WoodYard"), TEXT("Wood Recycling Yard"), Pr, 120000, {}, 10, IS, nullptr, {}, 800, 50, 12000, 1},
        {TEXT("Industrial.TimberRecycler")}, {ProductionWasteOf::WoodWaste}, FLinearColor(0.6f, 0.4f, 0.2f, 1),
        TEXT("Pallets, furniture and offcuts: reusable timber is de-nailed and stacked, boards are saved, the rest is chipped."),
        TEXT("Unload wood waste at the Timber Recycling Yard (Industrial Sector).")));
    Wood.Upgrades.Add(ProductionUpgradeOf(TEXT("Second Saw Line & Chipper"), 50000, {}, 12, 1.25f, 1, 0, 0, TEXT("Twice the throughput.")));

    FProductionSiteDef& Metal = S.Add_GetRef(ProductionSiteOf(
        {TEXT("Metalworks"), TEXT("Ashcombe Metalworks"), Mf, 300000, {}, 10, IS, TEXT("IS.SteelMill"), {TEXT("DismantlingYard")}, 500, 45, 8000, 2},
        {}, {}, FLinearColor(0.55f, 0.58f, 0.62f, 1),
        TEXT("The old steel mill, rebuilt with an induction furnace and rolling mill: scrap metal becomes recycled steel, steel beams, machine parts and machine frames."),
        TEXT("The steel mill, Industrial Sector (rebuild it first: Regions screen). Ship the goods from the Ashcombe Trading Estate dispatch bays.")));
    Metal.Upgrades.Add(ProductionUpgradeOf(TEXT("Heavy Fabrication Shop"), 150000, {{TEXT("SteelBeam"), 10}}, 12, 1, 1, 0, 0, TEXT("Welding bays big enough for machine frames, and a third line.")));
    Metal.Upgrades.Add(ProductionUpgradeOf(TEXT("CNC Machining Centre"), 400000, {{TEXT("MachineFrame"), 4}, {TEXT("ControlUnit"), 1}}, 20, 1.5f, 1, 0, 0, TEXT("Everything runs half as fast again, and a fourth line.")));

    FProductionSiteDef& Plastics = S.Add_GetRef(ProductionSiteOf(
        {TEXT("PlasticsFactory"), TEXT("Plastics Factory"), Mf, 250000, {}, 9, IS, nullptr, {TEXT("RecyclingCentre")}, 500, 45, 8000, 2},
        {}, {}, FLinearColor(0.25f, 0.6f, 0.95f, 1),
        TEXT("Extruders and moulding presses: recovered plastic becomes pellets, then pipes, wheelie bins and machine housings."),
        ProductionEstateLocation));
    Plastics.Upgrades.Add(ProductionUpgradeOf(TEXT("Second Extruder"), 120000, {{TEXT("MachineParts"), 6}}, 11, 1, 1, 0, 0, TEXT("A third line.")));
    Plastics.Upgrades.Add(ProductionUpgradeOf(TEXT("Injection Moulding Hall"), 300000, {{TEXT("MachineFrame"), 2}}, 18, 1.5f, 1, 0, 0, TEXT("Faster presses and a fourth line.")));

    FProductionSiteDef& Paper = S.Add_GetRef(ProductionSiteOf(
        {TEXT("PaperMill"), TEXT("Binley Paper Mill"), Mf, 180000, {}, 9, IS, nullptr, {TEXT("RecyclingCentre")}, 500, 45, 8000, 2},
        {}, {}, FLinearColor(0.82f, 0.7f, 0.48f, 1),
        TEXT("A pulper, a paper machine and a corrugator: baled paper and card (with wood chips for strength) become jumbo reels, then flat-packed boxes -- and, once the board line is in, insulation board."),
        ProductionEstateLocation));
    Paper.Upgrades.Add(ProductionUpgradeOf(TEXT("Fibre Board Line"), 90000, {{TEXT("MachineParts"), 4}}, 11, 1, 1, 0, 0, TEXT("A press line for insulation board, and a third line.")));
    Paper.Upgrades.Add(ProductionUpgradeOf(TEXT("Second Paper Machine"), 260000, {{TEXT("MachineFrame"), 2}, {TEXT("SteelBeam"), 4}}, 16, 1.5f, 1, 0, 0, TEXT("Half as fast again, and a fourth line.")));

    FProductionSiteDef& Glass = S.Add_GetRef(ProductionSiteOf(
        {TEXT("GlassWorks"), TEXT("Binley Glass Works"), Mf, 220000, {}, 11, IS, nullptr, {TEXT("RecyclingCentre")}, 500, 45, 8000, 2},
        {}, {}, FLinearColor(0.45f, 0.85f, 0.7f, 1),
        TEXT("A cullet furnace with a bottle line and a glass-wool spinner. Fit the float line and it pours flat glass: windows, solar covers and windscreens."),
        ProductionEstateLocation));
    Glass.Upgrades.Add(ProductionUpgradeOf(TEXT("Float Glass Line"), 140000, {{TEXT("SteelBeam"), 4}, {TEXT("MachineParts"), 2}}, 13, 1, 1, 0, 0, TEXT("A tin bath and annealing lehr for flat glass, and a third line.")));
    Glass.Upgrades.Add(ProductionUpgradeOf(TEXT("Second Furnace"), 300000, {{TEXT("MachineFrame"), 2}}, 17, 1.4f, 1, 0, 0, TEXT("Everything runs 40% faster, and a fourth line.")));

    FProductionSiteDef& Timber = S.Add_GetRef(ProductionSiteOf(
        {TEXT("TimberWorks"), TEXT("Timber & Construction Works"), Mf, 200000, {}, 12, IS, nullptr, {TEXT("ConstructionPlant")}, 500, 45, 8000, 2},
        {}, {}, FLinearColor(0.6f, 0.4f, 0.2f, 1),
        TEXT("Planes reclaimed timber into boards, casts aggregate into blocks and packs building kits for new sites."),
        ProductionEstateLocation));
    Timber.Upgrades.Add(ProductionUpgradeOf(TEXT("Kit Assembly Shed"), 150000, {{TEXT("SteelBeam"), 6}}, 13, 1, 1, 0, 0, TEXT("Lets the works pack building kits, and adds a line.")));
    Timber.Upgrades.Add(ProductionUpgradeOf(TEXT("Automated Block Plant"), 350000, {{TEXT("AutomationKit"), 2}}, 22, 1.5f, 1, 0, 0, TEXT("Half as fast again, and a fourth line.")));

    FProductionSiteDef& Electronics = S.Add_GetRef(ProductionSiteOf(
        {TEXT("ElectronicsWorkshop"), TEXT("Electronics Workshop"), Mf, 1500000, {{TEXT("MachineParts"), 20}, {TEXT("MachineFrame"), 4}, {TEXT("BuildingKit"), 2}}, 18, IS, nullptr, {TEXT("Metalworks"), TEXT("PlasticsFactory")}, 500, 45, 8000, 2},
        {}, {}, FLinearColor(0.3f, 0.85f, 0.35f, 1),
        TEXT("Reworks recovered boards into components, sensors and control units, and builds automation kits -- the key to automated sorting and the advanced sites."),
        ProductionEstateLocation));
    Electronics.Upgrades.Add(ProductionUpgradeOf(TEXT("Clean Room"), 600000, {{TEXT("AutomationKit"), 2}}, 22, 1.5f, 1, 0, 0, TEXT("Half as fast again, and a third line.")));
    Electronics.Upgrades.Add(ProductionUpgradeOf(TEXT("Surface-Mount Line"), 1200000, {{TEXT("AutomationKit"), 4}, {TEXT("BuildingKit"), 2}}, 26, 1.5f, 1, 0, 0, TEXT("Another line and faster again.")));

    FProductionSiteDef& Advanced = S.Add_GetRef(ProductionSiteOf(
        {TEXT("AdvancedComplex"), TEXT("Advanced Manufacturing Complex"), Mf, 5000000, {{TEXT("AutomationKit"), 8}, {TEXT("BuildingKit"), 6}, {TEXT("MachineFrame"), 6}}, 28, IS, nullptr, {TEXT("ElectronicsWorkshop"), TEXT("TimberWorks"), TEXT("Metalworks"), TEXT("GlassWorks"), TEXT("PaperMill")}, 500, 45, 8000, 2},
        {}, {}, FLinearColor(1, 0.82f, 0.3f, 1),
        TEXT("The end of the line: solar panels, energy storage, industrial robots and complete recycling line modules, worth a fortune to export."),
        ProductionEstateLocation));
    Advanced.Upgrades.Add(ProductionUpgradeOf(TEXT("Robotic Assembly Hall"), 3000000, {{TEXT("IndustrialRobot"), 4}, {TEXT("RecyclingModule"), 1}}, 32, 1.5f, 2, 0, 0, TEXT("Two more lines, half as fast again.")));

    FProductionSiteDef& Energy = S.Add_GetRef(ProductionSiteOf(
        {TEXT("EnergyRecovery"), TEXT("Doduduzado Energy Recovery"), Pr, 600000, {}, 35, MI, nullptr, {}, 3000, 60, 60000, 2},
        {TEXT("Mega.EnergyFromWaste")}, {ProductionWasteOf::MixedWaste, ProductionWasteOf::GreenWaste, ProductionWasteOf::FoodWaste, ProductionWasteOf::WoodWaste}, FLinearColor(1, 0.6f, 0.2f, 1),
        TEXT("Take over the energy-from-waste plant: what's tipped in its bays in PROCESS mode is burnt for electricity, sold to the grid as it's made, with aggregate and metal recovered from the ash. Your own power cuts every factory's running costs by a quarter."),
        TEXT("Unload general, garden, food and wood waste at Doduduzado Energy Recovery's bays (Mega Industrial Region).")));
    Energy.SiteYields.Add(ProductionYieldOf(ProductionWasteOf::MixedWaste, {{TEXT("Electricity"), 0.65f}, {TEXT("Aggregate"), 200}, {TEXT("ScrapMetal"), 25}, {TEXT("Aluminium"), 3}}));
    Energy.SiteYields.Add(ProductionYieldOf(ProductionWasteOf::GreenWaste, {{TEXT("Electricity"), 0.05f}, {TEXT("Aggregate"), 60}}));
    Energy.SiteYields.Add(ProductionYieldOf(ProductionWasteOf::FoodWaste, {{TEXT("Electricity"), 0.04f}, {TEXT("Aggregate"), 40}}));
    Energy.SiteYields.Add(ProductionYieldOf(ProductionWasteOf::WoodWaste, {{TEXT("Electricity"), 0.06f}, {TEXT("Aggregate"), 30}, {TEXT("ScrapMetal"), 15}}));
    Energy.AutoSellResources = ProductionNamesOf({TEXT("Electricity")});
    Energy.FactoryRunningCostMultiplier = 0.75f;
    Energy.Upgrades.Add(ProductionUpgradeOf(TEXT("Second Turbine"), 900000, {{TEXT("MachineFrame"), 3}}, 37, 1.3f, 1, 0, 40000, TEXT("Another furnace line and a faster grate.")));
    Energy.Upgrades.Add(ProductionUpgradeOf(TEXT("Combined Heat & Power"), 1500000, {{TEXT("ControlUnit"), 2}, {TEXT("SteelBeam"), 10}}, 39, 1, 0, 0.25f, 0, TEXT("Waste heat piped to the works town: a quarter more out of every tonne.")));

    FProductionSiteDef& Foundry = S.Add_GetRef(ProductionSiteOf(
        {TEXT("MegaFoundry"), TEXT("Doduduzado Mega Foundry"), Mf, 800000, {{TEXT("MachineFrame"), 2}}, 35, MI, TEXT("MI.MegaFoundry"), {TEXT("Metalworks")}, 500, 45, 8000, 2},
        {}, {}, FLinearColor(0.6325f, 0.667f, 0.713f, 1.15f),
        TEXT("Once the blast furnace is lit again, the steelworks takes scrap by the two-tonne charge: bulk billets, rolled beams and steel coil for the Automated Line."),
        ProductionDoduduzadoLocation));
    Foundry.Upgrades.Add(ProductionUpgradeOf(TEXT("Second BOS Converter"), 1500000, {{TEXT("MachineFrame"), 4}, {TEXT("ControlUnit"), 2}}, 38, 1.25f, 1, 0, 0, TEXT("A third line, and every charge a quarter faster.")));

    FProductionSiteDef& Line = S.Add_GetRef(ProductionSiteOf(
        {TEXT("AutomatedLine"), TEXT("Doduduzado Automated Line"), Mf, 1500000, {{TEXT("AutomationKit"), 2}}, 36, MI, TEXT("MI.AutomatedLine"), {TEXT("MegaFoundry"), TEXT("PlasticsFactory"), TEXT("ElectronicsWorkshop")}, 500, 45, 8000, 2},
        {}, {}, FLinearColor(0.2f, 0.75f, 0.9f, 1),
        TEXT("The restarted car plant: press, body, paint and final assembly. It eats coil, plastics, glass, rubber, electronics and batteries from every chain you run and builds electric cars -- and, once the robot cells are upgraded, parts for the rocket on the pad."),
        ProductionDoduduzadoLocation));
    Line.Upgrades.Add(ProductionUpgradeOf(TEXT("Robot Cell Upgrade"), 2500000, {{TEXT("IndustrialRobot"), 2}}, 40, 1.5f, 1, 0, 0, TEXT("New robot cells in every shop: a third line, half as fast again, and the clean assembly bay for launch vehicle parts.")));
}

void AddProductionRecipes(TArray<FProductionRecipe>& R)
{
    R.Add(ProductionRecipeOf(TEXT("RecycledSteel"), TEXT("Metalworks"), TEXT("Recycled Steel"), {{TEXT("ScrapMetal"), 230}}, {{TEXT("RecycledSteel"), 1}}, 90, 4, 0));
    R.Add(ProductionRecipeOf(TEXT("SteelBeam"), TEXT("Metalworks"), TEXT("Steel Beams"), {{TEXT("RecycledSteel"), 3}}, {{TEXT("SteelBeam"), 2}}, 180, 10, 0));
    R.Add(ProductionRecipeOf(TEXT("MachineParts"), TEXT("Metalworks"), TEXT("Machine Parts"), {{TEXT("RecycledSteel"), 1}, {TEXT("MechanicalParts"), 2}, {TEXT("Copper"), 8}}, {{TEXT("MachineParts"), 2}}, 240, 12, 0));
    R.Add(ProductionRecipeOf(TEXT("MachineFrame"), TEXT("Metalworks"), TEXT("Machine Frame"), {{TEXT("SteelBeam"), 2}, {TEXT("MachineParts"), 1}}, {{TEXT("MachineFrame"), 1}}, 540, 40, 1));
    R.Add(ProductionRecipeOf(TEXT("PlasticPellets"), TEXT("PlasticsFactory"), TEXT("Plastic Pellets"), {{TEXT("Plastic"), 150}}, {{TEXT("PlasticPellets"), 5}}, 120, 5, 0));
    R.Add(ProductionRecipeOf(TEXT("PlasticPipes"), TEXT("PlasticsFactory"), TEXT("Plastic Pipes"), {{TEXT("PlasticPellets"), 4}}, {{TEXT("PlasticPipes"), 3}}, 180, 8, 0));
    R.Add(ProductionRecipeOf(TEXT("WheelieBins"), TEXT("PlasticsFactory"), TEXT("Wheelie Bins"), {{TEXT("PlasticPellets"), 3}, {TEXT("Rubber"), 4}}, {{TEXT("WheelieBins"), 4}}, 180, 8, 0));
    R.Add(ProductionRecipeOf(TEXT("MachineHousing"), TEXT("PlasticsFactory"), TEXT("Machine Housings"), {{TEXT("PlasticPellets"), 3}, {TEXT("RecycledSteel"), 1}}, {{TEXT("MachineHousing"), 2}}, 300, 15, 0));
    R.Add(ProductionRecipeOf(TEXT("ElectronicComponents"), TEXT("ElectronicsWorkshop"), TEXT("Electronic Components"), {{TEXT("Electronics"), 4}, {TEXT("Copper"), 3}}, {{TEXT("ElectronicComponents"), 3}}, 180, 10, 0));
    R.Add(ProductionRecipeOf(TEXT("Sensors"), TEXT("ElectronicsWorkshop"), TEXT("Sensors"), {{TEXT("ElectronicComponents"), 2}, {TEXT("Aluminium"), 5}, {TEXT("Glass"), 4}}, {{TEXT("Sensors"), 2}}, 300, 15, 0));
    R.Add(ProductionRecipeOf(TEXT("ControlUnit"), TEXT("ElectronicsWorkshop"), TEXT("Control Unit"), {{TEXT("ElectronicComponents"), 3}, {TEXT("MachineHousing"), 1}}, {{TEXT("ControlUnit"), 1}}, 420, 30, 0));
    R.Add(ProductionRecipeOf(TEXT("AutomationKit"), TEXT("ElectronicsWorkshop"), TEXT("Automation Kit"), {{TEXT("ControlUnit"), 1}, {TEXT("Sensors"), 2}, {TEXT("MachineParts"), 2}, {TEXT("Batteries"), 1}}, {{TEXT("AutomationKit"), 1}}, 720, 80, 0));
    R.Add(ProductionRecipeOf(TEXT("TimberBoards"), TEXT("TimberWorks"), TEXT("Timber Boards"), {{TEXT("Timber"), 120}}, {{TEXT("TimberBoards"), 4}}, 120, 3, 0));
    R.Add(ProductionRecipeOf(TEXT("ConstructionMaterials"), TEXT("TimberWorks"), TEXT("Construction Materials"), {{TEXT("Aggregate"), 500}, {TEXT("TimberBoards"), 1}}, {{TEXT("ConstructionMaterials"), 3}}, 180, 6, 0));
    R.Add(ProductionRecipeOf(TEXT("BuildingKit"), TEXT("TimberWorks"), TEXT("Building Kit"), {{TEXT("TimberBoards"), 6}, {TEXT("SteelBeam"), 2}, {TEXT("ConstructionMaterials"), 4}, {TEXT("PlasticPipes"), 2}}, {{TEXT("BuildingKit"), 1}}, 600, 60, 1));
    R.Add(ProductionRecipeOf(TEXT("PaperReel"), TEXT("PaperMill"), TEXT("Paper Reels"), {{TEXT("Paper"), 500}, {TEXT("WoodChips"), 100}}, {{TEXT("PaperReel"), 1}}, 150, 10, 0));
    R.Add(ProductionRecipeOf(TEXT("CardboardBoxes"), TEXT("PaperMill"), TEXT("Cardboard Packaging"), {{TEXT("PaperReel"), 1}}, {{TEXT("CardboardBoxes"), 24}}, 180, 10, 0));
    R.Add(ProductionRecipeOf(TEXT("InsulationBoard"), TEXT("PaperMill"), TEXT("Insulation Board"), {{TEXT("Paper"), 150}, {TEXT("WoodChips"), 200}}, {{TEXT("InsulationBoard"), 8}}, 200, 8, 1));
    R.Add(ProductionRecipeOf(TEXT("GlassBottles"), TEXT("GlassWorks"), TEXT("Glass Bottles"), {{TEXT("Glass"), 300}}, {{TEXT("GlassBottles"), 20}}, 150, 8, 0));
    R.Add(ProductionRecipeOf(TEXT("GlassWool"), TEXT("GlassWorks"), TEXT("Glass Wool Insulation"), {{TEXT("Glass"), 120}, {TEXT("Paper"), 10}}, {{TEXT("GlassWool"), 8}}, 180, 6, 0));
    R.Add(ProductionRecipeOf(TEXT("GlassPanes"), TEXT("GlassWorks"), TEXT("Float Glass Panes"), {{TEXT("Glass"), 260}, {TEXT("Aggregate"), 40}}, {{TEXT("GlassPanes"), 6}}, 300, 20, 1));
    R.Add(ProductionRecipeOf(TEXT("SolarPanel"), TEXT("AdvancedComplex"), TEXT("Solar Panel"), {{TEXT("GlassPanes"), 1}, {TEXT("Aluminium"), 8}, {TEXT("ElectronicComponents"), 2}, {TEXT("CardboardBoxes"), 1}}, {{TEXT("SolarPanel"), 1}}, 480, 20, 0));
    R.Add(ProductionRecipeOf(TEXT("EnergyStorage"), TEXT("AdvancedComplex"), TEXT("Energy Storage Unit"), {{TEXT("Batteries"), 6}, {TEXT("ControlUnit"), 1}, {TEXT("MachineHousing"), 1}, {TEXT("CardboardBoxes"), 2}}, {{TEXT("EnergyStorage"), 1}}, 600, 60, 0));
    R.Add(ProductionRecipeOf(TEXT("IndustrialRobot"), TEXT("AdvancedComplex"), TEXT("Industrial Robot"), {{TEXT("AutomationKit"), 2}, {TEXT("MachineFrame"), 1}, {TEXT("MachineHousing"), 2}}, {{TEXT("IndustrialRobot"), 1}}, 900, 400, 0));
    R.Add(ProductionRecipeOf(TEXT("RecyclingModule"), TEXT("AdvancedComplex"), TEXT("Recycling Line Module"), {{TEXT("AutomationKit"), 1}, {TEXT("MachineFrame"), 2}, {TEXT("BuildingKit"), 1}}, {{TEXT("RecyclingModule"), 1}}, 900, 400, 0));
    R.Add(ProductionRecipeOf(TEXT("BulkSteel"), TEXT("MegaFoundry"), TEXT("Bulk Steel Billets"), {{TEXT("ScrapMetal"), 2100}}, {{TEXT("RecycledSteel"), 10}}, 240, 60, 0));
    R.Add(ProductionRecipeOf(TEXT("RolledBeams"), TEXT("MegaFoundry"), TEXT("Rolled Beams"), {{TEXT("RecycledSteel"), 6}}, {{TEXT("SteelBeam"), 5}}, 360, 50, 0));
    R.Add(ProductionRecipeOf(TEXT("SteelCoil"), TEXT("MegaFoundry"), TEXT("Steel Coil"), {{TEXT("RecycledSteel"), 5}}, {{TEXT("SteelCoil"), 1}}, 300, 40, 0));
    R.Add(ProductionRecipeOf(TEXT("BodyPanels"), TEXT("AutomatedLine"), TEXT("Body Panels"), {{TEXT("SteelCoil"), 1}, {TEXT("Aluminium"), 40}}, {{TEXT("BodyPanels"), 12}}, 240, 30, 0));
    R.Add(ProductionRecipeOf(TEXT("ElectricCar"), TEXT("AutomatedLine"), TEXT("Electric Car"), {{TEXT("BodyPanels"), 10}, {TEXT("MachineHousing"), 2}, {TEXT("MachineParts"), 4}, {TEXT("ElectronicComponents"), 6}, {TEXT("Batteries"), 40}, {TEXT("PlasticPellets"), 4}, {TEXT("GlassPanes"), 3}, {TEXT("Rubber"), 40}}, {{TEXT("ElectricCar"), 1}}, 600, 250, 0));
    R.Add(ProductionRecipeOf(TEXT("LaunchParts"), TEXT("AutomatedLine"), TEXT("Launch Vehicle Parts"), {{TEXT("MachineFrame"), 2}, {TEXT("ControlUnit"), 2}, {TEXT("Sensors"), 4}, {TEXT("BodyPanels"), 10}, {TEXT("Aluminium"), 300}}, {{TEXT("LaunchParts"), 1}}, 900, 800, 1));
}

void AddProductionBuyers(TArray<FProductionBuyerTypeDef>& B)
{
    B.Add(ProductionBuyerOf(TEXT("BuildersMerchant"), TEXT("Builders' merchants"), {TEXT("Binley Homes"), TEXT("Lower Tipping Council Housing"), TEXT("Urban Decay Rebuild Trust"), TEXT("Saltmouth Marina Developments"), TEXT("Ashcombe Roofing & Glazing"), TEXT("Kestrel Fen Estates")}));
    B.Add(ProductionBuyerOf(TEXT("IndustrialSupplier"), TEXT("Industrial suppliers"), {TEXT("Ashcombe Engineering"), TEXT("Binley Plant Hire"), TEXT("Saltmouth Ship Repair"), TEXT("Doduduzado Maintenance"), TEXT("Northgate Printing Works"), TEXT("Tipping Council Depot")}));
    B.Add(ProductionBuyerOf(TEXT("Wholesale"), TEXT("Wholesale & distribution"), {TEXT("Kerbside Supermarkets"), TEXT("Tipping Brewery"), TEXT("Saltmouth Fish Market"), TEXT("Fen Valley Dairy"), TEXT("Parcel-It Logistics"), TEXT("Binley Cash & Carry")}));
    B.Add(ProductionBuyerOf(TEXT("TechExport"), TEXT("Technology export"), {TEXT("Kestrel Fen Research Park"), TEXT("Continental Recycling Group"), TEXT("Northern Grid Co."), TEXT("Harbour Automation Ltd")}));
    B.Add(ProductionBuyerOf(TEXT("CarExport"), TEXT("Car export"), {}));
    B.Add(ProductionBuyerOf(TEXT("Spaceport"), TEXT("Spaceport"), {}));
}

void AddProductionRebuilds(TArray<FRebuildProjectDef>& R)
{
    R.Add(ProductionRebuildOf(TEXT("UD.Rebuild.01"), TEXT("Canal Street Flats"), {{TEXT("TimberBoards"), 40}, {TEXT("ConstructionMaterials"), 20}, {TEXT("PlasticPipes"), 10}}, 120, 250, TEXT("Four storeys of boarded windows. New floors, new stairs and new drains will do it.")));
    R.Add(ProductionRebuildOf(TEXT("UD.Rebuild.02"), TEXT("Mill Lane Block"), {{TEXT("TimberBoards"), 60}, {TEXT("ConstructionMaterials"), 30}, {TEXT("PlasticPipes"), 15}, {TEXT("WheelieBins"), 8}}, 140, 300, TEXT("Sound walls, rotten everything else. And the residents will want bins.")));
    R.Add(ProductionRebuildOf(TEXT("UD.Rebuild.03"), TEXT("Foundry Row"), {{TEXT("ConstructionMaterials"), 40}, {TEXT("SteelBeam"), 6}, {TEXT("GlassWool"), 40}, {TEXT("PlasticPipes"), 20}}, 160, 450, TEXT("The roof came in years ago. Steel for the new one, and insulation so nobody freezes.")));
    R.Add(ProductionRebuildOf(TEXT("UD.Rebuild.04"), TEXT("Station Road Flats"), {{TEXT("TimberBoards"), 80}, {TEXT("InsulationBoard"), 60}, {TEXT("GlassPanes"), 30}, {TEXT("PlasticPipes"), 20}}, 180, 600, TEXT("Every pane smashed. New windows, insulated walls, new floors.")));
    R.Add(ProductionRebuildOf(TEXT("UD.Rebuild.05"), TEXT("Ropewalk Court"), {{TEXT("SteelBeam"), 10}, {TEXT("ConstructionMaterials"), 60}, {TEXT("GlassPanes"), 40}, {TEXT("GlassWool"), 60}}, 200, 700, TEXT("Gutted by fire. It needs a new frame inside the old walls.")));
    R.Add(ProductionRebuildOf(TEXT("UD.Rebuild.06"), TEXT("Victoria House"), {{TEXT("BuildingKit"), 2}, {TEXT("GlassPanes"), 50}, {TEXT("InsulationBoard"), 80}, {TEXT("WheelieBins"), 12}}, 220, 900, TEXT("A proper refurbishment: kit-built flats inside the shell, new glazing throughout.")));
    R.Add(ProductionRebuildOf(TEXT("UD.Rebuild.07"), TEXT("Gasworks Terrace"), {{TEXT("BuildingKit"), 3}, {TEXT("SteelBeam"), 12}, {TEXT("GlassPanes"), 60}, {TEXT("PlasticPipes"), 30}}, 240, 1100, TEXT("The worst block in the district. Strip it to the frame and start again.")));
    R.Add(ProductionRebuildOf(TEXT("UD.Rebuild.08"), TEXT("Kingsway House"), {{TEXT("BuildingKit"), 4}, {TEXT("GlassPanes"), 80}, {TEXT("InsulationBoard"), 100}, {TEXT("SolarPanel"), 12}}, 300, 1500, TEXT("The district's showpiece: low-energy flats with solar on the roof.")));
}

// Culture-aware number with grouping and at most MaxFraction digits (half to even).
FString ProductionAmountNumber(float Value, int32 MaxFraction)
{
    FNumberFormattingOptions Options;
    Options.SetUseGrouping(true).SetMaximumFractionalDigits(MaxFraction).SetMinimumFractionalDigits(0);
    return FText::AsNumber(Value, &Options).ToString();
}

FString ProductionIdText(FName Id)
{
    return Id.ToString();
}
} // namespace

UProductionSettings::UProductionSettings()
{
    AddProductionResources(Resources);
    AddProductionSortingYields(SortingYields);
    AddProductionBreakdowns(ItemBreakdowns);
    AddProductionSites(Sites);
    AddProductionRecipes(Recipes);
    AddProductionBuyers(BuyerTypes);
    AddProductionRebuilds(RebuildProjects);
    ElectronicsRecoveryResources = ProductionNamesOf({TEXT("Electronics")});
    ToggleUnloadModeKey = EKeys::Q;
    ProductionScreenKey = EKeys::F4;
}

const FProductionResourceDef* UProductionSettings::FindResource(FName ResourceId) const
{
    return Resources.FindByPredicate([ResourceId](const FProductionResourceDef& D) { return D.Id == ResourceId; });
}

const FItemBreakdownDef* UProductionSettings::FindBreakdown(FName ItemId) const
{
    if (ItemId.IsNone())
        return nullptr;
    return ItemBreakdowns.FindByPredicate([ItemId](const FItemBreakdownDef& D) { return D.ItemId == ItemId; });
}

const FProductionBuyerTypeDef* UProductionSettings::FindBuyerType(FName BuyerId) const
{
    return BuyerTypes.FindByPredicate([BuyerId](const FProductionBuyerTypeDef& D) { return D.BuyerId == BuyerId; });
}

const FProductionSiteDef* UProductionSettings::FindSite(FName SiteId) const
{
    return Sites.FindByPredicate([SiteId](const FProductionSiteDef& D) { return D.SiteId == SiteId; });
}

const FProductionRecipe* UProductionSettings::FindRecipe(FName RecipeId) const
{
    return Recipes.FindByPredicate([RecipeId](const FProductionRecipe& D) { return D.RecipeId == RecipeId; });
}

const FRebuildProjectDef* UProductionSettings::FindRebuild(FName RebuildId) const
{
    return RebuildProjects.FindByPredicate([RebuildId](const FRebuildProjectDef& D) { return D.RebuildId == RebuildId; });
}

const FWasteSortingYield* UProductionSettings::FindSortingYield(FName SiteId, EWasteType WasteType) const
{
    const auto OfType = [WasteType](const FWasteSortingYield& Y) { return Y.WasteType == WasteType; };
    if (!SiteId.IsNone())
    {
        if (const FProductionSiteDef* Site = FindSite(SiteId))
        {
            if (const FWasteSortingYield* Own = Site->SiteYields.FindByPredicate(OfType))
                return Own;
        }
    }
    return SortingYields.FindByPredicate(OfType);
}

int32 UProductionSettings::CountRebuildProjects(FName RegionId) const
{
    int32 Count = 0;
    for (const FRebuildProjectDef& Def : RebuildProjects)
        Count += Def.RegionId == RegionId ? 1 : 0;
    return Count;
}

FText UProductionSettings::GetResourceName(FName ResourceId) const
{
    const FProductionResourceDef* Def = FindResource(ResourceId);
    return Def ? Def->DisplayName : FText::FromName(ResourceId);
}

FString UProductionSettings::FormatAmount(FName ResourceId, float Amount) const
{
    const FProductionResourceDef* Def = FindResource(ResourceId);
    if (Def && (Def->Kind == EProductionResourceKind::Component || Def->Kind == EProductionResourceKind::Product))
    {
        const bool bFraction = Amount < 10.f && std::fabs(Amount - std::floor(Amount + 0.5f)) > 0.05f;
        return FString::Printf("%s %s", *ProductionAmountNumber(Amount, bFraction ? 1 : 0), *Def->DisplayName.ToString());
    }
    const FString Name = Def ? Def->DisplayName.ToString() : ProductionIdText(ResourceId);
    if (Amount >= 10000.f)
        return FString::Printf("%s t %s", *ProductionAmountNumber(Amount * 0.001f, 1), *Name);
    return FString::Printf("%s kg %s", *ProductionAmountNumber(Amount, Amount < 10.f ? 1 : 0), *Name);
}

FString UProductionSettings::FormatAmounts(const TArray<FProductionAmount>& Amounts) const
{
    FString Out;
    for (const FProductionAmount& Entry : Amounts)
    {
        if (!(Entry.Amount > 0.0001f))
            continue;
        if (!Out.IsEmpty())
            Out += TEXT(", ");
        Out += FormatAmount(Entry.ResourceId, Entry.Amount);
    }
    return Out;
}

float UProductionSettings::GetAmountsWeightKg(const TArray<FProductionAmount>& Amounts) const
{
    float Kg = 0.f;
    for (const FProductionAmount& Entry : Amounts)
    {
        const FProductionResourceDef* Def = FindResource(Entry.ResourceId);
        Kg += Entry.Amount * (Def ? Def->UnitWeightKg : 1.f);
    }
    return Kg;
}

float UProductionSettings::GetAmountsValue(const TArray<FProductionAmount>& Amounts) const
{
    const UWasteEconomySettings* Economy = GetDefault<UWasteEconomySettings>();
    return GetAmountsValue(Amounts, Economy ? &Economy->BaseValuesPerTon : nullptr);
}

float UProductionSettings::GetAmountsValue(const TArray<FProductionAmount>& Amounts,
                                           const TMap<FName, float>* BaseValuesPerTon) const
{
    float Value = 0.f;
    for (const FProductionAmount& Entry : Amounts)
    {
        const FProductionResourceDef* Def = FindResource(Entry.ResourceId);
        if (!Def)
            continue;
        const float* PerTon = (BaseValuesPerTon && !Def->MarketCommodityId.IsNone())
                                  ? BaseValuesPerTon->Find(Def->MarketCommodityId)
                                  : nullptr;
        Value += Entry.Amount * (PerTon ? *PerTon * 0.001f : Def->BaseValue);
    }
    return Value;
}

void UProductionSettings::CleanSavedState(FProductionSaveData& Data) const
{
    Data.Sites.RemoveAll([this](const FProductionSiteState& S) { return FindSite(S.SiteId) == nullptr; });
    Data.Jobs.RemoveAll([&Data](const FProductionJob& Job) {
        return !Data.Sites.ContainsByPredicate([&Job](const FProductionSiteState& S) { return S.SiteId == Job.SiteId; });
    });
    Data.Orders.RemoveAll([this](const FProductionOrder& O) { return FindResource(O.ResourceId) == nullptr; });
}

// ---- the consistency report ----

namespace {
FString ProductionWasteTypeName(EWasteType Type)
{
    return StaticEnum<EWasteType>()->GetNameStringByValue(static_cast<int64>(Type));
}

} // namespace

FProductionDataNeighbours UProductionSettings::GetGameNeighbours()
{
    FProductionDataNeighbours N;
    const UWasteEconomySettings* Economy = GetDefault<UWasteEconomySettings>();
    N.BaseValuesPerTon = Economy ? &Economy->BaseValuesPerTon : nullptr;
    if (const UScrapItemSettings* Scrap = GetDefault<UScrapItemSettings>())
    {
        for (const FScrapItemType& Type : Scrap->ItemTypes)
            N.ScrapItemTypes.Add(TPair<FName, float>(Type.Id, Type.WeightKg));
    }
    const UWasteFacilitySettings* Facilities = GetDefault<UWasteFacilitySettings>();
    N.HasFacility = [Facilities](FName Id) { return Facilities && Facilities->FindFacility(Id) != nullptr; };
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    N.HasRegion = [Regions](FName Id) { return Regions && Regions->FindRegion(Id) != nullptr; };
    N.HasProject = [Regions](FName Id) { return Regions && Regions->FindProject(Id) != nullptr; };
    return N;
}

TArray<FString> UProductionSettings::ValidateProductionData()
{
    return GetDefault<UProductionSettings>()->ValidateData(GetGameNeighbours());
}

TArray<FString> UProductionSettings::ValidateData(const FProductionDataNeighbours& N) const
{
    TArray<FString> Lines;
    const auto Error = [&Lines](const FString& Message) { Lines.Add(FString(TEXT("ERROR ")) + Message); };
    const auto Warn = [&Lines](const FString& Message) { Lines.Add(FString(TEXT("WARN ")) + Message); };
    const TMap<FName, float> NoPrices;
    const TMap<FName, float>& Prices = N.BaseValuesPerTon ? *N.BaseValuesPerTon : NoPrices;
    const auto Has = [](const TFunction<bool(FName)>& Test, FName Id) { return Test && Test(Id); };

    // 1. Buyer types.
    TSet<FName> BuyerIds;
    for (const FProductionBuyerTypeDef& Buyer : BuyerTypes)
    {
        if (Buyer.BuyerId.IsNone() || BuyerIds.Contains(Buyer.BuyerId))
            Error(FString::Printf("buyer type '%s' empty or duplicated", *ProductionIdText(Buyer.BuyerId)));
        BuyerIds.Add(Buyer.BuyerId);
    }
    // 2. Order ranges.
    if (MinOrderDays > MaxOrderDays || !(MaxOrderPremium >= MinOrderPremium))
        Error(TEXT("order days or premium: min is above max"));
    // 3. Resources.
    TSet<FName> ResourceIds;
    for (const FProductionResourceDef& Res : Resources)
    {
        if (Res.Id.IsNone() || ResourceIds.Contains(Res.Id))
            Error(FString::Printf("resource id '%s' empty or duplicated", *ProductionIdText(Res.Id)));
        ResourceIds.Add(Res.Id);
        if (!Res.MarketCommodityId.IsNone() && !Prices.Contains(Res.MarketCommodityId))
            Warn(FString::Printf("%s sells as %s, which has no base price in UWasteEconomySettings",
                                 *ProductionIdText(Res.Id), *ProductionIdText(Res.MarketCommodityId)));
        if (!Res.BuyerId.IsNone() && !BuyerIds.Contains(Res.BuyerId))
            Error(FString::Printf("%s ships to unknown buyer '%s' (not in BuyerTypes)", *ProductionIdText(Res.Id),
                                  *ProductionIdText(Res.BuyerId)));
    }
    const auto CheckAmounts = [&](const FString& Label, const TArray<FProductionAmount>& List) {
        for (const FProductionAmount& Entry : List)
        {
            if (!ResourceIds.Contains(Entry.ResourceId))
                Error(FString::Printf("%s uses unknown resource '%s'", *Label, *ProductionIdText(Entry.ResourceId)));
            if (Entry.Amount <= 0.f)
                Error(FString::Printf("%s has a zero amount of %s", *Label, *ProductionIdText(Entry.ResourceId)));
        }
    };
    // 4. Electronics recovery list.
    for (FName Name : ElectronicsRecoveryResources)
    {
        if (!ResourceIds.Contains(Name))
            Error(FString::Printf("ElectronicsRecoveryResources: unknown '%s'", *ProductionIdText(Name)));
    }
    // 5. Sorting yields.
    for (const FWasteSortingYield& Yield : SortingYields)
    {
        const FString Label = FString::Printf("sorting %s", *ProductionWasteTypeName(Yield.WasteType));
        CheckAmounts(Label, Yield.OutputsPerTonne);
        const float Weight = GetAmountsWeightKg(Yield.OutputsPerTonne);
        if (Weight > 1000.f)
            Error(FString::Printf("%s makes %.0f kg from a tonne", *Label, Weight));
    }
    // 6. Item breakdowns.
    TSet<FName> BreakdownIds;
    for (const FItemBreakdownDef& Breakdown : ItemBreakdowns)
    {
        if (BreakdownIds.Contains(Breakdown.ItemId))
            Error(FString::Printf("breakdown '%s' duplicated", *ProductionIdText(Breakdown.ItemId)));
        BreakdownIds.Add(Breakdown.ItemId);
        CheckAmounts(FString::Printf("breakdown %s", *ProductionIdText(Breakdown.ItemId)), Breakdown.Outputs);
    }
    // The first breakdown row of an id (an empty id included, which only the lookup refuses).
    const auto FirstBreakdown = [this](FName Id) {
        return ItemBreakdowns.FindByPredicate([Id](const FItemBreakdownDef& D) { return D.ItemId == Id; });
    };
    // 7. Scrap item types.
    for (const TPair<FName, float>& Item : N.ScrapItemTypes)
    {
        const FItemBreakdownDef* Breakdown = Item.Key.IsNone() ? nullptr : FirstBreakdown(Item.Key);
        if (Breakdown)
        {
            const float W = Item.Value;
            const float Total = GetAmountsWeightKg(Breakdown->Outputs) + Breakdown->ResidueKg;
            if (Total > W * 1.1f || !(Total >= W * 0.6f))
                Warn(FString::Printf("breakdown %s accounts for %.1f kg of a %.1f kg item", *ProductionIdText(Item.Key),
                                     Total, W));
        }
        else
        {
            Error(FString::Printf("scrap type %s has no breakdown", *ProductionIdText(Item.Key)));
        }
    }
    // 8. Placeholder items.
    for (const TCHAR* Placeholder : {TEXT("Bicycle"), TEXT("Cooker"), TEXT("Fridge"), TEXT("WashingMachine")})
    {
        if (!BreakdownIds.Contains(FName(Placeholder)))
            Error(FString::Printf("BP_Scrap_%s placeholder has no breakdown", Placeholder));
    }
    // 9. Sites.
    TMap<FName, FName> SiteByFacility;
    for (const FProductionSiteDef& Site : Sites)
    {
        const FString Label = FString::Printf("site %s", *ProductionIdText(Site.SiteId));
        CheckAmounts(Label + TEXT(" purchase"), Site.PurchaseResources);
        for (int32 I = 0; I < Site.Upgrades.Num(); ++I)
            CheckAmounts(FString::Printf("%s upgrade %d", *Label, I + 1), Site.Upgrades[I].ResourceCost);
        if (!Site.RequiredProject.IsNone() && !Has(N.HasProject, Site.RequiredProject))
            Error(FString::Printf("%s needs unknown restoration project '%s'", *Label, *ProductionIdText(Site.RequiredProject)));
        for (FName Required : Site.RequiredSites)
        {
            if (!FindSite(Required))
                Error(FString::Printf("%s needs unknown site '%s'", *Label, *ProductionIdText(Required)));
        }
        for (FName Facility : Site.LinkedFacilityIds)
        {
            if (!Has(N.HasFacility, Facility))
                Error(FString::Printf("%s links unknown facility '%s'", *Label, *ProductionIdText(Facility)));
            if (const FName* Held = SiteByFacility.Find(Facility))
                Error(FString::Printf("facility %s linked to both %s and %s", *ProductionIdText(Facility),
                                      *ProductionIdText(*Held), *ProductionIdText(Site.SiteId)));
            SiteByFacility.Add(Facility, Site.SiteId);
        }
        for (const FWasteSortingYield& Yield : Site.SiteYields)
            CheckAmounts(Label + TEXT(" site yield"), Yield.OutputsPerTonne);
        for (FName Name : Site.AutoSellResources)
        {
            if (!ResourceIds.Contains(Name))
                Error(FString::Printf("%s auto-sells unknown resource '%s'", *Label, *ProductionIdText(Name)));
        }
        if (Site.Kind == EProductionSiteKind::Processing)
        {
            for (EWasteType Type : Site.AcceptedWasteTypes)
            {
                const auto OfType = [Type](const FWasteSortingYield& Y) { return Y.WasteType == Type; };
                if (!Site.SiteYields.ContainsByPredicate(OfType) && !SortingYields.ContainsByPredicate(OfType))
                    Error(FString::Printf("%s accepts %s but there's no sorting yield for it", *Label,
                                          *ProductionWasteTypeName(Type)));
            }
        }
        for (const FProductionAmount& Cost : Site.PurchaseResources)
        {
            for (const FProductionRecipe& Recipe : Recipes)
            {
                if (Recipe.SiteId == Site.SiteId &&
                    Recipe.Outputs.ContainsByPredicate([&Cost](const FProductionAmount& O) { return O.ResourceId == Cost.ResourceId; }))
                    Error(FString::Printf("%s costs %s, which only it makes", *Label, *ProductionIdText(Cost.ResourceId)));
            }
        }
    }
    // 10. Rebuild projects.
    TSet<FName> RebuildIds;
    for (const FRebuildProjectDef& Rebuild : RebuildProjects)
    {
        const FString Label = FString::Printf("rebuild %s", *ProductionIdText(Rebuild.RebuildId));
        if (Rebuild.RebuildId.IsNone() || RebuildIds.Contains(Rebuild.RebuildId))
            Error(Label + TEXT(" id empty or duplicated"));
        RebuildIds.Add(Rebuild.RebuildId);
        if (!Has(N.HasRegion, Rebuild.RegionId))
            Error(FString::Printf("%s is in unknown region '%s'", *Label, *ProductionIdText(Rebuild.RegionId)));
        if (Rebuild.Requirements.IsEmpty())
            Error(Label + TEXT(" needs nothing"));
        CheckAmounts(Label, Rebuild.Requirements);
        for (const FProductionAmount& Need : Rebuild.Requirements)
        {
            const FProductionResourceDef* Res = FindResource(Need.ResourceId);
            if (Res && Res->Kind == EProductionResourceKind::Material)
                Error(FString::Printf("%s needs %s, a bulk material: only pieces can be shipped there", *Label,
                                      *ProductionIdText(Need.ResourceId)));
        }
        Lines.Add(FString::Printf("INFO rebuild %-14s goods %8.0f  rent %5.0f/day", *ProductionIdText(Rebuild.RebuildId),
                                  GetAmountsValue(Rebuild.Requirements, &Prices), Rebuild.RentPerDay));
    }
    // 11. Recipes.
    for (const FProductionRecipe& Recipe : Recipes)
    {
        const FString Label = FString::Printf("recipe %s", *ProductionIdText(Recipe.RecipeId));
        const FProductionSiteDef* Site = FindSite(Recipe.SiteId);
        if (!Site || Site->Kind != EProductionSiteKind::Manufacturing)
        {
            Error(FString::Printf("%s is made at '%s', which isn't a factory", *Label, *ProductionIdText(Recipe.SiteId)));
            continue;
        }
        if (Recipe.RequiredSiteTier > Site->Upgrades.Num())
            Error(FString::Printf("%s needs tier %d, the site only has %d upgrades", *Label, Recipe.RequiredSiteTier,
                                  Site->Upgrades.Num()));
        CheckAmounts(Label, Recipe.Inputs);
        CheckAmounts(Label, Recipe.Outputs);
        const float In = GetAmountsValue(Recipe.Inputs, &Prices);
        const float Out = GetAmountsValue(Recipe.Outputs, &Prices);
        const float Run = Recipe.RunningCost;
        if (!(Out > Run + In))
            Warn(FString::Printf("%s loses money: inputs %.0f + running %.0f, outputs %.0f", *Label, In, Run, Out));
        const float Minutes = Recipe.Seconds / 60.f;
        Lines.Add(FString::Printf("INFO %-22s %-20s in %8.0f  out %8.0f  run %5.0f  %5.1f min  +%.0f/min",
                                  *ProductionIdText(Recipe.RecipeId), *ProductionIdText(Recipe.SiteId), In, Out, Run,
                                  Minutes, (Out - In - Run) / FMath::Max(Minutes, 0.01f)));
    }
    // 12. Sorting report.
    for (const FWasteSortingYield& Yield : SortingYields)
    {
        const FString Commodity = FString::Printf("Waste.%s", *ProductionWasteTypeName(Yield.WasteType));
        const float* RawValue = Prices.Find(FName(*Commodity));
        const float Weight = GetAmountsWeightKg(Yield.OutputsPerTonne);
        const float Fee = FMath::Max(1000.f - Weight, 0.f) * 0.001f * ResidueFeePerTonne;
        Lines.Add(FString::Printf("INFO sort 1 t %-18s -> %6.0f (raw %6.0f, residue fee %.0f)", *Commodity,
                                  GetAmountsValue(Yield.OutputsPerTonne, &Prices), RawValue ? *RawValue : -1.f, Fee));
    }
    // 13. Dismantling report.
    const float* MetalPerTon = Prices.Find(FName(TEXT("Waste.Metal")));
    for (const TPair<FName, float>& Item : N.ScrapItemTypes)
    {
        const FItemBreakdownDef* Breakdown = Item.Key.IsNone() ? nullptr : FirstBreakdown(Item.Key);
        if (!Breakdown)
            continue;
        const float Raw = MetalPerTon ? Item.Value * *MetalPerTon * 0.001f : -1.f;
        Lines.Add(FString::Printf("INFO dismantle %-15s -> %6.1f (raw metal %5.1f)", *ProductionIdText(Item.Key),
                                  GetAmountsValue(Breakdown->Outputs, &Prices), Raw));
    }
    return Lines;
}
