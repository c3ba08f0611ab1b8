// The end-of-day summary modal: the reveal's timings and sounds, the figures' forms and colours, the grade's
// colour and sound, skipping and closing by button and keys, a second summary on the same modal, and the
// pause it holds (a standalone game only, and only its own).
#include <gtest/gtest.h>

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Economy/DaySummarySettings.h"
#include "Kelpmoor/UI/Screens/DaySummaryWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace {
// Runs the summary modal against a built level and moves its reveal by hand with AdvanceReveal, so
// a test picks the exact moment it looks at. SetUp readies the UI subsystem, Day builds the
// figures, and Show pushes the modal and starts its summary. Plays, ValueOf and ColourOf then read
// back what was heard and drawn. Sounds are checked through the audio device's active list, so a
// play counts only while it is still active there, and stepping the world in between could let it
// drop out.
class DaySummaryWidgetTest : public ::testing::Test
{
protected:
    // A failed ASSERT here leaves SetUp at once and gtest then skips the test body, so no test
    // runs with a null UI. TearDown still runs.
    void SetUp() override
    {
        // The widget input state is a shared singleton that outlives the test, so it is cleared
        // here and again in TearDown to keep presses from leaking between tests.
        FWidgetInput::Get().Reset();
        Play.OpenBuiltLevel([](UWorld&) {});
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        ASSERT_NE(UI, nullptr);
        // Needs the player controller, so it comes after the level is open, and it comes before
        // any test pushes a modal.
        UI->EnsureRootWidget(Play.PlayerController());
        // Every time expected below is worked out from a count of 0.7 s a row. If the setting
        // changes, this stops the test here instead of letting the timings fail one by one.
        ASSERT_NEAR(GetDefault<UDaySummarySettings>()->RowCountSeconds, 0.7f, 1e-6f);
    }
    void TearDown() override { FWidgetInput::Get().Reset(); }

    // Only the fines and the grade vary. The streak is always zero, so at least one row counts to
    // nothing, and the two moods differ so that a change of portrait can be seen.
    static FDaySummaryStats Day(float Fines, const TCHAR* Grade)
    {
        FDaySummaryStats Stats;
        Stats.DayNumber = 3;
        Stats.BinsCollected = 1234;
        Stats.Tonnes = 1.5f;
        Stats.Earnings = 420.f;
        Stats.Fines = Fines;
        Stats.BestStreak = 0;
        Stats.Grade = Grade;
        Stats.RayLine = TEXT("Proper job.");
        Stats.RayMood = EZedivIvaMood::Concerned;
        Stats.RayAfterMood = EZedivIvaMood::Happy;
        return Stats;
    }

    // The modal shown with Stats; its reveal is run by hand (the world is not stepped), so every sound it
    // played is still playing.
    UDaySummaryWidget* Show(const FDaySummaryStats& Stats)
    {
        // PushModal may give null, which is passed on to the caller. Tests that use the modal
        // assert on it first.
        UDaySummaryWidget* Modal = UI->PushModal<UDaySummaryWidget>();
        if (Modal)
            Modal->DisplaySummary(Stats);
        return Modal;
    }

    // The plays of the sound of that asset name so far, their pitches in order of play.
    TArray<float> Plays(const TCHAR* SoundName, TArray<float>* OutVolumes = nullptr) const
    {
        // This is a snapshot of what is active now, not a log, so repeated calls return the
        // earlier plays again along with the new ones.
        TArray<FActiveSound> Sounds;
        FAudioDevice::GetForWorld(Play.World())->GetActiveSounds(Sounds);
        TArray<float> Pitches;
        for (const FActiveSound& Sound : Sounds)
            if (Sound.Sound && Sound.Sound->GetName() == SoundName)
            {
                Pitches.Add(Sound.Pitch);
                // Volumes are added in step with pitches, so one index means the same play in both
                // arrays. The caller's array is appended to, not emptied.
                if (OutVolumes)
                    OutVolumes->Add(Sound.Volume);
            }
        return Pitches;
    }

    // Rows run from 0 to 4: bins, tonnes, earnings, fines, best streak. The index is not checked,
    // and the text is empty until the row starts.
    static FString ValueOf(const UDaySummaryWidget* Modal, int32 Row)
    {
        return Modal->StatRows[Row].ValueText->GetText().ToString();
    }
    static FLinearColor ColourOf(const UDaySummaryWidget* Modal, int32 Row)
    {
        return Modal->StatRows[Row].ValueText->ColorAndOpacity.SpecifiedColor;
    }

    FPlayTest Play;
    // Borrowed from the game instance that Play provides, not owned here; null until SetUp has
    // run.
    USorvoUISubsystem* UI = nullptr;
};

TEST_F(DaySummaryWidgetTest, RowsCountUpOneAfterAnotherThenTheGradeAndTheMentorFollow)
{
    ASSERT_NE(FAudioDevice::GetForWorld(Play.World()), nullptr);
    UDaySummaryWidget* Modal = Show(Day(0.f, TEXT("B")));
    ASSERT_NE(Modal, nullptr);
    ASSERT_EQ(Modal->StatRows.Num(), 5);
    EXPECT_EQ(Modal->TitleText->GetText().ToString(), TEXT("END OF DAY 3"));

    // Each row's start and end, the grade and the mentor's box, found in steps of 10 ms.
    TArray<float> Started, Done;
    // -1 means not seen yet. The checks for a negative value below keep the first moment something
    // appears and ignore later steps.
    Started.Init(-1.f, 5);
    Done.Init(-1.f, 5);
    float Grade = -1.f, Mentor = -1.f;
    int32 TicksAtEarningsEnd = 0;
    // 700 steps of 10 ms make 7 s, which leaves 1.45 s after the mentor's box appears at 5.55 s
    // for the remark to be typed.
    for (int32 Step = 1; Step <= 700; ++Step)
    {
        Modal->AdvanceReveal(0.01f);
        const float T = Step * 0.01f;
        for (int32 Row = 0; Row < 5; ++Row)
        {
            if (Started[Row] < 0.f && !ValueOf(Modal, Row).IsEmpty())
                Started[Row] = T;
            if (Done[Row] < 0.f && Modal->StatRows[Row].bDone)
                Done[Row] = T;
        }
        if (Grade < 0.f && Modal->GradeText->GetVisibility() != ESlateVisibility::Hidden)
            Grade = T;
        if (Mentor < 0.f && Modal->RayBox->GetRenderOpacity() > 0.f)
            Mentor = T;
        // Step 280 is 2.80 s, in the gap between the earnings row ending at 2.75 s and the fines
        // row starting at 2.90 s, so it catches the ticks of the first three rows and no others.
        if (Step == 280)
            TicksAtEarningsEnd = Plays(TEXT("WB_Tick")).Num();
    }
    // Starts lie 0.85 s apart: 0.7 s of counting and a 0.15 s gap. The last row ends at 4.45 s,
    // the grade follows 0.5 s later and the mentor 0.6 s after that.
    const float Starts[5] = {0.35f, 1.2f, 2.05f, 2.9f, 3.75f};
    for (int32 Row = 0; Row < 5; ++Row)
    {
        // A change is only noticed at the end of a 10 ms step, so the tolerance is one step plus a
        // little for rounding.
        EXPECT_NEAR(Started[Row], Starts[Row], 0.011f) << Row;
        EXPECT_NEAR(Done[Row], Starts[Row] + 0.7f, 0.011f) << Row;
    }
    EXPECT_NEAR(Grade, 4.95f, 0.011f);
    EXPECT_NEAR(Mentor, 5.55f, 0.011f);
    EXPECT_TRUE(Modal->bRevealDone);
    EXPECT_EQ(Modal->RayText->GetText().ToString(), TEXT("Proper job."));
    EXPECT_EQ(Modal->RayPortrait->GetBrush().GetResourceObject(), (UObject*)UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Happy))
        << "the after-mood once the remark is typed";

    // The figures as they end, money in green, no fines in white.
    EXPECT_EQ(ValueOf(Modal, 0), TEXT("1,234"));
    EXPECT_EQ(ValueOf(Modal, 1), TEXT("1.50 t"));
    EXPECT_EQ(ValueOf(Modal, 2), TEXT("£420"));
    EXPECT_EQ(ColourOf(Modal, 2), FLinearColor(0.45f, 0.95f, 0.5f, 1.f));
    EXPECT_EQ(ValueOf(Modal, 3), TEXT("£0"));
    EXPECT_EQ(ColourOf(Modal, 3), FLinearColor::White);
    EXPECT_EQ(ValueOf(Modal, 4), TEXT("0"));

    // One row sound a row, rising in pitch; the ticks only while a row above zero counts, never faster than
    // one each 55 ms; the good grade sound at full volume.
    const TArray<float> RowPitches = Plays(TEXT("Summary_Row"));
    // Must be an ASSERT, as the loop below indexes five pitches, expected to run 1.00, 1.05, 1.10,
    // 1.15, 1.20.
    ASSERT_EQ(RowPitches.Num(), 5);
    for (int32 Row = 0; Row < 5; ++Row)
        EXPECT_NEAR(RowPitches[Row], 1.f + 0.05f * Row, 1e-4f);
    const int32 Ticks = Plays(TEXT("WB_Tick")).Num();
    EXPECT_EQ(Ticks, TicksAtEarningsEnd) << "the zero rows (fines, streak) count without ticks";
    EXPECT_GT(Ticks, 20);
    // 0.7 s divided by 55 ms is about 12.7, so a row has room for at most 13 ticks, and three rows
    // above zero for 39.
    EXPECT_LE(Ticks, 3 * 13);
    TArray<float> GradeVolumes;
    EXPECT_EQ(Plays(TEXT("Summary_GradeGood"), &GradeVolumes).Num(), 1);
    EXPECT_TRUE(Plays(TEXT("Summary_GradeBad")).IsEmpty());
    EXPECT_GT(GradeVolumes[0], 0.f);
    // The stamp settled, tilted.
    EXPECT_NEAR(Modal->GradeText->RenderTransform.Angle, -6.f, 1e-3f);
    EXPECT_NEAR(Modal->GradeText->RenderTransform.Scale.X, 1.0, 1e-3);
}

TEST_F(DaySummaryWidgetTest, FinesShowRedWithAMinusAndALowerCaseGradeCountsAsItsLetter)
{
    UDaySummaryWidget* Modal = Show(Day(120.f, TEXT("c")));
    ASSERT_NE(Modal, nullptr);
    // 6 s is past the grade at 4.95 s, so its sound has been played by the time it is looked up.
    for (int32 Step = 0; Step < 600; ++Step)
        Modal->AdvanceReveal(0.01f);
    EXPECT_EQ(ValueOf(Modal, 3), TEXT("-£120"));
    EXPECT_EQ(ColourOf(Modal, 3), FLinearColor(1.f, 0.42f, 0.36f, 1.f));
    EXPECT_EQ(Modal->GradeColor(), FLinearColor(0.9f, 0.9f, 0.9f, 1.f));
    TArray<float> Volumes;
    EXPECT_EQ(Plays(TEXT("Summary_GradeGood"), &Volumes).Num(), 1);
    TArray<float> Full;
    // Written straight into the shown figures, so the grade changes without a new reveal and the
    // C's sound stays in the active list.
    Modal->ShownStats.Grade = TEXT("S");
    Modal->PlaySummarySound(GetDefault<UDaySummarySettings>()->GoodGradeSound, 1.f, 1.f);
    Plays(TEXT("Summary_GradeGood"), &Full);
    ASSERT_EQ(Full.Num(), 2);
    // Full lists both plays in order, the C first and the direct one second, hence index 1. Taking
    // the ratio cancels any volume factor the two plays share.
    EXPECT_NEAR(Volumes[0] / Full[1], 0.6f, 1e-3f) << "a C sounds at 0.6";

    const struct
    {
        const TCHAR* Grade;
        FLinearColor Colour;
    } Colours[] = {{TEXT("s"), FLinearColor(1.f, 0.82f, 0.2f, 1.f)},   {TEXT("A"), FLinearColor(0.45f, 0.95f, 0.5f, 1.f)},
                   {TEXT("B"), FLinearColor(0.45f, 0.8f, 1.f, 1.f)},    {TEXT("d"), FLinearColor(1.f, 0.62f, 0.25f, 1.f)},
                   {TEXT("F"), FLinearColor(1.f, 0.35f, 0.3f, 1.f)},    {TEXT(""), FLinearColor(1.f, 0.35f, 0.3f, 1.f)}};
    for (const auto& Case : Colours)
    {
        Modal->ShownStats.Grade = Case.Grade;
        EXPECT_EQ(Modal->GradeColor(), Case.Colour) << Case.Grade;
    }
}

// Each key gets its own modal and must close it with the second press, so the next key starts with
// no modal up.
TEST_F(DaySummaryWidgetTest, TheFirstPressSkipsSilentlyAndTheSecondCloses)
{
    const struct
    {
        const char* Name;
        FKey Key;
    } Keys[] = {{"Escape", EKeys::Escape}, {"Enter", EKeys::Enter}, {"pad B", EKeys::Gamepad_FaceButton_Right},
                {"pad A", EKeys::Gamepad_FaceButton_Bottom}, {"space", EKeys::SpaceBar}};
    for (const auto& Case : Keys)
    {
        SCOPED_TRACE(Case.Name);
        const int32 RowSounds = Plays(TEXT("Summary_Row")).Num();
        UDaySummaryWidget* Modal = Show(Day(0.f, TEXT("D")));
        ASSERT_NE(Modal, nullptr);
        Play.Step(1);
        // The first row counts from 0.35 s to 1.05 s, so at 1 s it is unfinished and the press has
        // something to skip.
        Modal->AdvanceReveal(1.f); // the first row counting
        FScriptedInput Input;
        Input.Tap(Case.Key);
        EXPECT_TRUE(UI->IsModalActive()) << "the first press only skips";
        EXPECT_TRUE(Modal->bRevealDone);
        for (int32 Row = 0; Row < 5; ++Row)
            EXPECT_TRUE(Modal->StatRows[Row].bDone) << Row;
        EXPECT_EQ(ValueOf(Modal, 0), TEXT("1,234"));
        EXPECT_NE(Modal->GradeText->GetVisibility(), ESlateVisibility::Hidden);
        EXPECT_EQ(Modal->RayPortrait->GetBrush().GetResourceObject(), (UObject*)UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Happy));
        // The remark's text and the box's opacity are read only after a further short advance,
        // while the rows, grade and portrait are checked straight after the press.
        Modal->AdvanceReveal(0.02f);
        EXPECT_EQ(Modal->RayText->GetText().ToString(), TEXT("Proper job."));
        EXPECT_FLOAT_EQ(Modal->RayBox->GetRenderOpacity(), 1.f);
        EXPECT_EQ(Plays(TEXT("Summary_Row")).Num(), RowSounds) << "skipped rows play nothing";
        EXPECT_TRUE(Plays(TEXT("Summary_GradeBad")).IsEmpty()) << "a skipped grade plays nothing";
        Input.Tap(Case.Key);
        EXPECT_FALSE(UI->IsModalActive());
    }
}

TEST_F(DaySummaryWidgetTest, ASecondSummaryCountsFromTheStartAgain)
{
    UDaySummaryWidget* Modal = Show(Day(0.f, TEXT("A")));
    ASSERT_NE(Modal, nullptr);
    for (int32 Step = 0; Step < 700; ++Step)
        Modal->AdvanceReveal(0.01f);
    ASSERT_TRUE(Modal->bRevealDone);
    // Goes to the same modal without another push, so whatever the first reveal left behind has to
    // be cleared by DisplaySummary itself.
    FDaySummaryStats Next = Day(0.f, TEXT("F"));
    Next.DayNumber = 4;
    Next.BinsCollected = 8;
    Modal->DisplaySummary(Next);
    EXPECT_EQ(Modal->TitleText->GetText().ToString(), TEXT("END OF DAY 4"));
    EXPECT_FALSE(Modal->bRevealDone);
    EXPECT_EQ(Modal->GradeText->GetVisibility(), ESlateVisibility::Hidden);
    EXPECT_FLOAT_EQ(Modal->RayBox->GetRenderOpacity(), 0.f);
    EXPECT_EQ(Modal->RayPortrait->GetBrush().GetResourceObject(), (UObject*)UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Concerned));
    for (int32 Row = 0; Row < 5; ++Row)
        EXPECT_TRUE(ValueOf(Modal, Row).IsEmpty()) << Row;
    // The row starts at 0.35 s, so 0.71 s is 0.36 s into a count of 0.7 s: the figure must be
    // there but not yet at 8.
    Modal->AdvanceReveal(0.36f + 0.35f); // half-way through the first row's count
    const FString Counting = ValueOf(Modal, 0);
    EXPECT_NE(Counting, TEXT("8"));
    EXPECT_NE(Counting, TEXT(""));
    EXPECT_EQ(Modal->GradeText->GetText().ToString(), TEXT("F"));
}

TEST_F(DaySummaryWidgetTest, ItHoldsAStandaloneGameAndTheDriverButNeverACrewsGame)
{
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>();
    Van->VanMesh->SetSimulatePhysics(false);
    Play.PlayerController()->Possess(Van);
    Play.Step(1);
    // Both inputs are set away from zero so that the zeros read after Show prove the summary
    // cleared them.
    Van->GetVanMovementComponent()->SetThrottleInput(1.f);
    Van->GetVanMovementComponent()->SetSteeringInput(-0.5f);

    Show(Day(0.f, TEXT("B")));
    EXPECT_TRUE(UGameplayStatics::IsGamePaused(Play.World()));
    EXPECT_FLOAT_EQ(Van->GetVanMovementComponent()->GetThrottleInput(), 0.f);
    EXPECT_FLOAT_EQ(Van->GetVanMovementComponent()->GetSteeringInput(), 0.f);
    UI->PopScreen();
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(Play.World()));

    // A pause someone else put on outlasts the summary.
    UGameplayStatics::SetGamePaused(Play.World(), true);
    // The game is already paused when this summary opens, so closing it must leave that pause
    // alone.
    Show(Day(0.f, TEXT("B")));
    UI->PopScreen();
    EXPECT_TRUE(UGameplayStatics::IsGamePaused(Play.World()));
    // Lifted by hand, or the crew's game below would start out paused and its checks would fail.
    UGameplayStatics::SetGamePaused(Play.World(), false);

    // In a crew's game the world runs on behind it.
    Play.World()->SetNetMode(NM_ListenServer);
    Show(Day(0.f, TEXT("B")));
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(Play.World()));
    UI->PopScreen();
    EXPECT_FALSE(UGameplayStatics::IsGamePaused(Play.World()));
    Play.World()->SetNetMode(NM_Standalone);
}
} // namespace
