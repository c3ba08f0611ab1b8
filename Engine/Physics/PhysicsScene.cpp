// The physics scene on Bullet: bodies for registered primitives (welding children with physics
// collision into a simulating ancestor), fixed sub-steps with transforms written back, hit and
// constraint-broken events, and begin/end overlaps in registration order.
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/DebugDrawList.h"
#include "Engine/Physics/PhysicalMaterial.h"
#include "Engine/Physics/PhysicsConstraintComponent.h"
#include "Engine/Physics/PhysicsSettings.h"
#include "Engine/Physics/Private/PhysicsBody.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

namespace
{
bool ActorCollisionOn(const UPrimitiveComponent* C)
{
    const AActor* Owner = C->GetOwner();
    return !Owner || Owner->GetActorEnableCollision();
}

bool CanOverlap(const UPrimitiveComponent* C)
{
    return C && C->IsRegistered() && C->GetBodyHandle() && C->bGenerateOverlapEvents && C->IsQueryCollisionEnabled() &&
           ActorCollisionOn(C);
}

bool ShouldOverlap(const UPrimitiveComponent* A, const UPrimitiveComponent* B)
{
    if (A == B || !CanOverlap(A) || !CanOverlap(B)) return false;
    if (A->GetOwner() && A->GetOwner() == B->GetOwner()) return false;
    return A->GetResponseTo(B) != ECR_Ignore;
}

bool PartsCollidePhysically(const UPrimitiveComponent* A, const UPrimitiveComponent* B)
{
    return A->IsPhysicsCollisionEnabled() && B->IsPhysicsCollisionEnabled() && A->GetResponseTo(B) == ECR_Block;
}

// Bodies collide when some part of one blocks some part of the other (a vehicle body that ignores
// everything still collides through its welded colliders); which parts touch is decided per child pair.
bool ShouldCollidePhysically(const FPhysicsBody* A, const FPhysicsBody* B)
{
    if (!A || !B || A == B || (!A->bDynamic && !B->bDynamic)) return false;
    const UPrimitiveComponent* RA = A->Root;
    const UPrimitiveComponent* RB = B->Root;
    if (!RA->IsPhysicsCollisionEnabled() || !RB->IsPhysicsCollisionEnabled() || !ActorCollisionOn(RA) || !ActorCollisionOn(RB))
        return false;
    if (A->Parts.size() == 1 && B->Parts.size() == 1) return PartsCollidePhysically(RA, RB);
    // Parts of one instanced component sit side by side: each pair of components is asked once.
    const UPrimitiveComponent* AskedA = nullptr;
    for (const FBodyPart& PA : A->Parts)
    {
        if (PA.Component == AskedA) continue;
        AskedA = PA.Component;
        const UPrimitiveComponent* AskedB = nullptr;
        for (const FBodyPart& PB : B->Parts)
        {
            if (PB.Component == AskedB) continue;
            AskedB = PB.Component;
            if (PartsCollidePhysically(PA.Component, PB.Component)) return true;
        }
    }
    return false;
}

// Child shapes of compound bodies carry their component; pairs of parts that do not block are skipped.
bool KpChildShapesCollide(const btCollisionShape* S0, const btCollisionShape* S1)
{
    const auto* C0 = static_cast<const UPrimitiveComponent*>(S0 ? S0->getUserPointer() : nullptr);
    const auto* C1 = static_cast<const UPrimitiveComponent*>(S1 ? S1->getUserPointer() : nullptr);
    if (!C0 || !C1) return true;
    return PartsCollidePhysically(C0, C1);
}

// Simulation pairs: only bodies whose roots block each other with physics collision on.
struct FKpPairFilter : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* P0, btBroadphaseProxy* P1) const override
    {
        if (!(P0->m_collisionFilterGroup & P1->m_collisionFilterMask) || !(P1->m_collisionFilterGroup & P0->m_collisionFilterMask))
            return false;
        return ShouldCollidePhysically(FPhysicsBody::Of(static_cast<btCollisionObject*>(P0->m_clientObject)),
                                       FPhysicsBody::Of(static_cast<btCollisionObject*>(P1->m_clientObject)));
    }
};

// Every contact of one body with others.
struct FContactCollector : btCollisionWorld::ContactResultCallback
{
    const btCollisionObject* Self = nullptr;
    struct FPair
    {
        int32 SelfPart;
        FPhysicsBody* Other;
        int32 OtherPart;
    };
    // Filled by the test; the caller's list, kept between tests.
    TArray<FPair>* Pairs = nullptr;

    // The parts whose overlaps are wanted; pairs none of them can overlap skip the narrow phase.
    const TArray<UPrimitiveComponent*>* Members = nullptr;

    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        auto* Object = static_cast<btCollisionObject*>(Proxy->m_clientObject);
        const FPhysicsBody* Other = Object != Self ? FPhysicsBody::Of(Object) : nullptr;
        if (!Other) return false;
        if (!Members) return true;
        for (const UPrimitiveComponent* Mine : *Members)
        {
            const UPrimitiveComponent* Asked = nullptr;
            for (const FBodyPart& Part : Other->Parts)
            {
                if (Part.Component == Asked) continue;
                Asked = Part.Component;
                if (ShouldOverlap(Mine, Part.Component)) return true;
            }
        }
        return false;
    }
    btScalar addSingleResult(btManifoldPoint& Cp, const btCollisionObjectWrapper* W0, int, int Index0,
                             const btCollisionObjectWrapper* W1, int, int Index1) override
    {
        const bool bSelfFirst = W0->getCollisionObject() == Self;
        const btCollisionObject* Other = bSelfFirst ? W1->getCollisionObject() : W0->getCollisionObject();
        Pairs->Add({bSelfFirst ? Index0 : Index1, FPhysicsBody::Of(Other), bSelfFirst ? Index1 : Index0});
        return 0;
    }
};

FTransform NoScale(const FTransform& T) { return FTransform(T.GetRotation(), T.GetLocation()); }

// The shape's frame in world space (without scale) for a part component.
FTransform ShapeWorld(const UPrimitiveComponent* C, const FCollisionShapeDesc& Desc)
{
    const FTransform& W = C->GetComponentTransform();
    const FTransform Local(Desc.LocalTransform.GetRotation(), Desc.LocalTransform.GetLocation() * W.GetScale3D());
    return Local * NoScale(W);
}

void CollectSubtree(USceneComponent* Top, TArray<UPrimitiveComponent*>& Out)
{
    if (auto* P = Cast<UPrimitiveComponent>(Top)) Out.Add(P);
    for (USceneComponent* Child : Top->GetAttachChildren())
        if (Child) CollectSubtree(Child, Out);
}

} // namespace

// ---- Shapes ----------------------------------------------------------------------------------------

btCollisionShape* KpBuildShape(const FCollisionShapeDesc& Desc, const FVector& InScale, double& OutVolume)
{
    const FVector S = InScale.GetAbs();
    constexpr double MinSize = 0.01; // cm; a zero-size shape still exists for the scene.
    const double Pi = 3.14159265358979323846;
    switch (Desc.Kind)
    {
    case ECollisionShapeKind::Sphere:
    {
        const double R = FMath::Max(MinSize, double(Desc.Radius) * S.GetMin());
        OutVolume = 4.0 / 3.0 * Pi * R * R * R;
        return new btSphereShape(btScalar(R * KpCmToM));
    }
    case ECollisionShapeKind::Box:
    {
        const FVector E = (Desc.BoxExtent.GetAbs() * S).ComponentMax(FVector(MinSize));
        OutVolume = 8.0 * E.X * E.Y * E.Z;
        auto* Box = new btBoxShape(ToBtPos(E));
        // Bullet rounds box edges by the margin; keep it to a couple of millimetres.
        Box->setMargin(btScalar(FMath::Min(0.002, E.GetMin() * KpCmToM * 0.5)));
        return Box;
    }
    case ECollisionShapeKind::Capsule:
    {
        const double R = FMath::Max(MinSize, double(Desc.Radius) * FMath::Min(S.X, S.Y));
        const double Half = FMath::Max(R, double(Desc.HalfHeight) * S.Z);
        OutVolume = Pi * R * R * (2.0 * (Half - R)) + 4.0 / 3.0 * Pi * R * R * R;
        return new btCapsuleShapeZ(btScalar(R * KpCmToM), btScalar(2.0 * (Half - R) * KpCmToM));
    }
    case ECollisionShapeKind::Cylinder:
    {
        const double R = FMath::Max(MinSize, double(Desc.Radius) * FMath::Min(S.X, S.Y));
        const double Half = FMath::Max(MinSize, double(Desc.HalfHeight) * S.Z);
        OutVolume = Pi * R * R * 2.0 * Half;
        auto* Cylinder = new btCylinderShapeZ(ToBtPos(FVector(R, R, Half)));
        Cylinder->setMargin(btScalar(FMath::Min(0.002, FMath::Min(R, Half) * KpCmToM * 0.5)));
        return Cylinder;
    }
    case ECollisionShapeKind::Convex:
    {
        if (Desc.ConvexPoints.Num() < 4) return nullptr;
        auto* Hull = new btConvexHullShape();
        for (const FVector& P : Desc.ConvexPoints) Hull->addPoint(ToBtPos(P * S), false);
        Hull->recalcLocalAabb();
        Hull->setMargin(btScalar(0.002));
        btVector3 Min, Max;
        Hull->getAabb(btTransform::getIdentity(), Min, Max);
        const FVector Size = FromBtPos(Max - Min);
        OutVolume = Size.X * Size.Y * Size.Z * 0.6; // near enough for a mass estimate
        return Hull;
    }
    default: return nullptr;
    }
}

btConvexShape* KpBuildQueryShape(const FCollisionShape& Shape)
{
    if (Shape.IsNearlyZero()) return nullptr;
    switch (Shape.ShapeType)
    {
    case ECollisionShape::Sphere: return new btSphereShape(btScalar(Shape.Data.X * KpCmToM));
    case ECollisionShape::Box:
    {
        const FVector E = Shape.Data.ComponentMax(FVector(0.01));
        auto* Box = new btBoxShape(ToBtPos(E));
        Box->setMargin(btScalar(FMath::Min(0.002, E.GetMin() * KpCmToM * 0.5)));
        return Box;
    }
    case ECollisionShape::Capsule:
        return new btCapsuleShapeZ(btScalar(Shape.Data.X * KpCmToM), btScalar(2.0 * (Shape.Data.Y - Shape.Data.X) * KpCmToM));
    default: return nullptr;
    }
}

// ---- Scene -----------------------------------------------------------------------------------------

FPhysicsQueryFilter FPhysicsQueryFilter::ByChannel(ECollisionChannel Channel, const FCollisionQueryParams& InParams,
                                                   const FCollisionResponseParams& InResponse)
{
    FPhysicsQueryFilter F(InParams);
    F.TraceChannel = Channel;
    F.ResponseParams = InResponse;
    return F;
}

FPhysicsQueryFilter FPhysicsQueryFilter::ByObjectType(const FCollisionObjectQueryParams& InObjects, const FCollisionQueryParams& InParams)
{
    FPhysicsQueryFilter F(InParams);
    F.bByObjectType = true;
    F.ObjectParams = InObjects;
    return F;
}

FPhysicsScene::FPhysicsScene(UWorld* InWorld) : World(InWorld), Impl(MakeUnique<FImpl>()), DebugDraw(MakeUnique<FDebugDrawList>())
{
    Impl->Config = std::make_unique<btDefaultCollisionConfiguration>();
    Impl->Dispatcher = std::make_unique<KpPhysicsPrivate::FKpCollisionDispatcher>(Impl->Config.get());
    Impl->Broadphase = std::make_unique<btDbvtBroadphase>();
    // Bodies that stop moving (a traffic car at a junction) go into the tree of resting bodies and out
    // again when they move on; Bullet would then rebalance a share of that whole tree every step until
    // it had gone round it. The scene rebuilds it itself when it changed enough (OptimizeIfNeeded).
    Impl->Broadphase->m_fupdates = 0;
    Impl->Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    Impl->Dynamics = std::make_unique<KpPhysicsPrivate::FKpDynamicsWorld>(Impl->Dispatcher.get(), Impl->Broadphase.get(),
                                                                          Impl->Solver.get(), Impl->Config.get());
    Impl->Filter = std::make_unique<FKpPairFilter>();
    Impl->Dynamics->getPairCache()->setOverlapFilterCallback(Impl->Filter.get());
    // Only moving bodies need their bounds refreshed each step.
    Impl->Dynamics->setForceUpdateAllAabbs(false);
    Impl->Dynamics->setGravity(btVector3(0, 0, btScalar((World ? World->GetGravityZ() : -980.f) * KpCmToM)));
    gCompoundChildShapePairCallback = &KpChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &KpChildShapesCollide;
    // A body that has stayed under its sleep thresholds for half a second goes to sleep (Bullet's own
    // default waits two seconds, which keeps every settled bin and piece of litter stepping that long).
    gDeactivationTime = btScalar(BodySleepSeconds);

    // The scene always runs fixed sub-steps; the settings give their length and number.
    if (const UPhysicsSettings* Settings = UPhysicsSettings::Get())
    {
        SubstepSeconds = FMath::Max(1e-4f, Settings->MaxSubstepDeltaTime);
        MaxSubsteps = FMath::Max(1, Settings->MaxSubsteps);
    }
}

FPhysicsScene::~FPhysicsScene()
{
    for (UPhysicsConstraintComponent* C : Impl->Constraints)
    {
        if (C->Handle) Impl->Dynamics->removeConstraint(C->Handle->Joint.get());
        delete C->Handle;
        C->Handle = nullptr;
        C->OwningScene = nullptr;
    }
    for (UPrimitiveComponent* P : Impl->Primitives)
    {
        FPhysicsBody* Body = P->Body;
        if (Body && Body->Root == P)
        {
            Impl->Dynamics->removeRigidBody(Body->Rigid.get());
            delete Body;
        }
    }
    for (UPrimitiveComponent* P : Impl->Primitives)
    {
        P->Body = nullptr;
        P->Scene = nullptr;
        P->Overlapping.Reset();
    }
}

FDebugDrawList& FPhysicsScene::GetDebugDraw() { return *DebugDraw; }

int32 FPhysicsScene::GetNumBodies() const { return Impl->Dynamics->getNumCollisionObjects(); }

// ---- Bodies ----------------------------------------------------------------------------------------

namespace
{
// The simulating ancestor's body a primitive welds into, if any: through scene components up to the
// first primitive, which must itself simulate (or be welded into a body that does).
UPrimitiveComponent* FindWeldRoot(const UPrimitiveComponent* C)
{
    if (C->IsSimulatingPhysics() || !C->IsPhysicsCollisionEnabled()) return nullptr;
    for (USceneComponent* P = C->GetAttachParent(); P; P = P->GetAttachParent())
        if (auto* Prim = Cast<UPrimitiveComponent>(P))
            return (Prim->GetBodyHandle() && Prim->GetBodyHandle()->bDynamic) ? Prim->GetBodyHandle()->Root : nullptr;
    return nullptr;
}

bool WantsBody(const UPrimitiveComponent* C)
{
    return C->IsRegistered() && (C->IsSimulatingPhysics() || (C->IsCollisionEnabled() && ActorCollisionOn(C)));
}

btScalar DampingToBullet(float Damping) { return btScalar(1.0 - std::exp(-double(FMath::Max(0.f, Damping)))); }
} // namespace

namespace KpPhysicsPrivate
{
// Friction, restitution and damping from the root's settings.
void ApplyMaterial(FPhysicsBody& Body)
{
    const UPhysicalMaterial* Mat = Body.Root->GetPhysicalMaterial();
    Body.Rigid->setFriction(btScalar(Mat ? Mat->Friction : 0.7f));
    Body.Rigid->setRestitution(btScalar(Mat ? Mat->Restitution : 0.3f));
    Body.Rigid->setRollingFriction(0);
    Body.Rigid->setDamping(DampingToBullet(Body.Root->GetLinearDamping()), DampingToBullet(Body.Root->GetAngularDamping()));
    if (Body.bDynamic)
    {
        const btScalar Sleep = btScalar(0.05) * btScalar(Body.Root->GetSleepThresholdMultiplier());
        Body.Rigid->setSleepingThresholds(Sleep, Sleep);
    }
}
} // namespace KpPhysicsPrivate

static FPhysicsBody* BuildBody(UPrimitiveComponent* Root, const TArray<UPrimitiveComponent*>& Welded)
{
    auto Body = std::make_unique<FPhysicsBody>();
    Body->Root = Root;
    Body->bDynamic = Root->IsSimulatingPhysics();
    Body->BuiltScale = Root->GetComponentScale();
    const FTransform RootWorld = NoScale(Root->GetComponentTransform());

    TArray<UPrimitiveComponent*> Members{Root};
    Members.Append(Welded);
    double TotalMass = 0.0;
    FVector MassCentre = FVector::ZeroVector;
    TArray<FTransform> Instances;
    for (UPrimitiveComponent* C : Members)
    {
        const FCollisionShapeDesc Desc = C->GetCollisionShapeDesc();
        // One shape for the primitive, or one for each of its instances.
        Instances.Reset();
        const bool bInstanced = C->GetCollisionInstances(Instances);
        const FTransform& W = C->GetComponentTransform();
        const int32 Count = bInstanced ? Instances.Num() : 1;
        bool bAny = false;
        for (int32 I = 0; I < Count; ++I)
        {
            const FTransform Frame = bInstanced ? Instances[I] * W : W;
            double Volume = 0.0;
            btCollisionShape* Shape = KpBuildShape(Desc, Frame.GetScale3D(), Volume);
            if (!Shape) continue;
            bAny = true;
            FBodyPart Part;
            Part.Component = C;
            Shape->setUserPointer(C);
            Part.Shape.reset(Shape);
            Part.Volume = Volume;
            const FTransform Local(Desc.LocalTransform.GetRotation(), Desc.LocalTransform.GetLocation() * Frame.GetScale3D());
            Part.LocalToRoot = (Local * NoScale(Frame)).GetRelativeTransform(RootWorld);
            const UPhysicalMaterial* Mat = C->GetPhysicalMaterial();
            const double PartMass = Volume * (Mat ? Mat->Density : 1.0) / 1000.0;
            TotalMass += PartMass;
            MassCentre += Part.LocalToRoot.GetLocation() * PartMass;
            Body->Parts.push_back(std::move(Part));
        }
        if (!bAny && C == Root) return nullptr;
    }
    Body->Mass = Root->HasMassOverride() ? Root->GetMassOverride() : float(TotalMass);
    Body->Mass = FMath::Max(Body->Mass, 0.001f);

    FVector Com = TotalMass > 0.0 ? MassCentre / TotalMass : FVector::ZeroVector;
    if (Body->bDynamic) Com += Root->GetCenterOfMassOffset();
    else Com = FVector::ZeroVector;
    // A single shape centred on the centre of mass and square to the root needs no compound around it:
    // the body's frame is the shape's own.
    const bool bCentredSingle = Body->Parts.size() == 1 && Body->Parts[0].LocalToRoot.GetLocation().Equals(Com, 1e-6) &&
                                Body->Parts[0].LocalToRoot.GetRotation().Equals(FQuat::Identity, 1e-9);
    if (bCentredSingle) Com = Body->Parts[0].LocalToRoot.GetLocation();
    const bool bCompound = !bCentredSingle && (Body->Parts.size() > 1 || !Com.IsNearlyZero(1e-6) ||
                                               !Body->Parts[0].LocalToRoot.Equals(FTransform::Identity, 1e-6));
    Body->ComLocal = btTransform(btQuaternion::getIdentity(), ToBtPos(Com));
    btVector3 Inertia(0, 0, 0);
    if (bCompound)
    {
        Body->Compound = std::make_unique<btCompoundShape>(Body->Parts.size() > 8);
        const btTransform InvCom = Body->ComLocal.inverse();
        for (FBodyPart& Part : Body->Parts) Body->Compound->addChildShape(InvCom * ToBt(Part.LocalToRoot), Part.Shape.get());
        if (Body->bDynamic)
        {
            if (Body->Parts.size() == 1)
            {
                // One shape off the centre of mass: its own inertia shifted by the offset.
                Body->Parts[0].Shape->calculateLocalInertia(btScalar(Body->Mass), Inertia);
                const btVector3 D = (InvCom * ToBt(Body->Parts[0].LocalToRoot)).getOrigin();
                Inertia += btVector3(D.y() * D.y() + D.z() * D.z(), D.x() * D.x() + D.z() * D.z(), D.x() * D.x() + D.y() * D.y()) *
                           btScalar(Body->Mass);
            }
            else
            {
                Body->Compound->calculateLocalInertia(btScalar(Body->Mass), Inertia);
            }
        }
    }
    else if (Body->bDynamic)
    {
        Body->Parts[0].Shape->calculateLocalInertia(btScalar(Body->Mass), Inertia);
    }

    btRigidBody::btRigidBodyConstructionInfo Info(Body->bDynamic ? btScalar(Body->Mass) : 0, nullptr, Body->GetShape(), Inertia);
    Body->Rigid = std::make_unique<btRigidBody>(Info);
    Body->Rigid->setWorldTransform(ToBt(RootWorld) * Body->ComLocal);
    Body->Rigid->setInterpolationWorldTransform(Body->Rigid->getWorldTransform());
    Body->Rigid->setUserPointer(Body.get());
    // The object types of all its parts, beside the user pointer: a query by object type turns most
    // bodies away on this alone, without reaching for their components. A change of any part's collision
    // settings rebuilds the body, so the mask never goes stale.
    uint32 ObjectTypes = 0;
    for (const FBodyPart& Part : Body->Parts) ObjectTypes |= 1u << Part.Component->GetCollisionObjectType();
    Body->Rigid->setUserIndex2(int(ObjectTypes));
    if (!Root->IsPhysicsCollisionEnabled())
        Body->Rigid->setCollisionFlags(Body->Rigid->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (Body->bDynamic)
    {
        Body->Rigid->setFlags(Body->Rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Fast small bodies sweep their motion instead of tunnelling through thin walls.
        btVector3 Centre;
        btScalar Radius;
        Body->GetShape()->getBoundingSphere(Centre, Radius);
        Body->Rigid->setCcdMotionThreshold(Radius * btScalar(0.5));
        Body->Rigid->setCcdSweptSphereRadius(Radius * btScalar(0.4));
    }
    KpPhysicsPrivate::ApplyMaterial(*Body);
    return Body.release();
}

namespace
{
void DestroyJoint(btDiscreteDynamicsWorld& Dynamics, UPhysicsConstraintComponent* C)
{
    if (!C->GetConstraintHandle()) return;
    Dynamics.removeConstraint(C->GetConstraintHandle()->Joint.get());
    delete C->GetConstraintHandle();
}
} // namespace

void FPhysicsScene::AddPrimitive(UPrimitiveComponent* Component)
{
    if (!Component || Component->Scene == this) return;
    Component->Scene = this;
    if (Component->RegistrationIndex == 0) Component->RegistrationIndex = Impl->NextRegistrationIndex++;
    // Kept in registration-index order (a re-registered component keeps its place).
    int32 At = Impl->Primitives.Num();
    while (At > 0 && Impl->Primitives[At - 1]->RegistrationIndex > Component->RegistrationIndex) --At;
    Impl->Primitives.Insert(Component, At);
    RebuildPrimitive(Component);
}

void FPhysicsScene::RebuildPrimitive(UPrimitiveComponent* Component)
{
    if (!Component || Component->Scene != this) return;
    // Start from the top of the body this component is in, so a welded part rebuilds its root.
    UPrimitiveComponent* Top = Component;
    while (Top->Body && Top->Body->Root != Top) Top = Top->Body->Root;
    // A part newly registered under a simulating body welds into it: rebuild that body.
    if (!Top->Body)
        if (UPrimitiveComponent* WeldRoot = FindWeldRoot(Top)) Top = WeldRoot;
    TArray<UPrimitiveComponent*> Subtree;
    CollectSubtree(Top, Subtree);
    if (Top != Component && !Subtree.Contains(Component)) CollectSubtree(Component, Subtree);

    btDiscreteDynamicsWorld& Dynamics = *Impl->Dynamics;
    for (UPrimitiveComponent* C : Subtree)
    {
        FPhysicsBody* Body = C->Body;
        if (!Body || Body->Root != C) continue;
        for (UPhysicsConstraintComponent* Con : Impl->Constraints)
            if (Con->Handle && (Con->Handle->BodyA == Body->Rigid.get() || Con->Handle->BodyB == Body->Rigid.get()))
            {
                DestroyJoint(Dynamics, Con);
                Con->Handle = nullptr;
            }
        Dynamics.removeRigidBody(Body->Rigid.get());
        Impl->DynamicBodies.Remove(Body);
        ++Impl->DynamicBodiesRemoved;
        for (FBodyPart& Part : Body->Parts) Part.Component->Body = nullptr;
        delete Body;
    }
    for (UPrimitiveComponent* C : Subtree) C->Body = nullptr;

    // Parents before children, so a child finds its simulating ancestor's body.
    for (UPrimitiveComponent* C : Subtree)
    {
        if (C->Scene != this || C->Body || !WantsBody(C) || FindWeldRoot(C)) continue;
        TArray<UPrimitiveComponent*> Welded;
        if (C->IsSimulatingPhysics())
        {
            // Gather the weldable primitives below, stopping at any that cannot weld.
            TArray<USceneComponent*> Pending(C->GetAttachChildren());
            while (!Pending.IsEmpty())
            {
                USceneComponent* S = Pending.Pop();
                if (!S) continue;
                auto* P = Cast<UPrimitiveComponent>(S);
                if (P && (P->Scene != this || !WantsBody(P) || P->IsSimulatingPhysics() || !P->IsPhysicsCollisionEnabled()))
                    continue;
                if (P) Welded.Add(P);
                for (USceneComponent* Child : S->GetAttachChildren()) Pending.Add(Child);
            }
            Welded.Sort([](const UPrimitiveComponent& A, const UPrimitiveComponent& B) { return A.RegistrationIndex < B.RegistrationIndex; });
        }
        FPhysicsBody* Body = BuildBody(C, Welded);
        if (!Body) continue;
        for (FBodyPart& Part : Body->Parts) Part.Component->Body = Body;
        if (Body->bDynamic)
        {
            Dynamics.addRigidBody(Body->Rigid.get());
            KpPhysicsPrivate::NoteWake();
            Impl->DynamicBodies.Add(Body);
            const btVector3 G = Dynamics.getGravity();
            Body->Rigid->setGravity(C->IsGravityEnabled() ? G : btVector3(0, 0, 0));
        }
        else
        {
            Dynamics.addRigidBody(Body->Rigid.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        ++Impl->AddedSinceOptimize;
    }
    for (UPrimitiveComponent* C : Subtree) MarkOverlapsDirty(C);
    for (UPhysicsConstraintComponent* Con : Impl->Constraints)
        if (!Con->Handle && !Con->bBroken) Con->InitComponentConstraint();
}

void FPhysicsScene::RemovePrimitive(UPrimitiveComponent* Component, bool bSendEndOverlaps)
{
    if (!Component || Component->Scene != this) return;
    // End its overlaps first (others still see it as it was).
    const TArray<UPrimitiveComponent*> Old = Component->Overlapping;
    for (UPrimitiveComponent* Other : Old)
    {
        Component->Overlapping.Remove(Other);
        Other->Overlapping.Remove(Component);
        AActor* A = Component->GetOwner();
        AActor* B = Other->GetOwner();
        bool bActorsEnd = false;
        if (A && B && A != B)
        {
            auto Key = A < B ? std::make_pair(A, B) : std::make_pair(B, A);
            auto It = Impl->ActorPairs.find(Key);
            if (It != Impl->ActorPairs.end() && --It->second <= 0)
            {
                Impl->ActorPairs.erase(It);
                bActorsEnd = true;
            }
        }
        if (!bSendEndOverlaps) continue;
        Component->OnComponentEndOverlap.Broadcast(Component, B, Other, 0);
        Other->OnComponentEndOverlap.Broadcast(Other, A, Component, 0);
        if (bActorsEnd)
        {
            A->NotifyActorEndOverlap(B);
            B->NotifyActorEndOverlap(A);
            A->OnActorEndOverlap.Broadcast(A, B);
            B->OnActorEndOverlap.Broadcast(B, A);
        }
    }
    Impl->DirtyOverlaps.Remove(Component);
    Component->bOverlapsDirty = false;
    FPhysicsBody* Body = Component->Body;
    UPrimitiveComponent* WeldRoot = (Body && Body->Root != Component) ? Body->Root : nullptr;
    if (Body && Body->Root == Component)
    {
        // Drop the body; anything welded to it gets its own again below.
        TArray<UPrimitiveComponent*> Parts;
        for (FBodyPart& Part : Body->Parts)
            if (Part.Component && Part.Component != Component) Parts.Add(Part.Component);
        for (UPhysicsConstraintComponent* Con : Impl->Constraints)
            if (Con->Handle && (Con->Handle->BodyA == Body->Rigid.get() || Con->Handle->BodyB == Body->Rigid.get()))
            {
                DestroyJoint(*Impl->Dynamics, Con);
                Con->Handle = nullptr;
            }
        Impl->Dynamics->removeRigidBody(Body->Rigid.get());
        Impl->DynamicBodies.Remove(Body);
        ++Impl->DynamicBodiesRemoved;
        for (FBodyPart& Part : Body->Parts)
            if (Part.Component) Part.Component->Body = nullptr;
        delete Body;
        Component->Scene = nullptr;
        Impl->Primitives.Remove(Component);
        // A world being torn down destroys its components without detaching them: nothing is rebuilt.
        if (!(World && World->IsTearingDown()))
            for (UPrimitiveComponent* P : Parts) RebuildPrimitive(P);
        return;
    }
    Component->Scene = nullptr;
    Component->Body = nullptr;
    Impl->Primitives.Remove(Component);
    if (WeldRoot && World && World->IsTearingDown())
    {
        // No rebuild in a teardown: the root's body keeps its shapes but forgets this part, which may be
        // freed before the root is.
        for (FBodyPart& Part : Body->Parts)
            if (Part.Component == Component) Part.Component = nullptr;
    }
    else if (WeldRoot)
        RebuildPrimitive(WeldRoot);
}

namespace
{
// More than 0.05 cm or about 0.01 degree from where the last overlap test was made.
bool MovedForOverlaps(const FTransform& Tested, const FTransform& Now)
{
    if (FVector::DistSquared(Tested.GetLocation(), Now.GetLocation()) > 0.05 * 0.05) return true;
    if (!Tested.GetScale3D().Equals(Now.GetScale3D(), 1e-6)) return true;
    const FQuat A = Tested.GetRotation();
    const FQuat B = Now.GetRotation();
    const double Dot = FMath::Abs(A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W);
    return Dot < 1.0 - 1e-8;
}
} // namespace

void FPhysicsScene::OnPrimitiveMoved(UPrimitiveComponent* Component)
{
    if (!Component || Component->Scene != this) return;
    if (!Component->bHasOverlapTestedTransform || MovedForOverlaps(Component->OverlapTestedTransform, Component->GetComponentTransform()))
        MarkOverlapsDirty(Component);
    FPhysicsBody* Body = Component->Body;
    if (!Body) return;
    if (Body->Root != Component)
    {
        // A welded part moved against its root (not with it): the body's shape changed.
        if (Body->Root->bWritingFromPhysics) return;
        const int32 Index = Body->PartIndexOf(Component);
        const FTransform Now = ShapeWorld(Component, Component->GetCollisionShapeDesc())
                                   .GetRelativeTransform(NoScale(Body->Root->GetComponentTransform()));
        if (Index == INDEX_NONE || !Now.Equals(Body->Parts[Index].LocalToRoot, 1e-3)) RebuildPrimitive(Body->Root);
        return;
    }
    if (Component->bWritingFromPhysics) return;
    if (!Component->GetComponentScale().Equals(Body->BuiltScale, 1e-5))
    {
        RebuildPrimitive(Component);
        return;
    }
    btRigidBody* Rigid = Body->Rigid.get();
    const btTransform T = ToBt(NoScale(Component->GetComponentTransform())) * Body->ComLocal;
    Rigid->setWorldTransform(T);
    Rigid->setInterpolationWorldTransform(T);
    if (Body->bDynamic)
    {
        if (Component->bResetVelocityOnMove)
        {
            Rigid->setLinearVelocity(btVector3(0, 0, 0));
            Rigid->setAngularVelocity(btVector3(0, 0, 0));
        }
        Rigid->setInterpolationLinearVelocity(Rigid->getLinearVelocity());
        Rigid->setInterpolationAngularVelocity(Rigid->getAngularVelocity());
        KpPhysicsPrivate::Wake(Rigid);
    }
    Component->bResetVelocityOnMove = false;
    Impl->Dynamics->updateSingleAabb(Rigid);
}

// ---- Overlaps --------------------------------------------------------------------------------------

void FPhysicsScene::MarkOverlapsDirty(UPrimitiveComponent* Component)
{
    if (!Component || Component->bOverlapsDirty || Component->Scene != this) return;
    // Something that cannot overlap (no events, or no query collision: an aircraft's meshes) and overlaps
    // nothing has nothing to update.
    if (!CanOverlap(Component) && Component->Overlapping.IsEmpty()) return;
    Component->bOverlapsDirty = true;
    Impl->DirtyOverlaps.Add(Component);
}

namespace
{
void SortByRegistration(TArray<UPrimitiveComponent*>& List)
{
    List.Sort([](const UPrimitiveComponent& A, const UPrimitiveComponent& B) {
        return A.GetPhysicsRegistrationIndex() < B.GetPhysicsRegistrationIndex();
    });
}
} // namespace

void FPhysicsScene::UpdateOverlapsNow(UPrimitiveComponent* Component)
{
    if (!Component || Component->Scene != this) return;
    if (Impl->OverlapScratch.Num() <= Impl->OverlapUpdatesRunning)
        Impl->OverlapScratch.Add(std::make_unique<FImpl::FOverlapScratch>());
    FImpl::FOverlapScratch& Scratch = *Impl->OverlapScratch[Impl->OverlapUpdatesRunning];
    ++Impl->OverlapUpdatesRunning;
    struct FDone
    {
        int32& Running;
        ~FDone() { --Running; }
    } Done{Impl->OverlapUpdatesRunning};

    // Every part of the body is found by one contact test.
    TArray<UPrimitiveComponent*>& Members = Scratch.Members;
    Members.Reset();
    FPhysicsBody* Body = Component->Body;
    if (Body)
        for (FBodyPart& Part : Body->Parts) Members.AddUnique(Part.Component);
    else
        Members.Add(Component);
    TArray<TArray<UPrimitiveComponent*>>& Found = Scratch.Found;
    if (Found.Num() < Members.Num()) Found.SetNum(Members.Num());
    for (int32 I = 0; I < Members.Num(); ++I) Found[I].Reset();
    bool bAnyCanOverlap = false;
    for (UPrimitiveComponent* M : Members) bAnyCanOverlap |= CanOverlap(M);
    if (Body && bAnyCanOverlap)
    {
        // The test calls no game code: one list of pairs serves every test.
        static TArray<FContactCollector::FPair> Pairs;
        Pairs.Reset();
        FContactCollector Collector;
        Collector.Self = Body->Rigid.get();
        Collector.Members = &Members;
        Collector.Pairs = &Pairs;
        Impl->Dynamics->contactTest(Body->Rigid.get(), Collector);
        for (const FContactCollector::FPair& Pair : Pairs)
        {
            if (!Pair.Other) continue;
            UPrimitiveComponent* Mine = Body->PartComponent(Pair.SelfPart);
            UPrimitiveComponent* Theirs = Pair.Other->PartComponent(Pair.OtherPart);
            const int32 Slot = Members.Find(Mine);
            if (Slot != INDEX_NONE && ShouldOverlap(Mine, Theirs)) Found[Slot].AddUnique(Theirs);
        }
    }
    for (int32 I = 0; I < Members.Num(); ++I)
    {
        UPrimitiveComponent* A = Members[I];
        A->OverlapTestedTransform = A->GetComponentTransform();
        A->bHasOverlapTestedTransform = true;
        if (A->bOverlapsDirty)
        {
            A->bOverlapsDirty = false;
            Impl->DirtyOverlaps.Remove(A);
        }
        SortByRegistration(Found[I]);
        TArray<UPrimitiveComponent*>& Old = Scratch.Old;
        Old = A->Overlapping;
        for (UPrimitiveComponent* B : Old)
        {
            if (Found[I].Contains(B) || !A->Overlapping.Contains(B)) continue;
            A->Overlapping.Remove(B);
            B->Overlapping.Remove(A);
            AActor* AA = A->GetOwner();
            AActor* BA = B->GetOwner();
            A->OnComponentEndOverlap.Broadcast(A, BA, B, 0);
            B->OnComponentEndOverlap.Broadcast(B, AA, A, 0);
            if (AA && BA && AA != BA)
            {
                auto It = Impl->ActorPairs.find(AA < BA ? std::make_pair(AA, BA) : std::make_pair(BA, AA));
                if (It != Impl->ActorPairs.end() && --It->second <= 0)
                {
                    Impl->ActorPairs.erase(It);
                    AA->NotifyActorEndOverlap(BA);
                    BA->NotifyActorEndOverlap(AA);
                    AA->OnActorEndOverlap.Broadcast(AA, BA);
                    BA->OnActorEndOverlap.Broadcast(BA, AA);
                }
            }
        }
        for (UPrimitiveComponent* B : Found[I])
        {
            // A handler may have changed either side since the test.
            if (A->Overlapping.Contains(B) || !ShouldOverlap(A, B)) continue;
            A->Overlapping.Add(B);
            B->Overlapping.Add(A);
            AActor* AA = A->GetOwner();
            AActor* BA = B->GetOwner();
            const FHitResult NoSweep;
            A->OnComponentBeginOverlap.Broadcast(A, BA, B, 0, false, NoSweep);
            B->OnComponentBeginOverlap.Broadcast(B, AA, A, 0, false, NoSweep);
            if (AA && BA && AA != BA && ++Impl->ActorPairs[AA < BA ? std::make_pair(AA, BA) : std::make_pair(BA, AA)] == 1)
            {
                AA->NotifyActorBeginOverlap(BA);
                BA->NotifyActorBeginOverlap(AA);
                AA->OnActorBeginOverlap.Broadcast(AA, BA);
                BA->OnActorBeginOverlap.Broadcast(BA, AA);
            }
        }
    }
}

void FPhysicsScene::UpdatePendingOverlaps()
{
    if (Impl->bInOverlapUpdate) return;
    Impl->bInOverlapUpdate = true;
    // Handlers may move things again; a few rounds settle it, the rest waits for the next update.
    for (int32 Round = 0; Round < 4 && !Impl->DirtyOverlaps.IsEmpty(); ++Round)
    {
        // The two lists trade their buffers, so neither grows again frame after frame.
        TArray<UPrimitiveComponent*>& Batch = Impl->OverlapBatch;
        Batch.Reset();
        std::swap(Batch, Impl->DirtyOverlaps);
        SortByRegistration(Batch);
        for (UPrimitiveComponent* C : Batch) C->bOverlapsDirty = true;
        for (UPrimitiveComponent* C : Batch)
            if (C->bOverlapsDirty) UpdateOverlapsNow(C);
    }
    Impl->bInOverlapUpdate = false;
}

// ---- Simulation ------------------------------------------------------------------------------------

namespace
{
struct FPendingHit
{
    FPhysicsBody* Bodies[2];
    int32 Parts[2];
    btVector3 Point; // on body 1
    btVector3 Normal; // on body 1, towards body 0
    btScalar Impulse = 0;
};
} // namespace

void FPhysicsScene::StartFrame(float DeltaSeconds, bool bPaused)
{
    if (!bPaused) Simulate(DeltaSeconds);
    UpdatePendingOverlaps();
}

void FPhysicsScene::EndFrame()
{
    UpdatePendingOverlaps();
    if (World) DebugDraw->Expire(World->GetTimeSeconds(), World->GetFrameCounter());
}

void FPhysicsScene::Simulate(float DeltaSeconds)
{
    btDiscreteDynamicsWorld& Dynamics = *Impl->Dynamics;
    Impl->OptimizeIfNeeded();
    for (UPhysicsConstraintComponent* Con : Impl->Constraints)
        if (!Con->Handle && !Con->bBroken) Con->InitComponentConstraint();
    const btVector3 Gravity(0, 0, btScalar((World ? World->GetGravityZ() : -980.f) * KpCmToM));
    // A new world gravity reaches every body, asleep or not; otherwise only bodies awake are looked at
    // (a sleeping body has no force waiting: a force wakes it).
    const bool bEveryBody = !Impl->bWorldGravitySet || Impl->WorldGravity != Gravity;
    if (bEveryBody)
    {
        Dynamics.setGravity(Gravity);
        Impl->WorldGravity = Gravity;
        Impl->bWorldGravitySet = true;
    }
    TArray<FPhysicsBody*>& Forced = Impl->ForcedBodies;
    Forced.Reset();

    Impl->TimeOwed += FMath::Max(0.f, DeltaSeconds);
    const double Step = FMath::Max(1e-4f, SubstepSeconds);
    int32 Steps = int32(std::floor(Impl->TimeOwed / Step + 1e-9));
    if (Steps > MaxSubsteps)
    {
        Steps = MaxSubsteps;
        Impl->TimeOwed = 0.0;
    }
    else
    {
        Impl->TimeOwed = FMath::Max(0.0, Impl->TimeOwed - Steps * Step);
    }

    TArray<FPendingHit> Hits;
    TArray<UPhysicsConstraintComponent*> Broken;
    bool bAtRest = false;
    const int32 RemovedBeforeSteps = Impl->DynamicBodiesRemoved;
    for (int32 S = 0; S < Steps; ++S)
    {
        // A body with a force waiting is awake (a force wakes it): in a town at rest only a new world
        // gravity has anything to hand the bodies.
        const bool bRestBefore = !(bEveryBody && S == 0) && Impl->Dynamics->IsAtRest();
        static const TArray<FPhysicsBody*> NoBodies;
        for (FPhysicsBody* Body : bRestBefore ? NoBodies : Impl->DynamicBodies)
        {
            btRigidBody* Rigid = Body->Rigid.get();
            if (!Rigid->isActive() && !(bEveryBody && S == 0)) continue;
            const btVector3 BodyGravity = Body->Root->IsGravityEnabled() ? Gravity : btVector3(0, 0, 0);
            if (Rigid->getGravity() != BodyGravity) Rigid->setGravity(BodyGravity);
            const FVector& F = Body->Root->PendingForce;
            const FVector& T = Body->Root->PendingTorque;
            if (!F.IsZero() || !T.IsZero())
            {
                if (S == 0) Forced.Add(Body);
                KpPhysicsPrivate::Wake(Rigid);
                Rigid->applyCentralForce(ToBtDir(F * KpCmToM));
                Rigid->applyTorque(ToBtDir(T * (KpCmToM * KpCmToM)));
            }
        }
        // A town at rest (every bin asleep) steps only its broadphase: the rest of the step would find
        // nothing awake to collide, solve or move.
        if (bRestBefore || Impl->Dynamics->IsAtRest())
        {
            // Nothing wakes between the steps of a frame at rest: the broadphase's housekeeping is done
            // once for all of them.
            Impl->Dynamics->StepAtRest();
            bAtRest = true;
            break;
        }
        Dynamics.stepSimulation(btScalar(Step), 0, btScalar(Step));
        Impl->Dynamics->ForgetRest();

        // Contacts of bodies that report hits, one record per body pair and part pair for the frame.
        const int32 NumManifolds = Impl->Dispatcher->getNumManifolds();
        for (int32 M = 0; M < NumManifolds; ++M)
        {
            btPersistentManifold* Manifold = Impl->Dispatcher->getManifoldByIndexInternal(M);
            // Two bodies at rest (asleep, or fixed and asleep) are not touched by the step: their contacts
            // are the ones they settled with, not a new hit.
            if (!Manifold->getBody0()->isActive() && !Manifold->getBody1()->isActive()) continue;
            FPhysicsBody* B0 = FPhysicsBody::Of(Manifold->getBody0());
            FPhysicsBody* B1 = FPhysicsBody::Of(Manifold->getBody1());
            if (!B0 || !B1 || Manifold->getNumContacts() == 0) continue;
            const btManifoldPoint* Best = nullptr;
            btScalar Total = 0;
            for (int32 P = 0; P < Manifold->getNumContacts(); ++P)
            {
                const btManifoldPoint& Cp = Manifold->getContactPoint(P);
                if (Cp.getDistance() > btScalar(0.001)) continue;
                Total += Cp.getAppliedImpulse();
                if (!Best || Cp.getAppliedImpulse() > Best->getAppliedImpulse()) Best = &Cp;
            }
            if (!Best) continue;
            UPrimitiveComponent* C0 = B0->PartComponent(Best->m_index0);
            UPrimitiveComponent* C1 = B1->PartComponent(Best->m_index1);
            if (!C0->bNotifyRigidBodyCollision && !C1->bNotifyRigidBodyCollision) continue;
            FPendingHit* Existing = Hits.FindByPredicate([&](const FPendingHit& H) {
                return H.Bodies[0] == B0 && H.Bodies[1] == B1 && H.Parts[0] == Best->m_index0 && H.Parts[1] == Best->m_index1;
            });
            if (!Existing)
            {
                Existing = &Hits.Emplace_GetRef();
                Existing->Bodies[0] = B0;
                Existing->Bodies[1] = B1;
                Existing->Parts[0] = Best->m_index0;
                Existing->Parts[1] = Best->m_index1;
            }
            Existing->Point = Best->getPositionWorldOnB();
            Existing->Normal = Best->m_normalWorldOnB;
            Existing->Impulse += Total;
        }

        for (UPhysicsConstraintComponent* Con : Impl->Constraints)
            if (Con->Handle && !Con->Handle->Joint->isEnabled() && !Con->bBroken && !Broken.Contains(Con)) Broken.Add(Con);

        // Simulated bodies write their place back to their components after the frame's last step.
        // A handler may remove bodies as they move: only then can one of the list be gone.
        if (S + 1 < Steps) continue;
        Impl->WriteBackBodies = Impl->DynamicBodies;
        const int32 RemovedBefore = Impl->DynamicBodiesRemoved;
        for (FPhysicsBody* Body : Impl->WriteBackBodies)
        {
            if (Impl->DynamicBodiesRemoved != RemovedBefore && !Impl->DynamicBodies.Contains(Body)) continue;
            if (!Body->Rigid->isActive()) continue;
            UPrimitiveComponent* Root = Body->Root;
            const FTransform T = FromBt(Body->GetRootTransform());
            // A body resting on forces that balance creeps by far less than anything can see: its
            // components (and everything attached) are left where they are.
            const FTransform& Was = Root->GetComponentTransform();
            if (FVector::DistSquared(Was.GetLocation(), T.GetLocation()) < 1e-6 &&
                FMath::Abs(Was.GetRotation() | T.GetRotation()) > 1.0 - 1e-12)
                continue;
            Root->bWritingFromPhysics = true;
            Root->SetWorldTransform(FTransform(T.GetRotation(), T.GetLocation(), Root->GetComponentScale()));
            Root->bWritingFromPhysics = false;
        }
    }
    if (Steps > 0)
    {
        // A handler may have removed a forced body during the steps.
        for (FPhysicsBody* Body : Forced)
        {
            if (Impl->DynamicBodiesRemoved != RemovedBeforeSteps && !Impl->DynamicBodies.Contains(Body)) continue;
            Body->Root->PendingForce = FVector::ZeroVector;
            Body->Root->PendingTorque = FVector::ZeroVector;
        }
        // Bounds follow what moved; at rest nothing did.
        if (!bAtRest) Dynamics.updateAabbs();
        // Resting bodies have moved into the broadphase's static tree during the steps.
        Impl->OptimizeIfNeeded();
    }

    // Events after the steps, so handlers see a settled scene.
    for (UPhysicsConstraintComponent* Con : Broken)
        if (IsValid(Con)) Con->NotifyBroken();
    for (const FPendingHit& H : Hits)
    {
        UPrimitiveComponent* Comps[2] = {H.Bodies[0]->PartComponent(H.Parts[0]), H.Bodies[1]->PartComponent(H.Parts[1])};
        for (int32 Side = 0; Side < 2; ++Side)
        {
            UPrimitiveComponent* Me = Comps[Side];
            UPrimitiveComponent* Other = Comps[1 - Side];
            if (!IsValid(Me) || !IsValid(Other) || !Me->bNotifyRigidBodyCollision) continue;
            const FVector Normal = FromBtDir(Side == 0 ? H.Normal : -H.Normal);
            FHitResult Hit;
            Hit.bBlockingHit = true;
            Hit.Time = 0.f;
            Hit.ImpactPoint = FromBtPos(H.Point);
            Hit.Location = Hit.ImpactPoint;
            Hit.ImpactNormal = Normal;
            Hit.Normal = Normal;
            Hit.Component = Other;
            Hit.HitActor = Other->GetOwner();
            Hit.PhysMaterial = Other->GetPhysicalMaterial();
            Hit.Item = H.Parts[1 - Side];
            const FVector NormalImpulse = Normal * (double(H.Impulse) * KpMToCm);
            AActor* MyActor = Me->GetOwner();
            AActor* OtherActor = Other->GetOwner();
            Me->OnComponentHit.Broadcast(Me, OtherActor, Other, NormalImpulse, Hit);
            if (MyActor)
            {
                MyActor->NotifyHit(Me, OtherActor, Other, true, Hit.ImpactPoint, Hit.ImpactNormal, NormalImpulse, Hit);
                MyActor->OnActorHit.Broadcast(MyActor, OtherActor, NormalImpulse, Hit);
            }
        }
    }
}

// ---- Constraints -----------------------------------------------------------------------------------

void FPhysicsScene::AddConstraint(UPhysicsConstraintComponent* Constraint)
{
    if (!Constraint || Impl->Constraints.Contains(Constraint)) return;
    Impl->Constraints.Add(Constraint);
    Constraint->OwningScene = this;
}

void FPhysicsScene::RemoveConstraint(UPhysicsConstraintComponent* Constraint)
{
    if (!Constraint) return;
    DestroyJoint(*Impl->Dynamics, Constraint);
    Constraint->Handle = nullptr;
    Impl->Constraints.Remove(Constraint);
    if (Constraint->OwningScene == this) Constraint->OwningScene = nullptr;
}

namespace KpPhysicsPrivate
{
// Builds the Bullet joint for a constraint component; false when its bodies are not there yet.
bool CreateJoint(FPhysicsScene::FImpl& Impl, UPhysicsConstraintComponent* Con)
{
    UPrimitiveComponent* C1 = Con->GetComponent1();
    UPrimitiveComponent* C2 = Con->GetComponent2();
    FPhysicsBody* B1 = C1 ? C1->GetBodyHandle() : nullptr;
    FPhysicsBody* B2 = C2 ? C2->GetBodyHandle() : nullptr;
    if (!B1 && !B2) return false;
    if (C1 && !B1) return false;
    if (C2 && !B2) return false;
    if (!B1)
    {
        std::swap(B1, B2);
    }
    const btTransform Frame = ToBt(NoScale(Con->GetComponentTransform()));
    btRigidBody* RA = B1->Rigid.get();
    btRigidBody* RB = B2 ? B2->Rigid.get() : nullptr;
    std::unique_ptr<btGeneric6DofConstraint> Joint;
    if (RB)
        Joint = std::make_unique<btGeneric6DofConstraint>(*RA, *RB, RA->getWorldTransform().inverse() * Frame,
                                                          RB->getWorldTransform().inverse() * Frame, true);
    else
        Joint = std::make_unique<btGeneric6DofConstraint>(*RA, RA->getWorldTransform().inverse() * Frame, true);

    btVector3 LinLo, LinHi, AngLo, AngHi;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        const btScalar L = btScalar(FMath::Max(0.f, Con->LinearLimit[Axis]) * KpCmToM);
        switch (Con->LinearMotion[Axis])
        {
        case LCM_Free: LinLo[Axis] = 1; LinHi[Axis] = -1; break;
        case LCM_Limited: LinLo[Axis] = -L; LinHi[Axis] = L; break;
        default: LinLo[Axis] = 0; LinHi[Axis] = 0; break;
        }
    }
    // Bullet's angular axes: X twist, Y swing2, Z swing1 (Y is limited to +-90 degrees).
    const int32 MotionIndex[3] = {2, 1, 0};
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        const int32 I = MotionIndex[Axis];
        double Limit = FMath::DegreesToRadians(FMath::Clamp(double(Con->AngularLimit[I]), 0.0, 180.0));
        if (Axis == 1) Limit = FMath::Min(Limit, 1.5707);
        switch (Con->AngularMotion[I])
        {
        case ACM_Free:
            AngLo[Axis] = Axis == 1 ? btScalar(-1.5707) : 1;
            AngHi[Axis] = Axis == 1 ? btScalar(1.5707) : -1;
            break;
        case ACM_Limited: AngLo[Axis] = btScalar(-Limit); AngHi[Axis] = btScalar(Limit); break;
        default: AngLo[Axis] = 0; AngHi[Axis] = 0; break;
        }
    }
    Joint->setLinearLowerLimit(LinLo);
    Joint->setLinearUpperLimit(LinHi);
    Joint->setAngularLowerLimit(AngLo);
    Joint->setAngularUpperLimit(AngHi);
    // Break thresholds are forces and torques; Bullet breaks on one step's impulse.
    double Threshold = 0.0;
    const double Step = 1.0 / 120.0;
    if (Con->bLinearBreakable) Threshold = Con->LinearBreakThreshold * KpCmToM * Step;
    if (Con->bAngularBreakable)
    {
        const double Angular = Con->AngularBreakThreshold * KpCmToM * KpCmToM * Step;
        Threshold = Threshold > 0.0 ? FMath::Min(Threshold, Angular) : Angular;
    }
    if (Con->bLinearBreakable || Con->bAngularBreakable) Joint->setBreakingImpulseThreshold(btScalar(FMath::Max(1e-6, Threshold)));

    auto* Handle = new FPhysicsConstraint();
    Handle->Owner = Con;
    Handle->BodyA = RA;
    Handle->BodyB = RB;
    Handle->Joint = std::move(Joint);
    Impl.Dynamics->addConstraint(Handle->Joint.get(), Con->bDisableCollision);
    KpPhysicsPrivate::Wake(RA);
    if (RB) KpPhysicsPrivate::Wake(RB);
    Con->SetConstraintHandle(Handle);
    return true;
}
} // namespace KpPhysicsPrivate
