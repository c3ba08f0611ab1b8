/*
 * Keeps relative transforms and the cached ComponentToWorld in step across the attachment tree.
 * The relative fields are the source: relative setters change them and call
 * UpdateComponentToWorld, which recomputes this component and then its children. World setters run
 * the other way, building the wanted world transform and letting SetRelativeFromWorld turn it into
 * relative fields before the same update. Attaching and detaching edit both ends of the link, the
 * child's AttachParent and the parent's AttachChildren, which must agree. In transform products
 * the left side applies first.
 */
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/Actor.h"

KP_BEGIN_CLASS(USceneComponent)
KP_PROPERTY(RelativeLocation, Editable)
KP_PROPERTY(RelativeRotation, Editable)
KP_PROPERTY(RelativeScale3D, Editable)
KP_PROPERTY(bAbsoluteLocation, Editable)
KP_PROPERTY(bAbsoluteRotation, Editable)
KP_PROPERTY(bAbsoluteScale, Editable)
KP_PROPERTY(bVisible, Editable)
KP_PROPERTY(bHiddenInGame, Editable)
KP_END_CLASS()

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// Location and rotation snap to the target while the world scale is kept, so a scaled parent does
// not resize what is attached.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);
const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

USceneComponent::USceneComponent()
{
    bAutoActivate = true;
}

// The quaternion is cached against the rotator it was made from. Comparing the two on each call
// also catches code that writes RelativeRotation directly, without a setter.
FTransform USceneComponent::GetRelativeTransform() const
{
    if (!(RelativeRotation == CachedRelativeRotation))
    {
        CachedRelativeRotation = RelativeRotation;
        CachedRelativeQuat = RelativeRotation.Quaternion();
    }
    return FTransform(CachedRelativeQuat, RelativeLocation, RelativeScale3D);
}

// This is the space the relative fields are measured in: the parent's socket, the parent itself if
// the socket is not found, or the world when there is no parent.
FTransform USceneComponent::GetParentTransform() const
{
    return AttachParent ? AttachParent->GetSocketTransform(AttachSocketName) : FTransform::Identity;
}

// Reads the parent's ComponentToWorld without refreshing it, so the parent must be up to date
// first; the recursion goes from parent to child for that reason.
void USceneComponent::UpdateComponentToWorld()
{
    const FTransform Relative = GetRelativeTransform();
    if (!AttachParent)
    {
        ComponentToWorld = Relative;
    }
    else
    {
        const FTransform Parent = GetParentTransform();
        // A relative location of (10,0,0) under a parent at (100,0,0) with scale 2 and no rotation
        // lands at (120,0,0).
        FTransform World = Relative * Parent;
        // An absolute part ignores the parent and takes the stored value as a world value: in the
        // same example the location would be (10,0,0).
        if (bAbsoluteLocation) World.SetLocation(RelativeLocation);
        if (bAbsoluteRotation) World.SetRotation(RelativeRotation.Quaternion());
        if (bAbsoluteScale) World.SetScale3D(RelativeScale3D);
        ComponentToWorld = World;
    }
    // The hook sees this component's new world transform, but the children still hold their old
    // ones.
    OnUpdateTransform();
    for (USceneComponent* Child : AttachChildren)
        if (Child) Child->UpdateComponentToWorld();
}

// The inverse of UpdateComponentToWorld: finds the relative fields that put the component at
// NewWorld under its present parent.
void USceneComponent::SetRelativeFromWorld(const FTransform& NewWorld)
{
    if (!AttachParent)
    {
        RelativeLocation = NewWorld.GetLocation();
        RelativeRotation = NewWorld.Rotator();
        RelativeScale3D = NewWorld.GetScale3D();
    }
    else
    {
        // With a parent at (100,0,0) and scale 2, a world location of (120,0,0) becomes a relative
        // (10,0,0). Absolute parts skip this and store the world value.
        const FTransform Relative = NewWorld.GetRelativeTransform(GetParentTransform());
        RelativeLocation = bAbsoluteLocation ? NewWorld.GetLocation() : Relative.GetLocation();
        RelativeRotation = bAbsoluteRotation ? NewWorld.Rotator() : Relative.Rotator();
        RelativeScale3D = bAbsoluteScale ? NewWorld.GetScale3D() : Relative.GetScale3D();
    }
    // ComponentToWorld is recomputed from the fields instead of copied from NewWorld, so the two
    // cannot disagree.
    UpdateComponentToWorld();
}

// The unnamed bool and pointer are unused here and in the other setters that take them: the
// component goes straight to the new place.
void USceneComponent::SetRelativeLocation(const FVector& NewLocation, bool, void*, ETeleportType Teleport)
{
    // Comes before the update, so the teleport kind is known by the time OnUpdateTransform runs.
    PrepareTeleport(Teleport);
    RelativeLocation = NewLocation;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation, bool, void*, ETeleportType Teleport)
{
    PrepareTeleport(Teleport);
    RelativeRotation = NewRotation;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool, void*, ETeleportType Teleport)
{
    PrepareTeleport(Teleport);
    // Rotation is stored as angles, so the quaternion passes through a rotator and is rebuilt in
    // GetRelativeTransform.
    RelativeRotation = NewRotation.Rotator();
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool, void*, ETeleportType Teleport)
{
    PrepareTeleport(Teleport);
    RelativeLocation = NewLocation;
    RelativeRotation = NewRotation;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale)
{
    RelativeScale3D = NewScale;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool, void*, ETeleportType Teleport)
{
    PrepareTeleport(Teleport);
    RelativeLocation = NewTransform.GetLocation();
    RelativeRotation = NewTransform.Rotator();
    RelativeScale3D = NewTransform.GetScale3D();
    UpdateComponentToWorld();
}

void USceneComponent::AddRelativeLocation(const FVector& DeltaLocation, bool, void*, ETeleportType Teleport)
{
    SetRelativeLocation(RelativeLocation + DeltaLocation, false, nullptr, Teleport);
}

void USceneComponent::AddRelativeRotation(const FRotator& DeltaRotation, bool, void*, ETeleportType Teleport)
{
    // Adds the angles one by one; AddLocalRotation composes rotations instead, and the results
    // differ once several axes are involved.
    SetRelativeRotation(RelativeRotation + DeltaRotation, false, nullptr, Teleport);
}

void USceneComponent::AddLocalOffset(const FVector& DeltaLocation, bool, void*, ETeleportType Teleport)
{
    // The offset is along the component's own axes and is turned into the parent's space first. At
    // a yaw of 90, an offset of (10,0,0) adds (0,10,0). The component's scale does not stretch it.
    SetRelativeLocation(RelativeLocation + RelativeRotation.RotateVector(DeltaLocation), false, nullptr, Teleport);
}

void USceneComponent::AddLocalRotation(const FRotator& DeltaRotation, bool, void*, ETeleportType Teleport)
{
    // With the delta on the right it applies first, which turns the component about its own axes.
    SetRelativeRotation(RelativeRotation.Quaternion() * DeltaRotation.Quaternion(), false, nullptr, Teleport);
}

// The three axis getters read the cached world transform, so they reflect the latest update and
// not a field written directly since.
FVector USceneComponent::GetForwardVector() const { return ComponentToWorld.GetRotation().GetForwardVector(); }
FVector USceneComponent::GetRightVector() const { return ComponentToWorld.GetRotation().GetRightVector(); }
FVector USceneComponent::GetUpVector() const { return ComponentToWorld.GetRotation().GetUpVector(); }

void USceneComponent::SetWorldLocation(const FVector& NewLocation, bool, void*, ETeleportType Teleport)
{
    PrepareTeleport(Teleport);
    // Starting from the current world transform keeps the world rotation and scale while the
    // location changes.
    FTransform World = ComponentToWorld;
    World.SetLocation(NewLocation);
    SetRelativeFromWorld(World);
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation, bool, void*, ETeleportType Teleport)
{
    // PrepareTeleport is left to the quaternion overload, so it runs once.
    SetWorldRotation(NewRotation.Quaternion(), false, nullptr, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool, void*, ETeleportType Teleport)
{
    PrepareTeleport(Teleport);
    FTransform World = ComponentToWorld;
    World.SetRotation(NewRotation);
    SetRelativeFromWorld(World);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool, void*, ETeleportType Teleport)
{
    PrepareTeleport(Teleport);
    FTransform World = ComponentToWorld;
    World.SetLocation(NewLocation);
    World.SetRotation(NewRotation.Quaternion());
    SetRelativeFromWorld(World);
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale)
{
    FTransform World = ComponentToWorld;
    World.SetScale3D(NewScale);
    SetRelativeFromWorld(World);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool, void*, ETeleportType Teleport)
{
    PrepareTeleport(Teleport);
    SetRelativeFromWorld(NewTransform);
}

void USceneComponent::AddWorldOffset(const FVector& DeltaLocation, bool, void*, ETeleportType Teleport)
{
    SetWorldLocation(GetComponentLocation() + DeltaLocation, false, nullptr, Teleport);
}

void USceneComponent::AddWorldRotation(const FRotator& DeltaRotation, bool, void*, ETeleportType Teleport)
{
    // With the delta on the left it applies after the current rotation, which turns the component
    // about the world axes.
    SetWorldRotation(DeltaRotation.Quaternion() * GetComponentQuat(), false, nullptr, Teleport);
}

void USceneComponent::AddWorldTransform(const FTransform& DeltaTransform, bool, void*, ETeleportType Teleport)
{
    FTransform World = ComponentToWorld;
    // Rotation and location are changed separately, so the component turns in place and does not
    // swing around the world origin. The delta's scale is not used.
    World.SetRotation(DeltaTransform.GetRotation() * World.GetRotation());
    World.SetLocation(World.GetLocation() + DeltaTransform.GetLocation());
    PrepareTeleport(Teleport);
    SetRelativeFromWorld(World);
}

// The stored numbers are not converted, only read differently, so an attached component can jump:
// a relative (10,0,0) under an unscaled, unrotated parent at (100,0,0) goes from world (110,0,0)
// to (10,0,0). The rotation and scale switches work the same way.
void USceneComponent::SetUsingAbsoluteLocation(bool bInAbsolute)
{
    bAbsoluteLocation = bInAbsolute;
    UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteRotation(bool bInAbsolute)
{
    bAbsoluteRotation = bInAbsolute;
    UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteScale(bool bInAbsolute)
{
    bAbsoluteScale = bInAbsolute;
    UpdateComponentToWorld();
}

// Only links the component; no transform is recomputed, so ComponentToWorld stays as it was until
// an update such as the one in OnRegister. A null InParent just unlinks.
void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
    // A cycle would make the parent walks and the recursive update run without end.
    if (InParent == this || (InParent && InParent->IsAttachedTo(this))) return;
    // Leaving the old parent first keeps the component in one child list at a time.
    if (AttachParent) AttachParent->AttachChildren.Remove(this);
    AttachParent = InParent;
    AttachSocketName = InSocketName;
    if (AttachParent) AttachParent->AttachChildren.AddUnique(this);
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules, FName InSocketName)
{
    // No cycles, no self-attachment.
    if (!Parent || Parent == this || Parent->IsAttachedTo(this)) return false;
    // The pose before attaching, from which the KeepWorld rules are worked out.
    const FTransform OldWorld = ComponentToWorld;
    if (AttachParent) AttachParent->AttachChildren.Remove(this);
    AttachParent = Parent;
    AttachSocketName = InSocketName;
    Parent->AttachChildren.AddUnique(this);

    const FTransform ParentWorld = GetParentTransform();
    // The old pose seen from the new parent: world (120,0,0) under an unscaled, unrotated parent
    // at (100,0,0) is kept as (20,0,0).
    const FTransform KeptWorld = OldWorld.GetRelativeTransform(ParentWorld);
    // KeepRelative matches neither branch and leaves the field alone.
    auto Apply = [](EAttachmentRule Rule, auto& Relative, const auto& FromWorld, const auto& Snap) {
        if (Rule == EAttachmentRule::KeepWorld) Relative = FromWorld;
        else if (Rule == EAttachmentRule::SnapToTarget) Relative = Snap;
    };
    // An absolute field holds a world value, so KeepWorld stores the old world location and a snap
    // stores the parent's. Otherwise a snap is zero offset from the parent. Rotation and scale
    // follow the same pattern, with a scale of 1 as the neutral value.
    Apply(Rules.LocationRule, RelativeLocation, bAbsoluteLocation ? OldWorld.GetLocation() : KeptWorld.GetLocation(),
          bAbsoluteLocation ? ParentWorld.GetLocation() : FVector(0, 0, 0));
    Apply(Rules.RotationRule, RelativeRotation, bAbsoluteRotation ? OldWorld.Rotator() : KeptWorld.Rotator(),
          bAbsoluteRotation ? ParentWorld.Rotator() : FRotator(0, 0, 0));
    Apply(Rules.ScaleRule, RelativeScale3D, bAbsoluteScale ? OldWorld.GetScale3D() : KeptWorld.GetScale3D(),
          bAbsoluteScale ? ParentWorld.GetScale3D() : FVector(1, 1, 1));
    UpdateComponentToWorld();
    return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& Rules)
{
    if (!AttachParent) return;
    const FTransform OldWorld = ComponentToWorld;
    AttachParent->AttachChildren.Remove(this);
    AttachParent = nullptr;
    AttachSocketName = NAME_None;
    // Without a parent, relative and world are the same, so KeepWorld copies the old world part. A
    // part kept relative retains its numbers, which now count from the world origin.
    if (Rules.LocationRule == EDetachmentRule::KeepWorld) RelativeLocation = OldWorld.GetLocation();
    if (Rules.RotationRule == EDetachmentRule::KeepWorld) RelativeRotation = OldWorld.Rotator();
    if (Rules.ScaleRule == EDetachmentRule::KeepWorld) RelativeScale3D = OldWorld.GetScale3D();
    UpdateComponentToWorld();
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
    Children.Reset();
    // Pending is used as a stack, so direct children come first and the last child's branch
    // follows before the others. With A1 under A and B1 under B, the result is A, B, B1, A1. The
    // component itself is not included.
    TArray<const USceneComponent*> Pending{this};
    while (!Pending.IsEmpty())
    {
        const USceneComponent* Current = Pending.Pop();
        for (USceneComponent* Child : Current->AttachChildren)
        {
            if (!Child) continue;
            Children.Add(Child);
            if (bIncludeAllDescendants) Pending.Add(Child);
        }
    }
}

USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
    return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex] : nullptr;
}

// Lists the nearest parent first and the root of the tree last.
void USceneComponent::GetParentComponents(TArray<USceneComponent*>& Parents) const
{
    Parents.Reset();
    for (USceneComponent* P = AttachParent; P; P = P->AttachParent) Parents.Add(P);
}

// The walk starts at the parent, so a component is not attached to itself, and a null TestComp
// gives false. The cycle checks in SetupAttachment and AttachToComponent depend on it.
bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
    for (const USceneComponent* P = AttachParent; P; P = P->AttachParent)
        if (P == TestComp) return true;
    return false;
}

bool USceneComponent::DoesSocketExist(FName InSocketName) const
{
    FTransform Unused;
    // None stands for the component itself and does not count as a socket.
    return !InSocketName.IsNone() && GetSocketLocalTransform(InSocketName, Unused);
}

bool USceneComponent::HasAnySockets() const
{
    TArray<FName> Names;
    GetAllSocketNames(Names);
    return !Names.IsEmpty();
}

FTransform USceneComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
    FTransform Local;
    // An unknown socket is no error: the component's own transform is used in its place, which is
    // identity in its own space.
    const bool bHasSocket = !InSocketName.IsNone() && GetSocketLocalTransform(InSocketName, Local);
    switch (TransformSpace)
    {
    case RTS_Component:
    case RTS_ParentBoneSpace:
        return bHasSocket ? Local : FTransform::Identity;
    case RTS_Actor:
    {
        const FTransform World = bHasSocket ? Local * ComponentToWorld : ComponentToWorld;
        const AActor* Owner = GetOwner();
        // Without an owning actor there is nothing to measure against, so the world transform is
        // returned.
        return Owner ? World.GetRelativeTransform(Owner->GetActorTransform()) : World;
    }
    case RTS_World:
    default:
        return bHasSocket ? Local * ComponentToWorld : ComponentToWorld;
    }
}

FBox USceneComponent::GetComponentBounds() const
{
    FBox Local;
    // Having no bounds gives an invalid box, so callers need to check IsValid before using its
    // corners.
    if (!GetLocalBounds(Local) || !Local.IsValid) return FBox(ForceInit);
    // The result is aligned to the world axes around the transformed box, so rotation can make it
    // larger than the local one.
    return Local.TransformBy(ComponentToWorld);
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
    // The hook fires only on a real change, but the children are visited either way, because
    // theirs may differ from this one's.
    if (bVisible != bNewVisibility)
    {
        bVisible = bNewVisibility;
        OnVisibilityChanged();
    }
    if (bPropagateToChildren)
        for (USceneComponent* Child : AttachChildren)
            if (Child) Child->SetVisibility(bNewVisibility, true);
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
    if (bHiddenInGame != bNewHidden)
    {
        bHiddenInGame = bNewHidden;
        OnVisibilityChanged();
    }
    if (bPropagateToChildren)
        for (USceneComponent* Child : AttachChildren)
            if (Child) Child->SetHiddenInGame(bNewHidden, true);
}

bool USceneComponent::IsVisible() const
{
    // Looks at this component's own flags only; a hidden parent counts only if its state was
    // propagated.
    return bVisible && !bHiddenInGame;
}

void USceneComponent::OnRegister()
{
    Super::OnRegister();
    // Turns a link made by SetupAttachment, and any fields set before registration, into a world
    // transform.
    UpdateComponentToWorld();
}

void USceneComponent::OnUnregister()
{
    Super::OnUnregister();
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
    // Children stay where they are in the world, under this component's parent.
    TArray<USceneComponent*> Children = AttachChildren;
    // Walks a copy, because each attach or detach below removes the child from AttachChildren.
    for (USceneComponent* Child : Children)
    {
        if (!Child) continue;
        if (AttachParent) Child->AttachToComponent(AttachParent, FAttachmentTransformRules::KeepWorldTransform);
        else Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    }
    // Comes after the children are handed over, since that needs AttachParent still set. It also
    // takes this component out of its parent's list, which would otherwise keep a pointer to it.
    DetachFromComponent(FDetachmentTransformRules::KeepRelativeTransform);
    Super::OnComponentDestroyed(bDestroyingHierarchy);
}
