/*
 * Puts the painted emoji picker inside a widget that layouts can hold. RebuildWidget makes the
 * picker and gives it this widget as its Owner; OnPaint and the mouse handlers reach it through
 * GetPicker and pass their calls on. MyPicker shares ownership until ReleaseSlateResources lets it
 * go.
 */
#include "Kelpmoor/Coop/KPEmojiPickerWidget.h"

#include "Kelpmoor/Coop/SKPEmojiPicker.h"

KP_BEGIN_CLASS(UKPEmojiPickerWidget)
KP_PROPERTY(CellSize, Plain)
KP_PROPERTY(Columns, Plain)
KP_END_CLASS()

TSharedPtr<SWidget> UKPEmojiPickerWidget::RebuildWidget()
{
    auto Picker = std::make_shared<SKPEmojiPicker>();
    Picker->Owner = this;
    MyPicker = Picker;
    return MyPicker;
}

void UKPEmojiPickerWidget::ReleaseSlateResources(bool bReleaseChildren)
{
    Super::ReleaseSlateResources(bReleaseChildren);
    MyPicker.reset();
}

SKPEmojiPicker* UKPEmojiPickerWidget::GetPicker()
{
    // TakeWidget is called for its effect: it leads to RebuildWidget, which fills MyPicker. The
    // widget it returns isn't needed.
    TakeWidget();
    return MyPicker.get();
}

FVector2D UKPEmojiPickerWidget::ComputeDesiredSize(float LayoutScale) const
{
    if (MyPicker) return MyPicker->ComputeDesiredSize(LayoutScale);
    // Before a picker exists, a temporary one does the measuring with this widget as its Owner, so
    // a const call doesn't have to build the real one.
    SKPEmojiPicker Measure;
    Measure.Owner = const_cast<UKPEmojiPickerWidget*>(this);
    return Measure.ComputeDesiredSize(LayoutScale);
}

int32 UKPEmojiPickerWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                    FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                                    bool bParentEnabled)
{
    SKPEmojiPicker* Picker = GetPicker();
    return Picker ? Picker->OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled)
                  : LayerId;
}

FReply UKPEmojiPickerWidget::HandleMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    SKPEmojiPicker* Picker = GetPicker();
    return Picker ? Picker->OnMouseMove(MyGeometry, MouseEvent) : FReply::Unhandled();
}

void UKPEmojiPickerWidget::HandleMouseLeave(const FPointerEvent& MouseEvent)
{
    if (SKPEmojiPicker* Picker = GetPicker()) Picker->OnMouseLeave(MouseEvent);
}

FReply UKPEmojiPickerWidget::HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    SKPEmojiPicker* Picker = GetPicker();
    return Picker ? Picker->OnMouseButtonDown(MyGeometry, MouseEvent) : FReply::Unhandled();
}
