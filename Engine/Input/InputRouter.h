#pragma once
// Where raw input enters the game: the window back end and the scripted test source call these. A
// widget layer may look at keys first (and keep them); the rest go to the local player's controller,
// which hears them on its next frame.
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/Templates.h"
#include "Engine/Input/InputCoreTypes.h"
#include "Engine/Input/Key.h"
#include "Engine/Object/Object.h"

class APlayerController;

class FInputRouter
{
public:
    static FInputRouter& Get();

    // Says whether anything used the input.
    bool InputKey(const FKey& Key, EInputEvent Event, float Amount = 1.f, bool bGamepad = false);
    bool InputAxis(const FKey& Key, float Delta, float DeltaTime = 0.f, int32 NumSamples = 1, bool bGamepad = false);
    bool InputChar(TCHAR Character);
    // The cursor's position in the viewport, in pixels.
    void InputMouseMove(const FVector2D& ScreenPosition);
    const FVector2D& GetMousePosition() const { return MousePosition; }
    // When the player last pressed, moved or typed anything (platform seconds; 0 before the first).
    double GetLastInteractionSeconds() const { return LastInteractionSeconds; }

    // Key and character pre-filters (return true to keep the input from the game); one of each.
    using FKeyHandler = TFunction<bool(const FKey& Key, EInputEvent Event)>;
    using FCharHandler = TFunction<bool(TCHAR Character)>;
    using FMouseMoveHandler = TFunction<void(const FVector2D& ScreenPosition)>;
    void SetWidgetKeyHandler(FKeyHandler Handler) { WidgetKeyHandler = MoveTemp(Handler); }
    void SetWidgetCharHandler(FCharHandler Handler) { WidgetCharHandler = MoveTemp(Handler); }
    void SetWidgetMouseMoveHandler(FMouseMoveHandler Handler) { WidgetMouseMoveHandler = MoveTemp(Handler); }
    void ClearWidgetHandlers();

    // The controller that hears game input; each new local player controller takes over.
    void SetTargetPlayerController(APlayerController* Controller);
    APlayerController* GetTargetPlayerController() const;

private:
    FKeyHandler WidgetKeyHandler;
    FCharHandler WidgetCharHandler;
    FMouseMoveHandler WidgetMouseMoveHandler;
    FWeakObjectPtr Target;
    FVector2D MousePosition = FVector2D(0, 0);
    double LastInteractionSeconds = 0.0;
};
