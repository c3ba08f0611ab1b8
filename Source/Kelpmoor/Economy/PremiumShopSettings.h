#pragma once
// The premium shop's settings: the currency's name, the earning limits, the eight data tables of the
// catalogue and the constants that derive prices the tables leave at 0.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"

class UDataTable;

class UPremiumShopSettings : public UDeveloperSettings
{
    KP_CLASS(UPremiumShopSettings, UDeveloperSettings)

public:
    UPremiumShopSettings();

    // Name of the currency in messages ("Gold Lids").
    FText CurrencyName;
    // Lids that can be earned per UTC calendar day.
    int32 MaxLidsEarnedPerRealDay = 60;
    // Longest ledger; below 10 counts as 10.
    int32 MaxLedgerEntries = 500;

    TSoftObjectPtr<UDataTable> ShopItemsTable;
    TSoftObjectPtr<UDataTable> VehicleVariantsTable;
    TSoftObjectPtr<UDataTable> YardAnnexTable;
    TSoftObjectPtr<UDataTable> HelperPerksTable;
    TSoftObjectPtr<UDataTable> CardPacksTable;
    TSoftObjectPtr<UDataTable> CosmeticsTable;
    TSoftObjectPtr<UDataTable> LidEarnSourcesTable;
    TSoftObjectPtr<UDataTable> StoreProductsTable;

    // Lids added to a premium vehicle's derived price.
    int32 VehicleBaseLids = 200;
    // Money per lid when a vehicle's money price is converted.
    float VehiclePoundsPerLid = 250.f;
    // Lids per card of each rarity in a pack.
    int32 CardLidsCommon = 8;
    int32 CardLidsUncommon = 15;
    int32 CardLidsRare = 25;
    int32 CardLidsEpic = 50;
    int32 CardLidsLegendary = 90;
    // Discount of a derived card-pack price.
    float PackDiscount = 0.1f;
    // Derived prices are multiples of this.
    int32 RoundTo = 5;
    // Width of the premium band: improving multipliers lie in [1, this], reducing ones in [1 / this, 1].
    float MaxStatMultiplier = 2.0f;
    // Read by nothing at run time; kept for the tools that watch earning rates.
    float EarnRateAlertRatio = 1.8f;
};
