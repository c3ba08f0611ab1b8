#pragma once
// One live mesh particle: the spawn it came from and its motion, aged and moved frame by frame.
#include "Kelpmoor/Types/FXParticleSpawn.h"

struct FFXParticle
{
    FFXParticleSpawn Spawn;
    FVector Location = FVector(0.0, 0.0, 0.0);
    FVector Velocity = FVector(0.0, 0.0, 0.0);
    FRotator Rotation = FRotator(0.0, 0.0, 0.0);
    float Age = 0.0f;
    bool bLanded = false;

    // Shortest life a particle is given.
    static constexpr float MinLifetime = 0.01f;

    FFXParticle() = default;
    explicit FFXParticle(const FFXParticleSpawn& InSpawn);

    // Ages and moves the particle; false once it has died.
    bool Advance(float DeltaSeconds);
    bool IsAlive() const { return Age < Spawn.Lifetime; }
    // Share of the life spent, 0 to 1.
    float GetLifeFraction() const;
    FVector GetScale() const;
    // The fade value handed to the particle's instance as its first custom value.
    float GetFade() const;
};
