#pragma once
// Pooled particles drawn as instances of one mesh: each particle is a small body with velocity, gravity,
// drag, spin, growth and fade, simulated here every frame and written to its instance (opacity as the
// instance's first custom value) when the instances are read: by the window drawing the frame, a capture
// or a test. A headless game or a dedicated server never pays for the transforms. Smoke, steam, sparks,
// splashes, spray and exhaust all use it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Kelpmoor/Framework/FXMeshParticle.h"

class AActor;
class UMaterialInstanceDynamic;
class UStaticMesh;

class UFXMeshParticles : public UInstancedStaticMeshComponent
{
    KP_CLASS(UFXMeshParticles, UInstancedStaticMeshComponent)

public:
    UFXMeshParticles();

    static constexpr int32 MaxPoolSize = 2048;

    // A component on Owner drawing MeshPath with the particle material (MaterialPath when given and it
    // loads, else the soft or hard stock one) tinted Colour, with Glow when it is 0 or more. Null without
    // an owner or when the mesh does not load.
    static UFXMeshParticles* Create(AActor* Owner, const FString& MeshPath, const FLinearColor& Colour, float Glow,
                                    int32 PoolSize, bool bSoft, const FString& MaterialPath = FString());
    // A component tumbling copies of Mesh with its own materials and shadows on; null without an owner or mesh.
    static UFXMeshParticles* CreateForMesh(AActor* Owner, UStaticMesh* Mesh, int32 PoolSize);

    // True when a free slot took the particle; a full pool drops it.
    bool SpawnParticle(const FFXParticleSpawn& Spawn);
    // Tints the particle material ("Color", and "Glow" when Glow >= 0); nothing for the mesh variant.
    void SetColor(const FLinearColor& Colour, float Glow);

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    int32 GetPoolSize() const { return Particles.Num(); }
    int32 GetLiveCount() const { return LiveCount; }

    UMaterialInstanceDynamic* Material = nullptr;
    FVector MeshCentre = FVector(0.0, 0.0, 0.0);
    TArray<FFXMeshParticle> Particles;
    // The instance transforms as last written (read the instances themselves for the current ones).
    TArray<FTransform> InstanceTransforms;
    int32 LiveCount = 0;
    int32 NextSlot = 0;
    bool bDirty = false;

protected:
    void UpdatePendingInstances() override;

private:
    static UFXMeshParticles* MakeOn(AActor* Owner);
    void SetPoolSize(int32 N);
    void UpdateParticles(float DeltaTime);
    // Ages the live particles only (a run that never draws).
    void AgeParticles(float DeltaTime);
    // Frees a slot whose particle has just outlived its time (it was PreviousAge a frame ago).
    void EndParticle(int32 Slot, float PreviousAge);
    // An instance with the mesh's bounds centred on Location.
    FTransform PlacedInstance(const FVector& Location, const FRotator& Rotation, const FVector& Scale) const;

    // What a slot's instance shows.
    enum class ESlotShows : uint8
    {
        // Its instance transform as written (hidden): the slot is free, or its particle has not been
        // through a frame yet and still shows what the slot showed before.
        Written,
        // The live particle, as it stands.
        Particle,
        // The particle that died in it, where it was last shown (SlotLastShown), hidden.
        LastShown,
    };
    struct FSlotPlacement
    {
        FVector Location = FVector(0.0, 0.0, 0.0);
        FRotator Rotation = FRotator(0.0, 0.0, 0.0);
        FVector Scale = FVector(1.0, 1.0, 1.0);
    };
    TArray<ESlotShows> SlotShows;
    TArray<FSlotPlacement> SlotLastShown;
    // The live particles, in no particular order: a frame simulates these rather than the whole pool.
    // They point into Particles, which is sized once for the pool.
    TArray<FFXMeshParticle*> LiveParticles;
    // The first LiveThroughAFrame of them have been through a frame; those after were spawned since.
    int32 LiveThroughAFrame = 0;
    int32 SlotOf(const FFXMeshParticle& P) const { return static_cast<int32>(&P - Particles.GetData()); }
};
