/*
 * Turns an OBJ file into flat triangle lists grouped by material, and bends such a list along a
 * spline segment. LoadObj fills sections with unindexed vertices of eight floats, ResolveSlots
 * then ties the sections to material slots by name, and Bend writes a separate copy whose sections
 * keep those slots. Bounds grow with each vertex written, and Bend depends on the source's bounds
 * to know where the mesh starts and ends along its forward axis.
 */
#include "Engine/Window/MeshGeometry.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Paths.h"
#include "Engine/Render/SplineMeshComponent.h"

#include <tiny_obj_loader.h>

#include <cmath>

namespace
{
FVector Cross(const FVector& A, const FVector& B)
{
    return FVector(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X);
}

double Axis(const FVector& V, int32 A) { return A == 0 ? V.X : (A == 1 ? V.Y : V.Z); }
} // namespace

bool FMeshGeometry::LoadObj(const FString& File, FMeshGeometry& Out, FString* OutError)
{
    // Cleared before parsing, so a file that fails to parse leaves no triangles of an earlier load
    // behind.
    Out = FMeshGeometry();
    tinyobj::ObjReaderConfig Config;
    Config.triangulate = true;
    Config.vertex_color = false;
    // The material library is looked for beside the OBJ file, not in the working directory.
    Config.mtl_search_path = FPaths::GetPath(File).Std();
    tinyobj::ObjReader Reader;
    if (!Reader.ParseFromFile(File.Std(), Config))
    {
        if (OutError) *OutError = FString(Reader.Error().empty() ? "cannot be read" : Reader.Error().c_str());
        return false;
    }
    const tinyobj::attrib_t& Attrib = Reader.GetAttrib();
    const std::vector<tinyobj::material_t>& Materials = Reader.GetMaterials();
    const FString Folder = FPaths::GetPath(File);
    // One section per material used, in the order materials are listed (then one for faces with none).
    TArray<int32> SectionOfMaterial;
    // One entry per material plus a last one for faces without a valid material; -1 means no
    // section has been made yet.
    SectionOfMaterial.Init(-1, int32(Materials.size()) + 1);
    // A section is made when its material's first face turns up, so sections follow face order:
    // with two materials and face ids 1, -1, 0, they become sections 0, 1 and 2 in that order. The
    // returned reference lasts only until the next call, which may grow the array and move its
    // elements.
    auto SectionFor = [&](int32 MaterialId) -> FMeshSection&
    {
        const int32 Key = MaterialId >= 0 && MaterialId < int32(Materials.size()) ? MaterialId : int32(Materials.size());
        if (SectionOfMaterial[Key] < 0)
        {
            SectionOfMaterial[Key] = Out.Sections.Num();
            FMeshSection& Made = Out.Sections.AddDefaulted_GetRef();
            if (Key < int32(Materials.size()))
            {
                const tinyobj::material_t& M = Materials[size_t(Key)];
                Made.Material = FString(M.name.c_str());
                Made.Color = FLinearColor(M.diffuse[0], M.diffuse[1], M.diffuse[2], 1.f);
                if (!M.diffuse_texname.empty()) Made.TextureFile = FPaths::Combine(Folder, FString(M.diffuse_texname.c_str()));
            }
        }
        return Out.Sections[SectionOfMaterial[Key]];
    };
    for (const tinyobj::shape_t& Shape : Reader.GetShapes())
    {
        const tinyobj::mesh_t& Mesh = Shape.mesh;
        for (size_t Face = 0; Face < Mesh.num_face_vertices.size(); ++Face)
        {
            // Face * 3 finds a face's indices because triangulate asks the reader for three
            // corners per face.
            if (Mesh.num_face_vertices[Face] != 3 || Face * 3 + 2 >= Mesh.indices.size()) continue;
            FMeshSection& Section = SectionFor(Face < Mesh.material_ids.size() ? Mesh.material_ids[Face] : -1);
            FVector P[3];
            bool bValid = true;
            for (int32 K = 0; K < 3; ++K)
            {
                const int32 Vi = Mesh.indices[Face * 3 + K].vertex_index;
                // All three positions are checked before any corner is stored. A bad index drops
                // the whole face, so Vertices keeps whole triangles.
                if (Vi < 0 || size_t(Vi) * 3 + 2 >= Attrib.vertices.size()) { bValid = false; break; }
                P[K] = FVector(Attrib.vertices[size_t(Vi) * 3], Attrib.vertices[size_t(Vi) * 3 + 1], Attrib.vertices[size_t(Vi) * 3 + 2]);
            }
            if (!bValid) continue;
            // Flat shading where the file gives no normals.
            const FVector FaceNormal = Cross(P[1] - P[0], P[2] - P[0]).GetSafeNormal();
            for (int32 K = 0; K < 3; ++K)
            {
                const tinyobj::index_t& Index = Mesh.indices[Face * 3 + K];
                FVector N = FaceNormal;
                // The choice is made per corner, so a face with some normals missing uses the flat
                // one only there.
                if (Index.normal_index >= 0 && size_t(Index.normal_index) * 3 + 2 < Attrib.normals.size())
                    N = FVector(Attrib.normals[size_t(Index.normal_index) * 3], Attrib.normals[size_t(Index.normal_index) * 3 + 1],
                                Attrib.normals[size_t(Index.normal_index) * 3 + 2]).GetSafeNormal();
                float U = 0.f, V = 0.f;
                if (Index.texcoord_index >= 0 && size_t(Index.texcoord_index) * 2 + 1 < Attrib.texcoords.size())
                {
                    U = Attrib.texcoords[size_t(Index.texcoord_index) * 2];
                    V = Attrib.texcoords[size_t(Index.texcoord_index) * 2 + 1];
                }
                const float Vertex[FloatsPerVertex] = {float(P[K].X), float(P[K].Y), float(P[K].Z), float(N.X), float(N.Y), float(N.Z), U, V};
                Section.Vertices.insert(Section.Vertices.end(), Vertex, Vertex + FloatsPerVertex);
                Section.Bounds += P[K];
                Out.Bounds += P[K];
            }
        }
    }
    // SectionFor makes a section before the positions are checked, so one whose faces were all
    // dropped is still empty here. Removal waits until now because it shifts the indices held in
    // SectionOfMaterial.
    Out.Sections.RemoveAll([](const FMeshSection& S) { return S.Vertices.IsEmpty(); });
    if (Out.Sections.IsEmpty())
    {
        if (OutError) *OutError = TEXT("holds no triangles");
        return false;
    }
    return true;
}

void FMeshGeometry::ResolveSlots(const TArray<FString>& SlotNames)
{
    for (FMeshSection& Section : Sections)
    {
        // Resetting first lets the method run again with other names. The loop does not stop at a
        // match, so the last of several equal names wins.
        Section.Slot = -1;
        for (int32 I = 0; I < SlotNames.Num(); ++I)
            if (SlotNames[I].Equals(Section.Material, ESearchCase::IgnoreCase)) Section.Slot = I;
        if (Section.Slot < 0 && Section.Material.StartsWith(TEXT("Tinted"), ESearchCase::IgnoreCase)) Section.Slot = 0;
    }
}

void FMeshGeometry::Bend(const FMeshGeometry& Source, const FSplineMeshParams& Params, int32 ForwardAxis, const FVector& UpDir,
                         FMeshGeometry& Out)
{
    // Out is emptied before Source is read, so the two must be different objects.
    Out = FMeshGeometry();
    const int32 F = FMath::Clamp(ForwardAxis, 0, 2);
    // The two axes across the forward one: for X forward, Y is the side and Z the height.
    const int32 SideAxis = F == 0 ? 1 : (F == 1 ? 2 : 0);
    // The axes go round in cyclic order (X, Y, Z, then X again), matching the order of Dir, Side
    // and Height below. Swapping two would mirror the mesh and turn its triangles inside out.
    const int32 HeightAxis = F == 0 ? 2 : (F == 1 ? 0 : 1);
    const double Start = Source.Bounds.IsValid ? Axis(Source.Bounds.Min, F) : 0.0;
    // The lower limit keeps a mesh that is flat along its forward axis from dividing by zero.
    const double Length = Source.Bounds.IsValid ? FMath::Max(Axis(Source.Bounds.Max, F) - Start, 1e-3) : 100.0;
    const double Chord = FVector::Dist(Params.StartPos, Params.EndPos);
    // Measured on the straight line between the ends, not along the curve: a mesh 100 long over a
    // distance of 250 gives 2.5, and U 1 becomes 2.5, so a repeating texture tiles more instead of
    // stretching.
    const float Stretch = float(FMath::Max(Chord, 1e-3) / Length);
    const FVector Up = UpDir.IsNearlyZero() ? FVector(0, 0, 1) : UpDir.GetSafeNormal();
    for (const FMeshSection& From : Source.Sections)
    {
        FMeshSection& To = Out.Sections.Add_GetRef(From);
        // The section was copied whole, GL handles included. They still belong to the source, so
        // the copy must start without any or releasing it would delete the source's buffers.
        To.Vao = To.Vbo = 0;
        To.Bounds = FBox();
        for (int32 I = 0; I + FloatsPerVertex <= To.Vertices.Num(); I += FloatsPerVertex)
        {
            float* V = &To.Vertices[I];
            const FVector Local(V[0], V[1], V[2]);
            const FVector LocalN(V[3], V[4], V[5]);
            // The forward coordinate only selects a place on the segment: with bounds from -50 to
            // 50, X = 25 gives T = 0.75.
            const double T = FMath::Clamp((Axis(Local, F) - Start) / Length, 0.0, 1.0);
            const FVector At = Params.PositionAt(T);
            FVector Dir = Params.TangentAt(T).GetSafeNormal();
            // A vanishing tangent falls back to the line between the ends, and to world X if those
            // coincide too.
            if (Dir.IsNearlyZero()) Dir = (Params.EndPos - Params.StartPos).GetSafeNormal();
            if (Dir.IsNearlyZero()) Dir = FVector(1, 0, 0);
            FVector Side = Cross(Up, Dir).GetSafeNormal();
            // Side vanishes when the segment runs parallel to Up, for example straight up with the
            // default Up.
            if (Side.IsNearlyZero()) Side = FVector(0, 1, 0);
            FVector Height = Cross(Dir, Side);
            const double Roll = FMath::Lerp(double(Params.StartRoll), double(Params.EndRoll), T);
            if (Roll != 0.0)
            {
                const double C = std::cos(Roll), S = std::sin(Roll);
                // Roll is in radians. Height needs the unrolled Side, so the new one waits in
                // RolledSide; a quarter turn moves Side onto Height and Height onto -Side.
                const FVector RolledSide = Side * C + Height * S;
                Height = Height * C - Side * S;
                Side = RolledSide;
            }
            const double ScaleSide = FMath::Lerp(Params.StartScale.X, Params.EndScale.X, T);
            const double ScaleHeight = FMath::Lerp(Params.StartScale.Y, Params.EndScale.Y, T);
            const double OffsetSide = FMath::Lerp(Params.StartOffset.X, Params.EndOffset.X, T);
            const double OffsetHeight = FMath::Lerp(Params.StartOffset.Y, Params.EndOffset.Y, T);
            // The offset is added after scaling, so it is not scaled itself, but it does follow
            // the roll: side coordinate 10, scale 2 and offset 5 put the vertex 25 along Side.
            const FVector P = At + Side * (Axis(Local, SideAxis) * ScaleSide + OffsetSide) +
                              Height * (Axis(Local, HeightAxis) * ScaleHeight + OffsetHeight);
            const FVector N = (Dir * Axis(LocalN, F) + Side * Axis(LocalN, SideAxis) + Height * Axis(LocalN, HeightAxis)).GetSafeNormal();
            V[0] = float(P.X), V[1] = float(P.Y), V[2] = float(P.Z);
            V[3] = float(N.X), V[4] = float(N.Y), V[5] = float(N.Z);
            V[6] *= Stretch;
            To.Bounds += P;
            Out.Bounds += P;
        }
    }
}
