#pragma once
// A plain marker of a restoration project where it will be rebuilt: a box with a floating label that reads
// ruined (with the project's price) or restored.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class UStaticMeshComponent;
class UTextRenderComponent;

class ARegionRestorationSite : public AActor
{
    KP_CLASS(ARegionRestorationSite, AActor)

public:
    ARegionRestorationSite();

    // The restoration project shown.
    FName ProjectId = NAME_None;
    // Horizontal camera distance within which the label turns to the camera, cm.
    float LabelFaceCameraRange = 30000.f;

    UStaticMeshComponent* SiteMesh = nullptr;
    UTextRenderComponent* Label = nullptr;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;

    void HandleRegionsChanged();
    // Lays the box and label out and shows the project's state.
    void RefreshSite();
};
