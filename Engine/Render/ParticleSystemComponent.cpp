/*
 * Reads and replaces the template held in the base's Asset field, restarting an active component
 * so it plays the new one.
 */
#include "Engine/Render/ParticleSystemComponent.h"

#include "Engine/Render/ParticleSystem.h"

KP_IMPLEMENT_CLASS(UParticleSystemComponent)

UParticleSystem* UParticleSystemComponent::GetTemplate() const
{
    return Cast<UParticleSystem>(Asset);
}

void UParticleSystemComponent::SetTemplate(UParticleSystem* NewTemplate)
{
    Asset = NewTemplate;
    if (IsActive())
        Activate(true);
}
