#include "Engine/UI/ScrollBox.h"

#include "Engine/UI/ScrollBoxSlot.h"
#include "Engine/UI/SlateLayout.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UScrollBox)

UScrollBox::UScrollBox()
{
    Clipping = EWidgetClipping::ClipToBounds;
}

UClass* UScrollBox::GetSlotClass() const
{
    return UScrollBoxSlot::StaticClass();
}

UScrollBoxSlot* UScrollBox::AddChildToScrollBox(UWidget* Content)
{
    return Cast<UScrollBoxSlot>(AddChild(Content));
}

static void GatherScrollLine(const TArray<UPanelSlot*>& Slots, TArray<FSlateLayout::FLineChild>& Out)
{
    for (UPanelSlot* S : Slots)
    {
        const UAlignedSlot* A = static_cast<const UAlignedSlot*>(S);
        Out.Add({A->Content, A->Padding, FSlateChildSize(ESlateSizeRule::Automatic), A->HorizontalAlignment,
                 A->VerticalAlignment});
    }
}

float UScrollBox::GetScrollOffsetOfEnd() const
{
    return std::max(0.f, ContentLength - ViewLength);
}

float UScrollBox::GetViewOffsetFraction() const
{
    return ContentLength > 0.f ? ScrollOffset / ContentLength : 0.f;
}

void UScrollBox::SetScrollOffset(float NewScrollOffset)
{
    ScrollOffset = std::max(0.f, NewScrollOffset);
    if (bLaidOut && !bAllowOverscroll) ScrollOffset = std::min(ScrollOffset, GetScrollOffsetOfEnd());
}

void UScrollBox::ScrollWidgetIntoView(UWidget* WidgetToFind, bool bAnimateScroll,
                                      EDescendantScrollDestination::Type Destination, float Padding)
{
    if (!WidgetToFind) return;
    bool bDescendant = false;
    for (UWidget* W = WidgetToFind->GetLogicalParent(); W; W = W->GetLogicalParent())
        if (W == this) bDescendant = true;
    if (!bDescendant) return;

    // Where the widget is along the content, from both geometries in this box's local space.
    const FGeometry& Mine = GetCachedGeometry();
    const FGeometry& Theirs = WidgetToFind->GetCachedGeometry();
    const FVector2D Start = Mine.AbsoluteToLocal(Theirs.GetAbsolutePosition());
    const FVector2D End = Mine.AbsoluteToLocal(Theirs.LocalToAbsolute(Theirs.GetLocalSize()));
    const bool bVertical = Orientation == Orient_Vertical;
    const double ItemStart = (bVertical ? Start.Y : Start.X) + ArrangedScrollOffset - Padding;
    const double ItemEnd = (bVertical ? End.Y : End.X) + ArrangedScrollOffset + Padding;

    double Target = ScrollOffset;
    switch (Destination)
    {
    case EDescendantScrollDestination::TopOrLeft: Target = ItemStart; break;
    case EDescendantScrollDestination::Center: Target = (ItemStart + ItemEnd) * 0.5 - ViewLength * 0.5; break;
    case EDescendantScrollDestination::BottomOrRight: Target = ItemEnd - ViewLength; break;
    case EDescendantScrollDestination::IntoView:
        if (ItemStart < ScrollOffset) Target = ItemStart;
        else if (ItemEnd > ScrollOffset + ViewLength) Target = ItemEnd - ViewLength;
        break;
    }
    SetScrollOffset(float(Target));
}

FReply UScrollBox::HandleMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (GetScrollOffsetOfEnd() <= 0.f) return FReply::Unhandled();
    const float Before = ScrollOffset;
    SetScrollOffset(ScrollOffset - MouseEvent.GetWheelDelta() * ScrollStepPerWheelNotch * WheelScrollMultiplier);
    return Before != ScrollOffset ? FReply::Handled() : FReply::Unhandled();
}

FReply UScrollBox::HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (InKeyEvent.GetKey() == EKeys::PageDown)
    {
        SetScrollOffset(ScrollOffset + ViewLength);
        return FReply::Handled();
    }
    if (InKeyEvent.GetKey() == EKeys::PageUp)
    {
        SetScrollOffset(ScrollOffset - ViewLength);
        return FReply::Handled();
    }
    return FReply::Unhandled();
}

FVector2D UScrollBox::ComputeDesiredSize(float LayoutScale) const
{
    TArray<FSlateLayout::FLineChild> Line;
    GatherScrollLine(Slots, Line);
    return FSlateLayout::LineDesiredSize(Line, Orientation);
}

void UScrollBox::ArrangeChildren(const FGeometry& MyGeometry)
{
    TArray<FSlateLayout::FLineChild> Line;
    GatherScrollLine(Slots, Line);
    const FVector2D Content = FSlateLayout::LineDesiredSize(Line, Orientation);
    const bool bVertical = Orientation == Orient_Vertical;
    ContentLength = float(bVertical ? Content.Y : Content.X);
    ViewLength = float(bVertical ? MyGeometry.GetLocalSize().Y : MyGeometry.GetLocalSize().X);
    bLaidOut = true;
    if (!bAllowOverscroll) ScrollOffset = std::clamp(ScrollOffset, 0.f, GetScrollOffsetOfEnd());
    // Content shorter than the box is laid out as a plain line; longer content keeps its desired length.
    FGeometry ContentGeometry = MyGeometry;
    if (bVertical) ContentGeometry.Size.Y = std::max<double>(ContentLength, ViewLength);
    else ContentGeometry.Size.X = std::max<double>(ContentLength, ViewLength);
    ArrangedScrollOffset = ScrollOffset;
    FSlateLayout::ArrangeLine(Line, Orientation, ContentGeometry, -ScrollOffset, true);
}
