// The driver tires at the wheel, may fall asleep from the threshold on (hours lost, the van recovered to the
// yard, sometimes a strike), the strikes clear after clean days and resting sets it all back.
#include <gtest/gtest.h>

#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"

#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/UI/HUD/UrgentAlertHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

// Gives the HUD test the game's own player controller, whose message log the test reads, and no
// pawn, so no van takes part.
class ATirednessTestGameMode : public AGameModeBase
{
    KP_CLASS(ATirednessTestGameMode, AGameModeBase)

public:
    ATirednessTestGameMode()
    {
        PlayerControllerClass = AKelpmoorPlayerController::StaticClass();
        DefaultPawnClass = nullptr;
    }
};

KP_IMPLEMENT_CLASS(ATirednessTestGameMode)

namespace {
// A yard, a clock at day 10, 10:00, and the player's van parked far from the yard; the rolls come from a
// list (1, never, once it runs out) and are counted.
class TirednessTest : public ::testing::Test
{
protected:
    // Works on the one settings object that the whole process shares, so the old values are kept
    // before they are changed and TearDown puts them back. The test's own saved directory is set
    // up before the game opens, so that a save left by another test is not taken up.
    void SetUp() override
    {
        UseOwnSavedDir();
        Settings = GetMutableDefault<UTirednessSettings>();
        // Filled by position, so this list must keep the order in which the struct declares its
        // fields.
        Saved = {Settings->TirednessIncreaseRatePerMinute, Settings->SleepChanceThreshold, Settings->BaseSleepChancePerCheck,
                 Settings->SleepChanceScalingPerPoint};
        // The rules under test, whatever another test's config left in this process.
        Settings->TirednessIncreaseRatePerMinute = 5.f;
        Settings->SleepChanceThreshold = 75.f;
        Settings->BaseSleepChancePerCheck = 0.02f;
        Settings->SleepChanceScalingPerPoint = 0.002f;
        Play.OpenBuiltLevel([](UWorld&) {});
        Clock = Play.Spawn<ADayNightCycleManager>();
        Clock->SetClock(10, 10.f);
        // The yard lies 200 m from the van's start, so a recovered van cannot be mistaken for one
        // that stayed put.
        Yard = Play.Spawn<ATruckYardBase>(FVector(20000, 0, 0));
        UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
        ASSERT_NE(VanClass, nullptr);
        const FTransform Where(FVector(0, 0, 100));
        Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VanClass, &Where));
        ASSERT_NE(Van, nullptr);
        // Without physics the van neither falls nor rolls, so its place changes only when
        // something sets it.
        Van->GetVanMesh()->SetSimulatePhysics(false);
        Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
        // Takes the place of the subsystem's random source. A sleep check draws once; a sleep then
        // draws its hours first and its strike second, so a test must fill Draws in that order.
        // The 1 of an empty list fails against any chance below 1.
        Tiredness->RandomUnit = [this] {
            ++Rolls;
            if (Draws.IsEmpty()) return 1.f;
            const float Next = Draws[0];
            Draws.RemoveAt(0);
            return Next;
        };
        Tiredness->OnDriverFellAsleep.AddLambda([this](float Hours) { Slept.Add(Hours); });
        Tiredness->OnSleepStrikeIssued.AddLambda([this](int32 Strike, float Fine, float Penalty) { Strikes.Add({Strike, Fine, Penalty}); });
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    }
    // Runs even if SetUp stopped at a failed assertion, when Tiredness may still be null. The
    // random source is taken back because it holds a pointer to this fixture.
    void TearDown() override
    {
        Settings->TirednessIncreaseRatePerMinute = Saved.TirednessIncreaseRatePerMinute;
        Settings->SleepChanceThreshold = Saved.SleepChanceThreshold;
        Settings->BaseSleepChancePerCheck = Saved.BaseSleepChancePerCheck;
        Settings->SleepChanceScalingPerPoint = Saved.SleepChanceScalingPerPoint;
        if (Tiredness) Tiredness->RandomUnit = nullptr;
    }
    // Ticks the driver for Seconds in frames of 0.1 s, as the van does, on the move at 36 km/h (Speed cm/s).
    void Drive(float Seconds, double Speed = 1000.0)
    {
        // The speed is written straight to the movement component. The world is not stepped here,
        // so the clock moves only by the hours of a sleep.
        Van->GetVanMovementComponent()->Velocity = FVector(Speed, 0.0, 0.0);
        // The added half rounds to the nearest frame: if 4.9 x 10 came out just below 49, plain
        // truncation would lose a frame.
        for (int32 I = 0; I < int32(Seconds * 10.f + 0.5f); ++I) Tiredness->TickTiredness(0.1f, Van);
    }

    FPlayTest Play;
    UTirednessSettings* Settings = nullptr;
    struct
    {
        float TirednessIncreaseRatePerMinute, SleepChanceThreshold, BaseSleepChancePerCheck, SleepChanceScalingPerPoint;
    } Saved;
    ADayNightCycleManager* Clock = nullptr;
    ATruckYardBase* Yard = nullptr;
    ASorvoVanPawn* Van = nullptr;
    UTirednessSubsystem* Tiredness = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    UPlayerProgressionSubsystem* Progression = nullptr;
    TArray<float> Draws;
    // Counts every draw, not just the sleep checks: a check that ends in sleep also draws the
    // hours and the strike, three in all.
    int32 Rolls = 0;
    TArray<float> Slept;
    struct FStrike
    {
        int32 Number;
        float Fine, Penalty;
    };
    TArray<FStrike> Strikes;
};

// Steps the whole world instead of calling Drive, so it also covers the link from the van to the
// subsystem: the same 60 seconds count for nothing until the player possesses the van.
TEST_F(TirednessTest, ThePlayersVanTiresItsDriverFiveAMinute)
{
    Play.FixedDt = 0.1f;
    Play.StepSeconds(60.0);
    EXPECT_FLOAT_EQ(Tiredness->CurrentTiredness, 0.f) << "nobody drives it";
    Play.PlayerController()->Possess(Van);
    Play.StepSeconds(60.0);
    EXPECT_NEAR(Tiredness->CurrentTiredness, 5.f, 0.05f);
    // 5 of 100 points at 8 hours from full make 0.4 hours. The 8 is the settings' default, which
    // SetUp leaves alone.
    EXPECT_NEAR(Tiredness->GetHoursNeededToFullyRest(), 0.4f, 0.01f);
    Tiredness->CurrentTiredness = 80.f;
    EXPECT_FLOAT_EQ(Tiredness->GetTirednessPercent(), 0.8f);
}

TEST_F(TirednessTest, ADriverParkedTiresOnButNeverFallsAsleep)
{
    // With a base chance of 1 even the 1 from the empty list puts the driver to sleep, so a
    // missing sleep means that no check was made.
    Settings->BaseSleepChancePerCheck = 1.f;
    Tiredness->CurrentTiredness = 100.f;
    // 100 cm/s is 3.6 km/h, which still counts as parked for the sleep checks.
    Drive(60.f, 100.0);
    EXPECT_EQ(Rolls, 0);
    EXPECT_TRUE(Slept.IsEmpty());
    Tiredness->CurrentTiredness = 90.f;
    Drive(30.f, 0.0);
    EXPECT_GT(Tiredness->CurrentTiredness, 90.f) << "still tiring";
    EXPECT_TRUE(Slept.IsEmpty());
    // Off again: the first roll, five seconds on, puts the driver to sleep.
    Drive(6.f);
    EXPECT_EQ(Slept.Num(), 1);
}

TEST_F(TirednessTest, SleepRollsFromTheThresholdEveryFiveSeconds)
{
    // A rate of 0 holds the tiredness at the value set, so 74.9 stays under the threshold and the
    // chances below are exact.
    Settings->TirednessIncreaseRatePerMinute = 0.f;
    Tiredness->CurrentTiredness = 74.9f;
    Drive(60.f);
    EXPECT_EQ(Rolls, 0);

    // At 75: one roll each 5 s at 0.02; at 100: 0.07.
    const struct
    {
        float Tiredness;
        float Draw;
        bool bAsleep;
    } Cases[] = {{75.f, 0.0201f, false}, {75.f, 0.02f, true}, {100.f, 0.0701f, false}, {100.f, 0.07f, true}};
    // The chance is 0.02 + (tiredness - 75) x 0.002, so 25 points over the threshold give 0.07. A
    // draw equal to the chance still brings sleep, one just above it does not.
    for (const auto& Case : Cases)
    {
        // A sleep in the case before leaves immunity behind, and the check interval may be partly
        // run. Both are cleared so that each case rolls 5 seconds after its start.
        Tiredness->ImmunitySecondsLeft = 0.f;
        Tiredness->SleepCheckElapsed = 0.f;
        Tiredness->CurrentTiredness = Case.Tiredness;
        Slept.Reset();
        Rolls = 0;
        Draws = {Case.Draw};
        Drive(4.9f);
        EXPECT_EQ(Rolls, 0);
        // This makes 10 seconds in all, with the case's draw used at about 5. A second check near
        // the end would get 1 from the empty list and fail, and after a sleep the immunity holds
        // it back.
        Drive(5.1f);
        EXPECT_EQ(Slept.Num(), Case.bAsleep ? 1 : 0) << Case.Tiredness << " " << Case.Draw;
    }
    // Asleep at 100: 30 left, and no roll for a minute whatever the tiredness.
    Tiredness->CurrentTiredness = 100.f;
    Tiredness->TriggerFallAsleep(Van);
    EXPECT_FLOAT_EQ(Tiredness->CurrentTiredness, 30.f);
    Tiredness->CurrentTiredness = 100.f;
    Rolls = 0;
    Drive(60.f);
    EXPECT_EQ(Rolls, 0);
    // The next check comes about 5 seconds after the immunity ends. The extra half second leaves
    // room for rounding in the sum of the 0.1 s steps.
    Drive(5.5f);
    EXPECT_EQ(Rolls, 1);
}

TEST_F(TirednessTest, ASleepLosesHoursAndRecoversTheVanWithOrWithoutAStrike)
{
    // The four fines below come to 2000, so these credits let each one be taken in full.
    Economy->AddCreditsWithCategory(10000.f, ECompanyTransactionCategory::Bonus, TEXT("test"));
    Tiredness->CurrentTiredness = 90.f;
    // 1 + 0.5 x 3 = 2.5 hours; the strike roll fails.
    Draws = {0.5f, 0.51f};
    const float Funds = Economy->GetFunds();
    // Calls the sleep directly, with no check before it, so the first draw goes to the hours and
    // the second to the strike.
    Tiredness->TriggerFallAsleep(Van);
    ASSERT_EQ(Slept.Num(), 1);
    EXPECT_FLOAT_EQ(Slept[0], 2.5f);
    EXPECT_NEAR(Clock->GetTimeOfDay(), 12.5f, 1e-3f);
    EXPECT_TRUE(Strikes.IsEmpty());
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds);
    EXPECT_TRUE(Van->GetActorLocation().Equals(Yard->GetRetrievalTransform().GetLocation(), 5.0)) << *Van->GetActorLocation().ToString();
    // A sleep takes off 70 points: 90 falls to 20 here, as 100 falls to 30 in the test of the
    // rolls.
    EXPECT_FLOAT_EQ(Tiredness->CurrentTiredness, 20.f);
    EXPECT_FLOAT_EQ(Tiredness->ImmunitySecondsLeft, 60.f);

    // Strikes 1 to 4: 150/10, 350/25, then 750/50 each time.
    const float Fines[] = {150.f, 350.f, 750.f, 750.f};
    const float Penalties[] = {10.f, 25.f, 50.f, 50.f};
    for (int32 Strike = 0; Strike < 4; ++Strike)
    {
        // A draw of 0 gives the shortest sleep, 1 hour, and 0.5 brings the strike that 0.51 did
        // not. The immunity left by the sleep before does not stop a direct call.
        Draws = {0.f, 0.5f};
        const float Before = Economy->GetFunds();
        const float Reputation = Progression->GetReputation();
        Tiredness->TriggerFallAsleep(Van);
        ASSERT_EQ(Strikes.Num(), Strike + 1);
        EXPECT_EQ(Strikes[Strike].Number, Strike + 1);
        EXPECT_FLOAT_EQ(Strikes[Strike].Fine, Fines[Strike]);
        EXPECT_FLOAT_EQ(Strikes[Strike].Penalty, Penalties[Strike]);
        EXPECT_NEAR(Economy->GetFunds(), Before - Fines[Strike], 0.01f);
        EXPECT_NEAR(Progression->GetReputation(), Reputation - Penalties[Strike], 0.01f);
    }
    EXPECT_EQ(Tiredness->GetStrikeCount(), 4);
    // The first sleep ended at 12:30 and four more of 1 hour lead to 16:30, so every strike falls
    // on day 10.
    EXPECT_EQ(Tiredness->LastStrikeDayNumber, 10);
}

TEST_F(TirednessTest, StrikesClearThreeDaysAfterTheLastAndTheStateIsSaved)
{
    int32 Resets = 0;
    Tiredness->OnSleepStrikesReset.AddLambda([&] { ++Resets; });
    Tiredness->StrikeCount = 2;
    Tiredness->LastStrikeDayNumber = 10;
    Tiredness->CurrentTiredness = 42.f;
    // Day 12 is only two days after the last strike, so both strikes stay. The call also writes
    // the save that is read back below.
    Tiredness->AdvanceTirednessDay(12);
    EXPECT_EQ(Tiredness->StrikeCount, 2);
    const USorvoSaveGame* Saved = Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("KelpmoorSave"), 0));
    ASSERT_NE(Saved, nullptr);
    EXPECT_FLOAT_EQ(Saved->Tiredness, 42.f);
    EXPECT_EQ(Saved->TirednessStrikeCount, 2);
    Tiredness->AdvanceTirednessDay(13);
    EXPECT_EQ(Tiredness->StrikeCount, 0);
    // Clearing the strikes also moves the last strike day on to the current day.
    EXPECT_EQ(Tiredness->LastStrikeDayNumber, 13);
    EXPECT_EQ(Resets, 1);

    // The next game takes the values up at the start of play, and nothing else.
    FPlayTest Next;
    // A second game on the same saved directory, opened while the first still lives. Its subsystem
    // is another object, so the values reach it through the save.
    Next.OpenBuiltLevel([](UWorld&) {});
    UTirednessSubsystem* Loaded = Next.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    Loaded->LoadPersistedState();
    EXPECT_FLOAT_EQ(Loaded->CurrentTiredness, 42.f);
    EXPECT_EQ(Loaded->StrikeCount, 0);
    EXPECT_EQ(Loaded->LastStrikeDayNumber, 13);
}

TEST_F(TirednessTest, RestingTakesHoursInProportionAndClearsTiredness)
{
    TArray<float> Rested;
    Tiredness->OnDriverRested.AddLambda([&](float Hours) { Rested.Add(Hours); });
    EXPECT_FLOAT_EQ(Tiredness->RestAtTruckYard(Play.World()), 0.f) << "a fresh driver does not sleep";
    EXPECT_FLOAT_EQ(Tiredness->RestFully(Play.World(), 1.25f, TEXT("Layby")), 0.f);
    EXPECT_TRUE(Rested.IsEmpty());

    Tiredness->CurrentTiredness = 50.f;
    Tiredness->ImmunitySecondsLeft = 30.f;
    // 50 points take half of the 8 hours. A rest at the yard leaves the place name empty and ends
    // the immunity as well.
    EXPECT_FLOAT_EQ(Tiredness->RestAtTruckYard(Play.World()), 4.f);
    EXPECT_NEAR(Clock->GetTimeOfDay(), 14.f, 1e-3f);
    EXPECT_EQ(Tiredness->GetLastRestPlaceName(), FString());
    EXPECT_FLOAT_EQ(Tiredness->ImmunitySecondsLeft, 0.f);
    Tiredness->CurrentTiredness = 50.f;
    EXPECT_FLOAT_EQ(Tiredness->RestFully(Play.World(), Settings->RestAreaHoursMultiplier, TEXT("Moor Lane Layby")), 5.f);
    EXPECT_NEAR(Clock->GetTimeOfDay(), 19.f, 1e-3f);
    EXPECT_EQ(Tiredness->GetLastRestPlaceName(), FString(TEXT("Moor Lane Layby")));
    // Past midnight the day turns.
    Tiredness->CurrentTiredness = 100.f;
    // 8 hours x 1.25 make 10, and 19:00 plus 10 hours is 05:00 on day 11.
    EXPECT_FLOAT_EQ(Tiredness->RestFully(Play.World(), 1.25f, TEXT("Moor Lane Layby")), 10.f);
    EXPECT_EQ(Clock->GetDayNumber(), 11);
    // Only the three rests that took hours were broadcast, not the two tries of the fresh driver.
    EXPECT_EQ(Rested.Num(), 3);
    EXPECT_FLOAT_EQ(Tiredness->CurrentTiredness, 0.f);
}

TEST(TirednessHUD, TheFeedbackLinesTellOfSleepsStrikesResetsAndRests)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = ATirednessTestGameMode::StaticClass(); });
    Play.Step(1);
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->MessageLogHUDWidget);
    UTirednessSubsystem* Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    // The second decimal shows that the message rounds the hours to one: 2.54 reads as 2.5.
    Tiredness->OnDriverFellAsleep.Broadcast(2.54f);
    Tiredness->OnSleepStrikeIssued.Broadcast(2, 350.f, 25.f);
    Tiredness->OnSleepStrikesReset.Broadcast();
    // The message takes the place from this field when the broadcast comes, so it must be set
    // first. An empty name reads as the Truck Yard.
    Tiredness->LastRestPlaceName = TEXT("Moor Lane Layby");
    Tiredness->OnDriverRested.Broadcast(5.f);
    Tiredness->LastRestPlaceName.Empty();
    Tiredness->OnDriverRested.Broadcast(4.f);
    TArray<FString> Lines;
    for (const auto& Line : Controller->MessageLogHUDWidget->GetLines())
        if (Line && Line->Text.Get()) Lines.Add(Line->Text.Get()->GetText().ToString());
    const TCHAR* const Expected[] = {
        TEXT("You fell asleep at the wheel! Lost 2.5 hours -- truck recovered to the Truck Yard."),
        TEXT("Fined for falling asleep while driving -- Strike 2: -£350, -25 reputation"),
        TEXT("Your driving record is clean again -- sleep strikes reset"),
        TEXT("Rested at Moor Lane Layby -- 5.0 hours passed. Tiredness fully recovered."),
        TEXT("Rested at the Truck Yard -- 4.0 hours passed. Tiredness fully recovered.")};
    // Looks for each line anywhere in the log, so neither the order nor other messages matter.
    for (const TCHAR* Line : Expected) EXPECT_TRUE(Lines.Contains(FString(Line))) << Line;
}

} // namespace
