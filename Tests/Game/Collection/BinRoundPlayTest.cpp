#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// The test town's kerb: the player's van starts beside a 40 kg bin at 75 %.
class BinRoundPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenLevel(TEXT("/Game/Test/Collection/L_BinRound"));
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        for (TActorIterator<AWasteBin> It(Play.World()); It; ++It)
            if (It->GetName() == TEXT("Bin_Kerb_40")) Kerb = *It;
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    AWasteBin* Kerb = nullptr;
};

TEST_F(BinRoundPlayTest, HoldingInteractBesideAKerbBinEmptiesItIntoTheHoldAfterItsCollectTime)
{
    ASSERT_NE(Van, nullptr);
    ASSERT_NE(Kerb, nullptr);
    UCollectionComponent* Hold = Van->CollectionSphere;
    EXPECT_FLOAT_EQ(Kerb->CurrentFillKg, 30.f);
    EXPECT_EQ(Kerb->PropertyId, FName(TEXT("Test.House.01")));
    EXPECT_EQ(Kerb->Sign->SignStatus, 2);
    ASSERT_TRUE(Hold->IsPromptVisible());
    EXPECT_EQ(Hold->GetPromptWasteType(), EWasteType::MixedWaste);

    float CollectedKg = 0.f;
    Hold->OnItemCollected.AddLambda([&](ACollectibleItem*, float, float Kg) { CollectedKg += Kg; });
    Hold->SetInteractHeld(true);
    Play.StepSeconds(0.9);
    EXPECT_FLOAT_EQ(CollectedKg, 0.f);
    EXPECT_FLOAT_EQ(Kerb->CurrentFillKg, 30.f);
    Play.StepSeconds(0.1 + 1.0 / 60.0);
    EXPECT_FLOAT_EQ(CollectedKg, 30.f);
    EXPECT_FLOAT_EQ(Hold->GetCargoWeightForType(EWasteType::MixedWaste), 30.f);
    EXPECT_FLOAT_EQ(Hold->GetTotalCargoWeightKg(), 30.f);
    EXPECT_FLOAT_EQ(Kerb->CurrentFillKg, 0.f);
    EXPECT_FALSE(Kerb->CanBeCollected());
    EXPECT_EQ(Kerb->Sign->SignStatus, 1);
    // The emptied bin stays at its kerb.
    EXPECT_FALSE(Kerb->IsActorBeingDestroyed());
    Hold->SetInteractHeld(false);
    Play.Step(2);
    EXPECT_FALSE(Hold->IsPromptVisible()); // nothing left in reach worth collecting
}
} // namespace
