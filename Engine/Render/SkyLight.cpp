/*
 * Builds the actor around one sky light component, its root.
 */
#include "Engine/Render/SkyLight.h"

KP_IMPLEMENT_CLASS(ASkyLight)

ASkyLight::ASkyLight()
{
    LightComponent = CreateDefaultSubobject<USkyLightComponent>(TEXT("SkyLightComponent0"));
    SetRootComponent(LightComponent);
}
