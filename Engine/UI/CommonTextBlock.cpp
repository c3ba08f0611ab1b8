/*
 * Copies a style class's default values into the text block.
 */
#include "Engine/UI/CommonTextBlock.h"

#include "Engine/UI/CommonTextStyle.h"

KP_IMPLEMENT_CLASS(UCommonTextBlock)

void UCommonTextBlock::SetStyle(UClass* InStyle)
{
    Style = InStyle;
    // A null or unrelated class is still recorded in Style, but the current look stays.
    if (!InStyle || !InStyle->IsChildOf(UCommonTextStyle::StaticClass())) return;
    const UCommonTextStyle* S = InStyle->GetDefaultObject<UCommonTextStyle>();
    SetTextStyle(S->ToTextBlockStyle());
    Margin = S->Margin;
    LineHeightPercentage = S->LineHeightPercentage;
}
