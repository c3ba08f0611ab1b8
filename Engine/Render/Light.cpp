/*
 * Forwards an actor-level light interface to its light component, which holds all the state.
 * Without a component, setters do nothing and getters return false, zero or transparent black.
 */
#include "Engine/Render/Light.h"

KP_IMPLEMENT_CLASS(ALight)

void ALight::SetEnabled(bool bSetEnabled)
{
    if (LightComponent)
        LightComponent->SetVisibility(bSetEnabled);
}

bool ALight::IsEnabled() const
{
    // Reads the component's own visibility flag, the one SetEnabled writes, so ToggleEnabled flips
    // exactly that.
    return LightComponent && LightComponent->GetVisibleFlag();
}

void ALight::SetBrightness(float NewBrightness)
{
    if (LightComponent)
        LightComponent->SetIntensity(NewBrightness);
}

float ALight::GetBrightness() const
{
    return LightComponent ? LightComponent->Intensity : 0.f;
}

void ALight::SetLightColor(FLinearColor NewLightColor)
{
    if (LightComponent)
        LightComponent->SetLightColor(NewLightColor);
}

FLinearColor ALight::GetLightColor() const
{
    // The colour comes back from the component's quantised storage, so it can differ slightly from
    // the one passed to SetLightColor.
    return LightComponent ? LightComponent->GetLightColor() : FLinearColor(0.f, 0.f, 0.f, 0.f);
}

void ALight::SetCastShadows(bool bNewValue)
{
    if (LightComponent)
        LightComponent->SetCastShadows(bNewValue);
}

void ALight::SetAffectWorld(bool bNewValue)
{
    if (LightComponent)
        LightComponent->SetAffectsWorld(bNewValue);
}
