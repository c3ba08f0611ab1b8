/*
 * Drives widgets through the fixture's viewport and input and checks the values, notifications and
 * geometry that come out. Show puts a new screen in the viewport and keeps it in Screen, whose
 * widget tree Spacer then builds from; a test that moves on to another widget takes the old screen
 * out first. Frame runs after the widgets change and before clicks or geometry checks. Rich text
 * parsing, progress bar fill and the radial slider's angles are checked by direct calls, with no
 * screen.
 */
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CheckBox.h"
#include "Engine/UI/ComboBoxString.h"
#include "Engine/UI/CommonButtonBase.h"
#include "Engine/UI/CommonButtonStyle.h"
#include "Engine/UI/GridPanel.h"
#include "Engine/UI/GridSlot.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/RadialSlider.h"
#include "Engine/UI/RichTextBlock.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Spacer.h"
#include "Engine/UI/UniformGridPanel.h"
#include "Engine/UI/UniformGridSlot.h"
#include "Engine/UI/WrapBox.h"
#include "UITestHelpers.h"

namespace
{
// Adds nothing to UUserWidget; it gives Make a registered class of its own to create.
class UUIWidgetsTestScreen : public UUserWidget
{
    KP_CLASS(UUIWidgetsTestScreen, UUserWidget)
};
} // namespace

KP_IMPLEMENT_CLASS(UUIWidgetsTestScreen)

class UIWidgetsTest : public FUITest
{
protected:
    // A screen filling the viewport with Root as its root.
    template <typename T>
    T* Show()
    {
        // This overwrites Screen without taking an earlier screen out of the viewport, so the
        // caller must remove that one while Screen still points to it.
        Screen = Make<UUIWidgetsTestScreen>();
        T* Root = Screen->WidgetTree->ConstructWidget<T>();
        Screen->WidgetTree->RootWidget = Root;
        Screen->AddToViewport();
        return Root;
    }
    USpacer* Spacer(double W, double H)
    {
        // Show must have run first: Screen is null until then, and its widget tree makes the
        // spacer.
        USpacer* S = Screen->WidgetTree->ConstructWidget<USpacer>();
        S->SetSize(FVector2D(W, H));
        return S;
    }
    // A wrap box 100 wide, 10 across and 5 down between children, holding five children of 40 by 20.
    UWrapBox* ShowWrapBoxOfFive(TArray<USpacer*>& Items)
    {
        UWrapBox* Wrap = Show<UWrapBox>();
        Wrap->SetInnerSlotPadding(FVector2D(10, 5));
        // The width of 100 decides where the lines break, so the positions the tests expect depend
        // on it.
        Screen->SetDesiredSizeInViewport(FVector2D(100, 200));
        for (int32 I = 0; I < 5; ++I)
        {
            Items.Add(Spacer(40, 20));
            Wrap->AddChildToWrapBox(Items.Last());
        }
        return Wrap;
    }
    UUIWidgetsTestScreen* Screen = nullptr;
};

TEST_F(UIWidgetsTest, RichTextSplitsStyleRunsAndKeepsStrayBrackets)
{
    struct FCase
    {
        const char* Source;
        TArray<TPair<FString, FName>> Runs;
    };
    // A style name in brackets opens a run and </> ends it. An unclosed run keeps its style to the
    // end of the text. A lone < and an empty <> are no tags and stay as text, while a </> with no
    // run open is dropped.
    const FCase Cases[] = {
        {"<Bold>Heavy</> load", {{TEXT("Heavy"), FName(TEXT("Bold"))}, {TEXT(" load"), NAME_None}}},
        {"a < b", {{TEXT("a < b"), NAME_None}}},
        {"<Red>unclosed", {{TEXT("unclosed"), FName(TEXT("Red"))}}},
        {"x<>y</>", {{TEXT("x<>y"), NAME_None}}},
    };
    for (const FCase& C : Cases)
    {
        const TArray<FRichTextRun> Runs = URichTextBlock::ParseRuns(FString(C.Source));
        // Stops here on a mismatch, because the loop below indexes both arrays with the same I.
        ASSERT_EQ(Runs.Num(), C.Runs.Num()) << C.Source;
        for (int32 I = 0; I < Runs.Num(); ++I)
        {
            EXPECT_EQ(Runs[I].Text, C.Runs[I].Key) << C.Source;
            EXPECT_EQ(Runs[I].StyleName, C.Runs[I].Value) << C.Source;
        }
    }
}

TEST_F(UIWidgetsTest, SliderStepsByKeyClampsAndOnlyUserChangesNotify)
{
    USlider* Slider = Show<USlider>();
    Slider->SetMinValue(0.f);
    Slider->SetMaxValue(10.f);
    Slider->SetStepSize(4.f);
    TArray<float> Heard;
    // Bound before SetValue, so that a notification caused by code would land in Heard and fail
    // the check for empty.
    Slider->OnValueChanged.AddLambda([&](float V) { Heard.Add(V); });
    Slider->SetValue(12.f);
    EXPECT_FLOAT_EQ(Slider->GetValue(), 10.f);
    EXPECT_TRUE(Heard.IsEmpty());
    Frame();
    Slider->SetKeyboardFocus();
    FWidgetInput::Get().PressKey(EKeys::Left);
    FWidgetInput::Get().PressKey(EKeys::Left);
    FWidgetInput::Get().PressKey(EKeys::Left);
    FWidgetInput::Get().PressKey(EKeys::Left);
    // From 10, steps of 4 give 6 and 2; the third press would give -2 and is held at 0. The fourth
    // changes nothing, so it adds no entry.
    EXPECT_EQ(Heard, (TArray<float>{6.f, 2.f, 0.f}));

    // These conversions work without a screen or a layout. The angle 10 comes before the start of
    // the travel and reads as 0, not as the far end; 300 already reads as 1.
    URadialSlider* Radial = NewObject<URadialSlider>();
    EXPECT_FLOAT_EQ(Radial->GetAngleForValue(0.5f), 180.f);
    EXPECT_FLOAT_EQ(Radial->GetValueForAngle(10.f), 0.f);
    EXPECT_FLOAT_EQ(Radial->GetValueForAngle(300.f), 1.f);
}

TEST_F(UIWidgetsTest, SliderPointerMapsAlongTheThumbsOwnAxis)
{
    // A thumb taller than wide: on a vertical slider its height sets the travel.
    UCanvasPanel* Canvas = Show<UCanvasPanel>();
    struct FCase
    {
        EOrientation Orientation;
        FVector2D Size, Thumb, Click;
        float Expect;
    };
    // A thumb 40 long on a slider 200 long leaves 160 of travel, its centre running from 20 to
    // 180. Vertical values grow upwards: a click at y 100 gives (180 - 100) / 160 = 0.5. Measured
    // with the thumb's other side, 16, the travel would run from 8 to 192 and a click at y 20
    // would give about 0.93 instead of 1.
    const FCase Cases[] = {
        {Orient_Vertical, FVector2D(40, 200), FVector2D(16, 40), FVector2D(20, 20), 1.f},
        {Orient_Vertical, FVector2D(40, 200), FVector2D(16, 40), FVector2D(20, 180), 0.f},
        {Orient_Vertical, FVector2D(40, 200), FVector2D(16, 40), FVector2D(20, 100), 0.5f},
        {Orient_Horizontal, FVector2D(200, 40), FVector2D(40, 16), FVector2D(180, 20), 1.f},
        {Orient_Horizontal, FVector2D(200, 40), FVector2D(40, 16), FVector2D(20, 20), 0.f},
    };
    for (const FCase& C : Cases)
    {
        // Leaves only this case's slider on the canvas, so that the click cannot land on an
        // earlier one.
        Canvas->ClearChildren();
        USlider* Slider = Screen->WidgetTree->ConstructWidget<USlider>();
        Slider->SetOrientation(C.Orientation);
        Slider->WidgetStyle.NormalThumbImage.ImageSize = C.Thumb;
        Canvas->AddChildToCanvas(Slider)->SetSize(C.Size);
        Frame();
        FWidgetInput::Get().Click(C.Click);
        EXPECT_NEAR(Slider->GetValue(), C.Expect, 1e-4f) << int32(C.Orientation) << " at " << C.Click.Y;
    }
}

TEST_F(UIWidgetsTest, ProgressBarFillFollowsFillTypeAndClampsPercent)
{
    UProgressBar* Bar = NewObject<UProgressBar>();
    struct FCase
    {
        EProgressBarFillType::Type Type;
        float Percent;
        FVector2D Offset, Size;
    };
    // The bar is 200 by 10. A quarter filled from the right is 50 wide and starts at 200 - 50 =
    // 150; half filled from the centre is 100 wide and starts at (200 - 100) / 2 = 50. Filling
    // upwards moves the offset, since y grows downwards. Percentages of 1.7 and -1 count as 1 and
    // 0.
    const FCase Cases[] = {
        {EProgressBarFillType::LeftToRight, 0.25f, FVector2D(0, 0), FVector2D(50, 10)},
        {EProgressBarFillType::RightToLeft, 0.25f, FVector2D(150, 0), FVector2D(50, 10)},
        {EProgressBarFillType::FillFromCenterHorizontal, 0.5f, FVector2D(50, 0), FVector2D(100, 10)},
        {EProgressBarFillType::BottomToTop, 0.5f, FVector2D(0, 5), FVector2D(200, 5)},
        {EProgressBarFillType::LeftToRight, 1.7f, FVector2D(0, 0), FVector2D(200, 10)},
        {EProgressBarFillType::LeftToRight, -1.f, FVector2D(0, 0), FVector2D(0, 10)},
    };
    for (const FCase& C : Cases)
    {
        Bar->SetBarFillType(C.Type);
        Bar->SetPercent(C.Percent);
        FVector2D Offset, Size;
        Bar->GetFillRect(FVector2D(200, 10), Offset, Size);
        EXPECT_EQ(Offset, C.Offset) << int32(C.Type) << " " << C.Percent;
        EXPECT_EQ(Size, C.Size) << int32(C.Type) << " " << C.Percent;
    }
}

TEST_F(UIWidgetsTest, CheckBoxComboAndSelectableButtonRespondToClicks)
{
    UCheckBox* Check = Show<UCheckBox>();
    TArray<bool> States;
    Check->OnCheckStateChanged.AddLambda([&](bool b) { States.Add(b); });
    Frame();
    FWidgetInput::Get().Click(FVector2D(5, 5));
    FWidgetInput::Get().Click(FVector2D(5, 5));
    // Each click flips the box and notifies once with the new state.
    EXPECT_EQ(States, (TArray<bool>{true, false}));

    Screen->RemoveFromParent();
    UComboBoxString* Combo = Show<UComboBoxString>();
    for (const TCHAR* O : {TEXT("Glass"), TEXT("Paper"), TEXT("Metal")}) Combo->AddOption(O);
    // The box ends at y 20, where the rows of the open list begin; 2.5 row heights further down is
    // the middle of the third row, "Metal".
    Screen->SetDesiredSizeInViewport(FVector2D(100, 20));
    TArray<TPair<FString, ESelectInfo::Type>> Picks;
    Combo->OnSelectionChanged.AddLambda([&](FString S, ESelectInfo::Type How) { Picks.Add({S, How}); });
    // Unlike the slider, the combo box also notifies for a change made by code, marked Direct.
    // "Nope" is not among the options and adds no pick, which leaves two in all.
    Combo->SetSelectedOption(TEXT("Paper"));
    Combo->SetSelectedOption(TEXT("Nope"));
    Frame();
    FWidgetInput::Get().Click(FVector2D(10, 10));
    EXPECT_TRUE(Combo->IsOpen());
    // The third row of the open list lies below the box.
    FWidgetInput::Get().Click(FVector2D(10, 20 + Combo->GetRowHeight() * 2.5));
    EXPECT_FALSE(Combo->IsOpen());
    ASSERT_EQ(Picks.Num(), 2);
    EXPECT_EQ(Picks[0].Value, ESelectInfo::Direct);
    EXPECT_EQ(Picks[1].Key, FString(TEXT("Metal")));
    EXPECT_EQ(Picks[1].Value, ESelectInfo::OnMouseClick);

    Screen->RemoveFromParent();
    // The button is a user widget itself and goes into the viewport without Show; Screen still
    // points to the screen just removed.
    UCommonButtonBase* Button = Make<UCommonButtonBase>();
    Button->SetIsSelectable(true);
    Button->SetStyle(UCommonButtonStyle::StaticClass());
    int32 Clicks = 0;
    Button->OnClicked().AddLambda([&] { ++Clicks; });
    Button->AddToViewport();
    Frame();
    FWidgetInput::Get().Click(FVector2D(50, 50));
    EXPECT_TRUE(Button->GetSelected());
    // The pointer still rests on the button after the click, hence the hovered brush of the
    // selected state.
    EXPECT_EQ(Button->GetCurrentBrush(), &Button->GetStyle()->SelectedHovered);
    // Selected and not toggleable: a second click does nothing.
    FWidgetInput::Get().Click(FVector2D(50, 50));
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(Button->GetSelected());
}

TEST_F(UIWidgetsTest, GridsAndWrapBoxPlaceChildrenInCellsAndLines)
{
    UGridPanel* Grid = Show<UGridPanel>();
    Screen->SetDesiredSizeInViewport(FVector2D(300, 100));
    // The row is given before the column.
    UGridSlot* A = Grid->AddChildToGrid(Spacer(50, 20), 0, 0);
    UGridSlot* B = Grid->AddChildToGrid(Spacer(30, 40), 1, 1);
    UGridSlot* Wide = Grid->AddChildToGrid(Spacer(10, 10), 2, 0);
    Wide->SetColumnSpan(2);
    Grid->SetColumnFill(1, 1.f);
    Frame();
    // Column 0 is automatic (50); column 1 fills the other 250.
    EXPECT_EQ(B->Content->GetCachedGeometry().GetAbsolutePosition(), FVector2D(50, 20));
    EXPECT_EQ(B->Content->GetCachedGeometry().GetLocalSize(), FVector2D(250, 40));
    // Spanning both columns gives 50 + 250, although the spacer asks for only 10.
    EXPECT_EQ(Wide->Content->GetCachedGeometry().GetLocalSize().X, 300);
    EXPECT_EQ(A->Content->GetCachedGeometry().GetLocalSize(), FVector2D(50, 20));

    Screen->RemoveFromParent();
    UUniformGridPanel* Uniform = Show<UUniformGridPanel>();
    Uniform->SetMinDesiredSlotWidth(40.f);
    Uniform->AddChildToUniformGrid(Spacer(10, 10), 0, 0);
    Uniform->AddChildToUniformGrid(Spacer(20, 30), 1, 2);
    Frame();
    // The highest indices, row 1 and column 2, make a grid of two rows and three columns, empty
    // cells included. Cells share one size: the minimum width of 40 beats the widest child's 20,
    // and the tallest child sets 30.
    EXPECT_EQ(Uniform->GetDesiredSize(), FVector2D(3 * 40, 2 * 30));

    Screen->RemoveFromParent();
    TArray<USpacer*> Items;
    UWrapBox* Wrap = ShowWrapBoxOfFive(Items);
    Frame();
    // Two of 40 with 10 between fit in 100; the third wraps.
    EXPECT_EQ(Items[1]->GetCachedGeometry().GetAbsolutePosition(), FVector2D(50, 0));
    EXPECT_EQ(Items[2]->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 25));
    EXPECT_EQ(Items[4]->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 50));
    // The width is that of the widest line, 40 + 10 + 40, not the 100 on offer. Three lines of 20
    // with two gaps of 5 make 70.
    EXPECT_EQ(Wrap->GetDesiredSize(), FVector2D(90, 70));
}

TEST_F(UIWidgetsTest, WrapBoxRelaidOutFlowsOnlyTheChildrenShownNow)
{
    // The lines are worked out afresh each layout: a child collapsed since the last one leaves no gap,
    // no line of its own and no height behind.
    TArray<USpacer*> Items;
    UWrapBox* Wrap = ShowWrapBoxOfFive(Items);
    Frame();
    // The first layout must have made three lines, or the checks below would not show that old
    // lines are dropped.
    ASSERT_EQ(Wrap->GetDesiredSize(), FVector2D(90, 70));

    Items[0]->SetVisibility(ESlateVisibility::Collapsed);
    Frame();
    // Items 1 and 2 now share the first line and items 3 and 4 the second, so the height falls to
    // 20 + 5 + 20 = 45.
    EXPECT_EQ(Items[1]->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 0));
    EXPECT_EQ(Items[3]->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 25));
    EXPECT_EQ(Items[4]->GetCachedGeometry().GetAbsolutePosition(), FVector2D(50, 25));
    EXPECT_EQ(Wrap->GetDesiredSize(), FVector2D(90, 45));

    for (USpacer* Item : Items) Item->SetVisibility(ESlateVisibility::Collapsed);
    // Leaves one visible child with collapsed ones on both sides; neither side may add padding, so
    // the box wants exactly the child's 40 by 20.
    Items[2]->SetVisibility(ESlateVisibility::Visible);
    Frame();
    EXPECT_EQ(Items[2]->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 0));
    EXPECT_EQ(Wrap->GetDesiredSize(), FVector2D(40, 20));
}
