/*
 * Resolves material parameters and the root material by walking up the chain of parents. The three
 * typed getters share FindAlongChain and differ only in the map they search and the base getter
 * they call. The nearest override wins, and a miss all the way up returns false with OutValue
 * unchanged. Both walks are capped at 64 steps, so a loop of parents ends in a failed lookup.
 */
#include "Engine/Render/MaterialInstance.h"

#include "Engine/Render/Material.h"

KP_IMPLEMENT_CLASS(UMaterialInstance)

UMaterial* UMaterialInstance::GetMaterial()
{
    // Guard against a parent loop (an instance made its own ancestor).
    int32 Depth = 0;
    for (UMaterialInterface* Walk = Parent; Walk && Depth < 64; ++Depth)
    {
        if (UMaterial* Base = Cast<UMaterial>(Walk))
            return Base;
        // Parent is typed as the general interface, so a cast is needed to go on; anything that is
        // neither a material nor an instance ends the walk with nullptr.
        UMaterialInstance* Instance = Cast<UMaterialInstance>(Walk);
        Walk = Instance ? Instance->Parent : nullptr;
    }
    return nullptr;
}

namespace
{
// Each instance's own values are looked in first; the first interface that is not an instance (the base
// material) answers for the rest of the chain.
template <typename TValue, typename TOwnLookup, typename TBaseLookup>
bool FindAlongChain(const UMaterialInstance* Start, TOwnLookup&& OwnLookup, TBaseLookup&& BaseLookup, TValue& OutValue)
{
    // Start itself counts as the first of the 64 steps.
    int32 Depth = 0;
    for (const UMaterialInterface* Walk = Start; Walk && Depth < 64; ++Depth)
    {
        const UMaterialInstance* Instance = Cast<UMaterialInstance>(Walk);
        if (!Instance)
            return BaseLookup(*Walk, OutValue);
        // OwnLookup must read only the instance's map. Calling the instance's virtual getter here
        // would start a new walk at each level and defeat the depth cap on a parent loop. Example:
        // with 2 set on the child, 5 on its parent instance and 1 on the base, the result is 2;
        // without the child's override it is 5.
        if (OwnLookup(*Instance, OutValue))
            return true;
        Walk = Instance->Parent;
    }
    return false;
}
} // namespace

bool UMaterialInstance::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    return FindAlongChain(
        this,
        [&](const UMaterialInstance& I, float& Out)
        {
            const float* Found = I.ScalarParameterValues.Find(ParameterName);
            if (Found)
                Out = *Found;
            return Found != nullptr;
        },
        [&](const UMaterialInterface& Base, float& Out) { return Base.GetScalarParameterValue(ParameterName, Out); },
        OutValue);
}

bool UMaterialInstance::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    return FindAlongChain(
        this,
        [&](const UMaterialInstance& I, FLinearColor& Out)
        {
            const FLinearColor* Found = I.VectorParameterValues.Find(ParameterName);
            if (Found)
                Out = *Found;
            return Found != nullptr;
        },
        [&](const UMaterialInterface& Base, FLinearColor& Out) { return Base.GetVectorParameterValue(ParameterName, Out); },
        OutValue);
}

bool UMaterialInstance::GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const
{
    return FindAlongChain(
        this,
        [&](const UMaterialInstance& I, UTexture*& Out)
        {
            // An override set to nullptr counts as found and hides the parent's texture.
            UTexture* const* Found = I.TextureParameterValues.Find(ParameterName);
            if (Found)
                Out = *Found;
            return Found != nullptr;
        },
        [&](const UMaterialInterface& Base, UTexture*& Out) { return Base.GetTextureParameterValue(ParameterName, Out); },
        OutValue);
}
