/*
 * Loads the region catalogue and its feature gates from data tables when the settings object is
 * constructed, then answers lookups by id, map and grid cell. The searches are linear and return
 * pointers into the Regions and Features arrays, so those pointers last only as long as the arrays
 * are not resized or replaced. Neighbour lookup builds on the id and cell searches, and map lookup
 * on the package name helper. ApplyVerticalSliceOverrides is the one method here that changes the
 * catalogue after construction.
 */
#include "Kelpmoor/Regions/RegionSettings.h"

#include "Engine/Framework/SettingsTable.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/VerticalSliceSettings.h"

KP_BEGIN_CLASS(URegionSettings)
KP_PROPERTY(Regions, Editable)
KP_PROPERTY(Features, Editable)
KP_PROPERTY(bEnforceFeatureGates, Editable)
KP_PROPERTY(VehicleFeatureGates, Editable)
KP_PROPERTY(DestinationFeatureGates, Editable)
KP_PROPERTY(RegionTileMin, Editable)
KP_PROPERTY(RegionTileMax, Editable)
KP_PROPERTY(BoundaryTriggerDepth, Editable)
KP_PROPERTY(DespawnTriggerInset, Editable)
KP_PROPERTY(UnloadDistance, Editable)
KP_PROPERTY(NeighbourPreloadDistance, Editable)
KP_PROPERTY(NeighbourKeepMargin, Editable)
KP_PROPERTY(BlockingLoadDistance, Editable)
KP_PROPERTY(TravelFee, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FVehicleFeatureGate)
KP_PROPERTY(Vehicle, Editable)
KP_PROPERTY(Feature, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FDestinationFeatureGate)
KP_PROPERTY(Destination, Editable)
KP_PROPERTY(Feature, Editable)
KP_END_STRUCT()

namespace
{
// Ties the four tables to a callback that fetches the default settings object, whose constructor
// is what reads them. A table added to the constructor belongs in this list too.
const FSettingsTable::FRegistrar GRegionTables({TEXT("DT_Regions"), TEXT("DT_RegionFeatures"),
                                                TEXT("DT_VehicleFeatureGates"), TEXT("DT_DestinationFeatureGates")},
                                               [] { GetDefault<URegionSettings>(); });

// A gate names a feature of the features table.
FString CheckGateFeature(const TArray<FRegionFeature>& Features, FName Feature)
{
    // The result is an error text, and an empty string means the row is fine. None gets its own
    // message because it would otherwise be reported as a missing feature.
    if (Feature.IsNone())
        return TEXT("Feature: empty");
    for (const FRegionFeature& Known : Features)
        if (Known.Tag == Feature)
            return FString();
    return FString::Printf(TEXT("Feature: %s is not in DT_RegionFeatures"), *Feature.ToString());
}
} // namespace

URegionSettings::URegionSettings()
{
    // The regions (with their unlock requirements and restoration projects) and the features they grant
    // live in Content/Data (DT_Regions, DT_RegionFeatures).
    Features = FSettingsTable::Read<FRegionFeature>(TEXT("DT_RegionFeatures"), "Tag");
    // Features is filled first because the row checks of both gate tables below search it; reading
    // the gates earlier would make every named feature look unknown.
    Regions = FSettingsTable::Read<FRegionDefinition>(TEXT("DT_Regions"), "RegionId");


    // Which feature each gated vehicle and haulage destination needs lives in Content/Data
    // (DT_VehicleFeatureGates, DT_DestinationFeatureGates).
    for (const FVehicleFeatureGate& Gate : FSettingsTable::Read<FVehicleFeatureGate>(
             TEXT("DT_VehicleFeatureGates"), "Vehicle",
             [this](const FVehicleFeatureGate& Row) { return CheckGateFeature(Features, Row.Feature); }))
        VehicleFeatureGates.Add(Gate.Vehicle, Gate.Feature);
    for (const FDestinationFeatureGate& Gate : FSettingsTable::Read<FDestinationFeatureGate>(
             TEXT("DT_DestinationFeatureGates"), "Destination",
             [this](const FDestinationFeatureGate& Row) { return CheckGateFeature(Features, Row.Feature); }))
        DestinationFeatureGates.Add(Gate.Destination, Gate.Feature);
}

FString URegionSettings::CheckRegionReference(const TCHAR* Field, FName RegionId)
{
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    // FindRegion returns null for None, so an unset reference is reported as an error as well.
    // Tables where the region is optional must skip this check for None.
    return Regions && Regions->FindRegion(RegionId)
               ? FString()
               : FString::Printf("%s: no region is named \"%s\"", *FString(Field), *RegionId.ToString());
}

const FRegionDefinition* URegionSettings::FindRegion(FName RegionId) const
{
    if (RegionId.IsNone())
    {
        return nullptr;
    }
    // If two rows share an id, the earlier one wins and the later one cannot be reached by id.
    return Regions.FindByPredicate([RegionId](const FRegionDefinition& R) { return R.RegionId == RegionId; });
}

const FRegionFeature* URegionSettings::FindFeature(FName Tag) const
{
    if (Tag.IsNone())
    {
        return nullptr;
    }
    return Features.FindByPredicate([Tag](const FRegionFeature& F) { return F.Tag == Tag; });
}

// Project ids are searched across all regions, so they need to be unique in the whole catalogue
// and not just within a region. OutRegion is written only on success; on a null result it keeps
// the caller's value.
const FRegionRestorationProject* URegionSettings::FindProject(FName ProjectId,
                                                              const FRegionDefinition** OutRegion) const
{
    if (ProjectId.IsNone())
    {
        return nullptr;
    }
    for (const FRegionDefinition& Region : Regions)
    {
        for (const FRegionRestorationProject& Project : Region.RestorationProjects)
        {
            if (Project.ProjectId == ProjectId)
            {
                if (OutRegion)
                {
                    *OutRegion = &Region;
                }
                return &Project;
            }
        }
    }
    return nullptr;
}

const FRegionRestorationResource* URegionSettings::FindResource(FName ResourceId,
                                                                const FRegionRestorationProject** OutProject,
                                                                const FRegionDefinition** OutRegion) const
{
    if (ResourceId.IsNone())
    {
        return nullptr;
    }
    for (const FRegionDefinition& Region : Regions)
    {
        for (const FRegionRestorationProject& Project : Region.RestorationProjects)
        {
            for (const FRegionRestorationResource& Resource : Project.RequiredResources)
            {
                if (Resource.ResourceId == ResourceId)
                {
                    // Both outputs are optional and are set together with the match, so a caller
                    // learns the owning project and region without a second search. On failure
                    // neither is touched.
                    if (OutProject)
                    {
                        *OutProject = &Project;
                    }
                    if (OutRegion)
                    {
                        *OutRegion = &Region;
                    }
                    return &Resource;
                }
            }
        }
    }
    return nullptr;
}

FString URegionSettings::GetMapPackageName(const FRegionDefinition& Region)
{
    return Region.Map.IsNull() ? FString() : Region.Map.GetLongPackageName();
}

const FRegionDefinition* URegionSettings::FindRegionForMap(const FString& LevelName) const
{
    // Play-in-editor renames the packages it runs, for example "/Game/Levels/UEDPIE_0_L_World";
    // without the prefix removed, no region's map would match there.
    const FString Level = UWorld::RemovePIEPrefix(LevelName);
    if (Level.IsEmpty())
    {
        return nullptr;
    }
    for (const FRegionDefinition& Region : Regions)
    {
        if (Region.Map.IsNull())
        {
            continue;
        }
        const FString Package = GetMapPackageName(Region);
        if (Package.IsEmpty())
        {
            continue;
        }
        // Streamed copies carry a suffix after the package name, so
        // "/Game/Levels/L_World_LevelInstance_3" belongs to the region of "/Game/Levels/L_World".
        // Requiring the whole "_LevelInstance" text keeps "/Game/Levels/L_World2" from matching
        // that region by its beginning.
        if (Level.Equals(Package, ESearchCase::IgnoreCase) ||
            Level.StartsWith(Package + TEXT("_LevelInstance"), ESearchCase::IgnoreCase))
        {
            return &Region;
        }
    }
    return nullptr;
}

const FRegionDefinition* URegionSettings::FindRegionAtCell(const FIntPoint& Cell) const
{
    // The X test rejects regions that are off the grid. It matters for neighbour lookups: going
    // west from column 0 asks for X = -1, which could otherwise equal the cell of an off-grid
    // region.
    return Regions.FindByPredicate(
        [&Cell](const FRegionDefinition& R) { return R.GridCell.X >= 0 && R.GridCell == Cell; });
}

FName URegionSettings::FindNeighbourRegion(FName RegionId, ERegionEdge Edge) const
{
    const FRegionDefinition* Region = FindRegion(RegionId);
    // An unknown region and one off the grid both have no neighbours, because stepping from a
    // negative cell could land on a real one.
    if (!Region || Region->GridCell.X < 0)
    {
        return NAME_None;
    }
    FIntPoint Cell = Region->GridCell;
    // Rows grow southwards and columns eastwards. From cell (2, 1), north is (2, 0), east is (3,
    // 1), south is (2, 2) and west is (1, 1).
    switch (Edge)
    {
    case ERegionEdge::North:
        Cell.Y -= 1;
        break;
    case ERegionEdge::East:
        Cell.X += 1;
        break;
    case ERegionEdge::South:
        Cell.Y += 1;
        break;
    case ERegionEdge::West:
        Cell.X -= 1;
        break;
    default:
        return NAME_None;
    }
    const FRegionDefinition* Neighbour = FindRegionAtCell(Cell);
    // None covers both the rim of the grid and a gap in it, so callers need a single test for
    // "nothing across this edge".
    return Neighbour ? Neighbour->RegionId : NAME_None;
}

FText URegionSettings::GetFeatureDisplayName(FName Tag) const
{
    const FRegionFeature* Feature = FindFeature(Tag);
    // Falling back to the tag gives the player or a designer something readable even when a
    // feature row is missing or unnamed.
    if (!Feature || Feature->DisplayName.IsEmpty())
    {
        return FText::FromName(Tag);
    }
    return Feature->DisplayName;
}

void URegionSettings::ApplyVerticalSliceOverrides()
{
    const UVerticalSliceSettings* Slice = GetDefault<UVerticalSliceSettings>();
    // An unset demo map stops the override here; otherwise the region would lose its own map and
    // FindRegionForMap could no longer find it.
    if (!Slice || !Slice->bVerticalSlice || Slice->DemoMap.IsNull())
    {
        return;
    }
    for (FRegionDefinition& Region : Regions)
    {
        // Only the map is replaced, so the region keeps its id, cell and projects. From then on
        // FindRegionForMap resolves the demo map to this region and no longer its former map. A
        // demo id that matches no region changes nothing.
        if (Region.RegionId == Slice->DemoRegionId)
        {
            Region.Map = Slice->DemoMap;
        }
    }
}
