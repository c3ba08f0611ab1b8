#pragma once
// Photo mode on the player controller: V stops the drive, pauses the game, hides the HUD and gives a free
// camera orbiting the vehicle; Space saves a PNG with a flash, the shutter and a toast; Tab steps through the
// five composed Shift Highlight shots; Escape leaves. G takes a Shift Highlight at once (one automatic
// picture from an angle chosen by what the vehicle is doing), and the game offers one after a milestone,
// when the vehicle fills up and (when switched on) after an unload. In a crew's session G is also the
// crew's map ping: it takes the highlight only while an offer shows.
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

    // Starts free photo mode (bFree) or the one-picture mode of a Shift Highlight; false when refused.
    bool EnterPhotoMode(bool bFree = true);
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
    float GetSunAlignment(const FPhotoModeView& Shot) const;

    // The composed Shift Highlight of a kind from one side of the vehicle (Side +1 or -1); the shot's
    // defaults without a vehicle or its body.
    FPhotoModeView ComputeHighlightShotView(EShiftHighlightShot Kind, float Side) const;
    // The better of the kind's two sides: the one with more free room for the camera and the better light.
    FPhotoModeView ChooseHighlightShot(EShiftHighlightShot Kind) const;
    // How far a highlight stands from a vehicle of that half-diagonal (cm) to fit it into the field of
    // view, times the kind's factor, within the distance limits.
    static float HighlightDistance(double HalfDiagonal, float FieldOfView, float DistanceFactor);
    // A side's score: the share of its planned distance the camera keeps (a side pulled in under 60 %
    // loses 3) plus its light (none at night).
    static float ScoreHighlightSide(float PlannedDistance, float AchievedDistance, float SunAlignment, bool bNight);
    // The quick highlight's kind from what the vehicle is doing.
    EShiftHighlightShot ChooseQuickHighlightKind() const;
    // Where the camera of a shot stands: pulled in by a sweep where something is in the way and kept
    // above the ground; AchievedDistance (when given) is how far from the focus it ends.
    FVector PlaceCamera(const FPhotoModeView& Shot, float* AchievedDistance = nullptr) const;
    // The free camera by mouse and keys for one frame of Dt seconds.
    void UpdateFreeCamera(float Dt);
    // One frame of a running capture.
    void AdvanceCapture();
    // "<saved>/Screenshots/<platform>/<prefix>_<kind>_<date_time>.png", numbered "_2", "_3" ... when taken.
    FString MakePhotoFileName(bool bHighlight) const;
    // The prefix as a file-name part: no separators, "..", or characters a file name cannot hold.
    static FString SanitiseFilenamePrefix(const FString& Prefix);
    void ScheduleOffer(double DelaySeconds);
    // An offer now unless one came within the cooldown.
    bool TryOfferNow();
    // The full-load latch and a due offer, each frame outside photo mode.
    void UpdateOffers();
    // Follows the driven vehicle's unload events.
    void BindDisposalEvents();
    void ShowToast(const FText& Text);
    // A Shift Highlight offer is on the screen.
    bool IsOfferShowing() const;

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
    // The vehicle a shot frames: the shoot's, else the driven one.
    ASorvoVanPawn* GetShotVehicle() const;
    APlayerController* GetController() const;
    // The world's real clock at the last tick, for the frame time while paused; -1 before the first.
    double LastTickRealTime = -1.0;
};
