/*
 * Builds shape descriptions and works out their bounds and volume. The Make functions choose the
 * kind and clean up the sizes, and ForBasicShape maps built-in mesh paths onto them. The bounds
 * and volume functions then switch on the kind, which decides which of the fields count. Bounds
 * include LocalTransform but no scale; scale enters only in the volume.
 */
#include "Engine/Physics/CollisionShapeDesc.h"

#include <cmath>

FCollisionShapeDesc FCollisionShapeDesc::MakeSphere(float InRadius)
{
    FCollisionShapeDesc D;
    D.Kind = ECollisionShapeKind::Sphere;
    D.Radius = FMath::Max(0.f, InRadius);
    return D;
}

FCollisionShapeDesc FCollisionShapeDesc::MakeBox(const FVector& InExtent, const FVector& Center)
{
    FCollisionShapeDesc D;
    D.Kind = ECollisionShapeKind::Box;
    D.BoxExtent = InExtent.GetAbs();
    D.LocalTransform.SetLocation(Center);
    return D;
}

FCollisionShapeDesc FCollisionShapeDesc::MakeBox(const FBox& LocalBounds)
{
    // Half the size and the midpoint: bounds from (0, 0, 0) to (10, 20, 30) give extent (5, 10,
    // 15) around (5, 10, 15).
    return MakeBox((LocalBounds.Max - LocalBounds.Min) * 0.5, (LocalBounds.Max + LocalBounds.Min) * 0.5);
}

FCollisionShapeDesc FCollisionShapeDesc::MakeCapsule(float InRadius, float InHalfHeight)
{
    FCollisionShapeDesc D;
    D.Kind = ECollisionShapeKind::Capsule;
    D.Radius = FMath::Max(0.f, InRadius);
    // Uses the clamped radius, so the half height cannot be negative either.
    D.HalfHeight = FMath::Max(D.Radius, InHalfHeight);
    return D;
}

FCollisionShapeDesc FCollisionShapeDesc::MakeCylinder(float InRadius, float InHalfHeight)
{
    FCollisionShapeDesc D;
    D.Kind = ECollisionShapeKind::Cylinder;
    D.Radius = FMath::Max(0.f, InRadius);
    // Not tied to the radius as in a capsule: a cylinder has no caps and may be a flat disc.
    D.HalfHeight = FMath::Max(0.f, InHalfHeight);
    return D;
}

FCollisionShapeDesc FCollisionShapeDesc::MakeConvex(const TArray<FVector>& Points)
{
    FCollisionShapeDesc D;
    // Fewer than four points cannot enclose a volume. They are still stored, but kind None makes
    // the bounds empty and the volume zero.
    D.Kind = Points.Num() >= 4 ? ECollisionShapeKind::Convex : ECollisionShapeKind::None;
    D.ConvexPoints = Points;
    return D;
}

// Out is written only when a name matches; on false it keeps what it held.
bool FCollisionShapeDesc::ForBasicShape(const FString& MeshPath, FCollisionShapeDesc& Out)
{
    // "/Engine/BasicShapes/Cube.Cube" and "/Engine/BasicShapes/Cube" name the same mesh.
    FString Path = MeshPath;
    int32 Dot = INDEX_NONE;
    if (Path.FindLastChar('.', Dot)) Path = Path.Left(Dot);
    if (!Path.StartsWith(TEXT("/Engine/BasicShapes/"))) return false;
    // 20 is the length of "/Engine/BasicShapes/", so only the mesh name is left.
    const FString Name = Path.RightChop(20);
    if (Name.Equals(TEXT("Cube"))) Out = MakeBox(FVector(50));
    else if (Name.Equals(TEXT("Sphere"))) Out = MakeSphere(50.f);
    else if (Name.Equals(TEXT("Cylinder"))) Out = MakeCylinder(50.f, 50.f);
    else if (Name.Equals(TEXT("Plane"))) Out = MakeBox(FVector(50, 50, 0.5));
    else if (Name.Equals(TEXT("Cone")))
    {
        // Apex up, base of radius 50 at Z = -50.
        TArray<FVector> Points{FVector(0, 0, 50)};
        // Sixteen rim points 22.5 degrees apart, starting at (50, 0, -50); with the apex the hull
        // has 17 points.
        for (int32 I = 0; I < 16; ++I)
        {
            const double A = I * 2.0 * 3.14159265358979323846 / 16.0;
            Points.Add(FVector(50.0 * std::cos(A), 50.0 * std::sin(A), -50.0));
        }
        Out = MakeConvex(Points);
    }
    else return false;
    return true;
}

FBox FCollisionShapeDesc::GetLocalBounds() const
{
    FVector Extent = FVector::ZeroVector;
    switch (Kind)
    {
    case ECollisionShapeKind::Sphere: Extent = FVector(Radius); break;
    case ECollisionShapeKind::Box: Extent = BoxExtent; break;
    case ECollisionShapeKind::Capsule:
    case ECollisionShapeKind::Cylinder: Extent = FVector(Radius, Radius, HalfHeight); break;
    case ECollisionShapeKind::Convex:
    {
        // Starts empty, so the box grows from the points alone and does not take in the origin.
        FBox Box(ForceInit);
        for (const FVector& P : ConvexPoints) Box += LocalTransform.TransformPosition(P);
        return Box;
    }
    default: return FBox(ForceInit);
    }
    // The corners through the local transform.
    FBox Box(ForceInit);
    for (int32 I = 0; I < 8; ++I)
    {
        const FVector Corner((I & 1) ? Extent.X : -Extent.X, (I & 2) ? Extent.Y : -Extent.Y, (I & 4) ? Extent.Z : -Extent.Z);
        Box += LocalTransform.TransformPosition(Corner);
    }
    return Box;
}

double FCollisionShapeDesc::GetVolume(const FVector& Scale) const
{
    const FVector S = Scale.GetAbs();
    const double Pi = 3.14159265358979323846;
    switch (Kind)
    {
    // The smallest axis scale is used so that the shape stays a sphere: radius 50 at scale (2, 1,
    // 1) still counts as 50.
    case ECollisionShapeKind::Sphere: { const double R = Radius * S.GetMin(); return 4.0 / 3.0 * Pi * R * R * R; }
    case ECollisionShapeKind::Box: return 8.0 * BoxExtent.X * BoxExtent.Y * BoxExtent.Z * S.X * S.Y * S.Z;
    case ECollisionShapeKind::Capsule:
    {
        // The same scaling rule as in UCapsuleComponent. H - R is half the straight part and the
        // two caps together make one sphere, so with H equal to R only the sphere term remains.
        const double R = Radius * FMath::Min(S.X, S.Y), H = FMath::Max(R, double(HalfHeight) * S.Z);
        return Pi * R * R * 2.0 * (H - R) + 4.0 / 3.0 * Pi * R * R * R;
    }
    case ECollisionShapeKind::Cylinder: { const double R = Radius * FMath::Min(S.X, S.Y); return Pi * R * R * 2.0 * HalfHeight * S.Z; }
    case ECollisionShapeKind::Convex:
    {
        // An estimate from the scaled bounding box, not the volume of the hull. The cone above
        // fills a box of 100 on each side and so counts as about 600000 at scale 1.
        const FBox B = GetLocalBounds();
        const FVector Size = (B.Max - B.Min) * S;
        return Size.X * Size.Y * Size.Z * 0.6;
    }
    default: return 0.0;
    }
}
