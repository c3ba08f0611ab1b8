/*
 * Generates the vertex data of five simple shapes and matches mesh paths to them. Build clears the
 * caller's array and passes it to one builder; the builders append through Push, directly or by
 * way of Triangle and Quad, so each vertex is six floats in one fixed order. There are no indices:
 * a corner shared by two triangles is written twice. Nothing is kept between calls.
 */
#include "Engine/Window/ShapeMesh.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Vector.h"

namespace
{
// Steps around a full turn, 15 degrees each. The sphere takes half as many from pole to pole, so
// those are 15 degrees too.
constexpr int32 Segments = 24;

void Push(TArray<float>& Out, const FVector& P, const FVector& N)
{
    Out.Add(float(P.X));
    Out.Add(float(P.Y));
    Out.Add(float(P.Z));
    Out.Add(float(N.X));
    Out.Add(float(N.Y));
    Out.Add(float(N.Z));
}

void Triangle(TArray<float>& Out, const FVector& A, const FVector& B, const FVector& C, const FVector& N)
{
    Push(Out, A, N);
    Push(Out, B, N);
    Push(Out, C, N);
}

// The corners must follow the outline in order, because the split runs along the diagonal from A
// to C.
void Quad(TArray<float>& Out, const FVector& A, const FVector& B, const FVector& C, const FVector& D, const FVector& N)
{
    Triangle(Out, A, B, C, N);
    Triangle(Out, A, C, D, N);
}

void BuildCube(TArray<float>& Out)
{
    const double H = 50.0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
        for (int32 Sign = -1; Sign <= 1; Sign += 2)
        {
            // For Axis = 0 and Sign = 1: N is (1, 0, 0), U is (0, 50, 0), V is (0, 0, 50) and the
            // face centre C is (50, 0, 0).
            FVector N(0, 0, 0), U(0, 0, 0), V(0, 0, 0);
            N[Axis] = Sign;
            U[(Axis + 1) % 3] = H;
            V[(Axis + 2) % 3] = H;
            const FVector C = N * H;
            Quad(Out, C - U - V, C + U - V, C + U + V, C - U + V, N);
        }
}

FVector Ring(double Angle, double Radius, double Z)
{
    return FVector(std::cos(Angle) * Radius, std::sin(Angle) * Radius, Z);
}

void BuildSphere(TArray<float>& Out)
{
    const int32 Rings = Segments / 2;
    auto At = [](int32 Ring, int32 Seg)
    {
        // Latitude runs from -90 degrees at ring 0 to 90 at ring 12; ring 3 gives pi * (0.25 -
        // 0.5), or -45 degrees.
        const double Lat = UE_PI * (double(Ring) / double(Segments / 2) - 0.5);
        const double Lon = 2.0 * UE_PI * double(Seg) / double(Segments);
        return FVector(std::cos(Lat) * std::cos(Lon), std::cos(Lat) * std::sin(Lon), std::sin(Lat));
    };
    for (int32 R = 0; R < Rings; ++R)
        for (int32 S = 0; S < Segments; ++S)
        {
            const FVector A = At(R, S), B = At(R, S + 1), C = At(R + 1, S + 1), D = At(R + 1, S);
            // At returns a point of the unit sphere, so one vector serves as the normal and, times
            // 50, as the position. At the poles two corners meet, leaving one triangle of the pair
            // without area.
            Push(Out, A * 50.0, A);
            Push(Out, B * 50.0, B);
            Push(Out, C * 50.0, C);
            Push(Out, A * 50.0, A);
            Push(Out, C * 50.0, C);
            Push(Out, D * 50.0, D);
        }
}

// A cylinder (TopRadius = Radius) or cone (TopRadius = 0) from Z = -50 to 50.
void BuildRevolved(TArray<float>& Out, double Radius, double TopRadius)
{
    // The Z of the side normal for an outward part of 1: 0 for the cylinder, (50 - 0) / 100 = 0.5
    // for the cone.
    const double Slope = (Radius - TopRadius) / 100.0;
    for (int32 S = 0; S < Segments; ++S)
    {
        const double A0 = 2.0 * UE_PI * S / Segments, A1 = 2.0 * UE_PI * (S + 1) / Segments;
        const FVector N0 = FVector(std::cos(A0), std::sin(A0), Slope).GetSafeNormal();
        const FVector N1 = FVector(std::cos(A1), std::sin(A1), Slope).GetSafeNormal();
        const FVector B0 = Ring(A0, Radius, -50), B1 = Ring(A1, Radius, -50);
        const FVector T0 = Ring(A0, TopRadius, 50), T1 = Ring(A1, TopRadius, 50);
        Push(Out, B0, N0);
        Push(Out, B1, N1);
        Push(Out, T1, N1);
        Push(Out, B0, N0);
        Push(Out, T1, N1);
        Push(Out, T0, N0);
        Triangle(Out, FVector(0, 0, -50), B1, B0, FVector(0, 0, -1));
        if (TopRadius > 0.0) Triangle(Out, FVector(0, 0, 50), T0, T1, FVector(0, 0, 1));
    }
}
} // namespace

void FShapeMesh::Build(EBasicShape Shape, TArray<float>& OutVertices)
{
    OutVertices.Reset();
    switch (Shape)
    {
    case EBasicShape::Sphere: BuildSphere(OutVertices); break;
    case EBasicShape::Cylinder: BuildRevolved(OutVertices, 50.0, 50.0); break;
    case EBasicShape::Cone: BuildRevolved(OutVertices, 50.0, 0.0); break;
    case EBasicShape::Plane:
        Quad(OutVertices, FVector(-50, -50, 0), FVector(50, -50, 0), FVector(50, 50, 0), FVector(-50, 50, 0), FVector(0, 0, 1));
        break;
    default: BuildCube(OutVertices); break;
    }
}

bool FShapeMesh::ShapeFromMeshPath(const FString& Path, EBasicShape& OutShape)
{
    static const TCHAR* Prefix = TEXT("/Engine/BasicShapes/");
    if (!Path.StartsWith(Prefix)) return false;
    FString Name = Path.RightChop(FString(Prefix).Len());
    int32 Dot = INDEX_NONE;
    // An object suffix is dropped, so "Cube.Cube" is looked up as "Cube".
    if (Name.FindChar(TEXT('.'), Dot)) Name = Name.Left(Dot);
    // Must stay in the order of EBasicShape, since the index found is cast to the enum.
    static const TCHAR* Names[] = {TEXT("Cube"), TEXT("Sphere"), TEXT("Cylinder"), TEXT("Cone"), TEXT("Plane")};
    for (int32 I = 0; I < int32(EBasicShape::Num); ++I)
        if (Name.Equals(Names[I], ESearchCase::IgnoreCase))
        {
            OutShape = EBasicShape(I);
            return true;
        }
    return false;
}
