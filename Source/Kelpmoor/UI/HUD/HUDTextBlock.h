#pragma once
// The HUD's text blocks: a colour, a drop shadow and the bold or regular typeface at a size. Ordinary
// HUD text has a (1, 1) shadow at 0.8 black; popup and banner text a (1.5, 1.5) shadow at 0.85.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"

class UTextBlock;
class UUserWidget;
class UWidgetTree;

// A new text block in the tree, in no parent: the colour, the ordinary shadow and the block's own font
// at FontSize in "Bold" or "Regular". Null without a tree.
UTextBlock* MakeHUDTextBlock(UWidgetTree* WidgetTree, int32 FontSize, const FLinearColor& Colour, bool bBold);
// The same in Owner's widget tree; null without an owner or tree.
UTextBlock* MakeHUDTextBlock(UUserWidget* Owner, int32 FontSize, const FLinearColor& Colour, bool bBold);
// A new centred bold text block showing Text, with the popup shadow.
UTextBlock* MakeHUDPopupText(UWidgetTree* WidgetTree, const FString& Text, int32 FontSize, const FLinearColor& Colour);
// Restyles a text block: size, "Bold" or "Regular", the ordinary shadow.
void StyleHUDText(UTextBlock* Block, int32 FontSize, bool bBold);
