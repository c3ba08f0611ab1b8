#pragma once
// UTextBlock: a run of text in a font and colour, with an optional shadow, justification and
// wrapping (at a given width, or at the width the layout gives it). A line wider than the width its
// slot gives is shortened with an ellipsis (or cut off, by its overflow policy), so text never runs
// past the panel holding it.
#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/Widget.h"

class UTextBlock : public UWidget
{
    KP_CLASS(UTextBlock, UWidget)

public:
    UTextBlock();

    FText Text;
    FSlateFontInfo Font;
    FSlateColor ColorAndOpacity;
    FVector2D ShadowOffset = FVector2D(1, 1);
    FLinearColor ShadowColorAndOpacity = FLinearColor(0.f, 0.f, 0.f, 0.f);
    ETextJustify::Type Justification = ETextJustify::Left;
    bool AutoWrapText = false;
    float WrapTextAt = 0.f;
    float MinDesiredWidth = 0.f;
    FMargin Margin;
    float LineHeightPercentage = 1.f;
    ETextOverflowPolicy OverflowPolicy = ETextOverflowPolicy::Ellipsis;

    virtual void SetText(const FText& InText) { Text = InText; }
    const FText& GetText() const { return Text; }
    void SetFont(const FSlateFontInfo& InFont) { Font = InFont; }
    const FSlateFontInfo& GetFont() const { return Font; }
    void SetColorAndOpacity(const FSlateColor& InColor) { ColorAndOpacity = InColor; }
    void SetOpacity(float InOpacity) { ColorAndOpacity.SpecifiedColor.A = InOpacity; }
    void SetShadowOffset(FVector2D InOffset) { ShadowOffset = InOffset; }
    void SetShadowColorAndOpacity(const FLinearColor& InColor) { ShadowColorAndOpacity = InColor; }
    void SetJustification(ETextJustify::Type InJustification) { Justification = InJustification; }
    void SetAutoWrapText(bool bInAutoWrap) { AutoWrapText = bInAutoWrap; }
    void SetWrapTextAt(float InWrapTextAt) { WrapTextAt = InWrapTextAt; }
    void SetMinDesiredWidth(float InWidth) { MinDesiredWidth = InWidth; }
    void SetMargin(const FMargin& InMargin) { Margin = InMargin; }
    void SetTextStyle(const FTextBlockStyle& Style);
    void SetTextOverflowPolicy(ETextOverflowPolicy InPolicy) { OverflowPolicy = InPolicy; }

    // The lines as last laid out.
    const FTextLayoutLines& GetLayoutLines() const { return Lines; }
    // The lines as drawn in a width of InnerWidth (the width inside the margins): a line too wide
    // for it shortened with an ellipsis, by the overflow policy.
    const FTextLayoutLines& GetLinesFittedTo(double InnerWidth) const;

    bool CanShrinkInRow() const override { return true; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;
    // The string shown (a password box shows bullets instead).
    virtual const FString& GetDisplayString() const { return Text.ToString(); }
    float GetEffectiveWrapWidth() const;

private:
    void UpdateLines(float WrapWidth) const;
    mutable FTextLayoutLines Lines;
    mutable FString CachedString;
    mutable FSlateFontInfo CachedFont;
    mutable float CachedWrap = -1.f;
    mutable const IFontMeasure* CachedMeasure = nullptr;
    // The lines shortened for the width last drawn in, while Lines stay as they are.
    mutable FTextLayoutLines FittedLines;
    mutable double FittedWidth = -1.0;
    // The text the last layout measured.
    mutable FString MeasuredString;
    // The width the last arrangement gave (what auto-wrapping wraps at).
    float ArrangedWidth = 0.f;
};
