/*
 * Static entry points that create a component playing a given system, either at a location or
 * attached to another component at a named point. Both return the new component, so the caller can
 * go on to set its variables.
 */
#pragma once
// Spawning niagara-style effects at a place or on a component.
#include "Engine/Render/NiagaraComponent.h"

class UNiagaraFunctionLibrary : public UObject
{
    KP_CLASS(UNiagaraFunctionLibrary, UObject)

public:
    // Left at their defaults, the trailing arguments mean no rotation, unit scale and both auto
    // flags on.
    static UNiagaraComponent* SpawnSystemAtLocation(const UObject* WorldContextObject, UNiagaraSystem* SystemTemplate, FVector Location,
                                                    FRotator Rotation = FRotator::ZeroRotator, FVector Scale = FVector(1.f),
                                                    bool bAutoDestroy = true, bool bAutoActivate = true,
                                                    ENCPoolMethod PoolingMethod = ENCPoolMethod::None, bool bPreCullCheck = true);
    // Unlike the form above, bAutoDestroy has no default here, so each caller must choose.
    static UNiagaraComponent* SpawnSystemAttached(UNiagaraSystem* SystemTemplate, USceneComponent* AttachToComponent, FName AttachPointName,
                                                  FVector Location, FRotator Rotation, EAttachLocation::Type LocationType, bool bAutoDestroy,
                                                  bool bAutoActivate = true, ENCPoolMethod PoolingMethod = ENCPoolMethod::None,
                                                  bool bPreCullCheck = true);
};
