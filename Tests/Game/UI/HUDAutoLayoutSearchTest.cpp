#include <gtest/gtest.h>

#include "Engine/Core/Math/MathUtility.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"

namespace {
FBox2D SearchRect(double MinX, double MinY, double MaxX, double MaxY)
{
    return FBox2D(FVector2D(MinX, MinY), FVector2D(MaxX, MaxY));
}
} // namespace

TEST(HUDAutoLayoutSearch, VerticalSlotStepsPastObstaclesWithClearance)
{
    struct FCase
    {
        const char* Name;
        TArray<FBox2D> Obstacles;
        double StartY;
        double MaxY;
        bool bFound;
        double ExpectedY;
    };
    // A 100 x 40 rectangle at x = 50.
    const FCase Cases[] = {
        {"nothing in the way", {}, 20, 540, true, 20},
        {"obstacle over the start", {SearchRect(0, 0, 300, 60)}, 20, 540, true, 69},
        {"the lowest bottom of all hits wins", {SearchRect(0, 10, 80, 30), SearchRect(120, 0, 200, 45)}, 20, 540, true, 54},
        {"a pixel into the clearance blocks", {SearchRect(0, 67, 300, 80)}, 20, 540, true, 89},
        {"touching the clearance is free (panels stack 8 px apart)", {SearchRect(0, 68, 300, 80)}, 20, 540, true, 20},
        {"beside the column does not block", {SearchRect(160, 0, 300, 500)}, 20, 540, true, 20},
        {"an invalid obstacle is ignored", {FBox2D()}, 20, 540, true, 20},
        {"fits exactly at the limit", {}, 20, 60, true, 20},
        {"does not fit above the limit", {}, 20, 59, false, 0},
        {"pushed past the limit", {SearchRect(0, 0, 300, 500)}, 20, 540, false, 0},
    };
    for (const FCase& Case : Cases)
    {
        double Y = -1.0;
        const bool bFound = FindVerticalSlot(50, Case.StartY, FVector2D(100, 40), Case.MaxY, Case.Obstacles, Y);
        EXPECT_EQ(bFound, Case.bFound) << Case.Name;
        if (Case.bFound)
        {
            EXPECT_DOUBLE_EQ(Y, Case.ExpectedY) << Case.Name;
        }
    }
}

TEST(HUDAutoLayoutSearch, VerticalSlotGivesUpAfterSixtyFourSteps)
{
    // Thin bars 10 px apart: each step clears two of them and lands on the next pair.
    auto Ladder = [](int32 Count) {
        TArray<FBox2D> Bars;
        for (int32 Index = 0; Index < Count; ++Index)
            Bars.Add(SearchRect(0, 20 + Index * 10, 300, 21 + Index * 10));
        return Bars;
    };
    double Y = -1.0;
    // 40 bars: cleared in 20 steps, well below the limit.
    ASSERT_TRUE(FindVerticalSlot(50, 20, FVector2D(100, 5), 100000, Ladder(40), Y));
    EXPECT_DOUBLE_EQ(Y, 420);
    // 200 bars would take 100 steps: the search stops at 64 although there is room further down.
    EXPECT_FALSE(FindVerticalSlot(50, 20, FVector2D(100, 5), 100000, Ladder(200), Y));
}

TEST(HUDAutoLayoutSearch, AreaClearCountsTouchingAndMargin)
{
    const TArray<FBox2D> Obstacles = {SearchRect(100, 100, 200, 200)};
    // Centre, half size, margin -> clear.
    struct FCase
    {
        FVector2D Centre;
        double Margin;
        bool bClear;
    };
    const FCase Cases[] = {
        {FVector2D(50, 150), 0, true},                                    // right edge at 60
        {FVector2D(90, 150), 0, false},                                   // right edge touches x = 100
        {FVector2D(80, 150), 10, false},                                  // the margin reaches it
        {FVector2D(79, 150), 10, true},  {FVector2D(150, 150), 0, false}, // inside
        {FVector2D(150, 231), 20, true},                                  // below, margin clear by a pixel
    };
    for (const FCase& Case : Cases)
        EXPECT_EQ(IsAreaClear(Case.Centre, FVector2D(10, 10), Case.Margin, Obstacles), Case.bClear)
            << Case.Centre.X << "," << Case.Centre.Y << " margin " << Case.Margin;
    EXPECT_TRUE(IsAreaClear(FVector2D(150, 150), FVector2D(10, 10), 0, {FBox2D()}));
}

TEST(HUDAutoLayoutSearch, FreeSpotPicksCheapestClearCellOnTheGrid)
{
    const FBox2D Screen = SearchRect(0, 0, 1000, 1000);
    const FVector2D Half(20, 20);
    FVector2D Out(-1, -1);

    // Clear at the preferred centre: taken as it is.
    ASSERT_TRUE(FindFreeSpot(FVector2D(500, 500), Half, Screen, {}, 4, FVector2D(1, 1), 200, Out));
    EXPECT_EQ(Out, FVector2D(500, 500));

    // A wide, short wall over the centre: moving up or down is cheaper than going round it sideways.
    const TArray<FBox2D> Wall = {SearchRect(300, 480, 700, 520)};
    ASSERT_TRUE(FindFreeSpot(FVector2D(500, 500), Half, Screen, Wall, 4, FVector2D(1, 1), 200, Out));
    EXPECT_EQ(Out.X, 500);
    EXPECT_TRUE(Out.Y == 452 || Out.Y == 548) << Out.Y; // the first grid rows whose box, grown by 4, clears it

    // Weighting the vertical axis heavily sends it sideways instead.
    const TArray<FBox2D> Post = {SearchRect(480, 400, 520, 600)};
    ASSERT_TRUE(FindFreeSpot(FVector2D(500, 500), Half, Screen, Post, 4, FVector2D(1, 5), 200, Out));
    EXPECT_EQ(Out.Y, 500);
    EXPECT_TRUE(Out.X == 452 || Out.X == 548) << Out.X;

    // The preferred centre outside the bounds is clamped in before the search.
    ASSERT_TRUE(FindFreeSpot(FVector2D(-300, 500), Half, Screen, {}, 0, FVector2D(1, 1), 400, Out));
    EXPECT_EQ(Out, FVector2D(20, 500));
}

TEST(HUDAutoLayoutSearch, FreeSpotFailsWithoutTouchingTheOutput)
{
    const FVector2D Untouched(-7, -7);
    FVector2D Out = Untouched;
    const TArray<FBox2D> Wall = {SearchRect(300, 300, 700, 700)};
    // Everything within the radius is covered.
    EXPECT_FALSE(FindFreeSpot(FVector2D(500, 500), FVector2D(20, 20), SearchRect(0, 0, 1000, 1000), Wall, 4, FVector2D(1, 1),
                              150, Out));
    // The box does not fit in the bounds at all.
    EXPECT_FALSE(
        FindFreeSpot(FVector2D(50, 50), FVector2D(60, 10), SearchRect(0, 0, 100, 100), {}, 0, FVector2D(1, 1), 100, Out));
    // A cross leaves only the diagonals free: the nearest free cell (128, 128) away is on the grid of a
    // 150 px radius but outside its circle.
    const TArray<FBox2D> Cross = {SearchRect(400, 0, 600, 1000), SearchRect(0, 400, 1000, 600)};
    EXPECT_FALSE(FindFreeSpot(FVector2D(500, 500), FVector2D(20, 20), SearchRect(0, 0, 1000, 1000), Cross, 4, FVector2D(1, 1),
                              150, Out));
    EXPECT_EQ(Out, Untouched);
    ASSERT_TRUE(FindFreeSpot(FVector2D(500, 500), FVector2D(20, 20), SearchRect(0, 0, 1000, 1000), Cross, 4, FVector2D(1, 1),
                             200, Out));
    EXPECT_EQ(FVector2D(FMath::Abs(Out.X - 500), FMath::Abs(Out.Y - 500)), FVector2D(128, 128));
}
