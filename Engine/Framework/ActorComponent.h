#pragma once
// A piece of an actor's behaviour: registered with the actor's world, optionally ticking in a group,
// with its own BeginPlay/EndPlay and active state.
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/TickFunction.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Class.h"

class AActor;
class UActorComponent;
struct FLifetimeProperty;

DECLARE_MULTICAST_DELEGATE_TwoParams(FActorComponentActivatedSignature, UActorComponent*, bool);
DECLARE_MULTICAST_DELEGATE_OneParam(FActorComponentDeactivateSignature, UActorComponent*);

class UActorComponent : public UObject
{
    KP_CLASS(UActorComponent, UObject)

public:
    UActorComponent();

    FActorComponentTickFunction PrimaryComponentTick;
    TArray<FName> ComponentTags;
    EComponentCreationMethod CreationMethod = EComponentCreationMethod::Native;
    // Activate on registration.
    bool bAutoActivate = false;
    // Registered when its owner is spawned (components made at run time are registered by hand).
    bool bAutoRegister = true;
    bool bWantsInitializeComponent = false;

    FActorComponentActivatedSignature OnComponentActivated;
    FActorComponentDeactivateSignature OnComponentDeactivated;

    // Replicated with its owner (its properties and remote calls).
    void SetIsReplicated(bool bShouldReplicate) { bReplicates = bShouldReplicate; }
    void SetIsReplicatedByDefault(bool bNewReplicates) { bReplicates = bNewReplicates; }
    bool GetIsReplicated() const { return bReplicates; }
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const {}
    ENetRole GetOwnerRole() const;
    ENetMode GetNetMode() const;
    bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }

    AActor* GetOwner() const;
    template <typename T>
    T* GetOwner() const { return Cast<T>(GetOwner()); }
    UWorld* GetWorld() const override;
    bool ComponentHasTag(FName Tag) const;

    void RegisterComponent();
    void UnregisterComponent();
    bool IsRegistered() const { return bRegistered; }
    // Ends play, unregisters and leaves the owner; the object dies at the end of the frame.
    virtual void DestroyComponent(bool bPromoteChildren = false);
    bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

    virtual void InitializeComponent();
    virtual void UninitializeComponent();
    bool HasBeenInitialized() const { return bHasBeenInitialized; }
    virtual void BeginPlay();
    virtual void EndPlay(EEndPlayReason::Type EndPlayReason);
    bool HasBegunPlay() const { return bHasBegunPlay; }
    virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);

    virtual void Activate(bool bReset = false);
    virtual void Deactivate();
    void SetActive(bool bNewActive, bool bReset = false);
    void ToggleActive() { SetActive(!bIsActive); }
    bool IsActive() const { return bIsActive; }
    void SetAutoActivate(bool bNewAutoActivate) { bAutoActivate = bNewAutoActivate; }

    void SetComponentTickEnabled(bool bEnabled);
    bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
    void SetComponentTickInterval(float TickInterval);
    float GetComponentTickInterval() const { return PrimaryComponentTick.TickInterval; }
    void SetTickGroup(ETickingGroup NewTickGroup) { PrimaryComponentTick.TickGroup = NewTickGroup; }

    // Called by the owner as it starts and ends play; not for game code.
    void RegisterComponentTickFunctions(bool bRegister);
    void DispatchBeginPlay();

protected:
    virtual void OnRegister();
    virtual void OnUnregister();
    virtual void OnComponentDestroyed(bool bDestroyingHierarchy) {}

private:
    friend class AActor;
    mutable AActor* OwnerPrivate = nullptr;
    bool bReplicates = false;
    bool bRegistered = false;
    bool bHasBegunPlay = false;
    bool bHasBeenInitialized = false;
    bool bIsActive = false;
    bool bIsBeingDestroyed = false;
};
