#pragma once
// The base of materials and material instances: named parameters (scalar, vector, texture) looked up
// by name, falling back along the parent chain to the base material's defaults.
#include "Engine/Core/Math/Color.h"
#include "Engine/Object/Object.h"

class UMaterial;
class UTexture;

class UMaterialInterface : public UObject
{
    KP_CLASS(UMaterialInterface, UObject)

public:
    // The material at the root of the parent chain (nullptr when the chain has none).
    virtual UMaterial* GetMaterial() { return nullptr; }
    const UMaterial* GetMaterial() const { return const_cast<UMaterialInterface*>(this)->GetMaterial(); }
    UMaterial* GetBaseMaterial() { return GetMaterial(); }

    // False when no material along the chain has the parameter.
    virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const { return false; }
    virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const { return false; }
    virtual bool GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const { return false; }
};
