#include "Engine/UI/UILayoutCheck.h"

#include "Engine/Core/Map.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CommonButtonBase.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/Widget.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {
// Slack for rounding: a text may reach this far past its panel or the window.
constexpr double Slack = 2.0;
// Below this alpha an element is not really seen.
constexpr float SeenAlpha = 0.05f;
// Two texts of different HUD panels closer than this side by side read as one ("20%40%").
constexpr double MinTextGap = 4.0;
// What a modal's panel must hide of what lies under it.
constexpr float BackingAlpha = 0.8f;

FSlateRect Bounds(const FSlateDrawElement& E)
{
    return E.Geometry.GetBounds();
}

double Area(const FSlateRect& R)
{
    return R.IsValid() ? (R.Right - R.Left) * (R.Bottom - R.Top) : 0.0;
}

bool Inside(const FSlateRect& Inner, const FSlateRect& Outer)
{
    return Inner.Left >= Outer.Left - Slack && Inner.Top >= Outer.Top - Slack && Inner.Right <= Outer.Right + Slack &&
           Inner.Bottom <= Outer.Bottom + Slack;
}

// A text line's box less the leading above and below its letters: lines stacked tightly touch, they do
// not overlap.
FSlateRect Letters(const FSlateRect& R)
{
    const double Inset = (R.Bottom - R.Top) * 0.12;
    return FSlateRect(R.Left + 1.0, R.Top + Inset, R.Right - 1.0, R.Bottom - Inset);
}

bool Overlap(const FSlateRect& A, const FSlateRect& B)
{
    const FSlateRect I = A.IntersectionWith(B);
    return I.IsValid() && I.Right - I.Left > 1.0 && I.Bottom - I.Top > 1.0;
}

// What Pick makes of the first of W and the widgets above it that it knows (anything but -1), remembered for
// each widget asked about; -1 when none is known.
template <typename FPick>
int32 FirstKnownAbove(TMap<const UWidget*, int32>& Known, const UWidget* W, FPick&& Pick)
{
    if (const int32* Found = Known.Find(W))
        return *Found;
    int32 Result = -1;
    for (const UWidget* Up = W; Up && Result == -1; Up = Up->GetLogicalParent())
        Result = Pick(Up);
    Known.Add(W, Result);
    return Result;
}

// What an element puts on the screen (its clip applied; a text's letters): false when nothing shows.
bool ShownRect(const FSlateDrawElement& E, FSlateRect& Out)
{
    Out = E.bClipped ? Bounds(E).IntersectionWith(E.ClipRect) : Bounds(E);
    if (Area(Out) <= 0.0)
        return false;
    if (E.Type == ESlateDrawElementType::Text)
        Out = Letters(Out);
    return true;
}

bool IsBlank(const FString& Text)
{
    for (char C : Text.Std())
        if (C != ' ' && C != '\t')
            return false;
    return true;
}
} // namespace

FString FUILayoutFault::Describe() const
{
    FString Line = Kind + TEXT(" \"") + Text + TEXT("\"");
    if (!Other.IsEmpty())
        Line += TEXT(" over \"") + Other + TEXT("\"");
    return Line + FString::Printf(TEXT(" at %.0f %.0f %.0f %.0f"), Rect.Left, Rect.Top, Rect.Right - Rect.Left,
                                  Rect.Bottom - Rect.Top);
}

TArray<FUILayoutFault> FUILayoutCheck::Check(const UWidget* Subject, const FSlateWindowElementList& List,
                                             const FVector2D& ViewportSize, bool bModal)
{
    TArray<FUILayoutFault> Faults;
    if (!Subject)
        return Faults;
    const TArray<FSlateDrawElement>& Elements = List.GetElements();

    // Draw order, as a back end draws the list: by layer, then in paint order.
    TArray<int32> Order;
    Order.SetNum(Elements.Num());
    for (int32 I = 0; I < Elements.Num(); ++I)
        Order[I] = I;
    std::stable_sort(Order.begin(), Order.end(),
                     [&](int32 A, int32 B) { return Elements[A].Layer < Elements[B].Layer; });
    TArray<int32> Rank;
    Rank.SetNum(Elements.Num());
    for (int32 I = 0; I < Order.Num(); ++I)
        Rank[Order[I]] = I;

    TMap<const UWidget*, bool> UnderSubject;
    auto IsUnder = [&](const UWidget* W) {
        if (const bool* Known = UnderSubject.Find(W))
            return *Known;
        bool bUnder = false;
        for (const UWidget* Up = W; Up && !bUnder; Up = Up->GetLogicalParent())
            bUnder = Up == Subject;
        UnderSubject.Add(W, bUnder);
        return bUnder;
    };

    // The largest box each of the subject's widgets draws: the panel it is for what it holds.
    TMap<const UWidget*, FSlateRect> Panels;
    TMap<const UWidget*, float> PanelAlpha;
    // The part of each panel a clip leaves on the screen.
    TMap<const UWidget*, FSlateRect> ShownPanels;
    const FSlateRect Window(0.0, 0.0, ViewportSize.X, ViewportSize.Y);
    bool bDimmer = false;
    struct FTextAt
    {
        int32 Index;
        FSlateRect Rect;
    };
    TArray<FTextAt> Texts;
    for (int32 I = 0; I < Elements.Num(); ++I)
    {
        const FSlateDrawElement& E = Elements[I];
        if (!E.Painter || E.Tint.A < SeenAlpha || !IsUnder(E.Painter))
            continue;
        const FSlateRect R = Bounds(E);
        if (E.Type == ESlateDrawElementType::Box || E.Type == ESlateDrawElementType::Image)
        {
            bDimmer |= E.Tint.A >= 0.4f &&
                       Inside(Window, FSlateRect(R.Left - 1.0, R.Top - 1.0, R.Right + 1.0, R.Bottom + 1.0));
            // A panel is a box behind all of its widget (a border's, a button's background), not a mark
            // drawn beside what the widget holds (a check box's tick box).
            const FSlateRect Own = E.Painter->GetCachedGeometry().GetLayoutBoundingRect();
            if (Area(R.IntersectionWith(Own)) < 0.9 * Area(Own))
                continue;
            FSlateRect* Known = Panels.Find(E.Painter);
            if (!Known || Area(R) > Area(*Known))
            {
                Panels.Add(E.Painter, R);
                PanelAlpha.Add(E.Painter, E.Tint.A);
                ShownPanels.Add(E.Painter, E.bClipped ? R.IntersectionWith(E.ClipRect) : R);
            }
        }
        else if (E.Type == ESlateDrawElementType::Text && !IsBlank(E.Text))
        {
            const FSlateRect Shown = E.bClipped ? R.IntersectionWith(E.ClipRect) : R;
            // A line scrolled out of its list is not on the screen.
            if (Area(Shown) <= 0.0)
                continue;
            Texts.Add({I, Shown});
            // Sideways, a clip cutting into a line cuts words off (scrolling lists clip up and down).
            if (E.bClipped && (R.Left < E.ClipRect.Left - Slack || R.Right > E.ClipRect.Right + Slack))
                Faults.Add({TEXT("cut off"), E.Text, FString(), R});
        }
    }

    if (Texts.IsEmpty())
    {
        Faults.Add({TEXT("empty"), Subject->GetName(), FString(), FSlateRect()});
        return Faults;
    }
    if (bModal && !bDimmer)
        Faults.Add({TEXT("no dimmer"), Subject->GetName(), FString(), Window});

    // A panel (a button, a card) lies inside the panel holding it, as its texts do.
    for (const auto& Pair : ShownPanels)
    {
        const FSlateRect& R = Pair.Value;
        if (Area(R) <= 0.0 || Inside(Window, FSlateRect(R.Left - 1.0, R.Top - 1.0, R.Right + 1.0, R.Bottom + 1.0)))
            continue;
        for (const UWidget* Up = Pair.Key == Subject ? nullptr : Pair.Key->GetLogicalParent(); Up;
             Up = Up->GetLogicalParent())
        {
            if (const FSlateRect* Holder = Panels.Find(Up))
            {
                if (!Inside(R, *Holder))
                    Faults.Add({TEXT("outside panel"), Pair.Key->GetName(), FString(), R});
                break;
            }
            if (Up == Subject)
                break;
        }
    }

    for (int32 T = 0; T < Texts.Num(); ++T)
    {
        const FSlateDrawElement& E = Elements[Texts[T].Index];
        const FSlateRect& R = Texts[T].Rect;
        if (!Inside(R, Window))
            Faults.Add({TEXT("outside window"), E.Text, FString(), R});

        // The panel holding it: the nearest widget above (or the text itself) that draws a box.
        const FSlateRect* Panel = nullptr;
        for (const UWidget* Up = E.Painter; Up && !Panel; Up = Up->GetLogicalParent())
        {
            Panel = Panels.Find(Up);
            if (Up == Subject)
                break;
        }
        if (Panel && !Inside(R, *Panel))
            Faults.Add({TEXT("outside panel"), E.Text, FString(), R});
        if (bModal)
        {
            // Some panel of the modal's own behind it hides what lies under the modal (a see-through
            // button on it is still on its panel).
            bool bOwnBacking = false;
            for (const UWidget* Up = E.Painter; Up && !bOwnBacking; Up = Up->GetLogicalParent())
            {
                const FSlateRect* Behind = Panels.Find(Up);
                bOwnBacking = Behind && !Inside(Window, *Behind) && PanelAlpha.FindRef(Up) >= BackingAlpha;
                if (Up == Subject)
                    break;
            }
            if (!bOwnBacking)
                Faults.Add({TEXT("no backing"), E.Text, FString(), R});
        }

        // Another text of the subject drawn over this one (the lines and shadow of one text block are one).
        for (int32 U = T + 1; U < Texts.Num(); ++U)
        {
            const FSlateDrawElement& O = Elements[Texts[U].Index];
            if (O.Painter == E.Painter)
                continue;
            if (Overlap(Letters(R), Letters(Texts[U].Rect)))
                Faults.Add({TEXT("overlap"), O.Text, E.Text, Texts[U].Rect});
        }

        // Something of another widget drawn over it afterwards.
        for (int32 I = 0; I < Elements.Num(); ++I)
        {
            const FSlateDrawElement& O = Elements[I];
            if (Rank[I] <= Rank[Texts[T].Index] || O.Tint.A < 0.3f || !O.Painter || IsUnder(O.Painter))
                continue;
            if (O.Type == ESlateDrawElementType::Lines)
                continue;
            const FSlateRect OR = O.bClipped ? Bounds(O).IntersectionWith(O.ClipRect) : Bounds(O);
            if (Overlap(Letters(R), OR))
            {
                Faults.Add({TEXT("covered"), E.Text, O.Text, R});
                break;
            }
        }
    }
    return Faults;
}

TArray<FUILayoutFault> FUILayoutCheck::CheckApart(const TArray<const UWidget*>& Panels,
                                                  const TArray<const UWidget*>& Others,
                                                  const FSlateWindowElementList& List, const FVector2D& ViewportSize,
                                                  double MinGap)
{
    TArray<FUILayoutFault> Faults;
    const TArray<FSlateDrawElement>& Elements = List.GetElements();
    // Which panel (index into Panels), or which other widget (-2), drew each element; -1 for neither.
    TMap<const UWidget*, int32> OwnerOf;
    auto Owner = [&](const UWidget* W) {
        return FirstKnownAbove(OwnerOf, W, [&](const UWidget* Up) {
            const int32 Panel = Panels.Find(Up);
            return Panel != INDEX_NONE ? Panel : Others.Contains(Up) ? -2 : -1;
        });
    };
    // What a panel or another widget puts on the screen, and a name to report it by.
    struct FDrawn
    {
        int32 Owner;
        FSlateRect Rect;
        FString Name;
        bool bText;
    };
    TArray<FDrawn> Drawn;
    const FSlateRect Window(0.0, 0.0, ViewportSize.X, ViewportSize.Y);
    for (const FSlateDrawElement& E : Elements)
    {
        if (!E.Painter || E.Tint.A < SeenAlpha || E.Type == ESlateDrawElementType::Lines)
            continue;
        const int32 By = Owner(E.Painter);
        if (By == -1)
            continue;
        const bool bText = E.Type == ESlateDrawElementType::Text;
        if (bText && IsBlank(E.Text))
            continue;
        FSlateRect R;
        if (!ShownRect(E, R))
            continue;
        if (bText && By >= 0 && !Inside(R, Window))
            Faults.Add({TEXT("outside window"), E.Text, FString(), R});
        Drawn.Add({By, R, bText ? E.Text : E.Painter->GetName(), bText});
    }
    // Each panel is reported once for each thing it lies over, and two panels once between them.
    std::set<std::pair<int32, int32>> Reported;
    for (int32 A = 0; A < Drawn.Num(); ++A)
    {
        if (Drawn[A].Owner < 0)
            continue;
        for (int32 B = 0; B < Drawn.Num(); ++B)
        {
            const int32 Other = Drawn[B].Owner;
            if (Other == Drawn[A].Owner)
                continue;
            FSlateRect Mine = Drawn[A].Rect;
            Mine = FSlateRect(Mine.Left - MinGap, Mine.Top - MinGap, Mine.Right + MinGap, Mine.Bottom + MinGap);
            if (Drawn[A].bText && Drawn[B].bText)
                Mine = FSlateRect(Mine.Left - MinTextGap, Mine.Top, Mine.Right + MinTextGap, Mine.Bottom);
            if (!Overlap(Mine, Drawn[B].Rect))
                continue;
            const int32 By = Drawn[A].Owner;
            const std::pair<int32, int32> Pair =
                Other >= 0 ? std::make_pair(FMath::Min(By, Other), FMath::Max(By, Other)) : std::make_pair(By, -2 - B);
            if (Reported.insert(Pair).second)
                Faults.Add({TEXT("in the way"), Drawn[A].Name, Drawn[B].Name, Drawn[A].Rect});
        }
    }
    return Faults;
}

TArray<FUILayoutFault> FUILayoutCheck::CheckOverHUD(const UWidget* Subject, const TArray<const UWidget*>& Under,
                                                    const FSlateWindowElementList& List)
{
    TArray<FUILayoutFault> Faults;
    if (!Subject || Under.IsEmpty())
        return Faults;
    // Which of the two each element belongs to: 1 the subject, 2 one of the subject's buttons, 0 the HUD,
    // -1 neither.
    TMap<const UWidget*, int32> Known;
    auto Side = [&](const UWidget* W) {
        return FirstKnownAbove(Known, W, [&](const UWidget* Up) {
            if (Up->IsA<UButton>() || Up->IsA<UCommonButtonBase>())
                for (const UWidget* Above = Up; Above; Above = Above->GetLogicalParent())
                    if (Above == Subject)
                        return 2;
            return Up == Subject ? 1 : Under.Contains(Up) ? 0 : -1;
        });
    };
    struct FDrawn
    {
        FSlateRect Rect;
        FString Name;
    };
    TArray<FDrawn> Mine, Theirs;
    for (const FSlateDrawElement& E : List.GetElements())
    {
        if (!E.Painter || E.Tint.A < SeenAlpha || E.Type == ESlateDrawElementType::Lines)
            continue;
        const bool bText = E.Type == ESlateDrawElementType::Text;
        if (bText && IsBlank(E.Text))
            continue;
        const int32 By = Side(E.Painter);
        // Of the screen only its words and its buttons: its dimmer and its panels lie over the HUD on purpose.
        if (By == -1 || (By == 1 && !bText))
            continue;
        FSlateRect R;
        if (!ShownRect(E, R))
            continue;
        (By > 0 ? Mine : Theirs).Add({R, bText ? E.Text : E.Painter->GetName()});
    }
    std::set<std::pair<FString, FString>> Reported;
    for (const FDrawn& A : Mine)
        for (const FDrawn& B : Theirs)
            if (Overlap(A.Rect, B.Rect) && Reported.insert({A.Name, B.Name}).second)
                Faults.Add({TEXT("over HUD"), A.Name, B.Name, A.Rect});
    return Faults;
}

TArray<FUILayoutFault> FUILayoutCheck::CheckWhole(const TArray<const UWidget*>& Widgets, const FSlateWindowElementList& List)
{
    TArray<FUILayoutFault> Faults;
    std::set<const UWidget*> Reported;
    for (const FSlateDrawElement& E : List.GetElements())
    {
        const UTextBlock* Block = Cast<UTextBlock>(E.Painter);
        if (!Block || E.Type != ESlateDrawElementType::Text || E.Tint.A < SeenAlpha || IsBlank(E.Text) || Reported.count(Block))
            continue;
        bool bOurs = false;
        for (const UWidget* Up = Block; Up && !bOurs; Up = Up->GetLogicalParent())
            bOurs = Widgets.Contains(Up);
        if (!bOurs || Block->GetLayoutLines().Lines.Contains(E.Text))
            continue;
        Reported.insert(Block);
        Faults.Add({TEXT("shortened"), E.Text, Block->GetText().ToString(), Bounds(E)});
    }
    return Faults;
}

TArray<FUILayoutFault> FUILayoutCheck::CheckSignsApart(const TArray<FDrawnWorldText>& Plates)
{
    TArray<FUILayoutFault> Faults;
    for (int32 A = 0; A < Plates.Num(); ++A)
    {
        const FSlateRect Mine(Plates[A].Position.X, Plates[A].Position.Y, Plates[A].Position.X + Plates[A].Size.X,
                              Plates[A].Position.Y + Plates[A].Size.Y);
        for (int32 B = A + 1; B < Plates.Num(); ++B)
        {
            if (Plates[A].Source && Plates[A].Source == Plates[B].Source)
                continue;
            const FSlateRect Theirs(Plates[B].Position.X, Plates[B].Position.Y, Plates[B].Position.X + Plates[B].Size.X,
                                    Plates[B].Position.Y + Plates[B].Size.Y);
            if (Overlap(Mine, Theirs))
                Faults.Add({TEXT("sign over"), Plates[A].Text, Plates[B].Text, Mine.IntersectionWith(Theirs)});
        }
    }
    return Faults;
}

TArray<FUILayoutFault> FUILayoutCheck::CheckWorldTexts(const TArray<const UWidget*>& Widgets,
                                                       const TArray<FDrawnWorldText>& WorldTexts,
                                                       const FSlateWindowElementList& List)
{
    TArray<FUILayoutFault> Faults;
    if (WorldTexts.IsEmpty() || Widgets.IsEmpty())
        return Faults;
    TMap<const UWidget*, bool> Known;
    auto IsOurs = [&](const UWidget* W) {
        if (const bool* Found = Known.Find(W))
            return *Found;
        bool bOurs = false;
        for (const UWidget* Up = W; Up && !bOurs; Up = Up->GetLogicalParent())
            bOurs = Widgets.Contains(Up);
        Known.Add(W, bOurs);
        return bOurs;
    };
    for (const FDrawnWorldText& World : WorldTexts)
    {
        const FSlateRect Line = Letters(FSlateRect(World.Position.X, World.Position.Y, World.Position.X + World.Size.X,
                                                   World.Position.Y + World.Size.Y));
        for (const FSlateDrawElement& E : List.GetElements())
        {
            if (!E.Painter || E.Tint.A < SeenAlpha || E.Type == ESlateDrawElementType::Lines || !IsOurs(E.Painter))
                continue;
            if (E.Type == ESlateDrawElementType::Text && IsBlank(E.Text))
                continue;
            const FSlateRect R = E.bClipped ? Bounds(E).IntersectionWith(E.ClipRect) : Bounds(E);
            if (Area(R) <= 0.0 || !Overlap(Line, R))
                continue;
            Faults.Add({TEXT("world text under"), World.Text,
                        E.Type == ESlateDrawElementType::Text ? E.Text : E.Painter->GetName(), Line});
            break;
        }
    }
    return Faults;
}

TArray<FUILayoutFault> FUILayoutCheck::CheckWorldTextsApart(const TArray<FDrawnWorldText>& WorldTexts)
{
    TArray<FUILayoutFault> Faults;
    auto LettersOf = [](const FDrawnWorldText& T) {
        return Letters(FSlateRect(T.Position.X, T.Position.Y, T.Position.X + T.Size.X, T.Position.Y + T.Size.Y));
    };
    for (int32 A = 0; A < WorldTexts.Num(); ++A)
    {
        const FSlateRect Mine = LettersOf(WorldTexts[A]);
        for (int32 B = A + 1; B < WorldTexts.Num(); ++B)
        {
            const FDrawnWorldText& Other = WorldTexts[B];
            if (WorldTexts[A].Source && WorldTexts[A].Source == Other.Source)
                continue;
            if (Overlap(Mine, LettersOf(Other)))
                Faults.Add({TEXT("world text over"), WorldTexts[A].Text, Other.Text, Mine});
        }
    }
    return Faults;
}
