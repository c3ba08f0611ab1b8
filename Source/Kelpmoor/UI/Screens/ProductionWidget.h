#pragma once
// The production screen (F4): the company's sites (bought and upgraded here), the recipes of the owned sites
// (started and set to repeat here), the stock (sold here), the order board, the goods in stock that can be
// shipped with a button to load each at a free dispatch bay, the loaded bays with a button to send a helper
// as courier, and the couriers on the road.
#include "Engine/Core/Delegates.h"
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UProductionWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UProductionWidget, USorvoInfoScreenWidget)

public:
    // What the last load or courier answered.
    FString LastMessage;

    // Loads as much of the resource as one shipment holds at the first free dispatch bay.
    bool LoadShipment(FName ResourceId);
    // Sends a free helper with the bay's load to its buyer.
    bool SendCourier(FName BayId);
    // Buys or upgrades a site, starts a recipe or flips its repeat, sells a stock entry: each through the
    // production chain's own checks, with its answer shown at the top.
    bool BuySite(FName SiteId);
    bool UpgradeSite(FName SiteId);
    bool StartRecipe(FName RecipeId);
    void ToggleRecipeRepeat(FName RecipeId);
    bool SellStock(FName ResourceId);

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;

    void HandleProductionChanged();
    void AddSiteRows();
    void AddRecipeRows();
    void AddStockRows();
    void AddOrderRows();
    void AddShippingRows();
    void AddBayRows();

    bool bBound = false;
};
