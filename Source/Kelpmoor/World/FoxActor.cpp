/*
 * Runs a fox built from basic shapes through three states: Approach leads to Knock, and Knock to
 * Flee, while a lost bin skips straight from Approach to Flee. Tick advances the state's clock,
 * lets the current state move the actor and choose a speed, then swings the legs by that speed and
 * puts the fox on the ground. TargetBin has to be set from outside for there to be anything to
 * approach. The end of the run is reported through bFinished; the fox does not remove itself.
 */
#include "Kelpmoor/World/FoxActor.h"

#include <cmath>

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/World/WildlifeSubsystem.h"

KP_BEGIN_CLASS(AFoxActor)
KP_PROPERTY(Root, ReadOnly)
KP_PROPERTY(Body, ReadOnly)
KP_PROPERTY(State, ReadOnly)
KP_PROPERTY(StateSeconds, ReadOnly)
KP_PROPERTY(GaitPhase, ReadOnly)
KP_PROPERTY(FleeDirection, ReadOnly)
KP_PROPERTY(bFinished, ReadOnly)
KP_END_CLASS()

namespace {
const FLinearColor FoxOrange(0.78f, 0.32f, 0.07f, 1.f);
const FLinearColor FoxCream(0.9f, 0.88f, 0.84f, 1.f);
const FLinearColor FoxDark(0.12f, 0.07f, 0.05f, 1.f);
// Speeds are in cm per second; Tick multiplies them by the frame time and also drives the leg
// swing from them.
constexpr float FoxTrotSpeed = 320.f;
constexpr float FoxRunSpeed = 750.f;
} // namespace

AFoxActor::AFoxActor()
{
    PrimaryActorTick.bCanEverTick = true;
    Tags.Add(FName("NoFine"));
    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    SetRootComponent(Root);
    // The figure hangs from a pivot of its own, so Knock can tilt all of it, legs included,
    // without touching the actor's rotation that steers the movement.
    Body = CreateDefaultSubobject<USceneComponent>(FName("BodyPivot"));
    Body->SetupAttachment(Root);

    const TCHAR* Cube = TEXT("/Engine/BasicShapes/Cube.Cube");
    const TCHAR* Cone = TEXT("/Engine/BasicShapes/Cone.Cone");
    const TCHAR* Cylinder = TEXT("/Engine/BasicShapes/Cylinder.Cylinder");
    const TCHAR* Sphere = TEXT("/Engine/BasicShapes/Sphere.Sphere");
    auto Part = [this](USceneComponent* Parent, const TCHAR* Name, const TCHAR* Shape, FVector Location, FVector Scale, FRotator Rotation,
                       const FLinearColor& Color) {
        // Component and colour are stored together here, and the colours are put on in BeginPlay.
        ShapeParts.Add({AddShapePart(this, Parent, Name, Shape, Location, Scale, Rotation), Color});
    };
    const FRotator None = FRotator::ZeroRotator;
    Part(Body, TEXT("Torso"), Cube, FVector(0, 0, 35), FVector(0.55, 0.2, 0.2), None, FoxOrange);
    Part(Body, TEXT("Chest"), Cube, FVector(20, 0, 29), FVector(0.16, 0.16, 0.12), None, FoxCream);
    Part(Body, TEXT("Head"), Cube, FVector(34, 0, 46), FVector(0.17, 0.16, 0.14), None, FoxOrange);
    Part(Body, TEXT("Snout"), Cube, FVector(46, 0, 42), FVector(0.12, 0.07, 0.06), None, FoxOrange);
    Part(Body, TEXT("Nose"), Cube, FVector(52.5, 0, 43), FVector(0.02, 0.03, 0.03), None, FoxDark);
    Part(Body, TEXT("EarL"), Cone, FVector(32, -5, 57), FVector(0.06, 0.05, 0.09), None, FoxDark);
    Part(Body, TEXT("EarR"), Cone, FVector(32, 5, 57), FVector(0.06, 0.05, 0.09), None, FoxDark);
    Part(Body, TEXT("Tail"), Cylinder, FVector(-42, 0, 36), FVector(0.09, 0.09, 0.38), FRotator(62, 0, 0), FoxOrange);
    Part(Body, TEXT("TailTip"), Sphere, FVector(-58, 0, 28), FVector(0.1, 0.1, 0.1), None, FoxCream);
    // Front pair first, then the rear pair, with the negative Y side first in each; the gait in
    // Tick relies on this order to find the diagonals.
    const FVector LegAt[4] = {FVector(18, -7, 28), FVector(18, 7, 28), FVector(-18, -7, 28), FVector(-18, 7, 28)};
    for (int32 I = 0; I < 4; ++I)
    {
        USceneComponent* Pivot = CreateDefaultSubobject<USceneComponent>(FName(*FString::Printf(TEXT("LegPivot%d"), I)));
        Pivot->SetupAttachment(Body);
        Pivot->SetRelativeLocation(LegAt[I]);
        Legs.Add(Pivot);
        const FString LegName = FString::Printf(TEXT("Leg%d"), I);
        // The basic cube has 100 cm edges, so this leg is 28 cm long. Centred 14 cm below its
        // pivot, it swings from its top end, and from a pivot at height 28 its foot reaches down
        // to 0.
        Part(Pivot, *LegName, Cube, FVector(0, 0, -14), FVector(0.05, 0.05, 0.28), None, FoxDark);
    }
}

void AFoxActor::BeginPlay()
{
    Super::BeginPlay();
    ColorShapeParts(ShapeParts);
}

// State changes go through here because the time limits in Tick count from the start of the state;
// setting State alone would carry the old time over.
void AFoxActor::Enter(EFoxState NewState)
{
    State = NewState;
    StateSeconds = 0.f;
}

void AFoxActor::FaceDirection(const FVector& Direction, float DeltaSeconds)
{
    // Taking just the yaw keeps the fox upright even when the direction points up or down. The
    // turn eases in: at 60 frames per second it covers about 13 percent of the remaining angle
    // each frame.
    const FRotator Target(0.0, Direction.Rotation().Yaw, 0.0);
    SetActorRotation(FMath::RInterpTo(GetActorRotation(), Target, DeltaSeconds, 8.0));
}

void AFoxActor::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const float Dt = DeltaSeconds;
    StateSeconds += Dt;
    // The frame's time is already added, so a state's first tick sees T equal to one frame, not 0.
    const float T = StateSeconds;
    float Speed = 0.f;
    switch (State)
    {
    case EFoxState::Approach:
    {
        AWasteBin* Bin = TargetBin.Get();
        if (!Bin)
        {
            // If the bin is gone before the fox gets there, it runs off along FleeDirection, which
            // still has its default of +X because Knock never set it.
            Enter(EFoxState::Flee);
            break;
        }
        const FVector Delta = Bin->GetActorLocation() - GetActorLocation();
        const double D = Delta.Size2D();
        // The fox starts knocking once it is within 70 cm, measured without height, or after 25
        // seconds of trying, so an obstacle or a moving bin can't hold it in this state.
        if (D >= 70.0 && T <= 25.f)
        {
            FaceDirection(FVector(Delta.X, Delta.Y, 0.0) / FMath::Max(D, 1.0), Dt);
            // The step follows the current facing, not the straight line to the bin, so the path
            // bends while the turn catches up. At 60 frames per second a step is about 5.3 cm.
            SetActorLocation(GetActorLocation() + GetActorForwardVector() * double(FoxTrotSpeed * Dt));
            Speed = FoxTrotSpeed;
        }
        else
        {
            Enter(EFoxState::Knock);
        }
        break;
    }
    case EFoxState::Knock:
    {
        // Half a sine wave over the first half second: the tilt is 0 at T = 0, reaches 25 degrees
        // at 0.25, when the bin is pushed, and is back to 0 from 0.5 on.
        Body->SetRelativeRotation(FRotator(25.0 * std::sin(FMath::Clamp(2.f * T, 0.f, 1.f) * UE_PI), 0.0, 0.0));
        if (T >= 0.25f)
            if (AWasteBin* Bin = TargetBin.Get())
            {
                Bin->KnockOver(GetActorForwardVector(), 0.15f);
                if (USoundBase* Yip = LoadObject<USoundBase>(nullptr, TEXT("/Game/SFX/Generated/Fox_Yip.Fox_Yip")))
                    UGameplayStatics::PlaySoundAtLocation(this, Yip, GetActorLocation(), FRotator::ZeroRotator, 0.9f,
                                                          0.95f + WildlifeRand() * 0.15f, 0.f, UWildlifeSubsystem::GetWildlifeAttenuation());
                // Clearing the target makes the push and the yip happen once, although T stays
                // above 0.25 for the following frames.
                TargetBin.Reset();
            }
        if (T > 0.55f)
        {
            // Sets the tilt to exactly zero, since Flee does not touch the body pivot again.
            Body->SetRelativeRotation(FRotator::ZeroRotator);
            // The way out is straight back, turned by up to 50 degrees to either side for a random
            // value from 0 to 1. Facing (1, 0) with a value of 1, the fox leaves along about
            // (-0.64, -0.77); with 0.5 it leaves along (-1, 0).
            const double Turn = FMath::DegreesToRadians(-50.0 + WildlifeRand() * 100.0);
            const FVector Back = -GetActorForwardVector();
            FleeDirection = FVector(Back.X * std::cos(Turn) - Back.Y * std::sin(Turn), Back.X * std::sin(Turn) + Back.Y * std::cos(Turn), 0.0);
            Enter(EFoxState::Flee);
        }
        break;
    }
    case EFoxState::Flee:
        FaceDirection(FleeDirection, Dt);
        SetActorLocation(GetActorLocation() + GetActorForwardVector() * double(FoxRunSpeed * Dt));
        Speed = FoxRunSpeed;
        // After 4 seconds, about 30 metres of running, the flag goes up; the fox keeps running for
        // as long as it is ticked.
        if (T > 4.f) bFinished = true;
        break;
    }

    // The phase grows with distance covered, not with time, so the stride fits the speed: a full
    // leg cycle takes about 180 cm, whether trotting or running.
    GaitPhase += Speed * Dt * 0.035f;
    for (int32 I = 0; I < Legs.Num(); ++I)
    {
        // Legs 0 and 3 are diagonal opposites and swing together, half a cycle away from legs 1
        // and 2, which gives a trot. At zero speed the legs hang straight while the phase is kept.
        const float Offset = (I == 0 || I == 3) ? 0.f : UE_PI;
        Legs[I]->SetRelativeRotation(FRotator(Speed > 0.f ? 32.0 * std::sin(GaitPhase + Offset) : 0.0, 0.0, 0.0));
    }
    // Comes after the state's movement, so the height belongs to the place the fox has just
    // reached.
    SnapToGround();
}

void AFoxActor::SnapToGround()
{
    UWorld* World = GetWorld();
    if (!World) return;
    // The parameters are kept from one look to the next (the game thread's, one trace at a time), so the
    // trace allocates nothing: only the fox and its bin are left out.
    static FCollisionQueryParams Params(FName("FoxGround"), false);
    // The kept parameters still hold the actors of the last trace, so the list is emptied before
    // this fox and its bin go in.
    Params.ClearIgnoredActors();
    Params.AddIgnoredActor(this);
    if (AWasteBin* Bin = TargetBin.Get()) Params.AddIgnoredActor(Bin);
    // The trace runs from 150 cm above to 400 cm below, so the fox can step up onto a kerb as well
    // as down a slope. Without a blocking hit it keeps its height.
    const FVector Here = GetActorLocation();
    FHitResult Hit;
    if (World->LineTraceSingleByChannel(Hit, Here + FVector(0, 0, 150), Here - FVector(0, 0, 400), ECC_Visibility, Params) && Hit.bBlockingHit)
        SetActorLocation(FVector(Here.X, Here.Y, Hit.ImpactPoint.Z));
}
