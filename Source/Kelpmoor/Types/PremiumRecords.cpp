/*
 * Registers the premium shop's table rows and the wallet's records with the reflection system, and
 * holds two calculations on row values. The table rows derive from FTableRowBase and are Editable,
 * while the wallet's transaction and deferred-earn records are ReadOnly. Both calculations clamp
 * the table value before using it, so an out-of-range entry can't give a negative discount or more
 * extra slots than the yard has spaces.
 */
#include "Kelpmoor/Types/PremiumRecords.h"

#include <algorithm>
#include <cmath>

KP_BEGIN_STRUCT_DERIVED(FShopItemRow, FTableRowBase)
KP_PROPERTY(DisplayName, Editable)
KP_PROPERTY(Description, Editable)
KP_PROPERTY(Category, Editable)
KP_PROPERTY(PriceLids, Editable)
KP_PROPERTY(MaxOwned, Editable)
KP_PROPERTY(RequiredLevel, Editable)
KP_PROPERTY(GrantType, Editable)
KP_PROPERTY(GrantTargetId, Editable)
KP_PROPERTY(BundleItemIds, Editable)
KP_PROPERTY(BundleLids, Editable)
KP_PROPERTY(BundleDiscount, Editable)
KP_PROPERTY(bListedInShop, Editable)
KP_PROPERTY(SortOrder, Editable)
KP_PROPERTY(SwatchColor, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT_DERIVED(FPremiumVehicleVariantRow, FTableRowBase)
KP_PROPERTY(BaseType, Editable)
KP_PROPERTY(CapacityMult, Editable)
KP_PROPERTY(EngineForceMult, Editable)
KP_PROPERTY(TopSpeedMult, Editable)
KP_PROPERTY(FuelUseMult, Editable)
KP_PROPERTY(DamageTakenMult, Editable)
KP_PROPERTY(CollectSpeedMult, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT_DERIVED(FPremiumYardAnnexRow, FTableRowBase)
KP_PROPERTY(ExtraSlotsFraction, Editable)
KP_PROPERTY(UpgradeDiscountMult, Editable)
KP_PROPERTY(ChargePriceMult, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT_DERIVED(FPremiumHelperPerkRow, FTableRowBase)
KP_PROPERTY(DisplayName, Editable)
KP_PROPERTY(CruiseSpeedMult, Editable)
KP_PROPERTY(CollectSecondsMult, Editable)
KP_PROPERTY(FuelUseMult, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT_DERIVED(FCardPackRow, FTableRowBase)
KP_PROPERTY(CardIds, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT_DERIVED(FPremiumCosmeticRow, FTableRowBase)
KP_PROPERTY(VehicleType, Editable)
KP_PROPERTY(Material, Editable)
KP_PROPERTY(MaterialSlot, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT_DERIVED(FLidEarnRow, FTableRowBase)
KP_PROPERTY(Lids, Editable)
KP_PROPERTY(bOncePerAccount, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT_DERIVED(FStoreProductRow, FTableRowBase)
KP_PROPERTY(Sku, Editable)
KP_PROPERTY(DisplayName, Editable)
KP_PROPERTY(LidsGranted, Editable)
KP_PROPERTY(GrantsItemIds, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FPremiumTransaction)
KP_PROPERTY(TransactionId, ReadOnly)
KP_PROPERTY(Amount, ReadOnly)
KP_PROPERTY(BalanceAfter, ReadOnly)
KP_PROPERTY(Source, ReadOnly)
KP_PROPERTY(UtcTime, ReadOnly)
KP_PROPERTY(ReceiptId, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FPremiumDeferredEarn)
KP_PROPERTY(EarnKey, ReadOnly)
KP_PROPERTY(Lids, ReadOnly)
KP_PROPERTY(HeldOnDay, ReadOnly)
KP_END_STRUCT()

float FShopItemRow::GetDerivedPriceBundleDiscount() const
{
    // BundleDiscount itself keeps its raw value; 0.7 gives 0.5 here and -0.1 gives 0.
    return std::clamp(BundleDiscount, 0.f, MaxBundleDiscount);
}

int32 FPremiumYardAnnexRow::GetExtraSlots(int32 BaseSlots) const
{
    if (BaseSlots <= 0)
    {
        return 0;
    }
    // With the default fraction of 0.5, a yard of 5 spaces gives 2.5, rounded up to 3 extra slots;
    // a fraction of 2 counts as 1 and doubles the yard.
    const double Fraction = std::clamp(static_cast<double>(ExtraSlotsFraction), 0.0, 1.0);
    // A small tolerance keeps float noise (0.1f x 10 is a hair above 1) from rounding up a whole slot.
    const double Extra = std::ceil(Fraction * BaseSlots - 1e-4);
    // At a fraction of 0 the tolerance makes the value slightly negative, but the ceiling brings
    // it back to 0, so no slot is added.
    return std::max(0, static_cast<int32>(Extra));
}
