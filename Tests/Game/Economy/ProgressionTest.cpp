/*
 * Checks how experience turns into levels, how cards scale reputation, and when progression is
 * written to disk. The fixture records level-up events in order, so a test can tell levels gained
 * in play from a level reached by loading. Experience and reputation are the saved values, and the
 * level is worked out from experience against cumulative thresholds.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Support/PlayTest.h"

namespace {
class ProgressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
        // Subscribed before the test body runs, so Levels holds the level-ups of the whole test in
        // the order they were announced.
        Progression->OnLevelUp.AddLambda([this](int32 Level) { Levels.Add(Level); });
    }

    FPlayTest Play;
    UPlayerProgressionSubsystem* Progression = nullptr;
    TArray<int32> Levels;
};

TEST_F(ProgressionTest, OneGainCanRaiseSeveralLevelsAgainstTheTotalThreshold)
{
    TArray<TPair<float, float>> Gains;
    Progression->OnEXPChanged.AddLambda([&](float Total, float Delta) { Gains.Add({Total, Delta}); });
    Progression->AddEXP(0.f);
    Progression->AddEXP(-5.f);
    // Zero and negative gains are ignored completely: no event goes out and no save is scheduled.
    EXPECT_EQ(Gains.Num(), 0);
    EXPECT_FALSE(Progression->IsSavePending());
    Progression->AddEXP(140.f);
    ASSERT_EQ(Gains.Num(), 1);
    EXPECT_FLOAT_EQ(Gains[0].Key, 140.f);
    // 140 passes the thresholds of levels 2 and 3 but not the 152.0875 of level 4. There are two
    // level-up events but a single experience event.
    EXPECT_EQ(Levels, (TArray<int32>{2, 3}));
    EXPECT_NEAR(Progression->GetEXPRequiredForLevel(4), 152.0875f, 1e-3f);
    EXPECT_NEAR(Progression->GetEXPRequiredForLevel(12), 465.24f, 0.01f);
    EXPECT_FLOAT_EQ(Progression->GetEXPRequiredForLevel(1), 0.f);
}

TEST_F(ProgressionTest, ASavedCareerLoadsAtItsLevelWithoutLevelUps)
{
    // The level is not among the saved values. 500 experience is above the 465.24 that level 12
    // needs, so loading has to arrive at 12 by itself.
    Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveProgression(500.f, -12.f);
    FPlayTest Next;
    Next.OpenBuiltLevel([](UWorld&) {});
    UPlayerProgressionSubsystem* Loaded = Next.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    EXPECT_EQ(Loaded->GetCurrentLevel(), 12);
    EXPECT_FLOAT_EQ(Loaded->GetCurrentEXP(), 500.f);
    EXPECT_FLOAT_EQ(Loaded->GetReputation(), -12.f);
    EXPECT_FALSE(Loaded->IsSavePending());
}

TEST_F(ProgressionTest, TheLevelStopsAtItsCapWhateverTheExperience)
{
    // The largest float: each level's step grows until it is infinite, so only the cap ends the loop
    // when the steps stop growing; an infinite gain is no gain.
    Progression->AddEXP(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Progression->GetCurrentLevel(), 1);
    Progression->AddEXP(std::numeric_limits<float>::max());
    EXPECT_GT(Progression->GetCurrentLevel(), 1);
    EXPECT_LE(Progression->GetCurrentLevel(), UPlayerProgressionSubsystem::MaxLevel);
    // Written directly because AddEXP refuses an infinite gain. The finite gain of 1 that follows
    // gets past that check and runs the level loop on an infinite total, which MaxLevel has to
    // stop.
    Progression->CurrentEXP = std::numeric_limits<float>::infinity();
    Progression->AddEXP(1.f);
    EXPECT_EQ(Progression->GetCurrentLevel(), UPlayerProgressionSubsystem::MaxLevel);
}

TEST_F(ProgressionTest, ReputationCardsEnlargeGainsAndLossesAndRatingsAreInclusive)
{
    UCardSubsystem* Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    FActiveCardEffect& Card = Cards->ActiveEffects.AddDefaulted_GetRef();
    Card.EffectType = ECardEffectType::ReputationBonus;
    // A magnitude of 0.25 scales a change by 1.25 whatever its sign: +10 gives 12.5, then -4 takes
    // off 5 and leaves 7.5.
    Card.Magnitude = 0.25f;
    Card.DurationMode = ECardDurationMode::Time;
    Card.ExpiryWorldTimeSeconds = 60.f;
    Progression->AddReputation(10.f);
    EXPECT_FLOAT_EQ(Progression->GetReputation(), 12.5f);
    Progression->AddReputation(-4.f);
    EXPECT_FLOAT_EQ(Progression->GetReputation(), 7.5f);
    Cards->ActiveEffects[0].ExpiryWorldTimeSeconds = 0.f; // expired
    // The expired card is still in the list but no longer counts, so the full gain is a plain 10:
    // 7.5 + 10 = 17.5.
    Progression->AddReputation(10.f);
    EXPECT_FLOAT_EQ(Progression->GetReputation(), 17.5f);

    struct FCase
    {
        float Reputation;
        EEnvironmentalRating Rating;
    };
    // The lower bound belongs to the better rating: exactly 100 is Good while 99.9 is still Fair.
    for (const FCase& C : {FCase{100.f, EEnvironmentalRating::Good}, FCase{99.9f, EEnvironmentalRating::Fair},
                           FCase{-5.f, EEnvironmentalRating::Poor}, FCase{300.f, EEnvironmentalRating::Excellent},
                           FCase{25.f, EEnvironmentalRating::Fair}})
    {
        Progression->Reputation = C.Reputation;
        EXPECT_EQ(Progression->GetEnvironmentalRating(), C.Rating) << C.Reputation;
    }
}

TEST_F(ProgressionTest, ChangesWithinTwoSecondsWriteTheProgressionOnce)
{
    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    Progression->AddEXP(10.f);
    Play.StepSeconds(1.0);
    Progression->AddReputation(3.f);
    float EXP = -1.f, Reputation = -1.f;
    EXPECT_FALSE(Save->LoadProgression(EXP, Reputation));
    // That makes 2.1 seconds since the first change but 1.1 since the second. The write has
    // happened, so a later change joins the pending save and does not restart its delay.
    Play.StepSeconds(1.1);
    ASSERT_TRUE(Save->LoadProgression(EXP, Reputation));
    EXPECT_FLOAT_EQ(EXP, 10.f);
    EXPECT_FLOAT_EQ(Reputation, 3.f);
}
} // namespace
