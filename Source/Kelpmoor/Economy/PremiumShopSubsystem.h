#pragma once
// The premium shop: sells the catalogue of the premium tables for Gold Lids, says why an item cannot be
// bought, records ownership in the wallet's record and applies what the item gives. It also answers the
// few fixed places where owning a premium item changes the game: the yard annex, extra helper slots and
// their perks, premium vehicle variants and liveries.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/PremiumRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class ASorvoVanPawn;
class IPremiumStoreProvider;
class UDataTable;
class UPremiumStoreProvider_Offline;
class UPremiumWalletSubsystem;

// What the shop screen shows on an item's tile.
KP_ENUM(EShopItemState, uint8, Available, Unaffordable, Owned, Locked, Reclaim)

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnShopChanged);

class UPremiumShopSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UPremiumShopSubsystem, UGameInstanceSubsystem)

public:
    // Something the shop shows changed (a purchase, a reclaim, a livery).
    FOnShopChanged OnShopChanged;

    UDataTable* ShopItems = nullptr;
    UDataTable* VehicleVariants = nullptr;
    UDataTable* YardAnnex = nullptr;
    UDataTable* HelperPerks = nullptr;
    UDataTable* CardPacks = nullptr;
    UDataTable* Cosmetics = nullptr;
    UDataTable* StoreProducts = nullptr;
    UPremiumStoreProvider_Offline* StoreProvider = nullptr;

    // Items that failed the catalogue checks: never listed, offered or counted by the effects.
    TSet<FName> InvalidItems;
    // Why, one line per problem; the shop screen shows "Shop data missing -- see the log." when any.
    TArray<FString> CatalogIssues;

    void Initialize(FSubsystemCollectionBase& Collection) override;

    static UPremiumShopSubsystem* Get(const UObject* WorldContext);

    // ---- the catalogue ----
    const FShopItemRow* FindItem(FName ItemId) const;
    const FPremiumVehicleVariantRow* FindVehicleVariant(FName VariantId) const;
    int32 GetPriceForItem(FName ItemId) const;
    int32 GetPriceForRow(const FShopItemRow& Row, int32 Depth) const;
    // Listed, valid items by category, sort order and name.
    TArray<FName> GetCatalogItems() const;
    TArray<FText> DescribeItem(FName ItemId) const;
    void ValidateCatalog();

    // ---- buying ----
    bool CheckItemEligibility(FName ItemId, FString& OutReason, int32 Depth) const;
    bool CanPurchaseItem(FName ItemId, FString& OutReason) const;
    bool PurchaseItem(FName ItemId, FString& OutMessage);
    void GrantItem(FName ItemId, TArray<FString>& OutNotes);
    EShopItemState GetItemOwnership(FName ItemId, FString& OutText) const;
    bool ReclaimVehicle(FName ItemId, FString& OutMessage);
    IPremiumStoreProvider* GetStoreProvider() const;

    // ---- what owned items change ----
    const FPremiumYardAnnexRow* GetOwnedAnnex() const;
    int32 GetExtraYardSlots(int32 BaseSlots) const;
    float GetYardAnnexChargePriceMult() const;
    float GetYardAnnexUpgradeDiscountMult() const;
    int32 GetExtraHelperSlots() const;
    bool GetHelperPerkForSlot(int32 SlotIndex, FPremiumHelperPerkRow& OutPerk) const;
    TArray<FName> GetOwnedLiveries(EVehicleType Type) const;
    bool EquipLivery(EVehicleType Type, FName CosmeticId, FString& OutMessage);
    // Dresses a fleet vehicle's pawn with its premium variant's multipliers and its type's livery.
    void ApplyVariantAndLivery(EVehicleType Type, FName PremiumVariantId, ASorvoVanPawn* Pawn) const;

protected:
    UPremiumWalletSubsystem* GetWallet() const;
    bool IsValidOwned(FName ItemId, const UPremiumWalletSubsystem* Wallet) const;
    bool IsBadVariant(FName VariantId, float Band) const;
    bool CheckCardPack(FName PackId, bool bReport);
    FString ItemName(FName ItemId) const;
};
