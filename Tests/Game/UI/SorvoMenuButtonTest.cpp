/*
 * Builds button and card widgets in an empty test level and checks their labels, sizes, colours
 * and callbacks. The fixture opens the level first because the widgets are created with its player
 * controller as owner, and the card fixture adds one card whose callbacks feed two counters. Most
 * tests call the widget's handlers or layout functions directly, while the focus test goes through
 * the shared FWidgetInput, which is reset around each test so that focus can't leak into the next.
 * Layout tests follow a fixed order: set the style, run a prepass, then read the desired size.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/UI/SorvoCompactButtonStyle.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/Screens/WorkshopUpgradeTileWidget.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Support/PlayTest.h"

namespace {
class SorvoMenuButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FWidgetInput::Get().Reset();
        Play.OpenBuiltLevel([](UWorld&) {});
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // controller without checking it again.
        ASSERT_NE(Play.PlayerController(), nullptr);
    }
    // TearDown runs before the fixture's members are destroyed, so the input state is dropped
    // while Play still exists.
    void TearDown() override { FWidgetInput::Get().Reset(); }

    FPlayTest Play;
};

FString MenuButtonLabel(const USorvoMenuButton* Button)
{
    return Button->LabelTextBlock ? Button->LabelTextBlock->GetText().ToString() : FString(TEXT("<none>"));
}

TEST_F(SorvoMenuButtonTest, LabelAndFontSetBeforeInitialisationAreApplied)
{
    // NewObject, unlike CreateWidget, leaves the button uninitialised, so the text and size set
    // next have to be remembered until Initialize is called.
    USorvoMenuButton* Early = NewObject<USorvoMenuButton>(Play.PlayerController());
    Early->SetLabel(FText::FromString(TEXT("Continue")));
    Early->SetFontSize(22.f);
    ASSERT_TRUE(Early->Initialize());
    ASSERT_NE(Early->LabelTextBlock, nullptr);
    EXPECT_EQ(MenuButtonLabel(Early), FString(TEXT("Continue")));
    EXPECT_FLOAT_EQ(Early->LabelTextBlock->GetFont().Size, 22.f);
    EXPECT_EQ(Early->GetWidgetFromName(FName("LabelOverlay")), Early->GetRootWidget());
    EXPECT_EQ(Early->GetWidgetFromName(FName("IconRow")), Early->IconRow);

    USorvoMenuButton* Plain = CreateWidget<USorvoMenuButton>(Play.PlayerController());
    EXPECT_EQ(MenuButtonLabel(Plain), FString());
    // 18 is the size when nobody sets one. The stop style below takes it down to 13 and must leave
    // the label text alone.
    EXPECT_FLOAT_EQ(Plain->LabelTextBlock->GetFont().Size, 18.f);
    Plain->SetLabel(FText::FromString(TEXT("Quit")));
    Plain->SetStopStyle();
    EXPECT_EQ(MenuButtonLabel(Plain), FString(TEXT("Quit")));
    EXPECT_FLOAT_EQ(Plain->LabelTextBlock->GetFont().Size, 13.f);
}

TEST_F(SorvoMenuButtonTest, ChoiceStyleDropsTheMinimumWidth)
{
    USorvoMenuButton* Common = CreateWidget<USorvoMenuButton>(Play.PlayerController());
    // A two-letter label is much narrower than 280, so the width measured here comes from the
    // button's minimum and not from its text.
    Common->SetLabel(FText::FromString(TEXT("Go")));
    Common->ForceLayoutPrepass();
    EXPECT_GE(Common->GetDesiredSize().X, 280.0);
    EXPECT_GE(Common->GetDesiredSize().Y, 56.0);

    USorvoMenuButton* Choice = CreateWidget<USorvoMenuButton>(Play.PlayerController());
    Choice->SetLabel(FText::FromString(TEXT("Go")));
    Choice->SetChoiceStyle();
    EXPECT_EQ(Choice->Style, USorvoCompactButtonStyle::StaticClass());
    Choice->ForceLayoutPrepass();
    // The same "Go" now measures under 120, which can only hold if the 280 minimum is gone. The
    // height is exactly 30 instead of at least 56.
    EXPECT_LT(Choice->GetDesiredSize().X, 120.0);
    EXPECT_DOUBLE_EQ(Choice->GetDesiredSize().Y, 30.0);
}

TEST_F(SorvoMenuButtonTest, ALabelWiderThanItsButtonShrinksToFitAndTheButtonStillAsksForItsWidth)
{
    USorvoMenuButton* Choice = CreateWidget<USorvoMenuButton>(Play.PlayerController());
    Choice->SetLabel(FText::FromString(TEXT("Bottom Right")));
    Choice->SetChoiceStyle();
    Choice->ForceLayoutPrepass();
    // The width asked for at full font size, taken before any arranging; the later room sizes and
    // checks are all derived from it.
    const double Wanted = Choice->GetDesiredSize().X;

    // Room enough: the label keeps its size.
    Choice->ArrangeWidget(FGeometry::MakeRoot(FVector2D(Wanted + 10.0, 30.0), 1.f));
    EXPECT_FLOAT_EQ(Choice->LabelTextBlock->GetFont().Size, 12.f);

    // Half the room: a smaller label that fits, while the button still asks for the full label's width.
    Choice->ArrangeWidget(FGeometry::MakeRoot(FVector2D(Wanted * 0.6, 30.0), 1.f));
    // The size must drop below the style's 12 but not under 6.
    const float Shrunk = Choice->LabelTextBlock->GetFont().Size;
    EXPECT_LT(Shrunk, 12.f);
    EXPECT_GE(Shrunk, 6.f);
    Choice->ForceLayoutPrepass();
    // The desired width must not follow the shrunk font. If it did, a parent that sizes the button
    // by its wish would keep it narrow, and the label could not grow back.
    EXPECT_NEAR(Choice->GetDesiredSize().X, Wanted, 1.0);
    Choice->ForceLayoutPrepass();
    Choice->LabelTextBlock->ForceLayoutPrepass();
    // The text block is measured by itself, since the button still reports the full width. With
    // Wanted at 100 the room is 60, and 20 of padding leaves 40 for the text, plus 1 of tolerance.
    EXPECT_LE(Choice->LabelTextBlock->GetDesiredSize().X, Wanted * 0.6 - 20.0 + 1.0) << "inside the padding (to a pixel)";

    // Room again: back to its size.
    Choice->ArrangeWidget(FGeometry::MakeRoot(FVector2D(Wanted + 10.0, 30.0), 1.f));
    EXPECT_FLOAT_EQ(Choice->LabelTextBlock->GetFont().Size, 12.f);
}

TEST_F(SorvoMenuButtonTest, IconRowSpacesItsIconsAfterTheLabel)
{
    USorvoMenuButton* Button = NewObject<USorvoMenuButton>(Play.PlayerController());
    // Null icons still count: three empty entries must give three children, so the spacing can be
    // tested without loading a texture.
    Button->PendingIcons = {nullptr, nullptr, nullptr};
    Button->IconSize = 24.f;
    Button->Initialize();
    ASSERT_EQ(Button->IconRow->GetChildrenCount(), 3);
    auto LeftPad = [&](int32 I) {
        return Cast<UHorizontalBoxSlot>(Button->IconRow->GetChildAt(I)->Slot)->GetPadding().Left;
    };
    // The first icon stands 8 off the label, while a later one is only 3 from its neighbour.
    EXPECT_FLOAT_EQ(LeftPad(0), 8.f);
    EXPECT_FLOAT_EQ(LeftPad(2), 3.f);
    Button->PendingIcons.Empty();
    // Rebuilding replaces the row's old children instead of adding to them, so an empty list
    // leaves none.
    Button->BuildIconRow();
    EXPECT_EQ(Button->IconRow->GetChildrenCount(), 0);
}

TEST_F(SorvoMenuButtonTest, CreateMenuButtonAddsAFilledRowWithSpaceBelow)
{
    UUserWidget* Owner = CreateWidget<UUserWidget>(Play.PlayerController());
    UVerticalBox* Column = Owner->WidgetTree->ConstructWidget<UVerticalBox>();
    // Without a box to put it in, no button is returned.
    EXPECT_EQ(SorvoUI::CreateMenuButton(Owner, nullptr, FText::FromString(TEXT("Play"))), nullptr);
    USorvoMenuButton* Button = SorvoUI::CreateMenuButton(Owner, Column, FText::FromString(TEXT("Play")));
    ASSERT_NE(Button, nullptr);
    EXPECT_EQ(MenuButtonLabel(Button), FString(TEXT("Play")));
    const UVerticalBoxSlot* ButtonSlot = Cast<UVerticalBoxSlot>(Button->Slot);
    ASSERT_NE(ButtonSlot, nullptr);
    EXPECT_FLOAT_EQ(ButtonSlot->GetPadding().Bottom, 16.f);
    EXPECT_EQ(ButtonSlot->GetHorizontalAlignment(), HAlign_Fill);
}

class SorvoSelectableCardTest : public SorvoMenuButtonTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, as it opens the level that provides the card's owner.
        SorvoMenuButtonTest::SetUp();
        Card = CreateWidget<USorvoSelectableCard>(Play.PlayerController());
        ASSERT_NE(Card, nullptr);
        ASSERT_NE(Card->Frame, nullptr);
        Card->OnCardClicked = [this](USorvoSelectableCard*) { ++Clicks; };
        Card->OnCardActivated = [this](USorvoSelectableCard*) { ++Activations; };
    }
    // The frame's tint is how these tests see the card's state: white at 0.08 when idle, white at
    // 0.45 under hover or focus, and the accent colour when selected.
    FLinearColor FrameColor() const { return Card->Frame->Background.TintColor.SpecifiedColor; }

    USorvoSelectableCard* Card = nullptr;
    int32 Clicks = 0;
    int32 Activations = 0;
};

TEST_F(SorvoSelectableCardTest, FrameShowsSelectionOverHoverAndFocus)
{
    EXPECT_EQ(FrameColor(), FLinearColor(1.f, 1.f, 1.f, 0.08f));
    EXPECT_EQ(Card->Fill->Background.TintColor.SpecifiedColor, Card->FillColor);
    EXPECT_EQ(Card->Fill->GetParent(), Card->Frame);
    Card->HandleMouseEnter(FGeometry(), FPointerEvent());
    EXPECT_EQ(FrameColor(), FLinearColor(1.f, 1.f, 1.f, 0.45f));
    // The pointer is still over the card here, so the accent has to win over the hover tint.
    Card->SetSelected(true);
    EXPECT_EQ(FrameColor(), Card->AccentColor);
    // Hover ends before the selection does, so that the last check sees the idle tint and not the
    // hover one.
    Card->HandleMouseLeave(FPointerEvent());
    Card->SetSelected(false);
    EXPECT_EQ(FrameColor(), FLinearColor(1.f, 1.f, 1.f, 0.08f));
}

TEST_F(SorvoSelectableCardTest, GamepadFocusHighlightsAndAsksForSelectionOnce)
{
    FWidgetInput::Get().SetFocus(Card, EFocusCause::Navigation);
    EXPECT_TRUE(Card->bFocused);
    EXPECT_EQ(FrameColor(), FLinearColor(1.f, 1.f, 1.f, 0.45f));
    EXPECT_EQ(Clicks, 1);
    // Focus is taken away so that the next SetFocus reaches the card as a new focus, this time
    // with another cause.
    FWidgetInput::Get().ClearFocus();
    EXPECT_FALSE(Card->bFocused);
    // Focus by other means does not select.
    FWidgetInput::Get().SetFocus(Card, EFocusCause::SetDirectly);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(SorvoSelectableCardTest, HeldEnterSelectsAndActivatesOnce)
{
    Card->HandleKeyDown(FGeometry(), FKeyEvent(EKeys::Enter));
    // The last argument marks the event as a repeat of a held key; repeats must add neither a
    // click nor an activation.
    Card->HandleKeyDown(FGeometry(), FKeyEvent(EKeys::Enter, FModifierKeysState(), true));
    Card->HandleKeyDown(FGeometry(), FKeyEvent(EKeys::Enter, FModifierKeysState(), true));
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Activations, 1);
    // A key the card has no use for is reported as unhandled.
    EXPECT_FALSE(Card->HandleKeyDown(FGeometry(), FKeyEvent(EKeys::A)).IsEventHandled());
}

TEST_F(SorvoSelectableCardTest, LeftClickSelectsAndActivatesOnlyWhenAsked)
{
    const FPointerEvent Left(FVector2D(0, 0), FVector2D(0, 0), TSet<FKey>(), EKeys::LeftMouseButton, 0.f,
                             FModifierKeysState());
    const FPointerEvent Right(FVector2D(0, 0), FVector2D(0, 0), TSet<FKey>(), EKeys::RightMouseButton, 0.f,
                              FModifierKeysState());
    EXPECT_TRUE(Card->HandleMouseButtonDown(FGeometry(), Left).IsEventHandled());
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Activations, 0);
    Card->bActivateOnClick = true;
    Card->HandleMouseButtonDown(FGeometry(), Left);
    // The counters run on through the whole test: the first click gave 1 and 0, this one gives 2
    // and 1 because bActivateOnClick is now set.
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(Activations, 1);
    Card->HandleMouseButtonDown(FGeometry(), Right);
    EXPECT_EQ(Clicks, 2);
    Card->HandleMouseButtonDoubleClick(FGeometry(), Left);
    EXPECT_EQ(Activations, 2);
}
TEST_F(SorvoSelectableCardTest, SettersColourTheCardAndPlaceItsBody)
{
    Card->SetFillColour(FLinearColor(0.2f, 0.1f, 0.1f, 1.f));
    EXPECT_EQ(Card->Fill->Background.TintColor.SpecifiedColor, FLinearColor(0.2f, 0.1f, 0.1f, 1.f));
    Card->SetAccentColor(FLinearColor(0.1f, 0.9f, 0.2f, 1.f));
    // A new accent doesn't touch the frame of an unselected card; it shows once the card is
    // selected.
    EXPECT_EQ(FrameColor(), FLinearColor(1.f, 1.f, 1.f, 0.08f));
    Card->SetSelected(true);
    EXPECT_EQ(FrameColor(), FLinearColor(0.1f, 0.9f, 0.2f, 1.f));

    UCommonTextBlock* Body = Card->WidgetTree->ConstructWidget<UCommonTextBlock>();
    Card->SetBody(Body);
    EXPECT_EQ(Card->Fill->GetContent(), Body);
    // A card not yet built builds its borders first.
    USorvoSelectableCard* Fresh = NewObject<USorvoSelectableCard>(Play.PlayerController());
    UCommonTextBlock* Other = NewObject<UCommonTextBlock>(Fresh);
    Fresh->SetBody(Other);
    ASSERT_NE(Fresh->Fill, nullptr);
    EXPECT_EQ(Fresh->Fill->GetContent(), Other);
}

TEST_F(SorvoSelectableCardTest, UnclickableCardsLetTheirChildrenTakeThePointerAndComeBack)
{
    Card->SetClickable(false);
    // SelfHitTestInvisible takes only the card itself out of hit testing, so buttons inside it
    // still get the pointer. HitTestInvisible would shut them out too.
    EXPECT_EQ(Card->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    Card->SetClickable(true);
    EXPECT_EQ(Card->GetVisibility(), ESlateVisibility::Visible);
}

TEST_F(SorvoSelectableCardTest, ANewUpgradeTileHoldsNothing)
{
    const UWorkshopUpgradeTileWidget* Tile = NewObject<UWorkshopUpgradeTileWidget>(Play.PlayerController());
    // The casts to void pointers let members of different widget types share one list.
    for (const void* Member : {(const void*)Tile->IconSwatch, (const void*)Tile->IconImage, (const void*)Tile->NameText,
                               (const void*)Tile->DescriptionText, (const void*)Tile->StatText,
                               (const void*)Tile->StatusText, (const void*)Tile->BuyButton,
                               (const void*)Tile->SellButton, (const void*)Tile->RootBorder})
        EXPECT_EQ(Member, nullptr);
    EXPECT_FALSE(Tile->OnChanged.IsBound());
    EXPECT_FALSE(Tile->Vehicle.IsValid());
    EXPECT_FALSE(Tile->Workshop.IsValid());
    EXPECT_EQ(Tile->Category, EUpgradeCategory::Engine);
    // The list above proves the members exist in C++; this one proves that they are also
    // registered as reflected properties under exactly these names.
    for (const TCHAR* Name : {TEXT("IconSwatch"), TEXT("IconImage"), TEXT("NameText"), TEXT("DescriptionText"),
                              TEXT("StatText"), TEXT("StatusText"), TEXT("BuyButton"), TEXT("SellButton"),
                              TEXT("RootBorder")})
        EXPECT_NE(UWorkshopUpgradeTileWidget::StaticClass()->FindPropertyByName(FName(Name)), nullptr) << Name;
}
} // namespace
