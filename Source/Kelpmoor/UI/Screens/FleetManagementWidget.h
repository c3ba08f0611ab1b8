#pragma once
// The fleet screen (the truck yard hub's FLEET tile; also opened after a wreck has put the player into
// a spare vehicle): one card per vehicle with its status tag, fuel or battery and condition bars and
// trailer state, and the buttons to switch to it, recharge it, sell it and couple or uncouple its
// trailer; a details strip for the selected card; the fleet's value and profit; and a fold-out panel
// to buy any vehicle or trailer and sell spare trailers. The fleet service holds every rule.
#include "Engine/Core/Guid.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class ATruckYardBase;
class UCommonTextBlock;
class UHorizontalBox;
class UScrollBox;
class USorvoMenuButton;
class USorvoSelectableCard;
class UTruckYardInteractionComponent;
class UWrapBox;

class UFleetManagementWidget : public USorvoActivatableWidget
{
    KP_CLASS(UFleetManagementWidget, USorvoActivatableWidget)

public:
    UCommonTextBlock* SummaryText = nullptr;
    UScrollBox* VehicleListBox = nullptr;
    UWrapBox* PurchaseRowBox = nullptr;
    UCommonTextBlock* StatusText = nullptr;
    USorvoMenuButton* PurchaseToggle = nullptr;

    // The yard the screen was opened at and the vehicle's yard point; either may be null.
    void InitializeContext(ATruckYardBase* InTruckYard, UTruckYardInteractionComponent* InYardPrompt);
    ATruckYardBase* GetTruckYard() const { return TruckYard.Get(); }
    UTruckYardInteractionComponent* GetYardPrompt() const { return YardPrompt.Get(); }

    void RefreshSummary();
    void RefreshVehicleList();
    void RefreshPurchases();
    void SelectVehicle(const FGuid& VehicleId);
    void SetPurchasesVisible(bool bVisible);

    void HandleSwitchClicked(const FGuid& VehicleId);
    void HandleRechargeClicked(const FGuid& VehicleId);
    void HandleSellClicked(const FGuid& VehicleId);
    void HandleTrailerClicked(const FGuid& VehicleId, bool bAttach);
    void HandleBuyVehicleClicked(EVehicleType Type);
    void HandleBuyTrailerClicked(ETrailerType Type);
    void HandleSellTrailerClicked(ETrailerType Type);

    const FGuid& GetSelectedVehicleId() const { return SelectedVehicleId; }
    bool ArePurchasesVisible() const { return bPurchasesVisible; }
    USorvoSelectableCard* FindCard(const FGuid& VehicleId) const;
    UHorizontalBox* FindDetails(const FGuid& VehicleId) const;

    static FLinearColor BarColour(float Fraction);

protected:
    void NativeOnInitialized() override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    UWidget* NativeGetDesiredFocusTarget() const override;

private:
    void ShowOutcome(bool bOk, const FString& Reason, const FText& SuccessText, bool bAlwaysRefreshAll);

    TWeakObjectPtr<ATruckYardBase> TruckYard;
    TWeakObjectPtr<UTruckYardInteractionComponent> YardPrompt;
    TMap<FGuid, TWeakObjectPtr<UHorizontalBox>> DetailsByVehicle;
    TMap<FGuid, TWeakObjectPtr<USorvoSelectableCard>> CardsByVehicle;
    FGuid SelectedVehicleId;
    bool bPurchasesVisible = false;
};
