/*
 * Fences a level's houses with instanced cubes. A timer set at begin play runs BuildFences, which
 * clears the last result, makes a host actor with its instance components, gathers buildings and
 * bin stores, and calls LayOutHouse for each house. That draws an outline in the house's own
 * frame; LaySegment cuts each run into panels, leaves out those that do not fit and passes the
 * rest to AddPanel. Ground and room tests ignore the host, so fences do not block one another.
 * Collision boxes gather in PendingCollision and are added together at the end.
 */
#include "Kelpmoor/World/HouseFenceSubsystem.h"

#include "Engine/Core/Crc.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/World/HouseFenceSettings.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#include <cmath>

KP_IMPLEMENT_CLASS(UHouseFenceSubsystem)

namespace {
// The engine's cube is 100 cm on a side, so instance scales further down are sizes in cm times
// 0.01.
const TCHAR* const FenceCubePath = TEXT("/Engine/BasicShapes/Cube.Cube");
const FName FenceGroundTag(TEXT("HouseFenceGround"));
const FName FenceRoomTag(TEXT("HouseFenceRoom"));
const FName FenceBinStoreTag(TEXT("BinStore"));

struct FFenceScheme
{
    FLinearColor Main;
    FLinearColor Trim;
};
// LayOutHouse draws its scheme index as 0 to 3, so that draw has to change along with the number
// of entries.
const FFenceScheme FenceSchemes[4] = {
    {FLinearColor(0.92f, 0.92f, 0.90f, 1.f), FLinearColor(0.82f, 0.82f, 0.80f, 1.f)},
    {FLinearColor(0.90f, 0.84f, 0.68f, 1.f), FLinearColor(0.80f, 0.74f, 0.60f, 1.f)},
    {FLinearColor(0.42f, 0.53f, 0.38f, 1.f), FLinearColor(0.34f, 0.44f, 0.31f, 1.f)},
    {FLinearColor(0.45f, 0.30f, 0.17f, 1.f), FLinearColor(0.36f, 0.24f, 0.13f, 1.f)},
};

FVector FenceFlat(const FVector& V)
{
    return FVector(V.X, V.Y, 0.0);
}

// Empty words are skipped, so a blank entry in the settings matches nothing.
bool FenceNameHasWord(const FString& Name, const TArray<FString>& Words)
{
    for (const FString& Word : Words)
        if (!Word.IsEmpty() && Name.Contains(Word)) return true;
    return false;
}

// The content path a mesh was loaded from.
FString FencePathOf(const UStaticMesh* Mesh)
{
    const FString Loaded = FContentLoaders::GetLoadedPath(Mesh);
    // Mesh is dereferenced here, so callers check it for null first.
    return Loaded.IsEmpty() ? Mesh->GetPathName() : Loaded;
}

UStaticMesh* FenceMeshOf(const AStaticMeshActor* Actor)
{
    const UStaticMeshComponent* Component = Actor ? Actor->GetStaticMeshComponent() : nullptr;
    return Component ? Component->GetStaticMesh() : nullptr;
}

// Wider than IsHouseActor: buildings that are too tall or have an excluded name get no fence of
// their own, but as candidates they still push their neighbours' fences back.
bool FenceIsCandidate(const AStaticMeshActor* Actor, const UHouseFenceSettings& Config)
{
    const UStaticMesh* Mesh = FenceMeshOf(Actor);
    return Mesh && FencePathOf(Mesh).StartsWith(Config.HouseMeshFolder);
}

// Whether the segment A..B touches the box (slab test).
bool FenceSegmentTouchesBox(const FVector& A, const FVector& B, const FBox& Box)
{
    // T0..T1 is the part of the segment still inside all slabs tested so far; once it is empty the
    // segment misses. From -5 to 15 against a slab of 0 to 10 leaves 0.25 to 0.75.
    double T0 = 0.0, T1 = 1.0;
    const FVector D = B - A;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        const double From = A[Axis], Delta = D[Axis], Lo = Box.Min[Axis], Hi = Box.Max[Axis];
        // A segment parallel to the slab would divide by zero, so it only has to start between the
        // faces.
        if (FMath::Abs(Delta) < 1e-12)
        {
            if (From < Lo || From > Hi) return false;
            continue;
        }
        double Near = (Lo - From) / Delta, Far = (Hi - From) / Delta;
        if (Near > Far) std::swap(Near, Far);
        T0 = FMath::Max(T0, Near);
        T1 = FMath::Min(T1, Far);
        if (T0 > T1) return false;
    }
    return true;
}

} // namespace

// A house's own frame: u along the front axis n (towards the road), v across it along s.
struct UHouseFenceSubsystem::FHouseFrame
{
    FVector Centre;
    FVector N;
    FVector S;
    double BaseZ = 0.0;

    // Z is always the house's base; LaySegment finds the ground height by tracing. With Centre
    // (1000, 2000), N (1, 0) and S (0, 1), At(500, -300) is (1500, 1700).
    FVector At(double U, double V) const
    {
        return FVector(Centre.X + U * N.X + V * S.X, Centre.Y + U * N.Y + V * S.Y, BaseZ);
    }
};

struct UHouseFenceSubsystem::FSegment
{
    double U0, V0, U1, V1;
    // Set only for the straight front run, which LayOutHouse splits round the gate.
    bool bFront = false;
};

UHouseFenceSubsystem* UHouseFenceSubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UHouseFenceSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

bool UHouseFenceSubsystem::IsHouseActor(const AStaticMeshActor* Actor)
{
    const UHouseFenceSettings* Config = GetDefault<UHouseFenceSettings>();
    const UStaticMesh* Mesh = FenceMeshOf(Actor);
    if (!Mesh || !FencePathOf(Mesh).StartsWith(Config->HouseMeshFolder)) return false;
    if (FenceNameHasWord(Mesh->GetName(), Config->ExcludedMeshWords)) return false;
    FVector Origin, Extent;
    Actor->GetActorBounds(true, Origin, Extent);
    // Extent is half the size, hence the doubling. A building of exactly the maximum height is
    // left out.
    return 2.0 * Extent.Z < Config->MaxHouseHeightCm;
}

void UHouseFenceSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
    Super::OnWorldBeginPlay(InWorld);
    if (GetDefault<UHouseFenceSettings>()->bBuildHouseFences)
        InWorld.GetTimerManager().SetTimer(BuildTimer, this, &UHouseFenceSubsystem::BuildFences, 1.5f, false);
}

void UHouseFenceSubsystem::Deinitialize()
{
    // Keeps a build that is still pending from firing on a subsystem that is shutting down.
    if (UWorld* World = GetWorld()) World->GetTimerManager().ClearTimer(BuildTimer);
    Super::Deinitialize();
}

void UHouseFenceSubsystem::ClearFences()
{
    // Destroying the host takes its instance components with it, so the references to them are
    // reset as well.
    if (AActor* Host = FenceHost.Get()) Host->Destroy();
    FenceHost.Reset();
    ColourSets.Reset();
    FenceCollision.Reset();
    BinStoreZones.Reset();
    PendingCollision.Reset();
    HouseCount = FencedHouseCount = PanelCount = LeftOutPanelCount = 0;
}

void UHouseFenceSubsystem::BuildFences()
{
    ClearFences();
    UWorld* World = GetWorld();
    if (!World) return;
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    // LayOutHouse looks up lanes, so the network is built before the first house. Without a road
    // subsystem the houses are counted but none is fenced.
    if (Roads) Roads->EnsureBuilt();
    const UHouseFenceSettings* Config = GetDefault<UHouseFenceSettings>();

    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AActor* Host = World->SpawnActor<AActor>(AActor::StaticClass(), FTransform::Identity, Params);
    if (!Host) return;
    Host->SetFlags(RF_Transient);
    USceneComponent* Root = NewObject<USceneComponent>(Host, FName(TEXT("Root")));
    Root->SetMobility(EComponentMobility::Static);
    Host->SetRootComponent(Root);
    Root->RegisterComponent();
    FenceHost = Host;

    UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, FenceCubePath, nullptr, LOAD_NoWarn | LOAD_Quiet);
    // With a colour this makes a visible part without collision; with null it makes the hidden
    // part that blocks. Changing the look of pickets, rails or posts therefore does not change
    // what is stopped.
    auto MakeInstances = [&](const FLinearColor* Colour) {
        auto* Component = NewObject<UHierarchicalInstancedStaticMeshComponent>(Host);
        Component->SetFlags(RF_Transient);
        Component->SetStaticMesh(Cube);
        Component->SetMobility(EComponentMobility::Static);
        Component->SetGenerateOverlapEvents(false);
        Component->SetCanEverAffectNavigation(false);
        Component->SetupAttachment(Root);
        if (Colour)
        {
            Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
            Component->SetCastShadow(true);
            Component->SetCullDistances(14000, 18000);
        }
        else
        {
            Component->SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
            Component->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
            Component->SetHiddenInGame(true);
            Component->SetCastShadow(false);
        }
        Component->RegisterComponent();
        if (Colour) ApplyColorMaterial(Component, *Colour);
        return Component;
    };
    for (const FFenceScheme& Scheme : FenceSchemes)
    {
        FHouseFenceColourSet Set;
        Set.Pickets = MakeInstances(&Scheme.Main);
        Set.Rails = MakeInstances(&Scheme.Trim);
        Set.Posts = MakeInstances(&Scheme.Trim);
        ColourSets.Add(Set);
    }
    FenceCollision = MakeInstances(nullptr);

    TArray<AStaticMeshActor*> Candidates;
    TArray<AStaticMeshActor*> Houses;
    for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
    {
        AStaticMeshActor* Actor = *It;
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || !FenceIsCandidate(Actor, *Config)) continue;
        Candidates.Add(Actor);
        if (IsHouseActor(Actor)) Houses.Add(Actor);
    }
    if (Config->BinStoreAccessCm > 0.f)
    {
        for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
        {
            AStaticMeshActor* Actor = *It;
            if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || !Actor->ActorHasTag(FenceBinStoreTag)) continue;
            const UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
            const UStaticMesh* Mesh = FenceMeshOf(Actor);
            if (!Mesh) continue;
            const FBox Bounds = Mesh->GetBoundingBox();
            FHouseFenceBinStoreZone Zone;
            Zone.Transform = Component->GetComponentTransform();
            // The zone is in the mesh's own space beyond its +X face, so it turns and scales with
            // the bin store. It starts 20 cm inside that face and is 10 cm wider on both sides:
            // with Max.X at 60 and 200 cm of access it covers X 40 to 260.
            Zone.LocalBox = FBox(FVector(Bounds.Max.X - 20.0, Bounds.Min.Y - 10.0, Bounds.Min.Z),
                                 FVector(Bounds.Max.X + Config->BinStoreAccessCm, Bounds.Max.Y + 10.0, Bounds.Max.Z));
            BinStoreZones.Add(Zone);
        }
    }
    // Sorting by name makes the order of work independent of the order in which the iterator finds
    // the actors.
    Houses.Sort([](const AStaticMeshActor& A, const AStaticMeshActor& B) { return A.GetName() < B.GetName(); });
    HouseCount = Houses.Num();
    for (AStaticMeshActor* House : Houses) LayOutHouse(House, Candidates, Roads);
    if (UHierarchicalInstancedStaticMeshComponent* Collision = FenceCollision.Get())
        Collision->AddInstances(PendingCollision, false, true);
    PendingCollision.Reset();
}

void UHouseFenceSubsystem::LayOutHouse(AStaticMeshActor* House, const TArray<AStaticMeshActor*>& Candidates,
                                       URoadNetworkSubsystem* Roads)
{
    const UHouseFenceSettings* Config = GetDefault<UHouseFenceSettings>();
    UStaticMeshComponent* Component = House->GetStaticMeshComponent();
    UStaticMesh* Mesh = FenceMeshOf(House);
    if (!Mesh || !Roads) return;

    // Footprint and frame.
    const FBox Box = Mesh->GetBoundingBox();
    const FTransform& World = Component->GetComponentTransform();
    const FVector Scale = World.GetScale3D();
    // A mirrored house has a negative scale, but a half size has to stay positive.
    const double HalfX = Box.GetExtent().X * FMath::Abs(Scale.X);
    const double HalfY = Box.GetExtent().Y * FMath::Abs(Scale.Y);
    FHouseFrame Frame;
    // Taken from the middle of the bounding box, as a mesh's origin can lie elsewhere.
    Frame.Centre = World.TransformPosition(Box.GetCenter());
    Frame.BaseZ = World.TransformPosition(FVector(Box.GetCenter().X, Box.GetCenter().Y, Box.Min.Z)).Z;
    const FVector AxisX = FenceFlat(World.GetUnitAxis(0)).GetSafeNormal();
    const FVector AxisY = FenceFlat(World.GetUnitAxis(1)).GetSafeNormal();

    FRoadLaneRef Lane;
    if (!Roads->FindNearestLane(Frame.Centre, FVector(1.0, 0.0, 0.0), Lane, 6000.f)) return;
    FRoadLaneRef Other = Lane;
    Lane.PointIndex = 0;
    Other.PointIndex = 0;
    Other.bForward = !Lane.bForward;
    TArray<FVector> Ways[2];
    Roads->AppendLanePoints(Lane, Ways[0]);
    Roads->AppendLanePoints(Other, Ways[1]);
    FVector Nearest[2];
    for (int32 W = 0; W < 2; ++W)
    {
        if (Ways[W].IsEmpty()) return;
        double Best = -1.0;
        for (const FVector& Point : Ways[W])
        {
            const double Dist = FVector::Dist2D(Point, Frame.Centre);
            if (Best < 0.0 || Dist < Best)
            {
                Best = Dist;
                Nearest[W] = Point;
            }
        }
    }
    // Midway between the nearest points of the two directions: with those 1500 and 1900 cm from
    // the house on the same side, the road's centre is 1700 cm away.
    const FVector RoadCentre = (Nearest[0] + Nearest[1]) * 0.5;
    const FVector ToRoad = FenceFlat(RoadCentre - Frame.Centre).GetSafeNormal();
    const FVector Axes[4] = {AxisX, -AxisX, AxisY, -AxisY};
    // The house axis that points most nearly at the road becomes the front, so the fence runs
    // parallel to the walls even where the road lies askew.
    int32 Pick = 0;
    for (int32 I = 1; I < 4; ++I)
        if ((Axes[I] | ToRoad) > (Axes[Pick] | ToRoad)) Pick = I;
    Frame.N = Axes[Pick];
    Frame.S = FVector(-Frame.N.Y, Frame.N.X, 0.0);
    // D is half the depth from front to back, W half the width. The first two axes are the X ones,
    // so picks 0 and 1 take the depth from HalfX.
    const double D = Pick < 2 ? HalfX : HalfY;
    const double W = Pick < 2 ? HalfY : HalfX;

    // Seeding with the house's name makes its draws independent of the other houses. The order of
    // draws matters, and some are made only for a front fence or a step, so a change there shifts
    // the later ones.
    FRandomStream Stream(int32(uint32(Config->Seed) ^ FCrc::Strihash_DEPRECATED(House->GetName())));
    const double SideSpan = Config->MaxSideMarginCm - Config->MinSideMarginCm;
    double R = ((RoadCentre - Frame.Centre) | Frame.N) - Config->FrontLineFromRoadCentreCm - 60.0 * Stream.FRand();
    double S = W + Config->MinSideMarginCm + Stream.FRand() * SideSpan;
    double U = W + Config->MinSideMarginCm + Stream.FRand() * SideSpan;
    double B = -D - (Config->MinBackGardenCm + Stream.FRand() * (Config->MaxBackGardenCm - Config->MinBackGardenCm));

    // Neighbouring buildings push the outline back to halfway.
    const double Clearance = Config->NeighbourClearanceCm;
    for (const AStaticMeshActor* Neighbour : Candidates)
    {
        if (Neighbour == House || FVector::Dist2D(Neighbour->GetActorLocation(), Frame.Centre) > 6000.0) continue;
        FVector Origin, Extent;
        Neighbour->GetActorBounds(true, Origin, Extent);
        double MinU = 1e30, MaxU = -1e30, MinV = 1e30, MaxV = -1e30;
        for (const double Dx : {-1.0, 1.0})
            for (const double Dy : {-1.0, 1.0})
            {
                // The neighbour's bounds are aligned to the world, not to this house, so its four
                // corners are projected onto the frame and their extremes are used.
                const FVector Corner = FVector(Origin.X + Dx * Extent.X, Origin.Y + Dy * Extent.Y, 0.0) - FenceFlat(Frame.Centre);
                const double Cu = Corner | Frame.N, Cv = Corner | Frame.S;
                MinU = FMath::Min(MinU, Cu);
                MaxU = FMath::Max(MaxU, Cu);
                MinV = FMath::Min(MinV, Cv);
                MaxV = FMath::Max(MaxV, Cv);
            }
        // Skips a neighbour that stays further than the clearance from the outline as it stands
        // now.
        if (!(MinU <= R + Clearance && MaxU >= B - Clearance && MinV <= S + Clearance && MaxV >= -U - Clearance)) continue;
        // The free distance from the house to the neighbour on the +s, -s, back and front sides;
        // the largest tells which side the neighbour is on. With W = 500 and MinV = 900 the gap is
        // 400, so S is held to 700, the middle.
        const double Gaps[4] = {MinV - W, -W - MaxV, -D - MaxU, MinU - D};
        int32 Side = 0;
        for (int32 I = 1; I < 4; ++I)
            if (Gaps[I] > Gaps[Side]) Side = I;
        const double Gap = Gaps[Side];
        switch (Side)
        {
        case 0: S = FMath::Min(S, W + Gap / 2.0); break;
        case 1: U = FMath::Min(U, W + Gap / 2.0); break;
        case 2: B = FMath::Max(B, -D - Gap / 2.0); break;
        default: R = FMath::Min(R, D + Gap / 2.0); break;
        }
    }

    // Which sides get a fence.
    const bool bFront = R - D >= Config->MinFrontGardenCm;
    // Too narrow a margin gets no fence. This also drops a side where a touching neighbour has
    // pulled the line in to the wall: a gap of 0 gives S = W.
    const bool bSideS = S - W >= 80.0;
    const bool bSideU = U - W >= 80.0;
    const bool bBack = -D - B >= 150.0;
    if (!bFront && !bSideS && !bSideU && !bBack) return;
    // F is where the side fences start along u: at the front wall without a front fence, otherwise
    // behind the corner cut C.
    double F = D, C = 0.0;
    if (bFront)
    {
        const double Cut = Stream.FRand();
        // About a third of the fronts get corners cut at 45 degrees. The cut is 150 to 220 cm, but
        // at most 80% of the smallest margin: Cut = 0.2 asks for 190, and a side margin of 200
        // brings it down to 160.
        if (Cut < 0.35) C = FMath::Min(0.8 * FMath::Min(FMath::Min(S, U) - W, R - D), 150.0 + 200.0 * Cut);
        F = R - C;
    }
    int32 StepSide = 0;
    // In three cases out of ten one side steps inwards near the back of the house: 1 is the +s
    // side, -1 the other.
    if (Stream.FRand() < 0.3f) StepSide = int32(2.f * Stream.FRand()) == 1 ? 1 : -1;
    const double StepWidth = W + 60.0 + 80.0 * Stream.FRand();
    if (!bBack) StepSide = 0;
    // The step lies 40 cm forward of the back wall: at u = -360 for D = 400.
    const double StepU = 40.0 - D;
    const double SNarrow = StepSide == 1 ? FMath::Min(StepWidth, S) : S;
    const double UNarrow = StepSide == -1 ? FMath::Min(StepWidth, U) : U;

    TArray<FSegment> Segments;
    if (bFront)
    {
        Segments.Add({R, C - U, R, S - C, true});
        if (C > 0.0)
        {
            Segments.Add({R, S - C, R - C, S, false});
            Segments.Add({R - C, -U, R, C - U, false});
        }
    }
    if (bSideS)
    {
        if (StepSide == 1)
        {
            Segments.Add({F, S, StepU, S, false});
            Segments.Add({StepU, S, StepU, SNarrow, false});
            Segments.Add({StepU, SNarrow, B, SNarrow, false});
        }
        else
            Segments.Add({F, S, B, S, false});
    }
    if (bBack)
    {
        // Where a side has no fence, the back run ends level with the house wall on that side.
        const double E = bSideS ? SNarrow : W;
        const double E2 = bSideU ? UNarrow : W;
        Segments.Add({B, E, B, -E2, false});
    }
    if (bSideU)
    {
        if (StepSide == -1)
        {
            Segments.Add({B, -UNarrow, StepU, -UNarrow, false});
            Segments.Add({StepU, -UNarrow, StepU, -U, false});
            Segments.Add({StepU, -U, F, -U, false});
        }
        else
            Segments.Add({B, -U, F, -U, false});
    }

    // Panel style.
    const float Height = 80.f + 30.f * Stream.FRand();
    // FRand stays below 1, so the result is 0 to 3 and fits FenceSchemes.
    const int32 Scheme = int32(4.f * Stream.FRand());
    const float Spacing = 12.f + 4.f * Stream.FRand();
    // Somewhere across the front, at least 150 cm in from the house's side walls: -350 to 350 for
    // W = 500, and 0 on houses too narrow for that.
    double Gate = FMath::Max(W - 150.0, 0.0) * (2.0 * Stream.FRand() - 1.0);

    // The gate: the first spot, out from the drawn one, with room on both sides of the fence line.
    const double GateHalf = Config->GateWidthCm / 2.0;
    if (bFront)
    {
        // Keeps the opening 20 cm away from both ends of the straight front run.
        const double Lo = C - U + GateHalf + 20.0, Hi = S - C - GateHalf - 20.0;
        if (Lo <= Hi)
        {
            Gate = FMath::Clamp(Gate, Lo, Hi);
            auto GateClear = [&](double GateU, double V) {
                const FVector Point = Frame.At(GateU, V);
                float Z = float(Frame.BaseZ);
                bool bAcceptable = false;
                if (!TraceGround(Point, Z, bAcceptable)) Z = float(Frame.BaseZ);
                return IsRoomFree(Frame.At(GateU, V - GateHalf), Frame.At(GateU, V + GateHalf), Z, Height);
            };
            for (int32 Try = 0; Try < 60; ++Try)
            {
                // Steps outwards on alternate sides: 0, 60, -60, 120, -120 and so on up to 1800
                // cm. If no spot is clear, the gate stays at the clamped one.
                const double Offset = (Try % 2 == 1) ? 60.0 * ((Try + 1) / 2) : -60.0 * (Try / 2);
                const double V = Gate + Offset;
                if (V < Lo || V > Hi) continue;
                // Checks a strip as wide as the gate 70 cm outside the fence line and another 70
                // cm inside it, so the way through is open as well as the gap.
                if (GateClear(R + 70.0, V) && GateClear(R - 70.0, V))
                {
                    Gate = V;
                    break;
                }
            }
        }
    }

    int32 Laid = 0;
    for (const FSegment& Segment : Segments)
    {
        if (!Segment.bFront)
        {
            Laid += LaySegment(Frame, Segment, Height, Scheme, Spacing);
            continue;
        }
        const double Lower = Segment.V0, Upper = Segment.V1;
        const double GapLo = Gate - GateHalf, GapHi = Gate + GateHalf;
        // Lays the front on either side of the opening: a run from -700 to 700 with a 140 cm gate
        // at 100 becomes -700 to 30 and 170 to 700.
        if (GapLo > Lower) Laid += LaySegment(Frame, {Segment.U0, Lower, Segment.U1, GapLo, false}, Height, Scheme, Spacing);
        if (Upper > GapHi)
            Laid += LaySegment(Frame, {Segment.U0, FMath::Max(GapHi, Lower), Segment.U1, Upper, false}, Height, Scheme, Spacing);
    }
    if (Laid > 0) ++FencedHouseCount;
}

int32 UHouseFenceSubsystem::LaySegment(const FHouseFrame& Frame, const FSegment& Segment, float Height, int32 Scheme,
                                       float PicketSpacing)
{
    const UHouseFenceSettings* Config = GetDefault<UHouseFenceSettings>();
    const FVector A = Frame.At(Segment.U0, Segment.V0);
    const FVector B = Frame.At(Segment.U1, Segment.V1);
    const double Length = FVector::Dist2D(A, B);
    // Drops slivers, such as a short rest beside the gate or a step that has no width.
    if (Length < 30.0) return 0;
    // Rounding up keeps panels within the set length: 730 cm at 200 cm gives 4 panels of 182.5 cm.
    const int32 Count = FMath::Max(1, int32(std::ceil(Length / FMath::Max(double(Config->PanelLengthCm), 1.0))));
    int32 Laid = 0;
    for (int32 I = 0; I < Count; ++I)
    {
        const FVector Start = A + (B - A) * (double(I) / Count);
        const FVector End = A + (B - A) * (double(I + 1) / Count);
        const FVector Mid = (Start + End) * 0.5;
        float Hs = 0.f, He = 0.f, Hm = 0.f;
        bool bOkS = false, bOkE = false, bOkM = false;
        // All three are traced: each fills its height and flag.
        const bool bTracedStart = TraceGround(Start, Hs, bOkS);
        const bool bTracedEnd = TraceGround(End, He, bOkE);
        const bool bTracedMid = TraceGround(Mid, Hm, bOkM);
        const bool bTraced = bTracedStart && bTracedEnd && bTracedMid;
        // All three points need acceptable ground, the ends may differ by at most 40 cm in height,
        // and the middle has to lie within 80 cm of the house's base. This keeps panels off steps
        // and steep banks.
        bool bFits = bTraced && bOkS && bOkE && bOkM && FMath::Abs(Hs - He) <= 40.f && FMath::Abs(Hm - Frame.BaseZ) <= 80.0;
        // Panels stand level, so starting at the lowest of the three heights leaves no gap below
        // at those points.
        const float Lowest = FMath::Min(Hs, FMath::Min(He, Hm));
        bFits = bFits && !CrossesBinStore(Start, End) && IsRoomFree(Start, End, Lowest, Height);
        // A panel that does not fit leaves an opening; the rest of the run is still laid.
        if (!bFits)
        {
            ++LeftOutPanelCount;
            continue;
        }
        AddPanel(Start, End, Lowest, Height, Scheme, PicketSpacing);
        ++Laid;
    }
    return Laid;
}

bool UHouseFenceSubsystem::TraceGround(const FVector& Point, float& OutHeight, bool& bOutAcceptable) const
{
    bOutAcceptable = false;
    UWorld* World = GetWorld();
    if (!World) return false;
    FCollisionQueryParams Params(FenceGroundTag, false, FenceHost.Get());
    FHitResult Hit;
    // Looks from 150 cm above the point to 400 cm below it. A true result means that ground was
    // found and OutHeight is set; whether a fence may stand there is told only by bOutAcceptable.
    if (!World->LineTraceSingleByChannel(Hit, Point + FVector(0.0, 0.0, 150.0), Point - FVector(0.0, 0.0, 400.0), ECC_Visibility, Params) ||
        !Hit.bBlockingHit)
        return false;
    OutHeight = float(Hit.ImpactPoint.Z);
    const UPrimitiveComponent* Component = Hit.GetComponent();
    if (!Component) return true;
    if (Component->GetClass()->GetName().Contains(TEXT("Landscape")))
    {
        bOutAcceptable = true;
        return true;
    }
    const UStaticMeshComponent* MeshComponent = Cast<UStaticMeshComponent>(Component);
    const UStaticMesh* Mesh = MeshComponent ? MeshComponent->GetStaticMesh() : nullptr;
    // A mesh that can move is no footing for a fence that stays put, so it counts as ground that
    // is not acceptable.
    if (!Mesh || MeshComponent->GetMobility() != EComponentMobility::Static) return true;
    const UHouseFenceSettings* Config = GetDefault<UHouseFenceSettings>();
    bOutAcceptable = !FenceNameHasWord(Mesh->GetName(), Config->NoFenceGroundWords) && !FencePathOf(Mesh).StartsWith(Config->HouseMeshFolder);
    return true;
}

bool UHouseFenceSubsystem::IsRoomFree(const FVector& Start, const FVector& End, float Z, float PanelHeight) const
{
    UWorld* World = GetWorld();
    if (!World) return false;
    const FVector Line = FenceFlat(End - Start);
    const double Length = Line.Size();
    // Raised by 15 cm so that the ground itself does not count as an obstacle: at Z = 0 a 90 cm
    // panel is tested from 15 to 105 cm.
    const FVector Centre((Start.X + End.X) * 0.5, (Start.Y + End.Y) * 0.5, Z + PanelHeight / 2.0 + 15.0);
    const FQuat Turn = FRotator(0.0, Line.Rotation().Yaw, 0.0).Quaternion();
    FCollisionObjectQueryParams Objects;
    for (ECollisionChannel Channel : {ECC_WorldStatic, ECC_WorldDynamic, ECC_Pawn, ECC_PhysicsBody, ECC_Vehicle})
        Objects.AddObjectTypesToQuery(Channel);
    FCollisionQueryParams Params(FenceRoomTag, false, FenceHost.Get());
    // Each end is drawn in by 12 cm, so something that just touches the end of a panel does not
    // rule it out; the 5 cm minimum keeps the box valid for short panels.
    const FVector Half(FMath::Max(Length / 2.0 - 12.0, 5.0), 10.0, PanelHeight / 2.0);
    return !World->OverlapAnyTestByObjectType(Centre, Turn, Objects, FCollisionShape::MakeBox(Half), Params);
}

bool UHouseFenceSubsystem::CrossesBinStore(const FVector& Start, const FVector& End) const
{
    for (const FHouseFenceBinStoreZone& Zone : BinStoreZones)
    {
        // Passes over zones whose origin is more than 25 m from the panel's start before doing the
        // transforms.
        if (FVector::Dist2D(Zone.Transform.GetLocation(), Start) > 2500.0) continue;
        const double MidZ = (Zone.LocalBox.Min.Z + Zone.LocalBox.Max.Z) * 0.5;
        FVector A = Zone.Transform.InverseTransformPosition(Start);
        FVector B = Zone.Transform.InverseTransformPosition(End);
        // Puts both ends at the zone's middle height, which makes the test flat: a difference in
        // ground level can't hide a crossing.
        A.Z = B.Z = MidZ;
        if (Zone.LocalBox.IsInside(A) || Zone.LocalBox.IsInside(B) || FenceSegmentTouchesBox(A, B, Zone.LocalBox)) return true;
    }
    return false;
}

void UHouseFenceSubsystem::AddPanel(const FVector& Start, const FVector& End, float BaseZ, float Height, int32 Scheme,
                                    float PicketSpacing)
{
    if (!ColourSets.IsValidIndex(Scheme) || !FenceCollision.IsValid()) return;
    const FHouseFenceColourSet& Set = ColourSets[Scheme];
    const FVector Line = FenceFlat(End - Start);
    const double L = Line.Size();
    const FVector Along = Line.GetSafeNormal();
    const FVector Side(-Along.Y, Along.X, 0.0);
    const FQuat Turn = FRotator(0.0, Line.Rotation().Yaw, 0.0).Quaternion();
    const FVector Mid((Start.X + End.X) * 0.5, (Start.Y + End.Y) * 0.5, BaseZ);
    auto Place = [&](const FVector& At, double Z, const FVector& Scale) { return FTransform(Turn, FVector(At.X, At.Y, Z), Scale); };

    // Posts are 8 cm taller than the panel, and lifting their centre by 4 cm keeps their feet at
    // BaseZ: a 90 cm panel gets 98 cm posts.
    if (auto* Posts = Set.Posts.Get())
        for (const FVector& End2 : {Start, End})
            Posts->AddInstance(Place(End2, BaseZ + Height / 2.0 + 4.0, FVector(0.09, 0.09, Height * 0.01 + 0.08)), true);
    if (auto* Rails = Set.Rails.Get())
        for (const double Level : {0.28, 0.72})
            Rails->AddInstance(Place(Mid, BaseZ + Level * Height, FVector(L * 0.01, 0.03, 0.07)), true);
    if (auto* Pickets = Set.Pickets.Get())
    {
        // The pickets share out the length evenly: 182.5 cm at a spacing of 14 gives 13 pickets,
        // each in the middle of a 14.04 cm share. Every second one is 5 cm shorter.
        const int32 N = FMath::Max(1, int32(std::floor(L / FMath::Max(double(PicketSpacing), 1.0))));
        for (int32 I = 0; I < N; ++I)
        {
            const double PicketHeight = (I % 2 == 1) ? Height - 5.0 : Height;
            // Moved 3 cm sideways, the 2 cm pickets stand clear of the 3 cm rails instead of
            // sinking into them.
            const FVector At = Start + Along * ((I + 0.5) * L / N) + Side * 3.0;
            Pickets->AddInstance(Place(At, BaseZ + PicketHeight / 2.0, FVector(0.075, 0.02, PicketHeight * 0.01)), true);
        }
    }
    // One plain box of the panel's full length and height, 12 cm thick, stands in for all the
    // pickets; BuildFences hands it over later.
    PendingCollision.Add(Place(Mid, BaseZ + Height / 2.0, FVector(L * 0.01, 0.12, Height * 0.01)));
    ++PanelCount;
}

FString UHouseFenceSubsystem::GetStatusLine() const
{
    return FString::Printf(TEXT("House fences: %d/%d houses fenced, %d panels, %d left out"), FencedHouseCount, HouseCount, PanelCount,
                           LeftOutPanelCount);
}

void UHouseFenceSubsystem::DebugPrintStatus()
{
    if (GEngine) GEngine->AddOnScreenDebugMessage(-1, 6.f, FColor::Green, GetStatusLine(), true);
}

namespace {
// The fences are the world's collision: a crew member's console leaves them to the host.
UHouseFenceSubsystem* FencesForConsole(UWorld* World, const TCHAR* Command, bool bChangesWorld)
{
    UHouseFenceSubsystem* Fences = UHouseFenceSubsystem::Get(World);
    if (!Fences) return nullptr;
    if (bChangesWorld && World->IsNetMode(NM_Client))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("%s: only the host can do that"), Command);
        return nullptr;
    }
    return Fences;
}
} // namespace

void UHouseFenceSubsystem::ConsoleRebuild(const TArray<FString>& Words, UWorld* World)
{
    if (UHouseFenceSubsystem* Fences = FencesForConsole(World, TEXT("Fences.Rebuild"), true))
    {
        Fences->BuildFences();
        Fences->DebugPrintStatus();
    }
}

void UHouseFenceSubsystem::ConsoleClear(const TArray<FString>& Words, UWorld* World)
{
    if (UHouseFenceSubsystem* Fences = FencesForConsole(World, TEXT("Fences.Clear"), true)) Fences->ClearFences();
}

void UHouseFenceSubsystem::ConsoleStatus(const TArray<FString>& Words, UWorld* World)
{
    // Reading the status changes nothing, so false lets a client use it too.
    if (UHouseFenceSubsystem* Fences = FencesForConsole(World, TEXT("Fences.Status"), false)) Fences->DebugPrintStatus();
}
