#pragma once
// What a widget draws on the screen, read from the draw list of the last paint, for the layout tests that
// check the HUD's pieces against one another in pixels.
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/Widget.h"
#include "Engine/Window/TrueTypeFontMeasure.h"

#include <string>
#include <utility>
#include <vector>

inline bool WindowDrawnBy(const UWidget* Painter, const UWidget* Subject)
{
    for (const UWidget* Up = Painter; Up; Up = Up->GetLogicalParent())
        if (Up == Subject) return true;
    return false;
}

// Overlapping by more than half a pixel.
inline bool WindowDrawnOverlap(const FSlateRect& A, const FSlateRect& B)
{
    return A.Left < B.Right - 0.5 && B.Left < A.Right - 0.5 && A.Top < B.Bottom - 0.5 && B.Top < A.Bottom - 0.5;
}

// Each box and text the widget draws that can be seen (pixels, cut by its clip): its rectangle and the text,
// or "a box of <painter>".
inline std::vector<std::pair<FSlateRect, std::string>> WindowDrawn(const FSlateWindowElementList& List, const UWidget* Subject)
{
    std::vector<std::pair<FSlateRect, std::string>> Out;
    if (!Subject) return Out;
    for (const FSlateDrawElement& E : List.GetElements())
    {
        if (!E.Painter || E.Tint.A < 0.05f || E.Opacity <= 0.05f || !WindowDrawnBy(E.Painter, Subject)) continue;
        FSlateRect R(E.GetPosition().X, E.GetPosition().Y, E.GetPosition().X + E.GetSize().X, E.GetPosition().Y + E.GetSize().Y);
        if (E.bClipped) R = R.IntersectionWith(E.ClipRect);
        if (R.Right - R.Left <= 0.5 || R.Bottom - R.Top <= 0.5) continue;
        Out.emplace_back(R, E.Type == ESlateDrawElementType::Text ? std::string(*E.Text) : std::string("a box of ") + E.Painter->GetName().Std());
    }
    return Out;
}

// A window size the layout tests lay the HUD out at.
struct FWindowLayoutSize
{
    int32 W, H;
};

// Text measured with the window's own fonts while it lives; afterwards the headless measure and a
// 1920x1080 viewport at scale 1 again.
class FWindowFontsInUse
{
public:
    FWindowFontsInUse() : Fonts(MakeShared<FTrueTypeFontMeasure>())
    {
        bLoaded = Fonts->Load();
        if (bLoaded) FUIFontMeasure::Set(Fonts);
    }
    ~FWindowFontsInUse()
    {
        FViewportState::Get().Size = FIntPoint(1920, 1080);
        FViewportState::Get().DPIScale = 1.f;
        FUIFontMeasure::Set(nullptr);
    }
    bool IsLoaded() const { return bLoaded; }
    // The viewport as the window sets it: its size, and the scale that fits a 1080-line layout to its height.
    static void UseSize(const FWindowLayoutSize& Size)
    {
        FViewportState::Get().Size = FIntPoint(Size.W, Size.H);
        FViewportState::Get().DPIScale = float(Size.H) / 1080.f;
    }

private:
    TSharedPtr<FTrueTypeFontMeasure> Fonts;
    bool bLoaded = false;
};
