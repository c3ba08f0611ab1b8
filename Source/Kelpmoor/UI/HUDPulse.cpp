/*
 * Scales a set of weakly held widgets up and back along one curve: Trigger starts it, Tick
 * advances and applies it, and Reset returns them to scale 1.
 */
#include "Kelpmoor/UI/HUDPulse.h"

#include <algorithm>
#include <cmath>

#include "Engine/UI/Widget.h"

void FHUDPulse::AddTarget(UWidget* Widget)
{
    if (!Widget)
        return;
    for (const TWeakObjectPtr<UWidget>& Target : Targets)
        if (Target.Get() == Widget)
            return;
    Targets.Add(TWeakObjectPtr<UWidget>(Widget));
}

void FHUDPulse::Trigger()
{
    if (TimeSinceTrigger < Cooldown)
        return;
    // Read before Elapsed is rewritten: from a height of 0.75 the inverse of the rise gives 0.15
    // of Duration, where Evaluate returns 0.75 again.
    const float A = bActive && Duration > 0.f ? Evaluate(Elapsed / Duration) : 0.f;
    TimeSinceTrigger = 0.f;
    bActive = true;
    // Restart on the rising edge at the height already reached, so a retrigger never jumps.
    Elapsed = (1.f - std::sqrt(1.f - std::clamp(A, 0.f, 1.f))) * 0.3f * Duration;
}

void FHUDPulse::Tick(float DeltaTime)
{
    // Capped at Cooldown, which is enough for the test in Trigger to pass.
    TimeSinceTrigger = std::min(TimeSinceTrigger + DeltaTime, Cooldown);
    if (!bActive)
        return;
    Elapsed += DeltaTime;
    if (Elapsed >= Duration)
    {
        Reset();
        return;
    }
    ApplyScale(1.f + Evaluate(Elapsed / Duration) * (PeakScale - 1.f));
}

void FHUDPulse::Reset()
{
    bActive = false;
    Elapsed = 0.f;
    ApplyScale(1.f);
}

float FHUDPulse::Evaluate(float X)
{
    X = std::clamp(X, 0.f, 1.f);
    if (X < 0.3f)
    {
        const float R = 1.f - X / 0.3f;
        return 1.f - R * R;
    }
    // The swing crosses zero at Y = 1/3, dips below rest, and is back at 0 when Y reaches 1.
    const float Y = (X - 0.3f) / 0.7f;
    return std::cos(1.5f * 3.14159265358979f * Y) * (1.f - Y) * (1.f - Y);
}

void FHUDPulse::ApplyScale(float Scale)
{
    for (const TWeakObjectPtr<UWidget>& Target : Targets)
        if (UWidget* Widget = Target.Get())
            Widget->SetRenderScale(FVector2D(Scale, Scale));
}
