// Photo mode's overlay fades and panels, the composed Shift Highlight shots and their side choice, the
// free camera's limits, the file names and the prefix that must stay a file name, the offers with their
// cooldown and full-load latch, and G shared with the crew's map ping.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Input/Keys.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/ScreenshotRequest.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Types/EventRecords.h"
#include "Kelpmoor/UI/HUD/PhotoModeComponent.h"
#include "Kelpmoor/UI/HUD/PhotoModeHUDWidget.h"
#include "Kelpmoor/UI/HUD/PhotoModeSettings.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Support/PlayTest.h"

namespace {
// Runs photo mode in a started level and reads the outcome from the component's fields, the views
// it computes and the overlay's panels. The level tests begin with FPhotoTown::Open, which must
// return true before its pointers are used; from there they call the component directly, press
// keys through the input router or write a timer or flag, then step frames so that the change
// takes effect. The scoring, distance and file name checks need no level. The input router, the
// photo settings and the screenshot request outlive a test, so keys are released and changed
// values put back. A panel counts as shown unless it is null or Collapsed, so one that is merely
// Hidden would still count.
bool PhotoPanelShown(const UWidget* Widget)
{
    return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed;
}

// The town with the player's controller, its photo mode and van, once any opening screen is gone.
struct FPhotoTown
{
    // Owns the running level. The three pointers below lead to objects of that level, so they are
    // good only while this member lives, and they stay null until Open has filled them.
    FPlayTest Play;
    AKelpmoorPlayerController* Controller = nullptr;
    UPhotoModeComponent* Photo = nullptr;
    ASorvoVanPawn* Van = nullptr;

    // Returns false if the level does not open or if the photo component, its overlay or the van
    // is missing. Callers assert on the result and then use the pointers without further checks.
    bool Open(const FString& Level = TEXT("L_World"))
    {
        // Comes before the level opens, so that whatever the game loads or saves on starting
        // already uses the test's own folder.
        UseOwnSavedDir();
        if (!Play.OpenLevel(Level))
            return false;
        Play.StepSeconds(1.0);
        Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        Photo = Controller ? Controller->PhotoModeComponent : nullptr;
        Van = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
        USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        // One screen may lie on top of another, so screens are popped until no menu is reported
        // active, not just once.
        while (UI && UI->IsMenuScreenActive())
            UI->PopScreen();
        // With physics off the van no longer rolls or settles, so views computed from its position
        // at different moments can be compared with each other.
        if (Van)
            Van->VanMesh->SetSimulatePhysics(false);
        return Photo && Photo->Overlay && Van;
    }
};

TEST(PhotoModeOverlay, PanelsFollowTheFlagsAndTheFadesCountAtMostATenthOfASecondAFrame)
{
    FPhotoTown Town;
    ASSERT_TRUE(Town.Open());
    UPhotoModeHUDWidget* Overlay = Town.Photo->Overlay;
    EXPECT_EQ(Overlay->GetVisibility(), ESlateVisibility::HitTestInvisible) << "it never takes input";
    // The panels are of different widget classes; the casts to one base pointer type let the
    // braced list have a single element type.
    for (const UWidget* Panel :
         {static_cast<const UWidget*>(Overlay->TitleBox), static_cast<const UWidget*>(Overlay->HelpPanel),
          static_cast<const UWidget*>(Overlay->BrandBox), static_cast<const UWidget*>(Overlay->OfferPanel),
          static_cast<const UWidget*>(Overlay->ToastPanel), static_cast<const UWidget*>(Overlay->FlashPanel)})
        EXPECT_FALSE(PhotoPanelShown(Panel)) << "nothing shows while driving";

    // A toast given during a capture waits for the capture's end and then shows what is left of it.
    Overlay->bFreeMode = true;
    // The flags are plain fields, and writing one moves no panel by itself. The calls that follow,
    // such as SetBrandMark, lay the overlay out again from the flags.
    Overlay->bCapturing = true;
    Overlay->SetBrandMark(true, true);
    Overlay->ShowToast(FText::FromString(TEXT("Brand mark on")), 3.f);
    EXPECT_FALSE(PhotoPanelShown(Overlay->ToastPanel));
    EXPECT_FALSE(PhotoPanelShown(Overlay->TitleBox));
    EXPECT_FALSE(PhotoPanelShown(Overlay->HelpPanel));
    EXPECT_TRUE(PhotoPanelShown(Overlay->BrandBox) && PhotoPanelShown(Overlay->BrandSubText))
        << "a highlight's picture: the brand and SHIFT HIGHLIGHT";
    EXPECT_EQ(Overlay->BrandText->GetText().ToString(), FString(TEXT("KELPMOOR")));
    EXPECT_EQ(Overlay->BrandSubText->GetText().ToString(), FString(TEXT("SHIFT HIGHLIGHT")));
    // The toast's time runs down even while the capture hides it: 3 s less the 0.1 s this frame
    // may count leaves 2.9 s.
    Overlay->NativeTick(FGeometry(), 1.f);
    EXPECT_NEAR(Overlay->ToastSecondsLeft, 2.9f, 1e-4f) << "a one-second frame counts a tenth";
    Overlay->bCapturing = false;
    // Besides dropping the sub-line, this call makes the cleared capture flag take effect, which
    // is why the waiting toast appears without a tick in between.
    Overlay->SetBrandMark(true, false);
    EXPECT_TRUE(PhotoPanelShown(Overlay->ToastPanel));
    EXPECT_TRUE(PhotoPanelShown(Overlay->BrandBox) && !PhotoPanelShown(Overlay->BrandSubText))
        << "a free-mode picture: the brand line alone";
    EXPECT_TRUE(PhotoPanelShown(Overlay->TitleBox) && PhotoPanelShown(Overlay->HelpPanel));
    Overlay->bShowHelp = false;
    // The help flag was written directly, so the layout has to be asked for here.
    Overlay->UpdateLayout();
    EXPECT_FALSE(PhotoPanelShown(Overlay->HelpPanel));

    // An offer never shows in free mode; out of it, it fades over its last 0.4 s.
    Overlay->ShowOffer(FText::FromString(TEXT("SHIFT HIGHLIGHT")), 1.f);
    EXPECT_FALSE(PhotoPanelShown(Overlay->OfferPanel));
    // No tick has run since the offer was given, so its whole second is still left when free mode
    // ends.
    Overlay->bFreeMode = false;
    Overlay->SetBrandMark(false, false);
    EXPECT_TRUE(PhotoPanelShown(Overlay->OfferPanel));
    EXPECT_FALSE(PhotoPanelShown(Overlay->BrandBox));
    // Five ticks of 0.1 s leave 0.5 s, still outside the 0.4 s fade. Two more leave 0.3 s, and 0.3
    // / 0.4 gives the opacity of 0.75.
    for (int32 I = 0; I < 5; ++I)
        Overlay->NativeTick(FGeometry(), 0.1f);
    EXPECT_FLOAT_EQ(Overlay->OfferPanel->GetRenderOpacity(), 1.f) << "0.5 s left";
    Overlay->NativeTick(FGeometry(), 0.1f);
    Overlay->NativeTick(FGeometry(), 0.1f);
    EXPECT_NEAR(Overlay->OfferPanel->GetRenderOpacity(), 0.75f, 1e-3f) << "0.3 s left of the last 0.4";
    // Three ticks should use up the 0.3 s, but repeated subtraction of 0.1 can leave a tiny
    // remainder. The fourth takes it past zero, and the exact comparison below shows that the time
    // stops at 0 and does not go negative.
    for (int32 I = 0; I < 4; ++I)
        Overlay->NativeTick(FGeometry(), 0.1f);
    EXPECT_EQ(Overlay->OfferSecondsLeft, 0.f);
    EXPECT_FALSE(PhotoPanelShown(Overlay->OfferPanel));

    // The flash starts at 85 % white and is gone after 0.35 s even at four frames a second.
    Overlay->ShowFlash(UPhotoModeHUDWidget::FlashSeconds);
    EXPECT_TRUE(PhotoPanelShown(Overlay->FlashPanel));
    EXPECT_FLOAT_EQ(Overlay->FlashPanel->GetRenderOpacity(), 0.85f);
    // Opacity is the share of the 0.35 s still left, times 0.85. Each 0.25 s frame counts as 0.1
    // s, so the time left goes 0.35, 0.25, 0.15, 0.05, 0: the fourth frame ends the flash.
    Overlay->NativeTick(FGeometry(), 0.25f);
    EXPECT_NEAR(Overlay->FlashPanel->GetRenderOpacity(), 0.25f / 0.35f * 0.85f, 1e-3f)
        << "a slow frame dims it by 0.1 s only";
    for (int32 I = 0; I < 2; ++I)
        Overlay->NativeTick(FGeometry(), 0.25f);
    EXPECT_TRUE(PhotoPanelShown(Overlay->FlashPanel)) << "0.05 s still to go";
    Overlay->NativeTick(FGeometry(), 0.25f);
    EXPECT_FALSE(PhotoPanelShown(Overlay->FlashPanel));
    EXPECT_EQ(Overlay->FlashSecondsLeft, 0.f);
}

TEST(PhotoModeShots, TheHeroStandsInFrontThirtyFiveDegreesToASideAndEveryKindIsNamed)
{
    FPhotoTown Town;
    ASSERT_TRUE(Town.Open());
    const FRotator Body = Town.Van->GetVanMesh()->GetComponentRotation();
    // Only the yaw is kept, so a truck standing on a slope does not tilt the direction from which
    // the 35 degrees are measured.
    const FVector Forward = FRotator(0.0, Body.Yaw, 0.0).Vector();
    for (const float Side : {1.f, -1.f})
    {
        const FPhotoModeView Hero = Town.Photo->ComputeHighlightShotView(EShiftHighlightShot::Hero, Side);
        EXPECT_FLOAT_EQ(Hero.Pitch, -8.f);
        EXPECT_FLOAT_EQ(Hero.FieldOfView, 50.f);
        // The camera stands ahead of the truck, 35 degrees off its nose, looking back at it from above.
        const FVector Camera = Hero.Focus - FRotator(Hero.Pitch, Hero.Yaw, 0.f).Vector() * double(Hero.Distance);
        // The view holds a focus, angles and a distance but no camera position, so the position is
        // found by going back from the focus along the view direction. With a pitch of -8 that
        // direction points down, which puts the camera above the focus.
        FVector Out = Camera - Hero.Focus;
        EXPECT_GT(Out.Z, 0.0);
        // The height is dropped once it has been checked, so that the angle below is purely
        // horizontal. The arc cosine gives no sign, so the same 35 degrees is expected for both
        // sides.
        Out.Z = 0.0;
        const double Degrees = FMath::RadiansToDegrees(std::acos(FVector::DotProduct(Out.GetSafeNormal(), Forward)));
        EXPECT_NEAR(Degrees, 35.0, 0.01);
        EXPECT_EQ(Hero.Title.ToString(), FString(TEXT("Shift Highlight: Hero")));
    }
    const FPhotoModeView Plus = Town.Photo->ComputeHighlightShotView(EShiftHighlightShot::Side, 1.f);
    const FPhotoModeView Minus = Town.Photo->ComputeHighlightShotView(EShiftHighlightShot::Side, -1.f);
    // The raw difference of two yaws can come out as 180 or -180, or a full turn away from either.
    // Normalising and taking the absolute value makes these the same.
    EXPECT_NEAR(FMath::Abs(FRotator::NormalizeAxis(Plus.Yaw - Minus.Yaw)), 180.f, 0.01f)
        << "the side shot from either side";
    const FPhotoModeView Low = Town.Photo->ComputeHighlightShotView(EShiftHighlightShot::Low, 1.f);
    EXPECT_LT(Low.Focus.Z, Plus.Focus.Z) << "the low shot looks at 35 % of the height, the others at 45 %";
    // A positive pitch looks upwards, so this camera stands lower than its focus, the reverse of
    // the hero shot.
    EXPECT_FLOAT_EQ(Low.Pitch, 7.f);

    // Fitting the truck into the view: 500 / sin(25 degrees) for a 500 cm half-diagonal at 50 degrees.
    EXPECT_NEAR(UPhotoModeComponent::HighlightDistance(500.0, 50.f, 1.f), 1183.1f, 0.5f);
    // The distance is kept between 150 and 5000 cm. A half-diagonal of 10 cm would give 10 /
    // sin(25 degrees), about 24 cm, and is raised to 150; one of 5000 cm would need more than
    // 11800 cm and is cut to 5000.
    EXPECT_FLOAT_EQ(UPhotoModeComponent::HighlightDistance(10.0, 50.f, 1.f), 150.f);
    EXPECT_FLOAT_EQ(UPhotoModeComponent::HighlightDistance(5000.0, 50.f, 1.7f), 5000.f);

    // The camera of a composed shot is never left under the ground.
    const FPhotoModeView Under = [&] {
        // Pitched up 60 degrees over 3000 cm, the camera would stand 3000 x sin(60 degrees), about
        // 2600 cm, below its focus, so PlaceCamera has to correct it.
        FPhotoModeView Shot = Low;
        Shot.Pitch = 60.f;
        Shot.Distance = 3000.f;
        return Shot;
    }();
    FHitResult Ground;
    const FVector Placed = Town.Photo->PlaceCamera(Under);
    // The trace starts 150 cm above the placed camera, so it would find ground even if the camera
    // were slightly under it. The van is ignored, or its body could be taken for the ground.
    EXPECT_TRUE(Town.Play.World()->LineTraceSingleByChannel(Ground, Placed + FVector(0.0, 0.0, 150.0),
                                                            Placed - FVector(0.0, 0.0, 5000.0), ECC_Visibility,
                                                            FCollisionQueryParams(NAME_None, false, Town.Van)));
    EXPECT_GE(Placed.Z, Ground.ImpactPoint.Z + 24.9) << "at least 25 cm above the ground";

    // Tab steps through the five in order and starts again.
    ASSERT_TRUE(Town.Photo->EnterPhotoMode(true));
    EXPECT_EQ(Town.Photo->CurrentView.Title.ToString(), FString(TEXT("Free Camera")));
    EXPECT_TRUE(PhotoPanelShown(Town.Photo->Overlay->TitleBox));
    TArray<FString> Labels;
    // Six presses for five shots, so that the last one shows the return to Hero. The first press
    // leaves the free camera that photo mode opens with.
    for (int32 I = 0; I < 6; ++I)
    {
        Town.Photo->HandleNextShotKey();
        Labels.Add(Town.Photo->Overlay->ShotText->GetText().ToString());
    }
    EXPECT_EQ(Labels, (TArray<FString>{TEXT("Shift Highlight: Hero"), TEXT("Shift Highlight: Side"),
                                       TEXT("Shift Highlight: Low"), TEXT("Shift Highlight: High"),
                                       TEXT("Shift Highlight: Rear"), TEXT("Shift Highlight: Hero")}));
    Town.Photo->ExitPhotoMode();
}

TEST(PhotoModeShots, TheSideWithRoomAndLightWinsNightLeavesOnlyRoomAndTiesGoToThePlusSide)
{
    struct FCase
    {
        const char* What;
        float PlusAchieved, PlusLight, MinusAchieved, MinusLight;
        bool bNight, bMinusWins;
    };
    // Every case plans 1000 cm, so an achieved distance of 590 means 59 % was kept, just under the
    // 60 % mark.
    const FCase Cases[] = {
        {"a tie", 1000.f, 0.2f, 1000.f, 0.2f, false, false},
        {"the better light", 1000.f, -0.5f, 1000.f, 0.5f, false, true},
        {"pulled under 60 % loses whatever its light", 590.f, 1.f, 1000.f, -1.f, false, true},
        {"both pulled in: the less bad", 300.f, 0.f, 500.f, 0.f, false, true},
        {"at night the light counts for nothing", 1000.f, -1.f, 900.f, 1.f, true, false},
        {"at night room alone", 800.f, 1.f, 1000.f, -1.f, true, true},
    };
    for (const FCase& Case : Cases)
    {
        const float Plus =
            UPhotoModeComponent::ScoreHighlightSide(1000.f, Case.PlusAchieved, Case.PlusLight, Case.bNight);
        const float Minus =
            UPhotoModeComponent::ScoreHighlightSide(1000.f, Case.MinusAchieved, Case.MinusLight, Case.bNight);
        // The comparison is strict, so equal scores leave the plus side as the winner.
        EXPECT_EQ(Plus < Minus, Case.bMinusWins) << Case.What;
    }
    // A planned distance of 0 has no share to work out, as that would divide by zero. It scores as
    // if all of it were kept, and a light of 0 adds nothing.
    EXPECT_FLOAT_EQ(UPhotoModeComponent::ScoreHighlightSide(0.f, 0.f, 0.f, false), 1.f)
        << "no planned distance keeps it all";

    FPhotoTown Town;
    ASSERT_TRUE(Town.Open());
    ADayNightCycleManager* Clock = nullptr;
    for (TActorIterator<ADayNightCycleManager> It(Town.Play.World()); It && !Clock; ++It)
        Clock = *It;
    ASSERT_NE(Clock, nullptr);
    // Night runs from 19:00 round to 7:00. The hour 19 itself is already night and the hour 7
    // itself already day, so both borders are tried from either side.
    for (const auto& [Hour, bNight] :
         {std::pair{6.9f, true}, std::pair{7.f, false}, std::pair{18.9f, false}, std::pair{19.f, true}})
    {
        Clock->TimeOfDay = Hour;
        EXPECT_EQ(Town.Photo->IsNightTime(), bNight) << Hour;
    }
}

TEST(PhotoModeShots, AWallOnOneSidePullsThatCameraInAndTheOtherSideIsTaken)
{
    FPhotoTown Town;
    ASSERT_TRUE(Town.Open());
    const FPhotoModeView Plus = Town.Photo->ComputeHighlightShotView(EShiftHighlightShot::Side, 1.f);
    // The view's yaw points from the camera towards the truck, so its negative points from the
    // truck out to the camera. With pitch left at 0, it is also level.
    const FVector Out = -FRotator(0.f, Plus.Yaw, 0.f).Vector();
    // A wall 3 m out on the plus side's camera, 20 m long and 10 m high.
    AStaticMeshActor* Wall =
        Town.Play.World()->SpawnActor<AStaticMeshActor>(Plus.Focus + Out * 300.0, FRotator(0.0, Plus.Yaw, 0.0));
    ASSERT_NE(Wall, nullptr);
    Wall->GetStaticMeshComponent()->SetStaticMesh(
        TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Engine/BasicShapes/Cube.Cube"))).LoadSynchronous());
    // The engine's cube is 100 cm wide and centred on its origin, so the wall is 50 cm thick and
    // its near face lies 300 - 25 = 275 cm from the focus. It was spawned with the shot's yaw,
    // which turns its thin side to the camera's path.
    Wall->GetStaticMeshComponent()->SetWorldScale3D(FVector(0.5, 20.0, 10.0));
    Wall->GetStaticMeshComponent()->SetCollisionProfileName(FName(TEXT("BlockAll")));
    float Achieved = 0.f;
    const FVector Camera = Town.Photo->PlaceCamera(Plus, &Achieved);
    EXPECT_LT(Achieved, 300.f) << "pulled in to this side of the wall";
    // The lower bound shows that the camera stopped at the wall and was not pulled all the way in
    // to the truck.
    EXPECT_GT(Achieved, 200.f);
    EXPECT_LT(FVector::DotProduct(Camera - Plus.Focus, Out), 276.0)
        << "the camera's 20 cm sphere stays out of the wall";
    const FPhotoModeView Chosen = Town.Photo->ChooseHighlightShot(EShiftHighlightShot::Side);
    // The two side shots face opposite ways, so the yaw alone tells which one was chosen.
    EXPECT_FLOAT_EQ(Chosen.Yaw, Town.Photo->ComputeHighlightShotView(EShiftHighlightShot::Side, -1.f).Yaw)
        << "the free side";
    Wall->Destroy();
}

TEST(PhotoModeFreeCamera, PitchTiltAndFocusStopAtTheirLimitsAndShiftTriplesTheSpeed)
{
    FPhotoTown Town;
    ASSERT_TRUE(Town.Open());
    UPhotoModeComponent* Photo = Town.Photo;
    ASSERT_TRUE(Photo->EnterPhotoMode(true));
    FInputRouter& Input = FInputRouter::Get();
    // Holds the keys down for that long, then releases them and steps one more frame so that the
    // release is taken in before anything is measured. Without the release a key would stay down
    // for the steps that follow.
    auto Hold = [&](std::initializer_list<FKey> Keys, double Seconds) {
        for (const FKey& Key : Keys)
            Input.InputKey(Key, IE_Pressed);
        Town.Play.StepSeconds(Seconds);
        for (const FKey& Key : Keys)
            Input.InputKey(Key, IE_Released);
        Town.Play.Step(1);
    };

    // One huge mouse movement goes far past the limit in a single frame. The two limits differ: 60
    // degrees one way, 85 the other.
    Input.InputAxis(EKeys::MouseY, 10000.f);
    Town.Play.Step(1);
    EXPECT_FLOAT_EQ(Photo->CurrentView.Pitch, 60.f);
    Input.InputAxis(EKeys::MouseY, -10000.f);
    Town.Play.Step(1);
    EXPECT_FLOAT_EQ(Photo->CurrentView.Pitch, -85.f);
    Hold({EKeys::RightBracket}, 2.0);
    EXPECT_FLOAT_EQ(Photo->CurrentView.Roll, 25.f);
    // This hold is longer because the tilt has to cross the whole 50 degrees from 25 to -25, where
    // the first began from level.
    Hold({EKeys::LeftBracket}, 3.0);
    EXPECT_FLOAT_EQ(Photo->CurrentView.Roll, -25.f);

    // A second of W, then a second of Shift and W: three times as far.
    Photo->HandleResetCameraKey();
    FVector Start = Photo->CurrentView.Focus;
    Hold({EKeys::W}, 1.0);
    const double Slow = FVector::Dist(Start, Photo->CurrentView.Focus);
    Start = Photo->CurrentView.Focus;
    Hold({EKeys::LeftShift, EKeys::W}, 1.0);
    const double Fast = FVector::Dist(Start, Photo->CurrentView.Focus);
    EXPECT_NEAR(Slow, 600.0, 25.0) << "600 cm a second";
    EXPECT_NEAR(Fast / Slow, 3.0, 0.05);

    // Four seconds at 1800 cm a second would add 7200 cm, well past the limit, so the focus must
    // end exactly on it.
    Hold({EKeys::LeftShift, EKeys::W}, 4.0);
    EXPECT_NEAR(FVector::Dist(Photo->CurrentView.Focus, Town.Van->GetActorLocation()), 4000.0, 1.0)
        << "held within 40 m of the truck";
    Photo->ExitPhotoMode();
}

TEST(PhotoModeFiles, SameSecondNamesCountOnAndThePrefixStaysAFileName)
{
    UseOwnSavedDir();
    struct FCase
    {
        const char* Prefix;
        const char* Kept;
    };
    // Separators, wildcards, quotes and control characters go, as do spaces at the ends, while a
    // space inside stays. A prefix with nothing left, such as ".." or "....//..", falls back to
    // Kelpmoor.
    const FCase Cases[] = {
        {"../../Escape", "Escape"}, {"/etc/passwd", "etcpasswd"}, {"..", "Kelpmoor"},
        {"", "Kelpmoor"},           {"./.", "Kelpmoor"},          {"a\\b:c*d?e\"f<g>h|i", "abcdefghi"},
        {"My\tVan\n", "MyVan"},     {"  My Van  ", "My Van"},     {"....//..", "Kelpmoor"},
    };
    for (const FCase& Case : Cases)
        EXPECT_EQ(UPhotoModeComponent::SanitiseFilenamePrefix(FString(Case.Prefix)), FString(Case.Kept)) << Case.Prefix;
    EXPECT_EQ(UPhotoModeComponent::SanitiseFilenamePrefix(FString::ChrN(300, 'x')).Len(), 64)
        << "a name the file system takes";

    // This is the class's one shared settings object, so its prefix is remembered here and put
    // back at the end; otherwise later tests would get this test's prefix.
    UPhotoModeSettings* Settings = GetMutableDefault<UPhotoModeSettings>();
    const FString OldPrefix = Settings->FilenamePrefix;
    UPhotoModeComponent* Photo = NewObject<UPhotoModeComponent>();
    // Three names in one second: the base name, then "_2" and "_3" (tried again should the second turn).
    TArray<FString> Names;
    auto SameSecond = [&] {
        // The third name begins with the first one's base name only if both carry the same time
        // stamp. The count is checked first because the list is empty before the first attempt.
        return Names.Num() == 3 && FPaths::GetCleanFilename(Names[2]).StartsWith(FPaths::GetBaseFilename(Names[0]));
    };
    for (int32 Attempt = 0; Attempt < 5 && !SameSecond(); ++Attempt)
    {
        // Files of a failed attempt would upset the next. If the second turned after the first
        // name, the new second already has a plain name and a "_2", and the next attempt would
        // start at "_3".
        for (const FString& Name : Names)
            IFileManager::Get().Delete(*Name);
        Names.Reset();
        for (int32 I = 0; I < 3; ++I)
        {
            Names.Add(Photo->MakePhotoFileName(false));
            // Each name is made a real file before the next is asked for, so that the next call
            // finds it taken.
            FFileHelper::SaveStringToFile(FString(TEXT("png")), *Names.Last());
        }
    }
    ASSERT_TRUE(SameSecond());
    const FString Folder =
        FPaths::Combine(FPaths::ProjectSavedDir(), FString(TEXT("Screenshots")), FString(TEXT("Linux")));
    EXPECT_EQ(FPaths::GetPath(Names[0]), Folder) << "made when missing";
    const FString Base = FPaths::GetBaseFilename(Names[0]);
    EXPECT_TRUE(Base.StartsWith(TEXT("Kelpmoor_Photo_"))) << *Names[0];
    // Only the length of the stamp is compared, since its digits depend on the clock.
    EXPECT_EQ(Base.Len(), int32(strlen("Kelpmoor_Photo_2026-12-28_18-00-00")));
    EXPECT_EQ(FPaths::GetCleanFilename(Names[1]), Base + TEXT("_2.png"));
    EXPECT_EQ(FPaths::GetCleanFilename(Names[2]), Base + TEXT("_3.png"));
    EXPECT_TRUE(FPaths::GetCleanFilename(Photo->MakePhotoFileName(true)).StartsWith(TEXT("Kelpmoor_ShiftHighlight_")));

    // A prefix that climbs out of the folder writes inside it.
    Settings->FilenamePrefix = TEXT("../../../tmp/Out");
    const FString Escaped = Photo->MakePhotoFileName(false);
    EXPECT_EQ(FPaths::GetPath(Escaped), FPaths::GetPath(Names[0]));
    EXPECT_TRUE(FPaths::GetCleanFilename(Escaped).StartsWith(TEXT("tmpOut_Photo_"))) << *Escaped;
    Settings->FilenamePrefix = OldPrefix;
}

TEST(PhotoModeOffers, AFullLoadOffersOnceUntilBelowNinetyPercentAndNotAgainWithinTheCooldown)
{
    FPhotoTown Town;
    ASSERT_TRUE(Town.Open());
    UPhotoModeComponent* Photo = Town.Photo;
    USorvoVanMovementComponent* Movement = Town.Van->GetVanMovementComponent();
    Movement->SetCargoWeightKg(1000.f);
    // The payload fraction for a known 1000 kg gives the full payload. With a fraction of 0.25,
    // for example, it would be 1000 / 0.25 = 4000 kg, and LoadTo(0.97) would then load 3880 kg.
    const float Room = 1000.f / Movement->GetPayloadFraction();
    auto LoadTo = [&](float Fraction) {
        Movement->SetCargoWeightKg(Fraction * Room);
        Town.Play.Step(2);
    };
    // Reads and clears in one go, so each call reports only an offer made since the last one. This
    // is also why it is called once with the result ignored, to start from a clear overlay.
    auto Offered = [&] {
        const bool bShown = Photo->Overlay->OfferSecondsLeft > 0.f;
        Photo->Overlay->OfferSecondsLeft = 0.f;
        Photo->Overlay->UpdateLayout();
        return bShown;
    };
    LoadTo(0.5f);
    Offered();
    LoadTo(0.97f);
    EXPECT_TRUE(Offered()) << "full";
    EXPECT_EQ(Photo->Overlay->OfferText->GetText().ToString(),
              FString(TEXT("SHIFT HIGHLIGHT \u2014 PRESS G TO CAPTURE MOMENT")));
    // Moves the last offer far into the past, so the cooldown is over and only the full-load latch
    // can hold back the offer at 99 %.
    Photo->LastOfferTime = -1e9;
    LoadTo(0.92f);
    LoadTo(0.99f);
    EXPECT_FALSE(Offered()) << "not re-armed above 90 %";
    LoadTo(0.85f);
    LoadTo(0.98f);
    EXPECT_TRUE(Offered()) << "re-armed below 90 %";
    // The latch is re-armed again by the drop to 85 %, so this time only the cooldown started by
    // the previous offer can refuse.
    LoadTo(0.85f);
    LoadTo(0.98f);
    EXPECT_FALSE(Offered()) << "a second full load within 300 s";
    // A negative due time means that nothing is pending: the refused offer is dropped, not kept
    // until the cooldown ends.
    EXPECT_LT(Photo->OfferDueTime, 0.0);

    // Entering photo mode drops a pending offer; it never shows there.
    Photo->ScheduleOffer(0.0);
    ASSERT_TRUE(Photo->EnterPhotoMode(true));
    Town.Play.Step(2);
    EXPECT_FALSE(PhotoPanelShown(Photo->Overlay->OfferPanel));
    Photo->ExitPhotoMode();
    Town.Play.Step(2);
    EXPECT_FALSE(Offered());
}

TEST(PhotoModeOffers, AMilestoneOffersAfterOnePointThreeSecondsEvenWithinTheCooldown)
{
    FPhotoTown Town;
    ASSERT_TRUE(Town.Open());
    UPhotoModeComponent* Photo = Town.Photo;
    // Starts the cooldown now, so that the direct attempt below is refused and the milestone's
    // offer is seen to pass in spite of it.
    Photo->LastOfferTime = FPlatformTime::Seconds();
    ASSERT_FALSE(Photo->TryOfferNow()) << "the cooldown runs";
    FMilestonePresentation Presentation;
    Presentation.bOfferShiftHighlight = false;
    Photo->HandleMilestonePresented(Presentation);
    EXPECT_LT(Photo->OfferDueTime, 0.0) << "a milestone without a highlight";
    Presentation.bOfferShiftHighlight = true;
    const double Stamp = FPlatformTime::Seconds();
    Photo->HandleMilestonePresented(Presentation);
    EXPECT_NEAR(Photo->OfferDueTime - Stamp, 1.3, 0.05);
    // The due time is on the real clock, which stepping frames does not advance by a set amount,
    // so the loop sleeps as well. It stops 0.1 s early so that a slow frame does not run into the
    // due time.
    while (FPlatformTime::Seconds() < Stamp + 1.2)
    {
        Town.Play.Step(1);
        ASSERT_FALSE(PhotoPanelShown(Photo->Overlay->OfferPanel)) << "not yet";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Waits past the due time without stepping. The single step afterwards both shows the offer
    // and counts at most 0.1 s of it, so nearly all of its 6 s remain.
    while (FPlatformTime::Seconds() < Stamp + 1.35)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Town.Play.Step(1);
    EXPECT_TRUE(PhotoPanelShown(Photo->Overlay->OfferPanel));
    EXPECT_NEAR(Photo->Overlay->OfferSecondsLeft, 6.f, 0.2f);
}

// In a crew's session G is the crew's map ping as well: with an offer up it takes the highlight, without
// one it pings, and never both.
TEST(PhotoModeCrewKey, GPingsUnlessAnOfferShowsAndThenTakesTheHighlightInstead)
{
    FPhotoTown Town;
    // The level name carries the crew game mode and the join options with it, and Open passes the
    // whole string on.
    ASSERT_TRUE(Town.Open(TEXT("L_World?game=/Script/Kelpmoor.KPGameModeCoop") +
                          CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1"))));
    AKPGameStateCoop* Crew = Town.Play.World()->GetGameState<AKPGameStateCoop>();
    ASSERT_NE(Crew, nullptr);
    auto PressG = [&] {
        FInputRouter::Get().InputKey(EKeys::G, IE_Pressed);
        FInputRouter::Get().InputKey(EKeys::G, IE_Released);
        Town.Play.Step(2);
    };
    PressG();
    EXPECT_EQ(Crew->Pings.Num(), 1) << "no offer: a ping";
    EXPECT_FALSE(Town.Photo->bActive);

    // This setting and any request belong to the class, not to this test, so both are cleared
    // again below.
    FScreenshotRequest::SetBackendWritesFrames(true);
    // Puts more than a second between the two presses, so that the missing second ping cannot be
    // put down to pressing too soon.
    Town.Play.StepSeconds(1.1);
    Town.Photo->Overlay->ShowOffer(FText::FromString(TEXT("offer")), 6.f);
    PressG();
    EXPECT_TRUE(Town.Photo->bActive) << "the offer's highlight";
    EXPECT_FALSE(Town.Photo->IsOfferShowing());
    EXPECT_EQ(Crew->Pings.Num(), 1) << "and no ping with it";
    EXPECT_FALSE(Town.Play.World()->IsPaused()) << "a crew's world runs on";
    // Nothing here calls ExitPhotoMode: the highlight takes its picture and leaves photo mode by
    // itself within these frames.
    Town.Play.Step(12);
    FScreenshotRequest::Reset();
    FScreenshotRequest::SetBackendWritesFrames(false);
    EXPECT_FALSE(Town.Photo->bActive) << "back to driving";
}
} // namespace
