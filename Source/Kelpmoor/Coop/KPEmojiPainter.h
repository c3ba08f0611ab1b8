#pragma once
// Paints one chat emoji from rounded boxes, arcs and line strips laid out in a unit square (y down), so
// it scales to any size: the chat lines draw them inline and the emoji picker in its cells.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/Math/Vector4.h"

class FSlateWindowElementList;
struct FGeometry;

struct FKPEmojiPainter
{
    FSlateWindowElementList& Elements;
    int32 Layer = 0;
    const FGeometry& Geometry;
    // Top-left corner of the emoji's square in the geometry's local space, and its side.
    double X = 0.0;
    double Y = 0.0;
    float Size = 16.f;
    float Opacity = 1.f;

    // Draws emoji Index (a dark disc for an index outside the table) in the square at Origin of side Size,
    // every colour's alpha times Opacity; returns Layer + 1.
    static int32 PaintEmoji(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry,
                            const FVector2D& Origin, float Size, int32 Index, float Opacity);

    // The primitives, in unit-square coordinates; thicknesses, radii and outline widths scale with Size,
    // and LayerOffset is 0 or 1 above Layer.
    // A strip through 13 points of the circle about (Cx, Cy) from angle From to To (degrees, towards +y).
    void DrawArc(double Cx, double Cy, double R, double From, double To, const FLinearColor& Colour, float Thickness,
                 int32 LayerOffset) const;
    void DrawPolyline(std::initializer_list<FVector2D> Points, const FLinearColor& Colour, float Thickness,
                      int32 LayerOffset) const;
    void DrawPolyline(const TArray<FVector2D>& Points, const FLinearColor& Colour, float Thickness, int32 LayerOffset) const;
    // Radii top-left, top-right, bottom-right, bottom-left; no outline for OutlineWidth 0; turned by
    // Rotation degrees about the box's centre.
    void DrawRoundedBox(double BoxX, double BoxY, double W, double H, const FVector4& Radii, const FLinearColor& Fill,
                        float OutlineWidth, const FLinearColor& OutlineColour, double Rotation, int32 LayerOffset) const;
    void DrawFace(const FLinearColor& Fill) const;
    void DrawEyes(double EyeY, double R) const;
    void DrawThumb(bool bUp) const;

    // The painter's palette.
    static const FLinearColor FaceYellow, AngryRed, FeatureDark, Outline, TearBlue, HeartRed, FlameOrange, FlameYellow, Bone,
        HandBlue, GGGreen, BinGreen, TruckOrange, StinkGreen;

private:
    FLinearColor Faded(const FLinearColor& Colour) const;
    void Draw(int32 Index) const;
};
