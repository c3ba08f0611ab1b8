// The "HOW TO PLAY" screen: its cards, scrolling by keys, when it closes, and whose game it pauses.
#include <gtest/gtest.h>

#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/Image.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/HelpMenuWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

namespace {
// Runs every test against a UI subsystem in an empty built level, with the platform clock held at
// a value that changes only in Wait. Open pushes the help screen and steps one frame to lay it
// out; Key and ClickAt then feed the shared input object, and the tests step the game again where
// a result needs a frame to show. The clock, the viewport state and the input object are
// process-wide, so SetUp and TearDown reset what the tests touch, or one test would leak into the
// next.
class HelpMenuWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FWidgetInput::Get().Reset();
        // The clock is fixed before the level opens, so the game starts up at 500 seconds and not
        // at real time.
        FPlatformTime::SetTestOverride(Now);
        Play.OpenBuiltLevel([](UWorld&) {});
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use UI without
        // checking it again.
        ASSERT_NE(UI, nullptr);
        UI->EnsureRootWidget(Play.PlayerController());
    }
    void TearDown() override
    {
        // Play is a plain member and is destroyed with the fixture, after TearDown: the game is
        // still alive while these globals are reset.
        FPlatformTime::ClearTestOverride();
        FViewportState::Reset();
        FWidgetInput::Get().Reset();
    }

    // Returns null if the push gives no help screen, so callers assert on the result before using
    // it.
    UHelpMenuWidget* Open()
    {
        UHelpMenuWidget* Opened = Cast<UHelpMenuWidget>(UI->PushScreen(UHelpMenuWidget::StaticClass()));
        Play.Step(1); // lays the cards out, so the scroll box knows its length
        return Opened;
    }
    // Moves the clock first and steps second, so the frame already sees the new time. Waits add
    // up: two calls of 0.2 after Open put the clock at 500.4.
    void Wait(double Seconds)
    {
        Now += Seconds;
        FPlatformTime::SetTestOverride(Now);
        Play.Step(1);
    }
    // Sends a key-down with no key-up and no frame. bRepeat marks the event as the repeat of a
    // held key. Tests that look at the screen stack step the game afterwards; the scroll tests
    // read the offset straight away.
    static void Key(const FKey& K, bool bRepeat = false)
    {
        FWidgetInput::Get().ProcessKeyDown(FKeyEvent(K, FModifierKeysState(), bRepeat));
    }
    static void ClickAt(const FVector2D& Where) { FWidgetInput::Get().Click(Where); }

    double Now = 500.0;
    FPlayTest Play;
    // Belongs to the game instance inside Play; the fixture only borrows it.
    USorvoUISubsystem* UI = nullptr;
};

// Compares the widget's fields with lookups by name, so a field and the widget of that name must
// be one and the same object.
TEST_F(HelpMenuWidgetTest, SevenCardsUnderTheHeadingAndOnlyTheFifthHasNoKeys)
{
    UHelpMenuWidget* Help = Open();
    ASSERT_NE(Help, nullptr);
    EXPECT_EQ(Help->GetRootWidget(), Help->GetWidgetFromName(FName("RootCanvas")));
    EXPECT_EQ(Help->Scroll, Help->GetWidgetFromName(FName("Scroll")));
    EXPECT_EQ(Help->Panel, Help->GetWidgetFromName(FName("Panel")));
    ASSERT_NE(Help->CloseButton, nullptr);
    EXPECT_EQ(Help->CloseButton->LabelTextBlock->GetText().ToString(), FString("Got it - let's go!"));

    // The heading is the first text of the column, in the screen's own text namespace.
    const UVerticalBox* Column = Cast<UVerticalBox>(Help->GetWidgetFromName(FName("Column")));
    ASSERT_NE(Column, nullptr);
    const UCommonTextBlock* Heading = Cast<UCommonTextBlock>(Column->GetChildAt(0));
    ASSERT_NE(Heading, nullptr);
    EXPECT_EQ(Heading->GetText().ToString(), FString("HOW TO PLAY"));
    // A text without a namespace gives the empty default here, so a plain unlocalized string fails
    // the comparison.
    EXPECT_EQ(FTextInspector::GetNamespace(Heading->GetText()).Get(FString()), FString("Help"));
    EXPECT_EQ(FTextInspector::GetKey(Heading->GetText()).Get(FString()), FString("Title"));

    const UVerticalBox* Rows = Cast<UVerticalBox>(Help->GetWidgetFromName(FName("Rows")));
    ASSERT_NE(Rows, nullptr);
    // The count rules out an extra row; the names checked below rule out a missing card.
    EXPECT_EQ(Rows->GetChildrenCount(), 7);
    for (int32 Number = 1; Number <= 7; ++Number)
    {
        SCOPED_TRACE(Number);
        EXPECT_NE(Help->GetWidgetFromName(FName(*FString::Printf("Card%d", Number))), nullptr);
        // Checks both ways: card 5 must have no keys widget, and the other six must have one.
        EXPECT_EQ(Help->GetWidgetFromName(FName(*FString::Printf("Card%dKeys", Number))) != nullptr, Number != 5);
    }
    // Seven cards are far taller than the panel: the list scrolls.
    EXPECT_GT(Help->Scroll->GetScrollOffsetOfEnd(), 0.f);
}

// The screen opens at 500.0. A fresh F at 500.2 is ignored and one at 500.4 closes, so the opening
// delay must end somewhere between those two.
TEST_F(HelpMenuWidgetTest, KeysCloseOnlyAfterTheOpeningMomentAndNeverOnARepeat)
{
    UHelpMenuWidget* Help = Open();
    ASSERT_NE(Help, nullptr);
    Wait(0.2);
    Key(EKeys::F);
    Play.Step(1);
    EXPECT_TRUE(UI->IsMenuScreenActive()) << "a key still held from the game must not close the screen";

    Wait(0.2);
    // From here on the clock stays at 500.4, where a fresh F does close. What is ignored now is
    // ignored for the kind of key event, not for the time.
    Key(EKeys::F, /*bRepeat=*/true);
    Play.Step(1);
    EXPECT_TRUE(UI->IsMenuScreenActive()) << "key repeats never close";
    // Sideways and modifier keys don't close either.
    Key(EKeys::Left);
    Key(EKeys::LeftShift);
    Play.Step(1);
    EXPECT_TRUE(UI->IsMenuScreenActive());

    Key(EKeys::F);
    Play.Step(1);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    EXPECT_TRUE(Help->IsClosing());
}

// One step is 90 units: one press gives 90, two repeats bring 270, and one step up leaves 180.
// There is no Wait before the keys, so scrolling has to work during the opening delay as well.
TEST_F(HelpMenuWidgetTest, ArrowsScrollOneStepPerPressAndRepeatAndStopAtBothEnds)
{
    UHelpMenuWidget* Help = Open();
    ASSERT_NE(Help, nullptr);
    UScrollBox* Scroll = Help->Scroll;
    Key(EKeys::Down);
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 90.f);
    Key(EKeys::Down, true);
    Key(EKeys::Gamepad_DPad_Down, true);
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 270.f);
    Key(EKeys::Gamepad_LeftStick_Up);
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 180.f);

    // Two steps are enough to get from 180 to 0; the other three show that the offset never goes
    // negative.
    for (int32 I = 0; I < 5; ++I)
        Key(EKeys::Up, true);
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 0.f);

    Key(EKeys::End);
    const float End = Scroll->GetScrollOffsetOfEnd();
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), End);
    // Already at the end, so one more step must leave the offset where it is.
    Key(EKeys::Down);
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), End);
    Key(EKeys::Home);
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 0.f);
    EXPECT_TRUE(UI->IsMenuScreenActive()) << "scroll keys never close";
}

// Page Down moves 85% of the visible list, but never less than one arrow step.
TEST_F(HelpMenuWidgetTest, PageDownMovesMostOfTheVisibleListButAtLeastOneStep)
{
    struct FCase
    {
        int32 ViewportHeight;
        // Tells which side of the rule wins at this height: the single step of 90, or 85% of the
        // list.
        bool bStepIsLarger;
    };
    for (const FCase& Case : {FCase{1080, false}, FCase{230, true}})
    {
        SCOPED_TRACE(Case.ViewportHeight);
        // Must be set before Open, whose frame lays the list out for this viewport. TearDown
        // restores the viewport state.
        FViewportState::Get().Size = FIntPoint(1920, Case.ViewportHeight);
        UHelpMenuWidget* Help = Open();
        ASSERT_NE(Help, nullptr);
        const float Height = float(Help->Scroll->GetCachedGeometry().GetLocalSize().Y);
        // Checks that the case still tests what it claims. The step wins only when the list is
        // shorter than about 105.9, since 0.85 * 105.9 is roughly 90. A layout change that moves a
        // case to the other side stops here and prints the height.
        ASSERT_EQ(0.85f * Height < 90.f, Case.bStepIsLarger) << Height;
        const float Page = Case.bStepIsLarger ? 90.f : 0.85f * Height;

        Key(EKeys::PageDown);
        EXPECT_NEAR(Help->Scroll->GetScrollOffset(), Page, 0.01f);
        Key(EKeys::PageDown);
        // Two pages may reach past the end of the list, so the expected offset is capped there.
        EXPECT_NEAR(Help->Scroll->GetScrollOffset(), std::min(2.f * Page, Help->Scroll->GetScrollOffsetOfEnd()), 0.01f);
        Key(EKeys::PageUp);
        Key(EKeys::PageUp);
        // One Page Up more than there were Page Downs, so the list is also pushed against its top.
        Key(EKeys::PageUp);
        EXPECT_FLOAT_EQ(Help->Scroll->GetScrollOffset(), 0.f);
        // Takes the screen off the stack so the next height opens a new one with none beneath it.
        UI->PopScreen();
        Play.Step(1);
    }
}

// The wait rules out the opening delay as the reason the first click does nothing, which leaves
// only its place: 40 right and 10 down from the panel's top left corner.
TEST_F(HelpMenuWidgetTest, AClickBesideThePanelClosesButInsideItDoesNot)
{
    UHelpMenuWidget* Help = Open();
    ASSERT_NE(Help, nullptr);
    Wait(0.5);
    const FGeometry& Panel = Help->Panel->GetCachedGeometry();
    ClickAt(Panel.GetAbsolutePosition() + FVector2D(40, 10));
    Play.Step(1);
    EXPECT_TRUE(UI->IsMenuScreenActive());

    ClickAt(FVector2D(20, 540)); // on the dim strip left of the panel
    Play.Step(1);
    EXPECT_FALSE(UI->IsMenuScreenActive());
}

// HasPausedGame tells whether this screen set the pause itself. Only then may closing lift it. The
// first half closes by key and the second through CloseHelp, so both ways are covered.
TEST_F(HelpMenuWidgetTest, PausesAStandaloneGameOnlyUntilItClosesAndLeavesAnEarlierPause)
{
    // Unpaused before: paused while open, running again after.
    UHelpMenuWidget* Help = Open();
    ASSERT_NE(Help, nullptr);
    EXPECT_TRUE(Play.World()->IsPaused());
    EXPECT_TRUE(Help->HasPausedGame());
    Wait(0.5);
    Key(EKeys::Escape);
    Play.Step(2);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    EXPECT_FALSE(Play.World()->IsPaused());

    // Paused before: still paused after.
    Play.World()->SetPaused(true);
    Help = Open();
    ASSERT_NE(Help, nullptr);
    // The world was already paused when the screen opened, so the screen must not claim the pause
    // as its own.
    EXPECT_FALSE(Help->HasPausedGame());
    Wait(0.5);
    Help->CloseHelp();
    Play.Step(2);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    EXPECT_TRUE(Play.World()->IsPaused());
}

// One world goes through all three modes. The mode is set before Open, and each pass closes its
// screen so the next starts without one.
TEST_F(HelpMenuWidgetTest, NeverPausesANetworkedWorld)
{
    for (ENetMode Mode : {NM_ListenServer, NM_Client, NM_DedicatedServer})
    {
        SCOPED_TRACE(int(Mode));
        Play.World()->SetNetMode(Mode);
        UHelpMenuWidget* Help = Open();
        ASSERT_NE(Help, nullptr);
        Play.Step(2);
        EXPECT_FALSE(Play.World()->IsPaused());
        EXPECT_FALSE(Help->HasPausedGame());
        Wait(0.5);
        Help->CloseHelp();
        Play.Step(1);
        EXPECT_FALSE(UI->IsMenuScreenActive());
        EXPECT_FALSE(Play.World()->IsPaused());
    }
}

// Every card shows its picture, loaded from the help pictures' folder as the game loads it: an image of
// the card's texture at 336 x 189 in the dark frame, not the card's number on the warm placeholder.
TEST_F(HelpMenuWidgetTest, EveryCardShowsItsPicture)
{
    UHelpMenuWidget* Help = Open();
    ASSERT_NE(Help, nullptr);
    // Ordered by card, so card N is compared with entry N - 1: card 1 with T_Help_01_Driving.
    const TCHAR* Names[] = {TEXT("T_Help_01_Driving"), TEXT("T_Help_02_Bins"), TEXT("T_Help_03_Trucks"), TEXT("T_Help_04_WasteCentre"),
                            TEXT("T_Help_05_Containers"), TEXT("T_Help_06_Growing"), TEXT("T_Help_07_Production")};
    for (int32 Number = 1; Number <= 7; ++Number)
    {
        SCOPED_TRACE(Number);
        // Walks down from card to row, size box, frame and image. Each cast is asserted because
        // the next one reads from it.
        const UBorder* Card = Cast<UBorder>(Help->GetWidgetFromName(FName(*FString::Printf("Card%d", Number))));
        ASSERT_NE(Card, nullptr);
        const UHorizontalBox* Row = Cast<UHorizontalBox>(Card->GetContent());
        ASSERT_NE(Row, nullptr);
        const USizeBox* PictureBox = Cast<USizeBox>(Row->GetChildAt(1));
        ASSERT_NE(PictureBox, nullptr);
        const UBorder* Frame = Cast<UBorder>(PictureBox->GetContent());
        ASSERT_NE(Frame, nullptr);
        EXPECT_EQ(Frame->Background.TintColor.GetSpecifiedColor(), FLinearColor(0.f, 0.f, 0.f, 0.5f));
        const UImage* Picture = Cast<UImage>(Frame->GetContent());
        ASSERT_NE(Picture, nullptr) << "a picture, not the number";
        const UTexture2D* Texture = Cast<UTexture2D>(Picture->GetBrush().GetResourceObject());
        ASSERT_NE(Texture, nullptr);
        // Comparing names catches two cards whose pictures were swapped, which the size checks
        // would miss.
        EXPECT_EQ(Texture->GetName(), FString(Names[Number - 1]));
        EXPECT_EQ(Texture->GetSizeX(), 336);
        EXPECT_EQ(Texture->GetSizeY(), 189);
        // The brush's size is set apart from the texture's; with both at 336 x 189 the picture is
        // drawn without scaling.
        EXPECT_EQ(Picture->GetBrush().ImageSize, FVector2D(336, 189));
    }
}

// CloseHelp is called twice and has to be refused the first time. The wait puts both calls well
// after opening, so the modal is the only thing that changes between them.
TEST_F(HelpMenuWidgetTest, AModalOnTopKeepsTheScreenOpen)
{
    UHelpMenuWidget* Help = Open();
    ASSERT_NE(Help, nullptr);
    Wait(0.5);
    UConfirmModalWidget* Modal = UI->PushModal<UConfirmModalWidget>();
    ASSERT_NE(Modal, nullptr);
    Help->CloseHelp();
    EXPECT_FALSE(Help->IsClosing());
    Modal->HandleCancelClicked();
    Play.Step(1);
    // If the modal were still up, the second CloseHelp would be refused for the same reason as the
    // first, so the test stops here.
    ASSERT_FALSE(UI->IsModalActive());
    Help->CloseHelp();
    Play.Step(1);
    EXPECT_FALSE(UI->IsMenuScreenActive());
}
} // namespace
