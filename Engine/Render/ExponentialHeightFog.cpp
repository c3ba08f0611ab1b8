/*
 * Creates the fog component and makes it the actor's root.
 */
#include "Engine/Render/ExponentialHeightFog.h"

KP_IMPLEMENT_CLASS(AExponentialHeightFog)

AExponentialHeightFog::AExponentialHeightFog()
{
    Component = CreateDefaultSubobject<UExponentialHeightFogComponent>(TEXT("HeightFogComponent0"));
    SetRootComponent(Component);
}
