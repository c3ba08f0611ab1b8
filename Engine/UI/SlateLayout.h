#pragma once
// The arithmetic panels share: placing a child in a space by padding and alignment, and dividing a
// line of children between automatic and fill sizes.
#include "Engine/Core/Array.h"
#include "Engine/UI/SlateTypes.h"

class UWidget;

struct FSlateLayout
{
    struct FAxisPlacement
    {
        double Offset = 0.0;
        double Size = 0.0;
    };

    // One axis: a child of ChildSize placed in AllottedSize between two paddings. Alignment 0 fills,
    // 1 start, 2 centre, 3 end (the order of both alignment enums).
    static FAxisPlacement AlignAxis(double AllottedSize, double ChildSize, double PadStart, double PadEnd, int32 Alignment);

    // Offset and size of a child in an area of AllottedSize.
    static void AlignChild(const FVector2D& AllottedSize, const FVector2D& ChildDesired, const FMargin& Padding,
                           EHorizontalAlignment HAlign, EVerticalAlignment VAlign, FVector2D& OutOffset, FVector2D& OutSize);

    // A child anchored in a parent of ParentSize (the canvas rule): on an axis whose anchors meet,
    // the child sits at the anchor plus the left/top offset, shifted back by alignment x size, and
    // is as big as the right/bottom offset (or its desired size when auto-sized); on a stretched
    // axis it spans the anchors inset by the offsets.
    static void PlaceAnchored(const FVector2D& ParentSize, const FAnchors& Anchors, const FMargin& Offsets,
                              const FVector2D& Alignment, bool bAutoSize, const FVector2D& Desired, FVector2D& OutPosition,
                              FVector2D& OutSize);

    struct FLineChild
    {
        UWidget* Widget = nullptr;
        FMargin Padding;
        FSlateChildSize Size;
        EHorizontalAlignment HAlign = HAlign_Fill;
        EVerticalAlignment VAlign = VAlign_Fill;
    };
    // The desired size of children in a line along Orientation (collapsed ones take nothing).
    static FVector2D LineDesiredSize(const TArray<FLineChild>& Children, EOrientation Orientation);
    // Arranges a line of children in MyGeometry starting at MainOffset along the main axis (scroll
    // boxes pass their scroll offset as a negative start). When bForceAuto, fill rules count as
    // automatic (content that scrolls has no space to share).
    static void ArrangeLine(const TArray<FLineChild>& Children, EOrientation Orientation, const struct FGeometry& MyGeometry,
                            double MainOffset, bool bForceAuto);
};
