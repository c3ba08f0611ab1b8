#pragma once
// The repair screen of a workshop: titled with the workshop's name, it shows the driven vehicle's damage
// and what a full repair costs, with a button that has the workshop repair it. Closing it brings the
// workshop's prompt back.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class AGarageWorkshopBase;
class UWorkshopInteractionComponent;

class UVehicleRepairWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UVehicleRepairWidget, USorvoInfoScreenWidget)

public:
    // Keeps the workshop (and the vehicle's workshop point, when given) and titles the screen with its name.
    void InitRepair(AGarageWorkshopBase* InWorkshop, UWorkshopInteractionComponent* InWorkshopInteraction = nullptr);
    AGarageWorkshopBase* GetWorkshop() const { return Workshop.Get(); }
    // Has the workshop repair the driven vehicle (its own checks and charge); the answer shows at the top.
    bool RepairDrivenVehicle();

    // What the last repair answered.
    FString LastMessage;

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void NativeOnDeactivated() override;

private:
    TWeakObjectPtr<AGarageWorkshopBase> Workshop;
    TWeakObjectPtr<UWorkshopInteractionComponent> WorkshopInteraction;
};
