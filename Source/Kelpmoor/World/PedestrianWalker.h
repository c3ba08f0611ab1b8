#pragma once
// A townsperson who strolls back and forth along a route of points, some walking a dog on a lead or
// pushing a pushchair; frozen while the camera is far away.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"

class UStaticMesh;
class UStaticMeshComponent;

class APedestrianWalker : public AActor
{
    KP_CLASS(APedestrianWalker, AActor)

public:
    APedestrianWalker();

    void OnConstruction(const FTransform& Transform) override;
    void PostInitializeComponents() override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    void ApplyFigure();
    void LayoutLead();
    // Where the route is at a distance, and its horizontal direction there.
    void PositionAt(float Distance, FVector& OutLocation, FVector& OutTangent) const;

    TArray<FVector> Route;
    float WalkSpeed = 130.f;
    float PauseChance = 0.12f;
    float MaxDistanceCm = 16000.f;
    TObjectPtr<UStaticMesh> PersonMesh = nullptr;
    TObjectPtr<UStaticMesh> DogMesh = nullptr;
    TObjectPtr<UStaticMesh> PushchairMesh = nullptr;
    float FigureScale = 1.15f;
    USceneComponent* Root = nullptr;
    UStaticMeshComponent* Person = nullptr;
    UStaticMeshComponent* Dog = nullptr;
    UStaticMeshComponent* Pushchair = nullptr;
    UStaticMeshComponent* Lead = nullptr;
    TArray<float> RouteDistances;
    float RouteLength = 0.f;
    float DistanceAlongRoute = 0.f;
    float Direction = 1.f;
    float PauseSeconds = 0.f;
    float WalkPhase = 0.f;
    float DogPhase = 0.f;
    int32 LastSegment = 0;
    float CurrentYaw = 0.f;

private:
    int32 SegmentAt(float Distance) const;
    // Where the tick last put the walker, and the root's transform and turn that gave.
    bool bPlaced = false;
    FVector PlacedAt = FVector(0.0, 0.0, 0.0);
    float PlacedYaw = 0.f;
    FTransform PlacedTransform = FTransform::Identity;
    FRotator PlacedRelative = FRotator(0.0, 0.0, 0.0);
};
