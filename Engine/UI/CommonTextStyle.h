#pragma once
// UCommonTextStyle: a named text look (font, colour, shadow) that common text blocks and button
// styles refer to by class; its defaults are the style.
#include "Engine/Object/Object.h"
#include "Engine/UI/SlateBrush.h"

class UCommonTextStyle : public UObject
{
    KP_CLASS(UCommonTextStyle, UObject)

public:
    FSlateFontInfo Font;
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    bool bUsesDropShadow = false;
    FVector2D ShadowOffset = FVector2D(1, 1);
    FLinearColor ShadowColor = FLinearColor(0.f, 0.f, 0.f, 1.f);
    FMargin Margin;
    float LineHeightPercentage = 1.f;

    FTextBlockStyle ToTextBlockStyle() const;
};
