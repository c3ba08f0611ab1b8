// The town and the five region maps around it, walked as the game loads them: every placed actor's class,
// component and reference resolves, every catalogue id is placed once, gameplay stays inside each map's
// tile, the streets form one network with loops whose every piece shows its carriageway all along it, and
// the roads and border crossings meet at the tile edges.
#include <gtest/gtest.h>

#include "Support/SanitizerBuild.h"

#include "Engine/Core/Guid.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/ContentJson.h"
#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Framework/PlayerStart.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/Class.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/SplineComponent.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshSocket.h"
#include "Kelpmoor/Collection/LitterPatch.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Regions/RegionRestorationSite.h"
#include "Kelpmoor/Regions/UtilityStation.h"
#include "Kelpmoor/Regions/WastePile.h"
#include "Kelpmoor/Sites/AccessGate.h"
#include "Kelpmoor/Sites/Scrapyard.h"
#include "Kelpmoor/Sites/RailFreightTerminal.h"
#include "Kelpmoor/Sites/SupplyContainer.h"
#include "Kelpmoor/Sites/WasteCenterGate.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"
#include "Kelpmoor/World/CoolingTowerSteam.h"
#include "Kelpmoor/Vehicle/ViewDistanceComponent.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Support/PlayTest.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {
// Tile limits in centimetres, measured from each map's own origin, with X running north and Y
// running east. The origin is not the middle of the tile, so the minimum and maximum on an axis
// are not mirror images. The same four numbers serve all six maps, and a world position must have
// its map's origin subtracted before it is compared with them.
constexpr double TownMapsTileMinX = -50434.0, TownMapsTileMaxX = 69234.0;
constexpr double TownMapsTileMinY = -51484.0, TownMapsTileMaxY = 50415.0;
// The tile size is also the step between neighbouring map origins, which makes shared edges
// coincide: the northern neighbour's southern edge lies at -50434 + 119668 = 69234, the northern
// edge of the map below it.
constexpr double TownMapsTileX = TownMapsTileMaxX - TownMapsTileMinX; // 119668
constexpr double TownMapsTileY = TownMapsTileMaxY - TownMapsTileMinY; // 101899

// RegionId is the key that ties a map to the tables below and to the region ids its actors carry,
// so the spelling has to agree in all of those places.
struct FTownMapInfo
{
    const char* RegionId;
    const char* Level;
    int32 CellX, CellY;
};

// The region grid, with the town as home cell (1, 1); a cell's origin lies (1 - Y) tiles north and
// (X - 1) tiles east of the town's.
const FTownMapInfo TownMaps[] = {
    {"StarterTown", "/Game/Levels/L_World", 1, 1},
    {"UrbanDecayDistrict", "/Game/Levels/Regions/L_UrbanDecayDistrict", 0, 1},
    {"IndustrialSector", "/Game/Levels/Regions/L_IndustrialSector", 0, 0},
    {"PortArea", "/Game/Levels/Regions/L_PortArea", 1, 0},
    {"ResearchZone", "/Game/Levels/Regions/L_ResearchZone", 2, 0},
    {"MegaIndustrialRegion", "/Game/Levels/Regions/L_MegaIndustrialRegion", 2, 1},
};

// Gives the world position of a map's origin. PortArea in cell (1, 0) lands at (119668, 0),
// straight north of the town, and UrbanDecayDistrict in cell (0, 1) at (0, -101899), straight
// west. CellY grows southwards while X grows northwards, hence 1 - CellY.
FVector2D TownMapOrigin(const FTownMapInfo& Map)
{
    return FVector2D((1 - Map.CellY) * TownMapsTileX, (Map.CellX - 1) * TownMapsTileY);
}

// The facility catalogue, by region.
const std::map<std::string, std::vector<std::string>> TownMapsFacilities = {
    {"StarterTown",
     {"StarterTown.TransferStation", "StarterTown.RecyclingCentre", "StarterTown.CardboardDepot",
      "StarterTown.ScrapYard", "StarterTown.FoodWastePlant", "StarterTown.GlassDepot", "StarterTown.GreenWasteSite"}},
    {"UrbanDecayDistrict", {"UrbanDecay.PlasticDepot", "UrbanDecay.RubbleYard", "UrbanDecay.HazardousStore"}},
    {"IndustrialSector",
     {"Industrial.TimberRecycler", "Industrial.ChemicalWorks", "Industrial.MetalSmelter", "Industrial.GlassPlant",
      "Industrial.PaperMill", "Industrial.PlasticPlant", "Port.ElectronicsRecovery", "Research.ToxicContainment",
      "Research.RadioactiveStore"}},
    {"PortArea",
     {"Port.ExportTerminal", "Port.WasteCentre.General", "Port.WasteCentre.Recycling", "Port.WasteCentre.Bulky",
      "Port.WasteCentre.Specialist"}},
    {"ResearchZone",
     {"Research.KestrelFen.General", "Research.KestrelFen.Recycling", "Research.KestrelFen.Clinical",
      "Research.KestrelFen.Electronics", "Research.HotZone.Radioactive", "Research.HotZone.Toxic"}},
    {"MegaIndustrialRegion",
     {"Mega.EnergyFromWaste", "Mega.Doduduzado.General", "Mega.Doduduzado.Recycling", "Mega.Doduduzado.Metals",
      "Mega.Doduduzado.Construction", "Mega.ChemicalTreatment", "Mega.ManufacturingComplex", "Mega.Spaceport"}},
};

// Restoration projects by region: utility stations, and the two sites bought with money.
const std::map<std::string, std::vector<std::string>> TownMapsUtilities = {
    {"UrbanDecayDistrict", {"UD.WaterMain", "UD.PowerGrid"}},
    {"IndustrialSector", {"IS.PowerStation"}},
    {"PortArea", {"PA.HarbourCranes", "PA.Breakwater"}},
    {"ResearchZone", {"RZ.SensorGrid", "RZ.ContainmentLab"}},
    {"MegaIndustrialRegion", {"MI.MegaFoundry", "MI.AutomatedLine"}}};
// A region without an entry in one of these tables is expected to place nothing of that kind,
// since the catalogue test compares it with an empty list.
const std::map<std::string, std::vector<std::string>> TownMapsRestorationSites = {
    {"IndustrialSector", {"IS.SteelMill", "IS.RailSpur"}}};

// The supply containers, by region.
const std::map<std::string, std::vector<std::string>> TownMapsResources = {
    {"UrbanDecayDistrict", {"UD.IndustrialPumps", "UD.FiltrationParts", "UD.SteelBeams", "UD.ElectricalComponents"}},
    {"IndustrialSector", {"IS.TurbineParts", "IS.CoolingFill", "IS.Switchgear"}},
    {"PortArea",
     {"PA.CraneDrives", "PA.Spreaders", "PA.FestoonCable", "PA.ArmourUnits", "PA.RockFill", "PA.NavLights"}},
    {"ResearchZone",
     {"RZ.MastBeacons", "RZ.DataLoggers", "RZ.FibreCable", "RZ.ShieldingBlocks", "RZ.Manipulators", "RZ.HEPAFilters"}},
    {"MegaIndustrialRegion",
     {"MI.Refractory", "MI.Tuyeres", "MI.Coke", "MI.HotBlastValve", "MI.RobotCells", "MI.PressDie",
      "MI.ControlCabinet"}}};

// The border crossings where the boundary blockers stand: region, edge, position along it.
struct FTownMapCrossing
{
    const char* RegionId;
    ERegionEdge Edge;
    // Local to the region's own origin: a Y value on the north and south edges, an X value on the
    // east and west ones.
    double AlongEdgeCm;
};
// Each crossing is listed from one side only. The town's road west is not in this table, but the
// edge test counts its two ends along with those of the seven crossings.
const FTownMapCrossing TownMapsCrossings[] = {
    {"StarterTown", ERegionEdge::East, 15480},           {"StarterTown", ERegionEdge::East, -42860},
    {"UrbanDecayDistrict", ERegionEdge::North, -5787.1}, {"IndustrialSector", ERegionEdge::East, 16734},
    {"StarterTown", ERegionEdge::North, -44983.7},       {"PortArea", ERegionEdge::East, 16734},
    {"ResearchZone", ERegionEdge::South, 10000}};

// Cleared piles a region's recovery counts, where it has a clean-up weight.
const std::map<std::string, int32> TownMapsCleanupPiles = {
    {"UrbanDecayDistrict", 30}, {"PortArea", 20}, {"ResearchZone", 20}, {"MegaIndustrialRegion", 25}};

struct FTownRoadPiece
{
    FVector Start, End; // world, cm
    // Taken from the mesh's own bounds as Max.Y, which is half the width for a mesh centred on its
    // origin: 500 for a road 1000 cm across.
    double HalfWidth = 0.0;
    std::string Name;
    // The distance from the piece's own place at which a player's view drops its carriageway (0: never).
    double CullCm = 0.0;
};

// What remains of a map after its level has been closed. It holds copied values, names and
// positions and no pointers to actors, because the FPlayTest that owned the world is gone by the
// time the tests read this. Info points into the static TownMaps table.
struct FTownMapWalk
{
    const FTownMapInfo* Info = nullptr;
    FContentJson::FJson Doc;
    TArray<FString> Warnings;
    // The three logged values stay at -1 when no load line is found in the log, which fails the
    // count and time checks instead of passing them by accident.
    int32 LoggedActors = -1;
    int32 LoggedMs = -1;
    int32 LoggedProcessorMs = -1;
    std::vector<FTownRoadPiece> Roads;
    std::vector<FBox> Junctions;                         // world boxes, widened by the capture margin
    // Besides the plain kinds there are keys of the form "Property:" plus a property id. Their
    // values are the names of the buildings the property's bins point to, one value per bin, and
    // not ids.
    std::map<std::string, std::vector<std::string>> Ids; // kind -> ids placed
    std::vector<std::string> Failures;
    std::vector<FVector> BorderPiles;
    int32 InsidePiles = 0;
    int32 Bins = 0;
    // The key is the numeric value of the kind, written as text, because the enum is read through
    // reflection as a bare byte.
    std::map<std::string, std::set<std::string>> PropertyKinds; // PropertyKind -> waste types
};

std::string TownMapsName(const UObject* Object)
{
    return Object ? std::string(*Object->GetName()) : std::string("<none>");
}

// Tells whether a point lies on any piece, seen from above. The point is projected onto the centre
// line, clamped to its ends, and the distance to that nearest spot is compared with the half
// width. For a piece from (0, 0) to (1000, 0) with half width 500, the point (1200, 300) clamps to
// (1000, 0), is about 361 away and counts, so the ends are rounded.
bool TownMapsOnRoad(const std::vector<FTownRoadPiece>& Roads, const FVector2D& P, double Margin = 0.0)
{
    for (const FTownRoadPiece& R : Roads)
    {
        const FVector2D A(R.Start.X, R.Start.Y), B(R.End.X, R.End.Y);
        const FVector2D AB = B - A;
        const double Len2 = AB.X * AB.X + AB.Y * AB.Y;
        // A piece whose ends coincide has zero length. T then stays 0, which avoids the division
        // and treats the piece as a disc around its start.
        const double T = Len2 > 0 ? FMath::Clamp(((P - A).X * AB.X + (P - A).Y * AB.Y) / Len2, 0.0, 1.0) : 0.0;
        const FVector2D Near = A + AB * T;
        if ((P - Near).Size() <= R.HalfWidth + Margin)
            return true;
    }
    return false;
}

// Opens one map through the game's own level loading and records what a walk needs.
FTownMapWalk WalkTownMap(const FTownMapInfo& Info)
{
    FTownMapWalk Walk;
    Walk.Info = &Info;
    FString Error;
    // EXPECT rather than ASSERT, because the fatal googletest macros can only be used in functions
    // that return void. The walk goes on after a failure, and the tests see whatever was recorded.
    EXPECT_TRUE(FContentJson::LoadFile(FLevelFileLoader::GetLevelFile(Info.Level), Walk.Doc, &Error))
        << Info.Level << ": " << *Error;

    // The capture has to exist before the level is opened, since the load line and the loading
    // warnings are written during OpenLevel.
    FLogCapture Log;
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(Info.Level);
    EXPECT_NE(World, nullptr) << Info.Level;
    if (!World)
        return Walk;
    // The log is read after these two steps, so warnings from the first frames count against the
    // map as well as those from loading.
    Play.Step(2);
    for (const FLogLine& Line : Log.GetLines())
    {
        // Only the LogWorld category is collected; a warning logged under another category does
        // not fail the map.
        if (Line.Verbosity <= ELogVerbosity::Warning && Line.Category == TEXT("LogWorld"))
            Walk.Warnings.Add(Line.Message);
        int32 Actors = 0, Ms = 0, ProcessorMs = 0;
        // The %*[^:] part skips the level's name up to the colon without storing it, so a result
        // of 3 means that all three numbers were read. "Loaded level X: 12 actors in 30 ms (25 ms
        // of processor time)" gives 12, 30 and 25. If several lines match, the last one wins.
        // Changing the wording of that log message breaks this match.
        if (sscanf(*Line.Message, "Loaded level %*[^:]: %d actors in %d ms (%d ms of processor time)", &Actors, &Ms, &ProcessorMs) == 3)
        {
            Walk.LoggedActors = Actors;
            Walk.LoggedMs = Ms;
            Walk.LoggedProcessorMs = ProcessorMs;
        }
    }

    const FVector2D Origin = TownMapOrigin(Info);
    // Each level is opened alone and has its actors around its own origin. Roads, junctions and
    // border piles are stored with this shift added so that maps can be compared with each other;
    // the tile check below uses the unshifted location.
    const FVector Shift(Origin.X, Origin.Y, 0.0);
    // Every entry of the file: its class loads, the actor stands in the level, the components it names exist.
    for (const auto& Entry : Walk.Doc["Actors"])
    {
        const FString Name = FContentJson::ReadString(Entry, "Name");
        const FString ClassPath = FContentJson::ReadString(Entry, "Class");
        // Loading against AActor as the base also turns down a path that names a class of some
        // other kind. An entry that fails here skips its remaining checks, as there is nothing to
        // compare them with.
        UClass* Class = StaticLoadClass(AActor::StaticClass(), nullptr, *ClassPath);
        if (!Class)
        {
            Walk.Failures.push_back(std::string(*Name) + ": class " + std::string(*ClassPath) + " does not load");
            continue;
        }
        AActor* Actor = nullptr;
        // Actors are matched by the name given in the file, so an actor that was renamed while
        // loading is reported as not in the level.
        for (AActor* Candidate : World->PersistentLevel->Actors)
            if (IsValid(Candidate) && Candidate->GetName().Equals(Name))
                Actor = Candidate;
        if (!Actor)
        {
            Walk.Failures.push_back(std::string(*Name) + ": not in the level");
            continue;
        }
        if (Entry.contains("Components"))
            for (auto It = Entry["Components"].begin(); It != Entry["Components"].end(); ++It)
            {
                bool bFound = false;
                // Components are compared by name with the keys of the entry's "Components"
                // object. Renaming a component in C++ without changing the level files shows up
                // here.
                for (UActorComponent* Component : Actor->GetComponents())
                    bFound |= Component && Component->GetName().Equals(FString(It.key().c_str()));
                if (!bFound)
                    Walk.Failures.push_back(std::string(*Name) + ": no component " + It.key());
            }
        if (Entry.contains("References"))
            for (auto It = Entry["References"].begin(); It != Entry["References"].end(); ++It)
            {
                // The JSON key has to equal the name of a reflected field of the actor's class, so
                // renaming such a field needs the level files changed too.
                const FProperty* Property = Actor->GetClass()->FindPropertyByName(FName(It.key().c_str()));
                if (!Property)
                {
                    Walk.Failures.push_back(std::string(*Name) + ": no reference field " + It.key());
                    continue;
                }
                const FPropType* Type = Property->GetType();
                // The value is read as raw memory and its meaning comes from the reflected type.
                // An array is linked when it has at least one element, and any other type is read
                // as one object pointer, so only those two shapes may be used for references.
                const void* Value = Property->ContainerPtrToValuePtr(Actor);
                // A reference field is a plain pointer; a list of them is an array.
                const bool bLinked = Type->Type == EPropType::Array ? Type->Num(Value) > 0
                                                                    : *static_cast<void* const*>(Value) != nullptr;
                if (!bLinked)
                    Walk.Failures.push_back(std::string(*Name) + ": " + It.key() + " is not linked");
            }
        // Gameplay stays in the tile; distant scenery (the cooling tower's steam) stands outside on purpose.
        const FVector L = Actor->GetActorLocation();
        if (!Actor->IsA(ACoolingTowerSteam::StaticClass()) &&
            (L.X < TownMapsTileMinX || L.X > TownMapsTileMaxX || L.Y < TownMapsTileMinY || L.Y > TownMapsTileMaxY))
            Walk.Failures.push_back(std::string(*Name) + ": outside the tile");
    }

    // The player's view distance as the van gives it to what it sees.
    UViewDistanceComponent* Sight = NewObject<UViewDistanceComponent>(Play.Spawn<AActor>());
    // This second pass goes over the live world instead of the file, because it needs the real
    // component types, transforms and meshes. One actor can match several of the blocks below, as
    // each makes its own cast.
    for (TActorIterator<AActor> It(World); It; ++It)
    {
        AActor* Actor = *It;
        for (UActorComponent* Component : Actor->GetComponents())
        {
            auto* Mesh = Cast<UStaticMeshComponent>(Component);
            if (!Mesh || !Mesh->GetStaticMesh())
                continue;
            const FString MeshName = Mesh->GetStaticMesh()->GetName();
            const FTransform& T = Mesh->GetComponentTransform();
            // Both conditions matter: the mesh name picks out carriageways, and the spline type
            // supplies the two end points that the network and edge tests work with.
            if (auto* Spline = Cast<USplineMeshComponent>(Mesh); Spline && MeshName.Contains(TEXT("Road_Path")))
            {
                FTownRoadPiece Piece;
                // The end points are local to the component, so they go through its transform
                // first and only then move by the map's origin.
                Piece.Start = T.TransformPosition(Spline->GetStartPosition()) + Shift;
                Piece.End = T.TransformPosition(Spline->GetEndPosition()) + Shift;
                Piece.HalfWidth = Mesh->GetStaticMesh()->GetBounds().Max.Y;
                Piece.Name = TownMapsName(Actor);
                // This has to run before the draw distance is read, because the value wanted is
                // the one the player's view gives the piece and not the one it was loaded with.
                Sight->ApplyToActor(Actor);
                Piece.CullCm = Mesh->LDMaxDrawDistance;
                Walk.Roads.push_back(Piece);
            }
            else if (!Cast<USplineMeshComponent>(Mesh) &&
                     (MeshName.Contains(TEXT("Junction")) || MeshName.Contains(TEXT("CrossRoad")) ||
                      MeshName.Contains(TEXT("Roundabout"))))
            {
                const FBox Local = Mesh->GetStaticMesh()->GetBounds();
                FBox Box(T.TransformPosition(Local.Min) + Shift, T.TransformPosition(Local.Max) + Shift);
                // The margin lets a road that stops a little short of the junction mesh still
                // count as joined to it: with a box side at X = 1000, an end at X = 1250 is
                // caught, since the side moves out to 1300. Height gets the wider 500 because road
                // and junction need not lie at the same level.
                Walk.Junctions.push_back(FBox(Box.Min - FVector(300, 300, 500), Box.Max + FVector(300, 300, 500)));
            }
        }
        if (auto* Facility = Cast<AWasteFacility>(Actor))
            Walk.Ids["Facility"].push_back(*Facility->FacilityId.ToString());
        if (auto* Station = Cast<AUtilityStation>(Actor))
        {
            Walk.Ids["Utility"].push_back(*Station->ProjectId.ToString());
            // Its base mesh carries the delivery point and the lamps the station lights (turning parts on
            // "Rotor_" sockets where it has any).
            const UStaticMesh* Base = Station->BaseMesh->GetStaticMesh();
            int32 Lights = 0;
            if (Base)
                for (const UStaticMeshSocket* Socket : Base->Sockets)
                    Lights += Socket->SocketName.ToString().StartsWith(TEXT("Light_"));
            // The null check comes first so that a station without a mesh is reported here and
            // FindSocket is not called on it.
            if (!Base || !Base->FindSocket(FName(TEXT("Deliver"))) || Lights == 0)
                Walk.Failures.push_back(TownMapsName(Station) + ": base mesh without its Deliver and Light_ sockets");
        }
        if (auto* Site = Cast<ARegionRestorationSite>(Actor))
            Walk.Ids["Restoration"].push_back(*Site->ProjectId.ToString());
        if (auto* Supply = Cast<ASupplyContainer>(Actor))
            Walk.Ids["Resource"].push_back(*Supply->ResourceId.ToString());
        if (auto* Patch = Cast<ALitterPatch>(Actor))
        {
            Walk.Ids["Patch"].push_back(*Patch->PatchId.ToString());
            if (Patch->RegionId != FName(Info.RegionId))
                Walk.Failures.push_back(TownMapsName(Patch) + ": litter of another region");
        }
        if (auto* Pile = Cast<AWastePile>(Actor))
        {
            Walk.Ids["Pile"].push_back(*Pile->PileId.ToString());
            // Piles fall into two groups by whether they unlock a region. Those that do not are
            // inside piles and are counted towards the region's clean-up. Of those that do, only
            // the Border tier has its position kept; the id of either group is recorded above for
            // the uniqueness test.
            if (Pile->UnlocksRegionId.IsNone())
            {
                ++Walk.InsidePiles;
                if (Pile->InsideRegionId != FName(Info.RegionId) || Pile->Tier == EWastePileTier::Border)
                    Walk.Failures.push_back(TownMapsName(Pile) + ": an inside pile names its region and a preset tier");
            }
            else if (Pile->Tier == EWastePileTier::Border)
                Walk.BorderPiles.push_back(Pile->GetActorLocation() + Shift);
        }
        if (auto* Bin = Cast<AWasteBin>(Actor))
        {
            ++Walk.Bins;
            // The property fields belong to the bins' own class; read them by name where it has them.
            const FProperty* Id = Bin->GetClass()->FindPropertyByName(FName(TEXT("PropertyId")));
            const FProperty* Building = Bin->GetClass()->FindPropertyByName(FName(TEXT("PropertyBuilding")));
            const FProperty* Kind = Bin->GetClass()->FindPropertyByName(FName(TEXT("PropertyKind")));
            // A bin class that lacks any of the three fields is skipped without a failure.
            if (Id && Building && Kind)
            {
                const FName PropertyId = *Id->ContainerPtrToValuePtr<FName>(Bin);
                // A bin that belongs to no property ends this actor's turn in the loop. A check
                // added below this block would therefore be skipped for such bins, so new checks
                // belong above it.
                if (PropertyId.IsNone())
                    continue;
                const UObject* Target = *static_cast<UObject* const*>(Building->ContainerPtrToValuePtr(Bin));
                if (!Target)
                    Walk.Failures.push_back(TownMapsName(Bin) + ": property " + std::string(*PropertyId.ToString()) +
                                            " has no building");
                // A missing building is stored as an empty name rather than left out. Two bins
                // naming House_A and one naming nothing give the set {"House_A", ""}, whose size
                // of 2 also fails the one-building test.
                Walk.Ids["Property:" + std::string(*PropertyId.ToString())].push_back(Target ? TownMapsName(Target)
                                                                                             : "");
                // Reads exactly one byte, which relies on the kind being an enum stored as uint8.
                // Widening that enum would need this read changed.
                const uint8 KindValue = *static_cast<const uint8*>(Kind->ContainerPtrToValuePtr(Bin));
                Walk.PropertyKinds[std::to_string(KindValue)].insert(
                    std::string(*StaticEnum<EWasteType>()->GetNameStringByValue(int64(Bin->WasteType))));
            }
        }
    }
    return Walk;
}

// The tests of this suite share one set of walks and only read them, so they can run in any order
// or alone.
class TownMapsTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, so each of the six levels is opened once and not
    // again for every test. Failures inside WalkTownMap are therefore raised here, outside the
    // individual tests.
    static void SetUpTestSuite()
    {
        for (const FTownMapInfo& Info : TownMaps)
            Walks().push_back(WalkTownMap(Info));
    }
    static void TearDownTestSuite() { Walks().clear(); }
    static std::vector<FTownMapWalk>& Walks()
    {
        // A static inside the function is built on first use, which avoids depending on the order
        // in which globals of different files are initialised.
        static std::vector<FTownMapWalk> Maps;
        return Maps;
    }
    // The id has to be one of those in TownMaps. Any other gives an empty walk whose Info is null,
    // so a caller that reads Info must pass a listed region.
    static const FTownMapWalk& Walk(const char* RegionId)
    {
        for (const FTownMapWalk& W : Walks())
            if (std::string(W.Info->RegionId) == RegionId)
                return W;
        static FTownMapWalk None;
        return None;
    }
};

TEST_F(TownMapsTest, EveryMapLoadsCleanAndEveryPlacedActorResolves)
{
    for (const FTownMapWalk& W : Walks())
    {
        SCOPED_TRACE(W.Info->Level);
        for (const FString& Warning : W.Warnings)
            ADD_FAILURE() << *Warning;
        for (const std::string& Failure : W.Failures)
            ADD_FAILURE() << Failure;
        // Fatal, because the count below looks up "Actors" in a const document, where the key has
        // to exist. An actor that the loader drops makes the logged count smaller than the number
        // of entries.
        ASSERT_TRUE(W.Doc.contains("Actors"));
        EXPECT_EQ(W.LoggedActors, int32(W.Doc["Actors"].size()));
        EXPECT_GE(W.LoggedMs, 0);
        EXPECT_GE(W.LoggedProcessorMs, 0);
        // The limit is on processor time and not on elapsed time, which would also include the
        // time the machine spent on other work.
        EXPECT_LT(W.LoggedProcessorMs, KpTimeLimit(200));
    }
}

TEST_F(TownMapsTest, EveryCatalogueIdIsPlacedOnceInItsRegion)
{
    const std::pair<const char*, const std::map<std::string, std::vector<std::string>>*> Kinds[] = {
        {"Facility", &TownMapsFacilities},
        {"Utility", &TownMapsUtilities},
        {"Restoration", &TownMapsRestorationSites},
        {"Resource", &TownMapsResources}};
    size_t Total = 0;
    for (const auto& [Kind, Table] : Kinds)
        for (const FTownMapWalk& W : Walks())
        {
            SCOPED_TRACE(std::string(W.Info->RegionId) + " " + Kind);
            std::vector<std::string> Placed = W.Ids.count(Kind) ? W.Ids.at(Kind) : std::vector<std::string>();
            // Looking the region up with count first matters, as at throws for a key that is not
            // there.
            std::vector<std::string> Expected =
                Table->count(W.Info->RegionId) ? Table->at(W.Info->RegionId) : std::vector<std::string>();
            // Sorting makes the comparison independent of the order of placement but keeps
            // duplicates: an id placed twice makes the placed list one longer than the expected
            // one and fails.
            std::sort(Placed.begin(), Placed.end());
            std::sort(Expected.begin(), Expected.end());
            EXPECT_EQ(Placed, Expected);
            Total += Placed.size();
        }
    // Facilities, utility stations, restoration sites and supply containers, 75 in all. Adding or
    // removing an entry in the tables above needs its term changed here as well, which catches an
    // entry that vanishes from table and map together.
    EXPECT_EQ(Total, size_t(38 + 9 + 2 + 26));
}

TEST_F(TownMapsTest, PatchGoldenBinAndPileIdsAreUniqueAndPropertiesHaveOneBuilding)
{
    // Declared outside the loop on purpose, so an id has to be unique across all six maps and not
    // only within its own.
    std::set<std::string> Patches, Piles, GoldenIds;
    for (const FTownMapWalk& W : Walks())
    {
        SCOPED_TRACE(W.Info->Level);
        for (const char* Kind : {"Patch", "Pile"})
            if (W.Ids.count(Kind))
                for (const std::string& Id : W.Ids.at(Kind))
                {
                    // "None" is the text of an unset name, so this catches an actor whose id was
                    // never filled in.
                    EXPECT_NE(Id, "None");
                    EXPECT_TRUE((std::string(Kind) == "Patch" ? Patches : Piles).insert(Id).second) << "twice: " << Id;
                }
        // Golden bins by the ids the files give them (the class reads them into a GUID).
        int32 Golden = 0;
        for (const auto& Entry : W.Doc["Actors"])
            if (FContentJson::ReadString(Entry, "Class").EndsWith(TEXT(".GoldenCommercialWheelieBin")))
            {
                ++Golden;
                // The const lookup needs the keys to be there, so each golden bin entry in the
                // level files must carry both BinId and RegionId under "Properties".
                const std::string Id = Entry["Properties"]["BinId"].get<std::string>();
                FGuid Guid;
                EXPECT_TRUE(FGuid::Parse(FString(Id.c_str()), Guid) && Guid.IsValid()) << Id;
                EXPECT_TRUE(GoldenIds.insert(Id).second) << "twice: " << Id;
                EXPECT_EQ(Entry["Properties"]["RegionId"].get<std::string>(), W.Info->RegionId);
            }
        EXPECT_EQ(Golden, 10);
        // Every property's bins name one building.
        for (const auto& [Key, Buildings] : W.Ids)
        {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test: "Property:X" gives 0, while "Pile" gives npos and is skipped.
            if (Key.rfind("Property:", 0) != 0) continue;
            EXPECT_EQ(std::set<std::string>(Buildings.begin(), Buildings.end()).size(), 1u) << Key;
        }
        EXPECT_GT(W.Bins, 0);
    }
    // The town's properties put out everything the collection calendar collects.
    for (const auto& [Kind, Types] : Walk("StarterTown").PropertyKinds)
        EXPECT_EQ(Types,
                  (std::set<std::string>{"MixedWaste", "FoodWaste", "Recycling", "Glass", "GreenWaste", "Cardboard"}))
            << Kind;
    // Thirty houses, four blocks of flats and ten shops and offices, each with its bins.
    int32 TownProperties = 0;
    // Counts keys and not bins, so a property with six bins still adds one: 30 + 4 + 10 = 44.
    for (const auto& [Key, Buildings] : Walk("StarterTown").Ids)
        TownProperties += Key.rfind("Property:", 0) == 0;
    EXPECT_EQ(TownProperties, 44);
}

TEST_F(TownMapsTest, StreetsFormOneNetworkWithLoopsInEveryMap)
{
    for (const FTownMapWalk& W : Walks())
    {
        SCOPED_TRACE(W.Info->Level);
        ASSERT_FALSE(W.Roads.empty());
        // Piece ends join at a junction box or within 150 cm of each other.
        std::vector<FVector> Nodes;
        std::vector<int32> Parent;
        auto NodeOf = [&](const FVector& P) {
            // Node numbers come in two ranges: the first ones are the junction boxes, in order,
            // and those after them are loose road ends. Junctions are tried first, so an end
            // inside a box joins that junction even when a loose end lies close by.
            for (size_t J = 0; J < W.Junctions.size(); ++J)
                if (W.Junctions[J].IsInside(P))
                    return int32(J);
            for (size_t N = W.Junctions.size(); N < Nodes.size(); ++N)
                if (FVector::Dist2D(Nodes[N], P) < 150.0)
                    return int32(N);
            return -1;
        };
        // The junctions get placeholder positions so that loose ends pushed later receive numbers
        // after theirs. The search above starts past these entries and does not compare against
        // them. This has to come before the first call of NodeOf.
        Nodes.assign(W.Junctions.size(), FVector::ZeroVector);
        std::vector<std::pair<int32, int32>> Edges;
        for (const FTownRoadPiece& R : W.Roads)
        {
            int32 Ends[2];
            for (int32 E = 0; E < 2; ++E)
            {
                const FVector& P = E == 0 ? R.Start : R.End;
                Ends[E] = NodeOf(P);
                if (Ends[E] < 0)
                {
                    // The new node keeps the position of the first end found there, and later ends
                    // are measured against that point. The start of a piece is added before its
                    // end is looked up, so a piece shorter than 150 cm gets the same node twice.
                    Nodes.push_back(P);
                    Ends[E] = int32(Nodes.size()) - 1;
                }
            }
            // A piece that begins and ends at one node adds no connection, and counting it would
            // look like a loop.
            if (Ends[0] != Ends[1])
                Edges.push_back({Ends[0], Ends[1]});
        }
        Parent.resize(Nodes.size());
        for (size_t I = 0; I < Parent.size(); ++I)
            Parent[I] = int32(I);
        // Union-find with path compression: it follows the parents up to the root and points each
        // visited node straight at it. It is a std::function because the lambda has to call itself
        // by name.
        std::function<int32(int32)> Find = [&](int32 X) { return Parent[X] == X ? X : Parent[X] = Find(Parent[X]); };
        std::set<int32> Used;
        for (const auto& [A, B] : Edges)
        {
            // Joins the two groups by hanging one root under the other. Both sides must go through
            // Find, since linking the nodes themselves would cut a node off from its earlier
            // group.
            Parent[Find(A)] = Find(B);
            // Only nodes with an edge count from here on; a junction mesh that no road reaches
            // would otherwise appear as a separate network.
            Used.insert(A);
            Used.insert(B);
        }
        std::set<int32> Components;
        for (int32 N : Used)
            Components.insert(Find(N));
        EXPECT_EQ(Components.size(), 1u) << "the streets are one network";
        // Independent loops: edges - nodes + components.
        EXPECT_GT(int64(Edges.size()) - int64(Used.size()) + int64(Components.size()), 0) << "the network has loops";
    }
}

// Every piece of road shows its carriageway to a driver anywhere on it, and from well beyond it: the
// player's view distance, measured to the piece's nearest part, is at least 100 m.
TEST_F(TownMapsTest, EveryRoadPieceShowsItsCarriagewayAllAlongIt)
{
    for (const FTownMapWalk& W : Walks())
    {
        ASSERT_FALSE(W.Roads.empty()) << W.Info->Level;
        for (const FTownRoadPiece& R : W.Roads)
        {
            const double Reach = 10000.0;
            // A distance of 0 means the carriageway is never dropped and has to pass, which is why
            // it is tested apart from the minimum. A piece dropped from 8000 cm, 80 m, fails.
            EXPECT_TRUE(R.CullCm <= 0.0 || R.CullCm >= Reach)
                << W.Info->RegionId << " " << R.Name << ": " << FVector::Dist(R.Start, R.End) / 100.0
                << " m long, its carriageway gone from " << R.CullCm / 100.0 << " m";
            EXPECT_GT(R.HalfWidth, 0.0) << R.Name << ": a carriageway of no width";
        }
    }
}

TEST_F(TownMapsTest, RoadsMeetTheirContinuationAtTileEdgesAndCrossingsAndBorderPilesLieOnRoads)
{
    int32 EdgeEnds = 0;
    for (const FTownMapWalk& W : Walks())
    {
        const FVector2D O = TownMapOrigin(*W.Info);
        for (const FTownRoadPiece& R : W.Roads)
            for (const FVector& P : {R.Start, R.End})
            {
                // Back to the map's own coordinates, as the tile limits are local. The world point
                // P itself is kept for the comparison with the neighbours.
                const double LX = P.X - O.X, LY = P.Y - O.Y;
                const bool bEdge = FMath::Abs(LX - TownMapsTileMinX) < 1 || FMath::Abs(LX - TownMapsTileMaxX) < 1 ||
                                   FMath::Abs(LY - TownMapsTileMinY) < 1 || FMath::Abs(LY - TownMapsTileMaxY) < 1;
                if (!bEdge)
                    continue;
                ++EdgeEnds;
                // The neighbour across that edge has a road ending at the same world point.
                int32 Matches = 0;
                // The map itself is left out by address, otherwise each end would match its own
                // piece. A town road leaving north at world (69234, -44983.7) is matched by a
                // PortArea road whose local X is 69234 - 119668 = -50434, that tile's southern
                // edge.
                for (const FTownMapWalk& Other : Walks())
                    if (&Other != &W)
                        for (const FTownRoadPiece& Q : Other.Roads)
                            Matches += FVector::Dist2D(Q.Start, P) < 1.0 || FVector::Dist2D(Q.End, P) < 1.0;
                // Exactly one: 0 means the road breaks off at the border, and 2 that two pieces of
                // the other maps end at the same point.
                EXPECT_EQ(Matches, 1) << W.Info->RegionId << ": the road leaving at (" << LX << ", " << LY
                                      << ") continues once";
            }
    }
    EXPECT_EQ(EdgeEnds, 2 * 7 + 2); // seven crossings and the road west, each end seen from both sides

    for (const FTownMapCrossing& C : TownMapsCrossings)
    {
        const FTownMapWalk& W = Walk(C.RegionId);
        const FVector2D O = TownMapOrigin(*W.Info);
        // The edge fixes one coordinate and AlongEdgeCm gives the other. The town's northern
        // crossing becomes (69234, -44983.7) and its first eastern one (15480, 50415). The origin
        // is added below because the road pieces are stored in world coordinates.
        FVector2D Spot = C.Edge == ERegionEdge::North   ? FVector2D(TownMapsTileMaxX, C.AlongEdgeCm)
                         : C.Edge == ERegionEdge::East  ? FVector2D(C.AlongEdgeCm, TownMapsTileMaxY)
                         : C.Edge == ERegionEdge::South ? FVector2D(TownMapsTileMinX, C.AlongEdgeCm)
                                                        : FVector2D(C.AlongEdgeCm, TownMapsTileMinY);
        EXPECT_TRUE(TownMapsOnRoad(W.Roads, Spot + O)) << C.RegionId << " crossing at " << C.AlongEdgeCm;
    }

    // The town is the home cell with its origin at (0, 0), so its stored world positions can be
    // compared with the local tile limits directly.
    const FTownMapWalk& Town = Walk("StarterTown");
    ASSERT_GE(Town.BorderPiles.size(), 2u);
    for (const FVector& P : Town.BorderPiles)
    {
        EXPECT_TRUE(TownMapsOnRoad(Town.Roads, FVector2D(P.X, P.Y))) << "border pile at " << P.X << ", " << P.Y;
        // The west edge lies at Y = -51484, so a border pile has to stand between there and Y =
        // -46484.
        EXPECT_LT(P.Y - TownMapsTileMinY, 5000.0) << "near the west edge";
        EXPECT_GT(P.Y, TownMapsTileMinY);
    }
    for (const auto& [Region, Count] : TownMapsCleanupPiles)
        EXPECT_GE(Walk(Region.c_str()).InsidePiles, Count) << Region;
}

// Subclasses of T are included. Where only the plain class is wanted, the caller has to filter
// further, as the gate and drop-off checks below do.
template <typename T> TArray<T*> TownMapsActorsOf(UWorld* World)
{
    TArray<T*> Found;
    for (TActorIterator<T> It(World); It; ++It)
        Found.Add(*It);
    return Found;
}

// The edges themselves count as inside and height is ignored. The position has to be local to its
// map, as it is when that level is opened alone.
bool TownMapsInTile(const FVector& P)
{
    return P.X >= TownMapsTileMinX && P.X <= TownMapsTileMaxX && P.Y >= TownMapsTileMinY && P.Y <= TownMapsTileMaxY;
}

// The sites whose layout the game reads from the level: the yard's parking, the waste centre's grouping,
// gates and raised bay, and the rail terminal's track.
TEST(TownSitesTest, TheTownsYardAndWasteCentreAndThePortsRailTrackHaveTheirRoom)
{
    // This test opens its levels itself and does not use the shared walks, because it follows
    // pointers between live actors and asks components for their layout.
    FPlayTest Play;
    UWorld* Town = Play.OpenLevel(TEXT("L_World"));
    ASSERT_NE(Town, nullptr);

    // The yard's area holds the parking interior, and its fuel depot stands inside it.
    TArray<ATruckYardBase*> Yards = TownMapsActorsOf<ATruckYardBase>(Town);
    ASSERT_EQ(Yards.Num(), 1);
    // The extent is half the size, so 6450 by 5906 stands for an area of 12900 by 11812 cm.
    const FVector Extent = Yards[0]->YardArea->GetUnscaledBoxExtent();
    EXPECT_GE(Extent.X, 6450.0);
    EXPECT_GE(Extent.Y, 5906.0);
    ASSERT_NE(Yards[0]->FuelDepot, nullptr);
    // Bringing the depot into the box's own space removes the box's rotation and scale, so the
    // result can be compared with the unscaled extent however the yard is turned.
    const FVector DepotLocal =
        Yards[0]->YardArea->GetComponentTransform().InverseTransformPosition(Yards[0]->FuelDepot->GetActorLocation());
    EXPECT_LT(FMath::Abs(DepotLocal.X), Extent.X);
    EXPECT_LT(FMath::Abs(DepotLocal.Y), Extent.Y);

    // A plain gate with at least three plain drop-offs within 200 m of it and of each other.
    TArray<AWasteCenterGate*> PlainGates;
    for (AWasteCenterGate* Gate : TownMapsActorsOf<AWasteCenterGate>(Town))
        if (!Gate->IsA(AAccessGate::StaticClass()))
            PlainGates.Add(Gate);
    ASSERT_EQ(PlainGates.Num(), 1);
    TArray<AWasteDropOffPointBase*> Plain;
    // The exact class is compared, which leaves out derived drop-offs that a cast would let
    // through.
    for (AWasteDropOffPointBase* DropOff : TownMapsActorsOf<AWasteDropOffPointBase>(Town))
        if (DropOff->GetClass() == AWasteDropOffPointBase::StaticClass())
            Plain.Add(DropOff);
    ASSERT_GE(Plain.Num(), 3);
    for (AWasteDropOffPointBase* A : Plain)
    {
        EXPECT_FALSE(A->AcceptedWasteTypes.IsEmpty()) << *A->GetName();
        EXPECT_LT(FVector::Dist2D(A->GetActorLocation(), PlainGates[0]->GetActorLocation()), 20000.0);
        for (AWasteDropOffPointBase* B : Plain)
            EXPECT_LT(FVector::Dist2D(A->GetActorLocation(), B->GetActorLocation()), 20000.0);
    }
    // The entrance: a checkpoint controlling an entry gate that names it back; the way out opens by itself.
    // (The scrapyard builds its own pair.)
    int32 Entries = 0, Exits = 0;
    for (AAccessGate* Gate : TownMapsActorsOf<AAccessGate>(Town))
    {
        if (Cast<AScrapyard>(Gate->AssociatedFacility)) continue;
        if (Gate->bIsExitGate)
        {
            ++Exits;
            continue;
        }
        ++Entries;
        // Fatal, as the next line reads through the pointer. The link has to hold in both
        // directions: the gate names its weighbridge, and that weighbridge controls this same
        // gate.
        ASSERT_NE(Gate->AssociatedWeighbridge, nullptr);
        EXPECT_EQ(Gate->AssociatedWeighbridge->ControlledGate, Gate);
    }
    EXPECT_EQ(Entries, 1);
    EXPECT_EQ(Exits, 1);
    // One container lies ahead of a raised tipping bay, at least 150 cm lower and within 25 m.
    int32 BaysOverContainers = 0;
    for (AStaticMeshActor* Bay : TownMapsActorsOf<AStaticMeshActor>(Town))
    {
        UStaticMesh* Mesh = Bay->GetStaticMeshComponent()->GetStaticMesh();
        if (!Mesh || !Mesh->GetName().StartsWith(TEXT("SM_DropOffBay_")))
            continue;
        for (AWasteDropOffPointBase* DropOff : Plain)
        {
            // Turns the offset into the bay's own frame, with X ahead, Y sideways and Z up. For a
            // bay at height 200 with a yaw of 90, a container 1000 cm away along world +Y on the
            // ground has the offset (0, 1000, -200), which becomes (1000, 0, -200) and counts.
            const FVector Local =
                Bay->GetActorRotation().UnrotateVector(DropOff->GetActorLocation() - Bay->GetActorLocation());
            // Counts pairs of bay and container, so a second container before the same bay, or a
            // second bay over the same container, raises the total above 1 and fails.
            BaysOverContainers +=
                Local.X > 0 && FMath::Abs(Local.Y) <= 500.0 && Local.Z <= -150.0 && Local.Size() <= 2500.0;
        }
    }
    EXPECT_EQ(BaysOverContainers, 1);
    // Fuel: the yard's depot and the town's petrol station, with its EV lane.
    int32 WithEV = 0;
    // A station counts only when charging is switched on, its charging area exists and it has a
    // name. The expected 2 therefore needs all three on both stations.
    for (APetrolStationBase* Station : TownMapsActorsOf<APetrolStationBase>(Town))
        WithEV += Station->bHasEVCharging && Station->EVChargeArea != nullptr && !Station->StationName.IsEmpty();
    EXPECT_EQ(WithEV, 2);

    // The road network the traffic drives reads every street piece and junction; only the spurs that
    // leave the district are dead ends.
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(Town);
    ASSERT_NE(Roads, nullptr);
    // The network has to be built before its pieces and nodes are read.
    Roads->EnsureBuilt();
    int32 RoadActors = 0;
    for (TActorIterator<AActor> It(Town); It; ++It)
        RoadActors += It->GetName().StartsWith(TEXT("Road_"));
    // The stretch of Station Road the border piles close is cut out for traffic.
    EXPECT_EQ(Roads->Pieces.Num(), RoadActors - 1);
    // The closed stretch explains the difference of one above: it is missing from Pieces and is
    // kept as the single excluded polyline. Closing another road changes both expectations.
    EXPECT_EQ(Roads->ExcludedPolylines.Num(), 1);
    int32 JunctionNodes = 0, DeadEnds = 0;
    for (const FRoadNode& Node : Roads->Nodes)
        JunctionNodes += Node.bJunction;
    for (const FRoadPiece& Piece : Roads->Pieces)
        DeadEnds += Piece.bDeadEndBranch;
    EXPECT_GE(JunctionNodes, 20);
    EXPECT_EQ(DeadEnds, 3); // the roads east (two) and north

    // The meshes whose sizes and sockets the game reads: the road's width across it, the drop-off
    // container's door and fill, the industrial container's door, fill and tarpaulin.
    const UStaticMesh* Road = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Roads/SM_Road_Path.SM_Road_Path"));
    ASSERT_NE(Road, nullptr);
    // The traffic and edge checks lean on this width, since the half width of a piece comes from
    // the same kind of bounds.
    EXPECT_NEAR(Road->GetBounds().GetSize().Y, 1000.0, 1e-6);
    for (const TCHAR* Path :
         {TEXT("/Game/Meshes/SM_Container.SM_Container"),
          TEXT("/Game/Meshes/IndustrialContainer/SM_IndustrialContainer_Body.SM_IndustrialContainer_Body")})
    {
        const UStaticMesh* Container = LoadObject<UStaticMesh>(nullptr, Path);
        ASSERT_NE(Container, nullptr) << Path;
        EXPECT_NE(Container->FindSocket(FName(TEXT("RearDoor"))), nullptr) << Path;
        EXPECT_NE(Container->FindSocket(FName(TEXT("FillBase"))), nullptr) << Path;
    }
    // The part name goes in twice because an object path repeats the asset's name after the dot,
    // as in SM_IndustrialContainer_Door.SM_IndustrialContainer_Door.
    for (const TCHAR* Part : {TEXT("Door"), TEXT("Fill"), TEXT("Tarp")})
        EXPECT_NE(LoadObject<UStaticMesh>(
                      nullptr,
                      *FString::Printf(
                          TEXT("/Game/Meshes/IndustrialContainer/SM_IndustrialContainer_%s.SM_IndustrialContainer_%s"),
                          Part, Part)),
                  nullptr);

    // A new game starts beside a round: household bins stand within 100 m of the player start.
    TArray<APlayerStart*> Starts = TownMapsActorsOf<APlayerStart>(Town);
    ASSERT_EQ(Starts.Num(), 1);
    int32 NearBins = 0;
    for (AWasteBin* Bin : TownMapsActorsOf<AWasteBin>(Town))
        NearBins += FVector::Dist2D(Bin->GetActorLocation(), Starts[0]->GetActorLocation()) < 10000.0;
    EXPECT_GE(NearBins, 9);

    // The Port Area's rail terminal lays its whole 745 m track inside the tile.
    UWorld* Port = Play.OpenLevel(TEXT("/Game/Levels/Regions/L_PortArea"));
    // No pointer into the town is used after this second OpenLevel on the same FPlayTest, so
    // further town checks belong above it.
    ASSERT_NE(Port, nullptr);
    TArray<ARailFreightTerminal*> Terminals = TownMapsActorsOf<ARailFreightTerminal>(Port);
    ASSERT_EQ(Terminals.Num(), 1);
    USplineComponent* Track = Terminals[0]->TrackSpline;
    // Exactly two points, so indexes 0 and 1 below are valid and stand for the two ends of the
    // track.
    ASSERT_EQ(Track->GetNumberOfSplinePoints(), 2);
    const FVector From = Track->GetLocationAtSplinePoint(0, ESplineCoordinateSpace::World);
    const FVector To = Track->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::World);
    EXPECT_NEAR(FVector::Dist(From, To), 74500.0, 1.0);
    // The tile is a rectangle, so a straight track with both ends inside it lies inside along its
    // whole length.
    EXPECT_TRUE(TownMapsInTile(From) && TownMapsInTile(To));
}
} // namespace
