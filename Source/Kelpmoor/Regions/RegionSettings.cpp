#include "Kelpmoor/Regions/RegionSettings.h"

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

namespace {
FText RegionCatalogueText(const TCHAR* Text)
{
    return FText::FromString(FString(Text));
}

FRegionFeature RegionCatalogueFeature(const TCHAR* Tag, const TCHAR* Name, const TCHAR* Description)
{
    FRegionFeature Feature;
    Feature.Tag = FName(Tag);
    Feature.DisplayName = RegionCatalogueText(Name);
    Feature.Description = RegionCatalogueText(Description);
    return Feature;
}

FRegionRequirement RegionCatalogueRequirement(ERegionRequirementType Type)
{
    FRegionRequirement Requirement;
    Requirement.Type = Type;
    return Requirement;
}

FRegionRequirement RegionCatalogueOwn(EVehicleType Vehicle)
{
    FRegionRequirement Requirement = RegionCatalogueRequirement(ERegionRequirementType::OwnVehicleType);
    Requirement.Vehicle = Vehicle;
    return Requirement;
}

FRegionRequirement RegionCatalogueScoped(ERegionRequirementType Type, const TCHAR* Scope, int32 Count)
{
    FRegionRequirement Requirement = RegionCatalogueRequirement(Type);
    Requirement.RegionScope = FName(Scope);
    Requirement.Count = Count;
    return Requirement;
}

FRegionRequirement RegionCatalogueWithId(ERegionRequirementType Type, const TCHAR* Id)
{
    FRegionRequirement Requirement = RegionCatalogueRequirement(Type);
    Requirement.Id = FName(Id);
    return Requirement;
}

FRegionRequirement RegionCatalogueLevel(int32 Level)
{
    FRegionRequirement Requirement = RegionCatalogueRequirement(ERegionRequirementType::PlayerLevel);
    Requirement.Count = Level;
    return Requirement;
}

FRegionRequirement RegionCatalogueReputation(float Amount)
{
    FRegionRequirement Requirement = RegionCatalogueRequirement(ERegionRequirementType::Reputation);
    Requirement.Amount = Amount;
    return Requirement;
}

FRegionRestorationResource RegionCatalogueResource(const TCHAR* Id, const TCHAR* Name, const TCHAR* Hint,
                                                   bool bRequiresDecontamination = false)
{
    FRegionRestorationResource Resource;
    Resource.ResourceId = FName(Id);
    Resource.DisplayName = RegionCatalogueText(Name);
    Resource.Hint = RegionCatalogueText(Hint);
    Resource.bRequiresDecontamination = bRequiresDecontamination;
    return Resource;
}

FRegionRestorationProject RegionCatalogueProject(const TCHAR* Id, const TCHAR* Name, const TCHAR* Description,
                                                 float Cost, float RepairSeconds, const TCHAR* Prerequisite,
                                                 float RecoveryWeight, TArray<FRegionRestorationResource> Resources)
{
    FRegionRestorationProject Project;
    Project.ProjectId = FName(Id);
    Project.DisplayName = RegionCatalogueText(Name);
    Project.Description = RegionCatalogueText(Description);
    Project.Cost = Cost;
    Project.RepairSeconds = RepairSeconds;
    Project.PrerequisiteProject = Prerequisite ? FName(Prerequisite) : NAME_None;
    Project.RecoveryWeight = RecoveryWeight;
    Project.RequiredResources = MoveTemp(Resources);
    return Project;
}

FRegionDefinition RegionCatalogueRegion(const TCHAR* Id, const TCHAR* Name, const TCHAR* Description, float Fee,
                                        const TCHAR* Map, FIntPoint Cell, const TCHAR* Feature,
                                        const TCHAR* StreetLighting, float CleanupWeight, int32 CleanupPiles,
                                        float RebuildWeight)
{
    FRegionDefinition Region;
    Region.RegionId = FName(Id);
    Region.DisplayName = RegionCatalogueText(Name);
    Region.Description = RegionCatalogueText(Description);
    Region.UnlockFee = Fee;
    Region.Map = TSoftObjectPtr<UWorld>(FSoftObjectPath(FString(Map)));
    Region.GridCell = Cell;
    Region.GrantedFeatures.Add(FName(Feature));
    Region.StreetLightingProject = StreetLighting ? FName(StreetLighting) : NAME_None;
    Region.RecoveryCleanupWeight = CleanupWeight;
    Region.RecoveryCleanupPiles = CleanupPiles;
    Region.RecoveryRebuildWeight = RebuildWeight;
    return Region;
}

void RegionCatalogueGoal(FRegionDefinition& Region, const TCHAR* Title, const TCHAR* Intro)
{
    Region.RestorationGoalTitle = RegionCatalogueText(Title);
    Region.RestorationGoalIntro = RegionCatalogueText(Intro);
}
} // namespace

URegionSettings::URegionSettings()
{
    using ERT = ERegionRequirementType;

    Features = {
        RegionCatalogueFeature(
            TEXT("Vehicle.RoadSweeper"), TEXT("Road Sweeper"),
            TEXT("Buy the Road Sweeper: clears the road litter the Urban Decay District is buried in.")),
        RegionCatalogueFeature(TEXT("Ops.HazardousWaste"), TEXT("Hazardous Waste Operations"),
                               TEXT("Hazardous Waste Vehicle and the Hazardous Waste Configuration truck upgrade.")),
        RegionCatalogueFeature(TEXT("Ops.AdvancedProcessing"), TEXT("Advanced Processing"),
                               TEXT("Heavy Industrial Hauler and facilities that need advanced processing.")),
        RegionCatalogueFeature(TEXT("Ops.ExportLogistics"), TEXT("Export Logistics"),
                               TEXT("Send containers to Ports and Train Terminals.")),
        RegionCatalogueFeature(
            TEXT("Ops.RadioactiveContracts"), TEXT("Radioactive Waste Contracts"),
            TEXT("The Radioactive Transport Configuration upgrade and radioactive-waste contracts.")),
        RegionCatalogueFeature(TEXT("Ops.LargeScaleManufacturing"), TEXT("Large-Scale Manufacturing"),
                               TEXT("Spaceport deliveries and the biggest manufacturing orders.")),
    };

    VehicleFeatureGates.Add(EVehicleType::RoadSweeper, FName(TEXT("Vehicle.RoadSweeper")));
    VehicleFeatureGates.Add(EVehicleType::ElectricSweeper, FName(TEXT("Vehicle.RoadSweeper")));
    VehicleFeatureGates.Add(EVehicleType::HazardousWasteVehicle, FName(TEXT("Ops.HazardousWaste")));
    VehicleFeatureGates.Add(EVehicleType::HeavyIndustrialHauler, FName(TEXT("Ops.AdvancedProcessing")));

    DestinationFeatureGates.Add(EHaulageDestinationType::Port, FName(TEXT("Ops.ExportLogistics")));
    DestinationFeatureGates.Add(EHaulageDestinationType::TrainDepot, FName(TEXT("Ops.ExportLogistics")));
    DestinationFeatureGates.Add(EHaulageDestinationType::Spaceport, FName(TEXT("Ops.LargeScaleManufacturing")));

    // Lower Tipping, where every career starts.
    FRegionDefinition Starter = RegionCatalogueRegion(
        TEXT("StarterTown"), TEXT("Lower Tipping"),
        TEXT("Leafy, slightly scruffy suburb on the edge of the county tip, where every operation starts: bins, a "
             "yard, a workshop and a first taste of contracts."),
        0.f, TEXT("/Game/Levels/L_World.L_World"), FIntPoint(1, 1), TEXT("Vehicle.RoadSweeper"), nullptr, 0.f, 20, 0.f);
    Starter.bUnlockedFromStart = true;

    FRegionDefinition Urban = RegionCatalogueRegion(
        TEXT("UrbanDecayDistrict"), TEXT("Urban Decay District"),
        TEXT("Abandoned blocks choked with rubbish and hazards. Too dirty to reach without a Road Sweeper."), 10000.f,
        TEXT("/Game/Levels/Regions/L_UrbanDecayDistrict.L_UrbanDecayDistrict"), FIntPoint(0, 1),
        TEXT("Ops.HazardousWaste"), TEXT("UD.PowerGrid"), 0.15f, 30, 0.2f);
    Urban.Requirements = {
        RegionCatalogueOwn(EVehicleType::RoadSweeper),
        RegionCatalogueScoped(ERT::CleanupOperations, TEXT("StarterTown"), 3),
        RegionCatalogueWithId(ERT::CompleteSpecialContract, TEXT("Special.ClearTheOldTown")),
        RegionCatalogueLevel(3),
    };
    Urban.RestorationProjects = {
        RegionCatalogueProject(
            TEXT("UD.WaterMain"), TEXT("Water Pumping Station"),
            TEXT("The district's pumps have stood dead for years and the lower streets are sodden."), 12000.f, 120.f,
            nullptr, 0.35f,
            {RegionCatalogueResource(TEXT("UD.IndustrialPumps"), TEXT("Industrial Pumps"),
                                     TEXT("A container of pump sets, left out on the district's edge.")),
             RegionCatalogueResource(TEXT("UD.FiltrationParts"), TEXT("Filtration Parts"),
                                     TEXT("Filter vessels and media, abandoned somewhere past the rubbish."))}),
        RegionCatalogueProject(
            TEXT("UD.PowerGrid"), TEXT("Power Station"),
            TEXT("Without power the district's lights, lifts and pumps are dead."), 20000.f, 150.f,
            TEXT("UD.WaterMain"), 0.3f,
            {RegionCatalogueResource(TEXT("UD.SteelBeams"), TEXT("Steel Beams"),
                                     TEXT("A flat-rack of structural steel, dumped where the cranes left it.")),
             RegionCatalogueResource(TEXT("UD.ElectricalComponents"), TEXT("Electrical Components"),
                                     TEXT("Switchgear and cable drums in a sealed container."))}),
    };
    RegionCatalogueGoal(Urban, TEXT("RESTORE URBAN UTILITIES"),
                        TEXT("The district's power station and water pumping station are offline. Find the four supply "
                             "containers out in the district and haul them to the stations (Regions screen, M)."));

    FRegionDefinition Industrial =
        RegionCatalogueRegion(TEXT("IndustrialSector"), TEXT("Industrial Sector"),
                              TEXT("Derelict factories and yards: heavy processing waiting to be brought back."),
                              25000.f, TEXT("/Game/Levels/Regions/L_IndustrialSector.L_IndustrialSector"),
                              FIntPoint(0, 0), TEXT("Ops.AdvancedProcessing"), nullptr, 0.f, 20, 0.f);
    Industrial.Requirements = {
        RegionCatalogueWithId(ERT::RegionUnlocked, TEXT("UrbanDecayDistrict")),
        RegionCatalogueWithId(ERT::RestoreInfrastructure, TEXT("UD.PowerGrid")),
        RegionCatalogueScoped(ERT::CleanupOperations, TEXT("UrbanDecayDistrict"), 5),
        RegionCatalogueLevel(8),
    };
    Industrial.RestorationProjects = {
        RegionCatalogueProject(
            TEXT("IS.PowerStation"), TEXT("Ashcombe Power Station"),
            TEXT("The sector's power station has stood mothballed for years: cold towers, boarded windows, no grid."),
            30000.f, 180.f, nullptr, 0.f,
            {RegionCatalogueResource(TEXT("IS.TurbineParts"), TEXT("Turbine Parts"),
                                     TEXT("A rebuilt turbine rotor on a flat-rack, left in a yard by the main road.")),
             RegionCatalogueResource(TEXT("IS.CoolingFill"), TEXT("Cooling Tower Fill"),
                                     TEXT("Shrink-wrapped fill packs for the towers, dumped out in the sector.")),
             RegionCatalogueResource(TEXT("IS.Switchgear"), TEXT("Grid Switchgear"),
                                     TEXT("Breaker cabinets for the switchyard, abandoned on a back street."))}),
        RegionCatalogueProject(TEXT("IS.SteelMill"), TEXT("Rebuild the Steel Mill"),
                               TEXT("A working mill again turns scrap into refined metal."), 30000.f, 90.f, nullptr,
                               0.f, {}),
        RegionCatalogueProject(TEXT("IS.RailSpur"), TEXT("Relay the Rail Spur"), TEXT("Links the sector to the docks."),
                               25000.f, 90.f, nullptr, 0.f, {}),
    };
    RegionCatalogueGoal(Industrial, TEXT("RESTART THE SECTOR"),
                        TEXT("Ashcombe Power Station is mothballed. Find its three supply containers out in the sector "
                             "and haul them to the station's delivery yard (Regions screen, M)."));

    FRegionDefinition Port = RegionCatalogueRegion(
        TEXT("PortArea"), TEXT("Port Area"), TEXT("Docks, cranes and a backlog of containers. The gateway to export."),
        50000.f, TEXT("/Game/Levels/Regions/L_PortArea.L_PortArea"), FIntPoint(1, 0), TEXT("Ops.ExportLogistics"),
        nullptr, 0.25f, 20, 0.f);
    Port.Requirements = {
        RegionCatalogueWithId(ERT::RegionUnlocked, TEXT("IndustrialSector")),
        RegionCatalogueOwn(EVehicleType::HeavyIndustrialHauler),
        RegionCatalogueWithId(ERT::CompleteSpecialContract, TEXT("Special.PortBacklog")),
        RegionCatalogueLevel(15),
    };
    Port.RestorationProjects = {
        RegionCatalogueProject(
            TEXT("PA.HarbourCranes"), TEXT("Restore the Harbour Cranes"),
            TEXT("Nothing ships without them. The three ship-to-shore cranes have stood idle since the port closed."),
            60000.f, 160.f, nullptr, 0.4f,
            {RegionCatalogueResource(
                 TEXT("PA.CraneDrives"), TEXT("Crane Drive Motors"),
                 TEXT("Rebuilt hoist and trolley motors on a flat-rack, left by the old ferry road.")),
             RegionCatalogueResource(TEXT("PA.Spreaders"), TEXT("Container Spreaders"),
                                     TEXT("Two telescopic spreaders in a cradle, dumped behind the warehouses.")),
             RegionCatalogueResource(TEXT("PA.FestoonCable"), TEXT("Festoon Cable Drums"),
                                     TEXT("Power and control cable on drums, abandoned out past the town."))}),
        RegionCatalogueProject(
            TEXT("PA.Breakwater"), TEXT("Repair the Breakwater"),
            TEXT("Storm damage has closed the outer berths: the sea runs straight through the breach."), 45000.f, 180.f,
            nullptr, 0.35f,
            {RegionCatalogueResource(TEXT("PA.ArmourUnits"), TEXT("Concrete Armour Units"),
                                     TEXT("Interlocking armour units on a flat-rack, left at the old quarry road.")),
             RegionCatalogueResource(TEXT("PA.RockFill"), TEXT("Rock Fill"),
                                     TEXT("A container of graded rock for the core, left up the river.")),
             RegionCatalogueResource(
                 TEXT("PA.NavLights"), TEXT("Navigation Light Kit"),
                 TEXT("The lighthouse's new lamp and the pier-head lights, in a sealed container."))}),
    };
    RegionCatalogueGoal(Port, TEXT("OPEN THE DOCKS"),
                        TEXT("Saltmouth's cranes stand idle and the breakwater is breached. Find the six supply "
                             "containers out round the port and haul them to the crane quay and the breakwater "
                             "(Regions screen, M)."));

    FRegionDefinition Research =
        RegionCatalogueRegion(TEXT("ResearchZone"), TEXT("Research Zone"),
                              TEXT("A sealed campus of laboratories. What is left inside is not ordinary waste."),
                              100000.f, TEXT("/Game/Levels/Regions/L_ResearchZone.L_ResearchZone"), FIntPoint(2, 0),
                              TEXT("Ops.RadioactiveContracts"), nullptr, 0.25f, 20, 0.f);
    Research.Requirements = {
        RegionCatalogueWithId(ERT::RegionUnlocked, TEXT("PortArea")),
        RegionCatalogueScoped(ERT::RestoreInfrastructure, TEXT("PortArea"), 2),
        RegionCatalogueScoped(ERT::CleanupOperations, TEXT("PortArea"), 5),
        RegionCatalogueReputation(100.f),
        RegionCatalogueLevel(25),
    };
    Research.RestorationProjects = {
        RegionCatalogueProject(
            TEXT("RZ.SensorGrid"), TEXT("Restore the Sensor Grid"),
            TEXT("Radiation monitoring across the campus: masts dark, the control room dead, the inner gates locked."),
            90000.f, 150.f, nullptr, 0.35f,
            {RegionCatalogueResource(
                 TEXT("RZ.MastBeacons"), TEXT("Mast Beacons"),
                 TEXT("Replacement beacons and detector heads, left in the science park's car park.")),
             RegionCatalogueResource(TEXT("RZ.DataLoggers"), TEXT("Data Loggers"),
                                     TEXT("Logging cabinets in a container, abandoned by the staff village.")),
             RegionCatalogueResource(TEXT("RZ.FibreCable"), TEXT("Fibre Cable Drums"),
                                     TEXT("Fibre drums for the mast links, dumped out on the solar park lane."))}),
        RegionCatalogueProject(
            TEXT("RZ.ContainmentLab"), TEXT("Recommission the Containment Lab"),
            TEXT("Safe storage for the worst of it. The hot cells have been sealed since the reactor shut down."),
            120000.f, 200.f, TEXT("RZ.SensorGrid"), 0.4f,
            {RegionCatalogueResource(TEXT("RZ.ShieldingBlocks"), TEXT("Shielding Blocks"),
                                     TEXT("Lead shielding on a flat-rack by the restricted labs. Wash it at the decon "
                                          "station before the lab."),
                                     true),
             RegionCatalogueResource(TEXT("RZ.Manipulators"), TEXT("Hot Cell Manipulators"),
                                     TEXT("Master-slave arms in a cradle behind the cryo plant. Wash them at the decon "
                                          "station before the lab."),
                                     true),
             RegionCatalogueResource(TEXT("RZ.HEPAFilters"), TEXT("HEPA Filters"),
                                     TEXT("Ventilation filter packs left by the physics ring. Wash them at the decon "
                                          "station before the lab."),
                                     true)}),
    };
    RegionCatalogueGoal(Research, TEXT("SECURE THE CAMPUS"),
                        TEXT("Kestrel Fen's sensor grid is dead and the inner gates are locked. Bring the grid back "
                             "(three supply containers to the monitoring centre), then recommission the Containment "
                             "Lab in the hot zone -- its supplies must go through the decon wash first (Regions "
                             "screen, M)."));

    FRegionDefinition Mega =
        RegionCatalogueRegion(TEXT("MegaIndustrialRegion"), TEXT("Mega Industrial Region"),
                              TEXT("Continent-scale manufacturing, fed by everything you have learned to move."),
                              250000.f, TEXT("/Game/Levels/Regions/L_MegaIndustrialRegion.L_MegaIndustrialRegion"),
                              FIntPoint(2, 1), TEXT("Ops.LargeScaleManufacturing"), nullptr, 0.25f, 25, 0.f);
    Mega.Requirements = {
        RegionCatalogueWithId(ERT::RegionUnlocked, TEXT("ResearchZone")),
        RegionCatalogueWithId(ERT::RestoreInfrastructure, TEXT("RZ.ContainmentLab")),
        RegionCatalogueWithId(ERT::CompleteSpecialContract, TEXT("Special.ContainmentOverhaul")),
        RegionCatalogueScoped(ERT::CleanupOperations, TEXT("ResearchZone"), 8),
        RegionCatalogueReputation(200.f),
        RegionCatalogueLevel(35),
    };
    Mega.RestorationProjects = {
        RegionCatalogueProject(
            TEXT("MI.MegaFoundry"), TEXT("Fire the Mega Foundry"),
            TEXT("The heart of the region: Doduduzado's blast furnace has stood cold since the works closed."),
            300000.f, 220.f, nullptr, 0.4f,
            {RegionCatalogueResource(TEXT("MI.Refractory"), TEXT("Refractory Bricks"),
                                     TEXT("A flat-rack of firebrick for the hearth, left at the cement works.")),
             RegionCatalogueResource(TEXT("MI.Tuyeres"), TEXT("Tuyeres"),
                                     TEXT("Water-cooled blast nozzles in a cradle, dumped by the rail yard.")),
             RegionCatalogueResource(TEXT("MI.Coke"), TEXT("Foundry Coke"),
                                     TEXT("A container of coke for the first charge, abandoned by the truck stop.")),
             RegionCatalogueResource(TEXT("MI.HotBlastValve"), TEXT("Hot Blast Valve"),
                                     TEXT("The stoves' new valve, left out in the workers' town."))}),
        RegionCatalogueProject(
            TEXT("MI.AutomatedLine"), TEXT("Restart the Automated Line"),
            TEXT("Manufacturing at scale: the press, body, paint and assembly shops, robots idle, the line dark."),
            250000.f, 200.f, TEXT("MI.MegaFoundry"), 0.35f,
            {RegionCatalogueResource(TEXT("MI.RobotCells"), TEXT("Robot Cells"),
                                     TEXT("Two welding robots on a flat-rack, left behind the test track.")),
             RegionCatalogueResource(TEXT("MI.PressDie"), TEXT("Press Die"),
                                     TEXT("A body-panel die for the press shop, abandoned at the chemical complex.")),
             RegionCatalogueResource(TEXT("MI.ControlCabinet"), TEXT("Line Control Cabinets"),
                                     TEXT("The line's control cabinets in a container, dumped by the energy plant."))}),
    };
    RegionCatalogueGoal(Mega, TEXT("FIRE UP DODUDUZADO"),
                        TEXT("Doduduzado's blast furnace is cold and the Automated Line is dark. Find the foundry's "
                             "four supply containers out round the works and haul them to the furnace control yard, "
                             "then restart the line (three more) -- that opens the spaceport (Regions screen, M)."));

    Regions = {Starter, Urban, Industrial, Port, Research, Mega};
}

const FRegionDefinition* URegionSettings::FindRegion(FName RegionId) const
{
    if (RegionId.IsNone())
    {
        return nullptr;
    }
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
    return Regions.FindByPredicate(
        [&Cell](const FRegionDefinition& R) { return R.GridCell.X >= 0 && R.GridCell == Cell; });
}

FName URegionSettings::FindNeighbourRegion(FName RegionId, ERegionEdge Edge) const
{
    const FRegionDefinition* Region = FindRegion(RegionId);
    if (!Region || Region->GridCell.X < 0)
    {
        return NAME_None;
    }
    FIntPoint Cell = Region->GridCell;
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
    return Neighbour ? Neighbour->RegionId : NAME_None;
}

FText URegionSettings::GetFeatureDisplayName(FName Tag) const
{
    const FRegionFeature* Feature = FindFeature(Tag);
    if (!Feature || Feature->DisplayName.IsEmpty())
    {
        return FText::FromName(Tag);
    }
    return Feature->DisplayName;
}

void URegionSettings::ApplyVerticalSliceOverrides()
{
    const UVerticalSliceSettings* Slice = GetDefault<UVerticalSliceSettings>();
    if (!Slice || !Slice->bVerticalSlice || Slice->DemoMap.IsNull())
    {
        return;
    }
    for (FRegionDefinition& Region : Regions)
    {
        if (Region.RegionId == Slice->DemoRegionId)
        {
            Region.Map = Slice->DemoMap;
        }
    }
}
