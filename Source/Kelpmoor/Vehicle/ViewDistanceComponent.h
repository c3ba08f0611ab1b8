#pragma once
// How far the player sees from the vehicle they drive: gives every static mesh of the world a cull
// distance from the view-distance option, sparing very large meshes and ones tagged "NeverDistanceCull",
// and keeps doing so for actors that spawn and levels that stream in. Acts only on a player's vehicle.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/ActorComponent.h"

class AActor;
class AController;
class APawn;
class ULevel;
class UObject;
class UWorld;

class UViewDistanceComponent : public UActorComponent
{
    KP_CLASS(UViewDistanceComponent, UActorComponent)

public:
    bool bEnableDistanceCulling = true;
    // Centimetres at view-distance scale 1.
    float MaxDrawDistance = 20000.f;
    // A mesh at least this wide (bounding sphere) is never culled; 0 or less: no such exemption.
    float NeverCullDiameter = 20000.f;
    // The view-distance scale of the last application.
    float AppliedScale = 1.f;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

    void ApplyToWorld();
    void ApplyToActor(AActor* Actor);
    void SetMaxDrawDistance(float NewMaxDrawDistance);
    void HandleControllerChanged(APawn* Pawn, AController* OldController, AController* NewController);

    // The local player's component, or none.
    static UViewDistanceComponent* FindForLocalPlayer(const UObject* WorldContext);
    // Scale x MaxDrawDistance of the local player's component (class defaults without one); 0 = no limit.
    static float GetPlayerDrawDistance(const UObject* WorldContext, float Scale);
    // Re-applies the local player's component; nothing without one.
    static void RefreshForPlayer(const UObject* WorldContext);

private:
    bool IsOwnerPlayerControlled() const;
    void HandleActorSpawned(AActor* Actor);
    void HandleLevelAdded(ULevel* Level, UWorld* World);
    static float ViewDistanceScale();

    FDelegateHandle ActorSpawnedHandle;
    FDelegateHandle LevelAddedHandle;
};
