#pragma once
// A world's physics: the rigid bodies and query shapes of its registered primitives, the constraints
// between them, fixed sub-stepping, overlap and hit events, and the scene queries UWorld exposes.
// The world creates it on first use and steps it between its pre-physics and later tick groups.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Templates.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"

class UWorld;
class UPrimitiveComponent;
class UPhysicsConstraintComponent;
class FDebugDrawList;
struct FHitResult;
struct FOverlapResult;

// Which components a query considers, and whether they block it or only touch it.
// A filter lives only for the query it is made for: it refers to the caller's query parameters (with
// their lists of ignored actors) rather than copying them.
struct FPhysicsQueryFilter
{
    explicit FPhysicsQueryFilter(const FCollisionQueryParams& InParams) : Params(InParams) {}

    // By object type (ObjectParams) rather than by trace channel (TraceChannel with ResponseParams).
    bool bByObjectType = false;
    ECollisionChannel TraceChannel = ECC_Visibility;
    FCollisionObjectQueryParams ObjectParams;
    FCollisionResponseParams ResponseParams;
    const FCollisionQueryParams& Params;

    static FPhysicsQueryFilter ByChannel(ECollisionChannel Channel, const FCollisionQueryParams& InParams,
                                         const FCollisionResponseParams& InResponse = FCollisionResponseParams());
    static FPhysicsQueryFilter ByObjectType(const FCollisionObjectQueryParams& InObjects, const FCollisionQueryParams& InParams);
};

class FPhysicsScene
{
public:
    explicit FPhysicsScene(UWorld* InWorld);
    ~FPhysicsScene();
    FPhysicsScene(const FPhysicsScene&) = delete;
    FPhysicsScene& operator=(const FPhysicsScene&) = delete;

    UWorld* GetWorld() const { return World; }

    // Fixed sub-steps: each frame runs as many whole steps as the time owed allows, at most MaxSubsteps
    // (time beyond that is dropped, so a long frame slows the simulation instead of stalling it).
    float SubstepSeconds = 1.f / 120.f;
    // How long a body stays under its sleep thresholds before it sleeps (s).
    static constexpr float BodySleepSeconds = 0.5f;
    int32 MaxSubsteps = 8;

    // The frame: StartFrame after the pre-physics tick group (simulation unless paused, hit and
    // constraint events, overlaps), EndFrame after the last group (overlaps from later moves, expiry of
    // debug shapes).
    void StartFrame(float DeltaSeconds, bool bPaused);
    void EndFrame();
    // Runs the simulation for DeltaSeconds in sub-steps and sends the events, without a world frame.
    void Simulate(float DeltaSeconds);
    // Sends begin and end overlap events for everything that moved or changed since the last update.
    void UpdatePendingOverlaps();

    // Primitives and constraints, kept in step by their components.
    void AddPrimitive(UPrimitiveComponent* Component);
    void RemovePrimitive(UPrimitiveComponent* Component, bool bSendEndOverlaps);
    // Rebuilds the bodies of the component and every primitive attached below it.
    void RebuildPrimitive(UPrimitiveComponent* Component);
    void OnPrimitiveMoved(UPrimitiveComponent* Component);
    void MarkOverlapsDirty(UPrimitiveComponent* Component);
    void UpdateOverlapsNow(UPrimitiveComponent* Component);
    void AddConstraint(UPhysicsConstraintComponent* Constraint);
    void RemoveConstraint(UPhysicsConstraintComponent* Constraint);

    // Queries. Shape may be a line. Single queries give the first blocking hit; multi queries the
    // touches before it (nearest first) followed by it. Both return whether something blocked.
    bool TraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
                     const FCollisionShape& Shape, const FPhysicsQueryFilter& Filter) const;
    bool TraceMulti(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
                    const FCollisionShape& Shape, const FPhysicsQueryFilter& Filter) const;
    // Components the shape overlaps, in registration order; returns whether any blocks.
    bool OverlapMulti(TArray<FOverlapResult>* OutOverlaps, const FVector& Pos, const FQuat& Rot,
                      const FCollisionShape& Shape, const FPhysicsQueryFilter& Filter, bool bStopAtFirstBlock) const;

    // Line traces and sphere overlaps against boxes, spheres and capsules use exact geometry on the
    // broadphase's candidates; off, every query goes through Bullet's general tests, the reference the
    // exact path is checked against.
    bool bExactPrimitiveQueries = true;

    FDebugDrawList& GetDebugDraw();
    int32 GetNumBodies() const;

    struct FImpl;
    FImpl& GetImplementation() const { return *Impl; }

private:
    UWorld* World = nullptr;
    TUniquePtr<FImpl> Impl;
    TUniquePtr<FDebugDrawList> DebugDraw;
};
