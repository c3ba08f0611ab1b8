#pragma once
// The AI helpers screen (K): every hired driver with its vehicle, what it is doing and how its runs pay.
// Hiring is only offered at the truck yard; opened from the vehicle, the screen says so instead.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UAIHelperTelemetryWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UAIHelperTelemetryWidget, USorvoInfoScreenWidget)

public:
    // Whether the screen was opened at the truck yard (where hiring is shown); refreshes the rows.
    void InitializeHiring(bool bInAtTruckYard);
    bool IsAtTruckYard() const { return bAtTruckYard; }

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;

private:
    bool bAtTruckYard = false;
};
