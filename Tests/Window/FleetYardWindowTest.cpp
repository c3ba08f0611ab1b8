// The fleet in the game's window, as a player meets it: a new game drives the Old Transit Van, two
// presses of F at the showroom's Recycling Truck buy it and it waits in a bay of the truck yard; parked
// in the yard, the yard's own prompt shows over it, Tab opens the vehicle list and its SELECT brings the
// truck out at the retrieval point while the van goes into a bay; the next start loads both as they were,
// cargo and upgrades included. The long drives between the places are made by moving the van in the
// save between runs; every press, key and click is the executable's own input. Skips without a display.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/String.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/ShowroomDisplayVehicle.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

namespace
{
// Saved: this test's own folder (fresh for each test), the career the runs share.
class FleetYardWindowTest : public TWindowGameTest<>
{
protected:
    // The game in a small window on L_World (nothing here is about the layout) for Frames frames of 1/30 s,
    // playing Script; returns its output.
    std::string Play(int32 Frames, const std::string& Script, int& OutExitCode)
    {
        return PlayScript("Input.txt", Script, FString::Printf(TEXT("L_World -ResX=640 -ResY=360 -FixedDt=0.0333333 -Frames=%d"), Frames),
                          OutExitCode);
    }
};

template <typename T>
T* FleetYardFirst(UWorld* World, const TFunction<bool(const T*)>& Wanted = nullptr)
{
    TArray<AActor*> Found;
    UGameplayStatics::GetAllActorsOfClass(World, T::StaticClass(), Found);
    for (AActor* Actor : Found)
        if (!Wanted || Wanted(Cast<T>(Actor))) return Cast<T>(Actor);
    return nullptr;
}

// Stands the van, still, at Where; the world's teardown saves it there as the last-driven spot.
void FleetYardPark(FPlayTest& Game, ASorvoVanPawn* Van, const FVector& Where, double Yaw)
{
    Van->SetActorLocationAndRotation(Where, FRotator(0, Yaw, 0), false, nullptr, ETeleportType::ResetPhysics);
    Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    Game.StepSeconds(1.0);
}

// The world location of a bay of the yard.
FVector FleetYardBay(const ATruckYardBase* Yard, int32 Index)
{
    FTransform Frame = Yard->YardArea->GetComponentTransform();
    Frame.SetScale3D(FVector(1, 1, 1));
    return Frame.TransformPosition(Yard->ParkingSlots[Index].GetLocation());
}

// Some display copy of a stored vehicle stands within a bay's width of the bay.
bool FleetYardBayInUse(const ATruckYardBase* Yard, int32 Index)
{
    if (!Yard->ParkingSlots.IsValidIndex(Index)) return false;
    const FVector Bay = FleetYardBay(Yard, Index);
    for (const UStaticMeshComponent* Proxy : Yard->ParkedVehicleProxies)
        if (Proxy && FVector::Dist2D(Proxy->GetComponentLocation(), Bay) < Yard->ParkingBayWidth) return true;
    return false;
}

// Where the input script found a text: "<text>" at X Y W H, the last time it was logged (with bHighest,
// the drawing highest on the screen).
bool FleetYardFoundAt(const std::string& Output, const std::string& Text, int& X, int& Y, int& W, int& H, bool bHighest = false)
{
    const std::regex Pattern("\"" + Text + "\" at (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)");
    bool bFound = false;
    for (std::sregex_iterator It(Output.begin(), Output.end(), Pattern), End; It != End; ++It)
    {
        if (bFound && bHighest && std::stoi((*It)[2]) >= Y) continue;
        X = std::stoi((*It)[1]), Y = std::stoi((*It)[2]), W = std::stoi((*It)[3]), H = std::stoi((*It)[4]);
        bFound = true;
    }
    return bFound;
}

// How many near-white pixels a rectangle of a screenshot holds.
int32 FleetYardWhitePixels(const std::string& Path, int X0, int Y0, int X1, int Y1)
{
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    if (!ReadWindowTestPng(FString(Path.c_str()), Pixels, W, H)) return -1;
    int32 Count = 0;
    for (int Y = std::max(Y0, 0); Y < std::min(Y1, H); ++Y)
        for (int X = std::max(X0, 0); X < std::min(X1, W); ++X)
        {
            const FColor& C = Pixels[size_t(Y) * size_t(W) + size_t(X)];
            Count += C.R > 230 && C.G > 230 && C.B > 230;
        }
    return Count;
}
} // namespace

TEST_F(FleetYardWindowTest, ANewGameBuysARecyclingTruckTakesItOutOfTheYardAndKeepsBoth)
{
    // A new game, in the window.
    int Code = -1;
    std::string Output = Play(30, "", Code);
    ASSERT_EQ(Code, 0) << Output;

    FGuid VanId;
    {
        FPlayTest Game;
        ASSERT_NE(Game.OpenLevel(TEXT("L_World")), nullptr);
        Game.StepSeconds(1.5); // past the placement at the spot the van was last driven to
        UFleetManagementSubsystem* Fleet = Game.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Game.PlayerPawn());
        ASSERT_TRUE(Fleet && Van);
        ASSERT_EQ(Fleet->Vehicles.Num(), 1);
        EXPECT_EQ(Fleet->Vehicles[0].VehicleName, FString(TEXT("Old Transit Van")));
        EXPECT_EQ(Fleet->Vehicles[0].VehicleType, EVehicleType::StarterCollectionTruck);
        VanId = Fleet->Vehicles[0].VehicleId;
        EXPECT_EQ(Fleet->ActiveVehicleId, VanId);
        EXPECT_EQ(Van->VehicleId, VanId) << "the van driven is the fleet's";

        // Money for the truck, and the drive to the showroom's Recycling Truck.
        USorvoEconomySubsystem* Economy = Game.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Economy->AddCreditsWithCategory(30000.f - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Savings"));
        const AShowroomDisplayVehicle* Display = FleetYardFirst<AShowroomDisplayVehicle>(
            Game.World(), [](const AShowroomDisplayVehicle* D) { return D->GetVehicleType() == EVehicleType::MediumRecyclingTruck; });
        ASSERT_NE(Display, nullptr);
        FleetYardPark(Game, Van, Display->GetActorLocation() + FVector(0, 0, 150), 0.0);
    }

    // At the display: the first F asks, the second buys.
    Output = Play(100, "50 F\n80 F\n", Code);
    ASSERT_EQ(Code, 0) << Output;

    FGuid TruckId;
    {
        FPlayTest Game;
        ASSERT_NE(Game.OpenLevel(TEXT("L_World")), nullptr);
        Game.StepSeconds(1.5);
        UFleetManagementSubsystem* Fleet = Game.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Game.PlayerPawn());
        ATruckYardBase* Yard = ATruckYardBase::FindYard(Game.World());
        ASSERT_TRUE(Fleet && Van && Yard);
        ASSERT_EQ(Fleet->Vehicles.Num(), 2) << Output;
        const FFleetVehicleData& Truck = Fleet->Vehicles[1];
        EXPECT_EQ(Truck.VehicleName, FString(TEXT("Recycling Truck")));
        EXPECT_EQ(Truck.Status, EVehicleStatus::Stored);
        TruckId = Truck.VehicleId;
        // 25000 paid, and the first new vehicle's milestone earned 1000.
        EXPECT_NEAR(Game.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds(), 30000.f - 25000.f + 1000.f, 1.f);
        EXPECT_TRUE(FleetYardBayInUse(Yard, 0)) << "the truck stands in the yard's first bay";

        // The van takes on cargo and an engine upgrade, and drives into the yard, clear of its bays, facing
        // the yard's middle 30 m ahead.
        EXPECT_FLOAT_EQ(Van->CollectionSphere->AddCargoWeight(EWasteType::MixedWaste, 80.f), 80.f);
        UPlayerProgressionSubsystem* Progression = Game.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
        Progression->CurrentLevel = 99;
        Progression->Reputation = 1000.f;
        Game.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->AddCreditsWithCategory(100000.f, ECompanyTransactionCategory::Other,
                                                                                             TEXT("Savings"));
        FString Reason;
        ASSERT_TRUE(Van->UpgradeComponent->PurchaseNextUpgrade(EUpgradeCategory::Engine, Reason)) << *Reason;
        FTransform Frame = Yard->YardArea->GetComponentTransform();
        Frame.SetScale3D(FVector(1, 1, 1));
        const FVector Spot = Frame.TransformPosition(FVector(0, 3000, 150));
        const FVector Ahead = Yard->GetActorLocation() - Spot;
        FleetYardPark(Game, Van, Spot, FMath::RadiansToDegrees(FMath::Atan2(Ahead.Y, Ahead.X)));
        ASSERT_TRUE(Yard->IsVehicleParkedInYard(Van));
    }

    // Parked in the yard: its prompt shows, Tab lists the vehicles, and the truck is taken out.
    Output = Play(130, "60 find \"F to enter Truck Yard\"\n60 shot " + Shot("InYard.png") +
                           "\n62 Tab\n80 find \"VEHICLE SELECTION\"\n81 click \"SELECT\"\n120 find \"VEHICLE SELECTION\"\n",
                  Code);
    ASSERT_EQ(Code, 0) << Output;
    // The yard's own prompt, over the middle of the yard ahead of the van: high on the screen, above the
    // HUD's prompt line (which names the yard too: its workshop answers only beside its building).
    int X = 0, Y = 0, W = 0, H = 0;
    ASSERT_TRUE(FleetYardFoundAt(Output, "F to enter Truck Yard", X, Y, W, H, true)) << Output;
    EXPECT_LT(Y + H, 180) << "drawn over the yard (the top half of the window), not on the HUD's line";
    EXPECT_GT(FleetYardWhitePixels(Shot("InYard.png"), X, Y, X + W, Y + H), 30) << "the yard's white prompt is drawn";
    EXPECT_TRUE(FleetYardFoundAt(Output, "VEHICLE SELECTION", X, Y, W, H)) << "Tab opened the vehicle list\n" << Output;
    EXPECT_TRUE(FleetYardFoundAt(Output, "SELECT", X, Y, W, H)) << Output;
    EXPECT_NE(Output.find("\"VEHICLE SELECTION\" is not on screen"), std::string::npos) << "the list closed after taking the truck out";

    // The next start: the truck is driven from where it came out, the van waits in a bay with its load.
    FPlayTest Game;
    ASSERT_NE(Game.OpenLevel(TEXT("L_World")), nullptr);
    Game.StepSeconds(1.5);
    UFleetManagementSubsystem* Fleet = Game.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    ASorvoVanPawn* Truck = Cast<ASorvoVanPawn>(Game.PlayerPawn());
    ATruckYardBase* Yard = ATruckYardBase::FindYard(Game.World());
    ASSERT_TRUE(Fleet && Truck && Yard);
    ASSERT_EQ(Fleet->Vehicles.Num(), 2);
    EXPECT_EQ(Fleet->ActiveVehicleId, TruckId) << Output;
    EXPECT_EQ(Truck->VehicleId, TruckId);
    EXPECT_NE(Truck->GetClass()->GetName().Find(TEXT("BP_Truck_Recycle")), INDEX_NONE) << *Truck->GetClass()->GetName();
    EXPECT_LT(FVector::Dist2D(Truck->GetActorLocation(), Yard->GetRetrievalTransform().GetLocation()), 300.0)
        << "out at the retrieval point";
    FFleetVehicleData Van;
    ASSERT_TRUE(Fleet->GetVehicleData(VanId, Van));
    EXPECT_EQ(Van.Status, EVehicleStatus::Stored);
    float MixedKg = 0.f;
    for (const FWasteCargoLoad& Load : Van.CargoLoads)
        if (Load.WasteType == EWasteType::MixedWaste) MixedKg += Load.WeightKg;
    EXPECT_NEAR(MixedKg, 80.f, 0.01f) << "the van's cargo kept";
    const int32* EngineTier = Van.UpgradeTierByCategory.Find(EUpgradeCategory::Engine);
    ASSERT_NE(EngineTier, nullptr) << "the van's upgrade kept";
    EXPECT_EQ(*EngineTier, 0);
    EXPECT_TRUE(FleetYardBayInUse(Yard, 0)) << "the van stands in the yard's first bay";
}
