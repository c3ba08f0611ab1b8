/*
 * Surrounds the loaded regions with distant scenery and closes their outer edges with walls. About
 * every half second Tick runs Refresh, which places the configured crossings, hashes the state of
 * regions, blockers and waste piles, and rebuilds when that hash differs from StateHash. Backdrop
 * tiles are updated by difference, while the perimeter is torn down and built anew around the gaps
 * that blockers and piles leave. Meshes and wall boxes hang on one host actor, and positions come
 * from CellOrigin, which puts the home cell at the world origin with north along +X and east along
 * +Y.
 */
#include "Kelpmoor/Regions/RegionBackdropSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionBoundaryBlocker.h"
#include "Kelpmoor/Regions/RegionBoundarySettings.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Regions/WastePile.h"

KP_IMPLEMENT_CLASS(URegionBackdropSubsystem)

namespace {
// Carried by both the AddBackdropMesh components and the perimeter instances, so the two must keep
// using the same name.
const FName BackdropNeverCull(TEXT("NeverDistanceCull"));

constexpr ERegionEdge BackdropEdges[] = {ERegionEdge::North, ERegionEdge::East, ERegionEdge::South, ERegionEdge::West};

// Grid Y grows southwards, so north is Y - 1: from (4, 4) the northern neighbour is (4, 3) and the
// eastern one (5, 4). This has to agree with CellOrigin, or walls would be judged against the
// wrong neighbour.
FIntPoint BackdropNeighbourCell(const FIntPoint& Cell, ERegionEdge Edge)
{
    switch (Edge)
    {
    case ERegionEdge::North: return FIntPoint(Cell.X, Cell.Y - 1);
    case ERegionEdge::East: return FIntPoint(Cell.X + 1, Cell.Y);
    case ERegionEdge::South: return FIntPoint(Cell.X, Cell.Y + 1);
    default: return FIntPoint(Cell.X - 1, Cell.Y);
    }
}

// Rounds to tenths of a unit before hashing, so float noise does not force a rebuild: 12.34 and
// 12.31 both hash as 123, while 12.36 hashes as 124.
uint32 BackdropHashDouble(uint32 Hash, double V)
{
    return HashCombine(Hash, GetTypeHash(int64(FMath::RoundToInt64(V * 10.0))));
}

uint32 BackdropHashVector(uint32 Hash, const FVector& V)
{
    return BackdropHashDouble(BackdropHashDouble(BackdropHashDouble(Hash, V.X), V.Y), V.Z);
}
} // namespace

// Editor and preview worlds get no backdrop; only a running game or a play-in-editor session does.
bool URegionBackdropSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

// Drops the references without destroying anything: the host and the blockers are actors of the
// world. Clearing bHomeCellKnown makes a later Refresh read the home cell again.
void URegionBackdropSubsystem::Deinitialize()
{
    Tiles.Reset();
    Perimeter.Reset();
    WallColliders.Reset();
    SpawnedCrossings.Reset();
    Bowl = nullptr;
    Host = nullptr;
    bHomeCellKnown = false;
    Super::Deinitialize();
}

void URegionBackdropSubsystem::Tick(float DeltaTime)
{
    // Refresh walks actors and loads meshes synchronously, so it runs on a timer and not on every
    // frame.
    RefreshTimer += DeltaTime;
    if (RefreshTimer < 0.5f)
        return;
    RefreshTimer = 0.f;
    Refresh();
}

// Only marks the work: the next Tick sees the timer past its limit and calls Refresh at once.
// StateHash 0 matches no computed hash, so that Refresh rebuilds even when nothing changed. If
// streaming is inactive at that moment, the 0 stays and the rebuild happens on the first Refresh
// after streaming starts.
void URegionBackdropSubsystem::RequestRebuild()
{
    StateHash = 0;
    RefreshTimer = 100.f;
}

FVector URegionBackdropSubsystem::CellOrigin(const FIntPoint& Cell) const
{
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const double SizeX = Settings->RegionTileMax.X - Settings->RegionTileMin.X;
    const double SizeY = Settings->RegionTileMax.Y - Settings->RegionTileMin.Y;
    // The axes swap: grid X runs along world Y, and grid Y runs against world X. With the home
    // cell at (2, 2), cell (3, 1) lies one tile north and one east, at (+SizeX, +SizeY).
    return FVector(double(HomeCell.Y - Cell.Y) * SizeX, double(Cell.X - HomeCell.X) * SizeY, 0.0);
}

void URegionBackdropSubsystem::Refresh()
{
    UWorld* World = GetWorld();
    const URegionStreamingSubsystem* Streaming = World ? World->GetSubsystem<URegionStreamingSubsystem>() : nullptr;
    // While streaming is inactive, whatever was built earlier stays as it is.
    if (!Streaming || !Streaming->IsStreamingActive())
        return;
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    const URegionBoundarySettings* Settings = GetDefault<URegionBoundarySettings>();
    // The home cell is read once and then kept, because the bowl, the tiles and the crossings
    // already placed are all measured from it.
    if (!bHomeCellKnown)
    {
        if (const FRegionDefinition* Home = Regions->FindRegion(Streaming->GetHomeRegionId()))
            HomeCell = Home->GridCell;
        bHomeCellKnown = true;
    }

    TMap<FIntPoint, FName> CellRegions;
    TSet<FIntPoint> LoadedCells;
    TSet<FName> Unlocked;
    const URegionSubsystem* Progress =
        World->GetGameInstance() ? World->GetGameInstance()->GetSubsystem<URegionSubsystem>() : nullptr;
    uint32 Hash = 17;
    for (const FRegionDefinition& Region : Regions->Regions)
    {
        // A negative grid X marks a region without a place on the grid; it gets no tile, wall or
        // hash entry.
        if (Region.GridCell.X < 0)
            continue;
        // When two regions share a cell, the first in the settings supplies its name and thereby
        // its theme.
        if (!CellRegions.Contains(Region.GridCell))
            CellRegions.Add(Region.GridCell, Region.RegionId);
        const bool bLoaded = Streaming->IsRegionLoaded(Region.RegionId);
        // Without a game instance or its region subsystem every region counts as unlocked, so no
        // wall is built towards a known region.
        const bool bOpen = !Progress || Progress->IsRegionUnlocked(Region.RegionId);
        if (bLoaded)
            LoadedCells.Add(Region.GridCell);
        if (bOpen)
            Unlocked.Add(Region.RegionId);
        // Different constants for each state make unlocking or loading a region change the hash,
        // which is what triggers the rebuild.
        Hash = HashCombine(HashCombine(HashCombine(Hash, GetTypeHash(Region.RegionId)), bOpen ? 3u : 5u), bLoaded ? 7u : 11u);
    }

    // Runs before the blockers are hashed, so a crossing spawned now is in this hash and the walls
    // built below leave its gap. It also runs before the early return, so a lost crossing is
    // noticed even when nothing else changed.
    SpawnCrossings(LoadedCells);

    for (TActorIterator<ARegionBoundaryBlocker> It(World); It; ++It)
        if (!It->IsActorBeingDestroyed())
            Hash = BackdropHashDouble(BackdropHashVector(Hash, It->GetActorLocation()), It->BlockedWidthCm);
    // A pile counts by its position and whether it is cleared, since FindEdgeGaps drops cleared
    // piles.
    for (TActorIterator<AWastePile> It(World); It; ++It)
        if (!It->IsActorBeingDestroyed())
            Hash = HashCombine(BackdropHashVector(Hash, It->GetActorLocation()), It->IsCleared() ? 13u : 19u);
    // These two switches are the only boundary settings in the hash. A change to another one, such
    // as the outset or the module length, reaches the walls with RequestRebuild or the next hashed
    // change.
    Hash = HashCombine(HashCombine(Hash, Settings->bEnablePerimeter ? 23u : 29u), Settings->bEnableBackdrop ? 31u : 37u);
    // 0 is reserved for a requested rebuild, so a real hash of 0 becomes 1.
    if (Hash == 0)
        Hash = 1;
    if (Hash == StateHash)
        return;
    StateHash = Hash;
    UpdateBowl();
    RebuildTiles(LoadedCells, CellRegions);
    RebuildPerimeter(LoadedCells, CellRegions, Unlocked);
}

// Returns the one actor that owns the backdrop and wall components, spawning it again if it was
// destroyed. Null when there is no world or the spawn fails.
AActor* URegionBackdropSubsystem::GetOrCreateHost()
{
    if (Host && IsValid(Host) && !Host->IsActorBeingDestroyed())
        return Host;
    UWorld* World = GetWorld();
    if (!World)
        return nullptr;
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    Params.Name = FName(TEXT("RegionBackdrop"));
    Host = World->SpawnActor<AActor>(AActor::StaticClass(), FTransform::Identity, Params);
    if (!Host)
        return nullptr;
    Host->SetFlags(RF_Transient);
    // A plain AActor comes without a root component, and the meshes and boxes need one to attach
    // to.
    USceneComponent* Root = NewObject<USceneComponent>(Host, FName(TEXT("Root")));
    Host->SetRootComponent(Root);
    Root->RegisterComponent();
    return Host;
}

// Makes a purely visual mesh: no collision, overlaps, navigation or shadow. Returns null without a
// host or a mesh, so callers test the result before storing it as a tile.
UStaticMeshComponent* URegionBackdropSubsystem::AddBackdropMesh(UStaticMesh* Mesh, const FVector& Location)
{
    AActor* Owner = GetOrCreateHost();
    if (!Owner || !Mesh)
        return nullptr;
    UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Owner);
    Component->SetFlags(RF_Transient);
    Component->SetStaticMesh(Mesh);
    Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Component->SetGenerateOverlapEvents(false);
    Component->SetCanEverAffectNavigation(false);
    Component->SetCastShadow(false);
    Component->ComponentTags.Add(BackdropNeverCull);
    Component->SetupAttachment(Owner->GetRootComponent());
    Component->RegisterComponent();
    Component->SetWorldLocation(Location);
    return Component;
}

// The bowl is created once and then kept; switching the backdrop off destroys it, and switching it
// on again places it anew.
void URegionBackdropSubsystem::UpdateBowl()
{
    const URegionBoundarySettings* Settings = GetDefault<URegionBoundarySettings>();
    if (!Settings->bEnableBackdrop)
    {
        if (Bowl)
            Bowl->DestroyComponent();
        Bowl = nullptr;
        return;
    }
    if (Bowl)
        return;
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    // Takes in every region on the grid, loaded or not, so the centre does not depend on what is
    // streamed in. With no region on the grid the box stays invalid and no bowl is made.
    FBox2D Union;
    for (const FRegionDefinition& Region : Regions->Regions)
    {
        if (Region.GridCell.X < 0)
            continue;
        const FVector O = CellOrigin(Region.GridCell);
        Union += FBox2D(FVector2D(O.X + Regions->RegionTileMin.X, O.Y + Regions->RegionTileMin.Y),
                        FVector2D(O.X + Regions->RegionTileMax.X, O.Y + Regions->RegionTileMax.Y));
    }
    if (!Union.bIsValid)
        return;
    const FVector2D C = Union.GetCenter();
    Bowl = AddBackdropMesh(TSoftObjectPtr<UStaticMesh>(Settings->BowlMesh).LoadSynchronous(),
                           FVector(C.X, C.Y, Settings->BowlOffsetZCm));
}

// Keeps the tiles still wanted, removes the others and adds what is missing, so a streaming change
// touches only the cells it affects.
void URegionBackdropSubsystem::RebuildTiles(const TSet<FIntPoint>& LoadedCells, const TMap<FIntPoint, FName>& CellRegions)
{
    const URegionBoundarySettings* Settings = GetDefault<URegionBoundarySettings>();
    TSet<FIntPoint> Wanted;
    if (Settings->bEnableBackdrop)
        for (const FIntPoint& Cell : LoadedCells)
            for (int32 Dx = -1; Dx <= 1; ++Dx)
                for (int32 Dy = -1; Dy <= 1; ++Dy)
                {
                    // The eight cells around a loaded one, diagonals included; the cell itself
                    // drops out because it is loaded. One loaded cell away from open sea wants 8
                    // tiles; two side by side want 10, the 12 cells of the block less the loaded
                    // pair.
                    const FIntPoint Around(Cell.X + Dx, Cell.Y + Dy);
                    if (!LoadedCells.Contains(Around) && !Settings->OpenSeaCells.Contains(Around))
                        Wanted.Add(Around);
                }
    // Stale cells are collected first because removing from Tiles while iterating over it would
    // break the loop.
    TArray<FIntPoint> Stale;
    for (const TPair<FIntPoint, UStaticMeshComponent*>& Pair : Tiles)
        if (!Wanted.Contains(Pair.Key))
            Stale.Add(Pair.Key);
    for (const FIntPoint& Cell : Stale)
    {
        if (UStaticMeshComponent* Tile = Tiles.FindRef(Cell))
            Tile->DestroyComponent();
        Tiles.Remove(Cell);
    }
    for (const FIntPoint& Cell : Wanted)
    {
        if (Tiles.Contains(Cell))
            continue;
        const FName* Region = CellRegions.Find(Cell);
        const FName* Mapped = Region ? Settings->RegionThemes.Find(*Region) : nullptr;
        // A cell without a region, or whose region has no theme entry, takes the world edge theme.
        const FRegionBackdropTheme* Theme = Settings->FindTheme(Mapped ? *Mapped : Settings->WorldEdgeTheme);
        if (!Theme || Theme->TileMeshes.Num() == 0)
            continue;
        // Picks the mesh from the cell alone, so a tile that returns looks the same as before.
        // With two meshes, cell (3, 4) gives 7 % 2 = 1 and (4, 4) gives 0, so side by side cells
        // differ. Abs matters because cells around the grid can be negative: -1 % 3 is -1 in C++,
        // no valid index.
        const int32 Index = FMath::Abs(Cell.X + Cell.Y) % Theme->TileMeshes.Num();
        UStaticMesh* Mesh = TSoftObjectPtr<UStaticMesh>(Theme->TileMeshes[Index]).LoadSynchronous();
        if (!Mesh)
            continue;
        if (UStaticMeshComponent* Tile = AddBackdropMesh(Mesh, CellOrigin(Cell)))
            Tiles.Add(Cell, Tile);
    }
}

// Projects blockers and waste piles onto one tile edge and returns the stretches the wall must
// leave open. Start is the edge's lower corner; Direction and Outward are unit vectors along and
// out of the tile. Gaps come back sorted by From, as RebuildPerimeter sweeps them in that order,
// but overlapping ones are not merged.
TArray<URegionBackdropSubsystem::FEdgeGap> URegionBackdropSubsystem::FindEdgeGaps(const FVector& Start,
                                                                                  const FVector& Direction,
                                                                                  const FVector& Outward,
                                                                                  double Length) const
{
    TArray<FEdgeGap> Gaps;
    const auto AddGap = [&](const FVector& Where, double HalfWidth) {
        const FVector Rel = Where - Start;
        const double Across = Rel.X * Outward.X + Rel.Y * Outward.Y;
        // Anything more than 40 m from the edge line, on either side, belongs to another place and
        // opens no gap here.
        if (FMath::Abs(Across) > 4000.0)
            return;
        const double A = Rel.X * Direction.X + Rel.Y * Direction.Y;
        if (A + HalfWidth < 0.0 || A - HalfWidth > Length)
            return;
        FEdgeGap& Gap = Gaps.AddDefaulted_GetRef();
        // Clamped to the edge: a blocker 500 cm along it and 1200 cm wide spans -100 to 1100 and
        // yields 0 to 1100. Across is negative inside the tile, so -900 gives an inset of 900, and
        // a blocker on or beyond the edge gives 0.
        Gap.From = FMath::Max(A - HalfWidth, 0.0);
        Gap.To = FMath::Min(A + HalfWidth, Length);
        Gap.Inset = FMath::Max(-Across, 0.0);
    };
    UWorld* World = GetWorld();
    for (TActorIterator<ARegionBoundaryBlocker> It(World); It; ++It)
        if (!It->IsActorBeingDestroyed())
            AddGap(It->GetActorLocation(), It->BlockedWidthCm * 0.5);
    for (TActorIterator<AWastePile> It(World); It; ++It)
    {
        const AWastePile* Pile = *It;
        // Only an uncleared pile that unlocks a region and has a mesh opens a gap.
        if (Pile->IsActorBeingDestroyed() || Pile->IsCleared() || Pile->UnlocksRegionId.IsNone() || !Pile->PileMesh)
            continue;
        const FBox Bounds = Pile->PileMesh->GetComponentBounds();
        const FVector Extent = Bounds.GetExtent();
        // Direction lies along one axis, so this picks the half size of the bounds on that axis:
        // Extent.Y for a north or south edge, Extent.X for east or west.
        AddGap(Bounds.GetCenter(), Extent.X * FMath::Abs(Direction.X) + Extent.Y * FMath::Abs(Direction.Y));
    }
    Gaps.Sort([](const FEdgeGap& A, const FEdgeGap& B) { return A.From < B.From; });
    return Gaps;
}

// Fills the line from A to B with stretched wall meshes and one blocking box. The mesh is laid
// with its length along local Y, so Yaw must turn that axis onto the line. The heights of A and B
// are ignored in favour of PerimeterZ.
void URegionBackdropSubsystem::PlaceWallSegment(UHierarchicalInstancedStaticMeshComponent* Component, const FVector& A,
                                                const FVector& B, double Yaw)
{
    const double L = FVector::Dist2D(A, B);
    // Pieces shorter than half a metre are left out, both mesh and collision.
    if (L < 50.0 || !Component)
        return;
    const URegionBoundarySettings* Settings = GetDefault<URegionBoundarySettings>();
    const double Module = FMath::Max(double(Settings->PerimeterModuleLengthCm), 1.0);
    // Whole modules are scaled to fit the line exactly. With L = 1000 and a module of 300, N is 3
    // and each is stretched by 1000 / 900, about 1.11; with L = 100, N is raised from 0 to 1 and
    // the module shrinks to a third.
    const int32 N = FMath::Max(1, FMath::RoundToInt(L / Module));
    const FRotator Rotation(0.0, Yaw, 0.0);
    const FVector Scale(1.0, L / (N * Module), 1.0);
    for (int32 I = 0; I < N; ++I)
    {
        // Centres sit in the middle of each share: for three modules at 1/6, 1/2 and 5/6 of the
        // line.
        FVector Centre = A + (B - A) * ((I + 0.5) / N);
        Centre.Z = Settings->PerimeterZ;
        Component->AddInstance(FTransform(Rotation, Centre, Scale), true);
    }
    PerimeterInstanceCount += N;

    // The instances draw; one box along the whole segment blocks.
    AActor* Owner = GetOrCreateHost();
    const UStaticMesh* Mesh = Component->GetStaticMesh();
    // Without usable mesh bounds the collider assumes a wall 100 thick and 400 high, standing on
    // its pivot.
    const FBox MeshBox = Mesh && Mesh->GetBounds().IsValid ? Mesh->GetBounds() : FBox(FVector(-50, -50, 0), FVector(50, 50, 400));
    const FVector MeshHalf = MeshBox.GetExtent();
    UBoxComponent* Box = NewObject<UBoxComponent>(Owner);
    Box->SetFlags(RF_Transient);
    // Half sizes: at least 25 thick and 100 high, so a thin or low mesh still gets a solid wall
    // behind it.
    Box->SetBoxExtent(FVector(FMath::Max(MeshHalf.X, 25.0), L * 0.5, FMath::Max(MeshHalf.Z, 100.0)), false);
    Box->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    Box->SetGenerateOverlapEvents(false);
    Box->SetHiddenInGame(true);
    Box->SetupAttachment(Owner->GetRootComponent());
    Box->RegisterComponent();
    FVector Middle = (A + B) * 0.5;
    // The mesh pivot need not be at mid-height, so the box is raised by the centre of the mesh
    // bounds to cover the drawn wall.
    Middle.Z = Settings->PerimeterZ + MeshBox.GetCenter().Z;
    Box->SetWorldLocationAndRotation(Middle, Rotation);
    WallColliders.Add(Box);
}

void URegionBackdropSubsystem::RebuildPerimeter(const TSet<FIntPoint>& LoadedCells,
                                                const TMap<FIntPoint, FName>& CellRegions, const TSet<FName>& Unlocked)
{
    // The old walls go before the switch is tested, so turning the perimeter off also removes what
    // stands.
    for (const TPair<UStaticMesh*, UHierarchicalInstancedStaticMeshComponent*>& Pair : Perimeter)
        if (Pair.Value)
            Pair.Value->DestroyComponent();
    for (UBoxComponent* Box : WallColliders)
        if (IsValid(Box))
            Box->DestroyComponent();
    Perimeter.Reset();
    WallColliders.Reset();
    PerimeterInstanceCount = 0;
    const URegionBoundarySettings* Settings = GetDefault<URegionBoundarySettings>();
    if (!Settings->bEnablePerimeter)
        return;
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    const double O = Settings->PerimeterOutsetCm;
    for (const FIntPoint& Cell : LoadedCells)
    {
        const FVector Origin = CellOrigin(Cell);
        const double MinX = Origin.X + Regions->RegionTileMin.X, MaxX = Origin.X + Regions->RegionTileMax.X;
        const double MinY = Origin.Y + Regions->RegionTileMin.Y, MaxY = Origin.Y + Regions->RegionTileMax.Y;
        for (ERegionEdge Edge : BackdropEdges)
        {
            const FIntPoint Next = BackdropNeighbourCell(Cell, Edge);
            const FName* Beyond = CellRegions.Find(Next);
            // No wall towards a loaded cell or an unlocked region, even if that region is not
            // streamed in yet. Locked regions and cells without a region are walled off.
            if (LoadedCells.Contains(Next) || (Beyond && Unlocked.Contains(*Beyond)))
                continue;
            const FName* Mapped = Beyond ? Settings->RegionThemes.Find(*Beyond) : nullptr;
            const FRegionBackdropTheme* Theme = Settings->FindTheme(Mapped ? *Mapped : Settings->WorldEdgeTheme);
            UStaticMesh* Mesh = Theme ? TSoftObjectPtr<UStaticMesh>(Theme->PerimeterMesh).LoadSynchronous() : nullptr;
            if (!Mesh)
                continue;
            // One instanced component per mesh serves all edges and cells that use it. The
            // reference points into the map, so nothing may be added to Perimeter while it is in
            // use.
            UHierarchicalInstancedStaticMeshComponent*& Component = Perimeter.FindOrAdd(Mesh);
            if (!Component)
            {
                AActor* Owner = GetOrCreateHost();
                // The entry just added then stays null, which is why the loops over Perimeter test
                // Pair.Value.
                if (!Owner)
                    return;
                Component = NewObject<UHierarchicalInstancedStaticMeshComponent>(Owner);
                Component->SetFlags(RF_Transient);
                Component->SetStaticMesh(Mesh);
                // The wall colliders block; the instances only draw.
                Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
                Component->SetGenerateOverlapEvents(false);
                Component->SetCanEverAffectNavigation(false);
                Component->ComponentTags.Add(BackdropNeverCull);
                Component->SetupAttachment(Owner->GetRootComponent());
                Component->RegisterComponent();
            }
            FVector Start, Direction, Outward;
            double Length = 0.0, Yaw = 0.0;
            // Start is the end with the lower coordinate, so distances along the edge grow from 0
            // to Length. Yaw turns +X to face outward, and SpawnCrossings uses the same yaw for
            // each edge.
            switch (Edge)
            {
            case ERegionEdge::North: Start = FVector(MaxX, MinY, 0.0); Direction = FVector(0, 1, 0); Outward = FVector(1, 0, 0); Length = MaxY - MinY; Yaw = 0.0; break;
            case ERegionEdge::East: Start = FVector(MinX, MaxY, 0.0); Direction = FVector(1, 0, 0); Outward = FVector(0, 1, 0); Length = MaxX - MinX; Yaw = 90.0; break;
            case ERegionEdge::South: Start = FVector(MinX, MinY, 0.0); Direction = FVector(0, 1, 0); Outward = FVector(-1, 0, 0); Length = MaxY - MinY; Yaw = 180.0; break;
            case ERegionEdge::West: Start = FVector(MinX, MinY, 0.0); Direction = FVector(1, 0, 0); Outward = FVector(0, -1, 0); Length = MaxX - MinX; Yaw = 270.0; break;
            }
            const FVector Line = Start + Outward * O;
            // The wall stands O outside the tile and also runs O past both ends, so that the walls
            // of two adjoining edges meet at the corner.
            double Cursor = -O;
            for (const FEdgeGap& Gap : FindEdgeGaps(Start, Direction, Outward, Length))
            {
                // With O = 500, Length = 10000 and one gap from 4000 to 5200, walls run from -500
                // to 4000 and from 5200 to 10500.
                if (Cursor < Gap.From)
                    PlaceWallSegment(Component, Line + Direction * Cursor, Line + Direction * Gap.From, Yaw);
                // A blocker set well inside the tile would leave a way around it, so two side
                // walls lead from the outer line in to its depth. With O = 500 and an inset of 900
                // each is 1400 long.
                if (Gap.Inset > 300.0)
                    for (double At : {Gap.From, Gap.To})
                        PlaceWallSegment(Component, Line + Direction * At, Line + Direction * At - Outward * (O + Gap.Inset),
                                         Yaw + 90.0);
                // Max handles overlapping gaps: after one ending at 5200, a gap from 4500 to 5000
                // places no wall along the line and does not pull the cursor back.
                Cursor = FMath::Max(Cursor, Gap.To);
            }
            if (Cursor < Length + O)
                PlaceWallSegment(Component, Line + Direction * Cursor, Line + Direction * (Length + O), Yaw);
        }
    }
    for (const TPair<UStaticMesh*, UHierarchicalInstancedStaticMeshComponent*>& Pair : Perimeter)
        if (Pair.Value)
            Pair.Value->MarkRenderStateDirty();
}

// Keeps one blocker per configured crossing while its region is loaded. SpawnedCrossings is keyed
// by the index in the settings list, so the order of that list must not change while blockers
// stand.
void URegionBackdropSubsystem::SpawnCrossings(const TSet<FIntPoint>& LoadedCells)
{
    UWorld* World = GetWorld();
    const URegionBoundarySettings* Settings = GetDefault<URegionBoundarySettings>();
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    for (int32 Index = 0; Index < Settings->Crossings.Num(); ++Index)
    {
        const FRegionBoundaryCrossing& Crossing = Settings->Crossings[Index];
        const FRegionDefinition* Region = Regions->FindRegion(Crossing.RegionId);
        const bool bWanted = Settings->bSpawnCrossings && Region && Region->GridCell.X >= 0 &&
                             LoadedCells.Contains(Region->GridCell);
        if (TWeakObjectPtr<ARegionBoundaryBlocker>* Spawned = SpawnedCrossings.Find(Index))
        {
            // The pointer is weak because a blocker can be destroyed elsewhere. A lost or unwanted
            // one only has its entry removed here; if still wanted, it is spawned again on a later
            // Refresh.
            ARegionBoundaryBlocker* Blocker = Spawned->Get();
            if (bWanted && Blocker && !Blocker->IsActorBeingDestroyed())
                continue;
            if (Blocker && !Blocker->IsActorBeingDestroyed())
                Blocker->Destroy();
            SpawnedCrossings.Remove(Index);
            continue;
        }
        if (!bWanted)
            continue;
        const FVector Origin = CellOrigin(Region->GridCell);
        FVector Spot;
        double Yaw = 0.0;
        // AlongEdgeCm is measured from the cell origin, not from a corner of the tile.
        switch (Crossing.Edge)
        {
        case ERegionEdge::North: Spot = FVector(Origin.X + Regions->RegionTileMax.X, Origin.Y + Crossing.AlongEdgeCm, 0.0); Yaw = 0.0; break;
        case ERegionEdge::East: Spot = FVector(Origin.X + Crossing.AlongEdgeCm, Origin.Y + Regions->RegionTileMax.Y, 0.0); Yaw = 90.0; break;
        case ERegionEdge::South: Spot = FVector(Origin.X + Regions->RegionTileMin.X, Origin.Y + Crossing.AlongEdgeCm, 0.0); Yaw = 180.0; break;
        case ERegionEdge::West: Spot = FVector(Origin.X + Crossing.AlongEdgeCm, Origin.Y + Regions->RegionTileMin.Y, 0.0); Yaw = 270.0; break;
        }
        const FRotator Facing(0.0, Yaw, 0.0);
        // Facing points outward, so subtracting moves the blocker into the tile: on the south
        // edge, with yaw 180, an inset of 900 adds 900 to X.
        Spot -= Facing.RotateVector(FVector(1.0, 0.0, 0.0)) * Crossing.InsetCm;
        Spot.Z = Settings->RoadSurfaceZ;
        // A hand-placed blocker nearby takes precedence.
        bool bTaken = false;
        for (TActorIterator<ARegionBoundaryBlocker> It(World); It && !bTaken; ++It)
            bTaken = !It->IsActorBeingDestroyed() && FVector::Dist2D(It->GetActorLocation(), Spot) < 3000.0;
        // Nothing is recorded for a taken spot, so the crossing is tried again on each Refresh and
        // appears once the other blocker is gone. A blocker spawned for an earlier entry within 30
        // m takes the spot too.
        if (bTaken)
            continue;
        FActorSpawnParameters Params;
        // Construction is deferred so that the type, texts and requirements are set before
        // FinishSpawning completes the actor.
        Params.bDeferConstruction = true;
        Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        const FTransform Transform(Facing, Spot);
        ARegionBoundaryBlocker* Blocker =
            World->SpawnActor<ARegionBoundaryBlocker>(ARegionBoundaryBlocker::StaticClass(), Transform, Params);
        if (!Blocker)
            continue;
        Blocker->SetFlags(RF_Transient);
        Blocker->BlockerType = Crossing.Type;
        Blocker->HeadlineOverride = Crossing.Headline;
        Blocker->SublineOverride = Crossing.Subline;
        Blocker->ExtraRequirements = Crossing.ExtraRequirements;
        Blocker->FinishSpawning(Transform);
        SpawnedCrossings.Add(Index, Blocker);
    }
}

TArray<FString> URegionBackdropSubsystem::GetLogLines() const
{
    TArray<FString> Lines;
    // The wall figure counts mesh instances, side walls included, not segments or collision boxes.
    Lines.Add(FString::Printf(TEXT("Boundary: %d backdrop tile(s), %d perimeter wall piece(s)"), Tiles.Num(),
                              PerimeterInstanceCount));
    for (const TPair<FIntPoint, UStaticMeshComponent*>& Pair : Tiles)
        Lines.Add(FString::Printf(TEXT("  tile (%d, %d): %s"), Pair.Key.X, Pair.Key.Y,
                                  Pair.Value && Pair.Value->GetStaticMesh() ? *Pair.Value->GetStaticMesh()->GetName()
                                                                             : TEXT("-")));
    for (TActorIterator<ARegionBoundaryBlocker> It(GetWorld()); It; ++It)
    {
        FString Next;
        const TArray<FString> Checklist = It->BuildChecklist(Next);
        Lines.Add(FString::Printf(TEXT("  blocker %s (%s) to %s, %s: %s"), *It->GetName(), *It->GetHeadline().ToString(),
                                  *It->GetDestinationRegion().ToString(), It->IsOpen() ? TEXT("open") : TEXT("closed"),
                                  *FString::Join(Checklist, TEXT(" | "))));
    }
    return Lines;
}

// Writes nothing when the world is null or has no backdrop subsystem.
void URegionBackdropSubsystem::ConsoleLog(const TArray<FString>& Args, UWorld* World)
{
    const URegionBackdropSubsystem* Backdrop = World ? World->GetSubsystem<URegionBackdropSubsystem>() : nullptr;
    if (!Backdrop)
        return;
    for (const FString& Line : Backdrop->GetLogLines())
        UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Line);
}

void URegionBackdropSubsystem::ConsoleRefresh(const TArray<FString>& Args, UWorld* World)
{
    // The rebuild itself happens in the next Tick, not inside the command.
    if (URegionBackdropSubsystem* Backdrop = World ? World->GetSubsystem<URegionBackdropSubsystem>() : nullptr)
        Backdrop->RequestRebuild();
}
