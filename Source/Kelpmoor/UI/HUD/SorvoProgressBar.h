#pragma once
// The HUD's progress bar: a shaded gradient fill (lighter along its top edge, whatever the fill colour)
// and tick marks at a quarter, a half and three quarters painted over it. Also the swap of a plain
// progress bar in a widget tree for one of these, and the shared gradient texture.
#include "Engine/UI/ProgressBar.h"

class SOverlay;
class UTexture2D;
class UWidgetTree;

class USorvoProgressBar : public UProgressBar
{
    KP_CLASS(USorvoProgressBar, UProgressBar)

public:
    // The bar and its marks, built by RebuildWidget.
    TSharedPtr<SOverlay> MyOverlay;

    void ReleaseSlateResources(bool bReleaseChildren) override;
    void SynchronizeProperties() override;

protected:
    TSharedPtr<SWidget> RebuildWidget() override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    friend class SSorvoProgressBarFill;
    int32 PaintBar(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                   FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                   bool bParentEnabled)
    {
        return UProgressBar::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
                                     bParentEnabled);
    }
};

// The 1 x 64 gradient "T_SorvoProgressBarGradient", made on first use and shared by every bar; null
// when it cannot be made.
UTexture2D* GetProgressBarGradientTexture();

// Bar itself when either is null, Bar already is a USorvoProgressBar, or Bar has no parent and is not
// the tree's root; otherwise a new USorvoProgressBar with Bar's style, fill, percent, visibility and
// render settings, in Bar's place (its slot, or the root). The caller stores the result.
UProgressBar* ReplaceWithSorvoProgressBar(UWidgetTree* WidgetTree, UProgressBar* Bar);

// NewWidget takes OldWidget's slot; nothing when OldWidget is null or in no slot, or NewWidget is null.
void ReplaceWidgetInSlot(UWidget* OldWidget, UWidget* NewWidget);
