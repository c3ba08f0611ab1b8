// The minimap's vocabulary, pings, traffic and layout steps; photo mode's shoots on the player's own
// controller in the town; the windscreen's wipers and the reversing guide's path.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/UIViewport.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/MinimapSettings.h"
#include "Kelpmoor/UI/HUD/PhotoModeComponent.h"
#include "Kelpmoor/UI/HUD/PhotoModeSettings.h"
#include "Kelpmoor/UI/HUD/ReversingGuideHUDWidget.h"
#include "Kelpmoor/UI/HUD/WindscreenHUDWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/World/TrafficCar.h"
#include "Support/PlayTest.h"

namespace
{
using Cat = EMinimapCategory;

TEST(MinimapVocabulary, TableOrderCornersAndTexts)
{
    EXPECT_EQ(UMinimapHUDWidget::GetCategoryInfo(Cat::Count).Name.ToString(), FString(TEXT("Trees")));
    EXPECT_EQ(UMinimapHUDWidget::GetCategoryInfo(Cat(200)).Name.ToString(), FString(TEXT("Trees")));
    const FMinimapCategoryInfo& Yard = UMinimapHUDWidget::GetCategoryInfo(Cat::TruckYard);
    EXPECT_EQ(Yard.Shape, EMinimapMarkerShape::Badge);
    EXPECT_FLOAT_EQ(Yard.Size, 24.f);
    EXPECT_TRUE(Yard.bPinToRim);
    EXPECT_FALSE(UMinimapHUDWidget::GetCategoryInfo(Cat::Fuel).bPinToRim);
    EXPECT_EQ(BuildMinimapCategoryTable().Num(), 18);
    const FMinimapCategoryInfo Unfilled;
    EXPECT_EQ(Unfilled.Shape, EMinimapMarkerShape::Disc);
    EXPECT_FLOAT_EQ(Unfilled.Size, 20.f);
    EXPECT_EQ(UMinimapHUDWidget::CornerToText(EMinimapCorner(7)).ToString(), FString(TEXT("Top Right")));

    // A badge gathered first still draws after every dot and disc; one layer keeps its gathering order.
    TArray<FMinimapPlace> Places;
    for (Cat C : {Cat::TruckYard, Cat::Fuel, Cat::CollectionPoints, Cat::Services, Cat::Traffic, Cat::WasteCentre})
        Places.AddDefaulted_GetRef().Category = C;
    std::stable_sort(Places.begin(), Places.end(), &UMinimapHUDWidget::IsMarkerDrawnBefore);
    TArray<Cat> Order;
    for (const FMinimapPlace& P : Places) Order.Add(P.Category);
    EXPECT_EQ(Order, (TArray<Cat>{Cat::CollectionPoints, Cat::Traffic, Cat::Fuel, Cat::Services, Cat::TruckYard, Cat::WasteCentre}));

    EXPECT_EQ(FormatDistanceMetres(999.6), FString(TEXT("1000 m")));
    EXPECT_EQ(FormatDistanceMetres(1000.0), FString(TEXT("1.0 km")));
    EXPECT_EQ(FormatDistanceMetres(0.4), FString(TEXT("0 m")));

    TArray<FString> Keywords = {TEXT(""), TEXT("road")};
    EXPECT_FALSE(MeshNameHasKeyword(nullptr, Keywords));

    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    EXPECT_FLOAT_EQ(Settings->MapDiameter, 230.f);
    EXPECT_EQ(Settings->RoadMeshKeywords, TArray<FString>{TEXT("Road")});
    EXPECT_FLOAT_EQ(Settings->RoadSurfaceFraction, 0.68f);
}

TEST(MinimapLayout, PushOutMovesClearOfReadoutsAndKeepsAClearPlace)
{
    FMinimapPushOut Push;
    Push.HalfExtents = FVector2D(100.0, 100.0);
    Push.PushDirection = FVector2D(-1.0, 1.0);
    Push.ScreenBounds = FBox2D(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
    FVector2D Centre(1700.0, 150.0);
    EXPECT_TRUE(PushOutOfObstacles(Push, false, Centre));
    EXPECT_EQ(Centre, FVector2D(1700.0, 150.0)) << "no obstacle: unchanged";

    Push.Obstacles.Add(FBox2D(FVector2D(1750.0, 0.0), FVector2D(1920.0, 300.0)));
    EXPECT_TRUE(PushOutOfObstacles(Push, false, Centre));
    EXPECT_NEAR(Centre.X, 1750.0 - 110.0, 1e-6) << "pushed left out of the obstacle and its 10 px margin";

    FVector2D Off(1700.0, 150.0);
    Push.Obstacles.Add(FBox2D(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0)));
    EXPECT_FALSE(PushOutOfObstacles(Push, false, Off)) << "nowhere on the screen is clear";
}

TEST(MinimapPings, DeduplicationRateLimitAndTheOldestGoes)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld&) {}), nullptr);
    UMinimapHUDWidget* Map = NewObject<UMinimapHUDWidget>(Play.World());
    Play.Step(1);

    Map->AddPing(EMinimapPingKind::NewJob, FVector(1000.0, 0.0, 0.0), false);
    Map->AddPing(EMinimapPingKind::NewJob, FVector(1300.0, 0.0, 0.0), false);
    EXPECT_EQ(Map->Pings.Num(), 1) << "3 m apart: one";
    Map->AddPing(EMinimapPingKind::NewJob, FVector(1600.0, 0.0, 0.0), false);
    EXPECT_EQ(Map->Pings.Num(), 1) << "6 m apart but within 2.5 s";
    Play.StepSeconds(2.6);
    Map->AddPing(EMinimapPingKind::NewJob, FVector(1600.0, 0.0, 0.0), false);
    EXPECT_EQ(Map->Pings.Num(), 2) << "6 m apart after 2.5 s";

    Map->Pings.Reset();
    Map->AddPing(EMinimapPingKind::GoldenNearby, FVector(0.0, 0.0, 0.0), true);
    Map->AddPing(EMinimapPingKind::Overflow, FVector(0.0, 0.0, 0.0), true);
    EXPECT_EQ(Map->Pings.Num(), 2) << "different kinds at one place";
    for (int32 I = 0; I < 5; ++I) Map->AddPing(EMinimapPingKind::Overflow, FVector(1000.0 * (I + 1), 0.0, 0.0), false);
    ASSERT_EQ(Map->Pings.Num(), 6);
    EXPECT_EQ(Map->Pings[0].Kind, EMinimapPingKind::Overflow) << "the seventh removed the first";

    Map->Pings.Reset();
    Map->LastNewJobPingTime = -100.0;
    Map->ViewCentre = FVector(50.0, 60.0, 0.0);
    FFactoryContract Contract;
    Map->HandleContractGenerated(Contract);
    ASSERT_EQ(Map->Pings.Num(), 1);
    EXPECT_TRUE(Map->Pings[0].bAtVehicle) << "a contract without a bin pings at the vehicle";
    EXPECT_EQ(Map->Pings[0].Location, Map->ViewCentre);
}

TEST(MinimapInTown, TestPingsTrafficWithinRangeAndTheTrafficFilter)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.StepSeconds(3.0);
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->MinimapHUDWidget);
    UMinimapHUDWidget* Map = Controller->MinimapHUDWidget;
    Map->Pings.Reset();
    Map->ShowTestPings();
    EXPECT_EQ(Map->Pings.Num(), 3);
    EXPECT_FALSE(Map->Places.IsEmpty()) << "the places are gathered";

    Map->GatherTrafficMarkers();
    int32 InRange = 0, Cars = 0;
    for (TActorIterator<ATrafficCar> It(Play.World()); It; ++It)
    {
        ++Cars;
        const FVector D = It->GetActorLocation() - Map->ViewCentre;
        if (D.X * D.X + D.Y * D.Y <= FMath::Square(1.2 * Map->ViewRadiusCm)) ++InRange;
    }
    EXPECT_GT(Cars, 0);
    EXPECT_EQ(Map->TrafficMarkers.Num(), InRange);

    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_NE(User, nullptr);
    User->SetMinimapCategoryShown(Cat::Traffic, false);
    Map->GatherTrafficMarkers();
    EXPECT_TRUE(Map->TrafficMarkers.IsEmpty());
    User->SetMinimapCategoryShown(Cat::Traffic, true);

    FBox2D Rect;
    ASSERT_TRUE(Map->GetScreenRect(Rect));
    EXPECT_NEAR(Rect.GetSize().X, 230.0, 1.0);
}

TEST(PhotoModeInTown, ShootPausesHidesZoomsStepsShotsAndRestores)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.StepSeconds(1.0);
    AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->PhotoModeComponent && Controller->MinimapHUDWidget);
    UPhotoModeComponent* Photo = Controller->PhotoModeComponent;
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    if (UI && UI->IsMenuScreenActive())
    {
        // A new career opens with the intro: photo mode waits for it.
        EXPECT_FALSE(Photo->BeginShoot(true));
        GTEST_SKIP() << "menu screen open at start";
    }
    UGameplayStatics::SetGamePaused(Play.World(), true);
    EXPECT_FALSE(Photo->BeginShoot(true)) << "refused while paused";
    UGameplayStatics::SetGamePaused(Play.World(), false);

    UUserWidget* Minimap = Controller->MinimapHUDWidget;
    Minimap->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
    Photo->EnterPhotoMode();
    ASSERT_TRUE(Photo->IsInPhotoMode());
    EXPECT_TRUE(Play.World()->IsPaused());
    EXPECT_EQ(Minimap->GetVisibility(), ESlateVisibility::Collapsed);
    Minimap->SetVisibility(ESlateVisibility::Visible);
    Play.Step(2);
    EXPECT_EQ(Minimap->GetVisibility(), ESlateVisibility::Collapsed) << "hidden again during the shoot";

    const float MinDistance = GetDefault<UPhotoModeSettings>()->MinDistance;
    for (int32 I = 0; I < 60; ++I) Photo->HandleZoomIn();
    EXPECT_FLOAT_EQ(Photo->CurrentView.Distance, MinDistance);
    Photo->HandleZoomIn();
    EXPECT_FLOAT_EQ(Photo->CurrentView.Distance, MinDistance) << "zooming in at the nearest distance stays there";

    TArray<FString> Titles;
    for (int32 I = 0; I < 6; ++I)
    {
        Photo->HandleNextShotKey();
        Titles.Add(Photo->CurrentView.Title.ToString());
    }
    EXPECT_EQ(Titles, (TArray<FString>{TEXT("Hero"), TEXT("Side"), TEXT("Low Angle"), TEXT("High"), TEXT("Rear"), TEXT("Hero")}));

    // Headless there is no picture to take: the capture says so and the shoot stays.
    Photo->HandleCaptureKey();
    EXPECT_EQ(Photo->CaptureState, 0);
    EXPECT_TRUE(Photo->IsInPhotoMode());

    Photo->ExitPhotoMode();
    EXPECT_FALSE(Photo->IsInPhotoMode());
    EXPECT_FALSE(Play.World()->IsPaused());
    EXPECT_EQ(Minimap->GetVisibility(), ESlateVisibility::SelfHitTestInvisible) << "the visibility it had when hidden";

    // A quick highlight headless: refused for want of a picture, and it ends by itself.
    Photo->CaptureShiftHighlight();
    EXPECT_FALSE(Photo->bActive);
    Photo->ExitPhotoMode();
    EXPECT_FALSE(Play.World()->IsPaused());
}

TEST(PhotoModeCaptures, SettleFramesAndFileNames)
{
    UseOwnSavedDir();
    // The prefix is a setting the player can edit: it never leaves the screenshot folder.
    EXPECT_EQ(UPhotoModeComponent::SanitiseFilenamePrefix(TEXT("../../Escape")), FString(TEXT("Escape")));
    EXPECT_EQ(UPhotoModeComponent::SanitiseFilenamePrefix(TEXT("..")), FString(TEXT("Kelpmoor")));
    EXPECT_EQ(UPhotoModeComponent::SanitiseFilenamePrefix(TEXT("a/b\\c:d")), FString(TEXT("abcd")));
    EXPECT_EQ(UPhotoModeComponent::SanitiseFilenamePrefix(TEXT("My Van")), FString(TEXT("My Van")));
    UPhotoModeComponent* Photo = NewObject<UPhotoModeComponent>();
    const FString Name = Photo->MakePhotoFileName(false);
    EXPECT_TRUE(Name.Contains(TEXT("/Screenshots/Linux/Kelpmoor_Photo_"))) << *Name;
    EXPECT_TRUE(Name.EndsWith(TEXT(".png")));
}

TEST(Windscreen, WiperReachAngleAndSlidDrops)
{
    UWindscreenHUDWidget* Screen = NewObject<UWindscreenHUDWidget>();
    Screen->ScreenSize = FVector2D(1000.0, 500.0);
    // Straight above the left pivot (220, 520), exactly at the reach.
    FRainDrop Drop;
    Drop.X = 0.22;
    Drop.Y = (520.0 - 300.0) / 500.0;
    EXPECT_TRUE(Screen->WiperSweepCovers(Drop, -10.f, 0.f, 300.f)) << "at the reach and the maximum angle";
    EXPECT_FALSE(Screen->WiperSweepCovers(Drop, -10.f, 0.f, 299.f));
    EXPECT_FALSE(Screen->WiperSweepCovers(Drop, 1.f, 10.f, 300.f));
    // A drop that ran down is tested where it is now.
    FRainDrop Slid;
    Slid.X = 0.22;
    Slid.Y = 0.0;
    Slid.Slide = 0.8f;
    EXPECT_TRUE(Screen->WiperSweepCovers(Slid, -1.f, 1.f, 150.f));
    Slid.Slide = 0.f;
    EXPECT_FALSE(Screen->WiperSweepCovers(Slid, -1.f, 1.f, 150.f));

    // Rain lays drops (the wipers resting); a full wipe clears them.
    Screen->NextWipeDelay = 10.f;
    for (int32 I = 0; I < 60; ++I) Screen->StepRain(1.f / 60.f, 1.f);
    EXPECT_GT(Screen->Drops.Num(), 20);
    Screen->WipePhase = 0.f;
    while (Screen->WipePhase >= 0.f) Screen->StepRain(1.f / 60.f, 0.f);
    EXPECT_TRUE(Screen->Drops.IsEmpty());
}

TEST(ReversingGuide, PathPointAtDistanceZeroIsTheOrigin)
{
    for (const FGuideArc& Arc : {FGuideArc{true, 0.f}, FGuideArc{false, 800.f}, FGuideArc{false, -500.f}})
    {
        FVector P, L;
        UReversingGuideHUDWidget::GuideArcPoint(Arc, 0.f, P, L);
        EXPECT_TRUE(P.IsNearlyZero());
        EXPECT_NEAR(L.Y, 1.0, 1e-9);
    }
    FVector P, L;
    UReversingGuideHUDWidget::GuideArcPoint(FGuideArc{false, 800.f}, 100.f, P, L);
    EXPECT_LT(P.X, 0.0);
    EXPECT_GT(P.Y, 0.0) << "a positive radius curves to +y running back";
}
} // namespace
