#pragma once
// The Doduduzado spaceport: a rocket lifts off on a fixed schedule once its restoration project is online,
// with launch-day pay on hauls to the spaceport, a road closure before lift-off, the climb with its
// exhaust, and the next rocket's roll-out on the crawler. Everything is derived from the game clock.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/SoftObjectPtrTypes.h"

class ADayNightCycleManager;
class AHaulageDestination;
class ATrafficExclusionZone;
class UFXMeshParticles;
class UPointLightComponent;
class UStaticMesh;
class UStaticMeshComponent;
class UWorld;

class ASpaceportLaunch : public AActor
{
    KP_CLASS(ASpaceportLaunch, AActor)

public:
    ASpaceportLaunch();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

    // Starts a launch at once from the rest pose; nothing while one runs or without rocket and crawler.
    void DebugLaunchNow();
    // One status line for the console.
    FString DescribeState() const;

    // Game hours since day 1 at 00:00.
    double GetHours() const;
    // Time (game hours) of the latest scheduled launch at or before Hours; -1 when there is none.
    double LastScheduledLaunch(double Hours) const;
    bool IsLaunchDay(double Hours) const;
    bool IsLaunchRunning() const { return LaunchElapsed >= 0.f; }
    bool IsRoadClosed() const { return bRoadClosed; }

    // "Spaceport.Launch" and "Spaceport.Status".
    static void ConsoleLaunch(UWorld* World);
    static void ConsoleStatus(UWorld* World);

    AActor* RocketActor = nullptr;
    AActor* CrawlerActor = nullptr;
    AHaulageDestination* HaulDestination = nullptr;
    // None: always running.
    FName ProjectId;
    int32 LaunchEveryDays = 3;
    float LaunchHour = 13.0f;
    float LaunchDayPayScale = 1.5f;
    float RollOutStartHour = 6.0f;
    float RollOutHours = 3.0f;
    float DeckHeightCm = 660.f;
    float RampTopCm = 3500.f;
    float RampFootCm = 6500.f;
    float PadHeightCm = 600.f;
    float IgnitionSeconds = 6.0f;
    float AscentSeconds = 45.0f;
    float AscentAccelCmS2 = 260.f;
    // Ends of the road section closed before lift-off; zero: no closure.
    FVector ClosedRoadStart = FVector(0.0, 0.0, 0.0);
    FVector ClosedRoadEnd = FVector(0.0, 0.0, 0.0);
    float ClosureLeadHours = 0.5f;
    TSoftObjectPtr<UStaticMesh> ClosureMesh;
    UFXMeshParticles* Smoke = nullptr;
    UFXMeshParticles* Flame = nullptr;
    UPointLightComponent* FlameLight = nullptr;
    UStaticMeshComponent* ClosureGate = nullptr;
    ATrafficExclusionZone* ClosureTraffic = nullptr;

    FVector RocketRestLocation = FVector(0.0, 0.0, 0.0);
    FRotator RocketRestRotation = FRotator(0.0, 0.0, 0.0);
    FVector CrawlerRestLocation = FVector(0.0, 0.0, 0.0);
    FRotator CrawlerRestRotation = FRotator(0.0, 0.0, 0.0);
    bool bRestPoseCaptured = false;
    float ClearanceCm = 3000.f;
    TWeakObjectPtr<ADayNightCycleManager> Clock;
    bool bRoadClosed = false;
    float BasePayScale = 1.0f;
    // Seconds since ignition; -1 while no launch runs.
    float LaunchElapsed = -1.f;
    double LastLaunchHours = -1.0;
    double LastSeenHours = -1.0;
    int32 AnnouncedDay = -1;
    float EmitAccumulator = 0.f;
    float ProjectCheckTimer = 0.f;
    bool bProjectOnline = false;

private:
    bool IsProjectOnlineNow() const;
    void StartLaunch(double LaunchTime);
    void TickLaunch(float DeltaSeconds);
    void ApplyRestState(double Hours);
    void SetCrawlerProgress(float Progress);
    void SetRocketShown(bool bShown);
    void SetRoadClosed(bool bClosed);
    void EmitExhaust(float DeltaSeconds, const FVector& Location, float Intensity, bool bNearGround);
    void PostMessage(const FString& Message) const;

    // Where a resting pose last put an actor, so that a pose that has not changed (most of the day) does
    // not move it, and its collision, again every frame.
    struct FRestPlacement
    {
        FVector Location = FVector(0.0, 0.0, 0.0);
        FRotator Rotation = FRotator(0.0, 0.0, 0.0);
        FTransform Result;
        bool bPlaced = false;
    };
    void PlaceAtRest(AActor* Actor, FRestPlacement& Placement, const FVector& Location, const FRotator& Rotation);
    FRestPlacement RocketPlacement;
    FRestPlacement CrawlerPlacement;
};
