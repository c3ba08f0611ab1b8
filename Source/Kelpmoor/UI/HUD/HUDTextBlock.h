#pragma once
// The HUD's text blocks: a colour, a drop shadow and the bold or regular typeface at a size.
#include "Engine/Core/Math/Color.h"

class UTextBlock;
class UUserWidget;

// A new text block in Owner's widget tree; null without an owner or tree.
UTextBlock* MakeHUDTextBlock(UUserWidget* Owner, int32 FontSize, const FLinearColor& Colour, bool bBold);
