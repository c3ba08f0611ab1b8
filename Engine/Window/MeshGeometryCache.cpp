/*
 * Keeps loaded meshes by file path and bent copies by component, and hands out raw pointers to
 * geometry it owns. FindBent gets its source through Find, then reuses or rebuilds the component's
 * copy. A pointer from Find lasts until Reset; one from FindBent only until that copy is rebuilt
 * or swept. Sections also carry GL handles, so whatever drops geometry must release them first,
 * with the context current.
 */
#include "Engine/Window/MeshGeometryCache.h"

#include "Engine/Core/FileManager.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Window/GLFunctions.h"

namespace
{
// Any field of the parameters that affects the bend has to be compared here, or a change to it
// would keep showing the old copy.
bool SameParams(const FSplineMeshParams& A, const FSplineMeshParams& B)
{
    return A.StartPos == B.StartPos && A.StartTangent == B.StartTangent && A.EndPos == B.EndPos && A.EndTangent == B.EndTangent &&
           A.StartScale == B.StartScale && A.EndScale == B.EndScale && A.StartRoll == B.StartRoll && A.EndRoll == B.EndRoll &&
           A.StartOffset == B.StartOffset && A.EndOffset == B.EndOffset;
}
} // namespace

FMeshGeometryCache& FMeshGeometryCache::Get()
{
    // Allocated once and never deleted, so no destructor runs at exit.
    static auto* Cache = new FMeshGeometryCache();
    return *Cache;
}

const FMeshGeometry* FMeshGeometryCache::Find(const UStaticMesh* Mesh)
{
    if (!Mesh || Mesh->GeometryFile.IsEmpty()) return nullptr;
    // A failed read is stored as a null entry, so this also returns nullptr for a bad file without
    // trying it again.
    if (const TUniquePtr<FMeshGeometry>* Found = ByFile.Find(Mesh->GeometryFile)) return Found->get();
    TUniquePtr<FMeshGeometry> Read = MakeUnique<FMeshGeometry>();
    FString Error;
    if (!IFileManager::Get().FileExists(*Mesh->GeometryFile) || !FMeshGeometry::LoadObj(Mesh->GeometryFile, *Read, &Error))
    {
        FContentLoaders::NoteMissingFile(Mesh->GeometryFile, "geometry");
        Read.reset();
    }
    else
    {
        TArray<FString> Slots;
        for (const FStaticMaterial& Slot : Mesh->GetStaticMaterials()) Slots.Add(Slot.MaterialSlotName.ToString());
        Read->ResolveSlots(Slots);
    }
    // Taken before MoveTemp empties Read. The geometry itself stays put when the map grows, since
    // only the owning pointer moves.
    const FMeshGeometry* Result = Read.get();
    ByFile.Add(Mesh->GeometryFile, MoveTemp(Read));
    return Result;
}

const FMeshGeometry* FMeshGeometryCache::FindBent(const USplineMeshComponent* Component)
{
    if (!Component) return nullptr;
    const FMeshGeometry* Source = Find(Component->GetStaticMesh());
    // Components that went away leave their copies behind: sweep now and then.
    if (++FramesSincePrune > 600)
    {
        FramesSincePrune = 0;
        for (auto It = Bent.CreateIterator(); It; ++It)
            if (!It->Value.Component.IsValid())
            {
                if (It->Value.Geometry) ReleaseSections(*It->Value.Geometry);
                It.RemoveCurrent();
            }
    }
    if (!Source) return nullptr;
    FBent* Entry = Bent.Find(Component);
    // The key is a bare address that a new component may reuse after the old one dies; the weak
    // pointer tells them apart.
    if (Entry && Entry->Component.Get() == Component && Entry->Source == Source && Entry->ForwardAxis == int32(Component->ForwardAxis) &&
        Entry->UpDir == Component->SplineUpDir && SameParams(Entry->Params, Component->SplineParams))
        return Entry->Geometry.get();
    if (!Entry) Entry = &Bent.Add(Component, FBent());
    // FMeshGeometry does not free GL objects itself, so the old copy's must go before it is
    // replaced.
    if (Entry->Geometry) ReleaseSections(*Entry->Geometry);
    Entry->Component = Component;
    Entry->Source = Source;
    Entry->Params = Component->SplineParams;
    Entry->ForwardAxis = int32(Component->ForwardAxis);
    Entry->UpDir = Component->SplineUpDir;
    Entry->Geometry = MakeUnique<FMeshGeometry>();
    FMeshGeometry::Bend(*Source, Entry->Params, Entry->ForwardAxis, Entry->UpDir, *Entry->Geometry);
    return Entry->Geometry.get();
}

void FMeshGeometryCache::ReleaseSections(FMeshGeometry& Geometry)
{
    for (FMeshSection& Section : Geometry.Sections)
    {
        if (Section.Vbo && GL.DeleteBuffers) GL.DeleteBuffers(1, &Section.Vbo);
        if (Section.Vao && GL.DeleteVertexArrays) GL.DeleteVertexArrays(1, &Section.Vao);
        // Zeroed handles make a second release harmless and mark the section as not uploaded.
        Section.Vao = Section.Vbo = 0;
    }
}

void FMeshGeometryCache::ReleaseGpu()
{
    for (auto& Pair : ByFile)
        if (Pair.Value) ReleaseSections(*Pair.Value);
    for (auto& Pair : Bent)
        if (Pair.Value.Geometry) ReleaseSections(*Pair.Value.Geometry);
}

void FMeshGeometryCache::Reset()
{
    // The handles live in the sections, so they must be released before the maps are emptied. Both
    // maps go together because bent entries point at sources in ByFile.
    ReleaseGpu();
    ByFile.Empty();
    Bent.Empty();
}
