/*
 * Declares free functions that add shapes to a world's debug list, flush part of it and read it
 * back. The shape functions share their trailing parameters: bPersistentLines wins over LifeTime,
 * and the defaults give a one-frame shape. Strings take a Duration instead and have no persistent
 * form. The world can be const because it only serves to reach its physics scene, whose list is
 * what changes.
 */
#pragma once
// Debug drawing into the world's debug list (see DebugDrawList.h). LifeTime in world seconds; a
// non-persistent shape with no life time lasts one frame. A null world draws nothing.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/String.h"
#include "Engine/Physics/DebugDrawList.h"

class UWorld;
class AActor;

void DrawDebugLine(const UWorld* InWorld, const FVector& LineStart, const FVector& LineEnd, const FColor& Color,
                   bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0, float Thickness = 0.f);
// Adds up to three line records. ArrowSize is how far the head reaches back from the tip; it
// spreads half of that to either side.
void DrawDebugDirectionalArrow(const UWorld* InWorld, const FVector& LineStart, const FVector& LineEnd, float ArrowSize,
                               const FColor& Color, bool bPersistentLines = false, float LifeTime = -1.f,
                               uint8 DepthPriority = 0, float Thickness = 0.f);
// Same as the overload below with an identity rotation.
void DrawDebugBox(const UWorld* InWorld, const FVector& Center, const FVector& Extent, const FColor& Color,
                  bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0, float Thickness = 0.f);
void DrawDebugBox(const UWorld* InWorld, const FVector& Center, const FVector& Extent, const FQuat& Rotation,
                  const FColor& Color, bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0,
                  float Thickness = 0.f);
// Segments is only stored for whoever draws the record; no geometry is built from it.
void DrawDebugSphere(const UWorld* InWorld, const FVector& Center, float Radius, int32 Segments, const FColor& Color,
                     bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0, float Thickness = 0.f);
void DrawDebugCapsule(const UWorld* InWorld, const FVector& Center, float HalfHeight, float Radius, const FQuat& Rotation,
                      const FColor& Color, bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0,
                      float Thickness = 0.f);
void DrawDebugPoint(const UWorld* InWorld, const FVector& Position, float Size, const FColor& PointColor,
                    bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0);
// With a base actor the location is relative to it.
void DrawDebugString(const UWorld* InWorld, const FVector& TextLocation, const FString& Text, AActor* TestBaseActor = nullptr,
                     const FColor& TextColor = FColor::White, float Duration = -1.f, bool bDrawShadow = false,
                     float FontScale = 1.f);
// Removes persistent records of every kind except strings, not only lines; timed ones stay until
// they expire.
void FlushPersistentDebugLines(const UWorld* InWorld);
// Removes all strings, including those with Duration left.
void FlushDebugStrings(const UWorld* InWorld);
// What the world holds now (empty for a null world).
const TArray<FDebugDrawRecord>& GetDebugDrawRecords(const UWorld* InWorld);
