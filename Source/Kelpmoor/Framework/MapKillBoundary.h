#pragma once
// Watches the local player's vehicle and puts it back on solid ground when it sinks in the harbour,
// falls below the level or leaves the map's area. The game mode spawns one per gameplay level and
// writes the map's box into PlayAreaBox.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"

class APawn;

class AMapKillBoundary : public AActor
{
    KP_CLASS(AMapKillBoundary, AActor)

public:
    AMapKillBoundary();

    // A vehicle below this height is recovered, cm.
    float KillFloorTopZ = -600.f;
    // Period of the vehicle check, s.
    float CheckInterval = 0.2f;
    // The map's area; invalid until the game mode sets it.
    FBox2D PlayAreaBox;

    TWeakObjectPtr<APawn> PendingVehicle;
    FName RecoveryRegionId;
    bool bHasRescueTransform = false;
    FTransform RescueTransform = FTransform::Identity;
    FTimerHandle CheckTimerHandle;

    void BeginPlay() override;

    // One check of player 0's vehicle (run by the looping timer).
    void CheckVehicle();
    // Where a vehicle recovered into the region is put: the nearest truck yard, else player start, else
    // the middle of the region 200 cm up.
    FTransform ComputeRecoveryTransform(FName RegionId) const;

protected:
    void Recover(APawn* Vehicle);
    void FinishRecovery();
};
