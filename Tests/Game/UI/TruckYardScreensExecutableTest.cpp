// The truck yard's hub and office, the showroom and the production screen in the real game: a career left
// standing in the yard or at the showroom is taken up by the executable, whose input script presses the
// keys and clicks the tiles a player would, and the texts it finds drawn are what the player reads.
#include <gtest/gtest.h>

#include "Engine/Core/Paths.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

namespace {
// A new career with £50,000, the van standing still at Where (in the yard's frame when bInYard), saved by
// the world's teardown.
void YardScreensLeaveVan(bool bInYard, float Tiredness)
{
    // A local on purpose: the world is torn down, and the career saved, when this function
    // returns, which is before the caller starts the executable.
    FPlayTest Play;
    // A failed ASSERT leaves only this helper, not the test that called it. The tests therefore
    // ask HasFatalFailure straight after the call.
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    FVector Where;
    if (bInYard)
    {
        ATruckYardBase* Yard = ATruckYardBase::FindYard(Play.World());
        ASSERT_NE(Yard, nullptr);
        FTransform Frame = Yard->YardArea->GetComponentTransform();
        // The area box may be scaled, and TransformPosition would scale the offset too: at a scale
        // of 2, the 4500 would become 9000. With the scale set to one the offset keeps its length
        // and only follows the yard's position and rotation.
        Frame.SetScale3D(FVector(1, 1, 1));
        Where = Frame.TransformPosition(FVector(4500.0, -4000.0, 0.0));
        // The height is set in world space, replacing whatever the yard's frame gave.
        Where.Z = 150.0;
    }
    else
    {
        TArray<AActor*> Found;
        UGameplayStatics::GetAllActorsOfClass(Play.World(), AVehicleShowroom::StaticClass(), Found);
        ASSERT_FALSE(Found.IsEmpty());
        Where = Found[0]->GetActorLocation() + FVector(0, 0, 150);
    }
    // Teleported without a sweep, so nothing on the way stops the van, and with its physics reset.
    // The velocity is zeroed as well, and the second that follows lets the van come to rest before
    // it is saved.
    Van->SetActorLocationAndRotation(Where, FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
    Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    Play.StepSeconds(1.0);
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    // Adds the difference rather than a fixed sum, so the career ends at exactly £50,000 whatever
    // it held: from £1,000 it would add £49,000. The money passes through the books, which the
    // office's profit figure is read from.
    Economy->AddCreditsWithCategory(50000.f - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Savings"));
    Economy->FlushPendingSave();
    UTirednessSubsystem* Tired = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    // Set directly and then saved by its own call, since the executable learns the value only from
    // the saved career.
    Tired->CurrentTiredness = Tiredness;
    Tired->SaveState();
    Play.Step(1);
}

// The office's tile reads the week of the company records: the career's £50,000 came in this week.
TEST(TruckYardScreensExecutable, FAtTheYardOpensTheHubRestsTheDriverAndTheOfficeExpandsTheYard)
{
    // Must come before the level opens, so that the career is written to this test's folder and
    // the executable later picks it up there.
    UseOwnSavedDir();
    YardScreensLeaveVan(true, 60.f);
    if (HasFatalFailure())
        return;
    // Each script line is a moment and then a key, a click or a text to find, with gaps that give
    // the screens time to draw. The last two finds are meant to miss: they follow the two Escapes
    // and prove that the office and then the hub have closed.
    const FGameRun Run = RunSavedCareerScriptToEnd(KP_GAME_EXECUTABLE,
        TEXT("100 F\n110 find \"TRUCK YARD\"\n110 find \"1 / 3 parking spaces used\"\n110 find \"1 / 3 vehicles\"\n"
             "110 find \"Upgrades 10% off\"\n110 find \"7-day profit £50,000\"\n110 find \"Company history\"\n110 find \"0 "
             "/ 10 hired\"\n"
             "110 find \"Lower Tipping\"\n110 find \"Tired 60%  -  rest 4.8 h\"\n"
             "112 click \"REST\"\n120 find \"Fully rested\"\n"
             "122 click \"OFFICE\"\n132 find \"COMPANY OFFICE\"\n132 find \"The first report comes in at the end of "
             "the day.\"\n"
             "132 find \"3 spaces  ->  8 spaces\"\n132 find \"EXPAND  (£15,000)\"\n"
             "134 click \"EXPAND  (£15,000)\"\n144 find \"8 spaces  ->  15 spaces\"\n144 find \"EXPAND  (£50,000)\"\n"
             "146 Escape\n150 Escape\n156 find \"COMPANY OFFICE\"\n156 find \"TRUCK YARD\"\n"),
        170);
    for (const TCHAR* Text :
         {TEXT("TRUCK YARD"), TEXT("1 / 3 parking spaces used"), TEXT("1 / 3 vehicles"), TEXT("Upgrades 10% off"),
          TEXT("7-day profit £50,000"), TEXT("Company history"), TEXT("0 / 10 hired"), TEXT("Lower Tipping"),
          TEXT("Tired 60%  -  rest 4.8 h"), TEXT("Fully rested"), TEXT("COMPANY OFFICE"),
          TEXT("The first report comes in at the end of the day."), TEXT("3 spaces  ->  8 spaces"),
          TEXT("EXPAND  (£15,000)"), TEXT("8 spaces  ->  15 spaces"), TEXT("EXPAND  (£50,000)")})
        EXPECT_TRUE(GameRunDrew(Run, Text)) << Text << "\n" << *Run.Output;
    // Both screens closed with the back key.
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"COMPANY OFFICE\" is not on screen"))) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"TRUCK YARD\" is not on screen"))) << *Run.Output;

    // What the career kept: the driver rested, the yard one tier bigger and paid for.
    FPlayTest Play;
    // The game process has ended by now, so opening the level here loads the career as the
    // executable left it.
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    // Not compared with zero, because the driver may tire a little again while the game runs on
    // after the rest.
    EXPECT_LT(Play.GameInstance()->GetSubsystem<UTirednessSubsystem>()->CurrentTiredness, 1.f);
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    EXPECT_EQ(Fleet->CurrentYardTier, ETruckYardTier::ExpandedYard);
    EXPECT_EQ(Fleet->GetVehicleCapacity(), 8);
    // The expansion costs £15,000, which leaves £35,000. The limit of £36,000 allows for a little
    // income during the run and still fails if the yard wasn't paid for.
    EXPECT_LT(Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds(), 50000.f - 14000.f);
}

TEST(TruckYardScreensExecutable, FAtTheShowroomShowsItsOffersAndBuysTheGarbageTruckThenTheNextCard)
{
    UseOwnSavedDir();
    YardScreensLeaveVan(false, 0.f);
    if (HasFatalFailure())
        return;
    // Enter buys the selected card, which is the first one on opening; Right then moves to the
    // next. The money just covers both: 50,000 less 20,000 leaves 30,000, and the van takes 28,000
    // of it. The star in "£3*,000" stands for a digit that may vary, which the check on £30,000 or
    // £31,000 settles below.
    const FGameRun Run = RunSavedCareerScriptToEnd(KP_GAME_EXECUTABLE,
        TEXT("100 F\n110 find \"WHEELIE GOOD MOTORS\"\n110 find \"£50,000\"\n110 find \"1 / 3 spaces used\"\n110 find "
             "\"AVAILABLE\"\n"
             "110 find \"CAN'T AFFORD\"\n110 find \"New vehicles are parked at your Truck Yard.\"\n"
             "112 Enter\n120 find \"Bought Garbage Truck for £20,000 - it's parked at your Truck Yard.\"\n120 find "
             "\"OWNED x1\"\n"
             "120 find \"£3*,000\"\n120 find \"2 / 3 spaces used\"\n"
             "122 Right\n124 Enter\n132 find \"Bought Electric Van for £28,000 - it's parked at your Truck Yard.\"\n"
             "132 find \"3 / 3 spaces used\"\n132 find \"YARD FULL\"\n"
             "134 Escape\n142 find \"WHEELIE GOOD MOTORS\"\n"),
        150);
    for (const TCHAR* Text :
         {TEXT("WHEELIE GOOD MOTORS"), TEXT("£50,000"), TEXT("1 / 3 spaces used"), TEXT("AVAILABLE"),
          TEXT("CAN'T AFFORD"), TEXT("New vehicles are parked at your Truck Yard."),
          TEXT("Bought Garbage Truck for £20,000 - it's parked at your Truck Yard."), TEXT("OWNED x1"),
          TEXT("2 / 3 spaces used"), TEXT("Bought Electric Van for £28,000 - it's parked at your Truck Yard."),
          TEXT("3 / 3 spaces used"), TEXT("YARD FULL")})
        EXPECT_TRUE(GameRunDrew(Run, Text)) << Text << "\n" << *Run.Output;
    // £20,000 paid (and the first new vehicle's milestone may have paid its bonus since).
    EXPECT_TRUE(GameRunDrew(Run, TEXT("£30,000")) || GameRunDrew(Run, TEXT("£31,000"))) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"WHEELIE GOOD MOTORS\" is not on screen"))) << *Run.Output;

    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    // An assert, because the next lines index the list. The career's own van is entry 0 and the
    // two purchases follow in the order they were bought.
    ASSERT_EQ(Fleet->Vehicles.Num(), 3);
    EXPECT_EQ(Fleet->Vehicles[1].VehicleType, EVehicleType::SorvoTruck);
    EXPECT_EQ(Fleet->Vehicles[2].VehicleType, EVehicleType::ElectricVan) << "the arrow moved on to the next card";
}

TEST(TruckYardScreensExecutable, F4OpensTheProductionScreenItsTabsSwitchAndF4ClosesIt)
{
    UseOwnSavedDir();
    YardScreensLeaveVan(true, 0.f);
    if (HasFatalFailure())
        return;
    // The number of sites comes from the settings, so the expected line stays right when sites are
    // added or removed.
    const int32 Sites = GetDefault<UProductionSettings>()->Sites.Num();
    const FString Summary = FString::Printf(
        TEXT("Funds £50,000   |   Sites owned 0 / %d   |   Jobs running 0   |   Stock worth £0   |   Sold so far £0"),
        Sites);
    // The selected tab is drawn in square brackets, so finding "[ STOCK ]" after the click shows
    // that the tab really switched. The find after the second F4 is meant to miss.
    const FGameRun Run = RunSavedCareerScriptToEnd(
        KP_GAME_EXECUTABLE,
        FString::Printf(TEXT("100 F4\n110 find \"PROCESSING & PRODUCTION\"\n110 find \"[ SITES ]\"\n"
                             "110 find \"%s\"\n112 click \"STOCK\"\n120 find \"[ STOCK ]\"\n"
                             "122 F4\n130 find \"PROCESSING & PRODUCTION\"\n"),
                        *Summary),
        140);
    for (const FString& Text :
         {FString(TEXT("PROCESSING & PRODUCTION")), FString(TEXT("[ SITES ]")), Summary, FString(TEXT("[ STOCK ]"))})
        EXPECT_TRUE(GameRunDrew(Run, Text)) << *Text << "\n" << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"PROCESSING & PRODUCTION\" is not on screen"))) << "F4 closed it\n"
                                                                                           << *Run.Output;
}
} // namespace
