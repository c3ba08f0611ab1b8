#pragma once
// Grey smoke puffing from a chimney while the player's camera is near, thinner around midday; placed as
// a bonfire it smokes densely all day and throws glowing embers.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"

class ADayNightCycleManager;
class UFXMeshParticles;

class AChimneySmoke : public AActor
{
    KP_CLASS(AChimneySmoke, AActor)

public:
    AChimneySmoke();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    bool bIsBonfire = false;
    float PuffsPerSecond = 0.9f;
    FLinearColor PuffColor = FLinearColor(0.62f, 0.62f, 0.64f, 1.0f);
    // cm/s
    float RiseSpeed = 70.f;
    // Breeze added to each puff, cm/s.
    FVector Drift = FVector(30.0, 12.0, 0.0);
    float StartSize = 0.35f;
    float EndSize = 2.2f;
    float PuffLifeSeconds = 7.0f;
    // When set, no midday reduction.
    bool bSmokeAllDay = false;
    // No new puffs while the camera is farther than this.
    float MaxDistanceCm = 18000.f;
    UFXMeshParticles* Smoke = nullptr;
    UFXMeshParticles* Embers = nullptr;

    TWeakObjectPtr<ADayNightCycleManager> DayNightManager;
    float SmokeAccumulator = 0.f;
    float EmberAccumulator = 0.f;

protected:
    void SpawnPuff();
    void SpawnEmber();
};
