#pragma once
// The geometry the window has read, by mesh: each mesh's OBJ file read once when it is first drawn (a
// file that is not there is noted once as missing content and the mesh keeps its stand-in shapes), and
// each spline mesh component's bent copy, made again when its segment changes.
#include "Engine/Core/Map.h"
#include "Engine/Core/Templates.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/ObjectPtrTypes.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Window/MeshGeometry.h"

class UStaticMesh;

class FMeshGeometryCache
{
public:
    static FMeshGeometryCache& Get();

    // Nullptr when the mesh has no geometry file or it cannot be read.
    const FMeshGeometry* Find(const UStaticMesh* Mesh);
    // The component's mesh bent along its segment; nullptr when the mesh has no geometry.
    const FMeshGeometry* FindBent(const USplineMeshComponent* Component);
    // Frees the GPU buffers of every section (the window's context is going away); the triangles stay.
    void ReleaseGpu();
    // Forgets everything read (tests that write geometry files).
    void Reset();

private:
    struct FBent
    {
        TWeakObjectPtr<const USplineMeshComponent> Component;
        const FMeshGeometry* Source = nullptr;
        FSplineMeshParams Params;
        int32 ForwardAxis = 0;
        FVector UpDir = FVector(0, 0, 1);
        TUniquePtr<FMeshGeometry> Geometry;
    };
    static void ReleaseSections(FMeshGeometry& Geometry);

    TMap<FString, TUniquePtr<FMeshGeometry>> ByFile;
    TMap<const USplineMeshComponent*, FBent> Bent;
    int32 FramesSincePrune = 0;
};
