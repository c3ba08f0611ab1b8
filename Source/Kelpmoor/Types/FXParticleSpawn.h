#pragma once
// A particle for the pooled mesh particles: callers fill in what they need and hand it over.
// Registered without reflected fields; every member exists only in code.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Object/Reflection.h"

struct FFXParticleSpawn
{
    KP_STRUCT(FFXParticleSpawn)

    FVector Location = FVector(0.0, 0.0, 0.0);
    FVector Velocity = FVector(0.0, 0.0, 0.0);
    FRotator Rotation = FRotator(0.0, 0.0, 0.0);
    FRotator RotationRate = FRotator(0.0, 0.0, 0.0);
    FVector StartScale = FVector(0.1, 0.1, 0.1);
    FVector EndScale = FVector(0.1, 0.1, 0.1);
    float Lifetime = 1.0f;
    float Gravity = 0.0f;
    float Drag = 0.0f;
    FVector Acceleration = FVector(0.0, 0.0, 0.0);
    float StartFade = 1.0f;
    float EndFade = 0.0f;
    float FadeInFraction = 0.0f;
    float ScaleDelayFraction = 0.0f;
    bool bStopAtFloor = false;
    float FloorZ = 0.0f;
};
