/*
 * Guards the fleet records that saves and settings depend on: vehicles, trailers, yards, upgrades
 * and damage. Enum order and field layout are written out in full, so an accidental rename or
 * reordering fails here before it can upset stored data. Defaults are checked next, with
 * transforms handled by a local helper, and then the clamping of damage values. The round trips at
 * the end use a vehicle and an upgrade category filled with maps, transforms, cargo and asset
 * paths.
 */
#include "Kelpmoor/Types/FleetRecords.h"
#include "Types/RecordLayout.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

namespace {
// Compares exactly, without tolerance, which suits defaults that were never calculated. It would
// turn down a transform with rounding error, and also a rotation with W = -1, though that turns
// nothing either.
bool IsIdentity(const FTransform& T)
{
    const FQuat R = T.GetRotation();
    const FVector L = T.GetLocation();
    const FVector S = T.GetScale3D();
    return R.X == 0.0 && R.Y == 0.0 && R.Z == 0.0 && R.W == 1.0 && L.X == 0.0 && L.Y == 0.0 && L.Z == 0.0 &&
           S.X == 1.0 && S.Y == 1.0 && S.Z == 1.0;
}
} // namespace

TEST(FleetRecords, VehicleTypesKeepTheirSavedOrder)
{
    const UEnum* Enum = StaticEnum<EVehicleType>();
    // Values run from 0 to 24, so a type inserted in the middle shifts all later ones. The three
    // spot checks at 6, 14 and 24 show roughly where such a shift began.
    ASSERT_EQ(Enum->NumEnums(), 25);
    EXPECT_EQ(Enum->GetNameStringByValue(6), FString(TEXT("SorvoTruck")));
    EXPECT_EQ(Enum->GetNameStringByValue(14), FString(TEXT("LargeContainerHauler")));
    EXPECT_EQ(Enum->GetNameStringByValue(24), FString(TEXT("SnowPlough")));
    EXPECT_EQ(StaticEnum<EUpgradeCategory>()->NumEnums(), 9);
    EXPECT_EQ(StaticEnum<EUpgradeTier>()->GetNameStringByValue(4), FString(TEXT("Elite")));

    // The position in the list is the number: SorvoTruck is seventh and so has value 6. New types
    // belong after SnowPlough, and this list and the count above must then grow with them.
    ExpectEnumNames<EVehicleType>(
        {"StarterCollectionTruck", "MediumRecyclingTruck", "RoadSweeper", "HazardousWasteVehicle",
         "HeavyIndustrialHauler", "RetiredContainerHaulageTruck", "SorvoTruck", "ElectricVan", "ElectricSorvoTruck",
         "ElectricHauler", "ElectricSweeper", "ScrapyardCrane", "FrontLoader", "SmallContainerHauler",
         "LargeContainerHauler", "ScrapVan", "FoodCaddyVan", "WEEEVan", "KerbsideSortVan", "GardenTimberTruck",
         "RefuseFoodPodTruck", "CommercialRecyclingLoader", "CageTipper", "Gritter", "SnowPlough"});
    ExpectEnumNames<EVehicleStatus>({"Active", "Stored", "Deployed"});
    ExpectEnumNames<ETrailerType>({"HeavyIndustrial"});
    ExpectEnumNames<ETruckYardTier>({"SmallYard", "ExpandedYard", "IndustrialYard", "LogisticsDepot"});
    ExpectEnumNames<EUpgradeCategory>({"Engine", "FuelTank", "CollectionSystem", "StorageCapacity", "WasteHandling",
                                       "Efficiency", "AutoLoaderCount", "Suspension", "Tyres"});
    ExpectEnumNames<EUpgradeTier>({"Standard", "Improved", "Professional", "Industrial", "Elite"});
}

// Saves and settings read fields by name in this order.
TEST(FleetRecords, FieldsInDeclaredOrderWithTheirKinds)
{
    // Short names keep the tables below readable. Each layout call uses one kind for its whole
    // record: E for the definitions and the damage state, R for vehicle, trailer and the
    // calculated summaries.
    constexpr EPropertyKind E = EPropertyKind::Editable, R = EPropertyKind::ReadOnly;
    // Adding, renaming or moving a field in the record means changing this list as well. Before a
    // rename, consider data already saved under the old name, since fields are read by name.
    ExpectLayout<FFleetVehicleData>(
        R, {"VehicleId",         "VehicleName",      "VehicleType",         "CurrentFuel",
            "MaxFuel",           "CurrentCondition", "MaxCondition",        "UpgradeTierByCategory",
            "PurchasePrice",     "CurrentValue",     "TotalEarnings",       "TotalOperatingCosts",
            "LastUsedDay",       "Status",           "OwningYardId",        "ParkingSlotIndex",
            "Damage",            "bParkedAtMechanic", "LeftAtTransform",    "LeftAtMapName",
            "PremiumVariantId",  "CargoLoads",       "LastDrivenTransform", "LastDrivenMapName"});
    ExpectLayout<FFleetTrailerData>(R, {"TrailerId", "TrailerType", "PurchasePrice", "AttachedVehicleId"});
    ExpectLayout<FTruckYardTierDefinition>(E, {"Tier", "VehicleCapacity", "bHasWorkshop", "bHasFuelDepot",
                                               "bHasServicing", "ExpansionCost", "RequiredLevel"});
    ExpectLayout<FTruckUpgradeTierDefinition>(
        E, {"Tier", "TierName", "Description", "Cost", "RequiredLevel", "RequiredReputation", "RequiredFeature",
            "bRequiresPrerequisite", "PrerequisiteCategory", "PrerequisiteMinTierIndex", "PrimaryValue",
            "SecondaryValue", "FuelConsumptionMultiplier", "SpecializedWasteTypeCapacities", "Icon"});
    ExpectLayout<FTruckUpgradeCategoryDefinition>(E, {"Category", "Tiers"});
    ExpectLayout<FVehicleDamageState>(E, {"Minor", "Moderate", "Major", "ImpactSide"});
    ExpectLayout<FVehicleRepairCost>(R, {"Minor", "Moderate", "Major", "Total"});
    ExpectLayout<FVehicleStatsSummary>(R, {"CurrentFuel", "MaxFuel", "MaxGrossVehicleWeightKg", "CurrentGrossWeightKg"});
}

TEST(FleetRecords, DefaultsThatDifferFromZero)
{
    const FFleetVehicleData Vehicle;
    EXPECT_FALSE(Vehicle.VehicleId.IsValid());
    EXPECT_TRUE(Vehicle.VehicleName.IsEmpty());
    // Both stored positions start as the identity, with scale 1 and not 0. An all-zero transform
    // would flatten whatever it was applied to.
    EXPECT_TRUE(IsIdentity(Vehicle.LeftAtTransform));
    EXPECT_TRUE(IsIdentity(Vehicle.LastDrivenTransform));
    // The parking slot starts at -1, which can't be mistaken for the first slot, 0. Condition
    // starts at its maximum, 100 of 100, so a new vehicle isn't born worn.
    ExpectDefaults<FFleetVehicleData>({{"VehicleType", "StarterCollectionTruck"},
                                       {"CurrentCondition", 100},
                                       {"MaxCondition", 100},
                                       {"Status", "Stored"},
                                       {"ParkingSlotIndex", -1},
                                       {"bParkedAtMechanic", false}});

    ExpectDefaults<FTruckYardTierDefinition>({{"Tier", "SmallYard"}, {"VehicleCapacity", 3}, {"RequiredLevel", 1}});
    // The two values and the fuel multiplier start at 1, so multiplying by a tier that nobody has
    // filled in changes nothing.
    ExpectDefaults<FTruckUpgradeTierDefinition>({{"Tier", "Standard"},
                                                 {"Cost", 1000},
                                                 {"RequiredLevel", 1},
                                                 {"PrerequisiteCategory", "Engine"},
                                                 {"PrimaryValue", 1},
                                                 {"SecondaryValue", 1},
                                                 {"FuelConsumptionMultiplier", 1}});
    ExpectDefaults<FFleetTrailerData>({{"TrailerType", "HeavyIndustrial"}});
}

TEST(FleetRecords, StoredDamageIsClampedToItsRanges)
{
    struct FCase
    {
        FVehicleDamageState In;
        FVehicleDamageState Out;
    };
    // The four numbers are Minor, Moderate, Major and ImpactSide. The first three are held to 0 to
    // 1, the side to -1 to 1. In the second row -0.1 becomes 0, 1.5 and 7 become 1, and -4 becomes
    // -1. The first row shows that values in range, a negative side included, are left alone.
    const FCase Cases[] = {
        {{0.2f, 0.5f, 0.9f, -0.3f}, {0.2f, 0.5f, 0.9f, -0.3f}},
        {{-0.1f, 1.5f, 7.f, -4.f}, {0.f, 1.f, 1.f, -1.f}},
        {{0.f, 0.f, 1.f, 2.f}, {0.f, 0.f, 1.f, 1.f}},
    };
    for (const FCase& Case : Cases)
    {
        // Clamped hands back a new state and leaves the one it is called on as it was; the cases
        // are const, so it couldn't alter them. On failure the result is printed as JSON to show
        // which of the four values is off.
        const FVehicleDamageState Got = Case.In.Clamped();
        EXPECT_TRUE(FRecordArchive::Equals(FVehicleDamageState::StaticStruct(), &Got, &Case.Out))
            << FRecordArchive::ToJson(FVehicleDamageState::StaticStruct(), &Got).dump();
    }
}

TEST(FleetRecords, RoundTripThroughTheArchive)
{
    ExpectDefaultsRoundTrip<FVehicleDamageState, FFleetVehicleData, FFleetTrailerData, FTruckYardTierDefinition,
                            FTruckUpgradeTierDefinition, FTruckUpgradeCategoryDefinition, FVehicleRepairCost,
                            FVehicleStatsSummary>();

    FFleetVehicleData Vehicle;
    Vehicle.VehicleId = FGuid(10, 20, 30, 40);
    Vehicle.VehicleName = TEXT("Old Bessie");
    Vehicle.VehicleType = EVehicleType::ElectricSweeper;
    // Added against the enum's order, Tyres (8) before Engine (0), so the round trip can't succeed
    // merely because keys arrive sorted.
    Vehicle.UpgradeTierByCategory.Add(EUpgradeCategory::Tyres, 2);
    Vehicle.UpgradeTierByCategory.Add(EUpgradeCategory::Engine, 1);
    Vehicle.Status = EVehicleStatus::Deployed;
    Vehicle.Damage.Major = 0.75f;
    // Location and scale are changed while rotation stays at its default, so the transform has
    // changed and unchanged parts to bring back. The negative and fractional coordinates cover
    // sign and decimals.
    Vehicle.LeftAtTransform.SetLocation(FVector(100.0, -250.0, 12.5));
    Vehicle.LeftAtTransform.SetScale3D(FVector(2.0, 2.0, 2.0));
    Vehicle.PremiumVariantId = FName(TEXT("GoldSorvo"));
    FWasteCargoLoad Load;
    Load.WasteType = EWasteType::Glass;
    Load.WeightKg = 420.f;
    Load.ContaminatedWeightKg = 12.f;
    // The load is copied into the vehicle, which makes it a record inside a list inside a record
    // when the vehicle is archived.
    Vehicle.CargoLoads.Add(Load);
    ExpectSampleRoundTrips(Vehicle);

    FTruckUpgradeCategoryDefinition Category;
    Category.Category = EUpgradeCategory::StorageCapacity;
    // Refers to the element inside Tiers, so the fields set below land in the category itself.
    // Adding another tier while this reference is in use could leave it dangling.
    FTruckUpgradeTierDefinition& Tier = Category.Tiers.AddDefaulted_GetRef();
    Tier.Tier = EUpgradeTier::Professional;
    Tier.Description = FText::FromString(TEXT("Bigger hopper"));
    Tier.RequiredFeature = FName(TEXT("Recycling"));
    Tier.SpecializedWasteTypeCapacities.Add({EWasteType::Plastic, 350.f});
    // The icon is held as a path, so the test needs no texture to be loaded, and it is the path
    // that has to survive the archive.
    Tier.Icon = TSoftObjectPtr<UTexture2D>(FSoftObjectPath(TEXT("/Game/UI/Icons/T_Hopper.T_Hopper")));
    ExpectSampleRoundTrips(Category);
}
