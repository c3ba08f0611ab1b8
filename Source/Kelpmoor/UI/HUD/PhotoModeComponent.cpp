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

FVector DirectionOf(float Pitch, float Yaw) { return FRotator(Pitch, Yaw, 0.f).Vector(); }

FText ShotTitle(EShiftHighlightShot Shot)
{
    switch (Shot)
    {
    case EShiftHighlightShot::Side: return LOCTEXT("ShotSide", "Side");
    case EShiftHighlightShot::Low: return LOCTEXT("ShotLow", "Low Angle");
    case EShiftHighlightShot::High: return LOCTEXT("ShotHigh", "High");
    case EShiftHighlightShot::Rear: return LOCTEXT("ShotRear", "Rear");
    default: return LOCTEXT("ShotHero", "Hero");
    }
}
} // namespace

UPhotoModeComponent::UPhotoModeComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.bTickEvenWhenPaused = true;
}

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
    if (!Controller || !Controller->IsLocalController())
    {
        SetComponentTickEnabled(false);
        return;
    }
    const UPhotoModeSettings* S = Settings();
    bBrandMark = S->bBrandMarkByDefault;
    ShutterSound = S->ShutterSound.IsNull() ? nullptr : S->ShutterSound.LoadSynchronous();
    Overlay = Cast<UPhotoModeHUDWidget>(CreateWidget<UUserWidget>(Controller, UPhotoModeHUDWidget::StaticClass()));
    if (Overlay)
    {
        Overlay->AddToViewport(60);
        auto Long = [](const FKey& Key) { return Key.GetDisplayName(true); };
        FFormatOrderedArguments Keys;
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
    EndShoot();
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
        Milestones->OnMilestonePresented.RemoveDynamic(this, &UPhotoModeComponent::HandleMilestonePresented);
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
    PhotoInput->bBlockInput = true;
    auto Bind = [this](UInputComponent* Input, const FKey& Key, void (UPhotoModeComponent::*Handler)()) {
        if (!Key.IsValid()) return;
        FInputKeyBinding& Binding = Input->BindKey(Key, IE_Pressed, this, Handler);
        Binding.bConsumeInput = true;
        Binding.bExecuteWhenPaused = true;
    };
    // In a crew's session the crew's own keys come first: a quick-highlight key they use (G places a crew
    // ping) is left to them.
    const bool bCrewKey = KPCoop::IsCoopWorld(GetWorld()) && S->QuickHighlightKey == EKeys::G;
    for (UInputComponent* Input : {DrivingInput, PhotoInput})
    {
        Bind(Input, S->PhotoModeKey, &UPhotoModeComponent::HandlePhotoModeKey);
        if (!bCrewKey) Bind(Input, S->QuickHighlightKey, &UPhotoModeComponent::HandleQuickHighlightKey);
    }
    Bind(PhotoInput, S->CaptureKey, &UPhotoModeComponent::HandleCaptureKey);
    Bind(PhotoInput, S->ResetCameraKey, &UPhotoModeComponent::HandleResetCameraKey);
    Bind(PhotoInput, S->NextShotKey, &UPhotoModeComponent::HandleNextShotKey);
    Bind(PhotoInput, S->ToggleHelpKey, &UPhotoModeComponent::HandleToggleHelpKey);
    Bind(PhotoInput, S->ToggleBrandKey, &UPhotoModeComponent::HandleToggleBrandKey);
    Bind(PhotoInput, S->ExitKey, &UPhotoModeComponent::HandleExitKey);
    Bind(PhotoInput, EKeys::MouseScrollUp, &UPhotoModeComponent::HandleZoomIn);
    Bind(PhotoInput, EKeys::MouseScrollDown, &UPhotoModeComponent::HandleZoomOut);
    Controller->PushInputComponent(DrivingInput);
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

void UPhotoModeComponent::HandlePhotoModeKey()
{
    if (!bActive)
        BeginShoot(true);
    else if (bInteractive)
        EndShoot();
}

void UPhotoModeComponent::HandleQuickHighlightKey()
{
    if (!bActive)
        CaptureShiftHighlight();
    else if (bInteractive)
        BeginCapture(true);
}

void UPhotoModeComponent::HandleCaptureKey()
{
    if (bActive && bInteractive) BeginCapture(ShotIndex > 0);
}

void UPhotoModeComponent::HandleResetCameraKey()
{
    if (!bActive || !bInteractive || CaptureState != 0) return;
    CurrentView = ResetView;
    ShotIndex = 0;
    ApplyView();
}

void UPhotoModeComponent::HandleNextShotKey()
{
    if (!bActive || !bInteractive || CaptureState != 0) return;
    const int32 K = ShotIndex % 5;
    ShotIndex = K + 1;
    CurrentView = GetShiftHighlightView(EShiftHighlightShot(K));
    ApplyView();
}

void UPhotoModeComponent::HandleToggleHelpKey()
{
    if (!bActive || !bInteractive) return;
    bShowHelp = !bShowHelp;
    if (Overlay)
    {
        Overlay->bShowHelp = bShowHelp;
        Overlay->Refresh();
    }
}

void UPhotoModeComponent::HandleToggleBrandKey()
{
    if (!bActive || !bInteractive || !Overlay || CaptureState != 0) return;
    bBrandMark = !bBrandMark;
    Overlay->bShowBrand = bBrandMark;
    if (Overlay->BrandSubText) Overlay->BrandSubText->SetVisibility(ESlateVisibility::Collapsed);
    Overlay->Refresh();
    ShowToast(bBrandMark ? LOCTEXT("BrandOn", "Brand mark on") : LOCTEXT("BrandOff", "Brand mark off"));
}

void UPhotoModeComponent::HandleExitKey()
{
    if (bActive && bInteractive && CaptureState == 0) EndShoot();
}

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

void UPhotoModeComponent::EnterPhotoMode() { BeginShoot(true); }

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
    if (!S->bEnablePhotoMode || bActive || !Controller || !World || !Vehicle || World->IsPaused()) return false;
    const USorvoUISubsystem* UI = UGameInstance::GetSubsystem<USorvoUISubsystem>(World->GetGameInstance());
    if (UI && UI->IsMenuScreenActive()) return false;
    if (const UDialogueComponent* Dialogue = Controller->FindComponentByClass<UDialogueComponent>(); Dialogue && Dialogue->ActiveDialogue)
        return false;

    bActive = true;
    bInteractive = bInInteractive;
    ShootVehicle = Vehicle;

    PreviousViewTarget = Controller->GetViewTarget();
    Vehicle->DisableInput(Controller);
    if (USorvoVanMovementComponent* Movement = Vehicle->GetVanMovementComponent())
    {
        Movement->SetThrottleInput(0.f);
        Movement->SetSteeringInput(0.f);
    }
    if (UWasteDisposalComponent* Disposal = Vehicle->GetDisposalComponent()) Disposal->SetInteractHeld(false);
    if (UCollectionComponent* Collection = Vehicle->GetCollectionComponent()) Collection->SetInteractHeld(false);

    AKelpmoorPlayerController* Kelpmoor = Cast<AKelpmoorPlayerController>(Controller);
    bSavedFullTickWhenPaused = Kelpmoor && Kelpmoor->bShouldPerformFullTickWhenPaused;
    if (Kelpmoor) Kelpmoor->bShouldPerformFullTickWhenPaused = true;

    // A crew's shared world runs on for the others: only a game of one's own pauses.
    bPausedGame = S->bPauseInPhotoMode && !KPCoop::IsCoopWorld(World) && UGameplayStatics::SetGamePaused(this, true);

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
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    PhotoCamera = World->SpawnActor<ACameraActor>(ACameraActor::StaticClass(), StartLocation, StartRotation, Params);
    if (PhotoCamera)
    {
        if (UCameraComponent* Camera = PhotoCamera->GetCameraComponent())
        {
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
        Overlay->bInteractive = bInteractive;
        Overlay->bShowHelp = bShowHelp;
        Overlay->bShowBrand = bInteractive && bBrandMark;
        if (Overlay->BrandSubText) Overlay->BrandSubText->SetVisibility(ESlateVisibility::Collapsed);
        Overlay->Refresh();
    }
    OfferDueTime = -1.0;

    if (bInteractive)
    {
        Controller->PushInputComponent(PhotoInput);
        CurrentView = FPhotoModeView();
        const FBox Local = Vehicle->ComputeLocalBounds();
        const USceneComponent* Body = Vehicle->GetVanMesh() ? static_cast<const USceneComponent*>(Vehicle->GetVanMesh()) : Vehicle->GetRootComponent();
        const FVector LocalCentre = Local.IsValid ? Local.GetCenter() : FVector(0.0, 0.0, 0.0);
        CurrentView.Focus = Body ? Body->GetComponentTransform().TransformPosition(LocalCentre) : Vehicle->GetActorLocation();
        CurrentView.Yaw = float(StartRotation.Yaw);
        CurrentView.Pitch = FMath::Clamp(float(StartRotation.Pitch), -85.f, 60.f);
        CurrentView.Distance = FMath::Clamp(float(FVector::Dist(StartLocation, CurrentView.Focus)), S->MinDistance, S->MaxDistance);
        CurrentView.FieldOfView = FMath::Clamp(StartFOV, S->MinFOV, S->MaxFOV);
        CurrentView.Title = LOCTEXT("FreeCamera", "Free Camera");
        ResetView = CurrentView;
        ShotIndex = 0;
        ApplyView();
    }
    return true;
}

void UPhotoModeComponent::EndShoot()
{
    if (!bActive) return;
    APlayerController* Controller = GetController();
    if (Controller && bInteractive) Controller->PopInputComponent(PhotoInput);
    for (const FPhotoModeHiddenWidget& Hidden : HiddenWidgets)
        if (UUserWidget* Widget = Hidden.Widget.Get()) Widget->SetVisibility(Hidden.Visibility);
    HiddenWidgets.Reset();
    if (Overlay)
    {
        Overlay->bCapturing = false;
        Overlay->Refresh();
        Overlay->bInteractive = false;
        Overlay->Refresh();
        Overlay->bShowBrand = false;
        if (Overlay->BrandSubText) Overlay->BrandSubText->SetVisibility(ESlateVisibility::Collapsed);
        Overlay->Refresh();
    }
    if (Controller)
    {
        AActor* Back = PreviousViewTarget && IsValid(PreviousViewTarget) ? PreviousViewTarget : Controller->GetPawn();
        Controller->SetViewTarget(Back);
        if (AKelpmoorPlayerController* Kelpmoor = Cast<AKelpmoorPlayerController>(Controller))
            Kelpmoor->bShouldPerformFullTickWhenPaused = bSavedFullTickWhenPaused;
        if (bPausedGame) UGameplayStatics::SetGamePaused(this, false);
        if (ASorvoVanPawn* Vehicle = ShootVehicle.Get()) Vehicle->EnableInput(Controller);
    }
    if (PhotoCamera && IsValid(PhotoCamera)) PhotoCamera->Destroy();
    PhotoCamera = nullptr;
    PreviousViewTarget = nullptr;
    bInteractive = false;
    bPausedGame = false;
    bActive = false;
    CaptureState = 0;
}

void UPhotoModeComponent::HideOtherWidgets()
{
    const APlayerController* Controller = GetController();
    for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
    {
        if (!Widget || Widget == Overlay || Widget->GetOwningPlayer() != Controller) continue;
        const ESlateVisibility Visibility = Widget->GetVisibility();
        if (Visibility == ESlateVisibility::Collapsed || Visibility == ESlateVisibility::Hidden) continue;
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

FVector UPhotoModeComponent::ComputeCameraLocation(const FPhotoModeView& View) const
{
    FVector Location = View.Focus - DirectionOf(View.Pitch, View.Yaw) * double(View.Distance);
    const UWorld* World = GetWorld();
    if (!World) return Location;
    FCollisionQueryParams Query(FName(TEXT("PhotoModeCamera")), false);
    if (const ASorvoVanPawn* Vehicle = ShootVehicle.Get()) Query.AddIgnoredActor(Vehicle);
    if (PhotoCamera) Query.AddIgnoredActor(PhotoCamera);
    FHitResult Hit;
    if (World->SweepSingleByChannel(Hit, View.Focus, Location, FQuat::Identity, ECC_Camera, FCollisionShape::MakeSphere(20.f), Query))
        Location = Hit.Location;
    FHitResult Ground;
    const FVector Above = Location + FVector(0.0, 0.0, 150.0);
    if (World->LineTraceSingleByChannel(Ground, Above, Location - FVector(0.0, 0.0, 100000.0), ECC_Visibility, Query))
        Location.Z = FMath::Max(Location.Z, Ground.Location.Z + double(Settings()->MinHeightAboveGround));
    return Location;
}

void UPhotoModeComponent::ApplyView()
{
    if (!PhotoCamera) return;
    PhotoCamera->SetActorLocationAndRotation(ComputeCameraLocation(CurrentView), FRotator(CurrentView.Pitch, CurrentView.Yaw, CurrentView.Roll));
    if (UCameraComponent* Camera = PhotoCamera->GetCameraComponent()) Camera->FieldOfView = CurrentView.FieldOfView;
    if (Overlay && Overlay->ShotText) Overlay->ShotText->SetText(CurrentView.Title);
}

void UPhotoModeComponent::BeginCapture(bool bHighlight)
{
    if (!bActive || CaptureState != 0) return;
    if (FScreenshotRequest::IsBackendWritingFrames())
    {
        bCaptureIsHighlight = bHighlight;
        CaptureState = 1;
        CaptureFramesLeft = FMath::Max(Settings()->CaptureSettleFrames, 1);
        if (Overlay)
        {
            Overlay->SetCaptureMode(bBrandMark, bHighlight);
            Overlay->bCapturing = true;
            Overlay->Refresh();
        }
        return;
    }
    ShowToast(LOCTEXT("Unsupported", "Screenshots aren't available here."));
    if (!bInteractive) EndShoot();
}

// ---------------------------------------------------------------------------------------------------------------
// Highlights

EShiftHighlightShot UPhotoModeComponent::ChooseHighlightShot() const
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
        Overlay->OfferSecondsLeft = 0.f;
        Overlay->Refresh();
    }
    const EShiftHighlightShot Shot = ChooseHighlightShot();
    if (!BeginShoot(false)) return;
    CurrentView = GetShiftHighlightView(Shot);
    ApplyView();
    BeginCapture(true);
}

FPhotoModeView UPhotoModeComponent::GetShiftHighlightView(EShiftHighlightShot Shot) const
{
    FPhotoModeView View;
    View.Title = ShotTitle(Shot);
    const ASorvoVanPawn* Vehicle = ShootVehicle.IsValid() ? ShootVehicle.Get() : GetVehicle();
    if (!Vehicle) return View;
    const FBox Local = Vehicle->ComputeLocalBounds();
    const FVector Extent = Local.IsValid ? Local.GetExtent() : FVector(300.0, 120.0, 150.0);
    const USceneComponent* Body = Vehicle->GetVanMesh() ? static_cast<const USceneComponent*>(Vehicle->GetVanMesh()) : Vehicle->GetRootComponent();
    const FVector Centre = Body ? Body->GetComponentTransform().TransformPosition(Local.IsValid ? Local.GetCenter() : FVector(0.0, 0.0, 0.0))
                                : Vehicle->GetActorLocation();
    const float VehicleYaw = float(Vehicle->GetActorRotation().Yaw);
    const double Size = FMath::Max(Extent.X, Extent.Y);
    // Yaw the camera looks along (so it stands on the far side of that direction), per side.
    float LookYaw = 0.f, Pitch = -10.f, FOV = 50.f;
    double Distance = 3.0 * Size, Lift = 0.0;
    switch (Shot)
    {
    case EShiftHighlightShot::Side: LookYaw = 90.f; Pitch = -5.f; FOV = 45.f; Distance = 3.0 * Size; break;
    case EShiftHighlightShot::Low: LookYaw = 155.f; Pitch = 8.f; FOV = 65.f; Distance = 2.4 * Size; Lift = -0.5 * Extent.Z; break;
    case EShiftHighlightShot::High: LookYaw = 40.f; Pitch = -45.f; FOV = 55.f; Distance = 4.0 * Size; break;
    case EShiftHighlightShot::Rear: LookYaw = 20.f; Pitch = -15.f; FOV = 55.f; Distance = 3.0 * Size; break;
    default: LookYaw = 145.f; Pitch = -12.f; FOV = 50.f; Distance = 3.2 * Size; break;
    }
    View.Focus = Centre + FVector(0.0, 0.0, Lift);
    View.Pitch = Pitch;
    View.FieldOfView = FOV;
    View.Distance = float(FMath::Clamp(Distance, double(Settings()->MinDistance), double(Settings()->MaxDistance)));
    const bool bNight = IsNightTime();
    float BestScore = -1e9f;
    for (const float Side : {1.f, -1.f})
    {
        FPhotoModeView Candidate = View;
        Candidate.Yaw = FRotator::NormalizeAxis(VehicleYaw + Side * LookYaw);
        const FVector Camera = Candidate.Focus - DirectionOf(Candidate.Pitch, Candidate.Yaw) * double(Candidate.Distance);
        float Score = 0.f;
        if (const UWorld* World = GetWorld())
        {
            FCollisionQueryParams Query(FName(TEXT("PhotoModeCamera")), false);
            Query.AddIgnoredActor(Vehicle);
            FHitResult Hit;
            if (!World->LineTraceSingleByChannel(Hit, Camera, Candidate.Focus, ECC_Visibility, Query)) Score += 1.f;
        }
        if (!bNight) Score += 0.5f * GetSunAlignment(Candidate);
        if (Score > BestScore)
        {
            BestScore = Score;
            View = Candidate;
        }
    }
    return View;
}

bool UPhotoModeComponent::IsNightTime() const
{
    const UWorld* World = GetWorld();
    if (!World) return false;
    for (TActorIterator<ADayNightCycleManager> It(World); It; ++It)
    {
        const float Hour = It->GetTimeOfDay();
        return Hour >= 19.f || Hour < 7.f;
    }
    return false;
}

float UPhotoModeComponent::GetSunAlignment(const FPhotoModeView& View) const
{
    const UWorld* World = GetWorld();
    if (!World) return 0.f;
    const UDirectionalLightComponent* Best = nullptr;
    for (TActorIterator<ADirectionalLight> It(World); It; ++It)
    {
        for (UActorComponent* Component : It->GetComponents())
        {
            const UDirectionalLightComponent* Light = Cast<UDirectionalLightComponent>(Component);
            if (Light && Light->IsVisible() && (!Best || Light->Intensity > Best->Intensity)) Best = Light;
        }
    }
    if (!Best) return 0.f;
    FVector Forward = Best->GetForwardVector();
    Forward.Z = 0.0;
    const double Length = Forward.Size();
    Forward = Length < 1e-4 ? FVector(0.0, 0.0, 0.0) : Forward / Length;
    return float(FVector::DotProduct(Forward, DirectionOf(0.f, View.Yaw)));
}

// ---------------------------------------------------------------------------------------------------------------
// Offers and toasts

void UPhotoModeComponent::HandleMilestonePresented(const FMilestonePresentation& Presentation)
{
    if (Settings()->bOfferOnMilestones && Presentation.bOfferShiftHighlight) ScheduleOffer(Settings()->MilestoneOfferDelaySeconds);
}

void UPhotoModeComponent::HandleDisposalAttempt(bool bSuccess, const FString& Message, AWasteDropOffPointBase* DropOff)
{
    if (bSuccess && Settings()->bOfferOnUnload) RequestOffer();
}

void UPhotoModeComponent::ScheduleOffer(double DelaySeconds)
{
    if (Settings()->bEnablePhotoMode) OfferDueTime = FPlatformTime::Seconds() + FMath::Max(DelaySeconds, 0.0);
}

void UPhotoModeComponent::RequestOffer()
{
    if (FPlatformTime::Seconds() - LastOfferTime >= Settings()->OfferCooldownSeconds) ScheduleOffer(0.0);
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
        const char Char = Prefix[Index];
        const bool bUnsafe = Char == '/' || Char == '\\' || Char == ':' || Char == '*' || Char == '?' || Char == '"' || Char == '<' ||
                             Char == '>' || Char == '|' || uint8(Char) < 32;
        if (!bUnsafe) Clean.AppendChar(Char);
    }
    while (Clean.Contains(TEXT(".."))) Clean = Clean.Replace(TEXT(".."), TEXT(""));
    Clean.TrimStartAndEndInline();
    // A name of dots alone (".") would still name a folder.
    bool bOnlyDots = true;
    for (int32 Index = 0; Index < Clean.Len(); ++Index) bOnlyDots = bOnlyDots && Clean[Index] == '.';
    return Clean.IsEmpty() || bOnlyDots ? FString(TEXT("Kelpmoor")) : Clean;
}

FString UPhotoModeComponent::MakePhotoFileName(bool bHighlight) const
{
    const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), FString(TEXT("Screenshots")), FString(FPlatformMisc::GetPlatformName()));
    IFileManager::Get().MakeDirectory(*Folder, true);
    const FString Base = FString::Printf(TEXT("%s_%s_%s"), *SanitiseFilenamePrefix(Settings()->FilenamePrefix),
                                         bHighlight ? TEXT("ShiftHighlight") : TEXT("Photo"), *FDateTime::Now().ToString(TEXT("%Y-%m-%d_%H-%M-%S")));
    FString Path = FPaths::Combine(Folder, Base + TEXT(".png"));
    for (int32 N = 2; FPaths::FileExists(Path); ++N) Path = FPaths::Combine(Folder, FString::Printf(TEXT("%s_%d.png"), *Base, N));
    return Path;
}

// ---------------------------------------------------------------------------------------------------------------
// Tick

void UPhotoModeComponent::TrackVehicle()
{
    ASorvoVanPawn* Vehicle = GetVehicle();
    if (Vehicle != TrackedVehicle.Get())
    {
        if (ASorvoVanPawn* Old = TrackedVehicle.Get())
            if (UWasteDisposalComponent* Disposal = Old->GetDisposalComponent())
                Disposal->OnWasteDisposalAttempt.RemoveDynamic(this, &UPhotoModeComponent::HandleDisposalAttempt);
        if (Vehicle)
            if (UWasteDisposalComponent* Disposal = Vehicle->GetDisposalComponent())
                Disposal->OnWasteDisposalAttempt.AddUniqueDynamic(this, &UPhotoModeComponent::HandleDisposalAttempt);
        TrackedVehicle = Vehicle;
        bVehicleWasFull = false;
    }
    if (!Vehicle) return;
    const UVehicleBodyMotionComponent* Body = Vehicle->GetBodyMotionComponent();
    const float Load = Body ? Body->GetLoadFraction() : 0.f;
    if (!bVehicleWasFull && Load >= 0.97f)
    {
        bVehicleWasFull = true;
        if (Settings()->bOfferOnFullLoad) RequestOffer();
    }
    else if (bVehicleWasFull && Load < 0.9f)
    {
        bVehicleWasFull = false;
    }
}

void UPhotoModeComponent::TickFreeCamera(float DeltaTime)
{
    const APlayerController* Controller = GetController();
    const ASorvoVanPawn* Vehicle = ShootVehicle.Get();
    if (!Controller || !Vehicle) return;
    const UPhotoModeSettings* S = Settings();
    const float Dt = DeltaTime > 0.f ? DeltaTime : 1.f / 60.f;
    FPhotoModeView& View = CurrentView;
    const FPhotoModeView Before = View;
    View.Yaw += Controller->GetInputAnalogKeyState(EKeys::MouseX) * S->OrbitSensitivity;
    View.Pitch = FMath::Clamp(View.Pitch + Controller->GetInputAnalogKeyState(EKeys::MouseY) * S->OrbitSensitivity, -85.f, 60.f);
    auto Axis = [Controller](const FKey& Plus, const FKey& Minus) {
        return (Controller->IsInputKeyDown(Plus) ? 1.f : 0.f) - (Controller->IsInputKeyDown(Minus) ? 1.f : 0.f);
    };
    const float Fast = Controller->IsInputKeyDown(EKeys::LeftShift) || Controller->IsInputKeyDown(EKeys::RightShift) ? 3.f : 1.f;
    FVector Forward = DirectionOf(0.f, View.Yaw);
    const FVector Right = DirectionOf(0.f, View.Yaw + 90.f);
    const FVector Move = Forward * double(Axis(EKeys::W, EKeys::S)) + Right * double(Axis(EKeys::D, EKeys::A)) +
                         FVector(0.0, 0.0, double(Axis(EKeys::E, EKeys::Q)));
    if (!Move.IsNearlyZero())
    {
        View.Focus += Move * double(S->MoveSpeed * Fast * Dt);
        const FVector Home = Vehicle->GetActorLocation();
        const FVector Offset = View.Focus - Home;
        if (Offset.Size() > S->MaxFocusRangeFromVehicle) View.Focus = Home + Offset.GetSafeNormal() * double(S->MaxFocusRangeFromVehicle);
    }
    View.FieldOfView = FMath::Clamp(View.FieldOfView + 30.f * Dt * Axis(EKeys::C, EKeys::Z), S->MinFOV, S->MaxFOV);
    View.Roll = FMath::Clamp(View.Roll + 20.f * Dt * Axis(EKeys::RightBracket, EKeys::LeftBracket), -S->MaxRollDegrees, S->MaxRollDegrees);
    if (View.Yaw != Before.Yaw || View.Pitch != Before.Pitch || View.Focus != Before.Focus || View.FieldOfView != Before.FieldOfView ||
        View.Roll != Before.Roll)
        ApplyView();
}

void UPhotoModeComponent::TickCapture()
{
    if (CaptureState == 1)
    {
        if (--CaptureFramesLeft > 0) return;
        CapturePath = MakePhotoFileName(bCaptureIsHighlight);
        FScreenshotRequest::RequestScreenshot(CapturePath, bBrandMark, false);
        CaptureState = 2;
        CaptureFramesLeft = 3;
        return;
    }
    if (CaptureState != 2 || --CaptureFramesLeft > 0) return;
    CaptureState = 0;
    if (Overlay)
    {
        Overlay->bCapturing = false;
        Overlay->SetCaptureMode(bInteractive && bBrandMark, false);
        Overlay->ShowFlash(0.35f);
    }
    if (ShutterSound) UGameplayStatics::PlaySound2D(this, ShutterSound);
    const FText Kind = bCaptureIsHighlight ? LOCTEXT("HighlightWord", "Shift Highlight") : LOCTEXT("PhotoWord", "Photo");
    ShowToast(FText::Format(LOCTEXT("Saved", "{0} saved: {1}"), Kind, FText::FromString(FPaths::GetCleanFilename(CapturePath))));
    SaveCheckTime = FPlatformTime::Seconds() + 2.0;
    SaveCheckPath = CapturePath;
    if (!bInteractive) EndShoot();
}

void UPhotoModeComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    const double Now = FPlatformTime::Seconds();
    if (SaveCheckTime > 0.0 && Now >= SaveCheckTime)
    {
        SaveCheckTime = 0.0;
        if (!FPaths::FileExists(SaveCheckPath)) ShowToast(LOCTEXT("SaveFailed", "Couldn't save the screenshot."));
    }
    if (!bActive)
    {
        TrackVehicle();
        if (OfferDueTime >= 0.0 && Now >= OfferDueTime)
        {
            OfferDueTime = -1.0;
            LastOfferTime = Now;
            if (Overlay)
                Overlay->ShowOffer(FText::Format(LOCTEXT("Offer", "SHIFT HIGHLIGHT \u2014 PRESS {0} TO CAPTURE MOMENT"),
                                                 Settings()->QuickHighlightKey.GetDisplayName(true)),
                                   FMath::Max(Settings()->OfferSeconds, 0.5f));
        }
        return;
    }
    if (!ShootVehicle.IsValid())
    {
        EndShoot();
        return;
    }
    HideOtherWidgets();
    if (bInteractive && CaptureState == 0) TickFreeCamera(DeltaTime);
    TickCapture();
}

#undef LOCTEXT_NAMESPACE
