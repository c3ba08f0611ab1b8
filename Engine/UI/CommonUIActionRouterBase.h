#pragma once
// The local player's UI input router: it applies the input the top-most active screen wants (game,
// menu or both; mouse capture; cursor) to the player's controller whenever screens activate or
// deactivate.
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/LocalPlayerSubsystem.h"
#include "Engine/UI/UIInputConfig.h"

class APlayerController;
class UCommonActivatableWidget;
class UWidget;

DECLARE_MULTICAST_DELEGATE_OneParam(FOnActiveInputModeChanged, ECommonInputMode);

class UCommonUIActionRouterBase : public ULocalPlayerSubsystem
{
    KP_CLASS(UCommonUIActionRouterBase, ULocalPlayerSubsystem)

public:
    static UCommonUIActionRouterBase* Get(const UWidget& ContextWidget);
    // Re-reads the active screens of the widget's owning player and applies their input.
    static void RefreshFor(const UCommonActivatableWidget* Widget);

    // The input of the top-most active screen of Controller that asks for one; unset when none does.
    static TOptional<FUIInputConfig> FindDesiredConfig(const APlayerController* Controller);
    static void ApplyToController(APlayerController* Controller, const FUIInputConfig& Config);

    void RefreshActiveInputConfig();
    void SetActiveUIInputConfig(const FUIInputConfig& Config);
    ECommonInputMode GetActiveInputMode() const { return ActiveConfig.InputMode; }
    const FUIInputConfig& GetActiveInputConfig() const { return ActiveConfig; }
    FOnActiveInputModeChanged OnActiveInputModeChanged;

    // What applies when no active screen asks for anything, once a screen has.
    FUIInputConfig DefaultConfig = FUIInputConfig(ECommonInputMode::Game, EMouseCaptureMode::CapturePermanently);

private:
    FUIInputConfig ActiveConfig = FUIInputConfig(ECommonInputMode::Game, EMouseCaptureMode::CapturePermanently);
    bool bHasApplied = false;
};

// The per-player name the game uses for the same router.
using UUIInputRouter = UCommonUIActionRouterBase;
