/*
 * Declares the root of a material parent chain. It has no parent to fall back on, so a name absent
 * from its maps is simply not found.
 */
#pragma once
// A base material: the parameters it exposes, with their default values.
#include "Engine/Core/Map.h"
#include "Engine/Render/MaterialInterface.h"

class UMaterial : public UMaterialInterface
{
    KP_CLASS(UMaterial, UMaterialInterface)

public:
    // Scalars, vectors and textures have separate maps, so one name can exist in each without
    // clashing.
    TMap<FName, float> ScalarParameterDefaults;
    TMap<FName, FLinearColor> VectorParameterDefaults;
    TMap<FName, UTexture*> TextureParameterDefaults;
    bool bUsedWithInstancedStaticMeshes = true;

    // Returning itself ends the search for a root material.
    UMaterial* GetMaterial() override { return this; }
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
    bool GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const override;
};
