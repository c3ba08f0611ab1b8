#pragma once
// The truck upgrades screen (U): the next tier of the driven vehicle's engine, capacity, auto loaders,
// loader motor, suspension and tyres, bought on the spot at the full price. Each row shows the level
// pips, what is fitted now and what the next tier gives, its price or why it cannot be bought. Selling
// and the other categories are the workshop's. Esc or U closes it.
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class ASorvoVanPawn;
class UCommonTextBlock;
class USorvoMenuButton;
class UVerticalBox;

class UTruckUpgradeWidget : public USorvoActivatableWidget
{
    KP_CLASS(UTruckUpgradeWidget, USorvoActivatableWidget)

public:
    // The six categories in the order the screen lists them.
    static const EUpgradeCategory CategoryOrder[6];

    UVerticalBox* RowsColumn = nullptr;
    UCommonTextBlock* StatusText = nullptr;

    void RebuildRows();
    void HandleUpgradeClicked(EUpgradeCategory Category);

    // The categories shown, in order, with each one's UPGRADE button.
    const TArray<EUpgradeCategory>& GetRowCategories() const { return RowCategories; }
    USorvoMenuButton* GetUpgradeButton(EUpgradeCategory Category) const;

    // What is fitted now, from the vehicle's live values; empty for a category this screen does not list.
    static FString DescribeCurrentLevel(const ASorvoVanPawn* Vehicle, EUpgradeCategory Category, int32 TierIndex,
                                        const FTruckUpgradeCategoryDefinition* Definition);
    // What Next would give.
    static FString DescribeNextLevel(const ASorvoVanPawn* Vehicle, EUpgradeCategory Category,
                                     const FTruckUpgradeTierDefinition& Next);

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;

private:
    TArray<EUpgradeCategory> RowCategories;
    TArray<USorvoMenuButton*> RowButtons;
};
