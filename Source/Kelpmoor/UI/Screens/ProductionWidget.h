#pragma once
// The production screen (F4): the order board, the goods in stock that can be shipped with a button to
// load each at a free dispatch bay, the loaded bays with a button to send a helper as courier, and the
// couriers on the road.
#include "Engine/Core/Delegates.h"
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UProductionWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UProductionWidget, USorvoInfoScreenWidget)

public:
    // What the last load or courier answered.
    FString LastMessage;

    // Loads as much of the resource as one shipment holds at the first free dispatch bay.
    bool LoadShipment(FName ResourceId);
    // Sends a free helper with the bay's load to its buyer.
    bool SendCourier(FName BayId);

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;

    void HandleProductionChanged();
    void AddOrderRows();
    void AddShippingRows();
    void AddBayRows();

    bool bBound = false;
};
