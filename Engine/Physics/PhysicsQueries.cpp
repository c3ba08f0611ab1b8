// Scene queries: line traces and shape sweeps (nearest first, touches up to the first block), and
// overlap tests of a shape at a place.
#include "Engine/Framework/Actor.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Physics/PhysicalMaterial.h"
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Physics/Private/PhysicsBody.h"

#include <algorithm>
#include <optional>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace
{
ECollisionResponse QueryResponse(const UPrimitiveComponent* C, const FPhysicsQueryFilter& F)
{
    if (!C) return ECR_Ignore;
    // A query by object type rules most bodies out by their type alone.
    if (F.bByObjectType && !F.ObjectParams.HasObjectType(C->GetCollisionObjectType())) return ECR_Ignore;
    if (!C->IsRegistered() || !C->IsQueryCollisionEnabled()) return ECR_Ignore;
    const AActor* Owner = C->GetOwner();
    if (Owner && !Owner->GetActorEnableCollision()) return ECR_Ignore;
    if (F.Params.GetIgnoredComponents().Contains(C) || (Owner && F.Params.GetIgnoredActors().Contains(Owner))) return ECR_Ignore;
    if (F.bByObjectType) return ECR_Block;
    return FMath::Min(C->GetCollisionResponseToChannel(F.TraceChannel),
                      F.ResponseParams.CollisionResponse.GetResponse(C->GetCollisionObjectType()));
}

// Whether any part of a body can answer the query: bodies that cannot (an ignored actor, a channel
// they ignore) are skipped before the narrow phase.
bool BodyMayRespond(const btCollisionObject* Object, const FPhysicsQueryFilter& F)
{
    const FPhysicsBody* Body = FPhysicsBody::Of(Object);
    if (!Body) return false;
    // The body keeps its parts' object types beside its user pointer (every bit set where unknown).
    if (F.bByObjectType && !(uint32(Object->getUserIndex2()) & F.ObjectParams.ObjectTypesToQuery)) return false;
    // An instanced component has one part per instance, side by side: each component is asked once.
    const UPrimitiveComponent* Asked = nullptr;
    for (const FBodyPart& Part : Body->Parts)
    {
        if (Part.Component == Asked) continue;
        Asked = Part.Component;
        if (QueryResponse(Part.Component, F) != ECR_Ignore) return true;
    }
    return false;
}

// Whether any part of a body would block the query.
bool BodyMayBlock(const btCollisionObject* Object, const FPhysicsQueryFilter& F)
{
    const FPhysicsBody* Body = FPhysicsBody::Of(Object);
    if (!Body) return false;
    if (F.bByObjectType && !(uint32(Object->getUserIndex2()) & F.ObjectParams.ObjectTypesToQuery)) return false;
    const UPrimitiveComponent* Asked = nullptr;
    for (const FBodyPart& Part : Body->Parts)
    {
        if (Part.Component == Asked) continue;
        Asked = Part.Component;
        if (QueryResponse(Part.Component, F) == ECR_Block) return true;
    }
    return false;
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
    // For a single trace: keep only the nearest block, in Nearest.
    bool bNearestBlockOnly = false;
    bool bHasNearest = false;
    FRawHit Nearest;

    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        return BodyMayRespond(static_cast<btCollisionObject*>(Proxy->m_clientObject), *Filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& R, bool bNormalInWorldSpace) override
    {
        FPhysicsBody* Body = FPhysicsBody::Of(R.m_collisionObject);
        const int32 Part = PartIndex(Body, R.m_localShapeInfo);
        UPrimitiveComponent* C = Body->PartComponent(Part);
        const ECollisionResponse Response = QueryResponse(C, *Filter);
        if (Response == ECR_Ignore || (bNearestBlockOnly && Response != ECR_Block)) return m_closestHitFraction;
        FRawHit& Hit = bNearestBlockOnly ? Nearest : Hits.Emplace_GetRef();
        bHasNearest |= bNearestBlockOnly;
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
// spheres and Z capsules, alone or as the parts of a compound of several, are hit analytically,
// anything else through Bullet's test for that one object.

struct FRaySegment
{
    btVector3 From, Delta, InvDelta;
};

// Where the segment From + t * Delta enters the bounds, for t in [0, MaxT]. Branch-free slabs: the
// tree walk runs this for every node it reaches.
inline bool SegmentEntersBounds(const FRaySegment& R, const btVector3& Min, const btVector3& Max, btScalar MaxT, btScalar& OutEnter)
{
    const btScalar X0 = (Min.x() - R.From.x()) * R.InvDelta.x(), X1 = (Max.x() - R.From.x()) * R.InvDelta.x();
    const btScalar Y0 = (Min.y() - R.From.y()) * R.InvDelta.y(), Y1 = (Max.y() - R.From.y()) * R.InvDelta.y();
    const btScalar Z0 = (Min.z() - R.From.z()) * R.InvDelta.z(), Z1 = (Max.z() - R.From.z()) * R.InvDelta.z();
    // std::max/min with the running value first ignore a NaN (a start on a slab plane of a flat direction).
    const btScalar T0 = std::max(std::max(std::max(btScalar(0), std::min(X0, X1)), std::min(Y0, Y1)), std::min(Z0, Z1));
    const btScalar T1 = std::min(std::min(std::min(MaxT, std::max(X0, X1)), std::max(Y0, Y1)), std::max(Z0, Z1));
    OutEnter = T0;
    return T0 <= T1;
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
    // Whether the shape has an exact test here.
    static bool HasExactTest(const btCollisionShape* Shape)
    {
        const int32 Type = Shape->getShapeType();
        return Type == BOX_SHAPE_PROXYTYPE || Type == SPHERE_SHAPE_PROXYTYPE ||
               (Type == CAPSULE_SHAPE_PROXYTYPE && static_cast<const btCapsuleShape*>(Shape)->getUpAxis() == 2);
    }
    // The ray's entry into a shape with an exact test, placed at T.
    bool HitShape(const btCollisionShape* Shape, const btTransform& T, btScalar MaxT, btScalar& Fraction, btVector3& Normal) const
    {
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
            bHit = SegmentVsCapsuleZ(T.invXform(Ray.From), T.getBasis().transpose() * Ray.Delta, Capsule->getRadius(),
                                     Capsule->getHalfHeight(), MaxT, Fraction, Normal);
            if (bHit) Normal = T.getBasis() * Normal;
            break;
        }
        default: break;
        }
        return bHit;
    }
    // Only a nearer hit than the nearest block counts, as in Bullet's own ray test; of two surfaces at
    // one distance (a level's ground laid on the world floor) the body made first wins, whichever the
    // tree walk reaches first, and of one body's parts the first found.
    bool Counts(const btCollisionObject* Object, btScalar Fraction) const
    {
        if (Fraction != Collector.m_closestHitFraction) return Fraction < Collector.m_closestHitFraction;
        return Collector.m_collisionObject && Object->getBroadphaseHandle() && Collector.m_collisionObject->getBroadphaseHandle() &&
               Object->getBroadphaseHandle()->m_uniqueId < Collector.m_collisionObject->getBroadphaseHandle()->m_uniqueId;
    }
    void Visit(const btCollisionObject* Object)
    {
        if (!BodyMayRespond(Object, *Collector.Filter)) return;
        const btCollisionShape* Shape = Object->getCollisionShape();
        if (Shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && static_cast<const btCompoundShape*>(Shape)->getNumChildShapes() > 1)
            return VisitCompound(Object, *static_cast<const btCompoundShape*>(Shape));
        if (!HasExactTest(Shape)) return Fallback(Object);
        btScalar Fraction = 1;
        btVector3 Normal;
        if (!HitShape(Shape, Object->getWorldTransform(), Collector.m_closestHitFraction, Fraction, Normal) || !Counts(Object, Fraction)) return;
        btCollisionWorld::LocalRayResult Result(Object, nullptr, Normal, Fraction);
        Collector.addSingleResult(Result, true);
    }
    // A compound of several parts (an instanced component's instances, a welded body): its children on
    // the ray's way, found through its own tree, each hit exactly as above and answered as its own part.
    // Bullet's general test stops well short of the faces of long boxes there (on a town's 139 m kerb
    // stones, up to 40 cm above their tops). A compound with a child that has no exact test, and one of a
    // single shape off its root's pivot (a road piece's box along its chord), still go through it.
    void VisitCompound(const btCollisionObject* Object, const btCompoundShape& Compound)
    {
        const btTransform& T = Object->getWorldTransform();
        const btVector3 LocalDelta = T.getBasis().transpose() * Ray.Delta;
        const FRaySegment Local{T.invXform(Ray.From), LocalDelta,
                                btVector3(btScalar(1) / LocalDelta.x(), btScalar(1) / LocalDelta.y(), btScalar(1) / LocalDelta.z())};
        const btScalar MaxT = Collector.m_closestHitFraction;
        btScalar Enter;
        TArray<int32>& Near = NearChildren();
        Near.Reset();
        if (const btDbvt* Tree = Compound.getDynamicAabbTree())
        {
            TArray<const btDbvtNode*>& Stack = NodeStack();
            Stack.Reset();
            if (Tree->m_root) Stack.Add(Tree->m_root);
            while (!Stack.IsEmpty())
            {
                const btDbvtNode* Node = Stack.Pop(false);
                if (!SegmentEntersBounds(Local, Node->volume.Mins(), Node->volume.Maxs(), MaxT, Enter)) continue;
                if (Node->isleaf())
                {
                    Near.Add(Node->dataAsInt);
                    continue;
                }
                Stack.Add(Node->childs[0]);
                Stack.Add(Node->childs[1]);
            }
        }
        else
        {
            for (int32 I = 0; I < Compound.getNumChildShapes(); ++I)
            {
                btVector3 CMin, CMax;
                Compound.getChildShape(I)->getAabb(Compound.getChildTransform(I), CMin, CMax);
                if (SegmentEntersBounds(Local, CMin, CMax, MaxT, Enter)) Near.Add(I);
            }
        }
        for (const int32 I : Near)
            if (!HasExactTest(Compound.getChildShape(I))) return Fallback(Object);
        for (const int32 I : Near)
        {
            btScalar Fraction = 1;
            btVector3 Normal;
            if (!HitShape(Compound.getChildShape(I), T * Compound.getChildTransform(I), Collector.m_closestHitFraction, Fraction, Normal) ||
                !Counts(Object, Fraction))
                continue;
            btCollisionWorld::LocalShapeInfo Info;
            Info.m_shapePart = -1;
            Info.m_triangleIndex = I;
            btCollisionWorld::LocalRayResult Result(Object, &Info, Normal, Fraction);
            Collector.addSingleResult(Result, true);
        }
    }
    // Kept from ray to ray (queries run on the game thread only), so that a trace allocates nothing.
    static TArray<int32>& NearChildren()
    {
        static TArray<int32> List;
        return List;
    }
    static TArray<const btDbvtNode*>& NodeStack()
    {
        static TArray<const btDbvtNode*> Stack;
        return Stack;
    }
    void Fallback(const btCollisionObject* Object)
    {
        const btTransform FromT(btMatrix3x3::getIdentity(), Ray.From), ToT(btMatrix3x3::getIdentity(), Ray.From + Ray.Delta);
        btCollisionWorld::rayTestSingle(FromT, ToT, const_cast<btCollisionObject*>(Object), Object->getCollisionShape(),
                                        Object->getWorldTransform(), Collector);
    }
};

void ExactRayTest(const btDbvtBroadphase& Broadphase, const btVector3& From, const btVector3& To, FRayCollector& Collector)
{
    const btVector3 Delta = To - From;
    FExactRayTrace Trace{Collector, {From, Delta, btVector3(btScalar(1) / Delta.x(), btScalar(1) / Delta.y(), btScalar(1) / Delta.z())}};
    Trace.WalkTree(Broadphase.m_sets[0]);
    Trace.WalkTree(Broadphase.m_sets[1]);
}

struct FSweepCollector : btCollisionWorld::ConvexResultCallback
{
    const FPhysicsQueryFilter* Filter = nullptr;
    TArray<FRawHit> Hits;

    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        return BodyMayRespond(static_cast<btCollisionObject*>(Proxy->m_clientObject), *Filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& R, bool bNormalInWorldSpace) override
    {
        FPhysicsBody* Body = FPhysicsBody::Of(R.m_hitCollisionObject);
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
// Lends a query a raw-hit list kept from an earlier one and takes it back when the query ends, so a
// frame's many queries reuse the same storage rather than growing fresh lists. Queries run on the game
// thread; one made while another is under way is lent a list of its own.
struct FRawHitLoan
{
    TArray<FRawHit>& List;
    explicit FRawHitLoan(TArray<FRawHit>& Into) : List(Into)
    {
        TArray<TArray<FRawHit>>& Kept = Pool();
        if (!Kept.IsEmpty()) List = Kept.Pop();
        List.Reset();
    }
    ~FRawHitLoan() { Pool().Add(MoveTemp(List)); }
    FRawHitLoan(const FRawHitLoan&) = delete;
    FRawHitLoan& operator=(const FRawHitLoan&) = delete;
    static TArray<TArray<FRawHit>>& Pool()
    {
        static TArray<TArray<FRawHit>> Lists;
        return Lists;
    }
};

struct FOverlapCollector : btCollisionWorld::ContactResultCallback
{
    const btCollisionObject* Self = nullptr;
    const FPhysicsQueryFilter* Filter = nullptr;
    // Contacts shallower than this (metres) are resting, not penetrating.
    btScalar PenetrationSlop = 0;
    TArray<FRawHit> Hits;

    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        return BodyMayRespond(static_cast<btCollisionObject*>(Proxy->m_clientObject), *Filter);
    }
    btScalar addSingleResult(btManifoldPoint& Cp, const btCollisionObjectWrapper* W0, int, int Index0,
                             const btCollisionObjectWrapper* W1, int, int Index1) override
    {
        if (Cp.getDistance() > -PenetrationSlop) return 0;
        const bool bSelfFirst = W0->getCollisionObject() == Self;
        FPhysicsBody* Body = FPhysicsBody::Of(bSelfFirst ? W1->getCollisionObject() : W0->getCollisionObject());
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

// ---- Exact sphere and box overlaps -----------------------------------------------------------------
// The broadphase trees are walked by the query's bounds; a sphere is tested analytically against
// boxes (rounded by their margin, as Bullet does), spheres and Z capsules, a box against boxes by
// their separating axes, anything else through Bullet's contact test for that one pair.

// Whether two boxes (half extents and placements) overlap or touch: the separating axis test over their
// face normals and the cross products of their edges. Bullet's box-box contact can miss two long thin
// boxes side by side; this cannot.
bool BoxTouchesBox(const btVector3& HA, const btTransform& A, const btVector3& HB, const btTransform& B)
{
    const btMatrix3x3& RA = A.getBasis();
    const btMatrix3x3& RB = B.getBasis();
    const btVector3 AxA[3] = {RA.getColumn(0), RA.getColumn(1), RA.getColumn(2)};
    const btVector3 AxB[3] = {RB.getColumn(0), RB.getColumn(1), RB.getColumn(2)};
    const btVector3 D = B.getOrigin() - A.getOrigin();
    auto Separates = [&](const btVector3& L) {
        const btScalar ReachA = HA.x() * btFabs(AxA[0].dot(L)) + HA.y() * btFabs(AxA[1].dot(L)) + HA.z() * btFabs(AxA[2].dot(L));
        const btScalar ReachB = HB.x() * btFabs(AxB[0].dot(L)) + HB.y() * btFabs(AxB[1].dot(L)) + HB.z() * btFabs(AxB[2].dot(L));
        return btFabs(D.dot(L)) > ReachA + ReachB;
    };
    for (int32 I = 0; I < 3; ++I)
        if (Separates(AxA[I]) || Separates(AxB[I])) return false;
    for (int32 I = 0; I < 3; ++I)
        for (int32 J = 0; J < 3; ++J)
        {
            const btVector3 L = AxA[I].cross(AxB[J]);
            // Edges (nearly) parallel: the face axes above already decide.
            if (L.length2() < btScalar(1e-10)) continue;
            if (Separates(L.normalized())) return false;
        }
    return true;
}

struct FExactOverlap
{
    btCollisionWorld& World;
    const FCollisionShape& Shape;
    const btTransform& Where;
    FOverlapCollector& Collector;
    // The query shape as a Bullet object, made for the first candidate without an exact test.
    std::unique_ptr<btConvexShape> QueryShape;
    std::optional<btCollisionObject> Probe;
    btVector3 Min, Max;
    // Set for a sphere query.
    bool bSphere = false;
    btVector3 Centre;
    btScalar Radius = 0;
    // Set for a box query: its half extents in metres (the centre is Where's origin).
    bool bBox = false;
    btVector3 BoxHalf;
    // Stop at the first blocking overlap found (the caller only asks whether one exists).
    bool bStopAtBlock = false;
    bool bFoundBlock = false;
    // Children of one compound near the query, filled and used within one body's test (so one list,
    // kept from query to query, serves every query and body without allocating).
    TArray<int32>& Near = NearChildren();
    static TArray<int32>& NearChildren()
    {
        static TArray<int32> List;
        return List;
    }

    void Walk(const btDbvtNode* Node)
    {
        if (bStopAtBlock && bFoundBlock) return;
        const btVector3& NMin = Node->volume.Mins();
        const btVector3& NMax = Node->volume.Maxs();
        if (NMin.x() > Max.x() || NMax.x() < Min.x() || NMin.y() > Max.y() || NMax.y() < Min.y() || NMin.z() > Max.z() ||
            NMax.z() < Min.z())
            return;
        // A sphere misses what lies in the corners of its box: a volume out of its reach holds nothing it
        // touches (every shape lies inside its volume), so it is passed by whole.
        if (bSphere)
        {
            const btVector3 Closest(btClamped(Centre.x(), NMin.x(), NMax.x()), btClamped(Centre.y(), NMin.y(), NMax.y()),
                                    btClamped(Centre.z(), NMin.z(), NMax.z()));
            const btScalar Reach = Radius + btScalar(1e-3);
            if ((Closest - Centre).length2() > Reach * Reach) return;
        }
        if (Node->isleaf())
        {
            Visit(static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(Node->data)->m_clientObject));
            return;
        }
        Walk(Node->childs[0]);
        Walk(Node->childs[1]);
    }
    // Whether the query sphere touches or penetrates the object's shape; false in bHandled when the
    // shape has no exact test here.
    bool SphereTouches(const btCollisionShape* Shape, const btTransform& T, bool& bHandled) const
    {
        bHandled = true;
        switch (Shape->getShapeType())
        {
        case BOX_SHAPE_PROXYTYPE:
        {
            const auto* Box = static_cast<const btBoxShape*>(Shape);
            const btVector3& H = Box->getHalfExtentsWithoutMargin();
            const btVector3 P = T.invXform(Centre);
            const btVector3 Closest(btClamped(P.x(), -H.x(), H.x()), btClamped(P.y(), -H.y(), H.y()), btClamped(P.z(), -H.z(), H.z()));
            const btScalar Reach = Radius + Box->getMargin();
            return (P - Closest).length2() <= Reach * Reach;
        }
        case SPHERE_SHAPE_PROXYTYPE:
        {
            const btScalar Reach = Radius + static_cast<const btSphereShape*>(Shape)->getRadius();
            return (Centre - T.getOrigin()).length2() <= Reach * Reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE:
        {
            const auto* Capsule = static_cast<const btCapsuleShape*>(Shape);
            if (Capsule->getUpAxis() != 2) break;
            const btVector3 P = T.invXform(Centre);
            const btScalar Z = btClamped(P.z(), -Capsule->getHalfHeight(), Capsule->getHalfHeight());
            const btScalar Reach = Radius + Capsule->getRadius();
            return (P - btVector3(0, 0, Z)).length2() <= Reach * Reach;
        }
        default: break;
        }
        bHandled = false;
        return false;
    }
    // Whether the query (a sphere or a box) touches the shape placed at T; false in bHandled when there is
    // no exact test for the pair here.
    bool QueryTouches(const btCollisionShape* Shape, const btTransform& T, bool& bHandled) const
    {
        if (bSphere) return SphereTouches(Shape, T, bHandled);
        bHandled = bBox && Shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
        return bHandled && BoxTouchesBox(BoxHalf, Where, static_cast<const btBoxShape*>(Shape)->getHalfExtentsWithMargin(), T);
    }
    bool HasExactTest(const btCollisionShape* Shape) const
    {
        const int32 Type = Shape->getShapeType();
        if (bBox) return Type == BOX_SHAPE_PROXYTYPE;
        return Type == BOX_SHAPE_PROXYTYPE || Type == SPHERE_SHAPE_PROXYTYPE ||
               (Type == CAPSULE_SHAPE_PROXYTYPE && static_cast<const btCapsuleShape*>(Shape)->getUpAxis() == 2);
    }
    // A sphere or a box against a compound (an instanced component's instances, a welded body): the
    // children near the query, found through the compound's own tree, each tested as above; one hit for
    // each component, on the child whose centre is nearest the query's. False when a child near the
    // query has no exact test.
    bool QueryVsCompound(const btCollisionObject* Object, FPhysicsBody& Body)
    {
        const btCompoundShape& Compound = *Body.Compound;
        const btTransform& T = Object->getWorldTransform();
        btVector3 LocalMin, LocalMax;
        if (bSphere)
        {
            const btVector3 Local = T.invXform(Centre);
            const btVector3 Reach(Radius, Radius, Radius);
            LocalMin = Local - Reach;
            LocalMax = Local + Reach;
        }
        else
        {
            // The query box's bounds in the compound's frame.
            const btTransform Relative = T.inverseTimes(Where);
            const btMatrix3x3 Abs = Relative.getBasis().absolute();
            const btVector3 Reach(Abs[0].dot(BoxHalf), Abs[1].dot(BoxHalf), Abs[2].dot(BoxHalf));
            LocalMin = Relative.getOrigin() - Reach;
            LocalMax = Relative.getOrigin() + Reach;
        }
        Near.Reset();
        if (const btDbvt* Tree = Compound.getDynamicAabbTree())
        {
            struct FNear : btDbvt::ICollide
            {
                TArray<int32>& Out;
                explicit FNear(TArray<int32>& InOut) : Out(InOut) {}
                void Process(const btDbvtNode* Leaf) override { Out.Add(Leaf->dataAsInt); }
            } Policy(Near);
            if (Tree->m_root) Tree->collideTV(Tree->m_root, btDbvtVolume::FromMM(LocalMin, LocalMax), Policy);
        }
        else
        {
            for (int32 I = 0; I < Compound.getNumChildShapes(); ++I)
            {
                btVector3 CMin, CMax;
                Compound.getChildShape(I)->getAabb(Compound.getChildTransform(I), CMin, CMax);
                if (TestAabbAgainstAabb2(CMin, CMax, LocalMin, LocalMax)) Near.Add(I);
            }
        }
        for (const int32 I : Near)
            if (!HasExactTest(Compound.getChildShape(I))) return false;
        const btVector3 QueryCentre = bSphere ? Centre : Where.getOrigin();
        for (const int32 I : Near)
        {
            UPrimitiveComponent* C = Body.PartComponent(I);
            bool bHandled = false;
            if (!QueryTouches(Compound.getChildShape(I), T * Compound.getChildTransform(I), bHandled)) continue;
            const ECollisionResponse Response = QueryResponse(C, *Collector.Filter);
            if (Response == ECR_Ignore) continue;
            if (bStopAtBlock && Response == ECR_Block)
            {
                bFoundBlock = true;
                return true;
            }
            // Of a component's children the one whose centre is nearest the query's names the hit.
            const btScalar Depth = (T * Compound.getChildTransform(I)).getOrigin().distance2(QueryCentre);
            FRawHit* Hit = Collector.Hits.FindByPredicate([C](const FRawHit& H) { return H.Component == C; });
            if (!Hit)
            {
                Hit = &Collector.Hits.Emplace_GetRef();
                Hit->Component = C;
                Hit->Fraction = 0;
                Hit->bBlock = Response == ECR_Block;
                Hit->bStartPenetrating = true;
                Hit->Depth = Depth;
                Hit->Part = I;
            }
            else if (Depth < Hit->Depth)
            {
                Hit->Depth = Depth;
                Hit->Part = I;
            }
            bFoundBlock |= Hit->bBlock;
        }
        return true;
    }
    void Visit(const btCollisionObject* Object)
    {
        FPhysicsBody* Body = FPhysicsBody::Of(Object);
        if (!Body || !BodyMayRespond(Object, *Collector.Filter)) return;
        if ((bSphere || bBox) && Body->Compound && QueryVsCompound(Object, *Body)) return;
        bool bHandled = false;
        const bool bTouches = (bSphere || bBox) && QueryTouches(Object->getCollisionShape(), Object->getWorldTransform(), bHandled);
        if (!bHandled)
        {
            if (!Probe)
            {
                QueryShape.reset(KpBuildQueryShape(Shape));
                Probe.emplace();
                Probe->setCollisionShape(QueryShape.get());
                Probe->setWorldTransform(Where);
                Collector.Self = &*Probe;
            }
            const int32 Before = Collector.Hits.Num();
            World.contactPairTest(&*Probe, const_cast<btCollisionObject*>(Object), Collector);
            for (int32 I = Before; I < Collector.Hits.Num(); ++I) bFoundBlock |= Collector.Hits[I].bBlock;
            return;
        }
        if (!bTouches) return;
        UPrimitiveComponent* C = Body->PartComponent(0);
        const ECollisionResponse Response = QueryResponse(C, *Collector.Filter);
        if (Response == ECR_Ignore) return;
        if (bStopAtBlock && Response == ECR_Block)
        {
            bFoundBlock = true;
            return;
        }
        FRawHit& Hit = Collector.Hits.Emplace_GetRef();
        Hit.Component = C;
        Hit.Fraction = 0;
        Hit.bBlock = Response == ECR_Block;
        Hit.bStartPenetrating = true;
        bFoundBlock |= Hit.bBlock;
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

// Whether anything that could answer touches the sphere round a query shape placed at Where: when
// nothing does, the shape itself overlaps nothing and Bullet's contact test (with its penetration
// solver) need not run.
bool MayOverlapAt(btCollisionWorld& World, const btConvexShape& Shape, const btTransform& Where, const FPhysicsQueryFilter& Filter)
{
    btVector3 LocalCentre;
    btScalar Radius;
    Shape.getBoundingSphere(LocalCentre, Radius);
    const btTransform At(btMatrix3x3::getIdentity(), Where * LocalCentre);
    const FCollisionShape Sphere = FCollisionShape::MakeSphere(float(Radius * KpMToCm));
    FOverlapCollector Collector;
    FRawHitLoan HitsLoan(Collector.Hits);
    Collector.Filter = &Filter;
    FExactOverlap Query{World, Sphere, At, Collector};
    Query.bSphere = true;
    Query.Centre = At.getOrigin();
    Query.Radius = Radius;
    const btVector3 Reach(Radius, Radius, Radius);
    Query.Min = Query.Centre - Reach;
    Query.Max = Query.Centre + Reach;
    const auto& Broadphase = *static_cast<const btDbvtBroadphase*>(World.getBroadphase());
    for (const btDbvt& Tree : Broadphase.m_sets)
        if (Tree.m_root) Query.Walk(Tree.m_root);
    return !Collector.Hits.IsEmpty();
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
bool CollectTrace(const FPhysicsScene::FImpl& Impl, bool bExact, const FVector& Start, const FVector& End, const FQuat& Rot,
                  const FCollisionShape& Shape, const FPhysicsQueryFilter& Filter, TArray<FRawHit>& Out)
{
    btCollisionWorld& World = *Impl.Dynamics;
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
        if (bExact) ExactRayTest(*Impl.Broadphase, From, To, Collector);
        else World.rayTest(From, To, Collector);
        Out = MoveTemp(Collector.Hits);
    }
    else
    {
        const btQuaternion Q = ToBt(Rot.GetNormalized());
        // Most sweeps pass through open space: when no body that could answer (block, when only blocks are
        // asked for) overlaps the box round the whole move, there is nothing to find and the narrow phase is
        // skipped.
        {
            btVector3 MinA, MaxA, MinB, MaxB;
            QueryShape->getAabb(btTransform(Q, From), MinA, MaxA);
            QueryShape->getAabb(btTransform(Q, To), MinB, MaxB);
            MinA.setMin(MinB);
            MaxA.setMax(MaxB);
            const btVector3 Slack(btScalar(0.05), btScalar(0.05), btScalar(0.05));
            struct FAnyCandidate : btBroadphaseAabbCallback
            {
                const FPhysicsQueryFilter* Filter = nullptr;
                bool bAny = false;
                bool process(const btBroadphaseProxy* Proxy) override
                {
                    if (Filter->Params.bIgnoreTouches ? BodyMayBlock(static_cast<const btCollisionObject*>(Proxy->m_clientObject), *Filter)
                                                      : BodyMayRespond(static_cast<const btCollisionObject*>(Proxy->m_clientObject), *Filter))
                        bAny = true;
                    return !bAny;
                }
            } Candidates;
            Candidates.Filter = &Filter;
            Impl.Broadphase->aabbTest(MinA - Slack, MaxA + Slack, Candidates);
            if (!Candidates.bAny) return false;
        }
        if (Filter.Params.bFindInitialOverlaps && MayOverlapAt(World, *QueryShape, btTransform(Q, From), Filter))
            RunOverlap(World, QueryShape.get(), btTransform(Q, From), Filter, btScalar(1e-4), Out);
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
    if (bExactPrimitiveQueries && Shape.IsNearlyZero())
    {
        // Only the nearest block matters: no list of hits.
        if ((End - Start).IsNearlyZero()) return false;
        FRayCollector Collector;
        Collector.Filter = &Filter;
        Collector.From = ToBtPos(Start);
        Collector.To = ToBtPos(End);
        Collector.bNearestBlockOnly = true;
        ExactRayTest(*Impl->Broadphase, Collector.From, Collector.To, Collector);
        if (!Collector.bHasNearest) return false;
        OutHit = ToHitResult(Collector.Nearest, Start, End, true, Filter);
        return true;
    }
    TArray<FRawHit> Raw;
    FRawHitLoan RawLoan(Raw);
    if (!CollectTrace(*Impl, bExactPrimitiveQueries, Start, End, Rot, Shape, Filter, Raw)) return false;
    OutHit = ToHitResult(Raw.Last(), Start, End, Shape.IsNearlyZero(), Filter);
    return true;
}

bool FPhysicsScene::TraceMulti(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
                               const FCollisionShape& Shape, const FPhysicsQueryFilter& Filter) const
{
    OutHits.Reset();
    Impl->OptimizeIfNeeded();
    TArray<FRawHit> Raw;
    FRawHitLoan RawLoan(Raw);
    const bool bBlocked = CollectTrace(*Impl, bExactPrimitiveQueries, Start, End, Rot, Shape, Filter, Raw);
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
    if (Shape.IsNearlyZero()) return false;
    TArray<FRawHit> Raw;
    FRawHitLoan RawLoan(Raw);
    const btTransform Where(ToBt(Rot.GetNormalized()), ToBtPos(Pos));
    if (bExactPrimitiveQueries)
    {
        FOverlapCollector Collector;
        FRawHitLoan HitsLoan(Collector.Hits);
        Collector.Filter = &Filter;
        FExactOverlap Query{*Impl->Dynamics, Shape, Where, Collector};
        Query.bSphere = Shape.IsSphere();
        Query.Centre = Where.getOrigin();
        if (Query.bSphere)
        {
            Query.Radius = btScalar(Shape.Data.X * KpCmToM);
            Query.Min = Query.Centre - btVector3(Query.Radius, Query.Radius, Query.Radius);
            Query.Max = Query.Centre + btVector3(Query.Radius, Query.Radius, Query.Radius);
        }
        else
        {
            const std::unique_ptr<btConvexShape> Bounds(KpBuildQueryShape(Shape));
            Bounds->getAabb(Where, Query.Min, Query.Max);
            if (Shape.IsBox())
            {
                Query.bBox = true;
                Query.BoxHalf = ToBtPos(Shape.GetBox().ComponentMax(FVector(0.01)));
            }
        }
        Query.bStopAtBlock = bStopAtFirstBlock && !OutOverlaps;
        for (const btDbvt& Tree : Impl->Broadphase->m_sets)
            if (Tree.m_root) Query.Walk(Tree.m_root);
        if (Query.bStopAtBlock) return Query.bFoundBlock;
        std::swap(Raw, Collector.Hits);
    }
    else
    {
        std::unique_ptr<btConvexShape> QueryShape(KpBuildQueryShape(Shape));
        if (!QueryShape) return false;
        RunOverlap(*Impl->Dynamics, QueryShape.get(), Where, Filter, 0, Raw);
    }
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
