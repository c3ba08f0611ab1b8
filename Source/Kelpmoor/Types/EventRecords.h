#pragma once
// Random street events and house clearances, milestones and their presentation, lucky finds,
// and the rival companies with their saved state.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Object/Reflection.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/WasteType.h"

KP_ENUM(ERandomEventType, uint8, BulkySofa, StreetParty, FlyTip, MayorVisit, HouseClearance, StormDamage)

KP_ENUM(EClearanceSiteKind, uint8, House, Flat, Shop)

KP_ENUM(EClearancePileState, uint8, Idle, Loading, WrongVehicle, TruckFull, Emptied)

KP_ENUM(EMilestone, uint8, FirstUpgrade, FirstNewVehicle, FirstAIDriver, FirstNewRegion, RoadCleared, ClearTheWay,
    MakingADifference, OpenForBusiness, CleanSweep, NoStoneUnturned, Spotless, WaterRestored, PowerRestored,
    FirstProcessingSite, FirstManufacture, FirstAutomationKit, IndustrialEmpire, GridRestored, LetSleepingBinsLie,
    AllTrucksUnlocked, AllTrucksBought, AllVansBought, AllVehiclesBought, FirstRebuild, DistrictRebuilt)

KP_ENUM(EMilestoneStat, uint8, BinsCollected, ItemsCollected, WasteTonnes, ContractsCompleted, BinLaunches50,
    BinLaunches100, ScrapLaunches50, ScrapLaunches100, ConeLaunches50, ConeLaunches100)

// One kind of item a random event scatters for the player to collect.
struct FRandomEventItemSpec
{
    KP_STRUCT(FRandomEventItemSpec)

    FString Name = "Bin Bag";
    float WeightKg = 8.0f;
    FVector Scale = FVector(0.4, 0.4, 0.45);
    FLinearColor Color = FLinearColor(0.05f, 0.05f, 0.05f, 1.0f);
    float CollectSeconds = 0.0f;
    EWasteType WasteType = EWasteType::MixedWaste;
};

// One type of random event.
struct FRandomEventProfile
{
    KP_STRUCT(FRandomEventProfile)

    ERandomEventType Type = ERandomEventType::BulkySofa;
    bool bEnabled = true;
    FString Title;
    FString Announcement;
    float Weight = 1.0f;
    float TimeLimitSeconds = 600.0f;
    float CooldownMinutes = 20.0f;
    float EarliestHour = 0.0f;
    float LatestHour = 0.0f;
    TArray<FRandomEventItemSpec> Items;
    int32 MinExtraCopies = 0;
    int32 MaxExtraCopies = 0;
    float FillLocationBinsTo = 0.0f;
    int32 TargetBinCount = 0;
    float TargetBinRadiusCm = 5000.0f;
    float TargetBinMinFill = 0.5f;
    float RewardCredits = 150.0f;
    float RewardEXP = 40.0f;
    float RewardReputation = 2.0f;
    float LocalReputationOnSuccess = 10.0f;
    float ReputationPenaltyOnFail = 0.0f;
    float LocalReputationPenaltyOnFail = 0.0f;
    FString FailMessage;
};

// A waste type's share of a house-clearance pile.
struct FClearanceWasteShare
{
    KP_STRUCT(FClearanceWasteShare)

    EWasteType WasteType = EWasteType::MixedWaste;
    float Share = 1.0f;
    float SellValuePerKg = 0.3f;
};

// Props placed around a clearance site.
struct FClearancePropSpec
{
    KP_STRUCT(FClearancePropSpec)

    TArray<FSoftObjectPath> MeshPaths;
    EWasteType WasteType = EWasteType::MixedWaste;
    int32 MinCount = 1;
    int32 MaxCount = 1;
};

// One kind of clearance site.
struct FClearanceSiteProfile
{
    KP_STRUCT(FClearanceSiteProfile)

    EClearanceSiteKind Kind = EClearanceSiteKind::House;
    FString Title = "HOUSE CLEARANCE";
    FString Announcement;
    TArray<FClearanceWasteShare> Shares;
    TArray<FClearancePropSpec> Props;
};

// The random event that is running, as handed to the user interface.
struct FActiveRandomEvent
{
    KP_STRUCT(FActiveRandomEvent)

    int32 EventId = 0;
    ERandomEventType Type = ERandomEventType::BulkySofa;
    FString Title;
    FString Announcement;
    FString Objective;
    FString PlaceName;
    FVector Location = FVector(0.0, 0.0, 0.0);
    int32 Done = 0;
    int32 Required = 1;
    float RewardCredits = 0.0f;
    float StartTime = 0.0f;
    float EndTime = 0.0f;
    bool bOptional = false;
    bool bShowProgress = false;
    float Progress = 0.0f;
};

// One milestone.
struct FMilestoneDefinition
{
    KP_STRUCT(FMilestoneDefinition)

    EMilestone Milestone = EMilestone::FirstUpgrade;
    FText Title;
    FText Description;
    TArray<FText> Lines;
    float CashBonus = 0.0f;
    float XPBonus = 0.0f;
};

// A milestone reached when a lifetime statistic reaches a threshold.
struct FStatMilestoneDefinition
{
    KP_STRUCT(FStatMilestoneDefinition)

    FName Id;
    EMilestoneStat Stat = EMilestoneStat::BinsCollected;
    int32 Threshold = 100;
    FText Title;
    FText Description;
    TArray<FText> Lines;
    float CashBonus = 0.0f;
    float XPBonus = 0.0f;
    bool bOfferShiftHighlight = true;
};

// A reached milestone as handed to the user interface.
struct FMilestonePresentation
{
    KP_STRUCT(FMilestonePresentation)

    FName Id;
    FText Title;
    FText Description;
    FText RewardText;
    bool bOfferShiftHighlight = true;
};

// One valuable a lucky find can turn up; also stored in configuration.
struct FLuckyFindItem
{
    KP_STRUCT(FLuckyFindItem)

    FText Name;
    float Weight = 1.0f;
};

// A lucky find as handed to the user interface.
struct FLuckyFindResult
{
    KP_STRUCT(FLuckyFindResult)

    FText ItemName;
    float Cash = 0.0f;
};

// A rival company.
struct FRivalDef
{
    KP_STRUCT(FRivalDef)

    FName RivalId;
    FText DisplayName;
    FText Slogan;
    FLinearColor Colour = FLinearColor(1.0f, 0.0f, 0.0f, 1.0f);
    TArray<FName> Regions;
    float Aggression = 0.5f;
};

// A customer property a rival has signed up.
struct FRivalLostCustomer
{
    KP_STRUCT(FRivalLostCustomer)

    FName PropertyId;
    FName RivalId;
    FName RegionId;
};

// How long a customer property's bins have been left full.
struct FRivalNeglect
{
    KP_STRUCT(FRivalNeglect)

    FName PropertyId;
    int32 Days = 0;
};

// When a customer property's bins were last emptied.
struct FRivalServed
{
    KP_STRUCT(FRivalServed)

    FName PropertyId;
    int32 Day = 0;
};

// A rival's competing bid on one of the player's contracts.
struct FRivalBid
{
    KP_STRUCT(FRivalBid)

    int32 ContractId = 0;
    FName RivalId;
    FString ContractName;
    float Deadline = 0.0f; // seconds on the contracts' clock

    float GetSecondsLeft(float ContractsClockSeconds) const;
};

// Tallies of one rival.
struct FRivalRecord
{
    KP_STRUCT(FRivalRecord)

    FName RivalId;
    int32 CustomersTaken = 0;
    int32 CustomersWonBack = 0;
    int32 ContractsWon = 0;
    int32 BidsBeaten = 0;
};

// All rival state.
struct FRivalSaveData
{
    KP_STRUCT(FRivalSaveData)

    TArray<FRivalLostCustomer> Lost;
    TArray<FRivalNeglect> Neglect;
    TArray<FRivalBid> Bids;
    TArray<FRivalRecord> Records;
    TArray<FRivalServed> Served;
    int32 LastDay = 0;
};
