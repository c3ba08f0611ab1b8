// Fast travel: the destinations and their names, groups and gates, fee and time, the checks of a trip, and the
// trip itself after the screens have closed.
#include <gtest/gtest.h>

#include "Engine/Core/Logging.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Regions/FastTravelSubsystem.h"
#include "Kelpmoor/Sites/WasteCenterGate.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/Screens/FastTravelWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/Regions/FastTravelTestWorld.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// googletest builds a new fixture for each test, so no destination, cargo or money carries over.
// Van, Travel and Funds are plain pointers into the level and game instance that Play opened, and
// SetUp fetches them anew.
class FastTravelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Van = OpenFastTravelTestWorld(Play);
        Travel = UFastTravelSubsystem::Get(Play.World());
        Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Play.Step(1);
    }

    // The name is set after the spawn, so a destination's name has to come from what the point
    // holds when the destinations are gathered.
    AWasteDropOffPointBase* DropOff(const TCHAR* Name, const FVector& At)
    {
        AWasteDropOffPointBase* Point = Play.Spawn<AWasteDropOffPointBase>(At);
        Point->DropOffName = Name;
        return Point;
    }

    // Gathers afresh on each call, so a test can change the world and ask again. Sorting makes the
    // result independent of the order of gathering; expected lists have to be written in sorted
    // order.
    TArray<FString> Names()
    {
        TArray<FString> Out;
        for (const FFastTravelDestination& D : Travel->GatherDestinations()) Out.Add(D.PlaceName.ToString());
        Out.Sort();
        return Out;
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UFastTravelSubsystem* Travel = nullptr;
    USorvoEconomySubsystem* Funds = nullptr;
};

TEST_F(FastTravelTest, TruckYardsAreNumberedOnlyWhenThereAreSeveral)
{
    ASSERT_NE(Travel, nullptr);
    Play.Spawn<ATruckYardBase>(FVector(30000.0, 0.0, 0.0));
    EXPECT_EQ(Names(), (TArray<FString>{TEXT("Truck Yard")}));
    // The second yard stands 600 m from the first and changes the first one's name too, as both
    // are named anew in the next gathering.
    Play.Spawn<ATruckYardBase>(FVector(-30000.0, 0.0, 0.0));
    EXPECT_EQ(Names(), (TArray<FString>{TEXT("Truck Yard 1"), TEXT("Truck Yard 2")}));
}

TEST_F(FastTravelTest, DropOffGroupsAreMeasuredToTheirSeed)
{
    // Three in a row 150 m apart: seeded by the middle one they are one group, from an end two.
    struct FCase
    {
        TArray<double> Order;
        TArray<FString> Expected;
    };
    // The order of spawning picks the seed. With Mid first, End and Far both lie 150 m from it and
    // join: two more. With End first, Mid joins at 150 m, but Far is 300 m from End and stands
    // alone, though Mid is only 150 m from it.
    const TArray<FCase> Cases = {
        {{0.0, -15000.0, 15000.0}, {TEXT("Mid (+2 more drop-offs)")}},
        {{-15000.0, 0.0, 15000.0}, {TEXT("End (+1 more drop-offs)"), TEXT("Far")}},
    };
    for (const FCase& Case : Cases)
    {
        TArray<AWasteDropOffPointBase*> Made;
        for (double X : Case.Order)
            Made.Add(DropOff(X == 0.0 ? TEXT("Mid") : X < 0.0 ? TEXT("End") : TEXT("Far"), FVector(X, 60000.0, 0.0)));
        EXPECT_EQ(Names(), Case.Expected);
        // Both cases use one world, so the first case's three points have to be gone before the
        // second places its own.
        for (AWasteDropOffPointBase* Point : Made) Point->Destroy();
        Play.Step(1);
    }
}

TEST_F(FastTravelTest, AGroupNearAWasteCentreGateIsThatWasteCentre)
{
    DropOff(TEXT("Bay"), FVector(0.0, 60000.0, 0.0));
    // At 299 m from the bay the gate is just near enough to give the group its name and place.
    AWasteCenterGate* Gate = Play.Spawn<AWasteCenterGate>(FVector(29900.0, 60000.0, 0.0));
    TArray<FFastTravelDestination> List = Travel->GatherDestinations();
    ASSERT_EQ(List.Num(), 1);
    EXPECT_EQ(List[0].PlaceName.ToString(), TEXT("Waste Centre"));
    EXPECT_EQ(List[0].Place.Get(), Gate);
    // Without roads or stations it lands just outside the gate, away from the drop-offs.
    EXPECT_NEAR(List[0].Location.X, 29900.0 + 1500.0, 1.0);
    EXPECT_EQ(List[0].ArrivalNote.ToString(), TEXT("arrive nearby"));
    // One metre further on, at 300 m, the gate no longer counts and the group goes back to its own
    // name.
    Gate->SetActorLocation(FVector(30000.0, 60000.0, 0.0));
    EXPECT_EQ(Names(), (TArray<FString>{TEXT("Bay")}));
}

TEST_F(FastTravelTest, FeeTimeAndTheDistanceAndSpeedLimits)
{
    // The van stands at X 0 and the landing is expected 15 m beyond the tip, so a tip 15 m short
    // of 5 km makes a trip of 5 km, which costs 175 and takes ten minutes.
    DropOff(TEXT("Far Tip"), FVector(500000.0 - 1500.0, 0.0, 0.0));
    TArray<FFastTravelDestination> List = Travel->GatherDestinations();
    ASSERT_EQ(List.Num(), 1);
    FFastTravelDestination Trip = List[0];
    EXPECT_NEAR(Trip.DistanceCm, 500000.f, 60.f);
    EXPECT_EQ(Trip.TravelFee, 175.f);
    EXPECT_NEAR(Trip.TravelHours * 60.f, 10.f, 0.001f);

    struct FCase
    {
        float DistanceCm;
        float SpeedKmh;
        const TCHAR* Reason;
    };
    // Pairs on both sides of each limit: 150 m is far enough and 1 cm less is not; 8 km/h is slow
    // enough and 8.1 is not. An empty reason stands for a trip that is allowed.
    for (const FCase& Case : {FCase{15000.f, 0.f, TEXT("")}, FCase{14999.f, 0.f, TEXT("You're already here.")},
                              FCase{20000.f, 8.f, TEXT("")}, FCase{20000.f, 8.1f, TEXT("Stop the vehicle first.")}})
    {
        Trip.DistanceCm = Case.DistanceCm;
        // Velocity is in cm/s: 8 km/h / 0.036 = 222.2 cm/s. No step follows, so the van stays in
        // its place.
        Van->GetVanMovementComponent()->Velocity = FVector(Case.SpeedKmh / 0.036, 0.0, 0.0);
        FText Reason;
        EXPECT_EQ(Travel->CanTravelTo(Trip, Reason), *Case.Reason == 0) << Case.DistanceCm << " " << Case.SpeedKmh;
        EXPECT_EQ(Reason.ToString(), Case.Reason);
    }
    // The last case left the van at 8.1 km/h, which would be enough to refuse the trip. From here
    // on one obstacle at a time is set up.
    Van->GetVanMovementComponent()->Velocity = FVector(0.0);
    FText Reason;
    Van->SetTrailerAttached(true);
    EXPECT_FALSE(Travel->CanTravelTo(Trip, Reason));
    EXPECT_EQ(Reason.ToString(), TEXT("Unhitch the trailer first - it can't come along."));
    Van->SetTrailerAttached(false);
    // Only the distance of this copy was overwritten, so the trip still costs 175, more than these
    // 100.
    Funds->FundsGBP = 100.f;
    EXPECT_FALSE(Travel->CanTravelTo(Trip, Reason));
    EXPECT_TRUE(Reason.ToString().StartsWith(TEXT("Not enough money ("))) << *Reason.ToString();
}

TEST_F(FastTravelTest, ALoadedTripWaitsForTheScreenAndDiscardsTheCargoUnpaid)
{
    DropOff(TEXT("Tip"), FVector(40000.0, 0.0, 0.0));
    FWasteCargoLoad Load;
    Load.WeightKg = 120.f;
    Van->GetCollectionComponent()->RestoreCargoLoads({Load});
    ASSERT_NEAR(GetCargoKg(Travel), 120.f, 0.01f);
    const FFastTravelDestination Trip = Travel->GatherDestinations()[0];

    FText Reason;
    // The second argument says whether the load may be thrown away; with false a loaded van is
    // refused.
    EXPECT_FALSE(Travel->RequestTravel(Trip, false, Reason));
    EXPECT_EQ(Reason.ToString(), TEXT("Your vehicle has garbage on board."));

    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UI->EnsureRootWidget(Play.PlayerController());
    // The screen has to be open before the request, because an accepted trip waits while it is up.
    // The five steps that follow show that time alone doesn't start it.
    ASSERT_NE(UI->PushScreen(UFastTravelWidget::StaticClass()), nullptr);
    ASSERT_TRUE(Travel->RequestTravel(Trip, true, Reason));
    Play.Step(5);
    EXPECT_TRUE(Travel->IsTravelPending());
    EXPECT_LT(Van->GetActorLocation().X, 1000.0);

    TArray<FString> Bookings;
    Funds->OnMoneyTransaction.AddLambda([&](float Amount, ECompanyTransactionCategory Category, const FString& Label) {
        Bookings.Add(FString::Printf(TEXT("%.0f %s"), Amount, *Label));
        EXPECT_EQ(Category, ECompanyTransactionCategory::FastTravel);
    });
    // The listener and the capture both have to be in place before the screen closes, as the trip
    // runs within the next two steps.
    FLogCapture Log;
    UI->PopScreen();
    Play.Step(2);
    EXPECT_TRUE(Log.Contains(TEXT(" - 120 kg of garbage discarded"))) << "the completion message names the load";
    EXPECT_FALSE(Travel->IsTravelPending());
    EXPECT_NEAR(Van->GetActorLocation().X, 40000.0 + 1500.0, 3000.0);
    EXPECT_NEAR(GetCargoKg(Travel), 0.f, 0.001f);
    // The whole list is compared, so the fee must be the one booking: a payment for the 120 kg
    // would show as a second entry.
    EXPECT_EQ(Bookings, (TArray<FString>{FString::Printf(TEXT("-%.0f Fast travel to Tip"), Trip.TravelFee)}));
}

// The tips stand 800 m apart on either side of the van, too far to form one group, so two
// destinations are counted.
TEST_F(FastTravelTest, AuditCountsTheLandings)
{
    DropOff(TEXT("Tip"), FVector(40000.0, 0.0, 0.0));
    DropOff(TEXT("Far Tip"), FVector(-40000.0, 0.0, 0.0));
    FLogCapture Log;
    UFastTravelSubsystem::ConsoleAudit(Play.World());
    EXPECT_TRUE(Log.Contains(TEXT("FastTravel.Audit: 2 of 2 destinations have a clear landing (green boxes, 30 s).")));
}
} // namespace
