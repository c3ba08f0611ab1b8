#pragma once
// The question a badly damaged or broken-down vehicle asks: call recovery to the Mechanic Workshop for
// its fee, repair it at the roadside, limp on (only while the engine runs), or go back to the Truck Yard
// for free and leave it. The game pauses and the van's pedals and wheel let go while it is open; a dead
// engine leaves no way out but a choice. Each choice closes the prompt and hands over to the damage
// subsystem, which charges, fades and moves the vehicle.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class USorvoMenuButton;
class UTextBlock;

class UVehicleRecoveryPromptWidget : public USorvoActivatableWidget
{
    KP_CLASS(UVehicleRecoveryPromptWidget, USorvoActivatableWidget)

public:
    UTextBlock* MessageText = nullptr;
    UTextBlock* DetailText = nullptr;
    USorvoMenuButton* CallRecoveryButton = nullptr;
    USorvoMenuButton* RoadsideRepairButton = nullptr;
    USorvoMenuButton* LimpToMechanicButton = nullptr;
    USorvoMenuButton* TruckYardButton = nullptr;

    // Whether the engine is dead: then Esc does not close the prompt and there is no limping on.
    void InitPrompt(bool bInEngineDead);
    bool IsEngineDead() const { return bEngineDead; }

    void RefreshPrompt();
    void CallRecoveryChosen();
    void RoadsideRepairChosen();
    void LimpChosen();
    void TruckYardChosen();

    // After every refresh, for a designed layout's own touches.
    virtual void OnPromptRefreshed(bool bRecoveryOffered, bool bIsEngineDead) {}

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;

private:
    // Closes the prompt and returns the controller its choice acts for.
    APlayerController* ClosePrompt();

    bool bEngineDead = false;
};
