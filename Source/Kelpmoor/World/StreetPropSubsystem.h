#pragma once
// Scatters knock-over street furniture at level start: roadworks sites (a short row of cones along a
// kerb, sometimes closed by a road barrier) and, when asked for, garden fence panels behind household
// bins. Placement is seeded, so a level gets the same props each time the player stands in one place.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/World/KnockableProp.h"

class AActor;
class FRandomStream;
class URoadNetworkSubsystem;

class UStreetPropSubsystem : public UWorldSubsystem
{
    KP_CLASS(UStreetPropSubsystem, UWorldSubsystem)

public:
    static UStreetPropSubsystem* Get(const UObject* WorldContext);

    void OnWorldBeginPlay(UWorld& InWorld) override;
    void Deinitialize() override;

    // Clears, then places the roadworks and the garden fences from one stream.
    void SpawnProps();
    void ClearProps();

    // What this subsystem spawned, in spawn order.
    TArray<TWeakObjectPtr<AActor>> SpawnedProps;
    FTimerHandle SpawnTimer;

    // Half extents of a kind's room test, and its origin above the ground, cm.
    static FVector RoomExtentFor(EKnockablePropKind Kind);
    static double OriginHeightFor(EKnockablePropKind Kind);

    static void ConsoleRespawn(const TArray<FString>& Words, UWorld* World);
    static void ConsoleClear(const TArray<FString>& Words, UWorld* World);

private:
    // Leaves traffic, walkers and wildlife out of a placement query.
    void IgnorePassersBy(struct FCollisionQueryParams& Params) const;
    // The static ground under a point: false without a hit or on a moving body.
    bool TraceGround(const FVector& Point, FVector& OutGround) const;
    bool IsRoomFree(const FVector& Spot, const FVector& HalfExtent, double Yaw) const;
    AKnockableProp* SpawnProp(EKnockablePropKind Kind, const FVector& Ground, double Yaw);
    void PlaceRoadworks(FRandomStream& Stream, URoadNetworkSubsystem& Roads);
    void PlaceGardenFences(FRandomStream& Stream, URoadNetworkSubsystem& Roads);
};
