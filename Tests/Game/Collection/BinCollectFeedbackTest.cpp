// Collection feedback on the player's van: streaks and their bonuses, milestones, cleared streets, and the
// bin tipping into the truck.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace {
class BinCollectFeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 0.0, 60.0));
        ASSERT_NE(Van, nullptr);
        Play.PlayerController()->Possess(Van);
        Feedback = Van->CollectFeedback;
        ASSERT_NE(Feedback, nullptr);
        Economy = USorvoEconomySubsystem::Get(Play.World());
        Progression = UPlayerProgressionSubsystem::Get(Play.World());
        ASSERT_NE(Economy, nullptr);
        ASSERT_NE(Progression, nullptr);
        Feedback->OnStreakBanner.AddLambda([this](const FText& Title, const FText& Detail, float Bonus, float EXP) {
            Banners.Add(Title.ToString() + TEXT(" | ") + Detail.ToString());
        });
    }

    AWasteBin* Bin(float FillKg, const FVector& Where)
    {
        AWasteBin* B = Play.Spawn<AWasteBin>(Where);
        B->Mesh->SetSimulatePhysics(false);
        B->CurrentFillKg = FillKg;
        B->RefreshFill();
        return B;
    }

    // Announces the collection of the whole bin, then empties it, as the collection component does.
    void Collect(AWasteBin* B)
    {
        Feedback->HandleItemCollected(B, B->SellValue, B->WeightKg);
        B->ApplyPartialCollection(1.f);
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UBinCollectFeedbackComponent* Feedback = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    UPlayerProgressionSubsystem* Progression = nullptr;
    TArray<FString> Banners;
};

TEST_F(BinCollectFeedbackTest, BinsFiveSecondsApartBuildAStreakWithBonusesAndMilestones)
{
    // Bins far apart, so that no street ever counts as cleared.
    TArray<float> Bonuses;
    TArray<float> EXPGains;
    for (int32 Index = 1; Index <= 35; ++Index)
    {
        AWasteBin* B = Bin(30.f, FVector(20000.0 * Index, 0.0, 0.0));
        const float Funds = Economy->GetFunds();
        const float EXP = Progression->CurrentEXP;
        Collect(B);
        Bonuses.Add(Economy->GetFunds() - Funds);
        EXPGains.Add(Progression->CurrentEXP - EXP);
        EXPECT_EQ(Feedback->GetStreakCount(), Index);
        Play.StepSeconds(5.0);
    }
    // The streak bonus starts with the third bin and is capped at 5; milestones add on top.
    const float Expected[5] = {0.f, 0.f, 1.f, 2.f, 3.f + 10.f};
    for (int32 Index = 0; Index < 5; ++Index)
        EXPECT_NEAR(Bonuses[Index], Expected[Index], 1e-3f) << "bin " << Index + 1;
    EXPECT_NEAR(EXPGains[4], 5.f, 1e-3f);
    EXPECT_NEAR(Bonuses[24], 5.f + 50.f, 1e-3f);
    EXPECT_NEAR(EXPGains[24], 25.f, 1e-3f);
    EXPECT_NEAR(Bonuses[34], 5.f + 60.f, 1e-3f);
    EXPECT_NEAR(EXPGains[34], 35.f, 1e-3f);
    ASSERT_EQ(Banners.Num(), 7);
    EXPECT_EQ(Banners[0], TEXT("ON A ROLL! | 5 bins in a row"));
    EXPECT_EQ(Banners[1], TEXT("BIN BLITZ! | 10 bins in a row"));
    EXPECT_EQ(Banners[4], TEXT("LEGENDARY ROUND! | 25 bins in a row"));
    EXPECT_EQ(Banners[6], TEXT("LEGENDARY ROUND! | 35 bins in a row"));
    EXPECT_FLOAT_EQ(Feedback->GetStreakPitch(), 1.3f);

    // A gap longer than the window starts again at 1 without a bonus.
    Play.StepSeconds(21.0);
    const float Funds = Economy->GetFunds();
    Collect(Bin(30.f, FVector(-20000.0, 0.0, 0.0)));
    EXPECT_EQ(Feedback->GetStreakCount(), 1);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds);
    EXPECT_FLOAT_EQ(Feedback->GetStreakPitch(), 1.f);
}

TEST_F(BinCollectFeedbackTest, EmptyingTheLastFullBinOfAStreetClearsIt)
{
    // Four bins within 40 m: three already empty, the fourth full until this collection empties it.
    Bin(0.f, FVector(1000.0, 0.0, 0.0));
    Bin(2.f, FVector(1500.0, 0.0, 0.0));
    Bin(4.f, FVector(2000.0, 0.0, 0.0));
    AWasteBin* Last = Bin(40.f, FVector(2500.0, 0.0, 0.0));
    const float Funds = Economy->GetFunds();
    const float EXP = Progression->CurrentEXP;
    Collect(Last);
    EXPECT_NEAR(Economy->GetFunds() - Funds, 15.f, 1e-3f);
    EXPECT_NEAR(Progression->CurrentEXP - EXP, 10.f, 1e-3f);
    ASSERT_EQ(Banners.Num(), 1);
    EXPECT_EQ(Banners[0], TEXT("STREET CLEARED! | All 4 bins done"));

    // Another bin of the same street within ten minutes pays nothing more for a street.
    AWasteBin* Late = Bin(40.f, FVector(3000.0, 0.0, 0.0));
    Play.StepSeconds(30.0);
    Collect(Late);
    EXPECT_EQ(Banners.Num(), 1);
}

TEST_F(BinCollectFeedbackTest, APartlyEmptiedLastBinDoesNotClearTheStreet)
{
    Bin(0.f, FVector(1000.0, 0.0, 0.0));
    Bin(0.f, FVector(1500.0, 0.0, 0.0));
    Bin(0.f, FVector(2000.0, 0.0, 0.0));
    AWasteBin* Last = Bin(40.f, FVector(2500.0, 0.0, 0.0));
    // Half of the bin went in (the hold was nearly full): 20 kg stay behind, above 10 %.
    Feedback->HandleItemCollected(Last, Last->SellValue * 0.5f, 20.f);
    EXPECT_EQ(Banners.Num(), 0);
}

TEST_F(BinCollectFeedbackTest, AnEmptiedBinLiftsTipsThumpsAndSettlesOnTheDefaultTimeline)
{
    AWasteBin* B = Bin(40.f, FVector(300.0, 0.0, 0.0));
    const FVector Start = B->GetActorLocation();
    B->OnCollectedBy(Van);
    B->ApplyPartialCollection(1.f);
    ASSERT_TRUE(B->IsTipping());
    // The tip towards the van leans the top of the bin towards it.
    double TumbleAt = -1.0, ThumpAt = -1.0, CrunchAt = -1.0, DoneAt = -1.0, HighestZ = 0.0;
    bool bLeantTowardsVan = false;
    int32 Pieces = 0;
    for (int32 Frame = 1; Frame <= 90 && DoneAt < 0.0; ++Frame)
    {
        Play.Step(1);
        const double T = B->GetTipElapsedSeconds();
        HighestZ = FMath::Max(HighestZ, B->GetActorLocation().Z - Start.Z);
        bLeantTowardsVan = bLeantTowardsVan || B->GetActorUpVector().X < -0.1;
        if (TumbleAt < 0.0 && B->GetTumbleFX())
        {
            TumbleAt = T;
            Pieces = B->GetTumbleFX()->GetLiveCount();
        }
        if (ThumpAt < 0.0 && B->GetDustFX())
            ThumpAt = T;
        if (CrunchAt < 0.0 && Feedback->GetLastCrunchTime() > 0.0)
            CrunchAt = T;
        if (!B->IsTipping())
            DoneAt = T;
    }
    const double Step = 1.0 / 60.0;
    EXPECT_GE(TumbleAt, 0.424 - 1e-4);
    EXPECT_LT(TumbleAt, 0.424 + Step);
    EXPECT_NEAR(ThumpAt, 0.62, Step);
    EXPECT_NEAR(CrunchAt, 1.00, Step);
    EXPECT_NEAR(DoneAt, 1.20, Step);
    // A full bin lifts 14 cm and tumbles 12 pieces; it ends in its start pose.
    EXPECT_NEAR(HighestZ, 14.0, 0.01);
    EXPECT_TRUE(bLeantTowardsVan);
    EXPECT_EQ(Pieces, 12);
    EXPECT_NEAR(FVector::Dist(B->GetActorLocation(), Start), 0.0, 0.01);
    EXPECT_NEAR(B->GetActorUpVector().Z, 1.0, 1e-6);
    EXPECT_FLOAT_EQ(B->CurrentFillKg, 0.f);
}

TEST_F(BinCollectFeedbackTest, ATipIsNotRestartedAndABinThatDoesNotTipIsSimplyEmptied)
{
    AWasteBin* B = Bin(40.f, FVector(300.0, 0.0, 0.0));
    B->OnCollectedBy(Van);
    Play.Step(10);
    const float Elapsed = B->GetTipElapsedSeconds();
    B->OnCollectedBy(Van);
    EXPECT_FLOAT_EQ(B->GetTipElapsedSeconds(), Elapsed);

    AWasteBin* Still = Bin(40.f, FVector(-300.0, 0.0, 0.0));
    Still->TipAngleDegrees = 0.f;
    Still->OnCollectedBy(Van);
    EXPECT_FALSE(Still->IsTipping());
    EXPECT_EQ(Still->GetTumbleFX(), nullptr);
}
} // namespace
