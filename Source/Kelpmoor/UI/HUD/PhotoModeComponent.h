#pragma once
// Photo mode on the player controller: V stops the drive, pauses the game, hides the HUD and gives a free
// camera orbiting the vehicle; Space saves a PNG with a flash, the shutter and a toast; Tab steps through the
// five Shift Highlight angles; Escape leaves. G takes a Shift Highlight at once (one automatic picture from
// an angle chosen by what the vehicle is doing), and the game offers one after a milestone and when the
// vehicle fills up.
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Input/Key.h"
#include "Engine/UI/SlateTypes.h"
#include "Kelpmoor/Types/EventRecords.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class AActor;
class ACameraActor;
class APlayerController;
class ASorvoVanPawn;
class AWasteDropOffPointBase;
class UInputComponent;
class UPhotoModeHUDWidget;
class USoundBase;
class UUserWidget;

struct FPhotoModeHiddenWidget
{
    TWeakObjectPtr<UUserWidget> Widget;
    ESlateVisibility Visibility = ESlateVisibility::Visible;
};

class UPhotoModeComponent : public UActorComponent
{
    KP_CLASS(UPhotoModeComponent, UActorComponent)

public:
    UPhotoModeComponent();

    UPhotoModeHUDWidget* Overlay = nullptr;
    ACameraActor* PhotoCamera = nullptr;
    UInputComponent* DrivingInput = nullptr;
    UInputComponent* PhotoInput = nullptr;
    USoundBase* ShutterSound = nullptr;
    AActor* PreviousViewTarget = nullptr;

    FPhotoModeView CurrentView;
    FPhotoModeView ResetView;
    int32 ShotIndex = 0;
    bool bActive = false;
    bool bInteractive = false;
    bool bPausedGame = false;
    bool bSavedFullTickWhenPaused = false;
    bool bSavedShowHUD = true;
    bool bShowHelp = true;
    bool bBrandMark = false;
    TWeakObjectPtr<ASorvoVanPawn> ShootVehicle;
    TArray<FPhotoModeHiddenWidget> HiddenWidgets;
    // 0 idle, 1 settling, 2 saving.
    uint8 CaptureState = 0;
    int32 CaptureFramesLeft = 0;
    bool bCaptureIsHighlight = false;
    FString CapturePath;
    // Platform seconds of the check that the saved file exists; 0 when none.
    double SaveCheckTime = 0.0;
    FString SaveCheckPath;
    // Platform seconds an offer is due; -1 when none is pending.
    double OfferDueTime = -1.0;
    double LastOfferTime = -1e9;
    bool bVehicleWasFull = false;
    TWeakObjectPtr<ASorvoVanPawn> TrackedVehicle;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    void EnterPhotoMode();
    void ExitPhotoMode();
    bool IsInPhotoMode() const { return bActive && bInteractive; }
    void CaptureShiftHighlight();
    void HandleMilestonePresented(const FMilestonePresentation& Presentation);
    void HandleDisposalAttempt(bool bSuccess, const FString& Message, AWasteDropOffPointBase* DropOff);

    bool BeginShoot(bool bInInteractive);
    void EndShoot();
    void ApplyView();
    void BeginCapture(bool bHighlight);
    void HideOtherWidgets();
    ASorvoVanPawn* GetVehicle() const;
    bool IsNightTime() const;
    float GetSunAlignment(const FPhotoModeView& View) const;
    // The Shift Highlight view of a shot, placed from the vehicle's bounds (the better lit side).
    FPhotoModeView GetShiftHighlightView(EShiftHighlightShot Shot) const;
    // The quick highlight's angle from what the vehicle is doing.
    EShiftHighlightShot ChooseHighlightShot() const;
    // Where the camera of a view stands: the orbit point pulled in by a sweep and kept above the ground.
    FVector ComputeCameraLocation(const FPhotoModeView& View) const;
    // "<saved>/Screenshots/<platform>/<prefix>_<kind>_<date_time>.png", numbered when taken.
    FString MakePhotoFileName(bool bHighlight) const;
    // The prefix as a file-name part: no separators, "..", or characters a file name cannot hold.
    static FString SanitiseFilenamePrefix(const FString& Prefix);
    void ScheduleOffer(double DelaySeconds);
    void RequestOffer();
    void ShowToast(const FText& Text);

    // The keys' actions (bound by the component at begin-play).
    void HandlePhotoModeKey();
    void HandleQuickHighlightKey();
    void HandleCaptureKey();
    void HandleResetCameraKey();
    void HandleNextShotKey();
    void HandleToggleHelpKey();
    void HandleToggleBrandKey();
    void HandleExitKey();
    void HandleZoomIn();
    void HandleZoomOut();

private:
    void BindInput();
    void Zoom(float Factor);
    void TrackVehicle();
    void TickFreeCamera(float DeltaTime);
    void TickCapture();
    APlayerController* GetController() const;
};
