#pragma once
// The working parts of a front-loader refuse truck: the lift arm swings a bin up over the cab and the forks
// tip it while the bin is collected, the roof lid opens to take the waste and the tailgate opens while the
// truck unloads. Purely visual: it follows the collection and unloading components' progress events and
// turns the owner's parts tagged "FrontLoaderArm", "FrontLoaderForks", "FrontLoaderLid" and
// "FrontLoaderTailgate".
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Framework/ActorComponent.h"

class AActor;
class USceneComponent;

class UFrontLoaderArmComponent : public UActorComponent
{
    KP_CLASS(UFrontLoaderArmComponent, UActorComponent)

public:
    UFrontLoaderArmComponent();

    // Angles in degrees.
    float ArmRaisedDegrees = 125.f;
    float ForkDumpDegrees = 40.f;
    float LidOpenDegrees = 100.f;
    // Collection progress at which the lift ends and the dump starts (used within 0.05..0.9).
    float RaiseEndFraction = 0.4f;
    // Collection progress at which the dump ends and the lowering starts (used within raise end + 0.01..0.99).
    float DumpEndFraction = 0.6f;
    // Speeds of the return to rest, the lid and the tailgate; 0 or less snaps.
    float ReturnInterpSpeed = 3.f;
    float LidInterpSpeed = 5.f;
    float LidCloseDelaySeconds = 1.f;
    float TailgateOpenDegrees = 75.f;
    float TailgateInterpSpeed = 3.f;
    float TailgateCloseDelaySeconds = 1.5f;
    bool bInvertArm = false;
    bool bInvertForks = false;
    bool bInvertLid = false;
    bool bInvertTailgate = false;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // Bound to the collection component's OnCollectionProgressChanged.
    void HandleCollectionProgress(bool bIsCollecting, float ProgressFraction);
    // Bound to the unloading component's OnDisposalProgressChanged.
    void HandleDisposalProgress(bool bIsUnloading, float ProgressFraction);

    // The first of the owner's scene components carrying the tag; null when none does.
    static USceneComponent* FindTaggedPart(const AActor* Owner, FName Tag);
    // The part turned from its rest rotation by Angle (negated by bInvert) about its own pitch axis.
    static void ApplyPartAngle(USceneComponent* Part, const FQuat& RestRotation, float Angle, bool bInvert);

    float GetArmAngle() const { return ArmAngle; }
    float GetForkAngle() const { return ForkAngle; }
    float GetLidAngle() const { return LidAngle; }
    float GetTailgateAngle() const { return TailgateAngle; }

    TWeakObjectPtr<USceneComponent> ArmPart;
    TWeakObjectPtr<USceneComponent> ForksPart;
    TWeakObjectPtr<USceneComponent> LidPart;
    TWeakObjectPtr<USceneComponent> TailgatePart;

private:
    FQuat ArmRestRotation = FQuat::Identity;
    FQuat ForksRestRotation = FQuat::Identity;
    FQuat LidRestRotation = FQuat::Identity;
    FQuat TailgateRestRotation = FQuat::Identity;
    bool bCollecting = false;
    float CollectProgress = 0.f;
    float ArmAngle = 0.f;
    float ForkAngle = 0.f;
    float LidAngle = 0.f;
    float SecondsSinceCollection = 0.f;
    bool bUnloading = false;
    float TailgateAngle = 0.f;
    // Starts long past, so the tailgate starts closed.
    float SecondsSinceUnload = 1000.f;
};
