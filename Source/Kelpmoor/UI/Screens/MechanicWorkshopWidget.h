#pragma once
// The workshop screen a vehicle's workshop point opens: titled with the garage's name, it shows the driven
// vehicle's condition and leads on to the repair screen. Closing it brings the workshop's prompt back.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class AGarageWorkshopBase;
class UWorkshopInteractionComponent;

class UMechanicWorkshopWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UMechanicWorkshopWidget, USorvoInfoScreenWidget)

public:
    // The workshop entered and the vehicle's workshop point, kept weakly.
    void InitWorkshop(AGarageWorkshopBase* InWorkshop, UWorkshopInteractionComponent* InWorkshopInteraction);
    AGarageWorkshopBase* GetWorkshop() const { return Workshop.Get(); }
    // The screen's button: the repair screen of this workshop.
    void OpenRepairs();

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void NativeOnDeactivated() override;

private:
    TWeakObjectPtr<AGarageWorkshopBase> Workshop;
    TWeakObjectPtr<UWorkshopInteractionComponent> WorkshopInteraction;
};
