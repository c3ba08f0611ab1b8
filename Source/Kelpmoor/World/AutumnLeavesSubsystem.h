#pragma once
// Autumn leaf fall: deciduous trees near the camera drop leaves through the autumn, the leaves drift in
// the wind, lie for a day or two, gather into piles and fade; gusts and fast vehicles blow them about and
// road sweepers load them as green waste. Nothing is saved: the leaves lying now are derived from the
// clock and the season whenever the player comes near.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Collection/SweptWasteBatch.h"
#include "Kelpmoor/World/LeafRecords.h"

class AActor;
class ADayNightCycleManager;
class UInstancedStaticMeshComponent;
class UPrimitiveComponent;
class USeasonSettings;
class UWorld;

class UAutumnLeavesSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UAutumnLeavesSubsystem, UTickableWorldSubsystem)

public:
    static UAutumnLeavesSubsystem* GetLeavesSubsystem(const UObject* WorldContext);

    void Tick(float DeltaTime) override;
    void Deinitialize() override;

    double GetGameHours() const;
    double GetFallFraction(double Hours) const;
    float GetPileTargetScale(const FLeafPile& Pile) const;

    // The current autumn's start (or none) from the season and the clock.
    void UpdateAutumnWindow();
    void RescanTrees();
    void UpdateActiveTrees(const FVector& View, double Hours);
    void CatchUpTree(int32 TreeIndex);
    void DropLeafFromTree(int32 TreeIndex, bool bFalling, double Now, double FallTime);
    bool TraceLeafGround(const FVector& Point, FVector& OutGround) const;
    void AddGroundLeaf(const FVector& Point, float Yaw, float Scale, const FLinearColor& Color, int32 Variant,
                       int32 TreeIndex, double FallTime, double Now, double Expires);
    void FormPile(const FIntPoint& Cell, double Now);
    void UpdateFallingLeaves(float Dt, double Now);
    void ExpireLeaves(const FVector& View, double Now);
    void RemoveGroundLeaf(int32 Index);
    void RemovePile(int32 Index);
    int32 AddLeafInstance(int32 Row, const FTransform& Transform, const FLinearColor& Color);
    void HideInstance(int32 Row, int32 Instance);
    bool EnsureHost();
    void ClearLeaves();
    void FlushLeafRenderState();
    FString GetStatusLine() const;
    void LogStatus() const;
    // Returns the leaves dropped (0 when it only logged the status).
    int32 DropLeavesNow(int32 Count);

    // Gusts, vehicle wake and sweeping.
    bool LiftLeaf(int32 Slot, const FVector& Direction, float MinDistanceCm, float MaxDistanceCm);
    void UpdateGusts(float Dt);
    void UpdateVehicleWake(float Dt);
    void SweepLeaves(float Dt);

    FIntPoint CellOf(const FVector& Location) const;
    bool GetViewPoint(FVector& OutView) const;
    static bool IsOptionOn();

    // Console: "Leaves.Status", "Leaves.Drop [count]" and "Leaves.Clear".
    static int32 ParseDropCount(const TArray<FString>& Words);
    static void ConsoleStatus(const TArray<FString>& Words, UWorld* World);
    static void ConsoleDrop(const TArray<FString>& Words, UWorld* World);
    static void ConsoleClear(const TArray<FString>& Words, UWorld* World);

    // Held weakly: the world may destroy the actor before the subsystem lets go of it.
    TWeakObjectPtr<AActor> Host;
    TArray<UInstancedStaticMeshComponent*> Components;
    TArray<TArray<int32>> FreeInstances;
    TArray<bool> DirtyRows;
    int32 LeafMeshCount = 0;
    int32 PileMeshCount = 0;
    bool bMeshesMissing = false;

    TArray<FLeafTree> Trees;
    TMap<TWeakObjectPtr<UStaticMeshComponent>, int32> TreeIndexByComponent;
    TArray<int32> CatchUpQueue;

    TArray<FGroundLeaf> GroundLeaves;
    TArray<int32> FreeGroundLeaves;
    int32 GroundLeafCount = 0;
    TArray<FLeafPile> Piles;
    TArray<int32> FreePiles;
    int32 PileCount = 0;
    TArray<FFallingLeaf> FallingLeaves;
    TMap<FIntPoint, TArray<int32>> LeavesByCell;
    TMap<FIntPoint, int32> PileByCell;
    TSet<int32> GrowingPiles;

    double AutumnStartHours = -1.0;
    int32 AutumnId = std::numeric_limits<int32>::min();
    double NowHours = 0.0;
    double ForcedAutumnStartHours = -1.0;
    FRandomStream Stream = FRandomStream(0);

    float RescanSeconds = 0.f;
    int32 LastLevelCount = -1;
    float ActivationTimer = 0.f;
    float ExpiryTimer = 0.f;

    float GustAccumulator = 0.f;
    float WakeTimer = 0.f;
    FSweptWasteBatch SweptBatch;

private:
    const USeasonSettings* Settings() const;
    float SeasonHours() const;
    float R() { return Stream.GetFraction(); }
    FLinearColor DrawLeafColor();
    void ShowPile(const FLeafPile& Pile, float ShownScale);
    bool HasAnyLeaves() const { return GroundLeafCount > 0 || PileCount > 0 || FallingLeaves.Num() > 0; }
    // The swept waste is already in the cargo: a batch still held goes to the vehicle's records rather
    // than being dropped; without the vehicle it is simply emptied.
    void EmptySweptBatch();
};
