#pragma once
// The game viewport's size in pixels and its DPI scale: set by the window back end (or a test), read by
// projection, widget layout and screenshots. Headless it is 1920 x 1080 at scale 1.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"

class UWorld;

// A line of world text as the window drew it on the screen (top-left and size in pixels).
struct FDrawnWorldText
{
    FString Text;
    FVector2D Position = FVector2D(0, 0);
    FVector2D Size = FVector2D(0, 0);
    // What the text belongs to (an actor: the lines of one sign share it); nullptr when unknown.
    const void* Source = nullptr;
};

struct FViewportState
{
    FIntPoint Size = FIntPoint(1920, 1080);
    float DPIScale = 1.f;
    // The world text the window drew in its last frame (scripted runs find it like widget text).
    TArray<FDrawnWorldText> WorldTexts;
    // Where the game's HUD panels stand (pixels): a world label that would run under one of them is not
    // drawn, so signs in the world never sit behind the minimap, a card or the load bars.
    TArray<FBox2D> WorldTextKeepOut;
    // Fills WorldTextKeepOut for a world as its HUD stands now. The window calls it in each frame it has
    // world text to place, once the frame's widgets are laid out, so a card that has just appeared or grown
    // is kept clear of at once; unset, the list stays as it was put.
    TFunction<void(const UWorld*)> RefreshWorldTextKeepOut;

    FVector2D GetSizeVector() const { return FVector2D(double(Size.X), double(Size.Y)); }
    // The size in layout units (pixels divided by the DPI scale).
    FVector2D GetScaledSize() const;

    static FViewportState& Get();
    // Back to the headless default.
    static void Reset();
};
