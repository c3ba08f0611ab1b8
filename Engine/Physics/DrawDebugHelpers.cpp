/*
 * Turns debug draw calls into FDebugDrawRecord entries in the debug list of the world's physics
 * scene; nothing is rendered here. The shape functions fill the record's general-purpose fields
 * according to its kind, then AddRecord passes it on with the world's time and frame counter, from
 * which the list works out when it expires. The flush and read functions reach the same list
 * through the world. With a null world, or one without a physics scene, draws and flushes do
 * nothing and a read gives an empty list.
 */
#include "Engine/Physics/DrawDebugHelpers.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/PhysicsScene.h"

namespace
{
// The draw functions below all end here, so none of them checks the world before filling its
// record.
void AddRecord(const UWorld* World, FDebugDrawRecord&& Record, bool bPersistent, float LifeTime)
{
    if (!World) return;
    if (FPhysicsScene* Scene = World->GetPhysicsScene())
        Scene->GetDebugDraw().Add(MoveTemp(Record), bPersistent, LifeTime, World->GetTimeSeconds(), World->GetFrameCounter());
}
} // namespace

// The unnamed uint8 is the depth priority: it is accepted but not recorded, here and in the other
// shapes.
void DrawDebugLine(const UWorld* InWorld, const FVector& LineStart, const FVector& LineEnd, const FColor& Color,
                   bool bPersistentLines, float LifeTime, uint8, float Thickness)
{
    FDebugDrawRecord R;
    R.Kind = EDebugDrawKind::Line;
    R.A = LineStart;
    R.B = LineEnd;
    R.Color = Color;
    R.Thickness = Thickness;
    AddRecord(InWorld, MoveTemp(R), bPersistentLines, LifeTime);
}

// There is no arrow kind: an arrow is stored as a shaft and two head lines. From the origin to
// (100, 0, 0) with ArrowSize 10, the head lines run from the tip to (90, -5, 0) and (90, 5, 0).
void DrawDebugDirectionalArrow(const UWorld* InWorld, const FVector& LineStart, const FVector& LineEnd, float ArrowSize,
                               const FColor& Color, bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
    DrawDebugLine(InWorld, LineStart, LineEnd, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
    const FVector Dir = (LineEnd - LineStart).GetSafeNormal();
    // When start and end coincide there is no direction to build a head from, so only the shaft is
    // recorded.
    if (Dir.IsZero()) return;
    FVector Side = (Dir ^ FVector::UpVector).GetSafeNormal();
    // A vertical arrow is parallel to UpVector, which makes the cross product zero; without this
    // fallback both head lines would lie on the shaft.
    if (Side.IsZero()) Side = FVector::RightVector;
    for (double Sign : {1.0, -1.0})
        DrawDebugLine(InWorld, LineEnd, LineEnd - Dir * ArrowSize + Side * (ArrowSize * 0.5 * Sign), Color, bPersistentLines,
                      LifeTime, DepthPriority, Thickness);
}

void DrawDebugBox(const UWorld* InWorld, const FVector& Center, const FVector& Extent, const FColor& Color,
                  bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
    DrawDebugBox(InWorld, Center, Extent, FQuat::Identity, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
}

void DrawDebugBox(const UWorld* InWorld, const FVector& Center, const FVector& Extent, const FQuat& Rotation,
                  const FColor& Color, bool bPersistentLines, float LifeTime, uint8, float Thickness)
{
    FDebugDrawRecord R;
    R.Kind = EDebugDrawKind::Box;
    R.A = Center;
    R.B = Extent;
    R.Rotation = Rotation;
    R.Color = Color;
    R.Thickness = Thickness;
    AddRecord(InWorld, MoveTemp(R), bPersistentLines, LifeTime);
}

void DrawDebugSphere(const UWorld* InWorld, const FVector& Center, float Radius, int32 Segments, const FColor& Color,
                     bool bPersistentLines, float LifeTime, uint8, float Thickness)
{
    FDebugDrawRecord R;
    R.Kind = EDebugDrawKind::Sphere;
    R.A = Center;
    R.Size = Radius;
    R.Segments = Segments;
    R.Color = Color;
    R.Thickness = Thickness;
    AddRecord(InWorld, MoveTemp(R), bPersistentLines, LifeTime);
}

void DrawDebugCapsule(const UWorld* InWorld, const FVector& Center, float HalfHeight, float Radius, const FQuat& Rotation,
                      const FColor& Color, bool bPersistentLines, float LifeTime, uint8, float Thickness)
{
    FDebugDrawRecord R;
    R.Kind = EDebugDrawKind::Capsule;
    R.A = Center;
    R.B = FVector(0, 0, HalfHeight);
    R.Size = Radius;
    R.Rotation = Rotation;
    R.Color = Color;
    R.Thickness = Thickness;
    AddRecord(InWorld, MoveTemp(R), bPersistentLines, LifeTime);
}

void DrawDebugPoint(const UWorld* InWorld, const FVector& Position, float Size, const FColor& PointColor,
                    bool bPersistentLines, float LifeTime, uint8)
{
    FDebugDrawRecord R;
    R.Kind = EDebugDrawKind::Point;
    R.A = Position;
    R.Size = Size;
    R.Color = PointColor;
    AddRecord(InWorld, MoveTemp(R), bPersistentLines, LifeTime);
}

void DrawDebugString(const UWorld* InWorld, const FVector& TextLocation, const FString& Text, AActor* TestBaseActor,
                     const FColor& TextColor, float Duration, bool, float FontScale)
{
    FDebugDrawRecord R;
    R.Kind = EDebugDrawKind::String;
    // The actor's transform is applied once, now: the record holds a world position and does not
    // follow the actor if it moves later.
    R.A = TestBaseActor ? TestBaseActor->GetActorTransform().TransformPosition(TextLocation) : TextLocation;
    R.Text = Text;
    R.Size = FontScale;
    R.Color = TextColor;
    // Strings are never persistent, so a Duration of zero or less leaves them the one-frame life.
    AddRecord(InWorld, MoveTemp(R), false, Duration);
}

void FlushPersistentDebugLines(const UWorld* InWorld)
{
    if (InWorld && InWorld->GetPhysicsScene()) InWorld->GetPhysicsScene()->GetDebugDraw().FlushPersistent();
}

void FlushDebugStrings(const UWorld* InWorld)
{
    if (InWorld && InWorld->GetPhysicsScene()) InWorld->GetPhysicsScene()->GetDebugDraw().FlushStrings();
}

// Gives a reference to the live list, not a snapshot: later draws, expiry and flushes change it,
// so copy it to keep the records.
const TArray<FDebugDrawRecord>& GetDebugDrawRecords(const UWorld* InWorld)
{
    // Static, so that the reference returned when there is no scene stays valid after the call.
    static const TArray<FDebugDrawRecord> None;
    FPhysicsScene* Scene = InWorld ? InWorld->GetPhysicsScene() : nullptr;
    return Scene ? Scene->GetDebugDraw().GetRecords() : None;
}
