#pragma once
// A material that overrides some of its parent's parameters; what it does not override comes from the
// parent chain.
#include "Engine/Core/Map.h"
#include "Engine/Render/MaterialInterface.h"

class UMaterialInstance : public UMaterialInterface
{
    KP_CLASS(UMaterialInstance, UMaterialInterface)

public:
    UMaterialInterface* Parent = nullptr;
    TMap<FName, float> ScalarParameterValues;
    TMap<FName, FLinearColor> VectorParameterValues;
    TMap<FName, UTexture*> TextureParameterValues;

    UMaterialInterface* GetParent() const { return Parent; }
    UMaterial* GetMaterial() override;
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
    bool GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const override;
};
