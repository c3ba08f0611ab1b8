#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"

KP_IMPLEMENT_CLASS(UContainerHaulageComponent)
