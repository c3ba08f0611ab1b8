// Logistics dispatch: full drop-offs queue once, haulers take them in order on a timed job shortened by the
// logistics card, and the loads go into the default destination as far as it has room.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Sites/LogisticsDispatchSubsystem.h"
#include "Kelpmoor/Sites/LogisticsVehicleBase.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
class LogisticsDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Dispatch = Play.GameInstance()->GetSubsystem<ULogisticsDispatchSubsystem>();
        Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
        Cards->ActiveEffects.Reset();
        Destination = MakeDropOff(TEXT("Transfer"), 100000.f);
    }

    AWasteDropOffPointBase* MakeDropOff(const TCHAR* Name, float Capacity)
    {
        AWasteDropOffPointBase* DropOff = Play.Spawn<AWasteDropOffPointBase>(FVector(1000.0 * Spawned++, 0, 0));
        DropOff->DropOffName = Name;
        DropOff->AcceptedWasteTypes = {EWasteType::MixedWaste, EWasteType::Glass};
        DropOff->MaximumCapacity = Capacity;
        return DropOff;
    }

    // A registered drop-off filled to the brim with mixed waste (and some glass), which reports it full.
    AWasteDropOffPointBase* FullDropOff(const TCHAR* Name)
    {
        AWasteDropOffPointBase* DropOff = MakeDropOff(Name, 1000.f);
        Dispatch->RegisterDropOff(DropOff);
        DropOff->ReceiveDelivery(EWasteType::MixedWaste, 700.f, 70.f);
        DropOff->ReceiveDelivery(EWasteType::Glass, 300.f, 0.f);
        return DropOff;
    }

    ALogisticsVehicleBase* Hauler()
    {
        ALogisticsVehicleBase* Vehicle = Play.Spawn<ALogisticsVehicleBase>();
        Dispatch->RegisterVehicle(Vehicle);
        return Vehicle;
    }

    void RunCard(ECardEffectType Type, float Magnitude)
    {
        FActiveCardEffect Effect;
        Effect.EffectType = Type;
        Effect.Magnitude = Magnitude;
        Effect.DurationMode = ECardDurationMode::Uses;
        Effect.RemainingUses = 1;
        Cards->ActiveEffects.Add(Effect);
    }

    FPlayTest Play;
    ULogisticsDispatchSubsystem* Dispatch = nullptr;
    UCardSubsystem* Cards = nullptr;
    AWasteDropOffPointBase* Destination = nullptr;
    int32 Spawned = 1;
};

TEST_F(LogisticsDispatchTest, FullDropOffsQueueOnceAndTwoHaulersTakeThreeInOrder)
{
    AWasteDropOffPointBase* A = FullDropOff(TEXT("A"));
    Dispatch->HandleContainerFilled(A); // reported full twice before any hauler came
    AWasteDropOffPointBase* B = FullDropOff(TEXT("B"));
    AWasteDropOffPointBase* C = FullDropOff(TEXT("C"));
    ASSERT_EQ(Dispatch->PendingPickups.Num(), 3);

    ALogisticsVehicleBase* First = Hauler();
    ALogisticsVehicleBase* Second = Hauler();
    // Without a destination no hauler is sent: the waste would vanish unpaid.
    EXPECT_TRUE(First->IsAvailable());
    Dispatch->SetDefaultDestination(Destination);
    EXPECT_EQ(First->SourceDropOff, A);
    EXPECT_EQ(Second->SourceDropOff, B);
    ASSERT_EQ(Dispatch->PendingPickups.Num(), 1);
    EXPECT_EQ(Dispatch->PendingPickups[0].Get(), C);

    Play.StepSeconds(29.5);
    EXPECT_NEAR(A->CurrentStoredWeight, 1000.f, 0.01f);
    Play.StepSeconds(1.0);
    EXPECT_NEAR(A->CurrentStoredWeight, 0.f, 0.01f);
    EXPECT_NEAR(Destination->CurrentStoredWeight, 2000.f, 0.01f);
    // The first hauler to finish takes the third drop-off.
    EXPECT_TRUE(First->SourceDropOff == C || Second->SourceDropOff == C);
    EXPECT_EQ(Dispatch->PendingPickups.Num(), 0);
}

TEST_F(LogisticsDispatchTest, LogisticsCardShortensTheHaulWithAFloor)
{
    struct FCase
    {
        float Magnitude;
        float Seconds;
    };
    for (const FCase& Case : {FCase{1.f, 15.f}, FCase{-0.995f, 3000.f}})
    {
        Cards->ActiveEffects.Reset();
        RunCard(ECardEffectType::LogisticsSpeedBonus, Case.Magnitude);
        ALogisticsVehicleBase* Vehicle = Play.Spawn<ALogisticsVehicleBase>();
        ASSERT_TRUE(Vehicle->AssignJob(MakeDropOff(TEXT("S"), 10.f), Destination));
        EXPECT_NEAR(Vehicle->JobDurationSeconds, Case.Seconds, 0.01f) << Case.Magnitude;
        EXPECT_FALSE(Vehicle->AssignJob(MakeDropOff(TEXT("T"), 10.f), Destination)) << "busy";
    }
}

TEST_F(LogisticsDispatchTest, DestinationWithLessRoomKeepsTheRestQueued)
{
    Destination->MaximumCapacity = 600.f;
    Dispatch->SetDefaultDestination(Destination);
    ALogisticsVehicleBase* Vehicle = Hauler();
    AWasteDropOffPointBase* Source = FullDropOff(TEXT("Source"));
    ASSERT_EQ(Vehicle->SourceDropOff, Source);
    Play.StepSeconds(30.1);
    EXPECT_NEAR(Destination->CurrentStoredWeight, 600.f, 0.01f);
    // Only what the destination took left the source; the rest waits for the next hauler.
    EXPECT_NEAR(Source->CurrentStoredWeight, 400.f, 0.01f);
    float Left = 0.f;
    for (const FWasteCargoLoad& Load : Source->StoredLoads) Left += Load.WeightKg;
    EXPECT_NEAR(Left, 400.f, 0.01f);
    // Queued again and taken by the free hauler at once.
    EXPECT_EQ(Vehicle->SourceDropOff, Source);
}

TEST_F(LogisticsDispatchTest, InstantCardEmptiesEveryQueuedDropOffAndPays)
{
    Dispatch->DefaultDestination = Destination;
    AWasteDropOffPointBase* A = FullDropOff(TEXT("A"));
    AWasteDropOffPointBase* B = FullDropOff(TEXT("B"));
    ASSERT_TRUE(Cards->GrantCard(FName(TEXT("ContainerExpress"))));
    ASSERT_TRUE(Cards->PlayCard(Cards->OwnedCards.Last().InstanceId));
    EXPECT_NEAR(A->CurrentStoredWeight, 0.f, 0.01f);
    EXPECT_NEAR(B->CurrentStoredWeight, 0.f, 0.01f);
    EXPECT_NEAR(Destination->CurrentStoredWeight, 2000.f, 0.01f);
    EXPECT_EQ(Dispatch->PendingPickups.Num(), 0);

    // With too little room the rest stays in the source and stays queued.
    Destination->MaximumCapacity = 2500.f;
    AWasteDropOffPointBase* C = FullDropOff(TEXT("C"));
    Dispatch->InstantlyResolveAllPending();
    EXPECT_NEAR(C->CurrentStoredWeight, 500.f, 0.01f);
    EXPECT_TRUE(Dispatch->IsPending(C));
}
} // namespace

namespace
{
// The town as the player starts it: its two haulers wait for the waste centre's containers, bound for the
// General Waste Transfer Station.
TEST(LogisticsTown, TheTownSetsUpItsHaulersDropOffsAndDestination)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ULogisticsDispatchSubsystem* Dispatch = Play.GameInstance()->GetSubsystem<ULogisticsDispatchSubsystem>();
    ASSERT_EQ(Dispatch->Vehicles.Num(), 2);
    AWasteDropOffPointBase* Destination = Dispatch->DefaultDestination.Get();
    ASSERT_NE(Destination, nullptr);
    EXPECT_EQ(Destination->DropOffName, TEXT("General Waste Transfer Station"));

    AWasteDropOffPointBase* Bay = nullptr;
    for (TActorIterator<AWasteDropOffPointBase> It(Play.World()); It; ++It)
        if (It->DropOffName.EndsWith(TEXT(" - General Waste"))) Bay = *It;
    ASSERT_NE(Bay, nullptr);
    Bay->ReceiveDelivery(EWasteType::MixedWaste, Bay->MaximumCapacity, 0.f);
    Play.Step(1);
    const ALogisticsVehicleBase* Hauler = Dispatch->Vehicles[0].Get();
    ASSERT_NE(Hauler, nullptr);
    EXPECT_EQ(Hauler->SourceDropOff, Bay);
}
} // namespace
