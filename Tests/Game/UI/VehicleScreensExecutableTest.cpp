// The vehicle screens in the real game: a level-12 career with £50,000 and a van dented (an eighth of
// its bodywork) but serviced is left at a workshop or out on the road, and the executable's input script
// presses the keys and clicks the buttons a player would; the texts it finds drawn are what the player
// reads, and the career it saves shows what was bought and repaired.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Engine/Core/Paths.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Launch/InputScript.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardWorkshop.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

namespace {
// Picks where VehicleScreensLeaveVan parks the van, and with it which screen F can open and at
// what price: the tests see the Engine upgrade at £4,500 in the yard's workshop and at £5,000 in
// the Church Lane garage.
enum class EVehicleScreensPlace : uint8
{
    YardWorkshop,
    ChurchLane,
    Road,
};

// The career: level 12, £50,000, minor damage 0.125, condition 100, the van standing still at Place;
// saved by the world's teardown.
void VehicleScreensLeaveVan(EVehicleScreensPlace Place)
{
    // The world lives only as long as this local. Its teardown at the end of the function writes
    // the career, so the executable must not be started before this helper has returned.
    FPlayTest Play;
    // A failed ASSERT in here only leaves this helper, not the test that called it; that is why
    // the callers check HasFatalFailure before they launch the game.
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    // The starting value serves the Road case, which has no branch of its own below; the other two
    // places overwrite it.
    FTransform Where(FRotator(0, 90, 0), FVector(5200, -4500, 150)); // Harbour Road, away from every garage
    if (Place == EVehicleScreensPlace::YardWorkshop)
    {
        ATruckYardBase* Yard = ATruckYardBase::FindYard(Play.World());
        ASSERT_TRUE(Yard && Yard->Workshop);
        // A point 900 units out along the workshop's facing direction. Only its X and Y are used:
        // the height is fixed at 150, so the van drops onto the ground whatever height the
        // workshop's origin has.
        const FVector Door = Yard->Workshop->GetActorLocation() + Yard->Workshop->GetActorForwardVector() * 900.0;
        Where = FTransform(FRotator(0, 0, 0), FVector(Door.X, Door.Y, 150.0));
    }
    else if (Place == EVehicleScreensPlace::ChurchLane)
    {
        TActorIterator<AMechanicWorkshop> It(Play.World());
        ASSERT_TRUE(It);
        // The iterator simply yields the first workshop in the world. Checking the name makes a
        // changed order or a new garage fail here, rather than later as a puzzling price.
        ASSERT_EQ(It->GarageName, FString(TEXT("Church Lane Garage")));
        Where = It->GetRecoverySpawnTransform();
        Where.SetLocation(Where.GetLocation() + FVector(0, 0, 150));
    }
    // The order matters: teleport with the physics reset, clear any remaining speed, then run a
    // full second so the van falls from its raised position and settles before the state is set
    // and saved.
    Van->SetActorLocationAndRotation(Where.GetLocation(), Where.Rotator(), false, nullptr, ETeleportType::ResetPhysics);
    Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    Play.StepSeconds(1.0);
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    // Adds the difference to what the career already holds rather than a flat amount, so the total
    // lands on the threshold of level 12; the next line confirms that it did.
    Progression->AddEXP(Progression->GetEXPRequiredForLevel(12) - Progression->GetCurrentEXP());
    ASSERT_EQ(Progression->GetCurrentLevel(), 12);
    Progression->FlushPendingSave();
    // Only the minor share is set, the rest keeps its defaults. 0.125 is 12.5%, which the screens
    // word as 13%, and it gives the £19 bodywork repair the tests look for with nothing mechanical
    // to mend.
    FVehicleDamageState Dented;
    Dented.Minor = 0.125f;
    Van->GetDamageComponent()->SetDamageState(Dented);
    // Full condition is what lets the repairs screen say that no service is needed, and keeps a
    // service charge out of the £19 total.
    Van->Wear->SetCondition(100.f);
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    // Credits the gap up to £50,000, so the balance is exact whatever a new career starts with and
    // the later sums can be checked to the pound.
    Economy->AddCreditsWithCategory(50000.f - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Savings"));
    Economy->FlushPendingSave();
    Play.Step(1);
}

// Whether the run found a drawn text that Text (a * standing for any run of characters) matches.
bool VehicleScreensDrawn(const FGameRun& Run, const FString& Text)
{
    // The regex iterators point into this string, so it has to stay alive for the whole loop; a
    // temporary in its place would leave them dangling.
    const std::string Output(*Run.Output);
    // Matches only the lines for texts that were found, which end in a position; a line saying a
    // text is not on screen has no digit after an \"at\" and is passed over. The dot stops at a
    // line end, so one match cannot swallow two lines.
    const std::regex Found("InputScript: \"(.*)\" at [0-9]");
    for (std::sregex_iterator It(Output.begin(), Output.end(), Found), End; It != End; ++It)
        if (FInputScript::MatchesText(FString((*It)[1].str().c_str()), Text))
            return true;
    return false;
}

void VehicleScreensExpectDrawn(const FGameRun& Run, std::initializer_list<const TCHAR*> Texts)
{
    // EXPECT rather than ASSERT, so one run reports every missing text together with the game's
    // whole output.
    for (const TCHAR* Text : Texts)
        EXPECT_TRUE(VehicleScreensDrawn(Run, Text)) << Text << "\n" << *Run.Output;
}

TEST(VehicleScreensExecutable, FAtTheYardsWorkshopUpgradesAtTheDiscountAndItsRepairsMendTheBodywork)
{
    // Comes before the career is made: the helper, the executable and the world reopened at the
    // end have to share one saved folder, apart from any other test's.
    UseOwnSavedDir();
    VehicleScreensLeaveVan(EVehicleScreensPlace::YardWorkshop);
    if (HasFatalFailure())
        return;
    // The looks come several counts after the key or click they check, such as the click at 112
    // and the find at 120, so the screen has redrawn. The first Escape leaves the repairs for the
    // workshop, the second leaves the workshop, and the title is looked for once more at 160.
    const FGameRun Run = RunSavedCareerScriptToEnd(KP_GAME_EXECUTABLE,
        TEXT("100 F\n110 find \"TRUCK YARD WORKSHOP\"\n110 find \"*   |   Fuel 50/50 L   |   Capacity *\"\n"
             "110 find \"UPGRADE  £4,500\"\n110 find \"REPAIR ALL (£19)\"\n"
             // Every category's first tier costs the same: the Engine row's button, below its name.
             "112 click \"Engine\" 100 54\n120 find \"Engine UPGRADED\"\n120 find \"100% Power -> 110% Power\"\n"
             "120 find \"Cost: £4,500\"\n"
             "122 click \"VEHICLE REPAIRS\"\n130 find \"TRUCK YARD WORKSHOP - VEHICLE REPAIRS\"\n"
             "130 find \"Bodywork (minor): 13% damaged - repair £19\"\n130 find \"Total repair cost £19\"\n"
             "130 find \"REPAIR MECHANICAL ONLY - nothing to repair\"\n130 find \"NO SERVICE NEEDED\"\n"
             "132 click \"REPAIR ALL - £19\"\n140 find \"Repaired.\"\n140 find \"Total repair cost £0\"\n"
             "142 Escape\n150 find \"NO REPAIRS NEEDED\"\n152 Escape\n160 find \"TRUCK YARD WORKSHOP\"\n"),
        170);
    VehicleScreensExpectDrawn(
        Run, {TEXT("TRUCK YARD WORKSHOP"), TEXT("*   |   Fuel 50/50 L   |   Capacity *"), TEXT("UPGRADE  £4,500"),
              TEXT("REPAIR ALL (£19)"), TEXT("Engine UPGRADED"), TEXT("100% Power -> 110% Power"),
              TEXT("Cost: £4,500"), TEXT("TRUCK YARD WORKSHOP - VEHICLE REPAIRS"),
              TEXT("Bodywork (minor): 13% damaged - repair £19"), TEXT("Total repair cost £19"),
              TEXT("REPAIR MECHANICAL ONLY - nothing to repair"), TEXT("NO SERVICE NEEDED"), TEXT("Repaired."),
              TEXT("Total repair cost £0"), TEXT("NO REPAIRS NEEDED")});
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"TRUCK YARD WORKSHOP\" is not on screen"))) << "Esc closed both";

    // What the career kept: the engine's first tier, paid at the yard's price, and the dent mended.
    FPlayTest Play;
    // A new world on the same saved folder loads what the executable wrote, so the checks below
    // read the saved career and not the state left by the helper.
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    // Tier indices count from 0 and -1 stands for no upgrade, so 0 means that the first tier was
    // bought.
    EXPECT_EQ(Van->GetUpgradeComponent()->GetCurrentTierIndex(EUpgradeCategory::Engine), 0);
    EXPECT_LT(Van->GetDamageComponent()->GetDamageState().Minor, 0.0001f);
    const float Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds();
    EXPECT_LE(Funds, 50000.f - 4500.f - 19.f + 2000.f) << "a first upgrade's milestone may pay a bonus";
    // 50,000 - 4,500 - 19 is £45,481. The lower bound gives half a pound for prices shown in whole
    // pounds, the upper one £2,000 for a bonus, so a charge at the full £5,000 would fall short
    // unless a bonus hid it.
    EXPECT_GE(Funds, 50000.f - 4500.f - 19.f - 0.5f);
}

TEST(VehicleScreensExecutable, AtTheChurchLaneGarageTheEngineCostsTheFullPrice)
{
    UseOwnSavedDir();
    VehicleScreensLeaveVan(EVehicleScreensPlace::ChurchLane);
    if (HasFatalFailure())
        return;
    // Looks only and buys nothing. The repair price is the same £19 as in the yard, so the yard's
    // lower price applies to the upgrade and not to this repair.
    const FGameRun Run = RunSavedCareerScriptToEnd(KP_GAME_EXECUTABLE,
        TEXT("100 F\n110 find \"CHURCH LANE GARAGE\"\n110 find \"UPGRADE  £5,000\"\n110 find \"REPAIR ALL (£19)\"\n"
             "112 Escape\n"),
        120);
    VehicleScreensExpectDrawn(Run, {TEXT("CHURCH LANE GARAGE"), TEXT("UPGRADE  £5,000"), TEXT("REPAIR ALL (£19)")});
    EXPECT_FALSE(VehicleScreensDrawn(Run, TEXT("UPGRADE  £4,500"))) << "no discount away from the yard";
}

TEST(VehicleScreensExecutable, OnTheRoadUUpgradesTabListsTheFleetAndIWordsTheDamage)
{
    UseOwnSavedDir();
    VehicleScreensLeaveVan(EVehicleScreensPlace::Road);
    if (HasFatalFailure())
        return;
    // The two titles are looked for twice, at 110 and 120 and at 130 and 140: the first look must
    // find them and the second, after the same key again, must not. With a single vehicle in the
    // fleet, Tab opens the list instead of switching.
    const FGameRun Run = RunSavedCareerScriptToEnd(KP_GAME_EXECUTABLE,
        TEXT("100 U\n110 find \"TRUCK UPGRADES\"\n110 find \"Current: 100% Power\"\n110 find \"Next: 110% Power\"\n"
             "110 find \"Cost: £5,000\"\n112 U\n120 find \"TRUCK UPGRADES\"\n"
             "122 Tab\n130 find \"VEHICLE SELECTION\"\n130 find \"Select another active vehicle\"\n130 find \"DRIVING\"\n"
             "130 find \"No other vehicles in your fleet -- buy one at the Vehicle Showroom.\"\n132 Tab\n"
             "140 find \"VEHICLE SELECTION\"\n"
             "142 I\n150 find \"Bodywork (minor): 13% damaged - repair £19\"\n150 find \"Total repair cost £19\"\n152 I\n"),
        160);
    VehicleScreensExpectDrawn(Run, {TEXT("TRUCK UPGRADES"), TEXT("Current: 100% Power"), TEXT("Next: 110% Power"),
                                    TEXT("Cost: £5,000"), TEXT("VEHICLE SELECTION"), TEXT("Select another active vehicle"),
                                    TEXT("DRIVING"),
                                    TEXT("No other vehicles in your fleet -- buy one at the Vehicle Showroom."),
                                    TEXT("Bodywork (minor): 13% damaged - repair £19"), TEXT("Total repair cost £19")});
    // U and Tab each closed their screen again.
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"TRUCK UPGRADES\" is not on screen"))) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"VEHICLE SELECTION\" is not on screen"))) << *Run.Output;
}
} // namespace
