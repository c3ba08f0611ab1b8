#pragma once
// A scene component with collision: a shape, an object type and per-channel responses, overlap events
// with other primitives and, when it simulates, a rigid body in the world's physics scene. A child
// primitive with physics collision attached under a simulating one is welded into that body.
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Physics/CollisionShapeDesc.h"
#include "Engine/Physics/CollisionTypes.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/OverlapResult.h"

class AActor;
class FPhysicsScene;
class UPhysicalMaterial;
class UPrimitiveComponent;
struct FPhysicsBody;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(FComponentBeginOverlapSignature, UPrimitiveComponent*, OverlappedComponent,
                                             AActor*, OtherActor, UPrimitiveComponent*, OtherComp, int32, OtherBodyIndex,
                                             bool, bFromSweep, const FHitResult&, SweepResult);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FComponentEndOverlapSignature, UPrimitiveComponent*, OverlappedComponent,
                                              AActor*, OtherActor, UPrimitiveComponent*, OtherComp, int32, OtherBodyIndex);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FComponentHitSignature, UPrimitiveComponent*, HitComponent, AActor*,
                                              OtherActor, UPrimitiveComponent*, OtherComp, FVector, NormalImpulse,
                                              const FHitResult&, Hit);

class UPrimitiveComponent : public USceneComponent
{
    KP_CLASS(UPrimitiveComponent, USceneComponent)

public:
    UPrimitiveComponent();
    ~UPrimitiveComponent() override;

    // Overlap events with other primitives that also generate them.
    bool bGenerateOverlapEvents = true;
    // Hit events (OnComponentHit, AActor::NotifyHit) from rigid-body contacts.
    bool bNotifyRigidBodyCollision = false;
    UPhysicalMaterial* PhysMaterialOverride = nullptr;

    FComponentBeginOverlapSignature OnComponentBeginOverlap;
    FComponentEndOverlapSignature OnComponentEndOverlap;
    FComponentHitSignature OnComponentHit;

    // Geometry: the shape in component space before scale. Mesh components override it with their
    // manifest bounds; shape components with their own parameters.
    virtual FCollisionShapeDesc GetCollisionShapeDesc() const { return FCollisionShapeDesc(); }
    // A primitive drawn many times collides once per copy: true with each copy's transform relative to
    // the component (instanced meshes); false for a primitive that is its shape once.
    virtual bool GetCollisionInstances(TArray<FTransform>& OutInstances) const { return false; }
    bool GetLocalBounds(FBox& OutBox) const override;
    // Rebuilds the body after the shape changed (and refreshes overlaps now when asked).
    void RecreatePhysicsState(bool bUpdateOverlapsNow = false);

    // Collision settings.
    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    ECollisionEnabled::Type GetCollisionEnabled() const;
    bool IsCollisionEnabled() const { return GetCollisionEnabled() != ECollisionEnabled::NoCollision; }
    bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(GetCollisionEnabled()); }
    bool IsPhysicsCollisionEnabled() const { return CollisionEnabledHasPhysics(GetCollisionEnabled()); }
    void SetCollisionObjectType(ECollisionChannel Channel);
    ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
    void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
    void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
    void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
    ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return Responses.GetResponse(Channel); }
    const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return Responses; }
    // Applies a named preset; an unknown name changes nothing (and says so in the log).
    void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
    FName GetCollisionProfileName() const { return CollisionProfileName; }
    void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents);
    bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
    void SetNotifyRigidBodyCollision(bool bNewNotify) { bNotifyRigidBodyCollision = bNewNotify; }
    // The response between this and another primitive: the smaller of each one's response to the other.
    ECollisionResponse GetResponseTo(const UPrimitiveComponent* Other) const;

    // Overlaps, as of the last update (during the frame, or UpdateOverlaps).
    void GetOverlappingActors(TArray<AActor*>& OutActors, UClass* ClassFilter = nullptr) const;
    void GetOverlappingComponents(TArray<UPrimitiveComponent*>& OutComponents) const;
    const TArray<UPrimitiveComponent*>& GetOverlappingComponentList() const { return Overlapping; }
    bool IsOverlappingActor(const AActor* Other) const;
    bool IsOverlappingComponent(const UPrimitiveComponent* Other) const;
    // Brings this component's overlaps up to date now, sending begin and end events.
    void UpdateOverlaps();

    // Rigid body. Mass comes from the shape's volume and the material's density unless overridden.
    void SetSimulatePhysics(bool bSimulate);
    virtual bool IsSimulatingPhysics(FName BoneName = NAME_None) const { return bSimulatePhysics; }
    void SetMassOverrideInKg(FName BoneName = NAME_None, float MassInKg = 1.f, bool bOverrideMass = true);
    float GetMass() const;
    float CalculateMass(FName BoneName = NAME_None) const;
    // Offset of the centre of mass from the shape's own centre, in component space.
    void SetCenterOfMass(FVector CenterOfMassOffset, FName BoneName = NAME_None);
    // World-space centre of mass.
    FVector GetCenterOfMass(FName BoneName = NAME_None) const;
    void SetLinearDamping(float InDamping);
    float GetLinearDamping() const { return LinearDamping; }
    void SetAngularDamping(float InDamping);
    float GetAngularDamping() const { return AngularDamping; }
    // Scales the speeds below which a resting body may fall asleep (1: the engine's own).
    void SetSleepThresholdMultiplier(float InMultiplier);
    float GetSleepThresholdMultiplier() const { return SleepThresholdMultiplier; }
    void SetEnableGravity(bool bGravityEnabled);
    bool IsGravityEnabled() const { return bEnableGravity; }
    // Forces act over the next frame's physics steps; impulses at once.
    void AddForce(FVector Force, FName BoneName = NAME_None, bool bAccelChange = false);
    void AddForceAtLocation(FVector Force, FVector Location, FName BoneName = NAME_None);
    void AddTorqueInRadians(FVector Torque, FName BoneName = NAME_None, bool bAccelChange = false);
    void AddTorqueInDegrees(FVector Torque, FName BoneName = NAME_None, bool bAccelChange = false);
    void AddImpulse(FVector Impulse, FName BoneName = NAME_None, bool bVelChange = false);
    void AddImpulseAtLocation(FVector Impulse, FVector Location, FName BoneName = NAME_None);
    void AddAngularImpulseInRadians(FVector Impulse, FName BoneName = NAME_None, bool bVelChange = false);
    void AddAngularImpulseInDegrees(FVector Impulse, FName BoneName = NAME_None, bool bVelChange = false);
    FVector GetPhysicsLinearVelocity(FName BoneName = NAME_None) const;
    void SetPhysicsLinearVelocity(FVector NewVel, bool bAddToCurrent = false, FName BoneName = NAME_None);
    FVector GetPhysicsLinearVelocityAtPoint(FVector Point, FName BoneName = NAME_None) const;
    FVector GetPhysicsAngularVelocityInRadians(FName BoneName = NAME_None) const;
    FVector GetPhysicsAngularVelocityInDegrees(FName BoneName = NAME_None) const;
    void SetPhysicsAngularVelocityInRadians(FVector NewAngVel, bool bAddToCurrent = false, FName BoneName = NAME_None);
    void SetPhysicsAngularVelocityInDegrees(FVector NewAngVel, bool bAddToCurrent = false, FName BoneName = NAME_None);
    void PutRigidBodyToSleep(FName BoneName = NAME_None);
    void WakeRigidBody(FName BoneName = NAME_None);
    void WakeAllRigidBodies() { WakeRigidBody(); }
    bool RigidBodyIsAwake(FName BoneName = NAME_None) const;
    bool IsAnyRigidBodyAwake() const { return RigidBodyIsAwake(); }
    void SetPhysMaterialOverride(UPhysicalMaterial* NewPhysMaterial);
    // The override, else the default material.
    UPhysicalMaterial* GetPhysicalMaterial() const;
    // Welded into an ancestor's body (its shape moves with that body).
    bool IsWelded() const;

    // For the physics scene.
    FPhysicsBody* GetBodyHandle() const { return Body; }
    int32 GetPhysicsRegistrationIndex() const { return RegistrationIndex; }
    const FVector& GetCenterOfMassOffset() const { return CenterOfMassOffset; }
    bool HasMassOverride() const { return bOverrideMass; }
    float GetMassOverride() const { return MassOverrideKg; }

protected:
    void OnRegister() override;
    void OnUnregister() override;
    void OnUpdateTransform() override;
    void PrepareTeleport(ETeleportType Teleport) override;
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;
    FPhysicsScene* GetPhysicsScene() const;
    // Tells the scene the collision settings changed.
    void OnCollisionSettingsChanged();

    FName CollisionProfileName;
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldDynamic;
    FCollisionResponseContainer Responses;

private:
    friend class FPhysicsScene;
    FPhysicsBody* Body = nullptr;
    FPhysicsScene* Scene = nullptr;
    TArray<UPrimitiveComponent*> Overlapping;
    FVector CenterOfMassOffset = FVector::ZeroVector;
    FVector PendingForce = FVector::ZeroVector;
    FVector PendingTorque = FVector::ZeroVector;
    float MassOverrideKg = 0.f;
    float LinearDamping = 0.01f;
    float AngularDamping = 0.f;
    float SleepThresholdMultiplier = 1.f;
    int32 RegistrationIndex = 0;
    bool bSimulatePhysics = false;
    bool bOverrideMass = false;
    bool bEnableGravity = true;
    // Set while the scene writes a simulated transform back, so the write is not echoed to the body.
    bool bWritingFromPhysics = false;
    bool bOverlapsDirty = false;
    // The next body push zeroes the velocities (a ResetPhysics teleport).
    bool bResetVelocityOnMove = false;
    // Where the last overlap test saw it: moves smaller than a hair's breadth (a body resting on springs)
    // do not test again.
    FTransform OverlapTestedTransform;
    bool bHasOverlapTestedTransform = false;
};
