/*
 * Creates material instances at run time and edits their overrides. Changes go into the maps
 * inherited from UMaterialInstance, so the inherited getters see them at once. Each method that
 * edits the maps must also advance ParameterRevision, since that counter is how a change is
 * noticed.
 */
#include "Engine/Render/MaterialInstanceDynamic.h"

KP_IMPLEMENT_CLASS(UMaterialInstanceDynamic)

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name)
{
    // Checked before NewObject, so a null parent creates no object at all.
    if (!ParentMaterial)
        return nullptr;
    UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter, Name);
    Instance->Parent = ParentMaterial;
    return Instance;
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
    // The name is not checked against the parent chain, and the revision advances even when the
    // value is the same as before.
    ScalarParameterValues.Add(ParameterName, Value);
    ++ParameterRevision;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
    VectorParameterValues.Add(ParameterName, Value);
    ++ParameterRevision;
}

void UMaterialInstanceDynamic::SetTextureParameterValue(FName ParameterName, UTexture* Value)
{
    TextureParameterValues.Add(ParameterName, Value);
    ++ParameterRevision;
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName) const
{
    float Value = 0.f;
    // This goes through the full chain lookup, so an inherited value is returned as well as an
    // override; the preset 0 remains on a miss.
    GetScalarParameterValue(ParameterName, Value);
    return Value;
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName) const
{
    FLinearColor Value(0.f, 0.f, 0.f, 0.f);
    GetVectorParameterValue(ParameterName, Value);
    return Value;
}

UTexture* UMaterialInstanceDynamic::K2_GetTextureParameterValue(FName ParameterName) const
{
    UTexture* Value = nullptr;
    GetTextureParameterValue(ParameterName, Value);
    return Value;
}

void UMaterialInstanceDynamic::ClearParameterValues()
{
    ScalarParameterValues.Empty();
    VectorParameterValues.Empty();
    TextureParameterValues.Empty();
    // Parent is kept, and the revision advances once even if the maps were already empty.
    ++ParameterRevision;
}

void UMaterialInstanceDynamic::CopyParameterOverrides(UMaterialInstance* Source)
{
    // Copying from itself would add to the maps while iterating over them.
    if (!Source || Source == this)
        return;
    // Only the source's own overrides are copied, not values it inherits, and the source wins on
    // shared names: {A=1, B=2} taking {B=5, C=3} becomes {A=1, B=5, C=3}.
    for (const auto& Pair : Source->ScalarParameterValues)
        ScalarParameterValues.Add(Pair.Key, Pair.Value);
    for (const auto& Pair : Source->VectorParameterValues)
        VectorParameterValues.Add(Pair.Key, Pair.Value);
    for (const auto& Pair : Source->TextureParameterValues)
        TextureParameterValues.Add(Pair.Key, Pair.Value);
    ++ParameterRevision;
}
