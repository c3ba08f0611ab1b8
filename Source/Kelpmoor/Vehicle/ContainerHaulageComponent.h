#pragma once
// The vehicle side of container haulage: hitching containers and delivering them.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class UContainerHaulageComponent : public UInteractionPromptComponent
{
    KP_CLASS(UContainerHaulageComponent, UInteractionPromptComponent)

public:
    UContainerHaulageComponent();

    // The haulage action where the vehicle stands (hitch, drop, deliver); false when there is none.
    bool TryPerformAction();
};
