#pragma once
// An object placed or spawned in a world: components under a root, a tick in a group, BeginPlay when
// the world starts play (or at spawn after that), EndPlay on destruction or teardown, tags and owner.
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/TimerManager.h"

class ULevel;
class UGameInstance;
class APawn;
class AController;
class UChildActorComponent;
struct FMinimalViewInfo;

DECLARE_MULTICAST_DELEGATE_OneParam(FActorDestroyedSignature, AActor*);
DECLARE_MULTICAST_DELEGATE_TwoParams(FActorEndPlaySignature, AActor*, EEndPlayReason::Type);

// Collision events (sent by the physics scene; see Engine/Physics).
class UPrimitiveComponent;
class UInputComponent;
struct FHitResult;
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorBeginOverlapSignature, AActor*, OverlappedActor, AActor*, OtherActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorEndOverlapSignature, AActor*, OverlappedActor, AActor*, OtherActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FActorHitSignature, AActor*, SelfActor, AActor*, OtherActor, FVector,
                                              NormalImpulse, const FHitResult&, Hit);

struct FLifetimeProperty;
class UNetConnection;

// Where an actor is, as movement replication carries it.
struct FRepMovement
{
    FVector Location = FVector(0, 0, 0);
    FRotator Rotation = FRotator(0, 0, 0);
    FVector LinearVelocity = FVector(0, 0, 0);
};

class AActor : public UObject
{
    KP_CLASS(AActor, UObject)

public:
    AActor();
    ~AActor() override;

    FActorTickFunction PrimaryActorTick;
    TArray<FName> Tags;
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    // Seconds until the actor destroys itself; 0 lives for ever.
    float InitialLifeSpan = 0.f;
    bool bCanBeDamaged = true;
    bool bReplicates = false;
    bool bAlwaysRelevant = false;
    // Replicated only to the connection that owns it (player controllers).
    bool bOnlyRelevantToOwner = false;
    // Placed by its level (matched by name on clients) rather than spawned.
    bool bNetStartup = false;
    // Placed by the level (its name is the same on every machine), not spawned at run time.
    bool IsNameStableForNetworking() const { return bNetStartup; }
    // Sends per second at most; beyond this squared distance from a player's view it is not replicated.
    float NetUpdateFrequency = 100.f;
    float MinNetUpdateFrequency = 2.f;
    float NetCullDistanceSquared = 225000000.f;
    // What movement replication last brought (clients).
    FRepMovement ReplicatedMovement;
    // For the net driver: a client has spawned it and not yet finished it; an update is wanted now.
    bool bPendingNetSpawn = false;
    bool bForceNetUpdate = false;

    FActorDestroyedSignature OnDestroyed;
    FActorEndPlaySignature OnEndPlay;

    // Life cycle.
    virtual void OnConstruction(const FTransform& Transform) {}
    virtual void PreInitializeComponents() {}
    virtual void PostInitializeComponents();
    virtual void BeginPlay();
    virtual void EndPlay(EEndPlayReason::Type EndPlayReason);
    virtual void Tick(float DeltaSeconds);
    virtual void Destroyed() {}
    virtual void LifeSpanExpired() { Destroy(); }
    bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
    bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
    // How many actors have begun to be destroyed since the program started: the levels drop destroyed
    // actors from their lists only when it moved.
    static uint64 GetDestroyedActorCount() { return DestroyedActorCount; }
    static void NoteActorDestroyed() { ++DestroyedActorCount; }
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    bool IsActorInitialized() const { return bActorInitialized; }
    void SetLifeSpan(float InLifespan);
    float GetLifeSpan() const;

    // Ticking.
    void SetActorTickEnabled(bool bEnabled);
    bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
    void SetActorTickInterval(float TickInterval);
    float GetActorTickInterval() const { return PrimaryActorTick.TickInterval; }
    void SetTickGroup(ETickingGroup NewTickGroup) { PrimaryActorTick.TickGroup = NewTickGroup; }
    void SetTickableWhenPaused(bool bTickableWhenPaused);
    virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);

    // Visibility and tags.
    void SetActorHiddenInGame(bool bNewHidden);
    bool IsHidden() const { return bHidden; }
    bool ActorHasTag(FName Tag) const;
    // Turns every primitive's collision off or back to its own setting (defined with the physics layer).
    void SetActorEnableCollision(bool bNewActorEnableCollision);
    bool GetActorEnableCollision() const { return bActorEnableCollision; }
    // How fast the actor moves, cm/s: its root body's velocity while it simulates physics, else zero
    // (defined with the physics layer). Actors that move themselves say so.
    virtual FVector GetVelocity() const;
    // Something of the actor was drawn within the last Tolerance seconds of world time. A run without a
    // window draws nothing, so there it is always false.
    bool WasRecentlyRendered(float Tolerance = 0.2f) const;
    // World time at which a renderer last drew one of the actor's parts (-1000 until then).
    double LastRenderTime = -1000.0;

    // Place. An actor without a root component sits at the origin and cannot be moved.
    USceneComponent* GetRootComponent() const { return RootComponent; }
    bool SetRootComponent(USceneComponent* NewRootComponent);
    FTransform GetActorTransform() const;
    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;
    FQuat GetActorQuat() const;
    FVector GetActorScale3D() const;
    FVector GetActorForwardVector() const;
    FVector GetActorRightVector() const;
    FVector GetActorUpVector() const;
    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetActorScale3D(const FVector& NewScale3D);
    void SetActorRelativeLocation(const FVector& NewRelativeLocation);
    void SetActorRelativeRotation(const FRotator& NewRelativeRotation);
    bool TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest = false, bool bNoCheck = false);
    void AddActorWorldOffset(const FVector& DeltaLocation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddActorWorldRotation(const FRotator& DeltaRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddActorLocalOffset(const FVector& DeltaLocation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddActorLocalRotation(const FRotator& DeltaRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    // Box around the components that have bounds; zero origin and extent when none has.
    void GetActorBounds(bool bOnlyCollidingComponents, FVector& Origin, FVector& BoxExtent, bool bIncludeFromChildActors = false) const;
    FBox GetComponentsBoundingBox(bool bNonColliding = false, bool bIncludeFromChildActors = false) const;
    float GetDistanceTo(const AActor* OtherActor) const;
    float GetHorizontalDistanceTo(const AActor* OtherActor) const;
    void AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
    void AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
    void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
    AActor* GetAttachParentActor() const;
    void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true) const;
    // Where a camera looking through this actor stands; camera components refine it.
    virtual void CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult);
    virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

    // Collision events and overlaps (defined with the physics layer, Engine/Physics/ActorCollision.cpp).
    // An actor overlaps another while any of its primitives overlaps any of the other's.
    FActorBeginOverlapSignature OnActorBeginOverlap;
    FActorEndOverlapSignature OnActorEndOverlap;
    FActorHitSignature OnActorHit;
    virtual void NotifyActorBeginOverlap(AActor* OtherActor) {}
    virtual void NotifyActorEndOverlap(AActor* OtherActor) {}
    virtual void NotifyHit(UPrimitiveComponent* MyComp, AActor* Other, UPrimitiveComponent* OtherComp, bool bSelfMoved,
                           FVector HitLocation, FVector HitNormal, FVector NormalImpulse, const FHitResult& Hit) {}
    void GetOverlappingActors(TArray<AActor*>& OverlappingActors, UClass* ClassFilter = nullptr) const;
    void GetOverlappingComponents(TArray<UPrimitiveComponent*>& OverlappingComponents) const;
    bool IsOverlappingActor(const AActor* Other) const;
    void UpdateOverlaps(bool bDoNotifies = true);

    // Ownership and context.
    AActor* GetOwner() const { return Owner; }
    template <typename T>
    T* GetOwner() const { return Cast<T>(Owner); }
    virtual void SetOwner(AActor* NewOwner);
    APawn* GetInstigator() const { return Instigator; }
    template <typename T>
    T* GetInstigator() const { return Cast<T>(Instigator); }
    AController* GetInstigatorController() const;
    void SetInstigator(APawn* InInstigator) { Instigator = InInstigator; }
    UWorld* GetWorld() const override;
    UGameInstance* GetGameInstance() const;
    template <typename T>
    T* GetGameInstance() const { return Cast<T>(GetGameInstance()); }
    ULevel* GetLevel() const;
    bool IsInPersistentLevel(bool bIncludeLevelStreamingPersistent = false) const;
    ENetMode GetNetMode() const;
    bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }
    bool HasAuthority() const { return Role == ROLE_Authority; }
    ENetRole GetLocalRole() const { return Role; }
    // What the other side has: autonomous for an actor a remote player owns, simulated for other
    // replicated actors, none for actors that do not replicate.
    ENetRole GetRemoteRole() const;
    void SetRole(ENetRole InRole) { Role = InRole; }
    FString GetActorNameOrLabel() const { return GetName(); }
    virtual void SetReplicates(bool bInReplicates);
    bool GetIsReplicated() const { return bReplicates; }
    void SetReplicateMovement(bool bInReplicateMovement) { bReplicateMovement = bInReplicateMovement; }
    bool IsReplicatingMovement() const { return bReplicateMovement; }
    // The connection of the player that owns this actor (null on clients and for unowned actors).
    UNetConnection* GetNetConnection() const;
    // Replicates at the next net update whatever its frequency.
    void ForceNetUpdate() { bForceNetUpdate = true; }
    // The replicated properties (see Engine/Net/LifetimeProperty.h); overrides call Super first.
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const {}
    // Clients: replicated movement arrived (the default moves the actor there).
    virtual void OnRep_ReplicatedMovement();
    // Clients: the actor arrived with its first replicated state.
    virtual void PostNetInit() {}

    // Components.
    template <typename T>
    T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
    {
        T* Component = NewObject<T>(this, SubobjectName);
        AddOwnedComponent(Component);
        return Component;
    }
    void AddOwnedComponent(UActorComponent* Component);
    void RemoveOwnedComponent(UActorComponent* Component);
    const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
    template <typename T>
    void GetComponents(TArray<T*>& OutComponents, bool bIncludeFromChildActors = false) const
    {
        OutComponents.Reset();
        for (UActorComponent* C : OwnedComponents)
            if (T* Typed = Cast<T>(C)) OutComponents.Add(Typed);
        if (bIncludeFromChildActors)
        {
            TArray<AActor*> Children;
            GetChildActors(Children);
            for (AActor* Child : Children)
            {
                TArray<T*> More;
                Child->GetComponents(More, true);
                OutComponents.Append(More);
            }
        }
    }
    TArray<UActorComponent*> GetComponentsByClass(UClass* ComponentClass) const;
    TArray<UActorComponent*> GetComponentsByTag(UClass* ComponentClass, FName Tag) const;
    UActorComponent* FindComponentByClass(const UClass* ComponentClass) const;
    template <typename T>
    T* FindComponentByClass() const { return static_cast<T*>(FindComponentByClass(T::StaticClass())); }
    UActorComponent* FindComponentByTag(UClass* ComponentClass, FName Tag) const;
    template <typename T>
    T* FindComponentByTag(FName Tag) const { return static_cast<T*>(FindComponentByTag(T::StaticClass(), Tag)); }
    // Actors spawned by this actor's child-actor components.
    void GetChildActors(TArray<AActor*>& OutChildren) const;
    AActor* GetParentActor() const;
    void RegisterAllComponents();
    void UnregisterAllComponents();

    // Spawning, run by the world.
    void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator);
    void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
    void DispatchBeginPlay();
    void RouteEndPlay(EEndPlayReason::Type EndPlayReason);
    bool IsPendingFinishSpawning() const { return bPendingFinishSpawning; }
    UChildActorComponent* ParentComponent = nullptr;
    // The bindings this actor listens with while it is on a player's input stack (the input layer).
    UInputComponent* InputComponent = nullptr;
    // While set, a controller driving this actor leaves its input component out of the input stack.
    bool bInputDisabled = false;
    void DisableInput(class APlayerController* PlayerController) { bInputDisabled = true; }
    void EnableInput(class APlayerController* PlayerController) { bInputDisabled = false; }

protected:
    USceneComponent* RootComponent = nullptr;

private:
    friend class UWorld;
    void RegisterActorTickFunctions(bool bRegister);

    AActor* Owner = nullptr;
    APawn* Instigator = nullptr;
    TArray<UActorComponent*> OwnedComponents;
    FTimerHandle LifeSpanTimer;
    ENetRole Role = ROLE_Authority;
    bool bReplicateMovement = false;
    bool bHidden = false;
    bool bActorEnableCollision = true;
    bool bActorIsBeingDestroyed = false;
    static inline uint64 DestroyedActorCount = 0;
    bool bActorHasBegunPlay = false;
    bool bActorInitialized = false;
    bool bPendingFinishSpawning = false;
    // The root's relative scale as its template made it, kept from spawn until construction finishes.
    FVector SpawnTemplateScale = FVector(1, 1, 1);
};
