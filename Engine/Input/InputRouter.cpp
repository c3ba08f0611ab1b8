/*
 * Passes raw key, axis, character and cursor events on to optional widget handlers and to the
 * target controller's PlayerInput, and notes when the player was last active. Keys go to the
 * widget handler first and reach the game if it declines them. Axis input bypasses the widgets,
 * while characters and cursor moves go to them alone. The controller is held weakly, so without a
 * live target the game side reports input as unused.
 */
#include "Engine/Input/InputRouter.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Input/PlayerInput.h"

FInputRouter& FInputRouter::Get()
{
    static FInputRouter* Router = new FInputRouter();
    return *Router;
}

bool FInputRouter::InputKey(const FKey& Key, EInputEvent Event, float Amount, bool bGamepad)
{
    LastInteractionSeconds = FPlatformTime::Seconds();
    if (WidgetKeyHandler)
    {
        // A copy: the handler may replace itself.
        const FKeyHandler Handler = WidgetKeyHandler;
        if (Handler(Key, Event))
        {
            // A release the widgets keep must still reach a key the game saw go down.
            APlayerController* Controller = GetTargetPlayerController();
            if (Event == IE_Released && Controller && Controller->PlayerInput && Controller->PlayerInput->IsPressed(Key))
                Controller->PlayerInput->InputKey(Key, Event, Amount, bGamepad);
            // Reported as used whatever PlayerInput returned for the release, since the widgets
            // kept the key.
            return true;
        }
    }
    // Looked up after the handler ran, so a target it has just set is the one that hears the key.
    APlayerController* Controller = GetTargetPlayerController();
    if (!Controller || !Controller->PlayerInput) return false;
    return Controller->PlayerInput->InputKey(Key, Event, Amount, bGamepad);
}

bool FInputRouter::InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
    // A zero delta, as from a stick at rest, does not count as activity.
    if (Delta != 0.f) LastInteractionSeconds = FPlatformTime::Seconds();
    APlayerController* Controller = GetTargetPlayerController();
    if (!Controller || !Controller->PlayerInput) return false;
    return Controller->PlayerInput->InputAxis(Key, Delta, DeltaTime, NumSamples, bGamepad);
}

bool FInputRouter::InputChar(TCHAR Character)
{
    LastInteractionSeconds = FPlatformTime::Seconds();
    if (!WidgetCharHandler) return false;
    // Copied for the same reason as in InputKey.
    const FCharHandler Handler = WidgetCharHandler;
    return Handler(Character);
}

void FInputRouter::InputMouseMove(const FVector2D& ScreenPosition)
{
    // A repeated report of the same position is not activity, but the handler still hears it.
    if (ScreenPosition != MousePosition) LastInteractionSeconds = FPlatformTime::Seconds();
    MousePosition = ScreenPosition;
    if (WidgetMouseMoveHandler)
    {
        const FMouseMoveHandler Handler = WidgetMouseMoveHandler;
        Handler(ScreenPosition);
    }
}

void FInputRouter::ClearWidgetHandlers()
{
    WidgetKeyHandler = nullptr;
    WidgetCharHandler = nullptr;
    WidgetMouseMoveHandler = nullptr;
}

void FInputRouter::SetTargetPlayerController(APlayerController* Controller)
{
    Target = FWeakObjectPtr(Controller);
}

APlayerController* FInputRouter::GetTargetPlayerController() const
{
    // The cast relies on SetTargetPlayerController being the one place that fills Target.
    return static_cast<APlayerController*>(Target.Get());
}
