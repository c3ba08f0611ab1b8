/*
 * The constructor makes one component that serves as typed pointer, LightComponent and root.
 */
#include "Engine/Render/SpotLight.h"

KP_IMPLEMENT_CLASS(ASpotLight)

ASpotLight::ASpotLight()
{
    SpotLightComponent = CreateDefaultSubobject<USpotLightComponent>(TEXT("LightComponent0"));
    LightComponent = SpotLightComponent;
    SetRootComponent(SpotLightComponent);
}
