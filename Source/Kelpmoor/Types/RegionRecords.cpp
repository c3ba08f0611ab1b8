/*
 * Registers the region records for reflection, sets the target a region requirement is measured
 * against and works out how far a region has recovered. Recovery is a sum of weighted shares:
 * restored projects, cleared waste piles and completed rebuilds. One overload counts the region's
 * rebuilds from production data and hands the two counts to the other, which holds the formula.
 * The methods read the save data and change nothing, so they can be called again whenever progress
 * changes.
 */
#include "Kelpmoor/Types/RegionRecords.h"
#include "Kelpmoor/Types/ProductionRecords.h"
#include <cmath>

KP_BEGIN_STRUCT(FRegionRequirement)
    KP_PROPERTY(Type, Editable)
    KP_PROPERTY(Vehicle, Editable)
    KP_PROPERTY(Id, Editable)
    KP_PROPERTY(RegionScope, Editable)
    KP_PROPERTY(Count, Editable)
    KP_PROPERTY(Amount, Editable)
    KP_PROPERTY(Label, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRegionFeature)
    KP_PROPERTY(Tag, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Description, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRegionRestorationResource)
    KP_PROPERTY(ResourceId, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Hint, Editable)
    KP_PROPERTY(bRequiresDecontamination, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRegionRestorationProject)
    KP_PROPERTY(ProjectId, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Description, Editable)
    KP_PROPERTY(Cost, Editable)
    KP_PROPERTY(GrantedFeature, Editable)
    KP_PROPERTY(RequiredResources, Editable)
    KP_PROPERTY(RepairSeconds, Editable)
    KP_PROPERTY(PrerequisiteProject, Editable)
    KP_PROPERTY(RecoveryWeight, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRegionDefinition)
    KP_PROPERTY(RegionId, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Description, Editable)
    KP_PROPERTY(Map, Editable)
    KP_PROPERTY(GridCell, Editable)
    KP_PROPERTY(bUnlockedFromStart, Editable)
    KP_PROPERTY(UnlockFee, Editable)
    KP_PROPERTY(Requirements, Editable)
    KP_PROPERTY(GrantedFeatures, Editable)
    KP_PROPERTY(RestorationProjects, Editable)
    KP_PROPERTY(RestorationGoalTitle, Editable)
    KP_PROPERTY(RestorationGoalIntro, Editable)
    KP_PROPERTY(RecoveryCleanupWeight, Editable)
    KP_PROPERTY(RecoveryCleanupPiles, Editable)
    KP_PROPERTY(RecoveryRebuildWeight, Editable)
    KP_PROPERTY(StreetLightingProject, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRegionSaveData)
    KP_PROPERTY(UnlockedRegions, Plain)
    KP_PROPERTY(CompletedSpecialContracts, Plain)
    KP_PROPERTY(RestoredProjects, Plain)
    KP_PROPERTY(CleanupOperationsByRegion, Plain)
    KP_PROPERTY(ClearedWastePiles, Plain)
    KP_PROPERTY(ClearedLitterPatches, Plain)
    KP_PROPERTY(CurrentRegionId, Plain)
    KP_PROPERTY(DeliveredResources, Plain)
    KP_PROPERTY(RepairSecondsLeft, Plain)
    KP_PROPERTY(RegionRecovery, Plain)
    KP_PROPERTY(AnnouncedGoals, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRegionBlockerStyle)
    KP_PROPERTY(Type, Editable)
    KP_PROPERTY(ClosedMesh, Editable)
    KP_PROPERTY(OpenMesh, Editable)
    KP_PROPERTY(Headline, Editable)
    KP_PROPERTY(Subline, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRegionBackdropTheme)
    KP_PROPERTY(ThemeId, Editable)
    KP_PROPERTY(TileMeshes, Editable)
    KP_PROPERTY(PerimeterMesh, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRegionBoundaryCrossing)
    KP_PROPERTY(RegionId, Editable)
    KP_PROPERTY(Edge, Editable)
    KP_PROPERTY(AlongEdgeCm, Editable)
    KP_PROPERTY(InsetCm, Editable)
    KP_PROPERTY(Type, Editable)
    KP_PROPERTY(Headline, Editable)
    KP_PROPERTY(Subline, Editable)
    KP_PROPERTY(ExtraRequirements, Editable)
KP_END_STRUCT()

int32 FRegionRequirement::GetTargetValue() const
{
    // Kinds without a case of their own, such as owning a vehicle type, are yes/no conditions with
    // target 1, and their Count is ignored.
    switch (Type)
    {
    case ERegionRequirementType::CleanupOperations:
    case ERegionRequirementType::PlayerLevel:
        return Count;
    case ERegionRequirementType::RestoreInfrastructure:
        // With an Id the requirement names one project, so a Count of 3 still gives a target of 1;
        // without an Id it asks for Count projects.
        return Id.IsNone() ? Count : 1;
    case ERegionRequirementType::Reputation:
        // Rounding the target up while ReputationProgress rounds down keeps a fraction from
        // passing early: an Amount of 49.2 needs 50, and a reputation of 49.9 counts as 49.
        return static_cast<int32>(std::ceil(Amount));
    default:
        return 1;
    }
}

int32 FRegionRequirement::ReputationProgress(float Reputation)
{
    return static_cast<int32>(std::floor(Reputation));
}

int32 FRegionDefinition::CountClearedWastePiles(const FRegionSaveData& Save) const
{
    // The closing slash keeps regions with a shared beginning apart: "In.Port/" does not match a
    // pile id that starts with "In.PortNorth/".
    const FString Prefix = FString::Printf("In.%s/", *RegionId.ToString());
    int32 Cleared = 0;
    for (const FName& Pile : Save.ClearedWastePiles)
    {
        if (Pile.ToString().StartsWith(Prefix, ESearchCase::IgnoreCase))
        {
            ++Cleared;
        }
    }
    return Cleared;
}

float FRegionDefinition::ComputeRecoveryTarget(const FRegionSaveData& Save, int32 CompletedRebuilds,
    int32 RebuildProjects) const
{
    float Target = 0.0f;
    // Walks this region's own projects, so restored ids of other regions in the save add nothing.
    // Each project gives its full weight or none; a half-supplied one does not count.
    for (const FRegionRestorationProject& Project : RestorationProjects)
    {
        if (Save.RestoredProjects.Contains(Project.ProjectId))
        {
            Target += Project.RecoveryWeight;
        }
    }
    if (RecoveryCleanupWeight > 0.0f)
    {
        // The floor of 1 prevents a division by zero; with RecoveryCleanupPiles at 0, a single
        // cleared pile earns the whole weight. Being a float, it also keeps the division below
        // from dropping fractions.
        const float Piles = static_cast<float>(std::max(RecoveryCleanupPiles, 1));
        // With weight 0.3 and 20 piles, 5 cleared piles add 0.075; 25 add 0.3, because the share
        // is capped at 1.
        Target += RecoveryCleanupWeight * std::min(1.0f, CountClearedWastePiles(Save) / Piles);
    }
    // A region without rebuild projects gets nothing from this weight, and the check also guards
    // the division. With weight 0.2, 1 completed rebuild of 4 adds 0.05.
    if (RecoveryRebuildWeight > 0.0f && RebuildProjects > 0)
    {
        Target += RecoveryRebuildWeight
            * std::min(1.0f, static_cast<float>(CompletedRebuilds) / static_cast<float>(RebuildProjects));
    }
    // The sum is not clamped, so the weights set in the region's definition decide the highest
    // value it can reach.
    return Target;
}

float FRegionDefinition::ComputeRecoveryTarget(const FRegionSaveData& Save,
    const TArray<FRebuildProjectDef>& RebuildDefs, const TArray<FRebuildState>& Rebuilds) const
{
    int32 Projects = 0;
    int32 Completed = 0;
    for (const FRebuildProjectDef& Def : RebuildDefs)
    {
        if (Def.RegionId != RegionId)
        {
            continue;
        }
        // Counted before the state is looked up, so a project that nobody has begun still enlarges
        // the total the completed ones are measured against.
        ++Projects;
        const FRebuildState* State = Rebuilds.FindByPredicate(
            [&Def](const FRebuildState& S) { return S.RebuildId == Def.RebuildId; });
        // A missing entry means the rebuild has not begun; one still being supplied or built has
        // an entry without bComplete. Neither counts as completed.
        if (State && State->bComplete)
        {
            ++Completed;
        }
    }
    return ComputeRecoveryTarget(Save, Completed, Projects);
}
