// The pause menu over a gameplay level: its solo and co-op layouts, the save line, pausing while a
// sub-screen is on top and unpausing when it closes, a refused sub-screen, and leaving for the main menu.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPMultiplayerMenuWidget.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/UI/BugReportWidget.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/InGameMenuWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

namespace {
// Drives the pause menu in a game that each test builds through OpenMenu, with a save folder named
// after the test and a fixed date and time. Play is a pointer so that a test looping over net
// modes can drop one game and build the next. UI and Menu point into the current game and are
// stale from Play.reset() until OpenMenu runs again. The helpers find buttons by their label in
// the live widget tree and click them through the shared input object, which needs a frame of
// layout first.
class InGameMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FWidgetInput::Get().Reset();
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Kept so TearDown can put the variable back; the environment is shared by every test in
        // the process.
        OldSavedDir = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
        const FString Dir =
            FPaths::Combine(FString(TEXT("build/TestSaved")), FString::Printf("InGameMenu_%s", Info->name()));
        // Clears what an earlier run left behind. The tests check that no save exists until one is
        // asked for, and an old file would break that.
        IFileManager::Get().DeleteDirectory(*Dir, false, true);
        IFileManager::Get().MakeDirectory(*FPaths::Combine(Dir, TEXT("SaveGames")), true);
        // Set while no game exists yet, so OpenMenu's game starts with this folder. setenv copies
        // the string, so Dir may go out of scope.
        setenv("KP_SAVED_DIR", *Dir, 1);
        // The save line shows hours and minutes only, so this time appears there as 14:05.
        FDateTime::SetTestNow(FDateTime(2026, 12, 18, 14, 5, 30));
    }
    void TearDown() override
    {
        // The game goes first, while its save folder and the fixed time still apply; the globals
        // are restored after it.
        Play.reset();
        FWidgetInput::Get().Reset();
        // The exit request is a process-wide flag, and the quit test leaves it set.
        FPlatformMisc::ClearExitRequest();
        FDateTime::SetTestNow({});
        setenv("KP_SAVED_DIR", *OldSavedDir, 1);
    }

    // A gameplay level with the menu opened the way the vehicle's pause action opens it.
    void OpenMenu(ENetMode NetMode = NM_Standalone)
    {
        Play = MakeUnique<FPlayTest>();
        ASSERT_NE(Play->OpenBuiltLevel([](UWorld&) {}, TEXT("InGameMenuTestLevel")), nullptr);
        // Set before the push, because the menu's buttons and save line depend on the net mode.
        Play->World()->SetNetMode(NetMode);
        UI = Play->GameInstance()->GetSubsystem<USorvoUISubsystem>();
        ASSERT_NE(UI, nullptr);
        UI->EnsureRootWidget(Play->PlayerController());
        // The game is paused before the menu opens, so the tests start from a stopped world and
        // watch who starts it again.
        UGameplayStatics::SetGamePaused(Play->World(), true);
        Menu = Cast<UInGameMenuWidget>(UI->PushScreen(UInGameMenuWidget::StaticClass()));
        // An ASSERT returns from this helper only; the calling test carries on.
        ASSERT_NE(Menu, nullptr);
        // Gives the buttons their geometry, which ClickCentre reads.
        Play->Step(1);
    }

    UCommonActivatableWidget* TopScreen() const { return UI->GetRootWidget()->MenuStack->GetActiveWidget(); }
    bool Paused() const { return Play->World()->IsPaused(); }
    // Adds one entry for every child of the column, an empty string where the child is no labelled
    // button. Positions in the list therefore match child indices, which ButtonLabelled relies on.
    // A missing column gives an empty list.
    TArray<FString> Labels() const
    {
        TArray<FString> Out;
        const UVerticalBox* Column = Cast<UVerticalBox>(Menu->GetWidgetFromName(FName("ButtonColumn")));
        for (int32 I = 0; Column && I < Column->GetChildrenCount(); ++I)
        {
            const USorvoMenuButton* Button = Cast<USorvoMenuButton>(Column->GetChildAt(I));
            Out.Add(Button && Button->LabelTextBlock ? Button->LabelTextBlock->GetText().ToString() : FString());
        }
        return Out;
    }
    // Finds the label's position in Labels and takes the child at that index. Null when there is
    // no such label. That also covers a missing column, since the list is then empty and Column is
    // never used.
    USorvoMenuButton* ButtonLabelled(const TCHAR* Label) const
    {
        const UVerticalBox* Column = Cast<UVerticalBox>(Menu->GetWidgetFromName(FName("ButtonColumn")));
        const int32 Index = Labels().Find(FString(Label));
        return Index == INDEX_NONE ? nullptr : Cast<USorvoMenuButton>(Column->GetChildAt(Index));
    }
    // Clicks the middle of the widget as it was last laid out: at (100, 200) with a size of 300 x
    // 40 the click lands on (250, 220).
    static void ClickCentre(const UWidget* Widget)
    {
        ASSERT_NE(Widget, nullptr);
        const FGeometry& G = Widget->GetCachedGeometry();
        FWidgetInput::Get().Click(G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5);
    }
    FString SaveLine() const { return Menu->SaveStatusText->GetText().ToString(); }

    FString OldSavedDir;
    TUniquePtr<FPlayTest> Play;
    USorvoUISubsystem* UI = nullptr;
    // Owned by the game in Play, like UI; OpenMenu sets both anew.
    UInGameMenuWidget* Menu = nullptr;
};

// Host and client share six buttons, where solo has eight. Co-op drops Save Game, Multiplayer and
// the shop, gains the crew button, and leaves the session where solo returns to the main menu.
// Only the save line tells host from client.
TEST_F(InGameMenuTest, SoloAndCoopLayouts)
{
    struct FCase
    {
        ENetMode Mode;
        TArray<FString> Labels;
        bool bMultiplayerButton;
        // A crew writes no save: its menu says so instead of naming autosaves.
        FString SaveLine;
    };
    const FCase Cases[] = {
        {NM_Standalone,
         {TEXT("Resume"), TEXT("Save Game"), TEXT("Multiplayer"), TEXT("Options"), TEXT("Gold Lids Shop"),
          TEXT("Bug Report"), TEXT("Return to Main Menu"), TEXT("Quit to Desktop")},
         true, TEXT("Autosaves every 2 minutes")},
        {NM_ListenServer,
         {TEXT("Resume"), TEXT("Crew, Ledger & Host (F6)"), TEXT("Options"), TEXT("Bug Report"), TEXT("Leave Session"),
          TEXT("Quit to Desktop")},
         false, TEXT("Crew session: not saved. The crew's progress lives in this game, the host's, while the session runs.")},
        {NM_Client,
         {TEXT("Resume"), TEXT("Crew, Ledger & Host (F6)"), TEXT("Options"), TEXT("Bug Report"), TEXT("Leave Session"),
          TEXT("Quit to Desktop")},
         false, TEXT("Crew session: not saved. The crew's progress lives on the host while the session runs.")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(static_cast<int>(Case.Mode));
        OpenMenu(Case.Mode);
        EXPECT_TRUE(Menu->bAllowBackNavigation);
        EXPECT_TRUE(Menu->bPausesGame);
        EXPECT_EQ(Menu->GetWidgetFromName(FName("RootCanvas")), Menu->GetRootWidget());
        const UCommonTextBlock* Title = Cast<UCommonTextBlock>(Menu->GetWidgetFromName(FName("TitleText")));
        ASSERT_NE(Title, nullptr);
        EXPECT_EQ(Title->GetText().ToString(), FString(TEXT("PAUSED")));
        EXPECT_EQ(Menu->GetWidgetFromName(FName("SaveStatusText")), Menu->SaveStatusText);
        // The title, the buttons and the save line share one panel, in that order.
        const UVerticalBox* Column = Cast<UVerticalBox>(Menu->GetWidgetFromName(FName("Column")));
        ASSERT_NE(Column, nullptr);
        ASSERT_EQ(Column->GetChildrenCount(), 3);
        EXPECT_EQ(Column->GetChildAt(0), Title);
        EXPECT_EQ(Column->GetChildAt(1), Menu->GetWidgetFromName(FName("ButtonColumn")));
        EXPECT_EQ(Column->GetChildAt(2), Menu->SaveStatusText);
        EXPECT_EQ(Labels(), Case.Labels);
        EXPECT_EQ(Menu->MultiplayerButton != nullptr, Case.bMultiplayerButton);
        // In co-op both sides are null, so this line also proves that no button in the column
        // carries that label.
        EXPECT_EQ(Menu->MultiplayerButton, ButtonLabelled(TEXT("Multiplayer")));
        EXPECT_EQ(Menu->DebugStatusText, nullptr);
        EXPECT_EQ(SaveLine(), Case.SaveLine);
        // Ends this game before the next case builds its own. Menu and UI must not be touched
        // until then.
        Play.reset();
    }
}

// With an empty save folder the line starts without a time. The first save comes from the button,
// the second from outside the menu.
TEST_F(InGameMenuTest, SaveGameWritesTheCareerAndShowsWhen)
{
    OpenMenu();
    EXPECT_EQ(SaveLine(), FString(TEXT("Autosaves every 2 minutes")));
    ClickCentre(ButtonLabelled(TEXT("Save Game")));
    EXPECT_TRUE(IFileManager::Get().FileExists(*USorvoSaveSubsystem::GetPrimarySavePath()));
    EXPECT_EQ(SaveLine(), FString(TEXT("Game saved 14:05  (autosaves every 2 minutes)")));

    // Back from a sub-screen the line is current again.
    FDateTime::SetTestNow(FDateTime(2026, 12, 18, 14, 9, 0));
    // Saves through the subsystem while the menu is on top, then opens and closes the bug report.
    // Coming back has to refresh the line, or it would still say 14:05.
    Play->GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveGameNow();
    Menu->HandleBugReportClicked();
    UI->PopScreen();
    EXPECT_EQ(TopScreen(), Menu);
    EXPECT_EQ(SaveLine(), FString(TEXT("Game saved 14:09  (autosaves every 2 minutes)")));
}

// While a sub-screen covers the menu, bOpeningSubScreen is true and the pause must hold; on return
// it is false again. Only then may closing the menu let the game run.
TEST_F(InGameMenuTest, EscapeUnpausesAtOnceWhileASubScreenKeepsThePause)
{
    OpenMenu();
    ASSERT_TRUE(Paused());
    ClickCentre(ButtonLabelled(TEXT("Bug Report")));
    EXPECT_NE(Cast<UBugReportWidget>(TopScreen()), nullptr);
    EXPECT_TRUE(Menu->bOpeningSubScreen);
    // Two frames, so a pause lifted late would show as well.
    Play->Step(2);
    EXPECT_TRUE(Paused());

    // The report opens typing into its description: the first Escape leaves the box, the next closes the report.
    FWidgetInput::Get().PressKey(EKeys::Escape);
    EXPECT_NE(Cast<UBugReportWidget>(TopScreen()), nullptr);
    FWidgetInput::Get().PressKey(EKeys::Escape);
    EXPECT_EQ(TopScreen(), Menu);
    EXPECT_FALSE(Menu->bOpeningSubScreen);
    EXPECT_TRUE(Paused());

    Play->Step(1);
    FWidgetInput::Get().PressKey(EKeys::Escape); // closes the menu
    EXPECT_FALSE(UI->IsMenuScreenActive());
    // Read with no frame in between: the pause has to be gone as soon as the menu closes.
    EXPECT_FALSE(Paused());
}

TEST_F(InGameMenuTest, ARefusedSubScreenNeverLeavesTheGamePaused)
{
    // Covers the multiplayer button in solo and the crew button in co-op: with the root off the viewport
    // every push fails.
    for (ENetMode Mode : {NM_Standalone, NM_ListenServer})
    {
        SCOPED_TRACE(static_cast<int>(Mode));
        OpenMenu(Mode);
        USorvoUIRootWidget* Root = UI->GetRootWidget();
        // Only the root leaves the viewport; the menu stays on its stack, so its handlers can
        // still be called.
        Root->RemoveFromParent();
        if (Mode == NM_Standalone)
            Menu->HandleMultiplayerClicked();
        else
            Menu->HandleCrewClicked();
        // A second refused push right after the first; bOpeningSubScreen has to be false after
        // both.
        Menu->HandleBugReportClicked();
        EXPECT_FALSE(Menu->bOpeningSubScreen);

        Root->AddToViewport(100);
        ASSERT_EQ(TopScreen(), Menu);
        // Closes the menu for good. With bOpeningSubScreen stuck at true this would look like a
        // sub-screen opening, and the pause would stay.
        UI->PopScreen();
        EXPECT_FALSE(Paused());
        Play.reset();
    }
}

// Goes through the question twice, cancelling first and confirming second, so the same save path
// and level name serve to show no effect and then the full one.
TEST_F(InGameMenuTest, ReturnToMainMenuSavesFirstAndCancelChangesNothing)
{
    OpenMenu();
    const FString SavePath = USorvoSaveSubsystem::GetPrimarySavePath();
    const FString Level = UGameplayStatics::GetCurrentLevelName(Play->World());
    ClickCentre(ButtonLabelled(TEXT("Return to Main Menu")));
    UConfirmModalWidget* Modal = Cast<UConfirmModalWidget>(UI->GetRootWidget()->ModalStack->GetActiveWidget());
    ASSERT_NE(Modal, nullptr);
    EXPECT_EQ(Modal->MessageText->GetText().ToString(),
              FString(TEXT("Return to the main menu? Your progress will be saved.")));
    Modal->HandleCancelClicked();
    // Gives a wrongly started save or travel two frames to show itself before the checks.
    Play->Step(2);
    EXPECT_FALSE(IFileManager::Get().FileExists(*SavePath));
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(Play->World()), Level);
    EXPECT_EQ(TopScreen(), Menu);

    Menu->HandleReturnToMainMenuClicked();
    Modal = Cast<UConfirmModalWidget>(UI->GetRootWidget()->ModalStack->GetActiveWidget());
    ASSERT_NE(Modal, nullptr);
    Modal->HandleConfirmClicked();
    // Checked before any further frame, so the save is written on confirming and doesn't wait for
    // the travel.
    EXPECT_TRUE(IFileManager::Get().FileExists(*SavePath));
    // The condition asks Play for its world on every try, because travelling can replace it. The
    // limit of 10 ends the wait if the level never comes.
    EXPECT_TRUE(Play->StepUntil(
        [&] { return UGameplayStatics::GetCurrentLevelName(Play->World()) == FString(TEXT("L_MainMenu")); }, 10));
}

TEST_F(InGameMenuTest, QuitToDesktopSavesAndQuits)
{
    OpenMenu();
    Menu->HandleQuitClicked();
    UConfirmModalWidget* Modal = Cast<UConfirmModalWidget>(UI->GetRootWidget()->ModalStack->GetActiveWidget());
    ASSERT_NE(Modal, nullptr);
    EXPECT_EQ(Modal->MessageText->GetText().ToString(), FString(TEXT("Quit to desktop? Your progress will be saved.")));
    // The question alone must not quit; the request may appear only after Confirm.
    EXPECT_FALSE(FPlatformMisc::IsExitRequested());
    Modal->HandleConfirmClicked();
    EXPECT_TRUE(IFileManager::Get().FileExists(*USorvoSaveSubsystem::GetPrimarySavePath()));
    // Quitting is a recorded request here, so the test runs on and can read it.
    EXPECT_TRUE(FPlatformMisc::IsExitRequested());
}

// The notice about leaving travels through the same channel as join failures: TakeLastFailure
// finds nothing while the question is open, and the message once it is confirmed.
TEST_F(InGameMenuTest, LeaveSessionKeepsTheSlotAndSaysSo)
{
    OpenMenu(NM_ListenServer);
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(Play->World());
    ASSERT_NE(Coop, nullptr);
    ClickCentre(ButtonLabelled(TEXT("Leave Session")));
    // Asked first, as Quit asks.
    EKPJoinError Reason = EKPJoinError::Unknown;
    FString Message;
    EXPECT_FALSE(Coop->TakeLastFailure(Reason, Message));
    UConfirmModalWidget* Modal = Cast<UConfirmModalWidget>(UI->GetRootWidget()->ModalStack->GetActiveWidget());
    ASSERT_NE(Modal, nullptr);
    EXPECT_EQ(Modal->MessageText->GetText().ToString(),
              FString(TEXT("Leave the session? Your slot is kept for 10 minutes: Rejoin Last Session gets your truck back.")));
    Modal->HandleConfirmClicked();
    ASSERT_TRUE(Coop->TakeLastFailure(Reason, Message));
    EXPECT_EQ(Message, FString(TEXT("You left the session. Your slot is kept for 10 minutes: Rejoin Last Session gets your "
                                    "truck back.")));
    // Reason started as Unknown, so None was written by the call: leaving by choice carries a
    // message but counts as no error.
    EXPECT_EQ(Reason, EKPJoinError::None);
}
} // namespace
