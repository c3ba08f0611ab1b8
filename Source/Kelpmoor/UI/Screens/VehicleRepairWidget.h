#pragma once
// The repair screen of a workshop: titled with the workshop's name, it shows the driven vehicle's damage.
// Closing it brings the workshop's prompt back.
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

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void NativeOnDeactivated() override;

private:
    TWeakObjectPtr<AGarageWorkshopBase> Workshop;
    TWeakObjectPtr<UWorkshopInteractionComponent> WorkshopInteraction;
};
