// The van's condition in the real game in its window, played through input scripts as a new player
// would: a career is left standing where the trouble starts (in front of a lamppost, broken down, at the
// pump), the executable plays it, and its log, screenshots and the career it saves on the way out show
// what happened. Each test skips when no display can be opened.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

namespace
{
class VehicleConditionWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
        SDL_Quit();
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        Saved = FString::Printf("build/TestSaved/VehicleWindow_%s", Info->name());
        IFileManager::Get().DeleteDirectory(*Saved, false, true);
        IFileManager::Get().MakeDirectory(*(Saved + TEXT("/SaveGames")), true);
        IFileManager::Get().MakeDirectory(*(Saved + TEXT("/Config")), true);
        // A driver who never tires and no roadside job: nothing else happens in these short runs.
        std::ofstream(*(Saved + TEXT("/Config/Game.ini")))
            << "[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=0\n"
               "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n"
               "[/Script/Kelpmoor.DialogueSettings]\nbEnableNewGameIntro=False\n";
        setenv("KP_SAVED_DIR", *Saved, 1);
    }

    // The career in this test's folder, opened on the town in this process; it is saved when Play ends.
    void OpenCareer(FPlayTest& Play)
    {
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
    }

    // Leaves the van standing at Where, facing Yaw.
    void Park(FPlayTest& Play, const FVector& Where, double Yaw)
    {
        Play.StepSeconds(2.5);
        Van->Recovery->TeleportVehicle(FTransform(FRotator(0, Yaw, 0), Where));
        Play.StepSeconds(2.0);
    }

    // Plays the script in the game's window (a small one, quick to draw) for Frames frames; returns its output.
    std::string Run(const std::string& Script, int32 Frames)
    {
        const FString ScriptFile = Saved + TEXT("/Input.txt");
        std::ofstream(*ScriptFile) << Script;
        const FString Command =
            FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -Frames=%d -ResX=640 -ResY=360 -MaxFPS=0 -NoVSync -NoSound -InputScript=%s < /dev/null 2>&1"), *Saved,
                            KP_GAME_EXECUTABLE, Frames, *ScriptFile);
        std::string Output;
        FILE* Pipe = popen(*Command, "r");
        if (!Pipe) return Output;
        char Buffer[4096];
        while (size_t Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) Output.append(Buffer, Read);
        EXPECT_EQ(pclose(Pipe), 0) << Output;
        return Output;
    }

    std::string Shot(const char* Name) const
    {
        return (std::filesystem::absolute(std::string(*Saved)) / (std::string(Name) + ".png")).string();
    }

    FString Saved;
    ASorvoVanPawn* Van = nullptr;
};

// The texts the script found on screen, in order, each once.
std::vector<std::string> VehicleWindowFound(const std::string& Output)
{
    std::vector<std::string> Found;
    const std::regex Pattern("InputScript: \"([^\"]*)\" at ");
    for (std::sregex_iterator It(Output.begin(), Output.end(), Pattern), End; It != End; ++It)
        if (std::find(Found.begin(), Found.end(), (*It)[1].str()) == Found.end()) Found.push_back((*It)[1]);
    return Found;
}

// The first found text that matches the pattern; empty when none does.
std::string VehicleWindowMatch(const std::vector<std::string>& Found, const char* Pattern)
{
    const std::regex Wanted(Pattern);
    for (const std::string& Text : Found)
        if (std::regex_match(Text, Wanted)) return Text;
    return std::string();
}

struct FVehicleShot
{
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    bool Load(const std::string& Path) { return ReadWindowTestPng(FString(Path.c_str()), Pixels, W, H) && W > 0 && H > 0; }
    const FColor& At(int32 X, int32 Y) const { return Pixels[size_t(Y) * size_t(W) + size_t(X)]; }
};
// How blue the van's blue paint shows: the mean of blue over red across the bluish pixels of a rectangle
// (given as shares of the frame's width and height).
double VehicleWindowBlueness(const FVehicleShot& Shot, double Left, double Top, double Right, double Bottom)
{
    double Sum = 0.0;
    int64 N = 0;
    for (int32 Y = int32(Top * Shot.H); Y < int32(Bottom * Shot.H); ++Y)
        for (int32 X = int32(Left * Shot.W); X < int32(Right * Shot.W); ++X)
        {
            const int32 Blue = int32(Shot.At(X, Y).B) - int32(Shot.At(X, Y).R);
            if (Blue < 15) continue;
            Sum += Blue;
            ++N;
        }
    return N > 0 ? Sum / double(N) : 0.0;
}

// Pixels of smoke over the grey road or the van in a rectangle (shares of the frame): dark, colourless
// and not black.
int32 VehicleWindowSmokePixels(const FVehicleShot& Shot, double Left, double Top, double Right, double Bottom)
{
    int32 Count = 0;
    for (int32 Y = int32(Top * Shot.H); Y < int32(Bottom * Shot.H); ++Y)
        for (int32 X = int32(Left * Shot.W); X < int32(Right * Shot.W); ++X)
        {
            const FColor& C = Shot.At(X, Y);
            const double Luminance = 0.2126 * C.R + 0.7152 * C.G + 0.0722 * C.B;
            if (std::abs(int(C.B) - int(C.R)) < 14 && std::abs(int(C.G) - int(C.R)) < 14 && Luminance > 25.0 && Luminance < 100.0) ++Count;
        }
    return Count;
}
} // namespace

TEST_F(VehicleConditionWindowTest, ALamppostHitAtSpeedIsFinedAndTheCrashDentsPullsAndSmokes)
{
    float FundsBefore = 0.f;
    {
        FPlayTest Play;
        OpenCareer(Play);
        // 30 m down Harbour Road from its first lamppost, facing it.
        Park(Play, FVector(5200, -4500, 150), 90.0);
        USorvoEconomySubsystem* Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Funds->AddCreditsWithCategory(1000.f, ECompanyTransactionCategory::Other, TEXT("Savings"));
        FundsBefore = Funds->GetFunds();
    }

    // Full throttle from the second second on; the hit comes about 3.5 s later, at 31 mph. The breakdown
    // prompt that follows the heavy hit is closed (the message log's lines wait under it, the fine's among
    // them), and the van is looked at from behind as it stands.
    const std::string Output = Run("100 W down\n290 shot " + Shot("Driving") + "\n370 W up\n"
                                   "385 find \"Call recovery for £500?\"\n390 click \"NO THANKS - I'LL LIMP TO THE MECHANIC\"\n"
                                   "400 await \"FINED -£*\" 40\n400 find \"FINED -£*\"\n450 shot " + Shot("Crashed") + "\n",
                                   460);
    const std::vector<std::string> Found = VehicleWindowFound(Output);
    EXPECT_FALSE(VehicleWindowMatch(Found, "FINED -£200  \\(Major damage: hit a lamppost at [0-9]+ mph\\)").empty()) << Output;
    EXPECT_FALSE(VehicleWindowMatch(Found, "Call recovery for £500\\?").empty()) << "the breakdown prompt offered help";

    FVehicleShot Driving, Crashed;
    ASSERT_TRUE(Driving.Load(Shot("Driving")));
    ASSERT_TRUE(Crashed.Load(Shot("Crashed")));
    // The van is seen from behind in the middle of the frame: its paint is duller (less blue) once dented.
    EXPECT_LT(VehicleWindowBlueness(Crashed, 0.35, 0.35, 0.65, 0.82), 0.85 * VehicleWindowBlueness(Driving, 0.35, 0.35, 0.65, 0.82));
    // Smoke rises round the back of the van: grey, see-through puffs where there were none.
    const double Frame = double(Crashed.W) * double(Crashed.H);
    EXPECT_LT(VehicleWindowSmokePixels(Driving, 0.31, 0.42, 0.69, 0.83), 0.0001 * Frame);
    EXPECT_GT(VehicleWindowSmokePixels(Crashed, 0.31, 0.42, 0.69, 0.83), 0.0006 * Frame);

    FPlayTest Play;
    OpenCareer(Play);
    EXPECT_NEAR(Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds(), FundsBefore - 200.f, 0.5f) << Output;
    const FVehicleDamageState& Hurt = Van->Damage->GetDamageState();
    EXPECT_GT(Hurt.Minor, 0.3f);
    EXPECT_GT(Hurt.Moderate, 0.2f);
    EXPECT_GT(Hurt.Major, 0.05f) << "enough to smoke";
    EXPECT_NE(Van->Damage->GetDriveEffects().PullDegrees, 0.f) << "the steering pulls";
}

TEST_F(VehicleConditionWindowTest, ADeadEngineBringsThePromptWhoseTowFadesToBlackAndEndsAtTheMechanic)
{
    float FundsBefore = 0.f;
    FVector Spot;
    {
        FPlayTest Play;
        OpenCareer(Play);
        Park(Play, FVector(5200, -4500, 150), 90.0);
        FVehicleDamageState Wrecked;
        Wrecked.Minor = 0.6f;
        Wrecked.Moderate = 0.5f;
        Wrecked.Major = 1.f;
        Van->Damage->SetDamageState(Wrecked);
        USorvoEconomySubsystem* Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Funds->AddCreditsWithCategory(1000.f, ECompanyTransactionCategory::Other, TEXT("Savings"));
        FundsBefore = Funds->GetFunds();
        AMechanicWorkshop* Mechanic = nullptr;
        for (TActorIterator<AMechanicWorkshop> It(Play.World()); It && !Mechanic; ++It) Mechanic = *It;
        ASSERT_NE(Mechanic, nullptr);
        Spot = Mechanic->GetRecoverySpawnTransform().GetLocation();
        ASSERT_GT(FVector::Dist2D(Van->GetActorLocation(), Spot), 5000.0);
    }

    // The prompt comes a couple of seconds in; its tow is chosen, the screen goes black while the van is
    // moved, and it comes back on the workshop's repair screen.
    const std::string Output = Run("170 find \"Your engine has failed.\"\n170 find \"Call recovery for *?\"\n170 find \"CALL RECOVERY - *\"\n175 click \"CALL RECOVERY - *\"\n230 shot " + Shot("Black") +
                                       "\n330 find \"CHURCH LANE GARAGE - VEHICLE REPAIRS\"\n330 find \"F to enter *\"\n",
                                   340);
    const std::vector<std::string> Found = VehicleWindowFound(Output);
    EXPECT_FALSE(VehicleWindowMatch(Found, "Call recovery for £500\\?").empty()) << Output;
    EXPECT_FALSE(VehicleWindowMatch(Found, "CALL RECOVERY - £500").empty());
    EXPECT_TRUE(VehicleWindowMatch(Found, "Your engine has failed.").empty()) << "recovery is offered, so it asks";
    EXPECT_FALSE(VehicleWindowMatch(Found, "CHURCH LANE GARAGE - VEHICLE REPAIRS").empty()) << "the repair screen is open";
    EXPECT_FALSE(VehicleWindowMatch(Found, "F to enter Workshop").empty()) << "at the workshop's door";
    FVehicleShot Black;
    ASSERT_TRUE(Black.Load(Shot("Black")));
    int32 Lit = 0;
    for (const FColor& C : Black.Pixels) Lit += (C.R > 12 || C.G > 12 || C.B > 12) ? 1 : 0;
    // The world fades to black; the HUD's dials, bars, lines, the radio's face and the minimap stay over it.
    EXPECT_LT(Lit, Black.W * Black.H / 10) << "the screen is black while the van is towed";

    FPlayTest Play;
    OpenCareer(Play);
    EXPECT_NEAR(Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds(), FundsBefore - 500.f, 0.5f) << Output;
    FFleetVehicleData Record;
    ASSERT_TRUE(Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>()->GetActiveVehicleData(Record));
    EXPECT_LT(FVector::Dist2D(Record.LastDrivenTransform.GetLocation(), Spot), 600.0) << "the van was left at the workshop";
    EXPECT_TRUE(Van->Damage->IsEngineCutOut()) << "a tow repairs nothing";
}

TEST_F(VehicleConditionWindowTest, ACrashThatKillsTheEngineAsksAndTheFreeWayBackGivesAnotherVehicleAtTheYard)
{
    FGuid Broken;
    {
        FPlayTest Play;
        OpenCareer(Play);
        Park(Play, FVector(5200, -4500, 150), 90.0);
        // Hit head-on at 90 km/h (a car coming the other way): the engine cuts out.
        ASSERT_TRUE(Van->Damage->ApplyImpactSpeed(90.f, 0.f));
        ASSERT_TRUE(Van->Damage->IsEngineCutOut());
        Broken = Van->GetVehicleId();
        Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->FlushPendingSave();
    }

    // The question comes by itself; Esc leaves it standing; the yard's free way out is taken and the
    // fleet screen opens at the yard.
    const std::string Output = Run("170 find \"Your engine has failed.\"\n170 find \"Call recovery for *?\"\n"
                                   "170 find \"RETURN TO THE TRUCK YARD (FREE)\"\n170 find \"NO THANKS - I'LL LIMP TO THE MECHANIC\"\n"
                                   "172 shot " + Shot("Prompt") + "\n175 Escape\n190 find \"RETURN TO THE TRUCK YARD (FREE)\"\n"
                                   "192 click \"RETURN TO THE TRUCK YARD (FREE)\"\n200 find \"RETURN TO THE TRUCK YARD (FREE)\"\n"
                                   "330 find \"FLEET MANAGEMENT\"\n",
                                   340);
    const std::vector<std::string> Found = VehicleWindowFound(Output);
    EXPECT_FALSE(VehicleWindowMatch(Found, "Your engine has failed\\.|Call recovery for .*\\?").empty()) << Output;
    EXPECT_TRUE(VehicleWindowMatch(Found, "NO THANKS - I'LL LIMP TO THE MECHANIC").empty()) << "a dead engine can't limp";
    // Found before and after Escape (two finds), gone once it was clicked.
    EXPECT_NE(Output.find("InputScript: \"RETURN TO THE TRUCK YARD (FREE)\" at "),
              Output.rfind("InputScript: \"RETURN TO THE TRUCK YARD (FREE)\" at "))
        << "Escape did not close the prompt\n" << Output;
    EXPECT_NE(Output.find("\"RETURN TO THE TRUCK YARD (FREE)\" is not on screen"), std::string::npos) << Output;
    EXPECT_FALSE(VehicleWindowMatch(Found, "FLEET MANAGEMENT").empty()) << Output;
    FVehicleShot Prompt;
    ASSERT_TRUE(Prompt.Load(Shot("Prompt")));

    FPlayTest Play;
    OpenCareer(Play);
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    EXPECT_NE(Fleet->GetActiveVehicleId(), Broken) << "another vehicle is driven";
    FFleetVehicleData Left;
    ASSERT_TRUE(Fleet->GetVehicleData(Broken, Left));
    EXPECT_TRUE(Left.bParkedAtMechanic);
    const ATruckYardBase* Yard = ATruckYardBase::FindYard(Play.World());
    ASSERT_NE(Yard, nullptr);
    FFleetVehicleData Driven;
    ASSERT_TRUE(Fleet->GetActiveVehicleData(Driven));
    EXPECT_LT(FVector::Dist2D(Driven.LastDrivenTransform.GetLocation(), Yard->GetRetrievalTransform().GetLocation()), 1500.0)
        << "taken out at the yard";
}

TEST_F(VehicleConditionWindowTest, TheGaugeFallsWhileDrivingFAtThePumpRefillsForMoneyWearWarnsAndTResets)
{
    float FundsBefore = 0.f, Price = 0.f, Max = 0.f;
    {
        FPlayTest Play;
        OpenCareer(Play);
        APetrolStationBase* Station = nullptr;
        for (TActorIterator<APetrolStationBase> It(Play.World()); It && !Station; ++It) Station = *It;
        ASSERT_NE(Station, nullptr);
        Park(Play, Station->PumpArea->GetComponentLocation() + FVector(0, 0, 150), 0.0);
        UTruckFuelComponent* Tank = Van->GetFuelComponent();
        Max = Tank->GetMaxFuel();
        Tank->SetCurrentFuel(Max - 15.f);
        USorvoEconomySubsystem* Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Funds->AddCreditsWithCategory(500.f, ECompanyTransactionCategory::Other, TEXT("Savings"));
        FundsBefore = Funds->GetFunds();
        Price = Station->FuelPricePerLitre;
    }

    // This van wears 6 points a metre and burns 60 times the fuel, so that a few metres show what 60 km would.
    std::ofstream(*(Saved + TEXT("/Config/Game.ini")), std::ios::app)
        << "[/Script/Kelpmoor.VehicleWearSettings]\nWearPerKm=6000\n[/Script/Kelpmoor.VehicleFuelSettings]\nGlobalConsumptionMultiplier=90\n";

    // The fuel gauge read; F held at the pump, the gauge read again; the van at 60 % driven off: it falls
    // through 50 (about a second in) and then 25, and the gauge falls; T, and T again at once.
    const std::string Output = Run("100 find \"* / 50 L\"\n110 F down\n320 F up\n325 find \"* / 50 L\"\n330 exec Vehicle.Condition 60\n"
                                   "335 W down\n410 find \"Vehicle condition *\"\n455 W up\n460 find \"Vehicle condition *\"\n"
                                   "465 find \"* / 50 L\"\n475 T\n485 find \"Vehicle reset\"\n490 T\n500 find \"Reset ready in *\"\n",
                                   510);
    std::vector<std::string> Found = VehicleWindowFound(Output);
    // The gauge: short of 15 litres, full after the press, lower after the drive.
    std::vector<int> Gauge;
    for (const std::string& Text : Found)
        if (std::regex_match(Text, std::regex("[0-9]+ / 50 L"))) Gauge.push_back(std::stoi(Text));
    ASSERT_EQ(Gauge.size(), 3u) << Output;
    EXPECT_NEAR(Gauge[0], 35, 1);
    EXPECT_NEAR(Gauge[1], 50, 1);
    EXPECT_LT(Gauge[2], Gauge[1] - 1) << "the gauge falls while driving";
    Found.erase(std::remove_if(Found.begin(), Found.end(), [](const std::string& Text) { return std::regex_match(Text, std::regex("[0-9]+ / 50 L")); }),
                Found.end());
    // The 50 mark's warning on its own first, then the 25 mark's.
    ASSERT_FALSE(Found.empty()) << Output;
    EXPECT_TRUE(std::regex_match(Found[0], std::regex("Vehicle condition [2-5][0-9]%: a service is due \\(Mechanic Workshop\\)\\. It's burning more fuel\\.")))
        << Found[0];
    EXPECT_FALSE(VehicleWindowMatch(Found, "Vehicle condition [0-9]+%: badly overdue a service -- losing power and it may stall\\.").empty())
        << Output;
    EXPECT_FALSE(VehicleWindowMatch(Found, "Vehicle reset").empty()) << Output;
    EXPECT_FALSE(VehicleWindowMatch(Found, "Reset ready in [45] s").empty()) << "the second press came inside the cooldown";

    FPlayTest Play;
    OpenCareer(Play);
    const float Paid = FundsBefore - Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds();
    // The 15 litres the tank lacked, and what it burnt idling before the press.
    EXPECT_GT(Paid, 15.f * Price - 0.1f) << "the tank was filled for money\n" << Output;
    EXPECT_LT(Paid, 17.f * Price) << Output;
    const float Fuel = Van->GetFuelComponent()->GetCurrentFuel();
    EXPECT_LT(Fuel, Max - 1.f) << "the drive burnt some";
    EXPECT_GT(Fuel, Max - 15.f);
    EXPECT_LT(Van->Wear->GetCondition(), 25.f);
}
