#pragma once
// The breakdown prompt: offers a roadside repair, a tow to the Mechanic Workshop or a spare vehicle from the
// Truck Yard, with their prices, and shows why a choice was refused.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class USorvoMenuButton;

class UVehicleRecoveryPromptWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UVehicleRecoveryPromptWidget, USorvoInfoScreenWidget)

public:
    // Whether the engine is dead (then there is no limping on); refreshes the texts.
    void InitPrompt(bool bInEngineDead);
    bool IsEngineDead() const { return bEngineDead; }
    const FString& GetLastRefusal() const { return LastRefusal; }

    // The three choices, as their buttons run them.
    void ChooseRoadsideRepair();
    void ChooseTow();
    void ChooseTruckYard();

    USorvoMenuButton* RoadsideButton = nullptr;
    USorvoMenuButton* TowButton = nullptr;
    USorvoMenuButton* YardButton = nullptr;

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;

private:
    USorvoMenuButton* MakeChoice(const FText& Label, void (UVehicleRecoveryPromptWidget::*Handler)(), bool bEnabled);
    // Runs a choice; closes the prompt when it went ahead, else shows the reason.
    void RunChoice(bool (*Choice)(class UVehicleDamageSubsystem*, APlayerController*, FString&));

    bool bEngineDead = false;
    FString LastRefusal;
};
