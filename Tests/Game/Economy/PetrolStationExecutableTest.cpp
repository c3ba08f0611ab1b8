// Every petrol station of the town in the real game: a career with a low tank fast travels to the station,
// and from where fast travel leaves it the van is steered off the street into the lane beside the pumps,
// where F fills the tank. The yard's fuel depot is one of them: F there fills up instead of opening the hub.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ContentJson.h"
#include "Engine/Framework/LevelFileLoader.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"
#include "Support/SteeredGame.h"

namespace
{
struct FPumpCase
{
    const char* Level;
    const char* Station; // the actor in the level
    const char* Name;    // the station's name, as fast travel lists it
    // Where the saved career leaves the van, when not where a new one starts: far enough for a trip.
    double StartX = 0, StartY = 0;
};

// A new career with £2,000 and 8 litres in the tank, saved in Saved.
bool PetrolStationSaveLowTank(const FString& Saved, const FPumpCase& Case)
{
    const char* Before = std::getenv("KP_SAVED_DIR");
    const std::string Kept = Before ? Before : "";
    setenv("KP_SAVED_DIR", *Saved, 1);
    bool bSaved = false;
    {
        FPlayTest Play;
        if (Play.OpenLevel(TEXT("L_World")))
        {
            Play.Step(2);
            if (ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn()))
            {
                Van->GetFuelComponent()->SetCurrentFuel(8.f);
                if (Case.StartX != 0 || Case.StartY != 0)
                {
                    Van->SetActorLocationAndRotation(FVector(Case.StartX, Case.StartY, 50.0), FRotator(0, 0, 0), false, nullptr,
                                                     ETeleportType::ResetPhysics);
                    Play.StepSeconds(1.0);
                }
                USorvoEconomySubsystem* Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
                Funds->AddCreditsWithCategory(2000.f - Funds->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Savings"));
                bSaved = true;
            }
        }
    } // the teardown saves the career
    if (Before) setenv("KP_SAVED_DIR", Kept.c_str(), 1);
    else unsetenv("KP_SAVED_DIR");
    return bSaved;
}

class PetrolStationExecutableTest : public ::testing::TestWithParam<FPumpCase>
{
};

TEST_P(PetrolStationExecutableTest, FromItsFastTravelLandingTheVanDrivesToThePumpsAndFRefuels)
{
    const FPumpCase& Case = GetParam();
    const FString Saved = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/Pumps_") + Case.Station;
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*(Saved + TEXT("/Config")), true);
    std::ofstream(*(Saved + TEXT("/Config/Game.ini")))
        << "[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=0\n"
           "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n"
           "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n";
    SkipNewGameIntroIn(Saved);
    ASSERT_TRUE(PetrolStationSaveLowTank(Saved, Case));

    // Where the level puts the station and which way its lanes run.
    FContentJson::FJson Doc;
    ASSERT_TRUE(FContentJson::LoadFile(FLevelFileLoader::GetLevelFile(Case.Level), Doc));
    double SX = 0, SY = 0, SYaw = 0;
    bool bFound = false;
    for (const auto& Entry : Doc["Actors"])
    {
        if (FContentJson::ReadString(Entry, "Name") != Case.Station) continue;
        SX = Entry["Location"][0].get<double>();
        SY = Entry["Location"][1].get<double>();
        SYaw = Entry.contains("Rotation") ? Entry["Rotation"][1].get<double>() : 0.0;
        bFound = true;
    }
    ASSERT_TRUE(bFound) << Case.Station;
    const double C = std::cos(SYaw * 3.14159265358979 / 180.0), S = std::sin(SYaw * 3.14159265358979 / 180.0);
    auto World = [&](double LX, double LY) { return FSteeredPoint{SX + LX * C - LY * S, SY + LX * S + LY * C}; };

    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, {Case.Level, "-headless", "-FixedDt=0.0333333", "-Frames=20000"}, std::string(*Saved)));
    // Past the first second, in which a continued career puts its van back where it was saved.
    Game.Step(150);
    Game.Step(5, {std::string("exec FastTravel.To ") + Case.Name});
    ASSERT_FALSE(Game.WaitForText(std::string("Fast travelled to ") + Case.Name + "*", 300).empty()) << Game.GetOutput();
    const FSteeredPlace Landed = Game.Step(10);
    ASSERT_TRUE(Landed.bValid);
    SCOPED_TRACE(Game.GetOutput());

    // The landing in the station's own frame: beside its lanes, on the street side, facing along them.
    const double DX = Landed.X - SX, DY = Landed.Y - SY;
    const double LX = DX * C + DY * S, LY = -DX * S + DY * C;
    EXPECT_LT(LX, -1000.0) << "on the street side of the pump area";
    EXPECT_LT(std::abs(LY), 1650.0) << "abeam the forecourt";
    const double Along = std::cos((Landed.Yaw - SYaw - 90.0) * 3.14159265358979 / 180.0); // +1 facing the station's +Y
    EXPECT_GT(std::abs(Along), 0.95) << Landed.Yaw;
    // No pump within reach yet: F would find nothing to fill from.
    EXPECT_TRUE(Game.Find("Press F to Refuel*").empty());

    // Off the street into the lane between the kerb and the near pump island, drawn up beside the pumps.
    const double Ahead = Along > 0 ? 1.0 : -1.0;
    const double Y0 = std::max(-600.0, std::min(600.0, LY));
    FSteeredDrive Drive;
    Drive.Speed = 450.0;
    Drive.CornerSpeed = 200.0;
    ASSERT_TRUE(Game.DriveAlong({World(-760.0, Y0 + Ahead * 700.0), World(-740.0, Y0 + Ahead * 1000.0)}, Drive)) << Game.GetOutput();
    const std::string Offer = Game.WaitForText("Press F to Refuel Full*", 60);
    ASSERT_FALSE(Offer.empty()) << Game.GetOutput();
    Game.Step(2, {"F"});
    EXPECT_EQ(Game.WaitForText("Refuelling to full*", 30, 2), "Refuelling to full... F to stop") << Game.GetOutput();
    // The tank fills: 8 litres no longer.
    std::string Fuel;
    for (int32 Look = 0; Look < 30 && (Fuel.empty() || std::atoi(Fuel.c_str()) <= 8); ++Look)
    {
        Game.Step(15);
        Fuel = Game.WaitForText("* / * L", 5);
    }
    EXPECT_GT(std::atoi(Fuel.c_str()), 8) << Fuel << "\n" << Game.GetOutput();
    EXPECT_TRUE(Game.Finish(120));
}

INSTANTIATE_TEST_SUITE_P(
    Town, PetrolStationExecutableTest,
    ::testing::Values(FPumpCase{"L_World", "FuelDepot_TruckYard", "Truck Yard Fuel Depot", 3000.0, 6200.0},
                      FPumpCase{"L_World", "PetrolStation_TippingPoint", "Tipping Point Fuel"},
                      FPumpCase{"Regions/L_UrbanDecayDistrict", "PetrolStation_UD", "Canal Street Fuel"},
                      FPumpCase{"Regions/L_IndustrialSector", "PetrolStation_IS", "Ashcombe Services"},
                      FPumpCase{"Regions/L_PortArea", "PetrolStation_PA", "Saltmouth Fuel"},
                      FPumpCase{"Regions/L_ResearchZone", "PetrolStation_RZ", "Kestrel Fen Fuel"},
                      FPumpCase{"Regions/L_MegaIndustrialRegion", "PetrolStation_MI", "Doduduzado Truck Stop"}),
    [](const ::testing::TestParamInfo<FPumpCase>& Info) { return std::string(Info.param.Station); });
} // namespace
