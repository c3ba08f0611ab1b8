// The gritter and snow plough in the town, driven by the player: switching, salt, treatment, the plough's
// speed cap and the salt refill at the truck yard.
#include <gtest/gtest.h>

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"
#include "Kelpmoor/Vehicle/WinterServiceComponent.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
class WinterServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        ASSERT_TRUE(Controller && Controller->MessageLogHUDWidget);
        Roads = UWinterRoadSubsystem::Get(Play.World());
        ASSERT_NE(Roads, nullptr);
        Roads->EnsurePieces();
        ASSERT_GT(Roads->GetPieces().Num(), 10);
    }
    // A truck of the class on the middle of a road piece, facing along it, driven by the player.
    ASorvoVanPawn* Drive(const TCHAR* Name)
    {
        UClass* Class = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, *FString::Printf("/Game/Blueprints/Vans/%s.%s_C", Name, Name));
        const UWinterRoadSubsystem::FRoadPiece& Piece = Roads->GetPieces()[Roads->GetPieces().Num() / 2];
        Along = (Piece.End - Piece.Start).GetSafeNormal2D();
        const FVector Where = Piece.Middle + FVector(0, 0, 120);
        const FRotator Facing = Along.Rotation();
        ASorvoVanPawn* Truck = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(Class, &Where, &Facing));
        if (!Truck) return nullptr;
        Controller->Possess(Truck);
        Play.Step(2);
        Service = Truck->FindComponentByClass<UWinterServiceComponent>();
        return Truck;
    }
    // Frames with the body held at this ground speed along the road.
    void Roll(ASorvoVanPawn* Truck, float SpeedCmPerSec, double Seconds)
    {
        const int32 Frames = int32(Seconds * 60.0 + 0.5);
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            Truck->GetVanMesh()->SetPhysicsLinearVelocity(Along * SpeedCmPerSec);
            Play.Step(1);
        }
    }
    void UntreatEveryRoad()
    {
        for (UWinterRoadSubsystem::FRoadPiece& Piece : Roads->GetMutablePieces()) Piece.TreatedUntilHours = -1.0;
    }
    int32 LinesStartingWith(const TCHAR* Start) const
    {
        int32 Count = 0;
        for (const TSharedPtr<FMessageLogEntry>& Line : Controller->MessageLogHUDWidget->GetLines())
            if (Line && Line->Text.IsValid() && Line->Text->GetText().ToString().StartsWith(Start)) ++Count;
        return Count;
    }

    FPlayTest Play;
    AKelpmoorPlayerController* Controller = nullptr;
    UWinterRoadSubsystem* Roads = nullptr;
    UWinterServiceComponent* Service = nullptr;
    FVector Along = FVector(1, 0, 0);
};

TEST_F(WinterServiceTest, AnEmptyHopperRefusesAndGrittingUsesSaltOnlyOnNewRoadAtSpeed)
{
    ASorvoVanPawn* Truck = Drive(TEXT("BP_Truck_Gritter"));
    ASSERT_TRUE(Truck && Service);
    ASSERT_EQ(Service->Mode, EWinterServiceMode::Gritter);
    EXPECT_EQ(Service->GetSaltKg(), 6000.f) << "full at play start";
    ASSERT_TRUE(Service->SpinnerPart.IsValid());

    Service->SaltKg = 1.0f;
    EXPECT_TRUE(Service->Toggle());
    EXPECT_FALSE(Service->IsWorking());
    EXPECT_EQ(LinesStartingWith(TEXT("The salt hopper is empty -- stop at the Truck Yard to refill it.")), 1);
    Service->SaltKg = 1.1f;
    Service->Toggle();
    EXPECT_TRUE(Service->IsWorking());
    EXPECT_EQ(LinesStartingWith(TEXT("Gritting ON -- 0.0 t of salt in the hopper. Press F to stop.")), 1);
    Service->SetWorking(false);

    // At 79 cm/s the spinner throws salt but no road is treated and no salt is used.
    UntreatEveryRoad();
    Service->SaltKg = 3000.f;
    Service->SetWorking(true);
    Roll(Truck, 79.f, 2.0);
    EXPECT_GT(Service->GetSpinnerSpeedRpm(), 150.f);
    ASSERT_NE(Service->SprayFX, nullptr);
    EXPECT_GT(Service->SprayFX->GetLiveCount(), 0);
    EXPECT_EQ(Service->GetSaltKg(), 3000.f);

    // At speed on untreated road: salt goes, and the low-salt warning comes once per switching on.
    Service->SaltKg = 905.f;
    Roll(Truck, 150.f, 2.0);
    EXPECT_LT(Service->GetSaltKg(), 900.f);
    EXPECT_EQ(LinesStartingWith(TEXT("Salt is running low -- refill at the Truck Yard.")), 1);
    UntreatEveryRoad();
    Roll(Truck, 150.f, 1.0);
    EXPECT_EQ(LinesStartingWith(TEXT("Salt is running low -- refill at the Truck Yard.")), 1);
    Service->SetWorking(false);
    Service->SetWorking(true);
    UntreatEveryRoad();
    Roll(Truck, 150.f, 1.0);
    EXPECT_EQ(LinesStartingWith(TEXT("Salt is running low -- refill at the Truck Yard.")), 2);

    // The last of the salt stops the gritter.
    Service->SaltKg = 2.f;
    UntreatEveryRoad();
    Roll(Truck, 150.f, 1.0);
    EXPECT_FALSE(Service->IsWorking());
    EXPECT_EQ(LinesStartingWith(TEXT("Out of salt -- gritting stopped. Refill at the Truck Yard.")), 1);

    // Out of the player's hands the tool switches off.
    Service->SaltKg = 3000.f;
    Service->SetWorking(true);
    Controller->UnPossess();
    Play.Step(1);
    EXPECT_FALSE(Service->IsWorking());
}

TEST_F(WinterServiceTest, ThePloughCapsTheSpeedWhileItsBladeIsDown)
{
    ASorvoVanPawn* Truck = Drive(TEXT("BP_Truck_SnowPlough"));
    ASSERT_TRUE(Truck && Service);
    ASSERT_EQ(Service->Mode, EWinterServiceMode::SnowPlough);
    ASSERT_TRUE(Service->BladePart.IsValid());
    EXPECT_EQ(Service->GetBladeLiftDegrees(), 14.f) << "starts raised";
    // The interact key, with no place in reach, works the tool.
    FScriptedInput Input;
    Input.Tap(EKeys::F);
    Play.Step(1);
    ASSERT_TRUE(Service->IsWorking());
    EXPECT_EQ(Truck->GetVanMovementComponent()->ToolSpeedCapMph, 25.f);
    EXPECT_EQ(LinesStartingWith(TEXT("Plough DOWN -- clearing snow (max 25 mph). Press F to raise it.")), 1);
    Play.StepSeconds(1.5);
    EXPECT_NEAR(Service->GetBladeLiftDegrees(), 0.f, 0.01f);

    // On a snowy road at speed the blade clears the snow ahead and throws it aside.
    for (UWinterRoadSubsystem::FRoadPiece& Piece : Roads->GetMutablePieces()) Piece.SnowDepth = 0.6f;
    Roll(Truck, 150.f, 1.0);
    const FVector BladePoint = Service->BladePart->GetComponentLocation() + Truck->GetVanMesh()->GetForwardVector() * 150.0;
    EXPECT_LT(Roads->GetSnowDepthAt(BladePoint), 0.1f);
    ASSERT_NE(Service->SprayFX, nullptr);
    EXPECT_GT(Service->SprayFX->GetLiveCount(), 0);
    Service->Toggle();
    EXPECT_EQ(Truck->GetVanMovementComponent()->ToolSpeedCapMph, -1.f);
    EXPECT_EQ(LinesStartingWith(TEXT("Plough UP.")), 1);
}

TEST_F(WinterServiceTest, TheHopperRefillsAtTheTruckYardWhileTheMoneyLasts)
{
    TArray<AActor*> Yards;
    UGameplayStatics::GetAllActorsOfClass(Play.World(), ATruckYardBase::StaticClass(), Yards);
    ASSERT_FALSE(Yards.IsEmpty());
    ASorvoVanPawn* Truck = Drive(TEXT("BP_Truck_Gritter"));
    ASSERT_TRUE(Truck && Service);
    Truck->SetActorLocationAndRotation(Yards[0]->GetActorLocation() + FVector(0, -2600, 100), FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
    Play.StepSeconds(1.0);
    ASSERT_TRUE(Truck->GetTruckYardComponent()->CanEnterTruckYard());
    USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(Play.World());

    // Within half a kilo of full: nothing happens.
    Economy->FundsGBP = 1000.f;
    Service->SaltKg = 5999.6f;
    Play.StepSeconds(0.5);
    EXPECT_EQ(Service->GetSaltKg(), 5999.6f);
    EXPECT_EQ(Economy->GetFunds(), 1000.f);
    EXPECT_EQ(LinesStartingWith(TEXT("Refilling the salt hopper...")), 0);

    // 500 kg a second at 45 a tonne, charged as "Grit salt"; full after 2 s from 5 t.
    Service->SaltKg = 5000.f;
    Play.StepSeconds(2.2);
    EXPECT_EQ(Service->GetSaltKg(), 6000.f);
    EXPECT_NEAR(Economy->GetFunds(), 1000.f - 45.f, 0.05f);
    EXPECT_EQ(LinesStartingWith(TEXT("Refilling the salt hopper...")), 1);
    EXPECT_EQ(LinesStartingWith(TEXT("Salt hopper full.")), 1);

    // With 5 left the refill runs until a frame's salt costs more than the money left.
    Economy->FundsGBP = 5.f;
    Service->SaltKg = 3000.f;
    Play.StepSeconds(3.0);
    EXPECT_FALSE(Service->IsRefilling());
    EXPECT_GT(Service->GetSaltKg(), 3100.f);
    EXPECT_LT(Service->GetSaltKg(), 3112.f) << "5 buys 111 kg at most";
    EXPECT_GE(Economy->GetFunds(), 0.f) << "never overdrawn by the salt not yet charged";
    EXPECT_EQ(LinesStartingWith(TEXT("Not enough money to buy more salt.")), 1);

    // With no money at all there is neither salt nor a message.
    Economy->FundsGBP = 0.f;
    Service->SaltKg = 3000.f;
    Play.StepSeconds(1.0);
    EXPECT_EQ(Service->GetSaltKg(), 3000.f);
    EXPECT_EQ(LinesStartingWith(TEXT("Refilling the salt hopper...")), 1);
}
} // namespace
