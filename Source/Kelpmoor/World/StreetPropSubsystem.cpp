/*
 * Two seconds after play begins a timer runs SpawnProps, which removes earlier props, seeds one
 * random stream and hands it first to the roadworks and then to the garden fences. Both placers
 * follow the same path: choose a candidate, find static ground with TraceGround, test the space
 * with IsRoomFree and spawn through SpawnProp, which records the actor in SpawnedProps. ClearProps
 * destroys what that list holds, so a respawn replaces the props instead of adding to them.
 * Because the stream is shared, an extra draw in the first placer changes what the second one
 * does.
 */
#include "Kelpmoor/World/StreetPropSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/StreetPropSettings.h"
#include "Kelpmoor/World/FoxActor.h"
#include "Kelpmoor/World/GullActor.h"
#include "Kelpmoor/World/PedestrianWalker.h"
#include "Kelpmoor/World/TrafficCar.h"

#include <cmath>

KP_IMPLEMENT_CLASS(UStreetPropSubsystem)

namespace {
const FName PropGroundTag(TEXT("StreetPropGround"));
const FName PropRoomTag(TEXT("StreetPropRoom"));
// A moved cone spot stays this close to the road's height, cm.
constexpr double PropRoadHeightToleranceCm = 12.0;

} // namespace

UStreetPropSubsystem* UStreetPropSubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UStreetPropSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

FVector UStreetPropSubsystem::RoomExtentFor(EKnockablePropKind Kind)
{
    // A kind not listed here is measured as a cone. The barrier's long side is its local X, which
    // PlaceRoadworks turns along the road's heading.
    switch (Kind)
    {
    case EKnockablePropKind::GardenFence: return FVector(85.0, 6.0, 45.0);
    case EKnockablePropKind::RoadBarrier: return FVector(140.0, 31.5, 84.0);
    default: return FVector(29.75, 29.75, 63.0);
    }
}

double UStreetPropSubsystem::OriginHeightFor(EKnockablePropKind Kind)
{
    // One centimetre more than the Z half extent in RoomExtentFor: 46 for the fence, 85 for the
    // barrier, 64 for the cone. A change to one function needs the same change in the other, or
    // props spawn sunk into the ground or hanging above it.
    switch (Kind)
    {
    case EKnockablePropKind::GardenFence: return 1.0 + 45.0;
    case EKnockablePropKind::RoadBarrier: return 1.0 + 48.0 * 1.75;
    default: return 1.0 + 36.0 * 1.75;
    }
}

void UStreetPropSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
    Super::OnWorldBeginPlay(InWorld);
    // The switch is read here and nowhere else, so the respawn console command places props even
    // when it is off. The final false makes the timer fire once.
    if (GetDefault<UStreetPropSettings>()->bSpawnStreetProps)
        InWorld.GetTimerManager().SetTimer(SpawnTimer, this, &UStreetPropSubsystem::SpawnProps, 2.f, false);
}

void UStreetPropSubsystem::Deinitialize()
{
    // The timer calls back into this object, so it is cleared before the object goes.
    if (UWorld* World = GetWorld()) World->GetTimerManager().ClearTimer(SpawnTimer);
    Super::Deinitialize();
}

void UStreetPropSubsystem::ClearProps()
{
    // The list holds weak pointers: a prop that was destroyed by something else resolves to null
    // and is passed over.
    for (const TWeakObjectPtr<AActor>& Prop : SpawnedProps)
        if (AActor* Actor = Prop.Get()) Actor->Destroy();
    SpawnedProps.Reset();
}

void UStreetPropSubsystem::SpawnProps()
{
    // Clearing comes before the checks below, so a call that finds no world or no road network
    // still leaves the level without props.
    ClearProps();
    UWorld* World = GetWorld();
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    if (!World || !Roads) return;
    Roads->EnsureBuilt();
    // A new stream from the configured seed at each call makes a respawn repeat the same sequence
    // of draws instead of continuing the last one.
    FRandomStream Stream(GetDefault<UStreetPropSettings>()->Seed);
    PlaceRoadworks(Stream, *Roads);
    PlaceGardenFences(Stream, *Roads);
}

void UStreetPropSubsystem::IgnorePassersBy(FCollisionQueryParams& Params) const
{
    // Passing traffic, walkers and wildlife are no reason to leave a spot out, nor the ground under them:
    // the dressing comes out the same at every start.
    UWorld* World = GetWorld();
    if (!World) return;
    for (TActorIterator<ATrafficCar> It(World); It; ++It) Params.AddIgnoredActor(*It);
    for (TActorIterator<APedestrianWalker> It(World); It; ++It) Params.AddIgnoredActor(*It);
    for (TActorIterator<AGullActor> It(World); It; ++It) Params.AddIgnoredActor(*It);
    for (TActorIterator<AFoxActor> It(World); It; ++It) Params.AddIgnoredActor(*It);
}

bool UStreetPropSubsystem::TraceGround(const FVector& Point, FVector& OutGround) const
{
    UWorld* World = GetWorld();
    if (!World) return false;
    // The player's pawn is left out here, so a point under the player still finds the ground.
    // IsRoomFree treats the player separately, by distance.
    FCollisionQueryParams Params(PropGroundTag, false, UGameplayStatics::GetPlayerPawn(World, 0));
    IgnorePassersBy(Params);
    FHitResult Hit;
    if (!World->LineTraceSingleByChannel(Hit, Point + FVector(0.0, 0.0, 300.0), Point - FVector(0.0, 0.0, 700.0), ECC_Visibility, Params) ||
        !Hit.bBlockingHit)
        return false;
    const UPrimitiveComponent* Component = Hit.GetComponent();
    // Ground on a movable component is refused, as a prop laid there could lose its footing. A hit
    // that reports no component is accepted.
    if (Component && Component->GetMobility() != EComponentMobility::Static) return false;
    OutGround = Hit.ImpactPoint;
    return true;
}

bool UStreetPropSubsystem::IsRoomFree(const FVector& Spot, const FVector& HalfExtent, double Yaw) const
{
    UWorld* World = GetWorld();
    if (!World) return false;
    // Nothing is placed within 15 m of the player, measured horizontally. This is why the result
    // depends on where the player stands.
    if (const APawn* Player = UGameplayStatics::GetPlayerPawn(World, 0))
        if (FVector::Dist2D(Player->GetActorLocation(), Spot) < 1500.0) return false;
    // The box is lifted 5 cm and shrunk to 95 percent so that it does not touch the ground it
    // stands on. For a cone the centre is 68 cm up and the half height 59.85, which leaves 8.15 cm
    // below the box. All object types count as obstacles, static ones included.
    const FVector Centre = Spot + FVector(0.0, 0.0, HalfExtent.Z + 5.0);
    FCollisionQueryParams Params(PropRoomTag);
    IgnorePassersBy(Params);
    return !World->OverlapAnyTestByObjectType(Centre, FRotator(0.0, Yaw, 0.0).Quaternion(),
                                              FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects),
                                              FCollisionShape::MakeBox(HalfExtent * 0.95), Params);
}

AKnockableProp* UStreetPropSubsystem::SpawnProp(EKnockablePropKind Kind, const FVector& Ground, double Yaw)
{
    UWorld* World = GetWorld();
    if (!World) return nullptr;
    const FTransform Transform(FRotator(0.0, Yaw, 0.0), Ground + FVector(0.0, 0.0, OriginHeightFor(Kind)));
    // Spawning is deferred so that Kind is set before FinishSpawning completes the actor.
    // Collision handling is overridden because the callers have already tested the room.
    AKnockableProp* Prop = World->SpawnActorDeferred<AKnockableProp>(AKnockableProp::StaticClass(), Transform, nullptr, nullptr,
                                                                     ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Prop) return nullptr;
    Prop->Kind = Kind;
    Prop->FinishSpawning(Transform);
    SpawnedProps.Add(Prop);
    return Prop;
}

void UStreetPropSubsystem::PlaceRoadworks(FRandomStream& Stream, URoadNetworkSubsystem& Roads)
{
    const UStreetPropSettings* Config = GetDefault<UStreetPropSettings>();
    if (Config->RoadworksSites <= 0 || Roads.Pieces.IsEmpty()) return;
    const FVector ConeExtent = RoomExtentFor(EKnockablePropKind::TrafficCone);
    // Centres the row on its base point. Five cones give 2.0, so the slots lie at -340, -170, 0,
    // 170 and 340 cm with the default spacing; four give 1.5 and slots at half steps.
    const double HalfRow = (Config->ConesPerSite - 1) / 2.0;
    TArray<FVector> Sites;
    // The attempts are capped at eight for each wanted site, 96 by default, so a small or crowded
    // network ends with fewer sites instead of looping on.
    for (int32 Attempt = 0; Attempt < Config->RoadworksSites * 8 && Sites.Num() < Config->RoadworksSites; ++Attempt)
    {
        FVector P;
        FRotator Heading;
        if (!Roads.PickRandomRoadSpot(Stream, P, Heading)) break;
        bool bNearSite = false;
        // Sites keep 80 m from one another, measured between the lane spots stored at the end of
        // the loop and not between the cones.
        for (const FVector& Site : Sites) bNearSite |= FVector::Dist2D(Site, P) < 8000.0;
        if (bNearSite) continue;
        FVector G;
        if (!TraceGround(P, G)) continue;

        // The kerb: ground that rises above the road, the nearer side first.
        const FVector D = FRotator(0.0, Heading.Yaw, 0.0).Vector().GetSafeNormal2D();
        // The heading turned a quarter turn: a road along (1, 0) gives (0, 1). Side then picks
        // which edge of the road is searched.
        const FVector Q(-D.Y, D.X, 0.0);
        double KerbDistance = -1.0;
        double KerbSide = 1.0;
        for (const double Side : {1.0, -1.0})
        {
            for (double Step = 100.0; Step <= Config->KerbSearchCm; Step += 25.0)
            {
                FVector Ground;
                // A side is given up as soon as the ground is lost, so a kerb beyond a gap is not
                // found.
                if (!TraceGround(G + Q * (Side * Step), Ground)) break;
                if (Ground.Z - G.Z > Config->KerbRiseCm)
                {
                    // A strict comparison: at equal distances the first side searched keeps the
                    // site.
                    if (KerbDistance < 0.0 || Step < KerbDistance)
                    {
                        KerbDistance = Step;
                        KerbSide = Side;
                    }
                    break;
                }
            }
        }
        // Rejects both the -1 of a road without a kerb and a kerb found at 100 or 125 cm, too
        // close to the lane spot for a row.
        if (KerbDistance < 150.0) continue;

        const FVector Away = Q * -KerbSide;
        // The row stands 57.75 cm on the road side of the step that found the kerb. With a cone's
        // half extent of 29.75 that leaves 28 cm between its box and that step.
        const FVector Base = G + Q * (KerbSide * (KerbDistance - 57.75));
        int32 Cones = 0;
        for (int32 Slot = 0; Slot < Config->ConesPerSite; ++Slot)
        {
            FVector SlotGround;
            if (!TraceGround(Base + D * ((Slot - HalfRow) * Config->ConeSpacingCm), SlotGround) ||
                FMath::Abs(SlotGround.Z - G.Z) > PropRoadHeightToleranceCm)
                continue;
            // Drawn once per slot, before the moves are tried, so the number of draws does not
            // depend on how many of them were blocked.
            const double Yaw = 360.0 * Stream.FRand();
            // X moves the cone away from the kerb and Y along the row. The first entry is the slot
            // itself, which reuses the ground already found.
            const FVector2D Moves[5] = {FVector2D(0.0, 0.0), FVector2D(25.0, 0.0), FVector2D(0.0, 40.0), FVector2D(0.0, -40.0),
                                        FVector2D(45.0, 0.0)};
            for (int32 Move = 0; Move < 5; ++Move)
            {
                FVector Spot = SlotGround;
                if (Move > 0 && (!TraceGround(SlotGround + Away * Moves[Move].X + D * Moves[Move].Y, Spot) ||
                                 FMath::Abs(Spot.Z - G.Z) > PropRoadHeightToleranceCm))
                    continue;
                if (!IsRoomFree(Spot, ConeExtent, Yaw)) continue;
                if (SpawnProp(EKnockablePropKind::TrafficCone, Spot, Yaw)) ++Cones;
                // The first free position ends the slot, even if the spawn itself failed.
                break;
            }
        }
        // A site without a single cone is not recorded, so it neither uses up the quota nor keeps
        // later sites away.
        if (Cones == 0) continue;
        if (Stream.FRand() < 0.45f)
        {
            FVector Spot;
            // Measured from the row's centre to past its last cone. Of the 194.75 cm, 140 are the
            // barrier's half length and 29.75 the cone's, so 25 cm stay free between them. A
            // barrier that does not fit is left out and the cones remain.
            if (TraceGround(Base + Away * 30.0 + D * (HalfRow * Config->ConeSpacingCm + 194.75), Spot) &&
                FMath::Abs(Spot.Z - G.Z) <= PropRoadHeightToleranceCm &&
                IsRoomFree(Spot, RoomExtentFor(EKnockablePropKind::RoadBarrier), Heading.Yaw))
                SpawnProp(EKnockablePropKind::RoadBarrier, Spot, Heading.Yaw);
        }
        Sites.Add(P);
    }
}

void UStreetPropSubsystem::PlaceGardenFences(FRandomStream& Stream, URoadNetworkSubsystem& Roads)
{
    const UStreetPropSettings* Config = GetDefault<UStreetPropSettings>();
    UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(GetWorld());
    if (Config->GardenFences <= 0 || !Areas) return;
    TArray<AWasteBin*> Bins;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->GetBins())
    {
        AWasteBin* Bin = Entry.Get();
        if (Bin && !Bin->bIsOverflowBin && (Bin->BinType == EWasteBinType::Wheelie || Bin->BinType == EWasteBinType::Recycling))
            Bins.Add(Bin);
    }
    // Sorting by name gives the shuffle the same starting order whatever order the bins were
    // registered in; without it the seed alone would not fix the result.
    Bins.Sort([](const AWasteBin& A, const AWasteBin& B) { return A.GetName() < B.GetName(); });
    for (int32 I = Bins.Num() - 1; I >= 1; --I)
    {
        // A Fisher-Yates step: for I = 4 the draw picks 0 to 4. The Min covers a product that
        // rounds up to I + 1.
        const int32 J = FMath::Min(int32(Stream.FRand() * float(I + 1)), I);
        std::swap(Bins[I], Bins[J]);
    }
    const FVector FenceExtent = RoomExtentFor(EKnockablePropKind::GardenFence);
    TArray<FVector> Fenced;
    for (AWasteBin* Bin : Bins)
    {
        if (Fenced.Num() >= Config->GardenFences) break;
        const FVector At = Bin->GetPlacedLocation();
        bool bNear = false;
        for (const FVector& Other : Fenced) bNear |= FVector::Dist2D(Other, At) < 1500.0;
        if (bNear) continue;
        FRoadLaneRef Lane;
        if (!Roads.FindNearestLane(At, FVector(1.0, 0.0, 0.0), Lane, 3000.f)) continue;
        TArray<FVector> Points;
        Roads.AppendLanePoints(Lane, Points);
        if (Points.IsEmpty()) continue;
        const FVector Away = FVector(At.X - Points[0].X, At.Y - Points[0].Y, 0.0).GetSafeNormal();
        // A bin right at the lane point gives a zero direction, and with it no side to put the
        // fence on.
        if (FMath::Abs(Away.X) <= 0.0001 && FMath::Abs(Away.Y) <= 0.0001) continue;
        const FVector Sideways(-Away.Y, Away.X, 0.0);
        const double Yaw = Sideways.Rotation().Yaw;
        for (const double Side : {1.0, -1.0})
        {
            FVector Spot;
            // The panel goes 130 cm beyond the bin as seen from the lane and 140 cm to one side,
            // then to the other. SpawnProp stands last in the condition so that it runs only after
            // the ground, height and room tests have passed.
            if (!TraceGround(At + Away * 130.0 + Sideways * (140.0 * Side), Spot) || FMath::Abs(Spot.Z - At.Z) >= 40.0 ||
                !IsRoomFree(Spot, FenceExtent, Yaw) || !SpawnProp(EKnockablePropKind::GardenFence, Spot, Yaw))
                continue;
            // Bins where neither side worked are not recorded, so the loop goes on to further bins
            // until the quota is met.
            Fenced.Add(At);
            break;
        }
    }
}

namespace {
// The props are the world's collision: a crew member's console leaves them to the host.
UStreetPropSubsystem* PropsForConsole(UWorld* World, const TCHAR* Command)
{
    UStreetPropSubsystem* Props = UStreetPropSubsystem::Get(World);
    if (!Props) return nullptr;
    if (World->IsNetMode(NM_Client))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("%s: only the host can do that"), Command);
        return nullptr;
    }
    return Props;
}
} // namespace

void UStreetPropSubsystem::ConsoleRespawn(const TArray<FString>& Words, UWorld* World)
{
    UStreetPropSubsystem* Props = PropsForConsole(World, TEXT("Props.Respawn"));
    if (!Props) return;
    Props->SpawnProps();
    if (GEngine)
        GEngine->AddOnScreenDebugMessage(-1, 5.f, FColor::Yellow, FString::Printf(TEXT("Street props: %d placed"), Props->SpawnedProps.Num()));
}

void UStreetPropSubsystem::ConsoleClear(const TArray<FString>& Words, UWorld* World)
{
    if (UStreetPropSubsystem* Props = PropsForConsole(World, TEXT("Props.Clear"))) Props->ClearProps();
}
