/*
 * Wraps the decal's material on demand and turns world time into a fade opacity. SetFadeIn and
 * SetFadeOut each record their timings and the moment of the call; GetFadeAlpha works the opacity
 * out from those on each call, so nothing ticks here. The timer set by SetFadeOut serves just to
 * run FadeFinished at the end.
 */
#include "Engine/Render/DecalComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInstanceDynamic.h"

KP_IMPLEMENT_CLASS(UDecalComponent)

UMaterialInstanceDynamic* UDecalComponent::CreateDynamicMaterialInstance()
{
    // A second call returns the instance made by the first, so parameters already set on it are
    // kept.
    if (UMaterialInstanceDynamic* Existing = Cast<UMaterialInstanceDynamic>(DecalMaterial))
        return Existing;
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(DecalMaterial, this);
    if (Instance)
        DecalMaterial = Instance;
    return Instance;
}

void UDecalComponent::SetFadeOut(float StartDelay, float Duration, bool DestroyOwnerAfterFade)
{
    FadeStartDelay = FMath::Max(StartDelay, 0.f);
    FadeDuration = FMath::Max(Duration, 0.f);
    bDestroyOwnerAfterFade = DestroyOwnerAfterFade;
    UWorld* World = GetWorld();
    FadeOutSetAt = World ? World->GetTimeSeconds() : 0.0;
    if (World)
    {
        // A new fade replaces a running one, whose timer would otherwise still destroy the owner
        // at the old time. With delay and duration both 0 no new timer starts, which cancels the
        // fade.
        World->GetTimerManager().ClearTimer(FadeTimer);
        if (FadeStartDelay + FadeDuration > 0.f)
            World->GetTimerManager().SetTimer(FadeTimer, FTimerDelegate::CreateWeakLambda(this, [this]() { FadeFinished(); }),
                                              FadeStartDelay + FadeDuration, false);
    }
}

void UDecalComponent::SetFadeIn(float StartDelay, float Duration)
{
    FadeInStartDelay = FMath::Max(StartDelay, 0.f);
    FadeInDuration = FMath::Max(Duration, 0.f);
    UWorld* World = GetWorld();
    FadeInSetAt = World ? World->GetTimeSeconds() : 0.0;
}

float UDecalComponent::GetFadeAlpha() const
{
    const UWorld* World = GetWorld();
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    float Alpha = 1.f;
    // A start time below 0 means that the fade was never set.
    if (FadeInSetAt >= 0.0 && FadeInDuration > 0.f)
        Alpha *= FMath::Clamp(float((Now - FadeInSetAt - FadeInStartDelay) / FadeInDuration), 0.f, 1.f);
    if (FadeOutSetAt >= 0.0 && (FadeDuration > 0.f || FadeStartDelay > 0.f))
    {
        // With delay 2 and duration 4, 3 seconds after the call Into is 1 and the factor is 1 -
        // 1/4 = 0.75. With duration 0 the opacity drops from 1 to 0 in one step when the delay
        // ends.
        const double Into = Now - FadeOutSetAt - FadeStartDelay;
        Alpha *= FadeDuration > 0.f ? FMath::Clamp(1.f - float(Into / FadeDuration), 0.f, 1.f) : (Into >= 0.0 ? 0.f : 1.f);
    }
    return Alpha;
}

void UDecalComponent::FadeFinished()
{
    if (bDestroyOwnerAfterFade)
        if (AActor* Owner = GetOwner())
            Owner->Destroy();
}
