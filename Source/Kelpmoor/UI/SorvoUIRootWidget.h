#pragma once
// The UI root: a canvas holding the screen stack and, drawn over it, the modal stack.
#include "Engine/UI/UserWidget.h"

class UCanvasPanel;
class UCommonActivatableWidgetStack;

class USorvoUIRootWidget : public UUserWidget
{
    KP_CLASS(USorvoUIRootWidget, UUserWidget)

public:
    UCommonActivatableWidgetStack* MenuStack = nullptr;
    UCommonActivatableWidgetStack* ModalStack = nullptr;

    void BuildLayout();

protected:
    void NativeOnInitialized() override;
};
