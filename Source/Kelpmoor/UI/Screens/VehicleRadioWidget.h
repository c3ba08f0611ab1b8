#pragma once
// The radio screen (F2): the radio's face with its buttons, and the radio's keys, which work here too
// ("." next, "," previous, "/" on and off, "=" and "-" volume); F2 or the back keys close it.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UVehicleRadioFaceWidget;

class UVehicleRadioWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UVehicleRadioWidget, USorvoInfoScreenWidget)

public:
    UVehicleRadioFaceWidget* Face = nullptr;

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
};
