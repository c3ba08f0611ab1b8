#pragma once
// A component that shows a static mesh: the mesh's material slots, sockets and bounds (which also give
// its collision box), a forced or minimum LOD.
#include "Engine/Render/MeshComponent.h"

class UStaticMesh;

class UStaticMeshComponent : public UMeshComponent
{
    KP_CLASS(UStaticMeshComponent, UMeshComponent)

public:
    // 0 picks the LOD by distance; N forces LOD N - 1.
    int32 ForcedLodModel = 0;
    int32 MinLOD = 0;
    bool bOverrideMinLOD = false;

    // False when the mesh was already set.
    virtual bool SetStaticMesh(UStaticMesh* NewMesh);
    UStaticMesh* GetStaticMesh() const { return StaticMesh; }
    void SetForcedLodModel(int32 NewForcedLodModel);
    void SetMinLOD(int32 InMinLOD);

    int32 GetNumMaterials() const override;
    UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
    int32 GetMaterialIndex(FName MaterialSlotName) const override;
    TArray<FName> GetMaterialSlotNames() const override;

    bool GetSocketLocalTransform(FName InSocketName, FTransform& OutLocalTransform) const override;
    void GetAllSocketNames(TArray<FName>& OutNames) const override;
    bool GetLocalBounds(FBox& OutBox) const override;
    FCollisionShapeDesc GetCollisionShapeDesc() const override;

protected:
    UStaticMesh* StaticMesh = nullptr;
};
