/*
 * Moves one mesh particle through its life and derives its size and fade from its age. The
 * constructor copies the spawn's starting motion, Advance then changes age and motion each frame,
 * and the getters compute from the current age without storing anything.
 */
#include "Kelpmoor/Types/FXParticle.h"
#include <algorithm>
#include <cmath>

FFXParticle::FFXParticle(const FFXParticleSpawn& InSpawn)
    : Spawn(InSpawn), Location(InSpawn.Location), Velocity(InSpawn.Velocity), Rotation(InSpawn.Rotation)
{
    // Keeps the division by Lifetime in GetLifeFraction above zero: a requested 0 becomes 0.01.
    Spawn.Lifetime = std::max(Spawn.Lifetime, MinLifetime);
}

bool FFXParticle::Advance(float DeltaSeconds)
{
    Age += DeltaSeconds;
    if (!IsAlive())
    {
        return false;
    }
    // A landed particle stays put but has already aged above, so it still dies on time.
    if (bLanded)
    {
        return true;
    }

    Velocity.X += Spawn.Acceleration.X * DeltaSeconds;
    Velocity.Y += Spawn.Acceleration.Y * DeltaSeconds;
    Velocity.Z += (Spawn.Acceleration.Z - Spawn.Gravity) * DeltaSeconds;
    if (Spawn.Drag > 0.0f)
    {
        // Exponential decay slows the particle without ever reversing it, however long the frame.
        Velocity = Velocity * std::exp(-Spawn.Drag * DeltaSeconds);
    }

    // Tests where this frame would end, so a fast fall cannot pass through the floor.
    if (Spawn.bStopAtFloor && Velocity.Z < 0.0 && Location.Z + Velocity.Z * DeltaSeconds <= Spawn.FloorZ)
    {
        Location.Z = Spawn.FloorZ;
        Velocity = FVector(0.0, 0.0, 0.0);
        bLanded = true;
        return true;
    }

    Location = Location + Velocity * DeltaSeconds;
    Rotation.Pitch += Spawn.RotationRate.Pitch * DeltaSeconds;
    Rotation.Yaw += Spawn.RotationRate.Yaw * DeltaSeconds;
    Rotation.Roll += Spawn.RotationRate.Roll * DeltaSeconds;
    return true;
}

float FFXParticle::GetLifeFraction() const
{
    return std::clamp(Age / Spawn.Lifetime, 0.0f, 1.0f);
}

FVector FFXParticle::GetScale() const
{
    float Alpha = GetLifeFraction();
    if (Spawn.ScaleDelayFraction > 0.0f)
    {
        // Stretches the life left after the delay to 0..1: with a delay of 0.25, a life fraction
        // of 0.625 gives 0.5. The lower bound avoids dividing by zero at a delay of 1.
        Alpha = std::clamp((Alpha - Spawn.ScaleDelayFraction) / std::max(1.0f - Spawn.ScaleDelayFraction, 0.0001f),
            0.0f, 1.0f);
    }
    return Spawn.StartScale + (Spawn.EndScale - Spawn.StartScale) * static_cast<double>(Alpha);
}

float FFXParticle::GetFade() const
{
    const float T = GetLifeFraction();
    float Fade = Spawn.StartFade + (Spawn.EndFade - Spawn.StartFade) * T;
    if (Spawn.FadeInFraction > 0.0f)
    {
        // With FadeInFraction 0.2, a life fraction of 0.1 halves the fade.
        Fade *= std::min(T / Spawn.FadeInFraction, 1.0f);
    }
    return Fade;
}
