#pragma once
// The engine's basic shapes as triangle lists (position and normal per vertex, 100 cm across, centred
// on the origin; the plane lies at Z = 0 facing up, the cone's base at Z = -50). Meshes with no
// geometry of their own are drawn as a cube fitted to their bounds.
#include "Engine/Core/Array.h"
#include "Engine/Core/String.h"

enum class EBasicShape : uint8
{
    Cube,
    Sphere,
    Cylinder,
    Cone,
    Plane,
    Num
};

class FShapeMesh
{
public:
    // Six floats a vertex: X, Y, Z, NX, NY, NZ; three vertices a triangle.
    static void Build(EBasicShape Shape, TArray<float>& OutVertices);
    // The shape a "/Engine/BasicShapes/<Name>" mesh path names; false for any other path.
    static bool ShapeFromMeshPath(const FString& Path, EBasicShape& OutShape);
};
