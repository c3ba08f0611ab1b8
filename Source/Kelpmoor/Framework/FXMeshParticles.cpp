#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Engine/Core/App.h"

#include <algorithm>
#include <cmath>

#include "Engine/Framework/Actor.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UFXMeshParticles)
KP_PROPERTY(Material, Plain)
KP_END_CLASS()

namespace {
const TCHAR* const SoftParticleMaterialPath = TEXT("/Game/Materials/FX/M_FXParticleSoft.M_FXParticleSoft");
const TCHAR* const ParticleMaterialPath = TEXT("/Game/Materials/FX/M_FXParticle.M_FXParticle");
// Scale of an instance with no particle: too small to see, never zero.
const FVector HiddenScale(0.0001, 0.0001, 0.0001);
} // namespace

UFXMeshParticles::UFXMeshParticles()
{
    PrimaryComponentTick.bCanEverTick = true;
    // Ticks only while particles live; spawning switches it on.
    PrimaryComponentTick.bStartWithTickEnabled = false;
    SetCollisionEnabled(ECollisionEnabled::NoCollision);
    SetGenerateOverlapEvents(false);
    SetCastShadow(false);
    SetCanEverAffectNavigation(false);
    SetNumCustomDataFloats(1);
    // Instances live in world space and stay where they were spawned when the owner moves.
    SetUsingAbsoluteLocation(true);
    SetUsingAbsoluteRotation(true);
    SetUsingAbsoluteScale(true);
}

UFXMeshParticles* UFXMeshParticles::MakeOn(AActor* Owner)
{
    UFXMeshParticles* Component = NewObject<UFXMeshParticles>(Owner);
    if (USceneComponent* Root = Owner->GetRootComponent())
    {
        Component->SetupAttachment(Root);
    }
    Component->RegisterComponent();
    // Activation on registration switches the tick on; it waits for the first particle instead.
    Component->SetComponentTickEnabled(false);
    Component->SetWorldTransform(FTransform::Identity);
    return Component;
}

UFXMeshParticles* UFXMeshParticles::Create(AActor* Owner, const FString& MeshPath, const FLinearColor& Colour,
                                           float Glow, int32 PoolSize, bool bSoft, const FString& MaterialPath)
{
    if (!Owner)
    {
        return nullptr;
    }
    UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, *MeshPath);
    if (!Mesh)
    {
        return nullptr;
    }

    UFXMeshParticles* Component = MakeOn(Owner);
    Component->SetStaticMesh(Mesh);

    UMaterialInterface* Base = nullptr;
    if (!MaterialPath.IsEmpty())
    {
        Base = LoadObject<UMaterialInterface>(nullptr, *MaterialPath);
    }
    if (!Base)
    {
        Base = LoadObject<UMaterialInterface>(nullptr, bSoft ? SoftParticleMaterialPath : ParticleMaterialPath);
    }
    if (Base)
    {
        Component->Material = UMaterialInstanceDynamic::Create(Base, Component);
        if (Component->Material)
        {
            Component->SetMaterial(0, Component->Material);
            Component->SetColor(Colour, Glow);
        }
    }
    Component->SetPoolSize(PoolSize);
    return Component;
}

UFXMeshParticles* UFXMeshParticles::CreateForMesh(AActor* Owner, UStaticMesh* Mesh, int32 PoolSize)
{
    if (!Owner || !Mesh)
    {
        return nullptr;
    }
    UFXMeshParticles* Component = MakeOn(Owner);
    Component->SetCastShadow(true);
    Component->SetStaticMesh(Mesh);
    Component->MeshCentre = Mesh->GetBoundingBox().GetCenter();
    Component->SetPoolSize(PoolSize);
    return Component;
}

void UFXMeshParticles::SetColor(const FLinearColor& Colour, float Glow)
{
    if (!Material)
    {
        return;
    }
    Material->SetVectorParameterValue(FName(TEXT("Color")), Colour);
    if (Glow >= 0.f)
    {
        Material->SetScalarParameterValue(FName(TEXT("Glow")), Glow);
    }
}

void UFXMeshParticles::SetPoolSize(int32 N)
{
    ClearInstances();
    N = std::clamp(N, 1, MaxPoolSize);
    const FTransform Hidden(FQuat::Identity, FVector(0.0, 0.0, 0.0), HiddenScale);
    Particles.Empty();
    Particles.SetNum(N);
    SlotShows.Empty();
    SlotShows.Init(ESlotShows::Written, N);
    SlotLastShown.Empty();
    SlotLastShown.SetNum(N);
    LiveParticles.Empty();
    LiveParticles.Reserve(N);
    LiveThroughAFrame = 0;
    InstanceTransforms.Empty();
    InstanceTransforms.Init(Hidden, N);
    AddInstances(InstanceTransforms, false, true);
    for (int32 I = 0; I < N; ++I)
    {
        SetCustomDataValue(I, 0, 0.f);
    }
    MarkRenderStateDirty();
    LiveCount = 0;
    NextSlot = 0;
}

bool UFXMeshParticles::SpawnParticle(const FFXParticleSpawn& Spawn)
{
    const int32 N = Particles.Num();
    if (N == 0 || LiveCount >= N)
    {
        return false;
    }
    // The first free slot from NextSlot on, round past the pool's end (NextSlot is always in the pool).
    const FFXMeshParticle* const Pool = Particles.GetData();
    int32 Slot = NextSlot;
    for (int32 Tried = 1; Pool[Slot].bLive; ++Tried)
    {
        if (Tried == N)
        {
            return false;
        }
        Slot = Slot + 1 == N ? 0 : Slot + 1;
    }

    FFXMeshParticle& P = Particles[Slot];
    static_cast<FFXParticle&>(P) = FFXParticle(Spawn);
    P.bLive = true;
    LiveParticles.Add(&P);
    ++LiveCount;
    NextSlot = Slot + 1 == N ? 0 : Slot + 1;
    bDirty = true;
    SetComponentTickEnabled(true);
    return true;
}

void UFXMeshParticles::TickComponent(float DeltaTime, ELevelTick TickType,
                                     FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    UpdateParticles(DeltaTime);
}

void UFXMeshParticles::EndParticle(int32 Slot, float PreviousAge)
{
    FFXMeshParticle& P = Particles[Slot];
    P.bLive = false;
    --LiveCount;
    // A dead particle's instance keeps where it was last shown, hidden.
    if (SlotShows[Slot] == ESlotShows::Particle)
    {
        const float DeathAge = P.Age;
        P.Age = PreviousAge;
        SlotLastShown[Slot] = FSlotPlacement{P.Location, P.Rotation, P.GetScale()};
        P.Age = DeathAge;
        SlotShows[Slot] = ESlotShows::LastShown;
    }
}

void UFXMeshParticles::AgeParticles(float DeltaTime)
{
    // Where a particle flies matters only to a frame that is drawn: a run without a window only ages
    // them, so each still lives its time. This is most of a headless frame's particle work, so it
    // works over the raw arrays.
    FFXMeshParticle** const First = LiveParticles.GetData();
    FFXMeshParticle** End = First + LiveParticles.Num();

    // A slot shows its particle from the particle's first frame on, so only the particles spawned since
    // the last frame have that to set, and only those that live through this one.
    for (FFXMeshParticle** Fresh = First + LiveThroughAFrame; Fresh != End; ++Fresh)
    {
        const FFXMeshParticle& P = **Fresh;
        if (!(P.Age + DeltaTime >= P.Spawn.Lifetime))
        {
            SlotShows[SlotOf(P)] = ESlotShows::Particle;
        }
    }

    FFXMeshParticle** Live = First;
    while (Live != End)
    {
        FFXMeshParticle& P = **Live;
        const float PreviousAge = P.Age;
        const float Age = PreviousAge + DeltaTime;
        P.Age = Age;
        if (Age >= P.Spawn.Lifetime)
        {
            EndParticle(SlotOf(P), PreviousAge);
            // The last live particle fills the gap, as a swap-removal would.
            *Live = *--End;
            continue;
        }
        ++Live;
    }
    LiveParticles.SetNum(static_cast<int32>(End - First));
}

void UFXMeshParticles::UpdateParticles(float DeltaTime)
{
    if (LiveCount == 0 && !bDirty)
    {
        return;
    }
    // Still dirty next frame when something was alive this frame, so the last death gets hidden.
    bDirty = LiveCount > 0;

    if (!FApp::CanEverRender())
    {
        AgeParticles(DeltaTime);
    }
    else
    {
        for (int32 Live = 0; Live < LiveParticles.Num();)
        {
            FFXMeshParticle& P = *LiveParticles[Live];
            const int32 I = SlotOf(P);
            const FFXParticleSpawn& S = P.Spawn;
            const float PreviousAge = P.Age;
            P.Age += DeltaTime;
            if (P.Age >= S.Lifetime)
            {
                EndParticle(I, PreviousAge);
                LiveParticles.RemoveAtSwap(Live);
                continue;
            }
            ++Live;
            SlotShows[I] = ESlotShows::Particle;
            if (P.bLanded)
            {
                continue;
            }
            P.Velocity.X += DeltaTime * S.Acceleration.X;
            P.Velocity.Y += DeltaTime * S.Acceleration.Y;
            P.Velocity.Z += DeltaTime * (S.Acceleration.Z - S.Gravity);
            if (S.Drag > 0.f)
            {
                P.Velocity = P.Velocity * std::exp(-S.Drag * DeltaTime);
            }
            P.Location = P.Location + P.Velocity * DeltaTime;
            P.Rotation.Pitch += DeltaTime * S.RotationRate.Pitch;
            P.Rotation.Yaw += DeltaTime * S.RotationRate.Yaw;
            P.Rotation.Roll += DeltaTime * S.RotationRate.Roll;
            if (S.bStopAtFloor && P.Velocity.Z < 0.0 && P.Location.Z <= S.FloorZ)
            {
                P.Location.Z = S.FloorZ;
                P.Velocity = FVector(0.0, 0.0, 0.0);
                P.bLanded = true;
            }
        }
    }

    LiveThroughAFrame = LiveParticles.Num();

    // The instances follow when something reads or draws them.
    MarkInstancesPending();
    MarkRenderStateDirty();

    if (LiveCount == 0 && !bDirty)
    {
        SetComponentTickEnabled(false);
    }
}

FTransform UFXMeshParticles::PlacedInstance(const FVector& Location, const FRotator& Rotator, const FVector& Scale) const
{
    const FQuat Rotation = Rotator.Quaternion();
    // Put the centre of the mesh's bounds, not its origin, on the particle.
    const FVector Centre(Scale.X * MeshCentre.X, Scale.Y * MeshCentre.Y, Scale.Z * MeshCentre.Z);
    return FTransform(Rotation, Location - Rotation.RotateVector(Centre), Scale);
}

void UFXMeshParticles::UpdatePendingInstances()
{
    const int32 N = Particles.Num();
    for (int32 I = 0; I < N; ++I)
    {
        const FFXMeshParticle& P = Particles[I];
        float Opacity = 0.f;
        if (SlotShows[I] == ESlotShows::Particle)
        {
            Opacity = P.GetFade();
            InstanceTransforms[I] = PlacedInstance(P.Location, P.Rotation, P.GetScale());
        }
        else
        {
            if (SlotShows[I] == ESlotShows::LastShown)
            {
                const FSlotPlacement& Last = SlotLastShown[I];
                InstanceTransforms[I] = PlacedInstance(Last.Location, Last.Rotation, Last.Scale);
                SlotShows[I] = ESlotShows::Written;
            }
            InstanceTransforms[I].SetScale3D(HiddenScale);
        }
        SetCustomDataValue(I, 0, Opacity);
    }
    BatchUpdateInstancesTransforms(0, InstanceTransforms, true, false, true);
}
