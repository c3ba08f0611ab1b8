// UWorld's physics share of the frame and its scene queries, all through the world's FPhysicsScene.
#include "Engine/Framework/World.h"
#include "Engine/Physics/DebugDrawList.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Physics/PhysicsScene.h"

// These const objects have no initializer, so each type has to give its fields values through its
// own constructor or member initializers. Each object is defined once, here, for the whole
// program.
const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
const FCollisionObjectQueryParams FCollisionObjectQueryParams::DefaultObjectQueryParam;
const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;

// The scene is made on first request, even through a const world, which is why the cast is needed.
// A template world without a scene gets null, and the queries below use the result unchecked, so
// they need a world that is not a template. The world keeps ownership of the pointer it hands out.
FPhysicsScene* UWorld::GetPhysicsScene() const
{
    if (!PhysicsScene && !IsTemplate()) PhysicsScene = new FPhysicsScene(const_cast<UWorld*>(this));
    return PhysicsScene;
}

// Reads the member instead of calling GetPhysicsScene, so ticking alone does not create a scene. A
// paused world still starts its physics frame: the pause is passed along as a flag rather than
// skipping the call.
void UWorld::TickPhysicsScene(float DeltaSeconds)
{
    if (PhysicsScene) PhysicsScene->StartFrame(DeltaSeconds, IsPaused());
}

// Closes the frame TickPhysicsScene opened. A scene first created between the two calls gets this
// EndFrame without a StartFrame before it.
void UWorld::FinishPhysicsFrame()
{
    if (PhysicsScene) PhysicsScene->EndFrame();
}

// Deleting null does nothing, so this may run twice or on a world that had no scene. Clearing the
// pointer makes both frame calls skip physics, but a later GetPhysicsScene on a non-template world
// would build a new scene, so release comes after the last query.
void UWorld::ReleasePhysicsScene()
{
    delete PhysicsScene;
    PhysicsScene = nullptr;
}

namespace
{
// Traces and sweeps share one scene call that takes a rotation. A line has nothing to turn, so the
// line traces pass identity.
const FQuat& NoRotation() { return FQuat::Identity; }
}

// A default-built FCollisionShape stands for a line, which lets TraceSingle serve both traces and
// sweeps. The filter combines the channel, the query params and the responses into one temporary
// that lives until the call returns.
bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                      const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    return GetPhysicsScene()->TraceSingle(OutHit, Start, End, NoRotation(), FCollisionShape(),
                                          FPhysicsQueryFilter::ByChannel(TraceChannel, Params, ResponseParam));
}

// The bool comes straight from the scene and is not worked out from OutHits, so do not treat it as
// a substitute for looking at the array.
bool UWorld::LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                     const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    return GetPhysicsScene()->TraceMulti(OutHits, Start, End, NoRotation(), FCollisionShape(),
                                         FPhysicsQueryFilter::ByChannel(TraceChannel, Params, ResponseParam));
}

// Runs the whole single trace and drops the hit, so it agrees with LineTraceSingleByChannel for
// the same arguments and saves no work over it.
bool UWorld::LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                    const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    FHitResult Hit;
    return LineTraceSingleByChannel(Hit, Start, End, TraceChannel, Params, ResponseParam);
}

// Candidates are chosen by their object type rather than by their response to a channel, so there
// are no response params to pass.
bool UWorld::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                         const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionQueryParams& Params) const
{
    return GetPhysicsScene()->TraceSingle(OutHit, Start, End, NoRotation(), FCollisionShape(),
                                          FPhysicsQueryFilter::ByObjectType(ObjectQueryParams, Params));
}

bool UWorld::LineTraceMultiByObjectType(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                                        const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionQueryParams& Params) const
{
    return GetPhysicsScene()->TraceMulti(OutHits, Start, End, NoRotation(), FCollisionShape(),
                                         FPhysicsQueryFilter::ByObjectType(ObjectQueryParams, Params));
}

// One rotation covers the whole path, so the shape keeps its orientation from Start to End. With a
// default-built shape and identity rotation this makes the same scene call as
// LineTraceSingleByChannel.
bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
                                  ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                                  const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    return GetPhysicsScene()->TraceSingle(OutHit, Start, End, Rot, CollisionShape,
                                          FPhysicsQueryFilter::ByChannel(TraceChannel, Params, ResponseParam));
}

bool UWorld::SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
                                 ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                                 const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    return GetPhysicsScene()->TraceMulti(OutHits, Start, End, Rot, CollisionShape,
                                         FPhysicsQueryFilter::ByChannel(TraceChannel, Params, ResponseParam));
}

// Goes through SweepSingleByChannel so the test and the full query cannot drift apart; only the
// hit details are lost.
bool UWorld::SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
                                const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
                                const FCollisionResponseParams& ResponseParam) const
{
    FHitResult Hit;
    return SweepSingleByChannel(Hit, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}

bool UWorld::SweepSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
                                     const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape,
                                     const FCollisionQueryParams& Params) const
{
    return GetPhysicsScene()->TraceSingle(OutHit, Start, End, Rot, CollisionShape,
                                          FPhysicsQueryFilter::ByObjectType(ObjectQueryParams, Params));
}

// No list is wanted, so null is passed and the return value is the answer. The last argument is
// true in the two tests that pass null and false in the calls that fill a list.
bool UWorld::OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                                          const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
                                          const FCollisionResponseParams& ResponseParam) const
{
    return GetPhysicsScene()->OverlapMulti(nullptr, Pos, Rot, CollisionShape,
                                           FPhysicsQueryFilter::ByChannel(TraceChannel, Params, ResponseParam), true);
}

// An overlap that does not block must count here too, unlike in OverlapBlockingTestByChannel. The
// scene's return value is therefore ignored, and a local list is collected and checked for
// entries.
bool UWorld::OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                                     const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
                                     const FCollisionResponseParams& ResponseParam) const
{
    TArray<FOverlapResult> Overlaps;
    GetPhysicsScene()->OverlapMulti(&Overlaps, Pos, Rot, CollisionShape,
                                    FPhysicsQueryFilter::ByChannel(TraceChannel, Params, ResponseParam), false);
    return !Overlaps.IsEmpty();
}

// Returns the scene's own result, not whether the list has entries. A caller asking if anything
// was found should check OutOverlaps, as OverlapAnyTestByChannel does with its list.
bool UWorld::OverlapMultiByChannel(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot,
                                   ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                                   const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    return GetPhysicsScene()->OverlapMulti(&OutOverlaps, Pos, Rot, CollisionShape,
                                           FPhysicsQueryFilter::ByChannel(TraceChannel, Params, ResponseParam), false);
}

// Can skip the list its channel counterpart needs: whatever an object-type query finds counts as
// blocking, so the blocking test already tells whether anything is there.
bool UWorld::OverlapAnyTestByObjectType(const FVector& Pos, const FQuat& Rot, const FCollisionObjectQueryParams& ObjectQueryParams,
                                        const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params) const
{
    return GetPhysicsScene()->OverlapMulti(nullptr, Pos, Rot, CollisionShape,
                                           FPhysicsQueryFilter::ByObjectType(ObjectQueryParams, Params), true);
}

bool UWorld::OverlapMultiByObjectType(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot,
                                      const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape,
                                      const FCollisionQueryParams& Params) const
{
    // Everything an object-type query finds counts as blocking.
    GetPhysicsScene()->OverlapMulti(&OutOverlaps, Pos, Rot, CollisionShape,
                                    FPhysicsQueryFilter::ByObjectType(ObjectQueryParams, Params), false);
    // The list decides the result, so true means it holds at least one entry, which differs from
    // OverlapMultiByChannel.
    return !OutOverlaps.IsEmpty();
}
