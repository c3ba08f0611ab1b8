#pragma once
// The base of every full screen and modal: menu input while active, a click on activation and
// deactivation, and the back keys (Escape, the pad's right face button) closing the top-most screen.
#include "Engine/UI/CommonActivatableWidget.h"

class USorvoActivatableWidget : public UCommonActivatableWidget
{
    KP_CLASS(USorvoActivatableWidget, UCommonActivatableWidget)

public:
    // The back keys close the top screen.
    bool bAllowBackNavigation = true;
    // The UI subsystem pauses a standalone game while this widget is on top.
    bool bPausesGame = true;

protected:
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

public:
    TOptional<FUIInputConfig> GetDesiredInputConfig() const override;

protected:
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
};
