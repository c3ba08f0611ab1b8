#pragma once
// The workshop screen, opened with F at a workshop or from the truck yard hub's WORKSHOP tile: every
// upgrade category the driven vehicle takes, each with its level pips, what is fitted now and what the
// next tier gives, the price at this workshop (the yard's discount at the yard), why it cannot be
// bought, and UPGRADE and SELL; REPAIR ALL with its price and the way on to the detailed repairs.
// Closing it brings the workshop's prompt back when the workshop point opened it.
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class AGarageWorkshopBase;
class ASorvoVanPawn;
class UCommonTextBlock;
class USorvoMenuButton;
class UVerticalBox;
class UWorkshopInteractionComponent;

class UMechanicWorkshopWidget : public USorvoActivatableWidget
{
    KP_CLASS(UMechanicWorkshopWidget, USorvoActivatableWidget)

public:
    // The nine categories in the order the screen lists them.
    static const EUpgradeCategory CategoryOrder[9];

    UCommonTextBlock* TitleText = nullptr;
    UCommonTextBlock* TruckInfoText = nullptr;
    UCommonTextBlock* FundsText = nullptr;
    UVerticalBox* LeftColumn = nullptr;
    UVerticalBox* RightColumn = nullptr;
    UCommonTextBlock* StatusText = nullptr;
    USorvoMenuButton* RepairAllButton = nullptr;

    // The workshop entered and the vehicle's workshop point (none when the hub opened it), kept weakly.
    void InitWorkshop(AGarageWorkshopBase* InWorkshop, UWorkshopInteractionComponent* InWorkshopInteraction);
    AGarageWorkshopBase* GetWorkshop() const { return Workshop.Get(); }

    void RefreshHeader();
    void RebuildColumns();
    void RefreshRepairAllButton();
    void HandleUpgradeClicked(EUpgradeCategory Category);
    void HandleSellClicked(EUpgradeCategory Category);
    void HandleRepairAllClicked();
    void OpenRepairScreen();

    // The categories shown, in order, with each one's buttons.
    const TArray<EUpgradeCategory>& GetRowCategories() const { return RowCategories; }
    USorvoMenuButton* GetUpgradeButton(EUpgradeCategory Category) const;
    USorvoMenuButton* GetSellButton(EUpgradeCategory Category) const;
    // The box holding a category's texts (its tool tip describes the next tier).
    UVerticalBox* GetRowBox(EUpgradeCategory Category) const;
    // Upgrades here cost this times their price: the workshop's multiplier, 1 without a workshop.
    float GetPriceMultiplier() const;

    // The short text of a level: Tier's, or the vehicle's base equipment without one; empty without a
    // vehicle or for a value outside the categories.
    static FString DescribeUpgradeLevel(const ASorvoVanPawn* Vehicle, EUpgradeCategory Category,
                                        const FTruckUpgradeTierDefinition* Tier);
    // The class name a vehicle's line starts with: "BP_" gone, the last two characters dropped, in words.
    static FString MakeVehicleDisplayName(const FString& ClassName);

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;

private:
    ASorvoVanPawn* GetVehicle() const;
    void AddUpgradeRow(UVerticalBox* Column, ASorvoVanPawn* Vehicle, EUpgradeCategory Category);
    void SetStatus(const FText& Text, bool bSuccess);
    void ClosePage();

    TWeakObjectPtr<AGarageWorkshopBase> Workshop;
    TWeakObjectPtr<UWorkshopInteractionComponent> WorkshopInteraction;
    TArray<EUpgradeCategory> RowCategories;
    TArray<USorvoMenuButton*> UpgradeButtons;
    TArray<USorvoMenuButton*> SellButtons;
    TArray<UVerticalBox*> RowTextBoxes;
};
