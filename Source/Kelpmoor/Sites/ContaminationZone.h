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
};
