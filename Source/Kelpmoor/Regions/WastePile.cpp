/*
 * Runs a heap of waste that a road sweeper clears, from laying it out to restoring it by console
 * command. BuildPile draws mounds and pieces from seeded random streams and sorts the pieces by
 * the progress at which they leave. Tick then turns a nearby active sweeper into progress, as long
 * as FeedSweeperCargo finds room in the hopper. UpdateLabel sinks heap and box to match that
 * progress, and UpdateVisuals takes out the pieces now due and flies some of them to the sweeper.
 * At full progress MarkCleared switches the pile off and tells the border subsystem. A plain cube
 * carries the collision throughout, while the visible pieces have none.
 */
#include "Kelpmoor/Regions/WastePile.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/NiagaraComponent.h"
#include "Engine/Render/NiagaraFunctionLibrary.h"
#include "Engine/Render/NiagaraSystem.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Audio/VerticalSliceSubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/SweeperSettings.h"
#include "Kelpmoor/Collection/WasteItemMeshSettings.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Regions/WastePileBorderSubsystem.h"
#include "Kelpmoor/Vehicle/ContainerVisualSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/ViewDistanceComponent.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#include <algorithm>

KP_BEGIN_CLASS(AWastePile)
KP_PROPERTY(UnlocksRegionId, Editable)
KP_PROPERTY(InsideRegionId, Editable)
KP_PROPERTY(Tier, Editable)
KP_PROPERTY(PileId, Editable)
KP_PROPERTY(ClearSeconds, Editable)
KP_PROPERTY(ClearReach, Editable)
KP_PROPERTY(CargoKgPerSecond, Editable)
KP_PROPERTY(SellValuePerKg, Editable)
KP_PROPERTY(Progress, Editable)
KP_PROPERTY(PileWasteTypes, Editable)
KP_PROPERTY(PieceCount, Editable)
KP_PROPERTY(MaxDistinctMeshes, Editable)
KP_PROPERTY(PileHeightCm, Editable)
KP_PROPERTY(BagShare, Editable)
KP_PROPERTY(BagSizeRangeCm, Editable)
KP_PROPERTY(ItemSizeRangeCm, Editable)
KP_PROPERTY(Seed, Editable)
KP_PROPERTY(MaxFlyingPieces, Editable)
KP_PROPERTY(FlyingPieceSeconds, Editable)
KP_PROPERTY(FlyingPieceArcCm, Editable)
KP_PROPERTY(SweepDustSystem, Editable)
KP_PROPERTY(PileMesh, ReadOnly)
KP_PROPERTY(PileVisual, ReadOnly)
KP_PROPERTY(Label, ReadOnly)
KP_END_CLASS()

namespace {
const TCHAR* const WastePileStartPrompt = TEXT("Clear it with a Road Sweeper");
const FColor WastePileCommandColour(243, 156, 18, 255);

int32 WastePileRound(double V)
{
    return FMath::RoundToInt(V);
}

// Gives null when there is no world or no game instance, so callers test the result before using
// it.
URegionSubsystem* WastePileRegions(const UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
}

UMilestoneSubsystem* WastePileMilestones(const UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr;
}

// The key -1 adds a new message each time, so several lines can stand on screen together.
void WastePileSay(const FString& Line, float Seconds = 8.f, FColor Colour = WastePileCommandColour)
{
    if (GEngine)
        GEngine->AddOnScreenDebugMessage(-1, Seconds, Colour, Line);
}

// Partial shuffle on the stream: the first Quota entries become a random choice of the list.
template <typename T> void WastePileKeepRandom(TArray<T>& List, int32 Quota, FRandomStream& Stream)
{
    // A quota above the list's length keeps the whole list, and a negative one empties it.
    Quota = FMath::Clamp(Quota, 0, List.Num());
    for (int32 I = 0; I < Quota; ++I)
    {
        // Picks from the entries not yet fixed. With 5 entries, I = 1 and a fraction of 0.6, J is
        // 1 + floor(0.6 * 4) = 3, so entries 1 and 3 swap. The index test below covers a product
        // that rounds up to the list's end.
        const int32 J = I + FMath::FloorToInt(Stream.GetFraction() * float(List.Num() - I));
        if (J != I && List.IsValidIndex(J))
            List.Swap(I, J);
    }
    List.SetNum(Quota);
}

// Leaves out actors already on their way to destruction, so the commands don't act on a dying
// pile.
TArray<AWastePile*> WastePilesOf(UWorld* World)
{
    TArray<AWastePile*> Piles;
    for (TActorIterator<AWastePile> It(World); It; ++It)
        if (IsValid(*It) && !It->IsActorBeingDestroyed())
            Piles.Add(*It);
    return Piles;
}

// The piles a console command names ("All" or none: every pile); unmatched names are reported.
TArray<AWastePile*> WastePileChoose(UWorld* World, const TCHAR* Command, const TArray<FString>& Args,
                                    const TArray<FString>& Keywords)
{
    // Only words that are neither "All" nor a keyword count as names. "WastePile.Restore Lock"
    // therefore has no names and picks every pile, while "All" next to a real name picks just the
    // named pile.
    TArray<FString> Names;
    for (const FString& Arg : Args)
    {
        bool bKeyword = Arg.Equals(TEXT("All"), ESearchCase::IgnoreCase);
        for (const FString& Keyword : Keywords)
            bKeyword |= Arg.Equals(Keyword, ESearchCase::IgnoreCase);
        if (!bKeyword)
            Names.Add(Arg);
    }
    const TArray<AWastePile*> All = WastePilesOf(World);
    TArray<AWastePile*> Chosen;
    if (Names.Num() == 0)
    {
        if (All.Num() == 0)
            WastePileSay(FString::Printf(TEXT("%s: no waste pile in this world."), Command));
        return All;
    }
    // One flag for each name. The inner loop below runs on after a hit, because a pile may be
    // named twice, by actor name and by id, and both words must count as matched.
    TArray<bool> Matched;
    Matched.Init(false, Names.Num());
    for (AWastePile* Pile : All)
    {
        bool bChosen = false;
        for (int32 I = 0; I < Names.Num(); ++I)
        {
            if (Pile->GetName().Equals(Names[I], ESearchCase::IgnoreCase) ||
                Pile->GetPileId().ToString().Equals(Names[I], ESearchCase::IgnoreCase))
            {
                Matched[I] = true;
                bChosen = true;
            }
        }
        if (bChosen)
            Chosen.Add(Pile);
    }
    for (int32 I = 0; I < Names.Num(); ++I)
        if (!Matched[I])
            WastePileSay(FString::Printf(TEXT("%s: no waste pile called '%s' (WastePile.List shows them)."), Command,
                                         *Names[I]));
    return Chosen;
}
} // namespace

AWastePile::AWastePile()
{
    PrimaryActorTick.bCanEverTick = true;
    // Ten ticks a second are enough for an idle pile. UpdateVisuals drops the interval to zero
    // while something moves.
    PrimaryActorTick.TickInterval = 0.1f;
    PileWasteTypes = TArray<EWasteType>{EWasteType::MixedWaste, EWasteType::Recycling,        EWasteType::Plastic,
                                        EWasteType::Cardboard,  EWasteType::FoodWaste,        EWasteType::GreenWaste,
                                        EWasteType::WoodWaste,  EWasteType::ConstructionWaste};
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
    PileMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("PileMesh")));
    PileMesh->SetupAttachment(Root);
    // The blocker box: a 100 cm cube scaled to the pile's full size, standing on the ground.
    PileMesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    // This box is what stops vehicles, as the pieces are made without collision. Hiding it must
    // stay a matter of visibility alone.
    PileMesh->SetCollisionProfileName(FName(TEXT("BlockAll")));
    PileMesh->SetRelativeScale3D(BlockerScale);
    // The cube's origin is at its centre, so it is raised by half its height: a Z scale of 4 makes
    // it 400 cm tall with its centre at 200 cm.
    PileMesh->SetRelativeLocation(FVector(0.0, 0.0, 50.0 * BlockerScale.Z));
    PileVisual = CreateDefaultSubobject<USceneComponent>(FName(TEXT("PileVisual")));
    PileVisual->SetupAttachment(Root);
    Label = CreateDefaultSubobject<UTextRenderComponent>(FName(TEXT("Label")));
    Label->SetupAttachment(Root);
    Label->SetHorizontalAlignment(EHTA_Center);
    Label->SetVerticalAlignment(EVRTA_TextCenter);
    Label->SetWorldSize(130.f);
    Label->SetTextRenderColor(FColor(255, 255, 0, 255));
    // 200 cm above the top of the box, until BuildPile knows the real height of the heap.
    Label->SetRelativeLocation(FVector(0.0, 0.0, 100.0 * BlockerScale.Z + 200.0));
}

// ---- Identity and presets -----------------------------------------------------------------------------

FName AWastePile::GetPileId() const
{
    // The id is the key under which the region subsystem remembers a cleared pile. Without an
    // explicit PileId it is made from region and actor name, such as "North/Pile3", so renaming
    // the actor changes the key. The "In." prefix keeps a pile inside a region apart from a border
    // pile with the same region and name.
    if (!PileId.IsNone())
        return PileId;
    if (!UnlocksRegionId.IsNone())
        return FName(*FString::Printf(TEXT("%s/%s"), *UnlocksRegionId.ToString(), *GetName()));
    return FName(*FString::Printf(TEXT("In.%s/%s"), *InsideRegionId.ToString(), *GetName()));
}

float AWastePile::GetProgressFraction() const
{
    // Progress is counted in seconds of sweeping. The floor of 0.1 avoids a division by zero when
    // ClearSeconds is zero.
    return FMath::Clamp(Progress / FMath::Max(ClearSeconds, 0.1f), 0.f, 1.f);
}

// Rebuilds at once when the tier has a preset. OnConstruction calls the values part alone, so that
// in a game the costly build can wait.
void AWastePile::ApplyTierPreset()
{
    if (ApplyTierPresetValues())
        BuildPile();
}

bool AWastePile::ApplyTierPresetValues()
{
    // No fraction equals -1, so the next UpdateLabel call can't skip its work and fits the box and
    // heap to the progress again.
    LabelShownProgress = -1.f;
    switch (Tier)
    {
    case EWastePileTier::Minor:
        // A preset overwrites these values on every construction, so editing them on a single pile
        // has an effect only for a tier that reaches the default case.
        PieceCount = 450, MaxDistinctMeshes = 12, PileHeightCm = 200.f, ClearSeconds = 8.f;
        BlockerScale = FVector(20.0, 5.0, 4.0);
        break;
    case EWastePileTier::Medium:
        PieceCount = 1000, MaxDistinctMeshes = 18, PileHeightCm = 280.f, ClearSeconds = 20.f;
        BlockerScale = FVector(24.0, 7.0, 6.0);
        break;
    case EWastePileTier::Major:
        PieceCount = 2000, MaxDistinctMeshes = 28, PileHeightCm = 400.f, ClearSeconds = 45.f;
        BlockerScale = FVector(30.0, 10.0, 8.0);
        break;
    default:
        // A border pile keeps the size its designer gave it.
        return false;
    }
    if (PileMesh)
    {
        PileMesh->SetRelativeScale3D(BlockerScale);
        PileMesh->SetRelativeLocation(FVector(0.0, 0.0, 50.0 * BlockerScale.Z));
    }
    return true;
}

// Half the pile's length and width in cm, from the mesh bounds times the scale. A Minor pile gives
// 50 * 20 = 1000 by 50 * 5 = 250. The floor of 50 and the absolute values keep the layout's
// divisors positive even for a flat or mirrored box.
FVector2D AWastePile::GetFootprintHalfSize() const
{
    double HalfX = 50.0, HalfY = 50.0;
    if (PileMesh && PileMesh->GetStaticMesh())
    {
        const FVector Half = PileMesh->GetStaticMesh()->GetBounds().GetExtent();
        HalfX = Half.X;
        HalfY = Half.Y;
    }
    const FVector Scale = PileMesh ? PileMesh->GetRelativeScale3D() : BlockerScale;
    return FVector2D(FMath::Max(FMath::Abs(Scale.X) * HalfX, 50.0), FMath::Max(FMath::Abs(Scale.Y) * HalfY, 50.0));
}

// ---- Building the heap --------------------------------------------------------------------------------

float AWastePile::GetPileDrawDistance() const
{
    const UWorld* World = GetWorld();
    // Zero means no culling, so the pile stays visible at any distance in the editor.
    if (!World || !World->IsGameWorld())
        return 0.f;
    const USorvoGameUserSettings* Settings = USorvoGameUserSettings::Get();
    return UViewDistanceComponent::GetPlayerDrawDistance(this, Settings ? Settings->ViewDistanceScale : 1.f);
}

// Components are created with the pile as owner, which is how BuildPile finds and destroys them
// all later, those for flying pieces included. Mesh, collision and culling are set before
// RegisterComponent, so the component enters the world fully set up.
UInstancedStaticMeshComponent* AWastePile::MakePieceComponent(UStaticMesh* Mesh, USceneComponent* Parent, bool bShadow)
{
    UInstancedStaticMeshComponent* Component = NewObject<UInstancedStaticMeshComponent>(this);
    Component->SetStaticMesh(Mesh);
    Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Component->SetGenerateOverlapEvents(false);
    Component->SetCanEverAffectNavigation(false);
    if (!bShadow)
        Component->SetCastShadow(false);
    Component->SetCullDistances(0, int32(GetPileDrawDistance()));
    Component->SetupAttachment(Parent);
    Component->RegisterComponent();
    return Component;
}

// Lays out the whole heap anew; the same seed, settings and meshes give the same heap. It may run
// again on a built pile, as it first drops everything the last run made.
void AWastePile::BuildPile()
{
    LabelShownProgress = -1.f;
    // 1. Start again from nothing.
    TArray<UInstancedStaticMeshComponent*> Old;
    GetComponents<UInstancedStaticMeshComponent>(Old);
    for (UInstancedStaticMeshComponent* Component : Old)
        Component->DestroyComponent();
    // UpdateLabel lowers this component as the pile shrinks, so a rebuilt heap has to start from
    // zero again.
    if (PileVisual)
        PileVisual->SetRelativeLocation(FVector(0.0, 0.0, 0.0));
    TopHeight = 0.f;
    if (PileMesh)
        PileMesh->SetVisibility(true);
    // Cleared before the early returns below, so Tick doesn't repeat a build that found nothing to
    // place.
    bBuildPending = false;
    Pieces.Reset();
    Mounds.Reset();
    NextPiece = 0;
    FlyingPieces.Reset();
    // Both maps refer to components destroyed above and must be emptied with them, or new flights
    // would look up dead components and old slots.
    FlyingComponents.Reset();
    FreeInstances.Reset();

    // 2.
    if (IsTemplate() || !GetWorld())
        return;

    // 3. The meshes of the pile's waste types.
    TArray<TSoftObjectPtr<UStaticMesh>> BagRefs, ItemRefs;
    // Waste types may share meshes. Each reference is kept once, so that a shared mesh isn't
    // favoured in the draw.
    for (EWasteType Type : PileWasteTypes)
    {
        const FWasteTypeItemMeshes* Meshes = UWasteItemMeshSettings::FindMeshesForType(Type);
        if (!Meshes)
            continue;
        for (const TSoftObjectPtr<UStaticMesh>& Bag : Meshes->Bags)
            if (!BagRefs.Contains(Bag))
                BagRefs.Add(Bag);
        for (const TSoftObjectPtr<UStaticMesh>& Item : Meshes->Items)
            if (!ItemRefs.Contains(Item))
                ItemRefs.Add(Item);
    }

    // 4. The cap on distinct meshes.
    if (MaxDistinctMeshes > 0 && MaxDistinctMeshes < BagRefs.Num() + ItemRefs.Num())
    {
        // The cap draws from a stream of its own, so however many draws it makes, the mounds still
        // come out the same for a given Seed.
        FRandomStream CapStream(Seed + 2);
        const int32 HasItems = ItemRefs.Num() > 0 ? 1 : 0;
        // Bags get their share of the cap, but at least one mesh, and leave one place for items if
        // there are any. With a cap of 12 and a BagShare of 0.4, 4.8 rounds to 5 bags and leaves 7
        // places for items.
        const int32 BagQuota =
            BagRefs.Num() == 0
                ? 0
                : FMath::Max(1, FMath::Min(WastePileRound(BagShare * MaxDistinctMeshes),
                                           FMath::Max(MaxDistinctMeshes - HasItems, 1)));
        WastePileKeepRandom(BagRefs, BagQuota, CapStream);
        // Counts the bags really kept, so places the bags can't fill go to the items: with only 3
        // bag meshes under a cap of 12, items get 9.
        WastePileKeepRandom(ItemRefs, FMath::Max(HasItems, MaxDistinctMeshes - BagRefs.Num()), CapStream);
    }

    // 5. Loaded, distinct meshes.
    TArray<UStaticMesh*> BagMeshes, ItemMeshes;
    // References that fail to load are dropped here, and two references that lead to the same mesh
    // count once.
    for (TSoftObjectPtr<UStaticMesh>& Ref : BagRefs)
        if (UStaticMesh* Mesh = Ref.LoadSynchronous())
            if (!BagMeshes.Contains(Mesh))
                BagMeshes.Add(Mesh);
    for (TSoftObjectPtr<UStaticMesh>& Ref : ItemRefs)
        if (UStaticMesh* Mesh = Ref.LoadSynchronous())
            if (!ItemMeshes.Contains(Mesh))
                ItemMeshes.Add(Mesh);
    // With nothing to place the box stays visible. Past this point at least one of the two lists
    // has a mesh, which the piece loop relies on when it picks an index.
    if ((BagMeshes.Num() == 0 && ItemMeshes.Num() == 0) || PieceCount <= 0)
        return;

    // 6. Footprint.
    const FVector2D Half = GetFootprintHalfSize();
    const double X = Half.X, Y = Half.Y;

    // 7. Mounds.
    FRandomStream Stream(Seed);
    // A wide footprint gets a grid of mounds and a narrow one a single row along X. With the 100
    // cm cube the limit is a Y scale of 12, so the three presets, with at most 10, all use the
    // row.
    if (Y > 600.0)
    {
        // Cells of roughly 350 cm half size. A half footprint of 1400 by 700 gives 4 by 2 cells,
        // each 350 by 350 in half size, with centres along X at -1050, -350, 350 and 1050 before
        // the jitter.
        const int32 CountX = FMath::Max(1, WastePileRound(X / 350.0));
        const int32 CountY = FMath::Max(1, WastePileRound(Y / 350.0));
        const double Cx = X / CountX, Cy = Y / CountY;
        for (int32 J = 0; J < CountX; ++J)
            for (int32 K = 0; K < CountY; ++K)
            {
                // The draws are taken one by one in a fixed order before use. Adding, dropping or
                // reordering one changes every later mound and piece of the same seed.
                const double D1 = Stream.GetFraction(), D2 = Stream.GetFraction(), D3 = Stream.GetFraction();
                const double D4 = Stream.GetFraction(), D5 = Stream.GetFraction();
                FMound& M = Mounds.AddDefaulted_GetRef();
                // Neighbouring centres lie about two half cells apart, so radii of 1.25 half cells
                // and more make the mounds run into each other. The cap at X also keeps the limits
                // of the clamp below in order.
                M.RadiusX = FMath::Min((1.25 + 0.3 * D1) * Cx, X);
                M.RadiusY = FMath::Min((1.25 + 0.3 * D2) * Cy, Y);
                M.Height = (0.6 + 0.4 * D3) * PileHeightCm;
                // The jitter moves a centre by up to a quarter of a half cell, and the clamp then
                // keeps the whole mound inside the footprint.
                M.CentreY = FMath::Clamp((2 * K + 1) * Cy - Y + (0.5 * D4 - 0.25) * Cy, -(Y - M.RadiusY), Y - M.RadiusY);
                M.CentreX = FMath::Clamp((2 * J + 1) * Cx - X + (0.5 * D5 - 0.25) * Cx, -(X - M.RadiusX), X - M.RadiusX);
            }
    }
    else
    {
        // Spaces the mounds about 1.1 half widths apart. A Minor pile, 1000 by 250, gives 2000 /
        // 275 = 7.27, so 7 mounds.
        const int32 N = FMath::Max(1, WastePileRound(2.0 * X / (1.1 * Y)));
        for (int32 J = 0; J < N; ++J)
        {
            const double D1 = Stream.GetFraction(), D2 = Stream.GetFraction(), D3 = Stream.GetFraction();
            const double D4 = Stream.GetFraction(), D5 = Stream.GetFraction();
            FMound& M = Mounds.AddDefaulted_GetRef();
            M.RadiusX = FMath::Min((1.0 + 0.35 * D1) * Y, X);
            M.RadiusY = (0.8 + 0.15 * D2) * Y;
            M.Height = (0.6 + 0.4 * D3) * PileHeightCm;
            M.CentreX = FMath::Clamp((2 * J + 1) * X / N - X + (0.4 * D4 - 0.2) * Y, -(X - M.RadiusX), X - M.RadiusX);
            // The room left for shifting the mound sideways. The radius is at most 0.95 * Y, so
            // this stays positive: for Y = 250 it lies between 5 and 42.5 cm.
            const double Spread = 0.97 * Y - M.RadiusY;
            M.CentreY = (2.0 * D5 - 1.0) * Spread;
        }
    }

    // 8. The dark core under the pieces.
    if (UStaticMesh* Sphere = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Sphere.Sphere")))
    {
        // The engine sphere has a radius of 50 cm, so a scale of 0.02 per cm would fill the mound
        // exactly. 0.0186 gives 93 % of it: a radius of 300 becomes 279, which leaves the core
        // just under the pieces. The spheres are centred at height zero, so only their upper
        // halves show.
        UInstancedStaticMeshComponent* Core = MakePieceComponent(Sphere, PileVisual, true);
        for (const FMound& M : Mounds)
            Core->AddInstance(FTransform(FQuat::Identity, FVector(M.CentreX, M.CentreY, 0.0),
                                         FVector(M.RadiusX, M.RadiusY, M.Height) * 0.0186),
                              false);
        ApplyColorMaterial(Core, GetDefault<UContainerVisualSettings>()->HeapColor);
    }

    // 9. Pieces.
    struct FPlaced
    {
        UStaticMesh* Mesh;
        FTransform Transform;
        // Height of the piece's middle above the pile's base, kept because the clearing order
        // depends on it.
        double CentreHeight;
    };
    // MeshOrder and ByMesh run in parallel, in the order in which meshes were first placed. That
    // order is repeatable, which the clearing draws further down need.
    TArray<UStaticMesh*> MeshOrder;
    TArray<TArray<FPlaced>> ByMesh;
    int32 Placed = 0;
    // Height of the heap at a point, taking each mound as half an ellipsoid and the highest one
    // where they overlap. At 0.6 of the radius along X on a mound 200 cm high it is sqrt(1 - 0.36)
    // * 200 = 160. Off all mounds it is zero.
    const auto SurfaceAt = [this](double Px, double Py) {
        double Best = 0.0;
        for (const FMound& M : Mounds)
        {
            const double Dx = (Px - M.CentreX) / M.RadiusX, Dy = (Py - M.CentreY) / M.RadiusY;
            const double Arg = 1.0 - Dx * Dx - Dy * Dy;
            if (Arg > 0.0)
                Best = FMath::Max(Best, FMath::Sqrt(Arg) * M.Height);
        }
        return Best;
    };
    const auto OnMound = [this](double Px, double Py) {
        for (const FMound& M : Mounds)
        {
            const double Dx = (Px - M.CentreX) / M.RadiusX, Dy = (Py - M.CentreY) / M.RadiusY;
            if (1.0 - Dx * Dx - Dy * Dy > 0.0)
                return true;
        }
        return false;
    };
    // Points off the mounds are mostly rejected, so there may be up to four attempts for each
    // wanted piece. The limit ends the loop even on a poor layout, which may then hold fewer
    // pieces than PieceCount.
    for (int32 Attempt = 0; Attempt < 4 * PieceCount && Placed < PieceCount; ++Attempt)
    {
        bool bBag = BagMeshes.Num() > 0;
        // The choice costs a draw only when both kinds exist, so a pile with bags alone uses up
        // the stream differently from a mixed one.
        if (BagMeshes.Num() > 0 && ItemMeshes.Num() > 0)
            bBag = Stream.GetFraction() < BagShare;
        const TArray<UStaticMesh*>& Kind = bBag ? BagMeshes : ItemMeshes;
        // The minimum guards against a fraction close to 1 that rounds up to the length of the
        // list.
        UStaticMesh* Mesh = Kind[FMath::Min(FMath::FloorToInt(Stream.GetFraction() * float(Kind.Num())), Kind.Num() - 1)];
        const FBox Bounds = Mesh->GetBounds();
        // At least 1 cm, as the scale is divided by it and a mesh could have empty bounds.
        const double Largest = FMath::Max(FMath::Max(Bounds.GetSize().X, Bounds.GetSize().Y), FMath::Max(Bounds.GetSize().Z, 1.0));
        const double S = Stream.GetFraction();
        // Bags take any size in their range. Items keep their own size, held within the range and
        // then varied by 0.9 to 1.15. With a range of 20 to 80, a mesh of 120 cm is held to 80, S
        // = 0.4 multiplies it by 1.0, and the scale becomes 80 / 120 = 0.67.
        const double Size = bBag ? BagSizeRangeCm.X + S * (BagSizeRangeCm.Y - BagSizeRangeCm.X)
                                 : FMath::Max(FMath::Min(ItemSizeRangeCm.Y, Largest), ItemSizeRangeCm.X) * (0.9 + 0.25 * S);
        const double Scale = Size / Largest;
        const double Roll = 60.0 * Stream.GetFraction() - 30.0;
        const double Yaw = 360.0 * Stream.GetFraction();
        const double Pitch = 60.0 * Stream.GetFraction() - 30.0;
        const FRotator Rotation(Pitch, Yaw, Roll);
        // The bounds after turning and scaling, still around the mesh's own pivot. Their half size
        // keeps the piece within the footprint and their centre corrects for a pivot that isn't in
        // the middle.
        const FBox Turned = Bounds.TransformBy(FTransform(Rotation, FVector(0.0, 0.0, 0.0), FVector(Scale, Scale, Scale)));
        const FVector TurnedHalf = Turned.GetExtent();
        // A piece larger than the footprint lands on the centre line, since the range is floored
        // at zero.
        const double Px = (2.0 * Stream.GetFraction() - 1.0) * FMath::Max(X - TurnedHalf.X, 0.0);
        const double Py = (2.0 * Stream.GetFraction() - 1.0) * FMath::Max(Y - TurnedHalf.Y, 0.0);
        const double Surface = SurfaceAt(Px, Py);
        // About 15 % of the points beside the mounds are kept, as loose litter around the heap.
        // The extra draw is made only for such points.
        if (!OnMound(Px, Py) && Stream.GetFraction() > 0.15f)
            continue;
        const double H = TurnedHalf.Z;
        // Sinks the piece into the heap so that it doesn't seem to float. With a half height of 50
        // on a surface at 160 the centre is at 180, which puts 30 cm below the surface. On bare
        // ground the second term applies: the centre is at 40, with 10 cm sunk in.
        const double CentreHeight = FMath::Max(Surface + 0.4 * H, 0.8 * H);
        // The highest top of any placed piece. The label's height and the sinking in UpdateLabel
        // are both taken from it.
        TopHeight = float(FMath::Max(double(TopHeight), CentreHeight + H));
        const FVector Offset = FVector(Px, Py, CentreHeight) - Turned.GetCenter();
        int32 MeshIndex = MeshOrder.Find(Mesh);
        if (MeshIndex == INDEX_NONE)
        {
            MeshIndex = MeshOrder.Add(Mesh);
            ByMesh.AddDefaulted();
        }
        ByMesh[MeshIndex].Add(FPlaced{Mesh, FTransform(Rotation, Offset, FVector(Scale, Scale, Scale)), CentreHeight});
        ++Placed;
    }

    // 10 and 11. The clearing order and the piece components.
    FRandomStream Order(Seed + 1);
    // One component for each mesh, so thousands of pieces need only as many components as there
    // are distinct meshes.
    for (int32 MeshIndex = 0; MeshIndex < MeshOrder.Num(); ++MeshIndex)
    {
        UInstancedStaticMeshComponent* Component = MakePieceComponent(MeshOrder[MeshIndex], PileVisual, true);
        for (const FPlaced& P : ByMesh[MeshIndex])
        {
            const double F = FMath::Clamp(P.CentreHeight / FMath::Max(double(PileHeightCm), 1.0), 0.0, 1.0);
            FPiece& Piece = Pieces.AddDefaulted_GetRef();
            Piece.Component = Component;
            Piece.InstanceIndex = Component->AddInstance(P.Transform, false);
            // Pieces leave from the top down, with some disorder. At full pile height F is 1 and
            // ClearAt lies between 0 and 0.25, at half height between 0.35 and 0.6, at the base
            // between 0.7 and 0.95. The last piece is therefore gone before the progress reaches
            // 1.
            Piece.ClearAt = float(FMath::Min(0.25 * Order.GetFraction() + 0.7 * (1.0 - F), 0.95));
        }
    }
    // UpdateVisuals walks this list once from the front and stops at the first piece not yet due,
    // so it has to be ascending. The stable sort keeps equal values in build order and the result
    // repeatable.
    std::stable_sort(Pieces.GetData(), Pieces.GetData() + Pieces.Num(),
                     [](const FPiece& A, const FPiece& B) { return A.ClearAt < B.ClearAt; });

    // 12.
    if (PileMesh)
        PileMesh->SetVisibility(false);
    if (Label)
        Label->SetRelativeLocation(FVector(0.0, 0.0, TopHeight + 220.0));
}

// ---- Play ---------------------------------------------------------------------------------------------

void AWastePile::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // The levels name only the tier of a preset pile; its size comes with the tier.
    ApplyTierPresetValues();
    // In a game the heap waits for the player to come near (the deferred build); elsewhere it shows at once.
    const UWorld* World = GetWorld();
    if (!World || !World->IsGameWorld())
        BuildPile();
}

void AWastePile::BeginPlay()
{
    Super::BeginPlay();
    // Registered even for a pile found cleared just below; EndPlay takes it off again in either
    // case.
    if (URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this))
        Roads->RegisterRoadBlocker(this);
    // The level may hold a scale of its own for the box. It is read back before the first
    // UpdateLabel call, which computes the shrinking height from BlockerScale and would otherwise
    // put the default size in its place.
    if (PileMesh)
        BlockerScale = PileMesh->GetRelativeScale3D();
    const URegionSubsystem* Regions = WastePileRegions(GetWorld());
    if (Regions && Regions->IsWastePileCleared(GetPileId()))
    {
        // Calls SetCleared and not MarkCleared: the pile was cleared in an earlier session, so the
        // border subsystem isn't notified a second time.
        SetCleared(true);
        return;
    }
    if (Pieces.Num() == 0)
    {
        // The build is left to Tick. Until then the box is only hidden and still blocks the way.
        bBuildPending = true;
        if (PileMesh)
            PileMesh->SetVisibility(false);
    }
    UpdateLabel(WastePileStartPrompt);
}

void AWastePile::EndPlay(EEndPlayReason::Type Reason)
{
    if (URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this))
        Roads->UnregisterRoadBlocker(this);
    Super::EndPlay(Reason);
}

// The order matters: build if due, advance the progress, then label, then visuals. The last two
// read the progress set in the same tick.
void AWastePile::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (bCleared)
        return;
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    ASorvoVanPawn* Vehicle = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));

    // The heap is laid out once the player comes within 350 m.
    if (bBuildPending && PileMesh)
    {
        const bool bHasPoint = Camera || Vehicle;
        // The camera counts before the vehicle, since it decides what can be seen. With neither,
        // the build keeps waiting.
        const FVector Point = Camera ? Camera->GetCameraLocation() : (Vehicle ? Vehicle->GetActorLocation() : FVector());
        // The distance is measured to the box and not to its centre, and is zero inside it, so the
        // near end of a long pile counts.
        if (bHasPoint && PileMesh->GetComponentBounds().ComputeSquaredDistanceToPoint(Point) <= 35000.0 * 35000.0)
        {
            BuildPile();
            // BuildPile has set the heap back to its full height. This call lowers it again to the
            // current progress, and the reset progress marker makes sure it isn't skipped.
            UpdateLabel(WastePileStartPrompt);
        }
    }

    const TCHAR* Prompt = WastePileStartPrompt;
    bool bSweeping = false;
    if (Vehicle && PileMesh &&
        PileMesh->GetComponentBounds().ComputeSquaredDistanceToPoint(Vehicle->GetActorLocation()) <=
            double(ClearReach) * double(ClearReach))
    {
        if (!Vehicle->IsRoadSweeper())
            Prompt = TEXT("Needs a Road Sweeper");
        else if (!Vehicle->IsSweeperActive())
            Prompt = TEXT("Press F to switch the sweeper ON");
        else
        {
            UCollectionComponent* Collection = Vehicle->GetCollectionComponent();
            // Worked out before Progress moves, so the cargo code knows that this step ends the
            // pile and can pass on what it still holds. With 8 seconds to clear, 7.95 done and a
            // step of 0.1, this is the last one.
            const bool bFinal = ClearSeconds <= Progress + DeltaSeconds;
            // A vehicle without a collection component clears the pile without loading cargo. A
            // false result means a full hopper, and then the progress stands still.
            if (!Collection || FeedSweeperCargo(Collection, DeltaSeconds, bFinal))
            {
                Progress = FMath::Min(Progress + DeltaSeconds, ClearSeconds);
                Prompt = TEXT("Sweeping...");
                // Only piles that stand on a border count as blockers here; those inside a region
                // are left out.
                if (!IsInsideRegion())
                    UVerticalSliceSubsystem::NotifyBlockerPileSwept(this);
                if (Progress >= ClearSeconds)
                {
                    MarkCleared();
                    // The pile is now hidden and its tick is off, so label and visuals are
                    // skipped.
                    return;
                }
                bSweeping = true;
            }
            else
            {
                Prompt = TEXT("Sweeper hopper full - empty it to carry on");
            }
        }
    }
    UpdateLabel(Prompt);
    // Comes after UpdateLabel, which moves the heap down, so flying pieces start from where the
    // heap now stands.
    UpdateVisuals(DeltaSeconds, Vehicle, bSweeping);
    if (Camera && Label)
    {
        const FVector To = Camera->GetCameraLocation() - Label->GetComponentLocation();
        // Turns the label to the camera about the vertical axis only, within 300 m. A camera
        // straight along +Y gives a yaw of 90 degrees.
        if (To.Size() < 30000.0)
            Label->SetWorldRotation(FRotator(0.0, FMath::RadiansToDegrees(FMath::Atan2(To.Y, To.X)), 0.0));
    }
}

// Loads the share of waste for this step. It returns false only when every type the vehicle could
// load is full, which halts the clearing. When there is no cargo to load at all it returns true,
// and the pile shrinks without it.
bool AWastePile::FeedSweeperCargo(UCollectionComponent* Collection, float DeltaSeconds, bool bFinal)
{
    // CargoKgPerSecond only switches the cargo on or off in this method; the amounts come from the
    // rolled yield.
    if (CargoKgPerSecond <= 0.f || !Collection)
        return true;
    // The contents are rolled at the first sweep and then kept, so stopping and returning doesn't
    // change them. ConsoleRestore resets the flag for a new roll.
    if (!bYieldRolled)
    {
        float TotalKg = 0.f;
        GetDefault<USweeperSettings>()->RollPileContents(TotalKg, Yield);
        bYieldRolled = true;
    }
    // Each yield type loads as itself when the vehicle may sweep it, else as mixed waste.
    TArray<EWasteType> Mapped;
    // Loadable holds each type once, while Mapped has one entry for every yield entry, at the same
    // index. Several yield types may fall back to mixed waste and then share one entry here.
    TArray<EWasteType> Loadable;
    const auto Allowed = [Collection](EWasteType T) { return IsSweepableWasteType(T) && Collection->IsWasteTypeAllowed(T); };
    for (const TPair<EWasteType, float>& Entry : Yield)
    {
        const EWasteType T = Allowed(Entry.Key) ? Entry.Key : EWasteType::MixedWaste;
        // Checked again, because the vehicle may refuse mixed waste too. Such an entry gets the
        // marker 255, which can't occur in WithRoom and is thus skipped in the loading loop.
        const bool bLoadable = Allowed(T);
        Mapped.Add(bLoadable ? T : EWasteType(255));
        if (bLoadable && !Loadable.Contains(T))
            Loadable.Add(T);
    }
    if (Loadable.Num() == 0)
        return true;
    TArray<EWasteType> WithRoom;
    for (EWasteType T : Loadable)
        if (!Collection->IsWasteTypeFull(T))
            WithRoom.Add(T);
    if (WithRoom.Num() == 0)
    {
        // Hands over what was gathered so far, as the steps that would normally do so stop while
        // the hopper is full.
        Collection->FlushSweptWaste(SweptBatch);
        return false;
    }
    // Time is gathered over several frames, so cargo is added in steps of about a quarter second
    // and not in tiny amounts every frame.
    SweepAccumulator += DeltaSeconds;
    if (SweepAccumulator >= 0.25f || bFinal)
    {
        for (int32 I = 0; I < Yield.Num(); ++I)
        {
            if (!WithRoom.Contains(Mapped[I]))
                continue;
            // The yield is spread evenly over the clearing time. With 400 kg of a type, 20 seconds
            // to clear and 0.25 gathered, the step is 0.25 / 20 * 400 = 5 kg.
            const float Amount = SweepAccumulator / FMath::Max(ClearSeconds, 0.1f) * Yield[I].Value;
            const float Taken = Collection->AddSweptWaste(Mapped[I], Amount, Amount * SellValuePerKg);
            // Records the amount returned by the collection, not the one offered, so the batch
            // matches what was loaded.
            SweptBatch.Add(Mapped[I], Taken, Taken * SellValuePerKg, GetActorLocation());
        }
        SweepAccumulator = 0.f;
    }
    SweptBatch.SecondsSinceFlush += DeltaSeconds;
    // Passed on about once a second, and at the final step without waiting, because there is no
    // later tick to do it.
    if (!SweptBatch.IsEmpty() && (SweptBatch.SecondsSinceFlush >= 1.f || bFinal))
        Collection->FlushSweptWaste(SweptBatch);
    return true;
}

// Moves pieces out of the heap, flies them, runs the dust and picks the tick rate. It also runs
// when nobody sweeps, so pieces in the air finish their flight.
void AWastePile::UpdateVisuals(float DeltaSeconds, ASorvoVanPawn* Vehicle, bool bSweeping)
{
    // 1. Where flung pieces go: the front of the sweeper, low down.
    UStaticMeshComponent* Body = Vehicle ? Vehicle->GetVanMesh() : nullptr;
    // Measured once for each sweeper and kept in the vehicle's local space. The point is turned
    // into world space on every call below.
    if (Body && bSweeping && CachedSweeper.Get() != Vehicle)
    {
        CachedSweeper = Vehicle;
        const FBox Local = Vehicle->ComputeLocalBounds();
        // The middle of the front face, 15 % up from the bottom: for bounds from 0 to 300 in Z
        // that is 45 cm.
        IntakePoint = FVector(Local.Max.X, (Local.Min.Y + Local.Max.Y) * 0.5, Local.Min.Z + 0.15 * (Local.Max.Z - Local.Min.Z));
    }
    // Doesn't ask for bSweeping, so pieces already in the air go on following the same vehicle
    // after its sweeper is switched off.
    const bool bHasTarget = Body && Vehicle && CachedSweeper.Get() == Vehicle;
    const FVector Target = bHasTarget ? Body->GetComponentTransform().TransformPosition(IntakePoint) : FVector();

    // The instance updates below pass false for the render update. Components are collected here
    // instead and refreshed once each, however many of their pieces moved.
    TSet<UInstancedStaticMeshComponent*> Touched;
    // 2. Pieces whose turn has come leave the heap.
    const float P = GetProgressFraction();
    // Takes every piece that has come due, so a long frame catches up in one go. NextPiece also
    // moves past pieces whose component is gone, or the loop would stick there.
    while (Pieces.IsValidIndex(NextPiece) && Pieces[NextPiece].ClearAt <= P)
    {
        const FPiece Piece = Pieces[NextPiece++];
        UInstancedStaticMeshComponent* Component = Piece.Component.Get();
        if (!Component || !Component->IsValidInstance(Piece.InstanceIndex))
            continue;
        FTransform World;
        Component->GetInstanceTransform(Piece.InstanceIndex, World, true);
        FTransform Gone = World;
        // Scaled to nothing and not removed: removing an instance could shift the indices stored
        // for the other pieces.
        Gone.SetScale3D(FVector(0.0, 0.0, 0.0));
        Component->UpdateInstanceTransform(Piece.InstanceIndex, Gone, true, false);
        Touched.Add(Component);
        // The piece has left the heap in any case. Only the flight is dropped when nobody sweeps
        // or too many pieces are already in the air.
        if (!bSweeping || !bHasTarget || FlyingPieces.Num() >= MaxFlyingPieces)
            continue;
        UStaticMesh* Mesh = Component->GetStaticMesh();
        // One flying component per mesh, made on first use. It hangs on Root and not on
        // PileVisual, so the sinking heap doesn't pull it down, and it casts no shadow.
        UInstancedStaticMeshComponent*& Flying = FlyingComponents.FindOrAdd(Mesh);
        if (!Flying)
            Flying = MakePieceComponent(Mesh, Root, false);
        // Slots of finished flights are used again before new ones are added, so the number of
        // instances follows the most flights at one time and not the size of the heap.
        TArray<int32>& Free = FreeInstances.FindOrAdd(Flying);
        int32 Index = INDEX_NONE;
        if (Free.Num() > 0)
        {
            Index = Free.Pop();
            Flying->UpdateInstanceTransform(Index, World, true, false);
        }
        else
            Index = Flying->AddInstance(World, true);
        FFlyingPiece& Flight = FlyingPieces.AddDefaulted_GetRef();
        Flight.Component = Flying;
        Flight.InstanceIndex = Index;
        Flight.Start = World;
        Flight.Target = Target;
        Flight.SpinRate = FMath::FRandRange(-540.f, 540.f);
        Touched.Add(Flying);
    }

    // 3. Flights.
    for (int32 I = FlyingPieces.Num() - 1; I >= 0; --I)
    {
        FFlyingPiece& Flight = FlyingPieces[I];
        UInstancedStaticMeshComponent* Component = Flight.Component.Get();
        if (!Component)
        {
            FlyingPieces.RemoveAt(I);
            continue;
        }
        Flight.Elapsed += DeltaSeconds;
        const float T = FMath::Clamp(Flight.Elapsed / FMath::Max(FlyingPieceSeconds, 0.1f), 0.f, 1.f);
        // Eases the flight in and out: at T = 0.25 the piece has covered 0.156 of the way, at 0.5
        // half of it.
        const float S = (3.f - 2.f * T) * T * T;
        if (bHasTarget)
            Flight.Target = Target;
        FVector Location = Flight.Start.GetLocation() + (Flight.Target - Flight.Start.GetLocation()) * S;
        // An arc on top of the straight path. It is zero at both ends and reaches FlyingPieceArcCm
        // at half time.
        Location.Z += 4.0 * FlyingPieceArcCm * T * (1.0 - T);
        const FQuat Spin(FVector(0.0, 0.0, 1.0), FMath::DegreesToRadians(Flight.Elapsed * Flight.SpinRate));
        // Shrinks towards a quarter of the starting size, for example 0.625 at half time, and to
        // nothing on arrival, which hides the slot until it is used again.
        const FVector Scale = T >= 1.f ? FVector(0.0, 0.0, 0.0) : Flight.Start.GetScale3D() * (1.0 - 0.75 * T);
        Component->UpdateInstanceTransform(Flight.InstanceIndex, FTransform(Spin * Flight.Start.GetRotation(), Location, Scale),
                                           true, false);
        Touched.Add(Component);
        if (T >= 1.f)
        {
            // The slot was scaled to zero just above, so it can wait in the free list unseen.
            FreeInstances.FindOrAdd(Component).Add(Flight.InstanceIndex);
            FlyingPieces.RemoveAt(I);
        }
    }

    // 4. One render update per touched component.
    for (UInstancedStaticMeshComponent* Component : Touched)
        Component->MarkRenderStateDirty();

    // 5. Dust.
    if (bSweeping && !DustComponent && !SweepDustSystem.IsNull())
    {
        // Spawned once, without auto-destroy or auto-activation. The block below starts and stops
        // the same component for the rest of the pile's life.
        if (UNiagaraSystem* System = Cast<UNiagaraSystem>(SweepDustSystem.LoadSynchronous()))
            DustComponent = UNiagaraFunctionLibrary::SpawnSystemAttached(System, PileVisual, NAME_None, FVector(0.0, 0.0, 0.0),
                                                                         FRotator(0.0, 0.0, 0.0),
                                                                         EAttachLocation::KeepRelativeOffset, false, false);
    }
    // Acts only when sweeping begins or ends. Activating with a reset on every tick would restart
    // the effect over and over.
    if (DustComponent && bSweeping != bWasSweeping)
    {
        if (bSweeping)
            DustComponent->Activate(true);
        else
            DustComponent->Deactivate();
    }
    bWasSweeping = bSweeping;

    // 6.
    const float Interval = bSweeping || FlyingPieces.Num() > 0 ? 0.f : 0.1f;
    if (FMath::Abs(GetActorTickInterval() - Interval) > 1e-8f)
        SetActorTickInterval(Interval);
}

// Brings text, box height and heap height in line with the progress. Callers that change the size
// or rebuild the heap rely on LabelShownProgress being reset, as the early return would otherwise
// leave the old heights.
void AWastePile::UpdateLabel(const TCHAR* Prompt)
{
    const float P = GetProgressFraction();
    // The prompt is compared in place (this runs every tick): the same words, in any case, as shown.
    const int32 PromptLen = FCString::Strlen(Prompt);
    if (P == LabelShownProgress && PromptLen == LabelShownPrompt.Len() && FCString::Strnicmp(Prompt, *LabelShownPrompt, PromptLen) == 0)
        return;
    LabelShownProgress = P;
    LabelShownPrompt = Prompt;
    if (PileMesh)
    {
        // The box loses up to 85 % of its height. With a Z scale of 4 at 40 % progress it is 0.66
        // * 4 = 2.64, so 264 cm tall with its centre at 132. BlockerScale itself keeps the full
        // size and must not be written here.
        const double ZScale = (1.0 - 0.85 * P) * BlockerScale.Z;
        PileMesh->SetRelativeScale3D(FVector(BlockerScale.X, BlockerScale.Y, ZScale));
        PileMesh->SetRelativeLocation(FVector(0.0, 0.0, 50.0 * ZScale));
    }
    // Lowers the heap by the same 85 % of its own height, while UpdateVisuals thins it out from
    // the top.
    if (PileVisual)
        PileVisual->SetRelativeLocation(FVector(0.0, 0.0, -0.85 * TopHeight * P));
    // A pile still standing never reads 100 %, however close the last step brings it.
    const int32 Percent = P < 1.f ? FMath::Min(WastePileRound(100.0 * P), 99) : 100;
    if (Label)
        Label->SetText(FText::FromString(FString::Printf(TEXT("WASTE PILE  %d%%\n%s"), Percent, Prompt)));
}

FString AWastePile::GetLabelText() const
{
    return Label ? Label->Text.ToString() : FString();
}

// ---- Clearing -----------------------------------------------------------------------------------------

void AWastePile::MarkCleared()
{
    // The pile counts as cleared before the border subsystem hears of it, so a check of its piles
    // during that call includes this one.
    SetCleared(true);
    if (UWorld* World = GetWorld())
        if (UWastePileBorderSubsystem* Borders = World->GetSubsystem<UWastePileBorderSubsystem>())
            Borders->NotifyPileCleared(this);
}

// Needed when a pile is cleared in the middle of flights: its tick stops, so nothing would bring
// these pieces to their end. Each one is hidden where it is and its slot freed.
void AWastePile::EndFlights()
{
    for (const FFlyingPiece& Flight : FlyingPieces)
    {
        if (UInstancedStaticMeshComponent* Component = Flight.Component.Get())
        {
            FTransform Local;
            Component->GetInstanceTransform(Flight.InstanceIndex, Local, false);
            Local.SetScale3D(FVector(0.0, 0.0, 0.0));
            Component->UpdateInstanceTransform(Flight.InstanceIndex, Local, false, true);
            FreeInstances.FindOrAdd(Component).Add(Flight.InstanceIndex);
        }
    }
    FlyingPieces.Reset();
}

// Switches the pile off or on without touching progress, heap or saved state. ConsoleRestore
// therefore sets those up first and calls this afterwards.
void AWastePile::SetCleared(bool bInCleared)
{
    bCleared = bInCleared;
    SetActorHiddenInGame(bInCleared);
    SetActorEnableCollision(!bInCleared);
    SetActorTickEnabled(!bInCleared);
    if (!bInCleared)
        return;
    EndFlights();
    if (DustComponent && DustComponent->IsActive())
        DustComponent->Deactivate();
}

// ---- Console ------------------------------------------------------------------------------------------

void AWastePile::ConsoleClear(const TArray<FString>& Args, UWorld* World)
{
    if (!World || !World->IsGameWorld())
    {
        WastePileSay(TEXT("WastePile.Clear: only while playing."));
        return;
    }
    // Saved progress belongs to the host of a crew session.
    if (World->IsNetMode(NM_Client))
    {
        WastePileSay(TEXT("WastePile.Clear: only the host can do that."));
        return;
    }
    // The chooser takes an empty list to mean every pile, so it is stopped here; clearing them all
    // has to be asked for with "All".
    if (Args.Num() == 0)
    {
        WastePileSay(TEXT("WastePile.Clear: name a pile (WastePile.List shows them) or 'All'."));
        return;
    }
    for (AWastePile* Pile : WastePileChoose(World, TEXT("WastePile.Clear"), Args, {}))
    {
        if (Pile->IsCleared())
            continue;
        // Set to the end so that the pile's own progress agrees with its cleared state.
        Pile->Progress = Pile->ClearSeconds;
        Pile->MarkCleared();
        WastePileSay(FString::Printf(TEXT("WastePile.Clear: %s cleared."), *Pile->GetName()));
    }
}

void AWastePile::ConsoleRestore(const TArray<FString>& Args, UWorld* World)
{
    if (!World || !World->IsGameWorld())
    {
        WastePileSay(TEXT("WastePile.Restore: only while playing."));
        return;
    }
    if (World->IsNetMode(NM_Client))
    {
        WastePileSay(TEXT("WastePile.Restore: only the host can do that."));
        return;
    }
    // These two words are options and not pile names. They are also passed to WastePileChoose as
    // keywords, or it would report them as unknown piles.
    bool bLock = false, bMilestones = false;
    for (const FString& Arg : Args)
    {
        bLock |= Arg.Equals(TEXT("Lock"), ESearchCase::IgnoreCase);
        bMilestones |= Arg.Equals(TEXT("Milestones"), ESearchCase::IgnoreCase);
    }
    URegionSubsystem* Regions = WastePileRegions(World);
    const APawn* Player = UGameplayStatics::GetPlayerPawn(World, 0);
    for (AWastePile* Pile : WastePileChoose(World, TEXT("WastePile.Restore"), Args, {TEXT("Lock"), TEXT("Milestones")}))
    {
        // Only a cleared pile can have the player on its spot, since a standing one still blocks
        // the way. The box is widened by 8 m to each side to leave room for the vehicle.
        if (Pile->IsCleared() && Player && Pile->PileMesh)
        {
            const FBox Box = Pile->PileMesh->GetComponentBounds().ExpandBy(FVector(800.0, 800.0, 0.0));
            const FVector L = Player->GetActorLocation();
            if (L.X >= Box.Min.X && L.X <= Box.Max.X && L.Y >= Box.Min.Y && L.Y <= Box.Max.Y && L.Z >= Box.Min.Z &&
                L.Z <= Box.Max.Z)
            {
                WastePileSay(FString::Printf(TEXT("WastePile.Restore: %s not restored, you are standing where it goes. "
                                                  "Back off and run it again."),
                                             *Pile->GetName()));
                continue;
            }
        }
        // Otherwise the saved entry would clear the pile again at its next BeginPlay.
        if (Regions)
            Regions->ForgetWastePile(Pile->GetPileId());
        Pile->Progress = 0.f;
        // A restored pile rolls new contents, and time left over from the last sweep doesn't count
        // towards them.
        Pile->bYieldRolled = false;
        Pile->Yield.Reset();
        Pile->SweepAccumulator = 0.f;
        // Also puts the piece list back to its start. It runs with Progress already at zero and
        // before the pile is shown, and the UpdateLabel call after it gives the box its full
        // height again.
        Pile->BuildPile();
        Pile->SetCleared(false);
        Pile->UpdateLabel(WastePileStartPrompt);
        if (!Pile->IsInsideRegion())
        {
            if (bLock && Regions)
                Regions->SetRegionUnlocked(Pile->UnlocksRegionId, false);
            // Read after the lock above, so the message tells the state the region is left in.
            const bool bOpen = Regions && Regions->IsRegionUnlocked(Pile->UnlocksRegionId);
            WastePileSay(FString::Printf(TEXT("WastePile.Restore: %s is back (%s is %s)."), *Pile->GetName(),
                                         *Pile->UnlocksRegionId.ToString(),
                                         bOpen ? TEXT("still open") : TEXT("locked; the first pile swept will open it")));
        }
        else
        {
            WastePileSay(FString::Printf(TEXT("WastePile.Restore: %s is back (inside %s)."), *Pile->GetName(),
                                         *Pile->InsideRegionId.ToString()));
        }
    }
    // Done once, after the piles, and whichever of them were named or skipped.
    if (bMilestones)
    {
        if (UMilestoneSubsystem* Milestones = WastePileMilestones(World))
        {
            for (EMilestone M : {EMilestone::RoadCleared, EMilestone::ClearTheWay, EMilestone::MakingADifference,
                                 EMilestone::OpenForBusiness, EMilestone::NoStoneUnturned})
                Milestones->ForgetMilestone(M);
            WastePileSay(TEXT("WastePile.Restore: the waste pile milestones are forgotten; they can be earned again."));
        }
    }
}

void AWastePile::ConsoleList(UWorld* World)
{
    if (!World || !World->IsGameWorld())
    {
        WastePileSay(TEXT("WastePile.List: only while playing."));
        return;
    }
    const TArray<AWastePile*> Piles = WastePilesOf(World);
    if (Piles.Num() == 0)
    {
        WastePileSay(TEXT("WastePile.List: no waste pile in this world."));
        return;
    }
    const URegionSubsystem* Regions = WastePileRegions(World);
    const UMilestoneSubsystem* Milestones = WastePileMilestones(World);
    // Groups keep the order their first pile was met in.
    TArray<TPair<FName, TArray<AWastePile*>>> Borders, Inside;
    for (AWastePile* Pile : Piles)
    {
        // Picks the list by reference, so the code below serves both kinds of pile.
        auto& Groups = Pile->IsInsideRegion() ? Inside : Borders;
        const FName Key = Pile->IsInsideRegion() ? Pile->InsideRegionId : Pile->UnlocksRegionId;
        auto* Group = Groups.FindByPredicate([Key](const TPair<FName, TArray<AWastePile*>>& G) { return G.Key == Key; });
        // The pointer is used at once and looked up anew for the next pile, because adding a group
        // may move the array's contents.
        if (!Group)
            Group = &Groups.Add_GetRef(TPair<FName, TArray<AWastePile*>>(Key, {}));
        Group->Value.Add(Pile);
    }
    struct FLine
    {
        FString Text;
        FColor Colour;
    };
    // Lines are gathered first and printed at the end, since printing needs them in reverse.
    TArray<FLine> Lines;
    const FColor Heading(0, 255, 255, 255), Done(0, 255, 0, 255), Open(189, 195, 199, 255), Gold(255, 255, 0, 255);
    const auto State = [](const AWastePile* Pile) {
        return Pile->IsCleared() ? FString(TEXT("[cleared]"))
                                 : FString::Printf(TEXT("[present %d%%]"), WastePileRound(100.0 * Pile->GetProgressFraction()));
    };
    const auto Count = [](const TArray<AWastePile*>& Group) {
        int32 N = 0;
        for (const AWastePile* Pile : Group)
            N += Pile->IsCleared() ? 1 : 0;
        return N;
    };
    // Takes references although the arrays hold pointers, as TArray's Sort dereferences pointer
    // elements for its predicate.
    const auto ByName = [](const AWastePile& A, const AWastePile& B) {
        return A.GetName().Compare(B.GetName(), ESearchCase::IgnoreCase) < 0;
    };
    for (auto& Group : Borders)
    {
        Group.Value.Sort(ByName);
        // Without a region subsystem the region reads as locked.
        Lines.Add({FString::Printf(TEXT("Border to %s: %d/%d cleared, region %s"), *Group.Key.ToString(), Count(Group.Value),
                                   Group.Value.Num(),
                                   Regions && Regions->IsRegionUnlocked(Group.Key) ? TEXT("OPEN") : TEXT("locked")),
                   Heading});
        for (const AWastePile* Pile : Group.Value)
            Lines.Add({FString::Printf(TEXT("   %s  %s  id %s"), *State(Pile), *Pile->GetName(), *Pile->GetPileId().ToString()),
                       Pile->IsCleared() ? Done : Open});
    }
    for (auto& Group : Inside)
    {
        Group.Value.Sort(ByName);
        Lines.Add({FString::Printf(TEXT("Inside %s: %d/%d cleared"), *Group.Key.ToString(), Count(Group.Value),
                                   Group.Value.Num()),
                   Heading});
        // Unlike the border lines, these also name the tier.
        for (const AWastePile* Pile : Group.Value)
            Lines.Add({FString::Printf(TEXT("   %s  %s  %s  id %s"), *State(Pile), *StaticEnum<EWastePileTier>()->GetNameStringByValue(int64(Pile->Tier)),
                                       *Pile->GetName(), *Pile->GetPileId().ToString()),
                       Pile->IsCleared() ? Done : Open});
    }
    if (Milestones)
    {
        const auto Earned = [Milestones](EMilestone M) { return Milestones->HasReached(M) ? TEXT("EARNED") : TEXT("not yet"); };
        Lines.Add({FString::Printf(TEXT("Milestones: Road Cleared %s, Clear the Way %s"), Earned(EMilestone::RoadCleared),
                                   Earned(EMilestone::ClearTheWay)),
                   Gold});
        Lines.Add({FString::Printf(TEXT("Milestones: Making a Difference %s, Open for Business %s, No Stone Unturned %s"),
                                   Earned(EMilestone::MakingADifference), Earned(EMilestone::OpenForBusiness),
                                   Earned(EMilestone::NoStoneUnturned)),
                   Gold});
    }
    // Newer lines go on top: pushed from the last, they read top-down.
    for (int32 I = Lines.Num() - 1; I >= 0; --I)
        WastePileSay(Lines[I].Text, 15.f, Lines[I].Colour);
}
