#pragma once
// A back end that shows the game in a window: the executable registers a factory with the engine loop
// when it was built with one, and the loop drives it each frame. The engine library itself never
// includes a window, GPU or sound-card header; without a registered back end the game runs headless.
#include "Engine/Core/Templates.h"

class UWorld;

class IWindowBackend
{
public:
    virtual ~IWindowBackend() = default;
    // Opens the window; false when no display can be used (the loop then runs headless).
    virtual bool Init() = 0;
    // Takes the window's events in before the frame; false once the window was closed.
    virtual bool PumpEvents() = 0;
    // Draws the frame just simulated and shows it.
    virtual void Present(UWorld* World) = 0;
    virtual void Shutdown() = 0;
};

using FWindowBackendFactory = TFunction<TUniquePtr<IWindowBackend>()>;
