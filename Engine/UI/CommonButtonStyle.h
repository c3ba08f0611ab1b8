#pragma once
// UCommonButtonStyle: the look of a common button in each state (normal, hovered, pressed; their
// selected forms; disabled) and the text style for each, read from the class's defaults.
#include "Engine/Object/Object.h"
#include "Engine/UI/SlateBrush.h"

class UCommonButtonStyle : public UObject
{
    KP_CLASS(UCommonButtonStyle, UObject)

public:
    FSlateBrush NormalBase;
    FSlateBrush NormalHovered;
    FSlateBrush NormalPressed;
    FSlateBrush SelectedBase;
    FSlateBrush SelectedHovered;
    FSlateBrush SelectedPressed;
    FSlateBrush Disabled;
    FMargin ButtonPadding;
    FMargin CustomPadding;
    int32 MinWidth = 0;
    int32 MinHeight = 0;
    // Text style classes (UCommonTextStyle subclasses).
    UClass* NormalTextStyle = nullptr;
    UClass* NormalHoveredTextStyle = nullptr;
    UClass* SelectedTextStyle = nullptr;
    UClass* SelectedHoveredTextStyle = nullptr;
    UClass* DisabledTextStyle = nullptr;

    UCommonButtonStyle();
    const FSlateBrush& GetBrush(bool bSelected, bool bHovered, bool bPressed, bool bEnabled) const;
    UClass* GetTextStyle(bool bSelected, bool bHovered, bool bEnabled) const;
};
