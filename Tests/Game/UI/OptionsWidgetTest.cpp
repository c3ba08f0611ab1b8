// The options screen over a small level: volume, resolution and view-distance sliders with their texts
// and rest delays, the choice, minimap and radio rows, the reset button, saving when the screen closes,
// and a game whose user settings are not the game's own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Config/GameUserSettings.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Audio/SorvoAudioMixSubsystem.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/UI/OptionsWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/ViewDistanceComponent.h"
#include "Support/PlayTest.h"

namespace {
// Row indices in screen order.
constexpr int32 QualityRow = 0;
constexpr int32 FrameCapRow = 1;
constexpr int32 PropDetailRow = 2;
constexpr int32 TemperatureRow = 4;
// These two index Screen->ToggleRows, a different array from the ChoiceRows that the constants
// above index, so AutumnLeavesToggle and PropDetailRow can both be 2. Reordering the screen's rows
// means changing the constants here as well.
constexpr int32 AutumnLeavesToggle = 2;
constexpr int32 RadioToggle = 3;

// The fixture splits the start in two: SetUp prepares an empty saved folder, fresh settings and a
// fixed clock, and Open later starts the game and shows the screen. A test that needs particular
// settings changes them between the two, so that the screen finds them when it opens.
class OptionsWidgetTest : public ::testing::Test
{
protected:
    // The order matters: the folder is emptied and KP_SAVED_DIR points to it before
    // UseGameSettings drops the old settings, so whatever is loaded next comes from this test's
    // folder.
    void SetUp() override
    {
        FWidgetInput::Get().Reset();
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The environment belongs to the whole process, so the old value is kept for TearDown to
        // put back.
        OldSavedDir = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
        // The test's own name is part of the folder, so no test in this fixture reads what another
        // one saved.
        const FString Dir =
            FPaths::Combine(FString(TEXT("build/TestSaved")), FString::Printf("Options_%s", Info->name()));
        // Files left by an earlier run would otherwise be loaded as this run's starting settings.
        IFileManager::Get().DeleteDirectory(*Dir, false, true);
        IFileManager::Get().MakeDirectory(*Dir, true);
        setenv("KP_SAVED_DIR", *Dir, 1);
        UseGameSettings(true);
        // From here on the platform clock stands still except when Frame moves it, so the rest
        // delays do not depend on how fast the machine is.
        FPlatformTime::SetTestOverride(Now);
    }
    // The game is destroyed first, while its settings, the test clock and the saved folder are
    // still in place. Only then do the engine's settings class, the real clock and the old folder
    // come back for the next test.
    void TearDown() override
    {
        Play.reset();
        UseGameSettings(false);
        FPlatformTime::ClearTestOverride();
        FWidgetInput::Get().Reset();
        setenv("KP_SAVED_DIR", *OldSavedDir, 1);
    }

    // A fresh settings object of the game's class (or the engine's), read from this test's folder.
    static void UseGameSettings(bool bGameClass)
    {
        // Both the settings object and the cached ini have to go: with either one left, the next
        // Get could answer from memory instead of from the file. The class is set last, so the
        // next object is created as that class.
        UGameUserSettings::ResetGameUserSettings();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        UGameUserSettings::SetGameUserSettingsClass(bGameClass ? USorvoGameUserSettings::StaticClass()
                                                               : UGameUserSettings::StaticClass());
    }
    // What the settings file holds now.
    static USorvoGameUserSettings* Reload()
    {
        // Nothing is saved on the way, so a value that was set but never written is lost here;
        // that is what lets the tests tell saved from merely stored. No test uses a settings
        // pointer from before this call afterwards.
        UseGameSettings(true);
        return USorvoGameUserSettings::Get();
    }

    // Starts the game in a built level and puts the options screen on top. The closing frame of
    // zero seconds lets the screen tick once while the clock still reads its starting time, so no
    // rest delay has begun to run out.
    void Open(TFunction<void(UWorld&)> Build = [](UWorld&) {})
    {
        Play = MakeUnique<FPlayTest>();
        ASSERT_NE(Play->OpenBuiltLevel(MoveTemp(Build)), nullptr);
        UI = Play->GameInstance()->GetSubsystem<USorvoUISubsystem>();
        ASSERT_NE(UI, nullptr);
        // The root widget owns the MenuStack that TopScreen reads, so it has to exist before a
        // screen is pushed.
        UI->EnsureRootWidget(Play->PlayerController());
        Screen = Cast<UOptionsWidget>(UI->PushScreen(UOptionsWidget::StaticClass()));
        ASSERT_NE(Screen, nullptr);
        Frame(0.0);
    }
    // Moves the platform clock by Seconds but runs a single step, whose own length stays as Play
    // has it. Frame(0.5) is therefore one tick that finds half a second gone, not many short
    // ticks.
    void Frame(double Seconds)
    {
        Now += Seconds;
        FPlatformTime::SetTestOverride(Now);
        Play->Step(1);
    }
    // Null without a root widget or an active screen. The tests only compare the result with
    // Screen as a pointer, so a screen that has closed is not read through it.
    UCommonActivatableWidget* TopScreen() const
    {
        return UI->GetRootWidget() ? UI->GetRootWidget()->MenuStack->GetActiveWidget() : nullptr;
    }

    // Rows are found by category because their order on screen differs from the order of the
    // enumeration. A missing row stops the run at the check instead of returning a bad reference.
    UOptionsWidget::FVolumeRow& Volume(EGameVolumeCategory Category)
    {
        UOptionsWidget::FVolumeRow* Row =
            Screen->VolumeRows.FindByPredicate([&](const auto& R) { return R.Category == Category; });
        check(Row);
        return *Row;
    }
    // A text block that no longer exists gives a readable mismatch in the test's output rather
    // than a crash.
    static FString TextOf(const TWeakObjectPtr<UCommonTextBlock>& Text)
    {
        return Text.Get() ? Text->GetText().ToString() : FString(TEXT("<gone>"));
    }
    // A button that is gone counts as not selected, and in Enabled below as not enabled.
    static bool Selected(const TWeakObjectPtr<USorvoMenuButton>& Button)
    {
        return Button.Get() && Button->GetSelected();
    }
    static bool Enabled(const TWeakObjectPtr<USorvoMenuButton>& Button)
    {
        return Button.Get() && Button->GetIsEnabled();
    }
    // Fires the click delegate directly, without asking whether the button is enabled. A click on
    // a greyed-out button therefore reaches the screen's handler, which has to refuse it by
    // itself.
    static void Click(const TWeakObjectPtr<USorvoMenuButton>& Button)
    {
        ASSERT_TRUE(Button.Get());
        Button->OnClicked().Broadcast();
    }
    // The selected button of a choice row, -1 for none.
    int32 ChosenIndex(int32 Row) const
    {
        // The search stops at the first selected button, so the result does not show whether a
        // second one is selected too.
        const auto& Buttons = Screen->ChoiceRows[Row].Buttons;
        return Buttons.IndexOfByPredicate([](const auto& B) { return B.Get() && B->GetSelected(); });
    }
    TWeakObjectPtr<USorvoMenuButton> RadioButton(ERadioHUDPosition Position) const
    {
        // The entry found is used straight away, so Position must be one of those the screen has a
        // button for; CornerButton expects the same of its corner.
        return Screen->RadioPositionButtons.FindByPredicate([&](const auto& E) { return E.Position == Position; })
            ->Button;
    }
    TWeakObjectPtr<USorvoMenuButton> CornerButton(EMinimapCorner Corner) const
    {
        return Screen->CornerButtons.FindByPredicate([&](const auto& E) { return E.Corner == Corner; })->Button;
    }

    // Held by pointer so that a test can change settings before the game exists, and so that
    // TearDown can end the game before it swaps the settings back.
    TUniquePtr<FPlayTest> Play;
    // UI and Screen are set by Open and belong to the running game; the fixture does not own them,
    // and they are of no use once Play is reset.
    USorvoUISubsystem* UI = nullptr;
    UOptionsWidget* Screen = nullptr;
    // Test time in seconds, moved forward by Frame alone.
    double Now = 1000.0;
    FString OldSavedDir;
};

// Both functions are called on the class itself, so no level, screen or settings are needed here.
TEST(OptionsWidgetTexts, VolumePercentRoundsHalfUpAndResolutionSnapsToFives)
{
    // 0.125 is exact as a float, so it gives exactly 12.5 and shows that a half goes up to 13,
    // while 0.124 gives 12.4 and stays at 12. 0.35 is not exact, and cutting it off instead of
    // rounding could show 34%.
    const struct
    {
        float Volume;
        const char* Text;
    } Volumes[] = {{0.f, "0%"}, {1.f, "100%"}, {0.35f, "35%"}, {0.05f, "5%"}, {0.125f, "13%"}, {0.124f, "12%"}};
    for (const auto& Case : Volumes)
        EXPECT_EQ(UOptionsWidget::FormatVolumeText(Case.Volume), FString(Case.Text)) << Case.Volume;

    // The nearest multiple of five wins, with halves going up: 82.5 / 5 = 16.5 becomes 17, so 85;
    // 82.4 / 5 = 16.48 becomes 16, so 80; 52.49 / 5 = 10.498 becomes 10, so 50. The ends 50 and
    // 100 stay as they are.
    const struct
    {
        float Slider;
        int32 Percent;
    } Resolutions[] = {{83.f, 85}, {82.5f, 85}, {82.4f, 80}, {50.f, 50}, {100.f, 100}, {52.49f, 50}};
    for (const auto& Case : Resolutions)
        EXPECT_EQ(UOptionsWidget::SnapResolutionPercent(Case.Slider), Case.Percent) << Case.Slider;
}

TEST_F(OptionsWidgetTest, VolumeDragIsHeardAndPreviewedWhileItMovesAndSavedWhenTheScreenCloses)
{
    Open();
    // Aircraft sits fifth although it is the enumeration's last value.
    const EGameVolumeCategory Order[] = {EGameVolumeCategory::Master,   EGameVolumeCategory::Music,
                                         EGameVolumeCategory::Ambient,  EGameVolumeCategory::Vehicle,
                                         EGameVolumeCategory::Aircraft, EGameVolumeCategory::Effects,
                                         EGameVolumeCategory::UI};
    // An assertion rather than an expectation, because the loop below indexes seven rows.
    ASSERT_EQ(Screen->VolumeRows.Num(), 7);
    for (int32 Index = 0; Index < 7; ++Index)
        EXPECT_EQ(Screen->VolumeRows[Index].Category, Order[Index]);
    EXPECT_EQ(TextOf(Volume(EGameVolumeCategory::Effects).ValueText), FString("100%"));

    UGameAudioSubsystem* Audio = Play->GameInstance()->GetSubsystem<UGameAudioSubsystem>();
    ASSERT_NE(Audio, nullptr);
    // Previews are counted from here, so the checks hold whatever number the counter starts with.
    const int32 PreviewsBefore = Audio->PreviewsPlayed;

    // Moving the slider stores the volume, gives the mix its class volume and plays the preview at once;
    // moving it on within 0.15 s plays nothing more.
    UGameAudioSubsystem::LastPreviewSeconds = -1000.0;
    // LastPreviewSeconds is static and outlives a test. Set to -1000 it lies 2000 s before the
    // test clock, so the 0.15 s gap cannot hold back this first preview.
    Volume(EGameVolumeCategory::Effects).Slider->SetValue(0.35f);
    // The screen polls its sliders, so a new value takes effect in the next frame and each
    // SetValue needs one before its checks.
    Frame(0.02);
    EXPECT_FLOAT_EQ(USorvoGameUserSettings::Get()->EffectsVolume, 0.35f);
    EXPECT_EQ(TextOf(Volume(EGameVolumeCategory::Effects).ValueText), FString("35%"));
    USorvoAudioMixSubsystem* Mix = Play->World()->GetSubsystem<USorvoAudioMixSubsystem>();
    ASSERT_NE(Mix, nullptr);
    // Only the Effects entry is looked for, so the other class volumes in the text do not matter;
    // a failure prints the whole text.
    EXPECT_NE(Mix->LastAppliedText.Find(TEXT("SC_Effects=0.35")), INDEX_NONE) << *Mix->LastAppliedText;
    EXPECT_EQ(Audio->PreviewsPlayed, PreviewsBefore + 1);
    // This move is seen 0.02 s after the one that played the preview, well inside the gap, so the
    // count must stay where it is.
    Volume(EGameVolumeCategory::Effects).Slider->SetValue(0.4f);
    Frame(0.02);
    EXPECT_EQ(Audio->PreviewsPlayed, PreviewsBefore + 1);

    // Music has no example sound.
    UGameAudioSubsystem::LastPreviewSeconds = -1000.0;
    // The gap was cleared first, so the silence can only come from the category itself and not
    // from the preview just before. The extra half second shows that nothing is played late
    // either.
    Volume(EGameVolumeCategory::Music).Slider->SetValue(0.5f);
    Frame(0.02);
    Frame(0.5);
    EXPECT_EQ(Audio->PreviewsPlayed, PreviewsBefore + 1);

    Click(Screen->BackButton);
    Frame(0.02);
    EXPECT_NE(TopScreen(), Screen);
    USorvoGameUserSettings* Saved = Reload();
    // 0.4 is the value whose preview was held back: skipping the sound must not skip storing the
    // volume.
    EXPECT_FLOAT_EQ(Saved->EffectsVolume, 0.4f);
    EXPECT_FLOAT_EQ(Saved->MusicVolume, 0.5f);
    // Master was never moved, so the save must leave it at its default.
    EXPECT_FLOAT_EQ(Saved->MasterVolume, 1.f);
}

// Three values are told apart here: the snapped text, the stored percentage and the scale really
// in force. The first two follow the slider at once, while the third waits for the slider to rest
// or the screen to close.
TEST_F(OptionsWidgetTest, ResolutionIsStoredSnappedAndAppliedAfterARestOrOnClose)
{
    Open();
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    Screen->ResolutionScaleSlider->SetValue(83.f);
    Frame(0.02);
    EXPECT_EQ(TextOf(Screen->ResolutionScaleValueText), FString("85%"));
    EXPECT_EQ(User->ResolutionScalePercent, 85);
    EXPECT_FLOAT_EQ(User->GetResolutionScaleNormalized(), 1.f);
    // Counted from the frame that saw the move, 0.2 s is still inside the rest and the next step,
    // to 0.3 s, is past it. The delay may change between those two times without breaking the
    // test.
    Frame(0.2);
    EXPECT_FLOAT_EQ(User->GetResolutionScaleNormalized(), 1.f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(User->GetResolutionScaleNormalized(), 0.85f);

    // Closed within the rest: applied at once, and saved.
    Screen->ResolutionScaleSlider->SetValue(62.f);
    // 62 / 5 = 12.4 snaps to 12, so 60%. Only 0.02 s pass before the close, so the rest cannot
    // have applied it.
    Frame(0.02);
    EXPECT_EQ(TextOf(Screen->ResolutionScaleValueText), FString("60%"));
    UI->PopScreen();
    // No frame runs between the pop and this check, so closing the screen must itself apply the
    // waiting value.
    EXPECT_FLOAT_EQ(User->GetResolutionScaleNormalized(), 0.6f);
    EXPECT_EQ(Reload()->ResolutionScalePercent, 60);
}

TEST_F(OptionsWidgetTest, ViewDistanceReadsMetresOfThePlayersDrawDistanceOrUnlimited)
{
    UViewDistanceComponent* Component = nullptr;
    Open();
    // The pawn and its component arrive after the screen has opened, so the screen must look for
    // the component when it formats the text and not remember the lack of one.
    APawn* Pawn = Play->Spawn<APawn>();
    Play->PlayerController()->Possess(Pawn);
    Component = NewObject<UViewDistanceComponent>(Pawn);
    Component->RegisterComponent();

    // The text is the draw distance times the scale, turned from centimetres to whole metres:
    // 50000 x 0.25 = 12500 cm is 125 m. 12345 cm is 123.45 m and goes down to 123, while 12350 cm
    // is 123.5 m and goes up to 124.
    const struct
    {
        float MaxCm;
        float Scale;
        const char* Text;
    } Cases[] = {{50000.f, 1.f, "500 m"}, {50000.f, 0.25f, "125 m"}, {12345.f, 1.f, "123 m"}, {12350.f, 1.f, "124 m"}};
    for (const auto& Case : Cases)
    {
        Component->MaxDrawDistance = Case.MaxCm;
        EXPECT_EQ(Screen->FormatViewDistanceText(Case.Scale).ToString(), FString(Case.Text)) << Case.MaxCm;
    }

    // Dragging stores at once and re-applies the world after a rest; with culling off it reads Unlimited.
    Component->MaxDrawDistance = 50000.f;
    Component->bEnableDistanceCulling = false;
    Screen->ViewDistanceSlider->SetValue(2.5f);
    Frame(0.02);
    EXPECT_FLOAT_EQ(USorvoGameUserSettings::Get()->ViewDistanceScale, 2.5f);
    EXPECT_EQ(TextOf(Screen->ViewDistanceValueText), FString("Unlimited"));
    // The setting already holds 2.5, but the world keeps the old scale until the slider has
    // rested.
    EXPECT_FLOAT_EQ(Component->AppliedScale, 1.f);
    Frame(0.3);
    // Culling is still off here: it changes what the text says, not whether the scale reaches the
    // component.
    EXPECT_FLOAT_EQ(Component->AppliedScale, 2.5f);
}

// The first half sets values before Open and reads the selection; the second half clicks and
// checks both the setting and the selection, since a click has to move the highlight as well as
// store the value.
TEST_F(OptionsWidgetTest, ChoiceRowsSelectWhatTheSettingsHoldAndNothingForUnknownValues)
{
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    User->GraphicsDefaultsVersion = 1; // past the first run, so the world start keeps these options
    User->SetOverallScalabilityLevel(-1); // a custom mix
    // 75 is not one of the caps on offer, so the row must show no choice instead of the nearest
    // one.
    User->SetFrameRateLimit(75.f);
    User->PropDetail = EPropDetailLevel::High;
    User->bTemperatureFahrenheit = true;
    User->Currency = ESorvoCurrency::Euros;
    User->bAutumnLeaves = false;
    Open();

    EXPECT_EQ(ChosenIndex(QualityRow), -1);
    EXPECT_EQ(ChosenIndex(FrameCapRow), -1);
    EXPECT_EQ(ChosenIndex(PropDetailRow), 2);
    EXPECT_EQ(ChosenIndex(TemperatureRow), 1);
    EXPECT_TRUE(Selected(Screen->ToggleRows[AutumnLeavesToggle].OffButton));
    EXPECT_FALSE(Selected(Screen->ToggleRows[AutumnLeavesToggle].OnButton));
    // Guards the fixed indices used below, the highest of which is 3.
    ASSERT_EQ(Screen->CurrencyButtons.Num(), 4);
    EXPECT_EQ(Screen->CurrencyButtons[0].Button->LabelTextBlock->GetText().ToString(), FString("C Credits"));
    EXPECT_EQ(Screen->CurrencyButtons[1].Button->LabelTextBlock->GetText().ToString(), FString("£ Pounds"));
    EXPECT_TRUE(Selected(Screen->CurrencyButtons[3].Button));

    Click(Screen->ChoiceRows[QualityRow].Buttons[2]);
    // The quality buttons stand in the order of the levels, so button 2 stores level 2.
    EXPECT_EQ(User->GetOverallScalabilityLevel(), 2);
    EXPECT_EQ(ChosenIndex(QualityRow), 2);
    Click(Screen->ChoiceRows[FrameCapRow].Buttons[3]);
    EXPECT_FLOAT_EQ(User->GetFrameRateLimit(), 144.f);
    EXPECT_EQ(ChosenIndex(FrameCapRow), 3);
    Click(Screen->CurrencyButtons[0].Button);
    EXPECT_EQ(User->Currency, ESorvoCurrency::Credits);
    EXPECT_TRUE(Selected(Screen->CurrencyButtons[0].Button));
    // The old button must let go when another is chosen; checking the new one alone would not show
    // two selected at once.
    EXPECT_FALSE(Selected(Screen->CurrencyButtons[3].Button));
    Click(Screen->ToggleRows[AutumnLeavesToggle].OnButton);
    EXPECT_TRUE(User->bAutumnLeaves);
    EXPECT_FALSE(Selected(Screen->ToggleRows[AutumnLeavesToggle].OffButton));

    // A limit set elsewhere shows at the next activation: 0 is "Unlimited".
    UI->PopScreen();
    User->SetFrameRateLimit(0.f);
    // Screen has to be set again, because ChosenIndex reads through it and the earlier screen has
    // been closed.
    Screen = Cast<UOptionsWidget>(UI->PushScreen(UOptionsWidget::StaticClass()));
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(ChosenIndex(FrameCapRow), 4);
}

// The radio's place depends on the minimap's corner, so each click on a corner has to refresh two
// groups of buttons. The stored radio position and the adjusted one are kept apart: a clash moves
// the radio on screen but does not overwrite what the player chose.
TEST_F(OptionsWidgetTest, MinimapCornerAndRadioToggleGreyOutTheRadioPositionsThatClash)
{
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    User->bMinimapEnabled = false;
    User->RadioHUDPosition = ERadioHUDPosition::RightSide;
    Open();

    for (const auto& Entry : Screen->CornerButtons)
        EXPECT_FALSE(Enabled(Entry.Button));
    EXPECT_TRUE(Selected(Screen->MinimapOffButton));

    Click(Screen->MinimapOnButton);
    EXPECT_TRUE(User->bMinimapEnabled);
    for (const auto& Entry : Screen->CornerButtons)
        EXPECT_TRUE(Enabled(Entry.Button));

    using P = ERadioHUDPosition;
    // Each row names the radio places still free for that corner. A minimap at the top left blocks
    // only the left side, while one in a bottom corner blocks that side and that bottom place.
    const struct
    {
        EMinimapCorner Corner;
        bool Left, Right, BottomLeft, BottomRight;
    } Cases[] = {
        {EMinimapCorner::BottomLeft, false, true, false, true},
        {EMinimapCorner::TopLeft, false, true, true, true},
        {EMinimapCorner::BottomRight, true, false, true, false},
    };
    // The order of the cases matters: the last one leaves the minimap at the bottom right, which
    // the checks after the loop rely on.
    for (const auto& Case : Cases)
    {
        Click(CornerButton(Case.Corner));
        EXPECT_EQ(User->MinimapCorner, Case.Corner);
        EXPECT_TRUE(Selected(CornerButton(Case.Corner)));
        EXPECT_EQ(Enabled(RadioButton(P::LeftSide)), Case.Left) << int32(Case.Corner);
        EXPECT_EQ(Enabled(RadioButton(P::RightSide)), Case.Right) << int32(Case.Corner);
        EXPECT_EQ(Enabled(RadioButton(P::BottomLeft)), Case.BottomLeft) << int32(Case.Corner);
        EXPECT_EQ(Enabled(RadioButton(P::BottomRight)), Case.BottomRight) << int32(Case.Corner);
    }

    // The stored RightSide clashes with a bottom-right minimap: the button of the place the radio moved
    // to is the selected one, and a click on the clashing place is refused.
    EXPECT_FALSE(Selected(RadioButton(P::RightSide)));
    EXPECT_TRUE(Selected(RadioButton(User->GetAdjustedRadioHUDPosition())));
    EXPECT_NE(User->GetAdjustedRadioHUDPosition(), P::RightSide);
    // Click passes over the disabled state, so this proves that the handler itself turns the clash
    // down.
    Click(RadioButton(P::BottomRight));
    EXPECT_EQ(User->RadioHUDPosition, P::RightSide);
    // With the minimap at the bottom right the left side is free, so this click is stored.
    Click(RadioButton(P::LeftSide));
    EXPECT_EQ(User->RadioHUDPosition, P::LeftSide);
    EXPECT_TRUE(Selected(RadioButton(P::LeftSide)));

    // Radio off greys out every place at once.
    Click(Screen->ToggleRows[RadioToggle].OffButton);
    EXPECT_FALSE(User->bRadioHUDEnabled);
    for (const auto& Entry : Screen->RadioPositionButtons)
        EXPECT_FALSE(Enabled(Entry.Button));
}

TEST_F(OptionsWidgetTest, ResetRestoresSoundAndRadioSavesAtOnceAndLeavesTheRestAlone)
{
    // Everything is moved off its default before the screen opens, so both what reset restores and
    // what it must leave alone can be seen.
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    // The cast relies on the seven categories having the values 0 to 6 without gaps.
    for (int32 Category = 0; Category < 7; ++Category)
        User->SetVolume(EGameVolumeCategory(Category), 0.2f);
    User->GraphicsDefaultsVersion = 1; // past the first run, so the world start keeps these options
    User->bRadioHUDEnabled = false;
    User->RadioHUDPosition = ERadioHUDPosition::BottomRight;
    User->RadioVolume = 0.4f;
    User->PropDetail = EPropDetailLevel::High;
    User->MinimapCorner = EMinimapCorner::BottomLeft;
    User->bMinimapEnabled = false;
    User->bChaseCamera = false;
    Open();
    EXPECT_EQ(TextOf(Volume(EGameVolumeCategory::Master).ValueText), FString("20%"));

    Click(Screen->ResetButton);
    for (const auto& Row : Screen->VolumeRows)
    {
        EXPECT_FLOAT_EQ(Row.Slider->GetValue(), 1.f);
        EXPECT_EQ(TextOf(Row.ValueText), FString("100%"));
    }
    EXPECT_TRUE(Selected(RadioButton(ERadioHUDPosition::LeftSide)));
    EXPECT_TRUE(Selected(Screen->ToggleRows[RadioToggle].OnButton));
    // Reset must not look like a drag to the polling.
    Frame(0.02);

    // Saved without closing the screen.
    USorvoGameUserSettings* Saved = Reload();
    for (int32 Category = 0; Category < 7; ++Category)
        EXPECT_FLOAT_EQ(Saved->GetVolume(EGameVolumeCategory(Category)), 1.f);
    EXPECT_TRUE(Saved->bRadioHUDEnabled);
    EXPECT_EQ(Saved->RadioHUDPosition, ERadioHUDPosition::LeftSide);
    // The radio's volume is not one of the seven categories, and reset keeps it although it does
    // restore the radio's switch and place.
    EXPECT_FLOAT_EQ(Saved->RadioVolume, 0.4f);
    EXPECT_EQ(Saved->PropDetail, EPropDetailLevel::High);
    EXPECT_EQ(Saved->MinimapCorner, EMinimapCorner::BottomLeft);
    EXPECT_FALSE(Saved->bMinimapEnabled);
    EXPECT_FALSE(Saved->bChaseCamera);
}

TEST_F(OptionsWidgetTest, WithoutTheGamesSettingsDefaultsShowSlidersAreOffAndNothingIsSaved)
{
    // With the engine's class in use, USorvoGameUserSettings::Get has no object of its own type to
    // return and gives null, which the screen must cope with.
    UseGameSettings(false);
    Open();
    ASSERT_EQ(USorvoGameUserSettings::Get(), nullptr);
    // The game keeps its co-op player id in the file from the start; the screen adds nothing to it.
    auto SettingsFile = [] {
        FString Text;
        FFileHelper::LoadFileToString(Text, *UGameUserSettings::GetConfigFilePath());
        return Text;
    };
    // Read after Open, because the game itself has written to the file by then; a copy taken
    // earlier would differ for reasons that have nothing to do with the screen.
    const FString SettingsBefore = SettingsFile();

    for (const auto& Row : Screen->VolumeRows)
    {
        EXPECT_FALSE(Row.Slider->GetIsEnabled());
        EXPECT_EQ(TextOf(Row.ValueText), FString("100%"));
    }
    EXPECT_FALSE(Screen->ViewDistanceSlider->GetIsEnabled());
    EXPECT_FALSE(Screen->ResolutionScaleSlider->GetIsEnabled());
    EXPECT_EQ(TextOf(Screen->ResolutionScaleValueText), FString("100%"));
    // Quality is the one row here with nothing selected; the others show a default, such as button
    // 4 of the frame caps, which is Unlimited.
    EXPECT_EQ(ChosenIndex(QualityRow), -1);
    EXPECT_EQ(ChosenIndex(FrameCapRow), 4);
    EXPECT_EQ(ChosenIndex(PropDetailRow), 1);
    EXPECT_EQ(ChosenIndex(TemperatureRow), 0);
    EXPECT_TRUE(Selected(Screen->CurrencyButtons[1].Button));
    EXPECT_TRUE(Selected(RadioButton(ERadioHUDPosition::LeftSide)));
    EXPECT_TRUE(Selected(CornerButton(EMinimapCorner::TopRight)));

    // Clicks change nothing; the buttons re-show the defaults.
    Click(Screen->ToggleRows[AutumnLeavesToggle].OffButton);
    EXPECT_TRUE(Selected(Screen->ToggleRows[AutumnLeavesToggle].OnButton));
    EXPECT_FALSE(Selected(Screen->ToggleRows[AutumnLeavesToggle].OffButton));
    Click(Screen->ChoiceRows[PropDetailRow].Buttons[0]);
    EXPECT_EQ(ChosenIndex(PropDetailRow), 1);
    // Code can still set a disabled slider, so the frame that follows must not take the new value
    // for a drag.
    Volume(EGameVolumeCategory::Master).Slider->SetValue(0.3f);
    Frame(0.02);
    EXPECT_EQ(TextOf(Volume(EGameVolumeCategory::Master).ValueText), FString("100%"));

    // Reset and closing are the two moments at which the screen normally saves, so both are tried
    // before the file is compared.
    Click(Screen->ResetButton);
    UI->PopScreen();
    EXPECT_EQ(SettingsFile(), SettingsBefore);
}

TEST_F(OptionsWidgetTest, ThePadStepsTheFocusedVolumeAndItsBackButtonClosesAndSaves)
{
    Open();
    Frame(0.02);
    // The pad needs no click first: the Master slider already has the focus after opening.
    EXPECT_EQ(FWidgetInput::Get().GetFocusedWidget(), Screen->VolumeRows[0].Slider.Get());
    FScriptedInput Input;
    Input.Tap(EKeys::Gamepad_DPad_Left);
    Input.Tap(EKeys::Gamepad_DPad_Left);
    Frame(0.02);
    // Both taps fall in the same frame and both must count: two steps of 0.05 take the volume from
    // 1 to 0.9.
    EXPECT_FLOAT_EQ(USorvoGameUserSettings::Get()->MasterVolume, 0.9f);
    EXPECT_EQ(TextOf(Screen->VolumeRows[0].ValueText), FString("90%"));

    Input.Tap(EKeys::Gamepad_FaceButton_Right);
    Frame(0.02);
    EXPECT_NE(TopScreen(), Screen);
    // Leaving with the pad has to save just as the Back button does.
    EXPECT_FLOAT_EQ(Reload()->MasterVolume, 0.9f);
}
} // namespace
