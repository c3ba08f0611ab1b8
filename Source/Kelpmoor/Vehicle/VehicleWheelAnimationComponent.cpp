/*
 * Rolls and steers the visible wheels of a vehicle. BuildWheelList collects the tagged wheels at
 * BeginPlay, with their radius and resting rotation, and picks the front pair to steer. Each tick
 * takes speed and steering either from the movement component or from values given to
 * SetExternalMotion, advances the stored spin and steer angles, and writes both on top of the
 * resting rotation.
 */
#include "Kelpmoor/Vehicle/VehicleWheelAnimationComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"

#include <cmath>

KP_BEGIN_CLASS(UVehicleWheelAnimationComponent)
KP_PROPERTY(MaxVisualSteerAngleDegrees, Editable)
KP_PROPERTY(SteeringInterpSpeed, Editable)
KP_PROPERTY(bUseAckermannSteering, Editable)
KP_PROPERTY(bInvertRollDirection, Editable)
KP_PROPERTY(WheelRadiusOverride, Editable)
KP_END_CLASS()

namespace
{
// Walks the attachment tree depth first and does not descend below a tagged component, so a tagged
// part nested inside a wheel is not listed as a second wheel.
void WheelAnimationGather(USceneComponent* Parent, TArray<USceneComponent*>& Out)
{
    for (USceneComponent* Child : Parent->GetAttachChildren())
    {
        if (!Child) continue;
        if (Child->ComponentHasTag(FName("Wheel"))) Out.Add(Child);
        else WheelAnimationGather(Child, Out);
    }
}

const UStaticMeshComponent* WheelAnimationMesh(const USceneComponent* Wheel)
{
    if (const auto* Mesh = Cast<UStaticMeshComponent>(Wheel)) return Mesh;
    for (const USceneComponent* Child : Wheel->GetAttachChildren())
        if (Child)
            if (const UStaticMeshComponent* Found = WheelAnimationMesh(Child)) return Found;
    return nullptr;
}
} // namespace

UVehicleWheelAnimationComponent::UVehicleWheelAnimationComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

// Has to run before BeginPlay, because the wheel list is built there and stays empty without a
// chassis mesh.
void UVehicleWheelAnimationComponent::Initialize(USceneComponent* InChassisMesh, USorvoVanMovementComponent* InMovement)
{
    ChassisMesh = InChassisMesh;
    VanMovement = InMovement;
}

// From the first call on, the tick uses these values in place of the movement component, so a
// vehicle without one can still animate.
void UVehicleWheelAnimationComponent::SetExternalMotion(float Speed, float Steering)
{
    ExternalSpeed = Speed;
    ExternalSteering = FMath::Clamp(Steering, -1.f, 1.f);
    bExternalMotion = true;
}

void UVehicleWheelAnimationComponent::BeginPlay()
{
    Super::BeginPlay();
    BuildWheelList();
}

void UVehicleWheelAnimationComponent::BuildWheelList()
{
    Wheels.Empty();
    TrackWidth = 0.f;
    WheelBase = 0.f;
    if (!ChassisMesh) return;
    TArray<USceneComponent*> Found;
    WheelAnimationGather(ChassisMesh, Found);
    for (USceneComponent* Root : Found)
    {
        FVanWheelInstance Wheel;
        Wheel.Root = Root;
        // Spin and steer are added to this rotation every tick, so it must be read while the wheel
        // is still at rest.
        Wheel.BaseRotation = Root->GetRelativeRotation();
        float Radius = 30.f;
        if (WheelRadiusOverride > 0.f)
        {
            Radius = WheelRadiusOverride;
        }
        else if (const UStaticMeshComponent* Mesh = WheelAnimationMesh(Root); Mesh && Mesh->GetStaticMesh())
        {
            // The extents are half sizes, so the mean of X and Z is the radius in the rolling
            // plane; the width along Y is left out. Extents of 34 and 36 give 35.
            const FVector E = Mesh->GetStaticMesh()->GetBounds().GetExtent() * Mesh->GetComponentScale().GetAbs();
            Radius = FMath::Max(float(E.X + E.Z) / 2.f, 1.f);
        }
        Wheel.Radius = Radius;
        Wheels.Add(Wheel);
    }

    int32 Left = INDEX_NONE;
    int32 Right = INDEX_NONE;
    for (int32 Index = 0; Index < Wheels.Num(); ++Index)
    {
        const FVector Location = Wheels[Index].Root->GetRelativeLocation();
        // Picks the foremost wheel on each side, with negative Y as left. On equal X the first one
        // found stays, and a wheel exactly on the centre line is never picked.
        if (Location.Y < 0.0 && (Left == INDEX_NONE || Location.X > Wheels[Left].Root->GetRelativeLocation().X)) Left = Index;
        if (Location.Y > 0.0 && (Right == INDEX_NONE || Location.X > Wheels[Right].Root->GetRelativeLocation().X)) Right = Index;
    }
    // Without a wheel on both sides nothing steers, and the track width and wheel base stay zero.
    if (Left == INDEX_NONE || Right == INDEX_NONE) return;
    Wheels[Left].bSteers = true;
    Wheels[Right].bSteers = true;
    const FVector L = Wheels[Left].Root->GetRelativeLocation();
    const FVector R = Wheels[Right].Root->GetRelativeLocation();
    TrackWidth = float(FMath::Abs(R.Y - L.Y));
    double OtherX = 0.0;
    int32 Others = 0;
    for (const FVanWheelInstance& Wheel : Wheels)
    {
        if (Wheel.bSteers) continue;
        OtherX += Wheel.Root->GetRelativeLocation().X;
        ++Others;
    }
    // Distance from the front pair's middle to the mean X of all other wheels: a front at 150 and
    // others at -120 and -180 give 300. Zero, when there are no others, turns Ackermann steering
    // off.
    WheelBase = Others > 0 ? float(FMath::Abs((L.X + R.X) / 2.0 - OtherX / Others)) : 0.f;
}

// W / H is the turning radius at the centre line; the inner wheel runs half a track closer to the
// turning centre and the outer one half a track further out. With a wheel base of 300, a track of
// 160 and 30 degrees, the radius is about 520, giving roughly 34.3 inner and 26.6 outer before the
// clamp. The angle must not be zero, since H is a divisor.
void UVehicleWheelAnimationComponent::ComputeAckermann(float BaseAngleDegrees, float& OutInner, float& OutOuter) const
{
    const float H = std::tan(FMath::DegreesToRadians(FMath::Abs(BaseAngleDegrees)));
    const float W = WheelBase;
    const float T = TrackWidth;
    // In a very tight turn the centre would fall inside the inner wheel; the floor keeps the
    // divisor positive, so the angle nears 90 and is then clamped to the maximum.
    const float Inner = FMath::RadiansToDegrees(std::atan(W / FMath::Max(W / H - T / 2.f, 0.0001f)));
    const float Outer = FMath::RadiansToDegrees(std::atan(W / (W / H + T / 2.f)));
    const float Sign = BaseAngleDegrees < 0.f ? -1.f : 1.f;
    OutInner = Sign * FMath::Clamp(Inner, 0.f, MaxVisualSteerAngleDegrees);
    OutOuter = Sign * FMath::Clamp(Outer, 0.f, MaxVisualSteerAngleDegrees);
}

void UVehicleWheelAnimationComponent::UpdateSteerAngles(float DeltaTime, float Input)
{
    const float Base = MaxVisualSteerAngleDegrees * Input;
    // Any missing dimension or a centred wheel falls back to the same plain angle for both wheels,
    // which also keeps zero out of ComputeAckermann's divisions.
    const bool bAckermann = bUseAckermannSteering && WheelBase > 0.0001f && TrackWidth > 0.0001f && FMath::Abs(Base) > 1e-8f;
    float Inner = Base;
    float Outer = Base;
    if (bAckermann) ComputeAckermann(Base, Inner, Outer);
    for (FVanWheelInstance& Wheel : Wheels)
    {
        if (!Wheel.bSteers || !Wheel.Root)
        {
            Wheel.SteerDegrees = 0.f;
            continue;
        }
        float Aim = Base;
        if (bAckermann)
        {
            const bool bLeft = Wheel.Root->GetRelativeLocation().Y < 0.0;
            // Turning right (positive), the left wheel runs on the outside.
            Aim = Base > 0.f ? (bLeft ? Outer : Inner) : (bLeft ? Inner : Outer);
        }
        Wheel.SteerDegrees = FMath::FInterpTo(Wheel.SteerDegrees, Aim, DeltaTime, SteeringInterpSpeed);
    }
}

void UVehicleWheelAnimationComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    if (Wheels.IsEmpty()) return;
    if (!bExternalMotion && !VanMovement) return;
    const float Speed = bExternalMotion ? ExternalSpeed : VanMovement->GetForwardSpeed();
    for (FVanWheelInstance& Wheel : Wheels)
    {
        if (Wheel.Radius <= 0.0001f) continue;
        // Distance over radius is the roll in radians, then converted to degrees: 1000 cm/s for
        // 0.016 s on a radius of 35 turns the wheel about 26.2 degrees.
        float Delta = Speed * DeltaTime / Wheel.Radius * 57.295776f;
        if (bInvertRollDirection) Delta = -Delta;
        float Spin = std::fmod(Wheel.SpinDegrees + Delta, 360.f);
        // fmod keeps the sign, so reversing can give a negative remainder; -10 becomes 350 and the
        // spin stays within one turn.
        if (Spin < 0.f) Spin += 360.f;
        Wheel.SpinDegrees = Spin;
    }
    UpdateSteerAngles(DeltaTime, bExternalMotion ? ExternalSteering : VanMovement->GetSmoothedSteering());
    for (FVanWheelInstance& Wheel : Wheels)
    {
        if (!Wheel.Root) continue;
        const FRotator Rotation(Wheel.BaseRotation.Pitch + Wheel.SpinDegrees, Wheel.BaseRotation.Yaw + Wheel.SteerDegrees,
                                Wheel.BaseRotation.Roll);
        // Skips the transform update when nothing visibly changed, as on a parked vehicle.
        if (!Wheel.Root->GetRelativeRotation().Equals(Rotation, 1e-4)) Wheel.Root->SetRelativeRotation(Rotation);
    }
}
