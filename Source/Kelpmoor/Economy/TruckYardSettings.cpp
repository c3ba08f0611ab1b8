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

namespace
{
// One row of the vehicle table: the class asset, the type whose class stands in when it is missing
// (none: the base class) and the price.
struct FTruckYardVehicleRow
{
    EVehicleType Type;
    const TCHAR* Asset;
    bool bFallsBackToType;
    EVehicleType FallbackType;
    float Price;
};

const TArray<FTruckYardVehicleRow>& TruckYardVehicleTable()
{
    using E = EVehicleType;
    static const TArray<FTruckYardVehicleRow> Table = {
        {E::StarterCollectionTruck, TEXT("BP_Van_StarterVan"), false, E::StarterCollectionTruck, 0.f},
        {E::MediumRecyclingTruck, TEXT("BP_Truck_Recycle"), false, E::StarterCollectionTruck, 25000.f},
        {E::RoadSweeper, TEXT("BP_Van_RoadSweeper"), false, E::StarterCollectionTruck, 40000.f},
        {E::HazardousWasteVehicle, TEXT("BP_Truck_Hazardous"), false, E::StarterCollectionTruck, 60000.f},
        {E::HeavyIndustrialHauler, TEXT("BP_Truck_Hauler"), false, E::StarterCollectionTruck, 70000.f},
        {E::SorvoTruck, TEXT("BP_Truck_Sorvo"), false, E::StarterCollectionTruck, 20000.f},
        {E::ElectricVan, TEXT("BP_Van_Electric"), true, E::StarterCollectionTruck, 28000.f},
        {E::ElectricSorvoTruck, TEXT("BP_Truck_ElectricSorvo"), true, E::SorvoTruck, 45000.f},
        {E::ElectricHauler, TEXT("BP_Truck_ElectricHauler"), false, E::StarterCollectionTruck, 110000.f},
        {E::ElectricSweeper, TEXT("BP_Van_ElectricSweeper"), true, E::RoadSweeper, 32000.f},
        {E::ScrapyardCrane, TEXT("BP_Truck_ScrapCrane"), false, E::StarterCollectionTruck, 75000.f},
        {E::FrontLoader, TEXT("BP_Truck_FrontLoader"), true, E::SorvoTruck, 65000.f},
        {E::SmallContainerHauler, TEXT("BP_Truck_SmallHauler"), false, E::StarterCollectionTruck, 22000.f},
        {E::LargeContainerHauler, TEXT("BP_Truck_LargeHauler"), false, E::StarterCollectionTruck, 55000.f},
        {E::ScrapVan, TEXT("BP_Van_ScrapVan"), true, E::StarterCollectionTruck, 16000.f},
        {E::FoodCaddyVan, TEXT("BP_Van_FoodCaddy"), true, E::StarterCollectionTruck, 12000.f},
        {E::WEEEVan, TEXT("BP_Van_WEEE"), true, E::StarterCollectionTruck, 18000.f},
        {E::KerbsideSortVan, TEXT("BP_Van_KerbsideSort"), true, E::ScrapVan, 19000.f},
        {E::GardenTimberTruck, TEXT("BP_Truck_GardenTimber"), true, E::SorvoTruck, 24000.f},
        {E::RefuseFoodPodTruck, TEXT("BP_Truck_FoodPod"), true, E::SorvoTruck, 32000.f},
        {E::CommercialRecyclingLoader, TEXT("BP_Truck_FrontLoader_Recycling"), true, E::FrontLoader, 60000.f},
        {E::CageTipper, TEXT("BP_CageTipperTruck"), true, E::ScrapVan, 60000.f},
        {E::Gritter, TEXT("BP_Truck_Gritter"), false, E::StarterCollectionTruck, 48000.f},
        {E::SnowPlough, TEXT("BP_Truck_SnowPlough"), false, E::StarterCollectionTruck, 52000.f},
    };
    return Table;
}

FString TruckYardClassPath(const TCHAR* Asset)
{
    // A path without a dot names the asset's class: "<path>.<asset>_C".
    return FString::Printf(TEXT("/Game/Blueprints/Vans/%s.%s_C"), Asset, Asset);
}

const FSettingsTable::FRegistrar GTruckYardTiersTable(TEXT("DT_TruckYardTiers"), [] { GetDefault<UTruckYardSettings>(); });
} // namespace

TArray<TPair<EVehicleType, UClass*>> UTruckYardSettings::ResolveVehicleClasses(
    const TFunction<UClass*(const FString&)>& Finder)
{
    auto AsVehicleClass = [](UClass* Class) -> UClass* {
        return Class && Class->IsChildOf(ASorvoVanPawn::StaticClass()) ? Class : nullptr;
    };
    UClass* Base = AsVehicleClass(Finder(TruckYardClassPath(TEXT("BP_Truck_Sorvo"))));
    if (!Base)
        Base = ASorvoVanPawn::StaticClass();

    TArray<TPair<EVehicleType, UClass*>> Result;
    TMap<EVehicleType, UClass*> Decided;
    for (const FTruckYardVehicleRow& Row : TruckYardVehicleTable())
    {
        UClass* Class = AsVehicleClass(Finder(TruckYardClassPath(Row.Asset)));
        if (!Class)
        {
            UClass* const* Fallback = Row.bFallsBackToType ? Decided.Find(Row.FallbackType) : nullptr;
            Class = Fallback ? *Fallback : Base;
        }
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
        UClass* Class = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, *Path);
        if (!Class)
            UE_LOG(LogKelpmoor, Log, TEXT("CDO Constructor (TruckYardSettings): failed to find %s"), *Path);
        return Class;
    });
    for (const TPair<EVehicleType, UClass*>& Entry : ResolvedClasses)
        VehicleClassByType.Add(Entry.Key, TSubclassOf<ASorvoVanPawn>(Entry.Value));

    for (const FTruckYardVehicleRow& Row : TruckYardVehicleTable())
    {
        BasePurchasePriceByType.Add(Row.Type, Row.Price);
        BaseMaxConditionByType.Add(Row.Type, 100.f);
    }
    RepairCostMultiplierByType.Add(EVehicleType::CageTipper, 1.5f);
    RepairCostMultiplierByType.Add(EVehicleType::Gritter, 1.25f);
    RepairCostMultiplierByType.Add(EVehicleType::SnowPlough, 1.3f);
    TrailerPriceByType.Add(ETrailerType::HeavyIndustrial, 30000.f);
    TrailerTypeByVehicleType.Add(EVehicleType::HeavyIndustrialHauler, ETrailerType::HeavyIndustrial);
}

const FTruckYardTierDefinition* UTruckYardSettings::FindTier(ETruckYardTier Tier) const
{
    return Tiers.FindByPredicate([Tier](const FTruckYardTierDefinition& Def) { return Def.Tier == Tier; });
}

float UTruckYardSettings::GetRepairCostMultiplier(EVehicleType Type) const
{
    const float* Found = RepairCostMultiplierByType.Find(Type);
    return Found ? FMath::Max(*Found, 0.f) : 1.f;
}

float UTruckYardSettings::GetTrailerPrice(ETrailerType Type) const
{
    const float* Found = TrailerPriceByType.Find(Type);
    return Found ? *Found : 0.f;
}

bool UTruckYardSettings::GetTrailerTypeForVehicle(EVehicleType VehicleType, ETrailerType& OutTrailerType) const
{
    const ETrailerType* Found = TrailerTypeByVehicleType.Find(VehicleType);
    if (!Found)
        return false;
    OutTrailerType = *Found;
    return true;
}

UClass* UTruckYardSettings::GetVehicleClass(EVehicleType Type) const
{
    const TSubclassOf<ASorvoVanPawn>* Found = VehicleClassByType.Find(Type);
    return Found ? Found->Get() : nullptr;
}

FString UTruckYardSettings::GetVehicleClassAssetName(EVehicleType Type)
{
    for (const FTruckYardVehicleRow& Row : TruckYardVehicleTable())
        if (Row.Type == Type)
            return Row.Asset;
    return FString();
}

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
    default: return FText::GetEmpty();
    }
}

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
    return Type == ETrailerType::HeavyIndustrial
               ? NSLOCTEXT("TruckYard", "TrailerType_HeavyIndustrial", "Heavy Industrial Trailer")
               : FText::GetEmpty();
}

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

bool UTruckYardSettings::IsElectricVehicleType(EVehicleType Type)
{
    return Type == EVehicleType::ElectricVan || Type == EVehicleType::ElectricSorvoTruck ||
           Type == EVehicleType::ElectricHauler || Type == EVehicleType::ElectricSweeper;
}

const ASorvoVanPawn* LookupVehicleDefaultPawn(EVehicleType Type)
{
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    UClass* Class = Settings ? Settings->GetVehicleClass(Type) : nullptr;
    if (!Class || !Class->IsChildOf(ASorvoVanPawn::StaticClass()))
        return nullptr;
    return Cast<ASorvoVanPawn>(Class->GetDefaultObject());
}
