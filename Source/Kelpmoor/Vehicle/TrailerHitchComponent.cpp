/*
 * Tows a trailer mesh as a physics body of its own, joined to the tractor by a constraint and
 * carried by ray-cast wheel springs. BeginPlay finds both meshes, and the tick then tries to
 * couple them until the tractor is simulating. Once coupled, each tick puts a strayed trailer back
 * on the hitch, applies the wheel forces and moves the visible wheels, in that order, because the
 * animation reads the compression the force step has just stored. If the trailer cannot simulate,
 * it is attached rigidly and none of this runs.
 */
#include "Kelpmoor/Vehicle/TrailerHitchComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/PhysicsConstraintComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

#include <cmath>
#include <limits>

KP_BEGIN_CLASS(UTrailerHitchComponent)
KP_PROPERTY(HitchSocketName, Editable)
KP_PROPERTY(ContainerSocketName, Editable)
KP_PROPERTY(TrailerMassKg, Editable)
KP_PROPERTY(MaxArticulationDegrees, Editable)
KP_PROPERTY(MaxPitchDegrees, Editable)
KP_PROPERTY(MaxRollDegrees, Editable)
KP_PROPERTY(TrailerAngularDamping, Editable)
KP_PROPERTY(TrailerLinearDamping, Editable)
KP_PROPERTY(SuspensionTravel, Editable)
KP_PROPERTY(SuspensionRaiseAboveRest, Editable)
KP_PROPERTY(RestSagCm, Editable)
KP_PROPERTY(DampingRatio, Editable)
KP_PROPERTY(SettleSeconds, Editable)
KP_PROPERTY(SettleDampingRatio, Editable)
KP_PROPERTY(LateralGripPerSecond, Editable)
KP_PROPERTY(RollingResistancePerSecond, Editable)
KP_PROPERTY(TrailerBrakeDeceleration, Editable)
KP_PROPERTY(WheelDroopInterpSpeed, Editable)
KP_PROPERTY(bInvertWheelSpin, Editable)
KP_PROPERTY(ResnapDistance, Editable)
KP_END_CLASS()

namespace
{
const FName TrailerHitchOptionalTag(TEXT("OptionalTrailer"));

// A local direction or offset of the trailer frame (rotation inverted, scale divided out).
FVector TrailerHitchToLocal(const FTransform& Frame, const FVector& WorldVector)
{
    // Works on directions and offsets, so callers subtract the frame's location from a position
    // first. An offset of 20 cm along an axis scaled by 2 becomes 10, and an axis of zero scale
    // gives 0.
    const FVector Scale = Frame.GetScale3D();
    const FVector Unrotated = Frame.GetRotation().UnrotateVector(WorldVector);
    return FVector(Scale.X != 0.0 ? Unrotated.X / Scale.X : 0.0, Scale.Y != 0.0 ? Unrotated.Y / Scale.Y : 0.0,
                   Scale.Z != 0.0 ? Unrotated.Z / Scale.Z : 0.0);
}
} // namespace

UTrailerHitchComponent::UTrailerHitchComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    // Runs ahead of the physics step so that the wheel forces count in the same frame.
    PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

float UTrailerHitchComponent::ClampPhysicsDeltaTime(float Seconds)
{
    return UVehicleSuspensionComponent::ClampPhysicsDeltaTime(Seconds);
}

float UTrailerHitchComponent::WheelRadiusFromBounds(bool bHasMesh, float BoundsRadius, float Scale)
{
    return bHasMesh ? FMath::Max(BoundsRadius * Scale, 5.f) : 50.f;
}

// Picks the stiffness at which a wheel's share of the weight presses the spring in by RestSag,
// then damping as a fraction of critical. For 800 kg on 4 wheels, gravity 980 and a sag of 5 cm,
// stiffness is 200 * 980 / 5 = 39200; a ratio of 0.5 gives a damping of 2800.
void UTrailerHitchComponent::ComputeWheelSpring(float MassKg, int32 WheelCount, float GravityZ, float RestSag, float Ratio,
                                                float& OutStiffness, float& OutDamping)
{
    const float PerWheel = MassKg / float(FMath::Max(WheelCount, 1));
    OutStiffness = PerWheel * std::abs(GravityZ) / FMath::Max(RestSag, 0.5f);
    OutDamping = Ratio * 2.f * std::sqrt(PerWheel * OutStiffness);
}

UStaticMeshComponent* UTrailerHitchComponent::FindTrailerMesh()
{
    if (TrailerMesh) return TrailerMesh;
    const AActor* Owner = GetOwner();
    if (!Owner) return nullptr;
    TArray<UStaticMeshComponent*> Meshes;
    Owner->GetComponents(Meshes);
    for (UStaticMeshComponent* Mesh : Meshes)
        if (Mesh && Mesh->ComponentHasTag(FName(TEXT("Trailer")))) return TrailerMesh = Mesh;
    return nullptr;
}

UStaticMeshComponent* UTrailerHitchComponent::GetTrailerMesh() const
{
    return IsTrailerPresent() ? TrailerMesh : nullptr;
}

bool UTrailerHitchComponent::IsTrailerPresent() const
{
    if (!TrailerMesh) return false;
    if (!TrailerMesh->ComponentHasTag(TrailerHitchOptionalTag)) return true;
    const auto* Van = Cast<ASorvoVanPawn>(GetOwner());
    return Van && Van->IsTrailerAttached();
}

// Signed angle between the two forward vectors about the tractor's up axis. The cross product
// supplies the sine with its sign and the dot product the cosine, so left and right differ and
// angles beyond 90 degrees stay distinct.
float UTrailerHitchComponent::GetArticulationDegrees() const
{
    if (!TractorMesh || !TrailerMesh) return 0.f;
    const FVector Tractor = TractorMesh->GetForwardVector();
    const FVector Trailer = TrailerMesh->GetForwardVector();
    const FVector Up = TractorMesh->GetUpVector();
    return float(FMath::RadiansToDegrees(
        std::atan2(FVector::DotProduct(FVector::CrossProduct(Tractor, Trailer), Up), FVector::DotProduct(Tractor, Trailer))));
}

bool UTrailerHitchComponent::GetContainerMountTransform(FTransform& OutTransform) const
{
    if (!TrailerMesh || !IsTrailerPresent()) return false;
    OutTransform = TrailerMesh->GetComponentTransform();
    if (TrailerMesh->DoesSocketExist(ContainerSocketName)) OutTransform.SetLocation(TrailerMesh->GetSocketLocation(ContainerSocketName));
    // Rotation comes from the trailer, but its scale is dropped so that it does not resize
    // whatever is mounted with this transform.
    OutTransform.SetScale3D(FVector(1.0, 1.0, 1.0));
    return true;
}

void UTrailerHitchComponent::RefreshOptionalTrailer()
{
    FindTrailerMesh();
    if (!TrailerMesh || !TrailerMesh->ComponentHasTag(TrailerHitchOptionalTag)) return;
    const bool bPresent = IsTrailerPresent();
    if (bCoupled && bPresent) return;
    TrailerMesh->SetHiddenInGame(!bPresent, true);
}

void UTrailerHitchComponent::BeginPlay()
{
    Super::BeginPlay();
    if (const auto* Van = Cast<ASorvoVanPawn>(GetOwner())) TractorMesh = Van->VanMesh;
    FindTrailerMesh();
    if (!TractorMesh || !TrailerMesh)
    {
        bGivenUp = true;
        return;
    }
    RefreshOptionalTrailer();
}

void UTrailerHitchComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    if (!TractorMesh || !TrailerMesh) return;
    if (bCoupled)
    {
        // The trailer mesh's origin is taken as its coupling point, so this distance is the error
        // at the hitch. Correcting it first lets the wheel rays below start from the right pose.
        if (FVector::Dist(TractorMesh->GetSocketLocation(HitchSocketName), TrailerMesh->GetComponentLocation()) > ResnapDistance)
            SnapTrailerToHitch();
        ApplyTrailerWheelForces(DeltaTime);
        AnimateTrailerWheels(DeltaTime);
    }
    else if (!bGivenUp && IsTrailerPresent())
    {
        CoupleTrailer();
    }
}

// Puts the trailer on the hitch in line with the tractor. The teleport keeps the jump from being
// turned into speed, and matching the tractor's velocity stops the joint from being jerked. During
// coupling the body is not yet simulating, so CoupleTrailer sets the velocity itself.
void UTrailerHitchComponent::SnapTrailerToHitch()
{
    TrailerMesh->SetWorldLocationAndRotation(TractorMesh->GetSocketLocation(HitchSocketName), TractorMesh->GetComponentRotation(), false,
                                             nullptr, ETeleportType::TeleportPhysics);
    if (TrailerMesh->IsSimulatingPhysics())
    {
        TrailerMesh->SetPhysicsLinearVelocity(TractorMesh->GetPhysicsLinearVelocity());
        TrailerMesh->SetPhysicsAngularVelocityInDegrees(FVector::ZeroVector);
    }
}

void UTrailerHitchComponent::CoupleTrailer()
{
    // Returns without giving up, so the next tick tries again.
    if (!TractorMesh->IsSimulatingPhysics()) return;
    AActor* Owner = GetOwner();

    Wheels.Reset();
    TArray<USceneComponent*> Below;
    TrailerMesh->GetChildrenComponents(true, Below);
    for (USceneComponent* Part : Below)
    {
        if (!Part || !Part->ComponentHasTag(FName(TEXT("TrailerWheel")))) continue;
        FTrailerWheel& Wheel = Wheels.AddDefaulted_GetRef();
        Wheel.WheelRoot = Part;
        Wheel.RestRelativeLocation = Part->GetRelativeLocation();
        Wheel.RestRelativeRotation = Part->GetRelativeRotation();
        const auto* WheelMesh = Cast<UStaticMeshComponent>(Part);
        const UStaticMesh* Mesh = WheelMesh ? WheelMesh->GetStaticMesh() : nullptr;
        Wheel.Radius = WheelRadiusFromBounds(Mesh != nullptr, Mesh ? float(Mesh->GetBounds().GetExtent().Z) : 0.f,
                                             float(Part->GetComponentScale().Z));
    }

    // The trailer has to leave the tractor's hierarchy to move as a body of its own. It is then
    // snapped to the hitch before simulation starts, so the joint is made with no gap to close.
    TrailerMesh->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    TrailerMesh->SetCollisionProfileName(FName(TEXT("PhysicsActor")));
    TrailerMesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    TrailerMesh->SetCollisionResponseToChannel(ECC_GameTraceChannel1, ECR_Ignore);
    TrailerMesh->SetGenerateOverlapEvents(false);
    SnapTrailerToHitch();
    TrailerMesh->SetSimulatePhysics(true);

    if (!TrailerMesh->IsSimulatingPhysics())
    {
        // A trailer that cannot be its own body rides rigidly on the tractor.
        TrailerMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        TrailerMesh->AttachToComponent(TractorMesh, FAttachmentTransformRules::KeepWorldTransform, HitchSocketName);
        // Stops the tick from trying again; bCoupled is not set here, so no wheel forces are
        // applied.
        bGivenUp = true;
        return;
    }
    TrailerMesh->SetEnableGravity(true);
    TrailerMesh->SetLinearDamping(TrailerLinearDamping);
    TrailerMesh->SetAngularDamping(TrailerAngularDamping);
    TrailerMesh->SetMassOverrideInKg(NAME_None, TrailerMassKg, true);
    TrailerMesh->SetPhysMaterialOverride(UVehicleSuspensionComponent::GetBounceFreeMaterial());
    // The snap above came before simulation and set no velocity. Without this a trailer coupled on
    // the move would start at rest and drag on the hitch.
    TrailerMesh->SetPhysicsLinearVelocity(TractorMesh->GetPhysicsLinearVelocity());

    // Wheel positions are stored with the trailer's scale divided out, because TransformPosition
    // puts it back when the rays are cast.
    const FTransform Frame = TrailerMesh->GetComponentTransform();
    for (FTrailerWheel& Wheel : Wheels)
        if (Wheel.WheelRoot)
            Wheel.LocalPosition = TrailerHitchToLocal(Frame, Wheel.WheelRoot->GetComponentLocation() - Frame.GetLocation());
    const UWorld* World = GetWorld();
    ComputeWheelSpring(TrailerMassKg, Wheels.Num(), World ? World->GetGravityZ() : -980.f, RestSagCm, DampingRatio, WheelStiffness,
                       WheelDamping);

    auto* Constraint = NewObject<UPhysicsConstraintComponent>(Owner, FName(TEXT("TrailerHitchConstraint")));
    Constraint->SetupAttachment(TractorMesh);
    Constraint->SetUsingAbsoluteScale(true);
    Owner->AddOwnedComponent(Constraint);
    Constraint->RegisterComponent();
    // The joint takes its frames from where the constraint stands when the bodies are assigned, so
    // it has to be at the hitch, turned like the tractor, before SetConstrainedComponents.
    Constraint->SetWorldLocationAndRotation(TractorMesh->GetSocketLocation(HitchSocketName), TractorMesh->GetComponentRotation());
    Constraint->SetWorldScale3D(FVector(1.0, 1.0, 1.0));
    Constraint->SetLinearXLimit(LCM_Locked, 0.f);
    Constraint->SetLinearYLimit(LCM_Locked, 0.f);
    Constraint->SetLinearZLimit(LCM_Locked, 0.f);
    Constraint->SetAngularSwing1Limit(ACM_Limited, MaxArticulationDegrees);
    Constraint->SetAngularSwing2Limit(ACM_Limited, MaxPitchDegrees);
    Constraint->SetAngularTwistLimit(ACM_Limited, MaxRollDegrees);
    // The two joined bodies may overlap at the hitch and would otherwise push each other apart.
    Constraint->SetDisableCollision(true);
    Constraint->SetConstrainedComponents(TractorMesh, NAME_None, TrailerMesh, NAME_None);
    HitchConstraint = Constraint;

    bCoupled = true;
    SettleUntil = (World ? World->GetTimeSeconds() : 0.0) + SettleSeconds;
}

void UTrailerHitchComponent::ApplyTrailerWheelForces(float DeltaTime)
{
    if (!TrailerMesh->IsSimulatingPhysics() || Wheels.Num() == 0) return;
    const UWorld* World = GetWorld();
    if (!World) return;
    const float T = ClampPhysicsDeltaTime(DeltaTime);
    const float Mass = TrailerMesh->GetMass();
    const float PerWheel = FMath::Max(Mass / float(FMath::Max(Wheels.Num(), 1)), 1.f);
    float Damping = WheelDamping;
    // Damping is raised for a while after coupling so the springs settle with less bounce: a ratio
    // of 0.5 with a settle ratio of 1 doubles it. The floor of 1 means settling never weakens it.
    if (World->GetTimeSeconds() < SettleUntil && DampingRatio > 0.0001f) Damping *= FMath::Max(SettleDampingRatio / DampingRatio, 1.f);
    // Both limits keep a spring stepped once per frame from overshooting and gaining energy on
    // long frames. At 200 kg per wheel and 1/60 s, damping is capped at 12000, which cancels the
    // wheel's whole vertical speed in one step, and stiffness at 200 * 90 * 90 = 1620000.
    const float DampingEff = FMath::Min(PerWheel / T, Damping);
    const float StiffnessEff = FMath::Min(PerWheel * (1.5f / T) * (1.5f / T), WheelStiffness);

    FCollisionQueryParams Params(FName(TEXT("TrailerWheel")), false, GetOwner());
    FCollisionResponseParams Responses(ECR_Block);
    Responses.CollisionResponse.SetResponse(ECC_GameTraceChannel1, ECR_Ignore);

    const FTransform Frame = TrailerMesh->GetComponentTransform();
    const FVector Up = TrailerMesh->GetUpVector();
    const FVector Forward = TrailerMesh->GetForwardVector();
    const FVector Right = TrailerMesh->GetRightVector();
    const float Reach = SuspensionRaiseAboveRest + SuspensionTravel;
    static constexpr float Offsets[7] = {0.f, 0.35f, -0.35f, 0.65f, -0.65f, 0.88f, -0.88f};

    int32 Grounded = 0;
    FVector ContactSum = FVector::ZeroVector;
    for (FTrailerWheel& Wheel : Wheels)
    {
        // Cleared before the rays, so a wheel that finds no ground is drawn hanging at its rest
        // position.
        Wheel.bGrounded = false;
        Wheel.Compression = 0.f;
        const float R = Wheel.Radius;
        const FVector Centre = Frame.TransformPosition(Wheel.LocalPosition);
        float Reference = Reach;
        float Best = std::numeric_limits<float>::max();
        FVector Contact = FVector::ZeroVector;
        bool bAny = false;
        for (int32 Ray = 0; Ray < 7; ++Ray)
        {
            const float Along = Offsets[Ray] * R;
            // Height of the tyre's rim below the wheel centre at this distance fore or aft. With a
            // radius of 40 and an offset of 26 it is about 30.4, so the outer rays follow the
            // round tyre.
            const float HalfChord = std::sqrt(FMath::Max(R * R - Along * Along, 0.f));
            const FVector Start = Centre + Up * Reach + Forward * Along;
            FHitResult Hit;
            const bool bHit = World->LineTraceSingleByChannel(Hit, Start, Start - Up * (HalfChord + Reach), GroundTraceChannel, Params, Responses);
            if (!bHit || !Hit.IsValidBlockingHit())
            {
                continue;
            }
            // Distance from the rim, with the wheel raised by Reach, down to the ground. With
            // Reach 20 and radius 40, a centre ray hitting at 52 gives 12, hence a compression of
            // 8. A negative value means ground above even the raised rim, and the clamp below
            // limits it to full compression.
            const float Value = float(Hit.Distance) - HalfChord;
            // The centre ray has to come first, as the others are judged against it. If it misses,
            // they are compared with Reach.
            if (Ray == 0) Reference = Value;
            // An edge ray meeting a kerb well above the ground under the tyre's centre does not lift it.
            else if (Value < Reference - 0.6f * R) continue;
            if (Value < Best)
            {
                Best = Value;
                Contact = Hit.ImpactPoint;
                bAny = true;
            }
        }
        if (!bAny) continue;
        const float Compression = Reach - FMath::Clamp(Best, 0.f, Reach);
        if (Compression <= 0.0001f) continue;
        Wheel.bGrounded = true;
        Wheel.Compression = Compression;
        // Positive while the contact point moves up, which lowers the spring force; sinking raises
        // it. The force is cut off at 0, so a wheel never pulls the trailer towards the ground.
        const float Closing = float(FVector::DotProduct(FVector(0.0, 0.0, 1.0), TrailerMesh->GetPhysicsLinearVelocityAtPoint(Contact)));
        const float Force = FMath::Max(Compression * StiffnessEff - Closing * DampingEff, 0.f);
        TrailerMesh->AddForceAtLocation(FVector(0.0, 0.0, Force), Contact);
        ContactSum += Contact;
        ++Grounded;
    }
    // With no wheel on the ground there is no grip, rolling resistance or braking.
    if (Grounded == 0) return;

    const FVector P = ContactSum / double(Grounded);
    const FVector V = TrailerMesh->GetPhysicsLinearVelocityAtPoint(P);
    const float VForward = float(FVector::DotProduct(V, Forward));
    const float VRight = float(FVector::DotProduct(V, Right));
    const float Share = float(Grounded) / float(Wheels.Num());
    const float Grip = UWeatherSubsystem::GetGripMultiplier(GetOwner());
    // Sideways grip is capped at 1/T, the rate that would cancel the whole sideways speed in one
    // step; beyond it the trailer would be thrown the other way. Rolling resistance does not
    // depend on the weather grip.
    FVector Force = -Right * (Mass * FMath::Min(Grip * Share * LateralGripPerSecond, 1.f / T) * VRight) -
                    Forward * (VForward * RollingResistancePerSecond * Mass * Share);
    const auto* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (Van && Van->VanMovement && Van->VanMovement->GetIsBraking() && DeltaTime > 0.0001f)
        Force += Forward * (BrakeAcceleration(VForward, DeltaTime, Grip, Share, TrailerBrakeDeceleration) * Mass);
    TrailerMesh->AddForceAtLocation(Force, P);
}

// Returns an acceleration against the direction of travel, 0 at standstill. At 300 cm/s and 0.02 s
// a full stop would need 15000, so a limit of 600 applies; with grip 0.8 and half the wheels
// grounded the result is -240.
float UTrailerHitchComponent::BrakeAcceleration(float ForwardSpeed, float DeltaTime, float Grip, float GroundedShare, float MaxDeceleration)
{
    if (DeltaTime <= 0.0001f) return 0.f;
    // No more than stops the trailer this frame, and no more than the tyres' grip holds.
    const float Decel = FMath::Min(std::abs(ForwardSpeed) / DeltaTime, MaxDeceleration);
    return -FMath::Sign(ForwardSpeed) * Decel * Grip * GroundedShare;
}

void UTrailerHitchComponent::AnimateTrailerWheels(float DeltaTime)
{
    const FTransform Frame = TrailerMesh->GetComponentTransform();
    const FVector Up = TrailerMesh->GetUpVector();
    const float VForward = TrailerMesh->IsSimulatingPhysics()
                               ? float(FVector::DotProduct(TrailerMesh->GetPhysicsLinearVelocity(), TrailerMesh->GetForwardVector()))
                               : 0.f;
    for (FTrailerWheel& Wheel : Wheels)
    {
        USceneComponent* Root = Wheel.WheelRoot;
        if (!Root) continue;
        const float Target = Wheel.bGrounded ? Wheel.Compression : 0.f;
        const float Gap = Target - Wheel.VisualCompression;
        // A wheel pushed up follows at once, so the tyre does not sink into the ground, while one
        // dropping eases down: at speed 10 and 0.02 s it covers a fifth of the gap each frame. A
        // speed of 0 or a tiny gap jumps straight to the target.
        if (Target < Wheel.VisualCompression && WheelDroopInterpSpeed > 0.f && Gap * Gap >= 1e-8f)
            Wheel.VisualCompression += Gap * FMath::Clamp(DeltaTime * WheelDroopInterpSpeed, 0.f, 1.f);
        else
            Wheel.VisualCompression = Target;
        const float Sign = bInvertWheelSpin ? -1.f : 1.f;
        // Distance rolled over radius gives radians: 600 cm/s for 0.02 s on a 40 cm wheel is 0.3,
        // or about 17 degrees. The remainder keeps the angle small enough to stay precise.
        Wheel.SpinDegrees = std::fmod(Wheel.SpinDegrees + DeltaTime * VForward / FMath::Max(Wheel.Radius, 1.f) * 57.295776f * Sign, 360.f);
        const FVector Location = Wheel.RestRelativeLocation + TrailerHitchToLocal(Frame, Up * Wheel.VisualCompression);
        // Multiplying the spin on the right turns the wheel about its own Y axis, whatever its
        // rest rotation.
        const FQuat Rotation = Wheel.RestRelativeRotation.Quaternion() * FQuat(FVector(0.0, 1.0, 0.0), FMath::DegreesToRadians(double(Wheel.SpinDegrees)));
        Root->SetRelativeLocationAndRotation(Location, Rotation.Rotator());
    }
}
