#pragma once
// The region map (M): the town's regions, which are open and how far each has recovered.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class URegionMapWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(URegionMapWidget, USorvoInfoScreenWidget)

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
};
