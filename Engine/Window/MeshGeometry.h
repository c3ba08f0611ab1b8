#pragma once
// A mesh's own triangles, read from the Wavefront OBJ file beside its manifest (with the material
// library it names): one section per material, each with its colour, its texture file and its vertices
// (position, normal and texture coordinates, in the mesh's space: X forward, Y right, Z up, centimetres).
// Spline meshes get a bent copy. Only the window reads these; the game knows a mesh by its manifest facts.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"

struct FSplineMeshParams;

struct FMeshSection
{
    // The OBJ material's name: a material slot of the mesh by that name tints it ("Tinted" stands for
    // the first slot, and so does "Tinted..." with its own shade, a lid darker than its bin); any other
    // name keeps its own colour.
    FString Material;
    int32 Slot = -1;
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    // The base colour texture (an absolute path; empty for none).
    FString TextureFile;
    // Eight floats a vertex: X, Y, Z, NX, NY, NZ, U, V; three vertices a triangle.
    TArray<float> Vertices;
    FBox Bounds;
    // Filled by the renderer when it first draws the section.
    mutable unsigned Vao = 0, Vbo = 0;

    int32 NumVertices() const { return Vertices.Num() / 8; }
};

class FMeshGeometry
{
public:
    static constexpr int32 FloatsPerVertex = 8;

    TArray<FMeshSection> Sections;
    FBox Bounds;

    // Reads an OBJ file (and its MTL); false with a reason when it cannot be read or holds no triangles.
    static bool LoadObj(const FString& File, FMeshGeometry& Out, FString* OutError = nullptr);
    // Ties each section to the mesh's material slot of its name.
    void ResolveSlots(const TArray<FString>& SlotNames);
    // The geometry bent along a spline segment: the mesh's forward axis (0 X, 1 Y, 2 Z) runs from its
    // bounds' start to their end along the segment, its cross-section scaled, rolled and offset as the
    // segment's ends say. The texture's U stretches with the segment, so a pattern keeps its length.
    static void Bend(const FMeshGeometry& Source, const FSplineMeshParams& Params, int32 ForwardAxis, const FVector& UpDir,
                     FMeshGeometry& Out);
};
