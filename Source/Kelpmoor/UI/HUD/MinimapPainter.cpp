/*
 * Turns the minimap's shapes, texts and glyphs into draw elements in the widget's local pixels.
 * Circles, pills, badges and discs end in PaintBox with a rounded brush, while polygon fills and
 * the strokes of the season glyphs go through PaintLine. The calls share one Layer counter: boxes
 * and texts normally move it on, so a later call covers an earlier one, but PaintLine and
 * PaintPolyline leave it alone. Code that strokes lines and wants something above them must raise
 * the layer itself.
 */
#include "Kelpmoor/UI/HUD/MinimapPainter.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/FontMeasure.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"

namespace
{
constexpr double Pi = 3.14159265358979323846;

} // namespace

FLinearColor MinimapWithAlpha(FLinearColor Color, float Alpha)
{
    Color.A = Alpha;
    return Color;
}

FVector2D MinimapAtBearing(const FVector2D& Centre, double BearingDegrees, double Radius)
{
    const double A = FMath::DegreesToRadians(BearingDegrees);
    // Screen Y grows downwards, so the cosine is negated: bearing 0 gives (0, -Radius), straight
    // up, and 90 gives (Radius, 0), to the right.
    return Centre + FVector2D(std::sin(A), -std::cos(A)) * Radius;
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int32 MinimapRoundHalfUp(double Value) { return int32(std::floor(Value + 0.5)); }

FSlateBrush MakeMinimapBrush(const FLinearColor& Fill, float CornerRadius, const FLinearColor& Outline, float OutlineWidth)
{
    FSlateBrush Brush = MakeColorBrush(Fill, ESlateBrushDrawType::RoundedBox);
    Brush.OutlineSettings = FSlateBrushOutlineSettings(FVector4(CornerRadius, CornerRadius, CornerRadius, CornerRadius), FSlateColor(Outline),
                                                       OutlineWidth);
    // A negative radius is only a marker: the rounding then follows the box's height, which makes
    // a square box a circle and a wide one a pill.
    if (CornerRadius < 0.f) Brush.OutlineSettings.RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
    return Brush;
}

FSlateFontInfo MinimapFont(float Size, bool bBold)
{
    return FSlateFontInfo(nullptr, Size, FName(bBold ? TEXT("Bold") : TEXT("Regular")));
}

void FMinimapPainter::PaintBox(const FVector2D& Centre, const FVector2D& Size, const FSlateBrush& Brush, float AngleDegrees,
                               const FLinearColor& Tint, ESlateDrawEffect DrawEffects)
{
    FGeometry Box = Geometry.MakeChild(Centre - Size / 2.0, Size);
    if (std::fabs(AngleDegrees) > 1e-8f)
    {
        FWidgetTransform Turn;
        Turn.Angle = AngleDegrees;
        Box = Box.WithRenderTransform(Turn, FVector2D(0.5, 0.5));
    }
    const FLinearColor BrushTint = Brush.TintColor.GetSpecifiedColor();
    FLinearColor ElementTint(BrushTint.R * Tint.R, BrushTint.G * Tint.G, BrushTint.B * Tint.B, BrushTint.A * Tint.A);
    const FSlateBrushOutlineSettings& Outline = Brush.OutlineSettings;
    const FLinearColor OutlineColor = Outline.Color.GetSpecifiedColor();
    if (Outline.Width > 0.f && OutlineColor.A > 0.f)
    {
        // The renderer fades an outline with its element's alpha (so whole panels fade); the map's outlines
        // have alphas of their own, whatever the fill's, so the outline goes over divided by the fill's.
        FSlateBrush Drawn = Brush;
        // The floor keeps the division below finite when the fill is fully transparent; such a
        // fill is drawn at an alpha of about 0.001.
        ElementTint.A = FMath::Max(ElementTint.A, 1.f / 1024.f);
        FLinearColor Ring = OutlineColor;
        // Multiplying by the element's alpha brings back OutlineColor.A * Tint.A. With a fill of
        // 0.5, an outline of 0.9 and a Tint of 1, Ring.A is 1.8, and 1.8 * 0.5 is 0.9.
        Ring.A = OutlineColor.A * Tint.A / ElementTint.A;
        Drawn.OutlineSettings.Color = FSlateColor(Ring);
        FSlateDrawElement::MakeBox(ElementList, Layer, Box.ToPaintGeometry(), &Drawn, DrawEffects, ElementTint);
    }
    else
    {
        FSlateDrawElement::MakeBox(ElementList, Layer, Box.ToPaintGeometry(), &Brush, DrawEffects, ElementTint);
    }
    // With bHoldLayer set, successive boxes share one layer; PaintText and PaintFilledPolygon
    // advance it regardless.
    if (!bHoldLayer) ++Layer;
}

void FMinimapPainter::PaintCircle(const FVector2D& Centre, float Diameter, const FLinearColor& FillColor, const FLinearColor& OutlineColor,
                                  float OutlineWidth)
{
    PaintBox(Centre, FVector2D(Diameter, Diameter), MakeMinimapBrush(FillColor, -1.f, OutlineColor, OutlineWidth));
}

void FMinimapPainter::PaintText(const FString& Text, const FVector2D& Centre, const FSlateFontInfo& Font, const FLinearColor& Color,
                                bool bShadow)
{
    if (Text.IsEmpty()) return;
    const FVector2D Size = UMinimapHUDWidget::MeasureText(Text, Font);
    const FVector2D TopLeft = Centre - Size / 2.0;
    if (bShadow)
    {
        FSlateDrawElement::MakeText(ElementList, Layer, Geometry.MakeChild(TopLeft + FVector2D(0.0, 1.0), Size).ToPaintGeometry(), Text, Font,
                                    ESlateDrawEffect::None, FLinearColor(0.f, 0.f, 0.f, Color.A * 0.65f));
        ++Layer;
    }
    FSlateDrawElement::MakeText(ElementList, Layer, Geometry.MakeChild(TopLeft, Size).ToPaintGeometry(), Text, Font, ESlateDrawEffect::None,
                                Color);
    ++Layer;
}

void FMinimapPainter::PaintPill(const FVector2D& Centre, const FVector2D& Size, const FLinearColor& FillColor, const FLinearColor& OutlineColor)
{
    PaintBox(Centre + FVector2D(0.0, 2.0), Size + FVector2D(2.0, 2.0), MakeMinimapBrush(FLinearColor(0.f, 0.f, 0.f, 0.35f), -1.f));
    PaintBox(Centre, Size, MakeMinimapBrush(FillColor, -1.f, OutlineColor, 1.f));
}

void FMinimapPainter::PaintFilledPolygon(const TArray<FVector2D>& Points, const FLinearColor& Color)
{
    if (Points.Num() < 3) return;
    double MinY = Points[0].Y, MaxY = Points[0].Y;
    for (const FVector2D& P : Points)
    {
        MinY = FMath::Min(MinY, P.Y);
        MaxY = FMath::Max(MaxY, P.Y);
    }
    TArray<double> Crossings;
    // Rows are sampled at half pixels, 1 px apart: a MinY of 10.3 starts at 10.5. With a MinY of
    // 10.8 the first row lies above the shape, finds no crossings and draws nothing.
    for (double Y = std::floor(MinY) + 0.5; Y <= MaxY; Y += 1.0)
    {
        Crossings.Reset();
        for (int32 I = 0; I < Points.Num(); ++I)
        {
            const FVector2D& A = Points[I];
            const FVector2D& B = Points[(I + 1) % Points.Num()];
            // An edge counts only if one end is above the row and the other on or below it. A
            // vertex exactly on the row is thus counted once where the outline passes through it,
            // the crossings come in even numbers, and a level edge is skipped before it could
            // cause a division by zero.
            if ((A.Y < Y) == (B.Y < Y)) continue;
            Crossings.Add(A.X + (Y - A.Y) * (B.X - A.X) / (B.Y - A.Y));
        }
        std::sort(Crossings.begin(), Crossings.end());
        // Sorted crossings pair up as entry and exit, so concave shapes fill by the even-odd rule:
        // crossings at 2, 5, 8 and 11 fill 2 to 5 and 8 to 11. Rows are 1.25 px thick but 1 px
        // apart, so neighbours overlap and leave no gaps.
        for (int32 I = 0; I + 1 < Crossings.Num(); I += 2)
            PaintLine(FVector2D(Crossings[I] - 0.25, Y), FVector2D(Crossings[I + 1] + 0.25, Y), Color, 1.25f);
    }
    ++Layer;
}

void FMinimapPainter::PaintLine(const FVector2D& From, const FVector2D& To, const FLinearColor& Color, float Thickness)
{
    FSlateDrawElement::MakeLines(ElementList, Layer, Geometry.ToPaintGeometry(), TArray<FVector2D>{From, To}, ESlateDrawEffect::None, Color,
                                 true, Thickness);
}

void FMinimapPainter::PaintPolyline(const TArray<FVector2D>& Points, const FLinearColor& Color, float Thickness)
{
    if (Points.Num() < 2) return;
    FSlateDrawElement::MakeLines(ElementList, Layer, Geometry.ToPaintGeometry(), Points, ESlateDrawEffect::None, Color, true, Thickness);
}

void FMinimapPainter::PaintCategoryIcon(EMinimapCategory Category, const FVector2D& Centre, float Scale, float Alpha)
{
    const FMinimapCategoryInfo& Info = UMinimapHUDWidget::GetCategoryInfo(Category);
    const float S = Info.Size * Scale;
    const FLinearColor Color = MinimapWithAlpha(Info.Color, Info.Color.A * Alpha);
    const bool bDarkLetters = Info.Color.GetLuminance() > 0.5f;
    const FLinearColor Letters = bDarkLetters ? FLinearColor(0.04f, 0.05f, 0.06f, Alpha) : FLinearColor(1.f, 1.f, 1.f, Alpha);
    switch (Info.Shape)
    {
    case EMinimapMarkerShape::Badge:
        PaintBox(Centre + FVector2D(0.0, 1.5), FVector2D(S + 3.f, S + 3.f), MakeMinimapBrush(FLinearColor(0.f, 0.f, 0.f, 0.45f * Alpha), 0.26f * S + 1.f));
        PaintBox(Centre, FVector2D(S, S), MakeMinimapBrush(Color, 0.26f * S, FLinearColor(1.f, 1.f, 1.f, 0.95f * Alpha), 2.f));
        PaintText(Info.Glyph, Centre, MinimapFont(float(MinimapRoundHalfUp(10.0 * Scale)), true), Letters, !bDarkLetters);
        break;
    case EMinimapMarkerShape::Disc:
    {
        PaintCircle(Centre + FVector2D(0.0, 1.0), S + 2.f, FLinearColor(0.f, 0.f, 0.f, 0.4f * Alpha), FLinearColor(0.f, 0.f, 0.f, 0.f), 0.f);
        PaintCircle(Centre, S, Color, FLinearColor(0.02f, 0.02f, 0.03f, 0.7f * Alpha), 1.5f);
        // A single letter gets a larger share of the diameter than several, which have to fit side
        // by side. On a 20 px disc that is 9.44, drawn at size 9, against 7.78, drawn at 8; small
        // discs stop at size 6.
        const double Share = KpUtf8Length(Info.Glyph) <= 1 ? 17.0 / 36.0 : 7.0 / 18.0;
        PaintText(Info.Glyph, Centre, MinimapFont(float(FMath::Max(6, MinimapRoundHalfUp(Info.Size * Scale * Share))), true), Letters, false);
        break;
    }
    default: PaintCircle(Centre, S, Color, FLinearColor(0.f, 0.f, 0.f, 0.6f * Alpha), 1.f); break;
    }
}

void FMinimapPainter::PaintSeasonGlyph(EGameSeason Season, const FVector2D& C, float S)
{
    switch (Season)
    {
    case EGameSeason::Summer:
    {
        const FLinearColor Sun(1.f, 0.8f, 0.18f, 1.f);
        for (int32 I = 0; I < 8; ++I) PaintLine(MinimapAtBearing(C, 45.0 * I, 0.23 * S + 1.5), MinimapAtBearing(C, 45.0 * I, 0.5 * S), Sun, 1.8f);
        ++Layer;
        PaintCircle(C, 0.46f * S, Sun, FLinearColor(0.f, 0.f, 0.f, 0.f), 0.f);
        return;
    }
    case EGameSeason::Spring:
    {
        const FVector2D Axis = FVector2D(0.70710678, -0.70710678) * (0.78 * S);
        const FVector2D Side(0.70710678, 0.70710678);
        const FVector2D Start = C - Axis * 0.45;
        TArray<FVector2D> Leaf;
        // Half the leaf's width at a fraction B of its length. The sine is zero at both ends, and
        // the 0.85 power moves the widest part a little towards the base. At B = 0.5 and S = 20
        // the result is about 3.8 px.
        auto Width = [S](double B) {
            const double H = 0.42 * S * std::sin(std::pow(B, 0.85) * Pi);
            return H / 2.0 - 0.075 * H * B;
        };
        for (int32 I = 0; I <= 12; ++I)
        {
            const double B = I / 12.0;
            Leaf.Add(Start + Axis * B + Side * Width(B));
        }
        // The way back leaves out both ends, where the two sides meet, so no point repeats: 13
        // points out, 11 back.
        for (int32 I = 11; I >= 1; --I)
        {
            const double B = I / 12.0;
            Leaf.Add(Start + Axis * B - Side * Width(B));
        }
        PaintFilledPolygon(Leaf, FLinearColor(0.42f, 0.86f, 0.3f, 1.f));
        PaintLine(Start + FVector2D(-1.0, 1.0) * (0.14 * S * 0.70710678), Start + Axis * 0.85, FLinearColor(0.16f, 0.45f, 0.12f, 1.f), 1.4f);
        ++Layer;
        return;
    }
    case EGameSeason::Autumn:
    {
        TArray<FVector2D> Leaf;
        for (int32 I = 0; I < 40; ++I)
        {
            const double T = I * Pi / 20.0;
            // The cosine term peaks five times a turn, with one tip at 270 degrees, straight up on
            // screen; fabs is needed because a fractional power of a negative number is NaN. The
            // last factor deepens the notch at the bottom, where sin(T) is 1: the radius there is
            // about 0.17 * S, against 0.46 * S at the tips. Without the Max, the even power would
            // shorten the top tip as well.
            const double R = (0.6 + 0.4 * std::pow(std::fabs(std::cos(2.5 * T + 3.926991)), 0.6)) * 0.46 * S *
                             (1.0 - 0.4 * std::pow(FMath::Max(std::sin(T), 0.0), 16.0));
            Leaf.Add(C + FVector2D(std::cos(T), std::sin(T)) * R - FVector2D(0.0, 0.05 * S));
        }
        PaintFilledPolygon(Leaf, FLinearColor(0.88f, 0.36f, 0.1f, 1.f));
        const FLinearColor Ink(0.45f, 0.13f, 0.04f, 1.f);
        const FVector2D Stem = C + FVector2D(0.0, 0.1 * S);
        PaintLine(Stem, Stem + FVector2D(0.0, 0.36 * S), Ink, 1.5f);
        // The veins are 72 degrees apart like the leaf's tips, so each runs roughly towards one of
        // them.
        for (const double Bearing : {0.0, -72.0, 72.0, -144.0, 144.0}) PaintLine(Stem, MinimapAtBearing(Stem, Bearing, 0.322 * S), Ink, 1.f);
        ++Layer;
        return;
    }
    default:
    {
        const FLinearColor Ice(0.78f, 0.92f, 1.f, 1.f);
        for (int32 I = 0; I < 6; ++I)
        {
            const double Bearing = 60.0 * I;
            PaintLine(C, MinimapAtBearing(C, Bearing, 0.48 * S), Ice, 1.6f);
            // The fork sits at 0.58 of the arm's length, and its two twigs point outwards, 45
            // degrees to either side.
            const FVector2D Fork = MinimapAtBearing(C, Bearing, 0.58 * 0.48 * S);
            PaintLine(Fork, MinimapAtBearing(Fork, Bearing - 45.0, 0.144 * S), Ice, 1.3f);
            PaintLine(Fork, MinimapAtBearing(Fork, Bearing + 45.0, 0.144 * S), Ice, 1.3f);
        }
        ++Layer;
        return;
    }
    }
}
