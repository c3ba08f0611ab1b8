#include "Kelpmoor/Economy/PremiumShopSettings.h"

KP_BEGIN_CLASS(UPremiumShopSettings)
KP_PROPERTY(CurrencyName, Editable)
KP_PROPERTY(ShopItemsTable, Editable)
KP_PROPERTY(VehicleVariantsTable, Editable)
KP_PROPERTY(YardAnnexesTable, Editable)
KP_PROPERTY(HelperPerksTable, Editable)
KP_PROPERTY(CardPacksTable, Editable)
KP_PROPERTY(CosmeticsTable, Editable)
KP_PROPERTY(LidEarnTable, Editable)
KP_PROPERTY(StoreProductsTable, Editable)
KP_END_CLASS()

UPremiumShopSettings::UPremiumShopSettings()
{
    CurrencyName = NSLOCTEXT("PremiumShop", "CurrencyName", "Lids");
}
