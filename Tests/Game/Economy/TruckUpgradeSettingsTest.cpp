/*
 * Checks the upgrade catalogue held by the class default object of UTruckUpgradeSettings, so no
 * world is opened. The first test pins its shape: which category sits at which index and how many
 * tiers it has. The second reads chosen tiers through a small lookup helper and compares their
 * values, and the last covers the text, colour and category lookups for an unknown category.
 */
#include <gtest/gtest.h>

#include "Kelpmoor/Economy/TruckUpgradeSettings.h"

namespace
{
// Looks a tier up by category and zero-based index. The category must be configured and the index
// below its tier count. The result refers into the default object's own array.
const FTruckUpgradeTierDefinition& TruckUpgradeSettingsTier(EUpgradeCategory Category, int32 Index)
{
    const FTruckUpgradeCategoryDefinition* Def = GetDefault<UTruckUpgradeSettings>()->FindCategory(Category);
    EXPECT_NE(Def, nullptr);
    return Def->Tiers[Index];
}
} // namespace

TEST(TruckUpgradeSettingsTest, CatalogueHoldsNineCategoriesInOrderWithTheirTierCounts)
{
    const UTruckUpgradeSettings* S = GetDefault<UTruckUpgradeSettings>();
    EXPECT_FLOAT_EQ(S->SellRefundFraction, 0.5f);
    // Indexed by the numeric value of the category, so a new or moved category means changing this
    // list, the 9 and the loop together.
    const int32 Counts[] = {4, 3, 4, 4, 3, 2, 4, 4, 4};
    // Stops the test when the count is off, since the loop below indexes nine entries.
    ASSERT_EQ(S->Categories.Num(), 9);
    for (int32 I = 0; I < 9; ++I)
    {
        EXPECT_EQ(S->Categories[I].Category, static_cast<EUpgradeCategory>(I));
        EXPECT_EQ(S->Categories[I].Tiers.Num(), Counts[I]) << I;
        for (const FTruckUpgradeTierDefinition& Tier : S->Categories[I].Tiers)
        {
            EXPECT_FALSE(Tier.Description.IsEmpty()) << *Tier.TierName;
        }
    }
}

TEST(TruckUpgradeSettingsTest, TiersCarryTheirPricesRequirementsAndValues)
{
    using C = EUpgradeCategory;
    const FTruckUpgradeTierDefinition& Engine = TruckUpgradeSettingsTier(C::Engine, 1);
    EXPECT_EQ(Engine.TierName, TEXT("Performance Engine"));
    EXPECT_EQ(Engine.Tier, EUpgradeTier::Professional);
    EXPECT_FLOAT_EQ(Engine.Cost, 10000.f);
    EXPECT_EQ(Engine.RequiredLevel, 8);
    EXPECT_FLOAT_EQ(Engine.PrimaryValue, 1.2f);
    EXPECT_FLOAT_EQ(Engine.SecondaryValue, 1.05f);
    EXPECT_FLOAT_EQ(Engine.FuelConsumptionMultiplier, 1.1f);
    // A minimum index of 0 is a real requirement here, so the flag has to be checked as well as
    // the number.
    EXPECT_TRUE(Engine.bRequiresPrerequisite);
    EXPECT_EQ(Engine.PrerequisiteCategory, C::StorageCapacity);
    EXPECT_EQ(Engine.PrerequisiteMinTierIndex, 0);

    const FTruckUpgradeTierDefinition& Hopper = TruckUpgradeSettingsTier(C::StorageCapacity, 2);
    EXPECT_EQ(Hopper.TierName, TEXT("Heavy Hauler Hopper"));
    EXPECT_EQ(Hopper.PrerequisiteCategory, C::Suspension);
    EXPECT_EQ(Hopper.PrerequisiteMinTierIndex, 1);
    // The tier below has no prerequisite, so the requirement belongs to single tiers and not to
    // the whole category.
    EXPECT_FALSE(TruckUpgradeSettingsTier(C::StorageCapacity, 1).bRequiresPrerequisite);

    const FTruckUpgradeTierDefinition& Penta = TruckUpgradeSettingsTier(C::AutoLoaderCount, 3);
    EXPECT_EQ(Penta.PrerequisiteCategory, C::CollectionSystem);
    EXPECT_EQ(Penta.PrerequisiteMinTierIndex, 2);
    EXPECT_FLOAT_EQ(TruckUpgradeSettingsTier(C::FuelTank, 2).PrimaryValue, 150.f);
    EXPECT_FLOAT_EQ(TruckUpgradeSettingsTier(C::Efficiency, 1).PrimaryValue, 0.78f);
    EXPECT_EQ(TruckUpgradeSettingsTier(C::Tyres, 3).RequiredLevel, 27);

    // The handling configurations build on each other: 6, then 9, then 10 streams of 100 kg.
    const FTruckUpgradeTierDefinition& Radioactive = TruckUpgradeSettingsTier(C::WasteHandling, 2);
    EXPECT_EQ(Radioactive.Tier, EUpgradeTier::Elite);
    EXPECT_EQ(Radioactive.RequiredFeature, FName(TEXT("Ops.RadioactiveContracts")));
    EXPECT_FLOAT_EQ(Radioactive.RequiredReputation, 300.f);
    EXPECT_EQ(TruckUpgradeSettingsTier(C::WasteHandling, 0).SpecializedWasteTypeCapacities.Num(), 6);
    EXPECT_EQ(TruckUpgradeSettingsTier(C::WasteHandling, 1).SpecializedWasteTypeCapacities.Num(), 9);
    // Asserted rather than expected because Last() below needs an entry to read.
    ASSERT_EQ(Radioactive.SpecializedWasteTypeCapacities.Num(), 10);
    EXPECT_EQ(Radioactive.SpecializedWasteTypeCapacities.Last().WasteType, EWasteType::RadioactiveWaste);
    EXPECT_FLOAT_EQ(Radioactive.SpecializedWasteTypeCapacities.Last().CapacityKg, 100.f);
}

TEST(TruckUpgradeSettingsTest, CategoryTextsAndColoursFallBackOutsideTheEnumeration)
{
    EXPECT_EQ(UTruckUpgradeSettings::GetCategoryDisplayName(EUpgradeCategory::CollectionSystem).ToString(), TEXT("Loader Motor"));
    EXPECT_EQ(UTruckUpgradeSettings::GetBaseTierName(EUpgradeCategory::WasteHandling).ToString(), TEXT("Standard (Kerbside Only)"));
    const FLinearColor Tyres = UTruckUpgradeSettings::GetCategoryColor(EUpgradeCategory::Tyres);
    EXPECT_FLOAT_EQ(Tyres.R, 0.6f);
    // Tyres shares its red of 0.6 with the fallback grey below, so blue at 0.48 is what tells the
    // two apart.
    EXPECT_FLOAT_EQ(Tyres.B, 0.48f);

    // 42 lies past the nine values 0 to 8, so no category matches.
    const EUpgradeCategory Bad = static_cast<EUpgradeCategory>(42);
    EXPECT_TRUE(UTruckUpgradeSettings::GetCategoryDisplayName(Bad).IsEmpty());
    EXPECT_TRUE(UTruckUpgradeSettings::GetBaseTierName(Bad).IsEmpty());
    const FLinearColor Grey = UTruckUpgradeSettings::GetCategoryColor(Bad);
    EXPECT_FLOAT_EQ(Grey.R, 0.6f);
    EXPECT_FLOAT_EQ(Grey.G, 0.6f);
    EXPECT_FLOAT_EQ(Grey.B, 0.6f);
    EXPECT_FLOAT_EQ(Grey.A, 1.f);
    EXPECT_EQ(GetDefault<UTruckUpgradeSettings>()->FindCategory(Bad), nullptr);
}
