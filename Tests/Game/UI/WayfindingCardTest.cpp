// The wayfinding card: the arrow's sprite sheets (or the three-bar arrow without arrow art), the
// objective's colours, icon and kind, the icon's fit, and the card hidden while the wayfinding subsystem
// points nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/PlayerController.h"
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

    void TearDown() override { Card->RemoveFromParent(); }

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
    const bool bArtLoaded = UWayfindingHUDWidget::LoadWayfindingTexture(TEXT("T_WFArrow_Base")) != nullptr;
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
    EXPECT_EQ(Card->IconImage->GetBrush().GetResourceObject(), UWayfindingHUDWidget::LoadWayfindingTexture(TEXT("T_ObjIcon_Cleanup")));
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
    UTexture2D* Pin = UWayfindingHUDWidget::LoadWayfindingTexture(TEXT("T_ObjIcon_Pin"));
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
} // namespace
