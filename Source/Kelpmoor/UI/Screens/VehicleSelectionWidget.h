#pragma once
// The vehicle selection screen (Tab): the company's vehicles, which one is being driven, which are out on
// the map, parked at the yard or away with a helper. Parked at the truck yard, a vehicle waiting in its bay
// can be taken out from here (the one driven goes into the yard).
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

struct FGuid;

class UVehicleSelectionWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UVehicleSelectionWidget, USorvoInfoScreenWidget)

public:
    // Takes the parked vehicle out at the yard where the player stands; closes the screen when it did.
    bool TakeOut(const FGuid& VehicleId);
    // What the last take-out answered when it was refused.
    FString LastMessage;

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
};
