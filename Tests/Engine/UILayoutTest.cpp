/*
 * Checks layout, scrolling, input, ticking and painting of UI widgets by building small trees,
 * running frames and comparing the results with worked-out numbers. All tests but the
 * tick-counting one start from MakeCanvasScreen(), create widgets with Build() and parent them
 * through slots. Geometry is read from what the last layout cached, so a changed property shows
 * there only after another Frame(). The small widget classes at the top are instruments: one
 * paints a known sequence, the others count ticks or builds. The viewport and the input object are
 * reached through static Get() calls, so a test's steps act on shared state and their order
 * matters.
 */
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ScaleBox.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/ScrollBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/Spacer.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "UITestHelpers.h"

#include <iterator>
#include <utility>

namespace
{
// A screen whose tree the test builds.
class UUILayoutTestScreen : public UUserWidget
{
    KP_CLASS(UUILayoutTestScreen, UUserWidget)
};

// A custom-painted leaf: a box, then a polyline, then a label.
class UUIPaintTestGauge : public UUserWidget
{
    KP_CLASS(UUIPaintTestGauge, UUserWidget)

protected:
    // Paints on three successive layers and returns the highest one it used, LayerId + 2.
    // CustomPaintListHoldsElementsInOrderWithOpacityAndRenderTransform checks these exact values
    // (outline width 2, three points, thickness 3, the label's text and typeface), so a change
    // here has to be made there too.
    int32 NativePaint(const FPaintArgs& Args, const FGeometry& Geometry, const FSlateRect& Culling,
                      FSlateWindowElementList& Out, int32 LayerId, const FWidgetStyle& Style) const override
    {
        FSlateBrush Brush = MakeColorBrush(FLinearColor::White, ESlateBrushDrawType::RoundedBox);
        Brush.OutlineSettings = FSlateBrushOutlineSettings(FVector4(4, 4, 4, 4), FSlateColor(FLinearColor::Black), 2.f);
        FSlateDrawElement::MakeBox(Out, LayerId, Geometry.ToPaintGeometry(), &Brush, ESlateDrawEffect::None,
                                   FLinearColor::Red);
        TArray<FVector2D> Points = {FVector2D(0, 0), FVector2D(10, 20), FVector2D(40, 5)};
        FSlateDrawElement::MakeLines(Out, LayerId + 1, Geometry.ToPaintGeometry(), Points, ESlateDrawEffect::None,
                                     FLinearColor::Green, true, 3.f);
        // The label gets a geometry of its own, offset by (5, 5) inside the widget, whereas the
        // box and the lines use the whole widget. That offset is why the test expects the text at
        // (112, 58) while the box is at (107, 53).
        FSlateDrawElement::MakeText(Out, LayerId + 2, Geometry.ToPaintGeometry(FVector2D(5, 5), FVector2D(50, 20)),
                                    FString(TEXT("42 km")), FSlateFontInfo(nullptr, 12.f, FName(TEXT("Bold"))));
        return LayerId + 2;
    }
};

// A label that counts its own ticks.
class UUITickCounterScreen : public UUserWidget
{
    KP_CLASS(UUITickCounterScreen, UUserWidget)

public:
    // Optional: the test that compares ticking with drawn frames leaves it null and reads only
    // Ticks.
    UTextBlock* Label = nullptr;
    int32 Ticks = 0;

protected:
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override
    {
        ++Ticks;
        // Writing the count into the label lets a test tell from the painted text which tick the
        // draw list reflects.
        if (Label) Label->SetText(FText::AsNumber(Ticks));
    }
};

// A leaf that counts the times it is built for painting.
class UUIBuildCounterLeaf : public UWidget
{
    KP_CLASS(UUIBuildCounterLeaf, UWidget)

public:
    int32 Builds = 0;
    // Counts calls, not frames: a leaf in view is expected to reach 1 and stay there over two
    // frames, since nothing about it changes in between.
    void SynchronizeProperties() override { ++Builds; }
};
} // namespace

// The four classes live in an unnamed namespace, whose names stay visible in the rest of this
// translation unit, so these lines can refer to them from outside it.
KP_IMPLEMENT_CLASS(UUILayoutTestScreen)
KP_IMPLEMENT_CLASS(UUIPaintTestGauge)
KP_IMPLEMENT_CLASS(UUITickCounterScreen)
KP_IMPLEMENT_CLASS(UUIBuildCounterLeaf)

class UILayoutTest : public FUITest
{
protected:
    // A screen in the viewport whose root is a canvas.
    UCanvasPanel* MakeCanvasScreen()
    {
        UUILayoutTestScreen* Screen = Make<UUILayoutTestScreen>();
        UCanvasPanel* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), TEXT("Root"));
        Screen->WidgetTree->RootWidget = Canvas;
        Screen->AddToViewport();
        return Canvas;
    }
    template <typename T>
    T* Build(UCanvasPanel* Canvas, const TCHAR* Name)
    {
        return Canvas->GetOwningUserWidget()->WidgetTree->ConstructWidget<T>(T::StaticClass(), FName(Name));
    }
};

// Three ways of anchoring are checked together: a point anchor in the middle, a horizontal stretch
// along the top, and a point anchor in the bottom right corner. The slots are set up once and only
// the viewport changes between cases, so the positions must be worked out afresh from the anchors.
TEST_F(UILayoutTest, CanvasChildrenFollowAnchorsAlignmentAndDPIAtEveryViewportSize)
{
    UCanvasPanel* Canvas = MakeCanvasScreen();
    UCanvasPanelSlot* Centre = Canvas->AddChildToCanvas(Build<USpacer>(Canvas, TEXT("Centre")));
    Centre->SetAnchors(FAnchors(0.5f, 0.5f));
    // Alignment 0.5 puts the middle of the 100 x 50 child on the anchor, hence the -50 and -25
    // below. At 1920 x 1080 its top left lands at (910, 515).
    Centre->SetAlignment(FVector2D(0.5, 0.5));
    Centre->SetSize(FVector2D(100, 50));
    UCanvasPanelSlot* Strip = Canvas->AddChildToCanvas(Build<USpacer>(Canvas, TEXT("Strip")));
    Strip->SetAnchors(FAnchors(0.f, 0.f, 1.f, 0.f));
    // The anchors stretch in X only, so the four offsets mean different things per axis: 10 and 30
    // are left and right margins, giving a width of LW - 40, while 20 is the top position and 40
    // the height.
    Strip->SetOffsets(FMargin(10.f, 20.f, 30.f, 40.f));
    UCanvasPanelSlot* Corner = Canvas->AddChildToCanvas(Build<USpacer>(Canvas, TEXT("Corner")));
    Corner->SetAnchors(FAnchors(1.f, 1.f));
    Corner->SetAlignment(FVector2D(1, 1));
    // Measured from the bottom right anchor to the child's own bottom right corner, because its
    // alignment is (1, 1). At 1280 x 720 the top left is therefore (1280 - 10 - 200, 720 - 10 -
    // 100) = (1070, 610).
    Corner->SetPosition(FVector2D(-10, -10));
    Corner->SetSize(FVector2D(200, 100));

    struct FCase
    {
        int32 W, H;
        float DPI;
    };
    for (const FCase& C : {FCase{1920, 1080, 1.f}, FCase{1280, 720, 1.f}, FCase{2560, 1440, 2.f}})
    {
        SCOPED_TRACE(testing::Message() << C.W << "x" << C.H << " @" << C.DPI);
        SetViewport(C.W, C.H, C.DPI);
        Frame();
        // Slots work in units divided by the DPI scale. 2560 x 1440 at scale 2 is 1280 x 720 in
        // those units, so its local numbers equal the second case's and only the absolute ones
        // double.
        const double LW = C.W / C.DPI, LH = C.H / C.DPI, S = C.DPI;
        // Takes its expectations in local units. Absolute position and absolute size are
        // multiplied by the scale, while the local size is compared as it stands.
        auto Expect = [&](const UPanelSlot* Slot, double X, double Y, double W, double H) {
            const FGeometry& G = Slot->Content->GetCachedGeometry();
            EXPECT_NEAR(G.GetAbsolutePosition().X, X * S, 1e-6);
            EXPECT_NEAR(G.GetAbsolutePosition().Y, Y * S, 1e-6);
            EXPECT_NEAR(G.GetLocalSize().X, W, 1e-6);
            EXPECT_NEAR(G.GetLocalSize().Y, H, 1e-6);
            EXPECT_NEAR(G.GetAbsoluteSize().X, W * S, 1e-6);
        };
        Expect(Centre, LW / 2 - 50, LH / 2 - 25, 100, 50);
        Expect(Strip, 10, 20, LW - 40, 40);
        Expect(Corner, LW - 10 - 200, LH - 10 - 100, 200, 100);
    }
}

TEST_F(UILayoutTest, VerticalBoxSplitsLeftoverHeightByFillWeightAndCollapsedTakesNoSpace)
{
    UCanvasPanel* Canvas = MakeCanvasScreen();
    UVerticalBox* Box = Build<UVerticalBox>(Canvas, TEXT("Box"));
    UCanvasPanelSlot* BoxSlot = Canvas->AddChildToCanvas(Box);
    BoxSlot->SetSize(FVector2D(200, 300));

    // Adds a spacer of the given height under the given size rule. For the Automatic rows the
    // weight plays no part in the expected numbers; for the Fill rows it is the desired height of
    // 5 that has no effect on the final height.
    auto Add = [&](const TCHAR* Name, double Height, ESlateSizeRule::Type Rule, float Weight) {
        USpacer* S = Build<USpacer>(Canvas, Name);
        S->SetSize(FVector2D(50, Height));
        Box->AddChildToVerticalBox(S)->SetSize(FSlateChildSize(Rule, Weight));
        return S;
    };
    USpacer* Header = Add(TEXT("Header"), 20, ESlateSizeRule::Automatic, 1.f);
    USpacer* Gone = Add(TEXT("Gone"), 30, ESlateSizeRule::Automatic, 1.f);
    USpacer* Ghost = Add(TEXT("Ghost"), 40, ESlateSizeRule::Automatic, 1.f);
    USpacer* One = Add(TEXT("One"), 5, ESlateSizeRule::Fill, 1.f);
    USpacer* Three = Add(TEXT("Three"), 5, ESlateSizeRule::Fill, 3.f);
    // Collapsed and Hidden are set side by side to show the difference: Collapsed gives up its 30
    // units, Hidden keeps its 40.
    Gone->SetVisibility(ESlateVisibility::Collapsed);
    Ghost->SetVisibility(ESlateVisibility::Hidden);
    Frame();

    auto Top = [](UWidget* W) { return W->GetCachedGeometry().GetAbsolutePosition().Y; };
    auto Height = [](UWidget* W) { return W->GetCachedGeometry().GetLocalSize().Y; };
    EXPECT_DOUBLE_EQ(Height(Header), 20);
    EXPECT_DOUBLE_EQ(Height(Gone), 0);
    // The hidden child keeps its 40 and paints nothing; the fill children share 300 - 20 - 40 by 1:3.
    EXPECT_DOUBLE_EQ(Top(Ghost), 20);
    EXPECT_DOUBLE_EQ(Height(Ghost), 40);
    EXPECT_DOUBLE_EQ(Top(One), 60);
    // The leftover is 240 and the weights add up to 4, so One gets 240 * 1 / 4 = 60 and Three gets
    // 240 * 3 / 4 = 180. Three then ends at 120 + 180 = 300, the full height of the box.
    EXPECT_DOUBLE_EQ(Height(One), 60);
    EXPECT_DOUBLE_EQ(Top(Three), 120);
    EXPECT_DOUBLE_EQ(Height(Three), 180);
    // Fill children stretch across by default.
    EXPECT_DOUBLE_EQ(One->GetCachedGeometry().GetLocalSize().X, 200);
    // The desired height counts the Fill children at their own 5 units, not at their stretched
    // heights, and leaves out the collapsed 30: 70 in all, though the box is arranged at 300.
    EXPECT_DOUBLE_EQ(Box->GetDesiredSize().Y, 20 + 40 + 5 + 5);
}

TEST_F(UILayoutTest, AutoWrappedTextGrowsTallerAsItsWidthShrinks)
{
    UCanvasPanel* Canvas = MakeCanvasScreen();
    UVerticalBox* Box = Build<UVerticalBox>(Canvas, TEXT("Box"));
    UCanvasPanelSlot* BoxSlot = Canvas->AddChildToCanvas(Box);
    // The slot keeps the width set in the loop instead of following the text; otherwise the
    // narrowing width would not be what makes the text wrap.
    BoxSlot->SetAutoSize(false);
    UTextBlock* Text = Build<UTextBlock>(Canvas, TEXT("Text"));
    Text->SetFont(FSlateFontInfo(nullptr, 10.f));
    // 40 characters of 5 units each: 200 units on one line.
    Text->SetText(FText::FromString(TEXT("aaaa bbbb cccc dddd eeee ffff gggg hhhhh")));
    Text->SetAutoWrapText(true);
    Box->AddChildToVerticalBox(Text);

    // Starting at zero makes the first pass demand a non-empty height as well. With lines of 12
    // units the heights run 12, 24 and 48: at width 150, which holds 30 characters, the first six
    // words take 29 and the last two move to a second line.
    double LastHeight = 0.0;
    for (double Width : {400.0, 150.0, 60.0})
    {
        BoxSlot->SetSize(FVector2D(Width, 500));
        Frame();
        const double Height = Text->GetCachedGeometry().GetLocalSize().Y;
        EXPECT_GT(Height, LastHeight) << "at width " << Width;
        EXPECT_LE(Text->GetDesiredSize().X, Width);
        LastHeight = Height;
    }
    // At 60 units (12 characters a line) the words wrap into four lines of 12 units each.
    EXPECT_EQ(Text->GetLayoutLines().Lines.Num(), 4);
    EXPECT_DOUBLE_EQ(LastHeight, 4 * 12.0);
}

TEST_F(UILayoutTest, BoxesSizeAndScaleBoxesShrinkOnly)
{
    UCanvasPanel* Canvas = MakeCanvasScreen();
    USizeBox* Size = Build<USizeBox>(Canvas, TEXT("Size"));
    // The override replaces the child's desired width of 500, while the maximum only caps its
    // desired height, from 80 down to 30. With auto size on, the canvas slot takes its size from
    // that result.
    Size->SetWidthOverride(120.f);
    Size->SetMaxDesiredHeight(30.f);
    USpacer* Inner = Build<USpacer>(Canvas, TEXT("Inner"));
    Inner->SetSize(FVector2D(500, 80));
    Size->AddChild(Inner);
    UCanvasPanelSlot* SizeSlot = Canvas->AddChildToCanvas(Size);
    SizeSlot->SetAutoSize(true);

    UScaleBox* Scale = Build<UScaleBox>(Canvas, TEXT("Scale"));
    Scale->SetStretchDirection(EStretchDirection::DownOnly);
    USpacer* Big = Build<USpacer>(Canvas, TEXT("Big"));
    Big->SetSize(FVector2D(400, 100));
    Scale->AddChild(Big);
    UCanvasPanelSlot* ScaleSlot = Canvas->AddChildToCanvas(Scale);
    ScaleSlot->SetPosition(FVector2D(0, 100));
    ScaleSlot->SetSize(FVector2D(200, 200));
    Frame();

    EXPECT_EQ(Size->GetDesiredSize(), FVector2D(120, 30));
    // The tighter axis decides the scale: 200 / 400 = 0.5 across against 200 / 100 = 2 down. At
    // 0.5 the 400 x 100 child covers 200 x 50, which leaves (200 - 50) / 2 = 75 above it.
    EXPECT_DOUBLE_EQ(Scale->GetLastScale(), 0.5);
    EXPECT_EQ(Big->GetCachedGeometry().GetAbsoluteSize(), FVector2D(200, 50));
    // Centred in the 200 x 200 box.
    EXPECT_EQ(Big->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 100 + 75));

    // Room to grow: DownOnly keeps it at its own size.
    ScaleSlot->SetSize(FVector2D(1000, 1000));
    Frame();
    // Fitting 400 x 100 into 1000 x 1000 would allow a scale of 2.5, and DownOnly holds it at 1.
    EXPECT_DOUBLE_EQ(Scale->GetLastScale(), 1.0);
}

TEST_F(UILayoutTest, ScrollBoxClampsOffsetPagesByVisibleHeightAndScrollsWidgetsIntoView)
{
    UCanvasPanel* Canvas = MakeCanvasScreen();
    UScrollBox* Scroll = Build<UScrollBox>(Canvas, TEXT("Scroll"));
    UCanvasPanelSlot* ScrollSlot = Canvas->AddChildToCanvas(Scroll);
    ScrollSlot->SetSize(FVector2D(100, 100));
    TArray<USpacer*> Rows;
    for (int32 I = 0; I < 10; ++I)
    {
        USpacer* Row = Build<USpacer>(Canvas, *FString::Printf(TEXT("Row%d"), I));
        Row->SetSize(FVector2D(100, 40));
        Scroll->AddChild(Row);
        Rows.Add(Row);
    }
    // The end offset depends on the content's height and the box's visible height, so the rows
    // have to be laid out before it is read: 10 * 40 - 100 = 300.
    Frame();
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffsetOfEnd(), 300.f);
    Scroll->SetScrollOffset(1000.f);
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 300.f);
    Scroll->ScrollToStart();

    // The key press goes to the focused widget, so the focus must be set first. PageDown then
    // moves by one visible height, 100.
    Scroll->SetKeyboardFocus();
    EXPECT_TRUE(FWidgetInput::Get().PressKey(EKeys::PageDown));
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 100.f);
    Frame();
    // Row 3 starts at 3 * 40 = 120 in the content, and the offset of 100 brings it to 20.
    EXPECT_DOUBLE_EQ(Rows[3]->GetCachedGeometry().GetAbsolutePosition().Y, 20.0);

    Scroll->ScrollWidgetIntoView(Rows[8], false);
    // Scrolls only as far as needed: row 8 ends at 360, and putting that at the bottom edge of the
    // 100-high box takes an offset of 260.
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 8 * 40 + 40 - 100);
    // Asked again before the next layout: the rows still sit where the last layout put them.
    Scroll->ScrollToStart();
    Scroll->ScrollWidgetIntoView(Rows[2], false, EDescendantScrollDestination::TopOrLeft);
    // The last layout ran at offset 100, so row 2's cached top is 80 - 100 = -20, although the
    // offset has since gone back to 0. Its place in the content comes out right only with the
    // offset of that layout: -20 + 100 = 80. Using the current offset would give -20 instead.
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 80.f);
    Frame();
    // Rows scrolled out are clipped away and are not painted.
    for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements()) EXPECT_TRUE(E.bClipped);
}

TEST_F(UILayoutTest, ScrollBarTakesItsRoomOnlyWhenNeededAndItsThumbDragsAndPages)
{
    UCanvasPanel* Canvas = MakeCanvasScreen();
    UScrollBox* Scroll = Build<UScrollBox>(Canvas, TEXT("Scroll"));
    UCanvasPanelSlot* ScrollSlot = Canvas->AddChildToCanvas(Scroll);
    ScrollSlot->SetPosition(FVector2D(0, 0));
    ScrollSlot->SetSize(FVector2D(100, 100));
    Scroll->SetScrollbarThickness(FVector2D(10, 10));
    // The padding of 8 on the left separates the bar from the content, so a shown bar costs 10 + 8
    // = 18 units and leaves 82 for the row. The bar itself is still 10 wide, from 90 to 100.
    Scroll->SetScrollbarPadding(FMargin(8.f, 0.f, 0.f, 0.f));
    USpacer* Row = Build<USpacer>(Canvas, TEXT("Row"));
    Row->SetSize(FVector2D(10, 40));
    UScrollBoxSlot* RowSlot = Scroll->AddChildToScrollBox(Row);
    RowSlot->SetHorizontalAlignment(HAlign_Fill);
    Frame();
    // Content that fits: no bar, the row spans the whole width.
    EXPECT_FALSE(Scroll->IsScrollbarShown());
    EXPECT_DOUBLE_EQ(Row->GetCachedGeometry().GetLocalSize().X, 100.0);
    Scroll->SetAlwaysShowScrollbar(true);
    Frame();
    EXPECT_TRUE(Scroll->IsScrollbarShown());
    EXPECT_DOUBLE_EQ(Row->GetCachedGeometry().GetLocalSize().X, 82.0);
    // Content that fits gives a thumb as long as the whole track.
    EXPECT_DOUBLE_EQ(Scroll->GetScrollbarThumbRect().Max.Y - Scroll->GetScrollbarThumbRect().Min.Y, 100.0);
    Scroll->SetAlwaysShowScrollbar(false);

    // 400 high in a 100 box: a quarter-length thumb at the far edge.
    Row->SetSize(FVector2D(10, 400));
    Frame();
    ASSERT_TRUE(Scroll->IsScrollbarShown());
    const FBox2D Track = Scroll->GetScrollbarTrackRect();
    EXPECT_DOUBLE_EQ(Track.Min.X, 90.0);
    EXPECT_DOUBLE_EQ(Track.Max.X, 100.0);
    FBox2D Thumb = Scroll->GetScrollbarThumbRect();
    EXPECT_DOUBLE_EQ(Thumb.Min.Y, 0.0);
    // Thumb length is the track times visible over content height: 100 * 100 / 400 = 25.
    EXPECT_DOUBLE_EQ(Thumb.Max.Y, 25.0);
    Scroll->ScrollToEnd();
    EXPECT_DOUBLE_EQ(Scroll->GetScrollbarThumbRect().Max.Y, 100.0);
    Scroll->ScrollToStart();

    // Dragging the thumb half its free travel scrolls half-way; a click on the track below it pages.
    FWidgetInput& In = FWidgetInput::Get();
    // The pointer has to be over the thumb, which covers 90 to 100 across and 0 to 25 down, before
    // the button goes down; a press elsewhere on the track would page instead of starting a drag.
    In.ProcessMouseMove(FVector2D(95, 10));
    EXPECT_TRUE(In.ProcessMouseButtonDown(EKeys::LeftMouseButton));
    In.ProcessMouseMove(FVector2D(95, 10 + 37.5));
    // The 25-long thumb can travel 75 units while the content travels 300, so 37.5 units of drag
    // scroll by 150.
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 150.f);
    In.ProcessMouseButtonUp(EKeys::LeftMouseButton);
    Frame();
    // At offset 150 the thumb covers 37.5 to 62.5, so y = 95 is on the track below it and pages by
    // 100, from 150 to 250.
    In.Click(FVector2D(95, 95));
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 250.f);

    // An eased wheel heads for its target and reaches it over a few frames; at the end the wheel is
    // passed on unless the box takes it.
    Scroll->SetAnimateWheelScrolling(true);
    Scroll->SetWheelScrollMultiplier(2.f);
    // Puts the pointer over the content, left of the bar, so that the wheel goes to the scroll
    // box.
    In.ProcessMouseMove(FVector2D(40, 50));
    Scroll->SetScrollOffset(100.f);
    EXPECT_TRUE(In.ProcessMouseWheel(-1.f));
    // One notch at multiplier 2 moves the target by 64 at once; the offset itself stays at 100
    // until a frame advances it.
    EXPECT_FLOAT_EQ(Scroll->GetTargetScrollOffset(), 164.f);
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 100.f);
    Frame();
    EXPECT_GT(Scroll->GetScrollOffset(), 100.f);
    EXPECT_LT(Scroll->GetScrollOffset(), 164.f);
    for (int32 I = 0; I < 30; ++I) Frame();
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 164.f);
    Scroll->ScrollToEnd();
    EXPECT_FALSE(In.ProcessMouseWheel(-1.f));
    Scroll->SetConsumeMouseWheel(true);
    EXPECT_TRUE(In.ProcessMouseWheel(-1.f));
}

TEST_F(UILayoutTest, CustomPaintListHoldsElementsInOrderWithOpacityAndRenderTransform)
{
    UCanvasPanel* Canvas = MakeCanvasScreen();
    // The trailing underscore keeps the variable from hiding the fixture's Frame(), which is
    // called further down.
    UBorder* Frame_ = Build<UBorder>(Canvas, TEXT("Frame"));
    Frame_->SetBrush(MakeColorBrush(FLinearColor::Blue));
    // Without padding the gauge has the same origin as the border, which the expected positions
    // below rely on.
    Frame_->SetPadding(FMargin(0.f));
    Frame_->SetRenderOpacity(0.5f);
    Frame_->SetRenderTranslation(FVector2D(7, 3));
    UUIPaintTestGauge* Gauge = Canvas->GetOwningUserWidget()->WidgetTree->ConstructWidget<UUIPaintTestGauge>();
    Frame_->AddChild(Gauge);
    UCanvasPanelSlot* S = Canvas->AddChildToCanvas(Frame_);
    S->SetPosition(FVector2D(100, 50));
    S->SetSize(FVector2D(80, 40));
    Frame();

    const TArray<FSlateDrawElement>& Elements = FUIViewport::Get().GetElements().GetElements();
    // One box from the border and three elements from the gauge. The indices below are used only
    // if all four are there, hence ASSERT rather than EXPECT.
    ASSERT_EQ(Elements.Num(), 4);
    EXPECT_EQ(Elements[0].Type, ESlateDrawElementType::Box);
    EXPECT_EQ(Elements[0].Brush.TintColor.GetSpecifiedColor(), FLinearColor::Blue);
    EXPECT_EQ(Elements[1].Type, ESlateDrawElementType::Box);
    EXPECT_EQ(Elements[1].Brush.DrawAs, ESlateBrushDrawType::RoundedBox);
    EXPECT_EQ(Elements[1].Brush.OutlineSettings.Width, 2.f);
    EXPECT_EQ(Elements[2].Type, ESlateDrawElementType::Lines);
    EXPECT_EQ(Elements[2].Points.Num(), 3);
    EXPECT_FLOAT_EQ(Elements[2].Thickness, 3.f);
    EXPECT_EQ(Elements[3].Type, ESlateDrawElementType::Text);
    EXPECT_EQ(Elements[3].Text, FString(TEXT("42 km")));
    EXPECT_EQ(Elements[3].Font.TypefaceFontName, FName(TEXT("Bold")));
    // The contents must lie above the border's own brush, or the blue box would cover them.
    for (int32 I = 1; I < Elements.Num(); ++I) EXPECT_GT(Elements[I].Layer, Elements[0].Layer);
    for (const FSlateDrawElement& E : Elements) EXPECT_FLOAT_EQ(E.Opacity, 0.5f);
    // The border's translation moves everything inside it.
    EXPECT_EQ(Elements[1].GetPosition(), FVector2D(107, 53));
    // The second point, (10, 20), is relative to the gauge, whose origin is the slot position plus
    // the translation: (100 + 7, 50 + 3). Together that gives (117, 73).
    EXPECT_EQ(Elements[2].GetAbsolutePoints()[1], FVector2D(117, 73));
    EXPECT_EQ(Elements[3].GetPosition(), FVector2D(112, 58));
    // The border's own tint carries the inherited opacity.
    EXPECT_FLOAT_EQ(Elements[0].Tint.A, 0.5f);
}

TEST_F(UILayoutTest, WidgetsTickEveryFrameAndTheDrawListIsPaintedWhenAskedFor)
{
    SetViewport(800, 600);
    UUITickCounterScreen* Screen = Make<UUITickCounterScreen>();
    UCanvasPanel* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), TEXT("Root"));
    Screen->WidgetTree->RootWidget = Canvas;
    Screen->Label = Screen->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("Count"));
    UCanvasPanelSlot* S = Canvas->AddChildToCanvas(Screen->Label);
    S->SetPosition(FVector2D(10, 10));
    S->SetSize(FVector2D(100, 20));
    Screen->AddToViewport();

    // Returns the first text in the draw list, or an empty string when there is none. Asking for
    // the elements is what gets them painted, so a call is not a plain read: with a tick interval
    // set it can also make the widgets tick.
    auto PaintedText = []() {
        for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
            if (E.Type == ESlateDrawElementType::Text) return E.Text;
        return FString();
    };
    // Frames nobody draws still tick; the list asked for afterwards shows the latest state, every time.
    for (int32 I = 0; I < 3; ++I) Frame();
    EXPECT_EQ(Screen->Ticks, 3);
    EXPECT_EQ(PaintedText(), FString(TEXT("3")));
    Frame();
    EXPECT_EQ(Screen->Ticks, 4);
    EXPECT_EQ(PaintedText(), FString(TEXT("4")));
    // The hit-test grid is painted with it: the label is there to be found under the cursor.
    const FHitTestGrid& Grid = FUIViewport::Get().GetHitTestGrid();
    EXPECT_TRUE(Grid.GetEntries().ContainsByPredicate([&](const FHitTestEntry& E) { return E.Widget.Get() == Screen->Label; }));
    // Asking paints; it never ticks.
    EXPECT_EQ(Screen->Ticks, 4);

    // With no window the widgets tick every tenth of a second, given the time since they last did; a look
    // at the screen in between catches them up first, so it never sees a screen older than the frame.
    FUIViewport::Get().SetUnseenTickInterval(0.1f);
    for (int32 I = 0; I < 5; ++I) Frame();
    // Five frames pass without a tick and the sixth brings a single one, not one for each frame
    // skipped.
    EXPECT_EQ(Screen->Ticks, 4);
    Frame();
    EXPECT_EQ(Screen->Ticks, 5);
    EXPECT_EQ(PaintedText(), FString(TEXT("5")));
    Frame();
    EXPECT_EQ(Screen->Ticks, 5);
    // One frame has gone by since the last tick, so the look catches the widgets up and the count
    // goes from 5 to 6. The second look finds no frame still owed and stays at 6.
    EXPECT_EQ(PaintedText(), FString(TEXT("6")));
    EXPECT_EQ(PaintedText(), FString(TEXT("6")));
    FUIViewport::Get().SetUnseenTickInterval(0.f);
    Frame();
    // With the interval at zero each frame ticks again, so this one takes the count from 6 to 7.
    EXPECT_EQ(Screen->Ticks, 7);
}

// A frame that only ticks (nothing is drawn) reaches the widgets a drawn frame reaches, no more and no
// fewer: those in view tick and are built for painting once; those outside the viewport, clipped away by
// a clipping parent or under a hidden one are not.
TEST_F(UILayoutTest, AFrameThatOnlyTicksReachesTheWidgetsADrawnFrameReaches)
{
    struct FCase
    {
        const TCHAR* Name;
        FVector2D Position;
        bool bInClip;
        bool bUnderHidden;
        bool bReached;
    };
    // Positions are relative to the case's parent. 900 lies past the 800-wide viewport, and 70
    // lies past the 50-wide clipping holder, though well inside the viewport, so only the clip can
    // keep that one out.
    const FCase Cases[] = {
        {TEXT("InView"), FVector2D(10, 10), false, false, true},
        {TEXT("OffScreen"), FVector2D(900, 10), false, false, false},
        {TEXT("InsideTheClip"), FVector2D(5, 5), true, false, true},
        {TEXT("ClippedAway"), FVector2D(70, 5), true, false, false},
        {TEXT("UnderHidden"), FVector2D(5, 5), false, true, false},
    };
    for (const bool bDrawn : {false, true})
    {
        // Both modes start from a clean state with new widgets, so the counters begin at zero and
        // the two runs can be held to the same numbers.
        ResetAll();
        SetViewport(800, 600);
        UCanvasPanel* Canvas = MakeCanvasScreen();
        // Makes a 50 x 50 border with a canvas inside. The border carries the clipping or the
        // visibility, and the canvas lets the cases place their widgets by position.
        auto MakeHolder = [&](const TCHAR* Name, FVector2D At) {
            UBorder* Border = Build<UBorder>(Canvas, Name);
            UCanvasPanelSlot* S = Canvas->AddChildToCanvas(Border);
            S->SetPosition(At);
            S->SetSize(FVector2D(50, 50));
            UCanvasPanel* Inner = Build<UCanvasPanel>(Canvas, *(FString(Name) + TEXT("Canvas")));
            Border->SetContent(Inner);
            return std::make_pair(Border, Inner);
        };
        auto [Clip, ClipCanvas] = MakeHolder(TEXT("Clip"), FVector2D(100, 100));
        Clip->SetClipping(EWidgetClipping::ClipToBounds);
        auto [Hidden, HiddenCanvas] = MakeHolder(TEXT("Hidden"), FVector2D(300, 100));
        Hidden->SetVisibility(ESlateVisibility::Hidden);

        TArray<UUITickCounterScreen*> Tickers;
        TArray<UUIBuildCounterLeaf*> Leaves;
        for (const FCase& Case : Cases)
        {
            UCanvasPanel* Parent = Case.bInClip ? ClipCanvas : Case.bUnderHidden ? HiddenCanvas : Canvas;
            UUITickCounterScreen* Ticker = Make<UUITickCounterScreen>();
            UUIBuildCounterLeaf* Leaf = Build<UUIBuildCounterLeaf>(Canvas, Case.Name);
            // The casts give both entries one type; a braced list of two different pointer types
            // could not be deduced in a range-based for.
            for (UWidget* W : {static_cast<UWidget*>(Ticker), static_cast<UWidget*>(Leaf)})
            {
                UCanvasPanelSlot* S = Parent->AddChildToCanvas(W);
                S->SetPosition(Case.Position);
                S->SetSize(FVector2D(20, 20));
            }
            Tickers.Add(Ticker);
            Leaves.Add(Leaf);
        }
        for (int32 I = 0; I < 2; ++I)
        {
            if (bDrawn)
            {
                // The drawn mode calls layout and paint itself, in that order, since painting uses
                // the geometry the layout has just worked out. The other mode uses Frame() and
                // never asks for the draw list, which would get it painted.
                FUIViewport::Get().Layout();
                FUIViewport::Get().Paint(true, 1.f / 60.f);
            }
            else
                Frame();
        }
        for (int32 I = 0; I < int32(std::size(Cases)); ++I)
        {
            SCOPED_TRACE(*FString::Printf(TEXT("%s, %s frames"), Cases[I].Name, bDrawn ? TEXT("drawn") : TEXT("ticking")));
            // Two frames give two ticks but one build, so a reached leaf is not built again while
            // nothing changes. Unreached widgets must stay at zero in both counts.
            EXPECT_EQ(Tickers[I]->Ticks, Cases[I].bReached ? 2 : 0);
            EXPECT_EQ(Leaves[I]->Builds, Cases[I].bReached ? 1 : 0);
        }
    }
}

// A canvas paints its children by z-order, those of one z-order in the order they were added, however few
// of them stand apart; changing a z-order after a paint reorders the next one.
TEST_F(UILayoutTest, CanvasPaintsItsChildrenByZOrderThenByWhenAdded)
{
    SetViewport(800, 600);
    UCanvasPanel* Canvas = MakeCanvasScreen();
    TArray<USpacer*> Children;
    TArray<UCanvasPanelSlot*> Slots;
    for (const TCHAR* Name : {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D")})
    {
        USpacer* Child = Build<USpacer>(Canvas, Name);
        UCanvasPanelSlot* S = Canvas->AddChildToCanvas(Child);
        S->SetSize(FVector2D(10, 10));
        Children.Add(Child);
        Slots.Add(S);
    }
    // Runs a frame and joins the names of the four children in the order of their hit-test
    // entries, which are recorded during painting. The filter leaves out the canvas and whatever
    // else is in the grid.
    auto PaintOrder = [&]() {
        Frame();
        FString Order;
        for (const FHitTestEntry& E : FUIViewport::Get().GetHitTestGrid().GetEntries())
            if (Children.Contains(E.Widget.Get())) Order += E.Widget->GetName();
        return Order;
    };
    struct FCase
    {
        int32 Z[4];
        const TCHAR* Order;
    };
    // The cases run one after another on the same slots, so each also tests a change from the one
    // before. In {2, -1, 2, 0} B comes first and D second, then A and C share 2 and keep the order
    // they were added. The last case repeats the first to show that the earlier sorting leaves no
    // trace once the z-orders are equal again.
    const FCase Cases[] = {
        {{0, 0, 0, 0}, TEXT("ABCD")},
        {{0, 0, 0, -1}, TEXT("DABC")},
        {{1, 0, 0, 0}, TEXT("BCDA")},
        {{2, -1, 2, 0}, TEXT("BDAC")},
        {{0, 0, 0, 0}, TEXT("ABCD")},
    };
    for (const FCase& Case : Cases)
    {
        for (int32 I = 0; I < 4; ++I) Slots[I]->SetZOrder(Case.Z[I]);
        EXPECT_EQ(PaintOrder(), FString(Case.Order));
    }
}

// A row gives its long text what its fixed neighbours leave; a text that may not wrap is shortened there
// with an ellipsis, one that may wraps; a line break always starts a line.
TEST_F(UILayoutTest, TextFitsItsRowShortenedWithAnEllipsisOrWrapped)
{
    UCanvasPanel* Canvas = MakeCanvasScreen();
    UHorizontalBox* Row = Build<UHorizontalBox>(Canvas, TEXT("Row"));
    UCanvasPanelSlot* RowSlot = Canvas->AddChildToCanvas(Row);
    RowSlot->SetAutoSize(false);
    RowSlot->SetSize(FVector2D(100, 100));
    USpacer* Fixed = Build<USpacer>(Canvas, TEXT("Fixed"));
    Fixed->SetSize(FVector2D(40, 10));
    Row->AddChildToHorizontalBox(Fixed);
    UTextBlock* Name = Build<UTextBlock>(Canvas, TEXT("Name"));
    Name->SetFont(FSlateFontInfo(nullptr, 10.f));
    // 30 characters of 5 units: 150 units, in the 60 the spacer leaves.
    Name->SetText(FText::FromString(TEXT("Spaceport (Spaceport) Accepts")));
    Row->AddChildToHorizontalBox(Name);
    Frame();
    EXPECT_DOUBLE_EQ(Name->GetCachedGeometry().GetLocalSize().X, 60.0);
    // Points into the viewport's own list, so it is read here and not used after the next Frame().
    const FSlateDrawElement* Drawn = nullptr;
    for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
        if (E.Type == ESlateDrawElementType::Text) Drawn = &E;
    ASSERT_NE(Drawn, nullptr);
    // Eleven characters and the ellipsis: 60 units.
    EXPECT_EQ(Drawn->Text, FString(TEXT("Spaceport (\u2026")));
    EXPECT_LE(Drawn->GetSize().X, 60.0);

    Name->SetAutoWrapText(true);
    // Each part fits the 60 units by itself, 9 characters in 45 and 11 in 55, so the explicit
    // break is the only reason for a second line between them, and neither part needs an ellipsis.
    Name->SetText(FText::FromString(TEXT("Spaceport\n(Spaceport)")));
    Frame();
    Frame();
    TArray<FString> Lines;
    for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
        if (E.Type == ESlateDrawElementType::Text) Lines.Add(E.Text);
    EXPECT_EQ(Lines, (TArray<FString>{TEXT("Spaceport"), TEXT("(Spaceport)")}));
}

