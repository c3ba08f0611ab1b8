// The wayfinding card and markers: the arrow's sprite sheets (or the three-bar arrow without arrow art),
// the objective's colours, icon and kind, the icon's fit, the card hidden while the wayfinding subsystem
// points nowhere; what each assistance level shows, the markers over the targets or on the screen's
// edge, the marker pool's size, "NEARLY THERE" and the faster pulse, the fade-in only for a new target,
// and the arrow's cell of the sprite sheet with the rest of its turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/Image.h"
#include "Kelpmoor/UI/HUD/WayfindingHUDWidget.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace
{
class WayfindingCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Play.OpenBuiltLevel([](UWorld&) {});
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
        Play.PlayerController()->Possess(Van);
        Card = CreateWidget<UWayfindingHUDWidget>(Play.PlayerController());
        ASSERT_NE(Card, nullptr);
        Card->AddToViewport(0);
        Wayfinding = UWayfindingSubsystem::Get(Play.World());
        ASSERT_NE(Wayfinding, nullptr);
    }

    void TearDown() override
    {
        Card->RemoveFromParent();
        Wayfinding->Level = GetDefault<UWayfindingSettings>()->Assistance;
    }

    // A target Offset (cm, ground plane) from the van, held as the subsystem's list with no rebuild due.
    FWayfindingTarget MakeTarget(const FVector& Offset, const TCHAR* Title, const FLinearColor& Colour) const
    {
        FWayfindingTarget Target;
        Target.Kind = EWayfindingTargetKind::Route;
        Target.Title = FText::FromString(Title);
        Target.Detail = FText::FromString(TEXT("Route stop 1 of 3 - Mixed Waste, about 40 kg"));
        Target.Color = Colour;
        Target.Location = Van->GetActorLocation() + Offset;
        return Target;
    }
    void Hold(const TArray<FWayfindingTarget>& Targets)
    {
        Wayfinding->Candidates = Targets;
        Wayfinding->LastPawn = Van;
        Wayfinding->LastRebuildTime = 1.0e12;
    }
    int32 ShownMarkers() const
    {
        int32 Shown = 0;
        for (const auto& [Dot, Label] : Card->ScreenMarkers) Shown += Dot->IsVisible() && Label->IsVisible();
        return Shown;
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UWayfindingHUDWidget* Card = nullptr;
    UWayfindingSubsystem* Wayfinding = nullptr;
};

// Run on its own (not after the fixture's card has loaded the art).
TEST(WayfindingCardArtTest, WithoutArrowArtThreeBarsMakeTheArrow)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    const std::filesystem::path Empty = std::filesystem::temp_directory_path() / ("kp-arrow-" + std::to_string(getpid()));
    std::filesystem::create_directories(Empty);
    FContentManager::SetContentDirOverride(FString(Empty.string().c_str()));
    const bool bArtLoaded = UWayfindingHUDWidget::LoadWayfindingIcon(TEXT("T_WFArrow_Base")) != nullptr;
    UWayfindingHUDWidget* Bare = bArtLoaded ? nullptr : CreateWidget<UWayfindingHUDWidget>(Play.PlayerController());
    if (Bare) Bare->AddToViewport(0);
    FContentManager::SetContentDirOverride(FString());
    std::filesystem::remove_all(Empty);
    if (bArtLoaded) GTEST_SKIP() << "the arrow art was loaded earlier in this process";

    ASSERT_EQ(Bare->ArrowBars.Num(), 3);
    EXPECT_EQ(Bare->ArrowBase, nullptr);
    const UCanvasPanelSlot* Shaft = Cast<UCanvasPanelSlot>(Bare->ArrowBars[0]->Slot);
    EXPECT_NEAR(Shaft->GetPosition().Y, 64.133, 1e-4);
    EXPECT_NEAR(Shaft->GetSize().X, 10.4, 1e-4);
    EXPECT_NEAR(Shaft->GetSize().Y, 60.667, 1e-4);
    EXPECT_FLOAT_EQ(Bare->ArrowBars[1]->GetRenderTransformAngle(), -45.f);
    EXPECT_FLOAT_EQ(Bare->ArrowBars[2]->GetRenderTransformAngle(), 45.f);
    FWayfindingArrowTarget Target;
    Target.AccentColor = FLinearColor(1.f, 0.55f, 0.15f, 1.f);
    Bare->ApplyTarget(Target);
    EXPECT_EQ(Bare->ArrowBars[0]->ColorAndOpacity, Target.AccentColor);
    Bare->RemoveFromParent();
}

TEST_F(WayfindingCardTest, TheArrowSheetTurnsByFramesInTheObjectivesColourAndNoObjectiveHidesTheCard)
{
    EXPECT_EQ(Wayfinding->Level, GetDefault<UWayfindingSettings>()->Assistance);
    // The game's own arrow art: the base and gloss sheets over the plate and the ring, no bars.
    ASSERT_NE(Card->ArrowBase, nullptr);
    EXPECT_NE(Card->ArrowGloss, nullptr);
    EXPECT_NE(Card->DialRing, nullptr);
    EXPECT_TRUE(Card->ArrowBars.IsEmpty());
    EXPECT_EQ(Card->ArrowFrame, 0);
    Play.Step(1);
    EXPECT_FALSE(Card->ArrowPanel->IsVisible()) << "no objective, no card";

    FWayfindingTarget Target;
    Target.Kind = EWayfindingTargetKind::Cleanup;
    Target.Place = EWayfindingPlaceKind::Bin;
    Target.Title = FText::FromString(TEXT("Harbour Lane"));
    Target.Detail = FText::FromString(TEXT("Clear the spilt bins"));
    Target.Color = FLinearColor(1.f, 0.55f, 0.15f, 1.f);
    Target.Location = Van->GetActorLocation() + FVector(0.0, 30000.0, 0.0);
    Target.Distance = 30000.f;
    // The card's own test: the list is held as it is, with no rebuild due.
    Wayfinding->Candidates = {Target};
    Wayfinding->LastPawn = Van;
    Wayfinding->LastRebuildTime = 1.0e12;
    Play.Step(1);
    EXPECT_TRUE(Card->ArrowPanel->IsVisible());
    EXPECT_EQ(Card->ArrowBase->ColorAndOpacity, Target.Color);
    EXPECT_EQ(Card->DialRing->ColorAndOpacity, Target.Color);
    EXPECT_NE(Card->ArrowGloss->ColorAndOpacity, Target.Color) << "the highlight keeps its own colour";
    EXPECT_EQ(Card->ArrowKind->GetText().ToString(), FString(TEXT("CLEANUP JOB")));
    EXPECT_EQ(Card->ArrowTitle->GetText().ToString(), FString(TEXT("Harbour Lane")));
    EXPECT_EQ(Card->ArrowDistance->GetText().ToString(), FString(TEXT("300 m")));
    EXPECT_FALSE(Card->ArrowNear->IsVisible());
    // A cleanup job shows the cleanup icon in its colour, whatever the place.
    EXPECT_EQ(Card->IconImage->GetBrush().GetResourceObject(), UWayfindingHUDWidget::LoadWayfindingIcon(TEXT("T_ObjIcon_Cleanup")));
    EXPECT_EQ(Card->IconImage->ColorAndOpacity, Target.Color);
    EXPECT_FALSE(Card->TargetKey.IsEmpty());
    EXPECT_NEAR(std::fabs(Card->ArrowAngle), 90.0, 1.0) << "the objective is off to the side";
    // A quarter turn is the sheet's frame 16 (or 48 the other way), a cell of its 8 x 8 grid.
    EXPECT_TRUE(Card->ArrowFrame == 16 || Card->ArrowFrame == 48) << Card->ArrowFrame;
    const FBox2D Cell = Card->ArrowBase->GetBrush().GetUVRegion();
    EXPECT_NEAR(Cell.Max.X - Cell.Min.X, 0.125, 1e-6);
    EXPECT_NEAR(Cell.Min.Y, Card->ArrowFrame / 8 * 0.125, 1e-6);

    Wayfinding->Candidates.Reset();
    Play.Step(1);
    EXPECT_FALSE(Card->ArrowPanel->IsVisible());
    EXPECT_TRUE(Card->TargetKey.IsEmpty());
    EXPECT_FALSE(Card->bHasArrowAngle);
}

TEST_F(WayfindingCardTest, IconsFitIntoThirtySixPixelsAndAContainerWithoutAWasteTypeShowsThePin)
{
    EXPECT_EQ(UWayfindingHUDWidget::FitIconSize(64, 32), FVector2D(36.0, 18.0));
    EXPECT_EQ(UWayfindingHUDWidget::FitIconSize(0, 0), FVector2D(36.0, 36.0));

    FWayfindingArrowTarget Target;
    Target.Kind = uint8(EWayfindingTargetKind::Contract);
    Target.IconKind = 2;
    Target.Place = uint8(EWayfindingPlaceKind::DropOff);
    Target.AccentColor = FLinearColor(1.f, 0.82f, 0.22f, 1.f);
    Card->ApplyTarget(Target);
    UTexture2D* Pin = UWayfindingHUDWidget::LoadWayfindingIcon(TEXT("T_ObjIcon_Pin"));
    EXPECT_EQ(UWayfindingHUDWidget::LoadWayfindingIcon(TEXT("T_ObjIcon_NoSuchIcon")), nullptr);
    ASSERT_NE(Pin, nullptr);
    EXPECT_EQ(Card->IconImage->GetBrush().GetResourceObject(), Pin);
    EXPECT_EQ(Card->IconImage->DesiredSizeOverride, FVector2D(27.0, 36.0));
    EXPECT_EQ(Card->ArrowKind->GetText().ToString(), FString(TEXT("CONTRACT \xC2\xB7 DELIVER")));
    EXPECT_EQ(Card->AccentBar->Background.TintColor.GetSpecifiedColor(), Target.AccentColor);

    // With its waste type the container's own picture shows, untinted.
    Target.bHasWasteType = true;
    Target.WasteType = EWasteType::Glass;
    Card->ApplyTarget(Target);
    EXPECT_NE(Card->IconImage->GetBrush().GetResourceObject(), Pin);
    EXPECT_EQ(Card->IconImage->ColorAndOpacity, FLinearColor(1.f, 1.f, 1.f, 1.f));
}

TEST_F(WayfindingCardTest, EachAssistanceLevelShowsItsOwnPartsAndMarkersLabelTheirTargets)
{
    const FLinearColor Green(0.3f, 0.9f, 0.4f, 1.f), Blue(0.3f, 0.6f, 1.f, 1.f);
    Hold({MakeTarget(FVector(30000.0, 2000.0, 0.0), TEXT("Kelp Row"), Green), MakeTarget(FVector(20000.0, -4000.0, 0.0), TEXT("Dock Street"), Blue)});
    struct
    {
        EWayfindingAssistance Level;
        bool bCard;
        int32 Markers;
    } const Cases[] = {{EWayfindingAssistance::SignageOnly, false, 0},
                       {EWayfindingAssistance::SignageAndMarkers, false, 2},
                       {EWayfindingAssistance::DirectionalArrow, true, 0},
                       {EWayfindingAssistance::FullNavigation, true, 2}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(int32(Case.Level));
        Wayfinding->Level = Case.Level;
        Play.Step(2);
        EXPECT_EQ(Card->ArrowPanel->IsVisible(), Case.bCard);
        EXPECT_EQ(Card->TargetKey.IsEmpty(), !Case.bCard);
        EXPECT_EQ(ShownMarkers(), Case.Markers);
    }
    // A label of three lines in its target's colour, under its diamond.
    Wayfinding->Level = EWayfindingAssistance::SignageAndMarkers;
    Play.Step(1);
    const auto& [Dot, Label] = Card->ScreenMarkers[1];
    EXPECT_EQ(Label->GetText().ToString(), FString(TEXT("Dock Street\nRoute stop 1 of 3 - Mixed Waste, about 40 kg\n204 m")));
    EXPECT_EQ(Label->ColorAndOpacity.GetSpecifiedColor(), Blue);
    EXPECT_EQ(Dot->BrushColor, Blue);
    EXPECT_FLOAT_EQ(Dot->GetRenderTransformAngle(), 45.f) << "a square turned into a diamond";
    const UCanvasPanelSlot* DotSlot = Cast<UCanvasPanelSlot>(Dot->Slot);
    const UCanvasPanelSlot* LabelSlot = Cast<UCanvasPanelSlot>(Label->Slot);
    EXPECT_EQ(LabelSlot->GetPosition(), DotSlot->GetPosition() + FVector2D(0.0, 14.0));
    EXPECT_EQ(DotSlot->GetSize(), FVector2D(16.0, 16.0));
    // SignageOnly hides everything even with targets; no targets hide it all as well.
    Wayfinding->Level = EWayfindingAssistance::SignageOnly;
    Play.Step(1);
    EXPECT_EQ(ShownMarkers(), 0);
    EXPECT_FALSE(Card->ArrowPanel->IsVisible());
    Wayfinding->Level = EWayfindingAssistance::FullNavigation;
    Hold({});
    Play.Step(1);
    EXPECT_EQ(ShownMarkers(), 0);
    EXPECT_FALSE(Card->ArrowPanel->IsVisible());
}

TEST_F(WayfindingCardTest, ATargetBehindTurnsTheArrowRoundAndSitsOnTheBottomEdgeSeventyIn)
{
    // Where the camera looks: behind is the other way.
    const double Yaw = Play.PlayerController()->PlayerCameraManager->GetCameraRotation().Yaw * 3.14159265358979 / 180.0;
    Hold({MakeTarget(FVector(-std::cos(Yaw), -std::sin(Yaw), 0.0) * 25000.0, TEXT("Behind"), FLinearColor(1.f, 0.5f, 0.2f, 1.f))});
    Wayfinding->Level = EWayfindingAssistance::FullNavigation;
    Play.Step(2);
    EXPECT_NEAR(std::fabs(Card->ArrowAngle), 180.0, 0.5);
    EXPECT_TRUE(Card->ArrowFrame == 32) << Card->ArrowFrame;
    const FVector2D Size = FViewportState::Get().GetScaledSize();
    const FVector2D At = Cast<UCanvasPanelSlot>(Card->ScreenMarkers[0].Key->Slot)->GetPosition();
    EXPECT_NEAR(At.X, Size.X * 0.5, 2.0);
    EXPECT_NEAR(At.Y, Size.Y - 70.0, 0.5);

    // The edge rule itself: ahead on the top edge, a quarter turn on the side, a corner-ward target on
    // the nearer edge.
    const FVector2D Screen(1920.0, 1080.0);
    const FVector2D Behind = UWayfindingHUDWidget::GetEdgeMarkerPosition(180.f, Screen);
    EXPECT_NEAR(Behind.X, 960.0, 1e-6);
    EXPECT_NEAR(Behind.Y, 1010.0, 1e-6);
    const FVector2D Ahead = UWayfindingHUDWidget::GetEdgeMarkerPosition(0.f, Screen);
    EXPECT_NEAR(Ahead.X, 960.0, 1e-6);
    EXPECT_NEAR(Ahead.Y, 70.0, 1e-6);
    const FVector2D Right = UWayfindingHUDWidget::GetEdgeMarkerPosition(90.f, Screen);
    EXPECT_NEAR(Right.X, 1850.0, 1e-6);
    EXPECT_NEAR(Right.Y, 540.0, 1e-6);
    const FVector2D Corner = UWayfindingHUDWidget::GetEdgeMarkerPosition(-45.f, Screen);
    EXPECT_NEAR(Corner.Y, 70.0, 1e-6) << "the top edge is nearer than the left";
    EXPECT_NEAR(Corner.X, 960.0 - 470.0, 1e-6);
}

TEST(WayfindingMarkerPoolTest, ThePoolHoldsOneToTwelveMarkers)
{
    for (const auto& [Max, Pool] : {std::pair<int32, int32>{0, 1}, {-3, 1}, {1, 1}, {5, 5}, {12, 12}, {20, 12}})
        EXPECT_EQ(UWayfindingHUDWidget::GetMarkerPoolSize(Max), Pool) << Max;
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UWayfindingSettings* Settings = GetMutableDefault<UWayfindingSettings>();
    const int32 Was = Settings->MaxMarkers;
    for (const auto& [Max, Pool] : {std::pair<int32, int32>{0, 1}, {20, 12}})
    {
        Settings->MaxMarkers = Max;
        UWayfindingHUDWidget* Card = CreateWidget<UWayfindingHUDWidget>(Play.PlayerController());
        Card->AddToViewport(0);
        EXPECT_EQ(Card->ScreenMarkers.Num(), Pool) << Max;
        Card->RemoveFromParent();
    }
    Settings->MaxMarkers = Was;
}

TEST_F(WayfindingCardTest, NearlyThereFromUnderFiftyMetresWithTheFasterPulse)
{
    Hold({MakeTarget(FVector(5000.0, 0.0, 0.0), TEXT("Close"), FLinearColor(0.9f, 0.8f, 0.2f, 1.f))});
    Play.Step(3);
    ASSERT_TRUE(Card->ArrowPanel->IsVisible());
    EXPECT_FALSE(Card->ArrowNear->IsVisible()) << "50 m is not yet near";
    EXPECT_FLOAT_EQ(Card->DialRing->GetRenderOpacity(), 0.85f);
    // Far: the arrow breathes between 1 and 1.035 of its size.
    EXPECT_GE(Card->ArrowBase->RenderTransform.Scale.X, 1.0 - 1e-6);
    EXPECT_LE(Card->ArrowBase->RenderTransform.Scale.X, 1.035 + 1e-6);
    Hold({MakeTarget(FVector(4999.0, 0.0, 0.0), TEXT("Close"), FLinearColor(0.9f, 0.8f, 0.2f, 1.f))});
    Play.Step(1);
    EXPECT_TRUE(Card->ArrowNear->IsVisible());
    EXPECT_EQ(Card->ArrowNear->GetText().ToString(), FString(TEXT("NEARLY THERE")));
    // Near: the ring pulses with the arrow, at the fast rhythm (0.875 + 0.125 sin(13.823 t)).
    const float E = std::sin(13.823009f * Card->AnimTime);
    EXPECT_NEAR(Card->DialRing->GetRenderOpacity(), 0.875f + 0.125f * E, 1e-4);
    EXPECT_NEAR(Card->ArrowBase->RenderTransform.Scale.X, 1.035f + 0.035f * E, 1e-4);
    EXPECT_EQ(Card->ArrowGloss->RenderTransform.Scale, Card->ArrowBase->RenderTransform.Scale);
    // The nudge: (E + 1) x 1.25 units along where it points (straight ahead: up).
    EXPECT_NEAR(Card->ArrowBase->RenderTransform.Translation.Y, -(E + 1.f) * 1.25f, 0.05);
}

TEST_F(WayfindingCardTest, ADistanceOrDetailChangeKeepsTheCardAndANewTitleFadesItInAgain)
{
    FWayfindingTarget Target = MakeTarget(FVector(30000.0, 0.0, 0.0), TEXT("Kelp Row"), FLinearColor(0.3f, 0.9f, 0.4f, 1.f));
    Hold({Target});
    Play.StepSeconds(0.5);
    const FString Key = Card->TargetKey;
    EXPECT_GT(Card->TimeSinceTargetChange, 0.18f);
    EXPECT_FLOAT_EQ(Card->ArrowPanel->GetRenderOpacity(), 1.f);
    EXPECT_EQ(Card->ArrowDistance->GetText().ToString(), FString(TEXT("300 m")));

    Target.Location += FVector(-10000.0, 0.0, 0.0);
    Target.Detail = FText::FromString(TEXT("Route stop 1 of 3 - Glass, about 12 kg"));
    Hold({Target});
    Play.Step(1);
    EXPECT_EQ(Card->TargetKey, Key);
    EXPECT_GT(Card->TimeSinceTargetChange, 0.18f) << "no fade-in";
    EXPECT_FLOAT_EQ(Card->ArrowPanel->GetRenderOpacity(), 1.f);
    EXPECT_EQ(Card->ArrowDistance->GetText().ToString(), FString(TEXT("200 m")));
    EXPECT_EQ(Card->ArrowDetail->GetText().ToString(), FString(TEXT("Route stop 1 of 3 - Glass, about 12 kg")));

    Target.Title = FText::FromString(TEXT("Dock Street"));
    Hold({Target});
    Play.Step(1);
    EXPECT_NE(Card->TargetKey, Key);
    EXPECT_LT(Card->TimeSinceTargetChange, 0.18f) << "a new target fades in";
    EXPECT_LT(Card->ArrowPanel->GetRenderOpacity(), 1.f);
    EXPECT_LT(Card->ArrowPanel->RenderTransform.Scale.X, 1.0);
    EXPECT_EQ(Card->ArrowTitle->GetText().ToString(), FString(TEXT("Dock Street")));
}

TEST(WayfindingArrowFrameTest, TheNearestCellOfTheSheetAndTheRestOfTheTurn)
{
    struct
    {
        float Angle;
        int32 Frame;
        float Rest;
    } const Cases[] = {{0.f, 0, 0.f},      {2.9f, 1, -2.725f}, {2.8125f, 1, -2.8125f}, {-1.f, 0, -1.f},
                       {359.f, 0, -1.f},   {180.f, 32, 0.f},   {-90.f, 48, 0.f},       {90.5f, 16, 0.5f}};
    for (const auto& Case : Cases)
    {
        float Rest = 99.f;
        EXPECT_EQ(UWayfindingHUDWidget::GetArrowFrameForAngle(Case.Angle, Rest), Case.Frame) << Case.Angle;
        EXPECT_NEAR(Rest, Case.Rest, 1e-4) << Case.Angle;
    }
}

TEST_F(WayfindingCardTest, TheArrowAtTwoPointNineDegreesShowsCellOneTurnedBack)
{
    // A target 2.9 degrees to the right of where the camera looks.
    const double Yaw = (Play.PlayerController()->PlayerCameraManager->GetCameraRotation().Yaw + 2.9) * 3.14159265358979 / 180.0;
    Hold({MakeTarget(FVector(std::cos(Yaw), std::sin(Yaw), 0.0) * 40000.0, TEXT("Ahead"), FLinearColor(1.f, 1.f, 1.f, 1.f))});
    Play.Step(1);
    EXPECT_NEAR(Card->ArrowAngle, 2.9f, 0.01f);
    EXPECT_EQ(Card->ArrowFrame, 1);
    EXPECT_NEAR(Card->ArrowBase->GetRenderTransformAngle(), -2.725f, 0.01f);
    EXPECT_NEAR(Card->ArrowGloss->GetRenderTransformAngle(), -2.725f, 0.01f);
    const FBox2D Cell = Card->ArrowBase->GetBrush().GetUVRegion();
    EXPECT_NEAR(Cell.Min.X, 0.125, 1e-6);
    EXPECT_NEAR(Cell.Min.Y, 0.0, 1e-6);
    EXPECT_NEAR(Cell.Max.X, 0.25, 1e-6);
    EXPECT_NEAR(Cell.Max.Y, 0.125, 1e-6);
}

TEST(WayfindingCardPlaceTest, TheCardMovesTheLeastThatClearsWhatStandsBesideIt)
{
    const FBox2D Card(FVector2D(1500.0, 416.0), FVector2D(1896.0, 664.0));
    const auto Box = [](double X0, double Y0, double X1, double Y1) { return FBox2D(FVector2D(X0, Y0), FVector2D(X1, Y1)); };
    // Clear: stays centred; something beside it but far off, or in another column, changes nothing.
    EXPECT_EQ(UWayfindingHUDWidget::FindCardShift(Card, {Box(1700, 20, 1890, 380), Box(100, 400, 300, 700)}, 1080.0), 0.0);
    // The gold lids row just over its top edge: down to 8 under it.
    EXPECT_DOUBLE_EQ(UWayfindingHUDWidget::FindCardShift(Card, {Box(1850, 400, 1896, 440)}, 1080.0), 440.0 + 8.0 - 416.0);
    // The dials just under its bottom edge: up to 8 over them.
    EXPECT_DOUBLE_EQ(UWayfindingHUDWidget::FindCardShift(Card, {Box(1550, 650, 1900, 760)}, 1080.0), 650.0 - 8.0 - 664.0);
    // Between the row and the dials there is too little room: of over the row (clear of the minimap) and
    // under the dials the nearer place; with both taken the card stays where it is.
    const FBox2D Row = Box(1850, 400, 1896, 440), Dials = Box(1550, 650, 1900, 760);
    EXPECT_DOUBLE_EQ(UWayfindingHUDWidget::FindCardShift(Card, {Row, Dials}, 1080.0), 400.0 - 8.0 - 664.0);
    EXPECT_DOUBLE_EQ(UWayfindingHUDWidget::FindCardShift(Card, {Row, Dials, Box(1700, 20, 1890, 380)}, 1080.0), 760.0 + 8.0 - 416.0);
    EXPECT_EQ(UWayfindingHUDWidget::FindCardShift(Card, {Row, Dials, Box(1700, 20, 1890, 380), Box(1600, 770, 1900, 1080)}, 1080.0), 0.0);
    // Never out of the screen.
    EXPECT_EQ(UWayfindingHUDWidget::FindCardShift(Card, {Box(1600, 0, 1900, 900)}, 1080.0), 0.0);
}

// The title takes the largest size at which no wrapped line is a lone word (measured here with the
// headless metric, a character half its size wide, in the card's 208 units); a one-word title keeps 16,
// and a title that leaves a lone word at every size takes the smallest.
TEST(WayfindingTitleSizeTest, TheLargestSizeThatLeavesNoLoneWordOnALine)
{
    FSlateFontInfo Font;
    const struct
    {
        const TCHAR* Title;
        int32 Size;
    } Cases[] = {
        {TEXT("Lower Tipping Waste Centre - General Waste"), 16}, // two lines of words at 16
        {TEXT("General Waste Transfer Station"), 12},             // "Station" alone at 16 and 14
        {TEXT("Centre"), 16},
        {TEXT("Supercalifragilistic Expialidociousness"), 12},    // each word its own line at every size
        {TEXT("Glass Bank"), 16},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(UWayfindingHUDWidget::GetTitleFontSize(Case.Title, Font, UWayfindingHUDWidget::TextColumnWidth), Case.Size) << Case.Title;
}

// A place to tip at shows its cost line under the detail, green while the visit pays its way and amber when
// it does not; another target has none.
TEST_F(WayfindingCardTest, TheCostLineShowsUnderTheDetailInTheColourOfWhetherItPays)
{
    FWayfindingTarget Target = MakeTarget(FVector(30000.0, 0.0, 0.0), TEXT("General Waste Transfer Station"), FLinearColor(0.3f, 0.78f, 1.f, 1.f));
    Target.Kind = EWayfindingTargetKind::Load;
    Target.CostLine = FText::FromString(TEXT("No fee to tip - your load pays about £6.90"));
    Hold({Target});
    Play.Step(2);
    EXPECT_EQ(Card->ArrowCost->GetText().ToString(), FString(TEXT("No fee to tip - your load pays about £6.90")));
    EXPECT_TRUE(Card->ArrowCost->IsVisible());
    EXPECT_EQ(Card->ArrowCost->ColorAndOpacity.GetSpecifiedColor(), FLinearColor(0.55f, 0.95f, 0.6f, 1.f));
    EXPECT_EQ(int32(Card->ArrowTitle->GetFont().Size), 12) << "\"Station\" left alone at the larger sizes";

    Target.CostLine = FText::FromString(TEXT("Weighbridge fee £126.84 - your load pays about £6.90"));
    Target.bCostPaysItsWay = false;
    Hold({Target});
    Play.Step(1);
    EXPECT_EQ(Card->ArrowCost->GetText().ToString(), FString(TEXT("Weighbridge fee £126.84 - your load pays about £6.90")));
    EXPECT_EQ(Card->ArrowCost->ColorAndOpacity.GetSpecifiedColor(), FLinearColor(1.f, 0.7f, 0.3f, 1.f));

    Hold({MakeTarget(FVector(30000.0, 0.0, 0.0), TEXT("Kelp Row"), FLinearColor(0.3f, 0.9f, 0.4f, 1.f))});
    Play.Step(1);
    EXPECT_FALSE(Card->ArrowCost->IsVisible());
    EXPECT_EQ(int32(Card->ArrowTitle->GetFont().Size), 16);
}
} // namespace
