#pragma once
// The level's weather: one weather type at a time with a random spell, the next picked from weighted
// profiles and the season's odds, five amounts blended toward it and applied to the world (material
// parameters, fog, sun and sky light, ambient loops, gusts that blow bins over), the vehicles' grip and
// braking in the wet, and the saved weather of the world-state save.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/WeatherRecords.h"
#include "Kelpmoor/Types/WorldSaveRecords.h"

class ADayNightCycleManager;
class AWeatherEffectsActor;
class UAudioComponent;
class UExponentialHeightFogComponent;
class ULightComponent;
class UMaterialParameterCollection;
class USkyLightComponent;
class USoundBase;
class UWeatherSettings;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnWeatherChanged, EWeatherType, NewWeather);

class UWeatherSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UWeatherSubsystem, UTickableWorldSubsystem)

public:
    static UWeatherSubsystem* Get(const UObject* WorldContext);

    void Tick(float DeltaTime) override;
    void Deinitialize() override;

    EWeatherType GetWeather() const { return Weather; }
    // Starts a type now with a fresh spell; the same type only renews the spell.
    void SetWeather(EWeatherType Type, bool bAnnounce);
    // Picks and starts the next type from the profiles and the season's odds.
    void PickNextWeather();
    // A crew member's weather is the host's: from the first call on this level never picks a type of its
    // own. Type and wind come from the host; bArriving (just joined) starts the level in that weather at
    // once instead of blending into it.
    void FollowHostWeather(EWeatherType Type, const FVector& HostWind, bool bArriving);
    bool FollowsHost() const { return bFollowsHost; }

    // Tyre grip and braking factors at a vehicle (the actor or one of its components): the wet road times
    // the winter road's factor there.
    static float GetGripMultiplier(const UObject* VehicleOrComponent);
    static float GetBrakeMultiplier(const UObject* VehicleOrComponent);

    void WriteSaveData(FWeatherSaveData& OutData) const;
    void ApplySaveData(const FWeatherSaveData& Data);

    // The "Weather.Status" line.
    FString GetStatusLine() const;
    static FString GetWeatherName(EWeatherType Type);

    // Console: "Weather.Set", "Weather.Snow", "Weather.Status".
    static void ConsoleWeatherSet(const TArray<FString>& Words, UWorld* World);
    static void ConsoleWeatherSnow(const TArray<FString>& Words, UWorld* World);
    static void ConsoleWeatherStatus(const TArray<FString>& Words, UWorld* World);

    FOnWeatherChanged OnWeatherChanged;

    UAudioComponent* RainAudio = nullptr;
    UAudioComponent* WindAudio = nullptr;
    // A loop sound that did not load is not looked for again every frame (until its path changes).
    FString MissingRainLoop;
    FString MissingWindLoop;

    EWeatherType Weather = EWeatherType::Clear;
    // World seconds at which the current type ends; -1 = not set.
    double WeatherEndTime = -1.0;
    float RainAmount = 0.f;
    float FogAmount = 0.f;
    float WindAmount = 0.f;
    float SnowAmount = 0.f;
    float Wetness = 0.f;
    // Horizontal unit vector, zero until a windy type first draws one.
    FVector WindDirection = FVector(0.0, 0.0, 0.0);
    float GustTimer = 0.f;
    // Seconds to the next roll of thunder in a storm (below 0: not drawn yet); rolls heard so far.
    float ThunderTimer = -1.f;
    int32 ThunderRolls = 0;

    // Scene references with the base values captured when found (-1 when none).
    TWeakObjectPtr<UExponentialHeightFogComponent> HeightFog;
    float BaseFogDensity = -1.f;
    TWeakObjectPtr<ULightComponent> SunLight;
    float BaseSunIntensity = -1.f;
    TWeakObjectPtr<USkyLightComponent> SkyLight;
    float BaseSkyIntensity = -1.f;
    float SceneScanTimer = 0.f;

    // Rain, splashes, spray, debris and snow around the camera; spawned on first need.
    TWeakObjectPtr<AWeatherEffectsActor> EffectsActor;

protected:
    double Now() const;
    const UWeatherSettings* Settings() const;
    void UpdateBlends(float DeltaTime);
    void ScanScene(float DeltaTime);
    void ApplyToWorld();
    void UpdateSoundLoops();
    void UpdateThunder(float DeltaTime);
    void UpdateSoundLoop(UAudioComponent*& Audio, const TSoftObjectPtr<USoundBase>& Sound, FString& MissingPath, float Volume);
    void UpdateBinGust(float DeltaTime);
    float GetNightLight();

    // Ends the spell that ran out (or a snow spell out of winter); nothing on a crew member's machine.
    void RunSpells();

    UMaterialParameterCollection* WeatherParameters = nullptr;
    bool bTriedWeatherParameters = false;
    bool bFollowsHost = false;
};
