/*
 * Produces the player's view each frame and keeps it in CameraCache, which GetCameraViewPoint
 * reads. Tick converts the frame time to real time and calls UpdateCamera, which takes the view
 * from the target or blends between two targets, then lets the active shakes change it, then
 * advances the fade. The other methods mostly set up state for that update: targets, blend
 * settings, shakes and fade values.
 */
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(APlayerCameraManager)

APlayerCameraManager::APlayerCameraManager()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bTickEvenWhenPaused = true;
    // A late tick group lets the view use the positions its target reached this frame.
    PrimaryActorTick.TickGroup = TG_PostUpdateWork;
}

void APlayerCameraManager::StartCameraFade(float FromAlpha, float ToAlpha, float Duration, FLinearColor Color, bool bShouldFadeAudio, bool bHoldWhenFinished)
{
    bEnableFading = true;
    FadeColor = Color;
    FadeAlpha = FVector2D(FromAlpha, ToAlpha);
    FadeTime = Duration;
    FadeTimeRemaining = Duration;
    bFadeAudio = bShouldFadeAudio;
    bHoldFadeWhenFinished = bHoldWhenFinished;
    // Without a duration the fade jumps to ToAlpha at once, because UpdateCamera skips fades whose
    // FadeTime is 0.
    FadeAmount = Duration > 0.f ? FromAlpha : ToAlpha;
}

void APlayerCameraManager::StopCameraFade()
{
    bEnableFading = false;
    FadeAmount = 0.f;
    FadeTimeRemaining = 0.f;
}

void APlayerCameraManager::SetManualCameraFade(float InFadeAmount, FLinearColor Color, bool bInFadeAudio)
{
    bEnableFading = true;
    FadeAmount = InFadeAmount;
    FadeColor = Color;
    bFadeAudio = bInFadeAudio;
    // A FadeTime of 0 marks the fade as manual: UpdateCamera leaves FadeAmount alone until another
    // fade call changes it.
    FadeTime = FadeTimeRemaining = 0.f;
    bHoldFadeWhenFinished = true;
}

void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
    if (!NewViewTarget) NewViewTarget = PCOwner;
    // A blend needs a current target and a different new one. Otherwise this is a cut, which also
    // drops any blend in progress, even if a blend time was given.
    if (TransitionParams.BlendTime > 0.f && ViewTarget.Get() && NewViewTarget != ViewTarget.Get())
    {
        PendingViewTarget = NewViewTarget;
        BlendParams = TransitionParams;
        BlendTimeToGo = TransitionParams.BlendTime;
        // Saved for blends with bLockOutgoing, which start from this frozen view instead of
        // following the old target.
        LockedOutgoingView = CameraCache;
        return;
    }
    ViewTarget = NewViewTarget;
    PendingViewTarget = nullptr;
    // Filled right away so that readers get the new view before the next tick.
    CameraCache = ViewOf(ViewTarget.Get(), 0.f);
}

FMinimalViewInfo APlayerCameraManager::ViewOf(AActor* Target, float DeltaTime) const
{
    FMinimalViewInfo View;
    View.FOV = DefaultFOV;
    if (Target && IsValid(Target))
    {
        // A controller looks through its pawn.
        if (APlayerController* PC = Cast<APlayerController>(Target); PC && PC->GetPawn()) Target = PC->GetPawn();
        Target->CalcCamera(DeltaTime, View);
    }
    return View;
}

void APlayerCameraManager::GetCameraViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    OutLocation = CameraCache.Location;
    OutRotation = CameraCache.Rotation;
}

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
    if (PendingViewTarget)
    {
        BlendTimeToGo -= DeltaTime;
        if (BlendTimeToGo <= 0.f)
        {
            // The blend is over, so the pending target becomes the real one and its view is used
            // unmixed from this frame on.
            ViewTarget = PendingViewTarget;
            PendingViewTarget = nullptr;
            CameraCache = ViewOf(ViewTarget.Get(), DeltaTime);
        }
        else
        {
            const FMinimalViewInfo From = BlendParams.bLockOutgoing ? LockedOutgoingView : ViewOf(ViewTarget.Get(), DeltaTime);
            const FMinimalViewInfo To = ViewOf(PendingViewTarget.Get(), DeltaTime);
            // The argument is the share of the blend already done: with BlendTime 2 and 0.5 left
            // it is 1 - 0.25 = 0.75, which GetBlendAlpha turns into the weight. BlendTime is above
            // 0 here, as SetViewTarget requires it to start a blend.
            const float Alpha = BlendParams.GetBlendAlpha(1.f - BlendTimeToGo / BlendParams.BlendTime);
            CameraCache.Location = From.Location + (To.Location - From.Location) * static_cast<double>(Alpha);
            // Normalizing the difference turns the short way round: from yaw 170 to -170 the raw
            // difference is -340, which becomes 20, so halfway is 180 and not 0.
            CameraCache.Rotation = From.Rotation + (To.Rotation - From.Rotation).GetNormalized() * static_cast<double>(Alpha);
            CameraCache.FOV = From.FOV + (To.FOV - From.FOV) * Alpha;
        }
    }
    else
    {
        CameraCache = ViewOf(ViewTarget.Get(), DeltaTime);
    }

    // Shakes run after the view is rebuilt, so their offsets do not add up in the cache from frame
    // to frame. The index advances only when nothing was removed, because RemoveAt moves the next
    // shake into slot I.
    for (int32 I = 0; I < ActiveShakes.Num();)
    {
        UCameraShakeBase* Shake = ActiveShakes[I];
        if (IsValid(Shake)) Shake->UpdateAndApplyCameraShake(DeltaTime, 1.f, CameraCache);
        if (!IsValid(Shake) || Shake->IsFinished()) ActiveShakes.RemoveAt(I);
        else ++I;
    }

    if (bEnableFading && FadeTime > 0.f)
    {
        FadeTimeRemaining = FMath::Max(FadeTimeRemaining - DeltaTime, 0.f);
        // Fading from 0 to 1 over 4 seconds with 1 second left gives 1 - 1 * (1 / 4) = 0.75. At 0
        // left the result is exactly ToAlpha, which stays in place if the fade is held.
        FadeAmount = static_cast<float>(FadeAlpha.Y - (FadeAlpha.Y - FadeAlpha.X) * (FadeTimeRemaining / FadeTime));
        if (FadeTimeRemaining <= 0.f && !bHoldFadeWhenFinished)
        {
            bEnableFading = false;
            FadeAmount = 0.f;
        }
    }
}

void APlayerCameraManager::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // Fades and blends run on real time, so they finish while the game is paused or slowed.
    const UWorld* World = GetWorld();
    const float Dilation = World ? World->GetGlobalTimeDilation() : 1.f;
    // At half speed a DeltaSeconds of 0.01 becomes 0.02 real seconds. The check avoids dividing by
    // a dilation of 0.
    UpdateCamera(Dilation > 0.f ? DeltaSeconds / Dilation : DeltaSeconds);
}

UCameraShakeBase* APlayerCameraManager::StartCameraShake(TSubclassOf<UCameraShakeBase> ShakeClass, float Scale,
                                                         ECameraShakePlaySpace PlaySpace, FRotator UserPlaySpaceRot)
{
    UClass* Class = ShakeClass.Get();
    if (!Class || Scale <= 0.f) return nullptr;
    UCameraShakeBase* Shake = nullptr;
    // A single-instance class restarts its running shake instead of stacking a second one on top.
    // The test is for the exact class, so a shake of a subclass does not count.
    if (const UCameraShakeBase* Defaults = Class->GetDefaultObject<UCameraShakeBase>(); Defaults && Defaults->bSingleInstance)
        for (UCameraShakeBase* Active : ActiveShakes)
            if (IsValid(Active) && Active->GetClass() == Class) Shake = Active;
    if (!Shake)
    {
        Shake = NewObject<UCameraShakeBase>(this, Class);
        if (!Shake) return nullptr;
        ActiveShakes.Add(Shake);
    }
    // The seed goes up with each start, so repeated shakes do not share one.
    Shake->StartShake(Scale, PlaySpace, UserPlaySpaceRot, ShakeSeed++);
    return Shake;
}

void APlayerCameraManager::StopCameraShake(UCameraShakeBase* ShakeInstance, bool bImmediately)
{
    // The shake stays in the list here; UpdateCamera removes it once it reports being finished,
    // which gives a non-immediate stop time to play out.
    if (IsValid(ShakeInstance) && ActiveShakes.Contains(ShakeInstance)) ShakeInstance->StopShake(bImmediately);
}

void APlayerCameraManager::StopAllInstancesOfCameraShake(TSubclassOf<UCameraShakeBase> Shake, bool bImmediately)
{
    for (UCameraShakeBase* Active : ActiveShakes)
        if (IsValid(Active) && Active->GetClass() == Shake.Get()) Active->StopShake(bImmediately);
}

void APlayerCameraManager::StopAllCameraShakes(bool bImmediately)
{
    for (UCameraShakeBase* Active : ActiveShakes)
        if (IsValid(Active)) Active->StopShake(bImmediately);
    if (bImmediately) ActiveShakes.Empty();
}
