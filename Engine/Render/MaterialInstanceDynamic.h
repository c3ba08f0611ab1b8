#pragma once
// A material instance made at run time whose parameters game code sets as it plays.
#include "Engine/Render/MaterialInstance.h"

class UMaterialInstanceDynamic : public UMaterialInstance
{
    KP_CLASS(UMaterialInstanceDynamic, UMaterialInstance)

public:
    // A new instance of ParentMaterial owned by InOuter; nullptr without a parent.
    static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name = NAME_None);

    void SetScalarParameterValue(FName ParameterName, float Value);
    void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
    void SetTextureParameterValue(FName ParameterName, UTexture* Value);
    using UMaterialInstance::GetScalarParameterValue;
    using UMaterialInstance::GetVectorParameterValue;
    using UMaterialInstance::GetTextureParameterValue;
    // The value, or 0 / black / nullptr when nothing along the chain has the parameter.
    float K2_GetScalarParameterValue(FName ParameterName) const;
    FLinearColor K2_GetVectorParameterValue(FName ParameterName) const;
    UTexture* K2_GetTextureParameterValue(FName ParameterName) const;
    // Drops every override, so the parent's values show again.
    void ClearParameterValues();
    // Takes the overrides of another instance (in addition to its own).
    void CopyParameterOverrides(UMaterialInstance* Source);

    // Bumped by every change (the back end re-uploads parameters when it moves).
    int32 ParameterRevision = 0;
};
