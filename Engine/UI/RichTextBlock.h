#pragma once
// URichTextBlock: text with inline style runs: "<Bold>Heavy</> load" shows "Heavy" in the text style
// named Bold and the rest in the default style. Unknown style names fall back to the default; a "<"
// that starts no tag is shown as it is.
#include "Engine/Core/Map.h"
#include "Engine/UI/Widget.h"

struct FRichTextRun
{
    FString Text;
    // None: the default style.
    FName StyleName;
};

class URichTextBlock : public UWidget
{
    KP_CLASS(URichTextBlock, UWidget)

public:
    URichTextBlock();

    FText Text;
    FTextBlockStyle DefaultTextStyle;
    TMap<FName, FTextBlockStyle> TextStyles;
    ETextJustify::Type Justification = ETextJustify::Left;

    void SetText(const FText& InText) { Text = InText; }
    const FText& GetText() const { return Text; }
    void SetDefaultTextStyle(const FTextBlockStyle& InStyle) { DefaultTextStyle = InStyle; }
    void SetTextStyle(FName StyleName, const FTextBlockStyle& InStyle) { TextStyles.Add(StyleName, InStyle); }
    void SetJustification(ETextJustify::Type In) { Justification = In; }
    const FTextBlockStyle& GetStyleFor(FName StyleName) const;
    // The text split into runs (tags removed).
    static TArray<FRichTextRun> ParseRuns(const FString& Source);
    FString GetPlainText() const;

protected:
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;
};
