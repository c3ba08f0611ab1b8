#pragma once
// The radio screen (F2): the station on air, the track, power and volume, with the radio's keys, which
// work here too; F2 or the back keys close it.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UVehicleRadioWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UVehicleRadioWidget, USorvoInfoScreenWidget)

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
};
