/*
 * Runs the interaction prompt, the lucky find popup and the milestone stamp in a real world and
 * checks what they show at chosen times. A small game mode makes the world use the game's own
 * player controller, and the tests take the widgets from it. Finds and milestones are broadcast on
 * their subsystems' delegates, and stepped frames of a fixed length then carry the animations
 * forward. Expected values therefore rest on frame counts times FixedDt, and a test must set
 * FixedDt before it steps.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Events/LuckyFindSubsystem.h"
#include "Kelpmoor/Events/MilestoneSettings.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/InteractionPromptHUDWidget.h"
#include "Kelpmoor/UI/LuckyFindPopupWidget.h"
#include "Kelpmoor/UI/MilestoneStampWidget.h"
#include "Support/PlayTest.h"

// Exists so that the world creates the game's player controller, which holds the overlays, without
// also spawning a pawn that these tests have no use for.
class AOverlayTestGameMode : public AGameModeBase
{
    KP_CLASS(AOverlayTestGameMode, AGameModeBase)

public:
    AOverlayTestGameMode()
    {
        PlayerControllerClass = AKelpmoorPlayerController::StaticClass();
        DefaultPawnClass = nullptr;
    }
};

KP_IMPLEMENT_CLASS(AOverlayTestGameMode)

namespace {
FText Txt(const char* S)
{
    return FText::FromString(FString(S));
}

// The title also serves as the Id, so milestones with different titles count as different ones. A
// description or reward left out becomes an empty text, which the stamp must fold away.
FMilestonePresentation Milestone(const char* Title, const char* Description = "", const char* Reward = "")
{
    FMilestonePresentation P;
    P.Id = FName(Title);
    P.Title = Txt(Title);
    P.Description = Txt(Description);
    P.RewardText = Txt(Reward);
    return P;
}
} // namespace

// The overlays as the player controller builds them, ticked by the frames of a real world.
class OverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The viewport and the input state are shared by the whole process, so anything an earlier
        // test left there is cleared before the overlays are built.
        FUIViewport::Get().Reset();
        FWidgetInput::Get().Reset();
        // This is the settings class's default object, shared by every later test in the process.
        // The sound is replaced before the level opens, and TearDown puts the old one back.
        UMilestoneSettings* Settings = GetMutableDefault<UMilestoneSettings>();
        SavedStampSound = Settings->StampSound;
        Settings->StampSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath("/Game/Test/SFX_TestHorn"));
        // The game mode is set while the level is being built, before play starts, because it
        // decides which controller class is spawned.
        Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AOverlayTestGameMode::StaticClass(); });
        Play.Step(1);
        PC = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        ASSERT_NE(PC, nullptr);
        ASSERT_NE(PC->LuckyFindPopupWidget, nullptr);
        ASSERT_NE(PC->MilestoneStampWidget, nullptr);
    }

    void TearDown() override
    {
        GetMutableDefault<UMilestoneSettings>()->StampSound = SavedStampSound;
        FWidgetInput::Get().Reset();
    }

    // Broadcasts the result directly, so the tests cover how the popup reacts and not how a find
    // comes about. ReachMilestone does the same for the stamp.
    void FindLuck(const char* Item, float Cash)
    {
        FLuckyFindResult Result;
        Result.ItemName = Txt(Item);
        Result.Cash = Cash;
        Play.GameInstance()->GetSubsystem<ULuckyFindSubsystem>()->OnLuckyFind.Broadcast(Result);
    }

    void ReachMilestone(const FMilestonePresentation& P)
    {
        Play.GameInstance()->GetSubsystem<UMilestoneSubsystem>()->OnMilestonePresented.Broadcast(P);
    }

    // Counts every active sound in the world, not just the stamp's, so it is only meaningful while
    // nothing else is playing.
    int32 StampSoundsPlaying() const
    {
        TArray<FActiveSound> Sounds;
        FAudioDevice::GetForWorld(Play.World())->GetActiveSounds(Sounds);
        return Sounds.Num();
    }

    FPlayTest Play;
    AKelpmoorPlayerController* PC = nullptr;
    TSoftObjectPtr<USoundBase> SavedStampSound;
};

TEST_F(OverlayTest, PromptSitsLowInTheMiddleAndKeepsItsTextWhenHidden)
{
    UInteractionPromptHUDWidget* Prompt = PC->InteractionPromptHUDWidget;
    ASSERT_NE(Prompt, nullptr);
    ASSERT_NE(Prompt->GetWidgetFromName(FName("RootCanvas")), nullptr);
    // The cast also proves that the text lies directly in a canvas, since only such a child has
    // this kind of slot.
    const UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(Prompt->PromptText->Slot);
    ASSERT_NE(Slot, nullptr);
    EXPECT_TRUE(Slot->GetAnchors().Minimum.Equals(FVector2D(0.5, 0.7), 1e-6));
    // Centred alignment with automatic size keeps the middle of the text on the anchor, however
    // long the prompt is.
    EXPECT_EQ(Slot->GetAlignment(), FVector2D(0.5, 0.5));
    EXPECT_TRUE(Slot->GetAutoSize());
    EXPECT_EQ(Prompt->GetVisibility(), ESlateVisibility::Collapsed);

    Prompt->SetPromptVisible(true, Txt("Press F to refuel"));
    // Drawn, but never in the way of the mouse.
    EXPECT_EQ(Prompt->GetVisibility(), ESlateVisibility::HitTestInvisible);
    EXPECT_EQ(Prompt->PromptText->GetText().ToString(), TEXT("Press F to refuel"));
    // The text that comes with a hide request is dropped, so the old prompt stays in place behind
    // the collapsed widget.
    Prompt->SetPromptVisible(false, Txt("ignored"));
    EXPECT_EQ(Prompt->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_EQ(Prompt->PromptText->GetText().ToString(), TEXT("Press F to refuel"));
    Prompt->SetPromptVisible(true, Txt("Press F to rest"));
    EXPECT_EQ(Prompt->PromptText->GetText().ToString(), TEXT("Press F to rest"));
}

TEST_F(OverlayTest, LuckyFindShowsItsValueHoldsFadesAndIsReplacedByTheNextFind)
{
    ULuckyFindPopupWidget* Popup = PC->LuckyFindPopupWidget;
    ASSERT_NE(Popup->Panel, nullptr);
    EXPECT_EQ(Popup->Panel->GetVisibility(), ESlateVisibility::Collapsed);
    bool bTitleFound = false;
    Popup->WidgetTree->ForEachWidget([&](UWidget* W) {
        // The namespace and the key are checked as well as the words, because translations are
        // found by them.
        if (const UCommonTextBlock* T = Cast<UCommonTextBlock>(W); T && T->GetText().ToString() == TEXT("LUCKY FIND!"))
            bTitleFound = T->GetText().GetNamespace() == TEXT("LuckyFind") && T->GetText().GetKey() == TEXT("Title");
    });
    EXPECT_TRUE(bTitleFound);

    // One frame is a tenth of a second, so frame counts below read directly as tenths.
    Play.FixedDt = 0.1f;
    FindLuck("a pocket watch", 250.f);
    EXPECT_EQ(Popup->Panel->GetVisibility(), ESlateVisibility::HitTestInvisible);
    EXPECT_EQ(Popup->BodyText->GetText().ToString(), TEXT("You found a pocket watch hidden in the rubbish."));
    // Compared with the game's own formatter, so the test does not depend on the currency or on
    // how it is written.
    EXPECT_EQ(Popup->AmountText->GetText().ToString(), FormatMoneySignedText(250.f, 0).ToString());
    // The whole life of the popup: 5 s fully visible and then 0.6 s of fading.
    EXPECT_FLOAT_EQ(Popup->RemainingSeconds, 5.6f);

    // A second find 2 s in replaces the first and starts the full 5.6 s again.
    Play.Step(20);
    FindLuck("a gold ring", 80.f);
    EXPECT_EQ(Popup->BodyText->GetText().ToString(), TEXT("You found a gold ring hidden in the rubbish."));
    // 5 s after the second find is 7 s after the first, whose own time would have run out at 5.6
    // s. A popup that is still opaque shows that the time was started afresh.
    Play.Step(50);
    EXPECT_EQ(Popup->Panel->GetVisibility(), ESlateVisibility::HitTestInvisible);
    EXPECT_NEAR(Popup->Panel->GetRenderOpacity(), 1.f, 1e-4);
    Play.Step(3);
    // 5.3 s in, 0.3 s of the 0.6 s fade are left, which gives 0.5.
    EXPECT_NEAR(Popup->Panel->GetRenderOpacity(), 0.5f, 1e-3);
    // This comes to 5.7 s, one frame past the end, so rounding in the summed steps cannot decide
    // the result.
    Play.Step(4);
    EXPECT_EQ(Popup->Panel->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(OverlayTest, LuckyFindWithoutFadeStaysOpaqueThenVanishes)
{
    ULuckyFindPopupWidget* Popup = PC->LuckyFindPopupWidget;
    // Opacity is a share of the fade time, so a fade of zero must not lead to a division by zero.
    // Only the 5 s hold remains: 49 frames are 4.9 s and still opaque, 51 are 5.1 s and gone.
    Popup->FadeSeconds = 0.f;
    Play.FixedDt = 0.1f;
    FindLuck("a medal", 40.f);
    Play.Step(49);
    EXPECT_EQ(Popup->Panel->GetRenderOpacity(), 1.f);
    EXPECT_EQ(Popup->Panel->GetVisibility(), ESlateVisibility::HitTestInvisible);
    Play.Step(2);
    EXPECT_EQ(Popup->Panel->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(OverlayTest, MilestoneStampGoesThroughItsPhasesAtTheirTimes)
{
    UMilestoneStampWidget* Stamp = PC->MilestoneStampWidget;
    ASSERT_NE(Stamp->Card, nullptr);
    EXPECT_EQ(Stamp->Card->GetVisibility(), ESlateVisibility::Collapsed);
    const UCanvasPanelSlot* CardSlot = Cast<UCanvasPanelSlot>(Stamp->Card->Slot);
    ASSERT_NE(CardSlot, nullptr);
    EXPECT_TRUE(CardSlot->GetAnchors().Minimum.Equals(FVector2D(0.83, 0.3), 1e-6));

    Play.FixedDt = 0.025f;
    ReachMilestone(Milestone("First Upgrade", "Bought a truck upgrade.", "+50 EXP"));
    ASSERT_TRUE(Stamp->bShowing);
    EXPECT_EQ(Stamp->HeaderText->GetText().ToString(), TEXT("SHIFT RECORD -- MILESTONE"));
    EXPECT_EQ(Stamp->TitleText->GetText().ToString(), TEXT("First Upgrade"));
    EXPECT_EQ(Stamp->StampMarkText->GetText().ToString(), TEXT("ACHIEVED"));
    EXPECT_EQ(Stamp->Card->GetVisibility(), ESlateVisibility::HitTestInvisible);
    // At the start the card is 150 px to the right and invisible.
    EXPECT_NEAR(Stamp->Card->RenderTransform.Translation.X, 150.0, 1e-4);
    // Opacity starts from zero together with the offset; both then follow the same curve as the
    // card slides in.
    EXPECT_NEAR(Stamp->Card->GetRenderOpacity(), 0.f, 1e-6);

    // The expected picture at one moment. Frame counts from the start of the milestone, and the
    // offsets are distances from where each part comes to rest.
    struct FPhase
    {
        const char* Name;
        int32 Frame; // of 0.025 s
        FVector2D CardOffset;
        float CardOpacity;
        FVector2D ToolOffset;
        FVector2D ToolScale;
        float ToolAngle;
        float ToolOpacity;
        float MarkOpacity;
        float MarkScale;
    };
    // At 0.025 s a frame, frame 6 is 0.15 s and frame 26 is 0.65 s. The wind-up runs from (170,
    // -300) to (40, -115), so with c = 0.169416 its X is 170 - 130 x 0.169416 = 147.976. The
    // strike runs on from there to (0, 0), so with q = 0.140625 its X is 40 x 0.859375 = 34.375.
    // Changing a duration or an end point in the widget means working these rows out again.
    const FPhase Phases[] = {
        // A third of the way into the slide-in the stamp is still waiting out of sight: k = 2/3.
        {"appearing", 4, {150.0 * 8.0 / 27.0, 0.0}, 1.f - 8.f / 27.f, {170.0, -300.0}, {1.2, 1.2}, 32.f, 0.f, 0.f, 0.f},
        // Winding up from 0.12 s: p = 0.06, c = 1 - 0.94^3.
        {"winding up",
         6,
         {150.0 * 0.125, 0.0},
         0.875f,
         {147.9758, -268.6580},
         {1.1830584, 1.1830584},
         27.52742f,
         0.169416f,
         0.f,
         0.f},
        // A quarter through the strike: q = (0.03 / 0.08)^2.
        {"striking", 26, {0.0, 0.0}, 1.f, {34.375, -98.828125}, {1.0859375, 1.0859375}, 3.125f, 1.f, 0.f, 0.f},
        // 0.025 s after the strike the mark is popping down: k = 1 - 0.025 / 0.12.
        {"pressed",
         29,
         {0.0, 0.0},
         1.f,
         {0.0, 0.0},
         {1.03, 0.9},
         -12.f,
         1.f,
         0.92f,
         1.f + 0.3f * 0.7916667f * 0.7916667f},
        // The stamp has lifted away; the mark stays at its size.
        {"holding", 80, {0.0, 0.0}, 1.f, {70.0, -230.0}, {1.1, 1.1}, 2.f, 0.f, 0.92f, 1.f},
        // Halfway through the dismissal (smoothed 0.5).
        {"leaving", 131, {75.0, 0.0}, 0.5f, {70.0, -230.0}, {1.1, 1.1}, 2.f, 0.f, 0.92f, 1.f},
    };
    int32 Frame = 0;
    for (const FPhase& P : Phases)
    {
        // Frames are absolute while Step takes a difference, so the rows must stay in rising
        // order.
        Play.Step(P.Frame - Frame);
        Frame = P.Frame;
        const FWidgetTransform& Card = Stamp->Card->RenderTransform;
        const FWidgetTransform& Tool = Stamp->StampTool->RenderTransform;
        const FWidgetTransform& Mark = Stamp->StampMark->RenderTransform;
        if (P.Frame != 29) // the card shakes just after the strike
        {
            EXPECT_NEAR(Card.Translation.X, P.CardOffset.X, 1e-2) << P.Name;
            EXPECT_NEAR(Card.Translation.Y, P.CardOffset.Y, 1e-2) << P.Name;
        }
        EXPECT_NEAR(Stamp->Card->GetRenderOpacity(), P.CardOpacity, 1e-3) << P.Name;
        EXPECT_NEAR(Tool.Translation.X, P.ToolOffset.X, 1e-3) << P.Name;
        EXPECT_NEAR(Tool.Translation.Y, P.ToolOffset.Y, 1e-3) << P.Name;
        EXPECT_NEAR(Tool.Scale.X, P.ToolScale.X, 1e-4) << P.Name;
        EXPECT_NEAR(Tool.Scale.Y, P.ToolScale.Y, 1e-4) << P.Name;
        EXPECT_NEAR(Tool.Angle, P.ToolAngle, 1e-3) << P.Name;
        EXPECT_NEAR(Stamp->StampTool->GetRenderOpacity(), P.ToolOpacity, 1e-4) << P.Name;
        EXPECT_NEAR(Stamp->StampMark->GetRenderOpacity(), P.MarkOpacity, 1e-6) << P.Name;
        // Rows where the mark is not yet visible hold a scale of 0 that is never compared.
        if (P.MarkOpacity > 0.f)
        {
            EXPECT_NEAR(Mark.Scale.X, P.MarkScale, 1e-4) << P.Name;
            EXPECT_NEAR(Mark.Angle, -12.f, 1e-6) << P.Name;
        }
    }

    // Shaking just after the strike, still by the end of the hold.
    Play.Step(1);
    // Frame 132 is 3.3 s in, when the slide-out already has the card well off its place.
    EXPECT_FALSE(Stamp->Card->RenderTransform.Translation.IsNearlyZero(1e-3));
    // Gone at 3.45 s with nothing waiting.
    Play.Step(139 - Frame - 1);
    // The steps add up to frame 139, which is 3.475 s. Frame 138 would fall exactly on 3.45 s,
    // where rounding could go either way.
    EXPECT_FALSE(Stamp->bShowing);
    EXPECT_EQ(Stamp->Card->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(OverlayTest, MilestonesReachedTogetherPlayOneAfterTheOtherEachWithItsStamp)
{
    UMilestoneStampWidget* Stamp = PC->MilestoneStampWidget;
    Play.FixedDt = 0.05f;
    ReachMilestone(Milestone("Clean Sweep", "Swept every street.", "+100 EXP"));
    ReachMilestone(Milestone("Open For Business"));
    EXPECT_EQ(Stamp->TitleText->GetText().ToString(), TEXT("Clean Sweep"));
    // The milestone on show has already left the queue, so only the second one is waiting.
    ASSERT_EQ(Stamp->Queue.Num(), 1);
    const UWidget* Paper = Stamp->GetWidgetFromName(FName("Paper"));
    ASSERT_NE(Paper, nullptr);

    Play.Step(13); // 0.65 s
    EXPECT_EQ(StampSoundsPlaying(), 0);
    Play.Step(2); // past the strike at 0.7 s
    EXPECT_TRUE(Stamp->bStampPlayed);
    EXPECT_EQ(StampSoundsPlaying(), 1);
    // Taken while the first card shows both its description and its reward, to compare with the
    // shorter sheet later.
    const double FullHeight = Paper->GetDesiredSize().Y;
    Play.Step(40); // 2.75 s: the 1.5 s sound is over, and none more
    EXPECT_EQ(StampSoundsPlaying(), 0);

    Play.Step(15); // 3.5 s: the second one has started
    EXPECT_TRUE(Stamp->bShowing);
    EXPECT_EQ(Stamp->TitleText->GetText().ToString(), TEXT("Open For Business"));
    EXPECT_TRUE(Stamp->Queue.IsEmpty());
    // The first card ended at 3.45 s, so a small Elapsed at 3.5 s shows that the second began its
    // own count from zero and did not carry on from the first.
    EXPECT_LT(Stamp->Elapsed, 0.1f);
    // Its empty lines fold away and the sheet is shorter.
    EXPECT_EQ(Stamp->DescriptionText->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_EQ(Stamp->RewardText->GetVisibility(), ESlateVisibility::Collapsed);
    // The desired size is worked out again during a frame, so one has to pass after the lines
    // collapse.
    Play.Step(1);
    EXPECT_LT(Paper->GetDesiredSize().Y, FullHeight);
    Play.Step(14);
    // Fifteen frames after the check at 3.5 s, the second card is at least 0.75 s old and past its
    // own strike at 0.7 s.
    EXPECT_EQ(StampSoundsPlaying(), 1);

    // A later milestone with a description shows that line again.
    Play.Step(60);
    // Those 60 frames add 3 s to the 0.75 s, more than the 3.45 s a card lasts. The next milestone
    // therefore starts at once instead of joining the queue.
    ASSERT_FALSE(Stamp->bShowing);
    ReachMilestone(Milestone("Spotless", "Not a crisp packet left."));
    EXPECT_NE(Stamp->DescriptionText->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_EQ(Stamp->RewardText->GetVisibility(), ESlateVisibility::Collapsed);
}

// Without the limit, a single frame of one second would jump past the strike at 0.7 s and the
// player would miss most of the animation.
TEST_F(OverlayTest, AFrameHitchAdvancesTheStampByATenthOfASecondOnly)
{
    UMilestoneStampWidget* Stamp = PC->MilestoneStampWidget;
    ReachMilestone(Milestone("Road Cleared"));
    Play.FixedDt = 1.f;
    Play.Step(1);
    EXPECT_NEAR(Stamp->Elapsed, 0.1f, 1e-6);
    EXPECT_TRUE(Stamp->bShowing);
}

TEST_F(OverlayTest, TheStampListensOnlyWhileItIsOnScreen)
{
    UMilestoneStampWidget* Stamp = PC->MilestoneStampWidget;
    Stamp->RemoveFromParent();
    // Sent while nobody listens, this milestone is lost for good: it is neither shown nor kept for
    // the widget's return.
    ReachMilestone(Milestone("Unseen"));
    EXPECT_FALSE(Stamp->bShowing);
    EXPECT_TRUE(Stamp->Queue.IsEmpty());

    // Back on screen it binds once again, not twice.
    Stamp->AddToViewport(20);
    ReachMilestone(Milestone("Seen"));
    EXPECT_TRUE(Stamp->bShowing);
    EXPECT_EQ(Stamp->TitleText->GetText().ToString(), TEXT("Seen"));
    // Had the widget bound twice, the same broadcast would have arrived a second time and be
    // waiting here.
    EXPECT_TRUE(Stamp->Queue.IsEmpty());
}
