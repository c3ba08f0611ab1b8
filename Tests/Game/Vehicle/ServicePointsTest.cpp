// The van's service points in the town, edge by edge: resting in the lay-by (fee, tiredness, speed, the
// layby itself), the truck yard with a menu open and with two yards in reach, the showroom's target and
// two-press purchase, and the pump's fill, reach, EV lane and card counting; and the answers of a press of F
// that does nothing (a golden bin out of reach, a full tank, nothing about), the transfer station's word on
// a taken contract, and the yard's hub and workshop each from their own ground.
#include <gtest/gtest.h>

#include "Engine/Audio/AudioComponent.h"
#include "Support/PrintFString.h"
#include "Kelpmoor/Sites/WasteWeighbridge.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Economy/TruckYardWorkshop.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/ShowroomDisplayVehicle.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/Screens/ShowroomWidget.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Framework/RestArea.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/Screens/CompanyRecordsWidget.h"
#include "Kelpmoor/UI/Screens/MechanicWorkshopWidget.h"
#include "Kelpmoor/UI/Screens/VehicleRepairWidget.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/RestAreaInteractionComponent.h"
#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"
#include "Engine/UI/VerticalBox.h"

namespace
{
// Runs each test in the town with the player's own van. Tests park the van at a place, press F
// through the scripted input or call the van's interaction point directly, then read the prompt,
// the message log and the books. SetUp fills the shared pointers and stops the test if one is
// missing, so the tests use them without checking.
class ServicePointsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // The saved folder is chosen before this, so the town opens on a fresh career instead of
        // one left by another test.
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        ASSERT_TRUE(UI && Economy && Controller && Controller->MessageLogHUDWidget);
    }
    // The fee lives in the settings' default object, which outlives the test and is shared by the
    // whole process. Putting it back to 0 here, even after a failed assertion, keeps the test of
    // free resting independent of the one that charges.
    void TearDown() override { GetMutableDefault<UTirednessSettings>()->RestAreaFee = 0.f; }
    template <typename T>
    T* First() const
    {
        TArray<AActor*> Found;
        UGameplayStatics::GetAllActorsOfClass(Play.World(), T::StaticClass(), Found);
        return Found.IsEmpty() ? nullptr : Cast<T>(Found[0]);
    }
    // Moves the van without sweeping and takes away its speed, so that it counts as stopped. The
    // few frames afterwards let the sensors notice what is in reach; callers that need the van to
    // settle as well ask for more.
    void Park(const FVector& Where, int32 Frames = 3)
    {
        Van->SetActorLocationAndRotation(Where, FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
        Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
        Play.Step(Frames);
    }
    // The steps after the tap let the game see the key and act on it before the test reads any
    // result.
    void PressF()
    {
        Input.Tap(EKeys::F);
        Play.Step(2);
    }
    int32 LinesStartingWith(const FString& Start) const
    {
        int32 Count = 0;
        // Lines without a live text widget are passed over, so only what could be shown in the log
        // is counted. Lines() goes by the same rule.
        for (const TSharedPtr<FMessageLogEntry>& Line : Controller->MessageLogHUDWidget->GetLines())
            if (Line && Line->Text.IsValid() && Line->Text->GetText().ToString().StartsWith(Start)) ++Count;
        return Count;
    }
    int32 TransactionCount() const
    {
        return Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions.Num();
    }
    // A hidden prompt reads as an empty string. Comparing with a text therefore also checks that
    // the prompt is up, and old wording behind a hidden prompt cannot pass.
    FString PromptOf(const UInteractionPromptComponent* Point) const { return Point->IsPromptVisible() ? Point->GetPromptText().ToString() : FString(); }
    TArray<FString> Lines() const
    {
        TArray<FString> Out;
        for (const TSharedPtr<FMessageLogEntry>& Line : Controller->MessageLogHUDWidget->GetLines())
            if (Line && Line->Text.IsValid()) Out.Add(Line->Text->GetText().ToString());
        return Out;
    }
    // F pressed; the message-log lines it added.
    TArray<FString> PressFAndRead()
    {
        // New lines go on at the end, so dropping as many from the front as there were before
        // leaves the added ones. If the log has become shorter meanwhile, the count is held to its
        // length and nothing is left.
        const int32 Before = Lines().Num();
        PressF();
        Play.Step(2);
        TArray<FString> Added = Lines();
        Added.RemoveAt(0, FMath::Min(Before, Added.Num()));
        return Added;
    }

    FPlayTest Play;
    FScriptedInput Input;
    ASorvoVanPawn* Van = nullptr;
    USorvoUISubsystem* UI = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    AKelpmoorPlayerController* Controller = nullptr;
};

TEST_F(ServicePointsTest, RestingInTheLaybyMovesTheClockOnAndBooksNothingWithoutAFee)
{
    ARestArea* Area = First<ARestArea>();
    ADayNightCycleManager* Clock = First<ADayNightCycleManager>();
    ASSERT_TRUE(Area && Clock);
    UTirednessSubsystem* Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    URestAreaInteractionComponent* Point = Van->RestAreaSphere;
    Park(Area->RestZone->GetComponentLocation());
    // Set after parking, because the driver tires while the frames run. The single step that
    // follows brings the prompt up to date with the new value.
    Tiredness->CurrentTiredness = 50.f;
    Play.Step(1);
    // 50 % of the 8 hours from full tiredness, times the rest area's 1.25.
    EXPECT_EQ(PromptOf(Point).Std(), "Press F to Rest (\xE2\x89\x88" "5 h)");
    // The clock, the books and the funds are all noted before the press, so that a free rest can
    // be shown to move the first and leave the other two alone.
    const double HoursBefore = Clock->GetTotalGameHours();
    const int32 Booked = TransactionCount();
    const float Funds = Economy->GetFunds();
    PressF();
    EXPECT_NEAR(Clock->GetTotalGameHours() - HoursBefore, 5.0, 0.05);
    // (the driver tires again from the next frame at the wheel)
    EXPECT_NEAR(Tiredness->CurrentTiredness, 0.f, 0.01f);
    EXPECT_EQ(TransactionCount(), Booked);
    EXPECT_EQ(Economy->GetFunds(), Funds);
    EXPECT_EQ(LinesStartingWith(TEXT("Paid ")), 0);
    EXPECT_EQ(PromptOf(Point).Std(), "Not tired enough to rest");

    // Still rolling at 3 mph or more: told to stop; below it, offered the rest.
    Tiredness->CurrentTiredness = 50.f;
    // The limit is 3 mph, and the cases lie 0.3 to either side so that one frame of rolling
    // resistance does not carry them across it.
    struct FCase
    {
        float Mph;
        const char* Prompt;
    } const Cases[] = {{3.3f, "Stop in the layby to rest"}, {2.7f, "Press F to Rest (\xE2\x89\x88" "5 h)"}};
    for (const FCase& Case : Cases)
    {
        Park(Area->RestZone->GetComponentLocation());
        // One cm/s is 0.0223694 mph, so 3.3 mph is set as about 147.5 cm/s and 2.7 mph as about
        // 120.7. Park() has just stopped the van, so the speed has to be given after it.
        Van->GetVanMesh()->SetPhysicsLinearVelocity(Van->GetActorForwardVector() * (Case.Mph / 0.0223694f));
        Play.Step(1);
        // Refreshed by hand so that the text belongs to the speed just set and not to an earlier
        // update.
        Point->UpdatePrompt();
        EXPECT_EQ(PromptOf(Point).Std(), Case.Prompt) << Case.Mph;
        EXPECT_EQ(Point->CanRest(), Case.Mph < 3.f);
    }

    // Tracked (in the sensor's reach) but outside the layby: no prompt at all.
    const FVector Zone = Area->RestZone->GetComponentLocation();
    const FVector Extent = Area->RestZone->GetScaledBoxExtent();
    // Places the van 400 cm beyond the side of the rest zone, measured from the zone's scaled half
    // width.
    Park(Zone + Area->GetActorRightVector() * (Extent.Y + 400.0));
    // Tracking is made certain by hand. The checks below then show that being tracked is not
    // enough and that the van has to stand in the zone itself.
    if (!Point->TrackedActors.Contains(TWeakObjectPtr<AActor>(Area))) Point->TrackedActors.Add(Area);
    Point->UpdatePrompt();
    EXPECT_EQ(Point->FindRestArea(), nullptr);
    EXPECT_FALSE(Point->IsPromptVisible());
    EXPECT_FALSE(Point->TryRest());
}

TEST_F(ServicePointsTest, ARestAreaFeeIsPaidThroughTheBooksOrRefusedWhenTheMoneyIsShort)
{
    ARestArea* Area = First<ARestArea>();
    ASSERT_NE(Area, nullptr);
    UTirednessSubsystem* Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    URestAreaInteractionComponent* Point = Van->RestAreaSphere;
    GetMutableDefault<UTirednessSettings>()->RestAreaFee = 10.f;
    Park(Area->RestZone->GetComponentLocation());
    Tiredness->CurrentTiredness = 50.f;

    // One pound short of the fee. The funds are written directly, so this leaves no entry in the
    // books.
    Economy->FundsGBP = 9.f;
    Play.Step(1);
    EXPECT_EQ(PromptOf(Point), FString::Printf("Press F to Rest (\xE2\x89\x88" "5 h, %s)", *FormatMoney(10.f, 0)));
    // True means that the press was taken up, not that the driver slept: the refusal in the log is
    // its result. That is why the tiredness and the funds are checked separately below.
    EXPECT_TRUE(Point->TryRest()) << "the press is used";
    EXPECT_EQ(LinesStartingWith(FString::Printf("Can't afford the %s rest area fee.", *FormatMoney(10.f, 0))), 1);
    EXPECT_NEAR(Tiredness->CurrentTiredness, 50.f, 0.01f);
    EXPECT_EQ(Economy->GetFunds(), 9.f);

    Economy->FundsGBP = 100.f;
    EXPECT_TRUE(Point->TryRest());
    EXPECT_EQ(Tiredness->CurrentTiredness, 0.f);
    EXPECT_NEAR(Economy->GetFunds(), 90.f, 1e-3f);
    // Refers to the live list, so the last entry is the one the rest has just booked.
    const TArray<FCompanyTransaction>& Books = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions;
    ASSERT_FALSE(Books.IsEmpty());
    EXPECT_EQ(Books.Last().Category, ECompanyTransactionCategory::SiteFee);
    EXPECT_EQ(Books.Last().Description, FString::Printf("Rest area fee (%s)", *Area->GetRestAreaName().ToString()));
    EXPECT_EQ(LinesStartingWith(FString::Printf("Paid %s rest area fee.", *FormatMoney(10.f, 0))), 1);
}

TEST_F(ServicePointsTest, TheTruckYardWaitsForAnOpenMenuAndEntersTheNearerOfTwoYards)
{
    ATruckYardBase* Yard = First<ATruckYardBase>();
    ASSERT_NE(Yard, nullptr);
    UTruckYardInteractionComponent* Point = Van->TruckYardSphere;
    // A spot 2600 cm from the yard's origin along Y, where the yard's prompt shows; the assertion
    // below confirms it before the menu is tried.
    const FVector Inside = Yard->GetActorLocation() + FVector(0, -2600, 0);
    Park(Inside);
    ASSERT_TRUE(Point->IsPromptVisible());

    // A menu open: no entering, and the prompt hides at the next refresh.
    UI->PushScreen(UCompanyRecordsWidget::StaticClass());
    ASSERT_TRUE(UI->IsMenuScreenActive());
    EXPECT_FALSE(Point->CanEnterTruckYard());
    EXPECT_FALSE(Point->TryEnterTruckYard());
    // Called by hand because an open screen pauses the game, and the timed refresh stops with it.
    Point->RefreshPrompt();
    EXPECT_FALSE(Point->IsPromptVisible());
    UI->PopScreen();
    Point->RefreshPrompt();
    EXPECT_EQ(PromptOf(Point), FString(TEXT("F to enter Truck Yard")));

    // A second yard tracked nearer than the first: it is the one entered.
    ATruckYardBase* Near = Play.Spawn<ATruckYardBase>(Van->GetActorLocation() + FVector(200, 0, -100));
    ASSERT_NE(Near, nullptr);
    if (!Point->TrackedActors.Contains(TWeakObjectPtr<AActor>(Near))) Point->TrackedActors.Add(Near);
    EXPECT_EQ(Point->FindNearestYard(), Near);
    ASSERT_TRUE(Point->TryEnterTruckYard());
    auto* Hub = Cast<UTruckYardHubWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Hub, nullptr);
    // Checks that the screen belongs to the yard chosen, since a hub opened for the wrong yard
    // would look the same by its class.
    EXPECT_EQ(Hub->GetYard(), Near);
}

TEST_F(ServicePointsTest, TheWorkshopScreenIsTheGaragesAndLeadsOnToRepairs)
{
    AGarageWorkshopBase* Workshop = First<AGarageWorkshopBase>();
    ASSERT_NE(Workshop, nullptr);
    Park(Workshop->GetActorLocation());
    ASSERT_TRUE(Van->WorkshopSphere->TryEnterWorkshop());
    auto* Screen = Cast<UMechanicWorkshopWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->GetWorkshop(), Workshop);
    ASSERT_NE(Screen->TitleText, nullptr);
    EXPECT_EQ(Screen->TitleText->GetText().ToString(), Workshop->GarageName.ToUpper());
    EXPECT_EQ(Screen->GetRowCategories()[0], EUpgradeCategory::Engine);
    // Goes on top of the workshop's screen, so the active widget is now the repair screen and the
    // workshop waits beneath it.
    Screen->OpenRepairScreen();
    auto* Repairs = Cast<UVehicleRepairWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Repairs, nullptr);
    EXPECT_EQ(Repairs->GetWorkshop(), Workshop);
    // A dented van is repaired from the screen for what the workshop charges.
    FVehicleDamageState Dented;
    Dented.Minor = 0.5f;
    Dented.Moderate = 0.2f;
    Van->GetDamageComponent()->SetDamageState(Dented);
    Economy->FundsGBP = 10000.f;
    // The damage and the money were changed behind the open screen, so it has to work out its
    // prices and buttons again before the repair button can be enabled.
    Repairs->RefreshRepairScreen();
    ASSERT_TRUE(Repairs->RepairAllButton->GetIsEnabled()) << *JoinWidgetTexts(Repairs->WidgetTree->RootWidget);
    Repairs->RepairAllButton->OnClicked().Broadcast();
    EXPECT_LT(Van->GetDamageComponent()->GetDamageState().Minor, 0.0001f) << *Repairs->StatusText->GetText().ToString();
    EXPECT_LT(Economy->FundsGBP, 10000.f);
    EXPECT_EQ(Repairs->StatusText->GetText().ToString(), FString(TEXT("Repaired.")));
    EXPECT_EQ(Repairs->TotalCostText->GetText().ToString(), FString(TEXT("Total repair cost £0")));
    // Takes off the repair screen only. The workshop's screen is active again, so the prompt stays
    // hidden until the second pop.
    UI->PopScreen();
    EXPECT_FALSE(Van->WorkshopSphere->IsPromptVisible()) << "still in the workshop's screen";
    UI->PopScreen();
    EXPECT_EQ(PromptOf(Van->WorkshopSphere), FString(TEXT("F to enter Workshop")));
}

TEST_F(ServicePointsTest, TheShowroomScreenSellsItsStockForMoneyOrSaysWhyNot)
{
    AVehicleShowroom* Showroom = First<AVehicleShowroom>();
    ASSERT_NE(Showroom, nullptr);
    // The test buys this type, so the showroom has to stock it; otherwise the missing button
    // further down would look like a fault of the screen.
    ASSERT_TRUE(Showroom->StockedVehicleTypes.Contains(EVehicleType::MediumRecyclingTruck));
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    ASSERT_NE(Fleet, nullptr);
    const int32 Owned = Fleet->Vehicles.Num();
    // Set before entering, so that the cards are made with too little money for this offer.
    Economy->FundsGBP = 100.f;
    Park(Showroom->GetActorLocation());
    ASSERT_TRUE(Van->ShowroomSphere->TryEnterShowroom());
    auto* Screen = Cast<UShowroomWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Screen, nullptr);
    const int32 Offer = int32(EVehicleType::MediumRecyclingTruck);
    USorvoMenuButton* Buy = Screen->GetOfferBuyButton(Offer);
    ASSERT_NE(Buy, nullptr);
    // Short of money: the card cannot be bought, and its details say why.
    EXPECT_FALSE(Buy->GetIsEnabled());
    Screen->SelectOffer(Offer);
    EXPECT_TRUE(CollectWidgetTexts(Screen->DetailBox).ContainsByPredicate([](const FString& T) { return T.StartsWith(TEXT("Requires ")); }))
        << *FString::Join(CollectWidgetTexts(Screen->DetailBox), TEXT(" | "));

    Economy->FundsGBP = 100000.f;
    Screen->RefreshShowroom();
    // Asked for again after the refresh, so the test does not depend on the refresh keeping the
    // same button widget.
    Buy = Screen->GetOfferBuyButton(Offer);
    ASSERT_NE(Buy, nullptr);
    ASSERT_TRUE(Buy->GetIsEnabled());
    Buy->OnClicked().Broadcast();
    EXPECT_EQ(Fleet->Vehicles.Num(), Owned + 1);
    // Paid through the funds and the fleet's books (a first new vehicle may also pay its milestone).
    EXPECT_TRUE(Fleet->ExpenseHistory.ContainsByPredicate(
        [](const FCompanyExpense& E) { return E.Type == EExpenseType::VehiclePurchase && FMath::IsNearlyEqual(E.Amount, 25000.f, 0.5f); }));
    // Exactly 25000 would leave 75000. The bound is 80000, which leaves room for up to 5000 of
    // milestone money.
    EXPECT_LT(Economy->GetFunds(), 100000.f - 20000.f);
    EXPECT_TRUE(Screen->StatusText->GetText().ToString().StartsWith(TEXT("Bought Recycling Truck for "))) << *Screen->StatusText->GetText().ToString();
    EXPECT_EQ(Fleet->Vehicles.Last().VehicleType, EVehicleType::MediumRecyclingTruck);
    UI->PopScreen();
}

// A display vehicle whose purchase always fails without saying why.
class AFailingDisplayVehicle : public AShowroomDisplayVehicle
{
    KP_CLASS(AFailingDisplayVehicle, AShowroomDisplayVehicle)

public:
    // Lets the attempt through, so that the failure comes from Purchase itself and not from the
    // check before it.
    bool CanPurchase(FString& OutReason) const override { return true; }
    bool Purchase(FString& OutReason) override
    {
        // An empty reason makes the interaction point fall back on its own words, which the test
        // of the confirming press reads.
        OutReason.Empty();
        return false;
    }
};
KP_IMPLEMENT_CLASS(AFailingDisplayVehicle)

TEST_F(ServicePointsTest, TheShowroomPointPicksItsTargetByDistanceAndHoldsItsMessages)
{
    AVehicleShowroom* Showroom = First<AVehicleShowroom>();
    AShowroomDisplayVehicle* Display = First<AShowroomDisplayVehicle>();
    ASSERT_TRUE(Showroom && Display);
    UShowroomInteractionComponent* Point = Van->ShowroomSphere;
    // Distances from the sensor to the building and to the display vehicle, in metres.
    struct FCase
    {
        // At 9 m the building wins even though the display vehicle is only 3 m away. At 12 m it no
        // longer has that precedence: the display vehicle wins at 11 m, and at an equal 12 m the
        // building does.
        double Building, DisplayVehicle;
        bool bBuildingWins;
    } const Cases[] = {{9.0, 3.0, true}, {12.0, 11.0, false}, {12.0, 12.0, true}};
    // High above the town, away from other things a sensor could find. Physics is switched off
    // next, so the van does not fall while the cases are measured.
    Park(FVector(0, 0, 5000), 1);
    Van->GetVanMesh()->SetSimulatePhysics(false);
    for (const FCase& Case : Cases)
    {
        const FVector From = Point->GetComponentLocation();
        Showroom->SetActorLocation(From + FVector(Case.Building * 100.0, 0, 0));
        Display->SetActorLocation(From + FVector(0, Case.DisplayVehicle * 100.0, 0));
        // The list is set outright, so the outcome depends only on the distances and not on which
        // overlaps the sensor has reported.
        Point->TrackedActors = {Showroom, Display};
        EXPECT_EQ(Point->FindShowroomTarget(), Case.bBuildingWins ? static_cast<AActor*>(Showroom) : Display) << Case.Building << " " << Case.DisplayVehicle;
    }
}

// Follows one interaction point through its messages: asking, running out, buying, showing the
// result, and giving way to another target. The waits are chosen around the 5 seconds of the
// confirmation, 5.1 to miss it and 4.0 to be inside it.
TEST_F(ServicePointsTest, TheConfirmingPressLastsFiveSecondsAndAResultGivesWayToANewTarget)
{
    AShowroomDisplayVehicle* Display = First<AShowroomDisplayVehicle>();
    AVehicleShowroom* Showroom = First<AVehicleShowroom>();
    ASSERT_TRUE(Display && Showroom);
    Display->bRequireConfirm = true;
    Economy->FundsGBP = 1e7f;
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    // The count before any purchase. Later checks are made against it, so an unwanted extra
    // purchase at any point would show in each one that follows.
    const int32 Owned = Fleet->Vehicles.Num();
    UShowroomInteractionComponent* Point = Van->ShowroomSphere;
    Park(Display->GetActorLocation() + FVector(0, 0, 150));
    ASSERT_EQ(Point->FindShowroomTarget(), Display);
    const FString Name = Display->GetVehicleName().ToString();

    // A press after the 5 s asks again and buys nothing.
    PressF();
    EXPECT_TRUE(PromptOf(Point).StartsWith(FString::Printf("Press F again to buy the %s for ", *Name)));
    Play.StepSeconds(5.1);
    EXPECT_FALSE(Point->IsHoldingMessage());
    EXPECT_EQ(Point->GetPendingConfirm(), nullptr);
    // The earlier request has run out, so this press counts as a first one again: it opens a new 5
    // seconds and buys nothing.
    PressF();
    EXPECT_TRUE(PromptOf(Point).StartsWith(FString::Printf("Press F again to buy the %s for ", *Name)));
    EXPECT_EQ(Fleet->Vehicles.Num(), Owned);
    // Within the 5 s the second press buys; the result stays up while the van stands still.
    Play.StepSeconds(4.0);
    PressF();
    EXPECT_EQ(Fleet->Vehicles.Num(), Owned + 1);
    // The point is still holding its result after this wait. Only the move to another target below
    // takes it away early.
    Play.StepSeconds(3.5);
    EXPECT_TRUE(PromptOf(Point).StartsWith(FString::Printf("Purchased %s for ", *Name)));
    // Driving to the building: the next refresh shows the building's prompt.
    Park(Showroom->GetActorLocation(), 1);
    // Long enough for the timed refresh to notice the new target; the single frame in Park() might
    // fall between two refreshes.
    Play.StepSeconds(0.3);
    EXPECT_EQ(PromptOf(Point), FString::Printf("F to enter %s", *Showroom->ShowroomName.ToString()));

    // Without a confirmation the first press buys.
    Park(Display->GetActorLocation() + FVector(0, 0, 150));
    Play.StepSeconds(0.3);
    Display->bRequireConfirm = false;
    PressF();
    EXPECT_EQ(Fleet->Vehicles.Num(), Owned + 2);

    // A menu open: the press is refused and the prompt hides at the next refresh.
    UI->PushScreen(UCompanyRecordsWidget::StaticClass());
    EXPECT_FALSE(Point->TryEnterShowroom());
    Point->RefreshPrompt(); // the screen pauses the game; its refresh timer with it
    EXPECT_FALSE(Point->IsPromptVisible());
    UI->PopScreen();

    // A purchase failing without a reason says "purchase failed.".
    AFailingDisplayVehicle* Failing = Play.Spawn<AFailingDisplayVehicle>(Point->GetComponentLocation() + FVector(100, 0, 0));
    ASSERT_NE(Failing, nullptr);
    Failing->bRequireConfirm = false;
    // Called directly, so the choice of target plays no part. As with a rest that cannot be paid
    // for, true means only that the press was used; the unchanged fleet shows that nothing was
    // bought.
    EXPECT_TRUE(Point->TryPurchaseDisplay(Failing));
    EXPECT_EQ(PromptOf(Point), FString::Printf("Can't buy the %s: purchase failed.", *Failing->GetVehicleName().ToString()));
    EXPECT_EQ(Fleet->Vehicles.Num(), Owned + 2);
}

TEST_F(ServicePointsTest, ThePumpFillsAtItsRateWhileStoppedAndCountsARefuelOnlyWhenItSold)
{
    APetrolStationBase* Station = First<APetrolStationBase>();
    ASSERT_NE(Station, nullptr);
    UVehicleRefuelComponent* Pump = Van->GetRefuelComponent();
    UTruckFuelComponent* Tank = Van->GetFuelComponent();
    UCardSubsystem* Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    // A set price, so that the amounts below can be worked out whatever the station normally
    // charges.
    Station->FuelPricePerLitre = 1.5f;
    Park(Station->PumpArea->GetComponentLocation());
    ASSERT_EQ(Pump->FindStation(), Station);

    // A card that widens the reach by half and counts refuels.
    FActiveCardEffect Reach;
    // An id of the test's own, by which the effect can be looked for after it may have been
    // removed from the list.
    Reach.InstanceId = 9001;
    Reach.EffectType = ECardEffectType::InteractRadiusBonus;
    Reach.Magnitude = 0.5f;
    Reach.DurationMode = ECardDurationMode::Uses;
    Reach.UsesTrigger = ECardUsesTrigger::Refuel;
    // Two uses, each spent by a refuel. The first goes with the full tank and the second with the
    // fill that is broken off, after which the reach has to shrink again.
    Reach.RemainingUses = 2;
    Cards->ActiveEffects.Add(Reach);
    Play.Step(1);
    // The bonus is a share of the normal reach: 350 * (1 + 0.5) = 525 cm.
    EXPECT_FLOAT_EQ(Pump->GetUnscaledSphereRadius(), 525.f);

    // Missing 10.2 litres at 1.5: 15.3 shown as the next whole amount.
    Tank->SetCurrentFuel(Tank->GetMaxFuel() - 10.2f);
    Play.Step(1);
    EXPECT_EQ(PromptOf(Pump), FString::Printf("Press F to Refuel Full (%s)", *FormatMoney(16.f, 2)));
    // Pins the figure itself, so that the prompt is not only compared with the result of the same
    // formatting function.
    EXPECT_TRUE(PromptOf(Pump).EndsWith(TEXT("16.00)")));

    // With no money the fill buys nothing and uses no card.
    Economy->FundsGBP = 0.f;
    PressF();
    Play.Step(2);
    EXPECT_FALSE(Pump->IsRefuelling());
    // A refuel is counted only once fuel has been sold, so a press without money leaves both uses
    // in place.
    EXPECT_EQ(Cards->ActiveEffects.Last().RemainingUses, 2);

    // One press fills the tank at 5 litres a second.
    Economy->FundsGBP = 1000.f;
    PressF();
    EXPECT_TRUE(Pump->IsRefuelling());
    EXPECT_EQ(PromptOf(Pump), FString(TEXT("Refuelling to full... F to stop")));
    Play.StepSeconds(1.0);
    // One second at 5 litres a second leaves 5.2 of the 10.2 litres still to go. The tolerance
    // covers the frames PressF() has already run.
    EXPECT_NEAR(Tank->GetCurrentFuel(), Tank->GetMaxFuel() - 10.2f + 5.f, 0.2f);
    ASSERT_TRUE(Play.StepUntil([&] { return !Pump->IsRefuelling(); }, 240));
    EXPECT_NEAR(Tank->GetCurrentFuel(), Tank->GetMaxFuel(), 1e-3f);
    // The charge is for the litres delivered, 10.2 * 1.5 = 15.30, and not for the rounded-up 16 of
    // the prompt.
    EXPECT_NEAR(Economy->GetFunds(), 1000.f - 15.3f, 0.05f);
    EXPECT_EQ(Cards->ActiveEffects.Last().RemainingUses, 1) << "one refuel counted";

    // Driving off stops the fill and its sound; the held key does not restart it until let go and pressed again.
    Tank->SetCurrentFuel(Tank->GetMaxFuel() * 0.5f);
    Play.Step(1);
    // Stands for a key that goes down and stays down, which a tap cannot show.
    Pump->SetInteractHeld(true);
    Play.Step(1);
    EXPECT_TRUE(Pump->IsRefuelling());
    // Held weakly: the sound lets itself go once it has faded out.
    const TWeakObjectPtr<UAudioComponent> Sound = Pump->ActiveRefuelAudio;
    ASSERT_TRUE(Sound.IsValid());
    EXPECT_TRUE(Sound->IsPlaying());
    TArray<bool> Progress;
    // Bound after the fill has begun, so the start is not recorded and the one entry expected is
    // the stop.
    Pump->OnRefuelProgressChanged.AddLambda([&](bool bRefuelling, float) { Progress.Add(bRefuelling); });
    // No speed can be at or below a negative limit, so even the standing van counts as moving.
    // This breaks off the fill without driving the van out of reach of the pump.
    Pump->StoppedSpeedCmPerSec = -1.f; // rolling
    Play.Step(1);
    EXPECT_FALSE(Pump->IsRefuelling());
    EXPECT_EQ(Progress, (TArray<bool>{false}));
    // The pump forgets its sound as soon as the fill stops, while the sound itself plays on
    // through its fade. Hence the separate weak pointer, checked 0.2 seconds later.
    EXPECT_EQ(Pump->ActiveRefuelAudio, nullptr);
    Play.StepSeconds(0.2);
    EXPECT_FALSE(Sound.IsValid() && Sound->IsPlaying()) << "faded out";
    EXPECT_FALSE(Cards->ActiveEffects.ContainsByPredicate([](const FActiveCardEffect& Effect) { return Effect.InstanceId == 9001; }))
        << "the second refuel used the card up";
    Pump->StoppedSpeedCmPerSec = 30.f;
    Play.Step(3);
    // The van counts as stopped again and the tank is not full, so only the latch keeps the fill
    // from starting. Without it, a key held while creeping past the pump would keep switching the
    // fill on and off.
    EXPECT_FALSE(Pump->IsRefuelling()) << "latched while held";
    // Letting go clears the latch, so the next press starts a fill at once, without a step
    // between.
    Pump->SetInteractHeld(false);
    Pump->SetInteractHeld(true);
    EXPECT_TRUE(Pump->IsRefuelling());
    Pump->SetInteractHeld(false);
    Play.Step(1);
    // The reach follows the active effects on the next step, so the spent card's bonus is gone:
    // 350 again instead of 525.
    EXPECT_FLOAT_EQ(Pump->GetUnscaledSphereRadius(), 350.f) << "the card is spent";
}

TEST_F(ServicePointsTest, AnElectricVanIsSentToTheGreenLaneAndFindsNoPromptWithoutCharging)
{
    APetrolStationBase* Station = First<APetrolStationBase>();
    ASSERT_TRUE(Station && Station->EVChargeArea);
    UVehicleRefuelComponent* Pump = Van->GetRefuelComponent();
    UTruckFuelComponent* Tank = Van->GetFuelComponent();
    // Turns the player's own van into an electric one, so the same sensor and tank are tested
    // under the other rule.
    Tank->bElectricVehicle = true;
    Tank->SetCurrentFuel(Tank->GetMaxFuel() * 0.5f);
    Park(Station->PumpArea->GetComponentLocation());
    // The sensor reaches the pump, but it does not count as a station for this van. The prompt
    // points to the right lane instead of offering a fill.
    EXPECT_EQ(Pump->FindStation(), nullptr);
    EXPECT_EQ(PromptOf(Pump), FString(TEXT("EV charging: drive into the green EV lane")));
    Park(Station->EVChargeArea->GetComponentLocation());
    EXPECT_TRUE(PromptOf(Pump).StartsWith(TEXT("Press F to Charge Full ("))) << *PromptOf(Pump);

    // Only the flag changes; the charging area is still there and the van still stands in it. The
    // prompt has to go by the flag, and the pump then has no lane left to send the driver to.
    Station->bHasEVCharging = false;
    Pump->UpdatePrompt();
    EXPECT_FALSE(Pump->IsPromptVisible());
    Park(Station->PumpArea->GetComponentLocation());
    EXPECT_FALSE(Pump->IsPromptVisible());
}
} // namespace

// A press of F that does nothing says why; a load a taken contract does not count says where it would.
TEST_F(ServicePointsTest, AGoldenBinFiveMetresOffIsOutOfReach)
{
    AGoldenCommercialWheelieBin* Golden = First<AGoldenCommercialWheelieBin>();
    ASSERT_NE(Golden, nullptr);
    // A level direction from the bin towards the van's present place. Parking along it puts the
    // van 500 cm from the bin whatever their heights, with 60 cm added so that it drops onto the
    // ground.
    const FVector Away = (Van->GetActorLocation() - Golden->GetActorLocation()).GetSafeNormal2D();
    Park(Golden->GetActorLocation() + Away * 500.0 + FVector(0, 0, 60), 5);
    const TArray<FString> Said = PressFAndRead();
    EXPECT_TRUE(Said.ContainsByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("Out of reach: the golden bin is ")); }))
        << *FString::Join(Said, TEXT(" | "));
    // The message alone would not rule out that the bin was taken as well, so its state is checked
    // too.
    EXPECT_FALSE(Golden->IsCollected());
}

TEST_F(ServicePointsTest, AFullTankAtThePumpIsOfferedNothingAndBooksNothing)
{
    // A pump with no workshop or yard in reach (F would open that instead).
    TArray<AActor*> Stations;
    UGameplayStatics::GetAllActorsOfClass(Play.World(), APetrolStationBase::StaticClass(), Stations);
    APetrolStationBase* Station = nullptr;
    for (AActor* Candidate : Stations)
    {
        // The van has to be parked at each pump in turn, because what is in reach is known only
        // from its sensors. The loop ends at the first pump that fits, with the van still standing
        // there for the rest of the test.
        Park(Cast<APetrolStationBase>(Candidate)->PumpArea->GetComponentLocation(), 5);
        if (!Van->GetWorkshopComponent()->HasTrackedActor() && !Van->GetTruckYardComponent()->HasTrackedActor() &&
            !Van->GetShowroomComponent()->HasTrackedActor())
            Station = Cast<APetrolStationBase>(Candidate);
        if (Station) break;
    }
    ASSERT_NE(Station, nullptr);
    UVehicleRefuelComponent* Pump = Van->GetRefuelComponent();
    UTruckFuelComponent* Tank = Van->GetFuelComponent();
    ASSERT_EQ(Pump->FindStation(), Station);
    // A drop short of full, as a few metres' driving from a full tank leaves it.
    Tank->SetCurrentFuel(Tank->GetMaxFuel() - 0.01f);
    Play.Step(2);
    EXPECT_FALSE(Pump->IsPromptVisible()) << *Pump->GetPromptText().ToString();
    Economy->FundsGBP = 1000.f;
    const float Funds = Economy->GetFunds();
    const int32 Transactions = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions.Num();
    const TArray<FString> Said = PressFAndRead();
    // A fill that had started would have sold fuel by the end of this second, so the unchanged
    // funds and books show that none did.
    Play.StepSeconds(1.0);
    EXPECT_FALSE(Pump->IsRefuelling());
    EXPECT_EQ(Economy->GetFunds(), Funds);
    EXPECT_EQ(Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions.Num(), Transactions);
    EXPECT_TRUE(Said.Contains(TEXT("The tank is full: there is nothing to buy at the pump."))) << *FString::Join(Said, TEXT(" | "));

    // A tank missing a litre is offered a fill again, and fills to the brim.
    Tank->SetCurrentFuel(Tank->GetMaxFuel() - 1.f);
    Play.Step(2);
    EXPECT_TRUE(Pump->IsPromptVisible());
    PressF();
    ASSERT_TRUE(Play.StepUntil([&] { return !Pump->IsRefuelling(); }, 240));
    EXPECT_NEAR(Tank->GetCurrentFuel(), Tank->GetMaxFuel(), 1e-3f);
    EXPECT_LT(Economy->GetFunds(), Funds);
}

TEST_F(ServicePointsTest, APressWithNothingAboutSaysWhatFIsFor)
{
    // Open ground far from any bin, pump, site or yard: the north-east corner of the town's ground.
    TArray<AActor*> Tagged;
    UGameplayStatics::GetAllActorsWithTag(Play.World(), TEXT("Ground"), Tagged);
    ASSERT_FALSE(Tagged.IsEmpty());
    AActor* Ground = Tagged[0];
    FVector Origin, Extent;
    Ground->GetActorBounds(false, Origin, Extent);
    // Takes the corner from the ground's bounds, 1500 cm in from both edges so that the van stands
    // on it, and 60 cm above its top so that it does not start inside it.
    Park(FVector(Origin.X + Extent.X - 1500.0, Origin.Y + Extent.Y - 1500.0, Origin.Z + Extent.Z + 60.0), 5);
    const TArray<FString> Said = PressFAndRead();
    EXPECT_TRUE(Said.ContainsByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("Nothing to use here")); }))
        << *FString::Join(Said, TEXT(" | "));
}

TEST_F(ServicePointsTest, ALoadSoldAtTheTransferStationSaysWhereTheContractCounts)
{
    AWasteWeighbridge* Station = nullptr;
    // The site is found by its name, as the town may hold several weighbridges and the message
    // checked below begins with this one.
    for (TActorIterator<AWasteWeighbridge> It(Play.World()); It; ++It)
        if (It->SiteName == TEXT("Tip Road Transfer Station")) Station = *It;
    ASSERT_NE(Station, nullptr);
    // A taken contract that wants glass.
    UFactoryContractSubsystem* Contracts = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    // Contract and Objective refer to elements inside the lists. They stay good because nothing
    // more is added to either list while they are in use.
    FFactoryContract& Contract = Contracts->ActiveContracts.AddDefaulted_GetRef();
    Contract.ContractName = TEXT("Bottle Bank Run");
    Contract.State = EContractState::Active;
    // An expiry far ahead, so that the contract is still active when the load is sold.
    Contract.ExpiryWorldTimeSeconds = 1.0e9f;
    FContractObjective& Objective = Contract.Objectives.AddDefaulted_GetRef();
    Objective.CommodityId = UWasteMarketSubsystem::GetCommodityIdForWasteType(EWasteType::Glass);
    Objective.RequiredTons = 2.f;

    Van->CollectionSphere->AddCargoWeight(EWasteType::Glass, 300.f);
    // Counted before parking, because driving onto the weigh trigger is what sells the load; no
    // key is pressed in this test.
    const int32 Before = Lines().Num();
    Park(Station->WeighTrigger->GetComponentLocation() + FVector(0, 0, 60), 5);
    TArray<FString> Said = Lines();
    Said.RemoveAt(0, FMath::Min(Before, Said.Num()));
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetTotalCargoWeightKg(), 0.f) << "the station bought the load";
    // The glass is sold, but none of it is credited to the contract. The objective names the same
    // commodity, so it is the place and not the load that does not count.
    EXPECT_FLOAT_EQ(Contracts->GetActiveContracts()[0].Objectives[0].DeliveredTons, 0.f);
    EXPECT_TRUE(Said.ContainsByPredicate([](const FString& Line) {
        return Line.StartsWith(TEXT("Tip Road Transfer Station does not count towards \"Bottle Bank Run\": deliver the Glass at "));
    })) << *FString::Join(Said, TEXT(" | "));
}

TEST_F(ServicePointsTest, TheYardEntranceOpensTheHubAndTheWorkshopItsOwnApron)
{
    ATruckYardBase* Yard = First<ATruckYardBase>();
    AGarageWorkshopBase* Workshop = Yard ? Yard->Workshop : nullptr;
    ASSERT_TRUE(Yard && Workshop);
    const FTransform Frame = Yard->YardArea->GetComponentTransform();
    // Parks at a spot, presses F and gives the screen that opened, or null if none did. The screen
    // is popped before returning because an open menu blocks the next press; callers use the
    // result only to ask for its class. The 60 frames let the van settle and the sensors drop the
    // place before.
    auto ScreenAfterF = [&](const FVector& Where) -> UObject* {
        Park(Where + FVector(0, 0, 60), 60);
        PressF();
        UObject* Screen = UI->GetRootWidget()->MenuStack->GetActiveWidget();
        if (Screen) UI->PopScreen();
        Play.Step(2);
        return Screen;
    };
    // The yard's front (its entrance), and a spot across the yard from the workshop.
    const FVector Entrance = Frame.TransformPosition(FVector(Yard->YardArea->GetUnscaledBoxExtent().X - 600.0, 0.0, 0.0));
    const FVector FarSide = Frame.TransformPosition(FVector(4500.0, -4000.0, 0.0));
    EXPECT_TRUE(Cast<UTruckYardHubWidget>(ScreenAfterF(FVector(Entrance.X, Entrance.Y, 0.0)))) << "the entrance opens the hub";
    EXPECT_TRUE(Cast<UTruckYardHubWidget>(ScreenAfterF(FVector(FarSide.X, FarSide.Y, 0.0)))) << "the open yard is the hub's";
    // Pulled up at the workshop's door (in front of its building): the workshop.
    const FVector Door = Workshop->GetActorLocation() + Workshop->GetActorForwardVector() * 900.0;
    EXPECT_TRUE(Cast<UMechanicWorkshopWidget>(ScreenAfterF(FVector(Door.X, Door.Y, 0.0)))) << "the workshop opens beside it";
}
