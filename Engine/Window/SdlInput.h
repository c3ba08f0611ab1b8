#pragma once
// SDL's keyboard, text, mouse and game-controller events turned into the layer's keys and fed to the
// input router (which gives the widget layer its look first).
#include "Engine/Input/Key.h"
#include "Engine/Core/Map.h"

#include <SDL.h>

class FSdlInput
{
public:
    ~FSdlInput() { CloseControllers(); }

    // The layer's key for an SDL key (by key code, so letters follow the keyboard layout); invalid
    // when the layer has none.
    static FKey KeyFromSdl(SDL_Keycode KeyCode, SDL_Scancode ScanCode);
    static FKey KeyFromControllerButton(Uint8 Button);

    // Handles an input event; false when it was not one. PixelScale turns window coordinates into
    // viewport pixels.
    bool HandleEvent(const SDL_Event& Event, double PixelScale);
    // Lets go of every held key (the window lost focus).
    void ReleaseAll();
    void OpenControllers();
    void CloseControllers();

private:
    void ControllerAxis(Uint8 Axis, Sint16 Value);

    TMap<int32, SDL_GameController*> Controllers;
};
