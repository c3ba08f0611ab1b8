#pragma once
// Dresses the town at level start: works out a front garden, side margins and a back garden for every
// house from its nearest road and lays low picket fences round them, with a gap for the gate. The
// fences are instances of the unit cube in four colour schemes plus one hidden box per panel that the
// van bumps into. Nothing is saved: the same seed lays the same fences at every start.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"

class AActor;
class AStaticMeshActor;
class UHierarchicalInstancedStaticMeshComponent;
class UHouseFenceSettings;
class URoadNetworkSubsystem;

// The instanced components of one colour scheme.
struct FHouseFenceColourSet
{
    TWeakObjectPtr<UHierarchicalInstancedStaticMeshComponent> Pickets;
    TWeakObjectPtr<UHierarchicalInstancedStaticMeshComponent> Rails;
    TWeakObjectPtr<UHierarchicalInstancedStaticMeshComponent> Posts;
};

// The ground kept clear in front of a bin store: the store mesh's world transform and a box in its space.
struct FHouseFenceBinStoreZone
{
    FTransform Transform;
    FBox LocalBox;
};

class UHouseFenceSubsystem : public UWorldSubsystem
{
    KP_CLASS(UHouseFenceSubsystem, UWorldSubsystem)

public:
    static UHouseFenceSubsystem* Get(const UObject* WorldContext);

    // A placed mesh from the house folder, not a flat, cafe or shop and not taller than the limit.
    static bool IsHouseActor(const AStaticMeshActor* Actor);

    void OnWorldBeginPlay(UWorld& InWorld) override;
    void Deinitialize() override;

    // Clears and lays every fence anew.
    void BuildFences();
    // Removes every fence and zeroes the counters.
    void ClearFences();
    // "House fences: a/b houses fenced, p panels, l left out" on screen.
    void DebugPrintStatus();
    FString GetStatusLine() const;

    TWeakObjectPtr<AActor> FenceHost;
    TArray<FHouseFenceColourSet> ColourSets;
    TWeakObjectPtr<UHierarchicalInstancedStaticMeshComponent> FenceCollision;
    TArray<FHouseFenceBinStoreZone> BinStoreZones;
    FTimerHandle BuildTimer;
    int32 HouseCount = 0;
    int32 FencedHouseCount = 0;
    int32 PanelCount = 0;
    int32 LeftOutPanelCount = 0;

    // Console.
    static void ConsoleRebuild(const TArray<FString>& Words, UWorld* World);
    static void ConsoleClear(const TArray<FString>& Words, UWorld* World);
    static void ConsoleStatus(const TArray<FString>& Words, UWorld* World);

private:
    struct FHouseFrame;
    struct FSegment;

    void LayOutHouse(AStaticMeshActor* House, const TArray<AStaticMeshActor*>& Candidates, URoadNetworkSubsystem* Roads);
    // Lays one straight run as equal panels; returns how many were laid.
    int32 LaySegment(const FHouseFrame& Frame, const FSegment& Segment, float Height, int32 Scheme, float PicketSpacing);
    // The ground under a point: false without a blocking hit; OutAcceptable says whether a fence may stand on it.
    bool TraceGround(const FVector& Point, float& OutHeight, bool& bOutAcceptable) const;
    bool IsRoomFree(const FVector& Start, const FVector& End, float Z, float PanelHeight) const;
    bool CrossesBinStore(const FVector& Start, const FVector& End) const;
    void AddPanel(const FVector& Start, const FVector& End, float BaseZ, float Height, int32 Scheme, float PicketSpacing);

    // Collision boxes of the build, added to FenceCollision at once.
    TArray<FTransform> PendingCollision;
};
