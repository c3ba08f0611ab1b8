#pragma once
// The player's camera: follows a view target (blending to a new one over time) and fades to a colour.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/CameraTypes.h"
#include "Engine/Render/CameraShakeBase.h"

class APlayerController;

class APlayerCameraManager : public AActor
{
    KP_CLASS(APlayerCameraManager, AActor)

public:
    APlayerCameraManager();

    APlayerController* PCOwner = nullptr;
    float DefaultFOV = 90.f;

    // Fading: FadeAmount goes from FromAlpha to ToAlpha over Duration seconds of real time.
    FLinearColor FadeColor = FLinearColor(0.f, 0.f, 0.f, 1.f);
    float FadeAmount = 0.f;
    FVector2D FadeAlpha = FVector2D(0, 0);
    float FadeTime = 0.f;
    float FadeTimeRemaining = 0.f;
    bool bEnableFading = false;
    bool bHoldFadeWhenFinished = false;
    bool bFadeAudio = false;
    void StartCameraFade(float FromAlpha, float ToAlpha, float Duration, FLinearColor Color, bool bShouldFadeAudio = false, bool bHoldWhenFinished = false);
    void StopCameraFade();
    void SetManualCameraFade(float InFadeAmount, FLinearColor Color, bool bInFadeAudio);

    void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
    AActor* GetViewTarget() const { return ViewTarget.Get(); }
    bool IsBlending() const { return PendingViewTarget.IsValid(); }
    FVector GetCameraLocation() const { return CameraCache.Location; }
    FRotator GetCameraRotation() const { return CameraCache.Rotation; }
    float GetFOVAngle() const { return CameraCache.FOV; }
    const FMinimalViewInfo& GetCameraCacheView() const { return CameraCache; }
    void GetCameraViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
    // Camera shakes: each start makes a playing instance (a single-instance class restarts its one);
    // finished ones are dropped as the camera updates.
    UCameraShakeBase* StartCameraShake(TSubclassOf<UCameraShakeBase> ShakeClass, float Scale = 1.f,
                                       ECameraShakePlaySpace PlaySpace = ECameraShakePlaySpace::CameraLocal,
                                       FRotator UserPlaySpaceRot = FRotator::ZeroRotator);
    void StopCameraShake(UCameraShakeBase* ShakeInstance, bool bImmediately = true);
    void StopAllInstancesOfCameraShake(TSubclassOf<UCameraShakeBase> Shake, bool bImmediately = true);
    void StopAllCameraShakes(bool bImmediately = true);
    const TArray<UCameraShakeBase*>& GetActiveCameraShakes() const { return ActiveShakes; }

    // Brings the camera and fade up to date; runs every frame, also while paused.
    virtual void UpdateCamera(float DeltaTime);
    void Tick(float DeltaSeconds) override;

private:
    FMinimalViewInfo ViewOf(AActor* Target, float DeltaTime) const;

    // Held weakly: a target destroyed between camera updates must not be read after it is gone.
    TWeakObjectPtr<AActor> ViewTarget;
    TWeakObjectPtr<AActor> PendingViewTarget;
    // The outgoing view frozen at the start of a blend that locks it.
    FMinimalViewInfo LockedOutgoingView;
    FViewTargetTransitionParams BlendParams;
    float BlendTimeToGo = 0.f;
    FMinimalViewInfo CameraCache;
    TArray<UCameraShakeBase*> ActiveShakes;
    uint32 ShakeSeed = 1;
};
