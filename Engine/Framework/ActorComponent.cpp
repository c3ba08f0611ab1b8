/*
 * Takes an actor component through registration, initialization, begin play, ticking and
 * activation, then back out again. RegisterComponent is the way in and catches up on steps that a
 * running owner has already passed, while DestroyComponent unwinds whatever was reached. Flags on
 * the component record how far it has come, so the guarded calls do nothing when repeated.
 * Overrides of InitializeComponent, UninitializeComponent and EndPlay need to call the base, which
 * keeps those flags.
 */
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/World.h"

KP_BEGIN_CLASS(UActorComponent)
KP_PROPERTY(ComponentTags, Editable)
KP_PROPERTY(bAutoActivate, Editable)
KP_END_CLASS()

UActorComponent::UActorComponent()
{
    PrimaryComponentTick.Target = this;
    PrimaryComponentTick.bCanEverTick = false;
}

AActor* UActorComponent::GetOwner() const
{
    // Looked up once and cached; while the outer is not an actor the cast gives null and the next
    // call tries again.
    if (!OwnerPrivate) OwnerPrivate = Cast<AActor>(GetOuter());
    return OwnerPrivate;
}

UWorld* UActorComponent::GetWorld() const
{
    const AActor* Owner = GetOwner();
    return Owner ? Owner->GetWorld() : Super::GetWorld();
}

bool UActorComponent::ComponentHasTag(FName Tag) const
{
    // A None tag never matches, even if ComponentTags holds one.
    return !Tag.IsNone() && ComponentTags.Contains(Tag);
}

void UActorComponent::RegisterComponent()
{
    if (bRegistered || bIsBeingDestroyed) return;
    AActor* Owner = GetOwner();
    if (Owner)
    {
        if (Owner->IsActorBeingDestroyed()) return;
        // Components from CreateDefaultSubobject are already in the owner's list when they get
        // here.
        Owner->AddOwnedComponent(this);
    }
    // Set before OnRegister, so a nested RegisterComponent returns early, and DispatchBeginPlay
    // below requires it.
    bRegistered = true;
    OnRegister();
    if (bAutoActivate && !bIsActive) Activate(true);
    // A component registered on an actor that is already playing joins in at once.
    if (Owner && Owner->IsActorInitialized() && bWantsInitializeComponent && !bHasBeenInitialized) InitializeComponent();
    if (Owner && Owner->HasActorBegunPlay() && !bHasBegunPlay)
    {
        RegisterComponentTickFunctions(true);
        DispatchBeginPlay();
    }
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered) return;
    RegisterComponentTickFunctions(false);
    OnUnregister();
    bRegistered = false;
}

void UActorComponent::OnRegister() {}

void UActorComponent::OnUnregister() {}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
    if (bIsBeingDestroyed) return;
    // Play ends first, while the component is still registered and in its owner's list.
    if (bHasBegunPlay) EndPlay(EEndPlayReason::Destroyed);
    if (bHasBeenInitialized) UninitializeComponent();
    UnregisterComponent();
    bIsBeingDestroyed = true;
    OnComponentDestroyed(false);
    if (AActor* Owner = GetOwner()) Owner->RemoveOwnedComponent(this);
    MarkAsGarbage();
}

void UActorComponent::InitializeComponent()
{
    bHasBeenInitialized = true;
}

void UActorComponent::UninitializeComponent()
{
    bHasBeenInitialized = false;
}

void UActorComponent::DispatchBeginPlay()
{
    if (bHasBegunPlay || !bRegistered) return;
    // Set before the virtual call, so a nested dispatch stops at the check above and an override
    // that skips the base still counts as begun.
    bHasBegunPlay = true;
    BeginPlay();
}

void UActorComponent::BeginPlay()
{
    bHasBegunPlay = true;
}

void UActorComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    RegisterComponentTickFunctions(false);
    bHasBegunPlay = false;
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) {}

void UActorComponent::RegisterComponentTickFunctions(bool bRegister)
{
    if (bRegister)
    {
        // Only registering is filtered; removal runs even if bCanEverTick was cleared in the
        // meantime.
        if (!PrimaryComponentTick.bCanEverTick) return;
        PrimaryComponentTick.Target = this;
        if (UWorld* World = GetWorld()) PrimaryComponentTick.RegisterTickFunction(World);
    }
    else
    {
        PrimaryComponentTick.UnRegisterTickFunction();
    }
}

void UActorComponent::Activate(bool bReset)
{
    // With bReset an already active component passes through and broadcasts again.
    if (bIsActive && !bReset) return;
    bIsActive = true;
    if (PrimaryComponentTick.bCanEverTick) SetComponentTickEnabled(true);
    OnComponentActivated.Broadcast(this, bReset);
}

void UActorComponent::Deactivate()
{
    if (!bIsActive) return;
    bIsActive = false;
    if (PrimaryComponentTick.bCanEverTick) SetComponentTickEnabled(false);
    OnComponentDeactivated.Broadcast(this);
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
    if (bNewActive) Activate(bReset);
    else Deactivate();
}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
    if (PrimaryComponentTick.bCanEverTick) PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
}

void UActorComponent::SetComponentTickInterval(float TickInterval)
{
    PrimaryComponentTick.UpdateTickIntervalAndCoolDown(TickInterval);
}

ENetRole UActorComponent::GetOwnerRole() const
{
    const AActor* Owner = GetOwner();
    // Without an owning actor the role is none, while GetNetMode falls back to standalone.
    return Owner ? Owner->GetLocalRole() : ROLE_None;
}

ENetMode UActorComponent::GetNetMode() const
{
    const AActor* Owner = GetOwner();
    return Owner ? Owner->GetNetMode() : NM_Standalone;
}
