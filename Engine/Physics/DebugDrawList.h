#pragma once
// The world's debug shapes as data: lines, boxes, spheres, points and strings with a colour and an
// expiry by world time. A renderer may draw them; tests read them.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"

enum class EDebugDrawKind : uint8
{
    Line,
    Box,
    Sphere,
    Capsule,
    Point,
    String
};

struct FDebugDrawRecord
{
    EDebugDrawKind Kind = EDebugDrawKind::Line;
    // Line: A to B. Box: centre A, extent B. Sphere: centre A, radius Size. Capsule: centre A, half
    // height B.Z, radius Size. Point: A, Size. String: A, Text.
    FVector A = FVector::ZeroVector;
    FVector B = FVector::ZeroVector;
    FQuat Rotation = FQuat::Identity;
    float Size = 0.f;
    float Thickness = 0.f;
    int32 Segments = 0;
    FColor Color;
    FString Text;
    bool bPersistent = false;
    // World time after which the record is gone; below zero: it lasts one frame.
    double ExpireTime = -1.0;
};

class FDebugDrawList
{
public:
    // LifeTime > 0 lasts that long in world seconds; otherwise to the end of the next frame to finish
    // (the current one when drawn during a frame) unless persistent. Frame: the world's frame counter.
    void Add(FDebugDrawRecord Record, bool bPersistent, float LifeTime, double Now, uint64 Frame);
    // At the end of frame Frame: drops what has expired by Now and one-frame records of earlier frames.
    void Expire(double Now, uint64 Frame);
    void FlushPersistent();
    void FlushStrings();
    void Clear() { Records.Reset(); }
    const TArray<FDebugDrawRecord>& GetRecords() const { return Records; }

private:
    TArray<FDebugDrawRecord> Records;
    // The frame each record was drawn in.
    TArray<uint64> DrawnInFrame;
};
