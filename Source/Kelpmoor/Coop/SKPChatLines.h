#pragma once
// The painted part of UKPChatLinesWidget: every paint lays the co-op client's chat history out into rows
// of runs (words, names and emoji, wrapped to the width with continuation rows two spaces in) and draws
// the rows that fit, newest at the bottom.
#include "Engine/Core/Math/Color.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/UI/SlateWidget.h"
#include "Engine/UI/SlateTypes.h"

class UKPChatLinesWidget;

// One piece of a row: a text run (EmojiIndex -1) or an emoji.
struct FChatLayoutRun
{
    FString Text;
    int32 EmojiIndex = -1;
    // Left edge within the row, and width.
    float X = 0.f;
    float Width = 0.f;
    FLinearColor Colour;
};

// One drawn row; the rows of one wrapped history line share its OpacityIndex.
struct FChatLayoutLine
{
    TArray<FChatLayoutRun> Runs;
    int32 OpacityIndex = 0;
};

class SKPChatLines : public SLeafWidget
{
public:
    static inline const FVector2D DesiredSize = FVector2D(420.0, 160.0);

    TWeakObjectPtr<UKPChatLinesWidget> Owner;

    FVector2D ComputeDesiredSize(float LayoutScale) const override { return DesiredSize; }
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;
};

// Text's width in Font at scale 1: measured when the window's fonts are there, else estimated as its
// characters x the font size x 0.55.
float MeasureChatText(const FString& Text, const FSlateFontInfo& Font);

namespace KPChatColours
{
inline const FLinearColor CrewTag(0.18782f, 0.57758f, 1.f, 1.f);
inline const FLinearColor OwnerTag(0.80695f, 0.36625f, 0.04667f, 1.f);
inline const FLinearColor OwnName(0.15593f, 0.57758f, 1.f, 1.f);
inline const FLinearColor OtherName(0.77582f, 0.80695f, 0.87137f, 1.f);
inline const FLinearColor SystemWords(0.33245f, 0.57758f, 0.79130f, 1.f);
inline const FLinearColor PlayerWords(0.93f, 0.94f, 0.96f, 1.f);
} // namespace KPChatColours
