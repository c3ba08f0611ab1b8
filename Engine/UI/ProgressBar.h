#pragma once
// UProgressBar: a background with a fill covering Percent of it, from the side the fill type says.
#include "Engine/UI/Widget.h"

namespace EProgressBarFillType
{
enum Type : uint8
{
    LeftToRight,
    RightToLeft,
    FillFromCenter,
    FillFromCenterHorizontal,
    FillFromCenterVertical,
    TopToBottom,
    BottomToTop
};
}

class UProgressBar : public UWidget
{
    KP_CLASS(UProgressBar, UWidget)

public:
    UProgressBar();

    FProgressBarStyle WidgetStyle;
    float Percent = 0.f;
    EProgressBarFillType::Type BarFillType = EProgressBarFillType::LeftToRight;
    bool bIsMarquee = false;
    FLinearColor FillColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);

    void SetPercent(float InPercent) { Percent = InPercent; }
    float GetPercent() const { return Percent; }
    void SetFillColorAndOpacity(const FLinearColor& InColor) { FillColorAndOpacity = InColor; }
    void SetBarFillType(EProgressBarFillType::Type InType) { BarFillType = InType; }
    void SetIsMarquee(bool bIn) { bIsMarquee = bIn; }
    void SetWidgetStyle(const FProgressBarStyle& InStyle) { WidgetStyle = InStyle; }
    // The filled part of a bar of Size (local offset and size), Percent clamped to 0..1.
    void GetFillRect(const FVector2D& Size, FVector2D& OutOffset, FVector2D& OutSize) const;

protected:
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;
};
