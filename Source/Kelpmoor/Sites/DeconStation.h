#pragma once
// The decontamination wash at the hot zone's gate: driving slowly through it washes the vehicle and its load.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"

class USceneComponent;

class ADeconStation : public AActor
{
    KP_CLASS(ADeconStation, AActor)

public:
    ADeconStation();

    // Half size of the wash box around the root, cm.
    FVector WashHalfExtentCm = FVector(1300.0, 700.0, 600.0);
    // Time in the box needed for a full wash, s.
    float WashSeconds = 4.f;
    // Fastest horizontal speed at which washing proceeds, cm/s.
    float MaxWashSpeedCmS = 600.f;

    USceneComponent* Root = nullptr;
};
