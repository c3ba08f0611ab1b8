#pragma once
// The Gold Lids shop: one tab per category, a tile per item with its price, state and description, and
// the tile's action (buy, take a stored vehicle out, equip or remove a livery). Buying asks first.
#include "Kelpmoor/Types/PremiumRecords.h"
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UPremiumShopWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UPremiumShopWidget, USorvoInfoScreenWidget)

public:
    EShopItemCategory CurrentTab = EShopItemCategory::Vehicle;
    // The last message a purchase, reclaim or livery change gave.
    FString LastMessage;

    void SelectTab(EShopItemCategory Tab);
    // The tile's main action: the question before a purchase, a reclaim, or the livery toggle.
    void HandleItemAction(FName ItemId);
    // Buys at once (what the question's Confirm runs).
    bool ConfirmPurchase(FName ItemId);
    // The items of the current tab, in listing order.
    TArray<FName> GetTabItems() const;
    // "Buy %s for %d %s?" for the item.
    FText GetPurchaseQuestion(FName ItemId) const;

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void NativeOnActivated() override;

    void HandleShopChanged();
    void HandleLidsChanged(int32 NewBalance, int32 Delta, const FString& Reason);
    void AddTabRow();
    void AddItemTile(FName ItemId);
};
