/*
 * Keeps the player's surroundings loaded by matching the world's map to a home region, placing the
 * other regions relative to it, and moving each of them through Loading, Loaded and Unloading.
 * OnWorldBeginPlay must find the home region before anything else works, since its cell anchors
 * all grid arithmetic and it sets bActive. Tick then polls the pending levels, works out the
 * player's region, requests near neighbours and drops far ones. Boundary and despawn triggers feed
 * the same request and unload steps between those passes. StreamedRegions holds the state for all
 * of this, and PollStreamedRegions is what removes finished entries during play.
 */
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Framework/LevelStreamingDynamic.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/ExponentialHeightFog.h"
#include "Engine/Render/SkyAtmosphere.h"
#include "Engine/Render/SkyLight.h"
#include "Engine/Render/VolumetricCloud.h"
#include "Kelpmoor/Audio/VerticalSliceSettings.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Framework/WorldFloor.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionBoundaryTrigger.h"
#include "Kelpmoor/Regions/RegionDespawnTrigger.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_IMPLEMENT_CLASS(URegionStreamingSubsystem)

namespace {
// GetNeighbourRegions and FindNearbyNeighbours walk this order, so it also decides which neighbour
// is requested first when several are in reach.
constexpr ERegionEdge RegionStreamingEdges[] = {ERegionEdge::North, ERegionEdge::East, ERegionEdge::South,
                                                ERegionEdge::West};

const TCHAR* RegionStreamingStateName(EStreamedRegionState State)
{
    switch (State)
    {
    case EStreamedRegionState::Loading: return TEXT("Loading");
    case EStreamedRegionState::Loaded: return TEXT("Loaded");
    default: return TEXT("Unloading");
    }
}

// Format must hold exactly one %s, which takes the region's display name.
FText RegionStreamingReason(const TCHAR* Format, const FRegionDefinition& Region)
{
    return FText::FromString(FString::Printf(Format, *Region.DisplayName.ToString()));
}

// Gives null when the world or its game instance is missing, so callers test the result before
// using it.
URegionSubsystem* RegionStreamingRegions(const UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
}
} // namespace

bool URegionStreamingSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    // The demo configuration plays one map on its own.
    return Super::ShouldCreateSubsystem(Outer) && !GetDefault<UVerticalSliceSettings>()->bVerticalSlice;
}

bool URegionStreamingSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

void URegionStreamingSubsystem::Deinitialize()
{
    // The world is going away and takes its streaming levels with it.
    StreamedRegions.Reset();
    // The array holds weak pointers, so clearing it only drops the references and destroys no
    // trigger.
    OverlappedTriggers.Reset();
    bActive = false;
    Super::Deinitialize();
}

void URegionStreamingSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
    Super::OnWorldBeginPlay(InWorld);
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    // A play-in-editor world has a prefixed package name, which would never equal the configured
    // map name if it were left on.
    const FString Package = UWorld::RemovePIEPrefix(InWorld.GetPackageName());
    const FRegionDefinition* Home = nullptr;
    for (const FRegionDefinition& Region : Settings->Regions)
    {
        const FString Map = URegionSettings::GetMapPackageName(Region);
        // A negative GridCell.X marks a region without a place on the grid, and such a region
        // can't anchor the others. RequestRegionLoad applies the same test.
        if (Region.GridCell.X >= 0 && !Map.IsEmpty() && Map.Equals(Package, ESearchCase::IgnoreCase))
        {
            Home = &Region;
            break;
        }
    }
    // On a map that belongs to no region bActive stays false, so Tick, the trigger handlers and
    // load requests all stop at their first check.
    if (!Home)
        return;
    // The ids and HomeCell must be set before EnsureBoundaryActors, which finds the tile through
    // GetRegionOrigin and so through HomeCell.
    HomeRegionId = CurrentRegionId = Home->RegionId;
    HomeCell = Home->GridCell;
    bActive = true;

    EnsureBoundaryActors(HomeRegionId, InWorld.PersistentLevel, false);

    // Hand-placed triggers may stand beyond the tile; the home box reaches out to them.
    HomeBounds = FBox2D(Settings->RegionTileMin, Settings->RegionTileMax);
    for (AActor* Actor : InWorld.PersistentLevel->Actors)
    {
        const ARegionBoundaryTrigger* Trigger = Cast<ARegionBoundaryTrigger>(Actor);
        if (!IsValid(Trigger) || Trigger->IsActorBeingDestroyed())
            continue;
        const FVector C = Trigger->GetActorLocation();
        // Each trigger can only push its own side outwards. With a tile ending at X = 1000, a
        // North trigger at 1200 moves Max.X to 1200, while one at 900 leaves it at 1000. The
        // triggers spawned just above are centred half their depth inside the tile, so they change
        // nothing.
        switch (Trigger->Edge)
        {
        case ERegionEdge::North: HomeBounds.Max.X = FMath::Max(HomeBounds.Max.X, C.X); break;
        case ERegionEdge::East: HomeBounds.Max.Y = FMath::Max(HomeBounds.Max.Y, C.Y); break;
        case ERegionEdge::South: HomeBounds.Min.X = FMath::Min(HomeBounds.Min.X, C.X); break;
        case ERegionEdge::West: HomeBounds.Min.Y = FMath::Min(HomeBounds.Min.Y, C.Y); break;
        }
    }
    // FindRegionAtLocation and FindNearbyNeighbours both ignore the home box while this flag is
    // unset.
    HomeBounds.bIsValid = true;
    UE_LOG(LogKelpmoor, Log, TEXT("Region streaming: home region %s at cell (%d, %d)"), *HomeRegionId.ToString(),
           HomeCell.X, HomeCell.Y);
}

// ---- Grid queries -----------------------------------------------------------------------------------------

FVector URegionStreamingSubsystem::GetRegionOrigin(FName RegionId) const
{
    // The axes are crossed: a step in cell X moves along world Y, and a step up in cell Y moves
    // towards negative world X. With home at (2, 3), a region at (3, 2) gets the origin (SizeX,
    // SizeY). FindRegionAtLocation inverts this formula, so the two must change together.
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const FRegionDefinition* Region = Settings->FindRegion(RegionId);
    if (!Region)
        return FVector(0.0, 0.0, 0.0);
    const double SizeX = Settings->RegionTileMax.X - Settings->RegionTileMin.X;
    const double SizeY = Settings->RegionTileMax.Y - Settings->RegionTileMin.Y;
    return FVector(double(HomeCell.Y - Region->GridCell.Y) * SizeX, double(Region->GridCell.X - HomeCell.X) * SizeY,
                   0.0);
}

FBox2D URegionStreamingSubsystem::GetRegionBounds(FName RegionId) const
{
    // This is the plain tile even for the home region; the widened box is kept apart in
    // HomeBounds.
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const FVector Origin = GetRegionOrigin(RegionId);
    FBox2D Box(FVector2D(Origin.X + Settings->RegionTileMin.X, Origin.Y + Settings->RegionTileMin.Y),
               FVector2D(Origin.X + Settings->RegionTileMax.X, Origin.Y + Settings->RegionTileMax.Y));
    Box.bIsValid = true;
    return Box;
}

FBox2D URegionStreamingSubsystem::GetTileBox(FName RegionId) const
{
    return GetRegionBounds(RegionId);
}

FName URegionStreamingSubsystem::FindRegionAtLocation(const FVector& Location) const
{
    // The home box is tested before the grid because it may reach into a neighbour's cell, and
    // there home wins. A point exactly on its border fails the strict comparisons and is settled
    // by the grid below.
    if (bActive && HomeBounds.bIsValid && Location.X > HomeBounds.Min.X && Location.X < HomeBounds.Max.X &&
        Location.Y > HomeBounds.Min.Y && Location.Y < HomeBounds.Max.Y)
        return HomeRegionId;
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const double SizeX = Settings->RegionTileMax.X - Settings->RegionTileMin.X;
    const double SizeY = Settings->RegionTileMax.Y - Settings->RegionTileMin.Y;
    // Both sizes are divisors in the next step, so an empty or inverted tile yields no region.
    if (SizeX <= 0.0 || SizeY <= 0.0)
        return NAME_None;
    // Floor is needed because a plain cast rounds towards zero. A point 0.2 tiles below the
    // minimum gives -0.2, which must become cell offset -1 and not 0, or the strip outside the
    // home tile would count as home.
    const FIntPoint Cell(HomeCell.X + int32(FMath::FloorToDouble((Location.Y - Settings->RegionTileMin.Y) / SizeY)),
                         HomeCell.Y - int32(FMath::FloorToDouble((Location.X - Settings->RegionTileMin.X) / SizeX)));
    const FRegionDefinition* Region = Settings->FindRegionAtCell(Cell);
    return Region ? Region->RegionId : NAME_None;
}

bool URegionStreamingSubsystem::IsRegionLoaded(FName RegionId) const
{
    if (!bActive)
        return false;
    // The home region is the persistent level and never gets an entry in StreamedRegions, so it is
    // answered here.
    if (RegionId == HomeRegionId)
        return true;
    const FStreamedRegion* Entry = StreamedRegions.Find(RegionId);
    return Entry && Entry->State == EStreamedRegionState::Loaded;
}

bool URegionStreamingSubsystem::GetStreamedRegionState(FName RegionId, EStreamedRegionState& OutState) const
{
    // OutState is left untouched when there is no entry, which is also the case for the home
    // region.
    const FStreamedRegion* Entry = StreamedRegions.Find(RegionId);
    if (!Entry)
        return false;
    OutState = Entry->State;
    return true;
}

TArray<FName> URegionStreamingSubsystem::GetNeighbourRegions(FName RegionId) const
{
    TArray<FName> Result;
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    for (ERegionEdge Edge : RegionStreamingEdges)
    {
        const FName Neighbour = Settings->FindNeighbourRegion(RegionId, Edge);
        if (!Neighbour.IsNone())
            Result.Add(Neighbour);
    }
    return Result;
}

// Goes by the level that owns the actor, not by where it stands; FindRegionAtLocation answers the
// question by place. A region on its way out is still found as long as its loaded level can be
// reached through its entry.
FName URegionStreamingSubsystem::FindRegionOfActor(const AActor* Actor) const
{
    if (!Actor)
        return NAME_None;
    const ULevel* Level = Actor->GetLevel();
    const UWorld* World = GetWorld();
    if (!Level)
        return NAME_None;
    if (World && Level == World->PersistentLevel)
        return HomeRegionId;
    for (const TPair<FName, FStreamedRegion>& Pair : StreamedRegions)
    {
        const ULevelStreamingDynamic* Streaming = Pair.Value.Level.Get();
        if (Streaming && Streaming->GetLoadedLevel() == Level)
            return Pair.Key;
    }
    return NAME_None;
}

// ---- Requests ---------------------------------------------------------------------------------------------

bool URegionStreamingSubsystem::RequestRegionLoad(FName RegionId, FText& OutReason)
{
    OutReason = FText::GetEmpty();
    if (!bActive)
    {
        OutReason = FText::FromString(TEXT("Region streaming is not active in this map."));
        return false;
    }
    if (RegionId == HomeRegionId)
        return true;
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(RegionId);
    if (!Region || Region->GridCell.X < 0)
    {
        OutReason = FText::FromString(TEXT("Unknown region."));
        return false;
    }
    FStreamedRegion* Existing = StreamedRegions.Find(RegionId);
    // Adjacency is asked only of new regions. One that already has an entry may lie further off by
    // now, and repeating the request for it is still accepted.
    if (!Existing && !GetNeighbourRegions(CurrentRegionId).Contains(RegionId))
    {
        OutReason = RegionStreamingReason(TEXT("%s is not adjacent to the current region."), *Region);
        return false;
    }
    if (Existing)
    {
        // A level on its way out can't be called back, so the wish is noted and
        // PollStreamedRegions requests the region anew once the old level is gone.
        if (Existing->State == EStreamedRegionState::Unloading)
            Existing->bReloadAfterUnload = true;
        return true;
    }
    UWorld* World = GetWorld();
    if (const URegionSubsystem* Regions = RegionStreamingRegions(World))
    {
        if (!Regions->IsRegionUnlocked(RegionId))
        {
            OutReason = RegionStreamingReason(TEXT("%s is still locked."), *Region);
            return false;
        }
    }
    const FString Map = URegionSettings::GetMapPackageName(*Region);
    // A level file or a level known to HasBuiltLevel is enough; the check comes before the load so
    // that the player gets a reason that names the region.
    if (Map.IsEmpty() || (!FLevelFileLoader::DoesLevelFileExist(Map) && !UWorld::HasBuiltLevel(Map)))
    {
        OutReason = RegionStreamingReason(TEXT("The map for %s doesn't exist yet."), *Region);
        return false;
    }
    bool bSuccess = false;
    // The level is shifted by the region's origin and not rotated, so its edges meet those of the
    // tiles beside it.
    ULevelStreamingDynamic* Streaming = ULevelStreamingDynamic::LoadLevelInstance(
        World, Map, GetRegionOrigin(RegionId), FRotator(0.0, 0.0, 0.0), bSuccess, FString(), nullptr, true);
    if (!bSuccess || !Streaming)
    {
        OutReason = RegionStreamingReason(TEXT("Couldn't start loading %s."), *Region);
        return false;
    }
    // The entry is added only after the load has started, so a refused request leaves nothing
    // behind to poll. It holds the streaming object weakly, and PollStreamedRegions copes with
    // that object disappearing.
    FStreamedRegion& Entry = StreamedRegions.Add(RegionId);
    Entry.Level = Streaming;
    Entry.State = EStreamedRegionState::Loading;
    Entry.bReloadAfterUnload = false;
    UE_LOG(LogKelpmoor, Log, TEXT("Region streaming: loading %s"), *RegionId.ToString());
    return true;
}

// ---- The frame --------------------------------------------------------------------------------------------

void URegionStreamingSubsystem::Tick(float DeltaTime)
{
    if (!bActive)
        return;
    // Polling runs every frame, so a level is fitted out on the first frame it is seen as visible;
    // the heavier steps below wait for the 0.2 second mark.
    PollStreamedRegions();
    TickAccumulator += DeltaTime;
    if (TickAccumulator < 0.2f)
        return;
    // The remainder is dropped, not carried over. At 0.03 seconds a frame the seventh frame
    // reaches 0.21 and runs one pass, and a single frame of a whole second also runs just one.
    TickAccumulator = 0.f;
    // This comes first because the neighbours, the distances and the set of regions to keep are
    // all taken from CurrentRegionId.
    UpdateCurrentRegion();
    // The player never stands in a region that is still loading.
    if (const FStreamedRegion* Current = StreamedRegions.Find(CurrentRegionId))
        if (Current->State == EStreamedRegionState::Loading)
            FlushAndPoll();

    const URegionSettings* Settings = GetDefault<URegionSettings>();
    for (const TPair<FName, float>& Near : FindNearbyNeighbours(Settings->NeighbourPreloadDistance))
    {
        // Seen from a neighbouring region, home is itself a neighbour, but it is always present
        // and has nothing to load.
        if (Near.Key == HomeRegionId)
            continue;
        // The reason is dropped here because this repeats several times a second;
        // HandleBoundaryTriggerEntered is the path that tells the player.
        FText Ignored;
        RequestRegionLoad(Near.Key, Ignored);
        // Looked up after the request, since that call may have just added the entry. A refused
        // request leaves it null.
        const FStreamedRegion* Entry = StreamedRegions.Find(Near.Key);
        // With a preload distance of 5000 and a blocking distance of 1000, a region requested at
        // 3000 loads in the background. If it is still loading at 800, the game waits for it so
        // that the player doesn't drive off the loaded ground.
        if (Entry && Entry->State == EStreamedRegionState::Loading && Near.Value < Settings->BlockingLoadDistance)
            FlushAndPoll();
    }
    UnloadFarRegions();
}

void URegionStreamingSubsystem::FlushAndPoll()
{
    UGameplayStatics::FlushLevelStreaming(GetWorld());
    // Flushing alone leaves the entries at Loading. This poll moves them to Loaded and sets up
    // their actors before the caller goes on.
    PollStreamedRegions();
}

void URegionStreamingSubsystem::PollStreamedRegions()
{
    // The keys are copied because the loop removes entries, and a reload adds one back. For the
    // same reason each entry is looked up afresh and may be missing.
    TArray<FName> Keys;
    StreamedRegions.GetKeys(Keys);
    for (const FName& RegionId : Keys)
    {
        FStreamedRegion* Entry = StreamedRegions.Find(RegionId);
        if (!Entry)
            continue;
        ULevelStreamingDynamic* Streaming = Entry->Level.Get();
        if (Entry->State == EStreamedRegionState::Loading)
        {
            // The streaming object is gone, so this entry could never finish; removing it lets a
            // later request start over.
            if (!Streaming)
            {
                StreamedRegions.Remove(RegionId);
                continue;
            }
            if (Streaming->GetLevelStreamingState() == ELevelStreamingState::FailedToLoad)
            {
                UE_LOG(LogKelpmoor, Warning, TEXT("Region streaming: %s failed to load"), *RegionId.ToString());
                Streaming->SetIsRequestingUnloadAndRemoval(true);
                // Without this removal RequestRegionLoad would find the entry and report success
                // for a level that isn't coming.
                StreamedRegions.Remove(RegionId);
                continue;
            }
            // Both are required, because HandleRegionLevelShown works on the actors of the loaded
            // level.
            if (Streaming->IsLevelVisible() && Streaming->GetLoadedLevel())
            {
                // The state changes first, so the region already counts as loaded while its
                // boundary actors are spawned. Entry isn't used after the call below, which may
                // lead to changes in the map.
                Entry->State = EStreamedRegionState::Loaded;
                UE_LOG(LogKelpmoor, Log, TEXT("Region streaming: %s is in"), *RegionId.ToString());
                HandleRegionLevelShown(RegionId, Streaming);
            }
        }
        else if (Entry->State == EStreamedRegionState::Unloading)
        {
            if (!Streaming || !Streaming->GetLoadedLevel() ||
                Streaming->GetLevelStreamingState() == ELevelStreamingState::Removed)
            {
                // The flag is copied out because removing the entry destroys it.
                const bool bReload = Entry->bReloadAfterUnload;
                StreamedRegions.Remove(RegionId);
                UE_LOG(LogKelpmoor, Log, TEXT("Region streaming: %s is gone"), *RegionId.ToString());
                if (bReload)
                {
                    FText Ignored;
                    // The entry has to be gone by now, or the request would take the
                    // existing-entry path and load nothing. All checks run again, so a region that
                    // is no longer adjacent to the current one stays out.
                    RequestRegionLoad(RegionId, Ignored);
                }
            }
        }
    }
}

void URegionStreamingSubsystem::HandleRegionLevelShown(FName RegionId, ULevelStreamingDynamic* Streaming)
{
    ULevel* Level = Streaming ? Streaming->GetLoadedLevel() : nullptr;
    UWorld* World = GetWorld();
    if (!Level || !World)
        return;
    // Region maps carry their own lighting for editing; only the persistent level's sun, sky and fog stay.
    static const FName EditorLighting(TEXT("RegionEditorLighting"));
    // Walks a copy, since destroying actors can change the level's own list.
    for (AActor* Actor : TArray<AActor*>(Level->Actors))
    {
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
            continue;
        if (Actor->ActorHasTag(EditorLighting) || Actor->IsA(ADirectionalLight::StaticClass()) ||
            Actor->IsA(ASkyLight::StaticClass()) || Actor->IsA(ASkyAtmosphere::StaticClass()) ||
            Actor->IsA(AVolumetricCloud::StaticClass()) || Actor->IsA(AExponentialHeightFog::StaticClass()))
            World->DestroyActor(Actor);
    }
    // Streamed regions ask for a floor, while the home region passes false. This runs after the
    // clean-up so that only the remaining actors are surveyed.
    EnsureBoundaryActors(RegionId, Level, true);
}

// Adds only what the level lacks: a floor if wanted, then a boundary trigger and a despawn trigger
// for each edge that has a neighbour. Actors already placed in the map are kept and take
// precedence over generated ones.
void URegionStreamingSubsystem::EnsureBoundaryActors(FName RegionId, ULevel* Level, bool bSpawnFloor)
{
    UWorld* World = GetWorld();
    if (!World || !Level)
        return;
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const float D = Settings->BoundaryTriggerDepth;
    const double SizeX = Settings->RegionTileMax.X - Settings->RegionTileMin.X;
    const double SizeY = Settings->RegionTileMax.Y - Settings->RegionTileMin.Y;
    const FVector Origin = GetRegionOrigin(RegionId);
    const FBox2D Box = GetTileBox(RegionId);

    bool bHasFloor = false;
    // Indexed by edge value; the mask used when filling these keeps the index within the four
    // slots.
    bool bHasTrigger[4] = {false, false, false, false};
    bool bHasDespawn[4] = {false, false, false, false};
    for (AActor* Actor : Level->Actors)
    {
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
            continue;
        bHasFloor |= Actor->IsA(AWorldFloor::StaticClass());
        if (const ARegionBoundaryTrigger* Trigger = Cast<ARegionBoundaryTrigger>(Actor))
            bHasTrigger[uint8(Trigger->Edge) & 3] = true;
        if (const ARegionDespawnTrigger* Despawn = Cast<ARegionDespawnTrigger>(Actor))
            bHasDespawn[uint8(Despawn->Edge) & 3] = true;
    }

    FActorSpawnParameters Params;
    // Spawning into the region's own level lets FindRegionOfActor assign the trigger to that
    // region, and makes these actors leave together with it.
    Params.OverrideLevel = Level;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    if (bSpawnFloor && !bHasFloor)
        World->SpawnActor<AWorldFloor>(AWorldFloor::StaticClass(), AWorldFloor::MakeFloorTransform(Box, 0.f), Params);

    const double MidX = (Box.Min.X + Box.Max.X) * 0.5;
    const double MidY = (Box.Min.Y + Box.Max.Y) * 0.5;
    // The boxes have a half height of 1500, so this centre makes them reach from the origin's
    // height to 3000 above it.
    const double Z = Origin.Z + 1500.0;
    for (ERegionEdge Edge : RegionStreamingEdges)
    {
        if (bHasTrigger[uint8(Edge)] || Settings->FindNeighbourRegion(RegionId, Edge).IsNone())
            continue;
        FVector Centre, Extent;
        // Each box lies inside the tile with its outer face on the edge. For North with Max.X =
        // 1000 and D = 200, the centre is at 900 and the half depth is 100, which covers 800 to
        // 1000.
        switch (Edge)
        {
        case ERegionEdge::North: Centre = FVector(Box.Max.X - D * 0.5, MidY, Z); Extent = FVector(D * 0.5, SizeY * 0.5, 1500.0); break;
        case ERegionEdge::East: Centre = FVector(MidX, Box.Max.Y - D * 0.5, Z); Extent = FVector(SizeX * 0.5, D * 0.5, 1500.0); break;
        case ERegionEdge::South: Centre = FVector(Box.Min.X + D * 0.5, MidY, Z); Extent = FVector(D * 0.5, SizeY * 0.5, 1500.0); break;
        case ERegionEdge::West: Centre = FVector(MidX, Box.Min.Y + D * 0.5, Z); Extent = FVector(SizeX * 0.5, D * 0.5, 1500.0); break;
        }
        const FTransform Transform(FQuat::Identity, Centre);
        FActorSpawnParameters Deferred = Params;
        // Construction is held back until FinishSpawning, so the trigger has its edge and its size
        // before it goes into use.
        Deferred.bDeferConstruction = true;
        ARegionBoundaryTrigger* Trigger =
            World->SpawnActor<ARegionBoundaryTrigger>(ARegionBoundaryTrigger::StaticClass(), Transform, Deferred);
        if (!Trigger)
            continue;
        Trigger->Edge = Edge;
        if (Trigger->Box)
            Trigger->Box->SetBoxExtent(Extent, false);
        Trigger->FinishSpawning(Transform);
    }

    // Despawn triggers run parallel to each boundary trigger, DespawnTriggerInset in from the edge.
    for (AActor* Actor : TArray<AActor*>(Level->Actors))
    {
        const ARegionBoundaryTrigger* Trigger = Cast<ARegionBoundaryTrigger>(Actor);
        if (!IsValid(Trigger) || Trigger->IsActorBeingDestroyed() || !Trigger->Box)
            continue;
        const ERegionEdge Edge = Trigger->Edge;
        if (bHasDespawn[uint8(Edge) & 3] || Settings->FindNeighbourRegion(RegionId, Edge).IsNone())
            continue;
        // Marked at once, so several boundary triggers on the same edge lead to just one despawn
        // trigger.
        bHasDespawn[uint8(Edge) & 3] = true;
        // North and South boxes are thin along X and long along Y; East and West are the other way
        // round. This picks which extent is the depth and which the length.
        const bool bAcrossX = Edge == ERegionEdge::North || Edge == ERegionEdge::South;
        const FVector Normal = ARegionBoundaryTrigger::GetOutwardNormal(Edge);
        const FVector World3 = Trigger->Box->GetScaledBoxExtent();
        const double HalfDepth = bAcrossX ? World3.X : World3.Y;
        const double HalfLength = bAcrossX ? World3.Y : World3.X;
        // Steps out to the trigger's outer face, then back in by the inset. A North trigger
        // centred at 900 with half depth 100 and an inset of 400 gives 900 + 100 - 400 = 600.
        // Measuring from the face keeps the inset independent of the trigger's depth.
        FVector Centre = Trigger->GetActorLocation() + Normal * HalfDepth - Normal * Settings->DespawnTriggerInset;
        Centre.Z = Trigger->GetActorLocation().Z;
        // The length follows the boundary trigger, so a hand-sized one gets a matching partner,
        // while the depth comes from the settings.
        const FVector Extent = bAcrossX ? FVector(D * 0.5, HalfLength, 1500.0) : FVector(HalfLength, D * 0.5, 1500.0);
        const FTransform Transform(FQuat::Identity, Centre);
        FActorSpawnParameters Deferred = Params;
        Deferred.bDeferConstruction = true;
        ARegionDespawnTrigger* Despawn =
            World->SpawnActor<ARegionDespawnTrigger>(ARegionDespawnTrigger::StaticClass(), Transform, Deferred);
        if (!Despawn)
            continue;
        Despawn->Edge = Edge;
        if (Despawn->Box)
            Despawn->Box->SetBoxExtent(Extent, false);
        Despawn->FinishSpawning(Transform);
    }
}

FVector URegionStreamingSubsystem::GetPlayerLocation(bool& bOutHasPawn) const
{
    const APawn* Pawn = UGameplayStatics::GetPlayerPawn(GetWorld(), 0);
    // The zero vector is also a real place, so only this flag tells a missing pawn from one
    // standing at the origin.
    bOutHasPawn = Pawn != nullptr;
    return Pawn ? Pawn->GetActorLocation() : FVector(0.0, 0.0, 0.0);
}

void URegionStreamingSubsystem::UpdateCurrentRegion()
{
    bool bHasPawn = false;
    const FVector Location = GetPlayerLocation(bHasPawn);
    if (!bHasPawn)
        return;
    const FName Region = FindRegionAtLocation(Location);
    // Off the grid the last region stays current.
    if (Region.IsNone() || Region == CurrentRegionId)
        return;
    // Must be set before the triggers are replayed below, because the handler ignores triggers
    // outside the current region.
    CurrentRegionId = Region;
    UE_LOG(LogKelpmoor, Log, TEXT("Region streaming: now in %s"), *Region.ToString());
    if (URegionSubsystem* Regions = RegionStreamingRegions(GetWorld()))
        Regions->SetCurrentRegion(Region);
    OverlappedTriggers.RemoveAll([](const TWeakObjectPtr<ARegionBoundaryTrigger>& T) { return !T.IsValid(); });
    // The player may have entered a trigger of the new region while the old one was still current,
    // and it was ignored then. Replaying the overlaps makes it count now. The copy keeps the walk
    // valid if the list changes during a request.
    for (const TWeakObjectPtr<ARegionBoundaryTrigger>& Trigger : TArray<TWeakObjectPtr<ARegionBoundaryTrigger>>(OverlappedTriggers))
        if (ARegionBoundaryTrigger* Live = Trigger.Get())
            HandleBoundaryTriggerEntered(Live);
}

TArray<TPair<FName, float>> URegionStreamingSubsystem::FindNearbyNeighbours(float Distance) const
{
    TArray<TPair<FName, float>> Result;
    bool bHasPawn = false;
    const FVector P = GetPlayerLocation(bHasPawn);
    // For home this is the widened box, so distances run to where the player really leaves the
    // home region.
    const FBox2D Box = CurrentRegionId == HomeRegionId ? HomeBounds : GetTileBox(CurrentRegionId);
    if (!bHasPawn || !Box.bIsValid)
        return Result;
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    for (ERegionEdge Edge : RegionStreamingEdges)
    {
        const FName Neighbour = Settings->FindNeighbourRegion(CurrentRegionId, Edge);
        if (Neighbour.IsNone())
            continue;
        double T = 0.0;
        bool bAlong = false;
        switch (Edge)
        {
        // T is the distance left to the edge and turns negative once the player is past it, which
        // still counts as near. In a box from 0 to 1000 with the player at X = 900, North gives
        // 100 and South 900, so a Distance of 200 returns only North.
        case ERegionEdge::North: T = Box.Max.X - P.X; break;
        case ERegionEdge::East: T = Box.Max.Y - P.Y; break;
        case ERegionEdge::South: T = P.X - Box.Min.X; break;
        case ERegionEdge::West: T = P.Y - Box.Min.Y; break;
        }
        // T alone treats the edge as an endless line, so the player must also be alongside it,
        // with Distance of slack at both ends. Near a corner two neighbours can qualify.
        if (Edge == ERegionEdge::North || Edge == ERegionEdge::South)
            bAlong = P.Y >= Box.Min.Y - Distance && P.Y <= Box.Max.Y + Distance;
        else
            bAlong = P.X >= Box.Min.X - Distance && P.X <= Box.Max.X + Distance;
        if (T <= Distance && bAlong)
            Result.Add(TPair<FName, float>(Neighbour, float(T)));
    }
    return Result;
}

TSet<FName> URegionStreamingSubsystem::GetRegionsToKeep() const
{
    TSet<FName> Keep;
    Keep.Add(CurrentRegionId);
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    for (const TWeakObjectPtr<ARegionBoundaryTrigger>& Weak : OverlappedTriggers)
    {
        const ARegionBoundaryTrigger* Trigger = Weak.Get();
        // Only triggers of the current region count; one belonging to the neighbour has an Edge
        // that is relative to a different tile.
        if (Trigger && FindRegionOfActor(Trigger) == CurrentRegionId)
        {
            const FName Across = Settings->FindNeighbourRegion(CurrentRegionId, Trigger->Edge);
            if (!Across.IsNone())
                Keep.Add(Across);
        }
    }
    // The margin keeps a region from flickering in and out at the preload distance. With a preload
    // distance of 5000 and a margin of 1000, a neighbour requested at 5000 stays in this set until
    // the player is more than 6000 away.
    for (const TPair<FName, float>& Near :
         FindNearbyNeighbours(Settings->NeighbourPreloadDistance + Settings->NeighbourKeepMargin))
        Keep.Add(Near.Key);
    // A region holding a parked fleet vehicle is never streamed out.
    const UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr)
    {
        for (const FFleetVehicleData& Vehicle : Fleet->GetAllVehicles())
        {
            if (!Fleet->IsVehicleLeftOnMap(Vehicle.VehicleId))
                continue;
            if (const ASorvoVanPawn* Pawn = Fleet->GetVehiclePawn(Vehicle.VehicleId))
            {
                // Goes by position, so the region under the vehicle is kept whichever level owns
                // the pawn.
                const FName Region = FindRegionAtLocation(Pawn->GetActorLocation());
                if (!Region.IsNone())
                    Keep.Add(Region);
            }
        }
    }
    return Keep;
}

void URegionStreamingSubsystem::UnloadFarRegions()
{
    bool bHasPawn = false;
    const FVector P = GetPlayerLocation(bHasPawn);
    const float UnloadDistance = GetDefault<URegionSettings>()->UnloadDistance;
    TArray<FName> ToUnload;
    for (const TPair<FName, FStreamedRegion>& Pair : StreamedRegions)
    {
        // A region that is still loading is left to finish, and one that is unloading needs no
        // second request.
        if (Pair.Value.State != EStreamedRegionState::Loaded)
            continue;
        const FBox2D Box = GetTileBox(Pair.Key);
        // Each value is the distance outside the box along one axis, or 0 within its span. The
        // larger of the two decides, not the diagonal: for a box from 0 to 1000 on both axes and a
        // player at (1300, -400), Dx is 300, Dy is 400, and 400 is compared.
        const double Dx = FMath::Max(FMath::Max(P.X - Box.Max.X, Box.Min.X - P.X), 0.0);
        const double Dy = FMath::Max(FMath::Max(P.Y - Box.Max.Y, Box.Min.Y - P.Y), 0.0);
        if (FMath::Max(Dx, Dy) > UnloadDistance)
            ToUnload.Add(Pair.Key);
    }
    // What must be kept is only worked out when something loaded lies far enough away to go.
    if (ToUnload.IsEmpty())
        return;
    const TSet<FName> Keep = GetRegionsToKeep();
    ToUnload.RemoveAll([&Keep](const FName& RegionId) { return Keep.Contains(RegionId); });
    for (const FName& RegionId : ToUnload)
        UnloadRegion(RegionId);
}

// Doesn't consult GetRegionsToKeep, so callers filter first. The entry stays as Unloading until
// PollStreamedRegions sees that the level is gone.
void URegionStreamingSubsystem::UnloadRegion(FName RegionId)
{
    FStreamedRegion* Entry = StreamedRegions.Find(RegionId);
    if (!Entry)
        return;
    ULevelStreamingDynamic* Streaming = Entry->Level.Get();
    const ULevel* Level = Streaming ? Streaming->GetLoadedLevel() : nullptr;
    if (Streaming)
    {
        Streaming->SetShouldBeVisible(false);
        Streaming->SetShouldBeLoaded(false);
        Streaming->SetIsRequestingUnloadAndRemoval(true);
    }
    Entry->State = EStreamedRegionState::Unloading;
    // Clears an earlier reload wish; a request made from here on sets it again.
    Entry->bReloadAfterUnload = false;
    // Triggers of the leaving level are forgotten now rather than when they are destroyed, and
    // references that are already dead go with them.
    OverlappedTriggers.RemoveAll([Level](const TWeakObjectPtr<ARegionBoundaryTrigger>& Weak) {
        const ARegionBoundaryTrigger* Trigger = Weak.Get();
        return !Trigger || (Level && Trigger->GetLevel() == Level);
    });
    UE_LOG(LogKelpmoor, Log, TEXT("Region streaming: unloading %s"), *RegionId.ToString());
}

// ---- Triggers ---------------------------------------------------------------------------------------------

void URegionStreamingSubsystem::AddOverlappedTrigger(ARegionBoundaryTrigger* Trigger)
{
    if (!bActive || !Trigger)
        return;
    // The list holds each trigger once, but the handler below runs on every call, so entering
    // again repeats the request.
    bool bListed = false;
    for (const TWeakObjectPtr<ARegionBoundaryTrigger>& Weak : OverlappedTriggers)
        bListed |= Weak.Get() == Trigger;
    if (!bListed)
        OverlappedTriggers.Add(TWeakObjectPtr<ARegionBoundaryTrigger>(Trigger));
    HandleBoundaryTriggerEntered(Trigger);
}

void URegionStreamingSubsystem::RemoveOverlappedTrigger(ARegionBoundaryTrigger* Trigger)
{
    OverlappedTriggers.RemoveAll(
        [Trigger](const TWeakObjectPtr<ARegionBoundaryTrigger>& Weak) { return Weak.Get() == Trigger; });
}

void URegionStreamingSubsystem::HandleBoundaryTriggerEntered(ARegionBoundaryTrigger* Trigger)
{
    // Near a border the player can also touch the neighbour's trigger, which points back the way
    // they came. It is ignored until that neighbour becomes the current region.
    if (!Trigger || FindRegionOfActor(Trigger) != CurrentRegionId)
        return;
    const FName Across = GetDefault<URegionSettings>()->FindNeighbourRegion(CurrentRegionId, Trigger->Edge);
    if (Across.IsNone())
        return;
    FText Reason;
    if (RequestRegionLoad(Across, Reason) || Reason.IsEmpty())
        return;
    const double Now = FPlatformTime::Seconds();
    // One cooldown is shared by all triggers and reasons. A refusal within 8 seconds of the last
    // message is dropped, not queued.
    if (Now - LastRefusalMessageTime < 8.0)
        return;
    LastRefusalMessageTime = Now;
    if (URegionSubsystem* Regions = RegionStreamingRegions(GetWorld()))
        Regions->OnRegionMessage.Broadcast(Reason.ToString(), true);
}

void URegionStreamingSubsystem::HandleDespawnTriggerEntered(ARegionDespawnTrigger* Trigger)
{
    if (!bActive)
        return;
    // The tick updates the current region only every 0.2 seconds, so it is refreshed here before
    // the trigger's region is compared with it.
    UpdateCurrentRegion();
    if (!Trigger || FindRegionOfActor(Trigger) != CurrentRegionId)
        return;
    const TSet<FName> Keep = GetRegionsToKeep();
    TArray<FName> ToUnload;
    // Unlike UnloadFarRegions this uses no distance and also takes regions that are still loading:
    // whatever isn't in the keep set goes. The names are gathered first and unloaded after the
    // walk.
    for (const TPair<FName, FStreamedRegion>& Pair : StreamedRegions)
        if (Pair.Value.State != EStreamedRegionState::Unloading && !Keep.Contains(Pair.Key))
            ToUnload.Add(Pair.Key);
    for (const FName& RegionId : ToUnload)
        UnloadRegion(RegionId);
}

// ---- Console ----------------------------------------------------------------------------------------------

void URegionStreamingSubsystem::DebugLogState() const
{
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    UE_LOG(LogKelpmoor, Display, TEXT("Region streaming: %s, home = %s, current = %s"),
           bActive ? TEXT("active") : TEXT("inactive"), *HomeRegionId.ToString(), *CurrentRegionId.ToString());
    // Lists every configured region, loaded or not; the loop after it covers only those with a
    // streaming entry.
    for (const FRegionDefinition& Region : Settings->Regions)
    {
        TArray<FString> Neighbours;
        for (const FName& Neighbour : GetNeighbourRegions(Region.RegionId))
            Neighbours.Add(Neighbour.ToString());
        UE_LOG(LogKelpmoor, Display, TEXT("  %s (%d, %d): %s"), *Region.RegionId.ToString(), Region.GridCell.X,
               Region.GridCell.Y, *FString::Join(Neighbours, TEXT(" ")));
    }
    for (const TPair<FName, FStreamedRegion>& Pair : StreamedRegions)
        UE_LOG(LogKelpmoor, Display, TEXT("Streamed %s: %s"), *Pair.Key.ToString(),
               RegionStreamingStateName(Pair.Value.State));
}
