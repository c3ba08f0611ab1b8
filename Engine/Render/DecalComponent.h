#pragma once
// A material projected onto the surfaces in a box (tyre marks, spills), with timed fade in and out. A
// fade-out may destroy the owning actor once it has finished.
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/TimerManager.h"

class UMaterialInterface;
class UMaterialInstanceDynamic;

class UDecalComponent : public USceneComponent
{
    KP_CLASS(UDecalComponent, USceneComponent)

public:
    UMaterialInterface* DecalMaterial = nullptr;
    // Half extents of the projection box.
    FVector DecalSize = FVector(128, 256, 256);
    int32 SortOrder = 0;
    float FadeScreenSize = 0.01f;
    float FadeStartDelay = 0.f;
    float FadeDuration = 0.f;
    float FadeInStartDelay = 0.f;
    float FadeInDuration = 0.f;
    bool bDestroyOwnerAfterFade = true;

    void SetDecalMaterial(UMaterialInterface* NewDecalMaterial) { DecalMaterial = NewDecalMaterial; }
    UMaterialInterface* GetDecalMaterial() const { return DecalMaterial; }
    // Wraps the decal material in a dynamic instance (once) and returns it.
    UMaterialInstanceDynamic* CreateDynamicMaterialInstance();
    void SetSortOrder(int32 Value) { SortOrder = Value; }
    void SetFadeScreenSize(float NewFadeScreenSize) { FadeScreenSize = NewFadeScreenSize; }
    // Starts fading out after StartDelay seconds of world time, over Duration.
    void SetFadeOut(float StartDelay, float Duration, bool DestroyOwnerAfterFade = true);
    void SetFadeIn(float StartDelay, float Duration);
    float GetFadeStartDelay() const { return FadeStartDelay; }
    float GetFadeDuration() const { return FadeDuration; }
    float GetFadeInStartDelay() const { return FadeInStartDelay; }
    float GetFadeInDuration() const { return FadeInDuration; }
    // Current opacity from the fades, 0..1.
    float GetFadeAlpha() const;

private:
    void FadeFinished();
    double FadeOutSetAt = -1.0;
    double FadeInSetAt = -1.0;
    FTimerHandle FadeTimer;
};
