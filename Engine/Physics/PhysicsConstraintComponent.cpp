/*
 * Ties a constraint component to its Bullet joint. Settings live in the component's fields;
 * InitComponentConstraint has a joint made for them and TermComponentConstraint removes it.
 * Registering lists the component with the world's physics scene and attempts a first build, and
 * later changes replace the joint rather than edit it. Once broken, the component builds no joint
 * until SetConstrainedComponents is called again.
 */
#include "Engine/Physics/PhysicsConstraintComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Physics/Private/PhysicsBody.h"

KP_IMPLEMENT_CLASS(UPhysicsConstraintComponent)

UPhysicsConstraintComponent::UPhysicsConstraintComponent() = default;

UPhysicsConstraintComponent::~UPhysicsConstraintComponent()
{
    if (OwningScene) OwningScene->RemoveConstraint(this);
}

void UPhysicsConstraintComponent::OnRegister()
{
    Super::OnRegister();
    if (UWorld* World = GetWorld())
        if (FPhysicsScene* Scene = World->GetPhysicsScene())
        {
            Scene->AddConstraint(this);
            // Builds nothing if no components are set yet; SetConstrainedComponents then does it
            // later.
            InitComponentConstraint();
        }
}

void UPhysicsConstraintComponent::OnUnregister()
{
    if (UWorld* World = GetWorld())
        if (FPhysicsScene* Scene = World->GetPhysicsScene()) Scene->RemoveConstraint(this);
    Super::OnUnregister();
}

void UPhysicsConstraintComponent::SetConstrainedComponents(UPrimitiveComponent* InComponent1, FName, UPrimitiveComponent* InComponent2, FName)
{
    Component1 = InComponent1;
    Component2 = InComponent2;
    // Must come before the rebuild, which returns early while the flag is set. This is how a
    // broken constraint is joined again.
    bBroken = false;
    InitComponentConstraint();
}

void UPhysicsConstraintComponent::SetLinearXLimit(ELinearConstraintMotion Motion, float Limit)
{
    LinearMotion[0] = Motion;
    LinearLimit[0] = Limit;
    // Without a joint (not built yet, or broken) the new values just wait in the fields for the
    // next build. The other setters work the same way.
    if (Handle) InitComponentConstraint();
}

void UPhysicsConstraintComponent::SetLinearYLimit(ELinearConstraintMotion Motion, float Limit)
{
    LinearMotion[1] = Motion;
    LinearLimit[1] = Limit;
    if (Handle) InitComponentConstraint();
}

void UPhysicsConstraintComponent::SetLinearZLimit(ELinearConstraintMotion Motion, float Limit)
{
    LinearMotion[2] = Motion;
    LinearLimit[2] = Limit;
    if (Handle) InitComponentConstraint();
}

void UPhysicsConstraintComponent::SetAngularSwing1Limit(EAngularConstraintMotion Motion, float Angle)
{
    AngularMotion[0] = Motion;
    AngularLimit[0] = Angle;
    if (Handle) InitComponentConstraint();
}

void UPhysicsConstraintComponent::SetAngularSwing2Limit(EAngularConstraintMotion Motion, float Angle)
{
    AngularMotion[1] = Motion;
    AngularLimit[1] = Angle;
    if (Handle) InitComponentConstraint();
}

void UPhysicsConstraintComponent::SetAngularTwistLimit(EAngularConstraintMotion Motion, float Angle)
{
    AngularMotion[2] = Motion;
    AngularLimit[2] = Angle;
    if (Handle) InitComponentConstraint();
}

void UPhysicsConstraintComponent::SetLinearBreakable(bool bInBreakable, float Threshold)
{
    bLinearBreakable = bInBreakable;
    LinearBreakThreshold = Threshold;
    if (Handle) InitComponentConstraint();
}

void UPhysicsConstraintComponent::SetAngularBreakable(bool bInBreakable, float Threshold)
{
    bAngularBreakable = bInBreakable;
    AngularBreakThreshold = Threshold;
    if (Handle) InitComponentConstraint();
}

void UPhysicsConstraintComponent::SetDisableCollision(bool bInDisableCollision)
{
    bDisableCollision = bInDisableCollision;
    if (Handle) InitComponentConstraint();
}

void UPhysicsConstraintComponent::TermComponentConstraint()
{
    UWorld* World = GetWorld();
    FPhysicsScene* Scene = World ? World->GetPhysicsScene() : nullptr;
    if (!Scene || !Handle) return;
    // The dynamics world refers to the joint by plain pointer, so the joint has to leave it before
    // the handle holding it is deleted.
    Scene->GetImplementation().Dynamics->removeConstraint(Handle->Joint.get());
    delete Handle;
    // Null marks that there is no joint: the setters test it, and a second call here returns
    // early.
    Handle = nullptr;
}

void UPhysicsConstraintComponent::InitComponentConstraint()
{
    // Done before the checks, so a call that cannot build, such as one after both components were
    // set to null, still drops the old joint.
    TermComponentConstraint();
    // One component is enough: it is then joined to the world.
    if (!IsRegistered() || bBroken || (!Component1 && !Component2)) return;
    UWorld* World = GetWorld();
    FPhysicsScene* Scene = World ? World->GetPhysicsScene() : nullptr;
    if (!Scene) return;
    Scene->AddConstraint(this);
    KpPhysicsPrivate::CreateJoint(Scene->GetImplementation(), this);
}

void UPhysicsConstraintComponent::BreakConstraint()
{
    if (bBroken) return;
    TermComponentConstraint();
    NotifyBroken();
}

void UPhysicsConstraintComponent::NotifyBroken()
{
    if (bBroken) return;
    // Set before the broadcast, so a listener that calls BreakConstraint returns at once, and one
    // that calls SetConstrainedComponents can clear the flag without it being set again
    // afterwards.
    bBroken = true;
    TermComponentConstraint();
    OnConstraintBroken.Broadcast(0);
}
