#pragma once
// The local player's controller in gameplay levels: builds the in-game HUD, binds the screen and radio
// keys, and shows the possessed vehicle's interaction prompts one at a time.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Framework/InteractionPromptState.h"
#include "Kelpmoor/Types/WasteType.h"

class ASorvoVanPawn;
class ATruckYardBase;
class UInputAction;
class UInputComponent;
class UUserWidget;
class UDialogueComponent;
class UPhotoModeComponent;
class UKPCoopControllerComponent;
class UKPCrewHUDWidget;
class USorvoCollectionHUDWidget;
class UVehicleHUDWidget;
class UGameplayFeedbackHUDWidget;
class UInteractionPromptHUDWidget;
class UHaulageHUDWidget;
class UWayfindingHUDWidget;
class UMinimapHUDWidget;
class UExperienceHUDWidget;
class UMessageLogHUDWidget;
class UCollectPopupHUDWidget;
class UReversingGuideHUDWidget;
class UUrgentAlertHUDWidget;
class URandomEventHUDWidget;
class UWindscreenHUDWidget;
class URadioChatterHUDWidget;
class UPedestrianEmoteHUDWidget;
class UVehicleRadioHUDWidget;
class UWeighbridgeReadoutWidget;
class ULuckyFindPopupWidget;
class UMilestoneStampWidget;
class UDoseMeterHUDWidget;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnActiveVehicleChanged, ASorvoVanPawn*, NewVehicle);

class AKelpmoorPlayerController : public APlayerController
{
    KP_CLASS(AKelpmoorPlayerController, APlayerController)

public:
    AKelpmoorPlayerController();

    // Fired after a vehicle is bound, and with null after it is released.
    FOnActiveVehicleChanged OnActiveVehicleChanged;

    UDialogueComponent* DialogueComponent = nullptr;
    UPhotoModeComponent* PhotoModeComponent = nullptr;
    // Input and the camera keep running in a paused game (photo mode sets it for its shoot).
    bool bShouldPerformFullTickWhenPaused = false;
    UKPCoopControllerComponent* CoopComponent = nullptr;

    // The last pawn handed to BindVehicle.
    TWeakObjectPtr<APawn> BoundVehicle;

    UKPCrewHUDWidget* CoopHUDWidget = nullptr;

    // The latest prompt of each interaction source, indexed by EInteractionPromptKind.
    FInteractionPromptState PromptStates[InteractionPromptKindCount];
    // What the prompt widget shows right now.
    bool bPromptShown = false;
    FText ShownPromptText;
    // The truck yard whose own prompt shows because the driven vehicle is in reach of it.
    TWeakObjectPtr<ATruckYardBase> HubPromptYard;

    // Widget classes are set on the blueprint subclass; the native defaults are empty.
    TSubclassOf<UUserWidget> HUDWidgetClass;
    USorvoCollectionHUDWidget* HUDWidget = nullptr;
    TSubclassOf<UUserWidget> VehicleHUDWidgetClass;
    UVehicleHUDWidget* VehicleHUDWidget = nullptr;
    TSubclassOf<UUserWidget> GameplayFeedbackHUDWidgetClass;
    UGameplayFeedbackHUDWidget* GameplayFeedbackHUDWidget = nullptr;
    TSubclassOf<UUserWidget> InteractionPromptHUDWidgetClass;
    UInteractionPromptHUDWidget* InteractionPromptHUDWidget = nullptr;
    TSubclassOf<UUserWidget> HaulageHUDWidgetClass;
    UHaulageHUDWidget* HaulageHUDWidget = nullptr;
    UWayfindingHUDWidget* WayfindingHUDWidget = nullptr;
    UMinimapHUDWidget* MinimapHUDWidget = nullptr;
    TSubclassOf<UUserWidget> ExperienceHUDWidgetClass;
    UExperienceHUDWidget* ExperienceHUDWidget = nullptr;
    UMessageLogHUDWidget* MessageLogHUDWidget = nullptr;
    UCollectPopupHUDWidget* CollectPopupHUDWidget = nullptr;
    UReversingGuideHUDWidget* ReversingGuideHUDWidget = nullptr;
    UUrgentAlertHUDWidget* UrgentAlertHUDWidget = nullptr;
    URandomEventHUDWidget* RandomEventHUDWidget = nullptr;
    UWindscreenHUDWidget* WindscreenHUDWidget = nullptr;
    URadioChatterHUDWidget* RadioChatterHUDWidget = nullptr;
    UPedestrianEmoteHUDWidget* PedestrianEmoteHUDWidget = nullptr;
    UVehicleRadioHUDWidget* VehicleRadioHUDWidget = nullptr;
    UWeighbridgeReadoutWidget* WeighbridgeReadoutWidget = nullptr;
    ULuckyFindPopupWidget* LuckyFindPopupWidget = nullptr;
    UMilestoneStampWidget* MilestoneStampWidget = nullptr;
    UDoseMeterHUDWidget* DoseMeterHUDWidget = nullptr;

    void BeginPlay() override;
    // A crew member's controller becomes this machine's own only after it has begun play: its HUD is
    // made then.
    void ReceivedPlayer() override;
    void SetupInputComponent() override;
    // Run on a network client once the server's possession has arrived.
    void AcknowledgePossession(APawn* P) override;

    // Handlers bound to the vehicle's component events.
    void HandleCollectionProgressChanged(bool bIsCollecting, float ProgressFraction);
    void HandleCollectPromptVisibilityChanged(bool bShouldShow, EWasteType WasteType);
    void HandleWeighbridgePrompt(bool bVisible, const FText& PromptText);
    void HandleHaulagePrompt(bool bVisible, const FText& PromptText);
    void HandleDisposalPrompt(bool bVisible, const FText& PromptText);
    void HandleRefuelPrompt(bool bVisible, const FText& PromptText);
    void HandleRestAreaPrompt(bool bVisible, const FText& PromptText);
    void HandleWorkshopPrompt(bool bVisible, const FText& PromptText);
    void HandleShowroomPrompt(bool bVisible, const FText& PromptText);
    void HandleTruckYardPrompt(bool bVisible, const FText& PromptText);
    // Shows the yard's prompt over the yard (hiding the one shown before); null hides it.
    void ShowTruckYardHubPrompt(ATruckYardBase* Yard);

    void SetPromptState(EInteractionPromptKind Kind, bool bVisible, const FText& Text);
    // The scrap crane's prompt.
    void SetCranePrompt(bool bVisible, const FText& Text);
    // Shows the highest-priority visible prompt, touching the widget only when that changes.
    void RefreshInteractionPrompt();
    void ClearPrompts();
    void BindVehicle(APawn* Pawn);

    // Key handlers; each does nothing while a menu screen is open.
    void RadioNextStation();
    void RadioPreviousStation();
    void RadioTogglePower();
    void RadioVolumeUp();
    void RadioVolumeDown();
    void OpenRadioScreen();
    void OpenPremiumShop();
    void OpenProductionScreen();
    void ToggleUnloadMode();
    void ToggleCollectionRoute();
    void OpenFastTravelScreen();
    void OpenCrewChat();
    void PlaceCrewPing();
    void OpenCrewScreen();

protected:
    void OnPossess(APawn* InPawn) override;
    void OnUnPossess() override;

private:
    void CreateHUDWidgets();
    void UnbindVehicle(ASorvoVanPawn* Van);
    bool IsMenuScreenOpen() const;
    // Pops the screen on top when it is of ScreenClass and no modal is over it (a key that opened a screen
    // closes it again).
    void CloseScreenOnTop(UClass* ScreenClass);
    void BindRadioAction(UInputComponent* Input, const TSoftObjectPtr<UInputAction>& Action, const FKey& FallbackKey,
                         void (AKelpmoorPlayerController::*Handler)());
};
