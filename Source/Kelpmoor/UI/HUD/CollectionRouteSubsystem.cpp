/*
 * Plans a short collection route for the player's van and marks its first stop in the world. Weak
 * lists of bins, scrap, litter and piles are rescanned when a relevant actor spawns or a period
 * runs out. RebuildRoute filters those lists by vehicle, user settings and free capacity, groups
 * neighbours into stops and chains the stops by distance. Tick drives it all: it follows the
 * current van, refreshes the lists, rebuilds when dirty or due, and updates the marker last. Spawn
 * and collect events only set dirty flags.
 */
#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"

#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/ActorSpawnParameters.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/LitterPatch.h"
#include "Kelpmoor/Collection/ScrapItem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Regions/FastTravelSubsystem.h"
#include "Kelpmoor/Regions/WastePile.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSettings.h"
#include "Kelpmoor/UI/HUD/RouteStopMarker.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UCollectionRouteSubsystem)
KP_REFERENCE(Marker, Plain)
KP_END_CLASS()

namespace
{
// Squared horizontal distance, compared in single precision.
float RouteDistSq(const FVector& A, const FVector& B)
{
    return float(FVector::DistSquared2D(A, B));
}

// Used for messages only; a changed RouteColor in the settings does not affect it.
const FLinearColor RouteMessageColour(0.15f, 0.95f, 0.85f, 1.f);
} // namespace

// Null without a context object or world, and in worlds that have no such subsystem, so callers
// must check.
UCollectionRouteSubsystem* UCollectionRouteSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<UCollectionRouteSubsystem>() : nullptr;
}

// Only worlds being played get a route; editor and preview worlds do not.
bool UCollectionRouteSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

void UCollectionRouteSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // The handle is kept because Deinitialize needs it to remove the handler again.
    if (UWorld* World = GetWorld())
        ActorSpawnedHandle = World->AddOnActorSpawnedHandler(
            FOnActorSpawned::FDelegate::CreateUObject(this, &UCollectionRouteSubsystem::HandleActorSpawned));
}

void UCollectionRouteSubsystem::Deinitialize()
{
    if (UWorld* World = GetWorld()) World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
    ActorSpawnedHandle.Reset();
    if (UCollectionComponent* Tracked = TrackedCollection.Get())
        Tracked->OnItemCollected.RemoveDynamic(this, &UCollectionRouteSubsystem::HandleItemCollected);
    TrackedCollection.Reset();
    // The world may have destroyed the marker already during teardown, hence IsValid and not a
    // plain null check.
    if (IsValid(Marker)) Marker->Destroy();
    Marker = nullptr;
    Super::Deinitialize();
}

// Only flags the cache. A level that spawns hundreds of bins in one frame thus costs a single
// rescan at the next use, not one per actor.
void UCollectionRouteSubsystem::HandleActorSpawned(AActor* Actor)
{
    if (Actor && (Actor->IsA<AWasteBin>() || Actor->IsA<AScrapItem>() || Actor->IsA<ALitterPatch>() || Actor->IsA<AWastePile>()))
        bActorCacheDirty = true;
}

// The switch lives in the user settings and not in the subsystem, so it carries over between
// worlds. Missing settings count as off.
bool UCollectionRouteSubsystem::IsRouteEnabled() const
{
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    return User && User->bCollectionRouteEnabled;
}

void UCollectionRouteSubsystem::ToggleRoute()
{
    SetRouteEnabled(!IsRouteEnabled());
}

// The message is dropped silently when the player controller is of another class or has no message
// log.
void UCollectionRouteSubsystem::Report(const FString& Message) const
{
    const AKelpmoorPlayerController* Controller =
        Cast<AKelpmoorPlayerController>(UGameplayStatics::GetPlayerController(this, 0));
    if (Controller && Controller->MessageLogHUDWidget)
        Controller->MessageLogHUDWidget->PushMessage(Message, RouteMessageColour);
}

// Saves the choice, then applies it at once without waiting for the tick: switching off clears the
// stops and the marker, switching on builds the route now so that the message can give its number
// of stops.
void UCollectionRouteSubsystem::SetRouteEnabled(bool bEnabled)
{
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    if (!User) return;
    User->bCollectionRouteEnabled = bEnabled;
    User->SaveSettings();
    // With a van present RebuildRoute clears this again; without one it stays set, and the route
    // is built in the first tick that has a van.
    bRouteDirty = true;
    if (!bEnabled)
    {
        // Must come before UpdateStopMarker, which hides the marker because the list is empty.
        Stops.Reset();
        UpdateStopMarker();
        Report(TEXT("Collection route off"));
        return;
    }
    if (ASorvoVanPawn* Van = GetPlayerVan(this)) RebuildRoute(Van);
    const int32 Count = Stops.Num();
    Report(Count == 0 ? FString(TEXT("Collection route on - nothing this vehicle can collect nearby right now"))
                      : FString::Printf(TEXT("Collection route on - %d stop%s nearby (choose what it covers on the Map "
                                             "Filters screen, N)"),
                                        Count, Count == 1 ? TEXT("") : TEXT("s")));
}

// A restriction needs an upgrade component to state it, so with another kind of pawn, or none,
// every type counts as collectable.
bool UCollectionRouteSubsystem::CanVehicleCollect(EWasteType WasteType) const
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    const UTruckUpgradeComponent* Upgrades = Van ? Van->GetUpgradeComponent() : nullptr;
    return !Upgrades || Upgrades->CanCollectWasteType(WasteType);
}

// Returns the waste types found among the cached bins, each once and in enum order, with no
// numbers. An empty bin list triggers a rescan, so in a world without bins each call scans again.
TArray<EWasteType> UCollectionRouteSubsystem::GetCountsByWasteType()
{
    if (bActorCacheDirty || CachedBins.IsEmpty()) RefreshActorCache();
    const int32 TypeCount = StaticEnum<EWasteType>()->NumEnums();
    TArray<bool> Present;
    Present.SetNum(TypeCount);
    // A type's numeric value serves as its index here and is cast back below, so EWasteType has to
    // run from 0 without gaps. Values outside the range are skipped.
    for (const TWeakObjectPtr<AWasteBin>& Weak : CachedBins)
        if (const AWasteBin* Bin = Weak.Get())
            if (Present.IsValidIndex(int32(Bin->WasteType))) Present[int32(Bin->WasteType)] = true;
    TArray<EWasteType> Types;
    for (int32 Index = 0; Index < TypeCount; ++Index)
        if (Present[Index]) Types.Add(EWasteType(Index));
    return Types;
}

void UCollectionRouteSubsystem::HandleItemCollected(ACollectibleItem* Item, float SellValue, float WeightKg)
{
    // The item is gone and the van has less room, so the next tick rebuilds without waiting for
    // RefreshSeconds.
    bRouteDirty = true;
}

// Replaces all four lists. The entries are weak, so an actor destroyed between scans reads as null
// and users must check each one. The time stamp restarts the period that Tick measures.
void UCollectionRouteSubsystem::RefreshActorCache()
{
    CachedBins.Reset();
    CachedScrap.Reset();
    CachedLitter.Reset();
    CachedPiles.Reset();
    if (UWorld* World = GetWorld())
    {
        for (TActorIterator<AWasteBin> It(World); It; ++It)
            if (IsValid(*It)) CachedBins.Add(*It);
        for (TActorIterator<AScrapItem> It(World); It; ++It)
            if (IsValid(*It)) CachedScrap.Add(*It);
        for (TActorIterator<ALitterPatch> It(World); It; ++It)
            if (IsValid(*It)) CachedLitter.Add(*It);
        for (TActorIterator<AWastePile> It(World); It; ++It)
            if (IsValid(*It)) CachedPiles.Add(*It);
    }
    bActorCacheDirty = false;
    LastActorCacheTime = FPlatformTime::Seconds();
}

// Radius handed to the stop marker, in cm; bins take the default case. It is separate from the
// grouping radii in the settings.
float UCollectionRouteSubsystem::GetStopRadiusCm(ERouteStopKind Kind)
{
    switch (Kind)
    {
    case ERouteStopKind::Litter:
        return 800.f;
    case ERouteStopKind::Scrap:
        return 520.f;
    default:
        return 320.f;
    }
}

// Works in four steps: collect candidates, keep the nearest, group them into stops, chain the
// stops. The list is emptied first, so each early return leaves an empty route and not an outdated
// one.
void UCollectionRouteSubsystem::RebuildRoute(ASorvoVanPawn* Vehicle)
{
    bRouteDirty = false;
    LastRouteBuildTime = FPlatformTime::Seconds();
    Stops.Reset();
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    UCollectionComponent* Collection = Vehicle ? Vehicle->GetCollectionComponent() : nullptr;
    if (!User || !Collection) return;
    // Covers calls that come from outside the tick, such as SetRouteEnabled. Rescanning by age is
    // left to Tick.
    if (bActorCacheDirty) RefreshActorCache();

    const UCollectionRouteSettings* Settings = GetDefault<UCollectionRouteSettings>();
    const FVector Origin = Vehicle->GetRootComponent() ? Vehicle->GetActorLocation() : FVector::ZeroVector;
    const float SearchSq = Settings->SearchRadiusCm * Settings->SearchRadiusCm;
    const UTruckUpgradeComponent* Upgrades = Vehicle->GetUpgradeComponent();

    TArray<FRouteCandidate> Candidates;
    auto Add = [&Candidates](ERouteStopKind Kind, const FVector& Location, EWasteType Type, float Amount, float DistSq,
                             AActor* Item, const FString& Name) {
        FRouteCandidate& Candidate = Candidates.AddDefaulted_GetRef();
        Candidate.Kind = Kind;
        Candidate.Location = Location;
        Candidate.WasteType = Type;
        Candidate.Amount = Amount;
        Candidate.DistSq = DistSq;
        Candidate.Item = Item;
        Candidate.Name = Name;
    };
    // A road sweeper is offered litter and waste piles only, other vehicles bins and scrap only,
    // so the two sets never share a route.
    if (!Vehicle->IsRoadSweeper())
    {
        for (const TWeakObjectPtr<AWasteBin>& Weak : CachedBins)
        {
            AWasteBin* Bin = Weak.Get();
            if (!Bin || !Bin->CanBeCollected()) continue;
            const int32 Bit = int32(Bin->WasteType);
            // Each waste type owns one bit of the user's mask: type 3 is tested with 1 << 3 = 8.
            // The range check comes first because shifting a 32-bit value by a negative count or
            // by more than 31 is undefined.
            if (Bit < 0 || Bit > 31 || (User->RouteBinWasteTypeMask & (1 << Bit)) == 0) continue;
            if (!Collection->CanLiftItemSize(Bin)) continue;
            if (Upgrades && !Upgrades->CanCollectWasteType(Bin->WasteType)) continue;
            // A bin is left out when the van has almost no room for its type: with MinRoomKg at 2,
            // 1.5 kg of free capacity drops every bin of that type.
            if (Collection->GetRemainingCapacityKg(Bin->WasteType) < Settings->MinRoomKg) continue;
            // Distance and stop both use the bin's home location, not where the actor stands at
            // the moment.
            const float DistSq = RouteDistSq(Bin->GetHomeLocation(), Origin);
            if (DistSq > SearchSq) continue;
            Add(ERouteStopKind::Bins, Bin->GetHomeLocation(), Bin->WasteType, Bin->CurrentFillKg, DistSq, Bin,
                Bin->GetLocationDisplayName().ToString());
        }
        // All scrap counts as metal, so permission and free room are checked once for the whole
        // list.
        if (User->bRouteScrap && (!Upgrades || Upgrades->CanCollectWasteType(EWasteType::Metal)) &&
            Collection->GetRemainingCapacityKg(EWasteType::Metal) >= Settings->MinRoomKg)
        {
            for (const TWeakObjectPtr<AScrapItem>& Weak : CachedScrap)
            {
                AScrapItem* Scrap = Weak.Get();
                if (!Scrap || !Scrap->CanBeCollected() || Scrap->IsHidden() || !Collection->CanLiftItemSize(Scrap)) continue;
                const float DistSq = RouteDistSq(Scrap->GetActorLocation(), Origin);
                if (DistSq > SearchSq) continue;
                Add(ERouteStopKind::Scrap, Scrap->GetActorLocation(), EWasteType::Metal, Scrap->WeightKg, DistSq, Scrap, FString());
            }
        }
    }
    else if (User->bRouteLitter)
    {
        for (const TWeakObjectPtr<ALitterPatch>& Weak : CachedLitter)
        {
            ALitterPatch* Patch = Weak.Get();
            if (!Patch || Patch->IsCleared() || Patch->IsHidden()) continue;
            const float DistSq = RouteDistSq(Patch->GetActorLocation(), Origin);
            if (DistSq > SearchSq) continue;
            // For litter the amount is a number of pieces, while bins and scrap give kilograms, so
            // the unit of TotalAmount depends on the stop's kind. Waste piles below add 0 and only
            // raise the item count.
            Add(ERouteStopKind::Litter, Patch->GetActorLocation(), EWasteType::MixedWaste, float(Patch->GetRemainingPieces()),
                DistSq, Patch, FString());
        }
        for (const TWeakObjectPtr<AWastePile>& Weak : CachedPiles)
        {
            AWastePile* Pile = Weak.Get();
            if (!Pile || Pile->IsCleared() || Pile->IsHidden()) continue;
            const float DistSq = RouteDistSq(Pile->GetActorLocation(), Origin);
            if (DistSq > SearchSq) continue;
            Add(ERouteStopKind::Litter, Pile->GetActorLocation(), EWasteType::MixedWaste, 0.f, DistSq, Pile,
                FString(TEXT("Waste pile")));
        }
    }
    if (Candidates.IsEmpty()) return;

    // The order matters twice: the cut below keeps the nearest candidates, and the grouping seeds
    // from the nearest outwards.
    Candidates.Sort([](const FRouteCandidate& A, const FRouteCandidate& B) { return A.DistSq < B.DistSq; });
    if (Candidates.Num() > FMath::Max(Settings->MaxCandidates, 0))
        Candidates.SetNum(FMath::Max(Settings->MaxCandidates, 0));

    // Group round each unused candidate, nearest first, by distance to that seed.
    TArray<FRouteStop> Groups;
    TArray<bool> Used;
    Used.SetNum(Candidates.Num());
    for (int32 Seed = 0; Seed < Candidates.Num(); ++Seed)
    {
        if (Used[Seed]) continue;
        Used[Seed] = true;
        const FRouteCandidate& First = Candidates[Seed];
        // This reference stays valid because Groups does not grow again until the next seed.
        FRouteStop& Stop = Groups.AddDefaulted_GetRef();
        Stop.Kind = First.Kind;
        Stop.Location = First.Location;
        Stop.WasteType = First.WasteType;
        Stop.ItemCount = 1;
        Stop.TotalAmount = First.Amount;
        Stop.FirstItem = First.Item;
        const float Radius = First.Kind == ERouteStopKind::Bins    ? Settings->BinGroupRadiusCm
                             : First.Kind == ERouteStopKind::Scrap ? Settings->ScrapGroupRadiusCm
                                                                   : Settings->LitterGroupRadiusCm;
        const float RadiusSq = Radius * Radius;
        // Everything before Seed is already used, so the search starts after it. With a radius of
        // 1000 cm, bins in a line at 0, 900 and 1800 give two stops: 900 joins the first, while
        // 1800 is too far from that seed and starts its own.
        for (int32 Other = Seed + 1; Other < Candidates.Num(); ++Other)
        {
            // Kinds are not mixed, but waste types may be: the stop keeps the type, location and
            // name of its seed.
            if (Used[Other] || Candidates[Other].Kind != First.Kind) continue;
            if (RouteDistSq(Candidates[Other].Location, First.Location) > RadiusSq) continue;
            Used[Other] = true;
            ++Stop.ItemCount;
            Stop.TotalAmount += Candidates[Other].Amount;
        }
        switch (Stop.Kind)
        {
        case ERouteStopKind::Scrap:
            Stop.Label = FText::FromString(Stop.ItemCount >= 2 ? FString::Printf(TEXT("Scrap pile (%d items)"), Stop.ItemCount)
                                                               : FString(TEXT("Scrap item")));
            break;
        case ERouteStopKind::Litter:
            Stop.Label = FText::FromString(First.Name.IsEmpty() ? FString(TEXT("Litter")) : First.Name);
            break;
        default:
        {
            const FString Base = First.Name.IsEmpty() ? FString(TEXT("Bins")) : First.Name;
            Stop.Label = FText::FromString(Stop.ItemCount >= 2 ? FString::Printf(TEXT("%s (%d bins)"), *Base, Stop.ItemCount) : Base);
            break;
        }
        }
    }

    // A greedy nearest-neighbour chain from the vehicle.
    const int32 Count = FMath::Min(Settings->MaxStops, Groups.Num());
    // Also catches a MaxStops of zero or less, and an empty list after a MaxCandidates of 0.
    if (Count <= 0) return;
    TArray<bool> Picked;
    Picked.SetNum(Groups.Num());
    FVector Current(Origin.X, Origin.Y, 0.0);
    // Count is at most the number of groups, so an unpicked one is left in each round and Best is
    // set. Distances run from the last stop, not from the van: with stops at 100, -150 and 300 m
    // along a road and the van at 0, the order is 100, 300, -150.
    while (Stops.Num() < Count)
    {
        int32 Best = -1;
        float BestSq = 0.f;
        for (int32 Index = 0; Index < Groups.Num(); ++Index)
        {
            if (Picked[Index]) continue;
            const float DistSq = RouteDistSq(Groups[Index].Location, Current);
            if (Best < 0 || DistSq < BestSq)
            {
                Best = Index;
                BestSq = DistSq;
            }
        }
        Picked[Best] = true;
        Stops.Add(Groups[Best]);
        Current = Groups[Best].Location;
    }
}

void UCollectionRouteSubsystem::Tick(float DeltaTime)
{
    Super::Tick(DeltaTime);
    ASorvoVanPawn* Van = GetPlayerVan(this);
    UCollectionComponent* Collection = Van ? Van->GetCollectionComponent() : nullptr;
    // Runs even while the route is off, so the binding follows the player from van to van. The old
    // component is unbound first, or collecting with a van left behind would still mark the route
    // dirty.
    if (Collection != TrackedCollection.Get())
    {
        if (UCollectionComponent* Old = TrackedCollection.Get())
            Old->OnItemCollected.RemoveDynamic(this, &UCollectionRouteSubsystem::HandleItemCollected);
        TrackedCollection = Collection;
        if (Collection) Collection->OnItemCollected.AddUniqueDynamic(this, &UCollectionRouteSubsystem::HandleItemCollected);
        bRouteDirty = true;
    }
    if (IsRouteEnabled() && Van)
    {
        const UCollectionRouteSettings* Settings = GetDefault<UCollectionRouteSettings>();
        const double Now = FPlatformTime::Seconds();
        if (bActorCacheDirty || Now - LastActorCacheTime >= Settings->ActorCacheRefreshSeconds)
        {
            RefreshActorCache();
            // New lists are of no use to a route built from the old ones, so it is rebuilt in the
            // same tick.
            bRouteDirty = true;
        }
        if (bRouteDirty || Now - LastRouteBuildTime >= Settings->RefreshSeconds) RebuildRoute(Van);
    }
    else if (!Stops.IsEmpty())
    {
        // Reached when the route is off or the player has no van; the marker then goes with the
        // stops in the call below.
        Stops.Reset();
    }
    UpdateStopMarker();
}

void UCollectionRouteSubsystem::UpdateStopMarker()
{
    const UCollectionRouteSettings* Settings = GetDefault<UCollectionRouteSettings>();
    // The marker is hidden and kept, not destroyed, so it can be reused for the next route.
    if (!Settings->bShowStopMarker || Stops.IsEmpty())
    {
        if (IsValid(Marker) && !Marker->IsHidden()) Marker->SetActorHiddenInGame(true);
        return;
    }
    const FRouteStop& First = Stops[0];
    const float Radius = GetStopRadiusCm(First.Kind);
    if (!IsValid(Marker))
    {
        UWorld* World = GetWorld();
        if (!World) return;
        FActorSpawnParameters Params;
        // A stop usually lies where a bin or other object stands, and a collision there must not
        // prevent the spawn.
        Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        Marker = World->SpawnActor<ARouteStopMarker>(First.Location, FRotator(0.0, 0.0, 0.0), Params);
        if (!Marker) return;
        // Transient objects are not saved, so the marker stays out of saved packages.
        Marker->SetFlags(RF_Transient);
        Marker->PlaceAt(First.Location, Radius, Settings->RouteColor);
        return;
    }
    const FVector At = Marker->GetActorLocation();
    // Runs each tick, so a visible marker within 10 cm of the stop on both axes is left alone.
    // Height is not compared, and a hidden marker goes to PlaceAt even if the stop has not moved.
    if (!Marker->IsHidden() && FMath::Abs(At.X - First.Location.X) <= 10.0 && FMath::Abs(At.Y - First.Location.Y) <= 10.0) return;
    Marker->PlaceAt(First.Location, Radius, Settings->RouteColor);
}
