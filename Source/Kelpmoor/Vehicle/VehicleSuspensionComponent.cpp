/*
 * Carries a simulated vehicle body on springs found by ray traces, and moves the visible wheels to
 * match. BeginPlay sets up the body and its colliders, builds the wheel list, then sets the mass
 * and its centre; Initialize must have supplied the chassis mesh before that. Each tick then
 * updates the mass, traces the ground under the wheels, applies spring, grip and damping forces,
 * and finally places the wheel parts. The wheel list is the shared state: the trace writes
 * grounding and compression, the visuals and the queries read them. ApplyReplicatedWheels fills
 * the same fields from received bytes instead of traces.
 */
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/PhysicalMaterial.h"
#include "Engine/Physics/PhysicsSettings.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

#include <cmath>

KP_BEGIN_CLASS(UVehicleSuspensionComponent)
KP_PROPERTY(SuspensionTravel, Editable)
KP_PROPERTY(SuspensionRaiseAboveRest, Editable)
KP_PROPERTY(SpringStiffness, Editable)
KP_PROPERTY(SpringDamping, Editable)
KP_PROPERTY(MinDampingRatio, Editable)
KP_PROPERTY(SpawnSettleSeconds, Editable)
KP_PROPERTY(SettleDampingRatio, Editable)
KP_PROPERTY(SettleTiltDamping, Editable)
KP_PROPERTY(LandingSettleSeconds, Editable)
KP_PROPERTY(MinAirborneSecondsForLandingSettle, Editable)
KP_PROPERTY(LateralGripCoefficient, Editable)
KP_PROPERTY(bWheelsFollowSuspension, Editable)
KP_PROPERTY(WheelDroopInterpSpeed, Editable)
KP_PROPERTY(VisualWheelHeightOffsetCm, Editable)
KP_PROPERTY(CenterOfMassOffset, Editable)
KP_PROPERTY(ChassisAngularDamping, Editable)
KP_PROPERTY(ChassisLinearDamping, Editable)
KP_PROPERTY(RollDampingCoefficient, Editable)
KP_PROPERTY(PitchDampingCoefficient, Editable)
KP_PROPERTY(ChassisBoxHeightFraction, Editable)
KP_END_CLASS()

namespace
{
// Angular velocity is read in degrees but torques are given in radians, so the damping terms below
// are scaled by this.
constexpr float SuspensionDegToRad = 3.14159265f / 180.f;

// The wheel parts below the body: tagged children, searching further down only through untagged ones.
void SuspensionGatherWheels(USceneComponent* Parent, TArray<USceneComponent*>& Out)
{
    for (USceneComponent* Child : Parent->GetAttachChildren())
    {
        if (!Child) continue;
        if (Child->ComponentHasTag(FName("Wheel"))) Out.Add(Child);
        else SuspensionGatherWheels(Child, Out);
    }
}

// Depth first, the wheel itself included, and the first mesh found wins. On null BuildWheels keeps
// its default radius of 30 and half width of 15.
UStaticMeshComponent* SuspensionFindWheelMesh(USceneComponent* Wheel)
{
    if (auto* Mesh = Cast<UStaticMeshComponent>(Wheel)) return Mesh;
    for (USceneComponent* Child : Wheel->GetAttachChildren())
        if (Child)
            if (UStaticMeshComponent* Found = SuspensionFindWheelMesh(Child)) return Found;
    return nullptr;
}

void SuspensionSetupCollider(UPrimitiveComponent* Collider)
{
    Collider->SetGenerateOverlapEvents(false);
    Collider->SetNotifyRigidBodyCollision(true);
    // The wheel spheres keep this 1 kg; the chassis box receives the vehicle's full mass later, in
    // UpdateChassisMass.
    Collider->SetMassOverrideInKg(NAME_None, 1.f, true);
    Collider->SetPhysMaterialOverride(UVehicleSuspensionComponent::GetBounceFreeMaterial());
}
} // namespace

UVehicleSuspensionComponent::UVehicleSuspensionComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    // Forces added before physics act in the same frame's simulation step.
    PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

// Has to run before BeginPlay, which gives up without a chassis mesh and then builds no colliders
// or wheels. Without a movement component the mass is simply never updated.
void UVehicleSuspensionComponent::Initialize(UStaticMeshComponent* InChassisMesh, USorvoVanMovementComponent* InMovement)
{
    ChassisMesh = InChassisMesh;
    VanMovement = InMovement;
}

UPhysicalMaterial* UVehicleSuspensionComponent::GetBounceFreeMaterial()
{
    // Made on the first call and shared by the body and colliders of all vehicles, so changing it
    // changes them all. Zero restitution keeps contacts from bouncing.
    static UPhysicalMaterial* Material = [] {
        UPhysicalMaterial* Made = NewObject<UPhysicalMaterial>(nullptr, FName("VehicleBounceFree"), RF_Public | RF_Standalone);
        Made->Restitution = 0.f;
        Made->Friction = UPhysicalMaterial::GetDefaultMaterial() ? UPhysicalMaterial::GetDefaultMaterial()->Friction : 0.7f;
        return Made;
    }();
    return Material;
}

float UVehicleSuspensionComponent::ClampPhysicsDeltaTime(float DeltaTime)
{
    float Limit = 0.f;
    // The physics step covers no more than this much time in a frame. With substeps of 0.02 s and
    // at most 6 of them the limit is 0.12 s, so a frame of 0.3 s counts as 0.12.
    if (const UPhysicsSettings* Settings = UPhysicsSettings::Get())
        Limit = Settings->bSubstepping ? Settings->MaxSubstepDeltaTime * float(FMath::Max(Settings->MaxSubsteps, 1))
                                       : Settings->MaxPhysicsDeltaTime;
    const float Step = Limit > 0.f ? FMath::Min(DeltaTime, Limit) : DeltaTime;
    // UpdateSuspension divides by this result, so it must never reach zero.
    return FMath::Max(Step, 0.0001f);
}

void UVehicleSuspensionComponent::BeginPlay()
{
    Super::BeginPlay();
    if (!ChassisMesh) return;
    // The order matters: the mass update needs the chassis box and a simulating body, and the
    // centre of mass can be corrected only once all colliders that shift it exist.
    SetupChassis();
    BuildWheels();
    UpdateChassisMass();
    PlaceCentreOfMass();
    const UWorld* World = GetWorld();
    SettleUntil = (World ? World->GetTimeSeconds() : 0.0) + SpawnSettleSeconds;
}

void UVehicleSuspensionComponent::SetupChassis()
{
    UStaticMeshComponent* Body = ChassisMesh;
    AActor* Owner = GetOwner();
    Body->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    // The body mesh itself touches nothing; contacts are left to the chassis box and the wheel
    // spheres made below.
    Body->SetCollisionResponseToAllChannels(ECR_Ignore);
    // Cameras come in front of the whole body, not only of the chassis box hanging from its roof (a
    // chase camera beside another vehicle would otherwise end inside its lower half).
    Body->SetCollisionResponseToChannel(ECC_Camera, ECR_Block);
    Body->SetGenerateOverlapEvents(false);
    Body->SetPhysMaterialOverride(GetBounceFreeMaterial());
    Body->SetSimulatePhysics(true);
    Body->SetEnableGravity(true);
    Body->SetLinearDamping(ChassisLinearDamping);
    Body->SetAngularDamping(ChassisAngularDamping);
    // Provisional: PlaceCentreOfMass replaces it once the colliders are in place.
    Body->SetCenterOfMass(CenterOfMassOffset);
    if (!Owner) return;

    ChassisCollider = NewObject<UBoxComponent>(Owner, FName("ChassisCollision"));
    Owner->AddOwnedComponent(ChassisCollider);
    ChassisCollider->RegisterComponent();
    ChassisCollider->AttachToComponent(Body, FAttachmentTransformRules::KeepWorldTransform);

    FVector Origin(0.0, 0.0, 0.0);
    FVector Extent(100.0, 100.0, 100.0);
    if (const UStaticMesh* Mesh = Body->GetStaticMesh())
    {
        Origin = Mesh->GetBounds().GetCenter();
        Extent = Mesh->GetBounds().GetExtent();
    }
    const FVector S = Body->GetComponentScale();
    // The box hangs from the top of the mesh. With a half height of 100, scale 1 and a fraction of
    // 0.6 it is 120 high and its centre lies 40 above the mesh's middle, so it spans from -20 to
    // +100 and leaves the space below to the wheels.
    const double Height = FMath::Clamp(ChassisBoxHeightFraction, 0.1f, 1.f) * 2.0 * S.Z * Extent.Z;
    const double HalfHeight = FMath::Max(Height, 1.0) / 2.0;
    const FVector LocalCentre(S.X * Origin.X, S.Y * Origin.Y, S.Z * Origin.Z + S.Z * Extent.Z - HalfHeight);
    const FTransform& BodyWorld = Body->GetComponentTransform();
    // Scale is set to 1 because the extent and centre already include the body's scale; applying
    // it here too would count it twice.
    ChassisCollider->SetWorldTransform(
        FTransform(BodyWorld.GetRotation(), BodyWorld.GetLocation() + BodyWorld.GetRotation().RotateVector(LocalCentre), FVector(1.0)));
    ChassisCollider->SetBoxExtent(FVector(FMath::Max(S.X * Extent.X, 1.0), FMath::Max(S.Y * Extent.Y, 1.0), HalfHeight));
    ChassisCollider->SetCollisionProfileName(FName("PhysicsActor"));
    SuspensionSetupCollider(ChassisCollider);
}

void UVehicleSuspensionComponent::PlaceCentreOfMass()
{
    // The physics scene puts a body's mass at the middle of all its shapes, the colliders welded to it
    // included: the chassis box hanging from the roof and the wheel spheres lifted into the arches raise
    // it well above the middle of the body (on the starter van 14 cm higher, 119 cm over the road on a
    // track of 170 cm: a sharp turn at the kerb tipped it over). The colliders are where the vehicle
    // touches things, not where its weight is; the offset is taken from the body's own middle.
    UStaticMeshComponent* Body = ChassisMesh;
    if (!Body || !Body->IsSimulatingPhysics()) return;
    // Built without scale, so the positions below are plain distances along the body's axes.
    const FTransform Frame(Body->GetComponentQuat(), Body->GetComponentLocation());
    const FVector Now = Frame.InverseTransformPosition(Body->GetCenterOfMass());
    // Taking off the offset already in force leaves the centre the shapes alone would give, so a
    // second call finds the same answer instead of adding to the first.
    const FVector Shapes = Now - Body->GetCenterOfMassOffset();
    const FVector Own = Body->GetStaticMesh() ? Body->GetStaticMesh()->GetBounds().GetCenter() * Body->GetComponentScale() : FVector(0.0, 0.0, 0.0);
    // If the shapes give a height of 90, the body's middle is at 76 and the wanted offset is -20,
    // the result is -20 + (76 - 90) = -34. The mass then sits at 90 - 34 = 56, which is 20 below
    // the body's middle.
    const FVector Offset = CenterOfMassOffset + (Own - Shapes);
    if (!Offset.Equals(Body->GetCenterOfMassOffset(), 0.01)) Body->SetCenterOfMass(Offset);
}

void UVehicleSuspensionComponent::BuildWheels()
{
    Wheels.Empty();
    UStaticMeshComponent* Body = ChassisMesh;
    AActor* Owner = GetOwner();
    if (!Body || !Owner) return;
    TArray<USceneComponent*> Found;
    SuspensionGatherWheels(Body, Found);
    const FTransform& BodyWorld = Body->GetComponentTransform();
    const FQuat BodyRotation = BodyWorld.GetRotation();
    const FVector Up = Body->GetUpVector();
    const FVector Right = Body->GetRightVector();
    for (int32 Index = 0; Index < Found.Num(); ++Index)
    {
        USceneComponent* WheelRoot = Found[Index];
        FVanSuspensionWheel Wheel;
        Wheel.WheelRoot = WheelRoot;
        // Fixed in the body's frame here. The traces start from it rather than from the wheel
        // part, which UpdateWheelVisuals keeps moving.
        Wheel.LocalPosition = BodyWorld.InverseTransformPosition(WheelRoot->GetComponentLocation());
        Wheel.RestRelativeLocation = WheelRoot->GetRelativeLocation();

        float Radius = 30.f;
        float HalfWidth = 15.f;
        if (const UStaticMeshComponent* Mesh = SuspensionFindWheelMesh(WheelRoot); Mesh && Mesh->GetStaticMesh())
        {
            // The absolute scale keeps the size positive for a wheel mirrored by negative scale.
            const FVector E = Mesh->GetStaticMesh()->GetBounds().GetExtent() * Mesh->GetComponentScale().GetAbs();
            // The extent along the body's axes, for a wheel mesh turned against the body.
            const FQuat ToBody = BodyRotation.Inverse() * Mesh->GetComponentQuat();
            // A mesh with half sizes (15, 40, 40), turned a quarter about the vertical, adds up to
            // (40, 15, 40) along the body's axes: radius 40 and half width 15, as for one modelled
            // the other way round.
            FVector Along(0.0, 0.0, 0.0);
            for (const FVector& Axis : {FVector(E.X, 0.0, 0.0), FVector(0.0, E.Y, 0.0), FVector(0.0, 0.0, E.Z)})
                Along += ToBody.RotateVector(Axis).GetAbs();
            Radius = FMath::Max(float(Along.X + Along.Z) / 2.f, 1.f);
            HalfWidth = FMath::Max(float(Along.Y), 1.f);
        }
        // The sphere is smaller than the tyre and raised so that their tops stay level: radius 40
        // with a travel of 25 gives a sphere of 15 raised by 25. The springs can then compress
        // before the collider meets the ground.
        const float Lift = FMath::Max(FMath::Min(Radius - 1.f, SuspensionTravel), 0.f);
        const float SphereRadius = FMath::Max(Radius - Lift, 5.f);
        // A sphere wider than the tyre is moved towards the vehicle's centre line so that it does
        // not stick out: sphere radius 20 and half width 12 move it 8 inwards. Wheels on the right
        // have positive Y and so move to negative.
        const float Inset = FMath::Max(SphereRadius - HalfWidth, 0.f) * (Wheel.LocalPosition.Y >= 0.0 ? -1.f : 1.f);

        USphereComponent* Collider = NewObject<USphereComponent>(Owner, FName(*FString::Printf("WheelCollision_%d", Index)));
        Owner->AddOwnedComponent(Collider);
        Collider->RegisterComponent();
        Collider->AttachToComponent(Body, FAttachmentTransformRules::KeepWorldTransform);
        Collider->SetWorldTransform(
            FTransform(BodyRotation, WheelRoot->GetComponentLocation() + Up * double(Lift) + Right * double(Inset), FVector(1.0)));
        Collider->SetSphereRadius(SphereRadius);
        Collider->SetCollisionProfileName(FName("PhysicsActor"));
        // Must follow the profile, which replaces all channel responses.
        Collider->SetCollisionResponseToChannel(ECC_GameTraceChannel1, ECR_Ignore);
        SuspensionSetupCollider(Collider);
        Wheel.Collider = Collider;

        Wheel.Radius = Radius;
        Wheel.bGrounded = false;
        Wheel.Compression = 0.f;
        Wheel.GroundNormal = FVector(0.0, 0.0, 1.0);
        Wheel.VisualCompression = 0.f;
        Wheels.Add(Wheel);
    }
}

void UVehicleSuspensionComponent::UpdateChassisMass()
{
    if (!VanMovement || !ChassisCollider || !ChassisMesh || !ChassisMesh->IsSimulatingPhysics()) return;
    const float Mass = FMath::Max(VanMovement->GetTotalMassKg(), 1.f);
    const float BodyMass = ChassisMesh->GetMass();
    // Notices when the body's mass has changed by more than 1% since it was last set here, so that
    // the mass is applied again even if the vehicle's total stayed the same.
    const bool bBodyMoved = LastSeenBodyMass > 0.f && FMath::Abs(BodyMass - LastSeenBodyMass) > 0.01f * LastSeenBodyMass;
    if (FMath::Abs(Mass - LastColliderMass) <= 1e-8f && !bBodyMoved) return;
    ChassisCollider->SetMassOverrideInKg(NAME_None, Mass, true);
    // The body's own mass stands for the whole vehicle in the physics scene.
    ChassisMesh->SetMassOverrideInKg(NAME_None, Mass, true);
    LastColliderMass = Mass;
    // Read back rather than copied from Mass, so that a difference between what was set and what
    // the body reports is not taken for a later change.
    LastSeenBodyMass = ChassisMesh->GetMass();
}

void UVehicleSuspensionComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // Mass comes first because spring and grip limits depend on it; the visuals come last because
    // they show the compression just traced.
    UpdateChassisMass();
    UpdateSuspension(DeltaTime);
    UpdateWheelVisuals(DeltaTime);
}

int32 UVehicleSuspensionComponent::GetGroundedWheelCount() const
{
    int32 Count = 0;
    for (const FVanSuspensionWheel& Wheel : Wheels) Count += Wheel.bGrounded ? 1 : 0;
    return Count;
}

float UVehicleSuspensionComponent::GetGroundedFraction() const
{
    // A vehicle without wheels counts as fully grounded, which also avoids a division by zero.
    return Wheels.IsEmpty() ? 1.f : float(GetGroundedWheelCount()) / float(Wheels.Num());
}

FVector UVehicleSuspensionComponent::GetAverageGroundNormal() const
{
    FVector Sum(0.0, 0.0, 0.0);
    for (const FVanSuspensionWheel& Wheel : Wheels)
        if (Wheel.bGrounded) Sum += Wheel.GroundNormal;
    const double LenSq = Sum.SizeSquared();
    // Straight up when no wheel is grounded or when the normals cancel out.
    return LenSq < 0.0001 ? FVector(0.0, 0.0, 1.0) : Sum / std::sqrt(LenSq);
}

void UVehicleSuspensionComponent::SetSuspensionUpgradeMultipliers(float SpringStiffnessMultiplier, float SpringDampingMultiplier)
{
    // The floor keeps the springs from vanishing or pushing the wrong way on a zero or negative
    // multiplier.
    StiffnessMultiplier = SpringStiffnessMultiplier > 0.1f ? SpringStiffnessMultiplier : 0.1f;
    DampingMultiplier = SpringDampingMultiplier > 0.1f ? SpringDampingMultiplier : 0.1f;
}

void UVehicleSuspensionComponent::SetTyreGripMultiplier(float NewMultiplier)
{
    TyreGripMultiplier = NewMultiplier > 0.1f ? NewMultiplier : 0.1f;
}

bool UVehicleSuspensionComponent::IsSettling() const
{
    const UWorld* World = GetWorld();
    return World && World->GetTimeSeconds() < SettleUntil;
}

void UVehicleSuspensionComponent::RestartSettle()
{
    const UWorld* World = GetWorld();
    // Sets the end outright, whereas a landing in UpdateSuspension takes the later of the two
    // times.
    SettleUntil = (World ? World->GetTimeSeconds() : 0.0) + SpawnSettleSeconds;
}

void UVehicleSuspensionComponent::ApplyReplicatedWheels(const TArray<uint8>& Values, float DeltaTime)
{
    for (int32 Index = 0; Index < Wheels.Num(); ++Index)
    {
        // A byte counts quarter units: 40 means a compression of 10, and 255, the most it can
        // carry, 63.75. Zero or a missing entry shows the wheel hanging free. No forces are
        // applied here.
        const float Compression = Values.IsValidIndex(Index) ? float(Values[Index]) * 0.25f : 0.f;
        Wheels[Index].Compression = Compression;
        Wheels[Index].bGrounded = Compression > 0.f;
    }
    UpdateWheelVisuals(DeltaTime);
}

namespace
{
// A crew member's truck as this machine shows it: placed from its driver's states, never a road.
bool IsTruckDrivenElsewhere(const AActor* Actor)
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Actor);
    // Until the mode is known the truck is treated like any other ground.
    return Van && Van->CoopSync && Van->CoopSync->IsModeKnown() && !Van->CoopSync->IsLocalMode();
}
} // namespace

bool UVehicleSuspensionComponent::TraceWheel(const FVector& Start, const FVector& Down, const FVector& Along, float Radius,
                                             float Length, float& OutDistance, FHitResult& OutHit) const
{
    const UWorld* World = GetWorld();
    if (!World) return false;
    // The middle ray comes first, since the first usable hit sets the reference the others are
    // compared with.
    static constexpr float Offsets[7] = {0.f, 0.35f, -0.35f, 0.65f, -0.65f, 0.88f, -0.88f};
    FCollisionQueryParams Params(FName("VehicleWheelTrace"), false, GetOwner());
    FCollisionResponseParams Responses(ECR_Block);
    Responses.CollisionResponse.SetResponse(ECC_GameTraceChannel1, ECR_Ignore);
    float Reference = Length;
    bool bHaveReference = false;
    bool bFound = false;
    float Best = 0.f;
    for (const float Share : Offsets)
    {
        // Each ray starts at axle height, and Depth is how far the round tyre reaches down at that
        // point. For radius 40 and share 0.65, X is 26 and Depth about 30.4, so a hit at 45 leaves
        // a gap of 14.6 under the rim.
        const float X = Radius * Share;
        const float Depth = std::sqrt(FMath::Max(Radius * Radius - X * X, 0.f));
        const FVector ProbeStart = Start + Along * double(X);
        FHitResult Hit;
        bool bHit = false;
        // A wheel stands on the road under another member's truck, never on the truck: that truck is
        // wherever its driver has it, so a van that climbed onto it would be left hanging when it drives off.
        for (int32 Look = 0; Look < 4; ++Look)
        {
            bHit = World->LineTraceSingleByChannel(Hit, ProbeStart, ProbeStart + Down * double(Depth + Length), GroundTraceChannel,
                                                   Params, Responses);
            if (!bHit || !IsTruckDrivenElsewhere(Hit.GetActor())) break;
            // Stays in force for the remaining rays of this wheel, so each such truck uses up a
            // look only once.
            Params.AddIgnoredActor(Hit.GetActor());
            // If the last look also meets such a truck, the ray counts as having found no ground.
            bHit = false;
        }
        // A ray that starts inside something gives no usable distance to the ground.
        if (!bHit || Hit.bStartPenetrating) continue;
        const float D = Hit.Distance - Depth;
        if (!bHaveReference)
        {
            bHaveReference = true;
            Reference = D;
        }
        else if (Reference - D > 0.6f * Radius)
        {
            // Ground much nearer than at the reference is taken as an obstacle beside the wheel,
            // not as something it stands on. With radius 40 the limit is 24: against a reference
            // of 10, a gap of 0 counts but one of -20 is skipped.
            continue;
        }
        // The smallest gap wins because the tyre rests on the first thing its rim would touch;
        // that hit also supplies the contact point and normal.
        if (!bFound || D < Best)
        {
            bFound = true;
            Best = D;
            OutHit = Hit;
        }
    }
    if (!bFound || Best >= Length) return false;
    // The gap is negative when the ground is already above the rim at the start of the trace; zero
    // then stands for full compression.
    OutDistance = FMath::Clamp(Best, 0.f, Length);
    return true;
}

void UVehicleSuspensionComponent::UpdateSuspension(float DeltaTime)
{
    UStaticMeshComponent* Body = ChassisMesh;
    const UWorld* World = GetWorld();
    if (!Body || !World || !Body->IsSimulatingPhysics() || Wheels.IsEmpty()) return;
    // A van put to sleep at rest keeps its wheels as they were until it wakes.
    if (!Body->RigidBodyIsAwake()) return;

    const float W = UWeatherSubsystem::GetGripMultiplier(GetOwner());
    const float K = StiffnessMultiplier * SpringStiffness;
    const float M = FMath::Max(Body->GetMass(), 1.f);
    const float N = float(Wheels.Num() < 2 ? 1 : Wheels.Num());
    // Twice this value is the critical damping of one wheel's share of the mass, so multiplying by
    // Zeta below gives the wanted ratio. With mass 2000, 4 wheels and stiffness 50000 it is 5000,
    // and a ratio of 0.5 asks for a damping of 5000.
    const float Omega = std::sqrt(FMath::Max(M / N * K, 0.f));
    const double Now = World->GetTimeSeconds();
    const bool bSettling = Now < SettleUntil;
    // While settling, the stronger damping ratio calms the body sooner after a spawn, a placement
    // or a landing.
    const float Zeta = bSettling ? FMath::Max(SettleDampingRatio, MinDampingRatio) : MinDampingRatio;
    const float C0 = DampingMultiplier * SpringDamping;
    const float H = ClampPhysicsDeltaTime(DeltaTime);
    const float L = SuspensionTravel + SuspensionRaiseAboveRest;

    const FTransform& BodyWorld = Body->GetComponentTransform();
    const FVector Up = Body->GetUpVector();
    const FVector Forward = Body->GetForwardVector();
    const FVector Right = Body->GetRightVector();
    ContactPoints.SetNum(Wheels.Num());
    int32 GroundedCount = 0;
    for (int32 Index = 0; Index < Wheels.Num(); ++Index)
    {
        FVanSuspensionWheel& Wheel = Wheels[Index];
        Wheel.bGrounded = false;
        Wheel.Compression = 0.f;
        // The trace starts L above the wheel's built position, so a gap of exactly L means the
        // tyre just touches there. With L at 30 and a gap of 22 the wheel is compressed by 8.
        const FVector Start = BodyWorld.TransformPosition(Wheel.LocalPosition) + Up * double(L);
        float Distance = 0.f;
        FHitResult Hit;
        if (TraceWheel(Start, -Up, Forward, Wheel.Radius, L, Distance, Hit) && L - Distance > 0.0001f)
        {
            Wheel.Compression = L - Distance;
            Wheel.bGrounded = true;
            const FVector& Normal = Hit.ImpactNormal;
            const bool bTiny = FMath::Abs(Normal.X) <= 0.0001 && FMath::Abs(Normal.Y) <= 0.0001 && FMath::Abs(Normal.Z) <= 0.0001;
            Wheel.GroundNormal = bTiny ? FVector(0.0, 0.0, 1.0) : Normal;
            ContactPoints[Index] = Hit.ImpactPoint;
            ++GroundedCount;
        }
    }

    if (GroundedCount >= 1)
    {
        const float I = float(GroundedCount);
        // Capped at M / H, where the force removes all sideways speed in one step. Anything above
        // would push the vehicle back the other way and make it jitter.
        const float Grip = FMath::Min(TyreGripMultiplier * LateralGripCoefficient * I * W, M / H);
        const float Sideways = float(Body->GetPhysicsLinearVelocity() | Right);
        const float PerWheelMass = FMath::Max(M / I, 1.f);
        // Limits stiffness for long steps: the spring's frequency times H stays at 1.5 or below,
        // under the value of 2 where stepwise integration becomes unstable. With 500 per wheel and
        // a step of 0.1 the cap is 112500.
        const float Ks = FMath::Min(K, PerWheelMass * (1.5f / H) * (1.5f / H));
        // Damping is capped in the same way, so that one step can at most stop the vertical speed
        // of a wheel's share.
        const float Cd = FMath::Min(FMath::Max(2.f * Omega * Zeta, C0), PerWheelMass / H);
        for (int32 Index = 0; Index < Wheels.Num(); ++Index)
        {
            const FVanSuspensionWheel& Wheel = Wheels[Index];
            if (!Wheel.bGrounded) continue;
            const FVector& Point = ContactPoints[Index];
            const float Vz = float(Body->GetPhysicsLinearVelocityAtPoint(Point).Z);
            // Sinking has a negative speed and so adds to the force, rising reduces it. The floor
            // at zero means a wheel can push the body up but never pull it down to the road.
            const float Spring = FMath::Max(Ks * Wheel.Compression - Cd * Vz, 0.f);
            // Pushes along the world's vertical, not the body's, so a tilted vehicle is not driven
            // sideways by its springs.
            Body->AddForceAtLocation(FVector(0.0, 0.0, Spring), Point);
            Body->AddForceAtLocation(Right * double(-Sideways * Grip / I), Point);
        }
    }

    // Landing after long enough in the air settles the body again.
    if (GroundedCount == 0)
    {
        AirborneSeconds += DeltaTime;
    }
    else
    {
        // Short hops do not count. Taking the later time keeps a landing from cutting a longer
        // settle short, and the stronger damping starts with the next update because bSettling was
        // read earlier.
        if (AirborneSeconds >= MinAirborneSecondsForLandingSettle && LandingSettleSeconds > 0.f)
            SettleUntil = FMath::Max(SettleUntil, Now + LandingSettleSeconds);
        AirborneSeconds = 0.f;
    }

    const FVector AngularDeg = Body->GetPhysicsAngularVelocityInDegrees();
    if (PitchDampingCoefficient > 0.f && GroundedCount > 0)
    {
        const float Q = float(AngularDeg | Right);
        if (FMath::Abs(Q) > 1e-8f)
        {
            // Fades with the wheels in contact: two of four halve it. The cap of 1 / H lets a step
            // stop the turning but not reverse it, and the last argument of the torque call makes
            // it independent of mass.
            const float Rate = FMath::Min(1.f / H, float(GroundedCount) / float(Wheels.Num()) * PitchDampingCoefficient);
            Body->AddTorqueInRadians(Right * double(-Q * Rate * SuspensionDegToRad), NAME_None, true);
        }
    }
    if (bSettling && SettleTiltDamping > 0.f)
    {
        // Turning about the body's own up axis is taken out, so settling calms pitch and roll
        // without slowing a steering turn.
        const FVector Tilt = AngularDeg - Up * (AngularDeg | Up);
        if (FMath::Abs(Tilt.X) > 0.0001 || FMath::Abs(Tilt.Y) > 0.0001 || FMath::Abs(Tilt.Z) > 0.0001)
            Body->AddTorqueInRadians(Tilt * double(-FMath::Min(1.f / H, SettleTiltDamping) * SuspensionDegToRad), NAME_None, true);
    }
    // Unlike the pitch damping this does not ask for grounded wheels, so it also works in the air.
    if (RollDampingCoefficient > 0.f)
    {
        const float O = float(AngularDeg | Forward);
        if (FMath::Abs(O) > 1e-8f)
            Body->AddTorqueInRadians(Forward * double(-O * FMath::Min(1.f / H, RollDampingCoefficient) * SuspensionDegToRad), NAME_None,
                                     true);
    }
}

void UVehicleSuspensionComponent::UpdateWheelVisuals(float DeltaTime)
{
    UStaticMeshComponent* Body = ChassisMesh;
    if (!bWheelsFollowSuspension || !Body || Wheels.IsEmpty()) return;
    const FVector Up = Body->GetUpVector();
    for (FVanSuspensionWheel& Wheel : Wheels)
    {
        USceneComponent* Root = Wheel.WheelRoot;
        if (!Root) continue;
        const float Target = Wheel.bGrounded ? Wheel.Compression : 0.f;
        // A wheel is pushed up at once, since a delay would show it sunk into the road, but drops
        // back gradually. An interpolation speed of zero or less makes the drop immediate too.
        if (Target < Wheel.VisualCompression)
            Wheel.VisualCompression = WheelDroopInterpSpeed > 0.f
                                          ? FMath::FInterpTo(Wheel.VisualCompression, Target, DeltaTime, WheelDroopInterpSpeed)
                                          : Target;
        else
            Wheel.VisualCompression = Target;
        const FVector WorldOffset = Up * double(Wheel.VisualCompression + VisualWheelHeightOffsetCm);
        const USceneComponent* Parent = Root->GetAttachParent();
        // Converted into the parent's frame because the location set below is relative; a turned
        // or scaled parent would otherwise move the wheel the wrong way or too far.
        const FVector LocalOffset = Parent ? Parent->GetComponentTransform().InverseTransformVector(WorldOffset) : WorldOffset;
        // Always counted from the stored rest position, so offsets do not pile up from frame to
        // frame.
        const FVector Location = Wheel.RestRelativeLocation + LocalOffset;
        // Changes below a thousandth of a unit are skipped to spare needless transform updates.
        if (!Root->GetRelativeLocation().Equals(Location, 1e-3)) Root->SetRelativeLocation(Location);
    }
}
