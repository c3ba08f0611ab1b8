/*
 * Runs a rocket's launch cycle from the game clock. Tick reads the hours, works out the launch
 * day, haul pay and road closure from them, then moves the rocket in one of two modes: TickLaunch
 * flies it in real seconds while LaunchElapsed is zero or more, otherwise ApplyRestState poses
 * rocket and crawler from the hours alone. BeginPlay must record the placed poses first, because
 * later positions are measured from them, and Tick does nothing without them. LastSeenHours and
 * LastLaunchHours let Tick notice a scheduled time as the clock passes it.
 */
#include "Kelpmoor/World/SpaceportLaunch.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/TrafficExclusionZone.h"
#include <cmath>

KP_BEGIN_CLASS(ASpaceportLaunch)
KP_REFERENCE(RocketActor, Editable)
KP_REFERENCE(CrawlerActor, Editable)
KP_REFERENCE(HaulDestination, Editable)
KP_PROPERTY(ProjectId, Editable)
KP_PROPERTY(LaunchEveryDays, Editable)
KP_PROPERTY(LaunchHour, Editable)
KP_PROPERTY(LaunchDayPayScale, Editable)
KP_PROPERTY(RollOutStartHour, Editable)
KP_PROPERTY(RollOutHours, Editable)
KP_PROPERTY(DeckHeightCm, Editable)
KP_PROPERTY(RampTopCm, Editable)
KP_PROPERTY(RampFootCm, Editable)
KP_PROPERTY(PadHeightCm, Editable)
KP_PROPERTY(IgnitionSeconds, Editable)
KP_PROPERTY(AscentSeconds, Editable)
KP_PROPERTY(AscentAccelCmS2, Editable)
KP_PROPERTY(ClosedRoadStart, Editable)
KP_PROPERTY(ClosedRoadEnd, Editable)
KP_PROPERTY(ClosureLeadHours, Editable)
KP_PROPERTY(ClosureMesh, Editable)
KP_PROPERTY(Smoke, ReadOnly)
KP_PROPERTY(Flame, ReadOnly)
KP_PROPERTY(FlameLight, ReadOnly)
KP_PROPERTY(ClosureGate, ReadOnly)
KP_PROPERTY(ClosureTraffic, ReadOnly)
KP_END_CLASS()

namespace {
const FLinearColor SpaceportMessageColour(0.55f, 0.85f, 1.0f, 1.0f);
// Exhaust is emitted in steps of this length, so its density does not depend on the frame rate.
constexpr float EmitStepSeconds = 1.f / 30.f;
// Height above the pad below which the exhaust spreads over the ground.
constexpr double NearGroundCm = 6000.0;
// A pawn this close (horizontally) to the gate keeps the road open.
constexpr double GateClearCm = 1500.0;
// A new rocket appears on the crawler this long after a launch.
constexpr double NewRocketDelayHours = 2.0;

double HorizontalDistance(const FVector& A, const FVector& B)
{
    return std::sqrt((A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y));
}

// Exact comparison on purpose: an all-zero vector is the mark for a road end that was not set, not
// a measured position.
bool IsZeroVector(const FVector& V)
{
    return V.X == 0.0 && V.Y == 0.0 && V.Z == 0.0;
}

// Eases from 0 to 1 with no slope at either end, so a move driven by it starts and stops softly.
// Input outside 0..1 is clamped; 0.25 gives 0.0625 * 2.5 = 0.156.
double Smooth01(double X)
{
    X = FMath::Clamp(X, 0.0, 1.0);
    return X * X * (3.0 - 2.0 * X);
}

// The larger of the two horizontal extents, so the result holds whichever way the actor is turned
// in steps of 90 degrees.
float HorizontalHalfExtent(const AActor* Actor)
{
    FVector Origin, Extent;
    Actor->GetActorBounds(false, Origin, Extent);
    return float(FMath::Max(Extent.X, Extent.Y));
}
} // namespace

ASpaceportLaunch::ASpaceportLaunch()
{
    PrimaryActorTick.bCanEverTick = true;
    ProjectId = FName(TEXT("MI.AutomatedLine"));
    ClosureMesh = TSoftObjectPtr<UStaticMesh>(
        FSoftObjectPath(TEXT("/Game/Environment/Boundaries/Blockers/SM_Blocker_SecurityGate.SM_Blocker_SecurityGate")));

    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root"))));

    FlameLight = CreateDefaultSubobject<UPointLightComponent>(FName(TEXT("FlameLight")));
    FlameLight->SetupAttachment(GetRootComponent());
    FlameLight->SetIntensityUnits(ELightUnits::Candelas);
    FlameLight->SetIntensity(0.f);
    FlameLight->SetLightColor(FLinearColor(1.0f, 0.6f, 0.25f, 1.0f));
    FlameLight->SetCastShadows(false);
    FlameLight->SetVisibility(false);
    FlameLight->SetAttenuationRadius(30000.f);

    ClosureGate = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("ClosureGate")));
    ClosureGate->SetupAttachment(GetRootComponent());
    // Absolute transforms keep the gate on the road where BeginPlay puts it, whatever the
    // location, rotation or scale of this actor.
    ClosureGate->SetUsingAbsoluteLocation(true);
    ClosureGate->SetUsingAbsoluteRotation(true);
    ClosureGate->SetUsingAbsoluteScale(true);
    ClosureGate->SetCollisionProfileName(FName(TEXT("BlockAll")));
    // The gate starts invisible and without collision; SetRoadClosed switches the two together, so
    // there is no unseen barrier on the road.
    ClosureGate->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    ClosureGate->SetVisibility(false);
}

double ASpaceportLaunch::GetHours() const
{
    if (const ADayNightCycleManager* DayNight = Clock.Get())
        return DayNight->GetTotalGameHours();
    // Fallback until a day-night manager is found: 75 real seconds make one game hour, starting at
    // 06:00, so 150 seconds into the world it is 08:00.
    if (const UWorld* World = GetWorld())
        return World->GetTimeSeconds() / 75.0 + 6.0;
    return 0.0;
}

// Days count from 1 and launches fall on multiples of LaunchEveryDays. With the defaults (every 3
// days at 13:00), hour 140 is on day 6, whose launch was at 5 * 24 + 13 = 133, so 133 is returned.
double ASpaceportLaunch::LastScheduledLaunch(double Hours) const
{
    if (LaunchEveryDays < 1 || Hours < 0.0)
        return -1.0;
    int64 Day = int64(std::floor(Hours / 24.0)) + 1;
    Day = (Day / LaunchEveryDays) * LaunchEveryDays;
    // On a launch day before LaunchHour the latest launch is one period back. Hour 60 is noon on
    // day 3, still short of 61, so the day becomes 0 and the result is -1: nothing has flown yet.
    if (Hours < double(Day - 1) * 24.0 + LaunchHour)
        Day -= LaunchEveryDays;
    if (Day <= 0)
        return -1.0;
    return double(Day - 1) * 24.0 + LaunchHour;
}

// True from midnight of a launch day up to LaunchHour, not for the rest of that day. With the
// defaults hour 60 qualifies and hour 61 no longer does, so the extra pay and the closure end at
// lift-off. Needs bProjectOnline to be up to date.
bool ASpaceportLaunch::IsLaunchDay(double Hours) const
{
    if (!bProjectOnline || LaunchEveryDays < 1 || Hours < 0.0)
        return false;
    const double DayStart = std::floor(Hours / 24.0);
    const int64 Day = int64(DayStart) + 1;
    return Day % LaunchEveryDays == 0 && Hours - DayStart * 24.0 < LaunchHour;
}

bool ASpaceportLaunch::IsProjectOnlineNow() const
{
    if (ProjectId.IsNone())
        return true;
    UGameInstance* Instance = GetGameInstance();
    const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    // Without a game instance or region subsystem a named project counts as offline, and no
    // scheduled launch takes place.
    return Regions && Regions->GetProjectStage(ProjectId) == ERestorationStage::Online;
}

// Uses the haulage subsystem's message event, so launch news appears wherever haulage messages do.
// The message is dropped when that subsystem is absent.
void ASpaceportLaunch::PostMessage(const FString& Message) const
{
    UGameInstance* Instance = GetGameInstance();
    if (UContainerHaulageSubsystem* Haulage = Instance ? Instance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr)
        Haulage->OnHaulageMessage.Broadcast(Message, SpaceportMessageColour);
}

void ASpaceportLaunch::BeginPlay()
{
    Super::BeginPlay();
    Clock = FindDayNightCycleManager(this);

    // The poses in which the level places the two actors define the whole route: the rocket marks
    // the pad, the crawler its parking spot. They must be read before ApplyRestState moves either
    // actor.
    if (RocketActor && CrawlerActor)
    {
        RocketRestLocation = RocketActor->GetActorLocation();
        RocketRestRotation = RocketActor->GetActorRotation();
        CrawlerRestLocation = CrawlerActor->GetActorLocation();
        CrawlerRestRotation = CrawlerActor->GetActorRotation();
        // Roots are made movable here in the engine's sense; our scene components always are.
        bRestPoseCaptured = true;
        // Distance between the two centres at which rocket and crawler no longer overlap, with 3 m
        // to spare. ApplyRestState lets the rocket settle only once the crawler is this far off.
        ClearanceCm = HorizontalHalfExtent(RocketActor) + HorizontalHalfExtent(CrawlerActor) + 300.f;
    }

    if (!IsZeroVector(ClosedRoadStart) && !IsZeroVector(ClosedRoadEnd))
    {
        // Height is left out so that the gate only turns about the vertical and stays upright on a
        // sloping road.
        const FVector Along(ClosedRoadEnd.X - ClosedRoadStart.X, ClosedRoadEnd.Y - ClosedRoadStart.Y, 0.0);
        ClosureGate->SetWorldLocationAndRotation(ClosedRoadStart, Along.Rotation());
        ClosureGate->SetStaticMesh(ClosureMesh.LoadSynchronous());
    }

    // Remembered so that Tick can work from the unscaled value and EndPlay can put it back.
    if (HaulDestination)
        BasePayScale = HaulDestination->PayoutMultiplierScale;

    Smoke = UFXMeshParticles::Create(this, TEXT("/Engine/BasicShapes/Sphere.Sphere"),
                                     FLinearColor(0.92f, 0.92f, 0.9f, 1.0f), 0.f, 700, true,
                                     TEXT("/Game/Materials/FX/M_FXSteam.M_FXSteam"));
    Flame = UFXMeshParticles::Create(this, TEXT("/Engine/BasicShapes/Sphere.Sphere"),
                                     FLinearColor(1.0f, 0.62f, 0.22f, 1.0f), 6.f, 160, true);
    if (Smoke)
        Smoke->SetCullDistances(0, 0);
    if (Flame)
        Flame->SetCullDistances(0, 0);

    const double Now = GetHours();
    // Launches that were due before play began count as done, so joining at hour 70 does not set
    // off the one of hour 61.
    LastLaunchHours = LastScheduledLaunch(Now);
    LastSeenHours = Now;
    // Must be known before ApplyRestState, which poses the actors differently while the project is
    // offline.
    bProjectOnline = IsProjectOnlineNow();
    if (bRestPoseCaptured)
        ApplyRestState(Now);
}

void ASpaceportLaunch::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!bRestPoseCaptured)
        return;

    ProjectCheckTimer -= DeltaSeconds;
    // The project stage is polled once a second, not every frame. The timer starts at zero, so the
    // first tick checks at once.
    if (ProjectCheckTimer <= 0.f)
    {
        ProjectCheckTimer = 1.f;
        bProjectOnline = IsProjectOnlineNow();
    }

    // The level's clock may be spawned after this actor began play: take it up when it appears. The
    // hours jump from the fallback clock to the real one, and no launch is owed for the jump.
    if (!Clock.IsValid())
    {
        if (ADayNightCycleManager* Found = FindDayNightCycleManager(this))
        {
            Clock = Found;
            const double Now = GetHours();
            LastLaunchHours = LastScheduledLaunch(Now);
            LastSeenHours = Now;
        }
    }

    const double Hours = GetHours();
    const bool bLaunchDay = IsLaunchDay(Hours);
    // Computed from BasePayScale each frame, never from the current value, so the bonus cannot
    // pile up: a base of 1.0 stays at 1.5 through the morning and returns to 1.0 at lift-off.
    if (HaulDestination)
        HaulDestination->PayoutMultiplierScale = BasePayScale * (bLaunchDay ? LaunchDayPayScale : 1.f);

    const int32 Day = int32(std::floor(Hours / 24.0)) + 1;
    // AnnouncedDay limits the message to one per launch day. If the project comes online during
    // the morning, the message follows then.
    if (bLaunchDay && AnnouncedDay != Day)
    {
        AnnouncedDay = Day;
        const int32 Hour = FMath::FloorToInt(LaunchHour);
        // The fraction of the hour becomes minutes: 13.5 is shown as 13:30. Likewise a pay scale
        // of 1.5 is shown as 50% more.
        const int32 Minute = FMath::RoundToInt((LaunchHour - float(Hour)) * 60.f);
        const int32 ExtraPercent = FMath::RoundToInt((LaunchDayPayScale - 1.f) * 100.f);
        PostMessage(FString::Printf(TEXT("Launch day at Doduduzado: lift-off at %02d:%02d. Container hauls to the "
                                         "spaceport pay %d%% more until then."),
                                    Hour, Minute, ExtraPercent));
    }

    const double Scheduled = LastScheduledLaunch(Hours);
    // A launch starts in the frame where the clock passes its time: last seen 60.99, now 61.01,
    // scheduled 61. If the clock skips ahead over several launches, only the latest flies.
    if (!IsLaunchRunning() && bProjectOnline && Scheduled >= 0.0 && Scheduled != LastLaunchHours &&
        Scheduled > LastSeenHours)
        StartLaunch(Scheduled);
    LastSeenHours = Hours;
    // Recorded even if nothing was started, so a launch that came due while the project was
    // offline or another rocket was climbing is not made up later.
    LastLaunchHours = FMath::Max(Scheduled, LastLaunchHours);

    // Only one of the two may move the rocket in a frame; ApplyRestState would pull a climbing
    // rocket back to its resting place.
    if (IsLaunchRunning())
        TickLaunch(DeltaSeconds);
    else
        ApplyRestState(Hours);

    const double HourOfDay = Hours - std::floor(Hours / 24.0) * 24.0;
    // With the defaults the road is wanted closed from 12:30 to 13:00. A lead longer than
    // LaunchHour does not reach into the day before, as bLaunchDay is false until midnight.
    const bool bClosureWanted =
        bLaunchDay && HourOfDay >= LaunchHour - ClosureLeadHours && HourOfDay < LaunchHour && !IsLaunchRunning();
    SetRoadClosed(bClosureWanted);
}

void ASpaceportLaunch::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (HaulDestination)
        HaulDestination->PayoutMultiplierScale = BasePayScale;
    // The exclusion zone is an actor of its own in the world and would outlive this one; the gate
    // is a component and needs no such step.
    if (ClosureTraffic)
    {
        ClosureTraffic->Destroy();
        ClosureTraffic = nullptr;
    }
    Super::EndPlay(EndPlayReason);
}

// Ignores both the schedule and the project's stage. Passing LastLaunchHours back in leaves the
// record as it was, so the next scheduled launch still takes place.
void ASpaceportLaunch::DebugLaunchNow()
{
    if (!bRestPoseCaptured || IsLaunchRunning())
        return;
    RocketActor->SetActorLocationAndRotation(RocketRestLocation, RocketRestRotation);
    StartLaunch(LastLaunchHours);
}

// Setting LaunchElapsed to zero is what makes IsLaunchRunning true; from then on Tick calls
// TickLaunch until it resets the value to -1.
void ASpaceportLaunch::StartLaunch(double LaunchTime)
{
    LaunchElapsed = 0.f;
    EmitAccumulator = 0.f;
    LastLaunchHours = LaunchTime;
    SetRocketShown(true);
    FlameLight->SetVisibility(true);
    PostMessage(TEXT("Lift-off at Doduduzado! Another rocket away from the spaceport."));
}

void ASpaceportLaunch::TickLaunch(float DeltaSeconds)
{
    LaunchElapsed += DeltaSeconds;
    // Negative during ignition, while the rocket stands on the pad with the engine already
    // burning.
    const double Climb = double(LaunchElapsed) - IgnitionSeconds;
    double Height = 0.0;
    if (Climb > 0.0)
    {
        const double Ramp = FMath::Clamp(Climb / FMath::Max(double(AscentSeconds), 1e-3), 0.0, 1.0);
        // The factor grows from 0.5, plain constant acceleration, to 0.75 at the end of the
        // ascent, so the climb gets steadily brisker. With the defaults 45 seconds of climb give
        // 0.75 * 260 * 45 * 45 = 394875 cm, almost 4 km.
        Height = (0.5 + 0.25 * Ramp) * AscentAccelCmS2 * Climb * Climb;
    }
    const FVector RocketLocation(RocketRestLocation.X, RocketRestLocation.Y, RocketRestLocation.Z + Height);
    RocketActor->SetActorLocationAndRotation(RocketLocation, RocketRestRotation);

    // Flame and light build up over the ignition and never start below a fifth of full strength:
    // 0.2 up to 1.2 seconds, 0.5 at 3, full from 6 seconds on.
    const float Intensity = FMath::Clamp(LaunchElapsed / FMath::Max(IgnitionSeconds, 0.1f), 0.2f, 1.f);
    EmitExhaust(DeltaSeconds, RocketLocation, Intensity, Height < NearGroundCm);
    FlameLight->SetWorldLocation(RocketLocation - FVector(0.0, 0.0, 600.0));
    // The sine makes the light flicker between 280000 and 400000 candelas at full intensity, about
    // six times a second.
    FlameLight->SetIntensity((60000.f * FMath::Sin(37.f * LaunchElapsed) + 340000.f) * Intensity);

    // With the defaults the flight ends 51 seconds after ignition. The rocket is hidden here, and
    // from the next tick ApplyRestState decides where it is and whether it shows.
    if (Climb > AscentSeconds)
    {
        LaunchElapsed = -1.f;
        FlameLight->SetIntensity(0.f);
        FlameLight->SetVisibility(false);
        SetRocketShown(false);
    }
}

// Collision follows visibility, so a hidden rocket does not block anything.
void ASpaceportLaunch::SetRocketShown(bool bShown)
{
    RocketActor->SetActorHiddenInGame(!bShown);
    RocketActor->SetActorEnableCollision(bShown);
}

// Moves the crawler along a straight line from its parking spot (0) to the pad (1) and raises it
// on the ramp. The lift depends on the horizontal distance left: none from RampFootCm outwards,
// full PadHeightCm from RampTopCm inwards. With the defaults, 5000 cm left gives 1500 * 600 / 3000
// = 300 cm.
void ASpaceportLaunch::SetCrawlerProgress(float Progress)
{
    const double P = FMath::Clamp(double(Progress), 0.0, 1.0);
    const double FullDistance = HorizontalDistance(RocketRestLocation, CrawlerRestLocation);
    const double Remaining = (1.0 - P) * FullDistance;
    double Lift = 0.0;
    if (Remaining <= RampTopCm)
        Lift = PadHeightCm;
    else if (Remaining < RampFootCm)
        Lift = (RampFootCm - Remaining) * PadHeightCm / FMath::Max(double(RampFootCm - RampTopCm), 1.0);
    const FVector Location(CrawlerRestLocation.X + P * (RocketRestLocation.X - CrawlerRestLocation.X),
                           CrawlerRestLocation.Y + P * (RocketRestLocation.Y - CrawlerRestLocation.Y),
                           CrawlerRestLocation.Z + Lift);
    PlaceAtRest(CrawlerActor, CrawlerPlacement, Location, CrawlerRestRotation);
}

void ASpaceportLaunch::PlaceAtRest(AActor* Actor, FRestPlacement& Placement, const FVector& Location,
                                   const FRotator& Rotation)
{
    // Moved by anything else since (a launch, a test), it is placed again.
    if (Placement.bPlaced && Placement.Location == Location && Placement.Rotation == Rotation &&
        Actor->GetActorTransform().Equals(Placement.Result, 0.0))
        return;
    Actor->SetActorLocationAndRotation(Location, Rotation);
    Placement.Location = Location;
    Placement.Rotation = Rotation;
    // Read back after the move, because the stored transform need not match the requested rotation
    // bit for bit and the check above compares with zero tolerance.
    Placement.Result = Actor->GetActorTransform();
    Placement.bPlaced = true;
}

// Poses rocket and crawler from the hours alone, without memory of earlier frames, so a skipped
// clock or a late start gives the right picture at once. SetCrawlerProgress has to run before
// RideOnCrawler, which reads the crawler's location.
void ASpaceportLaunch::ApplyRestState(double Hours)
{
    const double Last = LastScheduledLaunch(Hours);
    // Before the first launch, or with the project offline, the rocket stands on the pad and the
    // crawler is parked.
    if (!bProjectOnline || Last < 0.0)
    {
        SetRocketShown(true);
        PlaceAtRest(RocketActor, RocketPlacement, RocketRestLocation, RocketRestRotation);
        SetCrawlerProgress(0.f);
        return;
    }

    // Roll-out begins on the day after the launch. For a launch at hour 61 that is (2 + 1) * 24 +
    // 6 = 78; with the defaults the pad is reached at 81 and the crawler is parked again at 84.
    const double SinceRollOut = Hours - ((std::floor(Last / 24.0) + 1.0) * 24.0 + RollOutStartHour);
    const double RollOut = FMath::Max(double(RollOutHours), 1e-3);
    auto RideOnCrawler = [this] {
        const FVector Crawler = CrawlerActor->GetActorLocation();
        PlaceAtRest(RocketActor, RocketPlacement, FVector(Crawler.X, Crawler.Y, Crawler.Z + DeckHeightCm),
                    RocketRestRotation);
    };

    if (SinceRollOut < 0.0)
    {
        SetCrawlerProgress(0.f);
        RideOnCrawler();
        // The new rocket stays hidden on the parked crawler until two hours after lift-off, hour
        // 63 in the example above.
        SetRocketShown(Hours - Last >= NewRocketDelayHours);
    }
    else if (SinceRollOut < RollOut)
    {
        SetCrawlerProgress(float(SinceRollOut / RollOut));
        RideOnCrawler();
        SetRocketShown(true);
    }
    else
    {
        const double Back = SinceRollOut - RollOut;
        SetCrawlerProgress(float(FMath::Max(1.0 - Back / RollOut, 0.0)));
        const double Distance = FMath::Max(HorizontalDistance(RocketRestLocation, CrawlerRestLocation), 1.0);
        // Share of the way back after which the crawler is clear of the rocket; capped at 1 for a
        // short route, where settling waits until the crawler is parked.
        const double K = FMath::Min(ClearanceCm / Distance, 1.0);
        const double PadLevel = PadHeightCm + CrawlerRestLocation.Z + DeckHeightCm;
        // The rocket is held at deck height until the crawler is clear, then sinks or rises to its
        // placed height within a quarter of a game hour. With K = 0.25 and a roll-out of 3 hours
        // that runs from 0.75 to 1.0 hours after arrival.
        const double Settle = Smooth01((Back - K * RollOut) * 4.0);
        const double Z = PadLevel + (RocketRestLocation.Z - PadLevel) * Settle;
        PlaceAtRest(RocketActor, RocketPlacement, FVector(RocketRestLocation.X, RocketRestLocation.Y, Z),
                    RocketRestRotation);
        SetRocketShown(true);
    }
}

// Tick calls this every frame with the wanted state; work is done only on a change. bRoadClosed is
// set last, so an attempt that returns early is repeated.
void ASpaceportLaunch::SetRoadClosed(bool bClosed)
{
    if (IsZeroVector(ClosedRoadStart) || IsZeroVector(ClosedRoadEnd) || bClosed == bRoadClosed)
        return;

    UWorld* World = GetWorld();
    if (bClosed)
    {
        if (!World)
            return;
        // The gate must not appear on top of a pawn or right in front of one, so closing waits
        // until no pawn is within 15 m of it.
        for (TActorIterator<APawn> It(World); It; ++It)
        {
            const USceneComponent* PawnRoot = It->GetRootComponent();
            if (PawnRoot && HorizontalDistance(PawnRoot->GetComponentLocation(), ClosedRoadStart) <= GateClearCm)
                return; // tried again next frame
        }
        ClosureGate->SetVisibility(true);
        ClosureGate->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);

        const FVector Along(ClosedRoadEnd.X - ClosedRoadStart.X, ClosedRoadEnd.Y - ClosedRoadStart.Y, 0.0);
        const FVector Middle = (ClosedRoadStart + ClosedRoadEnd) * 0.5;
        ClosureTraffic = World->SpawnActor<ATrafficExclusionZone>(Middle, Along.Rotation());
        // The box takes half sizes: for a section 10000 cm long it reaches 5000 cm each way from
        // the middle, along the road because the zone is turned the same way.
        if (ClosureTraffic && ClosureTraffic->Box)
            ClosureTraffic->Box->SetBoxExtent(FVector(Along.Size() * 0.5, 1200.0, 1500.0));
        PostMessage(TEXT("Spaceport Road is closed past the pad until the rocket is away."));
    }
    else
    {
        ClosureGate->SetVisibility(false);
        ClosureGate->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        if (ClosureTraffic)
        {
            ClosureTraffic->Destroy();
            ClosureTraffic = nullptr;
        }
        PostMessage(TEXT("Spaceport Road is open again."));
    }
    bRoadClosed = bClosed;
}

void ASpaceportLaunch::EmitExhaust(float DeltaSeconds, const FVector& Location, float Intensity, bool bNearGround)
{
    if (!Smoke || !Flame)
        return;
    // Time short of a full step is carried over: at 60 frames a second a step falls due about
    // every second frame, while a long frame runs several steps in one go.
    EmitAccumulator += DeltaSeconds;
    while (EmitAccumulator >= EmitStepSeconds)
    {
        EmitAccumulator -= EmitStepSeconds;
        for (int32 N = 0; N < 2; ++N)
        {
            FFXParticleSpawn P;
            P.Location = Location + FVector(FMath::FRandRange(-250.f, 250.f), FMath::FRandRange(-250.f, 250.f), -200.0);
            P.Velocity = FVector(FMath::FRandRange(-300.f, 300.f), FMath::FRandRange(-300.f, 300.f),
                                 -2500.0 - 1500.0 * FMath::FRand());
            P.Lifetime = 0.35f + 0.35f * FMath::FRand();
            const double Scale = (5.0 + 3.0 * FMath::FRand()) * Intensity;
            P.StartScale = FVector(Scale, Scale, Scale);
            P.EndScale = P.StartScale * 1.8;
            P.Drag = 2.f;
            P.StartFade = 0.9f;
            P.EndFade = 0.f;
            Flame->SpawnParticle(P);
        }
        if (bNearGround)
        {
            for (int32 N = 0; N < 3; ++N)
            {
                // Near the ground the smoke starts in a ring 3 to 9 m around the pad, not at the
                // rocket, and rushes outwards along the same angle, faster as the engine builds
                // up.
                const double Angle = 2.0 * PI * FMath::FRand();
                const double Radius = 300.0 + 600.0 * FMath::FRand();
                const double Speed = (1500.0 + 1700.0 * FMath::FRand()) * Intensity;
                FFXParticleSpawn P;
                P.Location = FVector(RocketRestLocation.X + std::cos(Angle) * Radius,
                                     RocketRestLocation.Y + std::sin(Angle) * Radius, RocketRestLocation.Z);
                P.Velocity = FVector(std::cos(Angle) * Speed, std::sin(Angle) * Speed, 50.0 + 250.0 * FMath::FRand());
                P.Lifetime = 14.f + 10.f * FMath::FRand();
                const double Scale = 8.0 + 6.0 * FMath::FRand();
                P.StartScale = FVector(Scale, Scale, Scale);
                P.EndScale = P.StartScale * (2.5 + FMath::FRand());
                P.Drag = 0.45f;
                P.Acceleration = FVector(0.0, 0.0, 60.0);
                P.StartFade = 0.75f;
                P.EndFade = 0.f;
                P.FadeInFraction = 0.05f;
                Smoke->SpawnParticle(P);
            }
        }
        else
        {
            FFXParticleSpawn P;
            P.Location = Location + FVector(FMath::FRandRange(-200.f, 200.f), FMath::FRandRange(-200.f, 200.f), -800.0);
            P.Velocity = FVector(FMath::FRandRange(-150.f, 150.f), FMath::FRandRange(-150.f, 150.f),
                                 -200.0 - 400.0 * FMath::FRand());
            P.Lifetime = 10.f + 6.f * FMath::FRand();
            const double Scale = 7.0 + 3.0 * FMath::FRand();
            P.StartScale = FVector(Scale, Scale, Scale);
            P.EndScale = P.StartScale * 3.0;
            P.Drag = 0.6f;
            // Higher up the smoke forms a trail behind the rocket; the sideways acceleration bends
            // it along world X as if by wind.
            P.Acceleration = FVector(120.0, 0.0, 0.0);
            P.StartFade = 0.6f;
            P.EndFade = 0.f;
            Smoke->SpawnParticle(P);
        }
    }
}

// Works without a rocket or crawler too; a missing rocket is reported as hidden. The last launch
// comes from the schedule, so one started by DebugLaunchNow does not show there, and -1.00 means
// none was due yet.
FString ASpaceportLaunch::DescribeState() const
{
    const double Hours = GetHours();
    const int32 Day = int32(std::floor(Hours / 24.0)) + 1;
    FString Rocket = TEXT("hidden");
    if (RocketActor && !RocketActor->IsHidden())
    {
        const FVector L = RocketActor->GetActorLocation();
        Rocket = FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), L.X, L.Y, L.Z);
    }
    return FString::Printf(TEXT("Spaceport launch: project %s %s, hours %.2f (day %d), last launch %.2f, every %d "
                                "days at %.1f h, lift-off %s, rocket %s"),
                           *ProjectId.ToString(), bProjectOnline ? TEXT("online") : TEXT("offline"), Hours, Day,
                           LastScheduledLaunch(Hours), LaunchEveryDays, double(LaunchHour),
                           IsLaunchRunning() ? TEXT("in progress") : TEXT("No"), *Rocket);
}

// Acts on each spaceport in the world; those already launching or lacking a rest pose ignore it.
void ASpaceportLaunch::ConsoleLaunch(UWorld* World)
{
    if (!World)
        return;
    for (TActorIterator<ASpaceportLaunch> It(World); It; ++It)
        It->DebugLaunchNow();
}

void ASpaceportLaunch::ConsoleStatus(UWorld* World)
{
    if (!World)
        return;
    for (TActorIterator<ASpaceportLaunch> It(World); It; ++It)
        UE_LOG(LogKelpmoor, Display, TEXT("%s"), *It->DescribeState());
}
