// The radio's face and its panel while driving: the face's texts, colours, meter and picture from the
// radio's state; the order of the panel's four positions, the move off the minimap's side, the place
// it keeps or searches for among the other HUD widgets, the rectangle it reserves and reports to the HUD
// layout, and the six seconds it stays expanded after every change.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/HUD/VehicleRadioFaceWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/HUDTestObstacle.h"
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
    // A bottom corner on the side of a minimap in a top corner is allowed.
    EXPECT_EQ(UVehicleRadioHUDWidget::ResolveHUDPosition(P::BottomRight, true, C::TopRight), P::BottomRight);
    // The left side under a top-left minimap: the bottom left is nearer than the right side.
    EXPECT_EQ(UVehicleRadioHUDWidget::ResolveHUDPosition(P::LeftSide, true, C::TopLeft), P::BottomLeft);
    // The right side over a bottom-right minimap: both right-hand places go, the left side is nearest.
    EXPECT_EQ(UVehicleRadioHUDWidget::ResolveHUDPosition(P::RightSide, true, C::BottomRight), P::LeftSide);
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
    void TearDown() override
    {
        FUIViewport::Get().Reset();
        if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
        {
            User->bMinimapEnabled = true;
            User->MinimapCorner = C::TopRight;
            User->RadioHUDPosition = P::LeftSide;
        }
    }
    UVehicleRadioSubsystem* Radio() const { return UVehicleRadioSubsystem::Get(Play.World()); }
    FString Text(const UTextBlock* Block) const { return Block->GetText().ToString(); }
    // A panel on screen with the van driven, its first placement made.
    UVehicleRadioHUDWidget* ShownPanel()
    {
        UVehicleRadioHUDWidget* Panel = CreateWidget<UVehicleRadioHUDWidget>(Play.World());
        Panel->AddToViewport();
        if (!Cast<ASorvoVanPawn>(Play.PlayerPawn())) Play.PlayerController()->Possess(Play.Spawn<ASorvoVanPawn>());
        Play.Step(3);
        return Panel;
    }
    FPlayTest Play;
};

TEST_F(VehicleRadioPanelTest, TheFaceShowsFrequencyVolumeStateAndTheCompactLineFromTheRadio)
{
    UVehicleRadioFaceWidget* Face = CreateWidget<UVehicleRadioFaceWidget>(Play.World());
    ASSERT_NE(Face->Bezel, nullptr);
    UVehicleRadioSubsystem* R = Radio();
    ASSERT_GT(R->GetStationCount(), 1);
    R->SetPower(true);
    R->SetStationIndex(1);
    // "AUTO" in any letter case, or the frequency with "  FM".
    FRadioStationDefinition& Station = R->Stations[R->GetStationIndex()].Definition;
    const FString Frequency = Station.Frequency;
    for (const TCHAR* Auto : {TEXT("AUTO"), TEXT("auto"), TEXT("Auto")})
    {
        Station.Frequency = Auto;
        Face->Refresh();
        EXPECT_EQ(Text(Face->FrequencyText), FString(TEXT("AUTO  FM"))) << Auto;
    }
    Station.Frequency = TEXT("101.5");
    Face->Refresh();
    EXPECT_EQ(Text(Face->FrequencyText), FString(TEXT("101.5  FM")));
    Station.Frequency = Frequency;

    // Tenths of the volume, halves up.
    for (const auto& [Volume, Shown] : {std::pair{0.25f, "VOL 3"}, {0.6f, "VOL 6"}, {1.f, "VOL 10"}, {0.f, "VOL 0"}})
    {
        R->SetVolume(Volume);
        Face->Refresh();
        EXPECT_EQ(Text(Face->VolumeText), FString(Shown)) << Volume;
    }

    // On, nothing playing (no music in this level): the state text, the note sign and the station alone
    // in the compact line, and the station's accent on the name and the meter.
    Face->Refresh();
    ASSERT_TRUE(R->GetTrackTitle().IsEmpty());
    EXPECT_EQ(Text(Face->CompactText), FString(TEXT("\u266A  ")) + R->GetStationName().ToString());
    EXPECT_EQ(Text(Face->StationText), R->GetStationName().ToString());
    EXPECT_EQ(Face->StationText->ColorAndOpacity.GetSpecifiedColor(), R->GetStationAccent());
    EXPECT_EQ(Face->MeterFills[0]->BrushColor, R->GetStationAccent());
    EXPECT_EQ(Text(Face->StateText), R->GetStateText().ToString());
    EXPECT_EQ(Text(Face->TaglineText), TEXT("\"") + R->GetStationTagline().ToString() + TEXT("\""));
    EXPECT_EQ(Face->PowerButton->PendingLabel.ToString(), FString(TEXT("SWITCH OFF")));
    EXPECT_EQ(Face->MeterBars.Num(), 6);

    // Off: grey, the off-line remark, "SWITCH ON", "RADIO OFF", the bars down at 3 px.
    R->SetPower(false);
    Face->AddToViewport();
    Play.Step(2);
    EXPECT_EQ(Face->LastSeenChangeCounter, R->GetChangeCounter()) << "the change counter refreshes it";
    EXPECT_EQ(Text(Face->StateText), FString(TEXT("RADIO OFF")));
    EXPECT_EQ(Face->StateText->ColorAndOpacity.GetSpecifiedColor(), FLinearColor(0.55f, 0.62f, 0.5f, 1.f));
    EXPECT_EQ(Text(Face->TrackText), FString(TEXT("...the sound of an engine and your own thoughts.")));
    EXPECT_EQ(Face->PowerButton->PendingLabel.ToString(), FString(TEXT("SWITCH ON")));
    EXPECT_EQ(Text(Face->CompactText), FString(TEXT("RADIO OFF")));
    EXPECT_EQ(Face->CompactText->ColorAndOpacity.GetSpecifiedColor(), FLinearColor(0.55f, 0.55f, 0.55f, 1.f));
    EXPECT_EQ(Face->StationText->ColorAndOpacity.GetSpecifiedColor(), FLinearColor(0.45f, 0.45f, 0.45f, 1.f));
    for (const USizeBox* Bar : Face->MeterBars) EXPECT_FLOAT_EQ(Bar->HeightOverride, 3.f);
    R->SetPower(true);
}

TEST_F(VehicleRadioPanelTest, TheMeterDancesBetween3And16PxOnlyOnAir)
{
    for (int32 Bar = 0; Bar < 6; ++Bar)
    {
        EXPECT_FLOAT_EQ(UVehicleRadioFaceWidget::MeterBarHeight(Bar, 1.3f, false), 3.f);
        float Low = 100.f, High = 0.f;
        for (float T = 0.f; T < 10.f; T += 0.05f)
        {
            Low = FMath::Min(Low, UVehicleRadioFaceWidget::MeterBarHeight(Bar, T, true));
            High = FMath::Max(High, UVehicleRadioFaceWidget::MeterBarHeight(Bar, T, true));
        }
        EXPECT_GE(Low, 3.f);
        EXPECT_LE(High, 16.f);
        EXPECT_GT(High - Low, 8.f) << "bar " << Bar << " moves";
    }
    // At the start every bar stands at half its travel: 0.5 + 0.5 x sin(1.3 i) x sin(i) at T = 0 for bar 0.
    EXPECT_FLOAT_EQ(UVehicleRadioFaceWidget::MeterBarHeight(0, 0.f, true), 9.5f);
}

TEST_F(VehicleRadioPanelTest, ThePictureIsTheRadioImageAt84PxHighOrTheDrawnRadio)
{
    UVehicleRadioSettings* Settings = GetMutableDefault<UVehicleRadioSettings>();
    const TSoftObjectPtr<UTexture2D> Saved = Settings->RadioImage;
    // Our own picture, 2:1.
    UVehicleRadioFaceWidget* Face = CreateWidget<UVehicleRadioFaceWidget>(Play.World());
    EXPECT_FLOAT_EQ(Face->PictureBox->WidthOverride, 168.f);
    EXPECT_FLOAT_EQ(Face->PictureBox->HeightOverride, 84.f);
    const UImage* Image = Cast<UImage>(Face->PictureBox->GetContent());
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->GetFName(), FName("RadioImage"));
    EXPECT_EQ(Image->GetBrush().GetResourceObject(), (UObject*)Settings->RadioImage.LoadSynchronous());

    struct FPictureCase
    {
        int32 W, H;
        float Width;
    };
    for (const FPictureCase Case : {FPictureCase{400, 100, 240.f}, FPictureCase{200, 100, 168.f}, FPictureCase{10, 100, 40.f}})
    {
        Settings->RadioImage = TSoftObjectPtr<UTexture2D>(UTexture2D::CreateTransient(Case.W, Case.H));
        EXPECT_FLOAT_EQ(CreateWidget<UVehicleRadioFaceWidget>(Play.World())->PictureBox->WidthOverride, Case.Width) << Case.W;
    }
    // Missing: the drawn radio in an 84 px square.
    Settings->RadioImage = TSoftObjectPtr<UTexture2D>(FSoftObjectPath(TEXT("/Game/UI/HUD/T_NoSuchRadio.T_NoSuchRadio")));
    Face = CreateWidget<UVehicleRadioFaceWidget>(Play.World());
    EXPECT_FLOAT_EQ(Face->PictureBox->WidthOverride, 84.f);
    ASSERT_NE(Face->PictureBox->GetContent(), nullptr);
    EXPECT_EQ(Face->PictureBox->GetContent()->GetFName(), FName("DrawnRadio"));
    Settings->RadioImage = Saved;
}

TEST_F(VehicleRadioPanelTest, TheMinimapsSideSendsThePanelToTheNearestAllowedPlace)
{
    struct FSideCase
    {
        P Preferred;
        bool bMinimap;
        C Corner;
        P Placed;
        FVector2D Offset;
    };
    // Offsets from the anchor: 20 in from the side edges, 20 up from the bottom.
    const FSideCase Cases[] = {
        {P::LeftSide, true, C::TopLeft, P::BottomLeft, FVector2D(20, -20)},
        {P::RightSide, true, C::BottomRight, P::LeftSide, FVector2D(20, 0)},
        {P::RightSide, false, C::TopRight, P::RightSide, FVector2D(-20, 0)},
        {P::BottomRight, true, C::TopRight, P::BottomRight, FVector2D(-20, -20)},
    };
    for (const FSideCase& Case : Cases)
    {
        USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
        User->RadioHUDPosition = Case.Preferred;
        User->bMinimapEnabled = Case.bMinimap;
        User->MinimapCorner = Case.Corner;
        UVehicleRadioHUDWidget* Panel = ShownPanel();
        EXPECT_EQ(Panel->CurrentPosition, Case.Placed) << int32(Case.Preferred);
        EXPECT_EQ(Panel->CurrentOffset, Case.Offset) << int32(Case.Preferred);
        Panel->RemoveFromParent();
    }
}

TEST_F(VehicleRadioPanelTest, ARestingFaceKeepsItsPlaceNextToAPanelWhereAnArrivingOneMovesOn)
{
    USorvoGameUserSettings::Get()->bMinimapEnabled = false;
    UVehicleRadioHUDWidget* Resting = ShownPanel();
    ASSERT_EQ(Resting->CurrentOffset, FVector2D(20, 0));
    // The reserved area, then a panel 20 px to its right, as high as its middle third.
    FBox2D Area;
    ASSERT_TRUE(Resting->GetScreenRect(Area));
    UHUDTestObstacle* Other = CreateWidget<UHUDTestObstacle>(Play.World());
    Other->AddToViewport();
    const double Third = Area.GetSize().Y / 3.0;
    Other->Place(FVector2D(Area.Max.X + 20.0, Area.Min.Y + Third), FVector2D(200, Third));
    // Looked at again (a quarter of a second on the clock later).
    Resting->LastPlacementSeconds = -100.0;
    Play.Step(2);
    EXPECT_EQ(Resting->CurrentPosition, P::LeftSide);
    EXPECT_EQ(Resting->CurrentOffset, FVector2D(20, 0)) << "12 px of gap is enough for a face already there";

    // A second face of the same size placed for the first time.
    UVehicleRadioHUDWidget* Arriving = CreateWidget<UVehicleRadioHUDWidget>(Play.World());
    Arriving->FaceSize = Resting->FaceSize;
    Arriving->AddToViewport();
    Play.Step(2);
    EXPECT_EQ(Arriving->CurrentPosition, P::LeftSide);
    EXPECT_NE(Arriving->CurrentOffset.Y, 0.0) << "a new face needs 24 px and moves along the edge";
    EXPECT_EQ(Arriving->CurrentOffset.X, 20.0);
}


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
    // Compact, the face is one short line; the area kept for it stays as large as the face has been.
    const FVector2D Compact = Panel->Face->GetDesiredSize();
    EXPECT_LT(Compact.Y, 170.0);
    ASSERT_TRUE(Panel->GetScreenRect(Rect));
    EXPECT_GE(Rect.GetSize().X, 420.0);
    EXPECT_GE(Rect.GetSize().Y, 170.0);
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
