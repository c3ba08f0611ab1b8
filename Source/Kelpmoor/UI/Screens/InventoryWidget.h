#pragma once
// The cargo and condition screen (I): what the driven vehicle carries by waste type, how full it is, its fuel, damage and the driver's tiredness.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UInventoryWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UInventoryWidget, USorvoInfoScreenWidget)

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
};
