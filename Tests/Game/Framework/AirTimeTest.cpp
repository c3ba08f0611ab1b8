#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Audio/RadioChatterSettings.h"
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Framework/AirTimeSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Support/PlayTest.h"

class AAirTimeTestGameMode : public AGameModeBase
{
    KP_CLASS(AAirTimeTestGameMode, AGameModeBase)

public:
    AAirTimeTestGameMode()
    {
        PlayerControllerClass = AKelpmoorPlayerController::StaticClass();
        DefaultPawnClass = nullptr;
    }
};

KP_IMPLEMENT_CLASS(AAirTimeTestGameMode)

class AirTimeTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        FUIViewport::Get().Reset();
        FWidgetInput::Get().Reset();
        Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AAirTimeTestGameMode::StaticClass(); });
        Play.Step(1);
        PC = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        ASSERT_NE(PC, nullptr);
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
        // The test flies the van by hand: its physics, suspension and driving model stay out of it.
        Van->GetVanMesh()->SetSimulatePhysics(false);
        Van->Suspension->SetComponentTickEnabled(false);
        Van->VanMovement->SetComponentTickEnabled(false);
        Van->Suspension->Wheels.SetNum(4);
        PC->Possess(Van);
        AirTime = Play.World()->GetSubsystem<UAirTimeSubsystem>();
        ASSERT_NE(AirTime, nullptr);
        Records = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>();
        ASSERT_NE(Records, nullptr);
        Records->RecordsData = FCompanyRecordsSaveData();

        // The mentor answers every jump at once: no quiet start, gap, cooldown or chance in the way.
        URadioChatterSettings* Chatter = GetMutableDefault<URadioChatterSettings>();
        SavedChatter = Chatter->Triggers;
        SavedGap = Chatter->MinSecondsBetweenLines;
        SavedQuiet = Chatter->QuietStartSeconds;
        FRadioChatterLines BigAir;
        BigAir.Trigger = ERadioTrigger::BigAir;
        BigAir.Lines = {TEXT("Big air!")};
        BigAir.CooldownSeconds = 0.f;
        Chatter->Triggers = {BigAir};
        Chatter->MinSecondsBetweenLines = 0.f;
        Chatter->QuietStartSeconds = 0.f;
        URadioChatterSubsystem::Get(Play.World())->OnRadioLine.AddLambda(
            [this](const FString&, const FString&, float) { ++Spoken; });

        SetGrounded(true);
        Van->VanMovement->Velocity = FVector(1500, 0, 0);
        Play.Step(1);
    }

    void TearDown() override
    {
        URadioChatterSettings* Chatter = GetMutableDefault<URadioChatterSettings>();
        Chatter->Triggers = SavedChatter;
        Chatter->MinSecondsBetweenLines = SavedGap;
        Chatter->QuietStartSeconds = SavedQuiet;
        FWidgetInput::Get().Reset();
    }

    void SetGrounded(bool bGrounded)
    {
        for (FVanSuspensionWheel& Wheel : Van->Suspension->Wheels)
            Wheel.bGrounded = bGrounded;
    }

    // Leaves the ground, flies an arc of the given height and length for about Seconds, and lands.
    void Jump(float Seconds, double HeightCm, double LengthCm)
    {
        const FVector Start = Van->GetActorLocation();
        const int32 Frames = int32(std::lround(Seconds / Play.FixedDt)) + 1;
        SetGrounded(false);
        for (int32 F = 0; F < Frames; ++F)
        {
            const double U = double(F) / Frames;
            Van->SetActorLocation(Start + FVector(LengthCm * U, 0.0, 4.0 * HeightCm * U * (1.0 - U)));
            Play.Step(1);
        }
        Van->SetActorLocation(Start + FVector(LengthCm, 0.0, 0.0));
        SetGrounded(true);
        Play.Step(1);
    }

    int32 MessageCount() const { return PC->MessageLogHUDWidget->GetLines().Num(); }
    FString LastMessage() const
    {
        const TSharedPtr<FMessageLogEntry>& Line = PC->MessageLogHUDWidget->GetLines().Last();
        return Line->Text.IsValid() ? Line->Text->GetText().ToString() : FString();
    }
    // Lines spoken so far (each is spoken on the frame after it was asked for).
    int32 ChatterCount()
    {
        Play.Step(1);
        return Spoken;
    }

    FPlayTest Play;
    AKelpmoorPlayerController* PC = nullptr;
    ASorvoVanPawn* Van = nullptr;
    UAirTimeSubsystem* AirTime = nullptr;
    UCompanyRecordsSubsystem* Records = nullptr;
    TArray<FRadioChatterLines> SavedChatter;
    float SavedGap = 0.f;
    float SavedQuiet = 0.f;
    int32 Spoken = 0;
};

TEST_F(AirTimeTest, AJumpIsMeasuredFromLeavingToTouchingTheGround)
{
    EXPECT_EQ(AirTime->TrackedVehicle.Get(), Van);
    Jump(2.f, 300.0, 2000.0);
    EXPECT_FALSE(AirTime->bAirborne);
    EXPECT_NEAR(Records->RecordsData.BestAirSeconds, 2.f, 0.02f);
    EXPECT_NEAR(Records->RecordsData.BestAirHeightM, 3.f, 0.05f);
    EXPECT_NEAR(Records->RecordsData.BestAirDistanceM, 20.f, 0.01f);
    ASSERT_EQ(MessageCount(), 1);
    EXPECT_EQ(LastMessage(), TEXT("New record! Best air time 2.0 s, height 3.0 m, distance 20 m"));
    const FLinearColor Colour = PC->MessageLogHUDWidget->GetLines().Last()->Text->ColorAndOpacity.SpecifiedColor;
    EXPECT_EQ(Colour, FLinearColor(0.45f, 0.85f, 1.f, 1.f));
    EXPECT_EQ(ChatterCount(), 1);

    // A smaller big jump sets no record: the plain air-time line, and the radio again.
    Jump(1.5f, 100.0, 1000.0);
    ASSERT_EQ(MessageCount(), 2);
    EXPECT_EQ(LastMessage(), TEXT("Air time 1.5 s  --  1.0 m high, 10 m long"));
    EXPECT_EQ(ChatterCount(), 2);
}

// A van spawned or placed above the ground drops onto its wheels: that drop is no flight.
TEST_F(AirTimeTest, TheDropAfterASpawnOrAPlacementIsNoJump)
{
    ASorvoVanPawn* Fresh = Play.Spawn<ASorvoVanPawn>(FVector(5000, 0, 200));
    Fresh->GetVanMesh()->SetSimulatePhysics(false);
    Fresh->Suspension->SetComponentTickEnabled(false);
    Fresh->VanMovement->SetComponentTickEnabled(false);
    Fresh->Suspension->Wheels.SetNum(4);
    for (FVanSuspensionWheel& Wheel : Fresh->Suspension->Wheels)
        Wheel.bGrounded = false;
    Fresh->VanMovement->Velocity = FVector(0, 0, -500);
    PC->Possess(Fresh);
    for (int32 F = 0; F < 60; ++F)
    {
        Fresh->SetActorLocation(FVector(5000, 0, 200 - 2.5 * F));
        Play.Step(1);
    }
    for (FVanSuspensionWheel& Wheel : Fresh->Suspension->Wheels)
        Wheel.bGrounded = true;
    Play.Step(2);
    EXPECT_EQ(MessageCount(), 0);
    EXPECT_FLOAT_EQ(Records->RecordsData.BestAirSeconds, 0.f);

    // Placed 30 m away (a reset, a tow), the drop that follows counts for nothing either.
    PC->Possess(Van);
    Play.Step(1);
    SetGrounded(false);
    Van->SetActorLocation(Van->GetActorLocation() + FVector(3000, 0, 200));
    for (int32 F = 0; F < 60; ++F)
    {
        Van->AddActorWorldOffset(FVector(0, 0, -2.5));
        Play.Step(1);
    }
    SetGrounded(true);
    Play.Step(2);
    EXPECT_EQ(MessageCount(), 0);
    // Back on its wheels, a real jump counts again.
    Jump(1.5f, 100.0, 1000.0);
    EXPECT_EQ(MessageCount(), 1);
}

TEST_F(AirTimeTest, ShortJumpsCountOnlyFromTheThresholdAndSpeakOnlyWhenBig)
{
    // Under 0.4 s: nothing at all.
    Jump(0.3f, 50.0, 300.0);
    EXPECT_EQ(Records->RecordsData.BestAirSeconds, 0.f);
    EXPECT_EQ(MessageCount(), 0);

    // 0.8 s with better records already held: recorded as nothing new, so silent.
    Records->RecordsData.BestAirSeconds = 5.f;
    Records->RecordsData.BestAirHeightM = 10.f;
    Records->RecordsData.BestAirDistanceM = 100.f;
    Jump(0.8f, 100.0, 800.0);
    EXPECT_EQ(MessageCount(), 0);

    // 0.8 s that beats the distance: the record line, but no radio under a second.
    Records->RecordsData.BestAirDistanceM = 5.f;
    Jump(0.8f, 100.0, 800.0);
    ASSERT_EQ(MessageCount(), 1);
    EXPECT_EQ(LastMessage(), TEXT("New record! Best distance 8 m"));
    EXPECT_EQ(ChatterCount(), 0);
}

TEST_F(AirTimeTest, TeleportTiltAndStallingCancelTheJump)
{
    struct FCase
    {
        const char* Name;
        // Upsets the flight half a second in; the vehicle touches down 0.5 s later.
        TFunction<void(AirTimeTest&)> Upset;
        bool bCancelledAtOnce;
    };
    const FCase Cases[] = {
        {"teleported onto the ground far away",
         [](AirTimeTest& T) {
             T.Van->SetActorLocation(T.Van->GetActorLocation() + FVector(5000, 0, 0));
             T.SetGrounded(true);
         },
         true},
        {"upside down", [](AirTimeTest& T) { T.Van->SetActorRotation(FRotator(0, 0, 180)); }, true},
        // Hung up with the wheels off the ground: never airborne long enough to count.
        {"stuck", [](AirTimeTest& T) { T.Van->VanMovement->Velocity = FVector(0, 0, 0); }, false},
    };
    for (const FCase& C : Cases)
    {
        SetGrounded(false);
        Play.Step(30);
        ASSERT_TRUE(AirTime->bAirborne) << C.Name;
        C.Upset(*this);
        Play.Step(1);
        if (C.bCancelledAtOnce)
        {
            EXPECT_FALSE(AirTime->bAirborne) << C.Name;
            EXPECT_EQ(AirTime->AirSeconds, 0.f) << C.Name;
        }
        Play.Step(29);
        SetGrounded(true);
        Play.Step(1);
        EXPECT_FALSE(AirTime->bAirborne) << C.Name;
        EXPECT_EQ(Records->RecordsData.BestAirSeconds, 0.f) << C.Name;
        EXPECT_EQ(MessageCount(), 0) << C.Name;

        Van->SetActorRotation(FRotator(0, 0, 0));
        Van->VanMovement->Velocity = FVector(1500, 0, 0);
        Play.Step(1);
    }
}

TEST_F(AirTimeTest, FlightLongerThanFifteenSecondsIsNotAJump)
{
    Play.FixedDt = 0.5f;
    SetGrounded(false);
    Play.Step(1);
    ASSERT_TRUE(AirTime->bAirborne);
    Play.Step(30); // 15 s in the air: still counting
    EXPECT_TRUE(AirTime->bAirborne);
    EXPECT_FLOAT_EQ(AirTime->AirSeconds, 15.f);
    Play.Step(1);
    EXPECT_FALSE(AirTime->bAirborne);
    EXPECT_EQ(AirTime->AirSeconds, 0.f);

    SetGrounded(true);
    Play.Step(1);
    EXPECT_EQ(Records->RecordsData.BestAirSeconds, 0.f);
    EXPECT_EQ(MessageCount(), 0);
    EXPECT_EQ(ChatterCount(), 0);
}

TEST_F(AirTimeTest, OnlyAVehicleWithWheelsIsWatched)
{
    Van->Suspension->Wheels.Empty();
    SetGrounded(false);
    Play.Step(10);
    EXPECT_FALSE(AirTime->bAirborne);

    // A tilted vehicle leaving the ground does not take off either.
    Van->Suspension->Wheels.SetNum(4);
    Van->SetActorRotation(FRotator(0, 0, 90));
    Play.Step(10);
    EXPECT_FALSE(AirTime->bAirborne);

    // A new vehicle resets the watch.
    Van->SetActorRotation(FRotator(0, 0, 0));
    Play.Step(1);
    ASSERT_TRUE(AirTime->bAirborne);
    ASorvoVanPawn* Other = Play.Spawn<ASorvoVanPawn>(FVector(0, 5000, 100));
    PC->Possess(Other);
    Play.Step(1);
    EXPECT_EQ(AirTime->TrackedVehicle.Get(), Other);
    EXPECT_FALSE(AirTime->bAirborne);
}
