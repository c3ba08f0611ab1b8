#pragma once
// A lay-by placed by level designers: a named place with two optional meshes and a box zone in which a
// parked vehicle counts as being at the rest area. The zone's near face runs through the actor's origin
// and its floor lies at the origin's height.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/SoftObjectPtr.h"

class UBoxComponent;
class UStaticMesh;
class UStaticMeshComponent;

class ARestArea : public AActor
{
    KP_CLASS(ARestArea, AActor)

public:
    ARestArea();

    FText DisplayName;
    TSoftObjectPtr<UStaticMesh> LaybyMeshAsset;
    TSoftObjectPtr<UStaticMesh> DetailMeshAsset;
    // Give the actor's meshes blocking collision.
    bool bMeshesBlock = true;
    // Half size of the rest zone, cm.
    FVector RestZoneHalfExtent = FVector(1800.0, 4000.0, 300.0);

    USceneComponent* SceneRoot = nullptr;
    UBoxComponent* RestZone = nullptr;
    UStaticMeshComponent* LaybyMesh = nullptr;
    UStaticMeshComponent* DetailMesh = nullptr;

    FText GetRestAreaName() const { return DisplayName; }

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;

protected:
    void ApplyMeshCollision();
};
