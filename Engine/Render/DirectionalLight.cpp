/*
 * Builds the actor around one directional light component, which serves as LightComponent and as
 * the root.
 */
#include "Engine/Render/DirectionalLight.h"

KP_IMPLEMENT_CLASS(ADirectionalLight)

ADirectionalLight::ADirectionalLight()
{
    DirectionalLightComponent = CreateDefaultSubobject<UDirectionalLightComponent>(TEXT("LightComponent0"));
    LightComponent = DirectionalLightComponent;
    SetRootComponent(DirectionalLightComponent);
}
