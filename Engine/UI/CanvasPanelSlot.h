/*
 * Stores the layout data that UCanvasPanel reads when it measures, arranges and orders its
 * children. The accessors are views onto a few shared fields, so SetOffsets replaces whatever
 * SetPosition and SetSize wrote, and SetLayout replaces anchors and alignment as well.
 */
#pragma once
// UCanvasPanelSlot: a canvas child's anchors, offsets (position and size, or insets when stretched),
// alignment (the child's own pivot), auto-size and z-order.
#include "Engine/UI/PanelSlot.h"
#include "Engine/UI/SlateTypes.h"

struct FAnchorData
{
    // Left and Top are 0, Right is 100 and Bottom is 30, so a new slot reads as 100 by 30 at
    // position (0, 0).
    FMargin Offsets = FMargin(0.f, 0.f, 100.f, 30.f);
    FAnchors Anchors;
    FVector2D Alignment = FVector2D(0, 0);
};

class UCanvasPanelSlot : public UPanelSlot
{
    KP_CLASS(UCanvasPanelSlot, UPanelSlot)

public:
    FAnchorData LayoutData;
    // When set, the canvas measures the child by its desired size and ignores GetSize().
    bool bAutoSize = false;
    // Higher values paint later, over lower ones; ties keep the order of adding.
    int32 ZOrder = 0;

    void SetLayout(const FAnchorData& InLayoutData) { LayoutData = InLayoutData; }
    const FAnchorData& GetLayout() const { return LayoutData; }
    void SetAnchors(const FAnchors& InAnchors) { LayoutData.Anchors = InAnchors; }
    FAnchors GetAnchors() const { return LayoutData.Anchors; }
    void SetOffsets(const FMargin& InOffsets) { LayoutData.Offsets = InOffsets; }
    FMargin GetOffsets() const { return LayoutData.Offsets; }
    void SetPosition(FVector2D InPosition);
    FVector2D GetPosition() const { return FVector2D(LayoutData.Offsets.Left, LayoutData.Offsets.Top); }
    void SetSize(FVector2D InSize);
    FVector2D GetSize() const { return FVector2D(LayoutData.Offsets.Right, LayoutData.Offsets.Bottom); }
    void SetAlignment(FVector2D InAlignment) { LayoutData.Alignment = InAlignment; }
    FVector2D GetAlignment() const { return LayoutData.Alignment; }
    void SetAutoSize(bool bInAutoSize) { bAutoSize = bInAutoSize; }
    bool GetAutoSize() const { return bAutoSize; }
    void SetZOrder(int32 InZOrder) { ZOrder = InZOrder; }
    int32 GetZOrder() const { return ZOrder; }
};
