// The container haulage card: which job it follows, where it says to drive, what the delivery pays and
// when it shows the container's picture.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/SizeBox.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/HaulageHUDWidget.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace
{
// Sets up a level with a possessed van, a source bay and a destination, writes jobs straight into
// the haulage subsystem's list, and reads the card's texts back. Nothing reaches the card until
// Refresh is called, so each scenario changes the jobs first, refreshes, and only then checks.
// Expected texts are partly built with the same formatting helpers and payout calculation the game
// offers, which ties the card to those and not to fixed amounts.
class HaulageCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Play.OpenBuiltLevel([](UWorld&) {});
        // The van, bay and destination lie on one line at equal height, so distances are plain
        // differences in X: 50000 cm is 500 m to the bay, and 150000 cm is 1.5 km the other way to
        // the destination.
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
        Play.PlayerController()->Possess(Van);
        Bay = Play.Spawn<AWasteDropOffPointBase>(FVector(50000, 0, 100));
        Destination = Play.Spawn<AHaulageDestination>(FVector(-150000, 0, 100));
        Destination->DestinationName = FText::FromString(TEXT("Moor Depot"));
        Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
        ASSERT_TRUE(Van && Bay && Destination && Haulage);
        Card = CreateWidget<UHaulageHUDWidget>(Play.PlayerController());
        ASSERT_NE(Card, nullptr);
    }

    // Only builds the job; it counts for the card once a test puts it into Haulage->Jobs. State
    // and id vary between tests, while the container's name stays the same for all.
    FContainerHaulJob Job(int32 Id, EHaulJobState State) const
    {
        FContainerHaulJob J;
        J.JobId = Id;
        J.SourceBay = Bay;
        J.ContainerName = TEXT("Quay Skip");
        J.State = State;
        J.Destination = Destination;
        J.DominantType = EWasteType::Glass;
        J.TotalWeightKg = 8000.f;
        return J;
    }

    FString Title() const { return Card->TitleText->GetText().ToString(); }
    FString Route() const { return Card->RouteText->GetText().ToString(); }
    FString Payout() const { return Card->PayoutText->GetText().ToString(); }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    AWasteDropOffPointBase* Bay = nullptr;
    AHaulageDestination* Destination = nullptr;
    UContainerHaulageSubsystem* Haulage = nullptr;
    // These are plain pointers that own nothing, and destroying an actor does not clear them. A
    // test that destroys one must not use it afterwards.
    UHaulageHUDWidget* Card = nullptr;
};

TEST_F(HaulageCardTest, AWaitingJobIsNeverShownAndAnAssignedOneSaysWhereToHitch)
{
    Haulage->Jobs = {Job(1, EHaulJobState::AwaitingDestination)};
    Card->Refresh();
    EXPECT_FALSE(Card->Panel->IsVisible());

    // The waiting job stays first in the list, so the card has to pass over it to find this one.
    // Both have the same container name, and only the status in the title tells them apart.
    Haulage->Jobs.Add(Job(2, EHaulJobState::Assigned));
    Card->Refresh();
    ASSERT_TRUE(Card->Panel->IsVisible());
    EXPECT_EQ(Title(), FString(TEXT("CONTAINER HAUL: Quay Skip  [READY TO HITCH]")));
    EXPECT_EQ(Card->TitleText->ColorAndOpacity.GetSpecifiedColor(), SorvoUI::StatusColor(EHaulJobState::Assigned));
    // The distance runs from the van to the bay, not to the destination, because an assigned
    // container still has to be picked up; the destination is only named at the end.
    EXPECT_EQ(Route(), TEXT("Hitch Quay Skip - ") + SorvoUI::FormatDistance(float(FVector::Dist(Bay->GetActorLocation(), Van->GetActorLocation()))) +
                           TEXT(" ") + SorvoUI::DescribeDirection(Van, Bay->GetActorLocation()) + TEXT("   (then to Moor Depot)"));
    EXPECT_TRUE(Payout().StartsWith(TEXT("Payout "))) << *Payout();
    EXPECT_TRUE(Card->IconBox->IsVisible()) << "the large container picture of the job's waste";

    // A supply job is not one to hitch from the card.
    Haulage->Jobs = {Job(3, EHaulJobState::Assigned)};
    // Apart from its id number this job matches the one just shown, so the resource id alone must
    // be what keeps the card hidden.
    Haulage->Jobs[0].SupplyResourceId = FName(TEXT("Steel"));
    Card->Refresh();
    EXPECT_FALSE(Card->Panel->IsVisible());
}

TEST_F(HaulageCardTest, AHauledContainerPointsToItsDestinationAndABorrowedTruckShowsItsRental)
{
    FContainerHaulJob Hauled = Job(4, EHaulJobState::InTransit);
    // The truck hauling the job is the van the player is driving.
    Hauled.HaulingTruck = Van;
    Hauled.bBorrowedTruck = true;
    Hauled.RentalFee = 50.f;
    Haulage->Jobs = {Hauled};
    Card->Refresh();
    ASSERT_TRUE(Card->Panel->IsVisible());
    EXPECT_EQ(Title(), FString(TEXT("CONTAINER HAUL: Quay Skip  [IN TRANSIT]")));
    // The trailing space ends the check before the direction, which is left open; the 1.5 km is
    // the van's distance to the destination.
    EXPECT_TRUE(Route().StartsWith(TEXT("Deliver to Moor Depot - 1.5 km "))) << *Route();
    FHaulTruckInfo Truck;
    Truck.bBorrowed = true;
    FHaulPayoutBreakdown Breakdown;
    // The calculation is told that the truck is borrowed, as the job says, so that the expected
    // net amount has the rental in it.
    Haulage->ComputeHaulPayout(Hauled, Destination, Truck, Breakdown);
    FString Expected = TEXT("Payout ") + SorvoUI::FormatMoneyWhole(Breakdown.NetPayout);
    if (Breakdown.RentalFee > 0.f) Expected += TEXT(" (after ") + SorvoUI::FormatMoneyWhole(Breakdown.RentalFee) + TEXT(" truck rental)");
    EXPECT_EQ(Payout(), Expected);
    // Without this check the comparison above would also pass if the fee came out as zero and both
    // texts left the rental out.
    EXPECT_TRUE(Payout().Contains(TEXT(" truck rental)"))) << *Payout();

    // The destination gone: no payout line, the name "?", the card still up.
    Destination->Destroy();
    // Runs the level one step after the destruction, so the card meets a job whose destination has
    // already gone.
    Play.Step(1);
    Card->Refresh();
    EXPECT_TRUE(Card->Panel->IsVisible());
    EXPECT_TRUE(Payout().IsEmpty());
    EXPECT_TRUE(Route().IsEmpty());
}
} // namespace
