/*
 * Checks the defaults of the vehicle damage settings and how a content asset is layered over them.
 * One test turns the class default object into JSON and compares it with a table of expected
 * values, choosing the comparison by JSON type. The other writes a small asset into a temporary
 * content folder, loads it by its game path and reads the fields directly. Both reach the defaults
 * through the same class default object, so the second can also show that loading an asset leaves
 * that shared object as it was.
 */
#include "Engine/Core/FileHelper.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/ContentLoaders.h"
#include "Kelpmoor/Vehicle/VehicleDamageSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
using FJson = nlohmann::ordered_json;

// Returns the one instance shared by the whole process, const so that no test can alter what later
// tests read.
const UVehicleDamageSettings* Defaults()
{
    return UVehicleDamageSettings::StaticClass()->GetDefaultObject<UVehicleDamageSettings>();
}

// Defaults as the archive writes them; the pairs and triples are the easy ones to get crossed.
TEST(VehicleDamageSettings, ClassDefaults)
{
    const FJson Written = FRecordArchive::ToJson(Defaults());
    // Numbers may be written here as 15 or 0.7 whatever the field's own numeric type, because the
    // loop below compares them as doubles.
    const std::pair<const char*, FJson> Cases[] = {
        {"bDamageEnabled", true},
        {"MinorThresholdKmh", 15},
        {"ModerateThresholdKmh", 28},
        {"MajorThresholdKmh", 45},
        {"MaxImpactSpeedKmh", 85},
        {"GroundNormalZThreshold", 0.7},
        {"IgnoreDamageTag", "IgnoreVehicleDamage"},
        {"SteeringTurnRateMultiplierAtFull", 0.3},
        {"SteeringResponseMultiplierAtFull", 0.55},
        {"SteeringDeadSpotIntervalAtStart", 9},
        {"SteeringDeadSpotIntervalAtFull", 2.5},
        {"SteeringLockIntervalAtStart", 14},
        {"SteeringLockIntervalAtFull", 4},
        {"SteeringLockAmountAtStart", 0.35},
        {"SteeringLockBlendAtFull", 0.95},
        {"TopSpeedMultiplierAtFull", 0.25},
        {"EnginePowerMultiplierAtFull", 0.15},
        {"HeavyEngineDamage", 0.5},
        {"HeavyEngineTopSpeedMph", 15},
        {"CriticalEngineDamage", 0.8},
        {"CriticalEngineTopSpeedMph", 5},
        {"SputterDurationAtStart", 0.25},
        {"SmokeStartMajorDamage", 0.05},
        {"EngineSmokeSystem", ""},
        {"EngineSmokeOffset", FJson::parse(R"({"X":150.0,"Y":0.0,"Z":120.0})")},
        {"RoadsideRepairCostMultiplier", 2.5},
        {"RoadsideRepairCallOutFee", 250},
        {"RecoveryPromptModerateDamage", 0.6},
        {"RecoveryPromptDelaySeconds", 0.75},
        {"FadeOutSeconds", 0.7},
        {"HoldBlackSeconds", 0.5},
        {"FadeInSeconds", 0.9},
        {"RescueVehicleType", "StarterCollectionTruck"},
        {"FineMinorSpeedKmh", 5},
        {"FineModerateSpeedKmh", 25},
        {"FineMajorSpeedKmh", 50},
        {"LamppostFines", FJson::parse(R"({"Minor":25.0,"Moderate":75.0,"Major":200.0})")},
        {"CarFines", FJson::parse(R"({"Minor":150.0,"Moderate":500.0,"Major":1200.0})")},
        {"BuildingFines", FJson::parse(R"({"Minor":500.0,"Moderate":2000.0,"Major":5000.0})")},
        {"StreetPropFines", FJson::parse(R"({"Minor":10.0,"Moderate":25.0,"Major":60.0})")},
        {"StreetPropMinFineSpeedKmh", 15},
        {"LamppostMeshPathKeywords", FJson::array({"/Game/Meshes/Lamppost/"})},
        {"CarMeshPathKeywords", FJson::array({"/Game/Meshes/Cars/", "/Game/Meshes/Cars2/"})},
        {"BuildingMeshPathKeywords", FJson::array({"/Game/Meshes/Houses/"})},
        {"FineCategoryNoneTag", "NoFine"},
    };
    for (const auto& [Field, Expected] : Cases)
    {
        SCOPED_TRACE(Field);
        // This has to stop the test: indexing a const JSON object with a key it lacks is undefined
        // behaviour.
        ASSERT_TRUE(Written.contains(Field));
        const FJson& Actual = Written[Field];
        // A single-precision 0.7 widens to about 0.69999999, so numbers need a tolerance, and so
        // do the numbers inside objects. Booleans, strings and arrays fall through to exact
        // equality, where the order of array entries counts.
        if (Expected.is_number())
            EXPECT_NEAR(Actual.get<double>(), Expected.get<double>(), 1e-5);
        else if (Expected.is_object())
            for (const auto& [Key, Value] : Expected.items())
                EXPECT_NEAR(Actual.at(Key).get<double>(), Value.get<double>(), 1e-5) << Key;
        else
            EXPECT_EQ(Actual, Expected);
    }
    EXPECT_EQ(Defaults()->RecoveryPromptWidgetClass.GetRaw(), nullptr);
    EXPECT_EQ(Defaults()->RepairWidgetClass.GetRaw(), nullptr);
}

// A shipped asset changes what it names, down to one rate of one fine, and keeps the rest.
TEST(VehicleDamageSettings, AssetOverridesOnlyWhatItNames)
{
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path Dir =
        std::filesystem::temp_directory_path() / ("kp-damage-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir / "Data");
    // The override is static state, so it must be in place before the load and cleared after it,
    // or later tests would look for content here.
    FContentManager::SetContentDirOverride(FString(Dir.string().c_str()));
    FContentManager::EnsureRegistered();
    ASSERT_TRUE(FFileHelper::SaveStringToFile(
        FString(R"({ "Class": "/Script/Kelpmoor.VehicleDamageSettings",
                     "Properties": { "RecoveryFee": 650, "CarFines": { "Major": 2000 },
                                     "RescueVehicleType": "SorvoTruck" } })"),
        *FString((Dir / "Data" / "DA_VehicleDamageSettings.asset.json").string().c_str())));

    const UVehicleDamageSettings* Asset = LoadObject<UVehicleDamageSettings>(
        nullptr, TEXT("/Game/Data/DA_VehicleDamageSettings.DA_VehicleDamageSettings"), nullptr, LOAD_Quiet);
    // Cleanup comes before the checks because a failed ASSERT returns at once. The loaded object
    // no longer needs its file.
    FContentManager::SetContentDirOverride(FString());
    std::filesystem::remove_all(Dir);

    ASSERT_NE(Asset, nullptr);
    EXPECT_FLOAT_EQ(Asset->RecoveryFee, 650.f);
    // Major comes from the asset while Minor keeps its default of 150, so the struct is merged
    // field by field, not replaced whole.
    EXPECT_FLOAT_EQ(Asset->CarFines.Major, 2000.f);
    EXPECT_FLOAT_EQ(Asset->CarFines.Minor, 150.f);
    EXPECT_EQ(Asset->RescueVehicleType, EVehicleType::SorvoTruck);
    EXPECT_EQ(Asset->CarMeshPathKeywords.Num(), 2);
    EXPECT_FLOAT_EQ(Defaults()->RecoveryFee, 500.f);
}
} // namespace
