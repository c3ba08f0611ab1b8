/*
 * Drops, blows about, piles up and sweeps autumn leaves around the player. Tick works out how far
 * autumn has gone, wakes trees near the view and drops the leaves they owe; a leaf goes from the
 * air to the ground, is filed under its grid cell and may end in a pile. Ages are kept in game
 * hours. Leaves and piles sit in reusable slots and draw through shared instanced mesh rows, so
 * other data can hold plain indexes. The host actor and its rows must exist before a leaf is
 * added, and changed rows are flushed at the end.
 */
#include "Kelpmoor/World/AutumnLeavesSubsystem.h"

#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/SeasonSettings.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Kelpmoor/World/WinterSettings.h"

#include <cmath>

KP_IMPLEMENT_CLASS(UAutumnLeavesSubsystem)

namespace {
constexpr double TwoPi = 6.283185307179586;

// Drops the height and scales to length one. An input with almost no horizontal part gives the
// zero vector and not a division by nearly zero, so it adds no drift.
FVector HorizontalUnit(const FVector& V)
{
    const FVector Flat(V.X, V.Y, 0.0);
    const double SizeSquared = Flat.SizeSquared2D();
    return SizeSquared < 1e-8 ? FVector(0.0, 0.0, 0.0) : Flat / std::sqrt(SizeSquared);
}

FTransform LeafTransform(const FVector& Location, float Pitch, float Yaw, float Roll, float Scale)
{
    return FTransform(FRotator(Pitch, Yaw, Roll), Location, FVector(Scale, Scale, Scale));
}
} // namespace

UAutumnLeavesSubsystem* UAutumnLeavesSubsystem::GetLeavesSubsystem(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UAutumnLeavesSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

const USeasonSettings* UAutumnLeavesSubsystem::Settings() const
{
    return GetDefault<USeasonSettings>();
}

// At least one day long, because season lengths are divided by this. Three days give 72 hours.
float UAutumnLeavesSubsystem::SeasonHours() const
{
    return 24.f * static_cast<float>(FMath::Max(GetDefault<UWinterSettings>()->DaysPerSeason, 1));
}

bool UAutumnLeavesSubsystem::IsOptionOn()
{
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    // Leaves count as switched on when there are no user settings to ask.
    return !User || User->bAutumnLeaves;
}

double UAutumnLeavesSubsystem::GetGameHours() const
{
    UWorld* World = GetWorld();
    if (!World)
        return 0.0;
    // Hours since midnight of day one, so 06:30 on day 3 is 54.5. Without a clock actor in the
    // world, 75 seconds of world time pass as one hour.
    if (const ADayNightCycleManager* Clock = FindDayNightCycleManager(World))
        return (Clock->GetDayNumber() - 1) * 24.0 + Clock->GetTimeOfDay();
    return World->GetTimeSeconds() / 75.0;
}

// Share of a tree's leaves that should be down by the given hour, from 0 before autumn to 1 at its
// end. Callers multiply it by the leaf count or subtract two values to get the leaves due between
// two times.
double UAutumnLeavesSubsystem::GetFallFraction(double Hours) const
{
    if (AutumnStartHours < 0.0)
        return 0.0;
    double B = (Hours - AutumnStartHours) / SeasonHours();
    if (B <= 0.0)
        return 0.0;
    B = FMath::Min(B, 1.0);
    const double Early = Settings()->EarlyFallShare;
    // Blends a slow S-curve over the season with an early share that falls in the first tenth.
    // With an early share of 0.1, mid-season gives 0.5 * 0.9 + 0.1 = 0.55.
    return (3.0 - 2.0 * B) * B * B * (1.0 - Early) + FMath::Min(10.0 * B, 1.0) * Early;
}

float UAutumnLeavesSubsystem::GetPileTargetScale(const FLeafPile& Pile) const
{
    const USeasonSettings* Config = Settings();
    int32 Span = Config->PileFullLeaves - Config->LeavesPerPile;
    // Keeps the division below from dividing by zero when the two settings are equal or the wrong
    // way round.
    if (Span < 2)
        Span = 1;
    // The square root makes a new pile grow fast and then slow down. With piles forming at 10
    // leaves and full at 50, 20 leaves give T = 0.25 and a size halfway between the two scales.
    const float T = FMath::Clamp(static_cast<float>(Pile.LeafCount - Config->LeavesPerPile) / Span, 0.f, 1.f);
    return static_cast<float>(Config->PileScale.X + std::sqrt(T) * (Config->PileScale.Y - Config->PileScale.X));
}

FIntPoint UAutumnLeavesSubsystem::CellOf(const FVector& Location) const
{
    const double C = FMath::Max(Settings()->PileCellCm, 100.f);
    // Rounds down and not towards zero, so the cells on both sides of the origin stay apart: with
    // 200 cm cells, 50 is in cell 0 and -50 in cell -1.
    return FIntPoint(FMath::FloorToInt(Location.X / C), FMath::FloorToInt(Location.Y / C));
}

bool UAutumnLeavesSubsystem::GetViewPoint(FVector& OutView) const
{
    if (const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0))
    {
        OutView = Camera->GetCameraLocation();
        return true;
    }
    if (const APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0))
    {
        OutView = Pawn->GetActorLocation();
        return true;
    }
    return false;
}

// Offers what is still pending to the van before forgetting it. With no player van the batch is
// simply dropped.
void UAutumnLeavesSubsystem::EmptySweptBatch()
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    if (!SweptBatch.IsEmpty() && Van && Van->CollectionSphere)
        Van->CollectionSphere->FlushSweptWaste(SweptBatch);
    SweptBatch.Reset();
}

void UAutumnLeavesSubsystem::Deinitialize()
{
    ClearLeaves();
    Super::Deinitialize();
}

// Works backwards from the season's progress to the hour at which autumn began, since the rest of
// the code counts from that hour.
void UAutumnLeavesSubsystem::UpdateAutumnWindow()
{
    NowHours = GetGameHours();
    if (UWinterRoadSubsystem::GetSeasonOf(this) == EGameSeason::Autumn)
    {
        double Start;
        if (UWinterRoadSubsystem::IsSeasonForced())
        {
            if (ForcedAutumnStartHours < 0.0)
                ForcedAutumnStartHours = NowHours;
            // A forced autumn is treated as already 30 percent gone, so leaves fall at once. With
            // 72-hour seasons it began 21.6 hours before it was forced. The moment of forcing is
            // stored once, so the fall moves on from there.
            Start = ForcedAutumnStartHours - 0.3 * SeasonHours();
        }
        else
        {
            ForcedAutumnStartHours = -1.0;
            // At hour 100, a quarter of the way through a 72-hour season, the start comes out at
            // hour 82.
            Start = NowHours - UWinterRoadSubsystem::GetSeasonProgress(this) * SeasonHours();
        }
        AutumnStartHours = Start;
        // The start hour is recalculated each tick and may waver slightly. Rounding it to a day
        // gives trees a stable mark for telling one autumn from the next.
        AutumnId = static_cast<int32>(std::lround(Start / 24.0));
        if (Start < 0.0)
            AutumnStartHours = -1.0;
    }
    else
    {
        // -1 means no autumn: the fall fraction becomes 0 and active trees drop nothing, while
        // leaves already lying there go on ageing.
        AutumnStartHours = -1.0;
        ForcedAutumnStartHours = -1.0;
    }
}

void UAutumnLeavesSubsystem::Tick(float DeltaTime)
{
    if (!UGameplayStatics::GetPlayerController(this, 0) || !UGameplayStatics::GetPlayerPawn(this, 0))
        return;
    // Switched off, or without meshes, everything is cleared once; the host check keeps that from
    // being repeated every tick.
    if (bMeshesMissing || !IsOptionOn())
    {
        if (Host.IsValid())
            ClearLeaves();
        EmptySweptBatch();
        return;
    }

    UpdateAutumnWindow();
    // After autumn the tick carries on until the last leaves are gone, and then removes the host.
    if (AutumnStartHours < 0.0 && !HasAnyLeaves())
    {
        if (Host.IsValid())
            ClearLeaves();
        EmptySweptBatch();
        return;
    }

    // Has to come before any step that adds leaves, because those index the mesh rows built here.
    if (!EnsureHost())
        return;
    FVector View;
    if (!GetViewPoint(View))
        return;

    RescanSeconds -= DeltaTime;
    const int32 LevelCount = GetWorld()->GetNumLevels();
    // A change in the number of levels starts a scan at once, as a streamed level may bring new
    // trees. Otherwise a scan every 30 seconds is enough.
    if (RescanSeconds <= 0.f || LevelCount != LastLevelCount)
    {
        RescanSeconds = 30.f;
        LastLevelCount = LevelCount;
        RescanTrees();
    }

    ActivationTimer += DeltaTime;
    if (ActivationTimer >= 0.25f)
    {
        ActivationTimer = 0.f;
        UpdateActiveTrees(View, NowHours);
    }

    // At most three trees catch up per tick, which spreads out the ground traces when many trees
    // come into range together.
    for (int32 Done = 0; Done < 3 && CatchUpQueue.Num() > 0; ++Done)
        CatchUpTree(CatchUpQueue.Pop());

    UpdateFallingLeaves(DeltaTime, NowHours);

    ExpiryTimer += DeltaTime;
    if (ExpiryTimer >= 1.f)
    {
        ExpiryTimer = 0.f;
        ExpireLeaves(View, NowHours);
    }

    UpdateGusts(DeltaTime);
    UpdateVehicleWake(DeltaTime);
    SweepLeaves(DeltaTime);

    // Comes last, so a row touched by many leaves in this tick is marked for redraw just once.
    FlushLeafRenderState();
}

// Adds trees not seen before and leaves known ones alone. Entries are not removed here, so the
// tree indexes kept by leaves, piles and the catch-up queue stay valid.
void UAutumnLeavesSubsystem::RescanTrees()
{
    UWorld* World = GetWorld();
    if (!World)
        return;
    const USeasonSettings* Config = Settings();
    for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
    {
        AStaticMeshActor* Actor = *It;
        if (!Actor || Actor->IsActorBeingDestroyed())
            continue;
        UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
        if (!Component || TreeIndexByComponent.Contains(TWeakObjectPtr<UStaticMeshComponent>(Component)))
            continue;
        const UStaticMesh* Mesh = Component->GetStaticMesh();
        if (!Mesh)
            continue;
        const FString MeshName = Mesh->GetName();
        bool bTree = false;
        // A tree's mesh name must start with one of the prefixes and contain none of the evergreen
        // words. Empty settings entries are passed over, because an empty text would match every
        // name.
        for (const FString& Prefix : Config->TreeMeshPrefixes)
            bTree |= !Prefix.IsEmpty() && MeshName.StartsWith(Prefix, ESearchCase::IgnoreCase);
        for (const FString& Keyword : Config->EvergreenKeywords)
            bTree &= Keyword.IsEmpty() || !MeshName.Contains(Keyword, ESearchCase::IgnoreCase);
        if (!bTree)
            continue;

        const FBox Bounds = Component->GetComponentBounds();
        const FVector Origin = Bounds.GetCenter();
        const FVector Extent = Bounds.GetExtent();
        FLeafTree Tree;
        Tree.Component = Component;
        Tree.Location = Origin;
        // Uses the narrower side of the bounds so that leaves stay inside the crown. Half sizes of
        // 300 and 400 cm give a radius of 270.
        Tree.CanopyRadius = FMath::Clamp(0.9f * static_cast<float>(FMath::Min(Extent.X, Extent.Y)), 150.f, 900.f);
        // Leaves start in a band around the crown, from 20 percent of the half height below the
        // centre to 70 percent above. A tree 1000 cm high standing at zero gives 400 to 850.
        Tree.CanopyTopZ = static_cast<float>(Origin.Z + 0.7 * Extent.Z);
        Tree.CanopyLowZ = static_cast<float>(Origin.Z - 0.2 * Extent.Z);
        Tree.LeafCount = static_cast<int32>(std::lround(Config->LeavesPerTree * (0.7f + 0.6f * R())));
        // The index is stored before the tree is added, while the array length is still the place
        // it will take.
        TreeIndexByComponent.Add(Tree.Component, Trees.Num());
        Trees.Add(Tree);
    }
}

// Wakes trees that come into range, puts distant ones to sleep and lets active ones drop what is
// due. A tree between the active and despawn distances stays awake but drops nothing.
void UAutumnLeavesSubsystem::UpdateActiveTrees(const FVector& View, double Hours)
{
    if (AutumnStartHours < 0.0)
        return;
    const USeasonSettings* Config = Settings();
    const double F = GetFallFraction(Hours);
    const double Despawn2 = FMath::Square(static_cast<double>(Config->DespawnRadiusCm));
    const double Active2 = FMath::Square(static_cast<double>(Config->ActiveRadiusCm));
    const double Falling2 = FMath::Square(static_cast<double>(Config->FallingRadiusCm));
    for (int32 Index = 0; Index < Trees.Num(); ++Index)
    {
        FLeafTree& Tree = Trees[Index];
        const double D2 = FVector::DistSquared2D(Tree.Location, View);
        if (Tree.bActive && Tree.AutumnId == AutumnId)
        {
            if (D2 > Despawn2)
                Tree.bActive = false;
            else if (D2 <= Active2)
            {
                // Drops the difference between what is due and what has fallen, at most three per
                // pass. With 200 leaves at a fraction of 0.5 and 95 down, 5 are due: three fall
                // now and two in the next pass.
                const int32 N = FMath::Min(FMath::FloorToInt(F * Tree.LeafCount) - Tree.Dropped, 3);
                if (N <= 0)
                    continue;
                for (int32 Leaf = 0; Leaf < N; ++Leaf)
                    DropLeafFromTree(Index, D2 <= Falling2, NowHours, NowHours);
                // Counted even if a leaf found no ground to land on, so a tree over a gap does not
                // try the same leaves again and again.
                Trees[Index].Dropped += N;
            }
        }
        else if (D2 <= Active2 && Tree.Component.IsValid())
        {
            // A new autumn starts the tree's count again. Coming back to a tree within the same
            // autumn keeps what it has dropped and when it was last swept.
            if (Tree.AutumnId != AutumnId)
            {
                Tree.AutumnId = AutumnId;
                Tree.Dropped = 0;
                Tree.SweptAtHours = -1.0;
            }
            // Set before queueing, because CatchUpTree passes over inactive trees. One that goes
            // to sleep while waiting is skipped in the same way.
            Tree.bActive = true;
            CatchUpQueue.Add(Index);
        }
    }
}

// Lays out the leaves that would have gathered under a tree while the player was away, straight on
// the ground and without an animation.
void UAutumnLeavesSubsystem::CatchUpTree(int32 TreeIndex)
{
    if (!Trees.IsValidIndex(TreeIndex) || !Trees[TreeIndex].bActive)
        return;
    const double Now = NowHours;
    // Looks back as far as the longest leaf life, or to the last sweep if that is later, so swept
    // ground is not covered again with old leaves.
    const double H = FMath::Max(Now - Settings()->LeafLifetimeDays.Y * 24.0, Trees[TreeIndex].SweptAtHours);
    const double FNow = GetFallFraction(Now);
    // With 200 leaves, a fraction of 0.5 now and 0.3 at the earlier hour, 40 leaves are laid out.
    const int32 M = static_cast<int32>(std::lround(Trees[TreeIndex].LeafCount * (FNow - GetFallFraction(H))));
    // Each leaf gets a fall time in the past for its age. AddGroundLeaf then leaves out those
    // whose life would already be over.
    for (int32 Leaf = 0; Leaf < M; ++Leaf)
        DropLeafFromTree(TreeIndex, false, Now, H + R() * (Now - H));
    FLeafTree& Tree = Trees[TreeIndex];
    // Brings the count up to date; otherwise UpdateActiveTrees would drop the same leaves a second
    // time. The maximum keeps it from ever going back.
    Tree.Dropped = FMath::Max(Tree.Dropped, FMath::FloorToInt(Tree.LeafCount * FNow));
}

FLinearColor UAutumnLeavesSubsystem::DrawLeafColor()
{
    const TArray<FColor>& Colors = Settings()->LeafColors;
    if (Colors.Num() == 0)
        return FLinearColor(0.8f, 0.4f, 0.05f, 1.f);
    const int32 Pick = FMath::Min(FMath::FloorToInt(R() * Colors.Num()), Colors.Num() - 1);
    FLinearColor Color = FLinearColor::FromSRGBColor(Colors[Pick]);
    Color.A = Colors[Pick].A / 255.f;
    const float Factor = 0.85f + 0.25f * R();
    return FLinearColor(Color.R * Factor, Color.G * Factor, Color.B * Factor, Color.A * Factor);
}

// Picks a start in the crown, shifts it by scatter and wind, and traces down for the landing
// point. The leaf then either falls visibly or is put on the ground at once with the given fall
// time.
void UAutumnLeavesSubsystem::DropLeafFromTree(int32 TreeIndex, bool bFalling, double Now, double FallTime)
{
    if (!Trees.IsValidIndex(TreeIndex))
        return;
    const USeasonSettings* Config = Settings();
    const FLeafTree Tree = Trees[TreeIndex];

    float Wind = 0.f;
    FVector WindDirection(1.0, 0.0, 0.0);
    if (const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(this))
    {
        Wind = Weather->WindAmount;
        WindDirection = HorizontalUnit(Weather->WindDirection);
    }

    // The square root moves small values outwards, so 0.25 becomes 0.5, and the starts do not
    // crowd around the trunk.
    const double Radius = std::sqrt(R()) * 0.95 * Tree.CanopyRadius;
    const double Angle = TwoPi * R();
    const double StartZ = Tree.CanopyLowZ + R() * (Tree.CanopyTopZ - Tree.CanopyLowZ);
    const FVector Start(Tree.Location.X + Radius * std::cos(Angle), Tree.Location.Y + Radius * std::sin(Angle), StartZ);

    const float ScatterR = R();
    const double ScatterAngle = TwoPi * R();
    // Squaring does the opposite here: 0.5 becomes 0.25, which keeps more leaves close below where
    // they started.
    const double Scatter = ScatterR * ScatterR * Config->StillAirScatterCm;
    const FVector Drift = WindDirection * (Wind * Config->WindDriftCm * (0.4f + 0.6f * R()));
    const FVector Guess(Start.X + Scatter * std::cos(ScatterAngle) + Drift.X,
                        Start.Y + Scatter * std::sin(ScatterAngle) + Drift.Y, Tree.CanopyTopZ);
    FVector Ground;
    // No ground, or a hit on a tree, means no leaf at all. Nothing is reported back to the caller.
    if (!TraceLeafGround(Guess, Ground))
        return;

    const int32 Variant = FMath::Clamp(FMath::FloorToInt(R() * LeafMeshCount), 0, FMath::Max(LeafMeshCount - 1, 0));
    const float Yaw = 360.f * R();
    const float Scale = static_cast<float>(Config->LeafScale.X + R() * (Config->LeafScale.Y - Config->LeafScale.X));
    const FLinearColor Color = DrawLeafColor();

    // Shown in the air if that was asked for, the limit on falling leaves has room and the drop is
    // over a metre. Otherwise it goes straight to the ground, so a busy scene loses the animation
    // and not the leaf.
    if (bFalling && FallingLeaves.Num() < Config->MaxFallingLeaves && StartZ - Ground.Z > 100.0)
    {
        FFallingLeaf Leaf;
        Leaf.Start = Start;
        Leaf.Landing = Ground;
        // Duration follows from height and speed: 600 cm at 100 cm/s takes 6 seconds. The clamp
        // keeps low branches from dropping in a blink and tall trees from taking longer than 16
        // seconds.
        Leaf.Duration = FMath::Clamp(static_cast<float>((StartZ - Ground.Z) / (80.0 + 50.0 * R())), 1.5f, 16.f);
        Leaf.SwayAxis = FVector(-std::sin(ScatterAngle), std::cos(ScatterAngle), 0.0);
        Leaf.SwayAmplitude = 25.f + 45.f * R();
        Leaf.SwayFrequency = 0.45f + 0.65f * R();
        Leaf.SwayPhase = static_cast<float>(TwoPi * R());
        Leaf.SpinRate = -120.f + 240.f * R();
        Leaf.Yaw = Yaw;
        Leaf.Scale = Scale;
        Leaf.Color = Color;
        Leaf.MeshVariant = Variant;
        Leaf.TreeIndex = TreeIndex;
        Leaf.Instance = AddLeafInstance(LeafMeshCount + Variant, LeafTransform(Start, 0.f, Yaw, 0.f, Scale), Color);
        FallingLeaves.Add(Leaf);
        return;
    }
    // The last argument, -1, asks AddGroundLeaf to choose the lifetime.
    AddGroundLeaf(Ground, Yaw, Scale, Color, Variant, TreeIndex, FallTime, Now, -1.0);
}

bool UAutumnLeavesSubsystem::TraceLeafGround(const FVector& Point, FVector& OutGround) const
{
    UWorld* World = GetWorld();
    if (!World)
        return false;
    FHitResult Hit;
    const FCollisionQueryParams Params(FName(TEXT("AutumnLeafGround")));
    // Starts 600 cm above the point so that uneven ground higher than the guess is still found.
    // Only static world objects are hit, so vehicles do not catch leaves.
    if (!World->LineTraceSingleByObjectType(Hit, Point + FVector(0.0, 0.0, 600.0), Point - FVector(0.0, 0.0, 4000.0),
                                            FCollisionObjectQueryParams(ECC_WorldStatic), Params))
        return false;
    // A hit on a known tree is refused, or leaves would come to rest on trunks and crowns.
    if (UStaticMeshComponent* HitMesh = Cast<UStaticMeshComponent>(Hit.GetComponent()))
        if (TreeIndexByComponent.Contains(TWeakObjectPtr<UStaticMeshComponent>(HitMesh)))
            return false;
    OutGround = Hit.ImpactPoint;
    return true;
}

// Settles a leaf on the ground in a fixed order: find its expiry, let the cell's pile absorb it,
// check the limit, and only then take a slot and an instance. Adding it may turn the whole cell
// into a pile.
void UAutumnLeavesSubsystem::AddGroundLeaf(const FVector& Point, float Yaw, float Scale, const FLinearColor& Color,
                                           int32 Variant, int32 TreeIndex, double FallTime, double Now, double Expires)
{
    const USeasonSettings* Config = Settings();
    // A negative expiry asks for a new lifetime, while a leaf lifted by wind brings its old one.
    // It counts from the fall and not from now, so a leaf that fell 30 hours ago with a one-day
    // life is dropped below.
    if (Expires < 0.0)
    {
        const double Min = Config->LeafLifetimeDays.X;
        const double Max = FMath::Max(Config->LeafLifetimeDays.Y, Min);
        Expires = FallTime + 24.0 * (Min + R() * (Max - Min));
    }
    if (Expires <= Now)
        return;

    const FIntPoint Cell = CellOf(Point);
    if (const int32* PileIndex = PileByCell.Find(Cell))
    {
        // A leaf landing in a pile's cell may join it, and always does when the ground is full.
        // Joining costs no slot or instance, so piles can still grow at the limit.
        if (R() < Config->PileJoinChance || GroundLeafCount >= Config->MaxGroundLeaves)
        {
            FLeafPile& Pile = Piles[*PileIndex];
            Pile.LeafCount += 1;
            // A fresh leaf can lengthen the pile's life but never shorten it.
            Pile.ExpiresAtHours = FMath::Max(Pile.ExpiresAtHours, FallTime + 24.0 * Config->PileLifetimeDays);
            GrowingPiles.Add(*PileIndex);
            return;
        }
    }
    if (GroundLeafCount >= Config->MaxGroundLeaves)
        return;

    int32 Slot;
    // Free slots are used first. Slots are not moved, because cell lists hold their indexes.
    if (FreeGroundLeaves.Num() > 0)
        Slot = FreeGroundLeaves.Pop();
    else
        Slot = GroundLeaves.AddDefaulted();
    FGroundLeaf& Leaf = GroundLeaves[Slot];
    // Clears what the slot's last leaf left behind, such as its fading flag.
    Leaf = FGroundLeaf();
    // Lifted slightly so that the flat leaf does not flicker against the surface.
    Leaf.Location = Point + FVector(0.0, 0.0, 1.5);
    Leaf.Yaw = Yaw;
    Leaf.Scale = Scale;
    Leaf.Color = Color;
    Leaf.ExpiresAtHours = Expires;
    Leaf.Cell = Cell;
    Leaf.MeshVariant = Variant;
    Leaf.ComponentRow = Variant;
    Leaf.TreeIndex = TreeIndex;
    Leaf.bAlive = true;
    const float Pitch = -6.f + 12.f * R();
    const float Roll = -6.f + 12.f * R();
    const int32 Instance = AddLeafInstance(Variant, LeafTransform(Leaf.Location, Pitch, Yaw, Roll, Scale), Color);
    GroundLeaves[Slot].Instance = Instance;
    GroundLeafCount += 1;

    TArray<int32>& InCell = LeavesByCell.FindOrAdd(Cell);
    InCell.Add(Slot);
    // Checked after the leaf is listed, so it counts itself. A cell holds one pile at most, as
    // PileByCell keeps one slot for each cell.
    if (InCell.Num() >= Config->LeavesPerPile && !PileByCell.Contains(Cell) && PileCount < Config->MaxPiles)
        FormPile(Cell, Now);
}

// Replaces the loose leaves of a cell with one pile at their average position, on the ground if a
// trace finds it there.
void UAutumnLeavesSubsystem::FormPile(const FIntPoint& Cell, double Now)
{
    const TArray<int32>* Found = LeavesByCell.Find(Cell);
    if (!Found || Found->Num() == 0)
        return;
    // A copy, because RemoveGroundLeaf takes entries out of this list and erases it when the last
    // one goes.
    const TArray<int32> Members = *Found;
    FVector Sum(0.0, 0.0, 0.0);
    for (int32 Index : Members)
        Sum += GroundLeaves[Index].Location;
    FVector Location = Sum / static_cast<double>(Members.Num());
    FVector Ground;
    if (TraceLeafGround(Location, Ground))
        Location = Ground;
    // Sunk 3 cm so that the rim of the mesh does not hover on uneven ground.
    Location.Z -= 3.0;

    FLeafPile Pile;
    Pile.Location = Location;
    // The pile belongs to the tree of its first leaf, so sweeping the pile later marks that one
    // tree as swept.
    Pile.TreeIndex = GroundLeaves[Members[0]].TreeIndex;
    for (int32 Index : Members)
        RemoveGroundLeaf(Index);
    Pile.LeafCount = Members.Num();
    Pile.Cell = Cell;
    Pile.Yaw = 360.f * R();
    Pile.ComponentRow =
        2 * LeafMeshCount + FMath::Clamp(FMath::FloorToInt(R() * PileMeshCount), 0, FMath::Max(PileMeshCount - 1, 0));
    const float Blend = 0.5f * R();
    Pile.Tint =
        FLinearColor(1.f + (0.85f - 1.f) * Blend, 1.f + (0.72f - 1.f) * Blend, 1.f + (0.55f - 1.f) * Blend, 1.f);
    Pile.ExpiresAtHours = Now + 24.0 * Settings()->PileLifetimeDays;
    // Starts at 30 percent of its size and is put on the growing list, so it swells into place
    // instead of popping up.
    Pile.Scale = 0.3f * GetPileTargetScale(Pile);
    Pile.bAlive = true;

    int32 Slot;
    if (FreePiles.Num() > 0)
        Slot = FreePiles.Pop();
    else
        Slot = Piles.AddDefaulted();
    // Created before the pile is copied into its slot, so the stored pile already knows its
    // instance.
    Pile.Instance =
        AddLeafInstance(Pile.ComponentRow, LeafTransform(Location, 0.f, Pile.Yaw, 0.f, Pile.Scale), Pile.Tint);
    Piles[Slot] = Pile;
    PileByCell.Add(Cell, Slot);
    GrowingPiles.Add(Slot);
    PileCount += 1;
}

// Draws a pile at the given size, shrinking it over its last three hours: with 1.5 hours left it
// shows at half. The size stays just above zero until the pile is removed.
void UAutumnLeavesSubsystem::ShowPile(const FLeafPile& Pile, float ShownScale)
{
    const double Left = Pile.ExpiresAtHours - NowHours;
    if (Left < 3.0)
        ShownScale = FMath::Max(ShownScale * FMath::Clamp(static_cast<float>(Left / 3.0), 0.f, 1.f), 0.001f);
    if (!Components.IsValidIndex(Pile.ComponentRow) || !Components[Pile.ComponentRow] || Pile.Instance < 0)
        return;
    Components[Pile.ComponentRow]->UpdateInstanceTransform(
        Pile.Instance, LeafTransform(Pile.Location, 0.f, Pile.Yaw, 0.f, ShownScale), true);
    DirtyRows[Pile.ComponentRow] = true;
}

void UAutumnLeavesSubsystem::UpdateFallingLeaves(float Dt, double Now)
{
    // Runs backwards because RemoveAtSwap fills the gap with the last leaf, which has then already
    // been handled.
    for (int32 Index = FallingLeaves.Num() - 1; Index >= 0; --Index)
    {
        FFallingLeaf& Leaf = FallingLeaves[Index];
        const int32 Row = LeafMeshCount + Leaf.MeshVariant;
        Leaf.Elapsed += Dt;
        const float C = FMath::Clamp(Leaf.Elapsed / FMath::Max(Leaf.Duration, 0.01f), 0.f, 1.f);
        if (C >= 1.f)
        {
            // Copied first, since removing the entry overwrites the storage that Leaf refers to.
            const FFallingLeaf Landed = Leaf;
            HideInstance(Row, Landed.Instance);
            FallingLeaves.RemoveAtSwap(Index);
            AddGroundLeaf(Landed.Landing, Landed.Yaw, Landed.Scale, Landed.Color, Landed.MeshVariant, Landed.TreeIndex,
                          Now, Now, Landed.ExpiresAtHours);
            continue;
        }
        const double A = TwoPi * Leaf.SwayFrequency * Leaf.Elapsed + Leaf.SwayPhase;
        // Fades out sway and tilt: 1 at the start, 0.75 halfway and 0 on landing, so the leaf
        // meets its landing point without a jump.
        const double K = 1.0 - C * C;
        Leaf.Yaw += Leaf.SpinRate * Dt;
        // A straight line from start to landing, with sideways sway and an arc on top. The arc
        // term peaks halfway at exactly ArcHeight, since 4 * 0.5 * 0.5 is 1.
        const FVector Position = Leaf.Start + (Leaf.Landing - Leaf.Start) * C +
                                 Leaf.SwayAxis * (std::sin(A) * Leaf.SwayAmplitude * K) +
                                 FVector(0.0, 0.0, 4.0 * Leaf.ArcHeight * C * (1.0 - C));
        if (Components.IsValidIndex(Row) && Components[Row] && Leaf.Instance >= 0)
        {
            Components[Row]->UpdateInstanceTransform(Leaf.Instance,
                                                     LeafTransform(Position, static_cast<float>(35.0 * std::sin(A) * K),
                                                                   Leaf.Yaw, static_cast<float>(25.0 * std::cos(A) * K),
                                                                   Leaf.Scale),
                                                     true);
            DirtyRows[Row] = true;
        }
    }

    // Works on a copy, as finished piles are taken out of the set inside the loop.
    const TArray<int32> Growing = GrowingPiles.Array();
    for (int32 Index : Growing)
    {
        if (!Piles.IsValidIndex(Index) || !Piles[Index].bAlive)
        {
            GrowingPiles.Remove(Index);
            continue;
        }
        FLeafPile& Pile = Piles[Index];
        const float Target = GetPileTargetScale(Pile);
        const float Diff = Target - Pile.Scale;
        // Size changes by at most 0.5 a second, so going from 0.3 to 0.8 takes one second. The
        // same step shrinks a pile that has been partly swept.
        if (Diff * Diff < 1e-8f)
            Pile.Scale = Target;
        else
            Pile.Scale += FMath::Clamp(Diff, -0.5f * Dt, 0.5f * Dt);
        ShowPile(Pile, Pile.Scale);
        if (FMath::Abs(Target - Pile.Scale) <= 0.001f)
            GrowingPiles.Remove(Index);
    }
}

// Removes leaves and piles that are too old or too far from the view, and shrinks those near their
// end. Removing keeps the slots in place, so counting forward skips none.
void UAutumnLeavesSubsystem::ExpireLeaves(const FVector& View, double Now)
{
    const double Despawn2 = FMath::Square(static_cast<double>(Settings()->DespawnRadiusCm));
    for (int32 Index = 0; Index < GroundLeaves.Num(); ++Index)
    {
        FGroundLeaf& Leaf = GroundLeaves[Index];
        if (!Leaf.bAlive)
            continue;
        if (Leaf.ExpiresAtHours <= Now || FVector::DistSquared2D(Leaf.Location, View) > Despawn2)
        {
            RemoveGroundLeaf(Index);
            continue;
        }
        const double Left = Leaf.ExpiresAtHours - Now;
        if (Left < 2.0)
        {
            // Marks the leaf so that LiftLeaf leaves it alone; once lifted it would be drawn at
            // full size again.
            Leaf.bFading = true;
            if (Components.IsValidIndex(Leaf.ComponentRow) && Components[Leaf.ComponentRow] && Leaf.Instance >= 0)
            {
                FTransform Shown;
                UInstancedStaticMeshComponent* Row = Components[Leaf.ComponentRow];
                // Read back from the mesh because the leaf's pitch and roll are not stored with
                // it. The new size comes from the stored scale and not the shown one, so passes do
                // not add up: half an hour left gives a quarter of the size.
                Row->GetInstanceTransform(Leaf.Instance, Shown, true);
                const double S = Leaf.Scale * FMath::Max(Left / 2.0, 0.001);
                Shown.SetScale3D(FVector(S, S, S));
                Row->UpdateInstanceTransform(Leaf.Instance, Shown, true);
                DirtyRows[Leaf.ComponentRow] = true;
            }
        }
    }
    for (int32 Index = 0; Index < Piles.Num(); ++Index)
    {
        const FLeafPile& Pile = Piles[Index];
        if (!Pile.bAlive)
            continue;
        if (Pile.ExpiresAtHours <= Now || FVector::DistSquared2D(Pile.Location, View) > Despawn2)
        {
            RemovePile(Index);
            continue;
        }
        // A pile that has finished growing is no longer redrawn by UpdateFallingLeaves, so its
        // final shrinking happens here.
        if (Pile.ExpiresAtHours - Now < 3.0)
            ShowPile(Pile, Pile.Scale);
    }
}

void UAutumnLeavesSubsystem::RemoveGroundLeaf(int32 Index)
{
    // The alive test also guards against removing a leaf twice, which would list its slot as free
    // two times and let two leaves share it.
    if (!GroundLeaves.IsValidIndex(Index) || !GroundLeaves[Index].bAlive)
        return;
    FGroundLeaf& Leaf = GroundLeaves[Index];
    Leaf.bAlive = false;
    HideInstance(Leaf.ComponentRow, Leaf.Instance);
    Leaf.Instance = -1;
    if (TArray<int32>* InCell = LeavesByCell.Find(Leaf.Cell))
    {
        const int32 At = InCell->Find(Index);
        if (At != INDEX_NONE)
            InCell->RemoveAtSwap(At);
        // Empty cells are erased, so callers that remove leaves while walking a cell must work on
        // a copy of its list.
        if (InCell->Num() == 0)
            LeavesByCell.Remove(Leaf.Cell);
    }
    FreeGroundLeaves.Add(Index);
    GroundLeafCount -= 1;
}

void UAutumnLeavesSubsystem::RemovePile(int32 Index)
{
    if (!Piles.IsValidIndex(Index) || !Piles[Index].bAlive)
        return;
    FLeafPile& Pile = Piles[Index];
    Pile.bAlive = false;
    HideInstance(Pile.ComponentRow, Pile.Instance);
    Pile.Instance = -1;
    // Frees the cell, so new leaves there lie loose again and can form another pile.
    PileByCell.Remove(Pile.Cell);
    GrowingPiles.Remove(Index);
    FreePiles.Add(Index);
    PileCount -= 1;
}

// Reuses a hidden instance of the row if there is one and adds a new one otherwise. The colour
// goes into the three custom values that EnsureHost sets up. Gives -1 when the row is missing, and
// code that moves or hides instances tests for that.
int32 UAutumnLeavesSubsystem::AddLeafInstance(int32 Row, const FTransform& Transform, const FLinearColor& Color)
{
    if (!Components.IsValidIndex(Row) || !Components[Row])
        return -1;
    UInstancedStaticMeshComponent* Component = Components[Row];
    int32 Instance;
    if (FreeInstances[Row].Num() > 0)
    {
        Instance = FreeInstances[Row].Pop();
        Component->UpdateInstanceTransform(Instance, Transform, true);
    }
    else
    {
        Instance = Component->AddInstance(Transform, true);
    }
    Component->SetCustomDataValue(Instance, 0, Color.R);
    Component->SetCustomDataValue(Instance, 1, Color.G);
    Component->SetCustomDataValue(Instance, 2, Color.B);
    DirtyRows[Row] = true;
    return Instance;
}

// Shrinks the instance to nothing and keeps it for reuse. Really removing it could renumber the
// others, and leaves and piles hold those numbers.
void UAutumnLeavesSubsystem::HideInstance(int32 Row, int32 Instance)
{
    if (!Components.IsValidIndex(Row) || !Components[Row] || Instance < 0)
        return;
    UInstancedStaticMeshComponent* Component = Components[Row];
    FTransform Hidden;
    if (!Component->GetInstanceTransform(Instance, Hidden, true))
        return;
    Hidden.SetScale3D(FVector(0.0, 0.0, 0.0));
    Component->UpdateInstanceTransform(Instance, Hidden, true);
    FreeInstances[Row].Add(Instance);
    DirtyRows[Row] = true;
}

bool UAutumnLeavesSubsystem::EnsureHost()
{
    if (Host.IsValid())
        return true;
    if (Components.Num() > 0)
        ClearLeaves(); // the host died under us: its instances went with it
    UWorld* World = GetWorld();
    if (!World || bMeshesMissing)
        return false;
    const USeasonSettings* Config = Settings();
    auto LoadAll = [](const TArray<TSoftObjectPtr<UStaticMesh>>& Entries) {
        TArray<UStaticMesh*> Meshes;
        for (const TSoftObjectPtr<UStaticMesh>& Entry : Entries)
        {
            UStaticMesh* Mesh = Entry.Get();
            if (!Mesh)
                Mesh = Entry.LoadSynchronous();
            if (Mesh)
                Meshes.Add(Mesh);
        }
        return Meshes;
    };
    const TArray<UStaticMesh*> LeafMeshes = LoadAll(Config->LeafMeshes);
    const TArray<UStaticMesh*> PileMeshes = LoadAll(Config->PileMeshes);
    // Both kinds of mesh are needed. The failure is remembered, so Tick does not try to load them
    // again every frame.
    if (LeafMeshes.Num() == 0 || PileMeshes.Num() == 0)
    {
        bMeshesMissing = true;
        return false;
    }

    AActor* NewHost = World->SpawnActor<AActor>();
    if (!NewHost)
        return false;
    USceneComponent* Root = NewObject<USceneComponent>(NewHost, FName(TEXT("Root")));
    NewHost->SetRootComponent(Root);
    Root->RegisterComponent();
    Host = NewHost;
    LeafMeshCount = LeafMeshes.Num();
    PileMeshCount = PileMeshes.Num();

    auto MakeRow = [&](UStaticMesh* Mesh, float CullDistance) {
        UInstancedStaticMeshComponent* Component = NewObject<UInstancedStaticMeshComponent>(NewHost);
        Component->SetStaticMesh(Mesh);
        Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Component->SetGenerateOverlapEvents(false);
        Component->SetCastShadow(false);
        Component->SetCanEverAffectNavigation(false);
        Component->SetNumCustomDataFloats(3);
        // Fading starts at 85 percent of the draw distance: 8500 cm for a row that ends at 10000.
        Component->SetCullDistances(static_cast<int32>(std::lround(0.85 * CullDistance)),
                                    static_cast<int32>(std::lround(CullDistance)));
        Component->SetupAttachment(Root);
        Component->RegisterComponent();
        Components.Add(Component);
        // These arrays share the row number with Components and must grow together with it.
        FreeInstances.AddDefaulted();
        DirtyRows.Add(false);
    };
    // The order of the three loops fixes the row numbers: ground leaves, falling leaves, then
    // piles. With 3 leaf and 2 pile meshes they are 0 to 2, 3 to 5 and 6 to 7. The offsets
    // LeafMeshCount and 2 * LeafMeshCount used elsewhere depend on it.
    for (UStaticMesh* Mesh : LeafMeshes)
        MakeRow(Mesh, Config->LeafDrawDistanceCm);
    for (UStaticMesh* Mesh : LeafMeshes)
        MakeRow(Mesh, 1.5f * Config->FallingRadiusCm);
    for (UStaticMesh* Mesh : PileMeshes)
        MakeRow(Mesh, Config->PileDrawDistanceCm);
    return true;
}

// Destroys the host and empties all that refers to its instances. Old slot or instance numbers
// must not outlive the rows they point into.
void UAutumnLeavesSubsystem::ClearLeaves()
{
    if (AActor* Actor = Host.Get())
        Actor->Destroy();
    Host = nullptr;
    Components.Empty();
    FreeInstances.Empty();
    DirtyRows.Empty();
    GroundLeaves.Empty();
    FreeGroundLeaves.Empty();
    Piles.Empty();
    FreePiles.Empty();
    FallingLeaves.Empty();
    LeavesByCell.Empty();
    PileByCell.Empty();
    GrowingPiles.Empty();
    CatchUpQueue.Empty();
    GroundLeafCount = 0;
    PileCount = 0;
    // The trees themselves are kept but put to sleep, so when leaves are wanted again each nearby
    // tree is queued to catch up.
    for (FLeafTree& Tree : Trees)
        Tree.bActive = false;
}

void UAutumnLeavesSubsystem::FlushLeafRenderState()
{
    for (int32 Row = 0; Row < Components.Num(); ++Row)
    {
        if (DirtyRows[Row] && Components[Row])
            Components[Row]->MarkRenderStateDirty();
        DirtyRows[Row] = false;
    }
}

// Reports from NowHours, which is as old as the last update; ConsoleStatus refreshes the autumn
// window first for that reason.
FString UAutumnLeavesSubsystem::GetStatusLine() const
{
    const TCHAR* State = !IsOptionOn() ? TEXT("OFF in Options") : bMeshesMissing ? TEXT("MESHES MISSING") : TEXT("on");
    const FString Season = UWinterRoadSubsystem::GetSeasonName(UWinterRoadSubsystem::GetSeasonOf(this)).ToString();
    int32 ActiveTrees = 0;
    for (const FLeafTree& Tree : Trees)
        ActiveTrees += Tree.bActive ? 1 : 0;
    return FString::Printf(
        TEXT("Leaves: %s, season %s, %s; fall %.0f%% done; trees %d (%d active, %d queued); loose %d, piles %d, in "
             "the air %d"),
        State, *Season, AutumnStartHours >= 0.0 ? TEXT("falling") : TEXT("not autumn"),
        100.0 * GetFallFraction(NowHours), Trees.Num(), ActiveTrees, CatchUpQueue.Num(), GroundLeafCount, PileCount,
        FallingLeaves.Num());
}

void UAutumnLeavesSubsystem::LogStatus() const
{
    UE_LOG(LogKelpmoor, Log, TEXT("%s"), *GetStatusLine());
}

// Makes trees near the view drop leaves in any season. It does not touch their own count, so the
// autumn fall goes on as if nothing had happened. The result is the number asked for: four trees
// with 10 each give 40, even if some found no ground.
int32 UAutumnLeavesSubsystem::DropLeavesNow(int32 Count)
{
    if (!UGameplayStatics::GetPlayerController(this, 0) || !IsOptionOn() || bMeshesMissing || !EnsureHost())
    {
        LogStatus();
        return 0;
    }
    // Needed when the command comes before the first scan made by Tick.
    if (Trees.Num() == 0)
        RescanTrees();
    FVector View;
    if (!GetViewPoint(View))
    {
        LogStatus();
        return 0;
    }
    NowHours = GetGameHours();
    const float Radius = Settings()->FallingRadiusCm;
    const double Radius2 = FMath::Square(static_cast<double>(Radius));
    int32 Dropped = 0;
    for (int32 Index = 0; Index < Trees.Num(); ++Index)
    {
        if (FVector::DistSquared2D(Trees[Index].Location, View) > Radius2)
            continue;
        for (int32 Leaf = 0; Leaf < Count; ++Leaf)
            DropLeafFromTree(Index, true, NowHours, NowHours);
        Dropped += Count;
    }
    // Runs outside Tick, so it has to flush the changed rows itself.
    FlushLeafRenderState();
    UE_LOG(LogKelpmoor, Log, TEXT("Leaves.Drop: %d leaves off the trees within %.0f m"), Dropped, Radius / 100.0);
    return Dropped;
}

// Turns a lying leaf back into a flying one that lands farther along the given direction. False
// means that the leaf has not moved.
bool UAutumnLeavesSubsystem::LiftLeaf(int32 Slot, const FVector& Direction, float MinDistanceCm, float MaxDistanceCm)
{
    if (!GroundLeaves.IsValidIndex(Slot) || !GroundLeaves[Slot].bAlive || GroundLeaves[Slot].bFading)
        return false;
    const FVector D = HorizontalUnit(Direction).RotateAngleAxis(-25.0 + 50.0 * R(), FVector(0.0, 0.0, 1.0));
    const FGroundLeaf Leaf = GroundLeaves[Slot];
    const FVector Target =
        Leaf.Location + D * (MinDistanceCm + R() * (MaxDistanceCm - MinDistanceCm)) + FVector(0.0, 0.0, 200.0);
    FVector Ground;
    // The new landing point is found before the leaf is taken off the ground, so a failed trace
    // leaves it lying where it was.
    if (!TraceLeafGround(Target, Ground))
        return false;
    RemoveGroundLeaf(Slot);

    FFallingLeaf Lifted;
    Lifted.Start = Leaf.Location;
    Lifted.Landing = Ground;
    Lifted.Duration = 1.2f + 1.4f * R();
    Lifted.ArcHeight = 60.f + 140.f * R();
    Lifted.SwayAxis = FVector(-D.Y, D.X, 0.0);
    Lifted.SwayAmplitude = 10.f + 30.f * R();
    Lifted.SwayFrequency = 1.f + R();
    Lifted.SwayPhase = static_cast<float>(TwoPi * R());
    Lifted.SpinRate = -360.f + 720.f * R();
    Lifted.Yaw = Leaf.Yaw;
    Lifted.Scale = Leaf.Scale;
    Lifted.Color = Leaf.Color;
    // Keeps the old expiry, or leaves blown about again and again would never grow old.
    Lifted.ExpiresAtHours = Leaf.ExpiresAtHours;
    Lifted.MeshVariant = Leaf.MeshVariant;
    Lifted.TreeIndex = Leaf.TreeIndex;
    Lifted.Instance = AddLeafInstance(LeafMeshCount + Leaf.MeshVariant,
                                      LeafTransform(Leaf.Location, 0.f, Leaf.Yaw, 0.f, Leaf.Scale), Leaf.Color);
    FallingLeaves.Add(Lifted);
    return true;
}

void UAutumnLeavesSubsystem::UpdateGusts(float Dt)
{
    const USeasonSettings* Config = Settings();
    const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(this);
    const float Wind = Weather ? Weather->WindAmount : 0.f;
    // Weak wind lifts nothing and clears the saved amount, so a later gust starts from zero.
    if (!Weather || Wind < 0.25f || GroundLeafCount == 0)
    {
        GustAccumulator = 0.f;
        return;
    }
    // Wind of 0.5 with a setting of 4 leaves a second saves up 2 a second. The cap of 4 prevents a
    // large burst after a time when the air was full.
    GustAccumulator = FMath::Min(GustAccumulator + Wind * Config->GustLeavesPerSecond * Dt, 4.f);
    FVector View;
    if (!GetViewPoint(View))
        return;
    const double Radius2 = FMath::Square(static_cast<double>(Config->FallingRadiusCm));
    while (GustAccumulator >= 1.f && FallingLeaves.Num() < Config->MaxFallingLeaves)
    {
        GustAccumulator -= 1.f;
        // Slots are picked blindly, and many may be empty or far away, so there are ten tries. If
        // none fits, this leaf is given up and not carried over.
        for (int32 Try = 0; Try < 10; ++Try)
        {
            const int32 Slot = FMath::Min(FMath::FloorToInt(R() * GroundLeaves.Num()), GroundLeaves.Num() - 1);
            const FGroundLeaf& Leaf = GroundLeaves[Slot];
            if (Leaf.bAlive && FVector::DistSquared2D(Leaf.Location, View) <= Radius2)
            {
                LiftLeaf(Slot, Weather->WindDirection, 250.f, 900.f);
                break;
            }
        }
    }
}

void UAutumnLeavesSubsystem::UpdateVehicleWake(float Dt)
{
    WakeTimer += Dt;
    if (WakeTimer < 0.1f || GroundLeafCount == 0)
        return;
    WakeTimer = 0.f;
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    // A working sweeper collects the leaves, so it must not blow them away from its own brushes.
    if (!Van || (Van->IsRoadSweeper() && Van->IsSweeperActive()))
        return;
    const FVector Velocity = Van->GetVelocity();
    // Below 7 m/s, about 25 km/h, the van stirs nothing up.
    if (Velocity.SizeSquared2D() < 700.0 * 700.0)
        return;
    const int32 MaxFalling = Settings()->MaxFallingLeaves;
    const FVector Where = Van->GetActorLocation();
    const FIntPoint From = CellOf(Where - FVector(260.0, 260.0, 0.0));
    const FIntPoint To = CellOf(Where + FVector(260.0, 260.0, 0.0));
    // Added to a unit vector pointing away from the van, so leaves fly outwards but mostly along
    // with the traffic.
    const FVector Heading = HorizontalUnit(Velocity) * 1.5;
    int32 Lifted = 0;
    for (int32 X = From.X; X <= To.X; ++X)
    {
        for (int32 Y = From.Y; Y <= To.Y; ++Y)
        {
            const TArray<int32>* InCell = LeavesByCell.Find(FIntPoint(X, Y));
            if (!InCell)
                continue;
            // Copied because LiftLeaf removes the leaf from this cell's list.
            const TArray<int32> Slots = *InCell;
            for (int32 Slot : Slots)
            {
                // Six leaves per pass at most, and none beyond the limit on falling leaves, so a
                // thick carpet rises over several passes.
                if (Lifted >= 6 || FallingLeaves.Num() >= MaxFalling)
                    return;
                const FVector Offset = GroundLeaves[Slot].Location - Where;
                if (Offset.SizeSquared2D() > 260.0 * 260.0)
                    continue;
                if (LiftLeaf(Slot, HorizontalUnit(Offset) + Heading, 150.f, 500.f))
                    ++Lifted;
            }
        }
    }
}

// Collects the leaves and piles inside the van's sweep box. Each is offered to the collection
// component first and removed only for what was taken. The amounts are gathered in a batch that is
// handed over every half second.
void UAutumnLeavesSubsystem::SweepLeaves(float Dt)
{
    const USeasonSettings* Config = Settings();
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    UCollectionComponent* Collection = Van ? Van->CollectionSphere : nullptr;
    if (!SweptBatch.IsEmpty())
        SweptBatch.SecondsSinceFlush += Dt;
    if (!Collection)
    {
        SweptBatch.Reset();
        return;
    }
    // Comes before the sweeper tests, so what is pending is still delivered after the brushes are
    // switched off.
    if (!SweptBatch.IsEmpty() && SweptBatch.SecondsSinceFlush >= 0.5f)
        Collection->FlushSweptWaste(SweptBatch);

    FTransform Box;
    FVector E;
    if (!Van->IsRoadSweeper() || !Van->IsSweeperActive() || !Collection->GetSweepBox(Box, E) ||
        (GroundLeafCount == 0 && PileCount == 0))
        return;

    const EWasteType WasteType =
        IsSweepableWasteType(EWasteType::GreenWaste) && Collection->IsWasteTypeAllowed(EWasteType::GreenWaste)
            ? EWasteType::GreenWaste
            : EWasteType::MixedWaste;
    // Half the diagonal covers the box at any angle, and the largest pile is added on top. Half
    // sizes of 150 and 200 cm with a pile scale of 2 give 250 + 140 = 390.
    const double Reach = std::sqrt(E.X * E.X + E.Y * E.Y) + 70.0 * Config->PileScale.Y;
    const FVector Centre = Box.GetLocation();
    const FIntPoint From = CellOf(Centre - FVector(Reach, Reach, 0.0));
    const FIntPoint To = CellOf(Centre + FVector(Reach, Reach, 0.0));
    const float KgPerLeaf = Config->KgPerLeaf;
    float Exp = 0.f;
    bool bRefused = false;

    auto Credit = [&](int32 TreeIndex, float Taken, const FVector& Location) {
        SweptBatch.Add(WasteType, Taken, Taken * Config->SellValuePerKg, Location);
        // Records the hour of sweeping, so CatchUpTree does not lay out again the leaves that fell
        // before it.
        if (Trees.IsValidIndex(TreeIndex))
            Trees[TreeIndex].SweptAtHours = NowHours;
    };

    for (int32 Y = From.Y; Y <= To.Y && !bRefused; ++Y)
    {
        for (int32 X = From.X; X <= To.X && !bRefused; ++X)
        {
            const FIntPoint Cell(X, Y);
            if (const TArray<int32>* InCell = LeavesByCell.Find(Cell))
            {
                const TArray<int32> Slots = *InCell;
                for (int32 Slot : Slots)
                {
                    const FGroundLeaf& Leaf = GroundLeaves[Slot];
                    const FVector Local = Box.InverseTransformPositionNoScale(Leaf.Location);
                    // Tested in the box's own axes, so the turn of the van is allowed for. The
                    // extra 150 cm of height lets leaves on sloping ground count.
                    if (FMath::Abs(Local.X) > E.X || FMath::Abs(Local.Y) > E.Y || FMath::Abs(Local.Z) > E.Z + 150.0)
                        continue;
                    const float Taken =
                        Collection->AddSweptWaste(WasteType, KgPerLeaf, KgPerLeaf * Config->SellValuePerKg);
                    // Nothing taken means there is no room or the waste is refused. The whole
                    // sweep stops, as the next leaf would fare no better.
                    if (Taken <= 0.f)
                    {
                        bRefused = true;
                        break;
                    }
                    Credit(Leaf.TreeIndex, Taken, Leaf.Location);
                    Exp += Config->ExpPerLeaf;
                    RemoveGroundLeaf(Slot);
                }
            }
            if (bRefused)
                break;
            const int32* PileIndex = PileByCell.Find(Cell);
            if (!PileIndex)
                continue;
            const int32 Index = *PileIndex;
            FLeafPile& Pile = Piles[Index];
            const FVector Local = Box.InverseTransformPositionNoScale(Pile.Location);
            // A pile counts as 70 cm in radius at scale 1, so its edge reaching the box is enough.
            const double Grow = 70.0 * Pile.Scale;
            if (FMath::Abs(Local.X) > E.X + Grow || FMath::Abs(Local.Y) > E.Y + Grow ||
                FMath::Abs(Local.Z) > E.Z + 150.0)
                continue;
            const float OfferKg = Pile.LeafCount * KgPerLeaf;
            // The whole pile is offered at once, but just part of it may be accepted.
            const float Taken = Collection->AddSweptWaste(WasteType, OfferKg, OfferKg * Config->SellValuePerKg);
            if (Taken <= 0.f)
            {
                bRefused = true;
                break;
            }
            Credit(Pile.TreeIndex, Taken, Pile.Location);
            // A hair off the quotient so that float rounding of the taken weight never costs a whole leaf.
            const int32 LeavesTaken = static_cast<int32>(std::ceil(Taken / FMath::Max(KgPerLeaf, 0.001f) - 1e-4f));
            const int32 Left = Pile.LeafCount - LeavesTaken;
            // With 60 leaves of 0.5 kg and 10 kg taken, 20 leaves go and 40 stay. A remainder of a
            // third of the forming size or less is cleared with the pile: for 12 leaves that means
            // 4 or fewer.
            if (Left > Config->LeavesPerPile / 3)
            {
                Pile.LeafCount = Left;
                GrowingPiles.Add(Index);
            }
            else
            {
                RemovePile(Index);
                Exp += Config->ExpPerPile;
            }
        }
    }

    // Summed over the sweep and given once, not leaf by leaf.
    if (Exp > 0.f)
        UPlayerProgressionSubsystem::AddEXP(this, Exp);
}

int32 UAutumnLeavesSubsystem::ParseDropCount(const TArray<FString>& Words)
{
    if (Words.Num() == 0)
        return 10;
    // Text that is not a number reads as 0 and is raised to 1, and 500 is cut to 200.
    return FMath::Clamp(FCString::Atoi(*Words[0]), 1, 200);
}

void UAutumnLeavesSubsystem::ConsoleStatus(const TArray<FString>& Words, UWorld* World)
{
    if (UAutumnLeavesSubsystem* Leaves = GetLeavesSubsystem(World))
    {
        // The season may have been set a moment ago, before the next tick.
        if (!Leaves->bMeshesMissing && Leaves->IsOptionOn())
            Leaves->UpdateAutumnWindow();
        Leaves->LogStatus();
    }
}

void UAutumnLeavesSubsystem::ConsoleDrop(const TArray<FString>& Words, UWorld* World)
{
    if (UAutumnLeavesSubsystem* Leaves = GetLeavesSubsystem(World))
        Leaves->DropLeavesNow(ParseDropCount(Words));
}

void UAutumnLeavesSubsystem::ConsoleClear(const TArray<FString>& Words, UWorld* World)
{
    if (UAutumnLeavesSubsystem* Leaves = GetLeavesSubsystem(World))
    {
        // In autumn the ground does not stay bare: nearby trees are asleep after this, and the
        // next activation pass queues them to lay out their leaves again.
        Leaves->ClearLeaves();
        Leaves->EmptySweptBatch();
        Leaves->LogStatus();
    }
}
