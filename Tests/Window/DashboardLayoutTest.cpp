// The dashboard laid out as the window lays it out, with the window's own font metrics, at 1280x720 and
// at 1920x1080: the town as it starts, the van on 5 litres (the low-fuel card up) and a weighing on the
// readout. No text of the vehicle HUD, the alert stack or the readout runs out of its panel or is cut
// by a clip, and nothing the vehicle HUD draws lies in the minimap's box in its default top-right corner
// (the funds and the gold lids hang below its readout pills), under the alert stack or under the
// wayfinding card. Needs no display.
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/UILayoutCheck.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/Widget.h"
#include "Engine/Window/TrueTypeFontMeasure.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/UrgentAlertHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Kelpmoor/UI/HUD/WayfindingHUDWidget.h"
#include "Kelpmoor/UI/HUD/WeighbridgeReadoutWidget.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/NoNewGameIntro.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestDrawn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(DashboardLayout, AtBothSizesTheDashboardsTextsFitAndItKeepsClearOfTheMinimapTheAlertsAndTheWayfindingCard)
{
    FWindowFontsInUse Fonts;
    ASSERT_TRUE(Fonts.IsLoaded()) << "the window's fonts";
    const char* Saved = std::getenv("KP_SAVED_DIR");
    if (Saved) SkipNewGameIntroIn(FString(Saved));
    const FNoNewGameIntro NoIntro;
    for (const FWindowLayoutSize Size : {FWindowLayoutSize{1280, 720}, FWindowLayoutSize{1920, 1080}})
    {
        SCOPED_TRACE(std::to_string(Size.W) + "x" + std::to_string(Size.H));
        FWindowFontsInUse::UseSize(Size);
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        Van->GetFuelComponent()->SetCurrentFuel(5.f);
        // A weighing as the readout shows it once the weight has settled and the fee is up.
        FWeighbridgeReadout& Readout = Van->GetWeighbridgeComponent()->Readout;
        Readout.bActive = true;
        Readout.DisplayWeightKg = 12345.6f;
        Readout.bWeightSettled = true;
        Readout.bShowFee = true;
        Readout.DisplayFee = 186.5f;
        Play.StepSeconds(2.0);

        const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        ASSERT_TRUE(Controller && Controller->VehicleHUDWidget && Controller->UrgentAlertHUDWidget && Controller->WeighbridgeReadoutWidget);
        const FSlateWindowElementList& List = FUIViewport::Get().GetElements();
        const FVector2D Pixels(Size.W, Size.H);

        // No text of the three runs out of its panel or the window, overlaps another or is cut off.
        for (const UWidget* Subject : {static_cast<const UWidget*>(Controller->VehicleHUDWidget),
                                       static_cast<const UWidget*>(Controller->UrgentAlertHUDWidget),
                                       static_cast<const UWidget*>(Controller->WeighbridgeReadoutWidget)})
            for (const FUILayoutFault& Fault : FUILayoutCheck::Check(Subject, List, Pixels, false))
                ADD_FAILURE() << Subject->GetClass()->GetName().Std() << ": " << Fault.Describe().Std();

        const std::vector<std::pair<FSlateRect, std::string>> Hud = WindowDrawn(List, Controller->VehicleHUDWidget);
        ASSERT_FALSE(Hud.empty());
        bool bFunds = false;
        for (const auto& [Rect, What] : Hud) bFunds |= What == "£1,000.00" || What.rfind("£", 0) == 0;
        EXPECT_TRUE(bFunds) << "the funds are drawn";

        // The minimap's box in its default place, the top-right corner (a disc of 230 px with the heading
        // pill above it and the readout pills under it, 28 px from the right and 20 from the top, in
        // layout units): nothing of the vehicle HUD in it.
        const double Dpi = FUIViewport::Get().GetDPIScale();
        const FVector2D Layout = FUIViewport::Get().GetLayoutSize();
        const double Radius = 115.0, HalfW = Radius + 19.0, HalfH = Radius + 67.0;
        const FSlateRect Minimap((Layout.X - 28.0 - 2.0 * HalfW) * Dpi, 20.0 * Dpi, (Layout.X - 28.0) * Dpi, (20.0 + 2.0 * HalfH) * Dpi);
        for (const auto& [Rect, What] : Hud)
            EXPECT_FALSE(WindowDrawnOverlap(Rect, Minimap)) << What << " lies in the minimap's box at " << Rect.Left << " " << Rect.Top;

        // And against the minimap as it really stands: the rectangle it publishes for the other panels and
        // the pills and letters it draws round its disc.
        ASSERT_NE(Controller->MinimapHUDWidget, nullptr);
        FBox2D Published;
        ASSERT_TRUE(Controller->MinimapHUDWidget->GetScreenRect(Published));
        const FSlateRect RealBox(Published.Min.X, Published.Min.Y, Published.Max.X, Published.Max.Y);
        int32 MapTexts = 0;
        for (const auto& [MapRect, MapWhat] : WindowDrawn(List, Controller->MinimapHUDWidget))
        {
            if (MapWhat.rfind("a box of ", 0) == 0) continue;
            ++MapTexts;
            for (const auto& [Rect, What] : Hud)
                EXPECT_FALSE(WindowDrawnOverlap(Rect, MapRect)) << What << " lies over the minimap's \"" << MapWhat << "\"";
        }
        EXPECT_GT(MapTexts, 3) << "the minimap draws its pills";
        for (const auto& [Rect, What] : Hud)
            EXPECT_FALSE(WindowDrawnOverlap(Rect, RealBox)) << What << " lies in the minimap's published box at " << Rect.Left << " " << Rect.Top;

        // The alert stack (the low-fuel card is up) and the wayfinding card, when it shows, lie clear of it.
        const std::vector<std::pair<FSlateRect, std::string>> Alerts = WindowDrawn(List, Controller->UrgentAlertHUDWidget);
        bool bCard = false;
        for (const auto& [Rect, What] : Alerts) bCard |= What.rfind("Fuel low (", 0) == 0;
        EXPECT_TRUE(bCard) << "the low-fuel card is up";
        for (const auto& [AlertRect, AlertWhat] : Alerts)
            for (const auto& [Rect, What] : Hud)
                EXPECT_FALSE(WindowDrawnOverlap(Rect, AlertRect)) << What << " under the alert's " << AlertWhat;
        // The wayfinding card is its arrow panel at the right edge (its markers over the world are no card).
        if (Controller->WayfindingHUDWidget && Controller->WayfindingHUDWidget->ArrowPanel)
        {
            for (const auto& [CardRect, CardWhat] : WindowDrawn(List, Controller->WayfindingHUDWidget->ArrowPanel))
                for (const auto& [Rect, What] : Hud)
                    EXPECT_FALSE(WindowDrawnOverlap(Rect, CardRect)) << What << " under the wayfinding card's " << CardWhat;
        }
    }
}
