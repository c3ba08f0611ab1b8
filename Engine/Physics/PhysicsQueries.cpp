// Scene queries: line traces and shape sweeps (nearest first, touches up to the first block), and
// overlap tests of a shape at a place.
#include "Engine/Framework/Actor.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Physics/PhysicalMaterial.h"
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Physics/Private/PhysicsBody.h"

#include <algorithm>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace
{
FPhysicsBody* BodyOf(const btCollisionObject* Object)
{
    return Object ? static_cast<FPhysicsBody*>(Object->getUserPointer()) : nullptr;
}

ECollisionResponse QueryResponse(const UPrimitiveComponent* C, const FPhysicsQueryFilter& F)
{
    if (!C || !C->IsRegistered() || !C->IsQueryCollisionEnabled()) return ECR_Ignore;
    const AActor* Owner = C->GetOwner();
    if (Owner && !Owner->GetActorEnableCollision()) return ECR_Ignore;
    if (F.Params.GetIgnoredComponents().Contains(C) || (Owner && F.Params.GetIgnoredActors().Contains(Owner))) return ECR_Ignore;
    if (F.bByObjectType) return F.ObjectParams.HasObjectType(C->GetCollisionObjectType()) ? ECR_Block : ECR_Ignore;
    return FMath::Min(C->GetCollisionResponseToChannel(F.TraceChannel),
                      F.ResponseParams.CollisionResponse.GetResponse(C->GetCollisionObjectType()));
}

struct FRawHit
{
    UPrimitiveComponent* Component = nullptr;
    int32 Part = 0;
    btScalar Fraction = 1;
    btVector3 Normal;
    btVector3 Point;
    btScalar Depth = 0;
    bool bBlock = false;
    bool bStartPenetrating = false;
};

int32 PartIndex(const FPhysicsBody* Body, const btCollisionWorld::LocalShapeInfo* Info)
{
    return (Body->Compound && Info) ? Info->m_triangleIndex : 0;
}

struct FRayCollector : btCollisionWorld::RayResultCallback
{
    const FPhysicsQueryFilter* Filter = nullptr;
    btVector3 From, To;
    TArray<FRawHit> Hits;

    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        return BodyOf(static_cast<btCollisionObject*>(Proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& R, bool bNormalInWorldSpace) override
    {
        FPhysicsBody* Body = BodyOf(R.m_collisionObject);
        const int32 Part = PartIndex(Body, R.m_localShapeInfo);
        UPrimitiveComponent* C = Body->PartComponent(Part);
        const ECollisionResponse Response = QueryResponse(C, *Filter);
        if (Response == ECR_Ignore) return m_closestHitFraction;
        FRawHit& Hit = Hits.Emplace_GetRef();
        Hit.Component = C;
        Hit.Part = Part;
        Hit.Fraction = R.m_hitFraction;
        Hit.Normal = bNormalInWorldSpace ? R.m_hitNormalLocal : R.m_collisionObject->getWorldTransform().getBasis() * R.m_hitNormalLocal;
        Hit.Point = From.lerp(To, R.m_hitFraction);
        Hit.bBlock = Response == ECR_Block;
        if (Hit.bBlock)
        {
            m_closestHitFraction = R.m_hitFraction;
            m_collisionObject = R.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

// ---- Exact line traces -----------------------------------------------------------------------------
// The broadphase trees are walked nearer child first, pruned by the nearest block so far; boxes,
// spheres and Z capsules are hit analytically, anything else through Bullet's test for that one object.

struct FRaySegment
{
    btVector3 From, Delta, InvDelta;
};

// Where the segment From + t * Delta enters the bounds, for t in [0, MaxT].
bool SegmentEntersBounds(const FRaySegment& R, const btVector3& Min, const btVector3& Max, btScalar MaxT, btScalar& OutEnter)
{
    btScalar T0 = 0, T1 = MaxT;
    for (int32 A = 0; A < 3; ++A)
    {
        btScalar Near = (Min[A] - R.From[A]) * R.InvDelta[A];
        btScalar Far = (Max[A] - R.From[A]) * R.InvDelta[A];
        if (Near > Far) std::swap(Near, Far);
        // A NaN (start on a slab plane of a flat direction) constrains nothing.
        if (Near > T0) T0 = Near;
        if (Far < T1) T1 = Far;
        if (T0 > T1) return false;
    }
    OutEnter = T0;
    return true;
}

// Entry of a segment (local frame) into a box of half extents H; a start inside is no hit, as with
// Bullet's convex cast.
bool SegmentVsBox(const btVector3& From, const btVector3& Delta, const btVector3& H, btScalar MaxT, btScalar& OutT, btVector3& OutNormal)
{
    btScalar T0 = -BT_LARGE_FLOAT, T1 = BT_LARGE_FLOAT;
    int32 Axis = -1;
    for (int32 A = 0; A < 3; ++A)
    {
        if (Delta[A] == btScalar(0))
        {
            if (From[A] < -H[A] || From[A] > H[A]) return false;
            continue;
        }
        const btScalar Inv = btScalar(1) / Delta[A];
        btScalar Near = (-H[A] - From[A]) * Inv;
        btScalar Far = (H[A] - From[A]) * Inv;
        if (Near > Far) std::swap(Near, Far);
        if (Near > T0)
        {
            T0 = Near;
            Axis = A;
        }
        if (Far < T1) T1 = Far;
        if (T0 > T1) return false;
    }
    if (Axis < 0 || T0 < 0 || T0 > MaxT) return false;
    OutT = T0;
    OutNormal = btVector3(0, 0, 0);
    OutNormal[Axis] = Delta[Axis] > 0 ? -1 : 1;
    return true;
}

// First entry of a segment into a sphere (centre C); a start inside is no hit.
bool SegmentVsSphere(const btVector3& From, const btVector3& Delta, const btVector3& C, btScalar Radius, btScalar MaxT, btScalar& OutT,
                     btVector3& OutNormal)
{
    const btVector3 M = From - C;
    const btScalar A = Delta.length2();
    const btScalar B = M.dot(Delta);
    const btScalar Cc = M.length2() - Radius * Radius;
    if (Cc <= 0 || B >= 0 || A <= 0) return false;
    const btScalar Disc = B * B - A * Cc;
    if (Disc < 0) return false;
    const btScalar T = (-B - btSqrt(Disc)) / A;
    if (T < 0 || T > MaxT) return false;
    OutT = T;
    OutNormal = (M + Delta * T) / Radius;
    return true;
}

// First entry of a segment (local frame) into a capsule along Z (cylinder half height Half).
bool SegmentVsCapsuleZ(const btVector3& From, const btVector3& Delta, btScalar Radius, btScalar Half, btScalar MaxT, btScalar& OutT,
                       btVector3& OutNormal)
{
    // A start inside is no hit.
    const btScalar Z = btClamped(From.z(), -Half, Half);
    if ((From - btVector3(0, 0, Z)).length2() <= Radius * Radius) return false;
    bool bHit = false;
    btScalar Best = MaxT;
    const btScalar A = Delta.x() * Delta.x() + Delta.y() * Delta.y();
    if (A > 0)
    {
        const btScalar B = From.x() * Delta.x() + From.y() * Delta.y();
        const btScalar Cc = From.x() * From.x() + From.y() * From.y() - Radius * Radius;
        const btScalar Disc = B * B - A * Cc;
        if (Disc >= 0)
        {
            const btScalar T = (-B - btSqrt(Disc)) / A;
            const btScalar HitZ = From.z() + Delta.z() * T;
            if (T >= 0 && T <= Best && HitZ >= -Half && HitZ <= Half)
            {
                Best = T;
                OutNormal = btVector3(From.x() + Delta.x() * T, From.y() + Delta.y() * T, 0) / Radius;
                bHit = true;
            }
        }
    }
    for (const btScalar CapZ : {-Half, Half})
    {
        btScalar T;
        btVector3 N;
        if (SegmentVsSphere(From, Delta, btVector3(0, 0, CapZ), Radius, Best, T, N) && (!bHit || T < Best))
        {
            Best = T;
            OutNormal = N;
            bHit = true;
        }
    }
    if (bHit) OutT = Best;
    return bHit;
}

struct FExactRayTrace
{
    FRayCollector& Collector;
    FRaySegment Ray;
    btTransform FromT, ToT;

    void Walk(const btDbvtNode* Node, btScalar Enter)
    {
        if (Enter > Collector.m_closestHitFraction) return;
        if (Node->isleaf())
        {
            Visit(static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(Node->data)->m_clientObject));
            return;
        }
        btScalar E[2];
        bool bIn[2];
        for (int32 I = 0; I < 2; ++I)
            bIn[I] = SegmentEntersBounds(Ray, Node->childs[I]->volume.Mins(), Node->childs[I]->volume.Maxs(),
                                         Collector.m_closestHitFraction, E[I]);
        const int32 First = (bIn[0] && bIn[1] && E[1] < E[0]) ? 1 : 0;
        if (bIn[First]) Walk(Node->childs[First], E[First]);
        if (bIn[1 - First]) Walk(Node->childs[1 - First], E[1 - First]);
    }
    void WalkTree(const btDbvt& Tree)
    {
        btScalar Enter;
        if (Tree.m_root && SegmentEntersBounds(Ray, Tree.m_root->volume.Mins(), Tree.m_root->volume.Maxs(), Collector.m_closestHitFraction, Enter))
            Walk(Tree.m_root, Enter);
    }
    void Visit(const btCollisionObject* Object)
    {
        if (!BodyOf(Object)) return;
        const btCollisionShape* Shape = Object->getCollisionShape();
        const btTransform& T = Object->getWorldTransform();
        const btScalar MaxT = Collector.m_closestHitFraction;
        btScalar Fraction = 1;
        btVector3 Normal;
        bool bHit = false;
        switch (Shape->getShapeType())
        {
        case BOX_SHAPE_PROXYTYPE:
        {
            const btVector3 H = static_cast<const btBoxShape*>(Shape)->getHalfExtentsWithMargin();
            bHit = SegmentVsBox(T.invXform(Ray.From), T.getBasis().transpose() * Ray.Delta, H, MaxT, Fraction, Normal);
            if (bHit) Normal = T.getBasis() * Normal;
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            bHit = SegmentVsSphere(Ray.From, Ray.Delta, T.getOrigin(), static_cast<const btSphereShape*>(Shape)->getRadius(), MaxT,
                                   Fraction, Normal);
            break;
        case CAPSULE_SHAPE_PROXYTYPE:
        {
            const auto* Capsule = static_cast<const btCapsuleShape*>(Shape);
            if (Capsule->getUpAxis() != 2) return Fallback(Object);
            bHit = SegmentVsCapsuleZ(T.invXform(Ray.From), T.getBasis().transpose() * Ray.Delta, Capsule->getRadius(),
                                     Capsule->getHalfHeight(), MaxT, Fraction, Normal);
            if (bHit) Normal = T.getBasis() * Normal;
            break;
        }
        default: return Fallback(Object);
        }
        // Only a nearer hit than the nearest block counts, as in Bullet's own ray test.
        if (!bHit || Fraction >= Collector.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult Result(Object, nullptr, Normal, Fraction);
        Collector.addSingleResult(Result, true);
    }
    void Fallback(const btCollisionObject* Object)
    {
        btCollisionWorld::rayTestSingle(FromT, ToT, const_cast<btCollisionObject*>(Object), Object->getCollisionShape(),
                                        Object->getWorldTransform(), Collector);
    }
};

void ExactRayTest(const btDbvtBroadphase& Broadphase, const btVector3& From, const btVector3& To, FRayCollector& Collector)
{
    FExactRayTrace Trace{Collector, {From, To - From, btVector3(0, 0, 0)}, btTransform(btQuaternion::getIdentity(), From),
                         btTransform(btQuaternion::getIdentity(), To)};
    for (int32 A = 0; A < 3; ++A) Trace.Ray.InvDelta[A] = btScalar(1) / Trace.Ray.Delta[A];
    Trace.WalkTree(Broadphase.m_sets[0]);
    Trace.WalkTree(Broadphase.m_sets[1]);
}

struct FSweepCollector : btCollisionWorld::ConvexResultCallback
{
    const FPhysicsQueryFilter* Filter = nullptr;
    TArray<FRawHit> Hits;

    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        return BodyOf(static_cast<btCollisionObject*>(Proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& R, bool bNormalInWorldSpace) override
    {
        FPhysicsBody* Body = BodyOf(R.m_hitCollisionObject);
        const int32 Part = PartIndex(Body, R.m_localShapeInfo);
        UPrimitiveComponent* C = Body->PartComponent(Part);
        const ECollisionResponse Response = QueryResponse(C, *Filter);
        if (Response == ECR_Ignore) return m_closestHitFraction;
        FRawHit& Hit = Hits.Emplace_GetRef();
        Hit.Component = C;
        Hit.Part = Part;
        Hit.Fraction = R.m_hitFraction;
        Hit.Normal = bNormalInWorldSpace ? R.m_hitNormalLocal : R.m_hitCollisionObject->getWorldTransform().getBasis() * R.m_hitNormalLocal;
        Hit.Point = R.m_hitPointLocal;
        Hit.bBlock = Response == ECR_Block;
        if (Hit.bBlock) m_closestHitFraction = R.m_hitFraction;
        return m_closestHitFraction;
    }
};

// What a shape placed in the world touches or penetrates.
struct FOverlapCollector : btCollisionWorld::ContactResultCallback
{
    const btCollisionObject* Self = nullptr;
    const FPhysicsQueryFilter* Filter = nullptr;
    // Contacts shallower than this (metres) are resting, not penetrating.
    btScalar PenetrationSlop = 0;
    TArray<FRawHit> Hits;

    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        return BodyOf(static_cast<btCollisionObject*>(Proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& Cp, const btCollisionObjectWrapper* W0, int, int Index0,
                             const btCollisionObjectWrapper* W1, int, int Index1) override
    {
        if (Cp.getDistance() > -PenetrationSlop) return 0;
        const bool bSelfFirst = W0->getCollisionObject() == Self;
        FPhysicsBody* Body = BodyOf(bSelfFirst ? W1->getCollisionObject() : W0->getCollisionObject());
        if (!Body) return 0;
        const int32 Part = Body->Compound ? (bSelfFirst ? Index1 : Index0) : 0;
        UPrimitiveComponent* C = Body->PartComponent(Part);
        const ECollisionResponse Response = QueryResponse(C, *Filter);
        if (Response == ECR_Ignore) return 0;
        FRawHit* Hit = Hits.FindByPredicate([C](const FRawHit& H) { return H.Component == C; });
        // The normal pushes the query shape out of the other (B's normal points at A).
        const btVector3 Out = bSelfFirst ? Cp.m_normalWorldOnB : -Cp.m_normalWorldOnB;
        if (!Hit)
        {
            Hit = &Hits.Emplace_GetRef();
            Hit->Component = C;
            Hit->Part = Part;
            Hit->Fraction = 0;
            Hit->bBlock = Response == ECR_Block;
            Hit->bStartPenetrating = true;
            Hit->Depth = 1;
        }
        if (Cp.getDistance() < Hit->Depth)
        {
            Hit->Depth = Cp.getDistance();
            Hit->Normal = Out;
            Hit->Point = bSelfFirst ? Cp.getPositionWorldOnB() : Cp.getPositionWorldOnA();
        }
        return 0;
    }
};

void RunOverlap(btCollisionWorld& World, btCollisionShape* Shape, const btTransform& Where, const FPhysicsQueryFilter& Filter,
                btScalar Slop, TArray<FRawHit>& Out)
{
    btCollisionObject Probe;
    Probe.setCollisionShape(Shape);
    Probe.setWorldTransform(Where);
    FOverlapCollector Collector;
    Collector.Self = &Probe;
    Collector.Filter = &Filter;
    Collector.PenetrationSlop = Slop;
    World.contactTest(&Probe, Collector);
    Out = MoveTemp(Collector.Hits);
}

FHitResult ToHitResult(const FRawHit& Raw, const FVector& Start, const FVector& End, bool bLine, const FPhysicsQueryFilter& Filter)
{
    FHitResult Hit(Start, End);
    Hit.Time = float(Raw.Fraction);
    Hit.Location = Start + (End - Start) * double(Raw.Fraction);
    Hit.ImpactPoint = bLine ? Hit.Location : FromBtPos(Raw.Point);
    Hit.ImpactNormal = FromBtDir(Raw.Normal).GetSafeNormal();
    Hit.Normal = Hit.ImpactNormal;
    Hit.Distance = float((Hit.Location - Start).Size());
    Hit.bBlockingHit = Raw.bBlock;
    Hit.bStartPenetrating = Raw.bStartPenetrating;
    if (Raw.bStartPenetrating) Hit.PenetrationDepth = float(-Raw.Depth * KpMToCm);
    Hit.Component = Raw.Component;
    Hit.HitActor = Raw.Component->GetOwner();
    Hit.Item = Raw.Part;
    if (Filter.Params.bReturnPhysicalMaterial) Hit.PhysMaterial = Raw.Component->GetPhysicalMaterial();
    return Hit;
}

// All hits in order: nearest first, touches after the first block dropped, the block last.
bool CollectTrace(btCollisionWorld& World, const FVector& Start, const FVector& End, const FQuat& Rot, const FCollisionShape& Shape,
                  const FPhysicsQueryFilter& Filter, TArray<FRawHit>& Out)
{
    Out.Reset();
    std::unique_ptr<btConvexShape> QueryShape(KpBuildQueryShape(Shape));
    const btVector3 From = ToBtPos(Start), To = ToBtPos(End);
    if (!QueryShape)
    {
        if ((End - Start).IsNearlyZero()) return false;
        FRayCollector Collector;
        Collector.Filter = &Filter;
        Collector.From = From;
        Collector.To = To;
        World.rayTest(From, To, Collector);
        Out = MoveTemp(Collector.Hits);
    }
    else
    {
        const btQuaternion Q = ToBt(Rot.GetNormalized());
        if (Filter.Params.bFindInitialOverlaps) RunOverlap(World, QueryShape.get(), btTransform(Q, From), Filter, btScalar(1e-4), Out);
        if (!(End - Start).IsNearlyZero())
        {
            FSweepCollector Collector;
            Collector.Filter = &Filter;
            World.convexSweepTest(QueryShape.get(), btTransform(Q, From), btTransform(Q, To), Collector);
            for (FRawHit& H : Collector.Hits)
                if (!Out.FindByPredicate([&](const FRawHit& O) { return O.Component == H.Component; })) Out.Add(H);
        }
    }
    std::stable_sort(Out.begin(), Out.end(), [](const FRawHit& A, const FRawHit& B) { return A.Fraction < B.Fraction; });
    const int32 Block = Out.IndexOfByPredicate([](const FRawHit& H) { return H.bBlock; });
    if (Block != INDEX_NONE) Out.SetNum(Block + 1);
    return Block != INDEX_NONE;
}
} // namespace

bool FPhysicsScene::TraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
                                const FCollisionShape& Shape, const FPhysicsQueryFilter& Filter) const
{
    OutHit = FHitResult(Start, End);
    Impl->OptimizeIfNeeded();
    TArray<FRawHit> Raw;
    if (!CollectTrace(*Impl->Dynamics, Start, End, Rot, Shape, Filter, Raw)) return false;
    OutHit = ToHitResult(Raw.Last(), Start, End, Shape.IsNearlyZero(), Filter);
    return true;
}

bool FPhysicsScene::TraceMulti(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
                               const FCollisionShape& Shape, const FPhysicsQueryFilter& Filter) const
{
    OutHits.Reset();
    Impl->OptimizeIfNeeded();
    TArray<FRawHit> Raw;
    const bool bBlocked = CollectTrace(*Impl->Dynamics, Start, End, Rot, Shape, Filter, Raw);
    for (const FRawHit& R : Raw)
    {
        if ((R.bBlock && Filter.Params.bIgnoreBlocks) || (!R.bBlock && Filter.Params.bIgnoreTouches)) continue;
        OutHits.Add(ToHitResult(R, Start, End, Shape.IsNearlyZero(), Filter));
    }
    return bBlocked;
}

bool FPhysicsScene::OverlapMulti(TArray<FOverlapResult>* OutOverlaps, const FVector& Pos, const FQuat& Rot,
                                 const FCollisionShape& Shape, const FPhysicsQueryFilter& Filter, bool bStopAtFirstBlock) const
{
    if (OutOverlaps) OutOverlaps->Reset();
    Impl->OptimizeIfNeeded();
    std::unique_ptr<btConvexShape> QueryShape(KpBuildQueryShape(Shape));
    if (!QueryShape) return false;
    TArray<FRawHit> Raw;
    RunOverlap(*Impl->Dynamics, QueryShape.get(), btTransform(ToBt(Rot.GetNormalized()), ToBtPos(Pos)), Filter, 0, Raw);
    Raw.Sort([](const FRawHit& A, const FRawHit& B) {
        return A.Component->GetPhysicsRegistrationIndex() < B.Component->GetPhysicsRegistrationIndex();
    });
    bool bBlocked = false;
    for (const FRawHit& R : Raw)
    {
        bBlocked |= R.bBlock;
        if (bStopAtFirstBlock && bBlocked) return true;
        if (!OutOverlaps) continue;
        if ((R.bBlock && Filter.Params.bIgnoreBlocks) || (!R.bBlock && Filter.Params.bIgnoreTouches)) continue;
        FOverlapResult& O = OutOverlaps->Emplace_GetRef();
        O.Component = R.Component;
        O.OverlapObjectHandle = R.Component->GetOwner();
        O.ItemIndex = R.Part;
        O.bBlockingHit = R.bBlock;
    }
    return bBlocked;
}
