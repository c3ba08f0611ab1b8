// The feedback lines of card plays, region, helper, golden bin, milestone and fine news, and the strip
// of the cards in effect with their time or uses left.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Kelpmoor/Collection/GoldenBinSubsystem.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Jobs/CardSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/HUD/GameplayFeedbackHUDWidget.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// The formatter returns the text and hands the colour back through its last argument, so each
// colour check belongs to the call just above it. No world is needed.
TEST(GameplayFeedbackStrip, TimedCardsCountDownInRedAmberOrGreenAndUseCardsCountTheirUses)
{
    FLinearColor Color;
    // 59.6 s rounds to 60 and is written 01:00, yet it is still under a minute and stays red.
    EXPECT_EQ(UGameplayFeedbackHUDWidget::FormatTimedCard(TEXT("Tailwind"), 59.6f, Color), FString(TEXT("\xE2\x9A\xA1 Tailwind -- 01:00")));
    EXPECT_EQ(Color, FLinearColor(1.f, 0.2f, 0.2f, 1.f)) << "the colour follows the unrounded time";
    // 299 s is 4 x 60 + 59. It is amber and 301 s is green, so the change lies between the two.
    EXPECT_EQ(UGameplayFeedbackHUDWidget::FormatTimedCard(TEXT("Tailwind"), 299.f, Color), FString(TEXT("\xE2\x9A\xA1 Tailwind -- 04:59")));
    EXPECT_EQ(Color, FLinearColor(1.f, 0.75f, 0.1f, 1.f));
    EXPECT_EQ(UGameplayFeedbackHUDWidget::FormatTimedCard(TEXT("Tailwind"), 301.f, Color), FString(TEXT("\xE2\x9A\xA1 Tailwind -- 05:01")));
    EXPECT_EQ(Color, FLinearColor(0.6f, 1.f, 0.6f, 1.f));
    // Time already run out is held at zero and not written with a minus sign.
    EXPECT_EQ(UGameplayFeedbackHUDWidget::FormatTimedCard(TEXT("Tailwind"), -3.f, Color), FString(TEXT("\xE2\x9A\xA1 Tailwind -- 00:00")));
    EXPECT_EQ(UGameplayFeedbackHUDWidget::GetRarityColor(uint8(ECardRarity::Legendary)), FLinearColor(1.f, 0.8f, 0.2f, 1.f));
    EXPECT_EQ(UGameplayFeedbackHUDWidget::GetRarityColor(uint8(ECardRarity::Common)), FLinearColor(1.f, 1.f, 1.f, 1.f));
}

// The news is broadcast straight on each subsystem's delegate, so none of the events has to happen
// in play, and the lines are read back without a step in between.
TEST(GameplayFeedbackStrip, TheTownsNewsReachesTheMessageLogInItsColoursAndTheStripShowsTheCardsInEffect)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    // All three are dereferenced below, so a missing one ends the test here.
    ASSERT_TRUE(Controller && Controller->GameplayFeedbackHUDWidget && Controller->MessageLogHUDWidget);
    UGameplayFeedbackHUDWidget* Feedback = Controller->GameplayFeedbackHUDWidget;
    UGameInstance* Instance = Play.GameInstance();
    Instance->GetSubsystem<URegionSubsystem>()->OnRegionMessage.Broadcast(TEXT("Harbour unlocked"), false);
    Instance->GetSubsystem<UAIHelperSubsystem>()->OnHelperMessage.Broadcast(TEXT("Helper stuck"), true);
    Instance->GetSubsystem<UGoldenBinSubsystem>()->OnGoldenBinMessage.Broadcast(TEXT("Golden bin!"), FLinearColor(1.f, 0.9f, 0.f, 1.f));
    Instance->GetSubsystem<UMilestoneSubsystem>()->OnMilestoneReached.Broadcast(TEXT("100 bins"));
    Instance->GetSubsystem<UVehicleDamageSubsystem>()->OnFineMessage.Broadcast(TEXT("Fined"), FLinearColor(1.f, 0.f, 0.f, 1.f));
    // Keyed by text, so neither the order of the lines nor other messages in the log matter.
    TMap<FString, FLinearColor> Lines;
    for (const auto& Line : Controller->MessageLogHUDWidget->GetLines())
        if (Line && Line->Text.Get()) Lines.Add(Line->Text.Get()->GetText().ToString(), Line->Text.Get()->ColorAndOpacity.GetSpecifiedColor());
    // Region, helper and milestone messages carry no colour of their own, so these colours come
    // from the receiving side. The golden bin and fine messages must keep the colour they were
    // sent with.
    EXPECT_EQ(Lines.FindRef(TEXT("Harbour unlocked")), FLinearColor(0.85f, 0.7f, 1.f, 1.f));
    EXPECT_EQ(Lines.FindRef(TEXT("Helper stuck")), FLinearColor(1.f, 0.75f, 0.1f, 1.f));
    EXPECT_EQ(Lines.FindRef(TEXT("Golden bin!")), FLinearColor(1.f, 0.9f, 0.f, 1.f));
    EXPECT_EQ(Lines.FindRef(TEXT("100 bins")), FLinearColor(1.f, 0.82f, 0.25f, 1.f));
    EXPECT_EQ(Lines.FindRef(TEXT("Fined")), FLinearColor(1.f, 0.f, 0.f, 1.f));

    // A card with three uses left, in green; and one on the clock.
    UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>();
    const TArray<FCardDefinition>& Pool = GetDefault<UCardSettings>()->CardPool;
    // The two effects need different cards, so that their lines can be told apart by name.
    ASSERT_GE(Pool.Num(), 2);
    FActiveCardEffect Uses;
    Uses.CardId = Pool[0].CardId;
    Uses.DurationMode = ECardDurationMode::Uses;
    Uses.RemainingUses = 3;
    FActiveCardEffect Timed;
    Timed.CardId = Pool[1].CardId;
    Timed.DurationMode = ECardDurationMode::Time;
    // The expiry is a point on the card clock, not a duration. With 125.2 s left the time rounds
    // to the nearest second, 125, which is 2 x 60 + 5 and reads 02:05.
    Timed.ExpiryWorldTimeSeconds = float(Cards->GetCardClockSeconds()) + 125.2f;
    Cards->ActiveEffects = {Uses, Timed};
    // Writing ActiveEffects directly announces nothing, so the strip has to be rebuilt by hand.
    Feedback->RebuildStrip();
    const TArray<FString> Strip = Feedback->GetStripLines();
    ASSERT_EQ(Strip.Num(), 2);
    EXPECT_EQ(Strip[0], FString(TEXT("\xE2\x9A\xA1 ")) + Pool[0].CardName.ToString() + TEXT(" -- 3 uses"));
    EXPECT_EQ(Strip[1], FString(TEXT("\xE2\x9A\xA1 ")) + Pool[1].CardName.ToString() + TEXT(" -- 02:05"));
    // Emptied before the broadcast, because the rebuild it triggers reads this list and would
    // otherwise show both cards again.
    Cards->ActiveEffects.Reset();
    Cards->OnCardEffectExpired.Broadcast(Pool[1].CardId);
    EXPECT_TRUE(Feedback->GetStripLines().IsEmpty()) << "an expiry rebuilds the strip at once";
    // The broadcast carries just the card's id; the name in the line has to be found from it.
    EXPECT_EQ(Feedback->FeedbackLines.Last(), FString(TEXT("\xE2\x8F\xB1 ")) + Pool[1].CardName.ToString() + TEXT(" expired"));
}
} // namespace
