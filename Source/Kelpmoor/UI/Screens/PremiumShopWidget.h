#pragma once
// The Gold Lids shop (F3): the balance and what can still be earned today, a tab per category, a grid of
// item cards with their state pill, price and action, and a details panel for the selected (or hovered)
// item. Buying asks first; buying, equipping a livery and taking a stored vehicle out are the shop
// service's, whose message the status line shows. Lids are only earned: without a store the details say
// how.
#include "Engine/Core/Templates.h"
#include "Kelpmoor/Types/PremiumRecords.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"
#include "Kelpmoor/UI/UIHelpers.h"

class UCommonTextBlock;
class UHorizontalBox;
class UScrollBox;
class USorvoMenuButton;
class USorvoSelectableCard;
class UVerticalBox;
class UWidget;
class UWidgetTree;
class UWrapBox;
struct FCardPackRow;
struct FLinearColor;
struct FPremiumCosmeticRow;

// The grid, the details, the status line and CLOSE are laid out as in every card shop (SorvoUI::AddCardShopBody).
class UPremiumShopWidget : public USorvoActivatableWidget, public SorvoUI::FCardShopBody
{
    KP_CLASS(UPremiumShopWidget, USorvoActivatableWidget)

public:
    UPremiumShopWidget();

    UCommonTextBlock* LidsText = nullptr;
    UCommonTextBlock* EarnText = nullptr;
    UHorizontalBox* TabRow = nullptr;

    EShopItemCategory CurrentCategory = EShopItemCategory::Vehicle;
    FName SelectedItemId;
    FName DetailItemId;
    TMap<FName, TWeakObjectPtr<USorvoSelectableCard>> ItemCards;
    TArray<FName> ShownItemIds;

    void RefreshAll();
    void RefreshHeader();
    void RebuildTabs();
    void OnTabClicked(EShopItemCategory Category);
    void RebuildGrid();
    void AddItemCard(FName ItemId);
    // What the item's button does: EQUIP or REMOVE for an owned livery, BUY for an item that can be bought,
    // TAKE OUT for a premium vehicle in storage; false when it has nothing to do.
    bool GetItemAction(FName ItemId, FText& OutLabel, TFunction<void()>& OutAction);
    void SelectItem(FName ItemId);
    void ShowItemDetails(FName ItemId);
    UWidget* MakeItemVisual(UWidgetTree* Tree, const FShopItemRow& Row, float Width, float Height) const;
    // The Gold Lid glyph and the number beside it, grouped.
    static UHorizontalBox* MakeLidPrice(UWidgetTree* Tree, int32 Lids, float FontSize, const FLinearColor& Colour);

    // The question first; the purchase only on its confirmation.
    void ConfirmPurchase(FName ItemId);
    void OnPurchaseConfirmed(FName ItemId);
    void OnEquipClicked(EVehicleType VehicleType, FName CosmeticId, bool bWasEquipped);
    void OnTakeOutClicked(FName ItemId);

    void HandleLidsChanged(int32 NewBalance, int32 Delta, const FString& Reason);
    void HandleShopChanged();

    // "Buy %s for %d %s?" for the item.
    FText GetPurchaseQuestion(FName ItemId) const;
    USorvoSelectableCard* GetItemCard(FName ItemId) const;
    // The action button of an item's card, when it is on the grid.
    USorvoMenuButton* GetItemButton(FName ItemId) const;

    // Rows of the shop's loaded card-pack and livery tables (none while a table is not loaded).
    const FCardPackRow* FindCardPackRow(FName RowName) const;
    const FPremiumCosmeticRow* FindCosmeticRow(FName RowName) const;
    bool ResolveItemVehicleType(const FShopItemRow& Row, EVehicleType& OutVehicleType) const;

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    UWidget* NativeGetDesiredFocusTarget() const override;
    // The arrows move between the cards.
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
    UCommonTextBlock* AddHeaderStat(UHorizontalBox* Header, const FText& Caption, float ValueSize);
    void AddDetailCaption(UVerticalBox* Box, const FText& Text);
    void AddDetailLine(UVerticalBox* Box, const FString& Text, const FLinearColor& Colour, float Size);
    void SetStatus(const FString& Message, bool bGood);
    void OnCardHovered(FName ItemId, bool bEntered);
};
