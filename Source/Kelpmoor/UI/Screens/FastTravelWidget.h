#pragma once
// The fast-travel screen: the known places of the region, nearest first, each with its fee, travel time and
// landing; a choice asks first when the load would be thrown away, then the trip runs once the screen is closed.
#include "Kelpmoor/Regions/FastTravelSubsystem.h"
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UFastTravelWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UFastTravelWidget, USorvoInfoScreenWidget)

public:
    // The list as last shown.
    TArray<FFastTravelDestination> Shown;

    // Chooses the shown destination at Index (asking first when the vehicle is loaded); false when refused.
    bool ChooseDestination(int32 Index);

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void Travel(const FFastTravelDestination& Destination, bool bDiscardCargo);
};
