/*
 * These tests drive the game's UI subsystem against a real player controller and world: screens go
 * onto a menu stack, modals onto a modal stack above it, and both stacks live in one root widget.
 * The fixture opens an empty level and builds that root first, because a push without a root
 * returns null. Pushes and pops change the stacks at once, while the world's pause is read after
 * at least one stepped frame. Three small screen classes supply the variants: one that pauses, one
 * that doesn't, and one that refuses the back key.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/UI/Screens/ContractsWidget.h"
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"
#include "Kelpmoor/UI/Screens/PremiumShopWidget.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

class UUITestScreen : public USorvoActivatableWidget
{
    KP_CLASS(UUITestScreen, USorvoActivatableWidget)
};

// Clears the pause flag, so a test can lay a non-pausing screen over a pausing one and see which
// of them decides.
class UUITestCalmScreen : public USorvoActivatableWidget
{
    KP_CLASS(UUITestCalmScreen, USorvoActivatableWidget)

public:
    UUITestCalmScreen() { bPausesGame = false; }
};

// Refuses back navigation, so Escape must leave it open although it is the top widget.
class UUITestStuckScreen : public USorvoActivatableWidget
{
    KP_CLASS(UUITestStuckScreen, USorvoActivatableWidget)

public:
    UUITestStuckScreen() { bAllowBackNavigation = false; }
};

KP_IMPLEMENT_CLASS(UUITestScreen)
KP_IMPLEMENT_CLASS(UUITestCalmScreen)
KP_IMPLEMENT_CLASS(UUITestStuckScreen)

namespace {
class SorvoUISubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The widget input is one object for the whole process, so keys or focus left by an
        // earlier test would reach this one. It is reset before the level opens and again in
        // TearDown.
        FWidgetInput::Get().Reset();
        Play.OpenBuiltLevel([](UWorld&) {});
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        ASSERT_NE(UI, nullptr);
        ASSERT_NE(Play.PlayerController(), nullptr);
        // Has to come before any push. The assert below stops a test here rather than letting it
        // dereference a null root.
        UI->EnsureRootWidget(Play.PlayerController());
        ASSERT_NE(UI->GetRootWidget(), nullptr);
    }
    void TearDown() override { FWidgetInput::Get().Reset(); }

    bool Paused() const { return Play.World()->IsPaused(); }

    FPlayTest Play;
    USorvoUISubsystem* UI = nullptr;
};

TEST_F(SorvoUISubsystemTest, RootHoldsBothStacksWithModalsOnTop)
{
    USorvoUIRootWidget* Root = UI->GetRootWidget();
    ASSERT_NE(Root->MenuStack, nullptr);
    ASSERT_NE(Root->ModalStack, nullptr);
    EXPECT_EQ(Root->GetWidgetFromName(FName("MenuStack")), Root->MenuStack);
    EXPECT_EQ(Root->GetWidgetFromName(FName("ModalStack")), Root->ModalStack);
    EXPECT_TRUE(Root->IsInViewport());
    // A second call keeps the root it has.
    UI->EnsureRootWidget(Play.PlayerController());
    EXPECT_EQ(UI->GetRootWidget(), Root);

    // A level change takes the root with its world; the next call builds a fresh one that works.
    UI->PushScreen(UUITestScreen::StaticClass());
    // The level is replaced while a screen is still open, so the subsystem, which belongs to the
    // game instance and outlives the world, is left with a root from the old world.
    Play.OpenBuiltLevel([](UWorld&) {});
    // Collecting now makes sure the old root is really gone before the subsystem is asked about
    // its screens, so a stale pointer would show up here.
    FObjectLifetime::CollectGarbage();
    EXPECT_FALSE(UI->IsMenuScreenActive());
    UI->EnsureRootWidget(Play.PlayerController());
    ASSERT_NE(UI->GetRootWidget(), nullptr);
    EXPECT_NE(UI->PushScreen(UUITestScreen::StaticClass()), nullptr);
    Play.Step(1);
    EXPECT_TRUE(Paused());
}

TEST_F(SorvoUISubsystemTest, ARootOfTheWrongClassFallsBackToTheGamesRoot)
{
    // Taking the widget off the viewport isn't enough: EnsureRootWidget keeps a root it still
    // refers to, so the reference is reset as well.
    UI->GetRootWidget()->RemoveFromParent();
    UI->RootWidget.Reset();
    // Without a player controller no root is built, and the subsystem simply stays without one.
    UI->EnsureRootWidget(nullptr);
    EXPECT_EQ(UI->GetRootWidget(), nullptr);

    // The explicit TSubclassOf gets a class past the compiler that is no USorvoUIRootWidget. The
    // subsystem has to notice at run time and build its own root class instead.
    UI->RootWidgetClass = TSubclassOf<USorvoUIRootWidget>(UUserWidget::StaticClass());
    UI->EnsureRootWidget(Play.PlayerController());
    USorvoUIRootWidget* Root = UI->GetRootWidget();
    ASSERT_NE(Root, nullptr);
    EXPECT_EQ(Root->GetClass(), USorvoUIRootWidget::StaticClass());
    EXPECT_EQ(Root->GetOwningPlayer(), Play.PlayerController());
    EXPECT_NE(UI->PushScreen(UUITestScreen::StaticClass()), nullptr);
}

TEST_F(SorvoUISubsystemTest, ModalClosesFirstAndPauseHoldsUntilTheScreenGoes)
{
    ASSERT_NE(UI->PushScreen(UUITestScreen::StaticClass()), nullptr);
    ASSERT_NE(UI->PushModal(UUITestScreen::StaticClass()), nullptr);
    // The pause follows on a frame, not inside the push, so a step comes before every look at the
    // world's pause in this test.
    Play.Step(1);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(UI->IsPausedByUI());

    // One pop takes one widget, and the modal goes before the menu screen. The screen left
    // underneath also pauses, so the world must stay paused through the next frame.
    UI->PopScreen();
    EXPECT_FALSE(UI->IsModalActive());
    EXPECT_TRUE(UI->IsMenuScreenActive());
    Play.Step(1);
    EXPECT_TRUE(Paused());

    UI->PopScreen();
    EXPECT_FALSE(UI->IsMenuScreenActive());
    Play.Step(1);
    EXPECT_FALSE(Paused());
    APlayerController* PC = Play.PlayerController();
    // With both stacks empty the player gets the game back: input goes to the game alone and the
    // cursor is hidden.
    EXPECT_EQ(PC->GetInputMode().Kind, EInputModeKind::GameOnly);
    EXPECT_FALSE(PC->bShowMouseCursor);
}

TEST_F(SorvoUISubsystemTest, OnlyTheTopWidgetDecidesThePause)
{
    UI->PushScreen(UUITestScreen::StaticClass());
    Play.Step(1);
    ASSERT_TRUE(Paused());
    // The pausing screen is still on the stack below, yet the world runs, because its flag counts
    // again only once the calm screen is popped.
    UI->PushScreen(UUITestCalmScreen::StaticClass());
    Play.Step(1);
    EXPECT_FALSE(Paused());
    UI->PopScreen();
    Play.Step(1);
    EXPECT_TRUE(Paused());
}

TEST_F(SorvoUISubsystemTest, APauseMadeElsewhereIsLeftAlone)
{
    // The world is paused before the UI has anything open, so the subsystem must not claim this
    // pause as its own. If it did, popping the screen would unpause a world that something else
    // had stopped.
    Play.World()->SetPaused(true);
    UI->PushScreen(UUITestScreen::StaticClass());
    Play.Step(1);
    EXPECT_FALSE(UI->IsPausedByUI());
    UI->PopScreen();
    Play.Step(2);
    EXPECT_TRUE(Paused());
}

TEST_F(SorvoUISubsystemTest, NetworkedWorldsNeverPause)
{
    // Each round pops its screen again, so the next mode starts with an empty stack. The failing
    // mode is printed as its number.
    for (ENetMode Mode : {NM_ListenServer, NM_Client, NM_DedicatedServer})
    {
        Play.World()->SetNetMode(Mode);
        UI->PushScreen(UUITestScreen::StaticClass());
        Play.Step(2);
        EXPECT_FALSE(Paused()) << static_cast<int>(Mode);
        UI->PopScreen();
    }
    // Back in standalone the same screen pauses again.
    Play.World()->SetNetMode(NM_Standalone);
    UI->PushScreen(UUITestScreen::StaticClass());
    Play.Step(1);
    EXPECT_TRUE(Paused());
}

TEST_F(SorvoUISubsystemTest, SoloScreensAreRefusedInACrewSessionWithANotice)
{
    UKPCoopClientSubsystem* Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    ASSERT_NE(Coop, nullptr);
    // A listen server stands for a crew session here; the refusal needs no second player.
    Play.World()->SetNetMode(NM_ListenServer);
    EXPECT_EQ(UI->PushScreen(UFleetManagementWidget::StaticClass()), nullptr);
    ASSERT_FALSE(Coop->GetChatHistory().IsEmpty());
    // The notice arrives as the newest line of the crew chat, and the two solo screens give
    // different reasons, so the second check also proves that a new line was added.
    EXPECT_EQ(Coop->GetChatHistory().Last().Text,
              FString(TEXT("In a session the crew shares one fleet: buy trucks and take them out on the crew screen "
                           "(F6 > Fleet).")));
    EXPECT_EQ(UI->PushScreen(UPremiumShopWidget::StaticClass()), nullptr);
    EXPECT_EQ(Coop->GetChatHistory().Last().Text,
              FString(TEXT("That's part of your solo career and isn't in co-op yet. The crew earns from deliveries, "
                           "contracts and crew jobs (F6).")));
    EXPECT_FALSE(UI->IsMenuScreenActive());
    // Other screens still open in a session.
    EXPECT_NE(UI->PushScreen(UUITestScreen::StaticClass()), nullptr);
}

TEST_F(SorvoUISubsystemTest, SameClassTwiceStacksTwoInstances)
{
    UCommonActivatableWidget* First = UI->PushScreen(UUITestScreen::StaticClass());
    UCommonActivatableWidget* Second = UI->PushScreen(UUITestScreen::StaticClass());
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    // A push creates a new instance even when the same class is already on top, so two pushes need
    // two pops.
    EXPECT_NE(First, Second);
    EXPECT_EQ(UI->GetRootWidget()->MenuStack->GetNumWidgets(), 2);
    // Only the top of a stack is activated. The first screen is switched off while covered and on
    // again when the pop uncovers it, without being rebuilt.
    EXPECT_FALSE(First->IsActivated());
    UI->PopScreen();
    EXPECT_TRUE(UI->IsMenuScreenActive());
    EXPECT_TRUE(First->IsActivated());
    UI->PopScreen();
    EXPECT_FALSE(UI->IsMenuScreenActive());
}

TEST_F(SorvoUISubsystemTest, AModalAloneIsNotAMenuScreen)
{
    UI->PushModal(UUITestScreen::StaticClass());
    EXPECT_TRUE(UI->IsModalActive());
    EXPECT_FALSE(UI->IsMenuScreenActive());
    // The typed form hands back the modal only when it is of the asked class.
    UUITestCalmScreen* Calm = UI->PushModal<UUITestCalmScreen>();
    // Called without a class, the typed form pushes the class named in the angle brackets, and the
    // modal it returns is the one now active.
    EXPECT_EQ(Calm, UI->GetRootWidget()->ModalStack->GetActiveWidget());
    EXPECT_EQ(UI->PushModal<UUITestCalmScreen>(UUITestScreen::StaticClass()), nullptr);
}

TEST_F(SorvoUISubsystemTest, InvalidClassesAndAMissingRootChangeNothing)
{
    EXPECT_EQ(UI->PushScreen(nullptr), nullptr);
    // UUserWidget is a real widget class but not an activatable one, so it must be turned down
    // like null, with neither stack touched.
    EXPECT_EQ(UI->PushScreen(UUserWidget::StaticClass()), nullptr);
    EXPECT_EQ(UI->PushModal(nullptr), nullptr);
    EXPECT_EQ(UI->PushModal(UUserWidget::StaticClass()), nullptr);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    EXPECT_FALSE(UI->IsModalActive());

    UI->GetRootWidget()->RemoveFromParent();
    UI->RootWidget.Reset();
    EXPECT_EQ(UI->PushScreen(UUITestScreen::StaticClass()), nullptr);
    EXPECT_EQ(UI->PushModal(UUITestScreen::StaticClass()), nullptr);
    // A pop without a root has nothing to close and must return quietly. The two queries after it
    // answer false rather than reaching through the missing root.
    UI->PopScreen();
    EXPECT_FALSE(UI->IsMenuScreenActive());
    EXPECT_FALSE(UI->IsModalActive());
}

TEST_F(SorvoUISubsystemTest, BackKeysCloseTheTopWidgetUnlessTheScreenRefuses)
{
    UI->PushScreen(UUITestScreen::StaticClass());
    UI->PushModal(UUITestScreen::StaticClass());
    Play.Step(1);
    // The key acts inside PressKey, so the stacks can be checked without another frame. Escape
    // takes the modal first, and the gamepad's right face button then takes the screen.
    FWidgetInput::Get().PressKey(EKeys::Escape);
    EXPECT_FALSE(UI->IsModalActive());
    EXPECT_TRUE(UI->IsMenuScreenActive());
    FWidgetInput::Get().PressKey(EKeys::Gamepad_FaceButton_Right);
    EXPECT_FALSE(UI->IsMenuScreenActive());

    UI->PushScreen(UUITestStuckScreen::StaticClass());
    Play.Step(1);
    FWidgetInput::Get().PressKey(EKeys::Escape);
    EXPECT_TRUE(UI->IsMenuScreenActive());
}

TEST_F(SorvoUISubsystemTest, ContractsToggleClosesWhateverIsOnTop)
{
    UI->PushScreen(UUITestScreen::StaticClass());
    UI->PushModal(UUITestScreen::StaticClass());
    // The toggle is static and finds the subsystem through the world it is given. Each call closes
    // one widget, the modal first, so two calls are needed to clear a screen with a modal over it.
    USorvoUISubsystem::ToggleContractsScreen(Play.World());
    EXPECT_FALSE(UI->IsModalActive());
    EXPECT_TRUE(UI->IsMenuScreenActive());
    USorvoUISubsystem::ToggleContractsScreen(Play.World());
    EXPECT_FALSE(UI->IsMenuScreenActive());
    // With nothing open it opens the contracts screen; a modal alone does not count as open.
    UI->PushModal(UUITestScreen::StaticClass());
    USorvoUISubsystem::ToggleContractsScreen(Play.World());
    // The new screen goes onto the menu stack, beneath the modal that is still open.
    EXPECT_NE(Cast<UContractsWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget()), nullptr);
    EXPECT_TRUE(UI->IsModalActive());
}
} // namespace
