/*
 * Both spawn functions leave the work to UFXSystemComponent, telling it which component class to
 * create, and cast the result back to that class for the caller.
 */
#include "Engine/Render/NiagaraFunctionLibrary.h"

#include "Engine/Render/NiagaraSystem.h"

KP_IMPLEMENT_CLASS(UNiagaraFunctionLibrary)

UNiagaraComponent* UNiagaraFunctionLibrary::SpawnSystemAtLocation(const UObject* WorldContextObject, UNiagaraSystem* SystemTemplate,
                                                                  FVector Location, FRotator Rotation, FVector Scale, bool bAutoDestroy,
                                                                  bool bAutoActivate, ENCPoolMethod PoolingMethod, bool bPreCullCheck)
{
    // static_cast makes no runtime check, so it relies on the base creating an object of the class
    // passed here; the class argument and the cast must change together. A null result stays null.
    return static_cast<UNiagaraComponent*>(UFXSystemComponent::SpawnAtLocation(WorldContextObject, UNiagaraComponent::StaticClass(), SystemTemplate,
                                                                               Location, Rotation, Scale, bAutoDestroy, bAutoActivate));
}

UNiagaraComponent* UNiagaraFunctionLibrary::SpawnSystemAttached(UNiagaraSystem* SystemTemplate, USceneComponent* AttachToComponent,
                                                                FName AttachPointName, FVector Location, FRotator Rotation,
                                                                EAttachLocation::Type LocationType, bool bAutoDestroy, bool bAutoActivate,
                                                                ENCPoolMethod PoolingMethod, bool bPreCullCheck)
{
    // This form takes no scale from the caller, so 1 on each axis is passed. It takes no world
    // context object either: the component to attach to is the only link to a world that the base
    // function receives.
    return static_cast<UNiagaraComponent*>(UFXSystemComponent::SpawnAttached(UNiagaraComponent::StaticClass(), SystemTemplate, AttachToComponent,
                                                                             AttachPointName, Location, Rotation, FVector(1.f), LocationType,
                                                                             bAutoDestroy, bAutoActivate));
}
