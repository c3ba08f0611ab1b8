/*
 * Chooses the input mode, mouse capture and cursor a player gets from the screens that are active.
 * A screen calls RefreshFor when it switches on or off; the top-most screen of that player with a
 * wish decides, and the result is applied to the controller. With a local player the router
 * subsystem does this and remembers the active config; otherwise a static path applies it
 * directly. Both paths restore a game setup only after a screen's config has been applied.
 */
#include "Engine/UI/CommonUIActionRouterBase.h"

#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/CommonActivatableWidget.h"

KP_IMPLEMENT_CLASS(UCommonUIActionRouterBase)

namespace
{
// Controllers without a local player keep their applied state here.
bool& AppliedWithoutPlayer()
{
    // One flag shared by all controllers that take the path without a router; once set it stays
    // set.
    static bool bApplied = false;
    return bApplied;
}
} // namespace

UCommonUIActionRouterBase* UCommonUIActionRouterBase::Get(const UWidget& ContextWidget)
{
    ULocalPlayer* Player = ContextWidget.GetOwningLocalPlayer();
    return Player ? Player->GetSubsystem<UCommonUIActionRouterBase>() : nullptr;
}

TOptional<FUIInputConfig> UCommonUIActionRouterBase::FindDesiredConfig(const APlayerController* Controller)
{
    for (UCommonActivatableWidget* W : UCommonActivatableWidget::GetActiveWidgetsTopFirst())
    {
        // Screens of other players have no say in this controller's input.
        if (W->GetOwningPlayer() != Controller) continue;
        TOptional<FUIInputConfig> Config = W->GetDesiredInputConfig();
        // Screens without a wish are passed over: if the top one is unset and the one below asks
        // for Menu, Menu wins.
        if (Config.IsSet()) return Config;
    }
    return TOptional<FUIInputConfig>();
}

void UCommonUIActionRouterBase::ApplyToController(APlayerController* Controller, const FUIInputConfig& Config)
{
    if (!Controller) return;
    const bool bCaptured = Config.MouseCaptureMode == EMouseCaptureMode::CapturePermanently ||
                           Config.MouseCaptureMode == EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown;
    const EMouseLockMode Lock = bCaptured ? EMouseLockMode::LockAlways : EMouseLockMode::DoNotLock;
    switch (Config.InputMode)
    {
    case ECommonInputMode::Game:
    {
        FInputModeGameOnly Mode;
        Mode.MouseLockMode = Lock;
        // Inverted on purpose: the mode that includes the initial mouse down must not consume it,
        // so the capturing click also reaches the game.
        Mode.SetConsumeCaptureMouseDown(Config.MouseCaptureMode != EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown);
        Controller->SetInputMode(Mode);
        Controller->bShowMouseCursor = false;
        break;
    }
    case ECommonInputMode::Menu:
    {
        FInputModeUIOnly Mode;
        Mode.SetLockMouseToViewportBehavior(Lock);
        Controller->SetInputMode(Mode);
        // The cursor hides only when the mouse is captured and the config asks for it; with either
        // one false it shows.
        Controller->bShowMouseCursor = !(bCaptured && Config.bHideCursorDuringViewportCapture);
        break;
    }
    case ECommonInputMode::All:
    {
        FInputModeGameAndUI Mode;
        Mode.SetLockMouseToViewportBehavior(Lock);
        Mode.SetHideCursorDuringCapture(Config.bHideCursorDuringViewportCapture);
        Controller->SetInputMode(Mode);
        Controller->bShowMouseCursor = !(bCaptured && Config.bHideCursorDuringViewportCapture);
        break;
    }
    }
}

void UCommonUIActionRouterBase::RefreshFor(const UCommonActivatableWidget* Widget)
{
    if (!Widget) return;
    APlayerController* PC = Widget->GetOwningPlayer();
    if (!PC) return;
    if (ULocalPlayer* Player = PC->GetLocalPlayer())
        if (UCommonUIActionRouterBase* Router = Player->GetSubsystem<UCommonUIActionRouterBase>())
        {
            Router->RefreshActiveInputConfig();
            // The router has done the work, so the direct path below must not apply a second
            // config.
            return;
        }
    const TOptional<FUIInputConfig> Config = FindDesiredConfig(PC);
    if (Config.IsSet())
    {
        // Marks that a screen took over the input, so that a later refresh finding no config puts
        // game input back.
        AppliedWithoutPlayer() = true;
        ApplyToController(PC, Config.GetValue());
    }
    else if (AppliedWithoutPlayer())
        ApplyToController(PC, FUIInputConfig(ECommonInputMode::Game, EMouseCaptureMode::CapturePermanently));
}

void UCommonUIActionRouterBase::RefreshActiveInputConfig()
{
    ULocalPlayer* Player = GetLocalPlayer();
    APlayerController* PC = Player ? Player->PlayerController : nullptr;
    const TOptional<FUIInputConfig> Config = FindDesiredConfig(PC);
    if (Config.IsSet()) SetActiveUIInputConfig(Config.GetValue());
    // Only once a screen has set the input does its absence put the game's back.
    else if (bHasApplied) SetActiveUIInputConfig(DefaultConfig);
}

void UCommonUIActionRouterBase::SetActiveUIInputConfig(const FUIInputConfig& Config)
{
    // Read before ActiveConfig is overwritten, or the comparison at the end would never see a
    // change.
    const ECommonInputMode OldMode = ActiveConfig.InputMode;
    ActiveConfig = Config;
    bHasApplied = true;
    ULocalPlayer* Player = GetLocalPlayer();
    // Without a player this passes null and nothing is applied, yet the config is still recorded
    // as active.
    ApplyToController(Player ? Player->PlayerController : nullptr, Config);
    // Only a new input mode is announced; a change of mouse capture alone is applied silently.
    if (OldMode != Config.InputMode) OnActiveInputModeChanged.Broadcast(Config.InputMode);
}
