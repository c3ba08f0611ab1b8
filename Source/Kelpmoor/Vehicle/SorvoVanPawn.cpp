/*
 * Builds the player's driven vehicle and connects its parts: the constructor creates the body,
 * sensors, cameras and vehicle components, and BeginPlay adapts them to the configured vehicle.
 * Input handlers pass throttle and steering to the movement component, which does the driving,
 * while the interact key is offered to the sensors in a fixed order. Tick then reads the resulting
 * speed to steer the chase camera and to start or stop the reversing, braking, sweeping and
 * pull-away sounds. Hits arrive from physics and go to damage, tracking and props before a crash
 * sound is considered. Collected cargo flows back into the movement component as weight.
 */
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/EnhancedInputComponent.h"
#include "Engine/Input/EnhancedInputLocalPlayerSubsystem.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputActionValue.h"
#include "Engine/Input/InputMappingContext.h"
#include "Engine/Input/Keys.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Core/App.h"
#include "Engine/Render/CameraComponent.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/SpringArmComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/CommonActivatableWidget.h"
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/InteractionRangeIndicatorComponent.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Events/LaunchTrackerSubsystem.h"
#include "Kelpmoor/Events/LuckyFindSubsystem.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/Screens/AIHelperTelemetryWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"
#include "Kelpmoor/Vehicle/RestAreaInteractionComponent.h"
#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/TrailerHitchComponent.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"
#include "Kelpmoor/Vehicle/VehicleBodyMotionComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSettings.h"
#include "Kelpmoor/Vehicle/VehicleEngineAudioComponent.h"
#include "Kelpmoor/Vehicle/VehicleLightingComponent.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Kelpmoor/Vehicle/VehicleWheelAnimationComponent.h"
#include "Kelpmoor/Vehicle/ViewDistanceComponent.h"
#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"
#include "Kelpmoor/Vehicle/WinterServiceComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/KnockableProp.h"

#include <cmath>

KP_BEGIN_CLASS(ASorvoVanPawn)
KP_PROPERTY(VehicleType, Editable)
KP_PROPERTY(bElectricVehicle, Editable)
KP_PROPERTY(bRoadSweeper, Editable)
KP_PROPERTY(SweeperTopSpeedMph, Editable)
KP_PROPERTY(SweepingTopSpeedMph, Editable)
KP_PROPERTY(SweeperLineReachAheadCm, Editable)
KP_PROPERTY(SweeperLineDepthBehindCm, Editable)
KP_PROPERTY(SweeperLineSideReachCm, Editable)
KP_PROPERTY(SweeperLineReachBelowCm, Editable)
KP_PROPERTY(SweeperLineReachAboveCm, Editable)
KP_PROPERTY(SideBrushSpinRpm, Editable)
KP_PROPERTY(SideBrushSpinInterpSpeed, Editable)
KP_PROPERTY(BrakingSoundPitchMultiplier, Editable)
KP_PROPERTY(BrakingSoundMinSpeedMph, Editable)
KP_PROPERTY(BrakingSoundMinIntervalSeconds, Editable)
KP_PROPERTY(PullAwaySoundMinSpeedMph, Editable)
KP_PROPERTY(CrashSpeedThresholdMph, Editable)
KP_PROPERTY(MinimumCrashImpactMph, Editable)
KP_PROPERTY(CrashSoundCooldownSeconds, Editable)
KP_PROPERTY(CameraSensitivity, Editable)
KP_PROPERTY(bInvertLookY, Editable)
KP_PROPERTY(MinCameraPitch, Editable)
KP_PROPERTY(MaxCameraPitch, Editable)
KP_PROPERTY(DefaultCameraDistance, Editable)
KP_PROPERTY(MinCameraDistance, Editable)
KP_PROPERTY(MaxCameraDistance, Editable)
KP_PROPERTY(CameraLagMaxDistance, Editable)
KP_PROPERTY(ZoomStep, Editable)
KP_PROPERTY(ZoomInterpSpeed, Editable)
KP_PROPERTY(FirstPersonCameraOffset, Editable)
KP_PROPERTY(FirstPersonFieldOfView, Editable)
KP_PROPERTY(ChaseRecenterDelaySeconds, Editable)
KP_PROPERTY(ChaseYawInterpSpeed, Editable)
KP_PROPERTY(ChaseMinSpeed, Editable)
KP_PROPERTY(ChaseLookAheadPerYawRate, Editable)
KP_PROPERTY(ChaseLookAheadMaxDegrees, Editable)
KP_PROPERTY(ChaseFOVBoost, Editable)
KP_PROPERTY(ChaseFOVFullSpeed, Editable)
KP_PROPERTY(ReverseArmFraction, Editable)
KP_PROPERTY(ReversePitchDegrees, Editable)
KP_PROPERTY(DefaultMappingContext, Editable)
KP_PROPERTY(ThrottleAction, Editable)
KP_PROPERTY(SteerAction, Editable)
KP_PROPERTY(LookAction, Editable)
KP_PROPERTY(ZoomAction, Editable)
KP_PROPERTY(InteractAction, Editable)
KP_PROPERTY(PauseMenuAction, Editable)
KP_PROPERTY(InventoryAction, Editable)
KP_PROPERTY(ContractsAction, Editable)
KP_PROPERTY(CardsAction, Editable)
KP_PROPERTY(TruckUpgradesAction, Editable)
KP_PROPERTY(AIHelperTelemetryAction, Editable)
KP_PROPERTY(RegionMapAction, Editable)
KP_PROPERTY(ToggleHeadlightsAction, Editable)
KP_PROPERTY(FlashMainBeamAction, Editable)
KP_PROPERTY(RecoverVehicleAction, Editable)
KP_PROPERTY(HornAction, Editable)
KP_PROPERTY(HornSound, Editable)
KP_PROPERTY(ReversingSound, Editable)
KP_PROPERTY(SweeperSound, Editable)
KP_PROPERTY(BrakingSound, Editable)
KP_PROPERTY(PullAwaySound, Editable)
KP_PROPERTY(LowSpeedCrashSound, Editable)
KP_PROPERTY(HighSpeedCrashSound, Editable)
KP_PROPERTY(BinPickupSound, Editable)
KP_PROPERTY(UnloadSound, Editable)
KP_PROPERTY(HeadlightOnSound, Editable)
KP_PROPERTY(HeadlightOffSound, Editable)
KP_PROPERTY(MainBeamPressSound, Editable)
KP_PROPERTY(MainBeamReleaseSound, Editable)
KP_PROPERTY(VehicleId, ReadOnly)
KP_END_CLASS()

namespace
{
// One mph is 44.704 cm/s, so this is 1 / 44.704. For example, 1790 cm/s comes out at about 40 mph.
constexpr float VanPawnMphPerCmS = 0.0223694f;
// The chase boom's probe: the room (cm) the camera wants between the van's body and a wall it is pulled in
// to, the steps it tilts in (degrees) to get it, and how steeply it may come to look down on the van.
constexpr double ChaseBoomRoomCm = 200.0;
// The tilt search casts one sweep for each step, so a smaller step gives a finer angle at the cost
// of more sweeps. From a pitch of -25 down to -65 it is at most nine sweeps, at 0, 5 and so on up
// to 40 degrees.
constexpr double ChaseBoomTiltStep = 5.0;
constexpr double ChaseBoomLowestPitch = -65.0;

// Resolves a soft reference at the moment of use. An unset reference gives null, so callers test
// the result and go without the asset. The load is synchronous: the first use of an asset that is
// not in memory blocks the game thread, while later uses find it loaded.
template <typename T>
T* VanPawnLoad(const TSoftObjectPtr<T>& Asset)
{
    return Asset.IsNull() ? nullptr : Asset.LoadSynchronous();
}

// An interaction point on the body; each point sets its own reach.
template <typename T>
T* VanPawnSensor(ASorvoVanPawn* Pawn, const char* Name)
{
    // Runs inside the pawn's constructor, because default subobjects can be created only there.
    // VanMesh must already exist, since the sensor is attached to it.
    T* Sensor = Pawn->CreateDefaultSubobject<T>(FName(Name));
    Sensor->SetupAttachment(Pawn->VanMesh);
    // The body is scaled unevenly (4, 2, 2 by default). Absolute scale keeps the sensor's own
    // reach from being multiplied by it.
    Sensor->SetUsingAbsoluteScale(true);
    return Sensor;
}

// Creates a range marker for one kind of sensor. The marker is told the sensor's class and not
// given the instance, so the class passed here has to match the sensor it stands for.
UInteractionRangeIndicatorComponent* VanPawnIndicator(ASorvoVanPawn* Pawn, const char* Name, UClass* SphereClass, FColor Color)
{
    auto* Indicator = Pawn->CreateDefaultSubobject<UInteractionRangeIndicatorComponent>(FName(Name));
    Indicator->SphereComponentClass = SphereClass;
    Indicator->IndicatorColor = Color;
    Indicator->SetupAttachment(Pawn->VanMesh);
    return Indicator;
}

// Gives null when there is no game instance, for instance while the world is being torn down, so
// each caller checks the result before touching a screen.
USorvoUISubsystem* VanPawnUI(const AActor* Actor)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Actor);
    return Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
}

// A screen that pauses the game alone is open: alone it holds the world; in a crew the world runs on, and
// only the driver's hands stop (the throttle and steering read nothing).
bool VanPawnDrivingHeldByScreen(const AActor* Actor)
{
    const USorvoUISubsystem* UI = VanPawnUI(Actor);
    return UI && UI->IsTopScreenPausing();
}

// Screens are found by their registered name, so the vehicle does not depend on every screen class.
TSubclassOf<UCommonActivatableWidget> VanPawnScreenClass(const TCHAR* Name)
{
    // The name is completed to a script class path, so "CardsWidget" is looked up as
    // /Script/Kelpmoor.CardsWidget. The string has to match the registered class name exactly; a
    // renamed screen class is not caught by the compiler here.
    return TSubclassOf<UCommonActivatableWidget>(
        StaticLoadClass(UCommonActivatableWidget::StaticClass(), nullptr, *FString::Printf("/Script/Kelpmoor.%s", Name)));
}

// Shows a line of text to the player through the region subsystem's message event. Without a game
// instance or that subsystem the message is dropped silently.
void VanPawnBroadcastRegionMessage(const AActor* Actor, const FString& Message)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Actor);
    if (URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr)
        Regions->OnRegionMessage.Broadcast(Message, false);
}

// Whether the vehicle stands inside the world's truck yard (false without one).
bool VanPawnIsInsideYard(const AActor* Actor)
{
    const ATruckYardBase* Yard = ATruckYardBase::FindYard(Actor);
    return Yard && Yard->IsLocationInsideYard(Actor->GetActorLocation());
}

float VanPawnAxis1D(const FInputActionValue& Value)
{
    return Value.Get<float>();
}
} // namespace

// The order of creation matters. VanMesh comes first because the other scene parts attach to it,
// and the movement component comes before the parts whose Initialize takes it. Suspension in turn
// has to exist before Recovery and BodyMotion, which are handed its pointer. Moving a block up can
// pass a null pointer into one of these calls.
ASorvoVanPawn::ASorvoVanPawn()
{
    PrimaryActorTick.bCanEverTick = true;

    VanMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("VanMesh"));
    SetRootComponent(VanMesh);
    // The engine's basic cube is 100 cm along each side, so with the scale below the default body
    // is 4 m long, 2 m wide and 2 m high.
    VanMesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    VanMesh->SetRelativeScale3D(FVector(4.0, 2.0, 2.0));
    VanMesh->SetCollisionProfileName(FName("Pawn"));
    // Hit notifications for a simulated body have to be asked for. Without this flag physics does
    // not call NotifyHit, and damage from collisions and crash sounds would stop.
    VanMesh->SetNotifyRigidBodyCollision(true);

    CoopSync = CreateDefaultSubobject<UKPCoopVehicleSyncComponent>(FName("CoopSync"));
    HornAudio = CreateDefaultSubobject<UAudioComponent>(FName("HornAudio"));
    HornAudio->SetupAttachment(VanMesh);
    // The horn, reversing and sweeper sounds stay silent at spawn; the horn handler and Tick give
    // them a sound and start them when needed.
    HornAudio->SetAutoActivate(false);
    EngineAudio = CreateDefaultSubobject<UVehicleEngineAudioComponent>(FName("EngineAudio"));
    EngineAudio->SetupAttachment(VanMesh);
    ReverseAudio = CreateDefaultSubobject<UAudioComponent>(FName("ReverseAudio"));
    ReverseAudio->SetupAttachment(VanMesh);
    ReverseAudio->SetAutoActivate(false);
    SweeperAudio = CreateDefaultSubobject<UAudioComponent>(FName("SweeperAudio"));
    SweeperAudio->SetupAttachment(VanMesh);
    SweeperAudio->SetAutoActivate(false);
    CollectionSphere = CreateDefaultSubobject<UCollectionComponent>(FName("CollectionSphere"));
    CollectionSphere->SetSphereRadius(400.f);
    CollectionSphere->SetupAttachment(VanMesh);
    CollectFeedback = CreateDefaultSubobject<UBinCollectFeedbackComponent>(FName("CollectFeedback"));
    DisposalSphere = CreateDefaultSubobject<UWasteDisposalComponent>(FName("DisposalSphere"));
    DisposalSphere->SetSphereRadius(600.f);
    DisposalSphere->SetupAttachment(VanMesh);
    FuelComponent = CreateDefaultSubobject<UTruckFuelComponent>(FName("FuelComponent"));
    ViewDistance = CreateDefaultSubobject<UViewDistanceComponent>(FName("ViewDistance"));
    RefuelSphere = VanPawnSensor<UVehicleRefuelComponent>(this, "RefuelSphere");
    UpgradeComponent = CreateDefaultSubobject<UTruckUpgradeComponent>(FName("UpgradeComponent"));
    WorkshopSphere = VanPawnSensor<UWorkshopInteractionComponent>(this, "WorkshopSphere");
    TruckYardSphere = VanPawnSensor<UTruckYardInteractionComponent>(this, "TruckYardSphere");
    ShowroomSphere = VanPawnSensor<UShowroomInteractionComponent>(this, "ShowroomSphere");
    WeighbridgeSphere = VanPawnSensor<UWeighbridgeInteractionComponent>(this, "WeighbridgeSphere");
    HaulageSphere = VanPawnSensor<UContainerHaulageComponent>(this, "HaulageSphere");
    RestAreaSphere = VanPawnSensor<URestAreaInteractionComponent>(this, "RestAreaSphere");
    RefuelRangeIndicator = VanPawnIndicator(this, "RefuelRangeIndicator", UVehicleRefuelComponent::StaticClass(), FColor(243, 156, 18, 255));
    WorkshopRangeIndicator =
        VanPawnIndicator(this, "WorkshopRangeIndicator", UWorkshopInteractionComponent::StaticClass(), FColor(0, 255, 255, 255));
    TruckYardRangeIndicator =
        VanPawnIndicator(this, "TruckYardRangeIndicator", UTruckYardInteractionComponent::StaticClass(), FColor(0, 255, 0, 255));
    WeighbridgeRangeIndicator =
        VanPawnIndicator(this, "WeighbridgeRangeIndicator", UWeighbridgeInteractionComponent::StaticClass(), FColor(255, 255, 0, 255));

    SpringArm = CreateDefaultSubobject<USpringArmComponent>(FName("SpringArm"));
    SpringArm->SetupAttachment(VanMesh);
    SpringArm->SetRelativeRotation(FRotator(-25.0, 0.0, 0.0));
    SpringArm->TargetArmLength = 700.f;
    SpringArm->bDoCollisionTest = true;
    SpringArm->bEnableCameraLag = true;
    // The arm ignores the body's rotation, so the view does not pitch and roll with the van on
    // rough ground. It follows that nothing turns the camera unless ApplyArmRotation sets its
    // world rotation.
    SpringArm->SetUsingAbsoluteRotation(true);
    Camera = CreateDefaultSubobject<UCameraComponent>(FName("Camera"));
    Camera->SetupAttachment(SpringArm, USpringArmComponent::SocketName);
    FirstPersonCamera = CreateDefaultSubobject<UCameraComponent>(FName("FirstPersonCamera"));
    FirstPersonCamera->SetupAttachment(VanMesh);
    // The two cameras must not be active together. The cab camera starts off, and
    // SetFirstPersonView later switches the pair in opposite directions.
    FirstPersonCamera->SetAutoActivate(false);

    VanMovement = CreateDefaultSubobject<USorvoVanMovementComponent>(FName("VanMovement"));
    VanMovement->SetUpdatedComponent(VanMesh);
    WheelAnimation = CreateDefaultSubobject<UVehicleWheelAnimationComponent>(FName("WheelAnimation"));
    WheelAnimation->Initialize(VanMesh, VanMovement);
    Lighting = CreateDefaultSubobject<UVehicleLightingComponent>(FName("Lighting"));
    Lighting->Initialize(VanMesh, VanMovement);
    Suspension = CreateDefaultSubobject<UVehicleSuspensionComponent>(FName("Suspension"));
    Suspension->Initialize(VanMesh, VanMovement);
    Recovery = CreateDefaultSubobject<UVehicleRecoveryComponent>(FName("Recovery"));
    Recovery->Initialize(VanMesh, Suspension);
    Damage = CreateDefaultSubobject<UVehicleDamageComponent>(FName("Damage"));
    Wear = CreateDefaultSubobject<UVehicleWearComponent>(FName("Wear"));
    BodyMotion = CreateDefaultSubobject<UVehicleBodyMotionComponent>(FName("BodyMotion"));
    BodyMotion->Initialize(VanMesh, VanMovement, Suspension);

    // Looked up once per process; a missing asset leaves the sound empty.
    static const bool bHasSweeperSound =
        LoadObject<USoundBase>(nullptr, TEXT("/Game/SFX/Road_Sweeper.Road_Sweeper")) != nullptr;
    if (bHasSweeperSound) SweeperSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Road_Sweeper.Road_Sweeper")));
}

// The clock for the camera delays and the brake sound interval. It gives 0 without a world, so
// callers need no check of their own.
double ASorvoVanPawn::WorldSeconds() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetTimeSeconds() : 0.0;
}

// Reports the movement component's velocity, so code asking the actor for its speed gets the
// driving model's figure; zero when there is no movement component.
FVector ASorvoVanPawn::GetVelocity() const
{
    return VanMovement ? VanMovement->Velocity : FVector(0.0, 0.0, 0.0);
}

// ---- Start -------------------------------------------------------------------------------------------

void ASorvoVanPawn::BeginPlay()
{
    // Sets up what depends on configured values: the sweeper's collecting box, the camera's start,
    // and the cargo events. The cargo weight is synchronised last, after the events are bound, so
    // the driving model starts with the weight already aboard and hears of later changes.
    Super::BeginPlay();
    if (FuelComponent) FuelComponent->bElectricVehicle = bElectricVehicle;

    if (bRoadSweeper)
    {
        if (VanMesh && CollectionSphere)
        {
            // The sweep box is built in the body's local space, where one unit is as many
            // centimetres as the body's scale. The reaches are set in centimetres and are
            // therefore divided by it. With the front at local X 50, a scale of 4, a depth of 80
            // cm and a reach of 60 cm, X runs from 50 - 20 = 30 to 50 + 15 = 65, giving a centre
            // of 47.5 and a half size of 17.5.
            const FBox Bounds = ComputeLocalBounds();
            const FVector Scale = VanMesh->GetRelativeScale3D();
            // Takes the size of the scale without its sign and keeps it off zero, so a mirrored or
            // flattened body cannot flip the box or divide by zero.
            auto Floor = [](double V) { return FMath::Max(FMath::Abs(V), 0.0001); };
            const double SX = Floor(Scale.X), SY = Floor(Scale.Y), SZ = Floor(Scale.Z);
            const FVector Min(Bounds.Max.X - SweeperLineDepthBehindCm / SX, Bounds.Min.Y - SweeperLineSideReachCm / SY,
                              Bounds.Min.Z - SweeperLineReachBelowCm / SZ);
            const FVector Max(Bounds.Max.X + SweeperLineReachAheadCm / SX, Bounds.Max.Y + SweeperLineSideReachCm / SY,
                              Bounds.Max.Z + SweeperLineReachAboveCm / SZ);
            CollectionSphere->SetSweeperMode(true);
            CollectionSphere->SetSweepBox((Min + Max) * 0.5, (Max - Min) * 0.5);
        }
        // A sweeper has a speed cap even with its brushes off. SetSweeperActive swaps this value
        // for the working cap while sweeping and puts it back afterwards.
        if (VanMovement) VanMovement->ToolSpeedCapMph = SweeperTopSpeedMph;
        TArray<USceneComponent*> Scene;
        GetComponents(Scene);
        for (USceneComponent* Component : Scene)
        {
            if (!Component || !Component->ComponentHasTag(FName("SideBrush"))) continue;
            // The side is judged in the body's own space, so it does not depend on which way the
            // vehicle faces when play begins.
            const FVector Local = VanMesh ? VanMesh->GetComponentTransform().InverseTransformPosition(Component->GetComponentLocation())
                                          : Component->GetComponentLocation();
            // Brushes at local Y of zero or more get -1 and those on the other side +1, so the two
            // sides spin in opposite directions.
            SideBrushes.Add({Component, Local.Y >= 0.0 ? -1.f : 1.f});
        }
    }

    // Chase camera start.
    CameraYaw = float(GetActorRotation().Yaw);
    // If the maximum distance is set below the minimum, the minimum wins: with 500 and 300 the
    // distance is fixed at 500. The clamp below is then never given a reversed range.
    const float MaxDistance = FMath::Max(MinCameraDistance, MaxCameraDistance);
    TargetCameraDistance = FMath::Clamp(DefaultCameraDistance, MinCameraDistance, MaxDistance);
    if (SpringArm)
    {
        ApplyArmRotation();
        SpringArm->TargetArmLength = TargetCameraDistance;
        SpringArm->CameraLagMaxDistance = CameraLagMaxDistance;
    }
    if (FirstPersonCamera) FirstPersonCamera->Deactivate();
    if (Camera)
    {
        Camera->Activate();
        // Remembers the camera's own field of view before the speed widening starts.
        // UpdateChaseCamera adds its boost to this base each frame, so the boost cannot build up.
        BaseFieldOfView = Camera->FieldOfView;
    }

    if (CollectionSphere)
    {
        // The pawn's sound replaces the component's own only when one is set and loads; otherwise
        // the component keeps what it has.
        if (USoundBase* Pickup = VanPawnLoad(BinPickupSound)) CollectionSphere->BinPickupSound = Pickup;
        CollectionSphere->OnItemCollected.AddDynamic(this, &ASorvoVanPawn::HandleItemCollected);
        CollectionSphere->OnSorvoAmountChanged.AddDynamic(this, &ASorvoVanPawn::HandleCargoAmountChanged);
    }
    if (DisposalSphere)
        if (USoundBase* Unload = VanPawnLoad(UnloadSound)) DisposalSphere->UnloadSound = Unload;

    SyncCargoWeight();
    // An id that was assigned before play, such as one given by whoever spawned the vehicle, is
    // kept. Only a vehicle without one gets a fresh id.
    if (!VehicleId.IsValid()) VehicleId = FGuid::NewGuid();
}

// Puts the view straight behind the body with no easing. The look-ahead is cleared too, because a
// leftover from the last bend would pull the view to one side again once the chase camera runs.
void ASorvoVanPawn::PutCameraBehind()
{
    CameraYaw = float(GetActorRotation().Yaw);
    LookAheadYaw = 0.f;
    ApplyArmRotation();
}

// Copies the total aboard into the driving model as an absolute figure, not a difference, so
// calling it twice for one pickup does no harm. The clamp keeps a negative or excessive total out
// of the mass calculation.
void ASorvoVanPawn::SyncCargoWeight()
{
    if (!CollectionSphere || !VanMovement) return;
    VanMovement->SetCargoWeightKg(FMath::Clamp(CollectionSphere->GetTotalCargoWeightKg(), 0.f, VanMovement->MaxAllowedSorvoWeightKg));
}

// The arguments describe a single waste type, while the driving model needs the whole load. They
// are therefore ignored and the total is read afresh.
void ASorvoVanPawn::HandleCargoAmountChanged(EWasteType WasteType, float NewWeightKg)
{
    SyncCargoWeight();
}

// Runs once for each collected item. The weight is synchronised before the null check, so the
// van's mass follows the load even if the item itself is already gone.
void ASorvoVanPawn::HandleItemCollected(ACollectibleItem* Item, float SellValue, float WeightKg)
{
    SyncCargoWeight();
    if (!Item) return;
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (UPlayerProgressionSubsystem* Progression = Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr)
    {
        // The upgrade and card factors multiply, and each counts as 1 when its source is absent.
        // An item worth 10 with factors 1.2 and 1.5 gives 18.
        const float UpgradeFactor = UpgradeComponent ? UpgradeComponent->GetCollectionExpMultiplier() : 1.f;
        const UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>();
        const float CardFactor = Cards ? Cards->GetEXPMultiplier(ECardExpSource::Collection) : 1.f;
        Progression->AddEXP(Item->ExpReward * UpgradeFactor * CardFactor);
    }
    // Reward-only items have earned their experience above, but they count neither towards lucky
    // finds nor in the company's waste records. Moving this line up would take their experience
    // away.
    if (Item->IsRewardOnly()) return;
    if (ULuckyFindSubsystem* Finds = Instance ? Instance->GetSubsystem<ULuckyFindSubsystem>() : nullptr) Finds->NotifyItemCollected(Item);
    if (UCompanyRecordsSubsystem* Records = Instance ? Instance->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr)
        Records->LogWasteCollection(Item->WasteType, WeightKg, Item->bIsBin);
}

// Adds a trailer hitch to vehicles that carry a mesh tagged "Trailer" and do not already have a
// hitch. It is limited to game worlds, so a vehicle placed in an editor or preview world is left
// as it is.
void ASorvoVanPawn::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    const UWorld* World = GetWorld();
    if (!World || !World->IsGameWorld() || FindComponentByClass<UTrailerHitchComponent>()) return;
    TArray<UStaticMeshComponent*> Meshes;
    GetComponents(Meshes);
    for (UStaticMeshComponent* Mesh : Meshes)
    {
        if (!Mesh || !Mesh->ComponentHasTag(FName("Trailer"))) continue;
        auto* Hitch = NewObject<UTrailerHitchComponent>(this, FName("TrailerHitch"));
        AddOwnedComponent(Hitch);
        // A component made at runtime has to be registered before it ticks or takes part in the
        // world. The search ends after the first tagged mesh, so several trailer meshes still
        // share one hitch.
        Hitch->RegisterComponent();
        break;
    }
}

// ---- Possession --------------------------------------------------------------------------------------

void ASorvoVanPawn::PossessedBy(AController* NewController)
{
    // Only a player's controller starts the engine sound and gets the key mapping; with any other
    // controller the method ends after the base call.
    Super::PossessedBy(NewController);
    APlayerController* Player = Cast<APlayerController>(NewController);
    if (!Player) return;
    if (EngineAudio) EngineAudio->StartEngine();
    if (const UInputMappingContext* Context = VanPawnLoad(DefaultMappingContext))
    {
        if (ULocalPlayer* Local = Player->GetLocalPlayer())
            if (auto* Input = Local->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>())
            {
                FModifyContextOptions Options;
                // Keys still down from before the change of vehicle are ignored until they are
                // released. Without this, the key press that handed over the van could act a
                // second time in it.
                Options.bIgnoreAllPressedKeysUntilRelease = true;
                Input->AddMappingContext(Context, 0, Options);
            }
    }
}

void ASorvoVanPawn::UnPossessed()
{
    if (EngineAudio) EngineAudio->StopEngine();
    Super::UnPossessed();
}

// ---- Frame -------------------------------------------------------------------------------------------

void ASorvoVanPawn::Tick(float DeltaSeconds)
{
    // The camera is updated before the arm length, because ApplyArmRotation works out the length
    // limits that the length code then applies. The two speed samples are shifted at the very end,
    // so a hit can be judged by the speed of the last two frames.
    Super::Tick(DeltaSeconds);

    // Only this game's own driver tires: on a host, the members' trucks are driven from their own games.
    if (IsPlayerControlled() && IsLocallyControlled())
        if (UTirednessSubsystem* Tiredness = UGameInstance::GetSubsystem<UTirednessSubsystem>(GetGameInstance()))
            Tiredness->TickTiredness(DeltaSeconds, this);

    UpdateChaseCamera(DeltaSeconds);

    // Arm length, shortened while reversing.
    if (SpringArm)
    {
        // The limits are applied afresh each frame, so a change to them while driving takes effect
        // without another zoom step.
        TargetCameraDistance = FMath::Clamp(TargetCameraDistance, MinCameraDistance, FMath::Max(MinCameraDistance, MaxCameraDistance));
        // Blends between the full distance and a fraction of it. With a distance of 700, a
        // fraction of 0.8 and a blend of 0.5, the factor is 1 - 0.2 * 0.5 = 0.9 and the arm aims
        // for 630.
        const float Wanted = (1.f + (ReverseArmFraction - 1.f) * ReverseBlend) * TargetCameraDistance;
        float Length = SpringArm->TargetArmLength;
        // Easing starts from the arm's present length, including any shortening by a sign in the
        // last frame, so the camera moves back out gradually once the sign is passed. An
        // interpolation speed of zero or less turns easing off.
        Length = ZoomInterpSpeed > 0.f ? FMath::FInterpTo(Length, Wanted, DeltaSeconds, ZoomInterpSpeed) : Wanted;
        SpringArm->TargetArmLength = FMath::Min(Length, MaxCameraDistance);
        // Short of a site's sign between the camera and the van, and never shorter than it takes to leave
        // the van's own body.
        if (!bFirstPersonView)
        {
            // A maximum of 0 means that there is no limit. The minimum is applied after the
            // maximum, so if the two conflict, getting the camera out of the body wins.
            if (ChaseBoomMaxLength > 0.f) SpringArm->TargetArmLength = FMath::Min(SpringArm->TargetArmLength, ChaseBoomMaxLength);
            SpringArm->TargetArmLength = FMath::Max(SpringArm->TargetArmLength, ChaseBoomMinLength);
        }
    }

    UpdateReverseBeeper();
    UpdateBrakeSound();

    // SetSweeperActive only sets the flag; the sound is started here. Because this is checked each
    // frame, a sound that has run out is started again for as long as the sweeper works.
    if (bRoadSweeper && bSweeperActive && SweeperAudio && !SweeperAudio->IsPlaying())
        if (USoundBase* Sweep = VanPawnLoad(SweeperSound))
        {
            SweeperAudio->SetSound(Sweep);
            SweeperAudio->Play();
        }

    if (!SideBrushes.IsEmpty())
    {
        const float Target = bSweeperActive ? SideBrushSpinRpm : 0.f;
        SideBrushRpm = SideBrushSpinInterpSpeed > 0.f ? FMath::FInterpTo(SideBrushRpm, Target, DeltaSeconds, SideBrushSpinInterpSpeed)
                                                      : Target;
        // Keeps turning the brushes while they run down after switching off. Once the target is
        // zero and the speed is below 0.1 rpm it is set to exactly zero, since the easing would
        // otherwise creep towards it.
        if (Target != 0.f || SideBrushRpm >= 0.1f)
        {
            for (const FSideBrush& Brush : SideBrushes)
                if (USceneComponent* Component = Brush.Brush.Get())
                    Component->AddLocalRotation(FRotator(0.0, SideBrushRpm * 6.f * DeltaSeconds * Brush.Sign, 0.0));
        }
        else
        {
            SideBrushRpm = 0.f;
        }
    }

    if (VanMovement && !PullAwaySound.IsNull())
    {
        const float Mph = VanMovement->GetForwardSpeedMph();
        // Being almost still, or rolling backwards, arms the sound for the next start. It plays
        // once and stays disarmed until the van has slowed below 0.5 mph again, so lifting and
        // pressing the pedal on the move does not repeat it.
        if (Mph < 0.5f) bPullAwayArmed = true;
        if (bPullAwayArmed && VanMovement->GetThrottleInput() > 0.f && !VanMovement->GetIsBraking() &&
            VanMovement->GetCurrentGear() == 1 && Mph > PullAwaySoundMinSpeedMph)
        {
            if (USoundBase* PullAway = VanPawnLoad(PullAwaySound))
                UGameplayStatics::SpawnSoundAttached(PullAway, VanMesh, NAME_None, FVector::ZeroVector, 0, false, 1.f, 1.f);
            // Disarmed even if the asset fails to load, so a missing sound is not looked up again
            // on every frame of the start.
            bPullAwayArmed = false;
        }
    }

    // Two frames are kept because contact may already have slowed the body by the time its speed
    // is sampled. NotifyHit takes the larger of the two.
    SpeedLastFrame = SpeedThisFrame;
    SpeedThisFrame = VanMesh && VanMesh->IsSimulatingPhysics() ? float(VanMesh->GetPhysicsLinearVelocity().Size()) : 0.f;
}

// Starts below -30 cm/s and stops only at -5 cm/s or above. The gap keeps the beeper from
// stuttering when the speed hovers around one limit: at -20 it stays silent if it was off and
// carries on if it was on.
void ASorvoVanPawn::UpdateReverseBeeper()
{
    if (!ReverseAudio || ReversingSound.IsNull() || !VanMovement) return;
    const float Speed = VanMovement->GetForwardSpeed();
    if (!bReverseBeeperOn && Speed < -30.f) bReverseBeeperOn = true;
    if (!bReverseBeeperOn) return;
    if (Speed < -5.f)
    {
        // The check runs every frame while reversing, so a sound that is not a loop is played
        // again when it ends.
        if (!ReverseAudio->IsPlaying())
        {
            ReverseAudio->SetSound(VanPawnLoad(ReversingSound));
            ReverseAudio->Play();
        }
    }
    else
    {
        bReverseBeeperOn = false;
        if (ReverseAudio->IsPlaying()) ReverseAudio->FadeOut(0.1f, 0.f);
    }
}

// Plays one sound for each spell of braking. If the first frame fails the speed or interval test,
// the test is repeated while the brakes stay on, so the sound may start later in the same spell.
// The interval is counted from the start of one sound to the start of the next.
void ASorvoVanPawn::UpdateBrakeSound()
{
    if (!VanMovement) return;
    const double Now = WorldSeconds();
    if (VanMovement->GetIsBraking())
    {
        // The absolute speed is used so that braking out of reverse can be heard too.
        if (!bBrakingSoundOn && FMath::Abs(VanMovement->GetForwardSpeedMph()) >= BrakingSoundMinSpeedMph &&
            Now - LastBrakingSoundTime >= BrakingSoundMinIntervalSeconds)
        {
            bBrakingSoundOn = true;
            LastBrakingSoundTime = Now;
            ++BrakingSoundCount;
            if (USoundBase* Brake = VanPawnLoad(BrakingSound))
                ActiveBrakeAudio = UGameplayStatics::SpawnSoundAttached(Brake, VanMesh, NAME_None, FVector::ZeroVector, 0, false, 1.f,
                                                                        BrakingSoundPitchMultiplier);
        }
        return;
    }
    if (bBrakingSoundOn)
    {
        // The flag is set only when a sound was started, so releasing the brakes after a silent
        // spell does nothing. The pointer is checked before use because a finished sound component
        // may have been destroyed in the meantime.
        bBrakingSoundOn = false;
        if (IsValid(ActiveBrakeAudio) && ActiveBrakeAudio->IsPlaying()) ActiveBrakeAudio->FadeOut(0.15f, 0.f);
        ActiveBrakeAudio = nullptr;
    }
}

// The one place where the stored yaw and pitch become the arm's world rotation. The probe may
// lower the pitch of the local copy, but CameraPitch itself is untouched, so the player's chosen
// angle returns once the obstacle is passed.
void ASorvoVanPawn::ApplyArmRotation()
{
    if (!SpringArm) return;
    // The dip for reversing grows with the same blend that shortens the arm, so both ease in and
    // out together.
    FRotator Rotation(CameraPitch - ReversePitchDegrees * ReverseBlend, CameraYaw, 0.0);
    ProbeChaseBoom(Rotation);
    // Skips the write when nothing has moved noticeably, which saves updating the arm and the
    // camera attached to it.
    if (!SpringArm->GetComponentRotation().Equals(Rotation, 1e-4)) SpringArm->SetWorldRotation(Rotation);
}

void ASorvoVanPawn::ProbeChaseBoom(FRotator& InOutRotation)
{
    // Both limits are cleared before the early return, so in first person no limit from an older
    // probe stays behind.
    ChaseBoomMinLength = 0.f;
    ChaseBoomMaxLength = 0.f;
    UWorld* World = GetWorld();
    if (!SpringArm || !VanMesh || !World || bFirstPersonView) return;
    // The van's own shape, down to the road under it: the boom must leave it before the camera sits.
    // Measured once: the parts of a van do not move about it.
    if (!ChaseBoomBounds.IsValid)
    {
        ChaseBoomBounds = ComputeLocalBounds();
        // The box is stretched down to the body's origin if its parts end above it, so the gap
        // beneath a high body counts as part of the van.
        ChaseBoomBounds.Min.Z = FMath::Min(ChaseBoomBounds.Min.Z, 0.0);
    }
    const FBox& Own = ChaseBoomBounds;
    const FTransform& Body = VanMesh->GetComponentTransform();
    const FVector Pivot = SpringArm->GetComponentLocation() + SpringArm->TargetOffset;
    // The camera has to clear the body by the radius of the arm's own collision probe and another
    // 20 cm.
    const double Margin = SpringArm->ProbeSize + 20.0;
    auto ExitDistance = [&](const FVector& Direction) {
        const FVector Start = Body.InverseTransformPosition(Pivot);
        const FVector Along = Body.InverseTransformVector(Direction);
        double Exit = 0.0;
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            const double D = Along[Axis];
            // A boom running parallel to a pair of faces does not leave through them. Skipping the
            // axis also avoids dividing by nearly zero.
            if (FMath::Abs(D) < 1e-9) continue;
            const double T = ((D > 0.0 ? Own.Max[Axis] : Own.Min[Axis]) - Start[Axis]) / D;
            Exit = Exit <= 0.0 ? T : FMath::Min(Exit, T);
        }
        // In world centimetres along the boom (the body may be scaled).
        return FMath::Max(Exit, 0.0) * Along.Size();
    };
    // Nothing is drawn without a window: the boom only needs its length out of the van.
    if (!FApp::CanEverRender())
    {
        ChaseBoomMinLength = float(ExitDistance(-InOutRotation.Vector()) + Margin);
        return;
    }
    // One set of query params kept for every frame's probe (the van's own ignore list set afresh), so the
    // probe makes no list each frame.
    static FCollisionQueryParams Params(FName(TEXT("ChaseBoom")), false);
    // The static object is shared by all vans in the process, so whichever van probed last has
    // left itself in the ignore list. Without the reset, this van's boom would pass through that
    // other one.
    Params.ClearIgnoredActors();
    Params.AddIgnoredActor(this);
    const FCollisionShape Probe = FCollisionShape::MakeSphere(SpringArm->ProbeSize);
    // How far a point stands from the van's own shape, in world centimetres.
    auto Clearance = [&](const FVector& At) {
        const FVector Local = Body.InverseTransformPosition(At);
        // The box's closest point to a position inside it is that position, so anywhere within the
        // van the clearance is zero. The gap is measured in local units and scaled axis by axis,
        // because the body's scale may differ between axes.
        return ((Own.GetClosestPointTo(Local) - Local) * Body.GetScale3D()).Size();
    };
    // Where the road, a wall or a container's side stops the boom at the van or just over it (backed up
    // to a bay's wall, looking up from low down), the boom tilts down a step at a time, the camera rising
    // over the van and the wall, until the camera has room to look at the van from outside it. A ceiling
    // (a tree's crown, a bridge) is not got over by rising: the arm pulls in under it.
    const double Length = FMath::Max(double(SpringArm->TargetArmLength), double(MinCameraDistance));
    // How far the search may tilt: a pitch of -25 leaves 40 degrees down to -65. A view that is
    // already steeper gives 0, and the loop ends after one sweep.
    const double MostTilt = FMath::Max(InOutRotation.Pitch - ChaseBoomLowestPitch, 0.0);
    double Tilt = 0.0;
    // The last step is cut to the limit, so the steepest angle is tried too and the loop is
    // certain to end there. A remaining tilt of 12 degrees is tried at 0, 5, 10 and 12.
    for (double Step = 0.0;; Step = FMath::Min(Step + ChaseBoomTiltStep, MostTilt))
    {
        Tilt = Step;
        const FVector Boom = -FRotator(InOutRotation.Pitch - Step, InOutRotation.Yaw, InOutRotation.Roll).Vector();
        FHitResult Hit;
        // The search stops at the first angle with nothing in the way, with a surface facing
        // downwards above the camera, with no tilt left, or with enough clearance where the boom
        // is stopped. The order matters: the later tests read the hit, which means something only
        // if the sweep found one.
        if (!World->SweepSingleByChannel(Hit, Pivot, Pivot + Boom * Length, FQuat::Identity, SpringArm->ProbeChannel, Probe, Params) ||
            !Hit.bBlockingHit || Hit.ImpactNormal.Z < -0.5 || Step >= MostTilt || Clearance(Pivot + Boom * double(Hit.Distance)) >= ChaseBoomRoomCm)
            break;
    }
    // Up at once as far as the wall asks; back down gently once it is passed, so the view does not jump
    // at every post it clears.
    ChaseBoomTilt = Tilt >= ChaseBoomTilt ? float(Tilt) : FMath::FInterpTo(ChaseBoomTilt, float(Tilt), World->GetDeltaSeconds(), 3.f);
    // The eased tilt may still be large after the player has looked further down, so the result is
    // held at -65. If the player's own pitch is below that, the inner minimum picks it and the
    // view is left alone.
    InOutRotation.Pitch = FMath::Max(InOutRotation.Pitch - ChaseBoomTilt, FMath::Min(InOutRotation.Pitch, ChaseBoomLowestPitch));
    const FVector Boom = -InOutRotation.Vector();
    // The minimum length has to be set before SiteSignBoomLimit is called, since that method
    // compares each sign's distance with it.
    ChaseBoomMinLength = float(ExitDistance(Boom) + Margin);
    ChaseBoomMaxLength = SiteSignBoomLimit(Pivot, Boom);
}

// Gives the longest arm that keeps the camera on the van's side of the nearest sign in the way, or
// 0 for no limit. The pivot is in world space and the boom is a unit vector from the van towards
// the camera.
float ASorvoVanPawn::SiteSignBoomLimit(const FVector& Pivot, const FVector& Boom)
{
    UWorld* World = GetWorld();
    // The drop-offs' signs within reach of the camera, looked for twice a second or after a drive of 20 m.
    const double Now = WorldSeconds();
    // The middle test catches a clock that has gone backwards, as after a change of world. Without
    // it the list would stay stale until the new clock caught up with the old time.
    if (Now - ChaseSignsTime > 0.5 || Now < ChaseSignsTime || FVector::DistSquared(ChaseSignsAt, Pivot) > 2000.0 * 2000.0)
    {
        ChaseSignsTime = Now;
        ChaseSignsAt = Pivot;
        ChaseSigns.Reset();
        const double Reach = double(MaxCameraDistance) + 3000.0;
        // Signs are held by weak pointers, because a drop-off may be destroyed before the next
        // search. The loop below then finds null and passes over it.
        for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It)
            if (UWasteSignComponent* Sign = It->Sign; Sign && FVector::DistSquared(Sign->GetComponentLocation(), Pivot) < Reach * Reach)
                ChaseSigns.Add(Sign);
    }
    // A site's sign is a wide board over its bay, turned to the camera: seen from beyond it, it hides the
    // van and the bay. The camera stops on the van's side of the board's line across the boom, unless the
    // board hangs higher than the boom there (the camera looks down at the van under it).
    const double Flat = FVector2D(Boom.X, Boom.Y).Size();
    // With the camera almost straight above, the boom has no usable horizontal direction, and the
    // divisions below would blow up.
    if (Flat < 1e-3) return 0.f;
    const FVector2D Along(Boom.X / Flat, Boom.Y / Flat);
    double Limit = 0.0;
    for (const TWeakObjectPtr<UWasteSignComponent>& Weak : ChaseSigns)
    {
        const UWasteSignComponent* Sign = Weak.Get();
        const UStaticMeshComponent* Panel = Sign ? Sign->Panel : nullptr;
        if (!Panel || !Sign->bSignVisible || Sign->bHardHidden || !Panel->IsVisible()) continue;
        const FVector Centre = Panel->GetComponentLocation();
        // The panel is taken as 100 units wide before scaling, so half its width is 50 times the
        // scale. The probe's radius is added because the camera needs that much space beside the
        // board.
        const double HalfWidth = 50.0 * FMath::Abs(Panel->GetComponentScale().Y) + SpringArm->ProbeSize;
        const FVector2D To(Centre.X - Pivot.X, Centre.Y - Pivot.Y);
        // Ahead is how far the board lies along the boom on the ground, and Aside how far off that
        // line its centre is. A board behind the pivot has a negative Ahead and is skipped below.
        const double Ahead = To.X * Along.X + To.Y * Along.Y;
        const double Aside = FMath::Abs(To.X * Along.Y - To.Y * Along.X);
        const double Bottom = Centre.Z - 50.0 * FMath::Abs(Panel->GetComponentScale().Z);
        // The last test compares the board's lower edge with the height of the boom at that point.
        // At 25 degrees the boom has risen about 280 cm after 600 cm on the ground, so a board
        // whose edge is 300 cm above the pivot does not limit it.
        if (Ahead <= 0.0 || Aside > HalfWidth || Bottom > Pivot.Z + Boom.Z / Flat * Ahead) continue;
        // Stops short of the board by the probe's radius and 20 cm, then turns the ground distance
        // into a length along the boom. With Ahead 600, a radius of 12 and a share of 0.906 this
        // is 568 / 0.906, about 627 cm.
        const double Length = FMath::Max(Ahead - SpringArm->ProbeSize - 20.0, 0.0) / Flat;
        // A board too close to leave the camera its room round the van (a sign on the roof of the building
        // the van stands against) is looked past: a camera in the van's roof shows less than one past a sign.
        if (Length < double(ChaseBoomMinLength) + ChaseBoomRoomCm) continue;
        // The nearest board decides. A length that gets this far is at least the 200 cm of room
        // asked for above, so 0 stays free to mean that no board was found.
        Limit = Limit > 0.0 ? FMath::Min(Limit, Length) : Length;
    }
    return float(Limit);
}

// A console aid that writes the camera, the driven van's body and the nearby signs to the log, and
// changes nothing. The body's box is in local units, so its scale is logged alongside to turn it
// into centimetres.
void ASorvoVanPawn::ConsoleCameraReport(UWorld* World)
{
    APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
    ASorvoVanPawn* Van = Player ? Cast<ASorvoVanPawn>(Player->GetPawn()) : nullptr;
    if (!Van || !Van->VanMesh || !Player->PlayerCameraManager)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Vehicle.Camera: no vehicle is driven"));
        return;
    }
    const APlayerCameraManager* View = Player->PlayerCameraManager;
    const FVector At = View->GetCameraLocation();
    const FRotator Look = View->GetCameraRotation();
    UE_LOG(LogKelpmoor, Display, TEXT("Vehicle.Camera: camera %.1f %.1f %.1f pitch %.2f yaw %.2f fov %.1f%s"), At.X, At.Y, At.Z, Look.Pitch,
           Look.Yaw, View->GetFOVAngle(), Van->bFirstPersonView ? TEXT(" (cab)") : TEXT(""));
    const FTransform& Body = Van->VanMesh->GetComponentTransform();
    const FRotator Turn = Body.Rotator();
    const FBox Box = Van->ComputeLocalBounds();
    UE_LOG(LogKelpmoor, Display, TEXT("Vehicle.Camera: body %.1f %.1f %.1f pitch %.2f yaw %.2f roll %.2f scale %.3f %.3f %.3f box %.1f %.1f %.1f %.1f %.1f %.1f"),
           Body.GetLocation().X, Body.GetLocation().Y, Body.GetLocation().Z, Turn.Pitch, Turn.Yaw, Turn.Roll, Body.GetScale3D().X,
           Body.GetScale3D().Y, Body.GetScale3D().Z, Box.Min.X, Box.Min.Y, Box.Min.Z, Box.Max.X, Box.Max.Y, Box.Max.Z);
    // The site signs within 60 m, each as its board: centre, turn and half size.
    for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It)
    {
        const UWasteSignComponent* Sign = It->Sign;
        const UStaticMeshComponent* Panel = Sign ? Sign->Panel : nullptr;
        if (!Panel || FVector::Dist(Panel->GetComponentLocation(), At) > 6000.0) continue;
        const FVector Centre = Panel->GetComponentLocation();
        const FVector Half = Panel->GetComponentScale().GetAbs() * 50.0;
        UE_LOG(LogKelpmoor, Display, TEXT("Vehicle.Camera: sign \"%s\" %.1f %.1f %.1f yaw %.2f half %.1f %.1f %.1f %s"), *It->DropOffName,
               Centre.X, Centre.Y, Centre.Z, Panel->GetComponentRotation().Yaw, Half.X, Half.Y, Half.Z,
               Sign->bSignVisible && Panel->IsVisible() ? TEXT("shown") : TEXT("hidden"));
    }
}

void ASorvoVanPawn::UpdateChaseCamera(float DeltaSeconds)
{
    // Runs only for a van with a player at the controls in the outside view. The dependencies are
    // checked here once, so the code below uses the mesh and the world without asking again.
    if (!IsPlayerControlled() || bFirstPersonView || !VanMesh || !GetWorld() || !SpringArm) return;
    const USorvoGameUserSettings* Settings = USorvoGameUserSettings::Get();
    const bool bChase = !Settings || Settings->bChaseCamera;

    const float Throttle = VanMovement ? VanMovement->GetThrottleInput() : 0.f;
    const float Forward = VanMovement ? VanMovement->GetForwardSpeed() : 0.f;
    // Needs both a pedal pressed backwards and real backward movement. Braking from forward speed
    // also has a negative throttle, and must not pull the camera in as if the van were reversing.
    const float BlendTarget = (bChase && Throttle < -0.05f && Forward < -20.f) ? 1.f : 0.f;
    ReverseBlend = FMath::FInterpTo(ReverseBlend, BlendTarget, DeltaSeconds, 3.f);

    float Speed = 0.f;
    if (VanMesh->IsSimulatingPhysics())
    {
        const FVector V = VanMesh->GetPhysicsLinearVelocity();
        // Only the horizontal speed counts, so dropping off a kerb does not widen the view.
        Speed = float(std::sqrt(V.X * V.X + V.Y * V.Y));
    }

    if (Camera)
    {
        // The view widens in proportion to speed up to ChaseFOVFullSpeed and no further. With the
        // chase camera switched off the target is the plain base, so a widened view eases back.
        const float Fov = BaseFieldOfView + (bChase ? ChaseFOVBoost * FMath::Clamp(Speed / ChaseFOVFullSpeed, 0.f, 1.f) : 0.f);
        Camera->FieldOfView = FMath::FInterpTo(Camera->FieldOfView, Fov, DeltaSeconds, 2.f);
    }

    // Setting off after a look: the driver has stopped looking round and wants the road ahead, so the
    // camera goes back behind the van at its full rate while the pedal is down, not first waiting for the
    // look delay and the van's speed (it would stay in front for the first seconds of every drive, and
    // for good when the van stopped again before it came round).
    const bool bPedal = FMath::Abs(Throttle) > 0.05f;
    // Notes the moment the pedal goes down, not the time it is held. Looking round later with the
    // pedal still down makes the look the newer event, so the usual delay applies again.
    if (bPedal && !bThrottleHeld) LastSetOffTime = WorldSeconds();
    bThrottleHeld = bPedal;
    const bool bSetOffAfterLook = bPedal && LastSetOffTime >= LastLookInputTime;
    if (bChase && (bSetOffAfterLook || (WorldSeconds() - LastLookInputTime >= ChaseRecenterDelaySeconds && Speed > ChaseMinSpeed)))
    {
        const float YawRate = VanMesh->IsSimulatingPhysics() ? float(VanMesh->GetPhysicsAngularVelocityInDegrees().Z) : 0.f;
        // The yaw rate turns the view into the bend, limited on either side. For example, a rate
        // of 30 degrees a second with a factor of 0.5 looks 15 degrees ahead. There is no
        // look-ahead once the reversing blend is past half.
        const float LookTarget = ReverseBlend > 0.5f ? 0.f
                                                     : FMath::Clamp(YawRate * ChaseLookAheadPerYawRate, -ChaseLookAheadMaxDegrees,
                                                                    ChaseLookAheadMaxDegrees);
        LookAheadYaw = FMath::FInterpTo(LookAheadYaw, LookTarget, DeltaSeconds, 2.f);
        // Normalising takes the short way round: from a camera yaw of 170 to a body yaw of -170
        // the error is 20 degrees, not -340. CameraYaw itself may therefore grow beyond 180
        // without harm.
        const float Error = FRotator::NormalizeAxis(LookAheadYaw + float(GetActorRotation().Yaw) - CameraYaw);
        // The pull back behind the van starts at nothing at ChaseMinSpeed and is full at twice
        // that speed. With 150 as the minimum, 225 cm/s gives half the rate. This keeps the camera
        // from lurching as the van passes the threshold.
        const float SpeedFactor =
            bSetOffAfterLook ? 1.f : FMath::Clamp((Speed - ChaseMinSpeed) / FMath::Max(ChaseMinSpeed, 1.f), 0.f, 1.f);
        // The step is limited to the whole error, so a long frame brings the camera exactly behind
        // the van and not past it.
        CameraYaw += FMath::Clamp(DeltaSeconds * ChaseYawInterpSpeed * SpeedFactor, 0.f, 1.f) * Error;
    }
    else
    {
        // While the player is looking round, the camera's yaw is left alone and only the
        // look-ahead fades, so a later return does not begin with an old bend.
        LookAheadYaw = FMath::FInterpTo(LookAheadYaw, 0.f, DeltaSeconds, 2.f);
    }
    ApplyArmRotation();
}

// ---- Camera controls ---------------------------------------------------------------------------------

void ASorvoVanPawn::HandleLook(const FInputActionValue& Value)
{
    const FVector2D Axis = Value.Get<FVector2D>();
    HandleLookXY(float(Axis.X), float(Axis.Y));
}

// The rotation is applied at once, so the view answers in the same frame as the input. An inverted
// vertical axis changes only the sign of Y.
void ASorvoVanPawn::HandleLookXY(float X, float Y)
{
    CameraYaw += CameraSensitivity * X;
    CameraPitch = FMath::Clamp(CameraPitch + CameraSensitivity * (bInvertLookY ? -Y : Y), MinCameraPitch, MaxCameraPitch);
    ApplyArmRotation();
    // Events with no real movement do not count as looking. Otherwise they would keep restarting
    // the delay and the camera would not come back behind the van.
    if (FMath::Abs(X) > 0.0001f || FMath::Abs(Y) > 0.0001f) LastLookInputTime = WorldSeconds();
}

void ASorvoVanPawn::HandleZoom(const FInputActionValue& Value)
{
    HandleZoomValue(VanPawnAxis1D(Value));
}

// A positive value zooms in. The step that reaches the minimum distance stops there, and the next
// one enters the cab; any zoom out from the cab returns to the outside view.
void ASorvoVanPawn::HandleZoomValue(float Value)
{
    if (!bFirstPersonView)
    {
        if (Value > 0.f && TargetCameraDistance <= MinCameraDistance + 0.0001f)
        {
            SetFirstPersonView(true);
            return;
        }
        TargetCameraDistance =
            FMath::Clamp(TargetCameraDistance - Value * ZoomStep, MinCameraDistance, FMath::Max(MaxCameraDistance, MinCameraDistance));
        return;
    }
    if (Value < 0.f) SetFirstPersonView(false);
}

void ASorvoVanPawn::SetFirstPersonView(bool bFirstPerson)
{
    // Set before anything else, because ApplyArmRotation probes around the van only in the outside
    // view. Set later, the return from the cab would run without a probe.
    bFirstPersonView = bFirstPerson;
    if (bFirstPerson)
    {
        if (VanMesh && FirstPersonCamera)
        {
            if (FirstPersonCamera->GetAttachParent() != VanMesh)
                FirstPersonCamera->AttachToComponent(VanMesh, FAttachmentTransformRules::KeepRelativeTransform);
            if (FirstPersonCamera->IsUsingAbsoluteLocation()) FirstPersonCamera->SetUsingAbsoluteLocation(false);
            if (FirstPersonCamera->IsUsingAbsoluteRotation()) FirstPersonCamera->SetUsingAbsoluteRotation(false);
            const FBox Bounds = ComputeLocalBounds();
            const FVector Scale = VanMesh->GetRelativeScale3D();
            auto Floor = [](double V) { return FMath::Max(FMath::Abs(V), 0.0001); };
            const FVector Centre = Bounds.GetCenter();
            // The camera sits at the front of the measured body, at mid width and mid height,
            // shifted by an offset in centimetres. The offset is divided by the scale as the
            // position is local: 40 cm on a body scaled by 4 is 10 units.
            FirstPersonCamera->SetRelativeLocationAndRotation(
                FVector(Bounds.Max.X + FirstPersonCameraOffset.X / Floor(Scale.X), Centre.Y + FirstPersonCameraOffset.Y / Floor(Scale.Y),
                        Centre.Z + FirstPersonCameraOffset.Z / Floor(Scale.Z)),
                FRotator::ZeroRotator);
            FirstPersonCamera->FieldOfView = FirstPersonFieldOfView;
        }
    }
    else
    {
        // The outside view comes back directly behind the van at the closest distance. Setting the
        // arm itself as well as the target avoids a slide from the old length, and one step in
        // takes the player back to the cab.
        CameraYaw = float(GetActorRotation().Yaw);
        ApplyArmRotation();
        TargetCameraDistance = MinCameraDistance;
        if (SpringArm) SpringArm->TargetArmLength = MinCameraDistance;
    }
    if (FirstPersonCamera) FirstPersonCamera->SetActive(bFirstPerson);
    if (Camera) Camera->SetActive(!bFirstPerson);
}

// Measures the vehicle in the body's local space: the body's own mesh plus the visible parts
// attached to it at any depth. The chase boom, the cab camera and the sweeper's box all rest on
// this result, so a change here moves all three.
FBox ASorvoVanPawn::ComputeLocalBounds() const
{
    FBox Result;
    FBox Acceptance;
    if (VanMesh && VanMesh->GetStaticMesh())
    {
        Result = VanMesh->GetStaticMesh()->GetBounds();
        const FVector Size = Result.GetSize();
        // Parts may reach at most one body size beyond the body on each side. A cube from -50 to
        // 50 accepts parts within -150 to 150. This keeps a part that reaches far out, such as a
        // large effect mesh, from swelling the box.
        Acceptance = FBox(Result.Min - Size, Result.Max + Size);
    }
    if (VanMesh)
    {
        const FTransform& BodyWorld = VanMesh->GetComponentTransform();
        TArray<USceneComponent*> Descendants;
        VanMesh->GetChildrenComponents(true, Descendants);
        for (const USceneComponent* Child : Descendants)
        {
            const auto* Mesh = Cast<UMeshComponent>(Child);
            // Wheels, hidden parts and parts with an absolute location are left out. The last kind
            // does not move with the body, so its place relative to the van means nothing.
            if (!Mesh || !Mesh->IsVisible() || Mesh->ComponentHasTag(FName("Wheel")) || Mesh->IsUsingAbsoluteLocation()) continue;
            const auto* StaticMesh = Cast<UStaticMeshComponent>(Mesh);
            if (StaticMesh && !StaticMesh->GetStaticMesh()) continue;
            FBox Local;
            if (!Mesh->GetLocalBounds(Local)) continue;
            // The part's bounds in the body's local space.
            const FTransform ToBody = Mesh->GetComponentTransform().GetRelativeTransform(BodyWorld);
            FBox InBody;
            // The three lowest bits of the index pick the maximum or minimum on X, Y and Z; corner
            // 5 is X max, Y min, Z max. All eight corners are needed because a rotated part's
            // extremes can come from any of them.
            for (int32 Corner = 0; Corner < 8; ++Corner)
            {
                const FVector P((Corner & 1) ? Local.Max.X : Local.Min.X, (Corner & 2) ? Local.Max.Y : Local.Min.Y,
                                (Corner & 4) ? Local.Max.Z : Local.Min.Z);
                InBody += ToBody.TransformPosition(P);
            }
            // Without a body mesh there is no acceptance box, and parts are taken whatever their
            // size. Otherwise a part has to lie wholly inside it, and one that sticks out is
            // dropped completely, not trimmed.
            if (Acceptance.IsValid &&
                !(InBody.Min.X > Acceptance.Min.X && InBody.Min.Y > Acceptance.Min.Y && InBody.Min.Z > Acceptance.Min.Z &&
                  InBody.Max.X < Acceptance.Max.X && InBody.Max.Y < Acceptance.Max.Y && InBody.Max.Z < Acceptance.Max.Z))
                continue;
            Result += InBody;
        }
    }
    // With nothing to measure, a box 200 units on each side stands in, so callers get a usable
    // size.
    if (!Result.IsValid) return FBox(FVector(-100.0, -100.0, -100.0), FVector(100.0, 100.0, 100.0));
    return Result;
}

// ---- Use and parking ---------------------------------------------------------------------------------

void ASorvoVanPawn::SetInactive(bool bInactive)
{
    // A repeated call with the same state does nothing, so the sounds, sensors and fuel are
    // touched only on a real change.
    if (bInactive == bLeftParked) return;
    bLeftParked = bInactive;
    if (VanMovement) VanMovement->bLeftParked = bInactive;
    if (bInactive)
    {
        if (VanMovement)
        {
            // The movement component keeps its last input, so a van left with the pedal down would
            // go on driving without a driver.
            VanMovement->SetThrottleInput(0.f);
            VanMovement->SetSteeringInput(0.f);
        }
        // A sweeper's collecting is tied to its brushes and is released by SetSweeperActive
        // further down, hence the exception.
        if (CollectionSphere && !bRoadSweeper) CollectionSphere->SetInteractHeld(false);
        if (DisposalSphere)
        {
            DisposalSphere->SetInteractHeld(false);
            DisposalSphere->StopUnloading();
        }
        if (RefuelSphere) RefuelSphere->SetInteractHeld(false);
        SetSweeperActive(false);
        if (HornAudio && HornAudio->IsPlaying()) HornAudio->FadeOut(0.08f, 0.f);
    }
    if (FuelComponent) FuelComponent->SetComponentTickEnabled(!bInactive);
    TArray<UInteractionSensorComponent*> Sensors;
    GetComponents(Sensors);
    for (UInteractionSensorComponent* Sensor : Sensors)
    {
        if (!Sensor) continue;
        Sensor->SetGenerateOverlapEvents(!bInactive);
        // The overlaps are worked out again at once, because a parked van does not move and might
        // otherwise keep, or fail to regain, its contacts until something else triggers an update.
        Sensor->UpdateOverlaps();
    }
}

void ASorvoVanPawn::SetTrailerAttached(bool bAttached)
{
    // The flag is stored even when the van has no hitch component. The trailer is refreshed before
    // the haulage sensor, whose hitch point depends on whether the trailer is there.
    bTrailerAttached = bAttached;
    if (UTrailerHitchComponent* Hitch = FindComponentByClass<UTrailerHitchComponent>()) Hitch->RefreshOptionalTrailer();
    // The rear hitch point moves to the trailer, or back to the body.
    if (HaulageSphere) HaulageSphere->RefreshHitchPoint();
}

// ---- Hits --------------------------------------------------------------------------------------------

float ASorvoVanPawn::LowSpeedCrashVolume(float ImpactMph) const
{
    // Maps the force of the impact to a volume between 0.5 and 1. With a minimum of 5 mph and a
    // threshold of 30, an impact of 17.5 mph is halfway and gives 0.75. If the two settings are
    // equal there is no range to divide by, and the volume jumps from 0.5 to 1 at the threshold.
    const float Span = CrashSpeedThresholdMph - MinimumCrashImpactMph;
    const float Fraction = FMath::Abs(Span) <= 1e-8f ? (ImpactMph >= CrashSpeedThresholdMph ? 1.f : 0.f)
                                                     : FMath::Clamp((ImpactMph - MinimumCrashImpactMph) / Span, 0.f, 1.f);
    return 0.5f * (1.f + Fraction);
}

// Called by physics for contacts of the body, possibly many times in one crash. Damage, fines and
// the launch tracker see each call, because the cooldown further down limits only the sound.
void ASorvoVanPawn::NotifyHit(UPrimitiveComponent* MyComp, AActor* Other, UPrimitiveComponent* OtherComp, bool bSelfMoved,
                              FVector HitLocation, FVector HitNormal, FVector NormalImpulse, const FHitResult& Hit)
{
    Super::NotifyHit(MyComp, Other, OtherComp, bSelfMoved, HitLocation, HitNormal, NormalImpulse, Hit);
    if (Damage)
    {
        Damage->HandleVehicleHit(Other, OtherComp, HitLocation, HitNormal);
        Damage->HandleFineHit(Other, OtherComp, HitNormal);
    }
    ULaunchTrackerSubsystem::NotifyVehicleHit(this, Other, OtherComp);
    // A knocked prop or bin makes its own noise.
    if (AKnockableProp::HandleVanHit(this, Other, OtherComp, HitLocation)) return;
    UWorld* World = GetWorld();
    if (!World || (LowSpeedCrashSound.IsNull() && HighSpeedCrashSound.IsNull())) return;
    const double Now = World->GetTimeSeconds();
    if (Now - LastCrashSoundTime < CrashSoundCooldownSeconds) return;
    const float Mass = VanMovement ? FMath::Max(VanMovement->GetTotalMassKg(), 1.f) : 1000.f;
    // An impulse divided by the mass is the change of speed it caused. At 2200 kg an impulse of
    // 1,100,000 kg cm/s is 500 cm/s, about 11.2 mph. The total mass is used, so a loaded van needs
    // a larger impulse for the same sound.
    const float ImpactMph = float(NormalImpulse.Size()) / Mass * VanPawnMphPerCmS;
    float Threshold = MinimumCrashImpactMph;
    // A normal pointing mostly up or down, within about 45 degrees of vertical, is ground or a
    // ramp. It needs at least 10 mph, so landings and bumps in the road do not sound like crashes.
    if (FMath::Abs(HitNormal.Z) > 0.7) Threshold = FMath::Max(Threshold, 10.f);
    if (ImpactMph < Threshold) return;
    // The choice between the two sounds goes by how fast the van was driving, not by the impact. A
    // fast van that only grazes a wall still gets the high-speed sound if the impact passes the
    // minimum.
    const float VehicleMph = FMath::Max(SpeedThisFrame, SpeedLastFrame) * VanPawnMphPerCmS;
    const bool bHighSpeed = VehicleMph > CrashSpeedThresholdMph;
    USoundBase* Sound = VanPawnLoad(bHighSpeed ? HighSpeedCrashSound : LowSpeedCrashSound);
    if (!Sound) return;
    // The cooldown starts only when a sound is really played, so a contact that was too weak
    // cannot swallow the real crash right after it.
    LastCrashSoundTime = Now;
    const float Volume = bHighSpeed ? 1.f : LowSpeedCrashVolume(ImpactMph);
    ++CrashSoundCount;
    LastCrashVolume = Volume;
    bLastCrashHighSpeed = bHighSpeed;
    UGameplayStatics::PlaySoundAtLocation(this, Sound, HitLocation, Volume, 1.f);
}

// ---- Input -------------------------------------------------------------------------------------------

void ASorvoVanPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    Super::SetupPlayerInputComponent(PlayerInputComponent);
    if (!PlayerInputComponent) return;
    if (UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(PlayerInputComponent))
    {
        // An action without an asset is skipped, so a vehicle can leave controls unassigned. The
        // pointer to the handler is passed on as it is, which lets handlers with and without a
        // value share this helper.
        auto Bind = [&](const TSoftObjectPtr<UInputAction>& Asset, ETriggerEvent Event, auto Handler) {
            if (const UInputAction* Action = VanPawnLoad(Asset)) Input->BindAction(Action, Event, this, Handler);
        };
        Bind(ThrottleAction, ETriggerEvent::Triggered, &ASorvoVanPawn::HandleThrottle);
        // The release is bound to the same handler, which then reads zero. Without it the movement
        // component would keep the last pedal or wheel position.
        Bind(ThrottleAction, ETriggerEvent::Completed, &ASorvoVanPawn::HandleThrottle);
        Bind(SteerAction, ETriggerEvent::Triggered, &ASorvoVanPawn::HandleSteer);
        Bind(SteerAction, ETriggerEvent::Completed, &ASorvoVanPawn::HandleSteer);
        Bind(LookAction, ETriggerEvent::Triggered, &ASorvoVanPawn::HandleLook);
        Bind(ZoomAction, ETriggerEvent::Triggered, &ASorvoVanPawn::HandleZoom);
        Bind(InteractAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleInteractStarted);
        Bind(InteractAction, ETriggerEvent::Completed, &ASorvoVanPawn::HandleInteractReleased);
        // A cancelled press ends the hold just like a release; otherwise the interact flags, and
        // the main beam and horn bound below, could stay on.
        Bind(InteractAction, ETriggerEvent::Canceled, &ASorvoVanPawn::HandleInteractReleased);
        Bind(PauseMenuAction, ETriggerEvent::Started, &ASorvoVanPawn::HandlePauseMenu);
        Bind(InventoryAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleInventory);
        Bind(ContractsAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleContracts);
        Bind(CardsAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleCards);
        Bind(TruckUpgradesAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleTruckUpgrades);
        Bind(AIHelperTelemetryAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleAIHelperTelemetry);
        Bind(RegionMapAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleRegionMap);
        Bind(ToggleHeadlightsAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleToggleHeadlights);
        Bind(FlashMainBeamAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleMainBeamStarted);
        Bind(FlashMainBeamAction, ETriggerEvent::Completed, &ASorvoVanPawn::HandleMainBeamReleased);
        Bind(FlashMainBeamAction, ETriggerEvent::Canceled, &ASorvoVanPawn::HandleMainBeamReleased);
        Bind(RecoverVehicleAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleRecoverVehicle);
        Bind(HornAction, ETriggerEvent::Started, &ASorvoVanPawn::HandleHornStarted);
        Bind(HornAction, ETriggerEvent::Completed, &ASorvoVanPawn::HandleHornReleased);
        Bind(HornAction, ETriggerEvent::Canceled, &ASorvoVanPawn::HandleHornReleased);
    }
    // The screen keys still work while a screen pauses the game, so that they can close it.
    for (const TSoftObjectPtr<UInputAction>* Asset :
         {&InventoryAction, &ContractsAction, &CardsAction, &TruckUpgradesAction, &AIHelperTelemetryAction, &RegionMapAction})
        if (UInputAction* Action = VanPawnLoad(*Asset)) Action->bTriggerWhenPaused = true;

    // These keys are bound directly and do not depend on the mapping context or on action assets.
    PlayerInputComponent->BindKey(EKeys::N, IE_Pressed, this, &ASorvoVanPawn::HandleMinimapFilters);
    PlayerInputComponent->BindKey(EKeys::F1, IE_Pressed, this, &ASorvoVanPawn::HandleHelp);
    PlayerInputComponent->BindKey(EKeys::Escape, IE_Pressed, this, &ASorvoVanPawn::HandleEscape);
    PlayerInputComponent->BindKey(EKeys::Tab, IE_Pressed, this, &ASorvoVanPawn::HandleVehicleSwitch);
}

void ASorvoVanPawn::HandleThrottle(const FInputActionValue& Value)
{
    // The event repeats while the pedal is held, so a pausing screen opened in mid-press brings
    // the throttle to zero at the next event. The clamp keeps combined inputs within -1 to 1.
    if (VanMovement) VanMovement->SetThrottleInput(VanPawnDrivingHeldByScreen(this) ? 0.f : FMath::Clamp(VanPawnAxis1D(Value), -1.f, 1.f));
}

void ASorvoVanPawn::HandleSteer(const FInputActionValue& Value)
{
    if (VanMovement) VanMovement->SetSteeringInput(VanPawnDrivingHeldByScreen(this) ? 0.f : FMath::Clamp(VanPawnAxis1D(Value), -1.f, 1.f));
}

// Offers one key press to the possible uses in order of priority; the first that accepts it ends
// the method. Collecting is the exception: its hold flag goes on first and stays on whichever use
// takes the press, until the key is released.
void ASorvoVanPawn::HandleInteractStarted()
{
    if (!bRoadSweeper && CollectionSphere) CollectionSphere->SetInteractHeld(true);
    if (WeighbridgeSphere && WeighbridgeSphere->TryStartWeighing()) return;
    if (HaulageSphere && HaulageSphere->TryPerformAction()) return;
    const bool bDropOff = DisposalSphere && DisposalSphere->IsInRangeOfDropOff();
    // A van still rolling up to a pump counts as refuelling, so the press is kept for the pump and
    // does not fall through to a nearby workshop or yard.
    const bool bRefuel = RefuelSphere && (RefuelSphere->CanRefuel() || RefuelSphere->IsWaitingForStop());
    if (bDropOff || bRefuel)
    {
        if (DisposalSphere) DisposalSphere->SetInteractHeld(true);
        if (RefuelSphere) RefuelSphere->SetInteractHeld(true);
        return;
    }
    if (RestAreaSphere && RestAreaSphere->TryRest()) return;
    if (WorkshopSphere && WorkshopSphere->TryEnterWorkshop()) return;
    if (ShowroomSphere && ShowroomSphere->TryEnterShowroom()) return;
    if (TruckYardSphere && TruckYardSphere->TryEnterTruckYard()) return;
    // Nothing took the press, but the hold flags are still set, since the key is down.
    // HandleInteractReleased clears them again.
    if (DisposalSphere) DisposalSphere->SetInteractHeld(true);
    if (RefuelSphere) RefuelSphere->SetInteractHeld(true);
    if (bRoadSweeper)
    {
        // Reached only when no site claimed the press, so a sweeper at a pump or drop-off uses
        // that first and does not switch its brushes.
        SetSweeperActive(!bSweeperActive);
        return;
    }
    if (UWinterServiceComponent* Winter = FindComponentByClass<UWinterServiceComponent>())
    {
        Winter->Toggle();
        return;
    }
    ExplainUnusedInteract();
}

// Answers a press that no use accepted. It goes from the most specific reason to the most general,
// and at most one message is shown.
void ASorvoVanPawn::ExplainUnusedInteract()
{
    // A press the collection takes (it collects, or says why it cannot) needs no other answer.
    if (CollectionSphere)
        for (const TWeakObjectPtr<ACollectibleItem>& Item : CollectionSphere->GetTrackedItems())
            if (Item.IsValid() && Item->CanBeCollected()) return;
    if (RefuelSphere && RefuelSphere->FindStation() && !RefuelSphere->NeedsFuel())
    {
        VanPawnBroadcastRegionMessage(this, TEXT("The tank is full: there is nothing to buy at the pump."));
        return;
    }
    // The nearest thing to collect within a short drive, to say how far off it is.
    const FVector Here = GetActorLocation();
    const ACollectibleItem* Nearest = nullptr;
    // The search radius serves as the first best distance, so anything at or beyond it is passed
    // over without a separate test.
    double NearestDistance = InteractExplainRangeCm;
    for (TActorIterator<ACollectibleItem> It(GetWorld()); It; ++It)
    {
        if (!It->CanBeCollected() || It->IsHidden()) continue;
        const double Distance = FVector::Dist(Here, It->GetActorLocation());
        if (Distance < NearestDistance)
        {
            NearestDistance = Distance;
            Nearest = *It;
        }
    }
    if (Nearest)
    {
        const TCHAR* What = Cast<AGoldenCommercialWheelieBin>(Nearest) ? TEXT("the golden bin") : TEXT("the nearest bin");
        VanPawnBroadcastRegionMessage(this, FString::Printf(TEXT("Out of reach: %s is %.0f m away. Pull up beside it and hold F."), What,
                                                            NearestDistance / 100.0));
        return;
    }
    VanPawnBroadcastRegionMessage(this, TEXT("Nothing to use here: F works beside a bin, at a pump, a waste site, a workshop or the truck yard."));
}

void ASorvoVanPawn::HandleInteractReleased()
{
    // A sweeper is left out because its collecting is a toggle; releasing the key must not stop it
    // while the brushes are running.
    if (!bRoadSweeper && CollectionSphere) CollectionSphere->SetInteractHeld(false);
    if (DisposalSphere) DisposalSphere->SetInteractHeld(false);
    if (RefuelSphere) RefuelSphere->SetInteractHeld(false);
}

// The single switch for sweeping, used by the interact key and by parking. It ignores other
// vehicles and repeated calls, so parking a sweeper that is already off shows no message. The
// sound's start is left to Tick; only the fade-out happens here.
void ASorvoVanPawn::SetSweeperActive(bool bActive)
{
    if (!bRoadSweeper || bActive == bSweeperActive) return;
    bSweeperActive = bActive;
    if (CollectionSphere) CollectionSphere->SetInteractHeld(bActive);
    if (VanMovement) VanMovement->ToolSpeedCapMph = bActive ? SweepingTopSpeedMph : SweeperTopSpeedMph;
    if (!bActive && SweeperAudio && SweeperAudio->IsPlaying()) SweeperAudio->FadeOut(0.3f, 0.f);
    OnSweeperToggled.Broadcast(bActive);
    VanPawnBroadcastRegionMessage(this, bActive ? TEXT("Sweeper ON -- litter on the ground is being collected. Press F to switch off.")
                                                : TEXT("Sweeper OFF."));
}

// Pauses first and opens the menu afterwards, so the menu comes up whether or not the pause was
// granted.
void ASorvoVanPawn::HandlePauseMenu()
{
    USorvoUISubsystem* UI = VanPawnUI(this);
    if (!UI) return;
    // A crew session does not pause: the van lets go of the controls instead.
    if (!UGameplayStatics::SetGamePaused(this, true) && VanMovement)
    {
        VanMovement->SetThrottleInput(0.f);
        VanMovement->SetSteeringInput(0.f);
    }
    UI->PushScreen(VanPawnScreenClass(TEXT("InGameMenuWidget")));
}

// Any open menu screen is closed, not only the named one: pressing the cards key over the
// inventory closes the inventory, and a second press opens the cards.
void ASorvoVanPawn::ToggleScreen(const TCHAR* ScreenName)
{
    USorvoUISubsystem* UI = VanPawnUI(this);
    if (!UI) return;
    if (UI->IsMenuScreenActive())
    {
        UI->PopScreen();
        return;
    }
    UI->PushScreen(VanPawnScreenClass(ScreenName));
}

void ASorvoVanPawn::HandleInventory() { ToggleScreen(TEXT("InventoryWidget")); }
void ASorvoVanPawn::HandleContracts() { ToggleScreen(TEXT("ContractsWidget")); }
void ASorvoVanPawn::HandleCards() { ToggleScreen(TEXT("CardsWidget")); }
void ASorvoVanPawn::HandleTruckUpgrades() { ToggleScreen(TEXT("TruckUpgradeWidget")); }
void ASorvoVanPawn::HandleRegionMap() { ToggleScreen(TEXT("RegionMapWidget")); }

void ASorvoVanPawn::HandleAIHelperTelemetry()
{
    USorvoUISubsystem* UI = VanPawnUI(this);
    if (!UI) return;
    if (UI->IsMenuScreenActive())
    {
        UI->PopScreen();
        return;
    }
    // The screen needs a call after it is opened, so this handler repeats the toggle instead of
    // using ToggleScreen, which does not hand back the new screen. If the push yields no such
    // screen, the call is skipped.
    if (auto* Screen = Cast<UAIHelperTelemetryWidget>(UI->PushScreen(VanPawnScreenClass(TEXT("AIHelperTelemetryWidget")))))
        Screen->InitializeHiring(false);
}

void ASorvoVanPawn::HandleMinimapFilters()
{
    USorvoUISubsystem* UI = VanPawnUI(this);
    // Unlike the toggled screens, this key and the help key do nothing while a menu is open; they
    // do not close it.
    if (UI && !UI->IsMenuScreenActive()) UI->PushScreen(VanPawnScreenClass(TEXT("MinimapFiltersWidget")));
}

void ASorvoVanPawn::HandleHelp()
{
    USorvoUISubsystem* UI = VanPawnUI(this);
    if (UI && !UI->IsMenuScreenActive()) UI->PushScreen(VanPawnScreenClass(TEXT("HelpMenuWidget")));
}

void ASorvoVanPawn::HandleEscape()
{
    USorvoUISubsystem* UI = VanPawnUI(this);
    // Escape opens the pause menu only when no menu or modal is showing, so it does not stack a
    // second menu over a screen that has its own use for the key.
    if (UI && !UI->IsMenuScreenActive() && !UI->IsModalActive()) HandlePauseMenu();
}

void ASorvoVanPawn::PlayPawnSound2D(const TSoftObjectPtr<USoundBase>& Sound)
{
    if (USoundBase* Loaded = VanPawnLoad(Sound)) UGameplayStatics::PlaySound2D(this, Loaded, 1.f, 1.f);
}

void ASorvoVanPawn::HandleToggleHeadlights()
{
    if (!Lighting) return;
    Lighting->ToggleHeadlights();
    // The state is read after the toggle, so the sound matches what the lights really did.
    PlayPawnSound2D(Lighting->AreHeadlightsOn() ? HeadlightOnSound : HeadlightOffSound);
}

void ASorvoVanPawn::HandleMainBeamStarted()
{
    if (Lighting) Lighting->SetMainBeamActive(true);
    // The flag pairs the two sounds: one for each press and one for each release. A second release
    // event, or one without a press, switches the beam off again but stays silent.
    if (!bMainBeamHeld) PlayPawnSound2D(MainBeamPressSound);
    bMainBeamHeld = true;
}

void ASorvoVanPawn::HandleMainBeamReleased()
{
    if (Lighting) Lighting->SetMainBeamActive(false);
    if (bMainBeamHeld) PlayPawnSound2D(MainBeamReleaseSound);
    bMainBeamHeld = false;
}

// Rounds up, so a wait of 4.3 s reads 5 s and 0.2 s still reads 1 s. With no time left the text is
// empty, which the caller takes as nothing to report.
FString ASorvoVanPawn::ResetRefusalMessage(float CooldownRemaining)
{
    const int32 Seconds = int32(std::ceil(CooldownRemaining));
    return Seconds >= 1 ? FString::Printf("Reset ready in %d s", Seconds) : FString();
}

void ASorvoVanPawn::HandleRecoverVehicle()
{
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(GetController());
    UMessageLogHUDWidget* Log = Controller ? Controller->MessageLogHUDWidget : nullptr;
    if (!Recovery) return;
    // After a successful reset, damage is suppressed for a short while, so the van settling on its
    // wheels is not charged as a collision.
    if (Recovery->TryRecoverVehicle())
    {
        if (Damage)
        {
            const UVehicleDamageSettings* DamageSettings = GetDefault<UVehicleDamageSettings>();
            Damage->SuppressDamageFor(DamageSettings ? DamageSettings->SettleGraceSeconds : 0.f);
        }
        if (Log) Log->PushMessage(TEXT("Vehicle reset"), FLinearColor(0.4f, 1.f, 0.4f, 1.f));
        return;
    }
    // A refusal for a reason other than the cooldown gives no message. The log may be missing, as
    // with another kind of controller, and the reset itself works without it.
    const FString Refusal = ResetRefusalMessage(Recovery->GetResetCooldownRemaining());
    if (Log && !Refusal.IsEmpty()) Log->PushMessage(Refusal, FLinearColor(1.f, 0.78f, 0.25f, 1.f));
}

bool ASorvoVanPawn::IsNightHornHour(double HourOfDay)
{
    return ADayNightCycleManager::IsNightHour(HourOfDay);
}

void ASorvoVanPawn::HandleHornStarted()
{
    USoundBase* Horn = VanPawnLoad(HornSound);
    if (!HornAudio || !Horn) return;
    HornAudio->SetSound(Horn);
    HornAudio->Play(0.f);
    const UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this);
    // Game hours keep counting over the days, so the remainder after 24 is the time of day: 50.5
    // becomes 2.5. Without the area subsystem the hour is taken as 12.
    const double Hour = Areas ? std::fmod(Areas->GetGameHours(), 24.0) : 12.0;
    // The horn sounds whoever drives, but the night reaction on the radio and the milestone are
    // kept for a player at a night hour.
    if (!IsPlayerControlled() || !IsNightHornHour(Hour)) return;
    if (URadioChatterSubsystem* Chatter = URadioChatterSubsystem::Get(this)) Chatter->TriggerLine(ERadioTrigger::NightHorn, false);
    UMilestoneSubsystem::NotifyNightHornHonk(this);
}

void ASorvoVanPawn::HandleHornReleased()
{
    USoundBase* Horn = VanPawnLoad(HornSound);
    if (!HornAudio || !Horn) return;
    // Only a looping horn has to be stopped. A single blast is left to play to its end, even after
    // a quick tap.
    if (Horn->IsLooping() && HornAudio->IsPlaying()) HornAudio->FadeOut(0.08f, 0.f);
}

// Decides between three uses of one key: giving back a borrowed truck, changing straight to the
// other active vehicle, or opening the selection screen. The borrowed truck is checked first, so
// the key cannot leave it standing by switching away.
void ASorvoVanPawn::HandleVehicleSwitch()
{
    USorvoUISubsystem* UI = VanPawnUI(this);
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!UI || !Fleet || UI->IsMenuScreenActive()) return;
    // In the waste centre's lent truck the key hands it back early.
    UContainerHaulageSubsystem* Haulage = Instance->GetSubsystem<UContainerHaulageSubsystem>();
    if (Haulage && Haulage->IsBorrowedTruck(this))
    {
        Haulage->ReturnBorrowedTruck();
        return;
    }
    const FGuid Other = Fleet->GetOtherActiveVehicleId();
    // The direct change is for use out on the road. Inside the yard, or without a second active
    // vehicle, the selection screen opens instead.
    if (Other.IsValid() && !VanPawnIsInsideYard(this))
    {
        FString Reason;
        FFleetVehicleData Vehicle;
        // The message appears only if the change succeeded and the new vehicle's name could be
        // read. By then the controller may already be driving the other vehicle, so nothing after
        // this relies on this pawn being possessed.
        if (Fleet->DriveActiveVehicle(Other, GetController(), false, Reason) && Fleet->GetVehicleData(Other, Vehicle))
            VanPawnBroadcastRegionMessage(this, FString::Printf("Now driving %s.", *Vehicle.VehicleName));
        return;
    }
    UI->PushScreen(VanPawnScreenClass(TEXT("VehicleSelectionWidget")));
}
