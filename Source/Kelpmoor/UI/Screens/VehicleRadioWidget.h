#pragma once
// The radio screen (F2): the in-cab radio in full over the road, its face large and with its buttons, a
// title, a line of flavour and "Back to the Road". The world and the radio run on behind it. Its keys:
// F2 closes it (even without a radio), "." or Right next station, "," or Left previous, "/" on and off,
// "=" or Up and "-" or Down the volume; Esc closes it as on every screen.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UVehicleRadioFaceWidget;

class UVehicleRadioWidget : public USorvoActivatableWidget
{
    KP_CLASS(UVehicleRadioWidget, USorvoActivatableWidget)

public:
    UVehicleRadioFaceWidget* Face = nullptr;

protected:
    void NativeOnInitialized() override;
    UWidget* NativeGetDesiredFocusTarget() const override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
    void CloseScreen();
};
