#pragma once
// The showroom: the vehicles and trailers it stocks. Closing it brings the showroom's prompt back.
#include "Kelpmoor/Types/FleetRecords.h"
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
    // Buys through the showroom (its checks and the fleet's); the answer shows at the top of the list.
    bool BuyVehicle(EVehicleType Type);
    bool BuyTrailer(ETrailerType Type);
    // What the last purchase answered.
    FString LastMessage;

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void NativeOnDeactivated() override;

private:
    TWeakObjectPtr<AVehicleShowroom> Showroom;
    TWeakObjectPtr<UShowroomInteractionComponent> ShowroomInteraction;
};
