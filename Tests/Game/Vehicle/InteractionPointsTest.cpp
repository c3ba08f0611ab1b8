// The van's "press F" points at the town's places: each finds its place, shows its prompt, and the
// interact key opens the place's screen; the pump asks the van to stop before it fills up.
#include <gtest/gtest.h>

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/WidgetComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/UI/HUD/RefuelPromptWidget.h"
#include "Kelpmoor/UI/HUD/WorkshopPromptWidget.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/RestArea.h"
#include "Kelpmoor/Vehicle/RestAreaInteractionComponent.h"
#include "Kelpmoor/Economy/ShowroomDisplayVehicle.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/UI/HUD/TruckYardPromptWidget.h"
#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/UI/Screens/CompanyRecordsWidget.h"
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"
#include "Kelpmoor/UI/Screens/ShowroomWidget.h"
#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"
#include "Kelpmoor/UI/Screens/MechanicWorkshopWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace
{
// The tests set the state of the van, tank, funds or driver directly, step the game, and then
// compare the prompt, the menu stack and the place's own widget. The van's interaction components
// are read straight from the pawn.
class InteractionPointsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Switched before the level opens, so the game already runs on the test's own saved
        // directory when it starts.
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        // Kept for the whole test, since nearly every check of an opened or closed screen goes
        // through it.
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        ASSERT_NE(UI, nullptr);
    }
    // Null when the level has no T; which one comes first is up to the world, so it suits tests
    // for which any instance will do.
    template <typename T>
    T* First() const
    {
        TArray<AActor*> Found;
        UGameplayStatics::GetAllActorsOfClass(Play.World(), T::StaticClass(), Found);
        return Found.IsEmpty() ? nullptr : Cast<T>(Found[0]);
    }
    // Stands the van, still, where Where is.
    void Park(const FVector& Where)
    {
        // Teleported without a sweep and always with the same rotation, so neither obstacles on
        // the way nor the last heading affect the result.
        Van->SetActorLocationAndRotation(Where, FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
        // The pump tells a rolling van from a stopped one, so speed must not carry over from the
        // last place.
        Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
        Play.Step(3);
    }
    // Can be null when no screen is open, so callers cast and check it, or assert first that a
    // menu is active.
    UCommonActivatableWidget* Top() const { return UI->GetRootWidget()->MenuStack->GetActiveWidget(); }
    // Returns nothing, since these tests judge a press by prompts and screens. The steps after the
    // tap let the press take effect before anything is read.
    void PressF()
    {
        Input.Tap(EKeys::F);
        Play.Step(2);
    }

    FPlayTest Play;
    FScriptedInput Input;
    ASorvoVanPawn* Van = nullptr;
    USorvoUISubsystem* UI = nullptr;
};

TEST_F(InteractionPointsTest, TheYardWorkshopAndShowroomPromptAndOpenTheirScreens)
{
    // One row for each place: where to park, which point of the van should answer, what it should
    // say and which screen F should open.
    struct FCase
    {
        AActor* Place;
        // Held as the common base class, so one loop can check the yard, the workshop and the
        // showroom points alike.
        UInteractionPromptComponent* Point;
        FString Prompt;
        UClass* Screen;
        // Added to the place's own location; zero unless the row needs the van clear of something
        // else that F would open.
        FVector Offset = FVector(0, 0, 0);
    };
    // Looked up and checked ahead of the table, because its row reads the showroom's name to build
    // the expected prompt.
    AVehicleShowroom* Showroom = First<AVehicleShowroom>();
    ASSERT_NE(Showroom, nullptr);
    const FCase Cases[] = {
        {First<ATruckYardBase>(), Van->TruckYardSphere, FString(TEXT("F to enter Truck Yard")), UTruckYardHubWidget::StaticClass(),
         FVector(0, -2600, 0)}, // in the yard, clear of its workshop
        {First<AGarageWorkshopBase>(), Van->WorkshopSphere, FString(TEXT("F to enter Workshop")), UMechanicWorkshopWidget::StaticClass()},
        {Showroom, Van->ShowroomSphere, FString::Printf("F to enter %s", *Showroom->ShowroomName.ToString()), UShowroomWidget::StaticClass()},
    };
    for (const FCase& Case : Cases)
    {
        // The places looked up inside the table are checked only here, before their location is
        // used.
        ASSERT_NE(Case.Place, nullptr);
        // Adds the place's name to any failure below, which would otherwise not tell which row it
        // came from.
        SCOPED_TRACE(*Case.Place->GetName());
        Park(Case.Place->GetActorLocation() + Case.Offset);
        EXPECT_TRUE(Case.Point->IsPromptVisible());
        EXPECT_EQ(Case.Point->GetPromptText().ToString().Std(), Case.Prompt.Std());
        PressF();
        // Fatal, because the next line uses the top screen without a null check.
        ASSERT_TRUE(UI->IsMenuScreenActive());
        EXPECT_TRUE(Top()->IsA(Case.Screen));
        EXPECT_FALSE(Case.Point->IsPromptVisible()) << "hidden while its screen is open";
        // The screen is closed inside the loop, so the next place starts with a free menu stack
        // and its press reaches the van.
        UI->PopScreen();
        Play.Step(2);
        EXPECT_TRUE(Case.Point->IsPromptVisible()) << "back when the screen closes";
    }
    // The hub leads on to the fleet (knowing its yard) and the company's books.
    Park(Cases[0].Place->GetActorLocation() + Cases[0].Offset);
    // The loop closed the hub again, so it has to be opened anew for its tiles.
    PressF();
    auto* Hub = Cast<UTruckYardHubWidget>(Top());
    ASSERT_NE(Hub, nullptr);
    // The fleet screen opens on top of the hub, which stays on the stack below. That is why Hub
    // can be used again once the fleet screen is popped.
    Hub->OpenTile(EHubTile::Fleet);
    auto* FleetScreen = Cast<UFleetManagementWidget>(Top());
    ASSERT_NE(FleetScreen, nullptr);
    // Compared by pointer: the screen must know this very yard and, on the next line, the van's
    // own yard point.
    EXPECT_EQ(FleetScreen->GetTruckYard(), Cases[0].Place);
    EXPECT_EQ(FleetScreen->GetYardPrompt(), Van->TruckYardSphere);
    // Takes off only the fleet screen, so the records also open straight from the hub.
    UI->PopScreen();
    Hub->OpenTile(EHubTile::Records);
    auto* Books = Cast<UCompanyRecordsWidget>(Top());
    ASSERT_NE(Books, nullptr);
    // The rows are read after choosing the tab, as the income line is looked for in that tab's
    // content.
    Books->SelectTab(1);
    bool bIncomeRow = false;
    // One matching row is enough. Only its start is compared, which leaves the amount open.
    for (const FString& Row : Books->GetContentTexts()) bIncomeRow |= Row.StartsWith(TEXT("Lifetime income"));
    EXPECT_TRUE(bIncomeRow);
    // Two pops, one for the books and one for the hub beneath them, leave no menu open.
    UI->PopScreen();
    UI->PopScreen();
    Play.Step(2);

    // Away from every place nothing is offered.
    Park(FVector(0, 0, 200));
    EXPECT_FALSE(Van->TruckYardSphere->IsPromptVisible());
    // Out of reach the attempt itself must refuse, not merely the prompt stay hidden.
    EXPECT_FALSE(Van->TruckYardSphere->TryEnterTruckYard());
}

TEST_F(InteractionPointsTest, TheYardsOwnPromptShowsWhileTheDrivenVanIsInReach)
{
    ATruckYardBase* Yard = First<ATruckYardBase>();
    ASSERT_NE(Yard, nullptr);
    // This is the widget standing at the yard itself, apart from the prompt text held by the van's
    // yard point.
    auto* Prompt = Cast<UTruckYardPromptWidget>(Yard->HubPromptWidgetComponent->GetUserWidgetObject());
    ASSERT_NE(Prompt, nullptr);
    ASSERT_NE(Prompt->PromptText, nullptr);
    EXPECT_EQ(Prompt->PromptText->GetText().ToString().Std(), "F to enter Truck Yard");
    // Showing and hiding is done through opacity, so 0 and 1 are the values to compare.
    EXPECT_EQ(Prompt->GetRenderOpacity(), 0.f) << "hidden while the van is away";

    // The same offset as in the yard's row of the table above, so that the press opens the hub and
    // not the workshop.
    Park(Yard->GetActorLocation() + FVector(0, -2600, 0));
    EXPECT_EQ(Prompt->GetRenderOpacity(), 1.f);
    PressF();
    ASSERT_TRUE(Top() && Top()->IsA(UTruckYardHubWidget::StaticClass()));
    EXPECT_EQ(Prompt->GetRenderOpacity(), 0.f) << "hidden while the hub screen is open";
    UI->PopScreen();
    Play.Step(2);
    EXPECT_EQ(Prompt->GetRenderOpacity(), 1.f);

    Park(FVector(0, 0, 200));
    EXPECT_EQ(Prompt->GetRenderOpacity(), 0.f);
}

TEST_F(InteractionPointsTest, APumpWaitsForTheVanToStopAndNeedsAnEmptyingTank)
{
    APetrolStationBase* Station = First<APetrolStationBase>();
    ASSERT_NE(Station, nullptr);
    UVehicleRefuelComponent* Pump = Van->GetRefuelComponent();
    UTruckFuelComponent* Tank = Van->GetFuelComponent();
    Park(Station->PumpArea->GetComponentLocation());
    // Makes sure the pump point has found this station; otherwise the refusals below could simply
    // mean that no station is in reach.
    ASSERT_EQ(Pump->FindStation(), Station);

    // The fuel is written straight into the tank and UpdatePrompt called by hand, so the new level
    // is judged at once, without a step in between.
    Tank->CurrentFuel = Tank->MaxFuel;
    Pump->UpdatePrompt();
    EXPECT_FALSE(Pump->CanRefuel()) << "a full tank";
    EXPECT_FALSE(Pump->IsPromptVisible());

    Tank->CurrentFuel = Tank->MaxFuel - 10.2f;
    Pump->UpdatePrompt();
    EXPECT_TRUE(Pump->CanRefuel());
    // The cost is rounded up: at a price of 1.5 the 10.2 missing come to 15.3, so 16. The small
    // amount taken off first keeps a product that should be whole, but lies a hair above through
    // rounding, from costing one more.
    const int32 Cost = int32(std::ceil(10.2 * Station->FuelPricePerLitre - 1e-6));
    EXPECT_EQ(Pump->EstimateFillCost(Station), Cost);
    EXPECT_TRUE(Pump->GetPromptText().ToString().StartsWith(TEXT("Press F to Refuel Full ("))) << *Pump->GetPromptText().ToString();

    // Rolling onto the forecourt: the press is held for the pump, not given to a place further on.
    Pump->StoppedSpeedCmPerSec = -1.f;
    // No speed is below zero, so with the limit at -1 even the parked van counts as moving. The
    // test gets a rolling van this way without having to drive it.
    Pump->UpdatePrompt();
    EXPECT_EQ(Pump->GetPromptText().ToString(), FString(TEXT("Stop to refuel")));
    EXPECT_TRUE(Pump->IsWaitingForStop());
    EXPECT_FALSE(Pump->CanRefuel());
    // The handlers are called directly instead of tapping the key, so the state between press and
    // release can be looked at.
    Van->HandleInteractStarted();
    EXPECT_TRUE(Pump->IsInteractHeld());
    EXPECT_FALSE(UI->IsMenuScreenActive());
    Van->HandleInteractReleased();
    EXPECT_FALSE(Pump->IsInteractHeld());
}

TEST_F(InteractionPointsTest, ADisplayVehicleAsksForASecondPressThenIsBought)
{
    AShowroomDisplayVehicle* Display = First<AShowroomDisplayVehicle>();
    ASSERT_NE(Display, nullptr);
    // Set here so that the test asks for two presses whatever the level's own setting is.
    Display->bRequireConfirm = true;
    // Has to come before CanPurchase, so that the price cannot be the reason for a refusal.
    Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->FundsGBP = 1e7f;
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    const int32 Owned = Fleet->Vehicles.Num();
    Park(Display->GetActorLocation() + FVector(0, 0, 150));
    UShowroomInteractionComponent* Point = Van->ShowroomSphere;
    // The point must pick the vehicle on display, since the prompts below are about buying it.
    ASSERT_EQ(Point->FindShowroomTarget(), Display);
    const FString Name = Display->GetVehicleName().ToString();
    FString Reason;
    // Settled before any press, with the reason printed, so that a later failure lies in the two
    // presses and not in the offer.
    ASSERT_TRUE(Display->CanPurchase(Reason)) << *Reason;
    EXPECT_TRUE(Point->GetPromptText().ToString().StartsWith(FString::Printf("F to purchase %s - ", *Name))) << *Point->GetPromptText().ToString();

    PressF();
    EXPECT_TRUE(Point->GetPromptText().ToString().StartsWith(FString::Printf("Press F again to buy the %s for ", *Name)))
        << *Point->GetPromptText().ToString();
    EXPECT_EQ(Fleet->Vehicles.Num(), Owned) << "nothing bought on the first press";
    // Long enough for several prompt refreshes, none of which may wipe the request before the
    // second press comes.
    Play.StepSeconds(1.0);
    EXPECT_TRUE(Point->IsHoldingMessage()) << "the request stays up through the refreshes";
    PressF();
    // Exactly one more than before: the first press added nothing and the second added a single
    // vehicle.
    EXPECT_EQ(Fleet->Vehicles.Num(), Owned + 1);
    EXPECT_TRUE(Point->GetPromptText().ToString().StartsWith(FString::Printf("Purchased %s for ", *Name))) << *Point->GetPromptText().ToString();
    EXPECT_TRUE(Point->GetPromptText().ToString().EndsWith(TEXT(" -- it's now parked in your Truck Yard.")));
    EXPECT_FALSE(UI->IsMenuScreenActive());
}

TEST_F(InteractionPointsTest, ATiredDriverStoppedInTheLaybyRestsUntilFresh)
{
    ARestArea* Area = First<ARestArea>();
    ASSERT_NE(Area, nullptr);
    UTirednessSubsystem* Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    ASSERT_NE(Tiredness, nullptr);
    URestAreaInteractionComponent* Point = Van->RestAreaSphere;
    Park(Area->RestZone->GetComponentLocation());
    ASSERT_EQ(Point->FindRestArea(), Area);

    Tiredness->CurrentTiredness = 9.9f;
    // One step lets the prompt take up the tiredness just written; the same goes for the higher
    // value below.
    Play.Step(1);
    EXPECT_EQ(Point->GetPromptText().ToString().Std(), "Not tired enough to rest");
    // At 9.9 the rest is refused outright, while the 50 set next is enough for the offer and the
    // press.
    EXPECT_FALSE(Point->TryRest());

    Tiredness->CurrentTiredness = 50.f;
    Play.Step(1);
    EXPECT_TRUE(Point->GetPromptText().ToString().StartsWith(TEXT("Press F to Rest ("))) << *Point->GetPromptText().ToString();
    PressF();
    EXPECT_NEAR(Tiredness->CurrentTiredness, 0.f, 0.01f) << "fresh, but for the frames driven since";
    EXPECT_FALSE(UI->IsMenuScreenActive()) << "the rest took the press";

    // The hours shown: to the nearest half hour, at least half an hour.
    EXPECT_FLOAT_EQ(URestAreaInteractionComponent::PromptHours(0.125f), 0.5f);
    // 2.875 hours are 5.75 half hours, which round to 6, so 3 hours. The 0.125 above would round
    // to none and is raised to the smallest value, 0.5.
    EXPECT_FLOAT_EQ(URestAreaInteractionComponent::PromptHours(2.875f), 3.f);
    // 1.25 hours are 2.5 half hours, exactly between two steps; the tie goes up to 3, which gives
    // 1.5 hours.
    EXPECT_FLOAT_EQ(URestAreaInteractionComponent::PromptHours(1.25f), 1.5f);
}
} // namespace

TEST_F(InteractionPointsTest, StationPromptsStartHiddenAndTheRefuelPromptSwitchesItsTextOnly)
{
    APetrolStationBase* Station = First<APetrolStationBase>();
    AMechanicWorkshop* Workshop = First<AMechanicWorkshop>();
    ASSERT_NE(Station, nullptr);
    ASSERT_NE(Workshop, nullptr);
    auto* Refuel = Cast<URefuelPromptWidget>(Station->RefuelPromptWidgetComponent->GetUserWidgetObject());
    auto* Enter = Cast<UWorkshopPromptWidget>(Workshop->WorkshopPromptWidgetComponent->GetUserWidgetObject());
    ASSERT_NE(Refuel, nullptr);
    ASSERT_NE(Enter, nullptr);
    // The casts give both pointers one type, which a braced list in a loop needs.
    for (UUserWidget* Prompt : {static_cast<UUserWidget*>(Refuel), static_cast<UUserWidget*>(Enter)})
    {
        EXPECT_EQ(Prompt->GetRenderOpacity(), 0.f) << "never shown: " << *Prompt->GetName();
        // The one bold line is the prompt's whole tree.
        auto* Line = Cast<UTextBlock>(Prompt->GetRootWidget());
        // Fatal, because the checks after it read the line's name and font.
        ASSERT_NE(Line, nullptr);
        EXPECT_EQ(Line->GetFName(), FName(TEXT("PromptText")));
        EXPECT_EQ(Line->GetFont().Size, 24.f);
        EXPECT_EQ(Line->GetFont().TypefaceFontName, FName(TEXT("Bold")));
    }
    EXPECT_EQ(Enter->PromptText->GetText().ToString().Std(), "F to enter Workshop");
    EXPECT_EQ(Refuel->GetPromptText().ToString().Std(), "Press F to Refuel Full");

    // Switched while the prompt is still hidden, to show that a change of text does not bring it
    // into view.
    Station->SetRefuelPromptRefueling(true);
    EXPECT_EQ(Refuel->GetPromptText().ToString().Std(), "Refuelling to full... F to stop");
    EXPECT_EQ(Refuel->GetRenderOpacity(), 0.f) << "refuelling changes the text, not the visibility";
    Station->SetRefuelPromptVisible(true);
    // The other way round: ending the refuelling while the prompt is visible restores the text and
    // must not hide it.
    Station->SetRefuelPromptRefueling(false);
    EXPECT_EQ(Refuel->GetPromptText().ToString().Std(), "Press F to Refuel Full");
    EXPECT_EQ(Refuel->GetRenderOpacity(), 1.f);

    Workshop->SetWorkshopPromptVisible(true);
    EXPECT_EQ(Enter->GetRenderOpacity(), 1.f);
}
