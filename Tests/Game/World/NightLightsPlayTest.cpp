// The lights of the town's night as the player meets them: the driven van's headlights, the waste
// facilities' floodlights (over the bay and on the building) and the street lamps all come on at the
// clock's dusk and go off at its dawn, and the driver's L works in between.
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleLightingComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/StreetLamp.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

namespace
{
TEST(NightLightsPlayTest, HeadlightsFloodlightsAndStreetLampsSwitchAtTheClocksDuskAndDawn)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_TRUE(Van && Van->Lighting);
    ADayNightCycleManager* Clock = FindDayNightCycleManager(Play.World());
    ASSERT_NE(Clock, nullptr);
    TArray<AWasteFacility*> Facilities;
    for (TActorIterator<AWasteFacility> It(Play.World()); It; ++It) Facilities.Add(*It);
    TArray<AStreetLamp*> Lamps;
    for (TActorIterator<AStreetLamp> It(Play.World()); It; ++It) Lamps.Add(*It);
    ASSERT_FALSE(Facilities.IsEmpty());
    ASSERT_FALSE(Lamps.IsEmpty());
    // How many of each kind burn; a kind is all on or all off.
    auto Floodlights = [&] {
        int32 On = 0;
        for (const AWasteFacility* Facility : Facilities)
            On += Facility->BayLight->GetVisibleFlag() + Facility->BuildingLight->GetVisibleFlag();
        return On;
    };
    auto StreetLamps = [&] {
        int32 On = 0;
        for (const AStreetLamp* Lamp : Lamps) On += Lamp->IsLampOn();
        return On;
    };
    // The clock set to an hour (no midnight's roll-over), and time for every light to look at it: the lamps
    // look every two seconds, the others every second.
    auto SetHour = [&](int32 Day, float Hour) {
        Clock->SetClock(Day, Hour);
        Play.StepSeconds(2.5);
    };
    const int32 Day = Clock->GetDayNumber();

    // A few minutes either side of dusk and dawn: each light follows the one night of the clock.
    struct FCase
    {
        int32 Day;
        float Hour;
        bool bNight;
    };
    const FCase Cases[] = {
        {Day, 8.f, false},
        {Day, ADayNightCycleManager::DuskHour - 0.1f, false},
        {Day, ADayNightCycleManager::DuskHour + 0.1f, true},
        {Day + 1, ADayNightCycleManager::DawnHour - 0.1f, true},
        {Day + 1, ADayNightCycleManager::DawnHour + 0.1f, false},
    };
    for (const FCase& Case : Cases)
    {
        SetHour(Case.Day, Case.Hour);
        EXPECT_EQ(ADayNightCycleManager::IsNightHour(Clock->GetTimeOfDay()), Case.bNight) << Case.Hour;
        EXPECT_EQ(Van->Lighting->AreHeadlightsOn(), Case.bNight) << "headlights at " << Case.Hour;
        EXPECT_EQ(Floodlights(), Case.bNight ? 2 * Facilities.Num() : 0) << "floodlights at " << Case.Hour;
        EXPECT_EQ(StreetLamps(), Case.bNight ? Lamps.Num() : 0) << "street lamps at " << Case.Hour;
    }

    // At 23:00 the lamp over the van's back burns with the headlights; L puts them out, and they stay out
    // through the night, until L again.
    SetHour(Day + 1, 23.f);
    ASSERT_TRUE(Van->Lighting->AreHeadlightsOn());
    ASSERT_NE(Van->Lighting->BodyLamp, nullptr);
    EXPECT_TRUE(Van->Lighting->BodyLamp->GetVisibleFlag()) << "the lamp over the van's back burns with the headlights";
    FScriptedInput Input;
    Input.Tap(EKeys::L);
    Play.StepSeconds(2.0);
    EXPECT_FALSE(Van->Lighting->AreHeadlightsOn());
    EXPECT_FALSE(Van->Lighting->BodyLamp->GetVisibleFlag());
    Input.Tap(EKeys::L);
    Play.StepSeconds(0.5);
    EXPECT_TRUE(Van->Lighting->AreHeadlightsOn());
}
} // namespace
