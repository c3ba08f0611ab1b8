#include "Kelpmoor/Regions/RegionBoundarySettings.h"

#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(URegionBoundarySettings)
KP_PROPERTY(bEnableBackdrop, Editable)
KP_PROPERTY(BowlMesh, Editable)
KP_PROPERTY(BowlOffsetZCm, Editable)
KP_PROPERTY(OpenSeaCells, Editable)
KP_PROPERTY(Themes, Editable)
KP_PROPERTY(RegionThemes, Editable)
KP_PROPERTY(WorldEdgeTheme, Editable)
KP_PROPERTY(bEnablePerimeter, Editable)
KP_PROPERTY(PerimeterModuleLengthCm, Editable)
KP_PROPERTY(PerimeterOutsetCm, Editable)
KP_PROPERTY(PerimeterZ, Editable)
KP_PROPERTY(BlockerStyles, Editable)
KP_PROPERTY(SignOffset, Editable)
KP_PROPERTY(HeadlineDistanceCm, Editable)
KP_PROPERTY(DetailDistanceCm, Editable)
KP_PROPERTY(RoadSurfaceZ, Editable)
KP_PROPERTY(bSpawnCrossings, Editable)
KP_PROPERTY(Crossings, Editable)
KP_END_CLASS()

TSoftObjectPtr<UStaticMesh> URegionBoundarySettings::BoundaryMesh(const TCHAR* Folder, const TCHAR* Mesh)
{
    return TSoftObjectPtr<UStaticMesh>(
        FSoftObjectPath(FString::Printf(TEXT("%s/%s/%s.%s"), TEXT("/Game/Environment/Boundaries"), Folder, Mesh, Mesh)));
}

URegionBoundarySettings::URegionBoundarySettings()
{
    BowlMesh = BoundaryMesh(TEXT("Backdrop"), TEXT("SM_Backdrop_Bowl"));
    OpenSeaCells = {FIntPoint(1, -1), FIntPoint(2, -1)};

    const struct
    {
        const TCHAR* Id;
        TArray<const TCHAR*> Tiles;
        const TCHAR* Perimeter;
    } ThemeRows[] = {
        {TEXT("Countryside"), {TEXT("SM_Backdrop_Countryside_A"), TEXT("SM_Backdrop_Countryside_B")}, TEXT("SM_Perimeter_HedgeBank")},
        {TEXT("StarterTown"), {TEXT("SM_Backdrop_StarterTown")}, TEXT("SM_Perimeter_HedgeBank")},
        {TEXT("UrbanDecay"), {TEXT("SM_Backdrop_UrbanDecay")}, TEXT("SM_Perimeter_ConcreteWall")},
        {TEXT("Industrial"), {TEXT("SM_Backdrop_Industrial")}, TEXT("SM_Perimeter_SecurityFence")},
        {TEXT("Port"), {TEXT("SM_Backdrop_Port")}, TEXT("SM_Perimeter_SecurityFence")},
        {TEXT("Research"), {TEXT("SM_Backdrop_Research")}, TEXT("SM_Perimeter_SecurityFence")},
        {TEXT("MegaIndustrial"), {TEXT("SM_Backdrop_MegaIndustrial")}, TEXT("SM_Perimeter_SecurityFence")},
    };
    for (const auto& Row : ThemeRows)
    {
        FRegionBackdropTheme& Theme = Themes.AddDefaulted_GetRef();
        Theme.ThemeId = FName(Row.Id);
        for (const TCHAR* Tile : Row.Tiles)
            Theme.TileMeshes.Add(BoundaryMesh(TEXT("Backdrop"), Tile));
        Theme.PerimeterMesh = BoundaryMesh(TEXT("Perimeter"), Row.Perimeter);
    }
    const TCHAR* RegionRows[][2] = {{TEXT("StarterTown"), TEXT("StarterTown")},
                                    {TEXT("UrbanDecayDistrict"), TEXT("UrbanDecay")},
                                    {TEXT("IndustrialSector"), TEXT("Industrial")},
                                    {TEXT("PortArea"), TEXT("Port")},
                                    {TEXT("ResearchZone"), TEXT("Research")},
                                    {TEXT("MegaIndustrialRegion"), TEXT("MegaIndustrial")}};
    for (const auto& Row : RegionRows)
        RegionThemes.Add(FName(Row[0]), FName(Row[1]));

    const struct
    {
        ERegionBlockerType Type;
        const TCHAR* Closed;
        const TCHAR* Open;
        const TCHAR* Key;
        const TCHAR* Headline;
        const TCHAR* Subline;
    } StyleRows[] = {
        {ERegionBlockerType::BrokenBridge, TEXT("SM_Blocker_BrokenBridge"), TEXT("SM_Blocker_BrokenBridge_Open"), TEXT("BrokenBridge"), TEXT("BRIDGE CLOSED"), TEXT("Structural repairs in progress")},
        {ERegionBlockerType::ClosedTunnel, TEXT("SM_Blocker_ClosedTunnel"), TEXT("SM_Blocker_ClosedTunnel_Open"), TEXT("ClosedTunnel"), TEXT("TUNNEL CLOSED"), TEXT("Repairs in progress")},
        {ERegionBlockerType::Roadworks, TEXT("SM_Blocker_Roadworks"), nullptr, TEXT("Roadworks"), TEXT("ROAD CLOSED"), TEXT("Resurfacing works")},
        {ERegionBlockerType::ConstructionBarrier, TEXT("SM_Blocker_ConstructionBarrier"), nullptr, TEXT("ConstructionBarrier"), TEXT("ROAD CLOSED"), TEXT("Construction site - no entry")},
        {ERegionBlockerType::Landslide, TEXT("SM_Blocker_Landslide"), nullptr, TEXT("Landslide"), TEXT("ROAD BLOCKED"), TEXT("Landslide")},
        {ERegionBlockerType::FloodedCrossing, TEXT("SM_Blocker_FloodedCrossing"), nullptr, TEXT("FloodedCrossing"), TEXT("ROAD FLOODED"), TEXT("Do not attempt to cross")},
        {ERegionBlockerType::FallenTrees, TEXT("SM_Blocker_FallenTrees"), nullptr, TEXT("FallenTrees"), TEXT("ROAD BLOCKED"), TEXT("Fallen trees")},
        {ERegionBlockerType::SecurityGate, TEXT("SM_Blocker_SecurityGate"), TEXT("SM_Blocker_SecurityGate_Open"), TEXT("SecurityGate"), TEXT("RESTRICTED AREA"), TEXT("Authorised hauliers only")},
        {ERegionBlockerType::CollapsedRoad, TEXT("SM_Blocker_CollapsedRoad"), nullptr, TEXT("CollapsedRoad"), TEXT("ROAD CLOSED"), TEXT("Carriageway collapsed")},
        {ERegionBlockerType::RailwayClosure, TEXT("SM_Blocker_RailwayClosure"), TEXT("SM_Blocker_RailwayClosure_Open"), TEXT("RailwayClosure"), TEXT("CROSSING CLOSED"), TEXT("Track works in progress")},
        {ERegionBlockerType::CampusGate, TEXT("SM_Blocker_CampusGate"), TEXT("SM_Blocker_CampusGate_Open"), TEXT("CampusGate"), TEXT("RESTRICTED"), TEXT("Authorised vehicles only")},
    };
    for (const auto& Row : StyleRows)
    {
        FRegionBlockerStyle& Style = BlockerStyles.AddDefaulted_GetRef();
        Style.Type = Row.Type;
        Style.ClosedMesh = BoundaryMesh(TEXT("Blockers"), Row.Closed);
        if (Row.Open)
            Style.OpenMesh = BoundaryMesh(TEXT("Blockers"), Row.Open);
        Style.Headline = FText::AsLocalizable_Advanced(TEXT("RegionBoundary"), FString(Row.Key) + TEXT("Headline"), Row.Headline);
        Style.Subline = FText::AsLocalizable_Advanced(TEXT("RegionBoundary"), FString(Row.Key) + TEXT("Subline"), Row.Subline);
    }

    const struct
    {
        const TCHAR* Region;
        ERegionEdge Edge;
        float Along;
        ERegionBlockerType Type;
    } CrossingRows[] = {
        {TEXT("StarterTown"), ERegionEdge::East, 15480.f, ERegionBlockerType::SecurityGate},
        {TEXT("StarterTown"), ERegionEdge::East, -42860.f, ERegionBlockerType::Roadworks},
        {TEXT("UrbanDecayDistrict"), ERegionEdge::North, -5787.1f, ERegionBlockerType::SecurityGate},
        {TEXT("IndustrialSector"), ERegionEdge::East, 16734.f, ERegionBlockerType::SecurityGate},
        {TEXT("StarterTown"), ERegionEdge::North, -44983.7f, ERegionBlockerType::Roadworks},
        {TEXT("PortArea"), ERegionEdge::East, 16734.f, ERegionBlockerType::SecurityGate},
        {TEXT("ResearchZone"), ERegionEdge::South, 10000.f, ERegionBlockerType::ConstructionBarrier},
    };
    for (const auto& Row : CrossingRows)
    {
        FRegionBoundaryCrossing& Crossing = Crossings.AddDefaulted_GetRef();
        Crossing.RegionId = FName(Row.Region);
        Crossing.Edge = Row.Edge;
        Crossing.AlongEdgeCm = Row.Along;
        Crossing.InsetCm = 0.f;
        Crossing.Type = Row.Type;
    }
    Crossings.Last().Headline = NSLOCTEXT("RegionBoundary", "HaulRoadHeadline", "ROAD CLOSED");
    Crossings.Last().Subline = NSLOCTEXT("RegionBoundary", "HaulRoadSubline", "Doduduzado Works haul road");
}

const FRegionBlockerStyle* URegionBoundarySettings::FindBlockerStyle(ERegionBlockerType Type) const
{
    return BlockerStyles.FindByPredicate([Type](const FRegionBlockerStyle& S) { return S.Type == Type; });
}

const FRegionBackdropTheme* URegionBoundarySettings::FindTheme(FName ThemeId) const
{
    return Themes.FindByPredicate([ThemeId](const FRegionBackdropTheme& T) { return T.ThemeId == ThemeId; });
}
