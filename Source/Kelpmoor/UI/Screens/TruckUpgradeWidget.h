#pragma once
// The truck upgrades screen (U): every upgrade category of the driven vehicle with the tier installed and
// the next one, bought or sold on the spot; a refusal shows its reason.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"
#include "Kelpmoor/Types/VehicleType.h"

class UTruckUpgradeWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UTruckUpgradeWidget, USorvoInfoScreenWidget)

public:
    // Buys the next tier of Category on the driven vehicle; the outcome becomes the status line.
    bool BuyNext(EUpgradeCategory Category);
    // Sells the installed tier of Category.
    bool SellCurrent(EUpgradeCategory Category);
    const FString& GetStatusText() const { return StatusText; }

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;

private:
    FString StatusText;
    bool bStatusIsError = false;
};
