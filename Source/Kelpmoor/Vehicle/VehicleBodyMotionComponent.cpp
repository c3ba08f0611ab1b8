/*
 * Makes the vehicle body lean, pitch and sink visually without touching its physics. BeginPlay
 * builds a collision-free copy of the chassis mesh, hides the original and moves cosmetic children
 * onto the copy. Each tick then turns chassis velocity into smoothed accelerations, those into
 * target angles, and drives the copy towards them with a damped spring. Initialize has to supply
 * the chassis before BeginPlay, which otherwise turns ticking off.
 */
#include "Kelpmoor/Vehicle/VehicleBodyMotionComponent.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Physics/ShapeComponent.h"
#include "Engine/Render/CameraComponent.h"
#include "Engine/Render/SpringArmComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"

#include <cmath>

KP_BEGIN_CLASS(UVehicleBodyMotionComponent)
KP_PROPERTY(bEnableBodyMotion, Editable)
KP_PROPERTY(SquashAtFullLoadCm, Editable)
KP_PROPERTY(MaxSquashCm, Editable)
KP_PROPERTY(SquashResponseSpeed, Editable)
KP_PROPERTY(RollDegreesPerG, Editable)
KP_PROPERTY(LoadedRollMultiplier, Editable)
KP_PROPERTY(MaxRollDegrees, Editable)
KP_PROPERTY(PitchDegreesPerG, Editable)
KP_PROPERTY(LoadedPitchMultiplier, Editable)
KP_PROPERTY(MaxPitchDegrees, Editable)
KP_PROPERTY(BodyResponseFrequency, Editable)
KP_PROPERTY(BodyDampingRatio, Editable)
KP_PROPERTY(AccelerationSmoothingSpeed, Editable)
KP_PROPERTY(MaxAccelerationG, Editable)
KP_PROPERTY(PivotHeightOffsetCm, Editable)
KP_END_CLASS()

namespace
{
// Snaps to the target once the gap is under 0.0001 (its square under 1e-8), so the approach ends
// instead of creeping on forever.
float BodyMotionApproach(float Current, float Target, float Fraction)
{
    const float Gap = Target - Current;
    return Gap * Gap < 1e-8f ? Target : Current + Gap * Fraction;
}
} // namespace

UVehicleBodyMotionComponent::UVehicleBodyMotionComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    // Running after physics lets the tick read the velocities that this frame's simulation
    // produced.
    PrimaryComponentTick.TickGroup = TG_PostPhysics;
}

void UVehicleBodyMotionComponent::Initialize(UStaticMeshComponent* InChassisMesh, USorvoVanMovementComponent* InMovement,
                                             UVehicleSuspensionComponent* InSuspension)
{
    ChassisMesh = InChassisMesh;
    VanMovement = InMovement;
    Suspension = InSuspension;
}

float UVehicleBodyMotionComponent::GetLoadFraction() const
{
    return VanMovement ? VanMovement->GetPayloadFraction() : 0.f;
}

void UVehicleBodyMotionComponent::BeginPlay()
{
    Super::BeginPlay();
    if (bEnableBodyMotion && ChassisMesh && ChassisMesh->GetStaticMesh()) SetupBodyVisual();
    else SetComponentTickEnabled(false);
}

// Searches the whole subtree, because moving a child takes its descendants along: one wheel or
// colliding part at any depth keeps the entire branch on the chassis.
bool UVehicleBodyMotionComponent::HasWheelOrCollision(const USceneComponent* Component)
{
    if (!Component) return false;
    if (Component->ComponentHasTag(FName("Wheel"))) return true;
    if (const auto* Primitive = Cast<UPrimitiveComponent>(Component); Primitive && Primitive->IsCollisionEnabled()) return true;
    for (const USceneComponent* Child : Component->GetAttachChildren())
        if (HasWheelOrCollision(Child)) return true;
    return false;
}

void UVehicleBodyMotionComponent::SetupBodyVisual()
{
    AActor* Owner = GetOwner();
    UStaticMeshComponent* Body = ChassisMesh;
    if (!Owner || !Body) return;
    BodyVisual = NewObject<UStaticMeshComponent>(Owner, FName("BodyVisual"));
    Owner->AddOwnedComponent(BodyVisual);
    BodyVisual->SetStaticMesh(Body->GetStaticMesh());
    BodyVisual->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    BodyVisual->SetGenerateOverlapEvents(false);
    BodyVisual->bCanEverAffectNavigation = false;
    BodyVisual->CastShadow = Body->CastShadow;
    BodyVisual->bRenderCustomDepth = Body->bRenderCustomDepth;
    BodyVisual->CustomDepthStencilValue = Body->CustomDepthStencilValue;
    BodyVisual->LDMaxDrawDistance = Body->LDMaxDrawDistance;
    BodyVisual->ComponentTags.Add(FName("VehicleBodyVisual"));
    BodyVisual->SetupAttachment(Body);
    BodyVisual->RegisterComponent();
    SyncBodyVisualMaterials();
    // The second argument stops the hiding from spreading to children, which would also make the
    // copy attached above disappear.
    Body->SetVisibility(false, false);

    // Works on a copy of the list, since reattaching a child removes it from the chassis's own
    // list during the loop.
    const TArray<USceneComponent*> Children = Body->GetAttachChildren();
    for (USceneComponent* Child : Children)
    {
        if (!Child || Child == BodyVisual || Child->ComponentHasTag(FName("NoBodyMotion"))) continue;
        if (Child->GetName().Contains(TEXT("Wheel"), ESearchCase::IgnoreCase)) continue;
        // Camera, sound and shape components stay on the chassis so that they don't sway with the
        // visual body.
        if (Child->IsA<USpringArmComponent>() || Child->IsA<UCameraComponent>() || Child->IsA<UAudioComponent>() ||
            Child->IsA<UShapeComponent>())
            continue;
        if (HasWheelOrCollision(Child)) continue;
        // Read before reattaching, which replaces the socket. The copy uses the same mesh and sits
        // at the chassis origin, so the same socket and relative transform keep the child in
        // place.
        const FName Socket = Child->GetAttachSocketName();
        Child->AttachToComponent(BodyVisual, FAttachmentTransformRules::KeepRelativeTransform, Socket);
    }
}

// Also runs each tick, so a material swapped on the hidden chassis shows up on the visible copy.
// Only slots that differ are written.
void UVehicleBodyMotionComponent::SyncBodyVisualMaterials()
{
    if (!BodyVisual || !ChassisMesh) return;
    const int32 Count = ChassisMesh->GetNumMaterials();
    for (int32 Slot = 0; Slot < Count; ++Slot)
    {
        UMaterialInterface* Material = ChassisMesh->GetMaterial(Slot);
        if (BodyVisual->GetMaterial(Slot) != Material) BodyVisual->SetMaterial(Slot, Material);
    }
}

// Accelerations are in cm/s², and dividing by 980 turns them into g. With a loaded roll multiplier
// of 1.5, a payload share of 0.5 and 4 degrees per g, 490 cm/s² sideways gives -(1.25 * 0.5 * 4) =
// -2.5 degrees, before the limit.
void UVehicleBodyMotionComponent::ComputeTargets(float SidewaysAccel, float ForwardAccel, float PayloadShare, float& OutRoll,
                                                 float& OutPitch) const
{
    OutRoll = FMath::Clamp(-(1.f + (LoadedRollMultiplier - 1.f) * PayloadShare) * SidewaysAccel / 980.f * RollDegreesPerG,
                           -MaxRollDegrees, MaxRollDegrees);
    OutPitch = FMath::Clamp((1.f + (LoadedPitchMultiplier - 1.f) * PayloadShare) * ForwardAccel / 980.f * PitchDegreesPerG,
                            -MaxPitchDegrees, MaxPitchDegrees);
}

void UVehicleBodyMotionComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    UStaticMeshComponent* Body = ChassisMesh;
    if (!BodyVisual || !Body || DeltaTime <= 0.0001f) return;
    // Squash and pivot height are in world centimetres, but the copy's offset is in scaled chassis
    // space: at scale 2, a 4 cm squash becomes 2 local units. The floor prevents division by zero.
    const double ScaleZ = FMath::Max(FMath::Abs(Body->GetComponentScale().Z), 0.0001);

    // 1. The pivot, once.
    if (Pivot.IsZero())
    {
        if (Suspension && !Suspension->Wheels.IsEmpty())
        {
            FVector Sum = FVector::ZeroVector;
            for (const FVanSuspensionWheel& Wheel : Suspension->Wheels) Sum += Wheel.LocalPosition;
            Pivot = Sum / double(Suspension->Wheels.Num());
        }
        else if (const UStaticMesh* Mesh = Body->GetStaticMesh())
        {
            const FBox Bounds = Mesh->GetBounds();
            Pivot = FVector(Bounds.GetCenter().X, Bounds.GetCenter().Y, Bounds.Min.Z);
        }
        Pivot.Z += PivotHeightOffsetCm / ScaleZ;
    }

    SyncBodyVisualMaterials();
    const float Load = GetLoadFraction();
    // Lean uses the load capped at 1, while squash below takes the uncapped load and is bounded by
    // MaxSquashCm instead.
    const float Payload = FMath::Min(Load, 1.f);

    FVector LinearVelocity = FVector::ZeroVector;
    FVector AngularDeg = FVector::ZeroVector;
    if (Body->IsSimulatingPhysics())
    {
        LinearVelocity = Body->GetPhysicsLinearVelocity();
        AngularDeg = Body->GetPhysicsAngularVelocityInDegrees();
    }
    const FVector Forward = Body->GetForwardVector();
    const FVector Up = Body->GetUpVector();

    const float Speed = float(LinearVelocity | Forward);
    const float Limit = MaxAccelerationG * 980.f;
    // The first tick has no earlier speed to compare with, so it reports zero rather than a false
    // jolt. The clamp tames sudden speed jumps.
    float ForwardAccel = bHasPreviousSpeed ? FMath::Clamp((Speed - PreviousForwardSpeed) / DeltaTime, -Limit, Limit) : 0.f;
    PreviousForwardSpeed = Speed;
    bHasPreviousSpeed = true;
    // Cornering acceleration is yaw rate times forward speed: 30 degrees per second at 1000 cm/s
    // gives about 524 cm/s². Reversing flips the sign.
    float SidewaysAccel = FMath::Clamp(FMath::DegreesToRadians(float(AngularDeg | Up)) * Speed, -Limit, Limit);
    const int32 Grounded = Suspension ? Suspension->GetGroundedWheelCount() : 4;
    // With fewer than two wheels down the targets fall back to level. Without a suspension
    // component, four wheels are assumed grounded.
    if (Grounded < 2)
    {
        ForwardAccel = 0.f;
        SidewaysAccel = 0.f;
    }
    if (AccelerationSmoothingSpeed > 0.f)
    {
        const float Fraction = FMath::Clamp(DeltaTime * AccelerationSmoothingSpeed, 0.f, 1.f);
        ForwardAccelSmoothed = BodyMotionApproach(ForwardAccelSmoothed, ForwardAccel, Fraction);
        SidewaysAccelSmoothed = BodyMotionApproach(SidewaysAccelSmoothed, SidewaysAccel, Fraction);
    }
    else
    {
        ForwardAccelSmoothed = ForwardAccel;
        SidewaysAccelSmoothed = SidewaysAccel;
    }

    SquashCm = FMath::FInterpTo(SquashCm, FMath::Min(Load * SquashAtFullLoadCm, MaxSquashCm), DeltaTime, SquashResponseSpeed);
    ComputeTargets(SidewaysAccelSmoothed, ForwardAccelSmoothed, Payload, RollTarget, PitchTarget);

    const float Omega = BodyResponseFrequency;
    const float Damping = 2.f * BodyDampingRatio * Omega;
    // The spring advances in slices of at most 1/120 s to stay stable on slow frames, so a 1/60 s
    // frame takes two. Time beyond 0.1 s is dropped. Each slice updates the rate before the angle,
    // which keeps the integration steadier.
    float Remaining = FMath::Min(DeltaTime, 0.1f);
    while (Remaining > 1e-6f)
    {
        const float Slice = FMath::Min(Remaining, 1.f / 120.f);
        RollRate += (Omega * Omega * (RollTarget - RollDegrees) - Damping * RollRate) * Slice;
        RollDegrees += RollRate * Slice;
        PitchRate += (Omega * Omega * (PitchTarget - PitchDegrees) - Damping * PitchRate) * Slice;
        PitchDegrees += PitchRate * Slice;
        Remaining -= Slice;
    }
    // Leaves the spring room to overshoot its target by a quarter of the limit: a 4 degree maximum
    // allows 5.
    RollDegrees = FMath::Clamp(RollDegrees, -1.25f * MaxRollDegrees, 1.25f * MaxRollDegrees);
    PitchDegrees = FMath::Clamp(PitchDegrees, -1.25f * MaxPitchDegrees, 1.25f * MaxPitchDegrees);

    const FRotator Rotation(PitchDegrees, 0.0, RollDegrees);
    // Compares with the squash last written, not last tick's, so slow changes add up until they
    // are large enough to apply.
    if (BodyVisual->GetRelativeRotation().Equals(Rotation, 1e-4) && FMath::Abs(SquashCm - AppliedSquashCm) < 1e-3f) return;
    AppliedSquashCm = SquashCm;
    // Pivot minus the rotated pivot keeps that point fixed while the body turns about it. With no
    // rotation the two cancel and only the squash remains.
    BodyVisual->SetRelativeLocationAndRotation(Pivot - Rotation.RotateVector(Pivot) - FVector(0.0, 0.0, SquashCm / ScaleZ), Rotation);
}
