#pragma once
// One line of text in the lower middle of the driving view: the key to press at an interaction point.
#include "Engine/UI/UserWidget.h"

class UTextBlock;

class UInteractionPromptHUDWidget : public UUserWidget
{
    KP_CLASS(UInteractionPromptHUDWidget, UUserWidget)

public:
    UTextBlock* PromptText = nullptr;

    // Showing sets the text first; hiding keeps the last text.
    void SetPromptVisible(bool bVisible, const FText& InText);

protected:
    void NativeOnInitialized() override;
};
