/*
 * Runs the game's window on SDL and OpenGL 3.3: it opens the window, feeds its events to the input
 * layer, draws each frame and limits the frame rate. Init must succeed before anything is shown;
 * after that the caller alternates PumpEvents and Present until PumpEvents returns false. Present
 * draws the collected scene, the world text and fade, then the widgets, and takes screenshots
 * between those steps. The drawable size and pixel scale set by UpdateViewport are shared by
 * drawing, pointer input and screenshots.
 */
#include "Engine/Window/SdlWindowBackend.h"

#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Render/ScreenshotRequest.h"
#include "Engine/Render/ViewProjection.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/Window/GLFunctions.h"
#include "Engine/Window/SceneCollector.h"
#include "Engine/Window/SdlAudioMixer.h"
#include "Engine/Window/SdlInput.h"
#include "Engine/Window/TrueTypeFontMeasure.h"
#include "Engine/Window/UIRenderer.h"
#include "Engine/Window/WorldRenderer.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <thread>

DEFINE_LOG_CATEGORY_STATIC(LogWindow, Log, All);

FSdlWindowBackend::FSdlWindowBackend() = default;

FSdlWindowBackend::~FSdlWindowBackend()
{
    Shutdown();
}

// A variable that is set but empty counts as no display.
bool FSdlWindowBackend::HasDisplay()
{
    const char* X11 = std::getenv("DISPLAY");
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    return (X11 && *X11) || (Wayland && *Wayland);
}

// Returns true at once if the window is already open. Every failure after SDL has started goes
// through Shutdown, so a failed Init leaves nothing half open and can be tried again.
bool FSdlWindowBackend::Init()
{
    if (Window) return true;
    if (!HasDisplay()) return false;
    const TCHAR* CommandLine = FCommandLine::Get();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    {
        UE_LOG(LogWindow, Log, TEXT("SDL video did not start: %s"), SDL_GetError());
        return false;
    }
    bInitializedSdl = true;
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    int32 Width = 1280, Height = 720;
    FParse::Value(CommandLine, TEXT("ResX="), Width);
    FParse::Value(CommandLine, TEXT("ResY="), Height);
    Width = FMath::Clamp(Width, 64, 16384);
    Height = FMath::Clamp(Height, 64, 16384);
    Uint32 Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (FParse::Param(CommandLine, TEXT("fullscreen"))) Flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    Window = SDL_CreateWindow("Kelpmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height, Flags);
    if (!Window)
    {
        UE_LOG(LogWindow, Log, TEXT("No window: %s"), SDL_GetError());
        Shutdown();
        return false;
    }
    Context = SDL_GL_CreateContext(Window);
    const char* Missing = nullptr;
    // The order matters: the GL functions can be loaded only once the context is current. Missing
    // stays null if an earlier step failed, and the log then gives SDL's error instead.
    if (!Context || SDL_GL_MakeCurrent(Window, Context) != 0 || !GL.Load(&Missing))
    {
        UE_LOG(LogWindow, Log, TEXT("No OpenGL 3.3 context: %s"), Missing ? Missing : SDL_GetError());
        Shutdown();
        return false;
    }
    SDL_GL_SetSwapInterval(FParse::Param(CommandLine, TEXT("NoVSync")) ? 0 : 1);

    Fonts = MakeShared<FTrueTypeFontMeasure>();
    if (!Fonts->Load()) UE_LOG(LogWindow, Warning, TEXT("Could not read %s: text will not show"), FTrueTypeFontMeasure::RegularFontPath());
    WorldRenderer = MakeUnique<FWorldRenderer>();
    UIRenderer = MakeUnique<FUIRenderer>();
    if (!WorldRenderer->Init() || !UIRenderer->Init(Fonts.get()))
    {
        UE_LOG(LogWindow, Log, TEXT("The window's shaders did not build"));
        Shutdown();
        return false;
    }
    Input = MakeUnique<FSdlInput>();
    Input->OpenControllers();
    Audio = MakeUnique<FSdlAudioMixer>();
    if (!FParse::Param(CommandLine, TEXT("NoSound"))) Audio->Open();

    float FixedDt = 1.f / 60.f;
    FParse::Value(CommandLine, TEXT("FixedDt="), FixedDt);
    // The limit follows the fixed time step unless MaxFPS= overrides it: FixedDt=0.02 gives 50
    // frames a second, and a zero or negative step gives 60. MaxFPS=0 turns the limit off in
    // Present.
    MaxFPS = FixedDt > 0.f ? 1.f / FixedDt : 60.f;
    FParse::Value(CommandLine, TEXT("MaxFPS="), MaxFPS);
    int32 ShotFrame = -1;
    if (FParse::Value(CommandLine, TEXT("ScreenshotAt="), ShotFrame)) ScreenshotAtFrame = ShotFrame;
    FParse::Value(CommandLine, TEXT("ScreenshotFile="), ScreenshotFile);

    // The widgets' layout measures with these fonts only if the default one was really read;
    // otherwise the measure in place is kept.
    if (Fonts->FontFor(FSlateFontInfo()).IsLoaded()) FUIFontMeasure::Set(Fonts);
    FScreenshotRequest::SetBackendWritesFrames(true);
    SDL_StartTextInput();
    UpdateViewport();
    // Frame pacing counts from here, so the time spent loading is not taken for lateness.
    NextFrameTime = FPlatformTime::Seconds();
    UE_LOG(LogWindow, Log, TEXT("Window open: %d x %d pixels, OpenGL %s"), DrawWidth, DrawHeight,
           reinterpret_cast<const char*>(GL.GetString(GL_VERSION)));
    return true;
}

// Can be called at any stage of a failed Init and again from the destructor, since each step
// checks what exists or resets an empty pointer.
void FSdlWindowBackend::Shutdown()
{
    // The shared screenshot, font and viewport state is reset only if this backend got as far as
    // starting SDL.
    if (Window || bInitializedSdl)
    {
        FScreenshotRequest::SetBackendWritesFrames(false);
        FUIFontMeasure::Set(nullptr);
        FViewportState::Reset();
    }
    // The mixer and the controllers are closed by their destructors, which need SDL still running.
    Audio.reset();
    Input.reset();
    // The renderers are destroyed with the context current and before it is deleted, because GL
    // calls need a current context.
    if (Context) SDL_GL_MakeCurrent(Window, Context);
    UIRenderer.reset();
    WorldRenderer.reset();
    Fonts.reset();
    if (Context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Context));
    Context = nullptr;
    if (Window) SDL_DestroyWindow(Window);
    Window = nullptr;
    if (bInitializedSdl) SDL_Quit();
    bInitializedSdl = false;
    // The loaded function pointers belonged to the deleted context; a later Init loads them
    // afresh.
    GL = FGLFunctions();
}

// Needs an open window. Sizes are kept at 1 or more so that later divisions and buffers hold even
// when SDL reports 0.
void FSdlWindowBackend::UpdateViewport()
{
    int WindowW = 0, WindowH = 0, PixelW = 0, PixelH = 0;
    SDL_GetWindowSize(Window, &WindowW, &WindowH);
    SDL_GL_GetDrawableSize(Window, &PixelW, &PixelH);
    DrawWidth = FMath::Max(PixelW, 1);
    DrawHeight = FMath::Max(PixelH, 1);
    // Drawable pixels per window unit: a 1280-wide window with a 2560-wide drawable gives 2. SDL
    // reports the mouse in window units, and the input code multiplies by this.
    PixelScale = WindowW > 0 ? double(DrawWidth) / WindowW : 1.0;
    // The layout is made for a 1080-pixel-high screen and scales with the height it gets.
    FViewportState& Viewport = FViewportState::Get();
    Viewport.Size = FIntPoint(DrawWidth, DrawHeight);
    // A height of 720 gives 0.667 and 2160 gives 2; anything below 270 stays at 0.25.
    Viewport.DPIScale = FMath::Clamp(float(DrawHeight) / 1080.f, 0.25f, 8.f);
}

// Uses the desktop's own resolution instead of switching the display mode. The viewport is updated
// at once, so the next frame need not wait for the resize event.
void FSdlWindowBackend::SetFullscreen(bool bFullscreen)
{
    if (!Window) return;
    SDL_SetWindowFullscreen(Window, bFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateViewport();
}

void FSdlWindowBackend::HandleEvent(const SDL_Event& Event)
{
    switch (Event.type)
    {
    case SDL_QUIT: bCloseRequested = true; return;
    case SDL_WINDOWEVENT:
        switch (Event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE: bCloseRequested = true; break;
        // SDL may send both events for one resize. Handling each is harmless, since UpdateViewport
        // reads the sizes anew.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateViewport(); break;
        // Keys held while the window loses focus would never see their release.
        case SDL_WINDOWEVENT_FOCUS_LOST: Input->ReleaseAll(); break;
        default: break;
        }
        return;
    default:
        if (Input) Input->HandleEvent(Event, PixelScale);
        return;
    }
}

// Drains the whole queue even after a close request, then returns false if one was made or if
// there is no window.
bool FSdlWindowBackend::PumpEvents()
{
    if (!Window) return false;
    SDL_Event Event;
    while (SDL_PollEvent(&Event)) HandleEvent(Event);
    return !bCloseRequested;
}

// Reads the back buffer, so it must run before the swap, after which that buffer's content is
// undefined. Alpha is set to 255, as the frame's own alpha has no meaning in a picture.
void FSdlWindowBackend::ReadFrame(TArray<FColor>& OutPixels, int32& OutWidth, int32& OutHeight) const
{
    OutWidth = DrawWidth;
    OutHeight = DrawHeight;
    TArray<uint8> Raw;
    Raw.SetNum(size_t(DrawWidth) * size_t(DrawHeight) * 4);
    GL.PixelStorei(GL_PACK_ALIGNMENT, 1);
    GL.ReadBuffer(GL_BACK);
    GL.ReadPixels(0, 0, DrawWidth, DrawHeight, GL_RGBA, GL_UNSIGNED_BYTE, Raw.data());
    OutPixels.SetNum(size_t(DrawWidth) * size_t(DrawHeight));
    for (int32 Y = 0; Y < DrawHeight; ++Y)
    {
        // OpenGL's rows start at the bottom.
        const uint8* Row = Raw.data() + size_t(DrawHeight - 1 - Y) * size_t(DrawWidth) * 4;
        for (int32 X = 0; X < DrawWidth; ++X)
            OutPixels[size_t(Y) * size_t(DrawWidth) + size_t(X)] = FColor(Row[X * 4], Row[X * 4 + 1], Row[X * 4 + 2], 255);
    }
}

void FSdlWindowBackend::WriteScreenshot()
{
    TArray<FColor> Pixels;
    int32 Width = 0, Height = 0;
    ReadFrame(Pixels, Width, Height);
    FScreenshotRequest::WritePendingScreenshot(&Pixels, Width, Height);
}

void FSdlWindowBackend::Present(UWorld* World)
{
    if (!Window) return;
    SDL_GL_MakeCurrent(Window, Context);
    // FramesPresented is raised at the end of Present, so ScreenshotAt=10 makes its request while
    // the tenth frame is being drawn, with nine already presented.
    if (ScreenshotAtFrame >= 0 && FramesPresented + 1 == ScreenshotAtFrame)
        FScreenshotRequest::RequestScreenshot(ScreenshotFile, true, ScreenshotFile.IsEmpty());

    FSceneCollector::Collect(World, Scene);
    WorldRenderer->Draw(Scene, DrawWidth, DrawHeight);

    // World text and debug strings, placed on the screen, and the camera fade over the world.
    UIRenderer->Begin(DrawWidth, DrawHeight);
    const FVector2D Size(DrawWidth, DrawHeight);
    const FVector Forward = Scene.View.Rotation.RotateVector(FVector(1, 0, 0));
    // Distance in pixels at which one world unit covers one pixel, from the horizontal field of
    // view: 1280 wide at 90 degrees gives 640 / tan(45) = 640. The clamp keeps the tangent away
    // from zero and from its pole at 180 degrees.
    const double Focal = (Size.X * 0.5) / std::tan(FMath::DegreesToRadians(FMath::Clamp(double(Scene.View.FOV), 1.0, 179.0)) * 0.5);
    TArray<FDrawnWorldText>& Drawn = FViewportState::Get().WorldTexts;
    // The list holds the current frame's text only.
    Drawn.Reset();
    // Where the HUD panels stand this frame: the widgets' paint (needed for the frame anyway) has them laid out.
    if (!Scene.Texts.IsEmpty() && FViewportState::Get().RefreshWorldTextKeepOut)
    {
        FUIViewport::Get().GetElements();
        FViewportState::Get().RefreshWorldTextKeepOut(World);
    }
    const TArray<FBox2D>& KeepOut = FViewportState::Get().WorldTextKeepOut;
    const float MaxTextPixels = FWorldRenderer::MaxWorldTextPixels * FViewportState::Get().DPIScale;
    for (const FSceneText& Text : Scene.Texts)
    {
        FVector2D Screen;
        // Depth is measured along the view direction, not as straight distance, so text behind the
        // camera comes out negative and is skipped below.
        const double Depth = FVector::DotProduct(Text.Location - Scene.View.Location, Forward);
        if (Depth <= FWorldRenderer::NearPlane || !FViewProjection::ProjectWorldToScreen(Scene.View, Size, Text.Location, Screen)) continue;
        // Text keeps its size in the world; nearer than a dozen times its height it would fill the view
        // with a few giant letters, so it is not drawn there.
        if (Depth < Text.WorldSize * FWorldRenderer::WorldTextNearHeights) continue;
        // Text too far away to read is a smudge of a pixel or two on a real screen, not a line of glyphs;
        // near the camera it stays at a readable label's size.
        const float FontSize = FMath::Min(float(Text.WorldSize * Focal / Depth) * 0.75f, MaxTextPixels);
        if (FontSize < FWorldRenderer::MinWorldTextPixels) continue;
        // Undoes the 0.75 above to get the line height in pixels. With a focal length of 640, text
        // of size 30 at depth 600 is 32 pixels high, giving a font size of 24 and a step of 32. It
        // is taken after the cap, so the lines of capped text move closer together too.
        const double LineStep = FontSize / 0.75;
        // A line break starts the next line below, never a glyph of its own. A label that would run under a
        // HUD panel is left out whole.
        const TArray<FString> Lines = KpSplitLines(Text.Text);
        bool bClear = true;
        // All lines are tested before the first is drawn, so a label is never cut in half.
        // Positions are worked out exactly as in the drawing loop below, or the test would cover
        // the wrong place.
        for (int32 Line = 0; Line < Lines.Num() && bClear && !KeepOut.IsEmpty(); ++Line)
        {
            FVector2D TopLeft, Extent;
            UIRenderer->MeasureScreenText(Screen + FVector2D(0.0, LineStep * Line), Lines[Line], FontSize, Text.HorizontalAlignment,
                                          TopLeft, Extent);
            const FVector2D Gap(FWorldRenderer::WorldTextKeepOutGap, FWorldRenderer::WorldTextKeepOutGap);
            const FBox2D Rect(TopLeft - Gap, TopLeft + Extent + Gap);
            for (const FBox2D& Panel : KeepOut)
                if (Panel.bIsValid && Rect.Intersect(Panel)) bClear = false;
        }
        if (!bClear) continue;
        // Each line drawn is recorded for the scripts that look for text on screen.
        for (int32 Line = 0; Line < Lines.Num(); ++Line)
        {
            FDrawnWorldText& Placed = Drawn.AddDefaulted_GetRef();
            UIRenderer->DrawScreenText(Screen + FVector2D(0.0, LineStep * Line), Lines[Line], FontSize, Text.Color,
                                       Text.HorizontalAlignment, &Placed);
            Placed.Source = Text.Source;
            // A line for which no text was recorded, such as a blank one, leaves no entry. The
            // next line still keeps its distance, as its place comes from the line number. Placed
            // must not be used after the Pop.
            if (Placed.Text.IsEmpty()) Drawn.Pop();
        }
    }
    // Drawn after the world text and before the widgets, so the fade covers the world and its
    // labels while the widgets stay visible. FadeAmount replaces the colour's own alpha.
    if (Scene.FadeAmount > 0.f)
    {
        FLinearColor Fade = Scene.FadeColor;
        Fade.A = Scene.FadeAmount;
        UIRenderer->DrawRect(FVector2D(0, 0), Size, Fade);
    }
    UIRenderer->End();

    // A request without the UI is taken here, with the world, its text and the fade drawn but no
    // widgets yet; one still pending after the widgets is taken below.
    if (FScreenshotRequest::IsScreenshotRequested() && !FScreenshotRequest::ShouldShowUI()) WriteScreenshot();
    UIRenderer->Begin(DrawWidth, DrawHeight);
    UIRenderer->DrawElements(FUIViewport::Get().GetElements());
    UIRenderer->End();
    if (FScreenshotRequest::IsScreenshotRequested()) WriteScreenshot();

    // Sound is heard from the same camera the frame was drawn from.
    if (Audio) Audio->Update(World, Scene.View.Location, Scene.View.Rotation);
    SDL_GL_SwapWindow(Window);
    ++FramesPresented;

    // The frame-rate limit (on top of any v-sync wait).
    if (MaxFPS > 0.f)
    {
        // The deadline moves on from the previous deadline, not from now, so a slightly late frame
        // is made up by the next. At 60 frames a second, a 20 ms frame misses its 16.7 ms slot by
        // 3.3 ms and the following wait is that much shorter. After falling more than a quarter of
        // a second behind, the pace restarts from now, which avoids a burst of frames without any
        // wait.
        NextFrameTime += 1.0 / MaxFPS;
        const double Wait = NextFrameTime - FPlatformTime::Seconds();
        if (Wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(Wait));
        else if (Wait < -0.25) NextFrameTime = FPlatformTime::Seconds();
    }
}
