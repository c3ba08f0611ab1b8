#pragma once
// A weighbridge at a site entrance: weighs a vehicle, charges its entry fee and opens the gate it controls.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/Actor.h"

class AAccessGate;
class UBoxComponent;

class AWeighbridgeCheckpoint : public AActor
{
    KP_CLASS(AWeighbridgeCheckpoint, AActor)

public:
    AWeighbridgeCheckpoint();

    FString CheckpointName = TEXT("Weighbridge Checkpoint");
    // Length of the weighing display this checkpoint asks for, s.
    float WeighingDurationSeconds = 2.5f;
    // After admitting a vehicle the checkpoint frees itself this long after, s (0 or less: only the gate frees it).
    float AutoResetSeconds = 30.f;
    // Half size of the deck area a vehicle must stand in, cm.
    FVector2D WeighAreaHalfExtent = FVector2D(700.0, 501.0);
    // The gate it opens.
    AAccessGate* ControlledGate = nullptr;

    UBoxComponent* CheckpointArea = nullptr;
};
