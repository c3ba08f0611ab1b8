// The lights of the town's night as the player meets them: the driven van's headlights come on by
// themselves at dusk and go off at dawn, the driver's L working in between, and the waste facilities'
// bay floodlights burn from evening to morning.
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleLightingComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

namespace
{
TEST(NightLightsPlayTest, HeadlightsFollowDuskAndDawnAndTheBayFloodlightsBurnThroughTheNight)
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
    ASSERT_FALSE(Facilities.IsEmpty());
    auto BayLightsOn = [&] {
        int32 On = 0;
        for (const AWasteFacility* Facility : Facilities) On += Facility->BayLight && Facility->BayLight->GetVisibleFlag();
        return On;
    };
    FScriptedInput Input;

    // The morning: all dark.
    Play.StepSeconds(1.5);
    EXPECT_FALSE(Van->Lighting->AreHeadlightsOn());
    EXPECT_EQ(BayLightsOn(), 0);

    // 23:00: the headlights and every bay floodlight are on within a second or two.
    Clock->AdvanceTimeByHours(23.f - Clock->GetTimeOfDay());
    Play.StepSeconds(1.5);
    EXPECT_TRUE(Van->Lighting->AreHeadlightsOn());
    EXPECT_EQ(BayLightsOn(), Facilities.Num());
    ASSERT_NE(Van->Lighting->BodyLamp, nullptr);
    EXPECT_TRUE(Van->Lighting->BodyLamp->GetVisibleFlag()) << "the lamp over the van's back burns with the headlights";

    // L puts them out, and they stay out through the night.
    Input.Tap(EKeys::L);
    Play.StepSeconds(2.0);
    EXPECT_FALSE(Van->Lighting->AreHeadlightsOn());
    EXPECT_FALSE(Van->Lighting->BodyLamp->GetVisibleFlag());
    Input.Tap(EKeys::L);
    Play.StepSeconds(0.5);
    EXPECT_TRUE(Van->Lighting->AreHeadlightsOn());

    // Morning again (the clock set on, without midnight's day summary): out by themselves, and the
    // floodlights too.
    Clock->SetClock(Clock->GetDayNumber() + 1, 8.f);
    Play.StepSeconds(1.5);
    EXPECT_FALSE(Van->Lighting->AreHeadlightsOn());
    EXPECT_EQ(BayLightsOn(), 0);
}
} // namespace
