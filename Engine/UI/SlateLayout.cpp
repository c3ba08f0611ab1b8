/*
 * Layout arithmetic that keeps no state between calls. AlignAxis is the core: AlignChild runs it
 * once per axis, and ArrangeLine runs it for each child along and across the line. LineDesiredSize
 * and ArrangeLine both read the children's desired sizes, so these must be up to date before
 * either runs.
 */
#include "Engine/UI/SlateLayout.h"

#include "Engine/UI/Widget.h"

#include <algorithm>

// Fits a child into one axis between its paddings. Alignment 0 fills the space, 1 puts the child
// at the start, 2 in the middle and other values at the end. With 100 allotted, paddings 10 and 20
// and a child of 30, the space is 70 and alignments 1, 2 and 3 give offsets 10, 30 and 50.
FSlateLayout::FAxisPlacement FSlateLayout::AlignAxis(double Allotted, double Child, double PadStart, double PadEnd,
                                                     int32 Alignment)
{
    const double Space = std::max(0.0, Allotted - PadStart - PadEnd);
    FAxisPlacement P;
    if (Alignment == 0)
    {
        P.Offset = PadStart;
        P.Size = Space;
        return P;
    }
    // A child larger than the space is cut to it, so no alignment pushes it into the padding.
    P.Size = std::min(Child, Space);
    if (Alignment == 1) P.Offset = PadStart;
    else if (Alignment == 2) P.Offset = PadStart + (Space - P.Size) * 0.5;
    else P.Offset = PadStart + Space - P.Size;
    return P;
}

void FSlateLayout::AlignChild(const FVector2D& Allotted, const FVector2D& Desired, const FMargin& Padding,
                              EHorizontalAlignment HAlign, EVerticalAlignment VAlign, FVector2D& OutOffset,
                              FVector2D& OutSize)
{
    // The enum values are passed as numbers, so both alignment enums must keep fill at 0, start at
    // 1 and centre at 2 to match AlignAxis.
    const FAxisPlacement X = AlignAxis(Allotted.X, Desired.X, Padding.Left, Padding.Right, int32(HAlign));
    const FAxisPlacement Y = AlignAxis(Allotted.Y, Desired.Y, Padding.Top, Padding.Bottom, int32(VAlign));
    OutOffset = FVector2D(X.Offset, Y.Offset);
    OutSize = FVector2D(X.Size, Y.Size);
}

void FSlateLayout::PlaceAnchored(const FVector2D& ParentSize, const FAnchors& Anchors, const FMargin& Offsets,
                                 const FVector2D& Alignment, bool bAutoSize, const FVector2D& Desired,
                                 FVector2D& OutPosition, FVector2D& OutSize)
{
    auto Axis = [&](double Parent, double AnchorMin, double AnchorMax, double OffStart, double OffEnd, double Align,
                    double Want, double& Pos, double& Size) {
        // Differing anchors stretch the child, and the offsets are insets from the two anchor
        // points: parent 200, anchors 0.25 and 0.75, offsets 10 and 20 give position 60 and size
        // 70.
        if (AnchorMin != AnchorMax)
        {
            Pos = AnchorMin * Parent + OffStart;
            Size = AnchorMax * Parent - OffEnd - Pos;
        }
        else
        {
            // With a single anchor point the end offset is the size itself, unless the child sizes
            // itself. Align picks the point of the child that sits on the anchor: parent 200,
            // anchor 0.5, offsets 0 and 40, Align 0.5 give position 80.
            Size = bAutoSize ? Want : OffEnd;
            Pos = AnchorMin * Parent + OffStart - Align * Size;
        }
    };
    Axis(ParentSize.X, Anchors.Minimum.X, Anchors.Maximum.X, Offsets.Left, Offsets.Right, Alignment.X, Desired.X,
         OutPosition.X, OutSize.X);
    Axis(ParentSize.Y, Anchors.Minimum.Y, Anchors.Maximum.Y, Offsets.Top, Offsets.Bottom, Alignment.Y, Desired.Y,
         OutPosition.Y, OutSize.Y);
}

// Collapsed is the only visibility that gives up its space; the null test lets the loops pass over
// empty entries.
static bool TakesSpace(const UWidget* W)
{
    return W && W->GetVisibility() != ESlateVisibility::Collapsed;
}

FVector2D FSlateLayout::LineDesiredSize(const TArray<FLineChild>& Children, EOrientation Orientation)
{
    double Main = 0.0, Cross = 0.0;
    const bool bHorizontal = Orientation == Orient_Horizontal;
    for (const FLineChild& C : Children)
    {
        if (!TakesSpace(C.Widget)) continue;
        const FVector2D D = C.Widget->GetDesiredSize() + C.Padding.GetDesiredSize();
        // Lengths add up along the line while the largest counts across it: unpadded children of
        // 30 by 10 and 20 by 40 in a horizontal line give 50 by 40.
        Main += bHorizontal ? D.X : D.Y;
        Cross = std::max(Cross, bHorizontal ? D.Y : D.X);
    }
    return bHorizontal ? FVector2D(Main, Cross) : FVector2D(Cross, Main);
}

// MainOffset is where the line starts, so a negative value shifts all of it back. With bForceAuto
// each child takes its desired length: no weights are shared out and nothing shrinks.
void FSlateLayout::ArrangeLine(const TArray<FLineChild>& Children, EOrientation Orientation, const FGeometry& MyGeometry,
                               double MainOffset, bool bForceAuto)
{
    const bool bHorizontal = Orientation == Orient_Horizontal;
    const FVector2D Size = MyGeometry.GetLocalSize();
    const double MainSize = bHorizontal ? Size.X : Size.Y;
    const double CrossSize = bHorizontal ? Size.Y : Size.X;

    // Automatic children take their desired size; fill children share what is left by weight.
    double Used = 0.0, TotalWeight = 0.0;
    for (const FLineChild& C : Children)
    {
        if (!TakesSpace(C.Widget)) continue;
        const FVector2D Pad = C.Padding.GetDesiredSize();
        // Padding is reserved for fill children too, so Free is divided purely between their
        // contents.
        Used += bHorizontal ? Pad.X : Pad.Y;
        if (bForceAuto || C.Size.SizeRule == ESlateSizeRule::Automatic)
            Used += bHorizontal ? C.Widget->GetDesiredSize().X : C.Widget->GetDesiredSize().Y;
        else
            TotalWeight += std::max(0.f, C.Size.Value);
    }
    const double Free = std::max(0.0, MainSize - Used);
    // A row too narrow for its automatic children takes the shortfall from the texts among them (which
    // shorten or wrap in what they are left), in proportion to their widths; the others keep theirs.
    double Shrinkable = 0.0;
    if (bHorizontal && !bForceAuto && Used > MainSize)
        for (const FLineChild& C : Children)
            if (TakesSpace(C.Widget) && C.Size.SizeRule == ESlateSizeRule::Automatic && C.Widget->CanShrinkInRow())
                Shrinkable += C.Widget->GetDesiredSize().X;
    // Only the shrinkable widths are scaled: 250 used in a row of 200, with 100 of it shrinkable,
    // gives 50 / 100 = 0.5. A shortfall beyond the shrinkable width stops the scale at 0.
    const double ShrinkScale = Shrinkable > 0.0 ? std::max(0.0, Shrinkable - (Used - MainSize)) / Shrinkable : 1.0;

    double Cursor = MainOffset;
    for (const FLineChild& C : Children)
    {
        if (!C.Widget) continue;
        if (!TakesSpace(C.Widget))
        {
            // A collapsed child is still arranged, at zero size, rather than left with an earlier
            // layout's geometry; the cursor stays put.
            C.Widget->ArrangeWidget(MyGeometry.MakeChild(FVector2D(0, 0), FVector2D(0, 0)));
            continue;
        }
        const FVector2D Desired = C.Widget->GetDesiredSize();
        const bool bFill = !bForceAuto && C.Size.SizeRule == ESlateSizeRule::Fill;
        const double PadMainStart = bHorizontal ? C.Padding.Left : C.Padding.Top;
        const double PadMainEnd = bHorizontal ? C.Padding.Right : C.Padding.Bottom;
        // With 200 free, weights 1 and 3 get 50 and 150. The test on TotalWeight avoids dividing
        // by zero when no fill child has a positive weight.
        double SlotMain = bFill ? (TotalWeight > 0.0 ? Free * std::max(0.f, C.Size.Value) / TotalWeight : 0.0)
                                : (bHorizontal ? Desired.X : Desired.Y);
        const bool bShrunk = !bFill && bHorizontal && ShrinkScale < 1.0 && C.Widget->CanShrinkInRow();
        if (bShrunk) SlotMain *= ShrinkScale;
        // Added after the shrinking, so padding keeps its full length.
        SlotMain += PadMainStart + PadMainEnd;

        // Along the main axis the slot is exactly the child's space; its alignment places the
        // child within a fill share. Across, the slot spans the whole box.
        const int32 MainAlign = bHorizontal ? int32(C.HAlign) : int32(C.VAlign);
        const int32 CrossAlign = bHorizontal ? int32(C.VAlign) : int32(C.HAlign);
        const FAxisPlacement M = AlignAxis(SlotMain, bHorizontal ? Desired.X : Desired.Y, PadMainStart, PadMainEnd,
                                           bFill ? MainAlign : 0);
        const FAxisPlacement X = AlignAxis(CrossSize, bHorizontal ? Desired.Y : Desired.X,
                                           bHorizontal ? C.Padding.Top : C.Padding.Left,
                                           bHorizontal ? C.Padding.Bottom : C.Padding.Right, CrossAlign);
        const FVector2D Offset = bHorizontal ? FVector2D(Cursor + M.Offset, X.Offset) : FVector2D(X.Offset, Cursor + M.Offset);
        const FVector2D ChildSize = bHorizontal ? FVector2D(M.Size, X.Size) : FVector2D(X.Size, M.Size);
        C.Widget->ArrangeWidget(MyGeometry.MakeChild(Offset, ChildSize));
        Cursor += SlotMain;
    }
}
