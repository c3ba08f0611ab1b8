#pragma once
// Applies the player's prop detail, small-prop shadow and tree options to every static mesh in the
// world: simple trees, no shadows on small props, thinned set dressing, detail tiers and coarser LODs,
// remembering each change so that a later option undoes it exactly.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Physics/CollisionTypes.h"

class AActor;
class ULevel;
class UStaticMesh;
class UStaticMeshComponent;
struct FTreeMeshSwap;

class UGraphicsDetailSubsystem : public UWorldSubsystem
{
    KP_CLASS(UGraphicsDetailSubsystem, UWorldSubsystem)

public:
    static UGraphicsDetailSubsystem* Get(const UObject* WorldContext);
    // Re-applies the options to the world of the object (the options screen, after a change).
    static void RefreshForWorld(const UObject* WorldContext);

    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void OnWorldBeginPlay(UWorld& InWorld) override;
    void Deinitialize() override;

    void RefreshAll();
    void ApplyToActor(AActor* Actor);
    void ApplyToComponent(UStaticMeshComponent* Component, AActor* Actor, bool bStaticMeshActor);

    // 0..1 for a world location: CRC-32 of its cell of the given edge, modulo 10007, over 10007.
    static float GetGroupValue(const FVector& Location, float CellCm);
    // Index into a list of Count simple meshes for a world location (its 1 m cell); 0 when Count < 1.
    static int32 PickSimpleIndex(const FVector& Location, int32 Count);
    // The mesh's full object path ("/Game/X/SM_Y.SM_Y"), or its object path when not loaded from content.
    static FString GetMeshPath(const UStaticMesh* Mesh);

    int32 GetTreeSwapCount() const { return AuthoredMeshes.Num(); }
    int32 GetShadowsOffCount() const { return ShadowsOff.Num(); }
    int32 GetHiddenDressingCount() const { return HiddenDressing.Num(); }
    int32 GetTierComponentCount() const { return TierComponentCount; }
    FString GetReportLine() const;

    static void ConsoleRefresh(UWorld* World);
    static void ConsoleReport(UWorld* World);

protected:
    void OnLevelAdded(ULevel* Level, UWorld* InWorld);
    void OnActorSpawned(AActor* Actor);
    void ApplyLowLOD(UStaticMeshComponent* Component, const UStaticMesh* Mesh, int32 PropDetail);
    UStaticMesh* PickSimpleMesh(const FTreeMeshSwap& Swap, const UStaticMeshComponent* Component, bool bHedge);
    void AddDetailTiers(UStaticMeshComponent* Component, AActor* Actor, const UStaticMesh* Mesh);
    UStaticMesh* FindTierMesh(const UStaticMesh* Mesh, const FString& Suffix);
    bool IsSmallProp(const UStaticMeshComponent* Component, const UStaticMesh* Mesh) const;
    void HoldMesh(UStaticMesh* Mesh);

    TMap<TWeakObjectPtr<UStaticMeshComponent>, TSoftObjectPtr<UStaticMesh>> AuthoredMeshes;
    TSet<TWeakObjectPtr<UStaticMeshComponent>> ShadowsOff;
    TMap<TWeakObjectPtr<UStaticMeshComponent>, ECollisionEnabled::Type> HiddenDressing;
    TSet<TWeakObjectPtr<UStaticMeshComponent>> TieredComponents;
    TSet<TWeakObjectPtr<UStaticMeshComponent>> LowLODComponents;
    TMap<FString, TWeakObjectPtr<UStaticMesh>> TierMeshCache;
    int32 TierComponentCount = 0;
    TArray<UStaticMesh*> LoadedSimpleMeshes;
    FDelegateHandle LevelAddedHandle;
    FDelegateHandle ActorSpawnedHandle;
};
