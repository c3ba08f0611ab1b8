#pragma once
// The vehicle side of container haulage: hitching containers and delivering them.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class UContainerHaulageComponent : public UInteractionPromptComponent
{
    KP_CLASS(UContainerHaulageComponent, UInteractionPromptComponent)
};
