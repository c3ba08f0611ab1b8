// Instant-collection charges: spent by the player, and by the host alone for a crew member.
#include <gtest/gtest.h>

#include "Engine/Framework/World.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
FActiveCardEffect InstantChargeEffect(int32 Uses)
{
    FActiveCardEffect Effect;
    Effect.CardId = FName("QuickHands");
    Effect.EffectType = ECardEffectType::InstantCollectionCharges;
    Effect.DurationMode = ECardDurationMode::Uses;
    Effect.RemainingUses = Uses;
    return Effect;
}

TEST(InstantCollectionCharges, SpentUntilGoneAndAClientCannotInventOne)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UCardSubsystem* Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    ASSERT_NE(Cards, nullptr);
    Cards->ActiveEffects = {InstantChargeEffect(2)};

    EXPECT_TRUE(Cards->ConsumeInstantCollectionCharge());
    EXPECT_EQ(Cards->ActiveEffects[0].RemainingUses, 1);
    EXPECT_TRUE(Cards->ConsumeInstantCollectionCharge());
    EXPECT_TRUE(Cards->ActiveEffects.IsEmpty());
    ASSERT_EQ(Cards->CardHistory.Num(), 1);
    EXPECT_EQ(Cards->CardHistory[0].Action, FString(TEXT("Expired")));
    EXPECT_FALSE(Cards->ConsumeInstantCollectionCharge());

    // The host holds no charge: a spend forwarded by a crew member changes nothing.
    EXPECT_FALSE(Cards->HandleForwardedInstantCollectionCharge());
    EXPECT_EQ(Cards->CardHistory.Num(), 1);

    // On a client the spend goes to the host and its own copy is left for the host's answer.
    Play.World()->SetNetMode(NM_Client);
    EXPECT_FALSE(Cards->ConsumeInstantCollectionCharge());
    Cards->ActiveEffects = {InstantChargeEffect(1)};
    EXPECT_TRUE(Cards->ConsumeInstantCollectionCharge());
    EXPECT_EQ(Cards->ActiveEffects[0].RemainingUses, 1);
    Play.World()->SetNetMode(NM_Standalone);
}
} // namespace
