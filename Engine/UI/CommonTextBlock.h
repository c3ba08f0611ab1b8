#pragma once
// UCommonTextBlock: a text block that can take its look from a common text style class.
#include "Engine/UI/TextBlock.h"

class UCommonTextBlock : public UTextBlock
{
    KP_CLASS(UCommonTextBlock, UTextBlock)

public:
    UClass* Style = nullptr;

    // Applies the style class's defaults (font, colour, shadow, margin).
    void SetStyle(UClass* InStyle);
    UClass* GetStyleClass() const { return Style; }
};
