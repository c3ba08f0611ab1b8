#pragma once
// Regions of the town: their definitions, unlock requirements, features, restoration projects,
// border barriers and backdrop, and the saved progress of all regions.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Object/Reflection.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/VehicleType.h"

class UWorld;
class UStaticMesh;
struct FRegionSaveData;
struct FRebuildProjectDef;
struct FRebuildState;

KP_ENUM(ERegionRequirementType, uint8, OwnVehicleType, CleanupOperations, RestoreInfrastructure,
    CompleteSpecialContract, PlayerLevel, Reputation, RegionUnlocked, FeatureUnlocked)

KP_ENUM(ERegionBlockerType, uint8, BrokenBridge, ClosedTunnel, Roadworks, ConstructionBarrier, Landslide,
    FloodedCrossing, FallenTrees, SecurityGate, CollapsedRoad, RailwayClosure, CampusGate)

KP_ENUM(ERegionEdge, uint8, North, East, South, West)

// The size class of a waste pile: Border is sized by hand, the others are presets.
KP_ENUM(EWastePileTier, uint8, Border, Minor, Medium, Major)

// One condition for unlocking a region or opening a border crossing. Which fields count depends on Type.
struct FRegionRequirement
{
    KP_STRUCT(FRegionRequirement)

    ERegionRequirementType Type = ERegionRequirementType::CleanupOperations;
    EVehicleType Vehicle = EVehicleType::RoadSweeper;
    FName Id;
    FName RegionScope;
    int32 Count = 1;
    float Amount = 0.0f;
    FText Label;

    // The value progress is measured against: Count for counted kinds (and RestoreInfrastructure
    // without an Id), the reputation Amount rounded up, else 1 for a yes/no condition.
    int32 GetTargetValue() const;
    // A requirement is met when its current value is at least its target.
    bool IsMetBy(int32 CurrentValue) const { return CurrentValue >= GetTargetValue(); }
    // Reputation counts in whole points, rounded down.
    static int32 ReputationProgress(float Reputation);
};

// A capability of the company that regions grant.
struct FRegionFeature
{
    KP_STRUCT(FRegionFeature)

    FName Tag;
    FText DisplayName;
    FText Description;
};

// One supply a restoration project needs delivered.
struct FRegionRestorationResource
{
    KP_STRUCT(FRegionRestorationResource)

    FName ResourceId;
    FText DisplayName;
    FText Hint;
    bool bRequiresDecontamination = false;
};

// A piece of a region's infrastructure the player funds and supplies.
struct FRegionRestorationProject
{
    KP_STRUCT(FRegionRestorationProject)

    FName ProjectId;
    FText DisplayName;
    FText Description;
    float Cost = 10000.0f;
    FName GrantedFeature;
    TArray<FRegionRestorationResource> RequiredResources;
    float RepairSeconds = 90.0f;
    FName PrerequisiteProject;
    float RecoveryWeight = 0.0f;
};

// One region of the town.
struct FRegionDefinition
{
    KP_STRUCT(FRegionDefinition)

    FName RegionId;
    FText DisplayName;
    FText Description;
    TSoftObjectPtr<UWorld> Map;
    FIntPoint GridCell = FIntPoint(-1, -1);
    bool bUnlockedFromStart = false;
    float UnlockFee = 0.0f;
    TArray<FRegionRequirement> Requirements;
    TArray<FName> GrantedFeatures;
    TArray<FRegionRestorationProject> RestorationProjects;
    FText RestorationGoalTitle;
    FText RestorationGoalIntro;
    float RecoveryCleanupWeight = 0.0f;
    int32 RecoveryCleanupPiles = 20;
    float RecoveryRebuildWeight = 0.0f;
    FName StreetLightingProject;

    // Cleared waste piles of this region: ids that begin, ignoring case, with "In.<RegionId>/".
    int32 CountClearedWastePiles(const FRegionSaveData& Save) const;
    // Recovery target from restored projects, cleared piles and completed rebuilds of the region.
    float ComputeRecoveryTarget(const FRegionSaveData& Save, int32 CompletedRebuilds, int32 RebuildProjects) const;
    // The same, counting the region's rebuild projects and their completion from production data.
    float ComputeRecoveryTarget(const FRegionSaveData& Save, const TArray<FRebuildProjectDef>& RebuildDefs,
        const TArray<FRebuildState>& Rebuilds) const;
};

// The saved progress of all regions.
struct FRegionSaveData
{
    KP_STRUCT(FRegionSaveData)

    TArray<FName> UnlockedRegions;
    TArray<FName> CompletedSpecialContracts;
    TArray<FName> RestoredProjects;
    TMap<FName, int32> CleanupOperationsByRegion;
    TArray<FName> ClearedWastePiles;
    TArray<FName> ClearedLitterPatches;
    FName CurrentRegionId;
    TArray<FName> DeliveredResources;
    TMap<FName, float> RepairSecondsLeft;
    TMap<FName, float> RegionRecovery;
    TArray<FName> AnnouncedGoals;
};

// The look of one type of border barrier.
struct FRegionBlockerStyle
{
    KP_STRUCT(FRegionBlockerStyle)

    ERegionBlockerType Type = ERegionBlockerType::Roadworks;
    TSoftObjectPtr<UStaticMesh> ClosedMesh;
    TSoftObjectPtr<UStaticMesh> OpenMesh;
    FText Headline;
    FText Subline;
};

// Scenery meshes placed outside the playable regions.
struct FRegionBackdropTheme
{
    KP_STRUCT(FRegionBackdropTheme)

    FName ThemeId;
    TArray<TSoftObjectPtr<UStaticMesh>> TileMeshes;
    TSoftObjectPtr<UStaticMesh> PerimeterMesh;
};

// A road crossing into another region, barred until that region may be entered.
struct FRegionBoundaryCrossing
{
    KP_STRUCT(FRegionBoundaryCrossing)

    FName RegionId;
    ERegionEdge Edge = ERegionEdge::East;
    float AlongEdgeCm = 0.0f;
    float InsetCm = 0.0f;
    ERegionBlockerType Type = ERegionBlockerType::Roadworks;
    FText Headline;
    FText Subline;
    TArray<FRegionRequirement> ExtraRequirements;
};
