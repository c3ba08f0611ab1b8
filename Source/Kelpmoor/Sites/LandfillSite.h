#pragma once
// The landfill: a ready-made haulage destination for full containers, whose building the camera passes
// through.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"

class ALandfillSite : public AHaulageDestination
{
    KP_CLASS(ALandfillSite, AHaulageDestination)

public:
    ALandfillSite();

    void BeginPlay() override;
    void OnConstruction(const FTransform& Transform) override;

    // The building blocks everything but the camera.
    void ApplyBuildingCollision();
};
