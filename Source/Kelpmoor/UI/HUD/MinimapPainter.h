#pragma once
// The minimap's painting context: the paint geometry, the element list and a layer counter, with boxes
// (optionally turned), straight lines, polylines and centred text, all in the widget's local space.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/String.h"
#include "Engine/UI/Geometry.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/SlateTypes.h"

class FSlateWindowElementList;

class FMinimapPainter
{
public:
    FMinimapPainter(const FGeometry& InGeometry, FSlateWindowElementList& InElements, int32 InLayer)
        : Geometry(InGeometry), Elements(InElements), Layer(InLayer)
    {
    }

    // A box of Size centred on Centre, turned by AngleDegrees, the brush tinted.
    void PaintBox(const FVector2D& Centre, const FVector2D& Size, const FSlateBrush& Brush, float AngleDegrees,
                  const FLinearColor& Tint) const;
    // One anti-aliased straight line.
    void PaintLine(const FVector2D& A, const FVector2D& B, const FLinearColor& Tint, float Thickness) const;
    void PaintLines(const TArray<FVector2D>& Points, const FLinearColor& Tint, float Thickness) const;
    // Text centred on Centre.
    void PaintText(const FString& Text, const FVector2D& Centre, const FSlateFontInfo& Font, const FLinearColor& Tint) const;
    void NextLayer() { ++Layer; }

    const FGeometry& Geometry;
    FSlateWindowElementList& Elements;
    int32 Layer = 0;
};
