/*
 * Lays children out in a line along Orientation, shifts that line by ScrollOffset and shows a
 * scrollbar when needed. ArrangeChildren measures ContentLength and ViewLength, on which the
 * offset limits, paging and thumb depend, so offsets set before the first layout get their upper
 * limit only there. Wheel, track clicks and ScrollWidgetIntoView go through ScrollTo, which jumps
 * or sets a target that TickWidget eases towards; page keys and thumb drags set the offset
 * directly. Painting and hit testing share the thumb rectangle.
 */
#include "Engine/UI/ScrollBox.h"

#include "Engine/UI/ScrollBoxSlot.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/SlateLayout.h"
#include "Engine/UI/WidgetInput.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UScrollBox)

UScrollBox::UScrollBox()
{
    // Content longer than the view is arranged past its edges and would otherwise be drawn over
    // the neighbours.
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

// Shared by measuring and arranging so that both see the same line. The static_cast requires each
// slot to be a UAlignedSlot, so an override of GetSlotClass must keep to that. Automatic sizing
// lets every child take its own desired length.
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
    // Content of 1000 in a view of 300 ends at 700; content that fits gives 0, not a negative
    // offset.
    return std::max(0.f, ContentLength - ViewLength);
}

float UScrollBox::GetViewOffsetFraction() const
{
    // A share of the whole content, not of the scroll range: at the end of 1000 in a view of 300
    // this is 0.7, not 1.
    return ContentLength > 0.f ? ScrollOffset / ContentLength : 0.f;
}

void UScrollBox::SetScrollOffset(float NewScrollOffset)
{
    ScrollOffset = std::max(0.f, NewScrollOffset);
    // Before the first layout the lengths are not measured, and clamping to them could lose the
    // requested offset. Overscroll lifts only this upper limit; the offset still cannot go below
    // 0.
    if (bLaidOut && !bAllowOverscroll) ScrollOffset = std::min(ScrollOffset, GetScrollOffsetOfEnd());
}

void UScrollBox::ScrollWidgetIntoView(UWidget* WidgetToFind, bool bAnimateScroll,
                                      EDescendantScrollDestination::Type Destination, float Padding)
{
    if (!WidgetToFind) return;
    bool bDescendant = false;
    // The widget may be nested at any depth, but one outside this box is ignored.
    for (UWidget* W = WidgetToFind->GetLogicalParent(); W; W = W->GetLogicalParent())
        if (W == this) bDescendant = true;
    if (!bDescendant) return;

    // Where the widget is along the content, from both geometries in this box's local space.
    const FGeometry& Mine = GetCachedGeometry();
    const FGeometry& Theirs = WidgetToFind->GetCachedGeometry();
    const FVector2D Start = Mine.AbsoluteToLocal(Theirs.GetAbsolutePosition());
    const FVector2D End = Mine.AbsoluteToLocal(Theirs.LocalToAbsolute(Theirs.GetLocalSize()));
    const bool bVertical = Orientation == Orient_Vertical;
    // The geometries date from the last arrangement, so the offset used then is added back, not
    // the current one. An item 50 below the box's top, arranged at offset 200, lies at 250 in the
    // content.
    const double ItemStart = (bVertical ? Start.Y : Start.X) + ArrangedScrollOffset - Padding;
    const double ItemEnd = (bVertical ? End.Y : End.X) + ArrangedScrollOffset + Padding;

    double Target = ScrollOffset;
    switch (Destination)
    {
    case EDescendantScrollDestination::TopOrLeft: Target = ItemStart; break;
    // An item from 400 to 500 in a view of 300 has its middle at 450, so the target is 300.
    case EDescendantScrollDestination::Center: Target = (ItemStart + ItemEnd) * 0.5 - ViewLength * 0.5; break;
    case EDescendantScrollDestination::BottomOrRight: Target = ItemEnd - ViewLength; break;
    case EDescendantScrollDestination::IntoView:
        // Moves as little as possible: with offset 200 and view 300, an item from 480 to 540 gives
        // target 240, and one already in view changes nothing. The start is tested first, so it
        // wins when both ends stick out.
        if (ItemStart < ScrollOffset) Target = ItemStart;
        else if (ItemEnd > ScrollOffset + ViewLength) Target = ItemEnd - ViewLength;
        break;
    }
    ScrollTo(float(Target), bAnimateScroll && bAnimateWheelScrolling);
}

void UScrollBox::ScrollTo(float Offset, bool bAnimate)
{
    // Easing needs a measured end to limit the target, so before layout the offset is set at once.
    if (!bAnimate || !bLaidOut)
    {
        bEasing = false;
        SetScrollOffset(Offset);
        return;
    }
    TargetOffset = std::max(0.f, Offset);
    if (!bAllowOverscroll) TargetOffset = std::min(TargetOffset, GetScrollOffsetOfEnd());
    // A target equal to the current offset also ends an ease that was running.
    bEasing = TargetOffset != ScrollOffset;
}

void UScrollBox::TickWidget(const FGeometry& MyGeometry, float DeltaTime)
{
    if (bScrollWhenFocusChanges)
    {
        UWidget* Focused = FWidgetInput::Get().GetFocusedWidget();
        // Acts only when the focus changes; doing so each tick would pull the view back whenever
        // the user scrolled away from the focused widget.
        if (Focused != LastFocused.Get())
        {
            LastFocused = Focused;
            if (Focused && Focused != this) ScrollWidgetIntoView(Focused, true);
        }
    }
    if (!bEasing) return;
    // Most of the way in a tenth of a second, whatever the frame rate.
    const float Keep = std::exp(-std::max(DeltaTime, 0.f) * 25.f);
    // Keep is the part of the distance left. The factors of successive frames multiply, so after
    // 0.1 s about 8% remains, whether that took one frame or ten.
    const float Next = TargetOffset + (ScrollOffset - TargetOffset) * Keep;
    // The distance shrinks by a factor and would not reach zero by itself, so the last half unit
    // is closed in one step.
    if (std::abs(Next - TargetOffset) < 0.5f)
    {
        bEasing = false;
        SetScrollOffset(TargetOffset);
    }
    else
        SetScrollOffset(Next);
}

FReply UScrollBox::HandleMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // With nothing to scroll, the wheel is left for others unless this box is set to consume it.
    if (GetScrollOffsetOfEnd() <= 0.f) return bConsumeMouseWheel ? FReply::Handled() : FReply::Unhandled();
    const float Before = GetTargetScrollOffset();
    // A positive wheel delta lowers the offset, moving towards the start.
    ScrollTo(Before - MouseEvent.GetWheelDelta() * ScrollStepPerWheelNotch * WheelScrollMultiplier, bAnimateWheelScrolling);
    // A notch that moves nothing, as at either end, is also passed on unless the wheel is
    // consumed.
    return (Before != GetTargetScrollOffset() || bConsumeMouseWheel) ? FReply::Handled() : FReply::Unhandled();
}

FReply UScrollBox::HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (InKeyEvent.GetKey() == EKeys::PageDown)
    {
        // SetScrollOffset limits the jump: from 600 with content 1000 and view 300, the request
        // for 900 ends at 700.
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
    // Asks for the full content length; scrolling starts when the parent grants less.
    return FSlateLayout::LineDesiredSize(Line, Orientation);
}

// The order matters: lengths first, then the offset limits, then the bar, then the children in the
// room that is left. The half unit in the bar test keeps rounding from showing a bar for content
// that fits.
void UScrollBox::ArrangeChildren(const FGeometry& MyGeometry)
{
    TArray<FSlateLayout::FLineChild> Line;
    GatherScrollLine(Slots, Line);
    const FVector2D Content = FSlateLayout::LineDesiredSize(Line, Orientation);
    const bool bVertical = Orientation == Orient_Vertical;
    const FVector2D Size = MyGeometry.GetLocalSize();
    ContentLength = float(bVertical ? Content.Y : Content.X);
    ViewLength = float(bVertical ? Size.Y : Size.X);
    bLaidOut = true;
    // Content may have shrunk or the box grown since the offset was set.
    if (!bAllowOverscroll) ScrollOffset = std::clamp(ScrollOffset, 0.f, GetScrollOffsetOfEnd());
    // The target needs the same limit, or the ease would aim past the new end.
    if (bEasing && !bAllowOverscroll) TargetOffset = std::clamp(TargetOffset, 0.f, GetScrollOffsetOfEnd());

    // The bar takes its room beside the content, at the far edge across the scroll axis.
    bBarShown = bAlwaysShowScrollbar || ContentLength > ViewLength + 0.5f;
    // The bar's strip includes its padding: 2 + 8 + 2 takes 12 across the scroll axis.
    const double Across = bVertical ? ScrollbarPadding.Left + ScrollbarThickness.X + ScrollbarPadding.Right
                                    : ScrollbarPadding.Top + ScrollbarThickness.Y + ScrollbarPadding.Bottom;
    const double Room = bVertical ? Size.X : Size.Y;
    // A box no wider than the strip would have no room for content, so the bar gives way even when
    // it is set to always show.
    if (bBarShown && Across >= Room) bBarShown = false;
    // Drops the old track, so a hidden bar leaves no stale rectangle behind.
    TrackRect = FBox2D();
    if (bBarShown)
    {
        if (bVertical)
            TrackRect = FBox2D(FVector2D(Size.X - ScrollbarPadding.Right - ScrollbarThickness.X, ScrollbarPadding.Top),
                               FVector2D(Size.X - ScrollbarPadding.Right, std::max<double>(Size.Y - ScrollbarPadding.Bottom, ScrollbarPadding.Top)));
        else
            TrackRect = FBox2D(FVector2D(ScrollbarPadding.Left, Size.Y - ScrollbarPadding.Bottom - ScrollbarThickness.Y),
                               FVector2D(std::max<double>(Size.X - ScrollbarPadding.Right, ScrollbarPadding.Left), Size.Y - ScrollbarPadding.Bottom));
    }

    // Content shorter than the box is laid out as a plain line; longer content keeps its desired length.
    FGeometry ContentGeometry = MyGeometry;
    if (bBarShown)
    {
        // Only the cross axis shrinks; the scroll length is set just below.
        if (bVertical) ContentGeometry.Size.X = Size.X - Across;
        else ContentGeometry.Size.Y = Size.Y - Across;
    }
    if (bVertical) ContentGeometry.Size.Y = std::max<double>(ContentLength, ViewLength);
    else ContentGeometry.Size.X = std::max<double>(ContentLength, ViewLength);
    // Kept for ScrollWidgetIntoView, as ScrollOffset may change before the next arrangement.
    ArrangedScrollOffset = ScrollOffset;
    // The negative start moves the line back, so the content at ScrollOffset lands on the view's
    // near edge.
    FSlateLayout::ArrangeLine(Line, Orientation, ContentGeometry, -ScrollOffset, true);
}

// For content 1000, view 300 and a track of 300, the thumb is 90 long. At offset 350, half of the
// end offset 700, it starts at half of the free 210, which is 105.
FBox2D UScrollBox::GetScrollbarThumbRect() const
{
    if (!bBarShown || !TrackRect.bIsValid) return FBox2D();
    const bool bVertical = Orientation == Orient_Vertical;
    const double Track = bVertical ? TrackRect.Max.Y - TrackRect.Min.Y : TrackRect.Max.X - TrackRect.Min.X;
    // Capped at the track length because std::clamp requires its low bound not to exceed the high
    // one.
    const double MinThumb = std::min<double>(Track, bVertical ? ScrollbarThickness.Y : ScrollbarThickness.X);
    const double Share = ContentLength > ViewLength && ContentLength > 0.f ? double(ViewLength) / ContentLength : 1.0;
    const double Thumb = std::clamp(Track * Share, MinThumb, Track);
    const double End = GetScrollOffsetOfEnd();
    // The inner clamp keeps the thumb on the track during overscroll, and the End test avoids
    // dividing by zero.
    const double Start = End > 0.0 ? (Track - Thumb) * std::clamp(double(ScrollOffset) / End, 0.0, 1.0) : 0.0;
    if (bVertical)
        return FBox2D(FVector2D(TrackRect.Min.X, TrackRect.Min.Y + Start), FVector2D(TrackRect.Max.X, TrackRect.Min.Y + Start + Thumb));
    return FBox2D(FVector2D(TrackRect.Min.X + Start, TrackRect.Min.Y), FVector2D(TrackRect.Min.X + Start + Thumb, TrackRect.Max.Y));
}

int32 UScrollBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled)
{
    // Children come first, so the bar can go on layers above all that they used.
    int32 MaxLayer = PaintChildren(Args, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
    if (!bBarShown) return MaxLayer;
    const FBox2D Thumb = GetScrollbarThumbRect();
    const bool bVertical = Orientation == Orient_Vertical;
    // Half the thickness as the corner radius gives the track and thumb round ends.
    const float Radius = float(bVertical ? ScrollbarThickness.X : ScrollbarThickness.Y) * 0.5f;
    FSlateBrush Brush = MakeColorBrush(FLinearColor::White, ESlateBrushDrawType::RoundedBox);
    Brush.OutlineSettings = FSlateBrushOutlineSettings(FVector4(Radius, Radius, Radius, Radius));
    const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
    const bool bLit = bDraggingThumb || FWidgetInput::Get().IsHovered(this);
    ++MaxLayer;
    FSlateDrawElement::MakeBox(OutDrawElements, MaxLayer,
                               AllottedGeometry.ToPaintGeometry(TrackRect.Min, TrackRect.Max - TrackRect.Min), &Brush,
                               ESlateDrawEffect::None, FLinearColor(1.f, 1.f, 1.f, 0.08f) * Tint);
    FSlateDrawElement::MakeBox(OutDrawElements, MaxLayer + 1,
                               AllottedGeometry.ToPaintGeometry(Thumb.Min, Thumb.Max - Thumb.Min), &Brush,
                               ESlateDrawEffect::None, FLinearColor(1.f, 1.f, 1.f, bLit ? 0.55f : 0.32f) * Tint);
    // The thumb's layer is the highest used, so the caller can draw above it.
    return MaxLayer + 1;
}

FReply UScrollBox::HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!bBarShown || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
    const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
    // The track is thin: a few pixels either side of it still count.
    const FVector2D Slack = FVector2D(3, 3);
    if (!FBox2D(TrackRect.Min - Slack, TrackRect.Max + Slack).IsInside(Local)) return FReply::Unhandled();
    const FBox2D Thumb = GetScrollbarThumbRect();
    const float Along = AxisOf(Local);
    // A press on the track beside the thumb pages by one view towards the pointer and starts no
    // drag.
    if (Along < AxisOf(Thumb.Min)) { ScrollTo(GetTargetScrollOffset() - ViewLength, bAnimateWheelScrolling); return FReply::Handled(); }
    if (Along > AxisOf(Thumb.Max)) { ScrollTo(GetTargetScrollOffset() + ViewLength, bAnimateWheelScrolling); return FReply::Handled(); }
    bDraggingThumb = true;
    // A running ease would keep pulling the offset away from the dragged thumb.
    bEasing = false;
    // Both start values stay fixed during the drag, so HandleMouseMove works from the total
    // distance.
    DragStartPointer = Along;
    DragStartOffset = ScrollOffset;
    return FReply::Handled().CaptureMouse(this);
}

FReply UScrollBox::HandleMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!bDraggingThumb) return FReply::Unhandled();
    const FBox2D Thumb = GetScrollbarThumbRect();
    // The distance the thumb can travel, which stands for the whole scroll range: with a track of
    // 300 and a thumb of 90, moving 21 of 210 scrolls 70 of 700.
    const float Free = (AxisOf(TrackRect.Max) - AxisOf(TrackRect.Min)) - (AxisOf(Thumb.Max) - AxisOf(Thumb.Min));
    // A thumb that fills the track has nowhere to go, and dividing by zero must be avoided; the
    // move still counts as handled.
    if (Free > 0.f)
    {
        const float Moved = AxisOf(MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition())) - DragStartPointer;
        // Measured from the drag's start, so rounding does not add up and the thumb meets the
        // pointer again after being held at an end.
        SetScrollOffset(DragStartOffset + Moved / Free * GetScrollOffsetOfEnd());
    }
    return FReply::Handled();
}

FReply UScrollBox::HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // A press that only paged took no capture, so its release is not handled here.
    if (!bDraggingThumb) return FReply::Unhandled();
    bDraggingThumb = false;
    return FReply::Handled().ReleaseMouseCapture();
}
