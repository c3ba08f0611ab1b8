// World text in the window: a sign near the camera is drawn at a readable label's size, not as a banner
// across the view, its lines a line apart; where the HUD says a panel stands, a label that would run under
// it is left out whole, and one beside it is drawn. Skips without a display.
#include "Engine/Core/CommandLine.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/Window/SceneCollector.h"
#include "Engine/Window/SdlWindowBackend.h"
#include "Engine/Window/WorldRenderer.h"
#include "Support/PlayTest.h"
#include "Window/WindowBackendTest.h"

#include <gtest/gtest.h>

namespace
{
class WorldTextWindowTest : public FWindowBackendTest
{
protected:
    void TearDown() override
    {
        FViewportState::Get().WorldTextKeepOut.Reset();
        FWindowBackendTest::TearDown();
    }
    // A label of WorldSize cm, Distance cm ahead of the camera (a little below its line of sight).
    UTextRenderComponent* Label(FPlayTest& Play, const TCHAR* Text, float WorldSize, double Distance)
    {
        FSceneFrame Scene;
        FSceneCollector::Collect(Play.World(), Scene);
        const FVector At = Scene.View.Location + Scene.View.Rotation.RotateVector(FVector(Distance, 0, -0.1 * Distance));
        AActor* Sign = Play.World()->SpawnActor<AActor>(AActor::StaticClass(), At, FRotator(0, 0, 0));
        UTextRenderComponent* Component = NewObject<UTextRenderComponent>(Sign);
        Sign->SetRootComponent(Component);
        Component->SetWorldLocation(At);
        Component->SetText(FText::FromString(Text));
        Component->SetWorldSize(WorldSize);
        Component->SetHorizontalAlignment(EHTA_Center);
        Component->RegisterComponent();
        return Component;
    }
    const TArray<FDrawnWorldText>& Draw(FPlayTest& Play)
    {
        Backend->PumpEvents();
        Play.Step(1);
        Backend->Present(Play.World());
        return FViewportState::Get().WorldTexts;
    }
};
} // namespace

TEST_F(WorldTextWindowTest, ANearSignKeepsALabelsSizeAndALabelUnderAHUDPanelIsLeftOut)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    Play.Step(1);
    // 1.6 m letters 20 m away: a banner of some 60 px a line at 1280 wide without the limit (a line is
    // about one and a half times its font size high).
    Label(Play, TEXT("Waste Centre Transfer Hall\n(Waste Centre)"), 160.f, 2000.0);
    const TArray<FDrawnWorldText>& Drawn = Draw(Play);
    ASSERT_EQ(Drawn.Num(), 2);
    const double MaxLine = FWorldRenderer::MaxWorldTextPixels * FViewportState::Get().DPIScale * 1.6;
    for (const FDrawnWorldText& Line : Drawn)
        EXPECT_LE(Line.Size.Y, MaxLine) << *Line.Text << " is " << Line.Size.Y << " px high";
    EXPECT_GT(Drawn[1].Position.Y, Drawn[0].Position.Y + Drawn[0].Size.Y * 0.6) << "the second line below the first";
    const FDrawnWorldText Hall = Drawn[0];

    // A panel over the second line: the label goes whole; a panel beside it leaves it be.
    FBox2D Panel(Drawn[1].Position + FVector2D(10, 2), Drawn[1].Position + FVector2D(60, 12));
    FViewportState::Get().WorldTextKeepOut = {Panel};
    EXPECT_TRUE(Draw(Play).IsEmpty());
    FViewportState::Get().WorldTextKeepOut = {FBox2D(FVector2D(0, 0), FVector2D(40, 40))};
    ASSERT_EQ(Draw(Play).Num(), 2);
    EXPECT_EQ(FViewportState::Get().WorldTexts[0].Text, Hall.Text);
}
