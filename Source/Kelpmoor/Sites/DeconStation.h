#pragma once
// The decontamination wash at the hot zone's gate: driving slowly through it washes the vehicle and its load.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"

class UAudioComponent;
class USceneComponent;
class UStaticMeshComponent;
class UTextRenderComponent;

class ADeconStation : public AActor
{
    KP_CLASS(ADeconStation, AActor)

public:
    ADeconStation();

    // Half size of the wash box around the root, cm.
    FVector WashHalfExtentCm = FVector(1300.0, 700.0, 600.0);
    // Time in the box needed for a full wash, s (at least 0.5 is used).
    float WashSeconds = 4.f;
    // Fastest horizontal speed at which washing proceeds, cm/s.
    float MaxWashSpeedCmS = 600.f;

    USceneComponent* Root = nullptr;
    UStaticMeshComponent* BuildingMesh = nullptr;
    UStaticMeshComponent* SprayMesh = nullptr;
    // The sign over the entrance.
    UTextRenderComponent* StatusText = nullptr;
    // The running spray sound.
    UAudioComponent* SprayLoop = nullptr;

    void OnConstruction(const FTransform& Transform) override;
    void Tick(float DeltaSeconds) override;

    bool IsSpraying() const { return bSpraying; }
    FString GetSignText() const;
    // Whether a world location lies inside the wash box.
    bool IsInWash(const FVector& WorldLocation) const;

protected:
    void StopSpraying();
    void SetSign(const FString& Text);

    bool bSpraying = false;
    float CleanSecondsLeft = 0.f;
};
