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
