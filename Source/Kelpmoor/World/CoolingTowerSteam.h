#pragma once
// A plume of steam over a cooling tower: as strong as whatever powers the tower (a restoration project
// or a production site), ramping up slowly when it starts, leaning with the wind, coloured by the time
// of day and greyed by rain and fog, and already standing when the level starts.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"

class ADayNightCycleManager;
class UFXMeshParticles;

class ACoolingTowerSteam : public AActor
{
    KP_CLASS(ACoolingTowerSteam, AActor)

public:
    ACoolingTowerSteam();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // The steam colour for the time of day and weather now.
    FLinearColor ComputeSteamColor() const;
    // Polls what powers the tower and returns the strength it should have (0..1).
    float UpdateTargetLevel(float DeltaSeconds);
    // Day weight a and dusk weight b of the hour h.
    static void GetDayAndDuskWeights(float Hour, float& OutDay, float& OutDusk);

    bool bOperating = true;
    float RimRadiusCm = 1890.f;
    float Intensity = 1.0f;
    float PuffsPerSecond = 0.5f;
    float PuffLifeSeconds = 32.f;
    float RiseSpeed = 700.f;
    float BuoyancyCmS2 = 30.f;
    float Drag = 0.1f;
    float BreezeCmS = 300.f;
    float HighWindCmS = 1400.f;
    float StartSizeOfRim = 0.62f;
    float GrowFactor = 3.0f;
    float Opacity = 0.85f;
    FLinearColor SteamColor = FLinearColor(0.92f, 0.93f, 0.95f, 1.0f);
    FLinearColor NightColor = FLinearColor(0.1f, 0.11f, 0.14f, 1.0f);
    FLinearColor DuskTint = FLinearColor(1.0f, 0.78f, 0.62f, 1.0f);
    float MaxDistanceCm = 450000.f;
    float FarDistanceCm = 160000.f;
    FName ProjectId;
    float StartDelaySeconds = 0.f;
    float SpinUpSeconds = 45.f;
    float RepairingLevel = 0.f;
    // Takes precedence over ProjectId.
    FName ProductionSiteId;
    float IdleLevel = 0.12f;
    bool bPrewarm = true;
    UFXMeshParticles* Plume = nullptr;

    TWeakObjectPtr<ADayNightCycleManager> DayNightManager;
    float ColourTimer = 0.f;
    // Current strength, 0..1.
    float Level = 1.0f;
    float PollTimer = 0.f;
    float SpinUpClock = 0.f;
    float SiteLevel = 0.f;
    ERestorationStage CachedStage = ERestorationStage::Online;
    float PuffAccumulator = 0.f;
    float WispAccumulator = 0.f;
    float NoiseSeed = 0.f;
    float SwayPeriod = 180.f;
    float SwayPhase = 0.f;

protected:
    void ApplyColour();
    void GetWind(float& OutAmount, FVector& OutDirection) const;
    void SpawnPuff(float PreAgeSeconds, float Wind, const FVector& Direction);
    void SpawnWisp(float Wind, const FVector& Direction);
    void Prewarm();
};
