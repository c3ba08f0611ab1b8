#pragma once
// Turns a gameplay level into a playable world when it begins play: sun, sky and fog, a floor under
// the region tile, a kill boundary round the map, the day/night clock on the sun, the region, the
// starting fleet, the new-game intro and the driver's tiredness.
#include "Engine/Core/Math/Box2D.h"
#include "Kelpmoor/Framework/KelpmoorGameModeBase.h"

class ADirectionalLight;
class URegionSettings;

class AWorldGameMode : public AKelpmoorGameModeBase
{
    KP_CLASS(AWorldGameMode, AKelpmoorGameModeBase)

public:
    AWorldGameMode();

    // Radius round the world origin in which test collectibles are scattered, cm.
    float CollectibleScatterRadius = 4000.f;
    bool bSpawnTestCollectibles = false;
    // Scale of the kill-boundary box round the map's extent; values below 1 count as 1.
    float MapKillBoundaryMultiplier = 3.f;
    FTimerHandle IntroTimerHandle;

    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    void BeginPlay() override;

    // Hands the local vehicle to the fleet and arms the intro timer; retries every frame until the
    // local player possesses a vehicle.
    virtual void StartPlayerCareer();
    virtual void LoadTiredness();

    // The world set-up a co-op client repeats on its own copy of the world.
    static void SpawnCoreActors(UWorld* World);

    // Start-up steps shared by BeginPlay and SpawnCoreActors.
    static ADirectionalLight* SetUpSunSkyAndFog(UWorld* World);
    static void SpawnWorldFloor(UWorld* World);
    static void SpawnMapKillBoundary(UWorld* World, float Multiplier);
    static void SpawnDayNightManager(UWorld* World, ADirectionalLight* Sun);
    static void EnsurePlayerStart(UWorld* World);
    void SpawnTestCollectibles(UClass* Class, int32 Count, float Radius);

    // The union of the region tiles round the level's region (grid X runs along world +Y, grid Y along
    // world -X); false when the settings list no regions or none is this level.
    static bool ComputeMapExtent(const URegionSettings& Settings, const FString& PackageName, FBox2D& OutExtent);

    // The first live actor of the class in the persistent level (streamed levels do not count).
    static AActor* FindPersistentLevelActor(const UWorld* World, UClass* Class);
    template <typename T> static T* FindPersistentLevelActor(const UWorld* World)
    {
        return static_cast<T*>(FindPersistentLevelActor(World, T::StaticClass()));
    }

protected:
    void StartIntro();
};
