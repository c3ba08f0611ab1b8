/*
 * Animates the arm, forks, lid and tailgate of a front loader from collection and unloading
 * progress. BeginPlay finds the parts by tag, stores their rest rotations and subscribes to the
 * owner's collection and disposal components. The event handlers only record state; each tick
 * turns that state into target angles, eases the current angles toward them and applies the result
 * on top of the rest rotations. A part that was not found is skipped.
 */
#include "Kelpmoor/Vehicle/FrontLoaderArmComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/SceneComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"

#include <cmath>

KP_BEGIN_CLASS(UFrontLoaderArmComponent)
KP_PROPERTY(ArmRaisedDegrees, Editable)
KP_PROPERTY(ForkDumpDegrees, Editable)
KP_PROPERTY(LidOpenDegrees, Editable)
KP_PROPERTY(RaiseEndFraction, Editable)
KP_PROPERTY(DumpEndFraction, Editable)
KP_PROPERTY(ReturnInterpSpeed, Editable)
KP_PROPERTY(LidInterpSpeed, Editable)
KP_PROPERTY(LidCloseDelaySeconds, Editable)
KP_PROPERTY(TailgateOpenDegrees, Editable)
KP_PROPERTY(TailgateInterpSpeed, Editable)
KP_PROPERTY(TailgateCloseDelaySeconds, Editable)
KP_PROPERTY(bInvertArm, Editable)
KP_PROPERTY(bInvertForks, Editable)
KP_PROPERTY(bInvertLid, Editable)
KP_PROPERTY(bInvertTailgate, Editable)
KP_END_CLASS()

namespace
{
// Moves Angle toward Target by Alpha of the difference, landing on it once the gap is negligible.
float FrontLoaderApproach(float Angle, float Target, float Alpha)
{
    // Clamping Alpha makes a long frame land on the target instead of overshooting. With Angle 0,
    // Target 10 and Alpha 0.2, successive calls give 2, then 3.6.
    const float Next = Angle + (Target - Angle) * FMath::Clamp(Alpha, 0.f, 1.f);
    // The gap is compared squared, so the angle snaps once it is within 0.0001 of the target;
    // easing alone would only creep closer.
    return (Target - Next) * (Target - Next) < 1e-8f ? Target : Next;
}

float FrontLoaderSmoothStep(float T)
{
    // Expects T in 0 to 1, so callers clamp first. The slope is zero at both ends, which starts
    // and stops the arm gently.
    return T * T * (3.f - 2.f * T);
}
} // namespace

UFrontLoaderArmComponent::UFrontLoaderArmComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

USceneComponent* UFrontLoaderArmComponent::FindTaggedPart(const AActor* Owner, FName Tag)
{
    if (!Owner) return nullptr;
    // If several components carry the tag, the first one returned is used.
    const TArray<UActorComponent*> Found = Owner->GetComponentsByTag(USceneComponent::StaticClass(), Tag);
    return Found.IsEmpty() ? nullptr : Cast<USceneComponent>(Found[0]);
}

void UFrontLoaderArmComponent::ApplyPartAngle(USceneComponent* Part, const FQuat& RestRotation, float Angle, bool bInvert)
{
    if (!Part) return;
    const FQuat Turn(FRotator(bInvert ? -Angle : Angle, 0.f, 0.f));
    // Angle is measured from rest, not added to the last pose, so repeated calls don't accumulate.
    // Multiplying on the right turns the part about its own resting axes.
    Part->SetRelativeRotation(RestRotation * Turn);
}

void UFrontLoaderArmComponent::BeginPlay()
{
    Super::BeginPlay();
    AActor* Owner = GetOwner();
    if (!Owner) return;
    ArmPart = FindTaggedPart(Owner, FName(TEXT("FrontLoaderArm")));
    ForksPart = FindTaggedPart(Owner, FName(TEXT("FrontLoaderForks")));
    LidPart = FindTaggedPart(Owner, FName(TEXT("FrontLoaderLid")));
    TailgatePart = FindTaggedPart(Owner, FName(TEXT("FrontLoaderTailgate")));
    // Rest rotations must be read before the first tick turns the parts, or the moved pose would
    // become the new zero.
    if (ArmPart.IsValid()) ArmRestRotation = FQuat(ArmPart->GetRelativeRotation());
    if (ForksPart.IsValid()) ForksRestRotation = FQuat(ForksPart->GetRelativeRotation());
    if (LidPart.IsValid()) LidRestRotation = FQuat(LidPart->GetRelativeRotation());
    if (TailgatePart.IsValid()) TailgateRestRotation = FQuat(TailgatePart->GetRelativeRotation());
    if (UCollectionComponent* Collection = Owner->FindComponentByClass<UCollectionComponent>())
        Collection->OnCollectionProgressChanged.AddDynamic(this, &UFrontLoaderArmComponent::HandleCollectionProgress);
    if (UWasteDisposalComponent* Disposal = Owner->FindComponentByClass<UWasteDisposalComponent>())
        Disposal->OnDisposalProgressChanged.AddDynamic(this, &UFrontLoaderArmComponent::HandleDisposalProgress);
}

void UFrontLoaderArmComponent::HandleCollectionProgress(bool bIsCollecting, float ProgressFraction)
{
    bCollecting = bIsCollecting;
    // Progress drops to zero when collecting stops, but the arm doesn't jump: the tick eases it
    // down from wherever it was.
    CollectProgress = bIsCollecting ? FMath::Clamp(ProgressFraction, 0.f, 1.f) : 0.f;
}

void UFrontLoaderArmComponent::HandleDisposalProgress(bool bIsUnloading, float ProgressFraction)
{
    bUnloading = bIsUnloading;
}

void UFrontLoaderArmComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    const float Dt = DeltaTime;

    if (bCollecting)
    {
        SecondsSinceCollection = 0.f;
        // The clamps keep R, E - R and 1 - E above zero, since each is a divisor below. A
        // RaiseEndFraction of 0.95 becomes 0.9, which forces E to at least 0.91.
        const float R = FMath::Clamp(RaiseEndFraction, 0.05f, 0.9f);
        const float E = FMath::Clamp(DumpEndFraction, R + 0.01f, 0.99f);
        const float P = CollectProgress;
        float ArmTarget = 0.f;
        float ForkTarget = 0.f;
        if (P < R)
            ArmTarget = ArmRaisedDegrees * FrontLoaderSmoothStep(FMath::Clamp(P / R, 0.f, 1.f));
        else if (P < E)
        {
            ArmTarget = ArmRaisedDegrees;
            // Half a sine wave tips the forks out and back within the phase. With R 0.3 and E 0.7,
            // progress 0.5 gives the full ForkDumpDegrees, and both ends give zero.
            ForkTarget = ForkDumpDegrees * float(std::sin((P - R) * 3.14159265358979 / (E - R)));
        }
        else
            ArmTarget = ArmRaisedDegrees * (1.f - FrontLoaderSmoothStep(FMath::Clamp((P - E) / (1.f - E), 0.f, 1.f)));
        // Progress changes only when the event fires, so easing toward the target smooths the
        // steps between events.
        ArmAngle = FrontLoaderApproach(ArmAngle, ArmTarget, 12.f * Dt);
        ForkAngle = FrontLoaderApproach(ForkAngle, ForkTarget, 12.f * Dt);
    }
    else
    {
        SecondsSinceCollection += Dt;
        // A return speed of zero or less puts the arm and forks straight back at rest.
        if (ReturnInterpSpeed > 0.f)
        {
            ArmAngle = FrontLoaderApproach(ArmAngle, 0.f, ReturnInterpSpeed * Dt);
            ForkAngle = FrontLoaderApproach(ForkAngle, 0.f, ReturnInterpSpeed * Dt);
        }
        else
        {
            ArmAngle = 0.f;
            ForkAngle = 0.f;
        }
    }

    // The timer is held at zero while collecting, so the closing delay counts from the end of the
    // collection.
    const float LidTarget = bCollecting || SecondsSinceCollection < LidCloseDelaySeconds ? LidOpenDegrees : 0.f;
    LidAngle = LidInterpSpeed > 0.f ? FrontLoaderApproach(LidAngle, LidTarget, LidInterpSpeed * Dt) : LidTarget;

    ApplyPartAngle(ArmPart.Get(), ArmRestRotation, ArmAngle, bInvertArm);
    ApplyPartAngle(ForksPart.Get(), ForksRestRotation, ForkAngle, bInvertForks);
    ApplyPartAngle(LidPart.Get(), LidRestRotation, LidAngle, bInvertLid);

    // Unloading keeps resetting this timer, so the tailgate target stays open until
    // TailgateCloseDelaySeconds have passed since the last unloading tick.
    SecondsSinceUnload = bUnloading ? 0.f : SecondsSinceUnload + Dt;
    const float TailgateTarget = SecondsSinceUnload < TailgateCloseDelaySeconds ? TailgateOpenDegrees : 0.f;
    TailgateAngle = TailgateInterpSpeed > 0.f ? FrontLoaderApproach(TailgateAngle, TailgateTarget, TailgateInterpSpeed * Dt) : TailgateTarget;
    // The tailgate swings the other way to the arm and lid.
    ApplyPartAngle(TailgatePart.Get(), TailgateRestRotation, -TailgateAngle, bInvertTailgate);
}
