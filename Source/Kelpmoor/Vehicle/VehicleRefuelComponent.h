#pragma once
// The vehicle's sensor for petrol pumps and fuel depots.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class UVehicleRefuelComponent : public UInteractionPromptComponent
{
    KP_CLASS(UVehicleRefuelComponent, UInteractionPromptComponent)

public:
    // Refuelling can start where the vehicle stands.
    bool CanRefuel() const;
    // Not refuelling, the tank not full, a station in reach and the vehicle still moving.
    bool IsWaitingForStop() const;
    // Refuelling continues only while held.
    void SetInteractHeld(bool bHeld) { bInteractHeld = bHeld; }
    bool IsInteractHeld() const { return bInteractHeld; }

private:
    bool bInteractHeld = false;
};
