/*
 * Each collection maps to one instance, created on the first request and handed out again for as
 * long as it stays valid.
 */
#include "Engine/Render/MaterialParameterCollectionSubsystem.h"

#include "Engine/Render/MaterialParameterCollectionInstance.h"

KP_IMPLEMENT_CLASS(UMaterialParameterCollectionSubsystem)

UMaterialParameterCollectionInstance* UMaterialParameterCollectionSubsystem::GetInstance(const UMaterialParameterCollection* Collection)
{
    if (!Collection)
        return nullptr;
    // An entry whose object is no longer valid falls through to a fresh instance, which starts
    // without the old overrides.
    if (UMaterialParameterCollectionInstance** Found = Instances.Find(Collection); Found && IsValid(*Found))
        return *Found;
    UMaterialParameterCollectionInstance* Instance = NewObject<UMaterialParameterCollectionInstance>(this);
    // The instance's field is a non-const pointer, while callers and the map key use a const one.
    Instance->Collection = const_cast<UMaterialParameterCollection*>(Collection);
    Instances.Add(Collection, Instance);
    return Instance;
}

void UMaterialParameterCollectionSubsystem::Deinitialize()
{
    Instances.Empty();
    Super::Deinitialize();
}
