#pragma once
// The collision geometry of a primitive in its own space, before its scale: what the physics scene
// builds the body from. Mesh components give one from their manifest bounds.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/String.h"

enum class ECollisionShapeKind : uint8
{
    None,
    Sphere,
    Box,
    Capsule,
    // Along Z, radius Radius, half height HalfHeight.
    Cylinder,
    Convex
};

struct FCollisionShapeDesc
{
    ECollisionShapeKind Kind = ECollisionShapeKind::None;
    float Radius = 0.f;
    // Capsule and cylinder: half the full height (a capsule's to its cap tips).
    float HalfHeight = 0.f;
    FVector BoxExtent = FVector::ZeroVector;
    // Convex: the hull's points.
    TArray<FVector> ConvexPoints;
    // Where the shape sits in the component's space (e.g. a mesh whose bounds are off its origin).
    FTransform LocalTransform;

    bool IsValid() const { return Kind != ECollisionShapeKind::None; }

    static FCollisionShapeDesc MakeSphere(float InRadius);
    static FCollisionShapeDesc MakeBox(const FVector& InExtent, const FVector& Center = FVector::ZeroVector);
    static FCollisionShapeDesc MakeBox(const FBox& LocalBounds);
    static FCollisionShapeDesc MakeCapsule(float InRadius, float InHalfHeight);
    static FCollisionShapeDesc MakeCylinder(float InRadius, float InHalfHeight);
    static FCollisionShapeDesc MakeConvex(const TArray<FVector>& Points);
    // The engine's basic shapes by path ("/Engine/BasicShapes/Cube", Sphere, Cylinder, Cone, Plane);
    // false for any other path.
    static bool ForBasicShape(const FString& MeshPath, FCollisionShapeDesc& Out);

    // Local bounds after LocalTransform, before the component's scale.
    FBox GetLocalBounds() const;
    // Volume in cubic centimetres at the given scale.
    double GetVolume(const FVector& Scale) const;
};
