/*
 * Converts the style's fields into the form a text block takes.
 */
#include "Engine/UI/CommonTextStyle.h"

KP_IMPLEMENT_CLASS(UCommonTextStyle)

FTextBlockStyle UCommonTextStyle::ToTextBlockStyle() const
{
    FTextBlockStyle Style;
    Style.Font = Font;
    Style.ColorAndOpacity = FSlateColor(Color);
    Style.ShadowOffset = ShadowOffset;
    // Without a drop shadow the colour is fully transparent, so the offset has no visible effect.
    Style.ShadowColorAndOpacity = bUsesDropShadow ? ShadowColor : FLinearColor(0.f, 0.f, 0.f, 0.f);
    return Style;
}
