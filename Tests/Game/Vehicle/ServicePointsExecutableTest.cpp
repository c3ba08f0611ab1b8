// The service points in the real game: a career left standing at a place is taken up by the executable,
// whose input script presses F; the career it saves on the way out shows what the press did.
#include <gtest/gtest.h>

#include <cstdio>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/ShowroomDisplayVehicle.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/RestArea.h"
#include "Kelpmoor/Vehicle/RestAreaInteractionComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Game/ServicesTestSaves.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"

namespace
{
template <typename T>
T* ServicePointsFirst(UWorld* World)
{
    TArray<AActor*> Found;
    UGameplayStatics::GetAllActorsOfClass(World, T::StaticClass(), Found);
    return Found.IsEmpty() ? nullptr : Cast<T>(Found[0]);
}

// Teleports the van with no rotation and no speed left over, then runs one second so that it
// settles and its sensors find the place before the caller reads a prompt.
void ServicePointsPark(FPlayTest& Play, ASorvoVanPawn* Van, const FVector& Where)
{
    Van->SetActorLocationAndRotation(Where, FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
    Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    Play.StepSeconds(1.0);
}

// Runs the game on the career saved in this test's folder for Frames frames with the input script.
FString ServicePointsRunGame(const FString& Script, int32 Frames)
{
    // The folder comes from the environment, so UseOwnSavedDir has to run before this function.
    // The same folder is handed to the game on its command line, which is how the two processes
    // share one career.
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    SkipNewGameIntroIn(Saved);
    const FString ScriptFile = FPaths::Combine(Saved, TEXT("Input.txt"));
    EXPECT_TRUE(FFileHelper::SaveStringToFile(Script, *ScriptFile));
    // The game gets no standard input, and its error output is merged into the ordinary output, so
    // that a failed expectation can print the whole run.
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -headless -Frames=%d -InputScript=%s < /dev/null 2>&1"), *Saved,
                                            KP_GAME_EXECUTABLE, Frames, *ScriptFile);
    FILE* Pipe = popen(*Command, "r");
    if (!Pipe) return FString();
    FString Output;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe)) Output += Buffer;
    // The pipe is read to its end first, since closing it waits for the game to finish and a game
    // blocked on a full pipe never would. The status is 0 only for a clean exit. If the pipe could
    // not be opened the caller gets an empty string instead.
    EXPECT_EQ(pclose(Pipe), 0) << *Output;
    return Output;
}

// Has three parts that must keep their order: set up a career in this process, play it in the
// executable, then load it again and compare. Only the saved career links them, so the first
// FPlayTest has to be gone before the game starts.
TEST(ServicePointsExecutable, ATiredDriverInTheLaybyPressesFAndSleepsFiveHours)
{
    UseOwnSavedDir();
    double HoursBefore = 0.0;
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ARestArea* Area = ServicePointsFirst<ARestArea>(Play.World());
        ASSERT_TRUE(Van && Area);
        ServicePointsPark(Play, Van, Area->RestZone->GetComponentLocation());
        UTirednessSubsystem* Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
        Tiredness->CurrentTiredness = 50.f;
        // The tiredness is written straight into the field, so it is saved explicitly for the
        // executable to load.
        Tiredness->SaveState();
        Play.Step(1);
        // The literal is split in two because a hex escape takes in as many hex digits as follow
        // it, and the 5 would be read as part of \x88.
        ASSERT_EQ(Van->RestAreaSphere->GetPromptText().ToString().Std(), "Press F to Rest (\xE2\x89\x88" "5 h)");
        HoursBefore = ServicePointsFirst<ADayNightCycleManager>(Play.World())->GetTotalGameHours();
    } // the teardown saves the career, the van in the lay-by

    // Each script line is a frame number and a key. At 60 frames a second, F goes down 2 seconds
    // after the start and the game runs on for 2 more, in which the rest is taken and the career
    // saved at the end.
    const FString Output = ServicePointsRunGame(TEXT("120 F\n"), 240);

    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    // Not exactly zero, because the driver tires again for the rest of the run and while this
    // level is loading.
    EXPECT_NEAR(Play.GameInstance()->GetSubsystem<UTirednessSubsystem>()->CurrentTiredness, 0.f, 0.5f) << *Output;
    // Five hours asleep, plus the few minutes of game time the runs took.
    const double Slept = ServicePointsFirst<ADayNightCycleManager>(Play.World())->GetTotalGameHours() - HoursBefore;
    EXPECT_GT(Slept, 5.0) << *Output;
    EXPECT_LT(Slept, 5.3) << *Output;
}

TEST(ServicePointsExecutable, OnePressAtThePumpFillsTheTankAndPaysForIt)
{
    UseOwnSavedDir();
    float FundsBefore = 0.f;
    float Price = 0.f;
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        APetrolStationBase* Station = ServicePointsFirst<APetrolStationBase>(Play.World());
        ASSERT_TRUE(Van && Station);
        ServicePointsPark(Play, Van, Station->PumpArea->GetComponentLocation() + FVector(0, 0, 150));
        UTruckFuelComponent* Tank = Van->GetFuelComponent();
        // The amount missing is what the whole test turns on: it fixes both the level to be
        // reached and the bill, 10.2 times the station's price.
        Tank->SetCurrentFuel(Tank->GetMaxFuel() - 10.2f);
        Play.Step(1);
        ASSERT_TRUE(Van->GetRefuelComponent()->GetPromptText().ToString().StartsWith(TEXT("Press F to Refuel Full (")));
        USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Economy->AddCreditsWithCategory(500.f, ECompanyTransactionCategory::Other, TEXT("Savings"));
        // Read after the savings are booked, so the difference at the end holds only what the
        // executable spent.
        FundsBefore = Economy->GetFunds();
        Price = Station->FuelPricePerLitre;
    }

    // F goes down at frame 240, 4 seconds in. At the pump's 5 litres a second 10.2 litres take
    // about 2 seconds, and the remaining 420 frames give it 7.
    const FString Output = ServicePointsRunGame(TEXT("240 F\n"), 660);

    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    UTruckFuelComponent* Tank = Van->GetFuelComponent();
    // Full but for what idling since has burnt.
    EXPECT_GT(Tank->GetCurrentFuel(), Tank->GetMaxFuel() - 0.1f) << *Output;
    EXPECT_NEAR(FundsBefore - Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds(), 10.2f * Price, 0.3f) << *Output;
}

// Proves the purchase through the size of the saved fleet. The confirming press must come within 5
// seconds of the first, so a single press, or two too far apart, would leave the count as it was.
TEST(ServicePointsExecutable, ADisplayVehicleIsBoughtByTheSecondPressWithinFiveSeconds)
{
    UseOwnSavedDir();
    int32 Owned = 0;
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        AShowroomDisplayVehicle* Display = ServicePointsFirst<AShowroomDisplayVehicle>(Play.World());
        ASSERT_TRUE(Van && Display);
        // Checked first because the script presses twice. A vehicle without confirmation would be
        // bought by the first press, and the second would then do something else.
        ASSERT_TRUE(Display->bRequireConfirm);
        // Enough money that the price cannot be what stops the purchase.
        Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->AddCreditsWithCategory(1e7f, ECompanyTransactionCategory::Other, TEXT("Savings"));
        ServicePointsPark(Play, Van, Display->GetActorLocation() + FVector(0, 0, 150));
        Owned = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>()->Vehicles.Num();
    }

    // The first press asks, the second (3 s later) buys; the van is back in its place a second after the start.
    const FString Output = ServicePointsRunGame(TEXT("240 F\n420 F\n"), 540);

    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    EXPECT_EQ(Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>()->Vehicles.Num(), Owned + 1) << *Output;
}
} // namespace
