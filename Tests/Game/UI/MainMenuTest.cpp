// The main menu in its own level: layout, Play to the first gameplay level for a new and a saved career
// (pressed through the mouse, the keyboard and the pad), multiplayer and options, the exit question, and
// the menu's indifference to the back keys.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPMultiplayerMenuWidget.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/MainMenuWidget.h"
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

namespace {
// The main-menu level in a game instance of its own, with a Saved folder of the test's own.
class MainMenuTest : public ::testing::Test
{
protected:
    // Prepares an empty save folder named after the test but builds no game. The tests do that
    // themselves, some only after writing a save or changing a setting the game must find on
    // starting.
    void SetUp() override
    {
        FWidgetInput::Get().Reset();
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        const FString Base = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
        const FString Dir =
            FPaths::Combine(FString(TEXT("build/TestSaved")), FString::Printf("MainMenu_%s", Info->name()));
        OldSavedDir = Base;
        // A save left by an earlier run would turn the new career test into a continued one.
        IFileManager::Get().DeleteDirectory(*Dir, false, true);
        IFileManager::Get().MakeDirectory(*FPaths::Combine(Dir, TEXT("SaveGames")), true);
        setenv("KP_SAVED_DIR", *Dir, 1);
    }
    void TearDown() override
    {
        // The game is destroyed while KP_SAVED_DIR still points to the test's folder; the old
        // value comes back last.
        Play.reset();
        FWidgetInput::Get().Reset();
        // The exit test leaves this process-wide flag set, and the next test expects it to be
        // clear.
        FPlatformMisc::ClearExitRequest();
        setenv("KP_SAVED_DIR", *OldSavedDir, 1);
    }

    // Pushes nothing itself: opening L_MainMenu has to bring the menu up, and this only picks it
    // from the top of the stack. If another screen is on top, the cast gives null and the assert
    // fails.
    void OpenMenu()
    {
        Play = MakeUnique<FPlayTest>();
        ASSERT_NE(Play->OpenLevel(TEXT("L_MainMenu")), nullptr);
        UI = Play->GameInstance()->GetSubsystem<USorvoUISubsystem>();
        ASSERT_NE(UI, nullptr);
        Menu = Cast<UMainMenuWidget>(Root()->MenuStack->GetActiveWidget());
        ASSERT_NE(Menu, nullptr);
        Play->Step(1); // lays the menu out
    }

    USorvoUIRootWidget* Root() const { return UI->GetRootWidget(); }
    // Null when there is no root widget, so a check on the top screen fails where it would
    // otherwise crash.
    UCommonActivatableWidget* TopScreen() const { return Root() ? Root()->MenuStack->GetActiveWidget() : nullptr; }
    FString Level() const { return UGameplayStatics::GetCurrentLevelName(Play->World()); }
    // Steps until the current level has this name. The limit of 10 keeps a travel that never
    // happens from hanging the test.
    bool TravelsTo(const TCHAR* Name)
    {
        return Play->StepUntil([&] { return Level() == FString(Name); }, 10);
    }

    // Widget must not be null and must have been laid out, since the point comes from its last
    // geometry: position plus half the size.
    static void ClickCentre(const UWidget* Widget)
    {
        const FGeometry& G = Widget->GetCachedGeometry();
        FWidgetInput::Get().Click(G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5);
    }

    FString OldSavedDir;
    TUniquePtr<FPlayTest> Play;
    USorvoUISubsystem* UI = nullptr;
    // Set by OpenMenu and owned by the game in Play, so it is stale after Play.reset(). The test
    // that opens the level by itself leaves it null.
    UMainMenuWidget* Menu = nullptr;
};

// Gives an empty string for a missing button or label, so a wrong child in the column shows up as
// a label mismatch.
FString MainMenuButtonLabel(const USorvoMenuButton* Button)
{
    return Button && Button->LabelTextBlock ? Button->LabelTextBlock->GetText().ToString() : FString();
}

// Checks the layout first and then the keys. Both flags are the reverse of the pause menu's: no
// way back from here, and the game is not paused.
TEST_F(MainMenuTest, ShowsTheTitleAndFourButtonsAndIgnoresTheBackKeys)
{
    OpenMenu();
    EXPECT_FALSE(Menu->bAllowBackNavigation);
    EXPECT_FALSE(Menu->bPausesGame);
    EXPECT_EQ(Menu->GetWidgetFromName(FName("RootCanvas")), Menu->GetRootWidget());
    const UImage* Background = Cast<UImage>(Menu->GetWidgetFromName(FName("Background")));
    ASSERT_NE(Background, nullptr);
    EXPECT_EQ(Background->Brush.TintColor.SpecifiedColor, FLinearColor(0.03f, 0.03f, 0.03f, 1.f));
    const UCommonTextBlock* Title = Cast<UCommonTextBlock>(Menu->GetWidgetFromName(FName("TitleText")));
    ASSERT_NE(Title, nullptr);
    EXPECT_EQ(Title->GetText().ToString(), FString(TEXT("KELPMOOR")));
    EXPECT_FLOAT_EQ(Title->GetFont().Size, 56.f);

    const UVerticalBox* Column = Cast<UVerticalBox>(Menu->GetWidgetFromName(FName("ButtonColumn")));
    ASSERT_NE(Column, nullptr);
    const UCanvasPanelSlot* ColumnSlot = Cast<UCanvasPanelSlot>(Column->Slot);
    ASSERT_NE(ColumnSlot, nullptr);
    EXPECT_EQ(ColumnSlot->GetSize(), FVector2D(360, 290));
    const TCHAR* Labels[] = {TEXT("Play"), TEXT("Multiplayer"), TEXT("Options"), TEXT("Exit to Desktop")};
    ASSERT_EQ(Column->GetChildrenCount(), 4);
    for (int32 I = 0; I < 4; ++I)
        EXPECT_EQ(MainMenuButtonLabel(Cast<USorvoMenuButton>(Column->GetChildAt(I))), FString(Labels[I]));
    // Entry 1 in Labels is Multiplayer, so the field must point to that very button.
    EXPECT_EQ(Column->GetChildAt(1), Menu->MultiplayerButton);

    FScriptedInput Input;
    Input.Tap(EKeys::Escape);
    Input.Tap(EKeys::Gamepad_FaceButton_Right);
    // Leaves time for a close or a pause that takes effect a frame late.
    Play->Step(2);
    EXPECT_EQ(TopScreen(), Menu);
    EXPECT_FALSE(Play->World()->IsPaused());
}

// Nothing is in the save folder, so this is a career without a save, started with a mouse click.
TEST_F(MainMenuTest, PlayStartsANewCareerInTheFirstGameplayLevel)
{
    OpenMenu();
    ClickCentre(Menu->PlayButton);
    EXPECT_TRUE(TravelsTo(TEXT("L_World")));
}

TEST_F(MainMenuTest, PlayContinuesASavedCareerWithKeyboardAndPad)
{
    USorvoSaveGame* Career =
        Cast<USorvoSaveGame>(UGameplayStatics::CreateSaveGameObject(USorvoSaveGame::StaticClass()));
    // An unusual amount, so starting funds can't pass for loaded ones by chance.
    Career->PlayerFunds = 4321.f;
    // Written before any game is built, into the test's own folder, so both games below find it on
    // starting.
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Career, USorvoSaveSubsystem::PrimarySlotName, 0));

    const FKey Accepts[] = {EKeys::Enter, EKeys::Gamepad_FaceButton_Bottom};
    for (const FKey& Accept : Accepts)
    {
        SCOPED_TRACE(*Accept.ToString());
        // A new game for each key, so the second one also shows that the first playthrough left
        // the saved funds as they were.
        OpenMenu();
        // Play has the focus when the menu opens.
        EXPECT_EQ(FWidgetInput::Get().GetFocusedWidget(), Menu->PlayButton);
        FScriptedInput Input;
        // Goes to whichever widget has the focus; no click is involved.
        Input.Tap(Accept);
        EXPECT_TRUE(TravelsTo(TEXT("L_World")));
        float Funds = 0.f;
        // Arriving in the level isn't enough: a new career goes there too. The funds show that the
        // save was kept.
        EXPECT_TRUE(Play->GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->LoadFunds(Funds));
        EXPECT_FLOAT_EQ(Funds, 4321.f);
        Play.reset();
    }
}

TEST_F(MainMenuTest, PlayOpensTheConfiguredFirstLevel)
{
    // The settings object is the class default, shared by the whole process, so the old level name
    // is put back at the end.
    USorvoFrontEndSettings* Settings = GetMutableDefault<USorvoFrontEndSettings>();
    const FName Saved = Settings->FirstGameplayLevelName;
    Settings->FirstGameplayLevelName = FName(TEXT("MainMenuTestQuarry"));
    // The level has to be registered before Play is pressed, or there would be nothing to travel
    // to.
    UWorld::RegisterBuiltLevel(TEXT("MainMenuTestQuarry"), [](UWorld&) {});
    OpenMenu();
    Menu->HandlePlayClicked();
    // An EXPECT and not an ASSERT, so the lines that restore the setting and remove the level run
    // even when this fails.
    EXPECT_TRUE(TravelsTo(TEXT("MainMenuTestQuarry")));
    Settings->FirstGameplayLevelName = Saved;
    UWorld::UnregisterBuiltLevel(TEXT("MainMenuTestQuarry"));
}

// Asks twice in one game: cancelled with the mouse, then confirmed with the pad alone.
TEST_F(MainMenuTest, ExitAsksFirstAndQuitsOnlyWhenConfirmed)
{
    OpenMenu();
    ClickCentre(Menu->ExitButton);
    Play->Step(1);
    UConfirmModalWidget* Modal = Cast<UConfirmModalWidget>(Root()->ModalStack->GetActiveWidget());
    ASSERT_NE(Modal, nullptr);
    EXPECT_EQ(Modal->MessageText->GetText().ToString(), FString(TEXT("Exit to desktop?")));
    ClickCentre(Modal->CancelButton);
    EXPECT_FALSE(UI->IsModalActive());
    EXPECT_FALSE(FPlatformMisc::IsExitRequested());
    EXPECT_EQ(TopScreen(), Menu);

    // With the pad: down the column to Exit, A, then Left to Confirm and A.
    Play->Step(1);
    FScriptedInput Input;
    // From the top of four buttons three presses reach Exit; five would run past it if the focus
    // wrapped round.
    for (int32 I = 0; I < 5; ++I)
        Input.Tap(EKeys::Gamepad_DPad_Down);
    EXPECT_EQ(FWidgetInput::Get().GetFocusedWidget(), Menu->ExitButton) << "the column stops at its end";
    Input.Tap(EKeys::Gamepad_FaceButton_Bottom);
    Play->Step(1);
    Modal = Cast<UConfirmModalWidget>(Root()->ModalStack->GetActiveWidget());
    ASSERT_NE(Modal, nullptr);
    // Confirm has to be reached by a deliberate move before A can quit.
    Input.Tap(EKeys::Gamepad_DPad_Left);
    Input.Tap(EKeys::Gamepad_FaceButton_Bottom);
    EXPECT_TRUE(FPlatformMisc::IsExitRequested());
    EXPECT_FALSE(UI->IsModalActive());
}

// The browser counts who is watching sessions. The menu hands over to the multiplayer screen and
// takes over again afterwards, so the count stays at 1; 2 would mean the covered menu went on
// watching, and 0 that nobody did.
TEST_F(MainMenuTest, MultiplayerAndOptionsOpenOverTheMenuWhichWatchesSessionsOnlyOnTop)
{
    OpenMenu();
    UKPSessionBrowserSubsystem* Browser = Play->GameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>();
    ASSERT_NE(Browser, nullptr);
    EXPECT_EQ(Browser->GetWatcherCount(), 1);

    ClickCentre(Menu->MultiplayerButton);
    EXPECT_NE(Cast<UKPMultiplayerMenuWidget>(TopScreen()), nullptr);
    EXPECT_EQ(Browser->GetWatcherCount(), 1) << "the multiplayer screen watches in the menu's place";
    UI->PopScreen();
    EXPECT_EQ(TopScreen(), Menu);
    EXPECT_EQ(Browser->GetWatcherCount(), 1);

    // Options: its screen when the game has one, else a note in the log and the menu stays.
    FLogCapture Log;
    // The log capture is already running at this point, so it catches a note written during the
    // click.
    Menu->HandleOptionsClicked();
    // Looks the class up by its path at run time, so the test holds whether or not the game has
    // that screen. LOAD_Quiet keeps a missing class from raising a load warning.
    UClass* Options = StaticLoadClass(UCommonActivatableWidget::StaticClass(), nullptr,
                                      TEXT("/Script/Kelpmoor.OptionsWidget"), nullptr, LOAD_Quiet);
    if (Options)
        EXPECT_EQ(TopScreen()->GetClass(), Options);
    else
    {
        EXPECT_EQ(TopScreen(), Menu);
        EXPECT_TRUE(Log.Contains(TEXT("the options screen is not available")));
    }
}

// Doesn't use OpenMenu: the failure must be recorded before the level opens, and the top screen is
// then not the main menu that OpenMenu insists on.
TEST_F(MainMenuTest, ArrivingAfterACoopSessionEndedOpensTheMultiplayerScreen)
{
    Play = MakeUnique<FPlayTest>();
    UKPCoopClientSubsystem* Coop = Play->GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    ASSERT_NE(Coop, nullptr);
    // The subsystem belongs to the game instance, which lasts across levels, so the reason is
    // still there when the menu level opens.
    Coop->SetLastFailure(EKPJoinError::HostLeft, FString());
    ASSERT_NE(Play->OpenLevel(TEXT("L_MainMenu")), nullptr);
    UI = Play->GameInstance()->GetSubsystem<USorvoUISubsystem>();
    EXPECT_NE(Cast<UKPMultiplayerMenuWidget>(TopScreen()), nullptr);
    // Two screens, so the main menu lies under the multiplayer screen and is there to go back to.
    EXPECT_EQ(Root()->MenuStack->GetNumWidgets(), 2);
}
} // namespace
