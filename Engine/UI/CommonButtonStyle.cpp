/*
 * Picks the brush and text style for a button's state, with disabled ranking above selected.
 */
#include "Engine/UI/CommonButtonStyle.h"

KP_IMPLEMENT_CLASS(UCommonButtonStyle)

UCommonButtonStyle::UCommonButtonStyle()
{
    for (FSlateBrush* B : {&NormalBase, &NormalHovered, &NormalPressed, &SelectedBase, &SelectedHovered, &SelectedPressed, &Disabled})
        B->DrawAs = ESlateBrushDrawType::Box;
}

const FSlateBrush& UCommonButtonStyle::GetBrush(bool bSelected, bool bHovered, bool bPressed, bool bEnabled) const
{
    if (!bEnabled) return Disabled;
    // Pressed beats hovered, since a button pressed by mouse is usually hovered too.
    if (bSelected) return bPressed ? SelectedPressed : (bHovered ? SelectedHovered : SelectedBase);
    return bPressed ? NormalPressed : (bHovered ? NormalHovered : NormalBase);
}

UClass* UCommonButtonStyle::GetTextStyle(bool bSelected, bool bHovered, bool bEnabled) const
{
    UClass* Style = nullptr;
    // A missing hovered style falls back to the unhovered one of the same selection state.
    if (!bEnabled) Style = DisabledTextStyle;
    else if (bSelected) Style = bHovered && SelectedHoveredTextStyle ? SelectedHoveredTextStyle : SelectedTextStyle;
    else Style = bHovered && NormalHoveredTextStyle ? NormalHoveredTextStyle : NormalTextStyle;
    // Covers unset disabled and selected styles; the result is null only if NormalTextStyle is
    // null as well.
    return Style ? Style : NormalTextStyle;
}
