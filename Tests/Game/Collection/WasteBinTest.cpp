/*
 * Checks the rules of single bins by spawning them in a play level, writing their public fields
 * and reading the results back. The fixture opens the level, and its helper gives a bin with
 * physics off and a chosen fill; the tests then take such bins through filling, emptying, knocking
 * over, resetting, putting away and changing type. The getters answer from the fields as they
 * stand at the call. Where the cached sign is read, the tests call RefreshSign or set the fields
 * before spawning finishes.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/Pawn.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace {
class WasteBinTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each TEST_F, so no bin, sign place or pawn carries over
    // from one test to the next.
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
    }

    // Physics goes off first so that the bin stays at Where, and the chosen fill replaces the one
    // set at spawn before RefreshFill runs. Tests that need the bin to move turn physics on again
    // themselves.
    AWasteBin* Bin(float FillKg, const FVector& Where = FVector(5000.0, 0.0, 0.0))
    {
        AWasteBin* B = Play.Spawn<AWasteBin>(Where);
        B->Mesh->SetSimulatePhysics(false);
        B->CurrentFillKg = FillKg;
        B->RefreshFill();
        return B;
    }

    FPlayTest Play;
};

TEST_F(WasteBinTest, AnAnchorBinStartsAtItsInitialFillWithWeightValueAndExperienceFromIt)
{
    // Spawned without the helper, which would overwrite the initial fill. At 30 kg the value of 9
    // works out at 0.3 per kg and the experience of 3.75 at 0.125 per kg.
    AWasteBin* B = Play.Spawn<AWasteBin>(FVector(5000.0, 0.0, 0.0));
    EXPECT_FLOAT_EQ(B->CurrentFillKg, 30.f); // 75 % of 40 kg
    EXPECT_FLOAT_EQ(B->WeightKg, 30.f);
    EXPECT_FLOAT_EQ(B->SellValue, 9.f);
    EXPECT_FLOAT_EQ(B->ExpReward, 3.75f);
    EXPECT_FLOAT_EQ(B->Mesh->GetMass(), 30.f); // the physics mass is PhysicsMassKg
    EXPECT_FLOAT_EQ(B->GetCollectSeconds(), 1.f);
    EXPECT_TRUE(B->bIsBin);
    ASSERT_NE(B->Sign, nullptr);
    EXPECT_TRUE(B->Sign->bHardHidden);
}

TEST_F(WasteBinTest, FillStaysWithinCapacityAndCountsAsFullJustBelowIt)
{
    AWasteBin* B = Bin(39.995f);
    B->bShowSign = true;
    // bShowSign is set after the spawn, so the cached status and title checked below need this
    // refresh.
    B->RefreshSign();
    EXPECT_TRUE(B->IsFull());
    EXPECT_EQ(B->GetSignStatus(), ESignFillStatus::Full);
    EXPECT_EQ(B->Sign->CachedFillStatus, ESignFillStatus::Full);
    EXPECT_EQ(B->Sign->CachedTitle.ToString(), FString(TEXT("[GEN]  FULL")));
    // With a capacity of 40 kg, 0.005 kg short still counts as full but 0.02 kg short does not.
    B->CurrentFillKg = 39.98f;
    EXPECT_FALSE(B->IsFull());
    B->CurrentFillKg = 30.f;
    // AddFill returns what went in, not what was offered: from 30 kg only 10 of the 100 kg fit. A
    // negative amount adds nothing and returns 0, so it cannot be used to empty a bin.
    EXPECT_FLOAT_EQ(B->AddFill(100.f), 10.f);
    EXPECT_FLOAT_EQ(B->CurrentFillKg, 40.f);
    EXPECT_FLOAT_EQ(B->AddFill(-5.f), 0.f);
    B->SetFillFraction(2.f);
    EXPECT_FLOAT_EQ(B->CurrentFillKg, 40.f);
    // A bin without capacity reports a fraction of 0 instead of dividing by zero, although it
    // still holds 40 kg.
    B->MaxCapacityKg = 0.f;
    EXPECT_FLOAT_EQ(B->GetFillFraction(), 0.f);
}

// The signs of bins standing together (a house's two bins, the yard's bins by its gate) stand one above the
// other over the group's middle, a sign's height and a gap apart, so that they read apart from wherever the
// driver looks.
TEST_F(WasteBinTest, NeighbouringBinsShowTheirSignsOneAboveTheOther)
{
    // Spawning is deferred so that bShowSign is already true when the bin finishes spawning and
    // its sign gets a place. Physics is off so that the bins keep the exact positions the sums
    // below rely on.
    auto Signed = [&](double X, double Y) {
        const FTransform Where(FVector(X, Y, 0.0));
        AWasteBin* B = Play.World()->SpawnActorDeferred<AWasteBin>(AWasteBin::StaticClass(), Where);
        B->bShowSign = true;
        B->bSimulatePhysics = false;
        B->FinishSpawning(Where);
        return B;
    };
    AWasteBin* General = Signed(5000.0, 0.0);
    AWasteBin* Recycling = Signed(5130.0, 0.0);
    AWasteBin* ByTheGate = Signed(5600.0, 200.0);
    AWasteBin* AcrossTheRoad = Signed(5000.0, 2500.0);
    const double Step = double(GetDefault<UWayfindingSettings>()->BinSignTextSize) * 4.65;
    const double Base = General->Sign->SignOffset.Z;
    // All four bins stand at height 0, so their sign offsets compare directly. Places go up in
    // spawn order here: General lowest, then Recycling, then ByTheGate.
    EXPECT_GE(Recycling->Sign->SignOffset.Z - Base, Step);
    EXPECT_GE(ByTheGate->Sign->SignOffset.Z - Recycling->Sign->SignOffset.Z, Step);
    EXPECT_DOUBLE_EQ(AcrossTheRoad->Sign->SignOffset.Z, Base) << "far enough off to stand on its own";
    // One column over the middle of the group: its signs stand at one depth from wherever they are seen.
    auto SignAt = [](const AWasteBin* B) { return B->GetActorLocation() + B->Sign->SignOffset; };
    // The middle is the mean of the three grouped bins: X is (5000 + 5130 + 5600) / 3 = 5243.3 and
    // Y is (0 + 0 + 200) / 3 = 66.7. Dist2D leaves out the height, which differs by design.
    EXPECT_LT(FVector::Dist2D(SignAt(General), FVector(5243.3, 66.7, 0.0)), 1.0) << *SignAt(General).ToString();
    EXPECT_LT(FVector::Dist2D(SignAt(Recycling), SignAt(General)), 1.0) << *SignAt(Recycling).ToString();
    EXPECT_LT(FVector::Dist2D(SignAt(ByTheGate), SignAt(General)), 1.0) << *SignAt(ByTheGate).ToString();
    EXPECT_LT(FVector::Dist2D(SignAt(AcrossTheRoad), AcrossTheRoad->GetActorLocation()), 1.0);

    // A refreshed sign keeps its place; a bin that goes leaves its place to the next one put there.
    General->RefreshSign();
    EXPECT_DOUBLE_EQ(General->Sign->SignOffset.Z, Base);
    // Kept in a local before Destroy, so that nothing is read from the destroyed bin afterwards.
    const double Second = Recycling->Sign->SignOffset.Z;
    Recycling->Destroy();
    AWasteBin* Replacement = Signed(5130.0, 0.0);
    EXPECT_DOUBLE_EQ(Replacement->Sign->SignOffset.Z, Second);
}

TEST_F(WasteBinTest, CollectableFillAndPartialEmptying)
{
    AWasteBin* B = Bin(0.9f);
    EXPECT_FALSE(B->CanBeCollected());
    // 0.9 kg is under the default minimum. Lowering that to 0 makes it collectable, but the fixed
    // floor of 0.01 kg still holds.
    B->MinCollectableFillKg = 0.f;
    EXPECT_TRUE(B->CanBeCollected());
    B->CurrentFillKg = 0.009f;
    EXPECT_FALSE(B->CanBeCollected()); // never below 0.01 kg

    B->CurrentFillKg = 20.f;
    B->ApplyPartialCollection(0.5f);
    EXPECT_FLOAT_EQ(B->CurrentFillKg, 10.f);
    B->CurrentFillKg = 0.005f;
    B->ApplyPartialCollection(0.01f);
    EXPECT_FLOAT_EQ(B->CurrentFillKg, 0.005f); // 0.00005 kg is nothing
    // The fraction is chosen to take out exactly 1 kg, leaving 0.008 kg, and that remainder is
    // dropped. The 0.005 kg above stayed because that call removed next to nothing: a tiny fill is
    // cleared only after a real removal.
    B->CurrentFillKg = 1.008f;
    B->ApplyPartialCollection(1.f / 1.008f);
    EXPECT_EQ(B->CurrentFillKg, 0.f);
    B->CurrentFillKg = 10.008f;
    B->ApplyPartialCollection(10.f / 10.008f);
    EXPECT_EQ(B->CurrentFillKg, 0.f); // 0.008 kg left ends at exactly 0
    B->CurrentFillKg = 25.f;
    B->Collect();
    EXPECT_EQ(B->CurrentFillKg, 0.f);
    // Collecting empties the bin but leaves the actor in the level to be filled again.
    EXPECT_FALSE(B->IsActorBeingDestroyed());
}

TEST_F(WasteBinTest, KnockingOverPushesAndSpillsAShareOfTheFill)
{
    AWasteBin* Light = Bin(40.f);
    Light->Mesh->SetSimulatePhysics(true);
    // The return value tells that the bin was pushed, not that anything spilled: 40 kg × 0.02 =
    // 0.8 kg stays in, yet the call succeeds.
    EXPECT_TRUE(Light->KnockOver(FVector(1.0, 0.0, 0.0), 0.02f));
    EXPECT_FLOAT_EQ(Light->CurrentFillKg, 40.f); // 0.8 kg is under a kilogram
    EXPECT_FLOAT_EQ(Light->LastSpilledKg, 0.f);

    AWasteBin* Heavy = Bin(40.f, FVector(9000.0, 0.0, 0.0));
    Heavy->Mesh->SetSimulatePhysics(true);
    EXPECT_TRUE(Heavy->KnockOver(FVector(0.0, 0.0, 1.0), 0.5f)); // straight up: a random sideways push
    EXPECT_FLOAT_EQ(Heavy->CurrentFillKg, 20.f);
    EXPECT_FLOAT_EQ(Heavy->LastSpilledKg, 20.f);
    // The speed is read without stepping the world, so the push has to act within the KnockOver
    // call itself.
    EXPECT_GT(Heavy->Mesh->GetPhysicsLinearVelocity().Size2D(), 100.0);

    AWasteBin* Fixed = Bin(40.f, FVector(12000.0, 0.0, 0.0));
    EXPECT_FALSE(Fixed->KnockOver(FVector(1.0, 0.0, 0.0), 1.f)); // no physics
    // Physics is turned on before PutAway, so the second refusal comes from the bin being put away
    // and not from the setup of the first.
    Fixed->Mesh->SetSimulatePhysics(true);
    Fixed->PutAway(FVector(12000.0, 500.0, 0.0), FRotator(0.0, 0.0, 0.0), false);
    EXPECT_FALSE(Fixed->KnockOver(FVector(1.0, 0.0, 0.0), 1.f));
}

TEST_F(WasteBinTest, ATiltedBinGoesHomeOnlyOnceNoPawnStandsNear)
{
    AWasteBin* B = Bin(20.f);
    B->SetActorRotation(FRotator(35.0, 0.0, 0.0));
    EXPECT_TRUE(B->IsAwayFromHome());
    // The van stands 300 cm from the bin, inside the 600 cm limit, and has its physics off so that
    // it stays there.
    ASorvoVanPawn* Walker = Play.Spawn<ASorvoVanPawn>(FVector(5300.0, 0.0, 0.0));
    Walker->GetVanMesh()->SetSimulatePhysics(false);
    B->ResetBin();
    EXPECT_TRUE(B->IsAwayFromHome()); // waits while a pawn is within 600 cm
    // ResetBin is not called again: the earlier request stays pending and is carried out within
    // the 3.1 seconds, once the pawn is 4000 cm away.
    Walker->SetActorLocation(FVector(9000.0, 0.0, 0.0));
    Play.StepSeconds(3.1);
    EXPECT_FALSE(B->IsAwayFromHome());
    EXPECT_NEAR(B->GetActorUpVector().Z, 1.0, 1e-6);
}

TEST_F(WasteBinTest, APutAwayBinCannotBeCollectedAndComesBackWhenTakenOut)
{
    AWasteBin* B = Bin(30.f);
    B->bShowSign = true;
    B->PutAway(FVector(5000.0, 800.0, 0.0), FRotator(0.0, 90.0, 0.0), false);
    EXPECT_FALSE(B->CanBeCollected());
    // The sign status reads Empty although the bin still holds 30 kg; being put away overrides the
    // fill.
    EXPECT_EQ(B->GetSignStatus(), ESignFillStatus::Empty);
    EXPECT_TRUE(B->IsHidden());
    B->TakeOut();
    EXPECT_FALSE(B->bPutAway);
    EXPECT_FALSE(B->IsHidden());
    EXPECT_TRUE(B->CanBeCollected());
    // TakeOut leaves the bin at the place given to PutAway, not at its spawn point (5000, 0, 0).
    EXPECT_TRUE(B->GetActorLocation().Equals(FVector(5000.0, 800.0, 0.0), 0.01));
}

TEST_F(WasteBinTest, BinTypesGiveTheLiftSizeTheTitleAndTheCollectTime)
{
    struct FCase
    {
        EWasteBinType Type;
        EBinMeshType Size;
        float Seconds;
        const char* Title;
    };
    const FCase Cases[] = {
        {EWasteBinType::Wheelie, EBinMeshType::Household, 1.f, "Wheelie bin"},
        {EWasteBinType::CommercialWheelie, EBinMeshType::Medium, 2.f, "Commercial bin"},
        {EWasteBinType::IndustrialWheelie, EBinMeshType::Industrial, 4.f, "Industrial bin"},
        {EWasteBinType::LargeContainer, EBinMeshType::Industrial, 4.f, "Large container"},
        {EWasteBinType::Specialist, EBinMeshType::Commercial, 3.f, "Specialist container"},
        {EWasteBinType::FreeStanding, EBinMeshType::Household, 1.f, "Street bin"},
    };
    // One bin serves all the rows, since the size and time are worked out from BinType at each
    // call and need no refresh.
    AWasteBin* B = Bin(20.f);
    for (const FCase& C : Cases)
    {
        B->BinType = C.Type;
        EBinMeshType Size;
        ASSERT_TRUE(B->GetBinMeshType(Size));
        EXPECT_EQ(Size, C.Size) << C.Title;
        EXPECT_FLOAT_EQ(B->GetCollectSeconds(), C.Seconds) << C.Title;
        EXPECT_EQ(AWasteBin::GetBinTypeTitle(C.Type).ToString(), FString(C.Title));
    }
    // A CollectSeconds set on the bin wins over its type's time: the last row left a street bin,
    // which would take 1 second.
    B->CollectSeconds = 5.f;
    EXPECT_FLOAT_EQ(B->GetCollectSeconds(), 5.f);
}
} // namespace
