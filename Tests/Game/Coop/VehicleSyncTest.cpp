// A truck's movement in a crew session: the host's verdicts on the states a driver sends, the wire forms,
// the smoothing buffer, and a host with two drivers over real sockets.
#include <gtest/gtest.h>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Engine/Net/NetDriver.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Support/NetTestSession.h"
#include "Support/PrintFString.h"

namespace
{
using FVerdictInput = UKPCoopVehicleSyncComponent::FVerdictInput;

FVerdictInput VehicleSyncKnown(double LastServerTime, double LastClientTime, double LastRecoveryTime = -1000.0)
{
    FVerdictInput Known;
    Known.bHasAccepted = true;
    Known.LastServerTime = LastServerTime;
    Known.LastClientTime = LastClientTime;
    Known.LastRecoveryTime = LastRecoveryTime;
    return Known;
}

TEST(VehicleSync, TheHostJudgesEveryMoveBySpeedJumpsAndRecoveries)
{
    const UKPCoopSettings& Settings = *GetDefault<UKPCoopSettings>();
    FVerdictInput First;
    First.CurrentLocation = FVector(1000.0, 0.0, 0.0);
    struct FCase
    {
        const char* What;
        FVerdictInput Known;
        double Now;
        double MoveCm;
        double ClientTime;
        bool bRecovery;
        EKPTruckStateVerdict Expected;
    };
    const FCase Cases[] = {
        // 0.05 s at 190 km/h plus the 400 cm slack: about 664 cm.
        {"663 cm in 0.05 s", VehicleSyncKnown(10.0, 5.0), 10.05, 663.0, 5.05, false, EKPTruckStateVerdict::Accept},
        {"665 cm in 0.05 s", VehicleSyncKnown(10.0, 5.0), 10.05, 665.0, 5.05, false, EKPTruckStateVerdict::RejectTooFast},
        // The client's clock cannot buy more time than the host saw pass (x 1.25 + 0.05 s).
        {"a client clock running fast", VehicleSyncKnown(10.0, 5.0), 10.05, 2000.0, 6.0, false, EKPTruckStateVerdict::RejectTooFast},
        {"a 60 m jump without recovery", VehicleSyncKnown(10.0, 5.0), 10.05, 6000.0, 5.05, false, EKPTruckStateVerdict::RejectTeleport},
        {"a 40 m recovery", VehicleSyncKnown(10.0, 5.0), 10.05, 4000.0, 5.05, true, EKPTruckStateVerdict::AcceptRecovery},
        {"a 60 m recovery", VehicleSyncKnown(10.0, 5.0), 10.05, 6000.0, 5.05, true, EKPTruckStateVerdict::RejectTeleport},
        {"a second recovery 10 s after one", VehicleSyncKnown(10.0, 5.0, 0.05), 10.05, 4000.0, 5.05, true,
         EKPTruckStateVerdict::RejectTeleport},
        {"a recovery 20 s after one", VehicleSyncKnown(10.0, 5.0, -9.95), 10.05, 4000.0, 5.05, true,
         EKPTruckStateVerdict::AcceptRecovery},
        {"no client time yet and the host clock behind", VehicleSyncKnown(10.0, -1.0), 9.0, 10.0, 3.0, false,
         EKPTruckStateVerdict::RejectTimeTravel},
        {"the first state 40 m from the host's truck", First, 1.0, 5000.0, 1.0, false, EKPTruckStateVerdict::Accept},
        {"the first state 60 m from the host's truck", First, 1.0, 7000.0, 1.0, false, EKPTruckStateVerdict::RejectTeleport},
    };
    for (const FCase& Case : Cases)
    {
        const FVector Location(Case.MoveCm, 0.0, 0.0);
        EXPECT_EQ(UKPCoopVehicleSyncComponent::JudgeState(Case.Known, Case.Now, Location, Case.ClientTime, Case.bRecovery, Settings),
                  Case.Expected)
            << Case.What;
    }
}

TEST(VehicleSync, SteeringAndWheelsTravelAsOneByteEach)
{
    EXPECT_EQ(UKPCoopVehicleSyncComponent::EncodeSteer(-1.f), -127);
    EXPECT_EQ(UKPCoopVehicleSyncComponent::EncodeSteer(1.f), 127);
    EXPECT_EQ(UKPCoopVehicleSyncComponent::EncodeSteer(-3.f), -127);
    EXPECT_EQ(UKPCoopVehicleSyncComponent::EncodeSteer(0.5f), 64);
    EXPECT_EQ(UKPCoopVehicleSyncComponent::EncodeWheel(true, 0.1f), 1);
    EXPECT_EQ(UKPCoopVehicleSyncComponent::EncodeWheel(true, 70.f), 255);
    EXPECT_EQ(UKPCoopVehicleSyncComponent::EncodeWheel(true, 2.f), 8);
    EXPECT_EQ(UKPCoopVehicleSyncComponent::EncodeWheel(false, 12.f), 0);

    // On the wire a snapshot keeps a tenth of a centimetre.
    FKPTruckSnapshot Sent;
    Sent.Location = FVector(1234.56, -7.04, 88.88);
    Sent.Velocity = FVector(-0.26, 1500.0, 0.0);
    Sent.Rotation = FRotator(0.0, 90.0, 0.0);
    Sent.ServerTime = 12.5f;
    Sent.Steer = -127;
    Sent.Wheels = {0, 4, 255};
    FNetWriter Writer;
    TNetSerializer<FKPTruckSnapshot>::Write(Writer, Sent);
    FNetReader Reader(Writer.GetData().data(), Writer.Num());
    FKPTruckSnapshot Received;
    ASSERT_TRUE(TNetSerializer<FKPTruckSnapshot>::Read(Reader, Received));
    EXPECT_TRUE(Reader.AtEnd());
    EXPECT_NEAR(Received.Location.X, 1234.6, 1e-9);
    EXPECT_NEAR(Received.Location.Y, -7.0, 1e-9);
    EXPECT_NEAR(Received.Velocity.X, -0.3, 1e-9);
    EXPECT_NEAR(Received.Rotation.Yaw, 90.0, 0.01);
    EXPECT_EQ(Received.Steer, -127);
    EXPECT_EQ(Received.Wheels, Sent.Wheels);
    EXPECT_EQ(Received.ServerTime, 12.5f);
}

FKPTruckSnapshot VehicleSyncSnapshot(float ServerTime, double X, double SpeedX = 0.0)
{
    FKPTruckSnapshot Snapshot;
    Snapshot.ServerTime = ServerTime;
    Snapshot.Location = FVector(X, 0.0, 0.0);
    Snapshot.Velocity = FVector(SpeedX, 0.0, 0.0);
    return Snapshot;
}

TEST(VehicleSync, TheBufferKeepsEightInOrderAndRestartsWhenTheHostClockDoes)
{
    UKPCoopVehicleSyncComponent* Sync = NewObject<UKPCoopVehicleSyncComponent>();
    for (int32 Index = 0; Index < 10; ++Index) Sync->PushSnapshot(VehicleSyncSnapshot(100.f + Index * 0.05f, Index * 10.0));
    ASSERT_EQ(Sync->GetBufferCount(), 8);
    EXPECT_FLOAT_EQ(Sync->GetBufferEntry(0).ServerTime, 100.1f) << "the two oldest went";
    // A little late or a repeat: dropped.
    Sync->PushSnapshot(VehicleSyncSnapshot(100.3f, -1.0));
    Sync->PushSnapshot(VehicleSyncSnapshot(100.45f, -1.0));
    EXPECT_EQ(Sync->GetBufferCount(), 8);
    EXPECT_EQ(Sync->GetBufferEntry(7).Location.X, 90.0);
    // Two seconds older than the newest: the host started again, so does the buffer.
    Sync->PushSnapshot(VehicleSyncSnapshot(98.45f, 5.0));
    ASSERT_EQ(Sync->GetBufferCount(), 1);
    EXPECT_EQ(Sync->GetBufferEntry(0).Location.X, 5.0);
}

TEST(VehicleSync, ARemoteTruckIsShownBetweenStatesAndStopsAQuarterSecondPastTheNewest)
{
    UKPCoopVehicleSyncComponent* Sync = NewObject<UKPCoopVehicleSyncComponent>();
    FKPTruckSnapshot Out;
    EXPECT_FALSE(Sync->SampleBuffer(10.0, Out));

    FKPTruckSnapshot A = VehicleSyncSnapshot(10.f, 0.0, 1000.0);
    A.Steer = -100;
    A.Wheels = {4, 4};
    FKPTruckSnapshot B = VehicleSyncSnapshot(10.1f, 100.0, 1000.0);
    B.Steer = 100;
    B.Rotation = FRotator(0.0, 90.0, 0.0);
    B.Wheels = {8, 0};
    Sync->PushSnapshot(A);
    // One state: shown standing.
    ASSERT_TRUE(Sync->SampleBuffer(12.0, Out));
    EXPECT_EQ(Out.Location.X, 0.0);
    EXPECT_EQ(Out.Velocity.X, 0.0);
    Sync->PushSnapshot(B);

    ASSERT_TRUE(Sync->SampleBuffer(9.0, Out));
    EXPECT_EQ(Out.Location.X, 0.0) << "before the oldest: the oldest";
    ASSERT_TRUE(Sync->SampleBuffer(10.025, Out));
    EXPECT_NEAR(Out.Location.X, 25.0, 1e-3);
    EXPECT_NEAR(Out.Rotation.Yaw, 22.5, 0.05);
    EXPECT_EQ(Out.Steer, -50);
    EXPECT_EQ(Out.Wheels, A.Wheels);
    ASSERT_TRUE(Sync->SampleBuffer(10.075, Out));
    EXPECT_EQ(Out.Wheels, B.Wheels);

    // Past the newest it runs on with its speed for at most 0.25 s, then holds.
    ASSERT_TRUE(Sync->SampleBuffer(10.2, Out));
    EXPECT_NEAR(Out.Location.X, 200.0, 0.1);
    EXPECT_NEAR(Out.Velocity.X, 1000.0, 1e-6);
    for (const double Late : {10.4, 11.1, 20.0})
    {
        ASSERT_TRUE(Sync->SampleBuffer(Late, Out));
        EXPECT_NEAR(Out.Location.X, 350.0, 0.1) << Late;
        EXPECT_EQ(Out.Velocity.X, 0.0) << Late;
    }
}

// ---- A host and two drivers over real sockets ------------------------------------------------------------

ASorvoVanPawn* VehicleSyncVanOf(APlayerController* Controller)
{
    return Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
}

UPrimitiveComponent* VehicleSyncRoot(ASorvoVanPawn* Van)
{
    return Cast<UPrimitiveComponent>(Van->GetRootComponent());
}

class VehicleSyncSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_TRUE(Net.StartServer());
        A = Net.AddClient(CoopTestJoinOptions(TEXT("Ann"), TEXT("ann-1")));
        B = Net.AddClient(CoopTestJoinOptions(TEXT("Ben"), TEXT("ben-1")));
        ASSERT_TRUE(Net.WaitForJoin(A) && Net.WaitForJoin(B));
        ASSERT_TRUE(Net.StepUntil([&] {
            HostVanA = VehicleSyncVanOf(Net.ServerControllerOf(A));
            HostVanB = VehicleSyncVanOf(Net.ServerControllerOf(B));
            VanA = VehicleSyncVanOf(Net.ClientController(A));
            VanAOnB = HostVanA ? Net.ClientCopy<ASorvoVanPawn>(B, HostVanA) : nullptr;
            return HostVanA && HostVanB && VanA && VanAOnB && VanA->CoopSync->IsModeKnown() && VanA->CoopSync->IsLocalMode();
        }, 900));
        // The host is following Ann's own states before a test moves her truck (a correction of her first
        // state could otherwise still be on its way and undo the move).
        ASSERT_TRUE(Net.StepUntil([&] { return HostVanA->CoopSync->GetAcceptedStates() >= 5; }, 900));
        // Let the trucks settle on the ground.
        Net.Step(120);
    }

    FNetTestSession Net{TEXT("CoopVehicleSyncLevel"), nullptr, AKPGameModeCoop::StaticClass()};
    int32 A = 0;
    int32 B = 0;
    ASorvoVanPawn* HostVanA = nullptr;
    ASorvoVanPawn* HostVanB = nullptr;
    ASorvoVanPawn* VanA = nullptr;
    ASorvoVanPawn* VanAOnB = nullptr;
};

TEST_F(VehicleSyncSessionTest, TheDriverSimulatesTheHostChecksAndEveryoneElseFollows)
{
    // The driver simulates; the host's and the other player's copies are placed, not simulated.
    EXPECT_TRUE(VehicleSyncRoot(VanA)->IsSimulatingPhysics());
    EXPECT_FALSE(VehicleSyncRoot(HostVanA)->IsSimulatingPhysics());
    EXPECT_FALSE(VehicleSyncRoot(VanAOnB)->IsSimulatingPhysics());
    EXPECT_FALSE(HostVanA->IsReplicatingMovement());
    EXPECT_FLOAT_EQ(HostVanA->NetUpdateFrequency, 20.f);
    EXPECT_FALSE(HostVanA->Suspension->IsComponentTickEnabled());
    EXPECT_TRUE(VanA->Suspension->IsComponentTickEnabled());
    // Other players' trucks pass through (soft collisions): their colliders answer queries only.
    ASSERT_NE(VanA->Suspension->ChassisCollider, nullptr);
    EXPECT_EQ(VanA->Suspension->ChassisCollider->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
    EXPECT_EQ(HostVanA->Suspension->ChassisCollider->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
    EXPECT_EQ(VanAOnB->Suspension->ChassisCollider->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
    EXPECT_EQ(VanAOnB->CollectionSphere->GetGenerateOverlapEvents(), false);

    // Ann drives forward for three seconds.
    const FVector Start = VanA->GetActorLocation();
    Net.StepUntil([&] {
        VanA->VanMovement->SetThrottleInput(1.f);
        return false;
    }, 180, 30.0);
    const FVector Driven = VanA->GetActorLocation();
    ASSERT_GT(FVector::Dist2D(Start, Driven), 300.0) << "the driver's own truck drives";
    EXPECT_GT(HostVanA->CoopSync->GetAcceptedStates(), 30);
    EXPECT_EQ(HostVanA->CoopSync->GetRejectedStates(), 0);
    EXPECT_EQ(VanA->CoopSync->GetCorrectionsReceived(), 0);
    // The host and Ben show Ann's truck a little behind her, on the same road.
    EXPECT_LT(FVector::Dist2D(HostVanA->GetActorLocation(), Driven), 400.0);
    EXPECT_LT(FVector::Dist2D(VanAOnB->GetActorLocation(), Driven), 600.0);
    EXPECT_GT(FVector::Dist2D(VanAOnB->GetActorLocation(), Start), 200.0);
    EXPECT_EQ(VanAOnB->CoopSync->GetBufferCount(), 8);
    const AKPPlayerStateCoop* AnnState = Net.ServerControllerOf(A)->GetPlayerState<AKPPlayerStateCoop>();
    ASSERT_NE(AnnState, nullptr);
    EXPECT_GT(AnnState->LastActivityTime, Net.ServerWorld()->GetTimeSeconds() - 0.5) << "a driving player counts as active";

    // A repeated state is dropped without an answer.
    const int32 Accepted = HostVanA->CoopSync->GetAcceptedStates();
    HostVanA->CoopSync->ServerSendState_Implementation(Driven + FVector(50000.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0), FVector(0.0, 0.0, 0.0),
                                                       -5.f, false, int8(0), TArray<uint8>());
    EXPECT_EQ(HostVanA->CoopSync->GetAcceptedStates(), Accepted);
    EXPECT_EQ(HostVanA->CoopSync->GetRejectedStates(), 0);

    // Ann's machine jumps her truck 60 m: the host refuses and sends her back.
    VanA->VanMovement->SetThrottleInput(0.f);
    const FVector Cheat = VanA->GetActorLocation() + FVector(6000.0, 0.0, 0.0);
    VanA->SetActorLocation(Cheat, false, nullptr, ETeleportType::TeleportPhysics);
    ASSERT_TRUE(Net.StepUntil([&] { return VanA->CoopSync->GetCorrectionsReceived() > 0; }, 600));
    Net.Step(30);
    EXPECT_GT(HostVanA->CoopSync->GetRejectedStates(), 0);
    EXPECT_GT(Net.ServerWorld()->GetAuthGameMode<AKPGameModeCoop>()->GetSuspicionCount(Net.ServerControllerOf(A)), 0);
    EXPECT_GT(FVector::Dist2D(VanA->GetActorLocation(), Cheat), 5000.0);
    EXPECT_GT(FVector::Dist2D(HostVanA->GetActorLocation(), Cheat), 5000.0) << "the host never moved the truck there";
    EXPECT_GT(FVector::Dist2D(VanAOnB->GetActorLocation(), Cheat), 5000.0);
}

TEST_F(VehicleSyncSessionTest, TheHostPlacesATruckAndARespawnRequestGoesThroughItsRules)
{
    // Ann's own recovery moves her truck 30 m: the state says so, and the host takes the jump.
    const FVector Recovered = VanA->GetActorLocation() + FVector(3000.0, 0.0, 50.0);
    VanA->Recovery->TeleportVehicle(FTransform(FRotator(0.0, 0.0, 0.0), Recovered));
    ASSERT_TRUE(Net.StepUntil([&] { return FVector::Dist2D(HostVanA->GetActorLocation(), Recovered) < 100.0; }, 600));
    EXPECT_EQ(HostVanA->CoopSync->GetRejectedStates(), 0);
    EXPECT_FALSE(VanA->CoopSync->IsTeleportMarked());

    // The host places Ann's truck: her machine moves it, everyone follows.
    const FVector Place = HostVanA->GetActorLocation() + FVector(0.0, 3000.0, 0.0);
    HostVanA->CoopSync->ServerTeleport(Place, FRotator(0.0, 45.0, 0.0));
    ASSERT_TRUE(Net.StepUntil([&] { return FVector::Dist2D(VanA->GetActorLocation(), Place) < 50.0; }, 600));
    EXPECT_NEAR(VanA->GetActorRotation().Yaw, 45.0, 1.0);
    ASSERT_TRUE(Net.StepUntil([&] { return FVector::Dist2D(VanAOnB->GetActorLocation(), Place) < 50.0; }, 600));
    EXPECT_EQ(VanA->CoopSync->GetCorrectionsReceived(), 0);

    // A recovery too long for her own machine becomes a respawn request: the host puts her back at her
    // start and charges the crew's money.
    Net.Step(30);
    UKPCoopControllerComponent* HostLink = Net.ServerControllerOf(A)->FindComponentByClass<UKPCoopControllerComponent>();
    UKPCoopControllerComponent* AnnLink = Net.ClientController(A)->FindComponentByClass<UKPCoopControllerComponent>();
    ASSERT_NE(HostLink, nullptr);
    ASSERT_NE(AnnLink, nullptr);
    AKPGameModeCoop* Mode = Net.ServerWorld()->GetAuthGameMode<AKPGameModeCoop>();
    ASSERT_NE(Mode, nullptr);
    Mode->AddPoolIncome(100000); // 1,000 credits
    Mode->SyncReplicatedState();
    const FVector TooFar = VanA->GetActorLocation() + FVector(0.0, 10000.0, 0.0);
    VanA->Recovery->TeleportVehicle(FTransform(FRotator(0.0, 0.0, 0.0), TooFar));
    EXPECT_GT(FVector::Dist2D(VanA->GetActorLocation(), TooFar), 5000.0) << "not moved by her own machine";
    const auto LastRespawn = [&] { return Mode->FindMemberOf(Net.ServerControllerOf(A))->LastRespawnTime; };
    ASSERT_TRUE(Net.StepUntil([&] { return LastRespawn() > 0.0; }, 600));
    EXPECT_EQ(Mode->GetSession()->PoolUnits, 75000);
    AActor* StartSpot = Net.ServerWorld()->GetAuthGameMode()->FindPlayerStart(Net.ServerControllerOf(A));
    ASSERT_NE(StartSpot, nullptr);
    // At a free slot of the depot's start (in rows of three behind it).
    const double Spacing = GetDefault<UKPCoopSettings>()->SpawnSlotSpacingCm;
    ASSERT_TRUE(Net.StepUntil([&] { return FVector::Dist2D(VanA->GetActorLocation(), StartSpot->GetActorLocation()) < 4.0 * Spacing; }, 600));
    EXPECT_GT(FVector::Dist2D(VanA->GetActorLocation(), Place), 1000.0);

    // A second request within the cooldown is answered with the wait, and nothing moves.
    Net.Step(60);
    const FVector Before = HostVanA->GetActorLocation();
    const double FirstRespawn = LastRespawn();
    const UKPCoopClientSubsystem* AnnCoop = Net.ClientInstance(A)->GetSubsystem<UKPCoopClientSubsystem>();
    const int32 Lines = AnnCoop->GetChatHistory().Num();
    KPCoop::RequestRespawn(Net.ClientWorld(A));
    ASSERT_TRUE(Net.StepUntil([&] { return AnnCoop->GetChatHistory().Num() > Lines; }, 600));
    EXPECT_EQ(AnnCoop->GetChatHistory().Last().Text, FString(TEXT("Respawn ready in 29 s.")));
    EXPECT_EQ(LastRespawn(), FirstRespawn);
    EXPECT_LT(FVector::Dist(HostVanA->GetActorLocation(), Before), 50.0);
}
} // namespace

namespace
{
// What a driver did not do is not held against it: states its game sent before the host's placement
// arrived, and a slow game's states that arrive bunched together, are judged by where the host put the
// truck and by the distance covered over time; a real jump is still refused.
TEST_F(VehicleSyncSessionTest, StatesFromBeforeAPlacementAndBunchedStatesOfASlowGameAreNotHeldAgainstTheDriver)
{
    AKPGameModeCoop* Mode = Net.ServerWorld()->GetAuthGameMode<AKPGameModeCoop>();
    ASSERT_NE(Mode, nullptr);
    APlayerController* Ann = Net.ServerControllerOf(A);
    UKPCoopVehicleSyncComponent* Sync = HostVanA->CoopSync;
    // Her own game is quiet meanwhile: the states below are the only ones the host gets.
    Net.SetClientPaused(A, true);
    const int32 Suspicion = Mode->GetSuspicionCount(Ann);
    const FVector Old = HostVanA->GetActorLocation();
    const FVector Place = Old + FVector(0.0, 3000.0, 0.0);
    Sync->ServerTeleport(Place, FRotator(0.0, 0.0, 0.0));
    const int32 Accepted = Sync->GetAcceptedStates();
    const int32 Rejected = Sync->GetRejectedStates();
    const auto Send = [&](const FVector& Where, float ClientTime) {
        Sync->ServerSendState_Implementation(Where, FRotator(0.0, 0.0, 0.0), FVector(0.0, 0.0, 0.0), ClientTime, false, int8(0),
                                             TArray<uint8>());
    };

    Send(Old, 1000.f);
    EXPECT_EQ(Sync->GetAcceptedStates(), Accepted);
    EXPECT_EQ(Sync->GetRejectedStates(), Rejected) << "a state from before the placement is dropped without a word";
    Send(Place + FVector(0.0, 0.0, -40.0), 1000.1f);
    EXPECT_EQ(Sync->GetAcceptedStates(), Accepted + 1) << "her first state from the new place";

    // Seven frames a second at 180 km/h: 7 m a state, two states in one moment of the host's.
    Send(Place + FVector(700.0, 0.0, -40.0), 1000.24f);
    EXPECT_EQ(Sync->GetAcceptedStates(), Accepted + 2);
    EXPECT_EQ(Sync->GetRejectedStates(), Rejected);
    EXPECT_EQ(Mode->GetSuspicionCount(Ann), Suspicion);

    // 40 m more in the next seventh of a second is a jump, over any time.
    Send(Place + FVector(4700.0, 0.0, -40.0), 1000.38f);
    EXPECT_EQ(Sync->GetRejectedStates(), Rejected + 1);
    EXPECT_EQ(Mode->GetSuspicionCount(Ann), Suspicion + 1);
    Net.SetClientPaused(A, false);
}
} // namespace

namespace
{
// A crew member's upgrade travels to the host, is checked there against the crew pool and the member's
// own tiers, and only a bought tier comes back to the member's truck.
TEST_F(VehicleSyncSessionTest, AnUpgradeRequestIsCheckedOnTheHostAndOnlyABoughtTierReachesTheDriver)
{
    UGameInstance* Host = Net.ServerWorld()->GetGameInstance();
    AKPGameModeCoop* Mode = Net.ServerWorld()->GetAuthGameMode<AKPGameModeCoop>();
    UPlayerProgressionSubsystem* Progression = Host->GetSubsystem<UPlayerProgressionSubsystem>();
    ASSERT_TRUE(Mode && Progression);
    Mode->AddPoolIncome(1000000000); // 10 million credits in the crew pool
    Mode->SyncReplicatedState();
    Progression->AddEXP(Progression->GetEXPRequiredForLevel(20));
    Progression->AddReputation(100.f);
    UTruckUpgradeComponent* HostUpgrades = HostVanA->GetUpgradeComponent();
    UTruckUpgradeComponent* AnnUpgrades = VanA->GetUpgradeComponent();
    EUpgradeCategory Category = EUpgradeCategory::Engine;
    FString Reason;
    bool bFound = false;
    for (int32 Index = 0; Index < StaticEnum<EUpgradeCategory>()->NumEnums() && !bFound; ++Index)
    {
        Category = EUpgradeCategory(StaticEnum<EUpgradeCategory>()->GetValueByIndex(Index));
        bFound = HostUpgrades->CanPurchaseNextUpgrade(Category, Reason);
    }
    ASSERT_TRUE(bFound) << *Reason;
    const int32 Before = AnnUpgrades->GetCurrentTierIndex(Category);
    ASSERT_EQ(HostUpgrades->GetCurrentTierIndex(Category), Before);
    UKPCoopControllerComponent* AnnLink = Net.ClientController(A)->FindComponentByClass<UKPCoopControllerComponent>();
    const UKPCoopClientSubsystem* AnnCoop = Net.ClientInstance(A)->GetSubsystem<UKPCoopClientSubsystem>();
    ASSERT_TRUE(Net.StepUntil([&] { return AnnCoop->GetCrewGameState() && AnnCoop->GetCrewGameState()->PoolUnits > 0; }, 600));

    // The pool is empty as the host sees it (whatever Ann's machine believes): refused on the host,
    // nothing installed anywhere, the reason shown.
    const int64 Pool = Mode->TakeFromPool(Mode->GetSession()->PoolUnits);
    Mode->SyncReplicatedState();
    EXPECT_FALSE(AnnUpgrades->PurchaseNextUpgrade(Category, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Buying from the crew pool...")));
    ASSERT_TRUE(Net.StepUntil([&] { return AnnLink->FailedPurchases == 1; }, 600));
    EXPECT_TRUE(AnnCoop->GetChatHistory().Last().Text.StartsWith(TEXT("Not enough in the crew pool (needs ")))
        << *AnnCoop->GetChatHistory().Last().Text;
    EXPECT_EQ(HostUpgrades->GetCurrentTierIndex(Category), Before);
    EXPECT_EQ(AnnUpgrades->GetCurrentTierIndex(Category), Before);

    // A made-up tier two steps on is refused too.
    Mode->AddPoolIncome(Pool);
    Mode->SyncReplicatedState();
    Net.Step(70); // the sender's rate limit
    AnnLink->ServerRequestUpgrade(static_cast<uint8>(Category), Before + 2);
    ASSERT_TRUE(Net.StepUntil([&] { return AnnLink->FailedPurchases == 2; }, 600));
    EXPECT_EQ(AnnUpgrades->GetCurrentTierIndex(Category), Before);

    // Affordable: the host books it on the member and the driver's truck gets the tier.
    Net.Step(70);
    EXPECT_FALSE(AnnUpgrades->PurchaseNextUpgrade(Category, Reason));
    ASSERT_TRUE(Net.StepUntil([&] { return AnnCoop->GetAppliedPurchases() == 1; }, 600));
    EXPECT_EQ(Mode->FindMemberOf(Net.ServerControllerOf(A))->Upgrades.FindRef(static_cast<uint8>(Category)), Before + 1);
    EXPECT_EQ(AnnUpgrades->GetCurrentTierIndex(Category), Before + 1);
    EXPECT_LT(Mode->GetSession()->PoolUnits, Pool);
    EXPECT_EQ(Mode->GetSession()->Ledger.Entries.Last().What.Left(7), FString(TEXT("bought ")));
}
} // namespace

namespace
{
FActiveCardEffect VehicleSyncInstantCharge(int32 Uses)
{
    FActiveCardEffect Effect;
    Effect.CardId = FName("QuickHands");
    Effect.EffectType = ECardEffectType::InstantCollectionCharges;
    Effect.DurationMode = ECardDurationMode::Uses;
    Effect.RemainingUses = Uses;
    return Effect;
}

// A member's career action reaches the host, which spends only what its own copy holds.
TEST_F(VehicleSyncSessionTest, AForwardedChargeIsSpentOnlyFromTheHostsOwnCopy)
{
    UCardSubsystem* HostCards = Net.ServerWorld()->GetGameInstance()->GetSubsystem<UCardSubsystem>();
    UCardSubsystem* AnnCards = Net.ClientInstance(A)->GetSubsystem<UCardSubsystem>();
    ASSERT_TRUE(HostCards && AnnCards);
    HostCards->ActiveEffects = {VehicleSyncInstantCharge(2)};
    AnnCards->ActiveEffects = {VehicleSyncInstantCharge(5)};
    EXPECT_TRUE(AnnCards->ConsumeInstantCollectionCharge());
    ASSERT_TRUE(Net.StepUntil([&] { return HostCards->ActiveEffects.Num() == 1 && HostCards->ActiveEffects[0].RemainingUses == 1; }, 600));
    // The member's copy follows the host's cards, which arrive with the career blob.
    ASSERT_TRUE(Net.StepUntil([&] { return AnnCards->ActiveEffects.Num() == 1 && AnnCards->ActiveEffects[0].RemainingUses == 1; }, 600));

    // The host has none left: a charge Ann's machine still believes in is spent nowhere.
    HostCards->ActiveEffects.Reset();
    AnnCards->ActiveEffects = {VehicleSyncInstantCharge(5)};
    EXPECT_TRUE(AnnCards->ConsumeInstantCollectionCharge());
    Net.Step(30);
    EXPECT_TRUE(HostCards->ActiveEffects.IsEmpty());
    EXPECT_TRUE(HostCards->CardHistory.IsEmpty());
}
} // namespace

namespace
{
// Ann's game spends from the crew pool: a fuel purchase and a fine in the same half second reach the host as
// two charges, each of its own category, booked under her name.
TEST_F(VehicleSyncSessionTest, AFuelPurchaseAndAFineReachTheHostAsTwoCharges)
{
    AKPGameModeCoop* Mode = Net.ServerWorld()->GetAuthGameMode<AKPGameModeCoop>();
    ASSERT_NE(Mode, nullptr);
    Mode->AddPoolIncome(100000);
    Mode->SyncReplicatedState();
    UKPCoopClientSubsystem* AnnCoop = Net.ClientInstance(A)->GetSubsystem<UKPCoopClientSubsystem>();
    ASSERT_TRUE(Net.StepUntil([&] { return AnnCoop->GetCrewGameState() && AnnCoop->GetCrewGameState()->PoolUnits == 100000; }, 600));
    USorvoEconomySubsystem* Economy = Net.ClientInstance(A)->GetSubsystem<USorvoEconomySubsystem>();
    const int32 Sent = AnnCoop->GetRunningCostsSent();
    Economy->AddCreditsWithCategory(-40.f, ECompanyTransactionCategory::Fuel, TEXT("Fuel: 20 L"));
    Economy->AddCreditsWithCategory(-75.f, ECompanyTransactionCategory::Fine, TEXT("Property damage"));
    ASSERT_TRUE(Net.StepUntil([&] { return Mode->GetSession()->PoolUnits == 100000 - 11500; }, 600));
    EXPECT_EQ(AnnCoop->GetRunningCostsSent(), Sent + 2);
    const TArray<FKPLedgerEntry>& Lines = Mode->GetSession()->Ledger.Entries;
    ASSERT_GE(Lines.Num(), 2);
    TSet<FString> Texts;
    for (int32 Index = Lines.Num() - 2; Index < Lines.Num(); ++Index)
    {
        EXPECT_EQ(Lines[Index].PlayerName, FString(TEXT("Ann")));
        Texts.Add(Lines[Index].What);
    }
    EXPECT_TRUE(Texts.Contains(TEXT("Fuel: 20 L")) && Texts.Contains(TEXT("Property damage")));
    EXPECT_EQ(Mode->FindMemberOf(Net.ServerControllerOf(A))->Contribution.SpentUnits, 11500);
}

// A member's truck its game left standing in the air (the game went quiet with the host's last word on it
// 3 m up, wheels and all off the ground) is put down on the ground after a few seconds; one standing on its
// wheels is left where it is.
TEST_F(VehicleSyncSessionTest, ATruckLeftStandingInTheAirIsPutDownOnTheGround)
{
    AKPGameModeCoop* Mode = Net.ServerWorld()->GetAuthGameMode<AKPGameModeCoop>();
    ASSERT_NE(Mode, nullptr);
    const FVector Rest = HostVanA->CoopSync->GetLastAccepted().Location;
    Net.Step(6 * 60);
    EXPECT_EQ(Mode->GetSettledTrucks(), 0) << "on its wheels";

    Net.SetClientPaused(A, true);
    HostVanA->CoopSync->ServerTeleport(Rest + FVector(0.0, 0.0, 300.0), HostVanA->GetActorRotation());
    ASSERT_TRUE(Net.StepUntil([&] { return Mode->GetSettledTrucks() > 0; }, 8 * 60, 30.0));
    EXPECT_NEAR(HostVanA->CoopSync->GetLastAccepted().Location.Z, Rest.Z, 40.0);
    EXPECT_LT(FVector::Dist2D(HostVanA->CoopSync->GetLastAccepted().Location, Rest), 50.0);
    EXPECT_EQ(Mode->GetSettledTrucks(), 1) << "once";
    Net.SetClientPaused(A, false);
    ASSERT_TRUE(Net.StepUntil([&] { return FMath::Abs(VanA->GetActorLocation().Z - Rest.Z) < 40.0; }, 300));
}
} // namespace
