/*
 * Paints one chat emoji from lines, arcs and rounded boxes instead of a texture. PaintEmoji makes
 * a painter holding the target, place, size and opacity, and Draw picks the shapes by emoji index.
 * Shapes are given in a unit square with y pointing down; the helpers scale them by Size, move
 * them to the origin and fade their colours. Two layers are used: offset 0 for bodies and offset 1
 * for the details that must lie on top of them.
 */
#include "Kelpmoor/Coop/KPEmojiPainter.h"

#include "Engine/UI/DrawElements.h"
#include "Engine/UI/Geometry.h"
#include "Engine/UI/SlateBrush.h"
#include "Kelpmoor/Coop/KPEmoji.h"

#include <algorithm>
#include <cmath>

// Linear forms of the sRGB colours the emoji were drawn in.
const FLinearColor FKPEmojiPainter::FaceYellow(1.f, 0.58408f, 0.06848f, 1.f);
// A new colour has to be converted to linear before it is added: the green here, 0.19462, is sRGB
// 122 of 255.
const FLinearColor FKPEmojiPainter::AngryRed(1.f, 0.19462f, 0.05951f, 1.f);
const FLinearColor FKPEmojiPainter::FeatureDark(0.00368f, 0.00913f, 0.02519f, 1.f);
const FLinearColor FKPEmojiPainter::Outline(0.00243f, 0.00518f, 0.01298f, 1.f);
const FLinearColor FKPEmojiPainter::TearBlue(0.11193f, 0.57758f, 1.f, 1.f);
const FLinearColor FKPEmojiPainter::HeartRed(0.87137f, 0.05127f, 0.09759f, 1.f);
const FLinearColor FKPEmojiPainter::FlameOrange(1.f, 0.16203f, 0.02122f, 1.f);
const FLinearColor FKPEmojiPainter::FlameYellow(1.f, 0.67244f, 0.10702f, 1.f);
const FLinearColor FKPEmojiPainter::Bone(0.80695f, 0.8388f, 0.87137f, 1.f);
const FLinearColor FKPEmojiPainter::HandBlue(0.15593f, 0.71569f, 1.f, 1.f);
const FLinearColor FKPEmojiPainter::GGGreen(0.01764f, 0.67244f, 0.35153f, 1.f);
const FLinearColor FKPEmojiPainter::BinGreen(0.05127f, 0.39157f, 0.09759f, 1.f);
const FLinearColor FKPEmojiPainter::TruckOrange(0.80695f, 0.36625f, 0.04667f, 1.f);
const FLinearColor FKPEmojiPainter::StinkGreen(0.30499f, 0.57758f, 0.06125f, 1.f);

namespace
{
constexpr double KPEmojiDegrees = 3.14159265358979323846 / 180.0;

FVector4 KPAllCorners(double R)
{
    return FVector4(R, R, R, R);
}
} // namespace

// Scales only the alpha, on a copy, so the shared colour constants stay as they are.
FLinearColor FKPEmojiPainter::Faded(const FLinearColor& Colour) const
{
    FLinearColor Out = Colour;
    Out.A *= Opacity;
    return Out;
}

void FKPEmojiPainter::DrawPolyline(const TArray<FVector2D>& Points, const FLinearColor& Colour, float Thickness,
                                   int32 LayerOffset) const
{
    TArray<FVector2D> Placed;
    Placed.Reserve(Points.Num());
    for (const FVector2D& P : Points) Placed.Add(FVector2D(X + P.X * Size, Y + P.Y * Size));
    // The thickness is a fraction of Size too, but never goes below 1, so thin strokes stay
    // visible on small emoji: 0.035 at Size 20 would be 0.7 and is drawn as 1.
    FSlateDrawElement::MakeLines(Elements, Layer + LayerOffset, Geometry.ToPaintGeometry(), Placed, ESlateDrawEffect::None,
                                 Faded(Colour), true, std::max(Thickness * Size, 1.f));
}

void FKPEmojiPainter::DrawPolyline(std::initializer_list<FVector2D> Points, const FLinearColor& Colour, float Thickness,
                                   int32 LayerOffset) const
{
    TArray<FVector2D> List;
    for (const FVector2D& P : Points) List.Add(P);
    // List is a TArray, so this calls the overload above and not itself.
    DrawPolyline(List, Colour, Thickness, LayerOffset);
}

// Angles are in degrees from the right and run clockwise on screen, since y points down: 90 is the
// bottom and 270 the top. An arc from 20 to 160 therefore sags like a smile, and one from 215 to
// 325 arches like a frown.
void FKPEmojiPainter::DrawArc(double Cx, double Cy, double R, double From, double To, const FLinearColor& Colour,
                              float Thickness, int32 LayerOffset) const
{
    TArray<FVector2D> Points;
    // Twelve segments need thirteen points, so the loop includes step 12 and the arc ends exactly
    // at To.
    for (int32 Step = 0; Step <= 12; ++Step)
    {
        const double Angle = (From + Step * (To - From) / 12.0) * KPEmojiDegrees;
        Points.Add(FVector2D(Cx + R * std::cos(Angle), Cy + R * std::sin(Angle)));
    }
    DrawPolyline(Points, Colour, Thickness, LayerOffset);
}

// BoxX and BoxY are the top left corner before turning, and Rotation is in degrees, positive
// clockwise on screen. Sizes, radii and outline width are all fractions of Size. With an
// OutlineWidth of 0 the outline colour has no width to show in, so plain shapes can pass any.
void FKPEmojiPainter::DrawRoundedBox(double BoxX, double BoxY, double W, double H, const FVector4& Radii,
                                     const FLinearColor& Fill, float OutlineWidth, const FLinearColor& OutlineColour,
                                     double Rotation, int32 LayerOffset) const
{
    const FVector2D BoxSize(W * Size, H * Size);
    FPaintGeometry Place = Geometry.ToPaintGeometry(FVector2D(X + BoxX * Size, Y + BoxY * Size), BoxSize);
    if (std::abs(Rotation) > 1e-8)
    {
        // About the box's own centre: x' = x cos - y sin, y' = x sin + y cos in its y-down space.
        const double C = std::cos(Rotation * KPEmojiDegrees);
        const double S = std::sin(Rotation * KPEmojiDegrees);
        const FVector2D Centre = BoxSize * 0.5;
        FSlateRenderTransform Turn;
        Turn.M00 = C;
        Turn.M01 = -S;
        Turn.M10 = S;
        Turn.M11 = C;
        // Shifts the turned box so that its centre stays put. For a box of 46 by 46 turned 45
        // degrees, the centre (23, 23) would land on (0, 32.5), so the shift is (23, -9.5).
        Turn.Translation = Centre - Turn.TransformVector(Centre);
        Place.Transform = Place.Transform.Concatenate(Turn);
    }
    FSlateBrush Brush = MakeColorBrush(Faded(Fill), ESlateBrushDrawType::RoundedBox);
    // The radii run top left, top right, bottom right, bottom left, and belong to the box before
    // it is turned.
    const FVector4 Scaled(Radii.X * Size, Radii.Y * Size, Radii.Z * Size, Radii.W * Size);
    Brush.OutlineSettings = FSlateBrushOutlineSettings(Scaled, FSlateColor(Faded(OutlineColour)), OutlineWidth * Size);
    // A box is drawn in the tint it is given, not its brush's: the fill goes as the tint too.
    FSlateDrawElement::MakeBox(Elements, Layer + LayerOffset, Place, &Brush, ESlateDrawEffect::None, Faded(Fill));
}

void FKPEmojiPainter::DrawFace(const FLinearColor& Fill) const
{
    // A radius of half the side makes the box a circle, centred on (0.5, 0.5). The margin of 0.06
    // is wider than the 0.05 outline.
    DrawRoundedBox(0.06, 0.06, 0.88, 0.88, KPAllCorners(0.44), Fill, 0.05f, Outline, 0.0, 0);
}

// EyeY is the height of the centres and R the radius; the eyes sit 0.15 either side of the middle.
// DrawEyes(0.46, 0.05) puts the left one in x 0.30..0.40, y 0.41..0.51.
void FKPEmojiPainter::DrawEyes(double EyeY, double R) const
{
    DrawRoundedBox(0.35 - R, EyeY - R, 2 * R, 2 * R, KPAllCorners(R), FeatureDark, 0.f, Outline, 0.0, 1);
    DrawRoundedBox(0.65 - R, EyeY - R, 2 * R, 2 * R, KPAllCorners(R), FeatureDark, 0.f, Outline, 0.0, 1);
}

void FKPEmojiPainter::DrawThumb(bool bUp) const
{
    if (bUp)
    {
        DrawRoundedBox(0.22, 0.44, 0.56, 0.42, KPAllCorners(0.08), HandBlue, 0.045f, Outline, 0.0, 0);
        DrawRoundedBox(0.26, 0.10, 0.20, 0.40, FVector4(0.10, 0.10, 0.02, 0.02), HandBlue, 0.045f, Outline, 0.0, 0);
        DrawPolyline({FVector2D(0.50, 0.58), FVector2D(0.74, 0.58)}, FeatureDark, 0.04f, 1);
        DrawPolyline({FVector2D(0.50, 0.70), FVector2D(0.74, 0.70)}, FeatureDark, 0.04f, 1);
        DrawRoundedBox(0.70, 0.50, 0.14, 0.30, KPAllCorners(0.03), FeatureDark, 0.f, Outline, 0.0, 1);
    }
    else
    {
        // The thumbs-up mirrored top to bottom, so each box's y becomes 1 - y - height: the fist's
        // 0.44 with height 0.42 becomes 0.14. The top and bottom radii change places as well. A
        // change to one branch has to be carried over to the other by hand.
        DrawRoundedBox(0.22, 0.14, 0.56, 0.42, KPAllCorners(0.08), HandBlue, 0.045f, Outline, 0.0, 0);
        DrawRoundedBox(0.26, 0.50, 0.20, 0.40, FVector4(0.02, 0.02, 0.10, 0.10), HandBlue, 0.045f, Outline, 0.0, 0);
        DrawPolyline({FVector2D(0.50, 0.42), FVector2D(0.74, 0.42)}, FeatureDark, 0.04f, 1);
        DrawPolyline({FVector2D(0.50, 0.30), FVector2D(0.74, 0.30)}, FeatureDark, 0.04f, 1);
        DrawRoundedBox(0.70, 0.20, 0.14, 0.30, KPAllCorners(0.03), FeatureDark, 0.f, Outline, 0.0, 1);
    }
}

// Origin is the top left corner in the geometry's local space and Size the side of the square. The
// result is the highest layer an emoji may use, whether or not this one did, so a caller painting
// over it starts above that.
int32 FKPEmojiPainter::PaintEmoji(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry,
                                  const FVector2D& Origin, float Size, int32 Index, float Opacity)
{
    const FKPEmojiPainter Painter{Elements, Layer, Geometry, Origin.X, Origin.Y, Size, Opacity};
    Painter.Draw(Index);
    return Layer + 1;
}

void FKPEmojiPainter::Draw(int32 Index) const
{
    const FLinearColor& Dark = FeatureDark;
    // The case numbers are the row positions in GetEmojiTable; a new row needs a case here, or it
    // gets the default disc.
    switch (Index)
    {
    case 0: DrawThumb(true); return;
    case 1: DrawThumb(false); return;
    case 2:
        DrawFace(FaceYellow);
        // Both eyes are sagging arcs, so they look shut; they reach down to y 0.46, and the tears
        // begin just below at 0.48.
        DrawArc(0.35, 0.38, 0.08, 20, 160, Dark, 0.05f, 1);
        DrawArc(0.65, 0.38, 0.08, 20, 160, Dark, 0.05f, 1);
        DrawArc(0.50, 0.80, 0.16, 215, 325, Dark, 0.055f, 1);
        DrawRoundedBox(0.28, 0.48, 0.10, 0.26, KPAllCorners(0.05), TearBlue, 0.f, Outline, 0.0, 1);
        DrawRoundedBox(0.62, 0.48, 0.10, 0.26, KPAllCorners(0.05), TearBlue, 0.f, Outline, 0.0, 1);
        return;
    case 3:
        DrawFace(AngryRed);
        // The brows drop from 0.30 at the outside to 0.38 near the middle, and the right one
        // mirrors the left about x 0.5.
        DrawPolyline({FVector2D(0.24, 0.30), FVector2D(0.43, 0.38)}, Dark, 0.06f, 1);
        DrawPolyline({FVector2D(0.76, 0.30), FVector2D(0.57, 0.38)}, Dark, 0.06f, 1);
        DrawEyes(0.46, 0.05);
        DrawArc(0.50, 0.84, 0.17, 220, 320, Dark, 0.06f, 1);
        return;
    case 4:
        DrawFace(FaceYellow);
        DrawArc(0.35, 0.32, 0.08, 200, 340, Dark, 0.04f, 1);
        DrawArc(0.65, 0.32, 0.08, 200, 340, Dark, 0.04f, 1);
        DrawEyes(0.42, 0.065);
        DrawRoundedBox(0.40, 0.60, 0.20, 0.20, KPAllCorners(0.10), Dark, 0.f, Outline, 0.0, 1);
        return;
    case 5:
        DrawFace(FaceYellow);
        DrawPolyline({FVector2D(0.26, 0.42), FVector2D(0.35, 0.33), FVector2D(0.44, 0.42)}, Dark, 0.05f, 1);
        DrawPolyline({FVector2D(0.56, 0.42), FVector2D(0.65, 0.33), FVector2D(0.74, 0.42)}, Dark, 0.05f, 1);
        // The lower radii of 0.23 are half the width, so the mouth is a half disc with a nearly
        // straight top.
        DrawRoundedBox(0.27, 0.54, 0.46, 0.24, FVector4(0.02, 0.02, 0.23, 0.23), Dark, 0.f, Outline, 0.0, 1);
        return;
    case 6:
        DrawRoundedBox(0.145, 0.19, 0.38, 0.38, KPAllCorners(0.19), HeartRed, 0.f, Outline, 0.0, 0);
        DrawRoundedBox(0.475, 0.19, 0.38, 0.38, KPAllCorners(0.19), HeartRed, 0.f, Outline, 0.0, 0);
        // A square of side 0.46 stood on its corner about (0.50, 0.53). The middles of its upper
        // edges lie close to the lobes' centres, (0.335, 0.38) and (0.665, 0.38), so the three
        // shapes join into one outline. The larger third radius ends up at the bottom and softens
        // the tip.
        DrawRoundedBox(0.27, 0.30, 0.46, 0.46, FVector4(0.02, 0.02, 0.06, 0.02), HeartRed, 0.f, Outline, 45.0, 0);
        return;
    case 7:
        DrawRoundedBox(0.20, 0.24, 0.60, 0.60, FVector4(0.02, 0.30, 0.30, 0.30), FlameOrange, 0.f, Outline, -45.0, 0);
        DrawRoundedBox(0.34, 0.46, 0.32, 0.32, FVector4(0.01, 0.16, 0.16, 0.16), FlameYellow, 0.f, Outline, -45.0, 1);
        return;
    case 8:
        DrawRoundedBox(0.06, 0.20, 0.88, 0.60, KPAllCorners(0.12), GGGreen, 0.05f, Outline, 0.0, 0);
        // The arc leaves 60 degrees open on the right, and the bent line adds the bar of the G.
        // The second letter is the first moved right by 0.38.
        DrawArc(0.30, 0.50, 0.15, 30, 330, Dark, 0.07f, 1);
        DrawPolyline({FVector2D(0.32, 0.53), FVector2D(0.44, 0.53), FVector2D(0.44, 0.62)}, Dark, 0.07f, 1);
        DrawArc(0.68, 0.50, 0.15, 30, 330, Dark, 0.07f, 1);
        DrawPolyline({FVector2D(0.70, 0.53), FVector2D(0.82, 0.53), FVector2D(0.82, 0.62)}, Dark, 0.07f, 1);
        return;
    case 9:
        DrawRoundedBox(0.14, 0.08, 0.72, 0.72, KPAllCorners(0.36), Bone, 0.04f, Outline, 0.0, 0);
        // The jaw starts at 0.60, inside the cranium that ends at 0.80, so no gap shows between
        // them.
        DrawRoundedBox(0.30, 0.60, 0.40, 0.28, FVector4(0.03, 0.03, 0.08, 0.08), Bone, 0.04f, Outline, 0.0, 0);
        DrawRoundedBox(0.27, 0.37, 0.18, 0.18, KPAllCorners(0.09), Dark, 0.f, Outline, 0.0, 1);
        DrawRoundedBox(0.55, 0.37, 0.18, 0.18, KPAllCorners(0.09), Dark, 0.f, Outline, 0.0, 1);
        // A turn of 45 degrees makes this small square a diamond for the nose.
        DrawRoundedBox(0.46, 0.58, 0.08, 0.08, KPAllCorners(0.01), Dark, 0.f, Outline, 45.0, 1);
        for (const double Tooth : {0.42, 0.50, 0.58})
            DrawPolyline({FVector2D(Tooth, 0.74), FVector2D(Tooth, 0.86)}, Dark, 0.035f, 1);
        return;
    case 10:
        DrawFace(FaceYellow);
        DrawPolyline({FVector2D(0.26, 0.30), FVector2D(0.42, 0.26)}, Dark, 0.045f, 1);
        DrawPolyline({FVector2D(0.58, 0.32), FVector2D(0.74, 0.32)}, Dark, 0.045f, 1);
        DrawEyes(0.42, 0.055);
        DrawPolyline({FVector2D(0.40, 0.66), FVector2D(0.66, 0.60)}, Dark, 0.05f, 1);
        DrawRoundedBox(0.20, 0.70, 0.30, 0.20, KPAllCorners(0.08), HandBlue, 0.04f, Outline, -20.0, 1);
        return;
    case 11:
        DrawFace(FaceYellow);
        DrawRoundedBox(0.325, 0.385, 0.11, 0.11, KPAllCorners(0.055), Dark, 0.f, Outline, 0.0, 1);
        // A flat line in place of the second eye makes the face wink.
        DrawPolyline({FVector2D(0.58, 0.46), FVector2D(0.72, 0.46)}, Dark, 0.05f, 1);
        DrawArc(0.50, 0.56, 0.16, 30, 150, Dark, 0.05f, 1);
        DrawRoundedBox(0.46, 0.18, 0.48, 0.14, KPAllCorners(0.06), HandBlue, 0.04f, Outline, -18.0, 1);
        return;
    case 12:
        DrawFace(FaceYellow);
        DrawEyes(0.40, 0.06);
        DrawArc(0.50, 0.52, 0.22, 25, 155, Dark, 0.055f, 1);
        return;
    case 13:
        for (int32 Ray = 0; Ray < 8; ++Ray)
        {
            // Starting at 22.5 degrees keeps the rays off the horizontal and vertical. Short and
            // long ones alternate: ray 0 ends near (0.81, 0.63), ray 1 near (0.67, 0.91).
            const double Angle = (22.5 + 45.0 * Ray) * KPEmojiDegrees;
            const double Length = Ray % 2 == 0 ? 0.34 : 0.44;
            DrawPolyline({FVector2D(0.5, 0.5), FVector2D(0.5 + Length * std::cos(Angle), 0.5 + Length * std::sin(Angle))},
                         FlameOrange, 0.11f, 0);
        }
        // On the upper layer, so the disc covers the middle where all eight rays meet.
        DrawRoundedBox(0.30, 0.30, 0.40, 0.40, KPAllCorners(0.20), FlameYellow, 0.f, Outline, 0.0, 1);
        return;
    case 14:
        DrawRoundedBox(0.26, 0.16, 0.48, 0.10, FVector4(0.03, 0.03, 0.01, 0.01), BinGreen, 0.04f, Outline, 0.0, 0);
        DrawRoundedBox(0.29, 0.26, 0.42, 0.58, FVector4(0.01, 0.01, 0.05, 0.05), BinGreen, 0.04f, Outline, 0.0, 0);
        for (const double Rib : {0.40, 0.50, 0.60})
            DrawPolyline({FVector2D(Rib, 0.36), FVector2D(Rib, 0.74)}, Outline, 0.035f, 1);
        DrawRoundedBox(0.25, 0.79, 0.14, 0.14, KPAllCorners(0.07), Dark, 0.f, Outline, 0.0, 1);
        return;
    case 15:
        DrawRoundedBox(0.06, 0.30, 0.58, 0.42, FVector4(0.04, 0.04, 0.02, 0.02), TruckOrange, 0.04f, Outline, 0.0, 0);
        // The cab begins at x 0.64, where the load box ends, and its large second radius rounds
        // the top right corner.
        DrawRoundedBox(0.64, 0.40, 0.30, 0.32, FVector4(0.02, 0.10, 0.02, 0.02), FaceYellow, 0.04f, Outline, 0.0, 0);
        DrawRoundedBox(0.70, 0.45, 0.16, 0.11, FVector4(0.02, 0.04, 0.01, 0.01), TearBlue, 0.f, Outline, 0.0, 1);
        DrawRoundedBox(0.14, 0.66, 0.20, 0.20, KPAllCorners(0.10), Dark, 0.f, Outline, 0.0, 1);
        DrawRoundedBox(0.66, 0.66, 0.20, 0.20, KPAllCorners(0.10), Dark, 0.f, Outline, 0.0, 1);
        return;
    case 16:
        for (int32 Arrow = 0; Arrow < 3; ++Arrow)
        {
            // Each arrow spans 84 of its 120 degrees, leaving 36 for the head and a gap before the
            // next. The first runs from -72 to 12.
            const double From = 120.0 * Arrow - 72.0;
            const double To = From + 84.0;
            DrawArc(0.50, 0.54, 0.32, From, To, BinGreen, 0.11f, 0);
            const double C = std::cos(To * KPEmojiDegrees);
            const double S = std::sin(To * KPEmojiDegrees);
            const FVector2D End(0.50 + 0.32 * C, 0.54 + 0.32 * S);
            // (C, S) points outwards from the ring and (-S, C) along it, the way the arc runs. The
            // head's ends lie 0.09 outside and inside the arc's end, and its tip 0.12 ahead. For
            // the first arrow the end is about (0.81, 0.61) and the tip (0.79, 0.72).
            DrawPolyline({FVector2D(End.X + 0.09 * C, End.Y + 0.09 * S), FVector2D(End.X - 0.12 * S, End.Y + 0.12 * C),
                          FVector2D(End.X - 0.09 * C, End.Y - 0.09 * S)},
                         BinGreen, 0.07f, 1);
        }
        return;
    case 17:
        // The outline is Bone here because the usual dark one would hardly show against the dark
        // bag.
        DrawRoundedBox(0.24, 0.46, 0.52, 0.42, FVector4(0.12, 0.12, 0.20, 0.20), Dark, 0.04f, Bone, 0.0, 0);
        DrawPolyline({FVector2D(0.42, 0.46), FVector2D(0.50, 0.38), FVector2D(0.58, 0.46)}, Bone, 0.04f, 1);
        for (const double M : {0.30, 0.50, 0.70})
            DrawPolyline({FVector2D(M, 0.34), FVector2D(M + 0.05, 0.26), FVector2D(M - 0.02, 0.18), FVector2D(M + 0.04, 0.08)},
                         StinkGreen, 0.045f, 1);
        return;
    default:
        // Any other index, negative ones included, still gets a plain dark disc, so an unknown
        // emoji leaves a visible mark.
        DrawRoundedBox(0.20, 0.20, 0.60, 0.60, KPAllCorners(0.30), Dark, 0.f, Outline, 0.0, 0);
        return;
    }
}
