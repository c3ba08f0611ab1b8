#pragma once
// Premium shop table rows and the wallet's ledger entry.
#include "Engine/Core/Array.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Text.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Object/Object.h" // object handles: weak, soft and plain pointers
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/VehicleType.h"

class UMaterialInterface;

// The shop tab an item is listed under.
KP_ENUM(EShopItemCategory, uint8, Vehicle, Yard, Helper, CardPack, Cosmetic, Bundle)

// What buying an item grants.
KP_ENUM(EShopGrantType, uint8, None, PremiumVehicle, YardAnnex, HelperSlot, HelperPerk, CardPack, Cosmetic, Bundle)

struct FShopItemRow : public FTableRowBase
{
    KP_STRUCT_DERIVED(FShopItemRow, FTableRowBase)

    static constexpr float MaxBundleDiscount = 0.5f;

    FText DisplayName;
    FText Description;
    EShopItemCategory Category = EShopItemCategory::Cosmetic;
    // Not above 0: the price is derived from what the item grants.
    int32 PriceLids = 0;
    int32 MaxOwned = 1;
    int32 RequiredLevel = 1;
    EShopGrantType GrantType = EShopGrantType::None;
    FName GrantTargetId;
    TArray<FName> BundleItemIds;
    int32 BundleLids = 0;
    float BundleDiscount = 0.1f;
    bool bListedInShop = true;
    int32 SortOrder = 0;
    FLinearColor SwatchColor = FLinearColor(0.85f, 0.65f, 0.15f, 1.f);

    // The bundle discount as used when the price is derived: within 0..0.5.
    float GetDerivedPriceBundleDiscount() const;
};

struct FPremiumVehicleVariantRow : public FTableRowBase
{
    KP_STRUCT_DERIVED(FPremiumVehicleVariantRow, FTableRowBase)

    EVehicleType BaseType = EVehicleType::SorvoTruck;
    float CapacityMult = 1.35f;
    float EngineForceMult = 1.15f;
    float TopSpeedMult = 1.05f;
    float FuelUseMult = 0.85f;
    float DamageTakenMult = 0.8f;
    float CollectSpeedMult = 1.15f;
};

struct FPremiumYardAnnexRow : public FTableRowBase
{
    KP_STRUCT_DERIVED(FPremiumYardAnnexRow, FTableRowBase)

    float ExtraSlotsFraction = 0.5f;
    float UpgradeDiscountMult = 1.5f;
    // Without an annex the charge price factor is 1.0.
    float ChargePriceMult = 0.75f;

    // Extra vehicle spaces on a yard of BaseSlots: the fraction (within 0..1) of the spaces, rounded up.
    int32 GetExtraSlots(int32 BaseSlots) const;
};

struct FPremiumHelperPerkRow : public FTableRowBase
{
    KP_STRUCT_DERIVED(FPremiumHelperPerkRow, FTableRowBase)

    FText DisplayName;
    float CruiseSpeedMult = 1.2f;
    float CollectSecondsMult = 0.8f;
    float FuelUseMult = 0.9f;
};

struct FCardPackRow : public FTableRowBase
{
    KP_STRUCT_DERIVED(FCardPackRow, FTableRowBase)

    TArray<FName> CardIds;
};

// A livery.
struct FPremiumCosmeticRow : public FTableRowBase
{
    KP_STRUCT_DERIVED(FPremiumCosmeticRow, FTableRowBase)

    EVehicleType VehicleType = EVehicleType::SorvoTruck;
    TSoftObjectPtr<UMaterialInterface> Material;
    int32 MaterialSlot = 0;
};

// A way of earning lids; the row name is the earn source.
struct FLidEarnRow : public FTableRowBase
{
    KP_STRUCT_DERIVED(FLidEarnRow, FTableRowBase)

    int32 Lids = 0;
    bool bOncePerAccount = true;
};

// A platform-store product that grants lids or items.
struct FStoreProductRow : public FTableRowBase
{
    KP_STRUCT_DERIVED(FStoreProductRow, FTableRowBase)

    FString Sku;
    FText DisplayName;
    int32 LidsGranted = 0;
    TArray<FName> GrantsItemIds;
};

// One entry of the wallet's ledger.
struct FPremiumTransaction
{
    KP_STRUCT(FPremiumTransaction)

    FGuid TransactionId;
    // Signed lids: positive earned, negative spent.
    int32 Amount = 0;
    int32 BalanceAfter = 0;
    FString Source;
    FDateTime UtcTime;
    // Empty unless this was a store purchase.
    FString ReceiptId;
};

// Lids a once-only source could not pay because the day's earning cap was used up; paid, within the cap,
// on a later UTC day.
struct FPremiumDeferredEarn
{
    KP_STRUCT(FPremiumDeferredEarn)

    // The earn key that was claimed.
    FName EarnKey;
    int32 Lids = 0;
    // The UTC day ("%Y-%m-%d") the lids were held back.
    FString HeldOnDay;
};
