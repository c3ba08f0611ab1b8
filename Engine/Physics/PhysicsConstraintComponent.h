#pragma once
// A joint between two primitives' bodies (or one body and the world), placed at this component: each
// linear axis free, limited or locked; swing1 (about Z), swing2 (about Y) and twist (about X) angular
// limits; optionally breakable.
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Physics/CollisionTypes.h"

class UPrimitiveComponent;
struct FPhysicsConstraint;
class FPhysicsScene;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FConstraintBrokenSignature, int32, ConstraintIndex);

class UPhysicsConstraintComponent : public USceneComponent
{
    KP_CLASS(UPhysicsConstraintComponent, USceneComponent)

public:
    UPhysicsConstraintComponent();
    ~UPhysicsConstraintComponent() override;

    FConstraintBrokenSignature OnConstraintBroken;

    // Joins the two components' bodies (Component2 may be null: joined to the world) at this
    // component's current place. Bone names are accepted for mesh hierarchies and ignored.
    void SetConstrainedComponents(UPrimitiveComponent* Component1, FName BoneName1, UPrimitiveComponent* Component2, FName BoneName2);
    UPrimitiveComponent* GetComponent1() const { return Component1; }
    UPrimitiveComponent* GetComponent2() const { return Component2; }

    // Limits in centimetres, angles in degrees.
    void SetLinearXLimit(ELinearConstraintMotion Motion, float LinearLimit);
    void SetLinearYLimit(ELinearConstraintMotion Motion, float LinearLimit);
    void SetLinearZLimit(ELinearConstraintMotion Motion, float LinearLimit);
    void SetAngularSwing1Limit(EAngularConstraintMotion Motion, float Swing1LimitAngle);
    void SetAngularSwing2Limit(EAngularConstraintMotion Motion, float Swing2LimitAngle);
    void SetAngularTwistLimit(EAngularConstraintMotion Motion, float TwistLimitAngle);
    // Thresholds are forces (kg cm/s^2) and torques (kg cm^2/s^2).
    void SetLinearBreakable(bool bLinearBreakable, float LinearBreakThreshold);
    void SetAngularBreakable(bool bAngularBreakable, float AngularBreakThreshold);
    // The joined bodies collide with each other only when this is false (it is true by default).
    void SetDisableCollision(bool bDisableCollision);

    void BreakConstraint();
    bool IsBroken() const { return bBroken; }
    // Rebuilds the joint (after its settings or place changed); drops it.
    void InitComponentConstraint();
    void TermComponentConstraint();

    ELinearConstraintMotion LinearMotion[3] = {LCM_Locked, LCM_Locked, LCM_Locked};
    float LinearLimit[3] = {0.f, 0.f, 0.f};
    // Swing1, Swing2, Twist.
    EAngularConstraintMotion AngularMotion[3] = {ACM_Limited, ACM_Limited, ACM_Limited};
    float AngularLimit[3] = {45.f, 45.f, 45.f};
    bool bLinearBreakable = false;
    float LinearBreakThreshold = 300.f;
    bool bAngularBreakable = false;
    float AngularBreakThreshold = 500.f;
    bool bDisableCollision = true;

    // For the physics scene.
    FPhysicsConstraint* GetConstraintHandle() const { return Handle; }
    void SetConstraintHandle(FPhysicsConstraint* InHandle) { Handle = InHandle; }
    void NotifyBroken();

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    friend class FPhysicsScene;
    UPrimitiveComponent* Component1 = nullptr;
    UPrimitiveComponent* Component2 = nullptr;
    FPhysicsConstraint* Handle = nullptr;
    // The scene that lists this constraint, so that dying takes it off the list even when the world
    // can no longer be reached from here.
    FPhysicsScene* OwningScene = nullptr;
    bool bBroken = false;
};
