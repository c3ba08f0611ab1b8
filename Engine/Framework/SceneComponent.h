#pragma once
// A component with a place in the world: a relative transform under its attach parent (or absolute
// parts), a cached world transform, children, sockets and visibility.
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"

// Whether a component may move while the game runs: placed scenery is static, physics bodies and
// anything the game moves are movable. Queries read it (ground that counts only when it is static).
namespace EComponentMobility
{
enum Type : uint8
{
    Static,
    Stationary,
    Movable
};
}

class USceneComponent : public UActorComponent
{
    KP_CLASS(USceneComponent, UActorComponent)

public:
    USceneComponent();

    // Relative transform (to the attach parent, or the world for the root and absolute parts).
    const FVector& GetRelativeLocation() const { return RelativeLocation; }
    const FRotator& GetRelativeRotation() const { return RelativeRotation; }
    const FVector& GetRelativeScale3D() const { return RelativeScale3D; }
    FTransform GetRelativeTransform() const;
    void SetRelativeLocation(const FVector& NewLocation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(const FRotator& NewRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetRelativeScale3D(const FVector& NewScale);
    void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddRelativeLocation(const FVector& DeltaLocation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddRelativeRotation(const FRotator& DeltaRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddLocalOffset(const FVector& DeltaLocation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddLocalRotation(const FRotator& DeltaRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

    EComponentMobility::Type Mobility = EComponentMobility::Movable;
    void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }
    EComponentMobility::Type GetMobility() const { return Mobility; }

    // World transform.
    const FTransform& GetComponentTransform() const { return ComponentToWorld; }
    const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
    FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
    FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
    FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
    FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
    FVector GetForwardVector() const;
    FVector GetRightVector() const;
    FVector GetUpVector() const;
    void SetWorldLocation(const FVector& NewLocation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FRotator& NewRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetWorldScale3D(const FVector& NewScale);
    void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddWorldOffset(const FVector& DeltaLocation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddWorldRotation(const FRotator& DeltaRotation, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddWorldTransform(const FTransform& DeltaTransform, bool bSweep = false, void* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

    void SetUsingAbsoluteLocation(bool bInAbsolute);
    void SetUsingAbsoluteRotation(bool bInAbsolute);
    void SetUsingAbsoluteScale(bool bInAbsolute);
    bool IsUsingAbsoluteLocation() const { return bAbsoluteLocation; }
    bool IsUsingAbsoluteRotation() const { return bAbsoluteRotation; }
    bool IsUsingAbsoluteScale() const { return bAbsoluteScale; }

    // Attachment. SetupAttachment is for constructors (no transform change); AttachToComponent applies
    // the rules to the relative transform.
    void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName = NAME_None);
    void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
    USceneComponent* GetAttachParent() const { return AttachParent; }
    FName GetAttachSocketName() const { return AttachSocketName; }
    const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
    void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
    int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
    USceneComponent* GetChildComponent(int32 ChildIndex) const;
    void GetParentComponents(TArray<USceneComponent*>& Parents) const;
    bool IsAttachedTo(const USceneComponent* TestComp) const;

    // Sockets: named local transforms that mesh components provide. With no such socket (or no name)
    // the component's own transform stands in.
    virtual bool GetSocketLocalTransform(FName InSocketName, FTransform& OutLocalTransform) const { return false; }
    virtual void GetAllSocketNames(TArray<FName>& OutNames) const {}
    bool DoesSocketExist(FName InSocketName) const;
    bool HasAnySockets() const;
    FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const;
    FVector GetSocketLocation(FName InSocketName) const { return GetSocketTransform(InSocketName).GetLocation(); }
    FRotator GetSocketRotation(FName InSocketName) const { return GetSocketTransform(InSocketName).Rotator(); }
    FQuat GetSocketQuaternion(FName InSocketName) const { return GetSocketTransform(InSocketName).GetRotation(); }

    // Local-space bounds for the actor's bounding box; components with geometry give one.
    virtual bool GetLocalBounds(FBox& OutBox) const { return false; }
    FBox GetComponentBounds() const;

    void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
    void ToggleVisibility(bool bPropagateToChildren = false) { SetVisibility(!bVisible, bPropagateToChildren); }
    void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
    bool GetVisibleFlag() const { return bVisible; }
    bool IsVisible() const;
    bool bHiddenInGame = false;

    // Recomputes the world transform from the parent and the relative transform, then the children's.
    void UpdateComponentToWorld();

protected:
    void OnRegister() override;
    void OnUnregister() override;
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;
    virtual void OnUpdateTransform() {}
    // Called by every move that takes a teleport type, just before the move, so a simulating body can
    // keep its velocity (None, TeleportPhysics) or drop it (ResetPhysics).
    virtual void PrepareTeleport(ETeleportType Teleport) {}
    virtual void OnVisibilityChanged() {}
    FTransform GetParentTransform() const;
    // Stores a wanted world transform as relative values, respecting absolute parts.
    void SetRelativeFromWorld(const FTransform& NewWorld);

    FVector RelativeLocation = FVector(0, 0, 0);
    FRotator RelativeRotation = FRotator(0, 0, 0);
    FVector RelativeScale3D = FVector(1, 1, 1);
    bool bAbsoluteLocation = false;
    bool bAbsoluteRotation = false;
    bool bAbsoluteScale = false;
    bool bVisible = true;

private:
    USceneComponent* AttachParent = nullptr;
    FName AttachSocketName;
    // RelativeRotation as a quaternion, worked out again only when the rotation changes.
    mutable FRotator CachedRelativeRotation = FRotator(0, 0, 0);
    mutable FQuat CachedRelativeQuat = FQuat::Identity;
    TArray<USceneComponent*> AttachChildren;
    FTransform ComponentToWorld;
};
