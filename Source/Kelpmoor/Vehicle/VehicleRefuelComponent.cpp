#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"

KP_IMPLEMENT_CLASS(UVehicleRefuelComponent)

bool UVehicleRefuelComponent::CanRefuel() const
{
    // No petrol station is in the town yet, so none is ever in reach.
    return false;
}

bool UVehicleRefuelComponent::IsWaitingForStop() const
{
    return false;
}
