/*
 * Checks two pieces of van behaviour at close range. The wheel test needs no world: it ticks a
 * bare component by hand, and each tick carries on from the angle the last one left. The pawn test
 * spawns a van in a level whose build callback adds nothing, then drives its sweeper switch and
 * records what its workshop prompt announces.
 */
#include <gtest/gtest.h>

#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleWheelAnimationComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
TEST(VehicleWheels, SpinStaysWithinAFullTurnBothWays)
{
    UVehicleWheelAnimationComponent* Wheels = NewObject<UVehicleWheelAnimationComponent>();
    FVanWheelInstance& Wheel = Wheels->Wheels.AddDefaulted_GetRef();
    Wheel.Radius = 30.f;
    // One second at 2 pi x 30 cm/s is one full turn plus a quarter.
    Wheels->SetExternalMotion(float(2.0 * 3.14159265358979 * 30.0 * 1.25), 0.f);
    Wheels->TickComponent(1.f, LEVELTICK_All, nullptr);
    EXPECT_NEAR(Wheels->Wheels[0].SpinDegrees, 90.f, 0.01f);
    // Half a turn back from 90 would be -90 degrees, which must wrap to 270 instead of staying
    // negative.
    Wheels->SetExternalMotion(float(-2.0 * 3.14159265358979 * 30.0 * 0.5), 0.f);
    Wheels->TickComponent(1.f, LEVELTICK_All, nullptr);
    EXPECT_NEAR(Wheels->Wheels[0].SpinDegrees, 270.f, 0.01f);
    // Spinning the other way round when the wheels are mounted mirrored.
    Wheels->bInvertRollDirection = true;
    // The motion set above still applies, so the inverted tick adds the half turn: 270 + 180 =
    // 450, wrapped to 90.
    Wheels->TickComponent(1.f, LEVELTICK_All, nullptr);
    EXPECT_NEAR(Wheels->Wheels[0].SpinDegrees, 90.f, 0.01f);
}

TEST(VanPawn, SensorsAndPromptsReannounceTheirState)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>();
    ASSERT_NE(Van->CollectionSphere, nullptr);
    ASSERT_NE(Van->Suspension, nullptr);
    EXPECT_FALSE(Van->IsSweeperActive());
    // Without bRoadSweeper the request is ignored, so the same call must fail here and succeed
    // below.
    Van->SetSweeperActive(true);
    EXPECT_FALSE(Van->IsSweeperActive());
    Van->bRoadSweeper = true;
    Van->SetSweeperActive(true);
    EXPECT_TRUE(Van->IsSweeperActive());

    TArray<FString> Seen;
    Van->WorkshopSphere->OnPromptVisibilityChanged.AddLambda(
        [&](bool bVisible, const FText& Text) { Seen.Add(bVisible ? Text.ToString() : FString(TEXT("<hidden>"))); });
    // Five calls leave four entries: a resend before any prompt announces hidden, showing the same
    // text twice announces once, and the later resend repeats the current text.
    Van->WorkshopSphere->ResendPrompt();
    Van->WorkshopSphere->ShowPrompt(FText::FromString(TEXT("Press F: workshop")));
    Van->WorkshopSphere->ShowPrompt(FText::FromString(TEXT("Press F: workshop")));
    Van->WorkshopSphere->ResendPrompt();
    Van->WorkshopSphere->HidePrompt();
    EXPECT_EQ(Seen, (TArray<FString>{TEXT("<hidden>"), TEXT("Press F: workshop"), TEXT("Press F: workshop"),
                                     TEXT("<hidden>")}));
}
} // namespace
