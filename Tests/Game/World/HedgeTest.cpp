// Hedges grown from their length, height and seed: the staggered rows, the seeded variation, the box
// that stops vehicles, and what a missing leaf mesh leaves.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/HierarchicalInstancedStaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/World/Hedge.h"
#include "Kelpmoor/World/HedgeSettings.h"
#include "Support/PlayTest.h"

namespace {
// The hedge settings are a default object shared by the whole process, so the fixture saves the
// three values that tests change and puts them back afterwards.
class HedgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Settings = GetMutableDefault<UHedgeSettings>();
        SavedRows = Settings->Rows;
        bSavedBlocks = Settings->bBlocksVehicles;
        SavedLeaf = Settings->LeafMesh;
        Play.OpenBuiltLevel([](UWorld&) {});
    }
    // GoogleTest runs this even when a failed ASSERT ends the test body early, so changed settings
    // don't leak into later tests.
    void TearDown() override
    {
        Settings->Rows = SavedRows;
        Settings->bBlocksVehicles = bSavedBlocks;
        Settings->LeafMesh = SavedLeaf;
    }

    // Spawning is deferred so that length, seed and height are in place before the hedge grows in
    // FinishSpawning. Settings must likewise be changed before this call.
    AHedge* Grow(float Length, int32 Seed = 0, float Height = 1.f)
    {
        AHedge* Hedge = Play.World()->SpawnActorDeferred<AHedge>(AHedge::StaticClass(), FTransform::Identity);
        Hedge->LengthCm = Length;
        Hedge->Seed = Seed;
        Hedge->HeightMultiplier = Height;
        Hedge->FinishSpawning(FTransform::Identity);
        return Hedge;
    }

    static TArray<FTransform> ShrubsOf(const AHedge* Hedge)
    {
        TArray<FTransform> Out;
        for (int32 I = 0; I < Hedge->Shrubs->GetInstanceCount(); ++I)
        {
            FTransform T;
            Hedge->Shrubs->GetInstanceTransform(I, T);
            Out.Add(T);
        }
        return Out;
    }

    FPlayTest Play;
    UHedgeSettings* Settings = nullptr;
    int32 SavedRows = 0;
    bool bSavedBlocks = true;
    TSoftObjectPtr<UStaticMesh> SavedLeaf;
};

// Shrubs stand 55 cm apart, the first half a step in from the end: -500 + 27.5 = -472.5. The
// second row is shifted by another half step to -445. Along the length there is no random offset,
// so X is exact, while the sideways place and the scale may vary within the limits below.
TEST_F(HedgeTest, DefaultHedgeHasTwoStaggeredRowsOfEighteen)
{
    const TArray<FTransform> Shrubs = ShrubsOf(Grow(1000.f));
    ASSERT_EQ(Shrubs.Num(), 36);
    EXPECT_NEAR(Shrubs[0].GetLocation().X, -472.5, 1e-3);
    EXPECT_NEAR(Shrubs[17].GetLocation().X, 462.5, 1e-3);
    EXPECT_NEAR(Shrubs[18].GetLocation().X, -445.0, 1e-3);
    EXPECT_NEAR(Shrubs[35].GetLocation().X, 490.0, 1e-3);
    for (int32 I = 0; I < 36; ++I)
    {
        const double RowY = I < 18 ? -22.5 : 22.5;
        EXPECT_LE(FMath::Abs(Shrubs[I].GetLocation().Y - RowY), 8.0 + 1e-3);
        EXPECT_NEAR(Shrubs[I].GetScale3D().X, 2.6, 0.26 + 1e-3);
        EXPECT_NEAR(Shrubs[I].GetScale3D().Z, 0.95, 0.95 * 0.07 + 1e-3);
    }
}

TEST_F(HedgeTest, ShortHedgesAndRowCounts)
{
    struct FCase
    {
        float Length;
        int32 Rows;
        int32 Shrubs;
    };
    // At 40 cm the first row's shrub lands at -20 + 27.5 = 7.5, but the second row's would be at
    // 35, past the end at 20. At 20 cm even the first, at 17.5, is past the end at 10. Row counts
    // are held to 1 to 4: 0 gives 18 shrubs and 6 gives 4 * 18 = 72.
    for (const FCase& Case : {FCase{40.f, 2, 1}, FCase{20.f, 2, 0}, FCase{1000.f, 0, 18}, FCase{1000.f, 6, 72}})
    {
        Settings->Rows = Case.Rows;
        AHedge* Hedge = Grow(Case.Length);
        EXPECT_EQ(Hedge->Shrubs->GetInstanceCount(), Case.Shrubs) << Case.Length << " cm, " << Case.Rows << " rows";
        if (Case.Length == 40.f) { EXPECT_NEAR(ShrubsOf(Hedge)[0].GetLocation().X, 7.5, 1e-3); }
    }
}

TEST_F(HedgeTest, EqualSeedsGrowEqualHedgesAndTheSeedMovesOnlyTheVariation)
{
    const TArray<FTransform> A = ShrubsOf(Grow(1000.f, 7));
    const TArray<FTransform> B = ShrubsOf(Grow(1000.f, 7));
    const TArray<FTransform> C = ShrubsOf(Grow(1000.f, 8));
    ASSERT_EQ(A.Num(), B.Num());
    ASSERT_EQ(A.Num(), C.Num());
    int32 Different = 0;
    for (int32 I = 0; I < A.Num(); ++I)
    {
        EXPECT_TRUE(A[I].Equals(B[I], 1e-6));
        EXPECT_NEAR(A[I].GetLocation().X, C[I].GetLocation().X, 1e-6);
        Different += !A[I].Equals(C[I], 1e-3);
    }
    // Every shrub must differ in some part of its transform, not just a few of them.
    EXPECT_EQ(Different, A.Num());
}

TEST_F(HedgeTest, TheBoxStandsOnTheOriginAndBlocksUnlessTurnedOff)
{
    AHedge* Hedge = Grow(1000.f, 0, 2.f);
    // Half sizes: the height multiplier 2 doubles the half height from 75 to 150, and raising the
    // centre by the same 150 rests the box's underside on Z 0.
    EXPECT_TRUE(Hedge->Collision->GetUnscaledBoxExtent().Equals(FVector(500, 75, 150), 1e-3));
    EXPECT_NEAR(Hedge->Collision->GetRelativeLocation().Z, 150.0, 1e-3);
    EXPECT_TRUE(Hedge->Collision->IsCollisionEnabled());
    Settings->bBlocksVehicles = false;
    AHedge* Open = Grow(1000.f);
    EXPECT_FALSE(Open->Collision->IsCollisionEnabled());
    // The box keeps its full size even with collision off.
    EXPECT_TRUE(Open->Collision->GetUnscaledBoxExtent().Equals(FVector(500, 75, 75), 1e-3));
}

TEST_F(HedgeTest, NoLeafMeshKeepsTheBoxAndGrowsNothing)
{
    // A soft pointer holds just a path, so naming an absent mesh does nothing until the hedge
    // tries to load it.
    Settings->LeafMesh = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Meshes/Trees/NoSuchShrub.NoSuchShrub")));
    AHedge* Hedge = Grow(1000.f);
    EXPECT_EQ(Hedge->Shrubs->GetInstanceCount(), 0);
    EXPECT_TRUE(Hedge->Collision->IsCollisionEnabled());
}
} // namespace
