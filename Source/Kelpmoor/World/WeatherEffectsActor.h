#pragma once
// The weather's particles around the player's camera: rain streaks, ground splashes, spray behind the
// player's van on wet roads, wind-blown debris and snowflakes, each a fixed pool of mesh particles.
// The weather subsystem spawns one and drives it from its tick.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"

class UFXMeshParticles;
class UWeatherSubsystem;
class UWorld;

class AWeatherEffectsActor : public AActor
{
    KP_CLASS(AWeatherEffectsActor, AActor)

public:
    AWeatherEffectsActor();

    // Spawns the actor with its five pools sized from the weather settings; null without a world.
    static AWeatherEffectsActor* SpawnIn(UWorld* World);

    // One frame of effects for the camera at CameraLocation looking along CameraRotation: the ground
    // trace, then rain and splashes, spray, debris and snow.
    void UpdateEffects(const UWeatherSubsystem& Weather, float DeltaTime, const FVector& CameraLocation,
                       const FRotator& CameraRotation);

    // A horizontal offset around the camera: mostly ahead of it, sometimes anywhere within Radius.
    static FVector RainSpawnOffset(float Radius, const FVector& Forward, const FVector& Right);

    USceneComponent* Root = nullptr;
    UFXMeshParticles* Rain = nullptr;
    UFXMeshParticles* Splashes = nullptr;
    UFXMeshParticles* Spray = nullptr;
    UFXMeshParticles* Debris = nullptr;
    UFXMeshParticles* Snow = nullptr;

    // Height of the ground under the camera (cm), traced twice a second.
    float GroundHeight = 0.f;
    float GroundTraceTimer = 0.f;
    float RainAccumulator = 0.f;
    float SplashAccumulator = 0.f;
    float SprayAccumulator = 0.f;
    float DebrisAccumulator = 0.f;
    float SnowAccumulator = 0.f;

protected:
    void CreatePools();
    void TraceGround(float DeltaTime, const FVector& CameraLocation);
    void UpdateRain(const UWeatherSubsystem& Weather, float DeltaTime, const FVector& C, const FVector& Forward,
                    const FVector& Right);
    void UpdateSpray(const UWeatherSubsystem& Weather, float DeltaTime);
    void UpdateDebris(const UWeatherSubsystem& Weather, float DeltaTime, const FVector& C);
    void UpdateSnow(const UWeatherSubsystem& Weather, float DeltaTime, const FVector& C, const FVector& Forward,
                    const FVector& Right);
};
