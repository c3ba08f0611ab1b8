// Every screen a player can open, checked in the game's window at 1280x720 and at 1920x1080: the
// executable opens each one by its key, button or console command, as a player would, and its
// "UI.CheckLayout" reads the frame's draw list; no two texts of the screen overlap, none runs out of
// its panel or the window or lies under what another widget draws, and a modal has its own backing; the
// HUD's laid-out panels keep clear of each other and of the rest of the HUD.
// A new screen joins the check with one row of the table below. Skips without a display.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Support/GameProcess.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct FScreenRow
{
    // The run of the game that opens it: one run for every screen opened from the same level and career, as
    // starting the town is what a run costs most.
    const char* Run;
    // The level it opens from.
    const char* Level;
    // Input-script steps that open it, one a line ("Escape", "click \"Options\"", "exec DaySummary.Show").
    const char* Open;
    // The widget class the check must find on top (what opened), and for an overlay, the class to check.
    const char* Screen;
    bool bOverlay;
    // Steps that close it again.
    const char* Close;
    // Frames to wait before the check (animations, a day summary's build-up).
    int Wait;
    // Set while the screen is still a stand-in of an issue to come: its check must then find it empty,
    // and says so; anything else it finds is a fault like any other.
    const char* Pending;
    // A screenshot of it, by this name in the run's Saved folder.
    const char* Shot = nullptr;
};

const FScreenRow Screens[] = {
    {"Menu", "L_MainMenu", "", "MainMenuWidget", false, "", 8, nullptr},
    {"Menu", "L_MainMenu", "click \"Options\"", "OptionsWidget", false, "Escape", 8, nullptr},
    {"Menu", "L_MainMenu", "click \"Multiplayer\"", "KPMultiplayerMenuWidget", false, "Escape", 20, nullptr, "MultiplayerMenu.png"},
    {"Menu", "L_MainMenu", "click \"Multiplayer\"\nclick \"Host Game\"", "KPHostGameWidget", false, "Escape\nEscape", 20, nullptr,
     "HostGame.png"},
    {"Menu", "L_MainMenu", "click \"Multiplayer\"\nclick \"Join Game\"", "KPJoinGameWidget", false, "Escape\nEscape", 20, nullptr,
     "JoinGame.png"},
    {"Menu", "L_MainMenu", "click \"Exit to Desktop\"", "ConfirmModalWidget", false, "Escape", 8, nullptr},
    {"Town", "L_World", "Escape", "InGameMenuWidget", false, "Escape", 8, nullptr, "PauseMenu.png"},
    {"Town", "L_World", "Escape\nclick \"Options\"", "OptionsWidget", false, "Escape\nEscape", 8, nullptr},
    {"Town", "L_World", "Escape\nclick \"Multiplayer\"", "KPMultiplayerMenuWidget", false, "Escape\nEscape", 20, nullptr},
    {"Town", "L_World", "Escape\nclick \"* Shop\"", "PremiumShopWidget", false, "Escape\nEscape", 8, nullptr},
    // The report opens typing into its description: one Escape leaves the box, the next two close the report and the menu.
    {"Town", "L_World", "Escape\nclick \"Bug Report\"", "BugReportWidget", false, "Escape\nEscape\nEscape", 8, nullptr},
    {"Town", "L_World", "Escape\nclick \"Return to Main Menu\"", "ConfirmModalWidget", false, "Escape\nEscape", 8,
     nullptr},
    {"Town", "L_World", "Escape\nclick \"Quit to Desktop\"", "ConfirmModalWidget", false, "Escape\nEscape", 8, nullptr,
     "QuitConfirmation.png"},
    {"Town", "L_World", "I", "InventoryWidget", false, "Escape", 8, nullptr},
    {"Town", "L_World", "J", "ContractsWidget", false, "Escape", 8, nullptr},
    {"Town", "L_World", "C", "CardsWidget", false, "Escape", 8, nullptr},
    {"Town", "L_World", "U", "TruckUpgradeWidget", false, "Escape", 8, nullptr, "TruckUpgrades.png"},
    {"Town", "L_World", "K", "AIHelperTelemetryWidget", false, "Escape", 8, nullptr},
    {"Town", "L_World", "M", "RegionMapWidget", false, "Escape", 8, nullptr},
    {"Town", "L_World", "N", "MinimapFiltersWidget", false, "Escape", 8, nullptr},
    {"Town", "L_World", "F1", "HelpMenuWidget", false, "Escape", 8, nullptr},
    {"Town", "L_World", "Tab", "VehicleSelectionWidget", false, "Escape", 8, nullptr},
    {"Town", "L_World", "F2", "VehicleRadioWidget", false, "F2", 8, nullptr},
    {"Town", "L_World", "F3", "PremiumShopWidget", false, "Escape", 8, nullptr},
    {"Town", "L_World", "F4", "ProductionWidget", false, "Escape", 8, nullptr, "Production.png"},
    {"Town", "L_World", "F8", "FastTravelWidget", false, "Escape", 8, nullptr},
    // A milestone reached while a screen is open is stamped over it.
    {"Town", "L_World", "I\nexec Milestones.Trigger FirstUpgrade", "MilestoneStampWidget", true, "Escape", 50, nullptr,
     "MilestoneStamp.png"},
    // Enter skips the summary's build-up (its panel pops in and counts up), Escape then closes it.
    {"Town", "L_World", "exec DaySummary.Show\nEnter", "DaySummaryWidget", false, "Escape", 30, nullptr},
    // The modals the town opens on its own: a van that broke down (the run's career, below) asks what to
    // do a few seconds in; a finished contract that rewards a choice offers its cards.
    // A dead engine allows no Escape: the tow is called, and its end at the mechanic opens the repairs.
    {"BrokenDown", "L_World", "", "VehicleRecoveryPromptWidget", false, "click \"CALL RECOVERY - *\"", 8, nullptr,
     "Breakdown.png"},
    {"BrokenDown", "L_World", "", "VehicleRepairWidget", false, "Escape", 200, nullptr, "Repairs.png"},
    {"BrokenDown", "L_World", "exec Cards.OfferChoice", "CardChoiceModalWidget", false, "Escape", 8, nullptr,
     "CardChoice.png"},
    // The HUD's laid-out panels, with the wrecked engine's alert shown: the dose meter at the top, a
    // roadside job and the mentor's chatter down the side, each clear of the others and of the dials,
    // the minimap and the rest of the HUD.
    {"BrokenDown", "L_World", "exec Contamination.SetDose 60\nexec Events.Trigger Sofa\nexec Radio.Say CargoFull",
     "HUD", true, "", 60, nullptr, "HUDPanels.png"},
    // At the mechanic's: the press-F prompt (whole inside the window), and F opens its screen.
    {"AtTheWorkshop", "L_World", "", "InteractionPromptHUDWidget", true, "", 8, nullptr, "WorkshopPrompt.png"},
    {"AtTheWorkshop", "L_World", "F", "MechanicWorkshopWidget", false, "Escape", 8, nullptr, "Workshop.png"},
    // In the truck yard F opens its hub.
    {"InTheYard", "L_World", "", "InteractionPromptHUDWidget", true, "", 8, nullptr},
    {"InTheYard", "L_World", "F", "TruckYardHubWidget", false, "Escape", 8, nullptr, "TruckYard.png"},
    {"InTheYard", "L_World", "F\nclick \"RECORDS\"", "CompanyRecordsWidget", false, "Escape\nEscape", 8, nullptr},
    // Tab in the yard lists the fleet.
    {"InTheYard", "L_World", "Tab", "VehicleSelectionWidget", false, "Escape", 8, nullptr, "VehicleSelection.png"},
    // Zediv Iva's dialogue panel, which a new career opens with (this run's alone keeps the intro).
    {"Intro", "L_World", "", "DialogueWidget", false, "", 8, nullptr, "Dialogue.png"},
};

// The career a run takes up: the town opened here, the van left standing where Place puts it (a
// transform; none leaves it where a new career starts) and Change done to it; saved as the town closes.
void MakeCareer(TFunction<bool(UWorld*, FTransform&)> Place, TFunction<void(ASorvoVanPawn*)> Change)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    auto* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    Play.StepSeconds(2.5);
    FTransform Where;
    if (Place && Place(Play.World(), Where))
    {
        Van->Recovery->TeleportVehicle(Where);
        Play.StepSeconds(2.0);
    }
    if (Change)
        Change(Van);
}

// Broken down on a street away from every garage and yard.
void LeaveTheVanBrokenDown()
{
    MakeCareer(
        [](UWorld*, FTransform& Where) {
            Where = FTransform(FRotator(0, 90, 0), FVector(5200, -4500, 150));
            return true;
        },
        [](ASorvoVanPawn* Van) {
            FVehicleDamageState Wrecked;
            Wrecked.Minor = 0.6f;
            Wrecked.Moderate = 0.5f;
            Wrecked.Major = 1.f;
            Van->Damage->SetDamageState(Wrecked);
            USorvoEconomySubsystem* Economy = Van->GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>();
            Economy->AddCreditsWithCategory(1000.f, ECompanyTransactionCategory::Other, TEXT("Savings"));
            Economy->FlushPendingSave();
        });
}

// In the middle of the truck yard.
void LeaveTheVanInTheYard()
{
    MakeCareer(
        [](UWorld* World, FTransform& Where) {
            for (TActorIterator<ATruckYardBase> It(World); It; ++It)
            {
                Where = FTransform(It->GetActorRotation(), It->YardArea->GetComponentLocation() + FVector(0, 0, 150));
                return true;
            }
            ADD_FAILURE() << "no truck yard in the town";
            return false;
        },
        [](ASorvoVanPawn* Van) {
            // Two more vehicles in the yard for the vehicle list.
            UFleetManagementSubsystem* Fleet = Van->GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>();
            Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
            Fleet->AddStoredVehicle(EVehicleType::RoadSweeper);
        });
}

// At the mechanic's door, where a tow leaves a van.
void LeaveTheVanAtTheWorkshop()
{
    MakeCareer(
        [](UWorld* World, FTransform& Where) {
            for (TActorIterator<AMechanicWorkshop> It(World); It; ++It)
            {
                Where = It->GetRecoverySpawnTransform();
                return true;
            }
            ADD_FAILURE() << "no workshop in the town";
            return false;
        },
        nullptr);
}

// Runs that take up a career made here, or (with no maker) start a new one with its intro, rather than
// starting a new one with the intro switched off as the others do.
struct FRunCareer
{
    const char* Run;
    void (*Make)();
};
const FRunCareer Careers[] = {
    {"BrokenDown", &LeaveTheVanBrokenDown},
    {"AtTheWorkshop", &LeaveTheVanAtTheWorkshop},
    {"InTheYard", &LeaveTheVanInTheYard},
    {"Intro", nullptr},
};

struct FCheck
{
    std::string Screen;
    std::string Verdict;
    std::vector<std::string> Faults;
};

class ScreenLayoutWindowTest : public ::testing::TestWithParam<std::tuple<const char*, int>>
{
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no display can be opened";
        SDL_Quit();
    }

    // The script that opens every row of Level in turn, checks it and closes it; Rows gets those rows.
    static std::string ScriptFor(const std::string& Run, const std::string& ShotDir, std::string& OutLevel,
                                 std::vector<const FScreenRow*>& Rows)
    {
        std::ostringstream Script;
        for (const FScreenRow& Row : Screens)
            if (Run == Row.Run)
                OutLevel = Row.Level;
        const std::string& Level = OutLevel;
        // The town settles before the first screen: it has placed the van by two seconds in (the new-game intro
        // skipped past); a broken-down van's question and a new career's intro come a few seconds in.
        int Frame = Level != "L_World" ? 30 : Run == "BrokenDown" || Run == "Intro" ? 200 : 60;
        auto Steps = [&](const char* Lines) {
            std::istringstream In(Lines);
            for (std::string Line; std::getline(In, Line);)
                if (!Line.empty())
                    Script << (Frame += 3) << ' ' << Line << '\n';
        };
        for (const FScreenRow& Row : Screens)
        {
            if (Run != Row.Run)
                continue;
            Rows.push_back(&Row);
            Steps(Row.Open);
            Frame += Row.Wait;
            Script << Frame << " exec UI.CheckLayout" << (Row.bOverlay ? std::string(" ") + Row.Screen : std::string())
                   << '\n';
            if (Row.Shot)
                Script << Frame << " shot " << ShotDir << '/' << Row.Shot << '\n';
            Steps(Row.Close);
            Frame += 12;
        }
        Script << (Frame + 10) << " exec quit\n";
        return Script.str();
    }

    static std::vector<FCheck> ReadChecks(const std::string& Output)
    {
        std::vector<FCheck> Checks;
        const std::regex Verdict("UI layout: ([A-Za-z_0-9]+) at [0-9]+x[0-9]+: (ok|[0-9]+ faults)");
        const std::regex Nothing("UI layout: nothing to check");
        const std::regex Fault("UI layout:   (.*)");
        std::istringstream In(Output);
        std::smatch M;
        for (std::string Line; std::getline(In, Line);)
        {
            if (std::regex_search(Line, M, Verdict))
                Checks.push_back({M[1], M[2], {}});
            else if (std::regex_search(Line, M, Nothing))
                Checks.push_back({"", "nothing", {}});
            else if (std::regex_search(Line, M, Fault) && !Checks.empty())
                Checks.back().Faults.push_back(M[1]);
        }
        return Checks;
    }
};

TEST_P(ScreenLayoutWindowTest, EveryScreenKeepsItsTextsApartAndInsideItsPanels)
{
    const std::string Group = std::get<0>(GetParam());
    // A 16:9 window of that width.
    const int Width = std::get<1>(GetParam()), Height = Width * 9 / 16;
    std::vector<const FScreenRow*> Rows;
    std::string Level;
    const FString Saved = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") +
                          FString::Printf(TEXT("/ScreenLayout_%s_%d"), Group.c_str(), Width);
    const FString Shots = Saved + TEXT("_Shots");
    IFileManager::Get().MakeDirectory(*Shots, true);
    const std::string Script = ScriptFor(Group, std::string(*Shots), Level, Rows);
    ASSERT_FALSE(Rows.empty());
    const FRunCareer* Career = nullptr;
    for (const FRunCareer& C : Careers)
        if (Group == C.Run)
            Career = &C;
    if (Career)
    {
        // Made in the run's own Saved folder, with the game's settings it will start with.
        const std::string Outer = std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "";
        IFileManager::Get().DeleteDirectory(*Saved, false, true);
        IFileManager::Get().MakeDirectory(*(Saved + TEXT("/SaveGames")), true);
        if (Career->Make)
        {
            IFileManager::Get().MakeDirectory(*(Saved + TEXT("/Config")), true);
            std::ofstream(*(Saved + TEXT("/Config/Game.ini")))
                << "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n";
            SkipNewGameIntroIn(Saved);
            setenv("KP_SAVED_DIR", *Saved, 1);
            Career->Make();
            setenv("KP_SAVED_DIR", Outer.c_str(), 1);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    const FString ScriptFile = Saved + TEXT(".txt");
    {
        FILE* File = std::fopen(*ScriptFile, "w");
        ASSERT_NE(File, nullptr);
        std::fputs(Script.c_str(), File);
        std::fclose(File);
    }
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE,
        FString::Printf(
            TEXT("%s -ResX=%d -ResY=%d -MaxFPS=0 -NoVSync -NoSound -KPReducedMotion -Frames=100000 -InputScript=%s"),
            Level.c_str(), Width, Height, *ScriptFile),
        Saved, Career == nullptr);
    const std::string Output(*Run.Output);
    ASSERT_EQ(Run.ExitStatus, 0) << Output;

    const std::vector<FCheck> Checks = ReadChecks(Output);
    ASSERT_EQ(Checks.size(), Rows.size()) << Script << Output;
    for (size_t I = 0; I < Rows.size(); ++I)
    {
        const FScreenRow& Row = *Rows[I];
        const FCheck& Check = Checks[I];
        SCOPED_TRACE(std::string(Row.Screen) + " opened by \"" + Row.Open + "\"");
        EXPECT_EQ(Check.Screen, Row.Screen) << "the screen did not open";
        std::string Faults;
        for (const std::string& F : Check.Faults)
            Faults += "\n  " + F;
        if (Row.Pending && Check.Faults.size() == 1 && Check.Faults[0].rfind("empty", 0) == 0)
        {
            std::printf("[ pending  ] %s draws nothing yet: %s\n", Row.Screen, Row.Pending);
            continue;
        }
        EXPECT_EQ(Check.Verdict, "ok") << Faults;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutWindowTest,
                         ::testing::Combine(::testing::Values("Menu", "Town", "BrokenDown", "AtTheWorkshop", "InTheYard", "Intro"),
                                            ::testing::Values(1280, 1920)),
                         [](const auto& Info) {
                             return std::string(std::get<0>(Info.param)) + "_" +
                                    std::to_string(std::get<1>(Info.param));
                         });
} // namespace
