/*
 * Sets up the menu level without a pawn: at begin play it creates the UI root, pushes the main
 * menu and gives input to the UI. Without a player 0 controller nothing is shown.
 */
#include "Kelpmoor/Framework/MenuGameMode.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/InputModes.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/MainMenuWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

KP_IMPLEMENT_CLASS(AMenuGameMode)

AMenuGameMode::AMenuGameMode()
{
    DefaultPawnClass = nullptr;
    PlayerControllerClass = APlayerController::StaticClass();
}

void AMenuGameMode::BeginPlay()
{
    Super::BeginPlay();
    APlayerController* Controller = UGameplayStatics::GetPlayerController(this, 0);
    if (!Controller)
        return;

    if (USorvoUISubsystem* UI = UGameInstance::GetSubsystem<USorvoUISubsystem>(GetGameInstance()))
    {
        // The root is ensured before the menu is pushed; keep this order.
        UI->EnsureRootWidget(Controller);
        UI->PushScreen(UMainMenuWidget::StaticClass());
        UE_LOG(LogKelpmoor, Log, TEXT("MenuGameMode: main menu shown"));
    }
    // Runs even when there is no UI subsystem, so the cursor and input mode don't depend on the
    // menu having been pushed.
    Controller->bShowMouseCursor = true;
    Controller->SetInputMode(FInputModeUIOnly());
}
