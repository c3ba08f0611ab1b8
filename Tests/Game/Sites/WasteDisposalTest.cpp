// Unloading at the vehicle: the position rules, the load chosen, the transfer rate and its portions, the
// compactor lockout, the reach card and the effects' budgets.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Sites/WasteUnloadSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

// The component's smoothed speed, set apart from the instant one (a friend of the component).
struct FDisposalTestAccess
{
    // Writing the field directly gives it a value that differs from the van's present speed. The
    // tests check the conditions right after it, with no tick of the component in between.
    static void SetSmoothedSpeedMph(UWasteDisposalComponent& Disposal, float Mph) { Disposal.SmoothedSpeedMph = Mph; }
};

namespace
{

struct FDisposalAttempt
{
    bool bSuccess;
    FString Message;
};

class WasteDisposalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        DropOff = Play.Spawn<AWasteDropOffPointBase>();
        DropOff->DropOffName = TEXT("Tip");
        DropOff->AcceptedWasteTypes = {EWasteType::MixedWaste};
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 2000.0, 0.0));
        // With physics off the van stays exactly where PlaceRearAt puts it; gravity or suspension
        // would shift the distances and angles under test.
        Van->VanMesh->SetSimulatePhysics(false);
        Hold = Van->CollectionSphere;
        // Unbound, so rules from outside the hold have no say in its types and capacity: the tests
        // load glass and up to 20,000 kg.
        Hold->CanCollectWasteTypeDelegate.Unbind();
        Hold->GetWasteTypeCapacityDelegate.Unbind();
        Disposal = Van->DisposalSphere;
        Disposal->OnWasteDisposalAttempt.AddLambda(
            [this](bool bSuccess, const FString& Message, AWasteDropOffPointBase*) { Attempts.Add({bSuccess, Message}); });
        Disposal->OnDisposalProgressChanged.AddLambda([this](bool bOn, float Progress) {
            // Progress sent along with the switching off is ignored, so the last value of a
            // finished transfer stays readable. The starting -1 means that none has come yet.
            if (bOn) LastProgress = Progress;
        });
    }

    void TearDown() override
    {
        // The settings object is shared by the process, so a switch turned off in one test would
        // reach the next. TearDown also runs after a failed assertion, which a line at the end of
        // a test would not.
        UWasteUnloadSettings* Settings = GetMutableDefault<UWasteUnloadSettings>();
        Settings->bRequireRearUnloading = true;
        Settings->bShowWasteItems = true;
    }

    // Puts the van so that its rear point lies at Rear with its back facing BackYaw (degrees).
    void PlaceRearAt(const FVector& Rear, double BackYaw)
    {
        // Turned first and moved second, because the offset from the van's origin to its rear
        // point depends on the heading. At BackYaw 0 the van faces 180; if its rear point lay 300
        // cm behind the origin, the offset would be +300 in X, and a rear wanted at -300 would put
        // the van at -600.
        Van->SetActorLocationAndRotation(FVector(0.0, 0.0, 0.0), FRotator(0.0, BackYaw + 180.0, 0.0), false, nullptr,
                                         ETeleportType::TeleportPhysics);
        const FVector Offset = Disposal->GetRearUnloadPoint() - Van->GetActorLocation();
        Van->SetActorLocation(Rear - Offset, false, nullptr, ETeleportType::TeleportPhysics);
        // Overlaps are brought up to date by hand, so checks can follow at once without a step of
        // the world.
        Van->VanMesh->UpdateOverlaps();
        Disposal->UpdateOverlaps();
    }

    bool Ready(FText& Reason) { return Disposal->CheckUnloadConditions(DropOff, Reason); }

    // In range and in position, with position rules off: only the transfer is under test.
    void ParkAtTheContainer()
    {
        GetMutableDefault<UWasteUnloadSettings>()->bRequireRearUnloading = false;
        PlaceRearAt(FVector(-300.0, 0.0, 100.0), 0.0);
        Play.Step(1);
        ASSERT_EQ(Disposal->FindDropOffInRange(), DropOff);
    }

    FPlayTest Play;
    AWasteDropOffPointBase* DropOff = nullptr;
    ASorvoVanPawn* Van = nullptr;
    UCollectionComponent* Hold = nullptr;
    UWasteDisposalComponent* Disposal = nullptr;
    TArray<FDisposalAttempt> Attempts;
    float LastProgress = -1.f;
};

TEST_F(WasteDisposalTest, StoppedMeansTheSmoothedAndTheInstantSpeed)
{
    // The rear inside the container's footprint.
    PlaceRearAt(FVector(0.0, 0.0, 150.0), 90.0);
    FText Reason;
    EXPECT_TRUE(Ready(Reason));

    Van->VanMesh->SetSimulatePhysics(true);
    // A body takes a velocity while it is simulated, hence the switch above. One mph is 1 /
    // 0.0223694, about 44.7 cm/s, so 7 mph is about 313 cm/s.
    Van->VanMesh->SetPhysicsLinearVelocity(Van->GetActorForwardVector() * (7.0 / 0.0223694));
    // Ticked by hand so that the forward speed is refreshed without stepping the world, in which
    // the van would move away from its place.
    Van->VanMovement->TickComponent(1.f / 60.f, LEVELTICK_All, nullptr);
    ASSERT_NEAR(Van->VanMovement->GetForwardSpeedMph(), 7.f, 0.2f);
    // The smoothed speed alone would pass here, as 3 mph does below, so the refusal comes from the
    // instant 7 mph.
    FDisposalTestAccess::SetSmoothedSpeedMph(*Disposal, 2.f);
    EXPECT_FALSE(Ready(Reason));
    EXPECT_EQ(Reason.ToString(), TEXT("Stop the vehicle to unload."));

    Van->VanMesh->SetPhysicsLinearVelocity(Van->GetActorForwardVector() * (3.0 / 0.0223694));
    Van->VanMovement->TickComponent(1.f / 60.f, LEVELTICK_All, nullptr);
    FDisposalTestAccess::SetSmoothedSpeedMph(*Disposal, 3.f);
    EXPECT_TRUE(Ready(Reason));

    // Without the rear rule anything in range may unload, moving or not.
    FDisposalTestAccess::SetSmoothedSpeedMph(*Disposal, 20.f);
    GetMutableDefault<UWasteUnloadSettings>()->bRequireRearUnloading = false;
    EXPECT_TRUE(Ready(Reason));
}

TEST_F(WasteDisposalTest, TheRearMustBeAtTheContainerAndFacingIt)
{
    FTransform Zone;
    FVector Half;
    DropOff->GetUnloadZone(Zone, Half);
    // The face of the unloading zone on the van's side. A case's OutCm is measured outwards from
    // it: 400 puts the rear at Edge - 400, and -100 puts it 100 cm inside, where being side-on
    // does not matter.
    const double Edge = Zone.GetLocation().X - Half.X;
    FText Reason;
    struct FCase
    {
        double OutCm;
        double BackYaw;
        const TCHAR* Reason;
    };
    // The back faces +X (towards the container) at yaw 0; side-on at 90; away at 180.
    const FCase Cases[] = {{-100.0, 90.0, nullptr},
                           {400.0, 0.0, nullptr},
                           {400.0, 45.0, nullptr},
                           {400.0, 180.0, TEXT("Line up the rear -- waste can only be unloaded from the back of the vehicle.")},
                           {600.0, 0.0, TEXT("Reverse closer -- the rear of the vehicle must be at the container.")}};
    for (const FCase& Case : Cases)
    {
        PlaceRearAt(FVector(Edge - Case.OutCm, 0.0, 150.0), Case.BackYaw);
        const bool bReady = Ready(Reason);
        EXPECT_EQ(bReady, Case.Reason == nullptr) << Case.OutCm << " cm out, back at " << Case.BackYaw;
        if (Case.Reason) { EXPECT_EQ(Reason.ToString(), Case.Reason); }
    }
}

TEST_F(WasteDisposalTest, TheFirstAcceptedLoadUnloadsAndARefusalIsToldOncePerPress)
{
    ParkAtTheContainer();
    // The glass goes in first although it is not accepted: the component has to pass over it and
    // pick the mixed waste, not stop at the first load in the hold.
    Hold->AddCargoWeight(EWasteType::Glass, 300.f);
    Hold->AddCargoWeight(EWasteType::MixedWaste, 2000.f);
    Disposal->SetInteractHeld(true);
    // 2,000 kg at the top rate of 1,000 kg/s.
    Play.StepSeconds(2.1);
    EXPECT_NEAR(Hold->GetCargoWeightForType(EWasteType::MixedWaste), 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(Hold->GetCargoWeightForType(EWasteType::Glass), 300.f);
    EXPECT_NEAR(DropOff->CurrentStoredWeight, 2000.f, 1e-2f);
    ASSERT_FALSE(Attempts.IsEmpty());
    EXPECT_TRUE(Attempts.Last().bSuccess);
    EXPECT_EQ(Attempts.Last().Message, TEXT("Delivery complete."));
    Disposal->SetInteractHeld(false);

    // A drop-off that takes neither: its last refusal, once for each press.
    DropOff->AcceptedWasteTypes = {EWasteType::Cardboard};
    Attempts.Reset();
    // Outlasts the 2 s of the compactor after the delivery, so the next press is answered by a
    // refusal and not held back by the lockout.
    Play.StepSeconds(2.5);
    Disposal->SetInteractHeld(true);
    Play.StepSeconds(0.5);
    // Half a second of holding brings one refusal, however many ticks go by. Letting go and
    // pressing again earns the second, hence two attempts.
    Disposal->SetInteractHeld(false);
    Disposal->SetInteractHeld(true);
    Play.StepSeconds(0.5);
    ASSERT_EQ(Attempts.Num(), 2);
    EXPECT_EQ(Attempts[0].Message, TEXT("Tip does not accept this waste type."));
    EXPECT_FALSE(Attempts[1].bSuccess);
}

TEST_F(WasteDisposalTest, TransferTakesAtLeastTheMinimumTimeAndAtMostTheTopRate)
{
    ParkAtTheContainer();
    struct FCase
    {
        float Kg;
        float Rate;
        double Seconds;
    };
    // The rate is the smaller of the load over 1.4 s and 1,000 kg/s, so the two meet at 1,400 kg.
    // 1,000 kg goes at about 714 kg/s in 1.4 s; 20,000 kg would need some 14,286 kg/s, is held to
    // 1,000 and takes 20 s.
    const FCase Cases[] = {{1000.f, 1000.f / 1.4f, 1.4}, {20000.f, 1000.f, 20.0}};
    for (const FCase& Case : Cases)
    {
        DropOff->EmptyContainer();
        Hold->AddCargoWeight(EWasteType::MixedWaste, Case.Kg);
        Disposal->SetInteractHeld(true);
        Play.Step(1);
        EXPECT_NEAR(Disposal->GetTransferRateKgPerSecond(), Case.Rate, 0.01f);
        Play.StepSeconds(Case.Seconds - 0.1);
        EXPECT_GT(Hold->GetCargoWeightForType(EWasteType::MixedWaste), 1.f) << Case.Kg;
        Play.StepSeconds(0.15);
        EXPECT_NEAR(Hold->GetCargoWeightForType(EWasteType::MixedWaste), 0.f, 1e-2f) << Case.Kg;
        EXPECT_NEAR(DropOff->CurrentStoredWeight, Case.Kg, 0.1f);
        EXPECT_NEAR(Van->VanMovement->GetSorvoWeightKg(), 0.f, 1e-2f);
        Disposal->SetInteractHeld(false);
        Play.StepSeconds(2.1);
    }
}

TEST_F(WasteDisposalTest, AFillingContainerTakesItsRoomCompletesAndTheProgressReachesTheEnd)
{
    ParkAtTheContainer();
    DropOff->MaximumCapacity = 500.f;
    Hold->AddCargoWeight(EWasteType::MixedWaste, 2000.f);
    Disposal->SetInteractHeld(true);
    Play.Step(1);
    // The smaller of the load and the room left: 500 of 2,000 kg. The minimum time applies to that
    // part, so it goes in at about 357 kg/s in 1.4 s. It counts as a complete delivery though
    // 1,500 kg stay on board.
    EXPECT_FLOAT_EQ(Disposal->GetTotalToUnloadKg(), 500.f);
    Play.StepSeconds(1.45);
    EXPECT_NEAR(LastProgress, 1.f, 1e-4f);
    EXPECT_NEAR(DropOff->CurrentStoredWeight, 500.f, 1e-2f);
    EXPECT_NEAR(Hold->GetCargoWeightForType(EWasteType::MixedWaste), 1500.f, 1e-2f);
    ASSERT_FALSE(Attempts.IsEmpty());
    EXPECT_EQ(Attempts.Last().Message, TEXT("Delivery complete."));
}

TEST_F(WasteDisposalTest, TheNextTypeWaitsOutTheCompactorLockout)
{
    ParkAtTheContainer();
    DropOff->AcceptedWasteTypes = {EWasteType::MixedWaste, EWasteType::Glass};
    Hold->AddCargoWeight(EWasteType::MixedWaste, 100.f);
    Hold->AddCargoWeight(EWasteType::Glass, 100.f);
    Disposal->SetInteractHeld(true);
    ASSERT_TRUE(Play.StepUntil([&] { return !Attempts.IsEmpty(); }, 200));
    EXPECT_EQ(Disposal->GetUnloadState(), EWasteUnloadState::Compacting);
    // 0.55 + 0.35 + 1.1 s.
    Play.StepSeconds(1.95);
    EXPECT_FLOAT_EQ(Hold->GetCargoWeightForType(EWasteType::Glass), 100.f);
    // The lockout adds up to 2.0 s: at 1.95 s the glass was untouched, and this step to 2.05 s
    // lets it begin. The key has been held throughout.
    Play.StepSeconds(0.1);
    EXPECT_LT(Hold->GetCargoWeightForType(EWasteType::Glass), 100.f);
}

TEST_F(WasteDisposalTest, TheReachCardWidensTheSphereAndAnAwayContainerIsNoCandidate)
{
    UCardSubsystem* Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    // Added to the list directly, with no card played. Its uses are counted in contracts, and none
    // is finished here, so it stays active for the whole test.
    FActiveCardEffect& Reach = Cards->ActiveEffects.AddDefaulted_GetRef();
    Reach.EffectType = ECardEffectType::InteractRadiusBonus;
    Reach.Magnitude = 0.25f;
    Reach.DurationMode = ECardDurationMode::Uses;
    Reach.RemainingUses = 3;
    Reach.UsesTrigger = ECardUsesTrigger::Contract;
    Play.Step(1);
    EXPECT_FLOAT_EQ(Disposal->GetUnscaledSphereRadius(), 1.25f * Disposal->GetBaseSphereRadius());

    AWasteDropOffPointBase* Other = Play.Spawn<AWasteDropOffPointBase>(FVector(-1200.0, 0.0, 0.0));
    // The rear is 450 cm from one container and 750 cm from the other along X, and the widened
    // sphere tracks both. The test asks which one is picked and marks that one away, so it need
    // not assume the choice.
    PlaceRearAt(FVector(-450.0, 0.0, 100.0), 0.0);
    Play.Step(1);
    ASSERT_EQ(Disposal->TrackedActors.Num(), 2);
    AWasteDropOffPointBase* Nearer = Disposal->FindDropOffInRange();
    ASSERT_NE(Nearer, nullptr);
    AWasteDropOffPointBase* Farther = Nearer == DropOff ? Other : DropOff;
    TArray<FString> Prompts;
    Disposal->OnPromptVisibilityChanged.AddLambda([&](bool bVisible, const FText& Text) { Prompts.Add(Text.ToString()); });
    Nearer->SetContainerAway(true);
    EXPECT_EQ(Disposal->FindDropOffInRange(), Farther);
    Play.Step(1);
    EXPECT_EQ(Disposal->GetPromptedDropOff(), Farther);
    EXPECT_FALSE(Prompts.IsEmpty());
}

TEST_F(WasteDisposalTest, TumblingBitsAreCarriedBetweenTicksAndCappedPerTick)
{
    GetMutableDefault<UWasteUnloadSettings>()->bShowWasteItems = false;
    ParkAtTheContainer();
    Hold->AddCargoWeight(EWasteType::MixedWaste, 20000.f);
    Disposal->SetInteractHeld(true);
    Play.Step(1);
    ASSERT_EQ(Disposal->GetUnloadState(), EWasteUnloadState::Unloading);
    const int32 Before = Disposal->GetTumbleBitsSpawned();
    int32 EmptyTicks = 0;
    // One second of bits in 60 parts, without stepping the world. 40 a second is about 0.67 a
    // tick: dropping the fraction would give none and rounding it up would give 60, so the
    // remainder has to be carried, giving some ticks none and others one.
    for (int32 Tick = 0; Tick < 60; ++Tick)
    {
        const int32 At = Disposal->GetTumbleBitsSpawned();
        Disposal->SpawnTumbleBits(1.f / 60.f);
        const int32 Spawned = Disposal->GetTumbleBitsSpawned() - At;
        EXPECT_LE(Spawned, 1);
        if (Spawned == 0) ++EmptyTicks;
    }
    EXPECT_NEAR(Disposal->GetTumbleBitsSpawned() - Before, 40, 1);
    EXPECT_GT(EmptyTicks, 0);
    // Half a second at that rate would be 20 bits; the cap of 6 keeps a long frame from bringing
    // them all at once.
    const int32 AtLongFrame = Disposal->GetTumbleBitsSpawned();
    Disposal->SpawnTumbleBits(0.5f);
    EXPECT_EQ(Disposal->GetTumbleBitsSpawned() - AtLongFrame, 6);
    EXPECT_EQ(Disposal->GetWasteItemsSpawned(), 0);
}

// Shakes are counted on the player's camera manager: none while the player does not drive this
// van, none at a strength of 0, and one more once both are met.
TEST_F(WasteDisposalTest, OnlyALocalPlayersVehicleShakesTheCamera)
{
    APlayerController* Player = Play.PlayerController();
    ASSERT_NE(Player, nullptr);
    ASSERT_NE(Player->PlayerCameraManager, nullptr);
    const int32 Before = Player->PlayerCameraManager->GetActiveCameraShakes().Num();
    Disposal->PlayCameraShake(0.8f);
    EXPECT_EQ(Player->PlayerCameraManager->GetActiveCameraShakes().Num(), Before);

    Player->Possess(Van);
    Disposal->PlayCameraShake(0.f);
    EXPECT_EQ(Player->PlayerCameraManager->GetActiveCameraShakes().Num(), Before);
    Disposal->PlayCameraShake(0.8f);
    EXPECT_EQ(Player->PlayerCameraManager->GetActiveCameraShakes().Num(), Before + 1);
}
} // namespace

namespace
{
TEST_F(WasteDisposalTest, AtARaisedBayTheRearMustBeSquareAtTheBarrier)
{
    UStaticMesh* BayMesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Sites/SM_DropOffBay_Raised.SM_DropOffBay_Raised"));
    ASSERT_NE(BayMesh, nullptr);
    AStaticMeshActor* Bay = Play.Spawn<AStaticMeshActor>(FVector(19000.0, 0.0, 300.0));
    Bay->GetStaticMeshComponent()->SetStaticMesh(BayMesh);
    // Replaces the fixture's drop-off, which Ready asks about. The bay's mesh is placed first, so
    // the deck is already there when the drop-off is spawned; UpperBayArea shows that the two were
    // paired.
    DropOff = Play.Spawn<AWasteDropOffPointBase>(FVector(20000.0, 0.0, 0.0));
    ASSERT_NE(DropOff->UpperBayArea, nullptr);
    // The barrier is 400 cm ahead of the deck's origin; the rear counts as there from 395 cm before it.
    struct FCase
    {
        double X;
        double BackYaw;
        const TCHAR* Reason;
    };
    // The barrier stands at 19400, so the rear counts as there from 19005. 19350 is 50 cm short of
    // the barrier and fits, with 30 degrees off square allowed and 60 refused; 18400 is 605 cm too
    // early.
    const FCase Cases[] = {{19350.0, 0.0, nullptr},
                           {19350.0, 30.0, nullptr},
                           {19350.0, 60.0, TEXT("Line up the rear with the barrier to unload.")},
                           {18400.0, 0.0, TEXT("Reverse up to the barrier to unload.")}};
    FText Reason;
    for (const FCase& Case : Cases)
    {
        PlaceRearAt(FVector(Case.X, 0.0, 450.0), Case.BackYaw);
        EXPECT_EQ(Ready(Reason), Case.Reason == nullptr) << Case.X << " back at " << Case.BackYaw;
        if (Case.Reason) { EXPECT_EQ(Reason.ToString(), Case.Reason); }
    }
}

TEST_F(WasteDisposalTest, ReleasingHalfWayKeepsWhatWentInAndTheNextPressStartsAfresh)
{
    ParkAtTheContainer();
    Hold->AddCargoWeight(EWasteType::MixedWaste, 1000.f);
    Disposal->SetInteractHeld(true);
    Play.StepSeconds(0.7);
    // 1,000 kg goes at about 714 kg/s, so 0.7 s moves half. Releasing stops the transfer at once:
    // nothing is put back, nothing more goes in, and hold and container still add up to 1,000 kg.
    Disposal->SetInteractHeld(false);
    const float Left = Hold->GetCargoWeightForType(EWasteType::MixedWaste);
    EXPECT_NEAR(Left, 500.f, 30.f);
    EXPECT_NEAR(DropOff->CurrentStoredWeight, 1000.f - Left, 1e-2f);
    EXPECT_EQ(Disposal->GetUnloadState(), EWasteUnloadState::Idle);
    Play.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Hold->GetCargoWeightForType(EWasteType::MixedWaste), Left);

    LastProgress = -1.f;
    Disposal->SetInteractHeld(true);
    Play.Step(1);
    // The new transfer is measured against what is left, about 500 kg, so its progress starts near
    // 0 instead of going on from one half.
    EXPECT_FLOAT_EQ(Disposal->GetTotalToUnloadKg(), Left);
    EXPECT_LT(LastProgress, 0.1f);
}

// The prompt names the one type a drop-off takes (or none of several), asks to reverse until the van is in
// position, and goes once nothing on board is for this drop-off: the hold emptied, or only other types left.
TEST_F(WasteDisposalTest, ThePromptNamesTheSingleTypeAndAsksToReverseUntilInPosition)
{
    TArray<FString> Prompts;
    Disposal->OnPromptVisibilityChanged.AddLambda([&](bool bVisible, const FText& Text) { Prompts.Add(bVisible ? Text.ToString() : TEXT("(none)")); });
    Hold->AddCargoWeight(EWasteType::MixedWaste, 50.f);
    PlaceRearAt(FVector(-675.0, 0.0, 100.0), 0.0);
    Play.Step(2);
    ASSERT_FALSE(Prompts.IsEmpty());
    EXPECT_EQ(Prompts.Last(), FString(TEXT("F to unload Mixed Waste")));
    // The rear stays on the same spot and the van is turned round, so the facing alone changes the
    // prompt.
    PlaceRearAt(FVector(-675.0, 0.0, 100.0), 180.0);
    Play.Step(1);
    EXPECT_EQ(Prompts.Last(), FString(TEXT("Reverse up to unload Mixed Waste")));
    DropOff->AcceptedWasteTypes = {EWasteType::MixedWaste, EWasteType::Glass};
    Disposal->ResendPrompt();
    EXPECT_EQ(Prompts.Last(), FString(TEXT("Reverse up to unload")));
    PlaceRearAt(FVector(-675.0, 0.0, 100.0), 0.0);
    Play.Step(1);
    EXPECT_EQ(Prompts.Last(), FString(TEXT("F to Unload")));

    Hold->ClearCargo();
    Play.Step(1);
    EXPECT_EQ(Prompts.Last(), FString(TEXT("(none)"))) << "an empty hold has nothing to unload";
    Hold->AddCargoWeight(EWasteType::Plastic, 50.f);
    Play.Step(1);
    EXPECT_EQ(Prompts.Last(), FString(TEXT("(none)"))) << "nor one holding only what the drop-off does not take";
    Hold->AddCargoWeight(EWasteType::Glass, 50.f);
    Play.Step(1);
    EXPECT_EQ(Prompts.Last(), FString(TEXT("F to Unload")));
    EXPECT_EQ(Disposal->GetPromptedDropOff(), DropOff);
}
} // namespace
