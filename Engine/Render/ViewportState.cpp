/*
 * Keeps one shared viewport state, built on first use; Reset overwrites it in place, so references
 * stay valid.
 */
#include "Engine/Render/ViewportState.h"

FVector2D FViewportState::GetScaledSize() const
{
    const double Scale = DPIScale > 0.f ? DPIScale : 1.0;
    return GetSizeVector() / Scale;
}

FViewportState& FViewportState::Get()
{
    static FViewportState State;
    return State;
}

void FViewportState::Reset()
{
    Get() = FViewportState();
}
