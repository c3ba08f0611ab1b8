#pragma once
// The fleet screen: the company's vehicles and trailers and where each one is. Opened at the truck yard;
// after a vehicle swap it is handed the yard and the new vehicle's yard point.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UFleetManagementWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UFleetManagementWidget, USorvoInfoScreenWidget)

public:
    // Keeps both (the truck yard and the vehicle's truck-yard point) weakly.
    void InitializeContext(UObject* InFirst, UObject* InSecond);
    UObject* GetFirstContext() const { return FirstContext.Get(); }
    UObject* GetSecondContext() const { return SecondContext.Get(); }

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    // Opened from the truck yard: the yard's prompt comes back when the screen closes.
    void NativeOnDeactivated() override;

private:
    TWeakObjectPtr<UObject> FirstContext;
    TWeakObjectPtr<UObject> SecondContext;
};
