/*
 * Loads the truck yard's catalogue (yard tiers, vehicles and trailers) from three data tables and
 * answers lookups on it by type. The constructor reads the tables and spreads their rows over one
 * map per property, with vehicle classes resolved once and shared by later settings objects. The
 * getters then search those maps and return null, zero, one or empty text for a type without an
 * entry. Display names and descriptions are fixed in code and need no settings object.
 * LookupVehicleDefaultPawn goes one step further, from a type through its class to that class's
 * default pawn.
 */
#include "Kelpmoor/Economy/TruckYardSettings.h"

#include "Engine/Framework/SettingsTable.h"
#include "Engine/Object/ContentLoaders.h"
#include "Kelpmoor/Kelpmoor.h"

KP_BEGIN_CLASS(UTruckYardSettings)
KP_PROPERTY(Tiers, Editable)
KP_PROPERTY(TruckYardUpgradeDiscountPercent, Editable)
KP_PROPERTY(VehicleClassByType, Editable)
KP_PROPERTY(ElectricChargePricePerUnit, Editable)
KP_PROPERTY(BasePurchasePriceByType, Editable)
KP_PROPERTY(BaseMaxConditionByType, Editable)
KP_PROPERTY(RepairCostMultiplierByType, Editable)
KP_PROPERTY(ThumbnailByType, Editable)
KP_PROPERTY(VehicleSellRefundFraction, Editable)
KP_PROPERTY(TrailerPriceByType, Editable)
KP_PROPERTY(TrailerTypeByVehicleType, Editable)
KP_PROPERTY(TrailerSellRefundFraction, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FTrailerRow)
KP_PROPERTY(Trailer, Editable)
KP_PROPERTY(Price, Editable)
KP_PROPERTY(Vehicles, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FTruckYardVehicleRow)
KP_PROPERTY(Type, Editable)
KP_PROPERTY(Asset, Editable)
KP_PROPERTY(bFallsBackToType, Editable)
KP_PROPERTY(FallbackType, Editable)
KP_PROPERTY(Price, Editable)
KP_PROPERTY(MaxCondition, Editable)
KP_PROPERTY(RepairCostMultiplier, Editable)
KP_END_STRUCT()

namespace
{
// Shared by the reader and the registrar below, so that both name the same table.
const TCHAR* const TruckYardVehiclesTable = TEXT("DT_TruckYardVehicles");

// The vehicle table's rows, in the file's order (the file is read once).
TArray<FTruckYardVehicleRow> TruckYardVehicleTable()
{
    // Rows are keyed by their Type column. The callback checks one row and returns a text that
    // names the column and the problem, or an empty text when there is nothing to report.
    return FSettingsTable::Read<FTruckYardVehicleRow>(
        TruckYardVehiclesTable, "Type", [](const FTruckYardVehicleRow& Row) {
            if (Row.Asset.IsEmpty())
                return FString(TEXT("Asset: no class asset"));
            // TruckYardClassPath adds the folder and the class suffix itself, so a slash or dot in
            // the cell would produce a path that names no asset.
            if (Row.Asset.Contains(TEXT("/")) || Row.Asset.Contains(TEXT(".")))
                return FString(TEXT("Asset: a name under /Game/Blueprints/Vans/, without a path"));
            return FString();
        });
}

// BP_Truck_Sorvo becomes /Game/Blueprints/Vans/BP_Truck_Sorvo.BP_Truck_Sorvo_C.
FString TruckYardClassPath(const FString& Asset)
{
    // A path without a dot names the asset's class: "<path>.<asset>_C".
    return FString::Printf(TEXT("/Game/Blueprints/Vans/%s.%s_C"), *Asset, *Asset);
}

// Registers the three tables with a callback that fetches the default settings object. Its
// constructor reads all of them, so that one call covers every table listed here; a table added to
// the constructor belongs in this list too.
const FSettingsTable::FRegistrar GTruckYardTables({TEXT("DT_TruckYardTiers"), TruckYardVehiclesTable, TEXT("DT_Trailers")},
                                                  [] { GetDefault<UTruckYardSettings>(); });
} // namespace

// The lookup is passed in, so the fallback rules here do not depend on how classes are loaded.
// Finder may return null, and each row still ends up with a class.
TArray<TPair<EVehicleType, UClass*>> UTruckYardSettings::ResolveVehicleClasses(
    const TFunction<UClass*(const FString&)>& Finder)
{
    // A class that exists but is not a van pawn is treated like one that was not found, so the
    // result holds nothing but van classes.
    auto AsVehicleClass = [](UClass* Class) -> UClass* {
        return Class && Class->IsChildOf(ASorvoVanPawn::StaticClass()) ? Class : nullptr;
    };
    UClass* Base = AsVehicleClass(Finder(TruckYardClassPath(FString(TEXT("BP_Truck_Sorvo")))));
    // The native class is the last resort, which keeps Base from ever being null.
    if (!Base)
        Base = ASorvoVanPawn::StaticClass();

    TArray<TPair<EVehicleType, UClass*>> Result;
    // The map serves the fallback lookups, while the array keeps the table's row order for the
    // caller.
    TMap<EVehicleType, UClass*> Decided;
    for (const FTruckYardVehicleRow& Row : TruckYardVehicleTable())
    {
        UClass* Class = AsVehicleClass(Finder(TruckYardClassPath(Row.Asset)));
        if (!Class)
        {
            // The fallback sees only rows already handled, so the order in the table matters. A
            // row falling back to a type listed above it gets that type's class; if the type is
            // listed further down, it gets Base.
            UClass* const* Fallback = Row.bFallsBackToType ? Decided.Find(Row.FallbackType) : nullptr;
            Class = Fallback ? *Fallback : Base;
        }
        // Recorded after the fallback, so fallbacks can chain: if C falls back to B and B had to
        // take A's class, C gets A's class as well.
        Decided.Add(Row.Type, Class);
        Result.Add(TPair<EVehicleType, UClass*>(Row.Type, Class));
    }
    return Result;
}

UTruckYardSettings::UTruckYardSettings()
{
    // The yard tiers (parking places and services) live in Content/Data (DT_TruckYardTiers).
    Tiers = FSettingsTable::Read<FTruckYardTierDefinition>(TEXT("DT_TruckYardTiers"), "Tier");

    // Each class path is looked up once per process; later settings objects reuse the result.
    static const TArray<TPair<EVehicleType, UClass*>> ResolvedClasses = ResolveVehicleClasses([](const FString& Path) {
        // Loading with the van pawn as base class makes a missing or unrelated asset come back as
        // null, which ResolveVehicleClasses then replaces.
        UClass* Class = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, *Path);
        if (!Class)
            UE_LOG(LogKelpmoor, Log, TEXT("CDO Constructor (TruckYardSettings): failed to find %s"), *Path);
        return Class;
    });
    for (const TPair<EVehicleType, UClass*>& Entry : ResolvedClasses)
        VehicleClassByType.Add(Entry.Key, TSubclassOf<ASorvoVanPawn>(Entry.Value));

    // The vehicles (class asset, price, condition, repair multiplier) live in Content/Data
    // (DT_TruckYardVehicles); a type keeps a repair multiplier only where its row lists one.
    for (const FTruckYardVehicleRow& Row : TruckYardVehicleTable())
    {
        BasePurchasePriceByType.Add(Row.Type, Row.Price);
        BaseMaxConditionByType.Add(Row.Type, Row.MaxCondition);
        // A multiplier of 1 is left out because GetRepairCostMultiplier returns 1 for a missing
        // type. The exact comparison works since 1 has an exact float value.
        if (Row.RepairCostMultiplier != 1.f)
            RepairCostMultiplierByType.Add(Row.Type, Row.RepairCostMultiplier);
    }
    // The trailers, their prices and the vehicles that pull them live in Content/Data (DT_Trailers).
    for (const FTrailerRow& Row : FSettingsTable::Read<FTrailerRow>(TEXT("DT_Trailers"), "Trailer"))
    {
        TrailerPriceByType.Add(Row.Trailer, Row.Price);
        // Turns the table round, from a trailer with its vehicles to a vehicle with its trailer. A
        // vehicle holds one trailer type, so if two rows list it, the later row wins.
        for (EVehicleType Vehicle : Row.Vehicles)
            TrailerTypeByVehicleType.Add(Vehicle, Row.Trailer);
    }
}

const FTruckYardTierDefinition* UTruckYardSettings::FindTier(ETruckYardTier Tier) const
{
    // The result points into Tiers, so it must not be kept across a change to that array. It is
    // null when the table has no row for the tier.
    return Tiers.FindByPredicate([Tier](const FTruckYardTierDefinition& Def) { return Def.Tier == Tier; });
}

float UTruckYardSettings::GetRepairCostMultiplier(EVehicleType Type) const
{
    const float* Found = RepairCostMultiplierByType.Find(Type);
    // A negative multiplier is raised to 0, so a repair can become free but never pays out: -0.5
    // gives 0, a missing type gives 1.
    return Found ? FMath::Max(*Found, 0.f) : 1.f;
}

float UTruckYardSettings::GetTrailerPrice(ETrailerType Type) const
{
    const float* Found = TrailerPriceByType.Find(Type);
    // A price of 0 can mean a free trailer or a type without a row; the caller cannot tell them
    // apart from the number.
    return Found ? *Found : 0.f;
}

bool UTruckYardSettings::GetTrailerTypeForVehicle(EVehicleType VehicleType, ETrailerType& OutTrailerType) const
{
    const ETrailerType* Found = TrailerTypeByVehicleType.Find(VehicleType);
    // OutTrailerType is left untouched for a vehicle that pulls no trailer, so read it only after
    // a true result.
    if (!Found)
        return false;
    OutTrailerType = *Found;
    return true;
}

UClass* UTruckYardSettings::GetVehicleClass(EVehicleType Type) const
{
    const TSubclassOf<ASorvoVanPawn>* Found = VehicleClassByType.Find(Type);
    // Null means the type has no row in the vehicle table. A row whose own asset failed to load
    // still has its fallback class here.
    return Found ? Found->Get() : nullptr;
}

// Answers from the table, not from the resolved classes, so it gives the asset the row names even
// where a fallback class is in use. The search is linear, and an unlisted type gives an empty
// string.
FString UTruckYardSettings::GetVehicleClassAssetName(EVehicleType Type)
{
    for (const FTruckYardVehicleRow& Row : TruckYardVehicleTable())
        if (Row.Type == Type)
            return Row.Asset;
    return FString();
}

// The shown name can differ from the enumerator: StarterCollectionTruck reads "Transit Van" and
// SorvoTruck reads "Garbage Truck". The second argument of each entry is the key translations are
// found by, so changing a key detaches its existing translations, and a new vehicle type needs a
// case of its own here.
FText UTruckYardSettings::GetVehicleTypeDisplayName(EVehicleType Type)
{
    using E = EVehicleType;
    switch (Type)
    {
    case E::StarterCollectionTruck: return NSLOCTEXT("TruckYard", "VehicleType_Starter", "Transit Van");
    case E::MediumRecyclingTruck: return NSLOCTEXT("TruckYard", "VehicleType_Recycling", "Recycling Truck");
    case E::RoadSweeper: return NSLOCTEXT("TruckYard", "VehicleType_Sweeper", "Road Sweeper");
    case E::HazardousWasteVehicle: return NSLOCTEXT("TruckYard", "VehicleType_Hazardous", "Hazardous Waste Vehicle");
    case E::HeavyIndustrialHauler: return NSLOCTEXT("TruckYard", "VehicleType_Hauler", "Heavy Industrial Hauler");
    case E::SorvoTruck: return NSLOCTEXT("TruckYard", "VehicleType_Sorvo", "Garbage Truck");
    case E::ElectricVan: return NSLOCTEXT("TruckYard", "VehicleType_ElectricVan", "Electric Van");
    case E::ElectricSorvoTruck: return NSLOCTEXT("TruckYard", "VehicleType_ElectricSorvo", "Electric Garbage Truck");
    case E::ElectricHauler: return NSLOCTEXT("TruckYard", "VehicleType_ElectricHauler", "Electric Hauler");
    case E::ElectricSweeper: return NSLOCTEXT("TruckYard", "VehicleType_ElectricSweeper", "Electric Sweeper");
    case E::ScrapyardCrane: return NSLOCTEXT("TruckYard", "VehicleType_ScrapyardCrane", "Scrapyard Crane");
    case E::FrontLoader: return NSLOCTEXT("TruckYard", "VehicleType_FrontLoader", "Front Loader");
    case E::SmallContainerHauler: return NSLOCTEXT("TruckYard", "VehicleType_SmallHauler", "Small Container Hauler");
    case E::LargeContainerHauler: return NSLOCTEXT("TruckYard", "VehicleType_LargeHauler", "Large Container Hauler");
    case E::ScrapVan: return NSLOCTEXT("TruckYard", "VehicleType_ScrapVan", "Flatbed Scrap Van");
    case E::FoodCaddyVan: return NSLOCTEXT("TruckYard", "VehicleType_FoodCaddy", "Food Caddy Van");
    case E::WEEEVan: return NSLOCTEXT("TruckYard", "VehicleType_WEEEVan", "WEEE Van");
    case E::KerbsideSortVan: return NSLOCTEXT("TruckYard", "VehicleType_KerbsideSort", "Kerbside Sort Van");
    case E::GardenTimberTruck: return NSLOCTEXT("TruckYard", "VehicleType_GardenTimber", "Garden & Timber Truck");
    case E::RefuseFoodPodTruck: return NSLOCTEXT("TruckYard", "VehicleType_FoodPod", "Refuse + Food Pod Truck");
    case E::CommercialRecyclingLoader:
        return NSLOCTEXT("TruckYard", "VehicleType_RecyclingLoader", "Commercial Recycling Loader");
    case E::CageTipper: return NSLOCTEXT("TruckYard", "VehicleType_CageTipper", "Multi-Material Cage Tipper");
    case E::Gritter: return NSLOCTEXT("TruckYard", "VehicleType_Gritter", "Gritter");
    case E::SnowPlough: return NSLOCTEXT("TruckYard", "VehicleType_SnowPlough", "Snow Plough");
    // A type without a case gives empty text, not a placeholder, so it would show up as a blank
    // name.
    default: return FText::GetEmpty();
    }
}

// Three types have a description. For the others the text is empty, and a screen that shows it has
// to cope with that.
FText UTruckYardSettings::GetVehicleTypeDescription(EVehicleType Type)
{
    switch (Type)
    {
    case EVehicleType::CageTipper:
        return NSLOCTEXT("TruckYard", "VehicleDesc_CageTipper",
                         "A versatile heavy-duty collection vehicle equipped with a reinforced cage body capable of "
                         "transporting scrap metal, recyclables, glass, wood, textiles, food waste, and mixed refuse. "
                         "Higher operating costs are offset by unmatched collection flexibility.");
    case EVehicleType::Gritter:
        // The key named here is plain text; nothing in this method ties it to the actual input
        // binding, so the two have to be kept in step by hand.
        return NSLOCTEXT("TruckYard", "VehicleDesc_Gritter",
                         "A council-spec gritting lorry: a V-hopper of rock salt fed to a rear spinner that spreads it "
                         "across the road. Press F to start and stop gritting. Treated roads stay clear of ice for "
                         "hours. Earns through winter gritting contracts; refill the salt at the Waste Centre or the "
                         "Truck Yard.");
    case EVehicleType::SnowPlough:
        return NSLOCTEXT("TruckYard", "VehicleDesc_SnowPlough",
                         "A heavy truck with an angled front plough blade. Press F to lower the blade and clear snow "
                         "from the road, and again to raise it. Slower with the blade down. Earns through winter "
                         "ploughing contracts.");
    default: return FText::GetEmpty();
    }
}

FText UTruckYardSettings::GetTrailerTypeDisplayName(ETrailerType Type)
{
    // With a single named trailer type a comparison is enough; any other value gives empty text.
    return Type == ETrailerType::HeavyIndustrial
               ? NSLOCTEXT("TruckYard", "TrailerType_HeavyIndustrial", "Heavy Industrial Trailer")
               : FText::GetEmpty();
}

// Maps each expense category to the label it is listed under; a value without a case gives empty
// text.
FText UTruckYardSettings::GetExpenseTypeDisplayName(EExpenseType Type)
{
    using E = EExpenseType;
    switch (Type)
    {
    case E::Fuel: return NSLOCTEXT("TruckYard", "Expense_Fuel", "Fuel");
    case E::VehiclePurchase: return NSLOCTEXT("TruckYard", "Expense_VehiclePurchase", "Vehicle Purchases");
    case E::Upgrade: return NSLOCTEXT("TruckYard", "Expense_Upgrade", "Upgrades");
    case E::Processing: return NSLOCTEXT("TruckYard", "Expense_Processing", "Processing Costs");
    case E::Facility: return NSLOCTEXT("TruckYard", "Expense_Facility", "Facility Costs");
    case E::SiteFee: return NSLOCTEXT("TruckYard", "Expense_SiteFee", "Site Fees");
    case E::Operating: return NSLOCTEXT("TruckYard", "Expense_Operating", "Operating Costs");
    case E::Employee: return NSLOCTEXT("TruckYard", "Expense_Employee", "Employee Costs");
    case E::Maintenance: return NSLOCTEXT("TruckYard", "Expense_Maintenance", "Maintenance");
    case E::Repair: return NSLOCTEXT("TruckYard", "Expense_Repair", "Repairs");
    default: return FText::GetEmpty();
    }
}

// Same pattern as the expense names, with keys of its own: Processing appears in both enumerations
// but reads "Processing Costs" there and "Processing Income" here.
FText UTruckYardSettings::GetRevenueTypeDisplayName(ERevenueType Type)
{
    using E = ERevenueType;
    switch (Type)
    {
    case E::WasteCollection: return NSLOCTEXT("TruckYard", "Revenue_Collection", "Waste Collection");
    case E::Recycling: return NSLOCTEXT("TruckYard", "Revenue_Recycling", "Recycling Income");
    case E::Processing: return NSLOCTEXT("TruckYard", "Revenue_Processing", "Processing Income");
    case E::ContractReward: return NSLOCTEXT("TruckYard", "Revenue_Contract", "Contract Rewards");
    case E::Other: return NSLOCTEXT("TruckYard", "Revenue_Other", "Other Revenue");
    default: return FText::GetEmpty();
    }
}

// The electric types are listed by hand and do not come from the vehicle table, so a new electric
// vehicle has to be added here as well as to its row.
bool UTruckYardSettings::IsElectricVehicleType(EVehicleType Type)
{
    return Type == EVehicleType::ElectricVan || Type == EVehicleType::ElectricSorvoTruck ||
           Type == EVehicleType::ElectricHauler || Type == EVehicleType::ElectricSweeper;
}

// Gives read access to a vehicle type's default values without spawning one. The object is shared
// by the whole class and stands in no world, so it must not be treated as a vehicle in play.
const ASorvoVanPawn* LookupVehicleDefaultPawn(EVehicleType Type)
{
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    UClass* Class = Settings ? Settings->GetVehicleClass(Type) : nullptr;
    // VehicleClassByType is editable, so the class is checked again here instead of relying on
    // what the constructor put in.
    if (!Class || !Class->IsChildOf(ASorvoVanPawn::StaticClass()))
        return nullptr;
    return Cast<ASorvoVanPawn>(Class->GetDefaultObject());
}
