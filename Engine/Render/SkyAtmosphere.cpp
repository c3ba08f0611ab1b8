/*
 * Builds the actor around one sky atmosphere component, which becomes its root.
 */
#include "Engine/Render/SkyAtmosphere.h"

KP_IMPLEMENT_CLASS(ASkyAtmosphere)

ASkyAtmosphere::ASkyAtmosphere()
{
    SkyAtmosphereComponent = CreateDefaultSubobject<USkyAtmosphereComponent>(TEXT("SkyAtmosphereComponent"));
    SetRootComponent(SkyAtmosphereComponent);
}
