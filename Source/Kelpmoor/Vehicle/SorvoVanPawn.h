#pragma once
// The vehicle the player drives: one pawn class for every collection vehicle, assembled from components
// (driving model, suspension, body and wheel motion, engine sound, lights, sensors, condition) that it
// creates and wires itself. It runs the chase and first-person cameras, plays the incidental sounds and
// routes the player's input to its parts.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Guid.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/Types/WasteType.h"

class ACollectibleItem;
class UAudioComponent;
class UCameraComponent;
class UBinCollectFeedbackComponent;
class UCollectionComponent;
class UContainerHaulageComponent;
class UInputAction;
class UInputMappingContext;
class UInteractionRangeIndicatorComponent;
class UKPCoopVehicleSyncComponent;
class URestAreaInteractionComponent;
class UShowroomInteractionComponent;
class USorvoVanMovementComponent;
class USoundBase;
class USpringArmComponent;
class UStaticMeshComponent;
class UTruckFuelComponent;
class UTruckUpgradeComponent;
class UTruckYardInteractionComponent;
class UVehicleBodyMotionComponent;
class UVehicleDamageComponent;
class UVehicleEngineAudioComponent;
class UVehicleLightingComponent;
class UVehicleRecoveryComponent;
class UVehicleRefuelComponent;
class UVehicleSuspensionComponent;
class UVehicleWearComponent;
class UVehicleWheelAnimationComponent;
class UViewDistanceComponent;
class UWasteDisposalComponent;
class UWasteSignComponent;
class UWeighbridgeInteractionComponent;
class UWorkshopInteractionComponent;
struct FInputActionValue;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnSweeperToggled, bool, bActive);

class ASorvoVanPawn : public APawn
{
    KP_CLASS(ASorvoVanPawn, APawn)

public:
    ASorvoVanPawn();

    // Components, in the order they are made.
    UStaticMeshComponent* VanMesh = nullptr;
    UKPCoopVehicleSyncComponent* CoopSync = nullptr;
    UAudioComponent* HornAudio = nullptr;
    UVehicleEngineAudioComponent* EngineAudio = nullptr;
    UAudioComponent* ReverseAudio = nullptr;
    UAudioComponent* SweeperAudio = nullptr;
    UCollectionComponent* CollectionSphere = nullptr;
    UBinCollectFeedbackComponent* CollectFeedback = nullptr;
    UWasteDisposalComponent* DisposalSphere = nullptr;
    UTruckFuelComponent* FuelComponent = nullptr;
    UViewDistanceComponent* ViewDistance = nullptr;
    UVehicleRefuelComponent* RefuelSphere = nullptr;
    UTruckUpgradeComponent* UpgradeComponent = nullptr;
    UWorkshopInteractionComponent* WorkshopSphere = nullptr;
    UTruckYardInteractionComponent* TruckYardSphere = nullptr;
    UShowroomInteractionComponent* ShowroomSphere = nullptr;
    UWeighbridgeInteractionComponent* WeighbridgeSphere = nullptr;
    UContainerHaulageComponent* HaulageSphere = nullptr;
    URestAreaInteractionComponent* RestAreaSphere = nullptr;
    UInteractionRangeIndicatorComponent* RefuelRangeIndicator = nullptr;
    UInteractionRangeIndicatorComponent* WorkshopRangeIndicator = nullptr;
    UInteractionRangeIndicatorComponent* TruckYardRangeIndicator = nullptr;
    UInteractionRangeIndicatorComponent* WeighbridgeRangeIndicator = nullptr;
    USpringArmComponent* SpringArm = nullptr;
    UCameraComponent* Camera = nullptr;
    UCameraComponent* FirstPersonCamera = nullptr;
    USorvoVanMovementComponent* VanMovement = nullptr;
    UVehicleWheelAnimationComponent* WheelAnimation = nullptr;
    UVehicleLightingComponent* Lighting = nullptr;
    UVehicleSuspensionComponent* Suspension = nullptr;
    UVehicleRecoveryComponent* Recovery = nullptr;
    UVehicleDamageComponent* Damage = nullptr;
    UVehicleWearComponent* Wear = nullptr;
    UVehicleBodyMotionComponent* BodyMotion = nullptr;

    // The fleet's vehicle type of this class (fleet records, showroom, upgrades).
    EVehicleType VehicleType = EVehicleType::StarterCollectionTruck;

    // Tunables.
    bool bElectricVehicle = false;
    bool bRoadSweeper = false;
    float SweeperTopSpeedMph = 20.f;
    float SweepingTopSpeedMph = 12.f;
    float SweeperLineReachAheadCm = 250.f;
    float SweeperLineDepthBehindCm = 150.f;
    float SweeperLineSideReachCm = 150.f;
    float SweeperLineReachBelowCm = 600.f;
    float SweeperLineReachAboveCm = 200.f;
    float SideBrushSpinRpm = 90.f;
    float SideBrushSpinInterpSpeed = 2.5f;
    float BrakingSoundPitchMultiplier = 1.f;
    float BrakingSoundMinSpeedMph = 4.f;
    float BrakingSoundMinIntervalSeconds = 0.5f;
    float PullAwaySoundMinSpeedMph = 2.f;
    float CrashSpeedThresholdMph = 15.f;
    float MinimumCrashImpactMph = 3.f;
    float CrashSoundCooldownSeconds = 0.4f;
    float CameraSensitivity = 2.f;
    bool bInvertLookY = false;
    float MinCameraPitch = -20.f;
    float MaxCameraPitch = 45.f;
    float DefaultCameraDistance = 700.f;
    float MinCameraDistance = 350.f;
    float MaxCameraDistance = 3900.f;
    float CameraLagMaxDistance = 150.f;
    float ZoomStep = 60.f;
    // How far off a bin may be for an unused press of F to name its distance, cm.
    float InteractExplainRangeCm = 3000.f;
    float ZoomInterpSpeed = 8.f;
    FVector FirstPersonCameraOffset = FVector(10.0, 0.0, 0.0);
    float FirstPersonFieldOfView = 90.f;
    float ChaseRecenterDelaySeconds = 1.5f;
    float ChaseYawInterpSpeed = 2.2f;
    float ChaseMinSpeed = 200.f;
    float ChaseLookAheadPerYawRate = 0.35f;
    float ChaseLookAheadMaxDegrees = 14.f;
    float ChaseFOVBoost = 10.f;
    float ChaseFOVFullSpeed = 2700.f;
    // Reversing, the chase camera pulls back and looks further down, so that the ground the rear is about to
    // cover (where the parking guide is drawn) comes into the picture behind the van.
    float ReverseArmFraction = 1.6f;
    float ReversePitchDegrees = 15.f;

    // Input assets.
    TSoftObjectPtr<UInputMappingContext> DefaultMappingContext;
    TSoftObjectPtr<UInputAction> ThrottleAction;
    TSoftObjectPtr<UInputAction> SteerAction;
    TSoftObjectPtr<UInputAction> LookAction;
    TSoftObjectPtr<UInputAction> ZoomAction;
    TSoftObjectPtr<UInputAction> InteractAction;
    TSoftObjectPtr<UInputAction> PauseMenuAction;
    TSoftObjectPtr<UInputAction> InventoryAction;
    TSoftObjectPtr<UInputAction> ContractsAction;
    TSoftObjectPtr<UInputAction> CardsAction;
    TSoftObjectPtr<UInputAction> TruckUpgradesAction;
    TSoftObjectPtr<UInputAction> AIHelperTelemetryAction;
    TSoftObjectPtr<UInputAction> RegionMapAction;
    TSoftObjectPtr<UInputAction> ToggleHeadlightsAction;
    TSoftObjectPtr<UInputAction> FlashMainBeamAction;
    TSoftObjectPtr<UInputAction> RecoverVehicleAction;
    TSoftObjectPtr<UInputAction> HornAction;

    // Sounds; an empty one plays nothing.
    TSoftObjectPtr<USoundBase> HornSound;
    TSoftObjectPtr<USoundBase> ReversingSound;
    TSoftObjectPtr<USoundBase> SweeperSound;
    TSoftObjectPtr<USoundBase> BrakingSound;
    TSoftObjectPtr<USoundBase> PullAwaySound;
    TSoftObjectPtr<USoundBase> LowSpeedCrashSound;
    TSoftObjectPtr<USoundBase> HighSpeedCrashSound;
    TSoftObjectPtr<USoundBase> BinPickupSound;
    TSoftObjectPtr<USoundBase> UnloadSound;
    TSoftObjectPtr<USoundBase> HeadlightOnSound;
    TSoftObjectPtr<USoundBase> HeadlightOffSound;
    TSoftObjectPtr<USoundBase> MainBeamPressSound;
    TSoftObjectPtr<USoundBase> MainBeamReleaseSound;

    FGuid VehicleId;
    FOnSweeperToggled OnSweeperToggled;
    // The braking sound now playing (transient).
    UAudioComponent* ActiveBrakeAudio = nullptr;

    // Engine overrides.
    void BeginPlay() override;
    void NotifyHit(UPrimitiveComponent* MyComp, AActor* Other, UPrimitiveComponent* OtherComp, bool bSelfMoved, FVector HitLocation,
                   FVector HitNormal, FVector NormalImpulse, const FHitResult& Hit) override;
    void Tick(float DeltaSeconds) override;
    void PostInitializeComponents() override;
    void PossessedBy(AController* NewController) override;
    void UnPossessed() override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

    UStaticMeshComponent* GetVanMesh() const { return VanMesh; }
    USorvoVanMovementComponent* GetVanMovementComponent() const { return VanMovement; }
    UCollectionComponent* GetCollectionComponent() const { return CollectionSphere; }
    UWasteDisposalComponent* GetDisposalComponent() const { return DisposalSphere; }
    UTruckFuelComponent* GetFuelComponent() const { return FuelComponent; }
    UVehicleRefuelComponent* GetRefuelComponent() const { return RefuelSphere; }
    UTruckUpgradeComponent* GetUpgradeComponent() const { return UpgradeComponent; }
    UWorkshopInteractionComponent* GetWorkshopComponent() const { return WorkshopSphere; }
    UTruckYardInteractionComponent* GetTruckYardComponent() const { return TruckYardSphere; }
    UShowroomInteractionComponent* GetShowroomComponent() const { return ShowroomSphere; }
    UWeighbridgeInteractionComponent* GetWeighbridgeComponent() const { return WeighbridgeSphere; }
    UContainerHaulageComponent* GetHaulageComponent() const { return HaulageSphere; }
    URestAreaInteractionComponent* GetRestAreaComponent() const { return RestAreaSphere; }
    UVehicleLightingComponent* GetLightingComponent() const { return Lighting; }
    UVehicleSuspensionComponent* GetSuspensionComponent() const { return Suspension; }
    UVehicleRecoveryComponent* GetRecoveryComponent() const { return Recovery; }
    UVehicleDamageComponent* GetDamageComponent() const { return Damage; }
    UVehicleBodyMotionComponent* GetBodyMotionComponent() const { return BodyMotion; }
    const FGuid& GetVehicleId() const { return VehicleId; }
    bool IsElectricVehicle() const { return bElectricVehicle; }
    bool IsRoadSweeper() const { return bRoadSweeper; }
    bool IsSweeperActive() const { return bSweeperActive; }
    bool IsLeftParked() const { return bLeftParked; }
    bool IsTrailerAttached() const { return bTrailerAttached; }
    // The body's velocity, cm/s (what the driving model last measured).
    FVector GetVelocity() const override;

    void SetSweeperActive(bool bActive);
    void HandleItemCollected(ACollectibleItem* Item, float SellValue, float WeightKg);
    void HandleCargoAmountChanged(EWasteType WasteType, float NewWeightKg);
    void SetInactive(bool bInactive);
    void SetTrailerAttached(bool bAttached);
    // A box in the body mesh's local space: the body's mesh and its visible parts (not the wheels).
    FBox ComputeLocalBounds() const;
    void SetFirstPersonView(bool bFirstPerson);
    bool IsFirstPersonView() const { return bFirstPersonView; }
    // 0..1: rises while the van reverses in the chase view (the camera swings low behind it), falls otherwise.
    float GetReverseViewBlend() const { return ReverseBlend; }

    // Input handlers.
    void HandleThrottle(const FInputActionValue& Value);
    void HandleSteer(const FInputActionValue& Value);
    void HandleLook(const FInputActionValue& Value);
    void HandleZoom(const FInputActionValue& Value);
    void HandleLookXY(float X, float Y);
    void HandleZoomValue(float Value);
    void HandleInteractStarted();
    void HandleInteractReleased();
    void HandlePauseMenu();
    void HandleInventory();
    void HandleContracts();
    void HandleCards();
    void HandleTruckUpgrades();
    void HandleAIHelperTelemetry();
    void HandleRegionMap();
    void HandleMinimapFilters();
    void HandleHelp();
    void HandleEscape();
    void HandleToggleHeadlights();
    void HandleMainBeamStarted();
    void HandleMainBeamReleased();
    void HandleRecoverVehicle();
    void HandleHornStarted();
    void HandleHornReleased();
    void HandleVehicleSwitch();

    // The hour of day the horn uses to tell a night honk (19:00 to 07:00).
    static bool IsNightHornHour(double HourOfDay);
    // The refusal text of a reset with the cooldown left, empty when none is shown.
    static FString ResetRefusalMessage(float CooldownRemaining);
    // The crash-sound volume of the low-speed crash for an impact (mph).
    float LowSpeedCrashVolume(float ImpactMph) const;

    float GetTargetCameraDistance() const { return TargetCameraDistance; }
    float GetCameraYaw() const { return CameraYaw; }
    // The chase camera straight behind the van (after the van was put somewhere new).
    void PutCameraBehind();
    float GetCameraPitch() const { return CameraPitch; }
    bool IsReverseBeeperOn() const { return bReverseBeeperOn; }
    int32 GetBrakingSoundCount() const { return BrakingSoundCount; }
    int32 GetCrashSoundCount() const { return CrashSoundCount; }
    float GetLastCrashVolume() const { return LastCrashVolume; }
    bool WasLastCrashHighSpeed() const { return bLastCrashHighSpeed; }
    float GetSideBrushRpm() const { return SideBrushRpm; }

    // For tests of the per-frame sound rules: one step of the reversing beeper and braking sound.
    void UpdateReverseBeeper();
    void UpdateBrakeSound();
    // One frame of the chase camera.
    void UpdateChaseCamera(float DeltaSeconds);
    // Vehicle.Camera: where the chase camera of the driven vehicle stands, the vehicle's body and the site
    // signs near it, for a look at what the camera sees.
    static void ConsoleCameraReport(UWorld* World);

private:
    struct FSideBrush
    {
        TWeakObjectPtr<USceneComponent> Brush;
        float Sign = 1.f;
    };
    void SyncCargoWeight();
    void ApplyArmRotation();
    // Keeps the chase boom out of the van's own body: tilts it down (the camera up) where the road or a
    // wall would stop it inside the van or just over it, notes the length it needs to leave the body and
    // the length at which a site's sign would stand between the camera and the van.
    void ProbeChaseBoom(FRotator& InOutRotation);
    // The longest boom along Boom from Pivot that keeps the camera on the van's side of the site signs
    // near it; 0 when none is in the way.
    float SiteSignBoomLimit(const FVector& Pivot, const FVector& Boom);
    // A press of F that nothing took: says why in the message log (out of reach, a full tank, nothing here).
    void ExplainUnusedInteract();
    void ToggleScreen(const TCHAR* ScreenName);
    void PlayPawnSound2D(const TSoftObjectPtr<USoundBase>& Sound);
    double WorldSeconds() const;

    bool bSweeperActive = false;
    bool bLeftParked = false;
    bool bTrailerAttached = false;
    TArray<FSideBrush> SideBrushes;
    float SideBrushRpm = 0.f;
    bool bReverseBeeperOn = false;
    bool bBrakingSoundOn = false;
    double LastBrakingSoundTime = -1000.0;
    bool bPullAwayArmed = true;
    bool bMainBeamHeld = false;
    float SpeedThisFrame = 0.f;
    float SpeedLastFrame = 0.f;
    double LastCrashSoundTime = -1000.0;
    float CameraYaw = 0.f;
    float CameraPitch = -25.f;
    float TargetCameraDistance = 700.f;
    // The chase boom's shortest length out of the van's own body (from the last probe).
    float ChaseBoomMinLength = 0.f;
    // The van's own shape for the probe, in its body's space (measured on the first probe).
    FBox ChaseBoomBounds;
    // How far the probe tilts the boom down (degrees): at once as far as a wall asks, back slowly.
    float ChaseBoomTilt = 0.f;
    // The boom's longest length before a site's sign (from the last probe; 0: no limit).
    float ChaseBoomMaxLength = 0.f;
    // The drop-offs' signs near the van, looked for now and then (world time, and where the van was).
    TArray<TWeakObjectPtr<UWasteSignComponent>> ChaseSigns;
    double ChaseSignsTime = -1e9;
    FVector ChaseSignsAt = FVector::ZeroVector;
    bool bFirstPersonView = false;
    float BaseFieldOfView = 90.f;
    double LastLookInputTime = -1e9;
    // When the driver last put a foot down (throttle or reverse pressed from none): setting off after a
    // look ends the look, and the camera swings back behind the van at once.
    double LastSetOffTime = -1e9;
    bool bThrottleHeld = false;
    float LookAheadYaw = 0.f;
    float ReverseBlend = 0.f;
    int32 BrakingSoundCount = 0;
    int32 CrashSoundCount = 0;
    float LastCrashVolume = 0.f;
    bool bLastCrashHighSpeed = false;
};
