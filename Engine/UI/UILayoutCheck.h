#pragma once
// A check of how one widget's texts lie in the frame last painted: no two of them overlap, each lies
// inside the panel that holds it (the nearest widget above it that draws a box) and inside the window,
// none is cut off by a clip or covered by what other widgets draw over it, and a modal draws a dimmer
// over the whole window and a panel of its own behind every text. The game's "UI.CheckLayout" runs it
// on the screen on top; tests run it on the screens they open.
#include "Engine/Core/Array.h"
#include "Engine/Core/String.h"
#include "Engine/UI/Geometry.h"

class FSlateWindowElementList;
struct FDrawnWorldText;
class UWidget;

struct FUILayoutFault
{
    // "overlap", "outside panel", "outside window", "cut off", "covered", "no backing", "no dimmer", "empty",
    // "in the way", "over HUD", "shortened", "world text under", "world text over", "sign over", "sign under".
    FString Kind;
    FString Text;
    // The other text of an overlap.
    FString Other;
    FSlateRect Rect;

    // One line: kind, the text (and the other one), where it is drawn.
    FString Describe() const;
};

struct FUILayoutCheck
{
    // Subject's texts in Elements (a painted frame whose widgets still stand), in a window of ViewportSize
    // pixels; bModal asks for the dimmer and the backing.
    static TArray<FUILayoutFault> Check(const UWidget* Subject, const FSlateWindowElementList& Elements,
                                        const FVector2D& ViewportSize, bool bModal);

    // Panels that find themselves a place among other widgets (a HUD's laid-out panels): the texts of
    // each lie inside the window, and what each draws lies clear of what every other of them draws and
    // of everything the widgets under Others draw ("in the way" names the two); two texts side by side
    // need a few pixels between them to read apart, and everything a panel draws keeps MinGap pixels from
    // the rest.
    static TArray<FUILayoutFault> CheckApart(const TArray<const UWidget*>& Panels, const TArray<const UWidget*>& Others,
                                             const FSlateWindowElementList& Elements, const FVector2D& ViewportSize,
                                             double MinGap = 0.0);

    // A screen over the HUD: the HUD still shows through its dimmer, so none of Subject's texts and buttons
    // stands over anything the widgets under Under draw ("over HUD" names the two).
    static TArray<FUILayoutFault> CheckOverHUD(const UWidget* Subject, const TArray<const UWidget*>& Under,
                                               const FSlateWindowElementList& Elements);

    // The texts the widgets under Widgets draw are drawn whole: a line drawn shorter than it was laid out
    // (its end given up to an ellipsis) is "shortened".
    static TArray<FUILayoutFault> CheckWhole(const TArray<const UWidget*>& Widgets, const FSlateWindowElementList& Elements);

    // The signs in the world as they stand on the screen (their backing plates, one for each sign): none
    // covers a part of another ("sign over" names both).
    static TArray<FUILayoutFault> CheckSignsApart(const TArray<FDrawnWorldText>& Plates);

    // World text as the window drew it (signs and labels in the world) against what the widgets under
    // Widgets draw: a line under any of it is "world text under", naming the text or widget it runs
    // under.
    static TArray<FUILayoutFault> CheckWorldTexts(const TArray<const UWidget*>& Widgets, const TArray<FDrawnWorldText>& WorldTexts,
                                                  const FSlateWindowElementList& Elements);

    // World text against world text: the letters of a line run into none of another thing's lines ("world
    // text over" names both). The lines of one thing (one sign) stand as their owner laid them out.
    static TArray<FUILayoutFault> CheckWorldTextsApart(const TArray<FDrawnWorldText>& WorldTexts);
};
