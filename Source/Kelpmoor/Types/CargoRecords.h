#pragma once
// Records of cargo, collection tallies, bins, swept piles, scrap, area status and property fines.
#include "Engine/Core/Array.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Text.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Object/Object.h" // object handles: weak, soft and plain pointers
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class ACollectibleItem;
class UStaticMesh;

// Bin sizes, as a truck's lifting gear tells them apart.
KP_ENUM(EBinMeshType, uint8, Household, Medium, Industrial, Floor, Commercial, ClothingBank)

// An entry started with an instant-collection charge needs only this long.
inline constexpr float InstantCollectionSeconds = 0.0001f;

// One waste type's portion of a load: the unit of cargo everywhere.
struct FWasteCargoLoad
{
    KP_STRUCT(FWasteCargoLoad)

    EWasteType WasteType = EWasteType::MixedWaste;
    float WeightKg = 0.f;
    float SellValue = 0.f;
    float ContaminatedWeightKg = 0.f;
};

// A bulky item carried beside the loads of the collection cargo.
struct FCollectedBulkyItem
{
    KP_STRUCT(FCollectedBulkyItem)

    FName ItemId;
    EWasteType WasteType = EWasteType::MixedWaste;
    float RemainingKg = 0.f;
};

// An item being collected right now. Only the item is reflected; the timing is runtime state.
struct FActiveCollectionEntry
{
    KP_STRUCT(FActiveCollectionEntry)

    TObjectPtr<ACollectibleItem> Item = nullptr;

    float ElapsedSeconds = 0.f;
    bool bInstant = false;

    // Seconds this entry needs, given the item's normal collection time.
    float GetRequiredSeconds(float CollectSeconds) const;
    bool IsComplete(float CollectSeconds) const;
};

// Lifetime collection tally for one waste type.
struct FWasteCollectionStat
{
    KP_STRUCT(FWasteCollectionStat)

    EWasteType WasteType = EWasteType::MixedWaste;
    int32 BinsCollected = 0;
    int32 ItemsCollected = 0;
    float WeightKg = 0.f;
};

struct FBinTypeRow : public FTableRowBase
{
    KP_STRUCT_DERIVED(FBinTypeRow, FTableRowBase)

    TSoftObjectPtr<UStaticMesh> Mesh;
    float Scale = 1.f;
    float MaxCapacityKg = 0.f;
    TArray<EWasteType> AllowedWasteTypes;
    float CollectSeconds = 0.f;
};

// A named collection day and the waste types collected on it.
struct FBinCollectionDay
{
    KP_STRUCT(FBinCollectionDay)

    FString DayName;
    TArray<EWasteType> WasteTypes;
};

struct FWasteTypeCapacity
{
    KP_STRUCT(FWasteTypeCapacity)

    EWasteType WasteType = EWasteType::MixedWaste;
    float CapacityKg = 100.f;
};

// One entry of a swept pile's waste mix.
struct FSweptPileWasteShare
{
    KP_STRUCT(FSweptPileWasteShare)

    EWasteType WasteType = EWasteType::MixedWaste;
    float Share = 1.f;
    float Variation = 0.5f;
};

struct FGoldenBinSaveData
{
    KP_STRUCT(FGoldenBinSaveData)

    TArray<FGuid> CollectedBinIds;
    TMap<FName, int32> CollectedCountByRegion;
};

// One kind of loose scrap item.
struct FScrapItemType
{
    KP_STRUCT(FScrapItemType)

    FName Id;
    FText DisplayName;
    TArray<TSoftObjectPtr<UStaticMesh>> Variants;
    float WeightKg = 20.f;
    float SellValue = 10.f;
    float ExpReward = 5.f;
    float CollectSeconds = 2.f;
};

// One kind of item stacked at a scrapyard.
struct FScrapyardItemType
{
    KP_STRUCT(FScrapyardItemType)

    TSoftObjectPtr<UStaticMesh> Mesh;
    float WeightKg = 50.f;
    float SpawnWeight = 1.f;
};

// The waste found around a point.
struct FAreaWasteStatus
{
    KP_STRUCT(FAreaWasteStatus)

    float Score = 0.f;
    EAreaWasteRating Rating = EAreaWasteRating::Spotless;
    float RadiusCm = 0.f;
    int32 NumBins = 0;
    int32 NumFullBins = 0;
    int32 NumLitter = 0;
    float WasteKg = 0.f;
    float BinCapacityKg = 0.f;
    float AverageReputation = 0.f;
    bool bHasWaste = false;
};

struct FWasteTypeRefillProfile
{
    KP_STRUCT(FWasteTypeRefillProfile)

    EWasteType WasteType = EWasteType::MixedWaste;
    float RefillFrequencyMultiplier = 1.f;
};

// Template of the clean-up contract offered for one area problem.
struct FCleanupContractProfile
{
    KP_STRUCT(FCleanupContractProfile)

    ECleanupProblem Problem = ECleanupProblem::BinsNeedEmptying;
    FString ContractName = TEXT("Cleanup");
    EContractTier Tier = EContractTier::Small;
    float RewardCreditsPerTon = 300.f;
    float FlatRewardCredits = 60.f;
    float RewardEXP = 40.f;
    float RewardReputation = 2.f;
    float TimeLimitSeconds = 1200.f;
    float CardRewardChance = 0.1f;
    float LocalReputationRestored = 5.f;
};

// Fines for hitting one kind of property.
struct FPropertyFineRates
{
    KP_STRUCT(FPropertyFineRates)

    float Minor = 0.f;
    float Moderate = 0.f;
    float Major = 0.f;
};
