/*
 * Swaps the asset a component plays, optionally emptying its parameter maps, and restarts the
 * effect if it is active.
 */
#include "Engine/Render/NiagaraComponent.h"

#include "Engine/Render/NiagaraSystem.h"

KP_IMPLEMENT_CLASS(UNiagaraComponent)

UNiagaraSystem* UNiagaraComponent::GetAsset() const
{
    // Gives null when the stored asset is of another kind.
    return Cast<UNiagaraSystem>(Asset);
}

void UNiagaraComponent::SetAsset(UNiagaraSystem* InAsset, bool bResetExistingOverrideParameters)
{
    Asset = InAsset;
    if (bResetExistingOverrideParameters)
    {
        FloatParameters.Empty();
        VectorParameters.Empty();
        ColorParameters.Empty();
        BoolParameters.Empty();
        IntParameters.Empty();
    }
    if (IsActive())
        Activate(true);
}
