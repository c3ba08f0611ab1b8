#pragma once
// The one owner of the full-screen UI: the root widget with its screen and modal stacks, the pause a
// pausing screen puts on a standalone game, and handing input back to the game when the last one closes.
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Object/ObjectPtr.h"

class APlayerController;
class UCommonActivatableWidget;
class USorvoUIRootWidget;
class UWorld;

class USorvoUISubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(USorvoUISubsystem, UGameInstanceSubsystem)

public:
    USorvoUISubsystem();

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Class of the root widget to create.
    TSubclassOf<USorvoUIRootWidget> RootWidgetClass;
    // The root widget once created; held weakly (the viewport keeps it alive).
    TWeakObjectPtr<USorvoUIRootWidget> RootWidget;

    void EnsureRootWidget(APlayerController* OwningController);
    // The root while it is on the viewport: a root whose world went away (level change) counts as none.
    USorvoUIRootWidget* GetRootWidget() const;

    // Opens a screen on top of the menu stack; null when it could not be opened.
    UCommonActivatableWidget* PushScreen(TSubclassOf<UCommonActivatableWidget> ScreenClass);
    // Opens a modal on top of the modal stack; null when it could not be opened.
    UCommonActivatableWidget* PushModal(TSubclassOf<UCommonActivatableWidget> ModalClass);
    // The new modal only when it is a T.
    template <typename T> T* PushModal(UClass* ModalClass = T::StaticClass())
    {
        return Cast<T>(PushModal(TSubclassOf<UCommonActivatableWidget>(ModalClass)));
    }
    // Closes exactly one widget: the top modal, else the top screen.
    void PopScreen();

    bool IsMenuScreenActive() const;
    bool IsModalActive() const;
    // The top modal or screen is one that pauses the game alone; in a crew, where nothing pauses, the
    // player's own driving stops while it is open.
    bool IsTopScreenPausing() const;

    void RestoreGameInput();
    void RestoreGameInputForRoot(USorvoUIRootWidget* Root);
    void TravelToLevel(FName LevelName);

    // The per-frame pause check (on the core ticker); always asks to stay registered.
    bool UpdateGamePause(float DeltaTime);
    bool IsPausedByUI() const { return bPausedByUI; }
    // A game started with -headless: no one looks at its screens, so none of them holds its clock.
    static bool IsHeadlessRun();
    // A menu screen or a modal stands over the HUD of WorldContext's game (in a window): the HUD's parts at
    // the bottom centre, where the screens put their buttons, wait out of sight under it.
    static bool IsHUDCoveredByScreen(const UObject* WorldContext);

    // Body of "Contracts.Open": closes the top modal or screen when a screen is open, else opens contracts.
    static void ToggleContractsScreen(UWorld* World);
    // Body of "UI.CheckLayout [WidgetClass]": checks how the texts of the top modal or screen (or of the
    // shown viewport widget of that class) lie in this frame and logs what is wrong, or that all is well;
    // "HUD" checks that the laid-out HUD panels and the wayfinding card keep clear of each other and of the
    // rest of the HUD.
    // "HUD Bins" also checks that the HUD draws over none of the bins in view (near the camera and not hidden
    // behind anything), projected through the player's camera: each bin is logged where it shows, and one
    // under the HUD is a "bin under" fault. "HUD Signs" also checks the world text drawn against itself:
    // a line of one sign or label running into another's is a "world text over" fault.
    // Returns the number of faults.
    static int32 CheckLayout(UWorld* World, const FString& WidgetClassName, bool bWithBins = false, bool bWithSigns = false);

private:
    FTSTicker::FDelegateHandle PauseTickerHandle;
    bool bPausedByUI = false;
    TWeakObjectPtr<UWorld> LastWorld;
};
