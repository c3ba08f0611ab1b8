#include "Kelpmoor/Regions/RegionSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Regions/RegionSettings.h"

KP_IMPLEMENT_CLASS(URegionSubsystem)

void URegionSubsystem::Tick(float DeltaTime)
{
}

bool URegionSubsystem::ConsumePendingClock(int32& OutDay, float& OutTimeOfDay)
{
    if (!bHasPendingClock)
    {
        return false;
    }
    OutDay = PendingDay;
    OutTimeOfDay = PendingTimeOfDay;
    bHasPendingClock = false;
    return true;
}

void URegionSubsystem::SetPendingClock(int32 Day, float TimeOfDay)
{
    bHasPendingClock = true;
    PendingDay = Day;
    PendingTimeOfDay = TimeOfDay;
}

bool URegionSubsystem::EvaluateRequirement(const FRegionRequirement& Requirement,
                                           FRegionRequirementProgress& OutProgress) const
{
    OutProgress = FRegionRequirementProgress();
    OutProgress.Target = Requirement.GetTargetValue();
    OutProgress.Description = Requirement.Label;
    int32 Current = 0;
    switch (Requirement.Type)
    {
    case ERegionRequirementType::CleanupOperations:
    {
        if (Requirement.RegionScope.IsNone())
        {
            for (const auto& Pair : CleanupOperationsByRegion)
            {
                Current += Pair.Value;
            }
        }
        else
        {
            Current = CleanupOperationsByRegion.FindRef(Requirement.RegionScope);
        }
        break;
    }
    case ERegionRequirementType::RestoreInfrastructure:
        if (Requirement.Id.IsNone())
        {
            Current = RestoredProjects.Num();
        }
        else
        {
            Current = RestoredProjects.Contains(Requirement.Id) ? 1 : 0;
        }
        break;
    case ERegionRequirementType::CompleteSpecialContract:
        Current = CompletedSpecialContracts.Contains(Requirement.Id) ? 1 : 0;
        break;
    case ERegionRequirementType::RegionUnlocked:
        Current = UnlockedRegions.Contains(Requirement.Id) ? 1 : 0;
        break;
    case ERegionRequirementType::FeatureUnlocked:
        Current = UnlockedFeatures.Contains(Requirement.Id) ? 1 : 0;
        break;
    default:
        // Vehicle ownership, level and reputation are answered by the fleet and progression services.
        Current = 0;
        break;
    }
    OutProgress.Current = Current;
    OutProgress.bMet = Requirement.IsMetBy(Current);
    return OutProgress.bMet;
}

ERestorationStage URegionSubsystem::GetProjectStage(FName ProjectId) const
{
    if (RestoredProjects.Contains(ProjectId))
    {
        return ERestorationStage::Online;
    }
    if (const float* Left = RepairSecondsLeft.Find(ProjectId))
    {
        return *Left <= 0.f ? ERestorationStage::AwaitingPrerequisite : ERestorationStage::Repairing;
    }
    return ERestorationStage::Offline;
}

float URegionSubsystem::GetRegionRecovery(FName RegionId) const
{
    return FMath::Clamp(RegionRecovery.FindRef(RegionId), 0.f, 1.f);
}

float URegionSubsystem::GetRegionRecoveryTarget(FName RegionId) const
{
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(RegionId);
    if (!Region)
    {
        return 0.f;
    }
    return Region->ComputeRecoveryTarget(MakeSaveData(), 0, 0);
}

bool URegionSubsystem::IsRegionStreetLightingPowered(FName RegionId) const
{
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(RegionId);
    if (!Region || Region->StreetLightingProject.IsNone())
    {
        return true;
    }
    return RestoredProjects.Contains(Region->StreetLightingProject);
}

void URegionSubsystem::SetCurrentRegionFromWorld(UWorld* World)
{
    if (!World)
    {
        return;
    }
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegionForMap(World->GetMapName());
    if (Region && Region->RegionId != CurrentRegionId)
    {
        CurrentRegionId = Region->RegionId;
    }
    OnRegionsChanged.Broadcast();
}

FRegionSaveData URegionSubsystem::MakeSaveData() const
{
    FRegionSaveData Save;
    Save.UnlockedRegions = UnlockedRegions.Array();
    Save.CompletedSpecialContracts = CompletedSpecialContracts.Array();
    Save.RestoredProjects = RestoredProjects.Array();
    Save.CleanupOperationsByRegion = CleanupOperationsByRegion;
    Save.ClearedWastePiles = ClearedWastePiles.Array();
    Save.ClearedLitterPatches = ClearedLitterPatches.Array();
    Save.CurrentRegionId = CurrentRegionId;
    Save.DeliveredResources = DeliveredResources.Array();
    Save.RepairSecondsLeft = RepairSecondsLeft;
    Save.RegionRecovery = RegionRecovery;
    Save.AnnouncedGoals = AnnouncedGoals.Array();
    return Save;
}

void URegionSubsystem::SetProjectRestored(FName ProjectId, bool bRestored)
{
    if (bRestored)
    {
        RestoredProjects.Add(ProjectId);
        RepairSecondsLeft.Remove(ProjectId);
    }
    else
    {
        RestoredProjects.Remove(ProjectId);
    }
}

void URegionSubsystem::StartProjectRepair(FName ProjectId, float Seconds)
{
    if (!RestoredProjects.Contains(ProjectId))
    {
        RepairSecondsLeft.Add(ProjectId, Seconds);
    }
}

bool URegionSubsystem::CheckFeatureGate(FName Feature, FString& OutReason) const
{
    if (Feature.IsNone() || UnlockedFeatures.Contains(Feature))
    {
        OutReason.Empty();
        return true;
    }
    OutReason = FString::Printf(TEXT("Requires %s (expand into a new region to unlock it)."), *Feature.ToString());
    return false;
}

bool URegionSubsystem::MarkLitterPatchCleared(FName PatchId)
{
    if (PatchId.IsNone() || ClearedLitterPatches.Contains(PatchId))
    {
        return false;
    }
    ClearedLitterPatches.Add(PatchId);
    return true;
}

void URegionSubsystem::DebugForgetLitterPatch(FName PatchId)
{
    ClearedLitterPatches.Remove(PatchId);
}
