/*
 * Flies one aircraft along a straight path and runs its rotors, strobe and engine sound. The
 * constructor builds an empty set of components, Launch dresses them from an aircraft type and
 * fixes the path, and Tick then moves the actor by the distance flown until the path is used up
 * and it destroys itself. Launch has to come before the first Tick, because a path length still at
 * zero counts as a finished flight. Age drives the bob, the roll and the strobe, so all three
 * follow the same clock.
 */
#include "Kelpmoor/World/SkyAircraft.h"

#include <cstring>

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Audio/SoundClass.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/GameAudioSettings.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorNames.h"

KP_IMPLEMENT_CLASS(ASkyAircraft)

namespace {
const TCHAR* StrobeMeshPath = TEXT("/Engine/BasicShapes/Sphere.Sphere");
const TCHAR* StrobeMaterialPath = TEXT("/Game/Materials/Sky/M_MoonDisc.M_MoonDisc");
constexpr float StrobePeriodSeconds = 1.3f;

// Creates default subobjects, so it may be called only from the constructor. The parts have no
// collision or shadow and are exempted from distance culling by both tag and flag, since they are
// meant to be seen from far away.
UStaticMeshComponent* MakeSkyMesh(ASkyAircraft* Owner, const TCHAR* Name, USceneComponent* Parent)
{
    UStaticMeshComponent* Mesh = Owner->CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    Mesh->SetupAttachment(Parent);
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Mesh->ComponentTags.AddUnique(FKelpmoorNames::NeverDistanceCull);
    Mesh->bNeverDistanceCull = true;
    Mesh->SetCastShadow(false);
    return Mesh;
}

// Puts the part's mesh on and places it at the body's socket (the body's origin without one).
void SetPart(UStaticMeshComponent* Part, const UStaticMeshComponent* Body, UStaticMesh* Mesh, FName Socket)
{
    Part->SetStaticMesh(Mesh);
    FTransform SocketTransform;
    // The socket is looked up on the body, so the body's mesh must be set before this runs.
    if (Mesh && Body->GetSocketLocalTransform(Socket, SocketTransform))
        Part->SetRelativeLocationAndRotation(SocketTransform.GetLocation(), SocketTransform.Rotator());
    else
        Part->SetRelativeLocationAndRotation(FVector(0.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0));
}
} // namespace

ASkyAircraft::ASkyAircraft()
{
    PrimaryActorTick.bCanEverTick = true;
    Tags.AddUnique(FName(TEXT("NoFine")));

    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
    Body = MakeSkyMesh(this, TEXT("Body"), Root);
    Rotor = MakeSkyMesh(this, TEXT("Rotor"), Body);
    TailRotor = MakeSkyMesh(this, TEXT("TailRotor"), Body);
    Strobe = MakeSkyMesh(this, TEXT("Strobe"), Root);
    Strobe->SetStaticMesh(Cast<UStaticMesh>(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, StrobeMeshPath)));
    Strobe->SetVisibility(false);

    EngineAudio = CreateDefaultSubobject<UAudioComponent>(FName(TEXT("EngineAudio")));
    EngineAudio->SetupAttachment(Root);
    // There is no sound to play until Launch has chosen one.
    EngineAudio->SetAutoActivate(false);
}

// Expects a freshly spawned actor: DistanceFlown and Age are not reset here, so a second call
// would continue from the old progress.
void ASkyAircraft::Launch(const FSkyAircraftType& Type, const FVector& InStart, const FVector& End, float InSpeed)
{
    TypeName = Type.Name;
    Start = InStart;
    const FVector Path = End - InStart;
    PathLength = float(Path.Size());
    // A path of zero length gets the X axis as its direction instead of a division by zero; the
    // first Tick then ends the flight.
    Direction = PathLength > 0.f ? Path / double(PathLength) : FVector(1.0, 0.0, 0.0);
    Speed = InSpeed;
    NoseDownDegrees = Type.NoseDownDegrees;
    // The quaternion built from this axis in TurnAbout needs a unit vector, hence the normalizing
    // and the fallback for a near-zero axis.
    RotorAxis = Type.RotorAxis.IsNearlyZero() ? FVector(1.0, 0.0, 0.0) : Type.RotorAxis.GetSafeNormal();
    RotorSpeed = Type.RotorDegreesPerSecond;
    // A random phase keeps aircraft that are in the air together from bobbing and rolling in step.
    Phase = FMath::FRand() * 2.f * float(UE_PI);

    UStaticMesh* BodyMesh = nullptr;
    if (Type.BodyMeshes.Num() > 0)
        BodyMesh = Type.BodyMeshes[FMath::RandRange(0, Type.BodyMeshes.Num() - 1)].LoadSynchronous();
    Body->SetStaticMesh(BodyMesh);
    // Scaling the root also scales the body, the rotors and their socket offsets. The strobe
    // escapes this because UpdateStrobe sets its world scale.
    Root->SetRelativeScale3D(FVector(Type.Scale, Type.Scale, Type.Scale));

    SetPart(Rotor, Body, Type.RotorMesh.IsNull() ? nullptr : Type.RotorMesh.LoadSynchronous(), FName(TEXT("Rotor")));
    SetPart(TailRotor, Body, Type.TailRotorMesh.IsNull() ? nullptr : Type.TailRotorMesh.LoadSynchronous(),
            FName(TEXT("TailRotor")));

    if (UMaterialInterface* StrobeMaterial =
            Cast<UMaterialInterface>(StaticLoadObject(UMaterialInterface::StaticClass(), nullptr, StrobeMaterialPath)))
    {
        StrobeMID = UMaterialInstanceDynamic::Create(StrobeMaterial, Strobe);
        if (StrobeMID)
        {
            StrobeMID->SetVectorParameterValue(FName(TEXT("Color")), FLinearColor(1.f, 1.f, 1.f, 1.f));
            Strobe->SetMaterial(0, StrobeMID);
        }
    }

    if (Type.Sounds.Num() > 0)
    {
        USoundBase* Sound = Type.Sounds[FMath::RandRange(0, Type.Sounds.Num() - 1)].LoadSynchronous();
        if (Sound)
        {
            EngineAudio->SetSound(Sound);
            EngineAudio->SetVolumeMultiplier(Type.SoundVolume);
            const TSoftObjectPtr<USoundClass>& AircraftClass = GetDefault<UGameAudioSettings>()->AircraftClass;
            if (USoundClass* Class = AircraftClass.IsNull() ? nullptr : AircraftClass.LoadSynchronous())
                EngineAudio->SoundClassOverride = Class;
            EngineAudio->bOverrideAttenuation = true;
            EngineAudio->AttenuationOverrides.AttenuationShape = EAttenuationShape::Sphere;
            // Full volume reaches out to 8% of the falloff distance: a falloff of 100000 cm gives
            // an inner radius of 8000 cm.
            EngineAudio->AttenuationOverrides.SetInnerRadius(0.08f * Type.SoundFalloffCm);
            EngineAudio->AttenuationOverrides.FalloffDistance = Type.SoundFalloffCm;
            // Starts up to 2 seconds into the sound, so two aircraft sharing one do not play it in
            // unison.
            EngineAudio->Play(FMath::FRand() * 2.f);
        }
    }

    // A positive nose-down angle is a negative pitch.
    SetActorLocationAndRotation(Start, FRotator(-NoseDownDegrees, Direction.Rotation().Yaw, 0.0));
}

void ASkyAircraft::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    DistanceFlown += Speed * DeltaSeconds;
    if (DistanceFlown >= PathLength)
    {
        Destroy();
        return;
    }

    Age += DeltaSeconds;
    // The bob reaches 250 cm either way about every 27 s and the roll 2.5 degrees about every 17
    // s. Both are computed from Age and not accumulated, so they never push the aircraft off its
    // line.
    const FVector Bob(0.0, 0.0, 250.0 * FMath::Sin(0.23 * Age + Phase));
    const double Roll = 2.5 * FMath::Sin(0.37 * Age + Phase);
    // The same bits, not merely equal values: 0 and -0 give headings half a turn apart.
    if (!bHeadingKnown || std::memcmp(&Direction, &HeadingOf, sizeof(FVector)) != 0)
    {
        bHeadingKnown = true;
        HeadingOf = Direction;
        HeadingYaw = Direction.Rotation().Yaw;
    }
    SetActorLocationAndRotation(Start + Direction * double(DistanceFlown) + Bob, FRotator(-NoseDownDegrees, HeadingYaw, Roll));

    if (Rotor->GetStaticMesh())
        RotorTurn.TurnAbout(Rotor, RotorAxis, double(RotorSpeed) * DeltaSeconds);
    // The tail rotor turns about its own Y axis at 2.3 times the main rotor's speed, whatever axis
    // the type gives the main rotor.
    if (TailRotor->GetStaticMesh())
        TailRotorTurn.TurnAbout(TailRotor, FVector(0.0, 1.0, 0.0), 2.3 * double(RotorSpeed) * DeltaSeconds);

    UpdateStrobe();
}

void ASkyAircraft::FRotorTurn::TurnAbout(UStaticMeshComponent* Part, const FVector& Axis, double Degrees)
{
    if (!bKnown || std::memcmp(&Axis, &TurnAxis, sizeof(FVector)) != 0 || std::memcmp(&Degrees, &TurnDegrees, sizeof(double)) != 0)
    {
        bKnown = true;
        TurnAxis = Axis;
        TurnDegrees = Degrees;
        Delta = FQuat(Axis, FMath::DegreesToRadians(Degrees));
    }
    // Multiplying on the right turns the part in its own space, so the orientation taken from the
    // socket is kept as the base of the spin.
    Part->SetRelativeRotation(Part->GetRelativeRotation().Quaternion() * Delta);
}

bool ASkyAircraft::IsStrobeLitAt(float InAge)
{
    const float StrobePhase = FMath::Fmod(InAge, StrobePeriodSeconds);
    // Lit from 0 to 0.07 s and again from 0.18 to 0.25 s of each period. An age of 1.5 s falls at
    // 0.2 s and is lit; 1.4 s falls at 0.1 s and is dark.
    return StrobePhase < 0.07f || (StrobePhase > 0.18f && StrobePhase < 0.25f);
}

void ASkyAircraft::UpdateStrobe()
{
    const bool bLit = IsStrobeLitAt(Age);
    Strobe->SetVisibility(bLit);
    if (!bLit)
        return;

    // The flash is faint by day and bright once the sun is well down.
    float DarkWeight = 0.f;
    if (const UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
    {
        const double Hour = FMath::Fmod(Areas->GetGameHours(), 24.0);
        // Treats the sun as moving 15 degrees an hour with the horizon at 6:00 and 18:00: 18:00
        // gives 0, 19:00 gives 15 and midnight 90. The smooth step therefore starts at about 17:40
        // and is full at about 19:20, and mirrors this in the morning. Without the area subsystem
        // the weight stays at its daytime 0.
        const double SunDepth = FMath::Abs(Hour - 12.0) * 15.0 - 90.0;
        DarkWeight = float(FMath::SmoothStep(-5.0, 20.0, SunDepth));
    }
    static const FName Brightness(TEXT("Brightness"));
    if (StrobeMID)
        StrobeMID->SetScalarParameterValue(Brightness, 0.6f + 11.4f * DarkWeight);

    // Growing with distance keeps the flash about the same size on screen. At 1000000 cm the scale
    // is about 27.9; below roughly 14300 cm, or without a camera, the floor of 20 holds it at 0.4.
    const float Scale = FMath::Max(GetDistanceToCamera() * 0.0013962643f, 20.f) * 0.02f;
    Strobe->SetWorldScale3D(FVector(Scale, Scale, Scale));
}

float ASkyAircraft::GetDistanceToCamera() const
{
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    return Camera ? float(FVector::Dist(GetActorLocation(), Camera->GetCameraLocation())) : 0.f;
}
