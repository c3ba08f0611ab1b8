/*
 * Runs a shake on its own clock: StartShake resets it, and each update advances it, evaluates the
 * root pattern, weights the offset and adds it to the view. The shake finishes when its duration
 * or a requested blend-out has run, or at once on an immediate stop. After that, updates leave the
 * view alone until the next start.
 */
#include "Engine/Render/CameraShakeBase.h"

#include "Engine/Core/Math/Quat.h"

KP_IMPLEMENT_CLASS(UCameraShakeBase)

void UCameraShakeBase::StartShake(float Scale, ECameraShakePlaySpace InPlaySpace, FRotator InUserPlaySpaceRot, uint32 Seed)
{
    ShakeScale = Scale;
    PlaySpace = InPlaySpace;
    UserPlaySpaceRot = InUserPlaySpaceRot;
    Elapsed = 0.f;
    // Negative means no stop was requested; 0 is a real stop time because the clock starts there.
    StopRequestedAt = -1.f;
    bFinished = false;
    if (RootShakePattern)
        RootShakePattern->StartShake(Seed);
}

FCameraShakeOffset UCameraShakeBase::EvaluatePattern(float Time) const
{
    return RootShakePattern ? RootShakePattern->Evaluate(Time) : FCameraShakeOffset();
}

// A duration of 0, which is also the answer without a pattern, means the shake runs until stopped.
float UCameraShakeBase::GetDuration() const { return RootShakePattern ? RootShakePattern->Duration : 0.f; }
float UCameraShakeBase::GetBlendInTime() const { return RootShakePattern ? RootShakePattern->BlendInTime : 0.f; }
float UCameraShakeBase::GetBlendOutTime() const { return RootShakePattern ? RootShakePattern->BlendOutTime : 0.f; }

float UCameraShakeBase::GetBlendWeight() const
{
    // The smallest fade wins, so overlapping fades do not multiply. With a blend-in of 0.2, time
    // 0.05 gives 0.25; with a duration of 2 and a blend-out of 0.5, time 1.75 gives 0.5.
    float Weight = 1.f;
    const float In = GetBlendInTime(), Out = GetBlendOutTime(), Duration = GetDuration();
    if (In > 0.f && Elapsed < In)
        Weight = FMath::Min(Weight, Elapsed / In);
    if (Out > 0.f && Duration > 0.f && Elapsed > Duration - Out)
        Weight = FMath::Min(Weight, FMath::Max(Duration - Elapsed, 0.f) / Out);
    if (StopRequestedAt >= 0.f)
        Weight = Out > 0.f ? FMath::Min(Weight, FMath::Max(1.f - (Elapsed - StopRequestedAt) / Out, 0.f)) : 0.f;
    return FMath::Clamp(Weight, 0.f, 1.f);
}

FCameraShakeOffset UCameraShakeBase::GetCurrentOffset() const
{
    if (bFinished)
        return FCameraShakeOffset();
    FCameraShakeOffset Offset = EvaluatePattern(Elapsed);
    const float Weight = GetBlendWeight() * ShakeScale;
    Offset.Location *= double(Weight);
    Offset.Rotation *= double(Weight);
    Offset.FOV *= Weight;
    return Offset;
}

void UCameraShakeBase::UpdateAndApplyCameraShake(float DeltaTime, float Alpha, FMinimalViewInfo& InOutPOV)
{
    if (bFinished)
        return;
    Elapsed += DeltaTime;
    const float Duration = GetDuration();
    // The step that reaches the end adds no offset.
    if ((Duration > 0.f && Elapsed >= Duration) ||
        (StopRequestedAt >= 0.f && Elapsed - StopRequestedAt >= GetBlendOutTime()))
    {
        bFinished = true;
        return;
    }
    FCameraShakeOffset Offset = GetCurrentOffset();
    Offset.Location *= double(Alpha);
    Offset.Rotation *= double(Alpha);
    Offset.FOV *= Alpha;
    switch (PlaySpace)
    {
    case ECameraShakePlaySpace::CameraLocal:
        // Location comes first because it needs the view rotation before the shake turns it.
        InOutPOV.Location += InOutPOV.Rotation.RotateVector(Offset.Location);
        InOutPOV.Rotation = (InOutPOV.Rotation.Quaternion() * Offset.Rotation.Quaternion()).Rotator();
        break;
    case ECameraShakePlaySpace::World:
        InOutPOV.Location += Offset.Location;
        // Multiplying on the left turns the view about world axes; the camera-local case
        // multiplies on the right.
        InOutPOV.Rotation = (Offset.Rotation.Quaternion() * InOutPOV.Rotation.Quaternion()).Rotator();
        break;
    case ECameraShakePlaySpace::UserDefined:
        InOutPOV.Location += UserPlaySpaceRot.RotateVector(Offset.Location);
        // Into the user's frame, shake there, and back out, so the offset turns about that frame's
        // axes.
        InOutPOV.Rotation = (UserPlaySpaceRot.Quaternion() * Offset.Rotation.Quaternion() * UserPlaySpaceRot.Quaternion().Inverse() *
                             InOutPOV.Rotation.Quaternion())
                                .Rotator();
        break;
    }
    InOutPOV.FOV += Offset.FOV;
}

void UCameraShakeBase::StopShake(bool bImmediately)
{
    if (bFinished)
        return;
    // A repeated gentle stop keeps the first request's time, so the fade does not restart.
    if (bImmediately || GetBlendOutTime() <= 0.f)
        bFinished = true;
    else if (StopRequestedAt < 0.f)
        StopRequestedAt = Elapsed;
}
