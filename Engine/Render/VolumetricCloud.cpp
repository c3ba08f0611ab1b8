/*
 * Builds the cloud actor around a single cloud component, which becomes its root.
 */
#include "Engine/Render/VolumetricCloud.h"

KP_IMPLEMENT_CLASS(AVolumetricCloud)

AVolumetricCloud::AVolumetricCloud()
{
    VolumetricCloudComponent = CreateDefaultSubobject<UVolumetricCloudComponent>(TEXT("VolumetricCloudComponent"));
    SetRootComponent(VolumetricCloudComponent);
}
