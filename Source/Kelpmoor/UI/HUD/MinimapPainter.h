#pragma once
// The minimap's painting context for one paint pass: the paint geometry, the element list and the layer
// for the next element, with boxes (optionally turned), circles, pills, lines, filled polygons, centred
// text, the category icons and the season glyphs, all in the widget's local pixels.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/String.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/Geometry.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/SlateTypes.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"
#include "Kelpmoor/World/GameSeason.h"

class FSlateWindowElementList;

// A rounded-box brush: its fill, corner radius (negative: round, by half the height), outline and width.
FSlateBrush MakeMinimapBrush(const FLinearColor& Fill, float CornerRadius, const FLinearColor& Outline = FLinearColor(0.f, 0.f, 0.f, 0.f),
                             float OutlineWidth = 0.f);
// The font of the map's texts: the default face, "Bold" or "Regular", at a size.
FSlateFontInfo MinimapFont(float Size, bool bBold);
// A colour with another alpha.
FLinearColor MinimapWithAlpha(FLinearColor Color, float Alpha);
// The point at a bearing (degrees clockwise from up the screen) and a radius from a centre.
FVector2D MinimapAtBearing(const FVector2D& Centre, double BearingDegrees, double Radius);
// A value rounded to the nearest whole number, halves up.
int32 MinimapRoundHalfUp(double Value);

class FMinimapPainter
{
public:
    FMinimapPainter(const FGeometry& InGeometry, FSlateWindowElementList& InElements, int32 InLayer)
        : Geometry(InGeometry), ElementList(InElements), Layer(InLayer)
    {
    }

    // A box of Size centred on Centre, turned by AngleDegrees about its centre; the element's tint is the
    // brush's times Tint. Advances the layer unless it is held.
    void PaintBox(const FVector2D& Centre, const FVector2D& Size, const FSlateBrush& Brush, float AngleDegrees = 0.f,
                  const FLinearColor& Tint = FLinearColor(1.f, 1.f, 1.f, 1.f), ESlateDrawEffect DrawEffects = ESlateDrawEffect::None);
    void PaintCircle(const FVector2D& Centre, float Diameter, const FLinearColor& FillColor, const FLinearColor& OutlineColor,
                     float OutlineWidth);
    // The crew layer's name for a disc.
    void PaintIcon(const FVector2D& Centre, float Diameter, const FLinearColor& FillColor, const FLinearColor& OutlineColor,
                   float OutlineWidth)
    {
        PaintCircle(Centre, Diameter, FillColor, OutlineColor, OutlineWidth);
    }
    // Text centred on Centre (nothing for an empty string); with bShadow a dark copy 1 px lower first.
    // Each text element advances the layer.
    void PaintText(const FString& Text, const FVector2D& Centre, const FSlateFontInfo& Font, const FLinearColor& Color,
                   bool bShadow = false);
    // A drop shadow, then a round box with the fill and a 1 px outline.
    void PaintPill(const FVector2D& Centre, const FVector2D& Size, const FLinearColor& FillColor, const FLinearColor& OutlineColor);
    // Scan-line fill of a polygon of at least three points; advances the layer once.
    void PaintFilledPolygon(const TArray<FVector2D>& Points, const FLinearColor& Color);
    // One anti-aliased straight line on the current layer (the layer stays).
    void PaintLine(const FVector2D& From, const FVector2D& To, const FLinearColor& Color, float Thickness);
    // An anti-aliased polyline on the current layer (the layer stays).
    void PaintPolyline(const TArray<FVector2D>& Points, const FLinearColor& Color, float Thickness);
    // The marker of a category: badge, disc or dot with its letters.
    void PaintCategoryIcon(EMinimapCategory Category, const FVector2D& Centre, float Scale, float Alpha);
    // The season's drawn glyph, Size across.
    void PaintSeasonGlyph(EGameSeason Season, const FVector2D& Centre, float Size);
    void NextLayer() { ++Layer; }

    // A copy of the geometry it was given, which may be a temporary of the caller's.
    const FGeometry Geometry;
    FSlateWindowElementList& ElementList;
    int32 Layer = 0;
    // While set, boxes do not advance the layer.
    bool bHoldLayer = false;
};
