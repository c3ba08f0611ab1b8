// The minimap's vocabulary, pings, traffic and layout steps; photo mode's shoots on the player's own
// controller in the town; the reversing guide's path.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/ActorSpawnParameters.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Render/ScreenshotRequest.h"
#include "Engine/Render/SceneCaptureComponent2D.h"
#include "Engine/Render/TextureRenderTarget2D.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/DialogueAsset.h"
#include "Kelpmoor/Audio/DialogueComponent.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/UI/HUD/MinimapCamera.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/PhotoModeHUDWidget.h"
#include "Kelpmoor/UI/HUD/MinimapSettings.h"
#include "Kelpmoor/UI/HUD/PhotoModeComponent.h"
#include "Kelpmoor/UI/HUD/PhotoModeSettings.h"
#include "Kelpmoor/UI/HUD/ReversingGuideHUDWidget.h"
#include "Kelpmoor/UI/OptionsWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/TrafficCar.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

namespace
{
using Cat = EMinimapCategory;

// Lookups must give something usable even for a number outside the enum: Count and 200 both fall
// back to the Trees row, and corner 7 to Top Right.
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
    // A row that sets no shape or size gets these values, so changing them would alter any table
    // row that relies on them.
    const FMinimapCategoryInfo Unfilled;
    EXPECT_EQ(Unfilled.Shape, EMinimapMarkerShape::Disc);
    EXPECT_FLOAT_EQ(Unfilled.Size, 20.f);
    EXPECT_EQ(UMinimapHUDWidget::CornerToText(EMinimapCorner(7)).ToString(), FString(TEXT("Top Right")));

    // A badge gathered first still draws after every dot and disc; one layer keeps its gathering order.
    TArray<FMinimapPlace> Places;
    // The layers are dot, disc and badge. Sorting brings CollectionPoints and Traffic to the
    // front, then Fuel and Services, then TruckYard and WasteCentre, each pair in the order it was
    // added.
    for (Cat C : {Cat::TruckYard, Cat::Fuel, Cat::CollectionPoints, Cat::Services, Cat::Traffic, Cat::WasteCentre})
        Places.AddDefaulted_GetRef().Category = C;
    // Markers of one layer compare as equal, so the sort has to be stable; std::sort could swap
    // them.
    std::stable_sort(Places.begin(), Places.end(), &UMinimapHUDWidget::IsMarkerDrawnBefore);
    TArray<Cat> Order;
    for (const FMinimapPlace& P : Places) Order.Add(P.Category);
    EXPECT_EQ(Order, (TArray<Cat>{Cat::CollectionPoints, Cat::Traffic, Cat::Fuel, Cat::Services, Cat::TruckYard, Cat::WasteCentre}));

    // The unit is chosen before rounding: 999.6 is below 1000 and stays in metres although it
    // rounds to 1000. From 1000.0 on the text switches to kilometres with one decimal.
    EXPECT_EQ(FormatDistanceMetres(999.6), FString(TEXT("1000 m")));
    EXPECT_EQ(FormatDistanceMetres(1000.0), FString(TEXT("1.0 km")));
    EXPECT_EQ(FormatDistanceMetres(0.4), FString(TEXT("0 m")));

    TArray<FString> Keywords = {TEXT(""), TEXT("road")};
    // Without a mesh there is no name to search, so the answer is false whatever the keywords are.
    EXPECT_FALSE(MeshNameHasKeyword(nullptr, Keywords));

    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    EXPECT_FLOAT_EQ(Settings->MapDiameter, 230.f);
    EXPECT_EQ(Settings->RoadMeshKeywords, TArray<FString>{TEXT("Road")});
    EXPECT_FLOAT_EQ(Settings->RoadSurfaceFraction, 0.68f);
}

TEST(MinimapLayout, PushOutMovesClearOfReadoutsAndKeepsAClearPlace)
{
    FMinimapPushOut Push;
    // Half extents of 100 describe a map 200 px square, and the direction lets it move left and
    // down.
    Push.HalfExtents = FVector2D(100.0, 100.0);
    Push.PushDirection = FVector2D(-1.0, 1.0);
    Push.ScreenBounds = FBox2D(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
    FVector2D Centre(1700.0, 150.0);
    // Centre is both input and result. True means that the place found is clear, not that anything
    // moved.
    EXPECT_TRUE(PushOutOfObstacles(Push, false, Centre));
    EXPECT_EQ(Centre, FVector2D(1700.0, 150.0)) << "no obstacle: unchanged";

    // The map covers x 1600 to 1800 and y 50 to 250, so it overlaps this readout by 50 px in x.
    // With the margin, going left takes 60 px and ends at x 1640, while going down would take 260.
    Push.Obstacles.Add(FBox2D(FVector2D(1750.0, 0.0), FVector2D(1920.0, 300.0)));
    EXPECT_TRUE(PushOutOfObstacles(Push, false, Centre));
    EXPECT_NEAR(Centre.X, 1750.0 - 110.0, 1e-6) << "pushed left out of the obstacle and its 10 px margin";

    // A fresh starting point, because the call above has moved Centre. The obstacle added next
    // covers the whole screen, so no push can help.
    FVector2D Off(1700.0, 150.0);
    Push.Obstacles.Add(FBox2D(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0)));
    EXPECT_FALSE(PushOutOfObstacles(Push, false, Off)) << "nowhere on the screen is clear";
}

TEST(MinimapPings, DeduplicationRateLimitAndTheOldestGoes)
{
    // Called before the play session exists, so that the session starts with this test's own
    // directory in place.
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld&) {}), nullptr);
    UMinimapHUDWidget* Map = NewObject<UMinimapHUDWidget>(Play.World());
    Play.Step(1);

    Map->AddPing(EMinimapPingKind::NewJob, FVector(1000.0, 0.0, 0.0), false);
    // Locations are in centimetres. A ping 300 cm from one of the same kind is taken as a repeat
    // and dropped.
    Map->AddPing(EMinimapPingKind::NewJob, FVector(1300.0, 0.0, 0.0), false);
    EXPECT_EQ(Map->Pings.Num(), 1) << "3 m apart: one";
    // 600 cm is far enough, so here it is the time since the last new-job ping that refuses it.
    Map->AddPing(EMinimapPingKind::NewJob, FVector(1600.0, 0.0, 0.0), false);
    EXPECT_EQ(Map->Pings.Num(), 1) << "6 m apart but within 2.5 s";
    Play.StepSeconds(2.6);
    Map->AddPing(EMinimapPingKind::NewJob, FVector(1600.0, 0.0, 0.0), false);
    EXPECT_EQ(Map->Pings.Num(), 2) << "6 m apart after 2.5 s";

    Map->Pings.Reset();
    Map->AddPing(EMinimapPingKind::GoldenNearby, FVector(0.0, 0.0, 0.0), true);
    // Distance is compared only within one kind, so two kinds can share a spot.
    Map->AddPing(EMinimapPingKind::Overflow, FVector(0.0, 0.0, 0.0), true);
    EXPECT_EQ(Map->Pings.Num(), 2) << "different kinds at one place";
    // These five are 10 m apart and added at one moment, which the new-job rate limit does not
    // prevent for this kind. With the two above they make seven; the list holds six, so the
    // GoldenNearby ping at the front goes.
    for (int32 I = 0; I < 5; ++I) Map->AddPing(EMinimapPingKind::Overflow, FVector(1000.0 * (I + 1), 0.0, 0.0), false);
    ASSERT_EQ(Map->Pings.Num(), 6);
    EXPECT_EQ(Map->Pings[0].Kind, EMinimapPingKind::Overflow) << "the seventh removed the first";

    Map->Pings.Reset();
    // Emptying the list does not clear the time of the last new-job ping. That was a moment ago,
    // so the 2.5 s limit would swallow the ping expected below.
    Map->LastNewJobPingTime = -100.0;
    // A centre away from the origin tells a ping placed at the vehicle from one left at a default
    // location.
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
    // Drops pings the running game may have added, so that the count of three below is exact.
    Map->Pings.Reset();
    Map->ShowTestPings();
    EXPECT_EQ(Map->Pings.Num(), 3);
    EXPECT_FALSE(Map->Places.IsEmpty()) << "the places are gathered";

    // Counts cars from the world itself, independently of the map's gathering. The range is 1.2
    // times the view radius, measured in plan with height ignored, and squares are compared so
    // that no root is needed. OutCars starts again from zero on each call.
    auto CarsInRange = [&](int32& OutCars) {
        int32 InRange = 0;
        OutCars = 0;
        for (TActorIterator<ATrafficCar> It(Play.World()); It; ++It)
        {
            ++OutCars;
            const FVector D = It->GetActorLocation() - Map->ViewCentre;
            if (D.X * D.X + D.Y * D.Y <= FMath::Square(1.2 * Map->ViewRadiusCm)) ++InRange;
        }
        return InRange;
    };
    // Gathered by hand and counted with no step in between, so no car can cross the range limit
    // before the comparison.
    Map->GatherTrafficMarkers();
    int32 Cars = 0;
    const int32 InRange = CarsInRange(Cars);
    // In a town without traffic both counts would be zero and their equality would prove nothing.
    EXPECT_GT(Cars, 0);
    EXPECT_EQ(Map->TrafficMarkers.Num(), InRange);

    // A car that arrives after the last places refresh shows on the next gather, and one that leaves goes.
    FActorSpawnParameters Params;
    // Something may already stand 3 m from the view centre, and the spawn must not fail because of
    // it.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    ATrafficCar* Newcomer = Play.World()->SpawnActor<ATrafficCar>(ATrafficCar::StaticClass(),
        Map->ViewCentre + FVector(300.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0), Params);
    ASSERT_NE(Newcomer, nullptr);
    Map->GatherTrafficMarkers();
    EXPECT_EQ(Map->TrafficMarkers.Num(), CarsInRange(Cars)) << "the newcomer is on the map at once";
    // Equal counts could hide a wrong marker, so one is also sought within 1 cm of the new car.
    EXPECT_TRUE(Map->TrafficMarkers.ContainsByPredicate(
        [&](const FMinimapTrafficMarker& M) { return M.Location.Equals(Newcomer->GetActorLocation(), 1.0); }));
    // No step runs between Destroy and the gather, so the map must leave the car out without
    // waiting for a later frame.
    Newcomer->Destroy();
    Map->GatherTrafficMarkers();
    EXPECT_EQ(Map->TrafficMarkers.Num(), CarsInRange(Cars)) << "a destroyed car leaves the map";

    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_NE(User, nullptr);
    User->SetMinimapCategoryShown(Cat::Traffic, false);
    Map->GatherTrafficMarkers();
    EXPECT_TRUE(Map->TrafficMarkers.IsEmpty());
    // Switched on again because the settings object does not belong to this map and keeps the
    // change.
    User->SetMinimapCategoryShown(Cat::Traffic, true);

    FBox2D Rect;
    ASSERT_TRUE(Map->GetScreenRect(Rect));
    // The default diameter is 230, so the badges reaching over the rim add 38 px in all.
    EXPECT_NEAR(Rect.GetSize().X, 268.0, 1.0) << "the disc and its badges";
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
        // The macro returns from the test, so nothing below runs under an open menu.
        GTEST_SKIP() << "menu screen open at start";
    }
    // A shoot pauses the world and lifts the pause when it ends, so one begun in a paused game
    // would end a pause it did not make.
    UGameplayStatics::SetGamePaused(Play.World(), true);
    EXPECT_FALSE(Photo->BeginShoot(true)) << "refused while paused";
    UGameplayStatics::SetGamePaused(Play.World(), false);

    UUserWidget* Minimap = Controller->MinimapHUDWidget;
    // A known value that is neither Visible nor Collapsed, so the check after leaving can tell the
    // remembered state from those set during the shoot.
    Minimap->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
    Photo->EnterPhotoMode();
    ASSERT_TRUE(Photo->IsInPhotoMode());
    EXPECT_TRUE(Play.World()->IsPaused());
    EXPECT_EQ(Minimap->GetVisibility(), ESlateVisibility::Collapsed);
    // Acts as other code showing the widget in mid-shoot. The component has to go on working while
    // the world is paused, hide it again, and still remember the earlier visibility, not this one.
    Minimap->SetVisibility(ESlateVisibility::Visible);
    Play.Step(2);
    EXPECT_EQ(Minimap->GetVisibility(), ESlateVisibility::Collapsed) << "hidden again during the shoot";

    const float MinDistance = GetDefault<UPhotoModeSettings>()->MinDistance;
    for (int32 I = 0; I < 60; ++I) Photo->HandleZoomIn();
    EXPECT_FLOAT_EQ(Photo->CurrentView.Distance, MinDistance);
    Photo->HandleZoomIn();
    EXPECT_FLOAT_EQ(Photo->CurrentView.Distance, MinDistance) << "zooming in at the nearest distance stays there";

    TArray<FString> Titles;
    // There are five shots. The first press selects Hero, not Side, and the sixth wraps round from
    // Rear to Hero.
    for (int32 I = 0; I < 6; ++I)
    {
        Photo->HandleNextShotKey();
        Titles.Add(Photo->CurrentView.Title.ToString());
    }
    EXPECT_EQ(Titles, (TArray<FString>{TEXT("Shift Highlight: Hero"), TEXT("Shift Highlight: Side"), TEXT("Shift Highlight: Low"),
                                       TEXT("Shift Highlight: High"), TEXT("Shift Highlight: Rear"), TEXT("Shift Highlight: Hero")}));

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
    // The highlight must give up at once, since no frame will arrive to finish it.
    EXPECT_FALSE(Photo->bActive);
    // Leaving with no shoot active must change nothing, the pause included.
    Photo->ExitPhotoMode();
    EXPECT_FALSE(Play.World()->IsPaused());
}

TEST(PhotoModeCaptures, SettleFramesAndFileNames)
{
    UseOwnSavedDir();
    // The prefix is a setting the player can edit: it never leaves the screenshot folder.
    EXPECT_EQ(UPhotoModeComponent::SanitiseFilenamePrefix(TEXT("../../Escape")), FString(TEXT("Escape")));
    EXPECT_EQ(UPhotoModeComponent::SanitiseFilenamePrefix(TEXT("..")), FString(TEXT("Kelpmoor")));
    // Slash, backslash and colon are removed, not replaced, so the four letters join up. The space
    // in the next case is kept.
    EXPECT_EQ(UPhotoModeComponent::SanitiseFilenamePrefix(TEXT("a/b\\c:d")), FString(TEXT("abcd")));
    EXPECT_EQ(UPhotoModeComponent::SanitiseFilenamePrefix(TEXT("My Van")), FString(TEXT("My Van")));
    // Created without an owner or a world, neither of which making a file name may need.
    UPhotoModeComponent* Photo = NewObject<UPhotoModeComponent>();
    const FString Name = Photo->MakePhotoFileName(false);
    // The folder part contains the platform's name, so this expectation is tied to Linux.
    EXPECT_TRUE(Name.Contains(TEXT("/Screenshots/Linux/Kelpmoor_Photo_"))) << *Name;
    EXPECT_TRUE(Name.EndsWith(TEXT(".png")));
}

TEST(ReversingGuide, PathPointAtDistanceZeroIsTheOrigin)
{
    // A straight path and both signs of radius must begin at the same point. The straight one has
    // radius 0, so it cannot go through a division by the radius.
    for (const FGuideArc& Arc : {FGuideArc{true, 0.f}, FGuideArc{false, 800.f}, FGuideArc{false, -500.f}})
    {
        // P receives the point and L the sideways direction there, which at the start is +y.
        FVector P, L;
        UReversingGuideHUDWidget::GuideArcPoint(Arc, 0.f, P, L);
        EXPECT_TRUE(P.IsNearlyZero());
        EXPECT_NEAR(L.Y, 1.0, 1e-9);
    }
    FVector P, L;
    // On a circle of radius 800, a path of 100 turns by 0.125 rad, about 99.7 back and 6.2 to the
    // side. Only the signs are checked here: reversing runs towards -x.
    UReversingGuideHUDWidget::GuideArcPoint(FGuideArc{false, 800.f}, 100.f, P, L);
    EXPECT_LT(P.X, 0.0);
    EXPECT_GT(P.Y, 0.0) << "a positive radius curves to +y running back";
}
TEST(MinimapExecutable, TestPingAnswersInTheRealGame)
{
    UseOwnSavedDir();
    // The game runs as a separate process, so it gets the directory and script path as arguments.
    // The variable is read after UseOwnSavedDir, so that script and game use the directory chosen
    // for this test.
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    const FString ScriptFile = FPaths::Combine(Saved, TEXT("Ping.txt"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("200 exec Minimap.TestPing\n")), *ScriptFile));
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=300 -InputScript=%s"), *ScriptFile),
                                        Saved, false);
    // A zero exit status does not show that the command ran, so the output is searched for its
    // answer too. It is also attached to each failure, as the child process cannot be inspected
    // afterwards.
    EXPECT_EQ(Run.ExitStatus, 0) << *Run.Output;
    EXPECT_FALSE(Run.Output.Contains(TEXT("not available yet"))) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("Minimap.TestPing: pings shown on 1 minimap(s)"))) << *Run.Output;
}

TEST(MinimapCamera, TheTargetSideIsClampedAndClearedToTheGround)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld&) {}), nullptr);
    UMinimapSettings* Settings = GetMutableDefault<UMinimapSettings>();
    const int32 Old = Settings->CaptureResolution;
    // Each pair is the side asked for and the side made. The limits are 128 and 2048, so 64 is
    // raised, 4096 is lowered and 512 is kept.
    for (const auto& [Asked, Made] : {std::pair<int32, int32>{64, 128}, {4096, 2048}, {512, 512}})
    {
        // Set before the spawn, because the camera has sized its target by the time Spawn returns.
        Settings->CaptureResolution = Asked;
        AMinimapCamera* Camera = Play.Spawn<AMinimapCamera>();
        ASSERT_TRUE(Camera && Camera->RenderTarget);
        EXPECT_EQ(Camera->RenderTarget->SizeX, Made);
        EXPECT_EQ(Camera->RenderTarget->SizeY, Made);
        EXPECT_EQ(Camera->Capture->TextureTarget, Camera->RenderTarget);
        EXPECT_EQ(Camera->Capture->ProjectionType, ECameraProjectionMode::Orthographic);
        EXPECT_EQ(Camera->Capture->CaptureSource, SCS_BaseColor);
        EXPECT_TRUE(Camera->Capture->bCaptureEveryFrame) << "interval 0 captures every frame";
    }
    // The class default is shared by the whole process, so the old value is put back for later
    // tests.
    Settings->CaptureResolution = Old;
}

TEST(PhotoModeInTown, RefusalsCaptureStepsAndKeysDuringACapture)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.StepSeconds(1.0);
    AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->PhotoModeComponent && Controller->DialogueComponent);
    UPhotoModeComponent* Photo = Controller->PhotoModeComponent;
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    ASSERT_NE(UI, nullptr);
    if (UI->IsMenuScreenActive()) GTEST_SKIP() << "menu screen open at start";

    // Refused under a menu screen, a dialogue, and with a pawn that is no van; nothing changes.
    UI->PushScreen(TSubclassOf<UCommonActivatableWidget>(UOptionsWidget::StaticClass()));
    ASSERT_TRUE(UI->IsMenuScreenActive());
    Photo->HandlePhotoModeKey();
    EXPECT_FALSE(Photo->bActive);
    // Each cause is taken away before the next is tried, so that every refusal has just one
    // reason.
    UI->PopScreen();
    // The pointer alone counts: an empty asset is enough to mark a dialogue as running.
    Controller->DialogueComponent->ActiveDialogue = NewObject<UDialogueAsset>();
    Photo->HandlePhotoModeKey();
    EXPECT_FALSE(Photo->bActive);
    Controller->DialogueComponent->ActiveDialogue = nullptr;
    // Kept because UnPossess leaves the controller without a pawn, and the shoots below need the
    // van back.
    APawn* Van = Controller->GetPawn();
    Controller->UnPossess();
    Photo->HandlePhotoModeKey();
    EXPECT_FALSE(Photo->bActive);
    EXPECT_FALSE(Play.World()->IsPaused());
    Controller->Possess(Van);

    // Where frames are drawn (the window's back end) a capture settles, saves and toasts.
    FScreenshotRequest::SetBackendWritesFrames(true);
    UPhotoModeSettings* Settings = GetMutableDefault<UPhotoModeSettings>();
    const int32 OldSettle = Settings->CaptureSettleFrames;
    Settings->CaptureSettleFrames = 0;
    Photo->EnterPhotoMode();
    ASSERT_TRUE(Photo->IsInPhotoMode());
    Photo->HandleCaptureKey();
    // CaptureState 1 is waiting for the view to settle, 2 is a picture requested, and 0 is no
    // capture under way.
    EXPECT_EQ(Photo->CaptureState, 1);
    EXPECT_EQ(Photo->CaptureFramesLeft, 1) << "settle frames 0 still waits one frame";
    // A copy taken before the keys are sent, to compare with the live view that they must leave
    // alone.
    const FPhotoModeView Before = Photo->CurrentView;
    const bool bHelp = Photo->bShowHelp;
    Photo->HandleNextShotKey();
    Photo->HandleResetCameraKey();
    Photo->HandleZoomIn();
    Photo->HandleToggleBrandKey();
    Photo->HandleExitKey();
    EXPECT_TRUE(Photo->IsInPhotoMode()) << "Escape waits for the capture";
    EXPECT_EQ(Photo->ShotIndex, 0);
    EXPECT_FLOAT_EQ(Photo->CurrentView.Distance, Before.Distance);
    Photo->HandleToggleHelpKey();
    EXPECT_NE(Photo->bShowHelp, bHelp) << "the help key is not held back";
    Photo->HandleCaptureKey();
    EXPECT_EQ(Photo->CaptureState, 1) << "a second request is ignored";
    // One step uses up the single settle frame, and the request goes out in that same step.
    Play.Step(1);
    EXPECT_EQ(Photo->CaptureState, 2);
    EXPECT_TRUE(FScreenshotRequest::IsScreenshotRequested());
    EXPECT_TRUE(FScreenshotRequest::GetFilename().Contains(TEXT("/Screenshots/Linux/Kelpmoor_Photo_")));
    // Clears the request by hand, as no window is there to take it.
    FScreenshotRequest::Reset();
    Play.Step(4);
    EXPECT_EQ(Photo->CaptureState, 0);
    ASSERT_NE(Photo->Overlay, nullptr);
    // Only the beginning is compared, since the rest of the file name is not fixed by the test.
    EXPECT_TRUE(Photo->Overlay->ToastText->GetText().ToString().StartsWith(TEXT("Photo saved: Kelpmoor_Photo_")));
    EXPECT_GT(Photo->Overlay->FlashSecondsLeft, 0.f);
    Photo->ExitPhotoMode();

    // An automatic highlight is not photo mode: ExitPhotoMode leaves it to end by itself.
    Photo->CaptureShiftHighlight();
    // bActive is true for both kinds of shoot, IsInPhotoMode only for one the player entered. Code
    // that asks whether the camera is in use needs the first.
    EXPECT_TRUE(Photo->bActive);
    EXPECT_FALSE(Photo->IsInPhotoMode());
    Photo->ExitPhotoMode();
    EXPECT_TRUE(Photo->bActive);
    // Six steps leave room for the settle frame, the request and the finish. The reset after them
    // keeps the request from reaching a later test.
    Play.Step(6);
    FScreenshotRequest::Reset();
    EXPECT_FALSE(Photo->bActive) << "ended once its picture was taken";
    EXPECT_TRUE(Photo->Overlay->ToastText->GetText().ToString().StartsWith(TEXT("Shift Highlight saved: ")));
    EXPECT_FALSE(Play.World()->IsPaused());
    Settings->CaptureSettleFrames = OldSettle;
    FScreenshotRequest::SetBackendWritesFrames(false);
}

} // namespace
