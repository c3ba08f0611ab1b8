/*
 * Runs a grab crane by turning tagged parts of its owner. BuildRig finds the parts and reads the
 * link lengths from mesh sockets; each tick then advances a state machine: one press leads from
 * Carry through Lowering, Closing and Raising to Holding, the next through Releasing back to
 * Carry. UpdateArmMotion moves CurrentPose towards TargetPose and switches states, ApplyArmPose
 * turns that pose into joint angles, and UpdateCylinders comes last because it reads where the
 * parts ended up. Poses are points in the slew pivot's frame, X being reach and Y height.
 */
#include "Kelpmoor/Vehicle/ScrapCraneComponent.h"

#include <cmath>

#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/StaticMeshSocket.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"

#define LOCTEXT_NAMESPACE "ScrapCrane"

KP_BEGIN_CLASS(UScrapCraneComponent)
KP_PROPERTY(MaxSpeedMph, Editable)
KP_PROPERTY(SlewSpeedDegPerSec, Editable)
KP_PROPERTY(SlewEaseDegrees, Editable)
KP_PROPERTY(CarryReachCm, Editable)
KP_PROPERTY(CarryHeightCm, Editable)
KP_PROPERTY(MinGrabReachCm, Editable)
KP_PROPERTY(MaxGrabReachCm, Editable)
KP_PROPERTY(DefaultGrabReachCm, Editable)
KP_PROPERTY(GroundClearanceCm, Editable)
KP_PROPERTY(ArmSpeedCmPerSec, Editable)
KP_PROPERTY(BoomPitchLimits, Editable)
KP_PROPERTY(StickPitchLimits, Editable)
KP_PROPERTY(JawOpenDegrees, Editable)
KP_PROPERTY(JawClosedDegrees, Editable)
KP_PROPERTY(JawSpeedDegPerSec, Editable)
KP_PROPERTY(GrabRadiusCm, Editable)
KP_PROPERTY(TreadScrollParameter, Editable)
KP_PROPERTY(TreadShoePitchCm, Editable)
KP_PROPERTY(bInvertTreadDirection, Editable)
KP_PROPERTY(bAddUpperCollision, Editable)
KP_PROPERTY(UpperCollisionCenterCm, Editable)
KP_PROPERTY(UpperCollisionExtentCm, Editable)
KP_REFERENCE(ChassisMesh, Plain)
KP_REFERENCE(UpperCollider, Plain)
KP_END_CLASS()

namespace
{
constexpr double CraneRadToDeg = 57.295776;

// The rotation whose X axis points along Forward and whose Y axis lies as near Right as it can.
FQuat CraneBasisRotation(const FVector& Forward, const FVector& Right)
{
    const FVector X = Forward.GetSafeNormal();
    // Z is built perpendicular to both inputs and Y from Z and X, so the axes stay at right angles
    // even when Right is not square to Forward. Forward (1,0,0) with Right (0,1,0) gives Z (0,0,1)
    // and Y (0,1,0), the identity.
    FVector Z = FVector::CrossProduct(X, Right).GetSafeNormal();
    // Forward parallel to Right leaves no perpendicular, so the Y axis stands in for Right.
    if (Z.IsNearlyZero()) Z = FVector::CrossProduct(X, FVector(0.0, 1.0, 0.0)).GetSafeNormal();
    const FVector Y = FVector::CrossProduct(Z, X);
    return FQuat::MakeFromAxes(X, Y, Z);
}

// Writes OutLocation only on success. BuildRig relies on this to keep its default dimensions when
// a part is missing, is not a static mesh or lacks the socket.
bool CraneSocketLocation(const USceneComponent* Component, const TCHAR* Socket, FVector& OutLocation)
{
    const UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(const_cast<USceneComponent*>(Component));
    const UStaticMesh* Asset = Mesh ? Mesh->GetStaticMesh() : nullptr;
    const UStaticMeshSocket* Found = Asset ? Asset->FindSocket(FName(Socket)) : nullptr;
    if (!Found) return false;
    OutLocation = Found->RelativeLocation;
    return true;
}

// Moves by at most MaxStep and stops at To: with a step of 10, going from 0 to 35 gives 10, and
// from 30 gives 35. MaxStep must not be negative.
float CraneStepTowards(float From, float To, float MaxStep)
{
    return From + FMath::Clamp(To - From, -MaxStep, MaxStep);
}
} // namespace

UScrapCraneComponent::UScrapCraneComponent()
{
    GrabKey = EKeys::LeftMouseButton;
    GamepadGrabKey = EKeys::Gamepad_RightShoulder;
    PrimaryComponentTick.bCanEverTick = true;
    // Ticking after physics lets the aim, the treads and the cylinders work from where the chassis
    // ended up this frame.
    PrimaryComponentTick.TickGroup = TG_PostPhysics;
}

// Null when the owner is not a pawn or no player controls it. Key input and slewing then stop,
// while an arm motion already under way still runs to its end.
APlayerController* UScrapCraneComponent::GetPlayerController() const
{
    const APawn* Pawn = Cast<APawn>(GetOwner());
    return Pawn ? Cast<APlayerController>(Pawn->GetController()) : nullptr;
}

void UScrapCraneComponent::BeginPlay()
{
    Super::BeginPlay();
    AActor* Owner = GetOwner();
    // Only a static mesh at the root counts as the chassis. Without one the treads stand still, no
    // upper collider is made and ground heights are measured from the slew pivot.
    ChassisMesh = Owner ? Cast<UStaticMeshComponent>(Owner->GetRootComponent()) : nullptr;
    BuildRig();
    // The speed cap is handed over once and applies even when the rig turns out incomplete.
    if (USorvoVanMovementComponent* Movement = Owner ? Owner->FindComponentByClass<USorvoVanMovementComponent>() : nullptr)
        Movement->ToolSpeedCapMph = MaxSpeedMph;
    JawAngle = JawOpenDegrees;
    // Current and target pose start equal, so the arm appears in its carry pose instead of
    // travelling there on the first ticks.
    CurrentPose = TargetPose = FVector2D(CarryReachCm, CarryHeightCm);
    // Slew, boom and stick are the least the arm needs. Grapple, jaws, tracks and cylinders may be
    // absent, and the code that uses them checks for that.
    bRigReady = SlewPivot.IsValid() && BoomPivot.IsValid() && StickPivot.IsValid();
    if (bRigReady)
    {
        ApplyArmPose();
        UpdateCylinders();
    }
}

// Sorts the owner's scene components by tag. The first match in the chain decides what a component
// is. If several components carry the same pivot tag, the last one found is kept, while jaws and
// tracks accumulate.
void UScrapCraneComponent::BuildRig()
{
    AActor* Owner = GetOwner();
    if (!Owner) return;
    TMap<FString, FCraneCylinder> Named;
    for (UActorComponent* Component : Owner->GetComponents())
    {
        USceneComponent* Scene = Cast<USceneComponent>(Component);
        if (!Scene) continue;
        bool bMatched = true;
        if (Scene->ComponentHasTag(FName(TEXT("CraneSlew"))))
            SlewPivot = Scene;
        else if (Scene->ComponentHasTag(FName(TEXT("CraneBoom"))))
            BoomPivot = Scene;
        else if (Scene->ComponentHasTag(FName(TEXT("CraneStick"))))
            StickPivot = Scene;
        else if (Scene->ComponentHasTag(FName(TEXT("CraneGrapple"))))
            GrapplePivot = Scene;
        else if (Scene->ComponentHasTag(FName(TEXT("CraneJaw"))))
        {
            // Jaws and JawYaw must grow together, because ApplyArmPose pairs them by index.
            Jaws.Add(Scene);
            // The rear jaw mirrors the front one.
            JawYaw.Add(Scene->GetRelativeLocation().X < 0.0 ? 180.f : 0.f);
        }
        else if (Scene->ComponentHasTag(FName(TEXT("CraneTrack"))))
        {
            // A tagged track that is not a static mesh still gets an entry, which UpdateTreads
            // passes over for want of a mesh.
            FCraneTrack& Track = Tracks.AddDefaulted_GetRef();
            if (UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Scene))
            {
                Track.Mesh = Mesh;
                // A material instance per track lets each one scroll at its own speed.
                Track.Material = Mesh->CreateDynamicMaterialInstance(0);
            }
        }
        else
        {
            bMatched = false;
            for (const FName& Tag : Scene->ComponentTags)
            {
                // What follows the prefix is the key that joins two parts: CylBarrel_Lift and
                // CylRod_Lift both land under Lift. The 10 and 7 below are the lengths of the
                // prefixes and must change with them.
                const FString Text = Tag.ToString();
                if (Text.StartsWith(TEXT("CylBarrel_"), ESearchCase::IgnoreCase))
                    Named.FindOrAdd(Text.Mid(10)).Barrel = Scene;
                else if (Text.StartsWith(TEXT("CylRod_"), ESearchCase::IgnoreCase))
                    Named.FindOrAdd(Text.Mid(7)).Rod = Scene;
                else
                    continue;
                bMatched = true;
            }
        }
        // The parts are moved by setting their rotations, so collision is switched off on those
        // that have it; otherwise the swinging arm could strike whatever it passes through.
        if (bMatched)
            if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Scene)) Primitive->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    }
    // A barrel without its rod, or a rod without its barrel, is dropped here because neither could
    // be aimed.
    for (const auto& Pair : Named)
        if (Pair.Value.Barrel.IsValid() && Pair.Value.Rod.IsValid()) Cylinders.Add(Pair.Value);

    FVector At;
    if (CraneSocketLocation(SlewPivot.Get(), TEXT("BoomPivot"), At)) BoomPivotOffset = At;
    // The socket gives the link's length and its angle in the X-Z plane: a socket at X 300, Z 400
    // means a length of 500 and an angle of about 53 degrees. ApplyArmPose subtracts that angle,
    // since the line between two joints need not run along the mesh's X axis.
    if (CraneSocketLocation(BoomPivot.Get(), TEXT("StickPivot"), At))
    {
        BoomLength = std::sqrt(At.X * At.X + At.Z * At.Z);
        BoomSocketAngle = std::atan2(At.Z, At.X);
    }
    if (CraneSocketLocation(StickPivot.Get(), TEXT("GrapplePivot"), At))
    {
        StickLength = std::sqrt(At.X * At.X + At.Z * At.Z);
        StickSocketAngle = std::atan2(At.Z, At.X);
    }
    // The grab point hangs below the grapple pivot, so the sign is turned to get a positive depth:
    // Z -90 gives 90.
    if (CraneSocketLocation(GrapplePivot.Get(), TEXT("GrabPoint"), At)) GrabDepth = -At.Z;
}

void UScrapCraneComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // The collider and the treads do not depend on the arm, so they are served before the rig
    // check.
    EnsureUpperCollision();
    UpdateTreads(DeltaTime);
    if (!bRigReady) return;
    if (const APlayerController* Controller = GetPlayerController())
        if (Controller->WasInputKeyJustPressed(GrabKey) || Controller->WasInputKeyJustPressed(GamepadGrabKey)) HandleGrabPressed();
    // A press handled just above already counts here: a grab started this tick stops the slewing
    // at once.
    UpdateSlew(DeltaTime);
    UpdateArmMotion(DeltaTime);
    // Follows UpdateArmMotion, which may have switched the state that the prompt is chosen from.
    UpdatePrompt();
    ApplyArmPose();
    UpdateCylinders();
}

void UScrapCraneComponent::HandleGrabPressed()
{
    switch (ArmState)
    {
    case EScrapCraneArmState::Carry:
        // The target is taken once, at the press. Turning the camera afterwards does not shift a
        // descent that is under way.
        TargetPose = ComputeAimTarget();
        ArmState = EScrapCraneArmState::Lowering;
        break;
    case EScrapCraneArmState::Lowering:
        // The descent is called off: back up with open jaws.
        ArmState = EScrapCraneArmState::Raising;
        break;
    case EScrapCraneArmState::Holding:
        ArmState = EScrapCraneArmState::Releasing;
        break;
    // Closing, Raising and Releasing run to their end; a press during them is dropped, not queued.
    default:
        break;
    }
}

// Starts the same descent as the key does from Carry, but never calls one off: in any other state
// it changes nothing and returns false.
bool UScrapCraneComponent::StartGrab()
{
    if (!bRigReady || ArmState != EScrapCraneArmState::Carry) return false;
    TargetPose = ComputeAimTarget();
    ArmState = EScrapCraneArmState::Lowering;
    return true;
}

bool UScrapCraneComponent::StartRelease()
{
    if (!bRigReady || ArmState != EScrapCraneArmState::Holding) return false;
    ArmState = EScrapCraneArmState::Releasing;
    return true;
}

void UScrapCraneComponent::UpdateSlew(float DeltaTime)
{
    // The direction is frozen while the arm works, otherwise the grapple would swing away from the
    // spot that was aimed at.
    if (ArmState != EScrapCraneArmState::Carry && ArmState != EScrapCraneArmState::Holding) return;
    const APlayerController* Controller = GetPlayerController();
    USceneComponent* Slew = SlewPivot.Get();
    if (!Controller || !Controller->PlayerCameraManager || !Slew) return;
    const USceneComponent* Parent = Slew->GetAttachParent();
    const float ParentYaw = Parent ? float(Parent->GetComponentRotation().Yaw) : 0.f;
    // The yaw is applied relative to the parent, so the parent's own yaw is taken out: a camera at
    // 100 on a truck at 30 gives a target of 70.
    const float Target = FRotator::NormalizeAxis(float(Controller->PlayerCameraManager->GetCameraRotation().Yaw) - ParentYaw);
    // Normalizing picks the shorter way round: from 170 to -170 the raw difference is -340, which
    // becomes a turn of +20.
    const float Error = FRotator::NormalizeAxis(Target - SlewYaw);
    // The turn slows in proportion once the error is below SlewEaseDegrees, but not under 15
    // percent of full speed, so it does finish. With an ease of 20 degrees, an error of 10 runs at
    // half speed and an error of 1 at 0.15 instead of 0.05. The clamp on the next line prevents
    // overshooting. SlewEaseDegrees is a divisor and has to be positive.
    const float Step = FMath::Max(FMath::Min(FMath::Abs(Error) / SlewEaseDegrees, 1.f), 0.15f) * SlewSpeedDegPerSec * DeltaTime;
    SlewYaw = FRotator::NormalizeAxis(SlewYaw + FMath::Clamp(Error, -Step, Step));
    Slew->SetRelativeRotation(FRotator(0.0, SlewYaw, 0.0));
}

FVector2D UScrapCraneComponent::ComputeAimTarget() const
{
    const APlayerController* Controller = GetPlayerController();
    if (Controller && Controller->PlayerCameraManager && SlewPivot.IsValid())
        return ComputeAimTargetFrom(Controller->PlayerCameraManager->GetCameraLocation(),
                                    Controller->PlayerCameraManager->GetCameraRotation().Vector());
    // A zero view direction skips the aiming trace, so the reach falls back to DefaultGrabReachCm.
    return ComputeAimTargetFrom(FVector(0.0, 0.0, 0.0), FVector(0.0, 0.0, 0.0));
}

FVector2D UScrapCraneComponent::ComputeAimTargetFrom(const FVector& CameraLocation, const FVector& ViewDirection) const
{
    double Reach = DefaultGrabReachCm;
    const USceneComponent* Slew = SlewPivot.Get();
    const UWorld* World = GetWorld();
    if (Slew && World && !ViewDirection.IsNearlyZero())
    {
        FHitResult Hit;
        const FCollisionQueryParams Params(FName(TEXT("ScrapCraneAim")), false, GetOwner());
        if (World->LineTraceSingleByChannel(Hit, CameraLocation, CameraLocation + ViewDirection.GetSafeNormal() * 20000.0, ECC_Visibility, Params))
        {
            // Of the point looked at, only the distance in front of the slew pivot is used. A
            // point level with the pivot or behind it is ignored and the default reach stays.
            const FVector Local = Slew->GetComponentTransform().InverseTransformPosition(Hit.Location);
            if (Local.X > 0.0) Reach = Local.X;
        }
    }
    Reach = FMath::Clamp(Reach, double(MinGrabReachCm), double(MaxGrabReachCm));
    // The reach is clamped first, so the ground is sampled where the grapple will really go. The
    // pose describes the grapple pivot, not the jaw tips, hence the added depth: ground at -100, a
    // depth of 90 and a clearance of 10 put the pivot at 0.
    return FVector2D(Reach, GroundHeightAt(FVector(Reach, BoomPivotOffset.Y, 0.0)) + GrabDepth + GroundClearanceCm);
}

// Finds the ground with a vertical ray from 3000 cm above the point to 3000 cm below it, ignoring
// the owner, and returns its height in the slew frame. The result stays between 150 below and 250
// above the chassis origin, so a roof caught by the ray cannot send the arm far up: with the
// origin at -200, a hit at 500 gives 50. Without a hit the origin's height is used.
double UScrapCraneComponent::GroundHeightAt(const FVector& SlewPoint) const
{
    const USceneComponent* Slew = SlewPivot.Get();
    const UWorld* World = GetWorld();
    if (!Slew || !World) return 0.0;
    const FTransform& Frame = Slew->GetComponentTransform();
    const double Base = ChassisMesh ? Frame.InverseTransformPosition(ChassisMesh->GetComponentLocation()).Z : 0.0;
    const FVector Point = Frame.TransformPosition(SlewPoint);
    FHitResult Hit;
    const FCollisionQueryParams Params(FName(TEXT("ScrapCraneGround")), false, GetOwner());
    if (World->LineTraceSingleByChannel(Hit, Point + FVector(0.0, 0.0, 3000.0), Point - FVector(0.0, 0.0, 3000.0), ECC_WorldStatic, Params))
        return FMath::Clamp(Frame.InverseTransformPosition(Hit.Location).Z, Base - 150.0, Base + 250.0);
    return Base;
}

void UScrapCraneComponent::UpdateArmMotion(float DeltaTime)
{
    // Raising happens with shut jaws after a completed grab and with open ones after a descent
    // that was called off; bGrabClosed tells the two apart.
    const bool bJawsShut = ArmState == EScrapCraneArmState::Closing || ArmState == EScrapCraneArmState::Holding ||
                           (ArmState == EScrapCraneArmState::Raising && bGrabClosed);
    const float JawTarget = bJawsShut ? JawClosedDegrees : JawOpenDegrees;
    JawAngle = CraneStepTowards(JawAngle, JawTarget, JawSpeedDegPerSec * DeltaTime);
    // Outside Lowering and Closing the target is the carry pose. This is what makes Raising go up,
    // and it keeps the arm there while it holds or releases.
    if (ArmState != EScrapCraneArmState::Lowering && ArmState != EScrapCraneArmState::Closing)
        TargetPose = FVector2D(CarryReachCm, CarryHeightCm);
    const FVector2D Gap = TargetPose - CurrentPose;
    const double Distance = std::sqrt(Gap.X * Gap.X + Gap.Y * Gap.Y);
    // Full speed beyond 50 cm from the target, easing to a quarter of it.
    const double Speed = FMath::Clamp(Distance * 0.02, 0.25, 1.0) * ArmSpeedCmPerSec;
    const double Step = Speed * DeltaTime;
    // The last step lands on the target itself, which prevents overshooting and also avoids
    // dividing by a distance of zero.
    CurrentPose = Distance <= Step ? TargetPose : CurrentPose + Gap * (Step / Distance);
    // Measured against the jaw target of the state this tick began with. A state switched to below
    // starts moving the jaws on the next tick.
    const bool bJawSettled = FMath::Abs(JawAngle - JawTarget) <= 0.5f;
    const FVector2D Left = TargetPose - CurrentPose;
    const bool bArmSettled = std::sqrt(Left.X * Left.X + Left.Y * Left.Y) < 1.0;
    switch (ArmState)
    {
    case EScrapCraneArmState::Lowering:
        if (bArmSettled && bJawSettled) ArmState = EScrapCraneArmState::Closing;
        break;
    case EScrapCraneArmState::Closing:
        if (bJawSettled)
        {
            GrabItems();
            // Set even when no item was found, so an empty grab also ends in Holding and needs
            // another press to open the jaws.
            bGrabClosed = true;
            ArmState = EScrapCraneArmState::Raising;
        }
        break;
    case EScrapCraneArmState::Raising:
        if (bArmSettled) ArmState = bGrabClosed ? EScrapCraneArmState::Holding : EScrapCraneArmState::Carry;
        break;
    case EScrapCraneArmState::Releasing:
        if (bJawSettled)
        {
            // The load is let go only after the jaws have opened, and clearing the flag afterwards
            // readies the next descent to be called off with open jaws.
            ReleaseHeldItems(true);
            bGrabClosed = false;
            ArmState = EScrapCraneArmState::Carry;
        }
        break;
    default:
        break;
    }
}

void UScrapCraneComponent::ApplyArmPose()
{
    // Solves the arm as a triangle in the X-Z plane: B is the boom, A the stick and R the distance
    // from the boom pivot to the wanted pose. Lengths of at least 1 keep the divisor in the cosine
    // formula away from zero.
    const double B = FMath::Max(BoomLength, 1.0);
    const double A = FMath::Max(StickLength, 1.0);
    const double DX = CurrentPose.X - BoomPivotOffset.X;
    const double DZ = CurrentPose.Y - BoomPivotOffset.Z;
    const double Phi = std::atan2(DZ, DX);
    // Keeps R 1 cm inside what the links can span, so the triangle can always be closed: links of
    // 500 and 400 allow 101 to 899. A pose further out is reached for in its direction.
    const double R = FMath::Clamp(std::sqrt(DX * DX + DZ * DZ), FMath::Abs(B - A) + 1.0, A + B - 1.0);
    // The law of cosines gives the angle between the boom and the line to the pose. Adding it to
    // that line's angle Phi picks the solution with the elbow up. With B 300, A 400 and R 500 the
    // cosine is 0.6, so the boom points about 53 degrees above the line.
    const double Beta = std::acos(FMath::Clamp((B * B + R * R - A * A) / (2.0 * B * R), -1.0, 1.0)) + Phi;
    const double ElbowX = BoomPivotOffset.X + B * std::cos(Beta);
    const double ElbowZ = BoomPivotOffset.Z + B * std::sin(Beta);
    const double Sigma = std::atan2(CurrentPose.Y - ElbowZ, CurrentPose.X - ElbowX);
    const double BoomPitch = FMath::Clamp((Beta - BoomSocketAngle) * CraneRadToDeg, BoomPitchLimits.X, BoomPitchLimits.Y);
    // The stick's pitch is relative to the boom, so the boom's pitch is subtracted after its
    // clamp. If the limit holds the boom at 70 instead of 80, the stick turns 10 degrees more and
    // keeps its direction, as far as its own limits allow.
    const double StickPitch = FMath::Clamp((Sigma - StickSocketAngle) * CraneRadToDeg - BoomPitch, StickPitchLimits.X, StickPitchLimits.Y);
    if (USceneComponent* Boom = BoomPivot.Get()) Boom->SetRelativeRotation(FRotator(BoomPitch, 0.0, 0.0));
    if (USceneComponent* Stick = StickPivot.Get()) Stick->SetRelativeRotation(FRotator(StickPitch, 0.0, 0.0));
    // The grapple hangs level.
    if (USceneComponent* Grapple = GrapplePivot.Get()) Grapple->SetRelativeRotation(FRotator(-(BoomPitch + StickPitch), 0.0, 0.0));
    for (int32 Index = 0; Index < Jaws.Num(); ++Index)
        if (USceneComponent* Jaw = Jaws[Index].Get()) Jaw->SetRelativeRotation(FRotator(JawAngle, JawYaw[Index], 0.0));
}

void UScrapCraneComponent::GrabItems()
{
    AActor* Owner = GetOwner();
    UCollectionComponent* Collection = Owner ? Owner->FindComponentByClass<UCollectionComponent>() : nullptr;
    USceneComponent* Grapple = GrapplePivot.Get();
    if (!Collection || !Grapple) return;
    const FTransform& Frame = Grapple->GetComponentTransform();
    // The search sphere sits inside the grapple, at 80 percent of the way from its pivot to the
    // grab point.
    const TArray<ACollectibleItem*> Items = Collection->FindGrabbableItemsInSphere(Frame.TransformPosition(FVector(0.0, 0.0, -0.8 * GrabDepth)), GrabRadiusCm);
    for (int32 Index = 0; Index < Items.Num(); ++Index)
    {
        ACollectibleItem* Item = Items[Index];
        FCraneHeldItem& Held = HeldItems.AddDefaulted_GetRef();
        Held.Item = Item;
        UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(Item->GetRootComponent());
        // Remembered per item, because ReleaseHeldItems has to give back the state found here and
        // not simply switch physics on.
        Held.bWasSimulatingPhysics = Root && Root->IsSimulatingPhysics();
        // Physics and collision go off before the item is moved and attached. A simulated body
        // would not follow the grapple, and colliding items packed this closely would push each
        // other apart.
        if (Root) Root->SetSimulatePhysics(false);
        Item->SetActorEnableCollision(false);
        // A sunflower spiral under the jaws.
        const double Radius = 12.0 * std::sqrt(double(Index));
        // The step is about 137.5 degrees, so successive items do not line up. With the square
        // root in the radius the spread stays even: items 0, 1 and 4 lie 0, 12 and 24 cm from the
        // centre.
        const double Angle = 2.39996 * Index;
        Item->SetActorLocation(Frame.TransformPosition(FVector(Radius * std::cos(Angle), Radius * std::sin(Angle), -0.85 * GrabDepth)), false,
                               nullptr, ETeleportType::TeleportPhysics);
        Item->AttachToComponent(Grapple, FAttachmentTransformRules::KeepWorldTransform);
    }
}

void UScrapCraneComponent::ReleaseHeldItems(bool bCollect)
{
    AActor* Owner = GetOwner();
    UCollectionComponent* Collection = bCollect && Owner ? Owner->FindComponentByClass<UCollectionComponent>() : nullptr;
    // The list is emptied before the items are handled, so code called from the loop sees a crane
    // that holds nothing and cannot alter the entries being walked.
    const TArray<FCraneHeldItem> Held = MoveTemp(HeldItems);
    HeldItems.Reset();
    for (const FCraneHeldItem& Entry : Held)
    {
        ACollectibleItem* Item = Entry.Item.Get();
        if (!Item || Item->IsActorBeingDestroyed()) continue;
        Item->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
        Item->SetActorEnableCollision(true);
        if (UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(Item->GetRootComponent())) Root->SetSimulatePhysics(Entry.bWasSimulatingPhysics);
        // An item in stock goes to its own release handler whatever bCollect says. Others are
        // collected only if bCollect was set and the owner has a collection component; otherwise
        // they stay where they were let go.
        if (Item->IsInStock())
            Item->OnCraneRelease(Owner);
        else if (Collection)
            Collection->CollectGrabbedItem(Item);
    }
}

FText UScrapCraneComponent::GetPromptText() const
{
    // The left mouse button gets a short label instead of its display name. The gamepad key is not
    // mentioned in the prompt.
    const FText Key = GrabKey == EKeys::LeftMouseButton ? LOCTEXT("LMB", "LMB") : GrabKey.GetDisplayName(true);
    return ArmState == EScrapCraneArmState::Holding ? FText::Format(LOCTEXT("DropPrompt", "{0} to drop"), Key)
                                                    : FText::Format(LOCTEXT("GrabPrompt", "{0} to grab"), Key);
}

void UScrapCraneComponent::UpdatePrompt()
{
    const APawn* Pawn = Cast<APawn>(GetOwner());
    AKelpmoorPlayerController* Controller = Pawn ? Cast<AKelpmoorPlayerController>(Pawn->GetController()) : nullptr;
    const bool bVisible = Controller && (ArmState == EScrapCraneArmState::Carry || ArmState == EScrapCraneArmState::Holding);
    const bool bDrop = ArmState == EScrapCraneArmState::Holding;
    // A change of controller clears the prompt on the old one and always sends the state to the
    // new one. With the same controller, a call goes out only when the visibility changes or,
    // while visible, when the wording switches between grab and drop.
    if (Controller != PromptController.Get())
    {
        if (AKelpmoorPlayerController* Old = PromptController.Get()) Old->SetCranePrompt(false, FText::GetEmpty());
        PromptController = Controller;
    }
    else if (bVisible == bPromptVisible && (!bVisible || bDrop == bPromptIsDrop))
        return;
    bPromptVisible = bVisible;
    bPromptIsDrop = bDrop;
    if (!Controller) return;
    Controller->SetCranePrompt(bVisible, GetPromptText());
}

void UScrapCraneComponent::EnsureUpperCollision()
{
    // Called every tick, this waits until the chassis simulates physics and then creates the box
    // once; the UpperCollider test stops later calls.
    if (!bAddUpperCollision || UpperCollider || !ChassisMesh || !ChassisMesh->IsSimulatingPhysics()) return;
    AActor* Owner = GetOwner();
    UpperCollider = NewObject<UBoxComponent>(Owner, UBoxComponent::StaticClass(), FName(TEXT("CraneUpperCollision")));
    UpperCollider->RegisterComponent();
    // The second argument asks for welding, which makes the box part of the chassis body instead
    // of a body of its own.
    UpperCollider->AttachToComponent(ChassisMesh, FAttachmentTransformRules(EAttachmentRule::KeepRelative, true));
    UpperCollider->SetRelativeTransform(FTransform(FQuat::Identity, UpperCollisionCenterCm, FVector(1.0, 1.0, 1.0)));
    UpperCollider->SetBoxExtent(UpperCollisionExtentCm);
    UpperCollider->SetCollisionProfileName(FName(TEXT("PhysicsActor")));
    UpperCollider->SetGenerateOverlapEvents(false);
    UpperCollider->SetNotifyRigidBodyCollision(true);
    // At 1 kg the box adds collision but hardly any weight to the truck.
    UpperCollider->SetMassOverrideInKg(NAME_None, 1.f, true);
}

void UScrapCraneComponent::UpdateTreads(float DeltaTime)
{
    if (!ChassisMesh || Tracks.Num() == 0) return;
    const FVector Forward = ChassisMesh->GetForwardVector();
    for (FCraneTrack& Track : Tracks)
    {
        UStaticMeshComponent* Mesh = Track.Mesh.Get();
        if (!Mesh || !Track.Material) continue;
        // Speed is taken at each track's own position along the chassis' forward axis, so when the
        // truck turns on the spot the left and right tracks run in opposite directions.
        double Speed = ChassisMesh->IsSimulatingPhysics()
                           ? double(ChassisMesh->GetPhysicsLinearVelocityAtPoint(Mesh->GetComponentLocation()) | Forward)
                           : 0.0;
        if (!bInvertTreadDirection) Speed = -Speed;
        // Travel is counted in tread shoes: 100 cm/s over 0.1 s with a pitch of 20 cm at scale 1
        // is half a shoe. The lower bound on the scale avoids a division by zero.
        const double Travel = Speed * DeltaTime / (FMath::Max(Mesh->GetComponentScale().X, 0.0001) * TreadShoePitchCm);
        // Whole shoes are dropped, so the offset stays between -1 and 1 and keeps its precision on
        // long drives.
        Track.ScrollOffset = float(std::fmod(Track.ScrollOffset + Travel, 1.0));
        Track.Material->SetScalarParameterValue(TreadScrollParameter, Track.ScrollOffset);
    }
}

void UScrapCraneComponent::UpdateCylinders()
{
    const FVector Right = SlewPivot.IsValid() ? SlewPivot->GetRightVector() : FVector(0.0, 1.0, 0.0);
    for (const FCraneCylinder& Cylinder : Cylinders)
    {
        USceneComponent* Barrel = Cylinder.Barrel.Get();
        USceneComponent* Rod = Cylinder.Rod.Get();
        if (!Barrel || !Rod) continue;
        const FVector D = Rod->GetComponentLocation() - Barrel->GetComponentLocation();
        // When both ends share one point there is no direction to aim along, so the pair keeps its
        // last rotation.
        if (FMath::Abs(D.X) <= 0.0001 && FMath::Abs(D.Y) <= 0.0001 && FMath::Abs(D.Z) <= 0.0001) continue;
        // Barrel and rod are turned to face each other. Using the slew's right axis for both keeps
        // them from rolling about their length as the crane turns.
        Barrel->SetWorldRotation(CraneBasisRotation(D, Right));
        Rod->SetWorldRotation(CraneBasisRotation(-D, Right));
    }
}

// Items destroyed while held are left out, so the result can be shorter than HeldItems.
TArray<ACollectibleItem*> UScrapCraneComponent::GetHeldItems() const
{
    TArray<ACollectibleItem*> Items;
    for (const FCraneHeldItem& Entry : HeldItems)
        if (ACollectibleItem* Item = Entry.Item.Get()) Items.Add(Item);
    return Items;
}

void UScrapCraneComponent::EndPlay(EEndPlayReason::Type Reason)
{
    if (AKelpmoorPlayerController* Controller = PromptController.Get()) Controller->SetCranePrompt(false, FText::GetEmpty());
    PromptController.Reset();
    // Passing false frees the load without collecting it: items still get their collision and
    // physics back, so none stays frozen after the crane is gone.
    ReleaseHeldItems(false);
    Super::EndPlay(Reason);
}

#undef LOCTEXT_NAMESPACE
