#pragma once
// A car of the town's traffic: no physics vehicle, it advances along its own route polyline made from the
// road network's lanes, slows for bends and for what lies in its path, follows at a time gap, gives way,
// steers round standing items, overtakes a parked pawn and gets itself unstuck; with its body, wheels,
// headlights and horn.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/Object/SoftObjectPtrTypes.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

class ADayNightCycleManager;
class UAudioComponent;
class UBoxComponent;
class UMaterialInterface;
class UPointLightComponent;
class UPrimitiveComponent;
class USceneComponent;
class USoundBase;
class USpotLightComponent;
class UStaticMesh;
class UStaticMeshComponent;
class UTrafficSpawnSubsystem;
class UVehicleWheelAnimationComponent;
class ATrafficCar;

// Something a traffic car keeps clear of: its box in a yaw-only frame, refreshed every tick.
struct FCarObstacle
{
    TWeakObjectPtr<AActor> ObstacleActor;
    FTransform BoxFrame = FTransform::Identity;
    FBox LocalBox = FBox(ForceInit);
    bool bIsTrafficCar = false;
    // Neither a traffic car nor a pawn: physics-simulating things, collectible items and road blockers.
    bool bIsRoadItem = false;
    // From the road network's blocker list; the box is the actor's world bounding box.
    bool bFromRoadBlockers = false;
    TWeakObjectPtr<ATrafficCar> ObstacleCar;
    // Where and when the blocker's box was last measured: one that has not moved keeps its box for a
    // second (a pile shrinking as it is collected is measured again then).
    FTransform MeasuredAt = FTransform::Identity;
    double MeasuredTime = -1.0;
    // What BoxFrame and LocalBox were worked out from (a car's or pawn's or item's box): the same component
    // at the same place with the same local box gives the same box, kept from one gather to the next.
    const UPrimitiveComponent* BoxComponent = nullptr;
    FTransform BoxComponentAt = FTransform::Identity;
    FTransform BoxRootAt = FTransform::Identity;
    FBox BoxLocalBounds = FBox(ForceInit);
    // The extent BoxLocalBounds were measured at, when BoxComponent is a plain box.
    bool bBoxExtentKnown = false;
    FVector BoxExtentAt = FVector::ZeroVector;
};

// What the path scan and the give-way pass found this tick.
struct FTrafficPathResult
{
    float PathFactor = 1.f;
    bool bGivingWay = false;
    bool bInPath = false;
    AActor* InPathActor = nullptr;
    ATrafficCar* GiveWayCar = nullptr;
    float FollowCap = 3.4e38f;
};

class ATrafficCar : public AActor
{
    KP_CLASS(ATrafficCar, AActor)

public:
    ATrafficCar();

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;
    void PostInitializeComponents() override;
    void OnConstruction(const FTransform& Transform) override;

    // ---- Properties ----
    USceneComponent* Root = nullptr;
    UStaticMeshComponent* CarMesh = nullptr;
    UBoxComponent* CollisionBox = nullptr;
    float CruiseSpeedMph = 15.f;
    float SpeedVariationPercent = 15.f;
    float SharpBendSpeedFraction = 0.55f;
    float AccelerationCmS2 = 250.f;
    float BrakingCmS2 = 800.f;
    float LookAheadCm = 1800.f;
    float StopGapCm = 450.f;
    float FollowTimeGapSeconds = 1.5f;
    float FollowGapGain = 0.6f;
    float FollowMinLeaderSpeed = 50.f;
    float BodyHalfWidthCm = 120.f;
    float BodyHalfLengthCm = 310.f;
    float OvertakeWaitSeconds = 5.f;
    float OvertakePassMarginCm = 600.f;
    float OvertakeOncomingClearCm = 2500.f;
    float OvertakeLateralSpeedCmS = 250.f;
    float OvertakePullOutSpeedFraction = 0.4f;
    float OvertakeRecheckSeconds = 5.f;
    float OvertakeScanInterval = 0.25f;
    float RoadItemSideGapCm = 40.f;
    float RouteMinDistanceCm = 25000.f;
    float RouteMaxDistanceCm = 120000.f;
    float StuckRecoverySeconds = 90.f;
    float FixedObstacleRecoverySeconds = 20.f;
    float RecoveryPlayerClearanceCm = 8000.f;
    float RecoveryTrafficClearanceCm = 2500.f;
    UVehicleWheelAnimationComponent* WheelAnimation = nullptr;
    USceneComponent* WheelPivotFL = nullptr;
    USceneComponent* WheelPivotFR = nullptr;
    USceneComponent* WheelPivotRL = nullptr;
    USceneComponent* WheelPivotRR = nullptr;
    UStaticMeshComponent* WheelMeshFL = nullptr;
    UStaticMeshComponent* WheelMeshFR = nullptr;
    UStaticMeshComponent* WheelMeshRL = nullptr;
    UStaticMeshComponent* WheelMeshRR = nullptr;
    TObjectPtr<UStaticMesh> FrontWheelMesh = nullptr;
    TObjectPtr<UStaticMesh> RearWheelMesh = nullptr;
    float FrontWheelMeshRadiusCm = 38.4f;
    float RearWheelMeshRadiusCm = 38.4f;
    TArray<TObjectPtr<UMaterialInterface>> PaintMaterials;
    FName PaintSlotName = FName("Paint");
    USpotLightComponent* HeadlightLeft = nullptr;
    USpotLightComponent* HeadlightRight = nullptr;
    UPointLightComponent* HeadlightGlowLeft = nullptr;
    UPointLightComponent* HeadlightGlowRight = nullptr;
    bool bAutoLayout = true;
    float WheelBaseCm = 280.f;
    float TrackWidthCm = 150.f;
    float RearTrackWidthCm = 0.f;
    float WheelRadiusCm = 33.f;
    float BodyFrontCm = 230.f;
    float BodyRearCm = 220.f;
    float BodyWidthCm = 180.f;
    float BodyHeightCm = 150.f;
    float HeadlightHeightCm = 75.f;
    float HeadlightInsetCm = 30.f;
    float HeadlightIntensity = 1800.f;
    float HeadlightsOnHour = ADayNightCycleManager::DuskHour;
    float HeadlightsOffHour = ADayNightCycleManager::DawnHour;
    float FlashIntensityMultiplier = 4.f;
    float FlashRepeatSeconds = 4.f;
    TSoftObjectPtr<USoundBase> HornSound;
    float HornVolume = 1.f;
    float HornPitchVariationPercent = 8.f;
    UAudioComponent* HornAudio = nullptr;

    // ---- Run-time state ----
    TArray<FVector> RoutePoints;
    TArray<float> RouteDistances;
    float RouteDistanceCm = 0.f;
    float SpeedCmS = 0.f;
    FRoadLaneRef CurrentLane;
    TArray<FRoadLaneRef> PlannedLanes;
    float SlowSeconds = 0.f;
    int32 RoadNetworkStamp = -1;
    FRandomStream RandomStream;
    TArray<FCarObstacle> Obstacles;
    float GiveWayWaitSeconds = 0.f;
    float GiveWayIgnoreSeconds = 0.f;
    float SweepBlockedSeconds = 0.f;
    float GhostStaticSeconds = 0.f;
    TWeakObjectPtr<AActor> WaitingOn;
    float WaitSeconds = 0.f;
    float GhostCarsSeconds = 0.f;
    TWeakObjectPtr<AActor> IgnoredObstacle;
    float IgnoreObstacleSeconds = 0.f;
    double NextStuckLogTime = 0.0;
    double NextGatherTime = 0.0;
    float LateralOffsetCm = 0.f;
    float TargetLateralOffsetCm = 0.f;
    bool bOvertaking = false;
    bool bReturningToLane = false;
    TWeakObjectPtr<AActor> OvertakenActor;
    float OvertakeRemainingCm = 0.f;
    float OvertakeWaitTimer = 0.f;
    double NextOvertakeCheckTime = 0.0;
    float OvertakeHoldSeconds = 0.f;
    bool bGroundInitialised = false;
    float GroundHeight = 0.f;
    float GroundPitch = 0.f;
    float PersonalCruiseSpeedCmS = 0.f;
    TWeakObjectPtr<ADayNightCycleManager> DayNightManager;
    double NextLightCheckTime = 0.0;
    bool bNightLights = false;
    float FlashTimer = -1.f;
    float HornCooldownSeconds = 0.f;
    bool bLightsOnApplied = false;
    float AppliedHeadlightIntensity = -1.f;

    // ---- Speed ----
    float GetSpeedMph() const { return SpeedCmS / 44.704f; }
    // A car this far (cm) from every pawn and camera, and not seen lately, may tick less often.
    float FarTickDistanceCm = 5000.f;
    // Its tick interval then (s); beyond three times that distance the distant one, beyond six the remote.
    static constexpr float FarTickIntervalSeconds = 0.5f;
    static constexpr float DistantTickIntervalSeconds = 1.f;
    static constexpr float RemoteTickIntervalSeconds = 2.f;
    // Out there nobody sees the car's pitch or a bump: it finds the ground under it only this often (s),
    // and looks around for obstacles this often (s) instead of every 0.2 s.
    static constexpr double FarGroundIntervalSeconds = 1.0;
    static constexpr double FarGatherIntervalSeconds = 0.6;
    // Whether the car is on its far rate (set by the tick for the next one).
    bool bFarFromEveryone = false;
    double NextGroundTraceTime = 0.0;
    // Route points 0, 100, ... LookAheadCm ahead of the front, as the car's last tick left them.
    TArray<FVector> FrontSamples;
    void SampleFront(TArray<FVector>& Out) const;
    // Whether the move to NewLocation must be swept for what it would hit.
    bool NeedsSweep(const FVector& NewLocation) const;

    // ---- Route (sampling and building) ----
    FVector RoutePointAt(float D) const;
    FVector RouteDirectionAt(float D) const;
    FVector RouteRightAt(float D) const;
    FVector RouteOffsetPointAt(float D, float S) const;
    // The same for distances taken in increasing order: Cursor (-1 to begin) carries the search on from one
    // to the next instead of starting again.
    FVector RoutePointAlong(float D, int32& Cursor) const;
    FVector RouteDirectionAlong(float D, int32& Cursor) const;
    FVector RouteOffsetPointAlong(float D, float S, int32& Cursor) const;
    void AppendRoutePoint(const FVector& P);
    bool StartRoute();
    void ExtendRoute();
    static bool PlanRoute(URoadNetworkSubsystem& Roads, const FRoadLaneRef& From, const FVector& FromPoint, float MinDistance,
                          float MaxDistance, FRandomStream& Stream, TArray<FRoadLaneRef>& OutQueue);
    static FRoadLaneRef PickNextLane(URoadNetworkSubsystem& Roads, const FRoadLaneRef& Lane, FRandomStream& Stream);
    void TrimRoute();

    // ---- Obstacles ----
    void GatherObstacles();
    void RefreshObstacles();
    bool ObstacleContains(const FCarObstacle& Record, const FVector& Point) const;
    FTrafficPathResult EvaluateObstacles();

    // ---- Overtaking ----
    // The sideways distance of the passing position, signed by the driving side.
    float GetPassingOffset() const;
    void UpdateOvertake(float DeltaSeconds, AActor* InPathActor, bool bWaiting);
    bool TryStartOvertake(const FCarObstacle& Record, float C, bool bStandingItem, float& OutLateral, float& OutPassDistance);
    bool IsLaneClear(float S, float A, float B, const AActor* Ignored) const;
    bool CanKeepPassing(AActor* InPathActor, bool bWaiting) const;
    bool ExtendOvertakePastItem(AActor* InPathActor, float C);
    float ApplyPullOutCaps(float Target) const;

    // ---- Blockage and recovery ----
    void UpdateBlockage(float DeltaSeconds, AActor* InPathActor, ATrafficCar* GiveWayCar, bool bWaiting);
    bool SweepBlocked(const FVector& NewLocation, const FRotator& NewRotation, bool& bOutByCarOrPawn) const;
    const FCarObstacle* FindRoadBlockerEntry() const;
    void ResetState();
    bool RelocateToRandomRoadSpot();
    // The stuck log's text for what the car waits on now.
    FString DescribeStuck(AActor* InPathActor, ATrafficCar* GiveWayCar) const;

    // ---- Body, lights and horn ----
    void ApplyAutoLayout();
    void PlaceWheel(USceneComponent* Pivot, UStaticMeshComponent* Mesh, float X, float Y);
    void UpdateLightsAndHorn(float DeltaSeconds, bool bHornReason, float PathFactor);
    bool IsFlashOn() const { return FlashTimer >= 0.f && (FlashTimer < 0.18f || (FlashTimer >= 0.34f && FlashTimer < 0.52f)); }

    // The kept ground height under the route at distance D, between the points either side; false where a
    // point's ground is not kept (the car traces for itself then).
    bool RouteGroundAt(UTrafficSpawnSubsystem& Spawner, float D, float& OutZ) const;
    // Moves the car to P facing F on the ground; false when the sweep blocked the move.
    bool MoveAlongRoute(const FVector& P, const FVector& F, float DeltaSeconds);

    // The engine's object index, which breaks ties between cars.
    int32 GetObjectIndex() const { return GetUniqueID(); }

    // Console: "Traffic.Clear" removes every traffic car of the world.
    static void ConsoleClear(const TArray<FString>& Words, UWorld* World);

private:
    USceneComponent* CreateWheel(const TCHAR* PivotName, const TCHAR* MeshName, bool bLeft, UStaticMeshComponent*& OutMesh);
    void CreateHeadlight(const TCHAR* BeamName, const TCHAR* GlowName, USpotLightComponent*& OutBeam, UPointLightComponent*& OutGlow);
    // Within reach of a pawn or camera, or busy with something that needs every frame.
    // 0 (every frame) near a pawn or camera or when seen, else the far or (three times as far) distant interval.
    float DesiredTickInterval() const;
    bool bStoodDown = false;
    // The world's road network and traffic spawner, looked up on first use: a car lives no longer than
    // its world's subsystems.
    URoadNetworkSubsystem* FindRoads() const;
    UTrafficSpawnSubsystem* FindSpawner() const;
    mutable URoadNetworkSubsystem* KnownRoads = nullptr;
    mutable UTrafficSpawnSubsystem* KnownSpawner = nullptr;
};
