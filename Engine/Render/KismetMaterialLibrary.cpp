/*
 * Reads and writes a world's current values for a material parameter collection, and creates
 * dynamic material instances. The collection calls first resolve the world from the context
 * object, then ask that world for its instance of the collection, so a write leaves the
 * collection's own defaults alone. When no instance can be resolved, setters do nothing and
 * getters return zero.
 */
#include "Engine/Render/KismetMaterialLibrary.h"

#include "Engine/Core/Logging.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/MaterialParameterCollectionInstance.h"

KP_IMPLEMENT_CLASS(UKismetMaterialLibrary)

DEFINE_LOG_CATEGORY_STATIC(LogMaterialParameters, Log, All);

namespace
{
// Null when the context object is null, has no world, or Collection is null; callers test only
// this result. A non-null result therefore also proves Collection non-null, which the setters rely
// on when they log its name.
UMaterialParameterCollectionInstance* InstanceFor(UObject* WorldContextObject, UMaterialParameterCollection* Collection)
{
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    return World && Collection ? World->GetParameterCollectionInstance(Collection) : nullptr;
}
} // namespace

void UKismetMaterialLibrary::SetScalarParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection, FName ParameterName,
                                                     float ParameterValue)
{
    UMaterialParameterCollectionInstance* Instance = InstanceFor(WorldContextObject, Collection);
    // The warning needs a resolved instance that rejects the name; a missing world or collection
    // is passed over silently.
    if (Instance && !Instance->SetScalarParameterValue(ParameterName, ParameterValue))
        UE_LOG(LogMaterialParameters, Warning, TEXT("Unable to find parameter %s in collection %s"), *ParameterName.ToString(), *Collection->GetName());
}

void UKismetMaterialLibrary::SetVectorParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection, FName ParameterName,
                                                     const FLinearColor& ParameterValue)
{
    UMaterialParameterCollectionInstance* Instance = InstanceFor(WorldContextObject, Collection);
    if (Instance && !Instance->SetVectorParameterValue(ParameterName, ParameterValue))
        UE_LOG(LogMaterialParameters, Warning, TEXT("Unable to find parameter %s in collection %s"), *ParameterName.ToString(), *Collection->GetName());
}

float UKismetMaterialLibrary::GetScalarParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection, FName ParameterName)
{
    // The lookup's bool result is dropped, so this initial 0 is what callers see when no instance
    // resolves.
    float Value = 0.f;
    if (UMaterialParameterCollectionInstance* Instance = InstanceFor(WorldContextObject, Collection))
        Instance->GetScalarParameterValue(ParameterName, Value);
    return Value;
}

FLinearColor UKismetMaterialLibrary::GetVectorParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection, FName ParameterName)
{
    // Alpha starts at 0 too, so the fallback is transparent black, not opaque.
    FLinearColor Value(0.f, 0.f, 0.f, 0.f);
    if (UMaterialParameterCollectionInstance* Instance = InstanceFor(WorldContextObject, Collection))
        Instance->GetVectorParameterValue(ParameterName, Value);
    return Value;
}

UMaterialInstanceDynamic* UKismetMaterialLibrary::CreateDynamicMaterialInstance(UObject* WorldContextObject, UMaterialInterface* Parent,
                                                                                 FName OptionalName)
{
    // The context object becomes the new instance's outer, not just a way to find a world. A null
    // Parent gives nullptr.
    return UMaterialInstanceDynamic::Create(Parent, WorldContextObject, OptionalName);
}
