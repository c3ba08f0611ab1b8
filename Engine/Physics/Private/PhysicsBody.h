#pragma once
// Bullet side of the physics scene. Only the physics folder's sources include this.
#include "Engine/Core/Math/Transform.h"
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Physics/PrimitiveComponent.h"

#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

// Bullet works in metres; the game in centimetres.
constexpr double KpCmToM = 0.01;
constexpr double KpMToCm = 100.0;

// Bullet computes in floats: a position or size near the float limit (a level file can name one)
// overflows its bounding volumes and corrupts its broadphase. Metres are held to +-1e15 (far beyond
// any world), and what is not a number to 0.
constexpr double KpBtLimitM = 1e15;
inline btScalar ToBtMetres(double Cm)
{
    const double M = Cm * KpCmToM;
    return btScalar(M == M ? std::clamp(M, -KpBtLimitM, KpBtLimitM) : 0.0);
}
inline btVector3 ToBtPos(const FVector& V) { return btVector3(ToBtMetres(V.X), ToBtMetres(V.Y), ToBtMetres(V.Z)); }
inline FVector FromBtPos(const btVector3& V) { return FVector(V.x() * KpMToCm, V.y() * KpMToCm, V.z() * KpMToCm); }
inline btVector3 ToBtDir(const FVector& V) { return btVector3(btScalar(V.X), btScalar(V.Y), btScalar(V.Z)); }
inline FVector FromBtDir(const btVector3& V) { return FVector(V.x(), V.y(), V.z()); }
inline btQuaternion ToBt(const FQuat& Q) { return btQuaternion(btScalar(Q.X), btScalar(Q.Y), btScalar(Q.Z), btScalar(Q.W)); }
inline FQuat FromBt(const btQuaternion& Q) { return FQuat(Q.x(), Q.y(), Q.z(), Q.w()); }
// Rotation and translation only.
inline btTransform ToBt(const FTransform& T) { return btTransform(ToBt(T.GetRotation().GetNormalized()), ToBtPos(T.GetLocation())); }
inline FTransform FromBt(const btTransform& T) { return FTransform(FromBt(T.getRotation()), FromBtPos(T.getOrigin())); }

// One component's shape inside a body.
struct FBodyPart
{
    UPrimitiveComponent* Component = nullptr;
    // The shape's frame relative to the body's root component (no scale).
    FTransform LocalToRoot;
    std::unique_ptr<btCollisionShape> Shape;
    double Volume = 0.0;
};

// A rigid body (static or simulated) of a root primitive and the primitives welded to it.
struct FPhysicsBody
{
    // The body a Bullet object belongs to (its user pointer), or null.
    static FPhysicsBody* Of(const btCollisionObject* Object)
    {
        return Object ? static_cast<FPhysicsBody*>(Object->getUserPointer()) : nullptr;
    }

    UPrimitiveComponent* Root = nullptr;
    std::vector<FBodyPart> Parts;
    // Set when the body's shape is a compound of Parts (child index = part index).
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btRigidBody> Rigid;
    // The centre-of-mass frame relative to the root component's frame (Bullet's body origin).
    btTransform ComLocal = btTransform::getIdentity();
    FVector BuiltScale = FVector::OneVector;
    float Mass = 0.f;
    bool bDynamic = false;

    btCollisionShape* GetShape() const { return Compound ? Compound.get() : Parts[0].Shape.get(); }
    // The component that owns the child shape at Index (0 for a single shape).
    UPrimitiveComponent* PartComponent(int32 Index) const
    {
        if (!Compound) return Parts[0].Component;
        return (Index >= 0 && Index < int32(Parts.size())) ? Parts[Index].Component : Root;
    }
    int32 PartIndexOf(const UPrimitiveComponent* Component) const
    {
        for (int32 I = 0; I < int32(Parts.size()); ++I)
            if (Parts[I].Component == Component) return I;
        return INDEX_NONE;
    }
    btTransform GetRootTransform() const { return Rigid->getWorldTransform() * ComLocal.inverse(); }
};

class UPhysicsConstraintComponent;
class AActor;

// A Bullet joint made for a constraint component.
struct FPhysicsConstraint
{
    UPhysicsConstraintComponent* Owner = nullptr;
    std::unique_ptr<btGeneric6DofConstraint> Joint;
    btRigidBody* BodyA = nullptr;
    btRigidBody* BodyB = nullptr;
};

namespace KpPhysicsPrivate
{
// Counts the wake-ups the engine hands its bodies (a wake, a push, a new body, a joint): between steps
// nothing else wakes a sleeping body, so a world found at rest stays at rest until this moves on.
inline uint64 GWakeEpoch = 0;
inline void NoteWake() { ++GWakeEpoch; }
inline void Wake(btRigidBody* Body)
{
    Body->activate(true);
    NoteWake();
}

// Bullet's dispatcher, minus the visit of pairs whose two bodies sleep. Bullet hands every pair in the
// cache to its near callback, which turns a sleeping pair away before anything else; a settled
// scrapyard pile keeps a thousand such pairs, visited every step while any bin in the town is awake.
// The pairs left are visited in the same order, so the step's contacts come out the same.
class FKpCollisionDispatcher : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    void dispatchAllCollisionPairs(btOverlappingPairCache* PairCache, const btDispatcherInfo& Info, btDispatcher* Dispatcher) override
    {
        // Another near callback, or pairs visited in sorted order, is Bullet's own pass.
        if (getNearCallback() != &btCollisionDispatcher::defaultNearCallback || Info.m_deterministicOverlappingPairs)
        {
            btCollisionDispatcher::dispatchAllCollisionPairs(PairCache, Info, Dispatcher);
            return;
        }
        // The near callback removes no pair, so the list stays as it is while it is walked.
        btBroadphasePairArray& Pairs = PairCache->getOverlappingPairArray();
        for (int I = 0; I < Pairs.size(); ++I)
        {
            btBroadphasePair& Pair = Pairs[I];
            const auto* A = static_cast<const btCollisionObject*>(Pair.m_pProxy0->m_clientObject);
            const auto* B = static_cast<const btCollisionObject*>(Pair.m_pProxy1->m_clientObject);
            if (!A->isActive() && !B->isActive()) continue;
            btCollisionDispatcher::defaultNearCallback(Pair, *this, Info);
        }
    }
};

// Bullet's world, minus the per-step integration of sleeping bodies: Bullet damps and predicts every
// non-static body each step, awake or not, though a sleeping body has no velocity and nothing reads its
// prediction. A town full of resting bins would otherwise cost a pass over all of them every step.
class FKpDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // True when a step would move nothing: no joint or action, and everything that can move asleep.
    bool IsAtRest() const
    {
        if (getNumConstraints() > 0 || m_actions.size() > 0) return false;
        // Found at rest before, and nobody woken since: the bodies are not asked again (asking hundreds of
        // sleeping bins each step costs a memory read apiece).
        if (bKnownAtRest && RestEpoch == GWakeEpoch) return true;
        // Only bodies that can move are asked: the town's fixed bodies never wake.
        for (int I = 0; I < m_nonStaticRigidBodies.size(); ++I)
            if (!m_nonStaticRigidBodies[I]->isStaticObject() && m_nonStaticRigidBodies[I]->isActive())
            {
                bKnownAtRest = false;
                return false;
            }
        bKnownAtRest = true;
        RestEpoch = GWakeEpoch;
        return true;
    }
    // A full step may wake or put to sleep anything: the next question asks the bodies.
    void ForgetRest() { bKnownAtRest = false; }
    // All a step does in a world at rest: no bounds change (only awake objects' are refreshed), but the
    // broadphase goes on balancing its trees and settling its pairs, so queries between steps see the
    // same trees as after a full step.
    void StepAtRest() { computeOverlappingPairs(); }

private:
    mutable bool bKnownAtRest = false;
    mutable uint64 RestEpoch = 0;

protected:
    void predictUnconstraintMotion(btScalar TimeStep) override
    {
        for (int I = 0; I < m_nonStaticRigidBodies.size(); ++I)
        {
            btRigidBody* Body = m_nonStaticRigidBodies[I];
            if (Body->isStaticOrKinematicObject() || !Body->isActive()) continue;
            Body->applyDamping(TimeStep);
            Body->predictIntegratedTransform(TimeStep, Body->getInterpolationWorldTransform());
        }
    }
};
} // namespace KpPhysicsPrivate

// The Bullet world a scene runs, and the scene's bookkeeping (FPhysicsScene's private half).
struct FPhysicsScene::FImpl
{
    std::unique_ptr<btDefaultCollisionConfiguration> Config;
    std::unique_ptr<KpPhysicsPrivate::FKpCollisionDispatcher> Dispatcher;
    std::unique_ptr<btDbvtBroadphase> Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<KpPhysicsPrivate::FKpDynamicsWorld> Dynamics;
    std::unique_ptr<btOverlapFilterCallback> Filter;

    // Every registered primitive, in registration order.
    TArray<UPrimitiveComponent*> Primitives;
    TArray<UPrimitiveComponent*> DirtyOverlaps;
    // The dirty list an overlap update is working through.
    TArray<UPrimitiveComponent*> OverlapBatch;
    TArray<FPhysicsBody*> DynamicBodies;
    // Bodies taken out of DynamicBodies so far, and the list the write-back after a step walks.
    int32 DynamicBodiesRemoved = 0;
    TArray<FPhysicsBody*> WriteBackBodies;
    // Bodies given a force or torque this frame, whose queued push is cleared after the steps.
    TArray<FPhysicsBody*> ForcedBodies;
    TArray<UPhysicsConstraintComponent*> Constraints;
    // Component pairs between two actors, per ordered actor pair: actors overlap while it is above 0.
    std::map<std::pair<AActor*, AActor*>, int32> ActorPairs;
    int32 NextRegistrationIndex = 1;
    double TimeOwed = 0.0;
    // The gravity last given to Bullet's world (it walks every body when told).
    btVector3 WorldGravity = btVector3(0, 0, 0);
    bool bWorldGravitySet = false;
    bool bInOverlapUpdate = false;
    // The lists an overlap update fills, kept from one update to the next so a steady frame allocates
    // nothing: one set for each update running (a handler may move something whose overlaps update
    // inside).
    struct FOverlapScratch
    {
        TArray<UPrimitiveComponent*> Members;
        TArray<TArray<UPrimitiveComponent*>> Found;
        TArray<UPrimitiveComponent*> Old;
    };
    TArray<std::unique_ptr<FOverlapScratch>> OverlapScratch;
    int32 OverlapUpdatesRunning = 0;
    // Bodies added since the broadphase trees were last rebuilt for queries, and the size of the tree
    // of resting bodies then.
    int32 AddedSinceOptimize = 0;
    int32 RestingLeavesAtOptimize = 0;

    // Rebuilds the broadphase trees once many bodies came in (a level loading), so queries stay fast.
    // Bullet moves bodies that stopped moving into its second tree one at a time a frame or two after
    // they arrive, which leaves that tree unbalanced: a large change there rebuilds it too.
    void OptimizeIfNeeded()
    {
        const int32 RestingLeaves = Broadphase->m_sets[1].m_leaves;
        if (AddedSinceOptimize < 64 && std::abs(RestingLeaves - RestingLeavesAtOptimize) < 64) return;
        AddedSinceOptimize = 0;
        // A small bottom-up threshold: the top-down split is n log n, the bottom-up pass n^3.
        Broadphase->m_sets[0].optimizeTopDown(8);
        Broadphase->m_sets[1].optimizeTopDown(8);
        RestingLeavesAtOptimize = RestingLeaves;
    }
};
namespace KpPhysicsPrivate
{
bool CreateJoint(FPhysicsScene::FImpl& Impl, UPhysicsConstraintComponent* Con);
void ApplyMaterial(FPhysicsBody& Body);
} // namespace KpPhysicsPrivate

// Builds the Bullet shape for a description at a scale; nullptr for no shape. Volume in cm^3.
btCollisionShape* KpBuildShape(const FCollisionShapeDesc& Desc, const FVector& Scale, double& OutVolume);
// The query shape for a sweep or overlap; nullptr for a line.
btConvexShape* KpBuildQueryShape(const FCollisionShape& Shape);
