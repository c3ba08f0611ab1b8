#pragma once
// A small grid of every crew chat emoji with a highlight under the mouse and the hovered emoji's name and
// shortcode under the grid; a click with any mouse button on an emoji reports its index. A thin wrapper
// whose SKPEmojiPicker paints and takes the mouse.
#include "Engine/Core/Delegates.h"
#include "Engine/UI/Widget.h"

class SKPEmojiPicker;

DECLARE_DELEGATE_OneParam(FOnKPEmojiPicked, int32);

class UKPEmojiPickerWidget : public UWidget
{
    KP_CLASS(UKPEmojiPickerWidget, UWidget)

public:
    float CellSize = 30.f;
    int32 Columns = 9;
    FOnKPEmojiPicked OnEmojiPicked;

    void ReleaseSlateResources(bool bReleaseChildren) override;
    // The painted picker (made on first use).
    SKPEmojiPicker* GetPicker();

    FReply HandleMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void HandleMouseLeave(const FPointerEvent& MouseEvent) override;
    FReply HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
    TSharedPtr<SWidget> RebuildWidget() override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    TSharedPtr<SKPEmojiPicker> MyPicker;
};
