#pragma once
// The prompt over a petrol pump: "Press F to Refuel Full", or while filling "Refuelling to full... F to stop".
#include "Engine/UI/UserWidget.h"

class UTextBlock;

class URefuelPromptWidget : public UUserWidget
{
    KP_CLASS(URefuelPromptWidget, UUserWidget)

public:
    UTextBlock* PromptText = nullptr;

    void SetRefueling(bool bRefueling);
    FText GetPromptText() const;

    // Shows (opacity 1) or hides (opacity 0) a prompt widget.
    static void SetPromptVisible(UUserWidget* PromptWidget, bool bVisible);

protected:
    void NativeOnInitialized() override;
};
