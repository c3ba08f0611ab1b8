/*
 * Holds a component's collision and rigid-body settings and carries changes over to the physics
 * scene. Registration joins the scene; unregistering or destruction leaves it. Setters that affect
 * how a body is built ask the scene for a rebuild, while lighter ones alter the live body. Forces
 * and torques gather in the root's pending vectors, whereas impulses and velocities go straight to
 * Bullet, with centimetres turned into metres. Scene and Body are not assigned here and may be
 * null, so their users check first. A welded part's Body is its root's, and bone names have no
 * effect.
 */
#include "Engine/Physics/PrimitiveComponent.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Physics/PhysicalMaterial.h"
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Physics/Private/PhysicsBody.h"

KP_IMPLEMENT_CLASS(UPrimitiveComponent)

DEFINE_LOG_CATEGORY_STATIC(LogPhysics, Log, All);

FOverlapInfo::FOverlapInfo(UPrimitiveComponent* InComponent, int32 InBodyIndex)
{
    OverlapInfo.Component = InComponent;
    OverlapInfo.HitActor = InComponent ? InComponent->GetOwner() : nullptr;
    OverlapInfo.Item = InBodyIndex;
}

UPrimitiveComponent::UPrimitiveComponent()
{
    // Scene is still null here, so the preset only fills the fields and no rebuild happens.
    SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName, false);
}

UPrimitiveComponent::~UPrimitiveComponent()
{
    // Covers a component deleted while still in a scene, which would otherwise be left holding a
    // dangling pointer to it.
    if (Scene) Scene->RemovePrimitive(this, false);
}

// Finds the scene through the world, whether or not this primitive has joined it; the Scene member
// tells whether it has.
FPhysicsScene* UPrimitiveComponent::GetPhysicsScene() const
{
    UWorld* World = GetWorld();
    return World ? World->GetPhysicsScene() : nullptr;
}

void UPrimitiveComponent::OnRegister()
{
    Super::OnRegister();
    if (FPhysicsScene* S = GetPhysicsScene()) S->AddPrimitive(this);
}

void UPrimitiveComponent::OnUnregister()
{
    if (Scene) Scene->RemovePrimitive(this, true);
    Super::OnUnregister();
}

void UPrimitiveComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
    if (Scene) Scene->RemovePrimitive(this, true);
    Super::OnComponentDestroyed(bDestroyingHierarchy);
}

void UPrimitiveComponent::OnUpdateTransform()
{
    Super::OnUpdateTransform();
    if (Scene) Scene->OnPrimitiveMoved(this);
    // The push above zeroes the velocities of a plain move; a move that rebuilt the body (new scale)
    // did not take that path.
    if (bResetVelocityOnMove && Body && !IsWelded())
    {
        // Reached only by a component that is its body's root: from a welded part these calls
        // would stop the whole shared body.
        SetPhysicsLinearVelocity(FVector::ZeroVector);
        SetPhysicsAngularVelocityInRadians(FVector::ZeroVector);
    }
    // Cleared even when there was no body to stop, so a reset request lasts for one move.
    bResetVelocityOnMove = false;
}

void UPrimitiveComponent::PrepareTeleport(ETeleportType Teleport)
{
    Super::PrepareTeleport(Teleport);
    // OnUpdateTransform uses this up. Any other teleport type overwrites an earlier reset request
    // with false.
    bResetVelocityOnMove = Teleport == ETeleportType::ResetPhysics;
}

bool UPrimitiveComponent::GetLocalBounds(FBox& OutBox) const
{
    const FCollisionShapeDesc Desc = GetCollisionShapeDesc();
    if (!Desc.IsValid()) return false;
    OutBox = Desc.GetLocalBounds();
    return true;
}

void UPrimitiveComponent::RecreatePhysicsState(bool bUpdateOverlapsNow)
{
    if (!Scene) return;
    Scene->RebuildPrimitive(this);
    if (bUpdateOverlapsNow) UpdateOverlaps();
}

// Outside a scene there is nothing to rebuild, so settings changed before registration are simply
// stored.
void UPrimitiveComponent::OnCollisionSettingsChanged()
{
    if (Scene) Scene->RebuildPrimitive(this);
}

// ---- Collision settings ----------------------------------------------------------------------------

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    // Compares the stored setting, not GetCollisionEnabled(), which the owner can force to
    // NoCollision. An unchanged value also keeps the profile name; a real change switches it to
    // the custom one, since the fields may no longer match the preset.
    if (CollisionEnabled == NewType) return;
    CollisionEnabled = NewType;
    CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    OnCollisionSettingsChanged();
}

ECollisionEnabled::Type UPrimitiveComponent::GetCollisionEnabled() const
{
    const AActor* Owner = GetOwner();
    // The owner's switch wins over the component's setting, which stays stored and counts again
    // once the actor's collision is back on.
    return (Owner && !Owner->GetActorEnableCollision()) ? ECollisionEnabled::NoCollision : CollisionEnabled;
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
    if (ObjectType == Channel) return;
    ObjectType = Channel;
    CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
    if (Responses.GetResponse(Channel) == NewResponse) return;
    Responses.SetResponse(Channel, NewResponse);
    CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
    // There is no equality check here or in SetCollisionResponseToChannels, so even identical
    // values rename the profile and, in a scene, rebuild the body.
    Responses.SetAllChannels(NewResponse);
    CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
    Responses = NewResponses;
    CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
    FCollisionResponseTemplate Template;
    if (!UCollisionProfile::Get()->GetProfileTemplate(InCollisionProfileName, Template))
    {
        UE_LOG(LogPhysics, Warning, TEXT("%s: no collision profile named '%s'"), *GetName(), *InCollisionProfileName.ToString());
        return;
    }
    // The fields are written directly because the setters would each replace the profile name with
    // the custom one and ask for their own rebuild. This way one rebuild sees the complete preset.
    CollisionProfileName = Template.Name;
    CollisionEnabled = Template.CollisionEnabled;
    ObjectType = Template.ObjectType;
    Responses = Template.ResponseToChannels;
    OnCollisionSettingsChanged();
    if (bUpdateOverlaps && Scene) UpdateOverlaps();
}

void UPrimitiveComponent::SetGenerateOverlapEvents(bool bInGenerateOverlapEvents)
{
    if (bGenerateOverlapEvents == bInGenerateOverlapEvents) return;
    bGenerateOverlapEvents = bInGenerateOverlapEvents;
    if (Scene)
    {
        Scene->MarkOverlapsDirty(this);
        // Turning them off ends current overlaps even with nothing else to update.
        if (!bGenerateOverlapEvents) Scene->UpdateOverlapsNow(this);
    }
}

ECollisionResponse UPrimitiveComponent::GetResponseTo(const UPrimitiveComponent* Other) const
{
    if (!Other) return ECR_Ignore;
    // Taking the minimum relies on the responses rising from ignore through overlap to block. If
    // this one blocks the other's type but the other only overlaps this one's, the pair overlaps.
    return FMath::Min(GetCollisionResponseToChannel(Other->GetCollisionObjectType()),
                      Other->GetCollisionResponseToChannel(GetCollisionObjectType()));
}

// ---- Overlaps --------------------------------------------------------------------------------------

void UPrimitiveComponent::GetOverlappingActors(TArray<AActor*>& OutActors, UClass* ClassFilter) const
{
    OutActors.Reset();
    for (UPrimitiveComponent* Other : Overlapping)
    {
        AActor* A = Other->GetOwner();
        // An actor touched through several of its components is listed once, and components
        // without an owner are left out.
        if (A && (!ClassFilter || A->IsA(ClassFilter))) OutActors.AddUnique(A);
    }
}

void UPrimitiveComponent::GetOverlappingComponents(TArray<UPrimitiveComponent*>& OutComponents) const
{
    OutComponents = Overlapping;
}

bool UPrimitiveComponent::IsOverlappingActor(const AActor* Other) const
{
    // Without this check a null argument would match any overlapping component that has no owner.
    if (!Other) return false;
    for (UPrimitiveComponent* C : Overlapping)
        if (C->GetOwner() == Other) return true;
    return false;
}

bool UPrimitiveComponent::IsOverlappingComponent(const UPrimitiveComponent* Other) const
{
    return Other && Overlapping.Contains(Other);
}

void UPrimitiveComponent::UpdateOverlaps()
{
    if (Scene) Scene->UpdateOverlapsNow(this);
}

// ---- Rigid body ------------------------------------------------------------------------------------

namespace
{
// Returns null unless there is a body and it is dynamic, which callers take as nothing to do. For
// a welded part it returns the root's rigid body, so pushing the part pushes the whole.
btRigidBody* DynamicRigid(const UPrimitiveComponent* C)
{
    FPhysicsBody* Body = C->GetBodyHandle();
    return (Body && Body->bDynamic) ? Body->Rigid.get() : nullptr;
}
} // namespace

void UPrimitiveComponent::SetSimulatePhysics(bool bSimulate)
{
    if (bSimulatePhysics == bSimulate) return;
    bSimulatePhysics = bSimulate;
    if (Scene)
    {
        // A welded part that starts simulating leaves its root's body.
        UPrimitiveComponent* Root = (Body && Body->Root != this) ? Body->Root : nullptr;
        // Root was read beforehand because a rebuild may change Body. The old root's body is
        // remade first, then this part gets its own turn; a component that was not welded needs
        // just the one rebuild.
        Scene->RebuildPrimitive(Root ? Root : this);
        if (Root) Scene->RebuildPrimitive(this);
    }
}

void UPrimitiveComponent::SetMassOverrideInKg(FName, float MassInKg, bool bInOverrideMass)
{
    bOverrideMass = bInOverrideMass;
    // Bullet treats a mass of 0 as immovable, so the floor keeps a zero or negative override from
    // freezing the body. The value is stored even when the override is off, but CalculateMass then
    // ignores it.
    MassOverrideKg = FMath::Max(0.001f, MassInKg);
    if (!Scene || !Body || !Body->bDynamic) return;
    if (Body->Root == this && bOverrideMass && Body->Mass > 0.f)
    {
        // A new mass for a moving body keeps its motion: the inertia scales with the mass.
        btRigidBody* R = Body->Rigid.get();
        const btVector3 InvInertia = R->getInvInertiaDiagLocal();
        const double Scale = double(MassOverrideKg) / double(Body->Mass);
        // Bullet hands back inverse inertia, so Scale / Inv is the new inertia. Going from 10 to
        // 20 kg gives a Scale of 2, and an Inv of 0.5 (inertia 2) becomes 4. An inverse of 0 marks
        // an axis that cannot turn; passing 0 on keeps it so and avoids dividing by zero.
        auto Inertia = [Scale](btScalar Inv) { return Inv > btScalar(0) ? btScalar(Scale / double(Inv)) : btScalar(0); };
        R->setMassProps(btScalar(MassOverrideKg), btVector3(Inertia(InvInertia.x()), Inertia(InvInertia.y()), Inertia(InvInertia.z())));
        // setMassProps changes only the local inertia; the world-space tensor that torques go
        // through has to be refreshed separately.
        R->updateInertiaTensor();
        // GetMass and the acceleration and velocity-change variants read this copy, so it must
        // agree with Bullet's mass.
        Body->Mass = MassOverrideKg;
        return;
    }
    // A welded part's override does not change the body (the root's mass stands for it).
    if (Body->Root != this) return;
    // Left for a root whose override was just switched off, or whose mass was not positive: there
    // is nothing to scale from, so the body is built anew.
    Scene->RebuildPrimitive(Body->Root);
}

float UPrimitiveComponent::GetMass() const
{
    // This is the mass of the whole body, so a welded part reports its root's figure and not its
    // own share.
    if (Body) return Body->Mass;
    return CalculateMass();
}

float UPrimitiveComponent::CalculateMass(FName) const
{
    if (bOverrideMass) return MassOverrideKg;
    double Volume = 0.0;
    // The shape is built just for the volume it reports at the current scale, and is freed on
    // return.
    std::unique_ptr<btCollisionShape> Shape(KpBuildShape(GetCollisionShapeDesc(), GetComponentScale(), Volume));
    const UPhysicalMaterial* Mat = GetPhysicalMaterial();
    // Dividing by 1000 takes grams to kilograms: a volume of 2000 at density 1 weighs 2 kg.
    return float(Volume * (Mat ? Mat->Density : 1.0) / 1000.0);
}

void UPrimitiveComponent::SetCenterOfMass(FVector CenterOfMassOffset_, FName)
{
    CenterOfMassOffset = CenterOfMassOffset_;
    // A live dynamic body takes the new offset through a rebuild of its root; otherwise the offset
    // is only stored.
    if (Scene && Body && Body->bDynamic) Scene->RebuildPrimitive(Body->Root);
}

FVector UPrimitiveComponent::GetCenterOfMass(FName) const
{
    if (Body && Body->bDynamic) return FromBtPos(Body->Rigid->getCenterOfMassPosition());
    // With no dynamic body to ask, a zero offset yields the component's own position.
    return GetComponentTransform().TransformPosition(CenterOfMassOffset);
}

void UPrimitiveComponent::SetLinearDamping(float InDamping)
{
    LinearDamping = InDamping;
    // Only the root pushes its value to the live body. A welded part just stores it, so it cannot
    // change the shared body's damping; the next two setters follow the same rule.
    if (Body && Body->Root == this) KpPhysicsPrivate::ApplyMaterial(*Body);
}

void UPrimitiveComponent::SetAngularDamping(float InDamping)
{
    AngularDamping = InDamping;
    if (Body && Body->Root == this) KpPhysicsPrivate::ApplyMaterial(*Body);
}

void UPrimitiveComponent::SetSleepThresholdMultiplier(float InMultiplier)
{
    SleepThresholdMultiplier = FMath::Max(0.f, InMultiplier);
    if (Body && Body->Root == this) KpPhysicsPrivate::ApplyMaterial(*Body);
}

void UPrimitiveComponent::SetEnableGravity(bool bGravityEnabled)
{
    bEnableGravity = bGravityEnabled;
    if (btRigidBody* R = DynamicRigid(this))
    {
        if (!bGravityEnabled) R->setGravity(btVector3(0, 0, 0));
        KpPhysicsPrivate::Wake(R);
    }
}

void UPrimitiveComponent::AddForce(FVector Force, FName, bool bAccelChange)
{
    // A non-null result also proves that Body is set, which the lines below depend on.
    if (!DynamicRigid(this)) return;
    UPrimitiveComponent* Root = Body->Root;
    // An acceleration becomes a force through the mass of the whole body: 980 cm/s^2 on 10 kg adds
    // 9800 kg cm/s^2.
    Root->PendingForce += bAccelChange ? Force * double(Body->Mass) : Force;
    KpPhysicsPrivate::Wake(Body->Rigid.get());
}

void UPrimitiveComponent::AddForceAtLocation(FVector Force, FVector Location, FName)
{
    if (!DynamicRigid(this)) return;
    UPrimitiveComponent* Root = Body->Root;
    // The force moves the centre of mass and the cross product adds the turn. A force of (0, 0,
    // 100) applied 50 cm along X from the centre adds a torque of (0, -5000, 0).
    Root->PendingForce += Force;
    // Torque about the centre of mass, in kg cm^2/s^2.
    Root->PendingTorque += (Location - FromBtPos(Body->Rigid->getCenterOfMassPosition())) ^ Force;
    KpPhysicsPrivate::Wake(Body->Rigid.get());
}

void UPrimitiveComponent::AddTorqueInRadians(FVector Torque, FName, bool bAccelChange)
{
    btRigidBody* R = DynamicRigid(this);
    if (!R) return;
    if (bAccelChange)
    {
        // Angular acceleration through the world inertia tensor (kg m^2 -> kg cm^2).
        const btVector3 Alpha = ToBtDir(Torque);
        const btVector3 T = R->getInvInertiaTensorWorld().inverse() * Alpha;
        // Two length factors are needed because inertia holds a squared length: 2 kg m^2 at 3
        // rad/s^2 is 6, queued as 60000 in the centimetre units that a plain torque already uses.
        Torque = FromBtDir(T) * (KpMToCm * KpMToCm);
    }
    Body->Root->PendingTorque += Torque;
    KpPhysicsPrivate::Wake(R);
}

void UPrimitiveComponent::AddTorqueInDegrees(FVector Torque, FName BoneName, bool bAccelChange)
{
    AddTorqueInRadians(Torque * (3.14159265358979323846 / 180.0), BoneName, bAccelChange);
}

void UPrimitiveComponent::AddImpulse(FVector Impulse, FName, bool bVelChange)
{
    btRigidBody* R = DynamicRigid(this);
    if (!R) return;
    // Bullet divides the impulse by the mass again, so 100 cm/s on a 10 kg body is sent as 1000
    // and still changes the speed by 100.
    if (bVelChange) Impulse *= double(Body->Mass);
    KpPhysicsPrivate::Wake(R);
    // ToBtDir leaves the length unit alone, so the factor is applied by hand: 500 kg cm/s becomes
    // 5 kg m/s.
    R->applyCentralImpulse(ToBtDir(Impulse * KpCmToM));
}

void UPrimitiveComponent::AddImpulseAtLocation(FVector Impulse, FVector Location, FName)
{
    btRigidBody* R = DynamicRigid(this);
    if (!R) return;
    KpPhysicsPrivate::Wake(R);
    // Bullet expects the offset from the centre of mass in world axes, not a world position.
    R->applyImpulse(ToBtDir(Impulse * KpCmToM), ToBtPos(Location) - R->getCenterOfMassPosition());
}

void UPrimitiveComponent::AddAngularImpulseInRadians(FVector Impulse, FName, bool bVelChange)
{
    btRigidBody* R = DynamicRigid(this);
    if (!R) return;
    KpPhysicsPrivate::Wake(R);
    // A velocity change is added straight to the spin in rad/s, whatever the inertia. An impulse
    // in kg cm^2/s takes the length factor twice, so 10000 becomes 1 kg m^2/s.
    if (bVelChange)
        R->setAngularVelocity(R->getAngularVelocity() + ToBtDir(Impulse));
    else
        R->applyTorqueImpulse(ToBtDir(Impulse * (KpCmToM * KpCmToM)));
}

void UPrimitiveComponent::AddAngularImpulseInDegrees(FVector Impulse, FName BoneName, bool bVelChange)
{
    AddAngularImpulseInRadians(Impulse * (3.14159265358979323846 / 180.0), BoneName, bVelChange);
}

FVector UPrimitiveComponent::GetPhysicsLinearVelocity(FName) const
{
    btRigidBody* R = DynamicRigid(this);
    return R ? FromBtPos(R->getLinearVelocity()) : FVector::ZeroVector;
}

void UPrimitiveComponent::SetPhysicsLinearVelocity(FVector NewVel, bool bAddToCurrent, FName)
{
    btRigidBody* R = DynamicRigid(this);
    if (!R) return;
    // Linear velocity goes through the position conversion because it carries a length; angular
    // velocity uses the direction one, as radians have none.
    const btVector3 V = ToBtPos(NewVel);
    R->setLinearVelocity(bAddToCurrent ? R->getLinearVelocity() + V : V);
    // Bullet does not move a sleeping body, so without waking it the new velocity would sit
    // unused.
    KpPhysicsPrivate::Wake(R);
}

FVector UPrimitiveComponent::GetPhysicsLinearVelocityAtPoint(FVector Point, FName) const
{
    btRigidBody* R = DynamicRigid(this);
    // Despite its name, the Bullet call takes a world-axis offset from the centre of mass and adds
    // the spin's share at that point to the linear velocity.
    return R ? FromBtPos(R->getVelocityInLocalPoint(ToBtPos(Point) - R->getCenterOfMassPosition())) : FVector::ZeroVector;
}

FVector UPrimitiveComponent::GetPhysicsAngularVelocityInRadians(FName) const
{
    btRigidBody* R = DynamicRigid(this);
    return R ? FromBtDir(R->getAngularVelocity()) : FVector::ZeroVector;
}

FVector UPrimitiveComponent::GetPhysicsAngularVelocityInDegrees(FName BoneName) const
{
    return GetPhysicsAngularVelocityInRadians(BoneName) * (180.0 / 3.14159265358979323846);
}

void UPrimitiveComponent::SetPhysicsAngularVelocityInRadians(FVector NewAngVel, bool bAddToCurrent, FName)
{
    btRigidBody* R = DynamicRigid(this);
    if (!R) return;
    const btVector3 W = ToBtDir(NewAngVel);
    R->setAngularVelocity(bAddToCurrent ? R->getAngularVelocity() + W : W);
    KpPhysicsPrivate::Wake(R);
}

void UPrimitiveComponent::SetPhysicsAngularVelocityInDegrees(FVector NewAngVel, bool bAddToCurrent, FName BoneName)
{
    SetPhysicsAngularVelocityInRadians(NewAngVel * (3.14159265358979323846 / 180.0), bAddToCurrent, BoneName);
}

void UPrimitiveComponent::PutRigidBodyToSleep(FName)
{
    btRigidBody* R = DynamicRigid(this);
    if (!R) return;
    // Speeds are cleared so that the body does not resume its old motion when something wakes it.
    R->setLinearVelocity(btVector3(0, 0, 0));
    R->setAngularVelocity(btVector3(0, 0, 0));
    R->setActivationState(ISLAND_SLEEPING);
    // Forces queued for the next step would wake it straight away.
    Body->Root->PendingForce = FVector::ZeroVector;
    Body->Root->PendingTorque = FVector::ZeroVector;
}

void UPrimitiveComponent::WakeRigidBody(FName)
{
    if (btRigidBody* R = DynamicRigid(this)) KpPhysicsPrivate::Wake(R);
}

bool UPrimitiveComponent::RigidBodyIsAwake(FName) const
{
    btRigidBody* R = DynamicRigid(this);
    // A body that is merely about to fall asleep still counts as awake; without a dynamic body the
    // answer is false.
    return R && R->isActive();
}

void UPrimitiveComponent::SetPhysMaterialOverride(UPhysicalMaterial* NewPhysMaterial)
{
    PhysMaterialOverride = NewPhysMaterial;
    // Density feeds the mass, so a dynamic body in a scene is rebuilt through its root. A static
    // one has no mass to work out again, and reapplying the material is enough.
    if (Body && Body->bDynamic && Scene) Scene->RebuildPrimitive(Body->Root);
    else if (Body && Body->Root == this) KpPhysicsPrivate::ApplyMaterial(*Body);
}

UPhysicalMaterial* UPrimitiveComponent::GetPhysicalMaterial() const
{
    return PhysMaterialOverride ? PhysMaterialOverride : UPhysicalMaterial::GetDefaultMaterial();
}

bool UPrimitiveComponent::IsWelded() const
{
    // Being attached under a simulating parent is not enough: without a body this is false.
    return Body && Body->Root != this;
}
