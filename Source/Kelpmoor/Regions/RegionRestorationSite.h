#pragma once
// The site of a restoration project bought with money: shows the project's state where it will be rebuilt.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class UStaticMeshComponent;

class ARegionRestorationSite : public AActor
{
    KP_CLASS(ARegionRestorationSite, AActor)

public:
    ARegionRestorationSite();

    // The restoration project shown.
    FName ProjectId = NAME_None;
    float LabelFaceCameraRange = 30000.f;

    UStaticMeshComponent* SiteMesh = nullptr;
};
