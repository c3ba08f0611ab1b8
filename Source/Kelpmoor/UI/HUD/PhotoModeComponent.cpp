/*
 * Runs photo shoots for the local player: the view moves to a spawned camera, other widgets are
 * hidden, the van is framed and a screenshot is requested. BeginShoot changes the view target, van
 * input, pause, widgets and input stack, and EndShoot puts them back, so a change to one usually
 * needs its match in the other. An interactive shoot lets the player steer CurrentView, which
 * ApplyView turns into a camera pose; a quick highlight picks its own framing, takes one picture
 * and ends itself. TickComponent drives the capture countdown during a shoot and the highlight
 * offers between shoots.
 */
#include "Kelpmoor/UI/HUD/PhotoModeComponent.h"

#include <cmath>

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/InputComponent.h"
#include "Engine/Input/Keys.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/CameraActor.h"
#include "Engine/Render/CameraComponent.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/DirectionalLightComponent.h"
#include "Engine/Render/ScreenshotRequest.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Audio/DialogueComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/UI/HUD/PhotoModeHUDWidget.h"
#include "Kelpmoor/UI/HUD/PhotoModeSettings.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleBodyMotionComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

#define LOCTEXT_NAMESPACE "PhotoMode"

KP_BEGIN_CLASS(UPhotoModeComponent)
KP_REFERENCE(Overlay, Plain)
KP_REFERENCE(PhotoCamera, Plain)
KP_REFERENCE(DrivingInput, Plain)
KP_REFERENCE(PhotoInput, Plain)
KP_REFERENCE(ShutterSound, Plain)
KP_REFERENCE(PreviousViewTarget, Plain)
KP_END_CLASS()

namespace
{
const UPhotoModeSettings* Settings() { return GetDefault<UPhotoModeSettings>(); }

// Gives a unit vector, so callers scale it by a distance or a step. Pitch 0 and yaw 90 give (0, 1,
// 0).
FVector DirectionOf(float Pitch, float Yaw) { return FRotator(Pitch, Yaw, 0.f).Vector(); }

FText HighlightShotName(EShiftHighlightShot Kind)
{
    switch (Kind)
    {
    case EShiftHighlightShot::Side: return LOCTEXT("ShotSide", "Side");
    case EShiftHighlightShot::Low: return LOCTEXT("ShotLow", "Low");
    case EShiftHighlightShot::High: return LOCTEXT("ShotHigh", "High");
    case EShiftHighlightShot::Rear: return LOCTEXT("ShotRear", "Rear");
    // Hero has no case of its own here or in HighlightFramingOf, so a new kind without a case is
    // named and framed as Hero.
    default: return LOCTEXT("ShotHero", "Hero");
    }
}

// How each highlight frames the vehicle: pitch, field of view, the yaw from the vehicle's own (plus the
// side's share) and the distance factor.
struct FHighlightFraming
{
    float Pitch, FOV, YawOffset, YawPerSide, DistanceFactor;
};

// The yaw is the direction the camera looks, not where it stands: an offset of 180 looks back
// along the vehicle, which puts the camera in front of it, while 0 puts it behind. Side has no
// offset and a share of 90, so it looks straight across the vehicle from one flank or the other.
FHighlightFraming HighlightFramingOf(EShiftHighlightShot Kind)
{
    switch (Kind)
    {
    case EShiftHighlightShot::Side: return {-4.f, 45.f, 0.f, 90.f, 1.05f};
    case EShiftHighlightShot::Low: return {7.f, 70.f, 180.f, 22.f, 0.75f};
    case EShiftHighlightShot::High: return {-35.f, 60.f, 180.f, 40.f, 1.7f};
    case EShiftHighlightShot::Rear: return {-14.f, 55.f, 0.f, 30.f, 1.1f};
    default: return {-8.f, 50.f, 180.f, 35.f, 1.f};
    }
}

FCollisionQueryParams PhotoCameraQuery(const AActor* Vehicle, const AActor* Camera)
{
    // The sweep in PlaceCamera starts at the focus, which normally lies inside the vehicle.
    // Without ignoring the vehicle it would hit at once and pull the camera into the body.
    FCollisionQueryParams Query(FName(TEXT("PhotoModeCamera")), false);
    if (Vehicle) Query.AddIgnoredActor(Vehicle);
    if (Camera) Query.AddIgnoredActor(Camera);
    return Query;
}
} // namespace

UPhotoModeComponent::UPhotoModeComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    // A shoot may pause the game, and the free camera, the capture countdown and the closing of
    // the shoot all run from the tick. Without this a paused capture would hang at its first step.
    PrimaryComponentTick.bTickEvenWhenPaused = true;
}

// The component is meant to sit on a player controller; on another kind of owner this is null and
// BeginPlay turns the tick off.
APlayerController* UPhotoModeComponent::GetController() const { return Cast<APlayerController>(GetOwner()); }

ASorvoVanPawn* UPhotoModeComponent::GetVehicle() const
{
    const APlayerController* Controller = GetController();
    return Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Life

void UPhotoModeComponent::BeginPlay()
{
    Super::BeginPlay();
    APlayerController* Controller = GetController();
    // A controller that isn't local gets no overlay, input or tick, so Overlay, DrivingInput and
    // PhotoInput may be unset and later code has to check for that.
    if (!Controller || !Controller->IsLocalController())
    {
        SetComponentTickEnabled(false);
        return;
    }
    const UPhotoModeSettings* S = Settings();
    bBrandMark = S->bBrandMarkByDefault;
    // Loaded up front, so that taking a photo doesn't wait for the sound to load.
    ShutterSound = S->ShutterSound.IsNull() ? nullptr : S->ShutterSound.LoadSynchronous();
    Overlay = Cast<UPhotoModeHUDWidget>(CreateWidget<UUserWidget>(Controller, UPhotoModeHUDWidget::StaticClass()));
    if (Overlay)
    {
        Overlay->AddToViewport(60);
        auto Long = [](const FKey& Key) { return Key.GetDisplayName(true); };
        FFormatOrderedArguments Keys;
        // The order here fills {0} to {7} in the text below: {0} is the next shot key, {3} the
        // quick highlight key, {7} the exit key. Keep the two in step when adding a key.
        for (const FKey* Key : {&S->NextShotKey, &S->ResetCameraKey, &S->CaptureKey, &S->QuickHighlightKey, &S->ToggleBrandKey,
                                &S->ToggleHelpKey, &S->PhotoModeKey, &S->ExitKey})
            Keys.Add(Long(*Key));
        Overlay->HelpText->SetText(FText::Format(
            LOCTEXT("Controls", "Mouse  Orbit        Wheel  Zoom\nW A S D  Move      Q / E  Down / Up      Shift  Faster\nZ / C  Field of view      [ / ]  Tilt\n{0}  Next Shift Highlight shot      {1}  Reset camera\n{2}  Take photo      {3}  Shift Highlight\n{4}  Brand mark      {5}  Hide controls      {6} / {7}  Exit"),
            Keys));
    }
    BindInput();
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
        Milestones->OnMilestonePresented.AddUniqueDynamic(this, &UPhotoModeComponent::HandleMilestonePresented);
}

void UPhotoModeComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Comes first because it still needs the controller, the overlay and the vehicle to give back
    // the view, the input and the pause.
    EndShoot();
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
        Milestones->OnMilestonePresented.RemoveDynamic(this, &UPhotoModeComponent::HandleMilestonePresented);
    // The vehicle can outlive this component, so its delegate must not keep a binding to it.
    if (ASorvoVanPawn* Vehicle = TrackedVehicle.Get())
        if (UWasteDisposalComponent* Disposal = Vehicle->GetDisposalComponent())
            Disposal->OnWasteDisposalAttempt.RemoveDynamic(this, &UPhotoModeComponent::HandleDisposalAttempt);
    if (APlayerController* Controller = GetController(); Controller && DrivingInput) Controller->PopInputComponent(DrivingInput);
    Super::EndPlay(EndPlayReason);
}

void UPhotoModeComponent::BindInput()
{
    APlayerController* Controller = GetController();
    if (!Controller) return;
    const UPhotoModeSettings* S = Settings();
    DrivingInput = NewObject<UInputComponent>(Controller, FName(TEXT("PhotoModeDrivingInput")));
    PhotoInput = NewObject<UInputComponent>(Controller, FName(TEXT("PhotoModeInput")));
    // While this component is on the stack, the input components below it get nothing, so driving
    // keys have no effect in an interactive shoot.
    PhotoInput->bBlockInput = true;
    auto Bind = [this](UInputComponent* Input, const FKey& Key, void (UPhotoModeComponent::*Handler)()) {
        // A key left unset in the settings leaves its action unbound.
        if (!Key.IsValid()) return;
        FInputKeyBinding& Binding = Input->BindKey(Key, IE_Pressed, this, Handler);
        Binding.bConsumeInput = true;
        // Without this the keys would go dead in a paused shoot, the exit key among them.
        Binding.bExecuteWhenPaused = true;
    };
    // In a crew's session G is also the crew's map ping: the quick-highlight key's handler decides which of
    // the two a press is, so one press is never both.
    for (UInputComponent* Input : {DrivingInput, PhotoInput})
    {
        // Bound on both components because PhotoInput blocks DrivingInput: with one binding the
        // key would work either while driving or in a shoot, but not in both.
        Bind(Input, S->PhotoModeKey, &UPhotoModeComponent::HandlePhotoModeKey);
        Bind(Input, S->QuickHighlightKey, &UPhotoModeComponent::HandleQuickHighlightKey);
    }
    Bind(PhotoInput, S->CaptureKey, &UPhotoModeComponent::HandleCaptureKey);
    Bind(PhotoInput, S->ResetCameraKey, &UPhotoModeComponent::HandleResetCameraKey);
    Bind(PhotoInput, S->NextShotKey, &UPhotoModeComponent::HandleNextShotKey);
    Bind(PhotoInput, S->ToggleHelpKey, &UPhotoModeComponent::HandleToggleHelpKey);
    Bind(PhotoInput, S->ToggleBrandKey, &UPhotoModeComponent::HandleToggleBrandKey);
    Bind(PhotoInput, S->ExitKey, &UPhotoModeComponent::HandleExitKey);
    Bind(PhotoInput, EKeys::MouseScrollUp, &UPhotoModeComponent::HandleZoomIn);
    Bind(PhotoInput, EKeys::MouseScrollDown, &UPhotoModeComponent::HandleZoomOut);
    // PhotoInput stays off the stack until BeginShoot pushes it for an interactive shoot.
    Controller->PushInputComponent(DrivingInput);
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

void UPhotoModeComponent::HandlePhotoModeKey()
{
    // A press during a quick highlight does nothing, since that shoot closes itself when its
    // capture is done.
    if (!bActive)
        BeginShoot(true);
    else if (bInteractive)
        EndShoot();
}

void UPhotoModeComponent::HandleQuickHighlightKey()
{
    if (bActive)
    {
        // In an interactive shoot the current view is kept as it is; the press just marks the
        // picture as a highlight, which changes its brand mark, file name and toast.
        if (bInteractive) BeginCapture(true);
        return;
    }
    // The crew's ping key takes a highlight only while one is offered; otherwise it pings.
    if (KPCoop::IsCoopWorld(GetWorld()) && Settings()->QuickHighlightKey == EKeys::G && !IsOfferShowing())
    {
        if (AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(GetController())) Controller->PlaceCrewPing();
        return;
    }
    CaptureShiftHighlight();
}

bool UPhotoModeComponent::IsOfferShowing() const { return Overlay && Overlay->OfferSecondsLeft > 0.f; }

void UPhotoModeComponent::HandleCaptureKey()
{
    // ShotIndex is above 0 once a highlight framing has been chosen, so the picture then counts as
    // a highlight. After a camera reset it is 0 again and the picture is a plain photo.
    if (bActive && bInteractive) BeginCapture(ShotIndex > 0);
}

void UPhotoModeComponent::HandleResetCameraKey()
{
    // The view is frozen while a capture runs, so that the frame saved is the one the player
    // chose.
    if (!bActive || !bInteractive || CaptureState != 0) return;
    CurrentView = ResetView;
    ShotIndex = 0;
    ApplyView();
}

void UPhotoModeComponent::HandleNextShotKey()
{
    if (!bActive || !bInteractive || CaptureState != 0) return;
    // ShotIndex counts from 1, with 0 for the free camera. From 0, K is 0 and ShotIndex becomes 1;
    // once ShotIndex equals Count, K wraps to 0 and the first kind comes round again.
    const int32 K = ShotIndex % int32(EShiftHighlightShot::Count);
    ShotIndex = K + 1;
    CurrentView = ChooseHighlightShot(EShiftHighlightShot(K));
    ApplyView();
}

void UPhotoModeComponent::HandleToggleHelpKey()
{
    if (!bActive || !bInteractive) return;
    bShowHelp = !bShowHelp;
    if (Overlay)
    {
        Overlay->bShowHelp = bShowHelp;
        Overlay->UpdateLayout();
    }
}

void UPhotoModeComponent::HandleToggleBrandKey()
{
    // Changing the mark during a capture would alter both the overlay and the screenshot request,
    // which reads bBrandMark when the settle frames are over.
    if (!bActive || !bInteractive || !Overlay || CaptureState != 0) return;
    bBrandMark = !bBrandMark;
    Overlay->SetBrandMark(bBrandMark, false);
    ShowToast(bBrandMark ? LOCTEXT("BrandOn", "Brand mark on") : LOCTEXT("BrandOff", "Brand mark off"));
}

void UPhotoModeComponent::HandleExitKey()
{
    if (bActive && bInteractive && CaptureState == 0) EndShoot();
}

// The step is a share of the present distance. With a fraction of 0.1, a distance of 1000 goes to
// 900, and a step back out gives 990, not 1000.
void UPhotoModeComponent::HandleZoomIn() { Zoom(1.f - Settings()->ZoomStepFraction); }
void UPhotoModeComponent::HandleZoomOut() { Zoom(1.f + Settings()->ZoomStepFraction); }

void UPhotoModeComponent::Zoom(float Factor)
{
    if (!bActive || !bInteractive || CaptureState != 0) return;
    const UPhotoModeSettings* S = Settings();
    CurrentView.Distance = FMath::Clamp(Factor * CurrentView.Distance, S->MinDistance, S->MaxDistance);
    ApplyView();
}

// ---------------------------------------------------------------------------------------------------------------
// Shoots

bool UPhotoModeComponent::EnterPhotoMode(bool bFree) { return BeginShoot(bFree); }

void UPhotoModeComponent::ExitPhotoMode()
{
    if (bActive && bInteractive) EndShoot();
}

bool UPhotoModeComponent::BeginShoot(bool bInInteractive)
{
    const UPhotoModeSettings* S = Settings();
    APlayerController* Controller = GetController();
    UWorld* World = GetWorld();
    ASorvoVanPawn* Vehicle = GetVehicle();
    // Every refusal comes before the first change of state, so a false result leaves nothing to
    // undo. An open menu or a running dialogue also refuses, just below.
    if (!S->bEnablePhotoMode || bActive || !Controller || !World || !Vehicle || World->IsPaused()) return false;
    const USorvoUISubsystem* UI = UGameInstance::GetSubsystem<USorvoUISubsystem>(World->GetGameInstance());
    if (UI && UI->IsMenuScreenActive()) return false;
    if (const UDialogueComponent* Dialogue = Controller->FindComponentByClass<UDialogueComponent>(); Dialogue && Dialogue->ActiveDialogue)
        return false;

    bActive = true;
    bInteractive = bInInteractive;
    // Kept apart from the controller's pawn, which may change during the shoot: EndShoot must give
    // input back to the vehicle it was taken from.
    ShootVehicle = Vehicle;

    // Must be read before SetViewTarget below, or the shoot would later return to its own camera.
    PreviousViewTarget = Controller->GetViewTarget();
    Vehicle->DisableInput(Controller);
    // With its input disabled the van may not see the keys being released, so the last throttle
    // and steering are cleared by hand, as are the held interactions below. This matters most
    // where the game isn't paused.
    if (USorvoVanMovementComponent* Movement = Vehicle->GetVanMovementComponent())
    {
        Movement->SetThrottleInput(0.f);
        Movement->SetSteeringInput(0.f);
    }
    if (UWasteDisposalComponent* Disposal = Vehicle->GetDisposalComponent()) Disposal->SetInteractHeld(false);
    if (UCollectionComponent* Collection = Vehicle->GetCollectionComponent()) Collection->SetInteractHeld(false);

    AKelpmoorPlayerController* Kelpmoor = Cast<AKelpmoorPlayerController>(Controller);
    // Saved so that EndShoot can restore the controller's own setting instead of assuming it was
    // off.
    bSavedFullTickWhenPaused = Kelpmoor && Kelpmoor->bShouldPerformFullTickWhenPaused;
    if (Kelpmoor) Kelpmoor->bShouldPerformFullTickWhenPaused = true;

    // A crew's shared world runs on for the others: only a game of one's own pauses.
    bPausedGame = S->bPauseInPhotoMode && !KPCoop::IsCoopWorld(World) && UGameplayStatics::SetGamePaused(this, true);

    // The shoot starts from the player's present view. The vehicle's root stands in when there is
    // no camera manager, and 60 degrees is then the field of view.
    FVector StartLocation(0.0, 0.0, 0.0);
    FRotator StartRotation(0.0, 0.0, 0.0);
    float StartFOV = 60.f;
    if (const USceneComponent* Root = Vehicle->GetRootComponent())
    {
        StartLocation = Root->GetComponentLocation();
        StartRotation = Root->GetComponentRotation();
    }
    if (const APlayerCameraManager* Camera = Controller->PlayerCameraManager)
    {
        StartLocation = Camera->GetCameraLocation();
        StartRotation = Camera->GetCameraRotation();
        StartFOV = Camera->GetFOVAngle();
    }

    FActorSpawnParameters Params;
    // The start position may touch level geometry; the camera has to spawn there all the same,
    // since PlaceCamera sorts out collisions later.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    PhotoCamera = World->SpawnActor<ACameraActor>(ACameraActor::StaticClass(), StartLocation, StartRotation, Params);
    if (PhotoCamera)
    {
        if (UCameraComponent* Camera = PhotoCamera->GetCameraComponent())
        {
            // Lets the picture fill the viewport, with no bars from a fixed aspect ratio.
            Camera->bConstrainAspectRatio = false;
            Camera->FieldOfView = StartFOV;
            Camera->PostProcessSettings.bOverride_MotionBlurAmount = true;
            Camera->PostProcessSettings.MotionBlurAmount = 0.f;
            Camera->PostProcessBlendWeight = 1.f;
        }
        Controller->SetViewTarget(PhotoCamera);
    }

    HideOtherWidgets();

    if (Overlay)
    {
        Overlay->OfferSecondsLeft = 0.f;
        // A quick highlight shows no free-mode controls and no mark yet; BeginCapture sets the
        // mark for it.
        Overlay->bFreeMode = bInteractive;
        Overlay->bShowHelp = bShowHelp;
        Overlay->SetBrandMark(bInteractive && bBrandMark, false);
    }
    // A negative time means no offer is pending, so one that was waiting is dropped instead of
    // appearing after the shoot.
    OfferDueTime = -1.0;

    if (bInteractive)
    {
        Controller->PushInputComponent(PhotoInput);
        CurrentView = FPhotoModeView();
        const FBox Local = Vehicle->ComputeLocalBounds();
        // The bounds are in the vehicle's local space, so their centre goes through the mesh's
        // transform, or the root's if there is no mesh. Invalid bounds fall back to the local
        // origin.
        const USceneComponent* Body = Vehicle->GetVanMesh() ? static_cast<const USceneComponent*>(Vehicle->GetVanMesh()) : Vehicle->GetRootComponent();
        const FVector LocalCentre = Local.IsValid ? Local.GetCenter() : FVector(0.0, 0.0, 0.0);
        CurrentView.Focus = Body ? Body->GetComponentTransform().TransformPosition(LocalCentre) : Vehicle->GetActorLocation();
        CurrentView.Yaw = float(StartRotation.Yaw);
        CurrentView.Pitch = FMath::Clamp(float(StartRotation.Pitch), -85.f, 60.f);
        // The free camera keeps the direction and, within the limits, the distance of the view it
        // replaces, but now looks at the vehicle's centre. If that view was 600 units from the
        // centre, the orbit starts at 600.
        CurrentView.Distance = FMath::Clamp(float(FVector::Dist(StartLocation, CurrentView.Focus)), S->MinDistance, S->MaxDistance);
        CurrentView.FieldOfView = FMath::Clamp(StartFOV, S->MinFOV, S->MaxFOV);
        CurrentView.Title = LOCTEXT("FreeCamera", "Free Camera");
        // Copied after the clamping, so a reset returns to a view within the limits.
        ResetView = CurrentView;
        ShotIndex = 0;
        ApplyView();
    }
    return true;
}

void UPhotoModeComponent::EndShoot()
{
    // Makes a second call harmless, which EndPlay relies on when no shoot is running.
    if (!bActive) return;
    APlayerController* Controller = GetController();
    // PhotoInput was pushed for interactive shoots alone, so the pop has the same condition.
    if (Controller && bInteractive) Controller->PopInputComponent(PhotoInput);
    // Each widget gets back the visibility it had, not just a visible state. Widgets destroyed
    // during the shoot are skipped through the weak pointer.
    for (const FPhotoModeHiddenWidget& Hidden : HiddenWidgets)
        if (UUserWidget* Widget = Hidden.Widget.Get()) Widget->SetVisibility(Hidden.Visibility);
    HiddenWidgets.Reset();
    if (Overlay)
    {
        Overlay->bCapturing = false;
        Overlay->bFreeMode = false;
        Overlay->SetBrandMark(false, false);
    }
    if (Controller)
    {
        // The earlier target may have been destroyed during the shoot; the controller's present
        // pawn then takes the view.
        AActor* Back = PreviousViewTarget && IsValid(PreviousViewTarget) ? PreviousViewTarget : Controller->GetPawn();
        Controller->SetViewTarget(Back);
        if (AKelpmoorPlayerController* Kelpmoor = Cast<AKelpmoorPlayerController>(Controller))
            Kelpmoor->bShouldPerformFullTickWhenPaused = bSavedFullTickWhenPaused;
        // The pause is lifted just when this shoot set it, so that one made by something else
        // stays.
        if (bPausedGame) UGameplayStatics::SetGamePaused(this, false);
        if (ASorvoVanPawn* Vehicle = ShootVehicle.Get()) Vehicle->EnableInput(Controller);
    }
    // Destroyed after the view target has moved back, so the controller isn't left looking through
    // a dying camera.
    if (PhotoCamera && IsValid(PhotoCamera)) PhotoCamera->Destroy();
    PhotoCamera = nullptr;
    PreviousViewTarget = nullptr;
    bInteractive = false;
    bPausedGame = false;
    bActive = false;
    // Drops a capture still under way; otherwise BeginCapture would refuse in the next shoot.
    CaptureState = 0;
}

void UPhotoModeComponent::HideOtherWidgets()
{
    const APlayerController* Controller = GetController();
    for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
    {
        // The overlay has to stay on screen, and widgets owned by another local player are none of
        // this shoot's business.
        if (!Widget || Widget == Overlay || Widget->GetOwningPlayer() != Controller) continue;
        const ESlateVisibility Visibility = Widget->GetVisibility();
        // Widgets that were hidden already are not recorded, so EndShoot doesn't bring them to
        // light.
        if (Visibility == ESlateVisibility::Collapsed || Visibility == ESlateVisibility::Hidden) continue;
        // A widget may show itself again during the shoot. It is collapsed once more, but the
        // visibility recorded first is kept and no second entry is added.
        const bool bKnown = HiddenWidgets.ContainsByPredicate([Widget](const FPhotoModeHiddenWidget& H) { return H.Widget.Get() == Widget; });
        if (!bKnown)
        {
            FPhotoModeHiddenWidget& Hidden = HiddenWidgets.AddDefaulted_GetRef();
            Hidden.Widget = Widget;
            Hidden.Visibility = Visibility;
        }
        Widget->SetVisibility(ESlateVisibility::Collapsed);
    }
}

FVector UPhotoModeComponent::PlaceCamera(const FPhotoModeView& Shot, float* AchievedDistance) const
{
    // The camera stands behind its focus along the view direction. With focus (0, 0, 100), pitch
    // 0, yaw 0 and distance 500 it wants to be at (-500, 0, 100).
    FVector Camera = Shot.Focus - DirectionOf(Shot.Pitch, Shot.Yaw) * double(Shot.Distance);
    if (const UWorld* World = GetWorld())
    {
        const FCollisionQueryParams Query = PhotoCameraQuery(GetShotVehicle(), PhotoCamera);
        FHitResult Hit;
        // Sweeps a sphere of radius 20 from the focus outwards, not a thin line, so the camera
        // stops a little short of a wall. Starting at the focus finds the obstacle nearest the
        // subject.
        if (World->SweepSingleByChannel(Hit, Shot.Focus, Camera, FQuat::Identity, ECC_Camera, FCollisionShape::MakeSphere(20.f), Query))
            Camera = Hit.Location;
        // Clear of the ground found just under the camera.
        const double Clearance = double(Settings()->MinHeightAboveGround);
        FHitResult Ground;
        // The trace starts 150 above the camera, so ground that lies somewhat higher than the
        // camera is found too. With a clearance of 50, a camera at Z 120 and ground at 100, the
        // trace runs from 270 to 70, hits at 100 and lifts the camera to 150.
        if (World->LineTraceSingleByChannel(Ground, Camera + FVector(0.0, 0.0, 150.0), Camera - FVector(0.0, 0.0, Clearance), ECC_Visibility,
                                            Query))
            Camera.Z = FMath::Max(Camera.Z, Ground.ImpactPoint.Z + Clearance);
    }
    // Measured after both corrections, so ChooseHighlightShot can tell how much of the planned
    // distance was left.
    if (AchievedDistance) *AchievedDistance = float(FVector::Dist(Shot.Focus, Camera));
    return Camera;
}

void UPhotoModeComponent::ApplyView()
{
    if (!PhotoCamera) return;
    // The corrected position goes to the actor alone; CurrentView keeps the distance asked for. So
    // the camera moves back out by itself once a later view is no longer obstructed.
    PhotoCamera->SetActorLocationAndRotation(PlaceCamera(CurrentView), FRotator(CurrentView.Pitch, CurrentView.Yaw, CurrentView.Roll));
    if (UCameraComponent* Camera = PhotoCamera->GetCameraComponent()) Camera->FieldOfView = CurrentView.FieldOfView;
    if (Overlay && Overlay->ShotText) Overlay->ShotText->SetText(CurrentView.Title);
}

void UPhotoModeComponent::UpdateFreeCamera(float Dt)
{
    const APlayerController* Controller = GetController();
    const ASorvoVanPawn* Vehicle = ShootVehicle.Get();
    if (!bActive || !bInteractive || CaptureState != 0 || !Controller || !Controller->IsLocalController()) return;
    const UPhotoModeSettings* S = Settings();
    auto Axis = [Controller](const FKey& Plus, const FKey& Minus) {
        return (Controller->IsInputKeyDown(Plus) ? 1.f : 0.f) - (Controller->IsInputKeyDown(Minus) ? 1.f : 0.f);
    };
    const float MouseX = Controller->GetInputAnalogKeyState(EKeys::MouseX);
    const float MouseY = Controller->GetInputAnalogKeyState(EKeys::MouseY);
    const float Forward = Axis(EKeys::W, EKeys::S), Right = Axis(EKeys::D, EKeys::A), Up = Axis(EKeys::E, EKeys::Q);
    const float Zoom = Axis(EKeys::C, EKeys::Z), Tilt = Axis(EKeys::RightBracket, EKeys::LeftBracket);
    // With no input the view stays as it is, which saves the sweep and the trace in PlaceCamera.
    if (FMath::Abs(MouseX) <= 1e-8f && FMath::Abs(MouseY) <= 1e-8f && Forward == 0.f && Right == 0.f && Up == 0.f && Zoom == 0.f && Tilt == 0.f)
        return;
    FPhotoModeView& Shot = CurrentView;
    Shot.Yaw += MouseX * S->OrbitSensitivity;
    // The same limits as in BeginShoot. They keep the camera away from straight up and down, where
    // the yaw would lose its meaning.
    Shot.Pitch = FMath::Clamp(Shot.Pitch + MouseY * S->OrbitSensitivity, -85.f, 60.f);
    const bool bFast = Controller->IsInputKeyDown(EKeys::LeftShift) || Controller->IsInputKeyDown(EKeys::RightShift);
    // With a speed of 400, a Dt of 0.1 and Shift held, the step is 120 units.
    const double Step = double(S->MoveSpeed * Dt * (bFast ? 3.f : 1.f));
    // The directions use the yaw alone, so moving forward stays level even when the camera looks
    // down. Two keys at once add up: forward and right together cover about 1.41 steps.
    Shot.Focus += (DirectionOf(0.f, Shot.Yaw) * double(Forward) + DirectionOf(0.f, Shot.Yaw + 90.f) * double(Right) +
                   FVector(0.0, 0.0, double(Up))) *
                  Step;
    if (Vehicle)
    {
        const FVector Home = Vehicle->GetActorLocation();
        const FVector Offset = Shot.Focus - Home;
        // Keeps the focus inside a sphere around the vehicle. With a range of 1000, an offset of
        // 1500 is cut to 1000 in the same direction, so the focus slides along the edge.
        if (Offset.Size() > S->MaxFocusRangeFromVehicle) Shot.Focus = Home + Offset.GetSafeNormal() * double(S->MaxFocusRangeFromVehicle);
    }
    // Changes by 30 degrees a second, so a tick of 0.1 seconds gives 3 degrees. The tilt below
    // goes at 20 degrees a second.
    Shot.FieldOfView = FMath::Clamp(Shot.FieldOfView + Zoom * 30.f * Dt, S->MinFOV, S->MaxFOV);
    Shot.Roll = FMath::Clamp(Shot.Roll + Tilt * 20.f * Dt, -S->MaxRollDegrees, S->MaxRollDegrees);
    ApplyView();
}

void UPhotoModeComponent::BeginCapture(bool bHighlight)
{
    // CaptureState is 0 when idle, 1 while the overlay settles and 2 after the screenshot is
    // requested. A second press during a capture is ignored.
    if (!bActive || CaptureState != 0) return;
    // Only a back end that draws real frames has a picture to save.
    if (FScreenshotRequest::IsBackendWritingFrames())
    {
        bCaptureIsHighlight = bHighlight;
        CaptureState = 1;
        // The frames give the overlay time to be drawn in its capture look before the picture is
        // taken. At least one is needed, so the request falls on a later call of AdvanceCapture.
        CaptureFramesLeft = FMath::Max(Settings()->CaptureSettleFrames, 1);
        if (Overlay)
        {
            Overlay->bCapturing = true;
            Overlay->SetBrandMark(bBrandMark, bHighlight);
        }
        return;
    }
    ShowToast(LOCTEXT("Unsupported", "Screenshots aren't available here."));
    // A quick highlight has no keys to leave it by, so it must be closed here or the player would
    // be stuck in it.
    if (!bInteractive) EndShoot();
}

void UPhotoModeComponent::AdvanceCapture()
{
    if (CaptureState == 1)
    {
        // With 3 settle frames the first two calls return here and the third makes the request.
        if (--CaptureFramesLeft > 0) return;
        CapturePath = MakePhotoFileName(bCaptureIsHighlight);
        // The user interface only for the brand mark: the rest of the overlay is hidden while capturing.
        FScreenshotRequest::RequestScreenshot(CapturePath, bBrandMark, false);
        CaptureState = 2;
        // The overlay keeps its capture look until the third tick after the request, so the flash,
        // the toast and the controls don't get into the picture.
        CaptureFramesLeft = 3;
        return;
    }
    if (CaptureState != 2 || --CaptureFramesLeft > 0) return;
    CaptureState = 0;
    if (Overlay)
    {
        Overlay->bCapturing = false;
        Overlay->SetBrandMark(bInteractive && bBrandMark, false);
        Overlay->ShowFlash(UPhotoModeHUDWidget::FlashSeconds);
    }
    if (ShutterSound) UGameplayStatics::PlaySound2D(this, ShutterSound, 1.f, 1.f);
    const FText Kind = bCaptureIsHighlight ? LOCTEXT("HighlightWord", "Shift Highlight") : LOCTEXT("PhotoWord", "Photo");
    ShowToast(FText::Format(LOCTEXT("Saved", "{0} saved: {1}"), Kind, FText::FromString(FPaths::GetCleanFilename(CapturePath))));
    // A copy, because the next capture overwrites CapturePath, perhaps before the check is due.
    SaveCheckPath = CapturePath;
    // The toast above comes before the file is known to exist. TickComponent looks for it two
    // seconds later and reports a failure if it isn't there.
    SaveCheckTime = FPlatformTime::Seconds() + 2.0;
    if (!bInteractive) EndShoot();
}

// ---------------------------------------------------------------------------------------------------------------
// Highlights

ASorvoVanPawn* UPhotoModeComponent::GetShotVehicle() const { return ShootVehicle.IsValid() ? ShootVehicle.Get() : GetVehicle(); }

// The order of the tests is the order of priority: unloading or being near a drop-off beats night,
// and night beats a nearly full load. A van with a load of 0.95 at 22 hours therefore gets Low,
// not High.
EShiftHighlightShot UPhotoModeComponent::ChooseQuickHighlightKind() const
{
    const ASorvoVanPawn* Vehicle = GetVehicle();
    if (!Vehicle) return EShiftHighlightShot::Hero;
    if (const UWasteDisposalComponent* Disposal = Vehicle->GetDisposalComponent())
        if (Disposal->IsUnloadSequenceRunning() || Disposal->IsInRangeOfDropOff()) return EShiftHighlightShot::Rear;
    if (IsNightTime()) return EShiftHighlightShot::Low;
    if (const UVehicleBodyMotionComponent* Body = Vehicle->GetBodyMotionComponent())
        if (Body->GetLoadFraction() >= 0.9f) return EShiftHighlightShot::High;
    return EShiftHighlightShot::Hero;
}

void UPhotoModeComponent::CaptureShiftHighlight()
{
    if (bActive) return;
    if (Overlay)
    {
        // Taking the highlight uses up the offer, even if BeginShoot then refuses.
        Overlay->OfferSecondsLeft = 0.f;
        Overlay->UpdateLayout();
    }
    const EShiftHighlightShot Kind = ChooseQuickHighlightKind();
    if (!BeginShoot(false)) return;
    CurrentView = ChooseHighlightShot(Kind);
    ApplyView();
    // Comes after ApplyView, so the settle frames are already drawn from the chosen camera
    // position.
    BeginCapture(true);
}

// Side is 1 or -1 and mirrors the shot to the other flank. Without a vehicle or its mesh the
// result is a default view.
FPhotoModeView UPhotoModeComponent::ComputeHighlightShotView(EShiftHighlightShot Kind, float Side) const
{
    FPhotoModeView Shot;
    const ASorvoVanPawn* Vehicle = GetShotVehicle();
    const USceneComponent* Body = Vehicle ? Vehicle->GetVanMesh() : nullptr;
    if (!Body) return Shot;
    const FBox Local = Vehicle->ComputeLocalBounds();
    const FTransform& World = Body->GetComponentTransform();
    // A mirrored mesh has a negative scale; the absolute value keeps the sizes positive.
    const FVector Scale = World.GetScale3D().GetAbs();
    const FVector Centre = World.TransformPosition(Local.GetCenter());
    const FVector HalfSize = Local.GetExtent() * Scale;
    // Half sizes of (300, 100, 120) give a height of 240 and a half diagonal of about 338. The
    // focus then lies 108 above the bottom, or 84 for Low.
    const double Height = 2.0 * HalfSize.Z;
    const double Bottom = Centre.Z - 0.5 * Height;
    double Radius = HalfSize.Size();
    const FHighlightFraming Framing = HighlightFramingOf(Kind);

    Shot.Focus = FVector(Centre.X, Centre.Y, Bottom + (Kind == EShiftHighlightShot::Low ? 0.35 : 0.45) * Height);
    if (Kind == EShiftHighlightShot::Rear)
        if (const UWasteDisposalComponent* Disposal = Vehicle->GetDisposalComponent())
        {
            // Moves the focus four fifths of the way to the unload point, and the smaller radius
            // brings the camera closer to it.
            Shot.Focus += (Disposal->GetRearUnloadPoint() - Shot.Focus) * 0.8;
            Radius *= 0.8;
        }
    Shot.Pitch = Framing.Pitch;
    Shot.FieldOfView = Framing.FOV;
    // For a vehicle at yaw 30, Hero on side 1 gives 30 + 180 + 35 = 245, which normalises to -115.
    Shot.Yaw = FRotator::NormalizeAxis(float(Body->GetComponentRotation().Yaw) + Framing.YawOffset + Framing.YawPerSide * Side);
    Shot.Distance = HighlightDistance(Radius, Framing.FOV, Framing.DistanceFactor);
    Shot.Title = FText::Format(LOCTEXT("ShotName", "Shift Highlight: {0}"), HighlightShotName(Kind));
    return Shot;
}

float UPhotoModeComponent::HighlightDistance(double HalfDiagonal, float FieldOfView, float DistanceFactor)
{
    const UPhotoModeSettings* S = Settings();
    // The distance at which a sphere of this radius just fits the angle of view. A half diagonal
    // of 300 at 60 degrees gives 300 / 0.5 = 600, and a factor of 1.7 makes that 1020.
    const double Fit = HalfDiagonal / FMath::Sin(FMath::DegreesToRadians(double(FieldOfView) * 0.5)) * double(DistanceFactor);
    // The minimum is applied last, so it wins if the settings have it above the maximum.
    return float(FMath::Max(FMath::Min(Fit, double(S->MaxDistance)), double(S->MinDistance)));
}

float UPhotoModeComponent::ScoreHighlightSide(float PlannedDistance, float AchievedDistance, float SunAlignment, bool bNight)
{
    // A planned distance of about zero counts as fully reached, which avoids dividing by it.
    const float Ratio = PlannedDistance > 1e-4f ? AchievedDistance / PlannedDistance : 1.f;
    // The penalty outweighs the sun, whose share runs from -1 to 1. A side with half the distance
    // and perfect light scores 0.5 + 1 - 3 = -1.5, while a clear side against the light scores 1 -
    // 1 = 0 and wins.
    return Ratio + (bNight ? 0.f : SunAlignment) - (Ratio < 0.6f ? 3.f : 0.f);
}

FPhotoModeView UPhotoModeComponent::ChooseHighlightShot(EShiftHighlightShot Kind) const
{
    const bool bNight = IsNightTime();
    auto Score = [this, bNight](const FPhotoModeView& Shot) {
        // PlaceCamera is const and moves nothing, so both sides can be tried before one is chosen.
        float Achieved = 0.f;
        PlaceCamera(Shot, &Achieved);
        return ScoreHighlightSide(Shot.Distance, Achieved, bNight ? 0.f : GetSunAlignment(Shot), bNight);
    };
    const FPhotoModeView Plus = ComputeHighlightShotView(Kind, 1.f);
    const FPhotoModeView Minus = ComputeHighlightShotView(Kind, -1.f);
    // On a tie the positive side is taken, so an equal score gives the same side each time.
    return Score(Plus) < Score(Minus) ? Minus : Plus;
}

bool UPhotoModeComponent::IsNightTime() const
{
    const UWorld* World = GetWorld();
    if (!World) return false;
    for (TActorIterator<ADayNightCycleManager> It(World); It; ++It)
    {
        const float Hour = It->GetTimeOfDay();
        // The span runs over midnight, hence the "or": 19 and 3 are night, 7 is day. The first
        // manager found decides, and a world without one counts as day.
        return Hour >= 19.f || Hour < 7.f;
    }
    return false;
}

float UPhotoModeComponent::GetSunAlignment(const FPhotoModeView& Shot) const
{
    const UWorld* World = GetWorld();
    if (!World) return 0.f;
    const UDirectionalLightComponent* Best = nullptr;
    for (TActorIterator<ADirectionalLight> It(World); It; ++It)
    {
        for (UActorComponent* Component : It->GetComponents())
        {
            const UDirectionalLightComponent* Light = Cast<UDirectionalLightComponent>(Component);
            // The brightest visible directional light is taken as the sun, so a weaker fill light
            // doesn't decide the side. On equal intensity the first one found stays.
            if (Light && Light->IsVisible() && (!Best || Light->Intensity > Best->Intensity)) Best = Light;
        }
    }
    if (!Best) return 0.f;
    FVector Forward = Best->GetForwardVector();
    Forward.Z = 0.0;
    const double Length = Forward.Size();
    // A light pointing straight down has no level direction left; zero then makes it neutral
    // instead of dividing by almost nothing.
    Forward = Length < 1e-4 ? FVector(0.0, 0.0, 0.0) : Forward / Length;
    // Near 1 when the light travels the way the camera looks, so the sun is behind the camera and
    // the visible side is lit; near -1 when the camera faces the sun.
    return float(FVector::DotProduct(Forward, DirectionOf(0.f, Shot.Yaw)));
}

// ---------------------------------------------------------------------------------------------------------------
// Offers and toasts

void UPhotoModeComponent::HandleMilestonePresented(const FMilestonePresentation& Presentation)
{
    // Goes straight to ScheduleOffer, so a milestone neither waits for the cooldown nor starts it,
    // unlike the offers for unloading and a full load.
    if (Settings()->bOfferOnMilestones && Presentation.bOfferShiftHighlight) ScheduleOffer(Settings()->MilestoneOfferDelaySeconds);
}

void UPhotoModeComponent::HandleDisposalAttempt(bool bSuccess, const FString& Message, AWasteDropOffPointBase* DropOff)
{
    if (bSuccess && Settings()->bOfferOnUnload) TryOfferNow();
}

void UPhotoModeComponent::ScheduleOffer(double DelaySeconds)
{
    // There is one slot: a new offer replaces the time of one still waiting. A negative delay
    // counts as none.
    if (Settings()->bEnablePhotoMode) OfferDueTime = FPlatformTime::Seconds() + FMath::Max(DelaySeconds, 0.0);
}

bool UPhotoModeComponent::TryOfferNow()
{
    const double Now = FPlatformTime::Seconds();
    // With a cooldown of 120 and the last offer at 1000, requests are refused until 1120. Real
    // time is used, so a paused or slowed game doesn't stretch it.
    if (Now - LastOfferTime < double(Settings()->OfferCooldownSeconds)) return false;
    LastOfferTime = Now;
    ScheduleOffer(0.0);
    return true;
}

void UPhotoModeComponent::UpdateOffers()
{
    if (const ASorvoVanPawn* Vehicle = TrackedVehicle.Get())
    {
        const UVehicleBodyMotionComponent* Body = Vehicle->GetBodyMotionComponent();
        const float Load = Body ? Body->GetLoadFraction() : 0.f;
        // Two thresholds keep a load that wavers from raising offer after offer. Reaching 0.97
        // raises one; falling to 0.95 and climbing again does nothing; the load must drop below
        // 0.9 before it can count as full anew.
        if (bVehicleWasFull && Load < 0.9f)
            bVehicleWasFull = false;
        else if (!bVehicleWasFull && Load >= 0.97f)
        {
            bVehicleWasFull = true;
            if (Settings()->bOfferOnFullLoad) TryOfferNow();
        }
    }
    // An offer that comes due during a shoot or without an overlay is held back, not lost, as its
    // time is cleared just below.
    if (OfferDueTime < 0.0 || FPlatformTime::Seconds() < OfferDueTime || bActive || !Overlay) return;
    OfferDueTime = -1.0;
    const UPhotoModeSettings* S = Settings();
    Overlay->ShowOffer(FText::Format(LOCTEXT("Offer", "SHIFT HIGHLIGHT \u2014 PRESS {0} TO CAPTURE MOMENT"), S->QuickHighlightKey.GetDisplayName(true)),
                       FMath::Max(S->OfferSeconds, 0.5f));
}

void UPhotoModeComponent::BindDisposalEvents()
{
    ASorvoVanPawn* Vehicle = GetVehicle();
    // Called on each tick outside a shoot, so this test makes the usual case cheap. It is also how
    // a change of vehicle is noticed.
    if (Vehicle == TrackedVehicle.Get()) return;
    // Unbinds the vehicle left behind, or its disposals would go on raising offers for this
    // player.
    if (ASorvoVanPawn* Old = TrackedVehicle.Get())
        if (UWasteDisposalComponent* Disposal = Old->GetDisposalComponent())
            Disposal->OnWasteDisposalAttempt.RemoveDynamic(this, &UPhotoModeComponent::HandleDisposalAttempt);
    TrackedVehicle = Vehicle;
    if (!Vehicle) return;
    if (UWasteDisposalComponent* Disposal = Vehicle->GetDisposalComponent())
        Disposal->OnWasteDisposalAttempt.AddUniqueDynamic(this, &UPhotoModeComponent::HandleDisposalAttempt);
    // A vehicle that is already full when it is taken over raises no offer.
    const UVehicleBodyMotionComponent* Body = Vehicle->GetBodyMotionComponent();
    // Must use the same threshold as UpdateOffers, or a vehicle between the two values would raise
    // an offer straight away.
    bVehicleWasFull = Body && Body->GetLoadFraction() >= 0.97f;
}

void UPhotoModeComponent::ShowToast(const FText& Text)
{
    if (Overlay) Overlay->ShowToast(Text, 3.f);
}

FString UPhotoModeComponent::SanitiseFilenamePrefix(const FString& Prefix)
{
    FString Clean;
    for (int32 Index = 0; Index < Prefix.Len(); ++Index)
    {
        // Works on single bytes. The bytes of a multi-byte UTF-8 character are all 128 or more, so
        // none matches the unsafe set and such characters pass through whole.
        const char Char = Prefix[Index];
        const bool bUnsafe = Char == '/' || Char == '\\' || Char == ':' || Char == '*' || Char == '?' || Char == '"' || Char == '<' ||
                             Char == '>' || Char == '|' || uint8(Char) < 32 || uint8(Char) == 127;
        if (!bUnsafe) Clean.AppendChar(Char);
    }
    while (Clean.Contains(TEXT(".."))) Clean = Clean.Replace(TEXT(".."), TEXT(""));
    // A name is at most 255 bytes: the prefix keeps to 64 of them, cut between two whole characters.
    constexpr int32 MaxPrefixBytes = 64;
    if (Clean.Len() > MaxPrefixBytes)
    {
        // A byte of the form 10xxxxxx continues a character, so the cut moves back to where one
        // begins. If a three-byte character fills bytes 62 to 64, the cut goes from 64 to 62 and
        // drops it whole.
        int32 Cut = MaxPrefixBytes;
        while (Cut > 0 && (uint8(Clean[Cut]) & 0xC0) == 0x80) --Cut;
        Clean = Clean.Left(Cut);
    }
    // Done after the cut, which may itself leave a space at the end.
    Clean.TrimStartAndEndInline();
    // A name of dots alone (".") would still name a folder.
    bool bOnlyDots = true;
    for (int32 Index = 0; Index < Clean.Len(); ++Index) bOnlyDots = bOnlyDots && Clean[Index] == '.';
    // The file name needs some prefix, so one with nothing usable left is replaced by a fixed
    // word.
    return Clean.IsEmpty() || bOnlyDots ? FString(TEXT("Kelpmoor")) : Clean;
}

FString UPhotoModeComponent::MakePhotoFileName(bool bHighlight) const
{
    const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), FString(TEXT("Screenshots")), FString(FPlatformMisc::GetPlatformName()));
    // Creates missing parent folders too, so the first photo works on a fresh install.
    IFileManager::Get().MakeDirectory(*Folder, true);
    const FString Base = FString::Printf(TEXT("%s_%s_%s"), *SanitiseFilenamePrefix(Settings()->FilenamePrefix),
                                         bHighlight ? TEXT("ShiftHighlight") : TEXT("Photo"), *FDateTime::Now().ToString(TEXT("%Y-%m-%d_%H-%M-%S")));
    FString Path = FPaths::Combine(Folder, Base + TEXT(".png"));
    // The time in the name goes down to seconds, so two photos within one second would clash. The
    // second gets "_2", the next "_3", and no existing picture is overwritten.
    for (int32 N = 2; FPaths::FileExists(Path); ++N) Path = FPaths::Combine(Folder, FString::Printf(TEXT("%s_%d.png"), *Base, N));
    return Path;
}

// ---------------------------------------------------------------------------------------------------------------
// Tick

void UPhotoModeComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // The frame's real time: the game may be paused or slowed.
    const UWorld* World = GetWorld();
    const double RealNow = World ? World->GetRealTimeSeconds() : 0.0;
    // LastTickRealTime is negative until the first tick, which has no earlier time to measure from
    // and so uses DeltaTime.
    const float Dt = LastTickRealTime < 0.0 ? DeltaTime : float(RealNow - LastTickRealTime);
    LastTickRealTime = RealNow;
    // Offers and vehicle tracking rest during a shoot; the tracked vehicle is compared again on
    // the first tick after it.
    if (!bActive)
    {
        BindDisposalEvents();
        UpdateOffers();
    }
    else if (ShootVehicle.IsValid())
    {
        // Repeated each tick because widgets may be added or shown again while the shoot runs.
        HideOtherWidgets();
        // Capped so that a long hitch doesn't throw the camera far in one step: after a stall of 2
        // seconds it moves as if 0.1 had passed.
        UpdateFreeCamera(FMath::Min(Dt, 0.1f));
        AdvanceCapture();
    }
    else
    {
        // The vehicle was destroyed during the shoot, so there is nothing left to frame and the
        // player gets the normal view back.
        EndShoot();
    }
    // Sits outside the branches above because a quick highlight has already ended its shoot by the
    // time the check is due. A time of 0 means no check is waiting.
    if (SaveCheckTime > 0.0 && FPlatformTime::Seconds() >= SaveCheckTime)
    {
        SaveCheckTime = 0.0;
        if (!FPaths::FileExists(SaveCheckPath)) ShowToast(LOCTEXT("SaveFailed", "Couldn't save the screenshot."));
    }
}

#undef LOCTEXT_NAMESPACE
