/*
 * Registers the shop's settings as editable properties and, on construction, points the eight
 * catalogue tables at their default assets. The limits and price constants get their defaults in
 * the class declaration, so the constructor sets only the currency name and the table paths.
 */
#include "Kelpmoor/Economy/PremiumShopSettings.h"

#include "Engine/Framework/DataTable.h"

KP_BEGIN_CLASS(UPremiumShopSettings)
KP_PROPERTY(CurrencyName, Editable)
KP_PROPERTY(MaxLidsEarnedPerRealDay, Editable)
KP_PROPERTY(MaxLedgerEntries, Editable)
KP_PROPERTY(ShopItemsTable, Editable)
KP_PROPERTY(VehicleVariantsTable, Editable)
KP_PROPERTY(YardAnnexTable, Editable)
KP_PROPERTY(HelperPerksTable, Editable)
KP_PROPERTY(CardPacksTable, Editable)
KP_PROPERTY(CosmeticsTable, Editable)
KP_PROPERTY(LidEarnSourcesTable, Editable)
KP_PROPERTY(StoreProductsTable, Editable)
KP_PROPERTY(VehicleBaseLids, Editable)
KP_PROPERTY(VehiclePoundsPerLid, Editable)
KP_PROPERTY(CardLidsCommon, Editable)
KP_PROPERTY(CardLidsUncommon, Editable)
KP_PROPERTY(CardLidsRare, Editable)
KP_PROPERTY(CardLidsEpic, Editable)
KP_PROPERTY(CardLidsLegendary, Editable)
KP_PROPERTY(PackDiscount, Editable)
KP_PROPERTY(RoundTo, Editable)
KP_PROPERTY(MaxStatMultiplier, Editable)
KP_PROPERTY(EarnRateAlertRatio, Editable)
KP_END_CLASS()

namespace
{
TSoftObjectPtr<UDataTable> PremiumTablePath(const TCHAR* Name)
{
    // The name goes in twice because an asset path is the package followed by the object inside
    // it: DT_ShopItems gives /Game/Data/Premium/DT_ShopItems.DT_ShopItems. Only the path is kept,
    // so building the settings loads no table.
    return TSoftObjectPtr<UDataTable>(FSoftObjectPath(FString::Printf(TEXT("/Game/Data/Premium/%s.%s"), Name, Name)));
}
} // namespace

UPremiumShopSettings::UPremiumShopSettings()
{
    CurrencyName = NSLOCTEXT("PremiumShop", "CurrencyName", "Gold Lids");
    ShopItemsTable = PremiumTablePath(TEXT("DT_ShopItems"));
    VehicleVariantsTable = PremiumTablePath(TEXT("DT_PremiumVehicleVariants"));
    YardAnnexTable = PremiumTablePath(TEXT("DT_PremiumYardAnnex"));
    HelperPerksTable = PremiumTablePath(TEXT("DT_PremiumHelperPerks"));
    CardPacksTable = PremiumTablePath(TEXT("DT_CardPacks"));
    CosmeticsTable = PremiumTablePath(TEXT("DT_PremiumCosmetics"));
    LidEarnSourcesTable = PremiumTablePath(TEXT("DT_LidEarnSources"));
    StoreProductsTable = PremiumTablePath(TEXT("DT_StoreProducts"));
}
