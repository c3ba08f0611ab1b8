// Rain on the windscreen: drops by the rain (2.6 a second in a drizzle, 26 in full rain up to 70), drops
// staying after the rain until a sweep takes them, the first sweep at once and the next 0.4 s after one in
// full rain, the blades' reach, and in the town the cab view in the rain drawing drops and blades, the
// chase view and a menu clearing them without touching the delay.
#include <gtest/gtest.h>

#include "Engine/Audio/SoundBase.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/UIViewport.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/WindscreenHUDWidget.h"
#include "Kelpmoor/UI/InGameMenuWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/WeatherSettings.h"
#include "Support/PlayTest.h"

namespace
{
constexpr float Frame = 1.f / 60.f;

UWindscreenHUDWidget* Glass(float Rain, float WipeDelay)
{
    UWindscreenHUDWidget* Screen = NewObject<UWindscreenHUDWidget>();
    Screen->CurrentRain = Rain;
    Screen->WipeDelay = WipeDelay;
    return Screen;
}

void RunFor(UWindscreenHUDWidget* Screen, float Seconds)
{
    for (int32 I = 0, N = int32(Seconds / Frame + 0.5f); I < N; ++I) Screen->StepRain(Frame);
}

TEST(Windscreen, DropsComeWithTheRainUpToSeventy)
{
    // The wipers held off so that nothing is swept.
    UWindscreenHUDWidget* Drizzle = Glass(0.1f, 1000.f);
    RunFor(Drizzle, 10.f);
    EXPECT_NEAR(Drizzle->Drops.Num(), 26, 1) << "2.6 drops a second";
    UWindscreenHUDWidget* Full = Glass(1.f, 1000.f);
    RunFor(Full, 1.f);
    EXPECT_NEAR(Full->Drops.Num(), 26, 1) << "26 a second in full rain";
    RunFor(Full, 4.f);
    EXPECT_EQ(Full->Drops.Num(), UWindscreenHUDWidget::MaxDrops);
    EXPECT_LE(Full->SpawnAccumulator, 1.f) << "no backlog piles up while the glass is full";
    for (const FRainDrop& Drop : Full->Drops)
    {
        EXPECT_TRUE(Drop.X >= 0.02 && Drop.X <= 0.98 && Drop.Y >= 0.05 && Drop.Y <= 0.95);
        EXPECT_TRUE(Drop.Size >= 5.f && Drop.Size <= 15.f) << "px at 1080 lines";
    }
    // Big drops run down six times as fast as small ones.
    for (const FRainDrop& Drop : Full->Drops) EXPECT_NEAR(Drop.Slide, Drop.Age * (Drop.Size <= 11.f ? 0.002f : 0.012f), 1e-4f);
}

TEST(Windscreen, AfterTheRainDropsStayUntilSweptAndTheFirstSweepStartsAtOnce)
{
    UWindscreenHUDWidget* Screen = Glass(1.f, 0.f);
    Screen->StepRain(Frame);
    EXPECT_GE(Screen->WiperPhase, 0.f) << "the first sweep on the first frame";
    int32 Frames = 0;
    while (Screen->WiperPhase >= 0.f && Frames < 200) Screen->StepRain(Frame), ++Frames;
    EXPECT_NEAR(Frames * Frame, 1.3f, 2 * Frame) << "a sweep takes 1.3 s";
    EXPECT_NEAR(Screen->WipeDelay, 0.4f, 1e-5f);
    Frames = 0;
    while (Screen->WiperPhase < 0.f && Frames < 200) Screen->StepRain(Frame), ++Frames;
    EXPECT_NEAR(Frames * Frame, 0.4f, 1.5f * Frame) << "in full rain the next sweep 0.4 s later";

    // In a drizzle the wipers rest 3.19 s between sweeps.
    UWindscreenHUDWidget* Drizzle = Glass(0.1f, 0.f);
    Drizzle->StepRain(Frame);
    while (Drizzle->WiperPhase >= 0.f) Drizzle->StepRain(Frame);
    EXPECT_NEAR(Drizzle->WipeDelay, 3.19f, 1e-4f);

    // The rain stops: the drops stay and run on while the wipers wait, then a sweep takes them.
    UWindscreenHUDWidget* Stopped = Glass(1.f, 1000.f);
    RunFor(Stopped, 2.f);
    const int32 Left = Stopped->Drops.Num();
    Stopped->CurrentRain = 0.f;
    Stopped->WipeDelay = 2.f;
    RunFor(Stopped, 1.9f);
    EXPECT_EQ(Stopped->Drops.Num(), Left);
    EXPECT_LT(Stopped->WiperPhase, 0.f);
    RunFor(Stopped, 0.2f);
    EXPECT_GE(Stopped->WiperPhase, 0.f) << "drops on the glass start a sweep";
    while (Stopped->WiperPhase >= 0.f) Stopped->StepRain(Frame);
    EXPECT_LT(Stopped->Drops.Num(), Left / 2) << "the sweep took what its blades reached";
    EXPECT_TRUE(Stopped->bRainActive);
}

TEST(Windscreen, ABladeReachesNinetyFivePercentOfTheHeight)
{
    UWindscreenHUDWidget* Screen = Glass(0.f, 0.f);
    // Straight above the left pivot (0.22 W, 1.04 H): 0.96 H away is out of reach, 0.94 H within.
    FRainDrop Far, Near;
    Far.X = Near.X = 0.22;
    Far.Y = 1.04 - 0.96;
    Near.Y = 1.04 - 0.94;
    EXPECT_FALSE(Screen->WiperSweepCovers(Far, -90.f, 90.f, 0.95f * 1080.f));
    EXPECT_TRUE(Screen->WiperSweepCovers(Near, -90.f, 90.f, 0.95f * 1080.f));
    // A whole sweep leaves the far one on the glass (the right blade is farther still).
    Screen->Drops = {Far, Near};
    Screen->StepRain(Frame);
    while (Screen->WiperPhase >= 0.f) Screen->StepRain(Frame);
    ASSERT_EQ(Screen->Drops.Num(), 1);
    EXPECT_NEAR(Screen->Drops[0].Y, Far.Y, 1e-9);
    // The blades swing from -78 degrees out to +62 and back.
    EXPECT_FLOAT_EQ(UWindscreenHUDWidget::WiperAngleAt(0.f), -78.f);
    EXPECT_FLOAT_EQ(UWindscreenHUDWidget::WiperAngleAt(0.5f), 62.f);
    EXPECT_NEAR(UWindscreenHUDWidget::WiperAngleAt(1.f), -78.f, 1e-4f);
    EXPECT_NEAR(UWindscreenHUDWidget::WiperAngleAt(0.25f), UWindscreenHUDWidget::WiperAngleAt(0.75f), 1e-4f);
}

// In the town: rain in the chase view puts nothing on the screen; the cab view in the rain does, drawn as
// two boxes a drop and the two wipers' arms and blades; the chase view and a menu clear it at once and
// leave the delay to the next sweep as it was.
TEST(Windscreen, InTheCabInTheRainDropsAndWipersAreDrawnAndTheChaseViewOrAMenuClearThem)
{
    UseOwnSavedDir();
    EXPECT_NE(GetDefault<UWeatherSettings>()->WiperSound.LoadSynchronous(), nullptr) << "the wipers' swish is in the content";
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.StepSeconds(1.0);
    AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->WindscreenHUDWidget);
    UWindscreenHUDWidget* Screen = Controller->WindscreenHUDWidget;
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn());
    ASSERT_NE(Van, nullptr);
    ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Weather.Set Rain"), Play.World()));
    Play.StepSeconds(3.0);
    EXPECT_GT(Screen->CurrentRain, 0.03f);
    EXPECT_FALSE(Screen->bRainActive) << "nothing in the chase view";
    EXPECT_TRUE(Screen->Drops.IsEmpty());

    Van->SetFirstPersonView(true);
    ASSERT_TRUE(Play.StepUntil([&] { return Screen->Drops.Num() >= 10 && Screen->WiperPhase >= 0.f; }, 60 * 20));
    FUIViewport::Get().Paint();
    int32 Boxes = 0, Lines = 0;
    for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
        if (E.Painter == Screen) (E.Type == ESlateDrawElementType::Lines ? Lines : Boxes) += 1;
    EXPECT_EQ(Boxes, 2 * Screen->Drops.Num()) << "a body and a highlight a drop";
    EXPECT_EQ(Lines, 4) << "two arms and two blades";

    ASSERT_TRUE(Play.StepUntil([&] { return Screen->WiperPhase < 0.f && Screen->Drops.Num() >= 3; }, 60 * 20));
    const float Delay = Screen->WipeDelay;
    Van->SetFirstPersonView(false);
    Play.Step(1);
    EXPECT_FALSE(Screen->bRainActive);
    EXPECT_TRUE(Screen->Drops.IsEmpty()) << "the chase view clears the glass";
    EXPECT_FLOAT_EQ(Screen->WipeDelay, Delay) << "and leaves the delay";

    Van->SetFirstPersonView(true);
    ASSERT_TRUE(Play.StepUntil([&] { return Screen->Drops.Num() >= 3; }, 60 * 20));
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    ASSERT_NE(UI->PushScreen(UInGameMenuWidget::StaticClass()), nullptr);
    Play.Step(1);
    EXPECT_TRUE(Screen->Drops.IsEmpty()) << "a menu clears the glass";
    EXPECT_LT(Screen->WiperPhase, 0.f) << "and parks the wipers";
    UI->PopScreen();
}
} // namespace
