// Emptying a bin as the player does it: the town's own van, its F key, the level's own bins.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
class BinRoundPlayTest : public ::testing::Test
{
protected:
    // Called by each test and not from SetUp, because the tests open different levels and look for
    // different bins. The van is the pawn the level itself gives the player, not one spawned here.
    void Open(const TCHAR* Level, const TCHAR* BinName)
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(Level), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        for (TActorIterator<AWasteBin> It(Play.World()); It; ++It)
            if (It->GetName() == BinName) Kerb = *It;
        ASSERT_NE(Kerb, nullptr);
    }

    // The van pulls up beside the bin and settles.
    void PullUpBeside(double Side)
    {
        const FVector Bin = Kerb->GetActorLocation();
        // Side is an offset along X in centimetres, and its sign picks the side of the bin. The
        // van keeps its own height, moves without a sweep so nothing on the way stops it, and has
        // its physics reset so no earlier speed carries it on.
        Van->SetActorLocation(FVector(Bin.X + Side, Bin.Y, Van->GetActorLocation().Z), false, nullptr, ETeleportType::ResetPhysics);
        Play.StepSeconds(2.0);
    }

    // Presses F and keeps it held for Seconds.
    void HoldF(double Seconds)
    {
        // The key stays down on return, so a test can step further within the same hold; releasing
        // it is up to the caller.
        Input.Press(EKeys::F);
        Play.StepSeconds(Seconds);
    }

    FPlayTest Play;
    FScriptedInput Input;
    ASorvoVanPawn* Van = nullptr;
    AWasteBin* Kerb = nullptr;
};

TEST_F(BinRoundPlayTest, HoldingFBesideATownBinEmptiesItIntoTheVanAfterItsCollectTime)
{
    Open(TEXT("L_World"), TEXT("Bin_LT_013"));
    PullUpBeside(300.0);
    UCollectionComponent* Hold = Van->CollectionSphere;
    UCompanyRecordsSubsystem* Records = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>();
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    EXPECT_FLOAT_EQ(Kerb->MaxCapacityKg, 40.f);
    EXPECT_FLOAT_EQ(Kerb->CurrentFillKg, 30.f);
    ASSERT_TRUE(Hold->IsPromptVisible());
    EXPECT_EQ(Hold->GetPromptWasteType(), EWasteType::MixedWaste);
    // Totals are compared as differences, so the test does not depend on what the records and
    // progression start with.
    const int32 BinsBefore = Records->GetTotalBinsCollected();
    const float KgBefore = Records->GetTotalWeightKg();
    const float EXPBefore = Progression->GetCurrentEXP();

    // Collection is all or nothing: just before the time is up, no weight has left the bin or
    // reached the hold.
    HoldF(0.9);
    EXPECT_FLOAT_EQ(Hold->GetTotalCargoWeightKg(), 0.f);
    EXPECT_FLOAT_EQ(Kerb->CurrentFillKg, 30.f);
    // Brings the hold to 1.0 s plus one frame, about 1.017 s, so rounding in the summed frame
    // times cannot leave it just short.
    Play.StepSeconds(0.1 + 1.0 / 60.0);
    Input.Release(EKeys::F);
    EXPECT_FLOAT_EQ(Hold->GetCargoWeightForType(EWasteType::MixedWaste), 30.f);
    EXPECT_FLOAT_EQ(Kerb->CurrentFillKg, 0.f);
    // The same 30 kg must show up in the cargo, the van's movement and the company records.
    EXPECT_FLOAT_EQ(Van->GetVanMovementComponent()->GetSorvoWeightKg(), 30.f);
    EXPECT_EQ(Records->GetTotalBinsCollected(), BinsBefore + 1);
    EXPECT_FLOAT_EQ(Records->GetTotalWeightKg(), KgBefore + 30.f);
    EXPECT_NEAR(Progression->GetCurrentEXP() - EXPBefore, 3.75f, 1e-4f);
    // An emptied bin stays in the world.
    EXPECT_FALSE(Kerb->IsActorBeingDestroyed());
}

TEST_F(BinRoundPlayTest, ABinTheVanMayNotCarryIsRefusedWithTheReason)
{
    Open(TEXT("/Game/Test/Collection/L_BinRound"), TEXT("Bin_Bottles"));
    // The game starts on a Monday, when glass is put away: Tuesday's round brings the bottle bank out.
    UWasteAreaSubsystem::ConsoleCollectionDay({TEXT("tue")}, Play.World());
    Play.Step(1);
    // A bin that is put away would spoil the test, as the refusal has to come from the waste type
    // alone.
    ASSERT_FALSE(Kerb->bPutAway);
    UCollectionComponent* Hold = Van->CollectionSphere;
    // Bound before the van pulls up, so the rule already holds when the bin comes within reach.
    Hold->CanCollectWasteTypeDelegate.BindLambda([](EWasteType Type) { return Type != EWasteType::Glass; });
    PullUpBeside(-300.0);
    TArray<FString> Refusals;
    Hold->OnCollectionRejected.AddLambda([&](ACollectibleItem*, const FString& Reason) { Refusals.Add(Reason); });
    EXPECT_FALSE(Hold->IsPromptVisible());
    // Longer than the hold that empties the bin in the test above, so running out of time cannot
    // explain why nothing is collected.
    HoldF(1.5);
    Input.Release(EKeys::F);
    // Comparing the whole list checks the count as well: one refusal for the entire hold, not one
    // per frame.
    EXPECT_EQ(Refusals, (TArray<FString>{TEXT("This vehicle isn't equipped to collect this waste type.")}));
    EXPECT_FLOAT_EQ(Kerb->CurrentFillKg, 30.f);
    EXPECT_FALSE(Hold->HasAnyCargo());
}
} // namespace
