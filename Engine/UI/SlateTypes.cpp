#include "Engine/UI/SlateTypes.h"

#include "Engine/UI/DrawElements.h"
#include "Engine/UI/SlateBrush.h"

// A font as content files write it: the face and size (the family is the platform's).
KP_BEGIN_STRUCT(FSlateFontInfo)
KP_PROPERTY(TypefaceFontName, Editable)
KP_PROPERTY(Size, Editable)
KP_PROPERTY(LetterSpacing, Editable)
KP_END_STRUCT()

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
