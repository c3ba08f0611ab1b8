// The collect popups and the streak chip and banner, fed by the feedback component of the van the
// player drives; and the experience panel's texts and bar.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/UI/HUD/CollectPopupHUDWidget.h"
#include "Kelpmoor/UI/HUD/ExperienceHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace
{
// The fixture puts a possessed van and one loose item flagged as a bin into a built level, and
// creates the popup widget itself instead of relying on a HUD. Tests feed the widget in two ways:
// broadcasting on the van's feedback component gives exact popup numbers, while
// HandleItemCollected makes the component keep a real streak for the chip to show. Changes that
// depend on time are checked after stepping the play.
class CollectPopupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Play.OpenBuiltLevel([](UWorld&) {});
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
        ASSERT_NE(Van, nullptr);
        // The van is possessed before the widget is made, and SetUp ends by checking that the
        // widget took its FeedbackSource from this van. Without that link the broadcasts in the
        // tests would reach nobody.
        Play.PlayerController()->Possess(Van);
        Popups = CreateWidget<UCollectPopupHUDWidget>(Play.PlayerController());
        ASSERT_NE(Popups, nullptr);
        Popups->AddToViewport(0);
        Bin = Play.Spawn<ACollectibleItem>(FVector(500, 0, 0));
        Bin->bIsBin = true;
        Play.Step(1);
        ASSERT_EQ(Popups->FeedbackSource.Get(), Van->CollectFeedback);
    }

    void TearDown() override
    {
        // TearDown also runs when an assertion stopped SetUp early, so the widget may still be
        // null here.
        if (Popups) Popups->RemoveFromParent();
    }

    FString ChipText() const { return Popups->StreakChipText->GetText().ToString(); }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    ACollectibleItem* Bin = nullptr;
    UCollectPopupHUDWidget* Popups = nullptr;
};

TEST_F(CollectPopupsTest, APopupShowsValueAndWeightAndTheStreakLineWithOrWithoutItsBonus)
{
    UBinCollectFeedbackComponent* Feedback = Van->CollectFeedback;
    // The arguments are location, value, weight, streak count and bonus. The three events cover a
    // streak of 1, a streak with a bonus and a streak without one.
    Feedback->OnCollectFeedback.Broadcast(FVector(0, 0, 0), 1.5f, 12.4f, 1, 0.f);
    Feedback->OnCollectFeedback.Broadcast(FVector(0, 0, 0), 1.5f, 12.4f, 4, 2.f);
    Feedback->OnCollectFeedback.Broadcast(FVector(0, 0, 0), 0.f, 3.f, 2, 0.f);
    ASSERT_EQ(Popups->Popups.Num(), 3);
    // Value shows two decimals and weight whole kilograms, so 1.5 and 12.4 become £1.50 and 12 kg.
    // A streak of 1 adds no second line.
    EXPECT_EQ(UCollectPopupHUDWidget::GetPopupLines(Popups->Popups[0]), (TArray<FString>{TEXT("+£1.50   +12 kg")}));
    EXPECT_EQ(UCollectPopupHUDWidget::GetPopupLines(Popups->Popups[1]),
              (TArray<FString>{TEXT("+£1.50   +12 kg"), TEXT("Streak x4   +£2 bonus")}));
    EXPECT_EQ(UCollectPopupHUDWidget::GetPopupLines(Popups->Popups[2]), (TArray<FString>{TEXT("+£0.00   +3 kg"), TEXT("Streak x2")}));
    const UVerticalBox* WithBonus = Popups->Popups[1].Widget.Get();
    // Child 1 is the streak line: it is set larger, 18 against 15, when it carries a bonus.
    EXPECT_FLOAT_EQ(Cast<UTextBlock>(WithBonus->GetChildAt(1))->GetFont().Size, 18.f);
    EXPECT_FLOAT_EQ(Cast<UTextBlock>(Popups->Popups[2].Widget.Get()->GetChildAt(1))->GetFont().Size, 15.f);
    // The event came from the origin, so the popup starts 150 units above the reported place.
    EXPECT_EQ(Popups->Popups[0].WorldLocation, FVector(0, 0, 150));

    // Nine within 1.6 s leave eight, the first gone; all are gone after 1.6 s.
    for (int32 I = 0; I < 6; ++I) Feedback->OnCollectFeedback.Broadcast(FVector(0, 0, 0), 1.f, 1.f, 0, 0.f);
    ASSERT_EQ(Popups->Popups.Num(), 8);
    // The popup that was first had one line. Finding two lines at index 0 shows that the oldest
    // entry was dropped and the x4 popup moved up.
    EXPECT_EQ(UCollectPopupHUDWidget::GetPopupLines(Popups->Popups[0]).Num(), 2) << "the first popup (no streak line) left";
    Play.StepSeconds(1.65);
    EXPECT_TRUE(Popups->Popups.IsEmpty());
}

TEST_F(CollectPopupsTest, TheChipCountsToTheNextBonusAndABannerRestartsItsGrowth)
{
    UBinCollectFeedbackComponent* Feedback = Van->CollectFeedback;
    // No time passes between these calls, so the streak cannot run out while it is being built.
    for (int32 I = 0; I < 7; ++I) Feedback->HandleItemCollected(Bin, 1.f, 5.f);
    Play.Step(1);
    ASSERT_EQ(Feedback->GetStreakCount(), 7);
    EXPECT_TRUE(Popups->StreakChip->IsVisible());
    // The count runs to the next multiple of the milestone step: 7 has 3 to go to 10, and at 10
    // the target moves on to 15, which leaves 5.
    EXPECT_EQ(ChipText(), FString(TEXT("STREAK x7   (3 to next bonus)")));
    EXPECT_EQ(Popups->StreakChipBar->FillColorAndOpacity, FLinearColor(1.f, 0.75f, 0.15f, 1.f));
    for (int32 I = 0; I < 3; ++I) Feedback->HandleItemCollected(Bin, 1.f, 5.f);
    Play.Step(1);
    EXPECT_EQ(ChipText(), FString(TEXT("STREAK x10   (5 to next bonus)")));
    // The chip is as wide as its line: drawn whole, not shortened with an ellipsis.
    FUIViewport::Get().Paint();
    FUIViewport::Get().Paint();
    FString Drawn;
    // Elements are matched by their painter, so text drawn by other widgets cannot be mistaken for
    // the chip's line.
    for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
        if (E.Painter == Popups->StreakChipText && E.Type == ESlateDrawElementType::Text) Drawn = E.Text;
    EXPECT_EQ(Drawn.Std(), ChipText().Std()) << Popups->StreakChip->GetCachedGeometry().GetLocalSize().X << " "
                                             << Popups->StreakChipText->GetDesiredSize().X << " "
                                             << Popups->StreakChipText->GetCachedGeometry().GetLocalSize().X;
    // With a step of two, a streak of 10 sits on a milestone itself and the next one is 12, hence
    // 2 to go.
    Feedback->MilestoneEvery = 1;
    Play.Step(1);
    EXPECT_EQ(ChipText(), FString(TEXT("STREAK x10   (2 to next bonus)"))) << "a milestone every bin counts as every two";
    // Zero is also read as two, so the chip still has a next bonus to count to.
    Feedback->MilestoneEvery = 0;
    Play.Step(1);
    EXPECT_EQ(ChipText(), FString(TEXT("STREAK x10   (2 to next bonus)")));

    // The streak window runs low: red under a quarter, then the chip goes.
    Play.StepSeconds(Feedback->StreakWindowSeconds * 0.8);
    EXPECT_EQ(Popups->StreakChipBar->FillColorAndOpacity, FLinearColor(1.f, 0.25f, 0.15f, 1.f));
    Play.StepSeconds(Feedback->StreakWindowSeconds * 0.25);
    EXPECT_FALSE(Popups->StreakChip->IsVisible());

    // The last two arguments are the money and EXP bonuses, which are appended to the detail line.
    // The call goes straight to the handler, so no streak is needed.
    Popups->HandleStreakBanner(FText::FromString(TEXT("ON A ROLL!")), FText::FromString(TEXT("5 bins in a row")), 10.f, 5.f);
    EXPECT_EQ(Popups->GetBannerText(), FString(TEXT("ON A ROLL! | 5 bins in a row   +£10   +5 EXP")));
    Play.StepSeconds(1.0);
    EXPECT_NEAR(Popups->Banner->RenderTransform.Scale.X, 1.0, 1e-4);
    // The first banner is still up and fully grown at this point. Zero bonuses leave the detail
    // line without any additions.
    Popups->HandleStreakBanner(FText::FromString(TEXT("BIN BLITZ!")), FText::FromString(TEXT("10 bins in a row")), 0.f, 0.f);
    EXPECT_EQ(Popups->GetBannerText(), FString(TEXT("BIN BLITZ! | 10 bins in a row")));
    Play.Step(1);
    EXPECT_LT(Popups->Banner->RenderTransform.Scale.X, 0.5) << "a second banner grows again";
    Play.StepSeconds(3.1);
    EXPECT_TRUE(Popups->GetBannerText().IsEmpty());
    EXPECT_FALSE(Popups->Banner->IsVisible());
}

// The panel needs no van, so this test sets up its own play. Nothing is stepped between AddEXP and
// the checks, so the panel has to update within that call.
TEST(ExperiencePanel, TextsRoundTheEXPDownAndTheThresholdUpAndTheBarFillsWithinTheLevel)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    ASSERT_NE(Progression, nullptr);
    auto* Panel = CreateWidget<UExperienceHUDWidget>(Play.PlayerController());
    ASSERT_NE(Panel, nullptr);
    Panel->AddToViewport(0);
    Progression->AddEXP(140.f);
    EXPECT_EQ(Panel->LevelText->GetText().ToString(), FString(TEXT("LEVEL 3")));
    EXPECT_EQ(Panel->EXPText->GetText().ToString(), FString(TEXT("140 / 153 EXP")));
    // The bar measures progress between the thresholds of levels 3 and 4, not 140 out of 153 as
    // the text reads.
    const float Low = Progression->GetEXPRequiredForLevel(3), High = Progression->GetEXPRequiredForLevel(4);
    EXPECT_NEAR(Panel->EXPBar->GetPercent(), (140.f - Low) / (High - Low), 1e-5f);
    EXPECT_TRUE(Panel->EXPBar->IsA(UProgressBar::StaticClass()));
    EXPECT_EQ(Panel->EXPBar->FillColorAndOpacity, Panel->BarColor);

    // 12.7 against a next threshold of 100.2, and thresholds that meet.
    EXPECT_EQ(UExperienceHUDWidget::FormatEXP(12.7f, 100.2f), FString(TEXT("12 / 101 EXP")));
    EXPECT_FLOAT_EQ(UExperienceHUDWidget::LevelFraction(12.7f, 10.f, 10.00005f), 1.f);
    // 5 lies below the level's start of 10, and the raw fraction of -0.5 is held at 0.
    EXPECT_FLOAT_EQ(UExperienceHUDWidget::LevelFraction(5.f, 10.f, 20.f), 0.f);
    Panel->RemoveFromParent();
}
} // namespace
