/*
 * Creates the point light component and makes it the actor's root.
 */
#include "Engine/Render/PointLight.h"

KP_IMPLEMENT_CLASS(APointLight)

APointLight::APointLight()
{
    PointLightComponent = CreateDefaultSubobject<UPointLightComponent>(TEXT("LightComponent0"));
    // The base class's field refers to the same object, so both names reach one light.
    LightComponent = PointLightComponent;
    SetRootComponent(PointLightComponent);
}
