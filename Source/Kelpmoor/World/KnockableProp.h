#pragma once
// Street scenery the van can send flying: a traffic cone, a garden fence panel or a road barrier. Knocked
// with a sound and a burst of debris, it puts itself back where it stood once the player is away. Also
// home of the van's hit handler for props and wheelie bins.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Object/ObjectPtr.h"

class AActor;
class UBoxComponent;
class UFXMeshParticles;
class UPrimitiveComponent;
class USoundBase;
class UStaticMesh;
class UStaticMeshComponent;

KP_ENUM(EKnockablePropKind, uint8, TrafficCone, GardenFence, RoadBarrier)

class AKnockableProp : public AActor
{
    KP_CLASS(AKnockableProp, AActor)

public:
    AKnockableProp();

    EKnockablePropKind Kind = EKnockablePropKind::TrafficCone;
    bool bBuildPlaceholderMesh = true;
    // From a knock to the first reset attempt; 0 or less never resets.
    float ResetAfterSeconds = 90.f;
    // The player's pawn must be at least this far from home and from the prop for a reset.
    float ResetClearanceCm = 3000.f;
    USoundBase* HitSound = nullptr;
    UStaticMesh* PropMesh = nullptr;
    float PropMeshScale = 1.5f;
    float PropMassKg = 40.f;
    float KnockVelocityScale = 1.f;
    FLinearColor DebrisColor = FLinearColor(0.3f, 0.3f, 0.3f, 1.f);

    UBoxComponent* Body = nullptr;
    TArray<UStaticMeshComponent*> PlaceholderParts;
    UStaticMeshComponent* PropVisual = nullptr;

    TWeakObjectPtr<UFXMeshParticles> DebrisParticles;
    float PlaceholderScale = 1.f;
    FTransform HomeTransform = FTransform::Identity;
    bool bKnockedOver = false;
    double KnockedTime = 0.0;
    double LastKnockTime = -100.0;
    FTimerHandle ResetTimer;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;

    // The van's hit handler: true when Other is a knockable prop or a wheelie bin, so that the van skips
    // its own crash reaction.
    static bool HandleVanHit(AActor* Van, AActor* Other, UPrimitiveComponent* OtherComp, const FVector& ImpactPoint);

    void RefreshProp();
    void ApplyPropMesh();
    void BuildPlaceholderMesh();
    UStaticMeshComponent* AddPlaceholderPart(const TCHAR* MeshPath, const FVector& Location, const FVector& Scale,
                                             const FLinearColor& Color, const FRotator& Rotation = FRotator(0.0, 0.0, 0.0));
    // Sends the prop flying from a van moving at VanVelocity (at most once every 0.6 s).
    void KnockOver(const FVector& VanVelocity, const FVector& ImpactPoint);
    // Puts the prop back home unless the player is near; tries again in 5 s then.
    void TryReset();

    // The body's half size for a kind, cm.
    static FVector BodyExtentFor(EKnockablePropKind Kind);

    static void SpawnImpactDebris(AActor* Owner, TWeakObjectPtr<UFXMeshParticles>& Particles, const FVector& ImpactPoint,
                                  const FVector& Velocity, const FLinearColor& Color, int32 Count);
};
