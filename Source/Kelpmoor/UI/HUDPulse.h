#pragma once
// A short scale "pulse" on HUD widgets: an ease-out rise to the peak and a damped swing back to rest,
// with a cooldown between triggers. The owning widget keeps the record and ticks it.
#include "Engine/Core/Array.h"
#include "Engine/Object/ObjectPtr.h"

class UWidget;

struct FHUDPulse
{
    float Duration = 0.f;
    // Scale at the top of the pulse (the owner sets it, e.g. 1.06).
    float PeakScale = 1.f;
    float Cooldown = 0.f;
    TArray<TWeakObjectPtr<UWidget>> Targets;
    float Elapsed = 0.f;
    float TimeSinceTrigger = 0.f;
    bool bActive = false;

    void AddTarget(UWidget* Widget);
    void Trigger();
    void Tick(float DeltaTime);
    void Reset();
    // Height of the pulse at x (0..1 of its duration): 0 at rest, 1 at the peak.
    static float Evaluate(float X);

private:
    void ApplyScale(float Scale);
};
