// The radio panel while driving: the order of its four positions, the move off the minimap's side, the
// rectangle it reports to the HUD layout, and the six seconds it stays expanded after every change.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/UI/HUD/VehicleRadioFaceWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace
{
using P = ERadioHUDPosition;
using C = EMinimapCorner;

TEST(VehicleRadioHUD, PositionsAreOrderedByTheDistanceOfTheirAnchors)
{
    EXPECT_EQ(UVehicleRadioHUDWidget::OrderPositionsByDistance(P::LeftSide), (TArray<P>{P::LeftSide, P::BottomLeft, P::RightSide, P::BottomRight}));
    EXPECT_EQ(UVehicleRadioHUDWidget::OrderPositionsByDistance(P::BottomRight), (TArray<P>{P::BottomRight, P::RightSide, P::BottomLeft, P::LeftSide}));
    EXPECT_EQ(UVehicleRadioHUDWidget::OrderPositionsByDistance(P::BottomLeft), (TArray<P>{P::BottomLeft, P::LeftSide, P::BottomRight, P::RightSide}));
    EXPECT_EQ(UVehicleRadioHUDWidget::AnchorForPosition(P::RightSide, 0.62f), FVector2D(1.0, double(0.62f)));
    EXPECT_EQ(UVehicleRadioHUDWidget::AnchorForPosition(P::BottomLeft, 0.62f), FVector2D(0.0, 1.0));
}

TEST(VehicleRadioHUD, ThePanelLeavesTheMinimapsSide)
{
    // The minimap top right: the right side clashes, the bottom right corner is next and clear.
    EXPECT_EQ(UVehicleRadioHUDWidget::ResolveHUDPosition(P::RightSide, true, C::TopRight), P::BottomRight);
    // Bottom left: the bottom left corner and the left side clash, the bottom right is clear.
    EXPECT_EQ(UVehicleRadioHUDWidget::ResolveHUDPosition(P::BottomLeft, true, C::BottomLeft), P::BottomRight);
    EXPECT_EQ(UVehicleRadioHUDWidget::ResolveHUDPosition(P::LeftSide, true, C::TopRight), P::LeftSide);
    for (P Preferred : {P::LeftSide, P::RightSide, P::BottomLeft, P::BottomRight})
        for (C Corner : {C::TopRight, C::TopLeft, C::BottomLeft, C::BottomRight})
            EXPECT_EQ(UVehicleRadioHUDWidget::ResolveHUDPosition(Preferred, false, Corner), Preferred);
}

class VehicleRadioPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FUIViewport::Get().Reset();
        FWidgetInput::Get().Reset();
        Play.OpenBuiltLevel([](UWorld&) {});
        Play.Step(1);
        if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
        {
            User->bRadioHUDEnabled = true;
            User->bRadioOn = true;
            User->RadioHUDPosition = P::LeftSide;
        }
        UVehicleRadioSubsystem::Get(Play.World())->RestoreFromSettings();
    }
    void TearDown() override { FUIViewport::Get().Reset(); }
    FPlayTest Play;
};

TEST_F(VehicleRadioPanelTest, ItShowsInTheVanExpandedForSixSecondsAfterEveryChange)
{
    UVehicleRadioHUDWidget* Panel = CreateWidget<UVehicleRadioHUDWidget>(Play.World());
    // Not on screen yet: no rectangle.
    FBox2D Rect;
    EXPECT_FALSE(Panel->GetScreenRect(Rect));
    Panel->AddToViewport();
    Play.Step(2);
    EXPECT_FALSE(Panel->Face->IsVisible()) << "hidden out of the van";
    EXPECT_FALSE(Panel->GetScreenRect(Rect));

    Play.PlayerController()->Possess(Play.Spawn<ASorvoVanPawn>());
    Play.Step(3);
    ASSERT_TRUE(Panel->Face->IsVisible());
    EXPECT_FALSE(Panel->Face->bCompact);
    ASSERT_TRUE(Panel->GetScreenRect(Rect));
    EXPECT_GE(Rect.GetSize().X, 420.0);
    EXPECT_EQ(Panel->CurrentPosition, P::LeftSide);

    Play.StepSeconds(6.5);
    EXPECT_TRUE(Panel->Face->bCompact);
    UVehicleRadioSubsystem::Get(Play.World())->NudgeVolume(-0.1f);
    Play.Step(2);
    EXPECT_FALSE(Panel->Face->bCompact) << "a volume nudge expands it";
    Play.StepSeconds(5.5);
    EXPECT_FALSE(Panel->Face->bCompact);
    Play.StepSeconds(1.0);
    EXPECT_TRUE(Panel->Face->bCompact);

    // Turned off in the options: hidden.
    USorvoGameUserSettings::Get()->bRadioHUDEnabled = false;
    Play.Step(1);
    EXPECT_FALSE(Panel->Face->IsVisible());
    USorvoGameUserSettings::Get()->bRadioHUDEnabled = true;
}
} // namespace
