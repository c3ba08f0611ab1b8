#pragma once
// A radioactive hotspot: the dose rises near its centre; its marker shows once its project reveals it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class UStaticMeshComponent;

class AContaminationZone : public AActor
{
    KP_CLASS(AContaminationZone, AActor)

public:
    AContaminationZone();

    // Horizontal radius of the hotspot, cm.
    float RadiusCm = 1200.f;
    // Dose rate at the centre, % of the safe limit per second.
    float PeakDosePerSecond = 1.5f;
    // Restoration project whose coming online reveals the marker (None: shown at once).
    FName RevealProjectId = FName(TEXT("RZ.SensorGrid"));

    UStaticMeshComponent* MarkerMesh = nullptr;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;

    // The dose rate this hotspot gives at a location, %/s (0 outside its radius).
    float GetDoseRateAt(const FVector& Location) const;
    bool IsMarkerRevealed() const { return bRevealed; }

protected:
    void RevealMarker();

    bool bRevealed = false;
};
