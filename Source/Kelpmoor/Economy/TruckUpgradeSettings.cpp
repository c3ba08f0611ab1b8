#include "Kelpmoor/Economy/TruckUpgradeSettings.h"

KP_BEGIN_CLASS(UTruckUpgradeSettings)
KP_PROPERTY(Categories, Editable)
KP_PROPERTY(SellRefundFraction, Editable)
KP_END_CLASS()

namespace
{
FTruckUpgradeTierDefinition& TruckUpgradeAddTier(FTruckUpgradeCategoryDefinition& Category, EUpgradeTier Tier,
                                                 const TCHAR* Name, const FText& Description, float Cost,
                                                 int32 RequiredLevel, float Primary, float Secondary = 1.f)
{
    FTruckUpgradeTierDefinition& Def = Category.Tiers.AddDefaulted_GetRef();
    Def.Tier = Tier;
    Def.TierName = Name;
    Def.Description = Description;
    Def.Cost = Cost;
    Def.RequiredLevel = RequiredLevel;
    Def.PrimaryValue = Primary;
    Def.SecondaryValue = Secondary;
    return Def;
}

void TruckUpgradeRequire(FTruckUpgradeTierDefinition& Def, EUpgradeCategory Category, int32 MinTierIndex)
{
    Def.bRequiresPrerequisite = true;
    Def.PrerequisiteCategory = Category;
    Def.PrerequisiteMinTierIndex = MinTierIndex;
}

void TruckUpgradeAddStreams(FTruckUpgradeTierDefinition& Def, std::initializer_list<EWasteType> Types)
{
    for (EWasteType Type : Types)
    {
        FWasteTypeCapacity& Entry = Def.SpecializedWasteTypeCapacities.AddDefaulted_GetRef();
        Entry.WasteType = Type;
        Entry.CapacityKg = 100.f;
    }
}
} // namespace

UTruckUpgradeSettings::UTruckUpgradeSettings()
{
    using C = EUpgradeCategory;
    using T = EUpgradeTier;
    auto NewCategory = [this](C Category) -> FTruckUpgradeCategoryDefinition& {
        FTruckUpgradeCategoryDefinition& Def = Categories.AddDefaulted_GetRef();
        Def.Category = Category;
        return Def;
    };

    {
        FTruckUpgradeCategoryDefinition& Cat = NewCategory(C::Engine);
        TruckUpgradeAddTier(Cat, T::Improved, TEXT("Improved Engine"),
                            NSLOCTEXT("TruckUpgrades", "DescEngine2", "A little more pulling power for hills and heavier loads."),
                            5000.f, 3, 1.1f, 1.02f)
            .FuelConsumptionMultiplier = 1.05f;
        FTruckUpgradeTierDefinition& Performance = TruckUpgradeAddTier(
            Cat, T::Professional, TEXT("Performance Engine"),
            NSLOCTEXT("TruckUpgrades", "DescEngine3",
                      "More pulling power and a higher top speed; needs the Reinforced Chassis first."),
            10000.f, 8, 1.2f, 1.05f);
        Performance.FuelConsumptionMultiplier = 1.1f;
        TruckUpgradeRequire(Performance, C::StorageCapacity, 0);
        TruckUpgradeAddTier(Cat, T::Industrial, TEXT("Heavy-Duty Engine"),
                            NSLOCTEXT("TruckUpgrades", "DescEngine4", "Strong pulling power that keeps a full truck moving at speed."),
                            20000.f, 15, 1.35f, 1.08f)
            .FuelConsumptionMultiplier = 1.18f;
        TruckUpgradeAddTier(Cat, T::Elite, TEXT("Industrial Engine"),
                            NSLOCTEXT("TruckUpgrades", "DescEngine5", "The most pulling power and top speed a truck can have, at a thirstier rate."),
                            40000.f, 25, 1.5f, 1.12f)
            .FuelConsumptionMultiplier = 1.25f;
    }
    {
        FTruckUpgradeCategoryDefinition& Cat = NewCategory(C::FuelTank);
        TruckUpgradeAddTier(Cat, T::Improved, TEXT("Upgraded Tank (75L)"),
                            NSLOCTEXT("TruckUpgrades", "DescTank75", "A 75-litre tank for fewer refuelling stops."), 2000.f, 3, 75.f);
        TruckUpgradeAddTier(Cat, T::Professional, TEXT("Large Tank (100L)"),
                            NSLOCTEXT("TruckUpgrades", "DescTank100", "A 100-litre tank that lasts a long working day."), 4500.f, 10, 100.f);
        TruckUpgradeAddTier(Cat, T::Industrial, TEXT("Industrial Tank (150L)"),
                            NSLOCTEXT("TruckUpgrades", "DescTank150", "A 150-litre tank for long routes with hardly a stop."), 9000.f, 20, 150.f);
    }
    {
        FTruckUpgradeCategoryDefinition& Cat = NewCategory(C::CollectionSystem);
        TruckUpgradeAddTier(Cat, T::Improved, TEXT("Improved Loader Motor"),
                            NSLOCTEXT("TruckUpgrades", "DescMotor2", "Empties bins a little faster and earns a little more experience."),
                            5000.f, 3, 1.15f, 1.05f);
        TruckUpgradeAddTier(Cat, T::Professional, TEXT("Hydraulic Loader Motor"),
                            NSLOCTEXT("TruckUpgrades", "DescMotor3", "Hydraulic lifting for faster loading and more experience per bin."),
                            10000.f, 9, 1.3f, 1.1f);
        TruckUpgradeAddTier(Cat, T::Industrial, TEXT("High-Speed Loader Motor"),
                            NSLOCTEXT("TruckUpgrades", "DescMotor4", "Much faster loading with a good experience bonus."), 20000.f, 16, 1.5f, 1.15f);
        TruckUpgradeAddTier(Cat, T::Elite, TEXT("Industrial Loader Motor"),
                            NSLOCTEXT("TruckUpgrades", "DescMotor5", "The fastest loading there is, with the biggest experience bonus."),
                            40000.f, 26, 1.75f, 1.2f);
    }
    {
        FTruckUpgradeCategoryDefinition& Cat = NewCategory(C::StorageCapacity);
        TruckUpgradeAddTier(Cat, T::Improved, TEXT("Reinforced Chassis"),
                            NSLOCTEXT("TruckUpgrades", "DescCapacity2", "Carries ten percent bigger loads of every waste type."), 5000.f, 4, 1.1f);
        TruckUpgradeAddTier(Cat, T::Professional, TEXT("Extended Hopper"),
                            NSLOCTEXT("TruckUpgrades", "DescCapacity3", "Carries twenty percent bigger loads of every waste type."), 10000.f, 10, 1.2f);
        FTruckUpgradeTierDefinition& Heavy = TruckUpgradeAddTier(
            Cat, T::Industrial, TEXT("Heavy Hauler Hopper"),
            NSLOCTEXT("TruckUpgrades", "DescCapacity4",
                      "Carries thirty-five percent bigger loads; needs the Heavy-Duty Suspension first."),
            20000.f, 18, 1.35f);
        TruckUpgradeRequire(Heavy, C::Suspension, 1);
        TruckUpgradeAddTier(Cat, T::Elite, TEXT("Industrial Hopper"),
                            NSLOCTEXT("TruckUpgrades", "DescCapacity5", "Carries half as much again of every waste type."), 40000.f, 28, 1.5f);
    }
    {
        FTruckUpgradeCategoryDefinition& Cat = NewCategory(C::WasteHandling);
        const std::initializer_list<EWasteType> Recycling = {EWasteType::Glass,           EWasteType::Plastic,
                                                             EWasteType::Cardboard,       EWasteType::Metal,
                                                             EWasteType::ElectronicWaste, EWasteType::WoodWaste};
        const std::initializer_list<EWasteType> Hazardous = {EWasteType::HazardousWaste, EWasteType::ChemicalWaste,
                                                             EWasteType::ToxicWaste};
        FTruckUpgradeTierDefinition& Config = TruckUpgradeAddTier(
            Cat, T::Improved, TEXT("Recycling Configuration"),
            NSLOCTEXT("TruckUpgrades", "DescRecyclingConfig",
                      "Certifies the truck for glass, plastic, cardboard, metal, electronic and wood waste."),
            4000.f, 8, 1.f);
        TruckUpgradeAddStreams(Config, Recycling);
        FTruckUpgradeTierDefinition& Haz = TruckUpgradeAddTier(
            Cat, T::Professional, TEXT("Hazardous Waste Configuration"),
            NSLOCTEXT("TruckUpgrades", "DescHazardousConfig",
                      "Adds certification for hazardous, chemical and toxic waste to the recycling streams."),
            20000.f, 40, 1.f);
        Haz.RequiredReputation = 100.f;
        Haz.RequiredFeature = FName(TEXT("Ops.HazardousWaste"));
        TruckUpgradeAddStreams(Haz, Recycling);
        TruckUpgradeAddStreams(Haz, Hazardous);
        FTruckUpgradeTierDefinition& Rad = TruckUpgradeAddTier(
            Cat, T::Elite, TEXT("Radioactive Transport Configuration"),
            NSLOCTEXT("TruckUpgrades", "DescRadioactiveConfig",
                      "Certifies the truck for radioactive waste on top of every other stream."),
            60000.f, 60, 1.f);
        Rad.RequiredReputation = 300.f;
        Rad.RequiredFeature = FName(TEXT("Ops.RadioactiveContracts"));
        TruckUpgradeAddStreams(Rad, Recycling);
        TruckUpgradeAddStreams(Rad, Hazardous);
        TruckUpgradeAddStreams(Rad, {EWasteType::RadioactiveWaste});
    }
    {
        FTruckUpgradeCategoryDefinition& Cat = NewCategory(C::Efficiency);
        TruckUpgradeAddTier(Cat, T::Improved, TEXT("Improved Efficiency"),
                            NSLOCTEXT("TruckUpgrades", "DescEfficiencyImproved", "Uses ten percent less fuel on every route."), 2500.f, 6, 0.9f);
        TruckUpgradeAddTier(Cat, T::Professional, TEXT("Professional Efficiency"),
                            NSLOCTEXT("TruckUpgrades", "DescEfficiencyProfessional", "Uses over a fifth less fuel on every route."),
                            6000.f, 14, 0.78f);
    }
    {
        FTruckUpgradeCategoryDefinition& Cat = NewCategory(C::AutoLoaderCount);
        TruckUpgradeAddTier(Cat, T::Improved, TEXT("Twin Auto Loaders"),
                            NSLOCTEXT("TruckUpgrades", "DescLoaders2", "Empties two bins at once."), 5000.f, 5, 2.f);
        TruckUpgradeRequire(
            TruckUpgradeAddTier(Cat, T::Professional, TEXT("Triple Auto Loaders"),
                                NSLOCTEXT("TruckUpgrades", "DescLoaders3", "Empties three bins at once; needs the Improved Loader Motor first."),
                                10000.f, 12, 3.f),
            C::CollectionSystem, 0);
        TruckUpgradeRequire(
            TruckUpgradeAddTier(Cat, T::Industrial, TEXT("Quad Auto Loaders"),
                                NSLOCTEXT("TruckUpgrades", "DescLoaders4", "Empties four bins at once; needs the Reinforced Chassis first."),
                                20000.f, 20, 4.f),
            C::StorageCapacity, 0);
        TruckUpgradeRequire(
            TruckUpgradeAddTier(Cat, T::Elite, TEXT("Penta Auto Loaders"),
                                NSLOCTEXT("TruckUpgrades", "DescLoaders5", "Empties five bins at once; needs the High-Speed Loader Motor first."),
                                40000.f, 30, 5.f),
            C::CollectionSystem, 2);
    }
    {
        FTruckUpgradeCategoryDefinition& Cat = NewCategory(C::Suspension);
        TruckUpgradeAddTier(Cat, T::Improved, TEXT("Improved Suspension"),
                            NSLOCTEXT("TruckUpgrades", "DescSuspension2", "A smoother, steadier ride over bumps."), 5000.f, 4, 1.15f, 1.1f);
        TruckUpgradeRequire(
            TruckUpgradeAddTier(Cat, T::Professional, TEXT("Heavy-Duty Suspension"),
                                NSLOCTEXT("TruckUpgrades", "DescSuspension3",
                                          "A tougher ride that carries heavy loads calmly; needs the Reinforced Chassis first."),
                                10000.f, 11, 1.3f, 1.2f),
            C::StorageCapacity, 0);
        TruckUpgradeAddTier(Cat, T::Industrial, TEXT("Reinforced Suspension"),
                            NSLOCTEXT("TruckUpgrades", "DescSuspension4", "A stiff, well-damped ride that stays level when full."),
                            20000.f, 19, 1.5f, 1.35f);
        TruckUpgradeAddTier(Cat, T::Elite, TEXT("Industrial Suspension"),
                            NSLOCTEXT("TruckUpgrades", "DescSuspension5", "The toughest ride there is, steady under any load."),
                            40000.f, 29, 1.75f, 1.5f);
    }
    {
        FTruckUpgradeCategoryDefinition& Cat = NewCategory(C::Tyres);
        TruckUpgradeAddTier(Cat, T::Improved, TEXT("Commercial Tyres"),
                            NSLOCTEXT("TruckUpgrades", "DescTyres2", "Better grip and slightly shorter braking."), 5000.f, 3, 1.15f, 1.05f);
        TruckUpgradeAddTier(Cat, T::Professional, TEXT("Heavy-Duty Tyres"),
                            NSLOCTEXT("TruckUpgrades", "DescTyres3", "Strong grip and shorter braking with a full load."), 10000.f, 10, 1.3f, 1.1f);
        TruckUpgradeAddTier(Cat, T::Industrial, TEXT("Reinforced Tyres"),
                            NSLOCTEXT("TruckUpgrades", "DescTyres4", "Much more grip and firmer braking in any weather."), 20000.f, 17, 1.5f, 1.18f);
        TruckUpgradeAddTier(Cat, T::Elite, TEXT("Industrial Tyres"),
                            NSLOCTEXT("TruckUpgrades", "DescTyres5", "The best grip and braking a truck can have."), 40000.f, 27, 1.75f, 1.25f);
    }
}

const FTruckUpgradeCategoryDefinition* UTruckUpgradeSettings::FindCategory(EUpgradeCategory Category) const
{
    return Categories.FindByPredicate([Category](const FTruckUpgradeCategoryDefinition& Def) { return Def.Category == Category; });
}

FText UTruckUpgradeSettings::GetCategoryDisplayName(EUpgradeCategory Category)
{
    switch (Category)
    {
    case EUpgradeCategory::Engine: return NSLOCTEXT("TruckUpgrades", "CategoryEngine", "Engine");
    case EUpgradeCategory::FuelTank: return NSLOCTEXT("TruckUpgrades", "CategoryFuelTank", "Fuel Tank");
    case EUpgradeCategory::CollectionSystem: return NSLOCTEXT("TruckUpgrades", "CategoryLoaderMotor", "Loader Motor");
    case EUpgradeCategory::StorageCapacity: return NSLOCTEXT("TruckUpgrades", "CategoryCapacity", "Garbage Capacity");
    case EUpgradeCategory::WasteHandling: return NSLOCTEXT("TruckUpgrades", "CategoryWasteHandling", "Waste Handling");
    case EUpgradeCategory::Efficiency: return NSLOCTEXT("TruckUpgrades", "CategoryEfficiency", "Efficiency");
    case EUpgradeCategory::AutoLoaderCount: return NSLOCTEXT("TruckUpgrades", "CategoryAutoLoaders", "Auto Loaders");
    case EUpgradeCategory::Suspension: return NSLOCTEXT("TruckUpgrades", "CategorySuspension", "Suspension");
    case EUpgradeCategory::Tyres: return NSLOCTEXT("TruckUpgrades", "CategoryTyres", "Tyres");
    default: return FText::GetEmpty();
    }
}

FText UTruckUpgradeSettings::GetBaseTierName(EUpgradeCategory Category)
{
    switch (Category)
    {
    case EUpgradeCategory::Engine: return NSLOCTEXT("TruckUpgrades", "BaseEngine", "Standard Engine");
    case EUpgradeCategory::FuelTank: return NSLOCTEXT("TruckUpgrades", "BaseFuelTank", "Standard Tank");
    case EUpgradeCategory::CollectionSystem: return NSLOCTEXT("TruckUpgrades", "BaseLoaderMotor", "Standard Loader Motor");
    case EUpgradeCategory::StorageCapacity: return NSLOCTEXT("TruckUpgrades", "BaseCapacity", "Standard Capacity");
    case EUpgradeCategory::WasteHandling: return NSLOCTEXT("TruckUpgrades", "BaseWasteHandling", "Standard (Kerbside Only)");
    case EUpgradeCategory::Efficiency: return NSLOCTEXT("TruckUpgrades", "BaseEfficiency", "Standard Efficiency");
    case EUpgradeCategory::AutoLoaderCount: return NSLOCTEXT("TruckUpgrades", "BaseAutoLoaders", "Single Auto Loader");
    case EUpgradeCategory::Suspension: return NSLOCTEXT("TruckUpgrades", "BaseSuspension", "Standard Suspension");
    case EUpgradeCategory::Tyres: return NSLOCTEXT("TruckUpgrades", "BaseTyres", "Standard Tyres");
    default: return FText::GetEmpty();
    }
}

FLinearColor UTruckUpgradeSettings::GetCategoryColor(EUpgradeCategory Category)
{
    switch (Category)
    {
    case EUpgradeCategory::Engine: return FLinearColor(0.9f, 0.35f, 0.2f, 1.f);
    case EUpgradeCategory::FuelTank: return FLinearColor(0.9f, 0.7f, 0.15f, 1.f);
    case EUpgradeCategory::CollectionSystem: return FLinearColor(0.25f, 0.65f, 0.9f, 1.f);
    case EUpgradeCategory::StorageCapacity: return FLinearColor(0.55f, 0.4f, 0.85f, 1.f);
    case EUpgradeCategory::WasteHandling: return FLinearColor(0.3f, 0.75f, 0.4f, 1.f);
    case EUpgradeCategory::Efficiency: return FLinearColor(0.2f, 0.8f, 0.7f, 1.f);
    case EUpgradeCategory::AutoLoaderCount: return FLinearColor(0.85f, 0.55f, 0.2f, 1.f);
    case EUpgradeCategory::Suspension: return FLinearColor(0.3f, 0.45f, 0.75f, 1.f);
    case EUpgradeCategory::Tyres: return FLinearColor(0.6f, 0.55f, 0.48f, 1.f);
    default: return FLinearColor(0.6f, 0.6f, 0.6f, 1.f);
    }
}
