// The fleet in the town as the player starts it: the new game's van, buying at the showroom, the truck
// yard's bays, switching vehicles, and the fleet surviving a save and a fresh start of the game.
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/TrafficSettings.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"
#include "Support/NoTrafficOnStart.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace
{
AVehicleShowroom* FleetTownShowroom(UWorld* World)
{
    TActorIterator<AVehicleShowroom> It(World);
    return It ? *It : nullptr;
}

float FleetTownCargoKg(const FFleetVehicleData& Vehicle)
{
    float Kg = 0.f;
    for (const FWasteCargoLoad& Load : Vehicle.CargoLoads)
        Kg += Load.WeightKg;
    return Kg;
}

std::string FleetTownRunGame(const FString& SavedDir, const TCHAR* Arguments)
{
    const FString Command =
        FString::Printf(TEXT("KP_SAVED_DIR=%s %s %s < /dev/null 2>&1"), *SavedDir, KP_GAME_EXECUTABLE, Arguments);
    std::string Output;
    FILE* Pipe = popen(*Command, "r");
    if (!Pipe)
        return Output;
    char Buffer[4096];
    while (size_t Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe))
        Output.append(Buffer, Read);
    pclose(Pipe);
    return Output;
}
} // namespace

TEST(FleetTownTest, ANewGameDrivesTheOldTransitVanAndTheShowroomFillsTheYard)
{
    UseOwnSavedDir();
    FGuid VanId, TruckId;
    {
        FPlayTest Play;
        UWorld* World = Play.OpenLevel(TEXT("L_World"));
        ASSERT_NE(World, nullptr);
        Play.Step(3);
        UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_TRUE(Fleet && Van);

        ASSERT_EQ(Fleet->Vehicles.Num(), 1);
        const FFleetVehicleData& First = Fleet->Vehicles[0];
        EXPECT_EQ(First.VehicleName, FString(TEXT("Old Transit Van")));
        EXPECT_EQ(First.VehicleType, EVehicleType::StarterCollectionTruck);
        EXPECT_EQ(First.Status, EVehicleStatus::Active);
        EXPECT_FLOAT_EQ(First.CurrentCondition, 100.f);
        EXPECT_FLOAT_EQ(First.MaxCondition, 100.f);
        EXPECT_FLOAT_EQ(First.CurrentValue, 0.f);
        EXPECT_EQ(Fleet->ActiveVehicleId, First.VehicleId);
        EXPECT_EQ(Van->VehicleId, First.VehicleId);
        VanId = First.VehicleId;

        // The showroom of the town sells through the fleet.
        AVehicleShowroom* Showroom = FleetTownShowroom(World);
        ATruckYardBase* Yard = ATruckYardBase::FindYard(World);
        ASSERT_TRUE(Showroom && Yard);
        USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        // The first vehicle bought is a milestone; its reward stays out of the price checks.
        Play.GameInstance()->GetSubsystem<UMilestoneSubsystem>()->ReachedMilestones.AddUnique(
            UMilestoneSubsystem::GetMilestoneId(EMilestone::FirstNewVehicle));
        Economy->FundsGBP = 100000.f;
        FString Reason;
        ASSERT_TRUE(Showroom->PurchaseVehicle(EVehicleType::MediumRecyclingTruck, Reason)) << *Reason;
        EXPECT_FLOAT_EQ(Economy->GetFunds(), 75000.f);
        ASSERT_TRUE(Showroom->PurchaseVehicle(EVehicleType::SorvoTruck, Reason)) << *Reason;
        EXPECT_FLOAT_EQ(Economy->GetFunds(), 55000.f);
        EXPECT_FALSE(Showroom->PurchaseVehicle(EVehicleType::ScrapVan, Reason));
        EXPECT_EQ(Reason, FString(TEXT("Truck Yard is full (3/3 vehicles) -- expand the yard first.")));
        EXPECT_FLOAT_EQ(Economy->GetFunds(), 55000.f);
        TruckId = Fleet->Vehicles[1].VehicleId;
        EXPECT_EQ(Fleet->Vehicles[1].VehicleName, FString(TEXT("Recycling Truck")));

        // Both stored vehicles stand in bays of the yard: a body and its parts each.
        EXPECT_EQ(Yard->ParkingSlots.Num(), 3);
        EXPECT_GE(Yard->ParkedVehicleProxies.Num(), 2 * 5);
        // The copies stand inside the yard, on its ground.
        for (const UStaticMeshComponent* Proxy : Yard->ParkedVehicleProxies)
        {
            const FVector At = Proxy->GetComponentLocation();
            EXPECT_TRUE(Yard->IsLocationInsideYard(At)) << *At.ToString();
            EXPECT_NEAR(At.Z, Yard->GetActorLocation().Z, 400.0) << *At.ToString();
        }

        ASSERT_TRUE(Fleet->ExpandTruckYard(Reason)) << *Reason;
        EXPECT_FLOAT_EQ(Economy->GetFunds(), 40000.f);
        EXPECT_EQ(Fleet->GetVehicleCapacity(), 8);
        EXPECT_EQ(Yard->GetBuiltForCapacity(), 8);
        EXPECT_EQ(Yard->ParkingSlots.Num(), 8);

        // The van carries a load; the switch sends it to the yard and puts the player in the truck.
        Van->GetCollectionComponent()->AddCargoLoad(EWasteType::MixedWaste, 30.f, 12.f);
        APlayerController* Controller = Play.PlayerController();
        ASSERT_TRUE(Yard->RequestSwitchVehicle(TruckId, Controller, Reason)) << *Reason;
        Play.Step(2);
        ASorvoVanPawn* Truck = Cast<ASorvoVanPawn>(Controller->GetPawn());
        ASSERT_NE(Truck, nullptr);
        EXPECT_TRUE(Truck->GetClass()->GetName().Contains(TEXT("BP_Truck_Recycle")));
        EXPECT_EQ(Truck->VehicleType, EVehicleType::MediumRecyclingTruck);
        EXPECT_EQ(Truck->VehicleId, TruckId);
        FFleetVehicleData VanRecord;
        ASSERT_TRUE(Fleet->GetVehicleData(VanId, VanRecord));
        EXPECT_EQ(VanRecord.Status, EVehicleStatus::Stored);
        EXPECT_FLOAT_EQ(FleetTownCargoKg(VanRecord), 30.f);
        EXPECT_TRUE(Yard->GetRetrievalTransform().GetLocation().Equals(Truck->GetActorLocation(), 300.0));

        // The truck gets an upgrade of its own.
        Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>()->CurrentLevel = 20;
        ASSERT_TRUE(Truck->GetUpgradeComponent()->PurchaseNextUpgrade(EUpgradeCategory::Engine, Reason)) << *Reason;
        Fleet->SaveFleet();
    }

    // A fresh start of the game loads the fleet: the truck is driven, the van waits with its load.
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(3);
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    ASSERT_EQ(Fleet->Vehicles.Num(), 3);
    EXPECT_EQ(Fleet->ActiveVehicleId, TruckId);
    EXPECT_EQ(Fleet->GetCurrentYardTier(), ETruckYardTier::ExpandedYard);
    ASorvoVanPawn* Driven = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Driven, nullptr);
    EXPECT_EQ(Driven->VehicleId, TruckId);
    EXPECT_EQ(Driven->VehicleType, EVehicleType::MediumRecyclingTruck);
    EXPECT_EQ(Driven->GetUpgradeComponent()->GetCurrentTierIndex(EUpgradeCategory::Engine), 0);
    FFleetVehicleData VanRecord;
    ASSERT_TRUE(Fleet->GetVehicleData(VanId, VanRecord));
    EXPECT_EQ(VanRecord.Status, EVehicleStatus::Stored);
    EXPECT_FLOAT_EQ(FleetTownCargoKg(VanRecord), 30.f);

    // A second later the truck stands again where it was last driven: at the yard, not at the start.
    FFleetVehicleData TruckRecord;
    ASSERT_TRUE(Fleet->GetVehicleData(TruckId, TruckRecord));
    const FVector LastDriven = TruckRecord.LastDrivenTransform.GetLocation();
    EXPECT_GT(FVector::Dist2D(Driven->GetActorLocation(), LastDriven), 2000.0) << "the level starts at its player start";
    Play.StepSeconds(1.5);
    EXPECT_LT(FVector::Dist2D(Driven->GetActorLocation(), LastDriven), 300.0);
}

// What the saved game holds of the fleet, read the way the game reads it.
struct FFleetTownSaved
{
    bool bLoaded = false;
    TArray<FFleetVehicleData> Vehicles;
    FGuid ActiveId;
};

FFleetTownSaved FleetTownReadSave()
{
    FFleetTownSaved Saved;
    FPlayTest Play;
    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    ETruckYardTier Tier;
    TArray<FCompanyExpense> Expenses;
    TArray<FCompanyRevenue> Revenue;
    Saved.bLoaded = Save && Save->LoadFleetData(Saved.Vehicles, Saved.ActiveId, Tier, Expenses, Revenue);
    return Saved;
}

// The real executable starts a new fleet, and a later start of it takes up the fleet a play left.
TEST(FleetTownTest, TheGameExecutableStartsAndKeepsTheFleet)
{
    UseOwnSavedDir();
    const FString SavedDir = FString(std::getenv("KP_SAVED_DIR"));
    const std::string NewGame = FleetTownRunGame(SavedDir, TEXT("L_World -headless -Frames=30"));
    const FFleetTownSaved First = FleetTownReadSave();
    ASSERT_TRUE(First.bLoaded) << NewGame;
    ASSERT_EQ(First.Vehicles.Num(), 1);
    EXPECT_EQ(First.Vehicles[0].VehicleName, FString(TEXT("Old Transit Van")));
    EXPECT_EQ(First.ActiveId, First.Vehicles[0].VehicleId);
    EXPECT_EQ(First.Vehicles[0].LastDrivenMapName, FString(TEXT("L_World")));

    FGuid TruckId;
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(3);
        UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        ASSERT_EQ(Fleet->Vehicles.Num(), 1) << "the executable's new game was saved";
        EXPECT_EQ(Fleet->ActiveVehicleId, First.ActiveId);
        Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->FundsGBP = 30000.f;
        FString Reason;
        ASSERT_TRUE(Fleet->PurchaseVehicle(EVehicleType::SorvoTruck, Reason)) << *Reason;
        TruckId = Fleet->Vehicles[1].VehicleId;
        Cast<ASorvoVanPawn>(Play.PlayerPawn())->GetCollectionComponent()->AddCargoLoad(EWasteType::Recycling, 42.f, 5.f);
        ATruckYardBase* Yard = ATruckYardBase::FindYard(Play.World());
        ASSERT_TRUE(Yard->RequestSwitchVehicle(TruckId, Play.PlayerController(), Reason)) << *Reason;
    }

    // The executable drives the truck it finds in the save and saves the fleet again as it quits.
    const std::string Loaded = FleetTownRunGame(SavedDir, TEXT("L_World -headless -Frames=30"));
    const FFleetTownSaved Second = FleetTownReadSave();
    ASSERT_TRUE(Second.bLoaded) << Loaded;
    ASSERT_EQ(Second.Vehicles.Num(), 2) << Loaded;
    EXPECT_EQ(Second.ActiveId, TruckId);
    EXPECT_EQ(Second.Vehicles[0].VehicleName, FString(TEXT("Old Transit Van")));
    EXPECT_EQ(Second.Vehicles[0].Status, EVehicleStatus::Stored);
    EXPECT_FLOAT_EQ(FleetTownCargoKg(Second.Vehicles[0]), 42.f);
    EXPECT_EQ(Second.Vehicles[1].VehicleName, FString(TEXT("Garbage Truck")));
    EXPECT_EQ(Second.Vehicles[1].Status, EVehicleStatus::Active);
    EXPECT_FLOAT_EQ(Second.Vehicles[1].CurrentValue, 20000.f);
}

// A career quit with the van backed into a site's bay to unload continues with the van in that bay, not
// back on the yard's apron where the level starts, whether taken up in a fresh start of the game or from
// its main menu: against the Tip Road Transfer Station's container, and against the back wall of the
// General Waste Transfer Station's bay.
TEST(FleetTownTest, AVanSavedInASitesBayContinuesBesideTheBay)
{
    const FNoTrafficOnStart NoTraffic;

    struct FBayCase
    {
        const TCHAR* Site;
        // Where the van's middle stands along the bay's axis from its middle (cm), its nose out along it.
        double Along;
    };
    for (const FBayCase& Case : {FBayCase{TEXT("TransferStation_TipRoad_Bay"), -705.0}, FBayCase{TEXT("Facility_StarterTown_TransferStation"), -540.0}})
    {
        SCOPED_TRACE(Case.Site);
        // A new career for each (no traffic in either run: a car passing the bay would nudge the van
        // between the save and its reading).
        UseOwnSavedDir();
        const FString SavedDir = FString(std::getenv("KP_SAVED_DIR"));
        IFileManager::Get().MakeDirectory(*FPaths::Combine(SavedDir, TEXT("Config")), true);
        ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n"),
                                                  *FPaths::Combine(SavedDir, TEXT("Config/Game.ini"))));
        FVector Bay = FVector::ZeroVector;
        FVector Start = FVector::ZeroVector;
        {
            FPlayTest Play;
            Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveIntroFlag(true);
            UWorld* World = Play.OpenLevel(TEXT("L_World"));
            ASSERT_NE(World, nullptr);
            Play.Step(2);
            ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
            ASSERT_NE(Van, nullptr);
            Start = Van->GetActorLocation();
            AWasteDropOffPointBase* Site = nullptr;
            for (TActorIterator<AWasteDropOffPointBase> It(World); It && !Site; ++It)
                if (It->GetName() == Case.Site) Site = *It;
            ASSERT_NE(Site, nullptr);
            FTransform Zone;
            FVector Half;
            Site->GetUnloadZone(Zone, Half);
            const FVector Axis = Zone.GetRotation().GetForwardVector().GetSafeNormal2D();
            const FVector At = Zone.GetLocation() + Axis * Case.Along;
            const FVector Facing = Case.Along < 0.0 ? -Axis : Axis;
            Van->SetActorLocationAndRotation(FVector(At.X, At.Y, At.Z + 120.0), Facing.Rotation(), false, nullptr, ETeleportType::ResetPhysics);
            Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
            Play.StepSeconds(3.0);
            Bay = Van->GetActorLocation();
            ASSERT_GT(FVector::Dist2D(Bay, Start), 20000.0) << "the bay lies far from the level's start";
            Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveGameNow();
        }

        // Continued in a fresh start of the game, and again from its main menu after leaving the career there
        // (the game saves as it goes): each time, a few seconds into the level, the van stands by its bay.
        const FGameRun Run = RunSavedCareerScriptToEnd(KP_GAME_EXECUTABLE,
                                                       TEXT("100 where\n110 Escape\n130 click \"Return to Main Menu\"\n150 click \"Confirm\"\n"
                                                            "160 await \"Play\" 600\n170 click \"Play\"\n300 where\n"),
                                                       310);
        ASSERT_TRUE(Run.Output.Contains(TEXT("Opening level L_MainMenu"))) << *Run.Output;
        const TArray<FVector2D> Wheres = GameRunWheres(Run.Output);
        ASSERT_EQ(Wheres.Num(), 2) << *Run.Output;
        for (const FVector2D& Now : Wheres)
        {
            EXPECT_LT(FVector2D::Distance(Now, FVector2D(Bay.X, Bay.Y)), 300.0) << "where it was saved, by the bay at " << *Bay.ToString() << "\n" << *Run.Output;
            EXPECT_GT(FVector2D::Distance(Now, FVector2D(Start.X, Start.Y)), 20000.0) << "not at the level's start\n" << *Run.Output;
        }
    }
}
