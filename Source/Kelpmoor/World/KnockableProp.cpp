/*
 * Runs roadside props that a player-driven van can send flying and that later return to their
 * place. Construction and BeginPlay size the physics box and dress it with either the assigned
 * mesh or a few coloured basic shapes. HandleVanHit sorts a hit: props go to KnockOver, wheelie
 * bins are pushed here under a cooldown table shared by the whole process, and both throw chips
 * through SpawnImpactDebris. KnockOver starts a timer for TryReset, which puts the prop back at
 * the transform stored in BeginPlay once the player is far enough away.
 */
#include "Kelpmoor/World/KnockableProp.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Types/FXParticleSpawn.h"

#include <cmath>
#include <algorithm>
#include <utility>
#include <vector>

KP_BEGIN_CLASS(AKnockableProp)
KP_PROPERTY(Kind, Editable)
KP_PROPERTY(bBuildPlaceholderMesh, Editable)
KP_PROPERTY(ResetAfterSeconds, Editable)
KP_PROPERTY(ResetClearanceCm, Editable)
KP_PROPERTY(HitSound, Editable)
KP_PROPERTY(PropMesh, Editable)
KP_PROPERTY(PropMeshScale, Editable)
KP_PROPERTY(PropMassKg, Editable)
KP_PROPERTY(KnockVelocityScale, Editable)
KP_PROPERTY(DebrisColor, Editable)
KP_PROPERTY(Body, Plain)
KP_PROPERTY(PlaceholderParts, Plain)
KP_PROPERTY(PropVisual, Plain)
KP_END_CLASS()

namespace {
// The van's velocity as its driving model measured it, else its body's, cm/s.
FVector KnockVanVelocity(const AActor* Van)
{
    if (const ASorvoVanPawn* Pawn = Cast<ASorvoVanPawn>(Van)) return Pawn->GetVelocity();
    const UPrimitiveComponent* Root = Van ? Cast<UPrimitiveComponent>(Van->GetRootComponent()) : nullptr;
    // A missing van or a root without simulated physics counts as standing still, so its speed
    // stays under the thresholds in HandleVanHit and nothing is knocked.
    return Root && Root->IsSimulatingPhysics() ? Root->GetPhysicsLinearVelocity() : FVector(0.0, 0.0, 0.0);
}
const FLinearColor KnockOrange(1.f, 0.32f, 0.02f, 1.f);
const FLinearColor KnockWhite(0.95f, 0.95f, 0.95f, 1.f);
const FLinearColor KnockFenceWhite(0.9f, 0.88f, 0.82f, 1.f);
const FLinearColor KnockRed(0.85f, 0.08f, 0.06f, 1.f);
// The rubber of a cone's base and a barrier's feet: near-black as the screen shows it. The window draws
// colours as they are, so 0.04 would be a flat black square wherever a knocked cone shows its base.
const FLinearColor KnockBlack(0.16f, 0.16f, 0.17f, 1.f);
// These shapes are 100 cm across, so the part scales below read as metres: 0.9 is 90 cm.
const TCHAR* const KnockCube = TEXT("/Engine/BasicShapes/Cube.Cube");
const TCHAR* const KnockCone = TEXT("/Engine/BasicShapes/Cone.Cone");
const TCHAR* const KnockCylinder = TEXT("/Engine/BasicShapes/Cylinder.Cylinder");

FVector KnockHorizontal(const FVector& V)
{
    return FVector(V.X, V.Y, 0.0);
}

// A random horizontal unit vector: a random 3D direction laid flat.
FVector KnockRandomFlat()
{
    // A nearly vertical draw has no usable heading once laid flat, so it is drawn again. After
    // eight such draws the X axis serves, which keeps the result at unit length.
    for (int32 Try = 0; Try < 8; ++Try)
    {
        const FVector Flat = KnockHorizontal(FMath::VRand());
        if (Flat.SizeSquared() > 1e-8) return Flat.GetSafeNormal();
    }
    return FVector(1.0, 0.0, 0.0);
}

// The last handled hit of each wheelie bin, world seconds, for the whole process.
std::vector<std::pair<TWeakObjectPtr<AActor>, double>>& KnockBinCooldowns()
{
    static std::vector<std::pair<TWeakObjectPtr<AActor>, double>> Table;
    return Table;
}

// One emitter serves all bins. The pointer is weak, so it does not keep the emitter alive and may
// be empty at any call.
TWeakObjectPtr<UFXMeshParticles>& KnockBinDebris()
{
    static TWeakObjectPtr<UFXMeshParticles> Debris;
    return Debris;
}
} // namespace

AKnockableProp::AKnockableProp()
{
    PrimaryActorTick.bCanEverTick = false;
    Body = CreateDefaultSubobject<UBoxComponent>(FName("Body"));
    SetRootComponent(Body);
    Body->SetCollisionProfileName(FName("PhysicsActor"));
    Body->SetSimulatePhysics(true);
    Body->SetGenerateOverlapEvents(false);
    // Without this flag the body's contacts raise no hit events.
    Body->SetNotifyRigidBodyCollision(true);
    Body->SetLinearDamping(0.2f);
    Body->SetAngularDamping(0.4f);
    Body->SetHiddenInGame(true);
    // Kind still has its default value here; RefreshProp sizes the box again once the placed
    // actor's own value is known.
    Body->SetBoxExtent(BodyExtentFor(Kind), false);
    PropVisual = CreateDefaultSubobject<UStaticMeshComponent>(FName("PropVisual"));
    PropVisual->SetupAttachment(Body);
    PropVisual->SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

// Half sizes in cm. The factor 1.75 has to match PlaceholderScale in BuildPlaceholderMesh, or the
// box and the visible parts drift apart: a cone gets 36 * 1.75 = 63, so it stands 126 cm tall.
FVector AKnockableProp::BodyExtentFor(EKnockablePropKind Kind)
{
    switch (Kind)
    {
    case EKnockablePropKind::GardenFence: return FVector(85.0, 6.0, 45.0);
    case EKnockablePropKind::RoadBarrier: return FVector(80.0, 18.0, 48.0) * 1.75;
    default: return FVector(17.0, 17.0, 36.0) * 1.75;
    }
}

void AKnockableProp::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    RefreshProp();
}

void AKnockableProp::BeginPlay()
{
    Super::BeginPlay();
    // Dead entries go first, so that the IsEmpty test below means no living part is left and the
    // placeholder has to be built.
    PlaceholderParts.RemoveAll([](const UStaticMeshComponent* Part) { return !IsValid(Part); });
    if (PropMesh)
        RefreshProp();
    else if (bBuildPlaceholderMesh && PlaceholderParts.IsEmpty())
        BuildPlaceholderMesh();
    // Taken before any knock, since TryReset returns the prop to exactly this transform.
    HomeTransform = GetActorTransform();
    if (Body)
    {
        float Mass = PropMassKg;
        // PropMassKg counts only with an assigned mesh; placeholders weigh 4, 14 or 18 kg by kind.
        if (!PropMesh)
            Mass = Kind == EKnockablePropKind::TrafficCone ? 4.f : Kind == EKnockablePropKind::GardenFence ? 14.f : 18.f;
        Body->SetMassOverrideInKg(NAME_None, Mass, true);
        // Bodies on the vehicle channel pass through the prop instead of being stopped by it. The
        // push comes from the velocity KnockOver sets, not from that contact.
        Body->SetCollisionResponseToChannel(ECC_Vehicle, ECR_Ignore);
        // Asleep, the prop stays as placed until something wakes it; KnockOver does so before
        // pushing.
        Body->PutRigidBodyToSleep();
    }
}

// The box first gets the size for its kind, and ApplyPropMesh then replaces that with the mesh's
// own bounds. It can run repeatedly, because both ways of dressing the prop remove the old
// placeholder parts first.
void AKnockableProp::RefreshProp()
{
    if (Body) Body->SetBoxExtent(BodyExtentFor(Kind), false);
    if (PropMesh)
        ApplyPropMesh();
    else if (bBuildPlaceholderMesh)
        BuildPlaceholderMesh();
    if (!HitSound)
    {
        // Only a cone without an assigned mesh gets the cone sound; a cone with one takes the
        // fence sound. A sound already set is kept, and if loading fails KnockOver plays none.
        const TCHAR* Path = (PropMesh || Kind != EKnockablePropKind::TrafficCone) ? TEXT("/Game/SFX/Generated/Prop_FenceHit.Prop_FenceHit")
                                                                                  : TEXT("/Game/SFX/Generated/Prop_ConeHit.Prop_ConeHit");
        HitSound = LoadObject<USoundBase>(nullptr, Path, nullptr, LOAD_NoWarn | LOAD_Quiet);
    }
}

void AKnockableProp::ApplyPropMesh()
{
    if (!PropVisual) return;
    if (!PropMesh)
    {
        PropVisual->SetStaticMesh(nullptr);
        return;
    }
    for (UStaticMeshComponent* Part : PlaceholderParts)
        if (IsValid(Part)) Part->DestroyComponent();
    PlaceholderParts.Reset();
    const FBox Bounds = PropMesh->GetBoundingBox();
    if (Body) Body->SetBoxExtent(Bounds.GetSize() * 0.5 * PropMeshScale, false);
    PropVisual->SetStaticMesh(PropMesh);
    PropVisual->SetRelativeScale3D(FVector(PropMeshScale, PropMeshScale, PropMeshScale));
    // Moves the centre of the mesh's bounds onto the body's origin, wherever its pivot is. With
    // the pivot at the foot, a height of 100 and a scale of 2, the centre at 50 gives an offset of
    // -100, and the mesh fills the box from -100 to 100.
    PropVisual->SetRelativeLocation(Bounds.GetCenter() * -PropMeshScale);
}

void AKnockableProp::BuildPlaceholderMesh()
{
    for (UStaticMeshComponent* Part : PlaceholderParts)
        if (IsValid(Part)) Part->DestroyComponent();
    PlaceholderParts.Reset();
    // Must be set before the first part is added, because AddPlaceholderPart multiplies both
    // location and scale by it.
    PlaceholderScale = Kind == EKnockablePropKind::GardenFence ? 1.f : 1.75f;
    switch (Kind)
    {
    // The parts stack to fill the box before scaling: the base spans -36 to -32 and the cone -32
    // to 36, matching the half height of 36.
    case EKnockablePropKind::TrafficCone:
        AddPlaceholderPart(KnockCube, FVector(0.0, 0.0, -34.0), FVector(0.38, 0.38, 0.04), KnockBlack);
        AddPlaceholderPart(KnockCone, FVector(0.0, 0.0, 2.0), FVector(0.3, 0.3, 0.68), KnockOrange);
        AddPlaceholderPart(KnockCylinder, FVector(0.0, 0.0, -6.0), FVector(0.205, 0.205, 0.06), KnockWhite);
        AddPlaceholderPart(KnockCylinder, FVector(0.0, 0.0, 10.0), FVector(0.14, 0.14, 0.05), KnockWhite);
        break;
    case EKnockablePropKind::GardenFence:
        for (double X : {-80.0, 80.0}) AddPlaceholderPart(KnockCube, FVector(X, 0.0, 0.0), FVector(0.08, 0.08, 0.9), KnockFenceWhite);
        for (double Z : {-22.0, 20.0}) AddPlaceholderPart(KnockCube, FVector(0.0, 3.0, Z), FVector(1.6, 0.03, 0.06), KnockFenceWhite);
        // Eight pickets, 20 cm apart, run from -70 to 70 between the posts at -80 and 80.
        for (int32 I = 0; I < 8; ++I)
            AddPlaceholderPart(KnockCube, FVector(-70.0 + 20.0 * I, -1.0, -3.0), FVector(0.09, 0.02, 0.8), KnockFenceWhite);
        break;
    case EKnockablePropKind::RoadBarrier:
        for (double X : {-70.0, 70.0}) AddPlaceholderPart(KnockCube, FVector(X, 0.0, -45.0), FVector(0.12, 0.5, 0.06), KnockBlack);
        for (double X : {-70.0, 70.0}) AddPlaceholderPart(KnockCube, FVector(X, 0.0, -3.0), FVector(0.05, 0.05, 0.85), KnockWhite);
        // Four boards 40 cm wide, centred at -60, -20, 20 and 60, meet edge to edge from -80 to 80
        // and alternate red and white.
        for (int32 I = 0; I < 4; ++I)
            AddPlaceholderPart(KnockCube, FVector(-60.0 + 40.0 * I, 0.0, 25.0), FVector(0.4, 0.03, 0.22),
                               I % 2 == 0 ? KnockRed : KnockWhite);
        break;
    }
}

UStaticMeshComponent* AKnockableProp::AddPlaceholderPart(const TCHAR* MeshPath, const FVector& Location, const FVector& Scale,
                                                         const FLinearColor& Color, const FRotator& Rotation)
{
    UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, MeshPath, nullptr, LOAD_NoWarn | LOAD_Quiet);
    // A shape that fails to load is left out and the rest of the prop is still built.
    if (!Mesh || !Body) return nullptr;
    auto* Part = NewObject<UStaticMeshComponent>(this);
    Part->SetStaticMesh(Mesh);
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part->SetupAttachment(Body);
    Part->SetRelativeLocation(Location * PlaceholderScale);
    Part->SetRelativeRotation(Rotation);
    Part->SetRelativeScale3D(Scale * PlaceholderScale);
    Part->RegisterComponent();
    ApplyColorMaterial(Part, Color);
    PlaceholderParts.Add(Part);
    return Part;
}

// True means Other is a prop or a bin, even if the hit was too slow or too soon to have an effect.
// False means another kind of actor, the van itself, a null actor or a van the player is not
// controlling.
bool AKnockableProp::HandleVanHit(AActor* Van, AActor* Other, UPrimitiveComponent* OtherComp, const FVector& ImpactPoint)
{
    if (!Van || !Other || Van == Other) return false;
    const APawn* Pawn = Cast<APawn>(Van);
    if (!Pawn || !Pawn->IsPlayerControlled()) return false;
    const FVector Velocity = KnockVanVelocity(Van);
    const FVector Flat = KnockHorizontal(Velocity);
    const double SpeedCmS = Flat.Size();
    // From cm/s to km/h: 1000 cm/s is 36 km/h.
    const double Kmh = SpeedCmS * 0.036;

    if (AKnockableProp* Prop = Cast<AKnockableProp>(Other))
    {
        if (Kmh >= 8.0) Prop->KnockOver(Velocity, ImpactPoint);
        return true;
    }
    AWasteBin* Bin = Cast<AWasteBin>(Other);
    if (!Bin) return false;
    UWorld* World = Van->GetWorld();
    if (Kmh < 15.0 || !OtherComp || !OtherComp->IsSimulatingPhysics() || !World) return true;

    const double Now = World->GetTimeSeconds();
    auto& Cooldowns = KnockBinCooldowns();
    // The table outlives a level while world time starts again with each world, so a stamp later
    // than Now comes from an earlier world. Kept, it would make Now minus the stamp negative and
    // block the bin for too long.
    std::erase_if(Cooldowns, [Now](const auto& Entry) {
        return !Entry.first.IsValid() || Now - Entry.second > 10.0 || Entry.second > Now;
    });
    auto Found = std::find_if(Cooldowns.begin(), Cooldowns.end(), [Bin](const auto& Entry) { return Entry.first.Get() == Bin; });
    // Repeated contacts within 1.8 s are swallowed without renewing the stamp, so a bin pushed
    // along steadily can react again once that time is up.
    if (Found != Cooldowns.end() && Now - Found->second < 1.8) return true;
    if (Found != Cooldowns.end())
        Found->second = Now;
    else
        Cooldowns.emplace_back(TWeakObjectPtr<AActor>(Bin), Now);

    const bool bWentOver = Bin->KnockOver(Velocity, 0.12f);
    const FVector Heading = Flat.GetSafeNormal();
    // Added to the bin's current velocity. At 1000 cm/s that is 800 forward and 250 up; the caps
    // take over from 2250 cm/s forward and 1800 cm/s upward.
    OtherComp->SetPhysicsLinearVelocity(Heading * FMath::Min(0.8 * SpeedCmS, 1800.0) + FVector(0.0, 0.0, FMath::Min(0.25 * SpeedCmS, 450.0)),
                                        true);
    if (USoundBase* Sound = LoadObject<USoundBase>(nullptr, TEXT("/Game/SFX/Bin_Hit.Bin_Hit"), nullptr, LOAD_NoWarn | LOAD_Quiet))
        UGameplayStatics::PlaySoundAtLocation(Bin, Sound, ImpactPoint, FMath::Clamp(float(0.02 * Kmh), 0.5f, 1.f), 1.f);
    TWeakObjectPtr<UFXMeshParticles>& Debris = KnockBinDebris();
    // An emitter left from another world could not show chips in this one, so it is dropped and
    // SpawnImpactDebris makes a new one.
    if (UFXMeshParticles* Existing = Debris.Get(); Existing && Existing->GetWorld() != World) Debris.Reset();
    SpawnImpactDebris(Bin, Debris, ImpactPoint, Velocity, FLinearColor(0.35f, 0.33f, 0.28f, 1.f), bWentOver ? 10 : 6);
    return true;
}

void AKnockableProp::KnockOver(const FVector& VanVelocity, const FVector& ImpactPoint)
{
    UWorld* World = GetWorld();
    if (!World || !Body) return;
    const double Now = World->GetTimeSeconds();
    // One collision can report several contacts; without this gap each would add another push on
    // top of the last.
    if (Now - LastKnockTime < 0.6) return;
    LastKnockTime = Now;

    const FVector Flat = KnockHorizontal(VanVelocity);
    const FVector Direction = Flat.GetSafeNormal();
    const double Speed = Flat.Size();
    const double Factor = PropMesh ? KnockVelocityScale : 1.0;
    Body->WakeRigidBody();
    // Below the cap the prop leaves faster than the van and so flies ahead of it. With a factor of
    // 1 and 1000 cm/s it gets 1150 forward, 350 up and 120 in a random flat direction.
    const FVector Push = (KnockRandomFlat() * 120.0 + Direction * FMath::Min(1.15 * Speed, 2600.0)) * Factor +
                         FVector(0.0, 0.0, FMath::Min(0.35 * Speed, 650.0) * Factor);
    Body->SetPhysicsLinearVelocity(Push, true);
    // The spin keeps at least 0.3 of its strength, so a prop with a small KnockVelocityScale still
    // tumbles: at 0.1 it turns at 75 to 210 degrees per second.
    Body->SetPhysicsAngularVelocityInDegrees(FMath::VRand() * FMath::FRandRange(250.0, 700.0) * FMath::Max(Factor, 0.3), true);

    if (HitSound)
        UGameplayStatics::PlaySoundAtLocation(this, HitSound, ImpactPoint, FMath::Clamp(float(Speed / 1500.0), 0.4f, 1.f),
                                              float(FMath::FRandRange(0.92, 1.08)));

    FLinearColor Color = DebrisColor;
    if (!PropMesh)
        Color = Kind == EKnockablePropKind::TrafficCone ? KnockOrange : Kind == EKnockablePropKind::GardenFence ? KnockFenceWhite : KnockRed;
    SpawnImpactDebris(this, DebrisParticles, ImpactPoint, VanVelocity, Color, Kind == EKnockablePropKind::TrafficCone ? 5 : 10);

    bKnockedOver = true;
    KnockedTime = Now;
    // Another knock while the prop is down restarts the wait, as the same handle is used. With
    // zero or less the prop stays where it falls.
    if (ResetAfterSeconds > 0.f) World->GetTimerManager().SetTimer(ResetTimer, this, &AKnockableProp::TryReset, ResetAfterSeconds, false);
}

void AKnockableProp::TryReset()
{
    UWorld* World = GetWorld();
    if (!World || !bKnockedOver) return;
    if (const APawn* Player = UGameplayStatics::GetPlayerPawn(this, 0))
    {
        const FVector At = Player->GetActorLocation();
        // Both places must be clear, so the prop neither appears at home beside the player nor
        // vanishes next to them. Otherwise it tries again every 5 s; without a player pawn it
        // resets at once.
        if (FVector::Dist(At, HomeTransform.GetLocation()) < ResetClearanceCm || FVector::Dist(At, GetActorLocation()) < ResetClearanceCm)
        {
            World->GetTimerManager().SetTimer(ResetTimer, this, &AKnockableProp::TryReset, 5.f, false);
            return;
        }
    }
    if (Body)
    {
        // The motion is stopped before the move, so the prop does not arrive home still flying or
        // spinning.
        Body->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 0.0));
        Body->SetPhysicsAngularVelocityInDegrees(FVector(0.0, 0.0, 0.0));
    }
    SetActorTransform(HomeTransform, false, nullptr, ETeleportType::ResetPhysics);
    if (Body) Body->PutRigidBodyToSleep();
    bKnockedOver = false;
}

// Particles belongs to the caller: it is filled on first use and reused while the emitter lives.
// If none can be created, the chips are simply skipped.
void AKnockableProp::SpawnImpactDebris(AActor* Owner, TWeakObjectPtr<UFXMeshParticles>& Particles, const FVector& ImpactPoint,
                                       const FVector& Velocity, const FLinearColor& Color, int32 Count)
{
    UFXMeshParticles* Debris = Particles.Get();
    if (!Debris)
    {
        Debris = UFXMeshParticles::Create(Owner, KnockCube, Color, 0.6f, 24, false);
        Particles = Debris;
        if (!Debris) return;
    }
    // A reused emitter may still carry the colour of an earlier hit.
    Debris->SetColor(Color, -1.f);
    const FVector Direction = Velocity.GetSafeNormal();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FFXParticleSpawn Spawn;
        Spawn.Location = ImpactPoint + FMath::VRand() * 10.0;
        // Scatter in all directions, a throw along the van's path and a lift. At zero velocity the
        // direction is zero too, leaving just scatter and lift.
        Spawn.Velocity = FMath::VRand() * 180.0 + Direction * FMath::FRandRange(150.0, 450.0) +
                         FVector(0.0, 0.0, FMath::FRandRange(150.0, 380.0));
        Spawn.RotationRate = FRotator(FMath::FRandRange(-720.0, 720.0), FMath::FRandRange(-720.0, 720.0), FMath::FRandRange(-720.0, 720.0));
        const double L = FMath::FRandRange(0.03, 0.07);
        // Flat chips 3 to 7 cm long: L = 0.05 gives 5 by 3.5 by 1.5 cm. They keep that size and
        // only fade out.
        Spawn.StartScale = FVector(L, 0.7 * L, 0.3 * L);
        Spawn.EndScale = Spawn.StartScale;
        Spawn.Lifetime = float(FMath::FRandRange(0.6, 1.0));
        Spawn.Gravity = 980.f;
        Spawn.Drag = 0.6f;
        Spawn.StartFade = 1.f;
        Spawn.EndFade = 0.f;
        Debris->SpawnParticle(Spawn);
    }
}
