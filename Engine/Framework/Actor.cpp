/*
 * Carries an actor from spawning through play to destruction, and gives access to its place,
 * components, owner and network role. Spawning has two halves: PostSpawnInitialize places the root
 * and registers components, then FinishSpawning constructs, initializes and, if the world is
 * already playing, begins play. The actor has no transform of its own, so the place functions work
 * on the root component and need a fallback when there is none. World, game instance and net mode
 * are reached through the level that is the actor's outer, so an actor outside a level has no
 * world.
 */
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/CameraTypes.h"
#include "Engine/Framework/ChildActorComponent.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/CameraComponent.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Physics/PrimitiveComponent.h"

KP_BEGIN_CLASS(AActor)
KP_PROPERTY(Tags, Editable)
KP_PROPERTY(InitialLifeSpan, Editable)
KP_PROPERTY(bHidden, Editable)
KP_PROPERTY(bCanBeDamaged, Editable)
KP_END_CLASS()

AActor::AActor()
{
    PrimaryActorTick.Target = this;
    // Ticking is off by default; RegisterActorTickFunctions registers nothing for an actor that
    // leaves this false.
    PrimaryActorTick.bCanEverTick = false;
}

AActor::~AActor() = default;

// ---- Life cycle ------------------------------------------------------------------------------

namespace
{
// Scales multiply per axis: a template scale of (2, 2, 2) with a spawn scale of (1, 1, 3) gives
// (2, 2, 6).
FTransform WithTemplateScale(const FTransform& SpawnTransform, const FVector& TemplateScale)
{
    FTransform Result = SpawnTransform;
    Result.SetScale3D(TemplateScale * SpawnTransform.GetScale3D());
    return Result;
}
} // namespace

// First half of spawning. The root must be chosen and placed before the components register, so
// that they register at the spawn place and not at the template's.
void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator)
{
    SetOwner(InOwner);
    Instigator = InInstigator;
    // Holds back DispatchBeginPlay until FinishSpawning clears it.
    bPendingFinishSpawning = true;
    if (!RootComponent)
    {
        // A native actor whose constructor made scene components but named no root gets the first free one.
        for (UActorComponent* C : OwnedComponents)
        {
            USceneComponent* Scene = Cast<USceneComponent>(C);
            if (Scene && !Scene->GetAttachParent())
            {
                RootComponent = Scene;
                break;
            }
        }
    }
    if (RootComponent)
    {
        // The root keeps the scale its template gave it, times the spawn scale; its template location and
        // rotation give way to the spawn transform's.
        SpawnTemplateScale = RootComponent->GetRelativeScale3D();
        RootComponent->SetWorldTransform(WithTemplateScale(SpawnTransform, SpawnTemplateScale));
    }
    RegisterAllComponents();
}

// Second half of spawning; it does nothing unless PostSpawnInitialize ran first, and a second call
// is ignored. The order is construction, component activation and initialization, notice to the
// world, then play.
void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
    if (!bPendingFinishSpawning) return;
    bPendingFinishSpawning = false;
    // Starts from the saved template scale because the root's current scale already includes a
    // spawn scale. With a template scale of 2 and a spawn scale of 3 the root stands at 6;
    // multiplying that again would give 18.
    if (RootComponent && !bIsDefaultTransform)
        RootComponent->SetWorldTransform(WithTemplateScale(Transform, SpawnTemplateScale));
    OnConstruction(GetActorTransform());
    // OnConstruction can be overridden and may destroy the actor, in which case none of the
    // initialization below should run. The same check follows PostInitializeComponents.
    if (IsActorBeingDestroyed()) return;

    PreInitializeComponents();
    // Works on a copy, since activating or initializing a component may add or remove others and
    // change OwnedComponents during the loop.
    TArray<UActorComponent*> Components = OwnedComponents;
    for (UActorComponent* C : Components)
    {
        if (!C->IsRegistered()) continue;
        if (C->bAutoActivate && !C->IsActive()) C->Activate(true);
        if (C->bWantsInitializeComponent && !C->HasBeenInitialized()) C->InitializeComponent();
    }
    PostInitializeComponents();
    if (IsActorBeingDestroyed()) return;

    UWorld* World = GetWorld();
    // Without a world the actor ends up initialized, but nobody is notified and play does not
    // begin.
    if (!World) return;
    World->NotifyActorSpawned(this);
    // In a world that has not begun play, the actor is left initialized and DispatchBeginPlay has
    // to be called later. The notification above may also have destroyed it.
    if (World->HasBegunPlay() && !IsActorBeingDestroyed()) DispatchBeginPlay();
}

void AActor::PostInitializeComponents()
{
    bActorInitialized = true;
}

void AActor::DispatchBeginPlay()
{
    // Play begins at most once until RouteEndPlay clears the flag, and not for an actor that is
    // dying or only half spawned.
    if (bActorHasBegunPlay || bActorIsBeingDestroyed || bPendingFinishSpawning) return;
    // Set before BeginPlay, so a nested call returns at once and AddOwnedComponent no longer
    // counts components added from there as part of the actor's design.
    bActorHasBegunPlay = true;
    BeginPlay();
    // A valid timer means a life span was already set, for example inside BeginPlay, and that one
    // is kept. An InitialLifeSpan of 0 means no limit.
    if (InitialLifeSpan > 0.f && !bActorIsBeingDestroyed && !LifeSpanTimer.IsValid()) SetLifeSpan(InitialLifeSpan);
}

void AActor::BeginPlay()
{
    // The actor's own tick is registered before its components', so it ticks first in a group.
    RegisterActorTickFunctions(true);
    TArray<UActorComponent*> Components = OwnedComponents;
    for (UActorComponent* C : Components)
    {
        // A component that was registered and begun during the actor's own start is not begun
        // twice.
        if (!C->IsRegistered() || C->HasBegunPlay()) continue;
        C->RegisterComponentTickFunctions(true);
        C->DispatchBeginPlay();
    }
}

// Ends play for the actor first, then for each component that had begun. An actor that never began
// play skips both and only has its tick function unregistered.
void AActor::RouteEndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (bActorHasBegunPlay)
    {
        EndPlay(EndPlayReason);
        TArray<UActorComponent*> Components = OwnedComponents;
        for (UActorComponent* C : Components)
            if (C->HasBegunPlay()) C->EndPlay(EndPlayReason);
    }
    RegisterActorTickFunctions(false);
    // Clearing the flag keeps a second call from ending play again, and lets DispatchBeginPlay run
    // anew for an actor that is not being destroyed.
    bActorHasBegunPlay = false;
}

void AActor::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Timers set for this object go before the listeners are told; the life span timer is one of
    // them.
    if (UWorld* World = GetWorld()) World->GetTimerManager().ClearAllTimersForObject(this);
    OnEndPlay.Broadcast(this, EndPlayReason);
}

void AActor::Tick(float DeltaSeconds) {}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    // A tick that still arrives after destruction has begun is dropped.
    if (bActorIsBeingDestroyed) return;
    Tick(DeltaTime);
}

// With a world, the world carries out the destruction and its answer is returned. Without one, the
// actor marks itself destroyed and as garbage. Asking again during destruction reports true and
// does nothing more.
bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
    if (bActorIsBeingDestroyed) return true;
    if (UWorld* World = GetWorld()) return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
    bActorIsBeingDestroyed = true;
    NoteActorDestroyed();
    MarkAsGarbage();
    return true;
}

void AActor::SetLifeSpan(float InLifespan)
{
    UWorld* World = GetWorld();
    if (!World) return;
    // Stored as well as timed, so DispatchBeginPlay sees the latest choice: passing 0 before play
    // keeps the original life span from being started there.
    InitialLifeSpan = InLifespan;
    if (InLifespan > 0.f) World->GetTimerManager().SetTimer(LifeSpanTimer, this, &AActor::LifeSpanExpired, InLifespan, false);
    else World->GetTimerManager().ClearTimer(LifeSpanTimer);
}

float AActor::GetLifeSpan() const
{
    const UWorld* World = GetWorld();
    const float Remaining = World ? World->GetTimerManager().GetTimerRemaining(LifeSpanTimer) : -1.f;
    // Having no world or a negative remaining time both read as 0, so 0 does not tell an actor
    // without a limit from one whose time is up.
    return Remaining < 0.f ? 0.f : Remaining;
}

void AActor::RegisterActorTickFunctions(bool bRegister)
{
    if (bRegister)
    {
        if (!PrimaryActorTick.bCanEverTick) return;
        PrimaryActorTick.Target = this;
        PrimaryActorTick.RegisterTickFunction(GetWorld());
    }
    else
    {
        // Not tied to bCanEverTick, so a function registered earlier is removed even if that flag
        // was cleared since.
        PrimaryActorTick.UnRegisterTickFunction();
    }
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
    // Has no effect on an actor that can never tick.
    if (PrimaryActorTick.bCanEverTick) PrimaryActorTick.SetTickFunctionEnable(bEnabled);
}

void AActor::SetActorTickInterval(float TickInterval)
{
    PrimaryActorTick.UpdateTickIntervalAndCoolDown(TickInterval);
}

void AActor::SetTickableWhenPaused(bool bTickableWhenPaused)
{
    PrimaryActorTick.bTickEvenWhenPaused = bTickableWhenPaused;
}

// ---- Visibility, tags, place -----------------------------------------------------------------

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
    bHidden = bNewHidden;
}

bool AActor::WasRecentlyRendered(float Tolerance) const
{
    const UWorld* World = GetWorld();
    // With the world time at 10.0 and the last render at 9.9, a tolerance of 0.2 gives true and
    // one of 0.05 gives false.
    return World && World->GetTimeSeconds() - LastRenderTime <= double(Tolerance);
}

bool AActor::ActorHasTag(FName Tag) const
{
    // The empty name never matches, even if it has found its way into Tags.
    return !Tag.IsNone() && Tags.Contains(Tag);
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
    // Only a component that already has this actor as its owner can become the root. Null is
    // accepted and leaves the actor without one; the former root stays among the owned components.
    if (NewRootComponent && NewRootComponent->GetOwner() != this) return false;
    RootComponent = NewRootComponent;
    if (RootComponent) AddOwnedComponent(RootComponent);
    return true;
}

FTransform AActor::GetActorTransform() const
{
    return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

// An actor without a root reads as standing at the origin, unrotated and at scale 1, so callers
// need no check of their own.
FVector AActor::GetActorLocation() const { return RootComponent ? RootComponent->GetComponentLocation() : FVector(0, 0, 0); }
FRotator AActor::GetActorRotation() const { return RootComponent ? RootComponent->GetComponentRotation() : FRotator(0, 0, 0); }
FQuat AActor::GetActorQuat() const { return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity; }
FVector AActor::GetActorScale3D() const { return RootComponent ? RootComponent->GetComponentScale() : FVector(1, 1, 1); }
// The direction vectors come from the root's world rotation, and from the identity rotation when
// there is no root.
FVector AActor::GetActorForwardVector() const { return GetActorQuat().GetForwardVector(); }
FVector AActor::GetActorRightVector() const { return GetActorQuat().GetRightVector(); }
FVector AActor::GetActorUpVector() const { return GetActorQuat().GetUpVector(); }

// The result says only whether there was a root to move. It does not tell whether a sweep stopped
// the move short; that has to be read from the hit result. The other setters that return bool
// follow the same rule.
bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, void* OutSweepHitResult, ETeleportType Teleport)
{
    if (!RootComponent) return false;
    RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
    return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport)
{
    if (!RootComponent) return false;
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
    if (!RootComponent) return false;
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep, void* OutSweepHitResult, ETeleportType Teleport)
{
    if (!RootComponent) return false;
    RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
    return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, void* OutSweepHitResult, ETeleportType Teleport)
{
    if (!RootComponent) return false;
    RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
    return true;
}

void AActor::SetActorScale3D(const FVector& NewScale3D)
{
    if (RootComponent) RootComponent->SetWorldScale3D(NewScale3D);
}

void AActor::SetActorRelativeLocation(const FVector& NewRelativeLocation)
{
    if (RootComponent) RootComponent->SetRelativeLocation(NewRelativeLocation);
}

void AActor::SetActorRelativeRotation(const FRotator& NewRelativeRotation)
{
    if (RootComponent) RootComponent->SetRelativeRotation(NewRelativeRotation);
}

bool AActor::TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest, bool bNoCheck)
{
    if (!RootComponent) return false;
    // A test leaves the actor where it is, so its answer tells only that there is a root. A real
    // move does not sweep and is passed on as a physics teleport.
    if (!bIsATest) RootComponent->SetWorldLocationAndRotation(DestLocation, DestRotation, false, nullptr, ETeleportType::TeleportPhysics);
    return true;
}

void AActor::AddActorWorldOffset(const FVector& DeltaLocation, bool bSweep, void* OutSweepHitResult, ETeleportType Teleport)
{
    if (RootComponent) RootComponent->AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorWorldRotation(const FRotator& DeltaRotation, bool bSweep, void* OutSweepHitResult, ETeleportType Teleport)
{
    if (RootComponent) RootComponent->AddWorldRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorLocalOffset(const FVector& DeltaLocation, bool bSweep, void* OutSweepHitResult, ETeleportType Teleport)
{
    if (RootComponent) RootComponent->AddLocalOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorLocalRotation(const FRotator& DeltaRotation, bool bSweep, void* OutSweepHitResult, ETeleportType Teleport)
{
    if (RootComponent) RootComponent->AddLocalRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
}

FBox AActor::GetComponentsBoundingBox(bool bNonColliding, bool bIncludeFromChildActors) const
{
    // Starts as an invalid box, so the result covers only what is added and is not stretched to
    // include the origin.
    FBox Box(ForceInit);
    for (UActorComponent* Component : OwnedComponents)
    {
        const USceneComponent* Scene = Cast<USceneComponent>(Component);
        if (!Scene) continue;
        const FBox Bounds = Scene->GetComponentBounds();
        // Components without valid bounds are left out; if none has any, the returned box stays
        // invalid and the caller has to check IsValid.
        if (Bounds.IsValid) Box += Bounds;
    }
    if (bIncludeFromChildActors)
    {
        TArray<AActor*> Children;
        GetChildActors(Children);
        for (const AActor* Child : Children)
        {
            // Recurses with child actors switched on, so children of children are covered too.
            const FBox Bounds = Child->GetComponentsBoundingBox(bNonColliding, true);
            if (Bounds.IsValid) Box += Bounds;
        }
    }
    return Box;
}

void AActor::GetActorBounds(bool bOnlyCollidingComponents, FVector& Origin, FVector& BoxExtent, bool bIncludeFromChildActors) const
{
    const FBox Box = GetComponentsBoundingBox(!bOnlyCollidingComponents, bIncludeFromChildActors);
    // Both outputs are written in either case; an actor with no valid bounds gives a zero origin,
    // not its own location.
    if (Box.IsValid) Box.GetCenterAndExtents(Origin, BoxExtent);
    else Origin = BoxExtent = FVector(0, 0, 0);
}

float AActor::GetDistanceTo(const AActor* OtherActor) const
{
    // A null actor gives 0, the same as one standing at the same spot, so callers who care must
    // check for null first.
    return OtherActor ? static_cast<float>(FVector::Dist(GetActorLocation(), OtherActor->GetActorLocation())) : 0.f;
}

float AActor::GetHorizontalDistanceTo(const AActor* OtherActor) const
{
    // Height is ignored: from (0, 0, 0) to (3, 4, 100) the result is 5.
    return OtherActor ? static_cast<float>(FVector::Dist2D(GetActorLocation(), OtherActor->GetActorLocation())) : 0.f;
}

void AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
    // Attaches root to root. If either actor lacks one, nothing happens and nothing is reported.
    if (ParentActor && ParentActor->GetRootComponent()) AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

void AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
    if (RootComponent && Parent) RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
    if (RootComponent) RootComponent->DetachFromComponent(DetachmentRules);
}

AActor* AActor::GetAttachParentActor() const
{
    const USceneComponent* Parent = RootComponent ? RootComponent->GetAttachParent() : nullptr;
    return Parent ? Parent->GetOwner() : nullptr;
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray) const
{
    // Passing false lets a caller gather the attached actors of several parents in one array.
    if (bResetArray) OutActors.Reset();
    TArray<USceneComponent*> Scenes;
    GetComponents(Scenes);
    for (USceneComponent* Scene : Scenes)
        for (USceneComponent* Child : Scene->GetAttachChildren())
        {
            AActor* ChildOwner = Child ? Child->GetOwner() : nullptr;
            // Components of this actor attached to one another are not attached actors. An actor
            // attached at several points is listed once, and actors attached to it in turn are not
            // followed.
            if (ChildOwner && ChildOwner != this) OutActors.AddUnique(ChildOwner);
        }
}

void AActor::CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult)
{
    // The first active camera component gives the view; without one, the actor's eyes do.
    for (UActorComponent* Component : OwnedComponents)
        if (UCameraComponent* Camera = Cast<UCameraComponent>(Component); Camera && Camera->IsActive())
        {
            Camera->GetCameraView(DeltaTime, OutResult);
            return;
        }
    GetActorEyesViewPoint(OutResult.Location, OutResult.Rotation);
}

void AActor::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    OutLocation = GetActorLocation();
    OutRotation = GetActorRotation();
}

// ---- Ownership and context -------------------------------------------------------------------

void AActor::SetOwner(AActor* NewOwner)
{
    // An actor cannot own itself or one of its owners.
    for (AActor* Check = NewOwner; Check; Check = Check->Owner)
        if (Check == this) return;
    // Reached only when the walk up the owners did not meet this actor. If A owns B, giving A the
    // owner B walks B, then A, and returns with A's old owner kept. Null skips the walk and clears
    // the owner.
    Owner = NewOwner;
}

AController* AActor::GetInstigatorController() const
{
    return Instigator ? Instigator->GetController() : nullptr;
}

UWorld* AActor::GetWorld() const
{
    const ULevel* Level = GetLevel();
    // Null for an actor whose outer is not a level; callers throughout this class test for that.
    return Level ? Level->OwningWorld : nullptr;
}

UGameInstance* AActor::GetGameInstance() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetGameInstance() : nullptr;
}

ULevel* AActor::GetLevel() const
{
    return Cast<ULevel>(GetOuter());
}

bool AActor::IsInPersistentLevel(bool bIncludeLevelStreamingPersistent) const
{
    const ULevel* Level = GetLevel();
    return Level && Level->IsPersistentLevel();
}

ENetMode AActor::GetNetMode() const
{
    const UWorld* World = GetWorld();
    // An actor outside any world counts as standalone.
    return World ? World->GetNetMode() : NM_Standalone;
}

// ---- Components ------------------------------------------------------------------------------

void AActor::AddOwnedComponent(UActorComponent* Component)
{
    if (!Component) return;
    Component->OwnerPrivate = this;
    // What the actor is made with before it begins play (its constructor's default subobjects; a
    // construction script marks its own) is part of its design; what code adds later is not.
    if (!bActorHasBegunPlay && Component->CreationMethod == EComponentCreationMethod::Native) Component->SetFlags(RF_DefaultSubObject);
    // Adding a component again leaves one entry, which SetRootComponent relies on. The list keeps
    // the order of adding, and that decides which component the find functions return first.
    OwnedComponents.AddUnique(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
    OwnedComponents.Remove(Component);
    // Without this the place functions would go on using a component the actor no longer owns.
    if (RootComponent == Component) RootComponent = nullptr;
}

// A null class matches every component here and in the two searches by tag.
TArray<UActorComponent*> AActor::GetComponentsByClass(UClass* ComponentClass) const
{
    TArray<UActorComponent*> Result;
    for (UActorComponent* C : OwnedComponents)
        if (!ComponentClass || C->IsA(ComponentClass)) Result.Add(C);
    return Result;
}

TArray<UActorComponent*> AActor::GetComponentsByTag(UClass* ComponentClass, FName Tag) const
{
    TArray<UActorComponent*> Result;
    for (UActorComponent* C : OwnedComponents)
        if ((!ComponentClass || C->IsA(ComponentClass)) && C->ComponentHasTag(Tag)) Result.Add(C);
    return Result;
}

// Unlike the other searches, a null class finds nothing here.
UActorComponent* AActor::FindComponentByClass(const UClass* ComponentClass) const
{
    for (UActorComponent* C : OwnedComponents)
        if (ComponentClass && C->IsA(ComponentClass)) return C;
    return nullptr;
}

UActorComponent* AActor::FindComponentByTag(UClass* ComponentClass, FName Tag) const
{
    for (UActorComponent* C : OwnedComponents)
        if ((!ComponentClass || C->IsA(ComponentClass)) && C->ComponentHasTag(Tag)) return C;
    return nullptr;
}

void AActor::GetChildActors(TArray<AActor*>& OutChildren) const
{
    // The array is emptied first, so results from several actors do not add up as they can in
    // GetAttachedActors.
    OutChildren.Reset();
    for (UActorComponent* C : OwnedComponents)
        if (const UChildActorComponent* Child = Cast<UChildActorComponent>(C))
            if (AActor* ChildActor = Child->GetChildActor()) OutChildren.Add(ChildActor);
}

AActor* AActor::GetParentActor() const
{
    return ParentComponent ? ParentComponent->GetOwner() : nullptr;
}

void AActor::RegisterAllComponents()
{
    // The root first, so attached components compute their world transform under it.
    if (RootComponent && RootComponent->bAutoRegister) RootComponent->RegisterComponent();
    // A copy, since registering a component may add more. The root registered above is skipped by
    // the IsRegistered check.
    TArray<UActorComponent*> Components = OwnedComponents;
    for (UActorComponent* C : Components)
        if (C->bAutoRegister && !C->IsRegistered()) C->RegisterComponent();
}

void AActor::UnregisterAllComponents()
{
    TArray<UActorComponent*> Components = OwnedComponents;
    // Goes backwards through the order of adding, over a copy so that removals do not shift the
    // indices.
    for (int32 i = Components.Num() - 1; i >= 0; --i) Components[i]->UnregisterComponent();
}

// ---- Networking ------------------------------------------------------------------------------------

ENetRole AActor::GetRemoteRole() const
{
    if (!bReplicates) return ROLE_None;
    // Seen from a machine without authority, the other side is the one that has it.
    if (Role != ROLE_Authority) return ROLE_Authority;
    // With authority, an actor that has an owning connection is driven by that client, as a
    // player's pawn is; one without is only simulated remotely.
    return GetNetConnection() ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
}

void AActor::SetReplicates(bool bInReplicates)
{
    if (bReplicates == bInReplicates) return;
    bReplicates = bInReplicates;
    UWorld* World = GetWorld();
    // The actor is handed to the net driver only when replication is switched on, with a driver
    // present and authority held. Switching it off changes just the flag here.
    if (bReplicates && World && World->GetNetDriver() && HasAuthority()) World->GetNetDriver()->AddNetworkActor(this);
}

UNetConnection* AActor::GetNetConnection() const
{
    const UWorld* World = GetWorld();
    const UNetDriver* Driver = World ? World->GetNetDriver() : nullptr;
    // Only a server looks up an owning connection; a client or a game without a net driver gets
    // null.
    return Driver && Driver->IsServer() ? Driver->GetOwningConnection(this) : nullptr;
}

void AActor::OnRep_ReplicatedMovement()
{
    // Takes the received place directly, without a sweep that could stop short of it.
    SetActorLocationAndRotation(ReplicatedMovement.Location, ReplicatedMovement.Rotation, false, nullptr, ETeleportType::TeleportPhysics);
    // Velocity matters only to a body under physics, which then keeps moving between updates;
    // other roots just take the new place.
    if (UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(GetRootComponent()))
        if (Root->IsSimulatingPhysics()) Root->SetPhysicsLinearVelocity(ReplicatedMovement.LinearVelocity);
}
