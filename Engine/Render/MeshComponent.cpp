/*
 * Material overrides are stored by slot index, and the setters share one pattern: compare with the
 * stored value, return if equal, otherwise store and mark the render state dirty. Setting a
 * parameter on materials goes through CreateDynamicMaterialInstance for each slot, so a first call
 * may replace slot materials while later calls reuse the instances. Slot count, lookup and naming
 * are virtual, so a derived mesh can supply its own.
 */
#include "Engine/Render/MeshComponent.h"

#include "Engine/Render/MaterialInstanceDynamic.h"

KP_IMPLEMENT_CLASS(UMeshComponent)

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
    // An index outside the list, negative ones included, gives null just as an empty slot does.
    return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex] : nullptr;
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
    if (ElementIndex < 0)
        return;
    // The list must grow before the comparison below, which would otherwise index past its end.
    // Setting slot 3 on an empty list makes four entries.
    if (OverrideMaterials.Num() <= ElementIndex)
        OverrideMaterials.SetNum(ElementIndex + 1);
    if (OverrideMaterials[ElementIndex] == Material)
        return;
    OverrideMaterials[ElementIndex] = Material;
    MarkRenderStateDirty();
}

void UMeshComponent::SetMaterialByName(FName MaterialSlotName, UMaterialInterface* Material)
{
    // The base GetMaterialIndex answers INDEX_NONE for every name, so this has no effect unless a
    // derived class overrides that lookup.
    const int32 Index = GetMaterialIndex(MaterialSlotName);
    if (Index != INDEX_NONE)
        SetMaterial(Index, Material);
}

TArray<UMaterialInterface*> UMeshComponent::GetMaterials() const
{
    TArray<UMaterialInterface*> Result;
    for (int32 I = 0; I < GetNumMaterials(); ++I)
        Result.Add(GetMaterial(I));
    return Result;
}

UMaterialInstanceDynamic* UMeshComponent::CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial,
                                                                        FName OptionalName)
{
    if (ElementIndex < 0)
        return nullptr;
    // The source goes into the slot first so that the lookup below finds it. A source that is
    // already dynamic is therefore returned itself, not wrapped again, and OptionalName goes
    // unused.
    if (SourceMaterial)
        SetMaterial(ElementIndex, SourceMaterial);
    UMaterialInterface* Current = GetMaterial(ElementIndex);
    if (UMaterialInstanceDynamic* Existing = Cast<UMaterialInstanceDynamic>(Current))
        return Existing;
    if (!Current)
        return nullptr;
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Current, this, OptionalName);
    // Without this the slot would keep its plain material, and the next call would make yet
    // another instance.
    SetMaterial(ElementIndex, Instance);
    return Instance;
}

void UMeshComponent::SetScalarParameterValueOnMaterials(FName ParameterName, float ParameterValue)
{
    for (int32 I = 0; I < GetNumMaterials(); ++I)
        if (UMaterialInstanceDynamic* Instance = CreateDynamicMaterialInstance(I))
            Instance->SetScalarParameterValue(ParameterName, ParameterValue);
}

void UMeshComponent::SetVectorParameterValueOnMaterials(FName ParameterName, const FVector& ParameterValue)
{
    // The vector has three components, so alpha is fixed at 1.
    const FLinearColor Colour(float(ParameterValue.X), float(ParameterValue.Y), float(ParameterValue.Z), 1.f);
    for (int32 I = 0; I < GetNumMaterials(); ++I)
        if (UMaterialInstanceDynamic* Instance = CreateDynamicMaterialInstance(I))
            Instance->SetVectorParameterValue(ParameterName, Colour);
}

void UMeshComponent::SetCastShadow(bool bNewCastShadow)
{
    if (CastShadow == bNewCastShadow)
        return;
    CastShadow = bNewCastShadow;
    MarkRenderStateDirty();
}

void UMeshComponent::SetRenderCustomDepth(bool bValue)
{
    if (bRenderCustomDepth == bValue)
        return;
    bRenderCustomDepth = bValue;
    MarkRenderStateDirty();
}

void UMeshComponent::SetCustomDepthStencilValue(int32 Value)
{
    // The stencil buffer holds one byte.
    const int32 Clamped = FMath::Clamp(Value, 0, 255);
    // Comparing the clamped value means that asking for 300 when 255 is stored changes nothing and
    // leaves the state clean.
    if (CustomDepthStencilValue == Clamped)
        return;
    CustomDepthStencilValue = Clamped;
    MarkRenderStateDirty();
}

void UMeshComponent::SetCullDistance(float NewCullDistance)
{
    // Negative distances become 0, the value for no limit.
    const float Distance = FMath::Max(NewCullDistance, 0.f);
    if (LDMaxDrawDistance == Distance)
        return;
    LDMaxDrawDistance = Distance;
    CachedMaxDrawDistance = Distance;
    MarkRenderStateDirty();
}
