#pragma once
// The vehicle selection screen (Tab): the company's vehicles, which one is being driven, which are out on
// the map, parked at the yard or away with a helper.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UVehicleSelectionWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UVehicleSelectionWidget, USorvoInfoScreenWidget)

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
};
