#pragma once
// The premium shop: the currency's name and the data tables of its rows.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"

class UDataTable;

class UPremiumShopSettings : public UDeveloperSettings
{
    KP_CLASS(UPremiumShopSettings, UDeveloperSettings)

public:
    UPremiumShopSettings();

    // Display name of the premium currency ("%s Shop").
    FText CurrencyName;
    TSoftObjectPtr<UDataTable> ShopItemsTable;
    TSoftObjectPtr<UDataTable> VehicleVariantsTable;
    TSoftObjectPtr<UDataTable> YardAnnexesTable;
    TSoftObjectPtr<UDataTable> HelperPerksTable;
    TSoftObjectPtr<UDataTable> CardPacksTable;
    TSoftObjectPtr<UDataTable> CosmeticsTable;
    TSoftObjectPtr<UDataTable> LidEarnTable;
    TSoftObjectPtr<UDataTable> StoreProductsTable;
};
