#include "Engine/UI/SlateTypes.h"

#include "Engine/UI/DrawElements.h"
#include "Engine/UI/SlateBrush.h"

FSlateColor FSlateColor::UseForeground()
{
    FSlateColor Color;
    Color.ColorUseRule = ESlateColorStylingMode::UseColor_Foreground;
    return Color;
}

FLinearColor FSlateColor::GetColor(const FWidgetStyle& InWidgetStyle) const
{
    return IsColorSpecified() ? SpecifiedColor : InWidgetStyle.GetForegroundColor();
}

FSlateBrush MakeColorBrush(const FLinearColor& Color, ESlateBrushDrawType::Type DrawAs)
{
    FSlateBrush Brush;
    Brush.TintColor = FSlateColor(Color);
    Brush.DrawAs = DrawAs;
    return Brush;
}
