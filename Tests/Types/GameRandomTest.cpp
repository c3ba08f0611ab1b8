/*
 * Pins the static FGameRandom calls: one seed replays one sequence, and ranged and unit draws stay
 * in bounds. The chosen source persists between calls, so the test ends by switching back to the
 * shared one.
 */
#include <gtest/gtest.h>

#include "Kelpmoor/Types/GameRandom.h"

namespace
{
// A seeded source repeats its draws; ranges include both ends and never leave them.
TEST(GameRandom, SeededDrawsRepeatAndRangesIncludeBothEnds)
{
    FGameRandom::UseSeededSource(42);
    TArray<int32> First;
    for (int32 Draw = 0; Draw < 16; ++Draw)
        First.Add(FGameRandom::Rand15());
    FGameRandom::UseSeededSource(42);
    for (int32 Draw = 0; Draw < 16; ++Draw)
        EXPECT_EQ(FGameRandom::Rand15(), First[Draw]);

    bool bSawMin = false;
    bool bSawMax = false;
    // With five possible values, 2000 draws make it practically impossible to miss either end by
    // chance.
    for (int32 Draw = 0; Draw < 2000; ++Draw)
    {
        const int32 Value = FGameRandom::RandRange(3, 7);
        ASSERT_TRUE(Value >= 3 && Value <= 7) << Value;
        bSawMin |= Value == 3;
        bSawMax |= Value == 7;
        const float Unit = FGameRandom::Unit();
        ASSERT_TRUE(Unit >= 0.f && Unit <= 1.f) << Unit;
    }
    EXPECT_TRUE(bSawMin && bSawMax);
    EXPECT_EQ(FGameRandom::RandRange(5, 5), 5);
    // Reversed bounds give back the first argument, so (5, 2) yields 5.
    EXPECT_EQ(FGameRandom::RandRange(5, 2), 5);
    FGameRandom::UseSharedSource();
}
} // namespace
