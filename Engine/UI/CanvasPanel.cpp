/*
 * Places children by anchors and offsets, and lists them in paint order for callers that walk the
 * child widgets. Slots keeps the order of adding, while GetChildWidgetAt maps an index to z-order
 * through a cached sort. Measuring and arranging walk Slots directly, since z-order does not
 * affect position or size.
 */
#include "Engine/UI/CanvasPanel.h"

#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/SlateLayout.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UCanvasPanel)

UClass* UCanvasPanel::GetSlotClass() const
{
    return UCanvasPanelSlot::StaticClass();
}

UCanvasPanelSlot* UCanvasPanel::AddChildToCanvas(UWidget* Content)
{
    return Cast<UCanvasPanelSlot>(AddChild(Content));
}

void UCanvasPanel::SortedSlots(TArray<UCanvasPanelSlot*>& Out) const
{
    Out.Reset();
    for (UPanelSlot* S : Slots) Out.Add(static_cast<UCanvasPanelSlot*>(S));
    // The sort must be stable so that equal z-orders keep the order of adding. Slots with z-orders
    // 5, 0, 5 come out as second, first, third.
    std::stable_sort(Out.begin(), Out.end(), [](const UCanvasPanelSlot* A, const UCanvasPanelSlot* B) { return A->ZOrder < B->ZOrder; });
}

UWidget* UCanvasPanel::GetChildWidgetAt(int32 Index) const
{
    // This check also guards the read of Slots[0] below, as an empty canvas has no valid index.
    if (!Slots.IsValidIndex(Index)) return nullptr;
    // Most canvases have a single z-order: no sort needed then.
    const int32 FirstZ = static_cast<UCanvasPanelSlot*>(Slots[0])->ZOrder;
    bool bAllSame = true;
    for (int32 I = 1; bAllSame && I < Slots.Num(); ++I) bAllSame = static_cast<UCanvasPanelSlot*>(Slots[I])->ZOrder == FirstZ;
    if (bAllSame) return Slots[Index]->Content;
    // The cache is checked on each lookup, because ZOrder is a public field that can change
    // without the canvas being told. Slots and z-orders are compared in the order of adding, not
    // in sorted order.
    bool bSorted = PaintOrderSlots.Num() == Slots.Num();
    for (int32 I = 0; bSorted && I < Slots.Num(); ++I)
        bSorted = PaintOrderSlots[I] == Slots[I] && PaintOrderZ[I] == static_cast<UCanvasPanelSlot*>(Slots[I])->ZOrder;
    if (!bSorted)
    {
        SortedSlots(PaintOrder);
        // The snapshot and PaintOrderZ are refilled together with PaintOrder. The check above
        // reads PaintOrderZ by index after testing only the length of PaintOrderSlots, so the two
        // must stay equally long.
        PaintOrderSlots = Slots;
        PaintOrderZ.Reset();
        for (UPanelSlot* S : Slots) PaintOrderZ.Add(static_cast<UCanvasPanelSlot*>(S)->ZOrder);
    }
    return PaintOrder[Index]->Content;
}

FVector2D UCanvasPanel::ComputeDesiredSize(float LayoutScale) const
{
    // Enough for the children pinned to the top left at their offsets.
    FVector2D Size(0, 0);
    for (UPanelSlot* S : Slots)
    {
        const UCanvasPanelSlot* C = static_cast<const UCanvasPanelSlot*>(S);
        // Empty slots and collapsed children take no room.
        if (!C->Content || C->Content->GetVisibility() == ESlateVisibility::Collapsed) continue;
        const FVector2D ChildSize = C->bAutoSize ? C->Content->GetDesiredSize() : C->GetSize();
        // A child at Left 10 and 100 wide needs 110. The size starts at zero, so a child lying
        // wholly at negative offsets adds nothing.
        Size.X = std::max(Size.X, C->LayoutData.Offsets.Left + ChildSize.X);
        Size.Y = std::max(Size.Y, C->LayoutData.Offsets.Top + ChildSize.Y);
    }
    return Size;
}

void UCanvasPanel::ArrangeChildren(const FGeometry& MyGeometry)
{
    for (UPanelSlot* S : Slots)
    {
        const UCanvasPanelSlot* C = static_cast<const UCanvasPanelSlot*>(S);
        // PlaceAnchored needs the child's desired size, so a slot without content is skipped.
        if (!C->Content) continue;
        FVector2D Pos, Size;
        FSlateLayout::PlaceAnchored(MyGeometry.GetLocalSize(), C->LayoutData.Anchors, C->LayoutData.Offsets,
                                    C->LayoutData.Alignment, C->bAutoSize, C->Content->GetDesiredSize(), Pos, Size);
        C->Content->ArrangeWidget(MyGeometry.MakeChild(Pos, Size));
    }
}
