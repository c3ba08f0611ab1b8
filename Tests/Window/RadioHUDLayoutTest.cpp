// The radio face and the cards beside it laid out as the window lays them out, with the window's own font
// metrics, at 1280x720 and at 1920x1080: the town as it starts, the van on 5 litres (the low-fuel alert
// up), a roadside job's card and the mentor's card on the air. For each of the four places the player can
// choose for the radio, expanded and compact, no text of the face or of the cards runs out of its panel or
// is cut, and the face, the minimap (its published box and what it draws), the alerts, the job's card, the
// mentor's card and the dials lie clear of one another. Needs no display.
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/UILayoutCheck.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/Widget.h"
#include "Engine/Window/TrueTypeFontMeasure.h"
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/RadioChatterHUDWidget.h"
#include "Kelpmoor/UI/HUD/RandomEventHUDWidget.h"
#include "Kelpmoor/UI/HUD/UrgentAlertHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioFaceWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/NoNewGameIntro.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestDrawn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using FRadioLayoutDrawings = std::vector<std::pair<FSlateRect, std::string>>;
} // namespace

TEST(RadioHUDLayout, AtBothSizesAndInEveryPlaceTheRadioFaceAndTheCardsFitAndKeepClearOfEachOtherAndTheMinimap)
{
    FWindowFontsInUse Fonts;
    ASSERT_TRUE(Fonts.IsLoaded()) << "the window's fonts";
    if (const char* Saved = std::getenv("KP_SAVED_DIR")) SkipNewGameIntroIn(FString(Saved));
    const FNoNewGameIntro NoIntro;
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_NE(User, nullptr);
    for (const FWindowLayoutSize Size : {FWindowLayoutSize{1280, 720}, FWindowLayoutSize{1920, 1080}})
    {
        SCOPED_TRACE(std::to_string(Size.W) + "x" + std::to_string(Size.H));
        FWindowFontsInUse::UseSize(Size);
        User->RadioHUDPosition = ERadioHUDPosition::LeftSide;
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        Van->GetFuelComponent()->SetCurrentFuel(5.f);
        URandomEventSubsystem::ConsoleTrigger({TEXT("Sofa")}, Play.World());
        Play.StepSeconds(0.5);
        URadioChatterSubsystem::ConsoleSay({TEXT("CargoFull")}, Play.World());
        Play.StepSeconds(1.0);

        const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        ASSERT_TRUE(Controller && Controller->VehicleRadioHUDWidget && Controller->MinimapHUDWidget &&
                    Controller->UrgentAlertHUDWidget && Controller->RandomEventHUDWidget && Controller->RadioChatterHUDWidget &&
                    Controller->VehicleHUDWidget);
        UVehicleRadioHUDWidget* Radio = Controller->VehicleRadioHUDWidget;
        const FVector2D Pixels(Size.W, Size.H);
        for (const ERadioHUDPosition Place : {ERadioHUDPosition::LeftSide, ERadioHUDPosition::RightSide,
                                              ERadioHUDPosition::BottomLeft, ERadioHUDPosition::BottomRight})
            for (const bool bCompact : {false, true})
            {
                SCOPED_TRACE(std::string("place ") + std::to_string(int32(Place)) + (bCompact ? " compact" : " expanded"));
                User->RadioHUDPosition = Place;
                if (!bCompact) URadioChatterSubsystem::ConsoleSay({TEXT("CargoFull")}, Play.World());
                Radio->ExpandedSecondsLeft = bCompact ? 0.f : 6.f;
                Radio->LastPlacementSeconds = -100.0;
                // The face moves at once, the cards glide round it.
                Play.StepSeconds(0.4);
                ASSERT_EQ(Radio->Face->bCompact, bCompact);
                ASSERT_TRUE(Controller->RadioChatterHUDWidget->bShowing) << "the mentor is still on the air";
                const FSlateWindowElementList& List = FUIViewport::Get().GetElements();

                for (const UWidget* Subject : {static_cast<const UWidget*>(Radio),
                                               static_cast<const UWidget*>(Controller->RandomEventHUDWidget),
                                               static_cast<const UWidget*>(Controller->RadioChatterHUDWidget)})
                    for (const FUILayoutFault& Fault : FUILayoutCheck::Check(Subject, List, Pixels, false))
                        ADD_FAILURE() << Subject->GetClass()->GetName().Std() << ": " << Fault.Describe().Std();

                const FRadioLayoutDrawings Face = WindowDrawn(List, Radio->Face);
                ASSERT_FALSE(Face.empty()) << "the face is drawn";
                bool bStation = false;
                for (const auto& D : Face) bStation |= D.second.find("Kerbside Local") != std::string::npos;
                EXPECT_TRUE(bStation) << "it names the station";

                FBox2D Published;
                ASSERT_TRUE(Controller->MinimapHUDWidget->GetScreenRect(Published));
                // Its pills and letters (its own paint covers the whole widget) and the box it publishes.
                FRadioLayoutDrawings Minimap;
                for (const auto& D : WindowDrawn(List, Controller->MinimapHUDWidget))
                    if (D.second.rfind("a box of ", 0) != 0) Minimap.push_back(D);
                Minimap.push_back({FSlateRect(Published.Min.X, Published.Min.Y, Published.Max.X, Published.Max.Y), "the minimap's box"});
                const std::pair<const char*, FRadioLayoutDrawings> Others[] = {
                    {"minimap", Minimap},
                    {"alerts", WindowDrawn(List, Controller->UrgentAlertHUDWidget)},
                    {"job card", WindowDrawn(List, Controller->RandomEventHUDWidget->Card)},
                    {"mentor's card", WindowDrawn(List, Controller->RadioChatterHUDWidget->Card)},
                };
                for (const auto& [Name, Drawings] : Others)
                {
                    EXPECT_FALSE(Drawings.empty()) << Name << " is drawn";
                    for (const auto& Other : Drawings)
                        for (const auto& D : Face)
                            EXPECT_FALSE(WindowDrawnOverlap(D.first, Other.first))
                                << "the face's " << D.second << " at " << D.first.Left << " " << D.first.Top << " under the " << Name
                                << "'s " << Other.second << " at " << Other.first.Left << " " << Other.first.Top;
                }
                for (const auto& Dial : WindowDrawn(List, Controller->VehicleHUDWidget))
                    for (const auto& D : Face)
                        EXPECT_FALSE(WindowDrawnOverlap(D.first, Dial.first))
                            << "the face's " << D.second << " under the vehicle HUD's " << Dial.second << " at " << Dial.first.Left << " "
                            << Dial.first.Top;
                // The cards and the alerts apart from each other and from the minimap too.
                for (size_t A = 0; A < std::size(Others); ++A)
                    for (size_t B = A + 1; B < std::size(Others); ++B)
                        for (const auto& DA : Others[A].second)
                            for (const auto& DB : Others[B].second)
                                EXPECT_FALSE(WindowDrawnOverlap(DA.first, DB.first))
                                    << Others[A].first << "'s " << DA.second << " under the " << Others[B].first << "'s " << DB.second;
            }
    }
    User->RadioHUDPosition = ERadioHUDPosition::LeftSide;
}
