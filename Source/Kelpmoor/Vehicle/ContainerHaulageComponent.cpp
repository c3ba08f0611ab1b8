#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"

KP_IMPLEMENT_CLASS(UContainerHaulageComponent)

UContainerHaulageComponent::UContainerHaulageComponent()
{
    SetSphereRadius(700.f);
}

bool UContainerHaulageComponent::TryPerformAction()
{
    // No container or haulage destination offers an action to the vehicle yet.
    return false;
}
