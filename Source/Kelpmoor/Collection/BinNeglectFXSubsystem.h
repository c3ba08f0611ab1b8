#pragma once
// Neglect shown at the bins near the camera: a fly swarm, a faint haze and, at the worst bins, a looped
// buzz. It reads the waste areas and changes nothing in them.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"

class AActor;
class AWasteBin;
class UAudioComponent;
class UFXMeshParticles;
class USoundAttenuation;
class UWorld;

struct FNeglectSwarm
{
    TWeakObjectPtr<AWasteBin> Bin;
    float Level = 0.f;
    double X = 0.0;
    double Y = 0.0;
    double TopZ = 0.0;
    float FlyCarry = 0.f;
    float HazeCarry = 0.f;
};

class UBinNeglectFXSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UBinNeglectFXSubsystem, UTickableWorldSubsystem)

public:
    static UBinNeglectFXSubsystem* Get(const UObject* WorldContext);

    // 0..1: how neglected the bin is at game hour Now.
    static float GetNeglectLevel(const AWasteBin* Bin, double Now);

    void Tick(float DeltaTime) override;
    void Deinitialize() override;
    void UpdateNeglectSwarms(const FVector& ViewLocation);
    void UpdateBuzzAudio();
    void EnsureNeglectParticles();

    // "Neglect.Status".
    static void ConsoleStatus(const TArray<FString>& Words, UWorld* World);

    TArray<UAudioComponent*> BuzzAudio;
    USoundAttenuation* BuzzAttenuation = nullptr;
    TArray<FNeglectSwarm> Swarms;
    float SwarmRefreshSeconds = 0.f;
    TWeakObjectPtr<AActor> ParticleHost;
    TWeakObjectPtr<UFXMeshParticles> FlyParticles;
    TWeakObjectPtr<UFXMeshParticles> HazeParticles;

protected:
    void SpawnFly(const FNeglectSwarm& Swarm);
    void SpawnHaze(const FNeglectSwarm& Swarm);
};
