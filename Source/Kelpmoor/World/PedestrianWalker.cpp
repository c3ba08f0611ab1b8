/*
 * Moves a figure back and forth along a line of points and animates its parts with sine waves.
 * BeginPlay measures the route and picks a random start, direction and pace; from then on Tick
 * advances a single distance along the route and PositionAt turns it into a place and a heading.
 * Person, dog, pushchair and lead hang from the root, so their motion is set relative to the
 * walker. ApplyFigure chooses the parts from the meshes, and a pushchair takes precedence over a
 * dog. Where ambient people are to be hidden, the actor is hidden and stops ticking.
 */
#include "Kelpmoor/World/PedestrianWalker.h"

#include <cmath>
#include <cstring>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"

KP_BEGIN_CLASS(APedestrianWalker)
KP_PROPERTY(Route, Editable)
KP_PROPERTY(WalkSpeed, Editable)
KP_PROPERTY(PauseChance, Editable)
KP_PROPERTY(MaxDistanceCm, Editable)
KP_PROPERTY(PersonMesh, Editable)
KP_PROPERTY(DogMesh, Editable)
KP_PROPERTY(PushchairMesh, Editable)
KP_PROPERTY(FigureScale, Editable)
KP_PROPERTY(Root, ReadOnly)
KP_PROPERTY(Person, ReadOnly)
KP_PROPERTY(Dog, ReadOnly)
KP_PROPERTY(Pushchair, ReadOnly)
KP_PROPERTY(Lead, ReadOnly)
KP_END_CLASS()

namespace {
// Places a part at its place and turn, unless it stands there already: the same place and turn over the
// same parent give the same world transform, so a standing figure's parts are not placed again.
void PlaceWalkerPart(UStaticMeshComponent* Part, const FVector& Location, const FRotator& Rotation)
{
    // Compares bits, not values within a tolerance. A difference such as 0.0 against -0.0 merely
    // costs one more placement.
    if (std::memcmp(&Part->GetRelativeLocation(), &Location, sizeof(FVector)) == 0 &&
        std::memcmp(&Part->GetRelativeRotation(), &Rotation, sizeof(FRotator)) == 0)
        return;
    Part->SetRelativeLocationAndRotation(Location, Rotation);
}

UStaticMeshComponent* WalkerPart(AActor* Owner, USceneComponent* Parent, const TCHAR* Name)
{
    // Creates a default subobject, so this may be called from the actor's constructor only.
    UStaticMeshComponent* Part = Owner->CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    Part->SetupAttachment(Parent);
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    return Part;
}
} // namespace

APedestrianWalker::APedestrianWalker()
{
    PrimaryActorTick.bCanEverTick = true;
    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    SetRootComponent(Root);
    Person = WalkerPart(this, Root, TEXT("Person"));
    Dog = WalkerPart(this, Root, TEXT("Dog"));
    Pushchair = WalkerPart(this, Root, TEXT("Pushchair"));
    Lead = WalkerPart(this, Root, TEXT("Lead"));
    Lead->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cylinder.Cylinder")));
    Lead->SetCastShadow(false);
}

void APedestrianWalker::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    ApplyFigure();
}

void APedestrianWalker::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // Hides the walker before BeginPlay, so it is not seen in between; BeginPlay repeats this and
    // also stops the tick.
    if (!KPCoop::ShouldHideAmbientAI(this)) return;
    SetActorHiddenInGame(true);
    SetActorEnableCollision(false);
}

void APedestrianWalker::ApplyFigure()
{
    const FVector Scale(FigureScale);
    Person->SetStaticMesh(PersonMesh);
    Person->SetRelativeScale3D(Scale);
    Pushchair->SetStaticMesh(PushchairMesh);
    Pushchair->SetVisibility(PushchairMesh != nullptr);
    Pushchair->SetRelativeScale3D(Scale);
    // Offsets are written for a figure of scale 1 and scaled with it: at 1.15 the pushchair stands
    // 75.9 ahead.
    Pushchair->SetRelativeLocation(FVector(66.0, 0.0, 0.0) * double(FigureScale));
    // The same precedence is applied in LayoutLead and Tick, so a change here has to be made there
    // too.
    const bool bDog = DogMesh && !PushchairMesh;
    Dog->SetStaticMesh(bDog ? DogMesh : nullptr);
    Dog->SetVisibility(bDog);
    Dog->SetRelativeScale3D(Scale);
    Dog->SetRelativeLocation(FVector(135.0, 8.0, 0.0) * double(FigureScale));
    Lead->SetVisibility(bDog);
    // Has to follow the dog's placement, because the lead's far end is worked out from the dog's
    // relative location.
    LayoutLead();
}

void APedestrianWalker::LayoutLead()
{
    if (!Lead || !DogMesh || PushchairMesh) return;
    const FVector Hand = FVector(18.0, 32.0, 88.0) * double(FigureScale);
    const FVector Collar = Dog->GetRelativeLocation() + FVector(28.0, 0.0, 42.0) * double(FigureScale);
    const FVector Span = Collar - Hand;
    // The cylinder is centred between hand and collar and its Z axis turned onto the span. If the
    // two points coincide, the direction falls back to straight up.
    Lead->SetRelativeLocationAndRotation((Hand + Collar) / 2.0,
                                         FQuat::FindBetweenNormals(FVector(0.0, 0.0, 1.0), Span.GetSafeNormal(1e-8, FVector(0.0, 0.0, 1.0))).Rotator());
    // Thickness is fixed and just the length follows the span, at 0.01 per unit. At figure scale 1
    // the resting span is (145, -24, -46), about 154 long, which gives a Z scale of 1.54.
    Lead->SetRelativeScale3D(FVector(0.012, 0.012, Span.Size() * 0.01));
}

void APedestrianWalker::BeginPlay()
{
    Super::BeginPlay();
    if (KPCoop::ShouldHideAmbientAI(this))
    {
        SetActorHiddenInGame(true);
        SetActorEnableCollision(false);
        SetActorTickEnabled(false);
        return;
    }
    ApplyFigure();
    RouteDistances.Reset();
    RouteLength = 0.f;
    // Stores the running distance at each point: legs of 300 and 400 give 0, 300, 700 and a
    // RouteLength of 700. SegmentAt and PositionAt rely on this list matching Route in size.
    for (int32 I = 0; I < Route.Num(); ++I)
    {
        if (I > 0) RouteLength += float(FVector::Dist(Route[I - 1], Route[I]));
        RouteDistances.Add(RouteLength);
    }
    DistanceAlongRoute = FMath::FRand() * RouteLength;
    Direction = FMath::FRand() < 0.5f ? -1.f : 1.f;
    WalkPhase = FMath::FRand() * 6.28f;
    // Changes the property itself by a factor from 0.85 to 1.15, so the default 130 becomes 110.5
    // to 149.5 and walkers drift out of step.
    WalkSpeed *= 0.85f + FMath::FRand() * 0.3f;
    // Set before the first tick, so that merely starting partway along is not taken for passing a
    // point.
    LastSegment = SegmentAt(DistanceAlongRoute);
    FVector Location, Tangent;
    PositionAt(DistanceAlongRoute, Location, Tangent);
    CurrentYaw = float(Tangent.Rotation().Yaw) + (Direction < 0.f ? 180.f : 0.f);
    SetActorLocationAndRotation(Location, FRotator(0.0, CurrentYaw, 0.0));
}

int32 APedestrianWalker::SegmentAt(float Distance) const
{
    // Gives the index of the first point at or beyond the distance. With 0, 300, 700 a distance of
    // 350 gives 2, 300 gives 1 and 0 gives 0. An empty list gives 0.
    for (int32 I = 0; I < RouteDistances.Num(); ++I)
        if (RouteDistances[I] >= Distance) return I;
    return FMath::Max(RouteDistances.Num() - 1, 0);
}

void APedestrianWalker::PositionAt(float Distance, FVector& OutLocation, FVector& OutTangent) const
{
    OutTangent = FVector(1.0, 0.0, 0.0);
    // Covers a route not yet measured as well as an empty one: the walker is reported where it
    // stands, facing along X.
    if (Route.IsEmpty() || RouteDistances.Num() != Route.Num())
    {
        OutLocation = Route.Num() == 1 ? Route[0] : GetActorLocation();
        return;
    }
    if (Route.Num() == 1)
    {
        OutLocation = Route[0];
        return;
    }
    const float D = FMath::Clamp(Distance, 0.f, RouteLength);
    int32 I = 1;
    while (I < Route.Num() - 1 && RouteDistances[I] < D) ++I;
    const float T = (D - RouteDistances[I - 1]) / FMath::Max(RouteDistances[I] - RouteDistances[I - 1], 1.f);
    OutLocation = Route[I - 1] + (Route[I] - Route[I - 1]) * double(T);
    // Height is left out, so a sloping route does not shorten the heading or tilt the walker.
    OutTangent = FVector(Route[I].X - Route[I - 1].X, Route[I].Y - Route[I - 1].Y, 0.0).GetSafeNormal();
}

void APedestrianWalker::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const float Dt = DeltaSeconds;
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    // Routes with fewer than two points have length 0 and stop here, leaving the walker where
    // BeginPlay put it.
    if (RouteLength <= 1.f || !Camera) return;
    // Nothing below runs while far away, so a pause does not count down either.
    if (FVector::Dist(Camera->GetCameraLocation(), GetActorLocation()) > MaxDistanceCm) return;

    // Taken before the countdown, because the animation below needs to know how this frame began,
    // not how it ended.
    const bool bWasPausing = PauseSeconds > 0.f;
    bool bPauseBegan = false;
    if (PauseSeconds > 0.f)
    {
        PauseSeconds -= Dt;
    }
    else
    {
        DistanceAlongRoute += Direction * WalkSpeed * Dt;
        if (DistanceAlongRoute >= RouteLength || DistanceAlongRoute <= 0.f)
        {
            Direction = -Direction;
            // Clamped back onto the route, so an overshoot cannot trigger a second turn when
            // walking resumes.
            DistanceAlongRoute = FMath::Clamp(DistanceAlongRoute, 0.f, RouteLength);
            PauseSeconds = 1.5f + FMath::FRand() * 2.5f;
            bPauseBegan = true;
        }
        // Also runs after a turn at an end. Arriving at distance 0 changes the segment from 1 to
        // 0, so a roll there can replace the turn's pause of 1.5 to 4 seconds with one of 2 to 6.
        const int32 Segment = SegmentAt(DistanceAlongRoute);
        if (Segment != LastSegment)
        {
            LastSegment = Segment;
            if (FMath::FRand() < PauseChance)
            {
                PauseSeconds = 2.f + FMath::FRand() * 4.f;
                bPauseBegan = true;
            }
        }
    }

    FVector Location, Tangent;
    PositionAt(DistanceAlongRoute, Location, Tangent);
    const float Want = float(Tangent.Rotation().Yaw) + (Direction < 0.f ? 180.f : 0.f);
    // Turn by at most 180 degrees a second, the shorter way round.
    const float Turn = float(FMath::UnwindDegrees(Want - CurrentYaw));
    // Half a turn takes about one second at this rate, and the shortest pause at an end is 1.5
    // seconds, so the walker has turned round before it sets off.
    CurrentYaw = float(FMath::UnwindDegrees(CurrentYaw + FMath::Clamp(Turn, -180.f * Dt, 180.f * Dt)));
    // Standing (paused and turned round) at the place and turn it was last put at, and not moved since, the
    // walker stays put.
    const USceneComponent* RootAt = GetRootComponent();
    // The stored root transform is compared as well, so a walker moved by something else is put
    // back on its route.
    const bool bInPlace = RootAt && bPlaced && std::memcmp(&PlacedAt, &Location, sizeof(FVector)) == 0 &&
                          std::memcmp(&PlacedYaw, &CurrentYaw, sizeof(float)) == 0 &&
                          std::memcmp(&PlacedTransform, &RootAt->GetComponentTransform(), sizeof(FTransform)) == 0 &&
                          std::memcmp(&PlacedRelative, &RootAt->GetRelativeRotation(), sizeof(FRotator)) == 0;
    if (!bInPlace)
    {
        SetActorLocationAndRotation(Location, FRotator(0.0, CurrentYaw, 0.0));
        if (const USceneComponent* Placed = GetRootComponent())
        {
            bPlaced = true;
            PlacedAt = Location;
            PlacedYaw = CurrentYaw;
            // Read back from the root rather than built from the request, since the next check
            // compares bit by bit with what the root reports.
            PlacedTransform = Placed->GetComponentTransform();
            PlacedRelative = Placed->GetRelativeRotation();
        }
    }

    // These stay zero while standing, which brings the person and pushchair to their rest pose
    // whatever the phase.
    float Bob = 0.f, Sway = 0.f, Bounce = 0.f, ChairPitch = 0.f, ChairYaw = 0.f, ChairSide = 0.f;
    if (!bWasPausing)
    {
        Bob = 3.5f;
        Sway = 2.5f;
        Bounce = 4.f;
        ChairPitch = 0.6f;
        ChairYaw = 2.f;
        ChairSide = 1.5f;
        // On the frame a pause begins the swing is kept but the phase is held.
        if (!bPauseBegan)
        {
            // The phase grows with distance, not time, so a faster walker steps faster. The
            // person's bob repeats every half turn of the phase, about 57 units walked.
            WalkPhase += WalkSpeed * Dt * 0.055f;
            DogPhase += WalkSpeed * Dt * 0.09f;
        }
    }
    // Each part is placed at most once a frame, its place and turn together.
    PlaceWalkerPart(Person, FVector(0.0, 0.0, std::abs(std::sin(WalkPhase)) * Bob * FigureScale),
                    FRotator(0.0, 0.0, std::sin(WalkPhase) * Sway));
    if (PushchairMesh)
    {
        PlaceWalkerPart(Pushchair, FVector(66.0 * FigureScale, ChairSide * std::sin(0.5 * WalkPhase), 0.0),
                        FRotator(ChairPitch * std::sin(2.0 * WalkPhase), ChairYaw * std::sin(0.5 * WalkPhase), 0.0));
    }
    else if (DogMesh)
    {
        // The dog's sideways and forward drift is not zeroed in a pause; it stops because DogPhase
        // stops, so the dog stays where it had wandered and just its bounce ends.
        PlaceWalkerPart(Dog,
                        FVector(135.0 * FigureScale + 15.0 * std::sin(0.3 * DogPhase), 8.0 * FigureScale + 8.0 * std::sin(0.21 * DogPhase),
                                std::abs(std::sin(DogPhase)) * Bounce * FigureScale),
                        FRotator(0.0, 12.0 * std::sin(0.25 * DogPhase), 0.0));
        // Follows the dog's new place, so it has to come after the placement above.
        LayoutLead();
    }
}
