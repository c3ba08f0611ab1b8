// The yes/no modal: its layout, every way of answering it (mouse, keys, pad), and the action's rules.
#include <gtest/gtest.h>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

// Opens a confirmation modal over a plain menu screen and checks what each answer does to both.
// The fixture pushes the screen first and the modal second, and binds the modal's action to a
// counter. A test then reads the outcome from that counter, from whether a modal is still active
// and from which widget the menu stack shows on top. The screen adds nothing to its base class: it
// has to be there so that an answer closing one widget too many is noticed. Clicks and size checks
// use painted geometry, so each opening is followed by one step of the game.
class UConfirmTestScreen : public USorvoActivatableWidget
{
    KP_CLASS(UConfirmTestScreen, USorvoActivatableWidget)
};
KP_IMPLEMENT_CLASS(UConfirmTestScreen)

namespace {
class ConfirmationModalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The widget input is one shared object that outlives a test, so it is reset before the
        // game starts and again in TearDown.
        FWidgetInput::Get().Reset();
        Play.OpenBuiltLevel([](UWorld&) {});
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        ASSERT_NE(UI, nullptr);
        // The root widget holds the menu stack, so it has to exist before the screen is pushed.
        UI->EnsureRootWidget(Play.PlayerController());
        Screen = UI->PushScreen(UConfirmTestScreen::StaticClass());
        ASSERT_NE(Screen, nullptr);
        Modal = Open(FText::FromString(TEXT("Sell the yard?")));
        ASSERT_NE(Modal, nullptr);
    }
    // TearDown runs before the fixture's members are destroyed, so the reset happens while Play
    // and its widgets still exist.
    void TearDown() override { FWidgetInput::Get().Reset(); }

    // Returns null when the push fails, and still steps the game then, so callers check the result
    // before using it.
    UConfirmModalWidget* Open(const FText& Question)
    {
        UConfirmModalWidget* Opened = UI->PushModal<UConfirmModalWidget>();
        if (Opened)
            Opened->Configure(Question, FConfirmModalAction::CreateLambda([this] { ++Runs; }));
        Play.Step(1); // lays the modal out and paints it, so the pointer can find it
        return Opened;
    }

    // Works from the geometry of the last paint, so the widget must have been through a step since
    // it was opened. A button at (100, 50) sized 200 by 40 is clicked at (200, 70).
    static void ClickCentre(const UWidget* Widget)
    {
        const FGeometry& G = Widget->GetCachedGeometry();
        FWidgetInput::Get().Click(G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5);
    }

    USorvoUIRootWidget* Root() const { return UI->GetRootWidget(); }

    FPlayTest Play;
    USorvoUISubsystem* UI = nullptr;
    UCommonActivatableWidget* Screen = nullptr;
    UConfirmModalWidget* Modal = nullptr;
    // Raised by the action that Open binds. It counts instead of setting a flag, so that an action
    // run twice shows up as 2.
    int32 Runs = 0;
};

TEST_F(ConfirmationModalTest, DimmedBoxHoldsTheQuestionAndBothButtons)
{
    EXPECT_EQ(Modal->GetWidgetFromName(FName("RootCanvas")), Modal->GetRootWidget());
    // The cast gives null both for a missing widget and for one of another class, so the check
    // below covers both.
    const UBorder* Dim = Cast<UBorder>(Modal->GetWidgetFromName(FName("Dim")));
    ASSERT_NE(Dim, nullptr);
    EXPECT_EQ(Dim->Background.TintColor.SpecifiedColor, FLinearColor(0.f, 0.f, 0.f, 0.65f));
    const USizeBox* Box = Cast<USizeBox>(Modal->GetWidgetFromName(FName("CenterBox")));
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Modal->MessageText, Modal->GetWidgetFromName(FName("MessageText")));
    EXPECT_EQ(Modal->MessageText->GetText().ToString(), FString(TEXT("Sell the yard?")));
    EXPECT_EQ(Modal->ConfirmButton->LabelTextBlock->GetText().ToString(), FString(TEXT("Confirm")));
    EXPECT_EQ(Modal->CancelButton->LabelTextBlock->GetText().ToString(), FString(TEXT("Cancel")));
    EXPECT_TRUE(UI->IsModalActive());
    EXPECT_DOUBLE_EQ(Box->GetCachedGeometry().GetLocalSize().X, 480.0);

    // A long question wraps inside the 480-wide box instead of widening it.
    UConfirmModalWidget* Long = Open(FText::FromString(
        TEXT("Scrap the old tipper and every upgrade it carries, and hand its route to the helper driver "
             "who has been waiting at the yard gate since the start of the week?")));
    ASSERT_NE(Long, nullptr);
    const FGeometry& Text = Long->MessageText->GetCachedGeometry();
    EXPECT_LE(Text.GetLocalSize().X, 480.0);
    // The first modal is still open, so Long has to be a second instance; measured against itself
    // it could not pass. One line of text is about as tall as the other modal's, two lines about
    // twice as tall, and the factor 1.5 lies between them.
    EXPECT_GT(Text.GetLocalSize().Y, Modal->MessageText->GetCachedGeometry().GetLocalSize().Y * 1.5);
}

// Every way of answering: the action runs only on confirmation, and the modal (only it) closes.
TEST_F(ConfirmationModalTest, EachAnswerClosesOnlyTheModalAndConfirmRunsTheActionOnce)
{
    enum class EWay
    {
        ClickConfirm,
        ClickCancel,
        Key,
        FocusConfirmThenKey,
        FocusedOnOpenThenKey
    };
    struct FCase
    {
        const char* Name;
        EWay Way;
        // Read only by the ways that tap a key; the mouse cases carry Invalid.
        FKey Key;
        // Also steers the FocusedOnOpenThenKey way: with 1, Left is tapped first to reach Confirm,
        // with 0 the key lands on Cancel.
        int32 ExpectedRuns;
    };
    const FCase Cases[] = {
        {"mouse on Confirm", EWay::ClickConfirm, EKeys::Invalid, 1},
        {"mouse on Cancel", EWay::ClickCancel, EKeys::Invalid, 0},
        {"Escape", EWay::Key, EKeys::Escape, 0},
        {"pad B", EWay::Key, EKeys::Gamepad_FaceButton_Right, 0},
        {"Confirm focused, Enter", EWay::FocusConfirmThenKey, EKeys::Enter, 1},
        {"Confirm focused, pad A", EWay::FocusConfirmThenKey, EKeys::Gamepad_FaceButton_Bottom, 1},
        {"Confirm reached with Left, pad A", EWay::FocusedOnOpenThenKey, EKeys::Gamepad_FaceButton_Bottom, 1},
        {"focus as opened, Enter", EWay::FocusedOnOpenThenKey, EKeys::Enter, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Runs = 0;
        // The first case answers the modal from SetUp. Each later case finds that one closed by
        // the case before and opens another, which the end of the loop stores for the next round.
        UConfirmModalWidget* Asked = Modal;
        if (!Asked->IsActivated())
            Asked = Open(FText::FromString(TEXT("Sell the yard?")));
        ASSERT_NE(Asked, nullptr);
        FScriptedInput Input;
        switch (Case.Way)
        {
        case EWay::ClickConfirm:
            ClickCentre(Asked->ConfirmButton);
            break;
        case EWay::ClickCancel:
            ClickCentre(Asked->CancelButton);
            break;
        case EWay::Key:
            Input.Tap(Case.Key);
            break;
        case EWay::FocusConfirmThenKey:
            // Focus is set directly, so these cases test the key on Confirm and not the way to it.
            FWidgetInput::Get().SetFocus(Asked->ConfirmButton, EFocusCause::Navigation);
            Input.Tap(Case.Key);
            break;
        case EWay::FocusedOnOpenThenKey:
            // Opening focuses Cancel, the safe answer; Left moves to Confirm.
            EXPECT_EQ(FWidgetInput::Get().GetFocusedWidget(), Asked->CancelButton);
            if (Case.ExpectedRuns == 1)
                Input.Tap(EKeys::Gamepad_DPad_Left);
            Input.Tap(Case.Key);
            break;
        }
        EXPECT_EQ(Runs, Case.ExpectedRuns);
        EXPECT_FALSE(UI->IsModalActive());
        EXPECT_EQ(Root()->MenuStack->GetActiveWidget(), Screen) << "the screen below stays";
        Modal = Asked;
    }
}

TEST_F(ConfirmationModalTest, ConfirmWithoutALiveActionOnlyCloses)
{
    // Bound weakly to an object that has gone.
    UObject* Owner = NewObject<UConfirmTestScreen>(Play.PlayerController());
    // Configuring the open modal again replaces the counting action from SetUp, so a run could
    // come only from the weakly bound one. The lambda's own target, the fixture, stays alive; it
    // is the loss of Owner that must stop it.
    Modal->Configure(FText::FromString(TEXT("Discard?")),
                     FConfirmModalAction::CreateWeakLambda(Owner, [this] { ++Runs; }));
    Owner->MarkAsGarbage();
    FObjectLifetime::CollectGarbage();
    Modal->HandleConfirmClicked();
    EXPECT_EQ(Runs, 0);
    EXPECT_FALSE(UI->IsModalActive());

    // Unbound.
    UConfirmModalWidget* Again = Open(FText::FromString(TEXT("Discard?")));
    // Open has just bound the counting action; the empty delegate takes its place, so confirming
    // meets a modal with nothing bound.
    Again->Configure(FText::FromString(TEXT("Discard?")), FConfirmModalAction());
    Again->HandleConfirmClicked();
    EXPECT_FALSE(UI->IsModalActive());
    EXPECT_EQ(Root()->MenuStack->GetActiveWidget(), Screen);
}

TEST_F(ConfirmationModalTest, ASecondConfirmAfterClosingNeitherRunsAgainNorClosesTheScreenBelow)
{
    Modal->HandleConfirmClicked();
    // From here on the modal is closed already. A handler that popped the stack without checking
    // would take the screen below with it, and one that kept its action would raise the count to
    // 2.
    Modal->HandleConfirmClicked();
    Modal->HandleCancelClicked();
    EXPECT_EQ(Runs, 1);
    EXPECT_TRUE(UI->IsMenuScreenActive());

    // A question cancelled earlier leaves no action behind in the reused instance.
    Open(FText::FromString(TEXT("Sell the yard?")))->HandleCancelClicked();
    EXPECT_EQ(Runs, 1);
    // Pushed without Configure, so the delegate seen below is whatever the modal itself was left
    // with.
    UConfirmModalWidget* Reused = UI->PushModal<UConfirmModalWidget>();
    ASSERT_NE(Reused, nullptr);
    EXPECT_FALSE(Reused->OnConfirm.IsBound());
}
} // namespace
