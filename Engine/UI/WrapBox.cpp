/*
 * Lays children out left to right in lines, both to measure the box and to place them. Flow does
 * both jobs, so the two break lines by the same rule: ComputeDesiredSize calls it without
 * geometry, ArrangeChildren with it. Without an explicit wrap size, measuring uses the width the
 * last arrangement recorded, and a changed width asks for another layout.
 */
#include "Engine/UI/WrapBox.h"

#include "Engine/UI/SlateLayout.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WrapBoxSlot.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UWrapBox)

UClass* UWrapBox::GetSlotClass() const
{
    return UWrapBoxSlot::StaticClass();
}

UWrapBoxSlot* UWrapBox::AddChildToWrapBox(UWidget* Content)
{
    return Cast<UWrapBoxSlot>(AddChild(Content));
}

FVector2D UWrapBox::Flow(double Width, const FGeometry* Geometry) const
{
    TArray<FFlowItem> OwnItems;
    TArray<int32> OwnLineEnds;
    const bool bKept = !bFlowing;
    // The outermost flow reuses the member lists; one that starts while it runs, through a child's
    // call back into this box, gets locals so it cannot overwrite them.
    TArray<FFlowItem>& Items = bKept ? FlowItems : OwnItems;
    TArray<int32>& LineEnds = bKept ? FlowLineEnds : OwnLineEnds;
    struct FFlowScope
    {
        bool& bFlag;
        bool bWas;
        ~FFlowScope() { bFlag = bWas; }
    } Scope{bFlowing, bFlowing};
    bFlowing = true;
    Items.Reset();
    LineEnds.Reset();

    // Lines: LineEnds[L] is one past the last item of line L; the line being filled ends at Items.Num().
    int32 LineStart = 0;
    double LineWidth = 0.0;
    for (UPanelSlot* S : Slots)
    {
        const UWrapBoxSlot* W = static_cast<const UWrapBoxSlot*>(S);
        if (!W->Content || W->Content->GetVisibility() == ESlateVisibility::Collapsed) continue;
        const FVector2D Size = W->Content->GetDesiredSize() + W->Padding.GetDesiredSize();
        const double Needed = (Items.Num() == LineStart ? 0.0 : InnerSlotPadding.X) + Size.X;
        // With Width 100, a gap of 10 and items 40, 40 and 30 wide, the second brings the line to
        // 90 and the third would make it 130, so it opens a new line. The first item of a line is
        // kept however wide it is, and a Width of 0 breaks only on bForceNewLine.
        if (Items.Num() != LineStart && (W->bForceNewLine || (Width > 0.0 && LineWidth + Needed > Width)))
        {
            LineEnds.Add(Items.Num());
            LineStart = Items.Num();
            LineWidth = 0.0;
        }
        // Needed is not reused: after a break this item is first and has no gap before it.
        LineWidth += (Items.Num() == LineStart ? 0.0 : InnerSlotPadding.X) + Size.X;
        Items.Add({W, Size});
    }
    LineEnds.Add(Items.Num());

    double Y = 0.0, MaxWidth = 0.0;
    for (int32 L = 0; L < LineEnds.Num(); ++L)
    {
        const int32 First = L ? LineEnds[L - 1] : 0;
        const int32 End = LineEnds[L];
        if (First == End) continue;
        double Height = 0.0, Total = 0.0;
        for (int32 I = First; I < End; ++I) Height = std::max(Height, Items[I].Size.Y);
        for (int32 I = First; I < End; ++I) Total += (I != First ? InnerSlotPadding.X : 0.0) + Items[I].Size.X;
        MaxWidth = std::max(MaxWidth, Total);
        if (Geometry)
        {
            double X = 0.0;
            // A line of 90 in a box of 200 leaves 110, so centring starts at 55; a line that is
            // too wide starts at 0.
            const double Spare = std::max(0.0, Geometry->GetLocalSize().X - Total);
            if (HorizontalAlignment == HAlign_Center) X = Spare * 0.5;
            else if (HorizontalAlignment == HAlign_Right) X = Spare;
            for (int32 I = First; I < End; ++I)
            {
                const FFlowItem& Item = Items[I];
                FVector2D CellSize(Item.Size.X, Height);
                // The last child of a line may take what is left of it.
                if (I == End - 1 && Item.Slot->bFillEmptySpace)
                    CellSize.X = std::max(Item.Size.X, Geometry->GetLocalSize().X - X);
                FVector2D Offset, Size;
                FSlateLayout::AlignChild(CellSize, Item.Slot->Content->GetDesiredSize(), Item.Slot->Padding,
                                         Item.Slot->HorizontalAlignment, Item.Slot->VerticalAlignment, Offset, Size);
                Item.Slot->Content->ArrangeWidget(Geometry->MakeChild(FVector2D(X, Y) + Offset, Size));
                X += CellSize.X + InnerSlotPadding.X;
            }
        }
        Y += Height + (L + 1 < LineEnds.Num() ? InnerSlotPadding.Y : 0.0);
    }
    return FVector2D(MaxWidth, Y);
}

FVector2D UWrapBox::ComputeDesiredSize(float LayoutScale) const
{
    return Flow(bExplicitWrapSize ? WrapSize : LastWidth, nullptr);
}

void UWrapBox::ArrangeChildren(const FGeometry& MyGeometry)
{
    const double Width = bExplicitWrapSize ? WrapSize : MyGeometry.GetLocalSize().X;
    // The desired size was worked out from the old LastWidth, so its line breaks and height may no
    // longer fit.
    if (!bExplicitWrapSize && Width != LastWidth) FUIViewport::Get().RequestRelayout();
    LastWidth = MyGeometry.GetLocalSize().X;
    Flow(Width, &MyGeometry);
}
