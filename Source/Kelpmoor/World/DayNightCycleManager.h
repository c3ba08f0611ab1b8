#pragma once
// The level's game clock: the calendar day and the hour, the sun it turns, the moon, stars and night
// clouds it lights, the hourly save of "the clock" and the midnight roll-over that drives the daily work.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/SoftObjectPtrTypes.h"

class ADirectionalLight;
class AStaticMeshActor;
class UMaterialInterface;
class UMaterialInstanceDynamic;

DECLARE_MULTICAST_DELEGATE_OneParam(FOnDayAdvanced, int32);

class ADayNightCycleManager : public AActor
{
    KP_CLASS(ADayNightCycleManager, AActor)

public:
    ADayNightCycleManager();

    // Broadcast after each day roll-over with the new day number.
    FOnDayAdvanced OnDayAdvanced;
    // Above 0: real seconds of one game day in this level, in place of the economy settings' value.
    float DayLengthRealSecondsOverride = 0.f;
    ADirectionalLight* Sun = nullptr;
    // Calendar day, 1-based; a new career starts on day 1 at 08:00.
    int32 DayNumber = 1;
    // Game hours, 0 <= TimeOfDay < 24.
    float TimeOfDay = 8.f;
    // Whole game hour at which the clock was last saved.
    int64 LastSavedGameHour = -1;
    // The sun's yaw and roll as they were when it was handed over.
    float SunYaw = 0.f;
    float SunRoll = 0.f;
    FDelegateHandle SaveNotificationHandle;

    // Night sky.
    bool bMoonlight = true;
    float MoonIntensityLux = 0.4875f;
    FLinearColor MoonColor = FLinearColor(0.62f, 0.72f, 1.0f, 1.0f);
    float MoonElevationDegrees = 55.f;
    float MoonYawOffsetDegrees = 0.f;
    float MoonRiseHour = 19.f;
    float MoonSetHour = 7.f;
    float MoonLightMinElevationDegrees = 20.f;
    TSoftObjectPtr<UMaterialInterface> MoonDiscMaterial;
    TSoftObjectPtr<UMaterialInterface> StarsMaterial;
    float MoonDiscDegrees = 2.5f;
    float MoonDiscBrightness = 4.f;
    float StarsBrightness = 1.5f;
    TSoftObjectPtr<UMaterialInterface> NightCloudsMaterial;
    // 0 or less: no cloud dome.
    float NightCloudOpacity = 0.3f;
    float NightCloudBrightness = 0.05f;
    float NightCloudSpeed = 0.02f;
    // Radius (cm) at which the sky meshes are drawn round the camera.
    float SkyDistance = 300000.f;
    bool bMoonCastsShadows = false;
    // Spawned on first need, hidden by day.
    ADirectionalLight* Moon = nullptr;
    AStaticMeshActor* MoonDisc = nullptr;
    AStaticMeshActor* StarDome = nullptr;
    AStaticMeshActor* NightCloudDome = nullptr;
    UMaterialInstanceDynamic* MoonDiscMID = nullptr;
    UMaterialInstanceDynamic* StarsMID = nullptr;
    UMaterialInstanceDynamic* NightCloudsMID = nullptr;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;

    void SetSunActor(ADirectionalLight* InSun);
    int32 GetDayNumber() const { return DayNumber; }
    float GetTimeOfDay() const { return TimeOfDay; }
    // 30-day months, 1..12; 360-day years from 1.
    int32 GetMonth() const;
    int32 GetYear() const;
    double GetTotalGameHours() const;
    int64 GetWholeGameHour() const;
    // A window with OpenHour > CloseHour runs across midnight; equal hours are never open.
    bool IsWithinOperatingHours(float OpenHour, float CloseHour) const;

    // Skips the clock forward; every midnight passed runs the whole roll-over. Negative hours do nothing.
    void AdvanceTimeByHours(float Hours);
    // Copies another machine's clock: no roll-over work, no notification and no save for this hour.
    void SetClock(int32 Day, float Hour);
    // The daily work, run after DayNumber was moved on to the new day.
    void AdvanceDay();
    // Records the current hour as saved and writes "the clock" (outside the main menu, in a game world).
    void PersistClock();

    // Dusk and dawn of the town's lights: the street lamps, the sites' floodlights and the vehicles'
    // headlights burn from dusk until dawn.
    static constexpr float DuskHour = 19.f;
    static constexpr float DawnHour = 7.f;
    // Whether an hour of the day lies between dusk and dawn.
    static bool IsNightHour(double Hour) { return Hour >= DuskHour || Hour < DawnHour; }
    bool IsNight() const { return IsNightHour(TimeOfDay); }

    // Night factor 0..1 at an hour: 0 by day, 1 from 19:20 to 04:40, smooth in between.
    static float ComputeNightFactor(float Hour);
    void UpdateNightSky();
    AStaticMeshActor* SpawnSkyMesh(const TCHAR* MeshPath, UMaterialInterface* Material,
                                   UMaterialInstanceDynamic*& OutMID);

private:
    // Where a sky mesh was last put, and the transform that left it with: the same place again is the
    // same result, so it is not worked out twice while the camera stands still.
    struct FSkyPlacement
    {
        const AActor* Actor = nullptr;
        FVector Location = FVector(0.0, 0.0, 0.0);
        FRotator Rotation = FRotator(0.0, 0.0, 0.0);
        FVector Scale = FVector(1.0, 1.0, 1.0);
        FTransform Result;
    };
    static void PlaceSkyMesh(AActor* Actor, FSkyPlacement& Last, const FVector& Location, const FRotator& Rotation,
                             const FVector& Scale);
    FSkyPlacement StarDomePlacement;
    FSkyPlacement NightCloudDomePlacement;
    FSkyPlacement MoonDiscPlacement;

    // The hour as the clock runs it; TimeOfDay is its float copy (the saved type).
    double PreciseTimeOfDay = 8.0;
    void HideNightSky();
    // The real seconds of one game day, at least 1.
    float GetDayLengthSeconds() const;
};

// The first clock of the context's world; the last one found is remembered per world.
ADayNightCycleManager* FindDayNightCycleManager(const UObject* WorldContext);
