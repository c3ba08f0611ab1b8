#pragma once
// The showroom: the vehicles and trailers it stocks. Closing it brings the showroom's prompt back.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class AVehicleShowroom;
class UShowroomInteractionComponent;

class UShowroomWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UShowroomWidget, USorvoInfoScreenWidget)

public:
    // The showroom entered and the vehicle's showroom point, kept weakly.
    void InitShowroom(AVehicleShowroom* InShowroom, UShowroomInteractionComponent* InShowroomInteraction);
    AVehicleShowroom* GetShowroom() const { return Showroom.Get(); }

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void NativeOnDeactivated() override;

private:
    TWeakObjectPtr<AVehicleShowroom> Showroom;
    TWeakObjectPtr<UShowroomInteractionComponent> ShowroomInteraction;
};
