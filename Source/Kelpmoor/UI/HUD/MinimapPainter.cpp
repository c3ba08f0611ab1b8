#include "Kelpmoor/UI/HUD/MinimapPainter.h"

#include <cmath>

#include "Engine/UI/DrawElements.h"
#include "Engine/UI/FontMeasure.h"

void FMinimapPainter::PaintBox(const FVector2D& Centre, const FVector2D& Size, const FSlateBrush& Brush, float AngleDegrees,
                               const FLinearColor& Tint) const
{
    FGeometry Box = Geometry.MakeChild(Centre - Size / 2.0, Size);
    if (std::fabs(AngleDegrees) > 1e-4f)
    {
        FWidgetTransform Turn;
        Turn.Angle = AngleDegrees;
        Box = Box.WithRenderTransform(Turn, FVector2D(0.5, 0.5));
    }
    FSlateDrawElement::MakeBox(Elements, Layer, Box.ToPaintGeometry(), &Brush, ESlateDrawEffect::None, Tint);
}

void FMinimapPainter::PaintLine(const FVector2D& A, const FVector2D& B, const FLinearColor& Tint, float Thickness) const
{
    PaintLines(TArray<FVector2D>{A, B}, Tint, Thickness);
}

void FMinimapPainter::PaintLines(const TArray<FVector2D>& Points, const FLinearColor& Tint, float Thickness) const
{
    if (Points.Num() < 2) return;
    FSlateDrawElement::MakeLines(Elements, Layer, Geometry.ToPaintGeometry(), Points, ESlateDrawEffect::None, Tint, true, Thickness);
}

void FMinimapPainter::PaintText(const FString& Text, const FVector2D& Centre, const FSlateFontInfo& Font, const FLinearColor& Tint) const
{
    if (Text.IsEmpty()) return;
    const FVector2D Size = FUIFontMeasure::Get().Measure(Text, Font);
    FSlateDrawElement::MakeText(Elements, Layer, Geometry.MakeChild(Centre - Size / 2.0, Size).ToPaintGeometry(), Text, Font,
                                ESlateDrawEffect::None, Tint);
}
