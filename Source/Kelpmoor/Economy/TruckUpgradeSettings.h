#pragma once
// The catalogue of truck upgrades: nine categories, each an ordered list of tiers bought one after
// another, with the texts and colours the upgrade screens show for them.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/Types/FleetRecords.h"

class UTruckUpgradeSettings : public UDeveloperSettings
{
    KP_CLASS(UTruckUpgradeSettings, UDeveloperSettings)

public:
    UTruckUpgradeSettings();

    // One entry per category in enumeration order; the base equipment is not an entry (tier index -1).
    TArray<FTruckUpgradeCategoryDefinition> Categories;
    // Share of a tier's cost refunded when it is sold.
    float SellRefundFraction = 0.5f;

    // The first definition of Category, or null when the catalogue has none.
    const FTruckUpgradeCategoryDefinition* FindCategory(EUpgradeCategory Category) const;

    // Empty text for a value outside the enumeration.
    static FText GetCategoryDisplayName(EUpgradeCategory Category);
    static FText GetBaseTierName(EUpgradeCategory Category);
    // Grey 0.6 for a value outside the enumeration.
    static FLinearColor GetCategoryColor(EUpgradeCategory Category);
};
