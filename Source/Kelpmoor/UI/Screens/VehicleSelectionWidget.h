#pragma once
// Which fleet vehicle to drive: the one driven first, then the company's other vehicles (those left
// out on the map before those in the truck yard, out with a helper or at the mechanic), each with its
// picture, state, fuel or battery and condition, and a button that switches to it or takes it out of the
// yard. Up to two vehicles may be active at a time. The yard or the fleet makes the switch; the screen
// shows a refusal and closes on success. Tab (or Esc) closes it again.
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class UHorizontalBox;
class UScrollBox;
class USorvoMenuButton;
class USorvoSelectableCard;
class UWidgetTree;

class UVehicleSelectionWidget : public USorvoActivatableWidget
{
    KP_CLASS(UVehicleSelectionWidget, USorvoActivatableWidget)

public:
    UCommonTextBlock* HeadingText = nullptr;
    UCommonTextBlock* BodyText = nullptr;
    UCommonTextBlock* DrivingText = nullptr;
    UScrollBox* VehicleListBox = nullptr;
    UCommonTextBlock* StatusText = nullptr;

    void RefreshVehicleList();
    USorvoSelectableCard* AddVehicleRow(const FFleetVehicleData& Vehicle, const FText& TagText, const FLinearColor& TagColour,
                                        const FText& ActionText, bool bEnabled);
    void SelectVehicle(const FGuid& VehicleId);
    void HighlightVehicleRow(USorvoSelectableCard* Card);

    // The rows in list order, with the vehicle each shows and its action button (null without one).
    const TArray<USorvoSelectableCard*>& GetRowCards() const { return RowCards; }
    const TArray<FGuid>& GetRowVehicleIds() const { return RowVehicleIds; }
    USorvoMenuButton* GetRowButton(const FGuid& VehicleId) const;

    // The first line of a row: the vehicle's own name unless it is empty or reads as its type's name.
    static FText GetRowName(const FFleetVehicleData& Vehicle);
    // A gauge's colour: green from a half up, orange from a quarter, red below.
    static FLinearColor GetGaugeColour(float Fraction);

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    // Tab closes the screen once per press; its key repeats are swallowed.
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
    void AddVehicleBar(UWidgetTree* Tree, UHorizontalBox* GaugeRow, const FText& Label, float Fraction);
    void ClosePage();

    TArray<USorvoSelectableCard*> RowCards;
    TArray<FGuid> RowVehicleIds;
    TArray<USorvoMenuButton*> RowButtons;
};
