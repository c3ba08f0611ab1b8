/*
 * Fits scenery meshes to the player's detail options. The start of play, added levels, spawned
 * actors and refreshes all lead through ApplyToActor to ApplyToComponent, which reads the options
 * afresh and runs its numbered steps. Tree swaps, shadows, hidden dressing and coarse LODs are
 * recorded under the component's weak pointer, so repeating a pass changes nothing new and a later
 * pass with other options can undo them. Which tree stands in and which dressing hides comes from
 * a hash of the location, so the same place gives the same answer on every run.
 */
#include "Kelpmoor/World/GraphicsDetailSubsystem.h"

#include "Engine/Core/Crc.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Framework/KelpmoorNames.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/World/GraphicsDetailSettings.h"
#include "Kelpmoor/World/Hedge.h"

KP_IMPLEMENT_CLASS(UGraphicsDetailSubsystem)

namespace {
// Hashes are cut to 0..10006, so dividing by this gives a share from 0 up to but not including 1.
constexpr uint32 GroupModulus = 10007;

// The options as this subsystem reads them; without the game's user settings: Medium, no small-prop
// shadows, simple trees.
struct FDetailOptions
{
    int32 PropDetail = int32(EPropDetailLevel::Medium);
    bool bSmallPropShadows = false;
    bool bSimpleTrees = true;
};

// Called anew for each component and report, so a refresh after a settings change needs no other
// notice. The clamp keeps the prop detail usable as an index into a list of three, and any tree
// quality other than Detailed means simple trees.
FDetailOptions ReadOptions()
{
    FDetailOptions Options;
    if (const USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
    {
        Options.PropDetail = FMath::Clamp(int32(User->PropDetail), 0, 2);
        Options.bSmallPropShadows = User->bSmallPropShadows;
        Options.bSimpleTrees = User->TreeQuality != ETreeQuality::Detailed;
    }
    return Options;
}

// Ignores case and skips empty keywords, so a blank table entry can't match every name; an empty
// list matches nothing.
bool ContainsAny(const FString& Text, const TArray<FString>& Keywords)
{
    for (const FString& Keyword : Keywords)
        if (!Keyword.IsEmpty() && Text.Contains(Keyword, ESearchCase::IgnoreCase))
            return true;
    return false;
}

// Follows the same rules as ContainsAny, but the text has to begin with the entry.
bool StartsWithAny(const FString& Text, const TArray<FString>& Prefixes)
{
    for (const FString& Prefix : Prefixes)
        if (!Prefix.IsEmpty() && Text.StartsWith(Prefix, ESearchCase::IgnoreCase))
            return true;
    return false;
}

// CRC-32 of the cell written as three little-endian int32 (x, y, 0), modulo 10007.
uint32 CellHash(const FVector& Location, double CellCm)
{
    // Rounding down, not towards zero, keeps the cells around the origin the same size: with 300
    // cm cells, X = 50 is in cell 0 and X = -50 in cell -1. The fixed third value leaves height
    // out, so things above one another share a cell.
    const int32 Cell[3] = {FMath::FloorToInt(Location.X / CellCm), FMath::FloorToInt(Location.Y / CellCm), 0};
    uint8 Bytes[12];
    for (int32 i = 0; i < 3; ++i)
    {
        // The bytes are laid out by hand, so the hash doesn't depend on the machine's byte order.
        // Going through unsigned keeps negative cells well defined: -1 becomes four bytes of 0xFF.
        const uint32 V = uint32(Cell[i]);
        Bytes[i * 4 + 0] = uint8(V & 0xFF);
        Bytes[i * 4 + 1] = uint8((V >> 8) & 0xFF);
        Bytes[i * 4 + 2] = uint8((V >> 16) & 0xFF);
        Bytes[i * 4 + 3] = uint8((V >> 24) & 0xFF);
    }
    return FCrc::MemCrc32(Bytes, sizeof(Bytes)) % GroupModulus;
}

// A soft reference that names the mesh by its content path and already points at it.
struct FMeshReference : TSoftObjectPtr<UStaticMesh>
{
    explicit FMeshReference(UStaticMesh* Mesh)
        : TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(UGraphicsDetailSubsystem::GetMeshPath(Mesh)))
    {
        Cached = Mesh;
    }
};

void SetShownWithCollision(UStaticMeshComponent* Component, bool bShown, ECollisionEnabled::Type Collision)
{
    // The second argument passes the visibility on to attached children; the collision changes on
    // this component alone.
    Component->SetVisibility(bShown, true);
    Component->SetCollisionEnabled(Collision);
}
} // namespace

UGraphicsDetailSubsystem* UGraphicsDetailSubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UGraphicsDetailSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

void UGraphicsDetailSubsystem::RefreshForWorld(const UObject* WorldContext)
{
    if (UGraphicsDetailSubsystem* Subsystem = Get(WorldContext))
        Subsystem->RefreshAll();
}

// Editor and preview worlds get no subsystem, so whoever calls Get has to expect null.
bool UGraphicsDetailSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    const UWorld* World = Cast<UWorld>(Outer);
    return World && (World->WorldType == EWorldType::Game || World->WorldType == EWorldType::PIE);
}

void UGraphicsDetailSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
    Super::OnWorldBeginPlay(InWorld);
    // The first-run defaults go in before the refresh, so the very first pass already works with
    // them.
    if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
        User->ApplyFirstRunGraphicsDefaults();
    RefreshAll();
    // The refresh above covered what was there at the start; from here on these two handlers catch
    // what arrives later. Their handles are kept for Deinitialize.
    LevelAddedHandle = FWorldDelegates::LevelAddedToWorld.AddUObject(this, &UGraphicsDetailSubsystem::OnLevelAdded);
    ActorSpawnedHandle = InWorld.AddOnActorSpawnedHandler(
        FOnActorSpawned::FDelegate::CreateUObject(this, &UGraphicsDetailSubsystem::OnActorSpawned));
}

void UGraphicsDetailSubsystem::Deinitialize()
{
    // This delegate is shared between worlds and outlives this one, so the binding is taken off by
    // its handle. The spawn handler belongs to the world and is removed if that still exists.
    FWorldDelegates::LevelAddedToWorld.Remove(LevelAddedHandle);
    LevelAddedHandle.Reset();
    if (UWorld* World = GetWorld())
        World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
    ActorSpawnedHandle.Reset();
    Super::Deinitialize();
}

void UGraphicsDetailSubsystem::RefreshAll()
{
    UWorld* World = GetWorld();
    if (!World)
        return;
    for (ULevel* Level : World->GetLevels())
    {
        // Levels that are not visible are passed over here and handled by OnLevelAdded when they
        // join the world.
        if (!Level || !Level->bIsVisible)
            continue;
        // Tier components join their actors as we go; the actor list itself does not change.
        const TArray<AActor*> Actors = Level->Actors;
        for (AActor* Actor : Actors)
            ApplyToActor(Actor);
    }
}

void UGraphicsDetailSubsystem::OnLevelAdded(ULevel* Level, UWorld* InWorld)
{
    // The delegate reports levels of any world, for example of a second play session in the same
    // editor, so those of other worlds are dropped.
    if (!Level || InWorld != GetWorld())
        return;
    const TArray<AActor*> Actors = Level->Actors;
    for (AActor* Actor : Actors)
        ApplyToActor(Actor);
}

void UGraphicsDetailSubsystem::OnActorSpawned(AActor* Actor)
{
    ApplyToActor(Actor);
}

void UGraphicsDetailSubsystem::ApplyToActor(AActor* Actor)
{
    if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
        return;
    // Whatever a pawn carries (at any depth) belongs to the vehicle, not to the scenery.
    int32 Depth = 0;
    // The walk starts at the actor itself, so a pawn is skipped as well as what is attached to it.
    // The limit of 64 links bounds the walk.
    for (const AActor* Link = Actor; Link && Depth < 64; Link = Link->GetAttachParentActor(), ++Depth)
        if (Link->IsA<APawn>())
            return;

    const bool bStaticMeshActor = Actor->IsA<AStaticMeshActor>();
    TArray<UStaticMeshComponent*> Components;
    // The components are copied into a separate array, so AddDetailTiers can add new ones during
    // the loop. Those are not visited here; AddDetailTiers applies the options to them itself.
    Actor->GetComponents(Components);
    for (UStaticMeshComponent* Component : Components)
        if (IsValid(Component) && !Component->IsBeingDestroyed())
            ApplyToComponent(Component, Actor, bStaticMeshActor);
}

void UGraphicsDetailSubsystem::ApplyToComponent(UStaticMeshComponent* Component, AActor* Actor, bool bStaticMeshActor)
{
    if (!Component)
        return;
    const UGraphicsDetailSettings* Settings = GetDefault<UGraphicsDetailSettings>();
    const FDetailOptions Options = ReadOptions();
    const TWeakObjectPtr<UStaticMeshComponent> Key(Component);

    // 1. The mesh the level gave it, even while a simple tree stands in.
    UStaticMesh* Authored = nullptr;
    if (const TSoftObjectPtr<UStaticMesh>* Stored = AuthoredMeshes.Find(Key))
        Authored = Stored->LoadSynchronous();
    if (!Authored)
        Authored = Component->GetStaticMesh();
    if (!Authored)
        return;

    // 2. Upper tiers of buildings: a minimum LOD by prop detail, never past the mesh's last LOD.
    if (Component->ComponentHasTag(FKelpmoorNames::KP_TierUpper))
    {
        const TArray<int32>& ByDetail = Settings->UpperMinLODByDetail;
        const int32 Wanted = ByDetail.IsValidIndex(Options.PropDetail) ? ByDetail[Options.PropDetail] : 0;
        // At prop detail 0 the list asks for LOD 2. A mesh with four LODs gets 2, one with two
        // LODs gets 1, and one with a single LOD gets 0 with the override switched off.
        const int32 Capped = FMath::Min(Wanted, Authored->GetNumLODs() - 1);
        const int32 NewMinLOD = FMath::Max(Capped, 0);
        const bool bNewOverride = Capped > 0;
        // Comparing first spares the render state a rebuild on every refresh that changes nothing.
        if (Component->MinLOD != NewMinLOD || Component->bOverrideMinLOD != bNewOverride)
        {
            Component->MinLOD = NewMinLOD;
            Component->bOverrideMinLOD = bNewOverride;
            Component->MarkRenderStateDirty();
        }
        return;
    }

    // 3. Detail tiers we attached: "_Detail" from Medium, "_Fine" only at High.
    const bool bDetailTier = Component->ComponentHasTag(FKelpmoorNames::KP_TierDetail);
    if (bDetailTier || Component->ComponentHasTag(FKelpmoorNames::KP_TierFine))
    {
        const bool bShown = bDetailTier ? Options.PropDetail >= int32(EPropDetailLevel::Medium)
                                        : Options.PropDetail == int32(EPropDetailLevel::High);
        if (Component->GetVisibleFlag() != bShown)
            SetShownWithCollision(Component, bShown,
                                  bShown ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
        ApplyLowLOD(Component, Authored, Options.PropDetail);
        return;
    }

    // 4. Coarser LODs at Low.
    ApplyLowLOD(Component, Authored, Options.PropDetail);

    const FString AuthoredPath = GetMeshPath(Authored);

    // 5. Detail tiers of houses and sites.
    if (StartsWithAny(AuthoredPath, Settings->TieredMeshPathPrefixes))
        AddDetailTiers(Component, Actor, Authored);

    // 6. Simple trees.
    for (const FTreeMeshSwap& Swap : Settings->TreeSwaps)
    {
        if (Swap.Detailed.IsNull() || !Swap.Detailed.ToString().Equals(AuthoredPath, ESearchCase::IgnoreCase))
            continue;
        // Starts from the authored mesh, so choosing detailed trees, or having no simple mesh to
        // offer, puts the original back.
        UStaticMesh* Target = Authored;
        if (Options.bSimpleTrees)
            if (UStaticMesh* Simple = PickSimpleMesh(Swap, Component, Actor && Actor->IsA<AHedge>()))
                Target = Simple;
        if (Component->GetStaticMesh() != Target)
        {
            if (Target != Authored && !AuthoredMeshes.Contains(Key))
                AuthoredMeshes.Add(Key, FMeshReference(Authored));
            // The component is taken out of the world around the change, so that its render and
            // physics state is built anew for the other mesh. One that was not registered yet
            // stays that way.
            const bool bWasRegistered = Component->IsRegistered();
            if (bWasRegistered)
                Component->UnregisterComponent();
            Component->SetStaticMesh(Target);
            if (bWasRegistered)
                Component->RegisterComponent();
            // With the original back the record goes, which also keeps the number of swapped trees
            // in the report right.
            if (Target == Authored)
                AuthoredMeshes.Remove(Key);
        }
        break;
    }

    // 7. Small props cast no shadow unless the player wants them to.
    if (Options.bSmallPropShadows || !IsSmallProp(Component, Authored))
    {
        // Only shadows switched off by this step come back. A prop that was placed without a
        // shadow was never recorded and stays without one.
        if (ShadowsOff.Contains(Key))
        {
            ShadowsOff.Remove(Key);
            Component->SetCastShadow(true);
        }
    }
    else if (Component->CastShadow)
    {
        Component->SetCastShadow(false);
        ShadowsOff.Add(Key);
    }

    // 8. Set dressing of placed static-mesh actors thins out by cells.
    if (!bStaticMeshActor || !StartsWithAny(AuthoredPath, Settings->DressingPathPrefixes) ||
        ContainsAny(Authored->GetName(), Settings->DressingExcludeKeywords))
        return;
    // The shares nest: with 0.35 at Low and 0.65 at Medium, a cell of value 0.5 is hidden at Low
    // and shown at Medium, and a cell of value 0.2 is shown at both. Raising the detail therefore
    // adds dressing and takes none away.
    const float VisibleShare = Options.PropDetail == int32(EPropDetailLevel::Low) ? Settings->LowDressingFraction
                               : Options.PropDetail == int32(EPropDetailLevel::Medium)
                                   ? Settings->MediumDressingFraction
                                   : 1.f;
    const bool bHide = VisibleShare < 1.f && Actor &&
                       GetGroupValue(Actor->GetActorLocation(), Settings->DressingGroupCellCm) >= VisibleShare;
    if (bHide)
    {
        if (!HiddenDressing.Contains(Key))
        {
            // The collision setting is noted before it is switched off, so that showing the piece
            // again restores its own setting and not a general one.
            HiddenDressing.Add(Key, Component->GetCollisionEnabled());
            SetShownWithCollision(Component, false, ECollisionEnabled::NoCollision);
        }
    }
    else if (const ECollisionEnabled::Type* Before = HiddenDressing.Find(Key))
    {
        // Copied out first, because Remove makes the pointer into the map invalid.
        const ECollisionEnabled::Type Collision = *Before;
        HiddenDressing.Remove(Key);
        SetShownWithCollision(Component, true, Collision);
    }
}

void UGraphicsDetailSubsystem::ApplyLowLOD(UStaticMeshComponent* Component, const UStaticMesh* Mesh, int32 PropDetail)
{
    const UGraphicsDetailSettings* Settings = GetDefault<UGraphicsDetailSettings>();
    const TWeakObjectPtr<UStaticMeshComponent> Key(Component);
    // The mesh needs an LOD to fall back to: with LowMinLOD at 1, a mesh with one LOD is left
    // alone and one with two is drawn from its second.
    const bool bApplies = PropDetail == int32(EPropDetailLevel::Low) && Mesh->GetNumLODs() > Settings->LowMinLOD &&
                          StartsWithAny(GetMeshPath(Mesh), Settings->LowMinLODPathPrefixes);
    if (bApplies)
    {
        // The record keeps repeated passes at Low from marking the render state dirty again.
        if (!LowLODComponents.Contains(Key))
        {
            Component->bOverrideMinLOD = true;
            Component->MinLOD = Settings->LowMinLOD;
            Component->MarkRenderStateDirty();
            LowLODComponents.Add(Key);
        }
    }
    else if (LowLODComponents.Contains(Key))
    {
        LowLODComponents.Remove(Key);
        Component->bOverrideMinLOD = false;
        Component->MinLOD = 0;
        Component->MarkRenderStateDirty();
    }
}

// All locations in one cell get the same value, so dressing that stands together hides together:
// with 300 cm cells, X = 10 and X = 290 share a value, while X = 310 belongs to the next cell.
float UGraphicsDetailSubsystem::GetGroupValue(const FVector& Location, float CellCm)
{
    // A cell edge of zero or less would divide by nothing; one centimetre is the finest grouping.
    return float(CellHash(Location, FMath::Max(double(CellCm), 1.0))) / float(GroupModulus);
}

int32 UGraphicsDetailSubsystem::PickSimpleIndex(const FVector& Location, int32 Count)
{
    if (Count < 1)
        return 0;
    // Spreads the hash evenly over the choices by cells of one metre: with 3 choices, a hash of
    // 5000 gives 15000 / 10007 = 1 and the highest, 10006, gives 2. The product is formed in 64
    // bits so that a large Count can't overflow it.
    const int64 Index = int64(CellHash(Location, 100.0)) * Count / GroupModulus;
    return int32(FMath::Min<int64>(Index, Count - 1));
}

UStaticMesh* UGraphicsDetailSubsystem::PickSimpleMesh(const FTreeMeshSwap& Swap, const UStaticMeshComponent* Component,
                                                      bool bHedge)
{
    // Hedges draw from a list of shrubs of their own. An empty list returns null, and the caller
    // then keeps the detailed mesh.
    const TArray<TSoftObjectPtr<UStaticMesh>>& Choices = bHedge ? Swap.SimpleHedgeShrubs : Swap.SimpleTrees;
    if (Choices.Num() == 0)
        return nullptr;
    const int32 Index = PickSimpleIndex(Component->GetComponentLocation(), Choices.Num());
    UStaticMesh* Mesh = Choices[Index].LoadSynchronous();
    HoldMesh(Mesh);
    return Mesh;
}

void UGraphicsDetailSubsystem::AddDetailTiers(UStaticMeshComponent* Component, AActor* Actor, const UStaticMesh* Mesh)
{
    const TWeakObjectPtr<UStaticMeshComponent> Key(Component);
    if (!Actor || TieredComponents.Contains(Key))
        return;
    // Marked before the search, so a mesh without tiers isn't searched again and a second refresh
    // doesn't attach the same tiers twice.
    TieredComponents.Add(Key);

    struct FTier
    {
        const TCHAR* Suffix;
        FName Tag;
    };
    const FTier Tiers[] = {{TEXT("_Detail"), FKelpmoorNames::KP_TierDetail},
                           {TEXT("_Fine"), FKelpmoorNames::KP_TierFine}};
    for (const FTier& Tier : Tiers)
    {
        UStaticMesh* TierMesh = FindTierMesh(Mesh, Tier.Suffix);
        if (!TierMesh)
            continue;
        // Components here carry no mobility (static, stationary, movable) to copy; everything else that
        // decides how the tier draws and collides follows the source component.
        UStaticMeshComponent* Added = NewObject<UStaticMeshComponent>(Actor);
        Added->CreationMethod = EComponentCreationMethod::Instance;
        Added->SetStaticMesh(TierMesh);
        // "Custom" names no preset: the object type and responses below carry it.
        const FName Profile = Component->GetCollisionProfileName();
        // The profile goes first because setting it brings its own object type, responses and
        // collision state; the lines after it then put the source component's actual values on
        // top.
        if (!Profile.IsNone() && Profile != FName(TEXT("Custom")))
            Added->SetCollisionProfileName(Profile, false);
        Added->SetCollisionObjectType(Component->GetCollisionObjectType());
        Added->SetCollisionResponseToChannels(Component->GetCollisionResponseToChannels());
        Added->SetCollisionEnabled(Component->GetCollisionEnabled());
        Added->SetCastShadow(Component->CastShadow);
        Added->SetCullDistance(Component->LDMaxDrawDistance);
        // The tag has to be on before ApplyToComponent runs below, since step 3 recognises a tier
        // by it.
        Added->ComponentTags.Add(Tier.Tag);
        Actor->AddOwnedComponent(Added);
        // The new component has no offset of its own, so keeping its relative transform lays the
        // tier exactly over its source.
        Added->AttachToComponent(Component, FAttachmentTransformRules(EAttachmentRule::KeepRelative, false));
        Added->RegisterComponent();
        ++TierComponentCount;
        // Gives the tier the right visibility for the current detail straight away. The call goes
        // no deeper, because a tagged tier returns in step 3 before the step that attaches tiers.
        ApplyToComponent(Added, Actor, Actor->IsA<AStaticMeshActor>());
    }
}

UStaticMesh* UGraphicsDetailSubsystem::FindTierMesh(const UStaticMesh* Mesh, const FString& Suffix)
{
    const FString Path = GetMeshPath(Mesh);
    // Cuts the path at its last dot to get the package. For a mesh at /Game/Town/House.House and
    // the suffix _Detail, the package is /Game/Town/House_Detail and the object loaded is
    // /Game/Town/House_Detail.House_Detail.
    const int32 Dot = Path.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    const FString Package = (Dot == INDEX_NONE ? Path : Path.Left(Dot)) + Suffix;
    if (const TWeakObjectPtr<UStaticMesh>* Cached = TierMeshCache.Find(Package))
        return Cached->Get();

    UStaticMesh* Found = nullptr;
    // Asking the manifest first avoids a load attempt for the meshes that have no such tier.
    if (FAssetManifest::Get().HasAsset(Package))
    {
        const FString ObjectPath = FString::Printf("%s.%s%s", *Package, *Mesh->GetName(), *Suffix);
        Found = LoadObject<UStaticMesh>(nullptr, *ObjectPath, nullptr, LOAD_NoWarn | LOAD_Quiet);
        HoldMesh(Found);
    }
    // A miss is stored too, as a null pointer, so later components with the same mesh get their
    // answer from the cache.
    TierMeshCache.Add(Package, TWeakObjectPtr<UStaticMesh>(Found));
    return Found;
}

// The checks run from strongest to weakest: a keep-shadow keyword settles it first, then a
// small-prop keyword, and the size decides for names that match neither.
bool UGraphicsDetailSubsystem::IsSmallProp(const UStaticMeshComponent* Component, const UStaticMesh* Mesh) const
{
    const UGraphicsDetailSettings* Settings = GetDefault<UGraphicsDetailSettings>();
    const FString Name = Mesh->GetName();
    if (ContainsAny(Name, Settings->KeepShadowMeshKeywords))
        return false;
    if (ContainsAny(Name, Settings->SmallPropMeshKeywords))
        return true;
    const FBox Bounds = Mesh->GetBounds();
    if (!Bounds.IsValid)
        return false; // no known size: leave its shadow alone
    const FVector Size = Bounds.GetSize();
    const FVector Scale = Component->GetComponentScale();
    // The size is taken after scaling, and the absolute values let mirrored props with a negative
    // scale count by their real extent. With the limit at 150 cm, a 200 cm mesh at scale 0.5
    // measures 100 and is small; at scale -1 it measures 200 and is not.
    const double Largest = FMath::Max(FMath::Abs(Size.X * Scale.X),
                                      FMath::Max(FMath::Abs(Size.Y * Scale.Y), FMath::Abs(Size.Z * Scale.Z)));
    return Largest <= Settings->SmallPropMaxSizeCm;
}

void UGraphicsDetailSubsystem::HoldMesh(UStaticMesh* Mesh)
{
    // Null is left out and a mesh already listed is not added twice, so callers can hand over
    // whatever a load returned.
    if (Mesh)
        LoadedSimpleMeshes.AddUnique(Mesh);
}

// Gives the one form of path that the prefix lists, the tree swaps and the tier search compare
// against. The manifest's package path is preferred, with the mesh's own path name as the
// fallback; a null mesh gives an empty path, which matches no prefix.
FString UGraphicsDetailSubsystem::GetMeshPath(const UStaticMesh* Mesh)
{
    if (!Mesh)
        return FString();
    const FString Package = FAssetManifest::Get().FindPackagePath(Mesh);
    return Package.IsEmpty() ? Mesh->GetPathName() : Package + TEXT(".") + Mesh->GetName();
}

FString UGraphicsDetailSubsystem::GetReportLine() const
{
    // Reads the options as they are now, which may differ from those of the last refresh. The
    // counts come from what the passes recorded, and the tier count includes attached tiers that
    // are currently hidden.
    const FDetailOptions Options = ReadOptions();
    const UEnum* Detail = StaticEnum<EPropDetailLevel>();
    return FString::Printf("Graphics detail: prop detail %s, small prop shadows %s, trees %s%s; %d trees swapped, "
                           "%d small prop shadows off, %d dressing hidden, %d detail tier components",
                           *Detail->GetNameStringByValue(Options.PropDetail), Options.bSmallPropShadows ? "on" : "off",
                           Options.bSimpleTrees ? "simple" : "detailed",
                           USorvoGameUserSettings::Get() ? "" : " (no user settings)", AuthoredMeshes.Num(),
                           ShadowsOff.Num(), HiddenDressing.Num(), TierComponentCount);
}

// Runs the whole pass again by hand, with the options as they stand at that moment.
void UGraphicsDetailSubsystem::ConsoleRefresh(UWorld* World)
{
    if (UGraphicsDetailSubsystem* Subsystem = Get(World))
        Subsystem->RefreshAll();
}

void UGraphicsDetailSubsystem::ConsoleReport(UWorld* World)
{
    // Logs the state without changing it; a world without the subsystem gets a line saying so
    // instead of silence.
    if (const UGraphicsDetailSubsystem* Subsystem = Get(World))
        UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Subsystem->GetReportLine());
    else
        UE_LOG(LogKelpmoor, Display, TEXT("Graphics detail: no graphics detail subsystem in this world"));
}
