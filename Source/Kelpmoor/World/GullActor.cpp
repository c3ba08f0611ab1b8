/*
 * Builds a gull from tinted basic shapes hung on a root and two wing pivots, then moves it every
 * tick. InitFlight sets the centre, the orbit and some random offsets. Tick advances AgeSeconds,
 * the clock shared by the wing beat and the sway of the orbit, and then chases a moving point on
 * the circle. Leave switches Tick to a straight climb that skips orbit and calls and ends in
 * Destroy.
 */
#include "Kelpmoor/World/GullActor.h"

#include <cmath>

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/World/WildlifeSubsystem.h"

KP_BEGIN_CLASS(AGullActor)
KP_PROPERTY(Root, ReadOnly)
KP_PROPERTY(LeftWing, ReadOnly)
KP_PROPERTY(RightWing, ReadOnly)
KP_PROPERTY(HomeLocation, ReadOnly)
KP_PROPERTY(OrbitRadiusCm, Editable)
KP_PROPERTY(OrbitHeightCm, Editable)
KP_PROPERTY(OrbitSpeedDeg, Editable)
KP_PROPERTY(OrbitAngleDeg, ReadOnly)
KP_PROPERTY(AgeSeconds, ReadOnly)
KP_PROPERTY(FlapUntilSeconds, ReadOnly)
KP_PROPERTY(NextCallSeconds, ReadOnly)
KP_PROPERTY(Phase, ReadOnly)
KP_PROPERTY(bLeaving, ReadOnly)
KP_PROPERTY(LeaveSeconds, ReadOnly)
KP_PROPERTY(LeaveVelocity, ReadOnly)
KP_END_CLASS()

namespace {
const TCHAR* const GullSphere = TEXT("/Engine/BasicShapes/Sphere.Sphere");
const TCHAR* const GullCone = TEXT("/Engine/BasicShapes/Cone.Cone");
const TCHAR* const GullCube = TEXT("/Engine/BasicShapes/Cube.Cube");
const FLinearColor GullWhite(0.92f, 0.92f, 0.9f, 1.f);
const FLinearColor GullGrey(0.55f, 0.58f, 0.62f, 1.f);
const FLinearColor GullYellow(0.95f, 0.75f, 0.1f, 1.f);
const FLinearColor GullBlack(0.03f, 0.03f, 0.03f, 1.f);
} // namespace

AGullActor::AGullActor()
{
    PrimaryActorTick.bCanEverTick = true;
    Tags.Add(FName("NoFine"));
    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    SetRootComponent(Root);
    // Scales every offset and size below: a wing tip centred 5 + 45 = 50 cm out ends up 67.5 cm
    // from the middle.
    Root->SetRelativeScale3D(FVector(1.35));
    // The pivots sit at the shoulders, so rolling one swings its wing and tip together as a single
    // piece.
    LeftWing = CreateDefaultSubobject<USceneComponent>(FName("LeftWingPivot"));
    LeftWing->SetupAttachment(Root);
    LeftWing->SetRelativeLocation(FVector(1.0, -5.0, 3.0));
    RightWing = CreateDefaultSubobject<USceneComponent>(FName("RightWingPivot"));
    RightWing->SetupAttachment(Root);
    RightWing->SetRelativeLocation(FVector(1.0, 5.0, 3.0));

    auto Part = [this](USceneComponent* Parent, const TCHAR* Name, const TCHAR* Shape, FVector Location, FVector Scale,
                       FRotator Rotation, const FLinearColor& Color) {
        // Only records the colour beside the part; BeginPlay applies the whole list at once.
        ShapeParts.Add({AddShapePart(this, Parent, Name, Shape, Location, Scale, Rotation), Color});
    };
    const FRotator None = FRotator::ZeroRotator;
    Part(Root, TEXT("Body"), GullSphere, FVector(0, 0, 0), FVector(0.34, 0.13, 0.13), None, GullWhite);
    Part(Root, TEXT("Head"), GullSphere, FVector(17, 0, 4), FVector(0.1, 0.1, 0.1), None, GullWhite);
    Part(Root, TEXT("Beak"), GullCone, FVector(23.5, 0, 3), FVector(0.03, 0.03, 0.07), FRotator(-90, 0, 0), GullYellow);
    Part(Root, TEXT("Tail"), GullCube, FVector(-19, 0, 1), FVector(0.1, 0.08, 0.02), None, GullGrey);
    Part(LeftWing, TEXT("LeftWing"), GullCube, FVector(0, -20, 0), FVector(0.15, 0.4, 0.015), None, GullGrey);
    Part(RightWing, TEXT("RightWing"), GullCube, FVector(0, 20, 0), FVector(0.15, 0.4, 0.015), None, GullGrey);
    Part(LeftWing, TEXT("LeftTip"), GullCube, FVector(-2, -45, 0), FVector(0.1, 0.12, 0.016), None, GullBlack);
    Part(RightWing, TEXT("RightTip"), GullCube, FVector(-2, 45, 0), FVector(0.1, 0.12, 0.016), None, GullBlack);
}

void AGullActor::BeginPlay()
{
    Super::BeginPlay();
    ColorShapeParts(ShapeParts);
}

// Does not move the actor, so the first ticks ease it from where it stands towards the orbit. The
// sign of SpeedDeg sets both the turning direction and the bank. The random angle and phase keep
// gulls with equal settings from flying in step.
void AGullActor::InitFlight(const FVector& Home, AActor* Follow, float RadiusCm, float HeightCm, float SpeedDeg)
{
    HomeLocation = Home;
    FollowTarget = Follow;
    OrbitRadiusCm = RadiusCm;
    OrbitHeightCm = HeightCm;
    OrbitSpeedDeg = SpeedDeg;
    OrbitAngleDeg = WildlifeRand() * 360.f;
    Phase = WildlifeRand() * 10.f;
    NextCallSeconds = 3.f + WildlifeRand() * 11.f;
}

void AGullActor::Leave()
{
    // A second call must not restart the timer or change the course.
    if (bLeaving) return;
    bLeaving = true;
    LeaveSeconds = 0.f;
    const FVector Forward = Root ? Root->GetForwardVector() : FVector(1.0, 0.0, 0.0);
    LeaveVelocity = Forward * 900.0 + FVector(0.0, 0.0, 400.0);
}

float AGullActor::GetWingAngle() const
{
    if (bLeaving || FlapUntilSeconds > AgeSeconds) return 35.f * std::sin(11.f * AgeSeconds);
    return 6.f + 3.f * std::sin(1.5f * AgeSeconds);
}

void AGullActor::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const float Dt = DeltaSeconds;
    AgeSeconds += Dt;
    // At least 2.5 s of gliding follow a burst. Scaling the chance by Dt keeps the rate near 0.8
    // starts a second at any frame rate: a 0.02 s tick has a chance of 0.016.
    if (AgeSeconds > FlapUntilSeconds + 2.5f && WildlifeRand() < Dt * 0.8f) FlapUntilSeconds = AgeSeconds + 0.8f + WildlifeRand() * 1.2f;
    const float A = GetWingAngle();
    LeftWing->SetRelativeRotation(FRotator(0.0, 0.0, -A));
    RightWing->SetRelativeRotation(FRotator(0.0, 0.0, A));

    if (bLeaving)
    {
        LeaveSeconds += Dt;
        SetActorLocation(GetActorLocation() + LeaveVelocity * double(Dt));
        if (LeaveSeconds > 5.f) Destroy();
        return;
    }

    // Resolved anew each tick, so the gull returns to HomeLocation once the followed actor is
    // gone.
    const AActor* Target = FollowTarget.Get();
    const FVector Centre = Target ? Target->GetActorLocation() : HomeLocation;
    OrbitAngleDeg += Dt * OrbitSpeedDeg;
    // The radius sways by 12 percent, 1320 to 1680 cm for an orbit of 1500. The height below sways
    // at another rate, so laps differ.
    const double R = OrbitRadiusCm * (1.0 + 0.12 * std::sin(0.7 * AgeSeconds + Phase));
    const double Angle = FMath::DegreesToRadians(double(OrbitAngleDeg));
    const FVector Goal(Centre.X + std::cos(Angle) * R, Centre.Y + std::sin(Angle) * R,
                       Centre.Z + OrbitHeightCm + 150.0 * std::sin(0.9 * AgeSeconds + Phase));
    const FVector Old = GetActorLocation();
    // Covers a share of the gap, 5 percent in a 0.02 s tick, so the gull trails its goal and the
    // heading comes from the step really flown.
    const FVector New = FMath::VInterpTo(Old, Goal, Dt, 2.5);
    SetActorLocation(New);
    const FVector Step = New - Old;
    // A step of 1 cm or less gives no dependable direction, so the old rotation stays.
    if (Step.Size() > 1.0)
    {
        const FRotator Heading = Step.Rotation();
        const double Roll = OrbitSpeedDeg > 0.f ? 22.0 : (OrbitSpeedDeg < 0.f ? -22.0 : 0.0);
        SetActorRotation(FRotator(FMath::Clamp(Heading.Pitch, -20.0, 20.0), Heading.Yaw, Roll));
    }

    NextCallSeconds -= Dt;
    if (NextCallSeconds <= 0.f)
    {
        // Set before the load, so a sound that fails to load is not tried again on the next tick.
        NextCallSeconds = 7.f + WildlifeRand() * 11.f;
        static const TCHAR* const Calls[] = {TEXT("/Game/SFX/Seagulls/Seagulls_1.Seagulls_1"), TEXT("/Game/SFX/Seagulls/Seagulls_2.Seagulls_2"),
                                             TEXT("/Game/SFX/Seagulls/Seagulls_3.Seagulls_3")};
        if (USoundBase* Call = LoadObject<USoundBase>(nullptr, Calls[FMath::RandRange(0, 2)]))
        {
            UGameplayStatics::PlaySoundAtLocation(this, Call, GetActorLocation(), FRotator::ZeroRotator, 0.8f, 0.9f + WildlifeRand() * 0.22f, 0.f,
                                                  UWildlifeSubsystem::GetWildlifeAttenuation());
            // Long recordings stretch the wait: a 20 s call gives at least 20 * 0.85 + 2 = 19 s.
            NextCallSeconds = FMath::Max(NextCallSeconds, Call->GetDuration() * 0.85f + 2.f + WildlifeRand() * 4.f);
        }
    }
}
