#pragma once
// The window back end: an SDL2 window (title "Kelpmoor") with an OpenGL 3.3 core context that draws
// the world from the player's camera and the widget layer over it, feeds keyboard, mouse and
// game-controller input to the input router, mixes the world's sounds, and answers screenshot
// requests with the real frame.
//
// Command line: -windowed (default) or -fullscreen, -ResX=W -ResY=H, -NoVSync, -MaxFPS=N (0: no
// limit; default the frame rate of the fixed step), -ScreenshotAt=N with -ScreenshotFile=Name (take
// a screenshot of frame N), -NoSound.
#include "Engine/Core/Templates.h"
#include "Engine/Launch/WindowBackend.h"
#include "Engine/Window/SceneFrame.h"

struct SDL_Window;
union SDL_Event;
class FSdlAudioMixer;
class FSdlInput;
class FTrueTypeFontMeasure;
class FUIRenderer;
class FWorldRenderer;

class FSdlWindowBackend : public IWindowBackend
{
public:
    FSdlWindowBackend();
    ~FSdlWindowBackend() override;

    // True when a display is named in the environment (DISPLAY or WAYLAND_DISPLAY).
    static bool HasDisplay();

    bool Init() override;
    bool PumpEvents() override;
    void Present(UWorld* World) override;
    void Shutdown() override;

    // One event as the pump would take it (tests push theirs through SDL's queue instead).
    void HandleEvent(const SDL_Event& Event);
    // The frame just drawn, read back from the GPU (top row first).
    void ReadFrame(TArray<struct FColor>& OutPixels, int32& OutWidth, int32& OutHeight) const;
    const FSceneFrame& GetLastScene() const { return Scene; }
    bool IsOpen() const { return Window != nullptr; }
    bool IsCloseRequested() const { return bCloseRequested; }
    int64 GetFramesPresented() const { return FramesPresented; }

    void SetFullscreen(bool bFullscreen);
    void SetMaxFPS(float InMaxFPS) { MaxFPS = InMaxFPS; }

private:
    void UpdateViewport();
    void WriteScreenshot();

    SDL_Window* Window = nullptr;
    void* Context = nullptr;
    TSharedPtr<FTrueTypeFontMeasure> Fonts;
    TUniquePtr<FWorldRenderer> WorldRenderer;
    TUniquePtr<FUIRenderer> UIRenderer;
    TUniquePtr<FSdlInput> Input;
    TUniquePtr<FSdlAudioMixer> Audio;
    FSceneFrame Scene;
    int32 DrawWidth = 0, DrawHeight = 0;
    double PixelScale = 1.0;
    float MaxFPS = 60.f;
    double NextFrameTime = 0.0;
    bool bCloseRequested = false;
    bool bInitializedSdl = false;
    int64 FramesPresented = 0;
    int64 ScreenshotAtFrame = -1;
    FString ScreenshotFile;
};
