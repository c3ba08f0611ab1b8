#pragma once
// The truck yard hub: the yard's services in one place. Shows the company's vehicles and where each one
// is; closing it brings the yard's prompt back.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class ATruckYardBase;
class UTruckYardInteractionComponent;

class UTruckYardHubWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UTruckYardHubWidget, USorvoInfoScreenWidget)

public:
    // The yard entered and the vehicle's yard point, kept weakly.
    void InitHub(ATruckYardBase* InYard, UTruckYardInteractionComponent* InYardInteraction);
    ATruckYardBase* GetYard() const { return Yard.Get(); }
    // The hub's buttons: the fleet screen (given this yard) and the company's books.
    void OpenFleet();
    void OpenCompanyRecords();

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void NativeOnDeactivated() override;

private:
    TWeakObjectPtr<ATruckYardBase> Yard;
    TWeakObjectPtr<UTruckYardInteractionComponent> YardInteraction;
};
