#pragma once
// A primitive drawn with materials: per-slot material overrides, dynamic material instances, and the
// render settings the back end reads (shadows, custom depth, cull distances, navigation relevance).
#include "Engine/Physics/PrimitiveComponent.h"

class UMaterialInterface;
class UMaterialInstanceDynamic;

class UMeshComponent : public UPrimitiveComponent
{
    KP_CLASS(UMeshComponent, UPrimitiveComponent)

public:
    // Slot overrides; a null entry shows the mesh's own material.
    TArray<UMaterialInterface*> OverrideMaterials;

    bool CastShadow = true;
    bool bRenderCustomDepth = false;
    int32 CustomDepthStencilValue = 0;
    // Beyond this distance (cm) the mesh is not drawn; 0 draws at any distance.
    float LDMaxDrawDistance = 0.f;
    float CachedMaxDrawDistance = 0.f;
    bool bNeverDistanceCull = false;
    bool bCanEverAffectNavigation = true;
    bool bReceivesDecals = true;
    bool bVisibleInReflectionCaptures = true;

    // Materials.
    virtual int32 GetNumMaterials() const { return OverrideMaterials.Num(); }
    virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
    // Grows the override list as needed; a negative index is ignored.
    virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
    void SetMaterialByName(FName MaterialSlotName, UMaterialInterface* Material);
    virtual int32 GetMaterialIndex(FName MaterialSlotName) const { return INDEX_NONE; }
    virtual TArray<FName> GetMaterialSlotNames() const { return TArray<FName>(); }
    TArray<UMaterialInterface*> GetMaterials() const;
    // The slot's dynamic instance: SourceMaterial (or the slot's material) wrapped in a new instance
    // that replaces it; an existing dynamic instance in the slot is returned as is. Nullptr when the
    // slot has no material at all.
    UMaterialInstanceDynamic* CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial = nullptr,
                                                            FName OptionalName = NAME_None);
    UMaterialInstanceDynamic* CreateAndSetMaterialInstanceDynamic(int32 ElementIndex) { return CreateDynamicMaterialInstance(ElementIndex); }
    // Sets the parameter on every slot, making dynamic instances where needed.
    void SetScalarParameterValueOnMaterials(FName ParameterName, float ParameterValue);
    void SetVectorParameterValueOnMaterials(FName ParameterName, const FVector& ParameterValue);

    // Render settings.
    void SetCastShadow(bool bNewCastShadow);
    void SetRenderCustomDepth(bool bValue);
    void SetCustomDepthStencilValue(int32 Value);
    void SetCullDistance(float NewCullDistance);
    void SetCanEverAffectNavigation(bool bRelevant) { bCanEverAffectNavigation = bRelevant; }
    bool CanEverAffectNavigation() const { return bCanEverAffectNavigation; }

    // The back end re-reads the component's render data when this moves.
    void MarkRenderStateDirty() { ++RenderStateDirtyCount; }
    int32 GetRenderStateDirtyCount() const { return RenderStateDirtyCount; }

private:
    int32 RenderStateDirtyCount = 0;
};
