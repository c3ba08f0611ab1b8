// The game's settings tables in Content/Data: every file reads clean and names only content that is
// there, the rows hold the game's documented defaults, and the real game starts past a broken table.
#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/DataAsset.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/Class.h"
#include "Game/ServicesTestSaves.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/StaticMesh.h"
#include "Kelpmoor/Collection/BinMeshSettings.h"
#include "Kelpmoor/Collection/WasteItemMeshSettings.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Jobs/ContractSettings.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Support/GameProcess.h"
#include "Support/PrintFString.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
using FJson = nlohmann::ordered_json;

// The element of a settings class default's array property whose KeyField reads as Key.
const void* FindDefaultRow(const TCHAR* ClassName, const TCHAR* ArrayName, const TCHAR* KeyField, const TCHAR* Key,
                           const UScriptStruct** OutStruct)
{
    // Classes are looked up by their reflected name, without the U that the C++ type carries:
    // URegionSettings is "RegionSettings" in the cases below. An unknown name gives nullptr, which
    // the caller reports as a missing row, so a wrong class name in a case fails rather than
    // crashes.
    UClass* Class = UClass::FindClass(ClassName);
    if (!Class)
        return nullptr;
    // The property has to be an array whose elements are structs, because the search goes on to
    // look for a named field inside an element. A list of plain values, such as the
    // JunctionMeshKeywords strings, has no element struct and ends in nullptr here. Lists like
    // that are compared whole in MapsHoldTheDocumentedDefaults.
    const FProperty* Array = Class->FindPropertyByName(FName(ArrayName));
    if (!Array || Array->GetTypeId() != EPropType::Array || !Array->GetType()->Inner->Struct)
        return nullptr;
    // Type describes the array as a whole and Type->Inner describes one element. Num and At below
    // work on the array's raw memory through Type, so this function needs no C++ header for the
    // settings class it reads.
    const FPropType* Type = Array->GetType();
    const UScriptStruct* Struct = Type->Inner->Struct;
    const FProperty* KeyProp = Struct->FindPropertyByName(FName(KeyField));
    // The rows are read from the class default object, which is where the game's settings live,
    // and not from the JSON file. A row found here has therefore been through the loading of the
    // table. The cast gives the reflection calls a plain void*; nothing is written through it.
    void* Value = const_cast<void*>(Array->ContainerPtrToValuePtr(Class->GetDefaultObject()));
    // KeyProp is part of the loop condition, so a misspelt key field runs the loop zero times and
    // falls through to nullptr. An empty array ends the same way.
    for (int32 I = 0; KeyProp && I < Type->Num(Value); ++I)
    {
        // Row points into the default object's own array. The caller doesn't own it and may use it
        // just as long as that array is not changed.
        const void* Row = Type->At(Value, I);
        // Turning the key into JSON lets one text comparison serve different key types: a card's
        // id "BiggerBin", a milestone "IndustrialEmpire" or a mesh path like
        // "/Game/Meshes/Scrapyard/SM_Scrap_FlatCar.SM_Scrap_FlatCar". A key that does not come out
        // as a JSON string, a number for instance, is passed over and can't be matched.
        const FJson KeyJson = FRecordArchive::ValueToJson(KeyProp->GetType(), KeyProp->ContainerPtrToValuePtr(Row));
        if (KeyJson.is_string() && FString(KeyJson.get<std::string>().c_str()) == Key)
        {
            *OutStruct = Struct;
            // The first match ends the search, so with two rows under one key the later one is not
            // looked at. OutStruct is written on this path alone; on every nullptr return it keeps
            // what the caller put there, which is why the caller tests the row before it touches
            // the struct.
            return Row;
        }
    }
    // Reached when the key field does not exist, the array is empty or no row carries the key. The
    // caller can't tell these apart and just reports the row as missing.
    return nullptr;
}

// Number of elements in a settings class default's array property, or -1 when the class or the
// property is not found. Using -1 keeps a wrong name apart from a table that loaded with no rows,
// which gives 0.
int32 DefaultRowCount(const TCHAR* ClassName, const TCHAR* ArrayName)
{
    UClass* Class = UClass::FindClass(ClassName);
    // Unlike FindDefaultRow, this does not ask for struct elements, so lists of plain values can
    // be counted as well as rows. The property named has to be an array, since its type's Num is
    // applied to the memory straight away.
    const FProperty* Array = Class ? Class->FindPropertyByName(FName(ArrayName)) : nullptr;
    return Array ? Array->GetType()->Num(Array->ContainerPtrToValuePtr(Class->GetDefaultObject())) : -1;
}

// Every table and data asset under Content/Data: a settings table reads without a problem, a data table
// and a data asset load, and whatever content their rows name is there.
TEST(SettingsTables, EveryDataFileReadsCleanAndNamesOnlyContentThatIsThere)
{
    // CheckAll does two jobs here: it returns the problems it found in the settings tables, and it
    // fills Registered with the tables' names. The file loop needs those names to tell a table
    // that has been checked already from one it must load itself.
    TArray<FString> Registered;
    const TArray<FString> Problems = FSettingsTable::CheckAll(&Registered);
    // ADD_FAILURE marks the test as failed but goes on, so one run lists all the problems and not
    // just the first.
    for (const FString& Problem : Problems)
        ADD_FAILURE() << *Problem;

    // Collects what gets logged while the other tables and assets load. The sink goes in after
    // CheckAll has returned, so what CheckAll finds reaches the test through its return value and
    // not through this list.
    TArray<FString> Warnings;
    const FLogSinkHandle Sink = FLogSinks::Add([&Warnings](const FLogLine& Line) {
        // The levels are ordered by number with the graver ones lower, so this keeps warnings
        // together with errors and drops the ordinary chatter.
        if (Line.Verbosity <= ELogVerbosity::Warning)
            Warnings.Add(Line.Message);
    });
    // The folder name is joined with a plain +, so the content folder has to end in a slash
    // already. The slash at the end of DataDir matters too: the file paths are cut by its length,
    // and without it each relative name would begin with a slash and the package path would hold
    // two in a row.
    const FString DataDir = FContentManager::GetContentDir() + TEXT("Data/");
    TArray<FString> Files;
    // The pattern takes in every .json file below the folder, not just the two known suffixes. A
    // file with a wrong or mistyped suffix is therefore found and fails the assertion in the loop,
    // where a narrower pattern would have passed it by unnoticed.
    IFileManager::Get().FindFilesRecursive(Files, *DataDir, TEXT("*.json"), true, false, false);
    // Counts the files that belong to a registered settings table, to be compared with the number
    // of registered names after the loop.
    int32 Settings = 0;
    for (const FString& File : Files)
    {
        // Cuts the folder off the front, which relies on the search returning paths that begin
        // with DataDir exactly as it was passed in. What is left, for example
        // "DT_Cards.table.json", serves both for the package path and for the failure messages.
        const FString Relative = File.RightChop(DataDir.Len());
        const bool bTable = Relative.EndsWith(TEXT(".table.json"));
        // Fatal on purpose: the next step cuts a fixed number of characters from the end, which
        // gives a meaningless package name for a file with some other suffix.
        ASSERT_TRUE(bTable || Relative.EndsWith(TEXT(".asset.json")))
            << *Relative << " is neither a table nor an asset";
        // The suffixes ".table.json" and ".asset.json" are both 11 characters long, so one cut
        // serves for both. "DT_Cards.table.json" has 19 characters; the first 8 remain and the
        // package is "/Game/Data/DT_Cards". A third kind of file with a suffix of another length
        // would need its own cut.
        const FString Package = TEXT("/Game/Data/") + Relative.LeftChop(11);
        const FString Name = FContentManager::GetAssetName(Package);
        // CheckAll has been through this table already, so it is counted and not loaded a second
        // time as a plain data table. The match is on the asset name without its folder: two files
        // of the same name in different folders would both count here and upset the comparison at
        // the end.
        if (Registered.Contains(Name))
        {
            ++Settings;
            continue;
        }
        if (bTable)
        {
            // Tables that are not registered have no settings class to check them, so the test
            // loads them through the ordinary data table path. Anything logged at warning level on
            // the way ends up in Warnings and fails the test later.
            UDataTable* Table = UDataTable::LoadTable(Package);
            ASSERT_NE(Table, nullptr) << *Relative;
            // The row struct tells FindMissingReferences how to read the raw row memory in
            // Pair.Value, so the two have to come from the same table. A row may have several
            // missing references; each becomes a failure of its own, with the file and the row
            // name.
            for (const auto& Pair : Table->GetRowMap())
                for (const FString& Missing : FSettingsTable::FindMissingReferences(Table->GetRowStruct(), Pair.Value))
                    ADD_FAILURE() << *Relative << " row " << *Pair.Key.ToString() << ": " << *Missing;
        }
        else
        {
            // An asset is one object and not a set of rows, so its own class takes the place of
            // the row struct and the object itself the place of the row memory. A reference in it
            // is then checked by the same function as one in a table.
            UDataAsset* Asset = UDataAsset::LoadAsset(nullptr, Package);
            ASSERT_NE(Asset, nullptr) << *Relative;
            for (const FString& Missing : FSettingsTable::FindMissingReferences(Asset->GetClass(), Asset))
                ADD_FAILURE() << *Relative << ": " << *Missing;
        }
    }
    // Collecting stops before the list is walked, so nothing can add to Warnings while the loop
    // below reads it.
    FLogSinks::Remove(Sink);
    for (const FString& Warning : Warnings)
        ADD_FAILURE() << *Warning;
    // Every registered table has its file (a missing one would have been a problem above).
    EXPECT_EQ(Settings, Registered.Num());
}

// Spot checks of the documented defaults, as the game reads them (the class defaults).
TEST(SettingsTables, RowsHoldTheDocumentedDefaults)
{
    // Exact row counts for the arrays the tables fill. A row added to or taken from a table has to
    // be matched by a change here, so a row that gets lost while loading shows up even when no
    // case below names it.
    const struct
    {
        const TCHAR* Class;
        const TCHAR* Array;
        // The expected number of elements, not a minimum. A list of one row, such as the
        // DistrictRecoverySettings profiles, is pinned just like the 82 cards.
        int32 Rows;
    } Counts[] = {
        {TEXT("CardSettings"), TEXT("CardPool"), 82},
        {TEXT("MilestoneSettings"), TEXT("Milestones"), 25},
        {TEXT("MilestoneSettings"), TEXT("CountMilestones"), 48},
        {TEXT("RandomEventSettings"), TEXT("Events"), 6},
        {TEXT("RandomEventSettings"), TEXT("ClearanceSites"), 3},
        {TEXT("RegionSettings"), TEXT("Regions"), 6},
        {TEXT("RegionSettings"), TEXT("Features"), 6},
        {TEXT("RadioChatterSettings"), TEXT("Triggers"), 29},
        {TEXT("RadioChatterSettings"), TEXT("Places"), 59},
        {TEXT("ContainerHaulageSettings"), TEXT("DestinationProfiles"), 9},
        {TEXT("ContainerHaulageSettings"), TEXT("HaulTruckProfiles"), 3},
        {TEXT("TruckYardSettings"), TEXT("Tiers"), 4},
        {TEXT("TruckUpgradeSettings"), TEXT("Categories"), 9},
        {TEXT("VehicleRadioSettings"), TEXT("Stations"), 6},
        {TEXT("VehicleRadioSettings"), TEXT("Tracks"), 48},
        {TEXT("ProductionSettings"), TEXT("Resources"), 43},
        {TEXT("ProductionSettings"), TEXT("SortingYields"), 8},
        {TEXT("ProductionSettings"), TEXT("ItemBreakdowns"), 35},
        {TEXT("ProductionSettings"), TEXT("Sites"), 14},
        {TEXT("ProductionSettings"), TEXT("Recipes"), 31},
        {TEXT("ProductionSettings"), TEXT("BuyerTypes"), 6},
        {TEXT("ProductionSettings"), TEXT("RebuildProjects"), 8},
        {TEXT("SkyTrafficSettings"), TEXT("AircraftTypes"), 3},
        {TEXT("ScrapyardSettings"), TEXT("ItemTypes"), 29},
        {TEXT("ScrapItemSettings"), TEXT("ItemTypes"), 32},
        {TEXT("WasteEconomySettings"), TEXT("MarketEvents"), 6},
        {TEXT("WasteEconomySettings"), TEXT("SeasonalModifiers"), 4},
        {TEXT("WasteAreaSettings"), TEXT("WasteTypeRefillProfiles"), 16},
        {TEXT("WasteAreaSettings"), TEXT("CleanupContractProfiles"), 8},
        {TEXT("RegionBoundarySettings"), TEXT("Themes"), 7},
        {TEXT("RegionBoundarySettings"), TEXT("BlockerStyles"), 11},
        {TEXT("RegionBoundarySettings"), TEXT("Crossings"), 7},
        {TEXT("WeatherSettings"), TEXT("Profiles"), 6},
        {TEXT("DaySummarySettings"), TEXT("GradeLines"), 6},
        {TEXT("ContractSettings"), TEXT("ContractTemplates"), 16},
        {TEXT("ContractSettings"), TEXT("Milestones"), 3},
        {TEXT("DistrictRecoverySettings"), TEXT("Profiles"), 1},
        {TEXT("WasteFacilitySettings"), TEXT("Facilities"), 38},
        {TEXT("WasteFacilitySettings"), TEXT("WasteTypeRegions"), 16},
        {TEXT("GraphicsDetailSettings"), TEXT("SmallPropMeshKeywords"), 14},
        {TEXT("GraphicsDetailSettings"), TEXT("DressingPathPrefixes"), 9},
        {TEXT("GraphicsDetailSettings"), TEXT("TieredMeshPathPrefixes"), 3},
        {TEXT("GraphicsDetailSettings"), TEXT("LowMinLODPathPrefixes"), 3},
        {TEXT("DaySummarySettings"), TEXT("HeavyFinesLines"), 2},
        {TEXT("RivalSettings"), TEXT("Rivals"), 3},
        {TEXT("WayfindingSettings"), TEXT("SignStyles"), 16},
    };
    // The comparisons are not fatal, so one run shows all the counts that have moved. An actual
    // value of -1 in the output means that the class or array name was not found, not that the
    // table is short.
    for (const auto& Case : Counts)
        EXPECT_EQ(DefaultRowCount(Case.Class, Case.Array), Case.Rows) << *FString(Case.Class);

    // Single fields of single rows, each found by class, array and key and compared as JSON. The
    // sample takes in texts, enum names, numbers, flags, nested structs and lists, so it also
    // exercises how the loader reads those kinds of value.
    const struct
    {
        const TCHAR* Class;
        const TCHAR* Array;
        // The field that tells the rows of this array apart. It differs from table to table:
        // CardId for cards, Type for weather profiles, Mesh for scrapyard items.
        const TCHAR* KeyField;
        // The key as the JSON form of that field gives it. For a mesh it is the full path with the
        // object name after the dot, not the short name.
        const TCHAR* Key;
        const TCHAR* Field;
        // The expected value as JSON text, so a string carries its own quotes inside the raw
        // literal: "Legendary" is written R"("Legendary")", while 5000 and true stand bare. Line
        // breaks in the longer literals fall between JSON tokens, where the parser skips them; a
        // break inside a quoted string would make the text invalid.
        const char* Json;
    } Cases[] = {
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("BiggerBin"), TEXT("Description"),
         R"({"Namespace":"Cards","Key":"BiggerBinDesc","Source":"+25% truck capacity for 30 minutes."})"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("MegaGrant"), TEXT("EffectType"),
         R"("InstantCreditGrant")"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("MegaGrant"), TEXT("Magnitude"), "5000"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("MegaGrant"), TEXT("Rarity"), R"("Legendary")"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("GlassBoom"), TEXT("TargetCommodityId"),
         R"("Waste.Glass")"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("GreenInitiative"),
         TEXT("CommodityIdPrefixFilter"), R"("Waste.")"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("EmpireBuilder"),
         TEXT("bAppliesToAllCommodities"), "true"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("QuickTurnaround"), TEXT("UsesTrigger"),
         R"("ProcessingBatch")"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("QuickTurnaround"), TEXT("DurationUses"), "10"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("BulkBonus"), TEXT("bRequiresLargeContract"),
         "true"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("BulkBonus"), TEXT("DurationSeconds"), "1200"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("RouteOptimization"), TEXT("Tags"),
         R"(["Fuel","Vehicle","Time"])"},
        {TEXT("CardSettings"), TEXT("CardPool"), TEXT("CardId"), TEXT("FastTrack"), TEXT("CooldownSeconds"), "30"},
        {TEXT("MilestoneSettings"), TEXT("Milestones"), TEXT("Milestone"), TEXT("IndustrialEmpire"), TEXT("CashBonus"),
         "50000"},
        {TEXT("MilestoneSettings"), TEXT("Milestones"), TEXT("Milestone"), TEXT("LetSleepingBinsLie"), TEXT("Title"),
         R"("Let Sleeping Bins Lie")"},
        {TEXT("MilestoneSettings"), TEXT("Milestones"), TEXT("Milestone"), TEXT("WaterRestored"), TEXT("XPBonus"),
         "700"},
        {TEXT("MilestoneSettings"), TEXT("CountMilestones"), TEXT("Id"), TEXT("Bins_10000"), TEXT("Threshold"),
         "10000"},
        {TEXT("MilestoneSettings"), TEXT("CountMilestones"), TEXT("Id"), TEXT("Bins_10000"), TEXT("XPBonus"), "1500"},
        {TEXT("MilestoneSettings"), TEXT("CountMilestones"), TEXT("Id"), TEXT("ConeLaunch100_1000000"), TEXT("Title"),
         R"("CONE-QUEST OF SPACE")"},
        {TEXT("MilestoneSettings"), TEXT("CountMilestones"), TEXT("Id"), TEXT("Bins_100"), TEXT("bOfferShiftHighlight"),
         "true"},
        {TEXT("RandomEventSettings"), TEXT("Events"), TEXT("Type"), TEXT("StormDamage"), TEXT("Weight"), "0"},
        {TEXT("RandomEventSettings"), TEXT("Events"), TEXT("Type"), TEXT("StreetParty"), TEXT("FillLocationBinsTo"),
         "1"},
        {TEXT("RandomEventSettings"), TEXT("Events"), TEXT("Type"), TEXT("MayorVisit"), TEXT("TargetBinCount"), "4"},
        {TEXT("RandomEventSettings"), TEXT("Events"), TEXT("Type"), TEXT("FlyTip"),
         TEXT("LocalReputationPenaltyOnFail"), "15"},
        {TEXT("RandomEventSettings"), TEXT("Events"), TEXT("Type"), TEXT("HouseClearance"), TEXT("FailMessage"),
         R"("Another firm finished the clearance.")"},
        {TEXT("RandomEventSettings"), TEXT("Events"), TEXT("Type"), TEXT("BulkySofa"), TEXT("Items"),
         R"([{"Name":"Sofa","WeightKg":45,"Scale":{"X":2,"Y":0.9,"Z":0.85},"Color":{"R":0.35,"G":0.12,"B":0.1,"A":1},
             "CollectSeconds":6,"WasteType":"MixedWaste"}])"},
        {TEXT("RandomEventSettings"), TEXT("ClearanceSites"), TEXT("Kind"), TEXT("Flat"), TEXT("Title"),
         R"("FLAT CLEARANCE")"},
        {TEXT("RandomEventSettings"), TEXT("ClearanceSites"), TEXT("Kind"), TEXT("Shop"), TEXT("Shares"),
         R"([{"WasteType":"Cardboard","Share":0.35,"SellValuePerKg":0.35},{"WasteType":"Recycling","Share":0.15,"SellValuePerKg":0.4},
             {"WasteType":"MixedWaste","Share":0.2,"SellValuePerKg":0.3},{"WasteType":"WoodWaste","Share":0.15,"SellValuePerKg":0.35},
             {"WasteType":"Metal","Share":0.1,"SellValuePerKg":0.6},{"WasteType":"ElectronicWaste","Share":0.05,"SellValuePerKg":0.9}])"},
        {TEXT("RegionSettings"), TEXT("Regions"), TEXT("RegionId"), TEXT("StarterTown"), TEXT("bUnlockedFromStart"),
         "true"},
        {TEXT("RegionSettings"), TEXT("Regions"), TEXT("RegionId"), TEXT("PortArea"), TEXT("UnlockFee"), "50000"},
        {TEXT("RegionSettings"), TEXT("Regions"), TEXT("RegionId"), TEXT("MegaIndustrialRegion"), TEXT("Map"),
         R"("/Game/Levels/Regions/L_MegaIndustrialRegion.L_MegaIndustrialRegion")"},
        {TEXT("RegionSettings"), TEXT("Regions"), TEXT("RegionId"), TEXT("UrbanDecayDistrict"),
         TEXT("RecoveryCleanupPiles"), "30"},
        {TEXT("RegionSettings"), TEXT("Regions"), TEXT("RegionId"), TEXT("ResearchZone"), TEXT("GrantedFeatures"),
         R"(["Ops.RadioactiveContracts"])"},
        {TEXT("RegionSettings"), TEXT("Regions"), TEXT("RegionId"), TEXT("IndustrialSector"), TEXT("Requirements"),
         R"([{"Type":"RegionUnlocked","Vehicle":"RoadSweeper","Id":"UrbanDecayDistrict","RegionScope":"None","Count":1,"Amount":0,"Label":""},
             {"Type":"RestoreInfrastructure","Vehicle":"RoadSweeper","Id":"UD.PowerGrid","RegionScope":"None","Count":1,"Amount":0,"Label":""},
             {"Type":"CleanupOperations","Vehicle":"RoadSweeper","Id":"None","RegionScope":"UrbanDecayDistrict","Count":5,"Amount":0,"Label":""},
             {"Type":"PlayerLevel","Vehicle":"RoadSweeper","Id":"None","RegionScope":"None","Count":8,"Amount":0,"Label":""}])"},
        {TEXT("RegionSettings"), TEXT("Features"), TEXT("Tag"), TEXT("Ops.ExportLogistics"), TEXT("Description"),
         R"("Send containers to Ports and Train Terminals.")"},
        {TEXT("RadioChatterSettings"), TEXT("Triggers"), TEXT("Trigger"), TEXT("Grass"), TEXT("Chance"), "0.35"},
        {TEXT("RadioChatterSettings"), TEXT("Triggers"), TEXT("Trigger"), TEXT("EngineDead"), TEXT("AfterMood"),
         R"("Deadpan")"},
        {TEXT("RadioChatterSettings"), TEXT("Triggers"), TEXT("Trigger"), TEXT("Idle"), TEXT("Priority"), "0"},
        {TEXT("RadioChatterSettings"), TEXT("Triggers"), TEXT("Trigger"), TEXT("BigAir"), TEXT("CooldownSeconds"),
         "30"},
        {TEXT("RadioChatterSettings"), TEXT("Triggers"), TEXT("Trigger"), TEXT("Place"), TEXT("Lines"), "[]"},
        {TEXT("RadioChatterSettings"), TEXT("Places"), TEXT("PlaceId"), TEXT("PowerStation"), TEXT("RadiusMeters"),
         "80"},
        {TEXT("RadioChatterSettings"), TEXT("Places"), TEXT("PlaceId"), TEXT("TruckYard"), TEXT("ActorClasses"),
         R"(["TruckYardBase","BP_TruckYardHQ_C"])"},
        {TEXT("RadioChatterSettings"), TEXT("Places"), TEXT("PlaceId"), TEXT("WaterTower"), TEXT("Meshes"),
         R"(["SM_WaterTower"])"},
        {TEXT("ContainerHaulageSettings"), TEXT("DestinationProfiles"), TEXT("Type"), TEXT("Spaceport"),
         TEXT("BasePayout"), "9000"},
        {TEXT("ContainerHaulageSettings"), TEXT("DestinationProfiles"), TEXT("Type"), TEXT("Spaceport"),
         TEXT("bRequiresOwnedHaulageTruck"), "true"},
        {TEXT("ContainerHaulageSettings"), TEXT("DestinationProfiles"), TEXT("Type"), TEXT("Foundry"),
         TEXT("AcceptedWasteTypes"), R"(["Metal","Glass","ElectronicWaste"])"},
        {TEXT("ContainerHaulageSettings"), TEXT("DestinationProfiles"), TEXT("Type"), TEXT("TrainDepot"),
         TEXT("DisplayName"), R"("Train Terminal")"},
        {TEXT("ContainerHaulageSettings"), TEXT("HaulTruckProfiles"), TEXT("VehicleType"),
         TEXT("HeavyIndustrialHauler"), TEXT("PayoutMultiplier"), "1.35"},
        {TEXT("TruckYardSettings"), TEXT("Tiers"), TEXT("Tier"), TEXT("SmallYard"), TEXT("VehicleCapacity"), "3"},
        {TEXT("TruckYardSettings"), TEXT("Tiers"), TEXT("Tier"), TEXT("ExpandedYard"), TEXT("bHasServicing"), "false"},
        {TEXT("TruckYardSettings"), TEXT("Tiers"), TEXT("Tier"), TEXT("LogisticsDepot"), TEXT("ExpansionCost"),
         "150000"},
        {TEXT("TruckYardSettings"), TEXT("Tiers"), TEXT("Tier"), TEXT("IndustrialYard"), TEXT("RequiredLevel"), "6"},
        {TEXT("TruckUpgradeSettings"), TEXT("Categories"), TEXT("Category"), TEXT("Efficiency"), TEXT("Tiers"),
         R"([{"Tier":"Improved","TierName":"Improved Efficiency","Description":{"Namespace":"TruckUpgrades",
              "Key":"DescEfficiencyImproved","Source":"Uses ten percent less fuel on every route."},"Cost":2500,
              "RequiredLevel":6,"RequiredReputation":0,"RequiredFeature":"None","bRequiresPrerequisite":false,
              "PrerequisiteCategory":"Engine","PrerequisiteMinTierIndex":0,"PrimaryValue":0.9,"SecondaryValue":1,
              "FuelConsumptionMultiplier":1,"SpecializedWasteTypeCapacities":[],"Icon":""},
             {"Tier":"Professional","TierName":"Professional Efficiency","Description":{"Namespace":"TruckUpgrades",
              "Key":"DescEfficiencyProfessional","Source":"Uses over a fifth less fuel on every route."},"Cost":6000,
              "RequiredLevel":14,"RequiredReputation":0,"RequiredFeature":"None","bRequiresPrerequisite":false,
              "PrerequisiteCategory":"Engine","PrerequisiteMinTierIndex":0,"PrimaryValue":0.78,"SecondaryValue":1,
              "FuelConsumptionMultiplier":1,"SpecializedWasteTypeCapacities":[],"Icon":""}])"},
        {TEXT("VehicleRadioSettings"), TEXT("Stations"), TEXT("StationId"), TEXT("KerbsideLocal"),
         TEXT("bFollowsRegion"), "true"},
        {TEXT("VehicleRadioSettings"), TEXT("Stations"), TEXT("StationId"), TEXT("ConcreteFM"), TEXT("MusicFolder"),
         R"("/Game/Music/Industrial")"},
        {TEXT("VehicleRadioSettings"), TEXT("Stations"), TEXT("StationId"), TEXT("CityStatic88"), TEXT("Frequency"),
         R"("88.0")"},
        {TEXT("VehicleRadioSettings"), TEXT("Tracks"), TEXT("AssetName"), TEXT("Techno_Industry"), TEXT("StartSeconds"),
         "1.5"},
        {TEXT("VehicleRadioSettings"), TEXT("Tracks"), TEXT("AssetName"), TEXT("Steady_Country"), TEXT("AlsoSuits"),
         R"(["Corporate","Industrial"])"},
        {TEXT("ProductionSettings"), TEXT("Resources"), TEXT("Id"), TEXT("Electricity"), TEXT("BaseValue"), "600"},
        {TEXT("ProductionSettings"), TEXT("Resources"), TEXT("Id"), TEXT("IndustrialRobot"), TEXT("BuyerId"),
         R"("TechExport")"},
        {TEXT("ProductionSettings"), TEXT("SortingYields"), TEXT("WasteType"), TEXT("Plastic"), TEXT("OutputsPerTonne"),
         R"([{"ResourceId":"Plastic","Amount":880}])"},
        {TEXT("ProductionSettings"), TEXT("ItemBreakdowns"), TEXT("ItemId"), TEXT("Fridge"), TEXT("DepollutionFee"),
         "6"},
        {TEXT("ProductionSettings"), TEXT("Sites"), TEXT("SiteId"), TEXT("DismantlingYard"), TEXT("PurchaseCost"),
         "85000"},
        {TEXT("ProductionSettings"), TEXT("Sites"), TEXT("SiteId"), TEXT("RecyclingCentre"), TEXT("AcceptedWasteTypes"),
         R"(["Recycling","Glass","Cardboard","Plastic"])"},
        {TEXT("ProductionSettings"), TEXT("Recipes"), TEXT("RecipeId"), TEXT("RecycledSteel"), TEXT("Inputs"),
         R"([{"ResourceId":"ScrapMetal","Amount":230}])"},
        {TEXT("ProductionSettings"), TEXT("BuyerTypes"), TEXT("BuyerId"), TEXT("BuildersMerchant"), TEXT("DisplayName"),
         R"("Builders' merchants")"},
        {TEXT("ProductionSettings"), TEXT("RebuildProjects"), TEXT("RebuildId"), TEXT("UD.Rebuild.01"),
         TEXT("RentPerDay"), "250"},
        {TEXT("SkyTrafficSettings"), TEXT("AircraftTypes"), TEXT("Name"), TEXT("Helicopter"), TEXT("NoseDownDegrees"),
         "6"},
        {TEXT("SkyTrafficSettings"), TEXT("AircraftTypes"), TEXT("Name"), TEXT("Prop"), TEXT("bDaylightOnly"), "true"},
        {TEXT("ScrapyardSettings"), TEXT("ItemTypes"), TEXT("Mesh"),
         TEXT("/Game/Meshes/Scrapyard/SM_Scrap_FlatCar.SM_Scrap_FlatCar"), TEXT("WeightKg"), "350"},
        {TEXT("ScrapyardSettings"), TEXT("ItemTypes"), TEXT("Mesh"),
         TEXT("/Game/Meshes/ScrapItems/SM_ScrapItem_Safe_B.SM_ScrapItem_Safe_B"), TEXT("SpawnWeight"), "0.5"},
        {TEXT("ScrapyardSettings"), TEXT("ItemTypes"), TEXT("Mesh"),
         TEXT("/Game/Meshes/ScrapItems/SM_ScrapItem_CableReel_A.SM_ScrapItem_CableReel_A"), TEXT("WeightKg"), "90"},
        {TEXT("WasteEconomySettings"), TEXT("MarketEvents"), TEXT("EventName"), TEXT("Trade Restrictions"),
         TEXT("AffectedCommodityIds"), R"(["Waste.ElectronicWaste"])"},
        {TEXT("WasteEconomySettings"), TEXT("MarketEvents"), TEXT("EventName"), TEXT("Construction Boom"),
         TEXT("DemandMultiplier"), "1.4"},
        {TEXT("WasteEconomySettings"), TEXT("MarketEvents"), TEXT("EventName"), TEXT("Construction Boom"),
         TEXT("DurationDays"), "5"},
        {TEXT("WasteAreaSettings"), TEXT("WasteTypeRefillProfiles"), TEXT("WasteType"), TEXT("RadioactiveWaste"),
         TEXT("RefillFrequencyMultiplier"), "0.05"},
        {TEXT("WasteAreaSettings"), TEXT("CleanupContractProfiles"), TEXT("Problem"), TEXT("SpecialistWasteClearance"),
         TEXT("RewardCreditsPerTon"), "1200"},
        {TEXT("WasteAreaSettings"), TEXT("CleanupContractProfiles"), TEXT("Problem"), TEXT("AreaCleanup"), TEXT("Tier"),
         R"("Large")"},
        {TEXT("WasteAreaSettings"), TEXT("CleanupContractProfiles"), TEXT("Problem"), TEXT("LitterCleanup"),
         TEXT("ContractName"), R"("Litter Cleanup")"},
        {TEXT("RegionBoundarySettings"), TEXT("Themes"), TEXT("ThemeId"), TEXT("Countryside"), TEXT("TileMeshes"),
         R"(["/Game/Environment/Boundaries/Backdrop/SM_Backdrop_Countryside_A.SM_Backdrop_Countryside_A",
             "/Game/Environment/Boundaries/Backdrop/SM_Backdrop_Countryside_B.SM_Backdrop_Countryside_B"])"},
        {TEXT("RegionBoundarySettings"), TEXT("Themes"), TEXT("ThemeId"), TEXT("UrbanDecay"), TEXT("PerimeterMesh"),
         R"("/Game/Environment/Boundaries/Perimeter/SM_Perimeter_ConcreteWall.SM_Perimeter_ConcreteWall")"},
        {TEXT("RegionBoundarySettings"), TEXT("BlockerStyles"), TEXT("Type"), TEXT("Roadworks"), TEXT("OpenMesh"),
         R"("")"},
        {TEXT("RegionBoundarySettings"), TEXT("BlockerStyles"), TEXT("Type"), TEXT("CampusGate"), TEXT("Headline"),
         R"({"Namespace":"RegionBoundary","Key":"CampusGateHeadline","Source":"RESTRICTED"})"},
        {TEXT("WasteFacilitySettings"), TEXT("WasteTypeRegions"), TEXT("WasteType"), TEXT("HazardousWaste"),
         TEXT("RegionId"), R"("UrbanDecayDistrict")"},
        {TEXT("WasteFacilitySettings"), TEXT("Facilities"), TEXT("FacilityId"), TEXT("Port.WasteCentre.Specialist"),
         TEXT("AcceptedWasteTypes"), R"(["HazardousWaste","ChemicalWaste","ElectronicWaste"])"},
        {TEXT("WasteFacilitySettings"), TEXT("Facilities"), TEXT("FacilityId"), TEXT("Port.WasteCentre.Specialist"),
         TEXT("RequiredFeature"), R"("Ops.HazardousWaste")"},
        {TEXT("WasteFacilitySettings"), TEXT("Facilities"), TEXT("FacilityId"), TEXT("Mega.EnergyFromWaste"),
         TEXT("OutputCommodityId"), R"("Material.Power")"},
        {TEXT("WasteFacilitySettings"), TEXT("Facilities"), TEXT("FacilityId"), TEXT("Port.ExportTerminal"),
         TEXT("Kind"), R"("ExportTerminal")"},
        {TEXT("WasteFacilitySettings"), TEXT("Facilities"), TEXT("FacilityId"), TEXT("Industrial.MetalSmelter"),
         TEXT("DisplayName"), R"("Ashcombe Metalworks - Scrap Bay")"},
        {TEXT("DistrictRecoverySettings"), TEXT("Profiles"), TEXT("RegionId"), TEXT("UrbanDecayDistrict"),
         TEXT("PowerProject"), R"("UD.PowerGrid")"},
        {TEXT("DistrictRecoverySettings"), TEXT("Profiles"), TEXT("RegionId"), TEXT("UrbanDecayDistrict"),
         TEXT("Recovered"),
         R"({"WhiteTemp":6150,"WhiteTint":0,"Saturation":1.04,"Contrast":1.04,"Gain":{"R":1,"G":0.99,"B":0.96,"A":1},
             "Offset":{"R":0,"G":0,"B":0,"A":1},"ExposureBias":0,"Vignette":0.4,"Bloom":0.675})"},
        {TEXT("ContractSettings"), TEXT("ContractTemplates"), TEXT("TemplateId"), TEXT("NeighborhoodGlassPickup"),
         TEXT("EarlyBonusTiers"),
         R"([{"MinTimeRemainingFraction":0.5,"RewardMultiplier":1.1},{"MinTimeRemainingFraction":0.75,"RewardMultiplier":1.2}])"},
        {TEXT("ContractSettings"), TEXT("ContractTemplates"), TEXT("TemplateId"), TEXT("Special.PortBacklog"),
         TEXT("Tier"), R"("Major")"},
        {TEXT("ContractSettings"), TEXT("ContractTemplates"), TEXT("TemplateId"), TEXT("Special.PortBacklog"),
         TEXT("bSpecial"), "true"},
        {TEXT("ContractSettings"), TEXT("ContractTemplates"), TEXT("TemplateId"), TEXT("CommercialGlassClearance"),
         TEXT("RewardCreditsPerTon"), "14"},
        {TEXT("DaySummarySettings"), TEXT("GradeLines"), TEXT("Grade"), TEXT("F"), TEXT("Lines"),
         R"(["Was the van on bricks today, or was it you?","I'll tell the bins you were thinking of them.",
             "Well. Tomorrow's a new day. It has to be."])"},
        {TEXT("WeatherSettings"), TEXT("Profiles"), TEXT("Type"), TEXT("Storm"), TEXT("Weight"), "0.45"},
        {TEXT("WeatherSettings"), TEXT("Profiles"), TEXT("Type"), TEXT("Snow"), TEXT("MaxMinutes"), "9"},
        {TEXT("WeatherSettings"), TEXT("Profiles"), TEXT("Type"), TEXT("Fog"), TEXT("ArrivalMessage"),
         R"("Fog's rolling in - visibility is poor.")"},
        {TEXT("RivalSettings"), TEXT("Rivals"), TEXT("RivalId"), TEXT("Grimewell"), TEXT("Regions"),
         R"(["StarterTown","UrbanDecayDistrict"])"},
        {TEXT("RivalSettings"), TEXT("Rivals"), TEXT("RivalId"), TEXT("Crown"), TEXT("Slogan"),
         R"({"Namespace":"Rivals","Key":"CrownSlogan","Source":"By appointment to nobody."})"},
        {TEXT("RivalSettings"), TEXT("Rivals"), TEXT("RivalId"), TEXT("Binfinity"), TEXT("Aggression"), "0.55"},
        {TEXT("RivalSettings"), TEXT("Rivals"), TEXT("RivalId"), TEXT("Binfinity"), TEXT("Colour"),
         R"({"R":0.25,"G":0.55,"B":1,"A":1})"},
        {TEXT("WayfindingSettings"), TEXT("SignStyles"), TEXT("WasteType"), TEXT("HazardousWaste"), TEXT("Symbol"),
         R"("!HAZ")"},
        {TEXT("WayfindingSettings"), TEXT("SignStyles"), TEXT("WasteType"), TEXT("ConstructionWaste"), TEXT("Name"),
         R"("Rubble / Construction")"},
        {TEXT("ScrapItemSettings"), TEXT("ItemTypes"), TEXT("Id"), TEXT("Furnace"), TEXT("DisplayName"),
         R"("Old Furnace")"},
        {TEXT("ScrapItemSettings"), TEXT("ItemTypes"), TEXT("Id"), TEXT("Iron"), TEXT("WeightKg"), "1.5"},
        {TEXT("ScrapItemSettings"), TEXT("ItemTypes"), TEXT("Id"), TEXT("Alternator"), TEXT("Variants"),
         R"(["/Game/Meshes/ScrapItems/SM_ScrapItem_Alternator_A.SM_ScrapItem_Alternator_A"])"},
    };
    for (const auto& Case : Cases)
    {
        // Label for the failure messages, for instance "CardSettings BiggerBin.Description". The
        // array name is not part of it, so a class with several arrays is told apart by the key.
        const FString Where =
            FString::Printf("%s %s.%s", *FString(Case.Class), *FString(Case.Key), *FString(Case.Field));
        // Filled in by FindDefaultRow when it finds the row and null until then, so it may be used
        // just after the row has been tested.
        const UScriptStruct* Struct = nullptr;
        const void* Row = FindDefaultRow(Case.Class, Case.Array, Case.KeyField, Case.Key, &Struct);
        // Fatal, since the steps below read through Row and Struct. It ends the whole test and not
        // just this case, so the cases after a missing row are not reported until the row is put
        // right.
        ASSERT_NE(Row, nullptr) << *Where;
        // The field is looked up in the struct the row was found with, so its offset fits the
        // memory Row points to. Resolving it by name means that a renamed field fails here with
        // its label.
        const FProperty* Field = Struct->FindPropertyByName(FName(Case.Field));
        ASSERT_NE(Field, nullptr) << *Where;
        // Not const, because a localised text comes out as an object with Namespace, Key and
        // Source and may be cut down to its Source below. When the case itself gives an object, as
        // for BiggerBin's Description, the whole object is compared and the namespace and key are
        // pinned as well.
        FJson Value = FRecordArchive::ValueToJson(Field->GetType(), Field->ContainerPtrToValuePtr(Row));
        // Malformed text in a case makes parse throw, and googletest reports that as a failure of
        // this test. A typing error in an expected value can't slip through as an empty value.
        const FJson Expected = FJson::parse(Case.Json);
        // A text given as a plain string is checked by what it shows.
        if (Value.is_object() && Value.contains("Source") && Expected.is_string())
            Value = Value["Source"];
        // Ordered JSON compares objects member by member in sequence, so {"A":1,"B":2} differs
        // from {"B":2,"A":1} and the expected text has to list the fields in the order ValueToJson
        // writes them. Numbers compare by value, so 10 equals 10.0, but there is no tolerance:
        // 0.35 has to match exactly.
        EXPECT_EQ(Value, Expected) << *Where;
    }
}

// The documented maps (and keyless lists) the tables fill, whole and in the documented order (a class
// default's property as JSON).
TEST(SettingsTables, MapsHoldTheDocumentedDefaults)
{
    // Whole properties, for data where one row has no key field to find it by or where the
    // complete set matters. An extra entry fails the comparison just as a missing one does, which
    // the spot checks above can't show.
    const struct
    {
        const TCHAR* Class;
        // Not always a map: SeasonalModifiers, SpawnClasses and DriverNames are arrays. The code
        // treats them alike because it turns the property into JSON through its reflected type,
        // whatever that is.
        const TCHAR* Map;
        // The complete expected value. Entries of zero have to be there too, like
        // "Waste.HazardousWaste":0 among the base values: an absent key is a different value from
        // a key with 0, and the comparison tells them apart.
        const char* Json;
    } Cases[] = {
        {TEXT("TruckYardSettings"), TEXT("BasePurchasePriceByType"),
         R"({"StarterCollectionTruck":0,"MediumRecyclingTruck":25000,"RoadSweeper":40000,"HazardousWasteVehicle":60000,
             "HeavyIndustrialHauler":70000,"SorvoTruck":20000,"ElectricVan":28000,"ElectricSorvoTruck":45000,
             "ElectricHauler":110000,"ElectricSweeper":32000,"ScrapyardCrane":75000,"FrontLoader":65000,
             "SmallContainerHauler":22000,"LargeContainerHauler":55000,"ScrapVan":16000,"FoodCaddyVan":12000,
             "WEEEVan":18000,"KerbsideSortVan":19000,"GardenTimberTruck":24000,"RefuseFoodPodTruck":32000,
             "CommercialRecyclingLoader":60000,"CageTipper":60000,"Gritter":48000,"SnowPlough":52000})"},
        {TEXT("TruckYardSettings"), TEXT("RepairCostMultiplierByType"),
         R"({"CageTipper":1.5,"Gritter":1.25,"SnowPlough":1.3})"},
        {TEXT("ContainerHaulageSettings"), TEXT("HaulValuePerTon"),
         R"({"MixedWaste":10,"Glass":40,"Plastic":55,"Cardboard":30,"Metal":100,"GreenWaste":10,"ConstructionWaste":15,
             "ElectronicWaste":180,"HazardousWaste":20,"Recycling":60,"FoodWaste":8,"WoodWaste":12,"ChemicalWaste":20,
             "ToxicWaste":20,"RadioactiveWaste":20,"Textiles":90})"},
        {TEXT("ContainerHaulageSettings"), TEXT("WasteTypeUnlockLevel"),
         R"({"Plastic":2,"Metal":3,"ConstructionWaste":3,"WoodWaste":3,"ElectronicWaste":6,"HazardousWaste":8,
             "ChemicalWaste":8,"ToxicWaste":10,"RadioactiveWaste":15})"},
        {TEXT("WasteEconomySettings"), TEXT("BaseValuesPerTon"),
         R"({"Waste.MixedWaste":300,"Waste.Glass":25,"Waste.Plastic":50,"Waste.Cardboard":30,"Waste.Metal":90,
             "Waste.GreenWaste":8,"Waste.ConstructionWaste":12,"Waste.ElectronicWaste":110,"Waste.HazardousWaste":0,
             "Waste.WoodWaste":15,"Waste.ChemicalWaste":0,"Waste.ToxicWaste":0,"Waste.RadioactiveWaste":0,
             "Waste.Textiles":150,"Waste.Recycling":400,"Waste.FoodWaste":10,"Material.RecycledGlass":300,
             "Material.RecycledPaper":450,"Material.RefinedMetal":220,"Material.RecycledPlastic":700,
             "Material.Copper":4800,"Material.Aluminium":1000,"Material.Rubber":150,"Material.Aggregate":20,
             "Material.Timber":140,"Material.WoodChips":45})"},
        {TEXT("WasteEconomySettings"), TEXT("SeasonalModifiers"),
         R"([{"AffectedCommodityIds":["Waste.Cardboard","Material.RecycledPaper"],"Month":11,"DemandMultiplier":1.3},
             {"AffectedCommodityIds":["Waste.Cardboard","Material.RecycledPaper"],"Month":12,"DemandMultiplier":1.5},
             {"AffectedCommodityIds":["Waste.GreenWaste"],"Month":4,"DemandMultiplier":1.4},
             {"AffectedCommodityIds":["Waste.GreenWaste"],"Month":6,"DemandMultiplier":1.5}])"},
        {TEXT("SweeperSettings"), TEXT("PileWasteMix"),
         R"([{"WasteType":"MixedWaste","Share":0.4,"Variation":0.5},{"WasteType":"Recycling","Share":0.25,"Variation":0.5},
             {"WasteType":"Glass","Share":0.15,"Variation":0.5},{"WasteType":"FoodWaste","Share":0.2,"Variation":0.5}])"},
        {TEXT("WeighbridgeSettings"), TEXT("WeightCategories"),
         R"([{"UpToKg":2000,"Fee":75},{"UpToKg":3000,"Fee":125},{"UpToKg":4000,"Fee":300},{"UpToKg":5000,"Fee":400},
             {"UpToKg":6000,"Fee":500},{"UpToKg":7000,"Fee":650},{"UpToKg":8000,"Fee":800},{"UpToKg":10000,"Fee":1000},
             {"UpToKg":12000,"Fee":1300},{"UpToKg":15000,"Fee":1700},{"UpToKg":20000,"Fee":2200}])"},
        {TEXT("TrafficSettings"), TEXT("SpawnClasses"),
         R"(["/Game/Blueprints/Traffic/BP_Car_Black_Sedan.BP_Car_Black_Sedan_C","/Game/Blueprints/Traffic/BP_Car_Blue_Van.BP_Car_Blue_Van_C",
             "/Game/Blueprints/Traffic/BP_Car_Brown_Hatchback.BP_Car_Brown_Hatchback_C","/Game/Blueprints/Traffic/BP_Car_Brown_Sedan.BP_Car_Brown_Sedan_C",
             "/Game/Blueprints/Traffic/BP_Car_DarkPink_Sedan.BP_Car_DarkPink_Sedan_C","/Game/Blueprints/Traffic/BP_Car_Grey_Transit.BP_Car_Grey_Transit_C",
             "/Game/Blueprints/Traffic/BP_Car_Orange_Family.BP_Car_Orange_Family_C","/Game/Blueprints/Traffic/BP_Car_Red_Family.BP_Car_Red_Family_C",
             "/Game/Blueprints/Traffic/BP_Car_Red_Hatchback.BP_Car_Red_Hatchback_C","/Game/Blueprints/Traffic/BP_Car_Silver_Hatchback.BP_Car_Silver_Hatchback_C",
             "/Game/Blueprints/Traffic/BP_Car_Silver_Hatchback2.BP_Car_Silver_Hatchback2_C","/Game/Blueprints/Traffic/BP_Car_White_Van.BP_Car_White_Van_C",
             "/Game/Blueprints/Traffic/BP_Car_Yellow_Transit.BP_Car_Yellow_Transit_C"])"},
        {TEXT("ContractSettings"), TEXT("Milestones"),
         R"([{"ContractsRequired":5,"bCardChoice":false},{"ContractsRequired":10,"bCardChoice":false},
             {"ContractsRequired":25,"bCardChoice":true}])"},
        {TEXT("DistrictRecoverySettings"), TEXT("ProjectMilestones"),
         R"({"UD.WaterMain":"WaterRestored","UD.PowerGrid":"PowerRestored","IS.PowerStation":"GridRestored"})"},
        {TEXT("RegionBoundarySettings"), TEXT("RegionThemes"),
         R"({"StarterTown":"StarterTown","UrbanDecayDistrict":"UrbanDecay","IndustrialSector":"Industrial",
             "PortArea":"Port","ResearchZone":"Research","MegaIndustrialRegion":"MegaIndustrial"})"},
        {TEXT("VehicleRadioSettings"), TEXT("RegionThemes"),
         R"({"StarterTown":"Country","UrbanDecayDistrict":"Urban","IndustrialSector":"Industrial","PortArea":"Rock",
             "ResearchZone":"Corporate","MegaIndustrialRegion":"Industrial"})"},
        {TEXT("WeatherSettings"), TEXT("SeasonalWeather"),
         R"([{"Clear":0.8,"Rain":2.2,"Fog":0.6,"HighWind":1.0,"Snow":0},{"Clear":1.8,"Rain":0.3,"Fog":0.15,"HighWind":0.5,"Snow":0},
             {"Clear":1.0,"Rain":0.8,"Fog":1.8,"HighWind":1.3,"Snow":0},{"Clear":0.9,"Rain":0.25,"Fog":0.6,"HighWind":0.6,"Snow":1.0}])"},
        {TEXT("SeasonSettings"), TEXT("SeasonTemperatures"),
         R"([{"DayHighC":14,"NightLowC":5},{"DayHighC":23,"NightLowC":13},{"DayHighC":14,"NightLowC":7},
             {"DayHighC":6,"NightLowC":-1}])"},
        {TEXT("SeasonSettings"), TEXT("EvergreenKeywords"), R"(["Pine","Conifer","Fir"])"},
        {TEXT("SeasonSettings"), TEXT("LeafColors"),
         R"([{"R":232,"G":182,"B":40,"A":255},{"R":240,"G":205,"B":70,"A":255},{"R":226,"G":140,"B":32,"A":255},
             {"R":212,"G":96,"B":26,"A":255},{"R":185,"G":48,"B":26,"A":255},{"R":130,"G":32,"B":24,"A":255},
             {"R":112,"G":72,"B":34,"A":255},{"R":152,"G":106,"B":54,"A":255}])"},
        {TEXT("GraphicsDetailSettings"), TEXT("KeepShadowMeshKeywords"), R"(["Tree","Hedge","Garden_Shed"])"},
        {TEXT("GraphicsDetailSettings"), TEXT("DressingExcludeKeywords"),
         R"(["Sign","Barrier","Gate","Fence","Drain","Ditch","Culvert","Mud","Puddle","TyreTracks"])"},
        {TEXT("TrafficSettings"), TEXT("JunctionMeshKeywords"), R"(["Junction","CrossRoad","Roundabout"])"},
        {TEXT("RegionSettings"), TEXT("VehicleFeatureGates"),
         R"({"RoadSweeper":"Vehicle.RoadSweeper","ElectricSweeper":"Vehicle.RoadSweeper",
             "HazardousWasteVehicle":"Ops.HazardousWaste","HeavyIndustrialHauler":"Ops.AdvancedProcessing"})"},
        {TEXT("RegionSettings"), TEXT("DestinationFeatureGates"),
         R"({"Port":"Ops.ExportLogistics","TrainDepot":"Ops.ExportLogistics","Spaceport":"Ops.LargeScaleManufacturing"})"},
        {TEXT("TruckYardSettings"), TEXT("TrailerPriceByType"), R"({"HeavyIndustrial":30000})"},
        {TEXT("TruckYardSettings"), TEXT("TrailerTypeByVehicleType"), R"({"HeavyIndustrialHauler":"HeavyIndustrial"})"},
        {TEXT("DaySummarySettings"), TEXT("NoWorkLines"),
         R"(["Not one bin? Did you spend the day admiring the van?","Quiet day, was it? The rubbish certainly thought so."])"},
        {TEXT("BinMeshSettings"), TEXT("MaterialByWasteType"),
         R"({"MixedWaste":"/Game/Meshes/WheelieBins/MI_WheelieBin_Black.MI_WheelieBin_Black",
             "Recycling":"/Game/Meshes/WheelieBins/MI_WheelieBin_Blue.MI_WheelieBin_Blue",
             "FoodWaste":"/Game/Meshes/WheelieBins/MI_WheelieBin_Red.MI_WheelieBin_Red",
             "Plastic":"/Game/Meshes/WheelieBins/MI_WheelieBin_Purple.MI_WheelieBin_Purple",
             "Cardboard":"/Game/Meshes/WheelieBins/MI_WheelieBin_Blue.MI_WheelieBin_Blue",
             "ElectronicWaste":"/Game/Meshes/WheelieBins/MI_WheelieBin_Yellow.MI_WheelieBin_Yellow",
             "Glass":"/Game/Meshes/WheelieBins/MI_WheelieBin_White.MI_WheelieBin_White",
             "GreenWaste":"/Game/Meshes/WheelieBins/MI_WheelieBin_Brown.MI_WheelieBin_Brown",
             "ChemicalWaste":"/Game/Meshes/WheelieBins/MI_WheelieBin_Orange.MI_WheelieBin_Orange",
             "HazardousWaste":"/Game/Meshes/WheelieBins/MI_WheelieBin_Orange.MI_WheelieBin_Orange",
             "ConstructionWaste":"/Game/Meshes/WheelieBins/MI_WheelieBin_Grey.MI_WheelieBin_Grey"})"},
        {TEXT("BinMeshSettings"), TEXT("HouseholdMeshByWasteType"),
         R"({"MixedWaste":"/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_MixedWaste.SM_WheelieBin_MixedWaste",
             "Recycling":"/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_Recycling.SM_WheelieBin_Recycling",
             "FoodWaste":"/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_FoodWaste.SM_WheelieBin_FoodWaste",
             "GreenWaste":"/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_GardenWaste.SM_WheelieBin_GardenWaste",
             "Plastic":"/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_Plastic.SM_WheelieBin_Plastic",
             "Cardboard":"/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_Cardboard.SM_WheelieBin_Cardboard",
             "ElectronicWaste":"/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_Electric.SM_WheelieBin_Electric",
             "Glass":"/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_Glass.SM_WheelieBin_Glass",
             "ChemicalWaste":"/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_Chemical.SM_WheelieBin_Chemical",
             "HazardousWaste":"/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_Hazardous.SM_WheelieBin_Hazardous"})"},
        {TEXT("BinMeshSettings"), TEXT("CommercialMeshByWasteType"),
         R"({"MixedWaste":"/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_MixedWaste.SM_Commercial_MixedWaste",
             "Recycling":"/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_Recycling.SM_Commercial_Recycling",
             "FoodWaste":"/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_FoodWaste.SM_Commercial_FoodWaste",
             "GreenWaste":"/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_GardenWaste.SM_Commercial_GardenWaste",
             "Plastic":"/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_Plastic.SM_Commercial_Plastic",
             "Cardboard":"/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_Cardboard.SM_Commercial_Cardboard",
             "ElectronicWaste":"/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_Electric.SM_Commercial_Electric",
             "Glass":"/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_Glass.SM_Commercial_Glass",
             "ChemicalWaste":"/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_Chemical.SM_Commercial_Chemical",
             "HazardousWaste":"/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_Hazardous.SM_Commercial_Hazardous"})"},
        {TEXT("GraphicsDetailSettings"), TEXT("TreeSwaps"),
         R"([{"Detailed":"/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree.SM_Tree",
              "SimpleTrees":["/Game/Meshes/Trees/Simple/SM_TreeSimple_Round_01.SM_TreeSimple_Round_01",
                             "/Game/Meshes/Trees/Simple/SM_TreeSimple_Round_02.SM_TreeSimple_Round_02",
                             "/Game/Meshes/Trees/Simple/SM_TreeSimple_Oval_01.SM_TreeSimple_Oval_01",
                             "/Game/Meshes/Trees/Simple/SM_TreeSimple_Wide_01.SM_TreeSimple_Wide_01"],
              "SimpleHedgeShrubs":["/Game/Meshes/Trees/Simple/SM_HedgeShrubSimple_01.SM_HedgeShrubSimple_01",
                                   "/Game/Meshes/Trees/Simple/SM_HedgeShrubSimple_02.SM_HedgeShrubSimple_02"]}])"},
        {TEXT("AIHelperSettings"), TEXT("DriverNames"),
         R"(["Alex","Sam","Jordan","Casey","Riley","Morgan","Taylor","Jamie","Charlie","Robin"])"},
        {TEXT("DaySummarySettings"), TEXT("BigStreakLines"),
         R"(["What a streak! Bin after bin, like clockwork.","That run of bins was a thing of beauty. Do it again."])"},
    };
    for (const auto& Case : Cases)
    {
        // The lookup goes by reflected class name as in FindDefaultRow, but a miss is reported
        // straight away here, so a wrong class and a wrong property give different messages.
        UClass* Class = UClass::FindClass(Case.Class);
        ASSERT_NE(Class, nullptr) << *FString(Case.Class);
        // No test for an array or for struct elements is needed, because nothing is searched: the
        // property is converted in one piece.
        const FProperty* Map = Class->FindPropertyByName(FName(Case.Map));
        ASSERT_NE(Map, nullptr) << *FString(Case.Map);
        // The order counts for maps as well as for lists. RepairCostMultiplierByType has to come
        // out as CageTipper, Gritter, SnowPlough, so moving entries about in the table fails this
        // test even though lookups by key would give the same answers.
        EXPECT_EQ(FRecordArchive::ValueToJson(Map->GetType(), Map->ContainerPtrToValuePtr(Class->GetDefaultObject())),
                  FJson::parse(Case.Json))
            << *FString(Case.Class) << "." << *FString(Case.Map);
    }
    // Every vehicle on sale starts at full condition.
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    // The count matches the 24 vehicle types in the BasePurchasePriceByType case above, so a
    // vehicle added to the price list needs an entry here as well. Without this line an empty map
    // would pass, because the loop below would have nothing to check.
    EXPECT_EQ(Yard->BaseMaxConditionByType.Num(), 24);
    // 100 has an exact float form, so plain equality is enough. The key is printed as its number
    // when a value is off.
    for (const auto& Pair : Yard->BaseMaxConditionByType)
        EXPECT_EQ(Pair.Value, 100.f) << int32(Pair.Key);
    // This vehicle's class is not named after its type: CommercialRecyclingLoader maps to a front
    // loader blueprint. A name built from the enum value would miss it, so the exception is pinned
    // by itself.
    EXPECT_EQ(UTruckYardSettings::GetVehicleClassAssetName(EVehicleType::CommercialRecyclingLoader),
              FString(TEXT("BP_Truck_FrontLoader_Recycling")));
}

// Each waste type's household and commercial bin loads through the content path the game uses and
// wears the material that type's bins are given.
TEST(SettingsTables, EachWasteTypesBinMeshesLoadInTheTypesBinMaterial)
{
    // The loop goes by the household keys, so an empty or shortened table would make it pass with
    // little or nothing checked. The two counts rule that out, and they also catch a commercial
    // table that has gained an entry the loop would not visit.
    const UBinMeshSettings* Settings = GetDefault<UBinMeshSettings>();
    EXPECT_EQ(Settings->HouseholdMeshByWasteType.Num(), 10);
    EXPECT_EQ(Settings->CommercialMeshByWasteType.Num(), 10);
    // ConstructionWaste has a material in the expected defaults but no household or commercial
    // mesh, so it does not come up here. Adding a mesh for it means raising the counts above.
    for (const auto& Pair : Settings->HouseholdMeshByWasteType)
    {
        // Tested before the meshes are looked at. With a null material, a mesh whose slot 0 is
        // empty would compare equal further down and a missing asset would look like a match.
        // Types may share a material: Recycling and Cardboard both use the blue one.
        UMaterialInterface* Material = UBinMeshSettings::FindMaterialForWasteType(Pair.Key);
        ASSERT_NE(Material, nullptr) << int32(Pair.Key);
        // Both lookups take the same waste type, so a household type that has no commercial
        // counterpart gives a null mesh and stops at the assertion. The message gives just the
        // type's number, which is the same for the household and the commercial bin.
        for (UStaticMesh* Mesh :
             {UBinMeshSettings::FindHouseholdMesh(Pair.Key), UBinMeshSettings::FindCommercialMesh(Pair.Key)})
        {
            ASSERT_NE(Mesh, nullptr) << int32(Pair.Key);
            // The pointers are compared, not the names: the mesh's first material slot and the
            // settings table have to lead to the same loaded material. A copy that merely looks
            // alike would fail.
            EXPECT_EQ(Mesh->GetMaterial(0), Material) << *Mesh->GetName();
        }
    }
}

// Each waste type's loose-item meshes: how many of each kind and the shares.
TEST(SettingsTables, WasteItemMeshesHoldTheDocumentedCountsAndShares)
{
    // A sample of the waste types, covering types with bags and without, and with and without a
    // chunk share. The types left out are covered just by the entry count below.
    const struct
    {
        EWasteType Type;
        // How many bag meshes the type has. In these cases the types with no bags also have a bag
        // share of 0, since there would be no bag mesh to pick for that share.
        int32 Bags;
        int32 Items;
        // A fraction from 0 to 1, not a percentage: 0.75 for MixedWaste stands beside its 4 bag
        // meshes.
        float BagShare;
        // A fraction like BagShare, held in a field of its own. GreenWaste has both, at 0.2 and
        // 0.15, so the two are not alternatives.
        float ChunkShare;
    } Cases[] = {
        {EWasteType::MixedWaste, 4, 12, 0.75f, 0.f},
        {EWasteType::GreenWaste, 1, 5, 0.2f, 0.15f},
        {EWasteType::WoodWaste, 0, 6, 0.f, 0.15f},
        {EWasteType::ToxicWaste, 0, 8, 0.f, 0.4f},
        {EWasteType::RadioactiveWaste, 0, 3, 0.f, 0.3f},
        {EWasteType::Textiles, 0, 7, 0.f, 0.2f},
        {EWasteType::Glass, 0, 8, 0.f, 0.f},
    };
    // One entry for each value of the enum. Adding a waste type without giving it item meshes
    // breaks this equality even though no case below names the new type.
    EXPECT_EQ(GetDefault<UWasteItemMeshSettings>()->MeshesByWasteType.Num(), StaticEnum<EWasteType>()->NumEnums());
    for (const auto& Case : Cases)
    {
        // The lookup the game's code offers is used in place of a direct read of the map. It
        // returns a pointer into the settings, and the null test has to be fatal because the next
        // four lines read through it.
        const FWasteTypeItemMeshes* Meshes = UWasteItemMeshSettings::FindMeshesForType(Case.Type);
        ASSERT_NE(Meshes, nullptr) << int32(Case.Type);
        EXPECT_EQ(Meshes->Bags.Num(), Case.Bags) << int32(Case.Type);
        EXPECT_EQ(Meshes->Items.Num(), Case.Items) << int32(Case.Type);
        // The shares are floats, so they are compared with googletest's small rounding allowance,
        // while the counts above have to match exactly.
        EXPECT_FLOAT_EQ(Meshes->BagShare, Case.BagShare) << int32(Case.Type);
        EXPECT_FLOAT_EQ(Meshes->ChunkShare, Case.ChunkShare) << int32(Case.Type);
    }
    // Pins the order of the list as well as its content, because the first bag is the one asked
    // for. The result is read without a null test since MixedWaste is one of the cases above,
    // where a missing entry has already ended the test. The expected text is the full object path,
    // with the name repeated after the dot.
    EXPECT_EQ(UWasteItemMeshSettings::FindMeshesForType(EWasteType::MixedWaste)->Bags[0].ToString(),
              FString(TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_RefuseBag1.SM_RefuseBag1")));
}

// What a region names (regions, features, restoration projects, special contracts) is in the catalogues.
TEST(SettingsTables, RegionsNameOnlyRegionsFeaturesProjectsAndContractsThatExist)
{
    // Regions, features and projects are looked up in the region settings themselves and special
    // contracts in the contract settings, so a rename in either table can break a link between
    // them. The names are plain FNames: nothing in the types stops one from pointing nowhere.
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const UContractSettings* Contracts = GetDefault<UContractSettings>();
    for (const FRegionDefinition& Region : Settings->Regions)
    {
        // Every failure below is labelled with the region that holds the bad name, not with the
        // name it could not find.
        const FString Where = Region.RegionId.ToString();
        // No allowance is made for None here: an entry in the granted list has to be a feature
        // that exists, so an empty entry fails too.
        for (FName Feature : Region.GrantedFeatures)
            EXPECT_NE(Settings->FindFeature(Feature), nullptr) << *Where;
        // None means that the region has no street lighting project, which is allowed. A name that
        // is given has to be a real project.
        if (!Region.StreetLightingProject.IsNone())
        {
            EXPECT_NE(Settings->FindProject(Region.StreetLightingProject), nullptr) << *Where;
        }
        // A project without a prerequisite is allowed as well. FindProject gets the name alone and
        // not the region, so the check is that the prerequisite exists, not that it belongs to the
        // same region.
        for (const FRegionRestorationProject& Project : Region.RestorationProjects)
            if (!Project.PrerequisiteProject.IsNone())
            {
                EXPECT_NE(Settings->FindProject(Project.PrerequisiteProject), nullptr) << *Where;
            }
        for (const FRegionRequirement& Requirement : Region.Requirements)
        {
            // The scope is checked ahead of the switch because it does not depend on the
            // requirement's type. In IndustrialSector the CleanupOperations requirement has the
            // scope UrbanDecayDistrict and an Id of None, so this is the one name in it that can
            // be wrong.
            if (!Requirement.RegionScope.IsNone())
            {
                EXPECT_NE(Settings->FindRegion(Requirement.RegionScope), nullptr) << *Where;
            }
            // What Id refers to depends on the requirement's type, so the type picks the catalogue
            // it is looked up in. The same text could be right for one type and wrong for another.
            switch (Requirement.Type)
            {
            // Id is a region here, like UrbanDecayDistrict in IndustrialSector's requirements.
            // None is not excused: this requirement can't be met without a region to name.
            case ERegionRequirementType::RegionUnlocked:
                EXPECT_NE(Settings->FindRegion(Requirement.Id), nullptr) << *Where;
                break;
            // Id is a feature tag such as "Ops.ExportLogistics", looked up in the same list as the
            // granted features above.
            case ERegionRequirementType::FeatureUnlocked:
                EXPECT_NE(Settings->FindFeature(Requirement.Id), nullptr) << *Where;
                break;
            case ERegionRequirementType::RestoreInfrastructure:
                // The one type in this switch that may leave Id as None. When it is given, as with
                // UD.PowerGrid, it has to be one of the restoration projects.
                if (!Requirement.Id.IsNone())
                {
                    EXPECT_NE(Settings->FindProject(Requirement.Id), nullptr) << *Where;
                }
                break;
            // The one lookup that leaves the region settings. It shows that a contract template of
            // that id exists; whether the template is marked as special is not looked at.
            case ERegionRequirementType::CompleteSpecialContract:
                EXPECT_NE(Contracts->FindTemplate(Requirement.Id), nullptr) << *Where;
                break;
            // Types such as PlayerLevel and CleanupOperations leave Id as None in the table and
            // work from a count, so there is nothing to look up. A new requirement type whose Id
            // does name something would land here unchecked until it gets a case of its own.
            default:
                break;
            }
        }
    }
}

// The real game on a scratch copy of the project whose card table has a misspelt field and whose waste item
// mesh and tree swap tables name meshes that are not there: it warns at start-up naming the file, the row
// and the field, and runs.
TEST(SettingsTables, TheGameStartsPastABrokenTableAndNamesIt)
{
    namespace fs = std::filesystem;
    UseOwnSavedDir();
    // The process id keeps test processes that run side by side out of each other's folder.
    const fs::path Project = fs::temp_directory_path() / ("kp-tables-" + std::to_string(getpid()));
    const fs::path Real = fs::path(FPaths::ProjectDir().Std());
    // Clears what an earlier process with the same id may have left; a folder that does not exist
    // is no error here. The copy and the link calls below would fail on entries that are already
    // there.
    fs::remove_all(Project);
    fs::create_directories(Project / "Content");
    // The link target is made absolute because a relative one would be resolved from the folder
    // the link is in, not from the working directory, and would lead nowhere from the temp folder.
    fs::create_directory_symlink(fs::absolute(Real / "Config"), Project / "Config");
    // Mirrors the content folder one level deep. Linking the large asset folders makes the scratch
    // project cheap to set up, and the game still finds the real meshes and materials through it.
    for (const fs::directory_entry& Entry : fs::directory_iterator(Real / "Content"))
    {
        // Data is the one entry that is really copied, because the test edits files in it. Through
        // a link the edits would go into the project's own tables. For the same reason, a test
        // that changes something elsewhere under Content has to copy that part first.
        if (Entry.path().filename() == "Data")
            fs::copy(Entry.path(), Project / "Content" / "Data", fs::copy_options::recursive);
        else if (Entry.is_directory())
            fs::create_directory_symlink(fs::absolute(Entry.path()), Project / "Content" / Entry.path().filename());
        else
            fs::create_symlink(fs::absolute(Entry.path()), Project / "Content" / Entry.path().filename());
    }
    const fs::path Cards = Project / "Content" / "Data" / "DT_Cards.table.json";
    std::stringstream Text;
    // Reads the whole file in one go. If the file is missing or empty, the string stays empty and
    // the assertion on the find below reports it.
    Text << std::ifstream(Cards).rdbuf();
    std::string Json = Text.str();
    // The misspelling has to hit one known row, so the search text starts with that row's CardId
    // and runs on to the field after it; "CardName" alone would match the first card in the file.
    // This depends on the table's layout: CardName must follow CardId directly, with the same
    // spacing.
    const std::string Field = "\"CardId\": \"MegaGrant\", ";
    // Has to be fatal: replace throws when it is given the position of a failed find. It also
    // points at the real cause when the table's layout or the card's id has changed.
    ASSERT_NE(Json.find(Field + "\"CardName\""), std::string::npos);
    // The 10 is the length of "CardName" with its two quotes, so the replaced stretch is the
    // anchor plus the field name. Two letters are swapped and the length stays the same; the file
    // is still valid JSON, and the fault is purely an unknown field.
    Json.replace(Json.find(Field + "\"CardName\""), Field.size() + 10, Field + "\"CardNmae\"");
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // game starts.
    std::ofstream(Cards) << Json;
    const fs::path Meshes = Project / "Content" / "Data" / "DT_WasteItemMeshes.table.json";
    std::stringstream MeshText;
    MeshText << std::ifstream(Meshes).rdbuf();
    std::string MeshJson = MeshText.str();
    // Package and object name together, as a table writes a reference. Both halves are changed, so
    // the broken reference still has the right form and fails just because no such mesh exists.
    const std::string Plank = "SM_Item_Plank.SM_Item_Plank";
    ASSERT_NE(MeshJson.find(Plank), std::string::npos);
    // Changes the first occurrence in the file, which is the one the expected message below places
    // in row 12, WoodWaste, as the first item. Moving rows or items in that table means changing
    // the message as well.
    MeshJson.replace(MeshJson.find(Plank), Plank.size(), "SM_Item_Plonk.SM_Item_Plonk");
    std::ofstream(Meshes) << MeshJson;
    const fs::path Trees = Project / "Content" / "Data" / "DT_TreeSwaps.table.json";
    std::stringstream TreeText;
    TreeText << std::ifstream(Trees).rdbuf();
    std::string TreeJson = TreeText.str();
    // The same kind of fault one level deeper: this name sits in the SimpleTrees list inside a
    // TreeSwaps row, so it shows that references in nested lists are checked too.
    const std::string Wide = "SM_TreeSimple_Wide_01.SM_TreeSimple_Wide_01";
    ASSERT_NE(TreeJson.find(Wide), std::string::npos);
    TreeJson.replace(TreeJson.find(Wide), Wide.size(), "SM_TreeSimple_Wode_01.SM_TreeSimple_Wode_01");
    std::ofstream(Trees) << TreeJson;

    // The environment setting points the game at the scratch project, so the real executable runs
    // on the edited tables. Its saved folder is the one KP_SAVED_DIR names at this moment.
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, TEXT("L_World -headless -Frames=120"),
                                        FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR"), true,
                                        FString::Printf("KP_PROJECT_DIR=%s", Project.string().c_str()));
    // A broken table must not stop the game: it has to run its 120 frames and end normally. The
    // game's output goes into the message because it is the best clue when this fails.
    EXPECT_EQ(Run.ExitStatus, 0) << *Run.Output;
    // The message gives the field as the file spells it, "CardNmae", and adds the row's number and
    // key, so whoever edits the table can go straight to the spot. Adding or removing cards ahead
    // of MegaGrant changes the 65.
    EXPECT_TRUE(Run.Output.Contains(TEXT("DT_Cards.table.json, row 65 'MegaGrant', field 'CardNmae'"))) << *Run.Output;
    // Shows that the start-up check ran to its summary. With this line absent, missing messages
    // would mean that the check did not run, not that it found nothing.
    EXPECT_TRUE(Run.Output.Contains(TEXT("Settings tables checked: "))) << *Run.Output;
    // The field is given as a path into the row, Meshes.Items[0], with the index counted from 0.
    // The path of the missing mesh is quoted whole, including the folder that the edit left alone.
    EXPECT_TRUE(
        Run.Output.Contains(TEXT("DT_WasteItemMeshes.table.json, row 12 'WoodWaste', field Meshes.Items[0]: "
                                 "\"/Game/Meshes/SorvoItemsExtra/SM_Item_Plonk.SM_Item_Plonk\" is not in the content")))
        << *Run.Output;
    // The tree swap finding is checked in two pieces, the row and the mesh, so the text between
    // them is left open. The waste item finding above pins its full wording.
    EXPECT_TRUE(Run.Output.Contains(TEXT("DT_TreeSwaps.table.json, row 1"))) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"/Game/Meshes/Trees/Simple/SM_TreeSimple_Wode_01.SM_TreeSimple_Wode_01\" is "
                                         "not in the content")))
        << *Run.Output;
    // One finding for each of the three edits. The exact count also shows that the untouched
    // tables raise nothing in the scratch project and that the misspelt field is reported once,
    // with no second finding for the CardName that is now absent. The comma and space in front
    // keep a count such as 13 from matching.
    EXPECT_TRUE(Run.Output.Contains(TEXT(", 3 finding(s)"))) << *Run.Output;
    // Deletes the copied tables and the links; remove_all does not follow symbolic links, so the
    // real Config and Content stay as they are. The checks on the output are EXPECTs, so this line
    // is reached even when one of them fails.
    fs::remove_all(Project);
}
} // namespace
