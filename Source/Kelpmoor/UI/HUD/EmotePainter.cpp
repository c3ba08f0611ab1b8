/*
 * Turns simple shapes into Slate draw elements. Every shape ends in DrawRoundedBox or DrawLines,
 * which apply the opacity and then advance LayerId, so later calls lie over earlier ones and
 * LayerId ends up as the next free layer. Faces and heaps are laid out as fractions of D around a
 * centre, so they scale with it. The geometry and element list are held by reference and must
 * outlive the painter.
 */
#include "Kelpmoor/UI/HUD/EmotePainter.h"

#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/SlateBrush.h"

namespace {
const FLinearColor EmoteDark(0.1f, 0.08f, 0.06f, 1.f);
const FLinearColor EmoteHeap(0.42f, 0.27f, 0.13f, 1.f);
const FLinearColor EmoteHeapOutline(0.2f, 0.12f, 0.05f, 1.f);
const FLinearColor EmoteClear(0.f, 0.f, 0.f, 0.f);

// Takes the colour by value, so fading leaves the shared constants untouched.
FLinearColor EmoteFaded(FLinearColor Color, float Opacity)
{
    Color.A *= Opacity;
    return Color;
}
} // namespace

void FEmotePainter::DrawRoundedBox(const FVector2D& Centre, const FVector2D& Size, const FLinearColor& Fill, const FLinearColor& Outline,
                                   float OutlineWidth, float AngleDegrees, float CornerRadius)
{
    FSlateBrush Brush = MakeColorBrush(EmoteFaded(Fill, Opacity), ESlateBrushDrawType::RoundedBox);
    const double R = FMath::Max(CornerRadius, 0.f);
    Brush.OutlineSettings = FSlateBrushOutlineSettings(FVector4(R, R, R, R), FSlateColor(EmoteFaded(Outline, Opacity)), OutlineWidth);
    // For a negative radius the corners come from half the box height instead of the zero radii
    // set above, so a wide box gets pill-shaped ends.
    if (CornerRadius < 0.f) Brush.OutlineSettings.RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
    const FVector2D TopLeft = Centre - Size / 2.0;
    FGeometry Box = Geometry.MakeChild(TopLeft, Size);
    // The pivot is the box's own middle, so turning it leaves Centre where it was.
    if (FMath::Abs(AngleDegrees) > 1e-8f)
    {
        FWidgetTransform Turn;
        Turn.Angle = AngleDegrees;
        Box = Box.WithRenderTransform(Turn, FVector2D(0.5, 0.5));
    }
    FSlateDrawElement::MakeBox(Elements, LayerId, Box.ToPaintGeometry(), &Brush);
    ++LayerId;
}

void FEmotePainter::DrawLines(const TArray<FVector2D>& Points, const FLinearColor& Color, float Thickness)
{
    FSlateDrawElement::MakeLines(Elements, LayerId, Geometry.ToPaintGeometry(), Points, ESlateDrawEffect::None, EmoteFaded(Color, Opacity), true,
                                 Thickness);
    ++LayerId;
}

void FEmotePainter::DrawArc(const FVector2D& Centre, float Radius, float StartDegrees, float EndDegrees, const FLinearColor& Color, float Thickness)
{
    TArray<FVector2D> Points;
    // Eleven points make ten segments with both ends included. Y grows downwards on screen, so 0
    // degrees points right and angles run clockwise: 0 to 180 goes through the bottom in steps of
    // 18.
    for (int32 K = 0; K <= 10; ++K)
    {
        const double A = FMath::DegreesToRadians(double(StartDegrees) + K * double(EndDegrees - StartDegrees) / 10.0);
        Points.Add(Centre + FVector2D(std::cos(A), std::sin(A)) * double(Radius));
    }
    DrawLines(Points, Color, Thickness);
}

// EyeFactor is the eyes' vertical offset as a share of D, negative being above the centre. With D
// at 100 the disc is 74 wide and the eyes are 9 wide, 13 to either side.
void FEmotePainter::DrawFace(const FVector2D& Centre, float D, const FLinearColor& FaceColor, float EyeFactor)
{
    DrawRoundedBox(Centre, FVector2D(0.74 * D, 0.74 * D), FaceColor, EmoteDark, FMath::Max(0.035f * D, 1.f), 0.f, -1.f);
    for (double Side : {-1.0, 1.0})
        DrawRoundedBox(Centre + FVector2D(Side * 0.13 * D, EyeFactor * D), FVector2D(0.09 * D, 0.09 * D), EmoteDark, EmoteClear, 0.f, 0.f, -1.f);
}

void FEmotePainter::DrawRubbishHeap(const FVector2D& Centre, float D, float AgeSeconds)
{
    for (int32 I = 0; I < 3; ++I)
    {
        TArray<FVector2D> Points;
        for (int32 J = 0; J < 7; ++J)
            Points.Add(FVector2D(Centre.X + D * (0.028 * std::sin(7.0 * AgeSeconds - J + 2.1 * I) + 0.13 * (I - 1)), Centre.Y + D * (-0.14 - 0.0366667 * J)));
        DrawLines(Points, FLinearColor(0.42f, 0.52f, 0.3f, 1.f), FMath::Max(0.045f * D, 1.f));
    }
    const float Outline = FMath::Max(0.03f * D, 1.f);
    // The boxes narrow from bottom to top and overlap, so no gap shows between them: with D at 100
    // they span 9.5 to 30.5, -3 to 17 and -15 to 3 below the centre.
    DrawRoundedBox(Centre + FVector2D(0.0, 0.2 * D), FVector2D(0.58 * D, 0.21 * D), EmoteHeap, EmoteHeapOutline, Outline, 0.f, -1.f);
    DrawRoundedBox(Centre + FVector2D(0.0, 0.07 * D), FVector2D(0.43 * D, 0.2 * D), EmoteHeap, EmoteHeapOutline, Outline, 0.f, -1.f);
    DrawRoundedBox(Centre + FVector2D(0.0, -0.06 * D), FVector2D(0.27 * D, 0.18 * D), EmoteHeap, EmoteHeapOutline, Outline, 0.f, -1.f);
    // The two tilted bits come last so they lie on top of the heap; their outline and corner
    // radius stay at 1 whatever D is.
    DrawRoundedBox(Centre + FVector2D(-0.13 * D, 0.19 * D), FVector2D(0.08 * D, 0.08 * D), FLinearColor(0.88f, 0.88f, 0.84f, 1.f), EmoteHeapOutline, 1.f,
                   20.f, 1.f);
    DrawRoundedBox(Centre + FVector2D(0.09 * D, 0.07 * D), FVector2D(0.1 * D, 0.06 * D), FLinearColor(0.85f, 0.18f, 0.15f, 1.f), EmoteHeapOutline, 1.f,
                   -25.f, 1.f);
}
