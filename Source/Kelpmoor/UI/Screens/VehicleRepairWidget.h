#pragma once
// The mechanic's counter: for the vehicle being driven or one left at the mechanic, its damage in three
// tiers (bodywork, steering & suspension, engine) with the price of each, the total, repairs of
// everything, of the bodywork only or of the mechanical tiers only, and a full service. A driver who
// cannot pay for the vehicle being driven may go back to the truck yard in another vehicle for free.
// The fleet and the damage subsystem repair and service; the screen reports their answer.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Guid.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/VehicleDamageTypes.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class AGarageWorkshopBase;
class UHorizontalBox;
class UProgressBar;
class USorvoMenuButton;
class UTextBlock;
class UVerticalBox;
class UWorkshopInteractionComponent;

class UVehicleRepairWidget : public USorvoActivatableWidget
{
    KP_CLASS(UVehicleRepairWidget, USorvoActivatableWidget)

public:
    UTextBlock* TitleText = nullptr;
    UTextBlock* FundsText = nullptr;
    UTextBlock* VehicleNameText = nullptr;
    UTextBlock* TotalCostText = nullptr;
    UTextBlock* ServiceText = nullptr;
    UTextBlock* StatusText = nullptr;
    UTextBlock* MinorText = nullptr;
    UTextBlock* ModerateText = nullptr;
    UTextBlock* MajorText = nullptr;
    UProgressBar* MinorBar = nullptr;
    UProgressBar* ModerateBar = nullptr;
    UProgressBar* MajorBar = nullptr;
    USorvoMenuButton* RepairAllButton = nullptr;
    USorvoMenuButton* RepairMinorButton = nullptr;
    USorvoMenuButton* RepairMechanicalButton = nullptr;
    USorvoMenuButton* GoToTruckYardButton = nullptr;
    USorvoMenuButton* ServiceButton = nullptr;
    USorvoMenuButton* CloseButton = nullptr;
    // Filled when a designed layout has them; the built one shows the price on the buttons.
    UTextBlock* RepairAllCostText = nullptr;
    UTextBlock* RepairMinorCostText = nullptr;
    UTextBlock* RepairMechanicalCostText = nullptr;
    // One button per repairable vehicle when there are two or more.
    UHorizontalBox* VehicleSelectorBox = nullptr;

    // The workshop the counter belongs to (none titles it "MECHANIC WORKSHOP"); the vehicle's workshop
    // point, when given, shows its prompt again once the screen closes.
    void InitRepair(AGarageWorkshopBase* InWorkshop, UWorkshopInteractionComponent* InWorkshopInteraction = nullptr);
    AGarageWorkshopBase* GetWorkshop() const { return Workshop.Get(); }

    void CollectRepairableVehicles();
    void RebuildVehicleSelector();
    void RefreshRepairScreen();
    void RepairSelected(EVehicleRepairScope Scope);
    void ServiceSelected();
    void GoToTruckYardFree();
    void SelectRepairVehicle(const FGuid& VehicleId);

    const TArray<FGuid>& GetRepairableVehicleIds() const { return RepairableVehicleIds; }
    const FGuid& GetSelectedVehicleId() const { return SelectedVehicleId; }

    // "Condition %d%%  --  %s" with the phrase for the condition (0 to 100), and its colour.
    static FString MakeServiceLine(float Condition);
    static FLinearColor GetServiceLineColour(float Condition);

    // After every refresh, for a designed layout's own touches.
    virtual void OnRepairScreenRefreshed(const FVehicleDamageState& Damage, const FVehicleRepairCost& Cost, float Funds) {}

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;

private:
    void AddTierRow(UVerticalBox* Column, int32 Tier, UTextBlock*& OutText, UProgressBar*& OutBar);
    void UpdateRepairButton(USorvoMenuButton* Button, UTextBlock* CostText, EVehicleRepairScope Scope, const FText& Label,
                            bool bHasVehicle, const FVehicleDamageState& Damage, const FVehicleRepairCost& Cost, float Funds);
    void SetTierRow(UTextBlock* Text, UProgressBar* Bar, int32 Tier, float Damage, float Cost);
    void SetStatus(const FString& Message);
    void ClosePage();

    TWeakObjectPtr<AGarageWorkshopBase> Workshop;
    TWeakObjectPtr<UWorkshopInteractionComponent> WorkshopInteraction;
    TArray<FGuid> RepairableVehicleIds;
    FGuid SelectedVehicleId;
};
