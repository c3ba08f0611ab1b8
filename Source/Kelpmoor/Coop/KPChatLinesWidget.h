#pragma once
// The crew chat's history as coloured, word-wrapped lines, newest at the bottom, with emoji drawn inline
// and, when asked, lines fading out a few seconds after they arrived. A thin wrapper: its SKPChatLines
// lays the history out and draws it in every paint, so nothing is cached between frames.
#include "Engine/UI/Widget.h"

class SKPChatLines;

class UKPChatLinesWidget : public UWidget
{
    KP_CLASS(UKPChatLinesWidget, UWidget)

public:
    // Lines older than 8 s fade out, and each line gets a dark backing.
    bool bFadeOld = false;
    int32 FontSize = 13;
    // How many of the newest history lines are laid out; 0 or less: the last 60.
    int32 MaxLines = 0;

    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedPtr<SWidget> RebuildWidget() override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    TSharedPtr<SKPChatLines> MyChatLines;
};
