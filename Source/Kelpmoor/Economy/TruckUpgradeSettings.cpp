/*
 * Holds the upgrade catalogue that the truck component buys from, together with the names and
 * colours for presenting it. The constructor fills Categories from a data table, and callers reach
 * the result through the class's default object, so all vehicles share one catalogue. Tiers can
 * change in the data alone, but the names and colours are switches over EUpgradeCategory, so a new
 * category needs a case in each of them.
 */
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"

#include "Engine/Framework/SettingsTable.h"

KP_BEGIN_CLASS(UTruckUpgradeSettings)
KP_PROPERTY(Categories, Editable)
KP_PROPERTY(SellRefundFraction, Editable)
KP_END_CLASS()

namespace
{
// Ties the table name to a callback that asks for the default object, whose constructor does the
// reading. The name must match the one passed to Read there.
const FSettingsTable::FRegistrar GTruckUpgradesTable(TEXT("DT_TruckUpgrades"),
                                   [] { GetDefault<UTruckUpgradeSettings>(); });
} // namespace

UTruckUpgradeSettings::UTruckUpgradeSettings()
{
    // The upgrade categories and their tiers live in Content/Data (DT_TruckUpgrades).
    Categories = FSettingsTable::Read<FTruckUpgradeCategoryDefinition>(TEXT("DT_TruckUpgrades"), "Category");
}

// Returns the first entry for the category, so a second one with the same category would never be
// found, and null when the table has none. The pointer leads into Categories and stays valid only
// while that array isn't changed.
const FTruckUpgradeCategoryDefinition* UTruckUpgradeSettings::FindCategory(EUpgradeCategory Category) const
{
    return Categories.FindByPredicate([Category](const FTruckUpgradeCategoryDefinition& Def) { return Def.Category == Category; });
}

// The second argument is the key translations are looked up by, and the third is the source text.
// Some wording differs from the enum name, such as "Loader Motor" for CollectionSystem, so
// changing a key rather than the text would lose its translations.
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

// Names the equipment at tier index -1, which has no entry in the catalogue to take a TierName
// from. An unlisted category gives empty text.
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

// The components are linear red, green, blue and alpha, not sRGB values, so a colour picked on
// screen has to be converted first. A category without a case gets neutral grey.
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
