#pragma once
// A hidden golden commercial bin with a permanent identity: gold look, glow, shimmer and sparkles.
#include "Engine/Core/Guid.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Collection/CommercialWheelieBin.h"

class UFXMeshParticles;
class UMaterialInterface;
class UParticleSystem;
class UParticleSystemComponent;
class UPointLightComponent;
class USoundBase;

class AGoldenCommercialWheelieBin : public ACommercialWheelieBin
{
    KP_CLASS(AGoldenCommercialWheelieBin, ACommercialWheelieBin)

public:
    AGoldenCommercialWheelieBin();

    // None: the region of the level the bin stands in.
    FName RegionId;
    // Permanent identity; a zero id cannot be collected.
    FGuid BinId;
    TSoftObjectPtr<UMaterialInterface> GoldMaterial;
    FLinearColor PlaceholderGoldColor = FLinearColor(1.0f, 0.72f, 0.12f, 1.0f);
    TSoftObjectPtr<UParticleSystem> SparkleSystem;
    TSoftObjectPtr<USoundBase> RewardSound;
    // The bin-type row of its mesh.
    EBinMeshType BinMeshType = EBinMeshType::Medium;
    bool bShowShimmerColumn = true;
    float SparkleRangeCm = 12000.f;
    float SlowMoDilation = 0.3f;
    float SlowMoRealSeconds = 0.45f;
    float FlashAlpha = 0.55f;

    UParticleSystemComponent* Sparkle = nullptr;
    UPointLightComponent* Glow = nullptr;
    UStaticMeshComponent* ShimmerColumn = nullptr;
    bool bCollected = false;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;

    bool CanBeCollected() const override { return !bCollected; }
    bool IsRewardOnly() const override { return true; }
    bool IsExcludedFromHelpers() const override { return true; }
    void Collect() override;
    void OnCollectedBy(AActor* Collector) override;

    FGuid GetBinId() const { return BinId; }
    bool IsCollected() const { return bCollected; }
    void RegenerateBinId() { BinId = FGuid::NewGuid(); }
    // The region ids of the region catalogue, in its order (the editor's picker).
    static TArray<FName> GetRegionIdOptions();

    // True hides the bin for good (no physics, no collision, no sparkle); false puts it back where it
    // began play.
    void SetCollected(bool bNewCollected);
    // The reward's show for the player who collected it: slow motion, golden flash, confetti, a thump.
    void PlayCelebration(AActor* Vehicle);
    // True while one celebration's slow motion runs (one at a time in the whole game).
    static bool IsGoldenSlowMotionRunning();

    // The gold mesh of its bin-type row and the gold material (or the placeholder tint).
    void ApplyGoldLook();
    // Every 0.1 s: glow, shimmer column and sparkles near the player.
    void SparkleTick();

    float GetSparkleTime() const { return SparkleTime; }
    UFXMeshParticles* GetSparkleParticles() const { return SparkleParticles.Get(); }

protected:
    void CreateShimmerColumn();

    FTimerHandle SparkleTimer;
    FTransform BeginPlayTransform;
    float SparkleTime = 0.f;
    TWeakObjectPtr<UFXMeshParticles> SparkleParticles;
};
