/*
 * Sells the rows of the shop table for lids and turns ownership into effects on the yard, the
 * helpers and the vehicles. Initialize loads the tables, then ValidateCatalog fills InvalidItems,
 * which listing, buying and the annex and helper lookups consult. A purchase passes through
 * CheckItemEligibility, CanPurchaseItem, PurchaseItem and GrantItem, while the balance and the
 * owned counts live in the wallet's save data. Annex, helper slot and perk effects aren't stored:
 * they are worked out from the owned counts at each call. Variant multipliers and liveries reach a
 * vehicle through ApplyVariantAndLivery.
 */
#include "Kelpmoor/Economy/PremiumShopSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Text.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/PremiumSaveGame.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Economy/PremiumStoreProvider_Offline.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Jobs/AIHelperSettings.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"

#include <algorithm>
#include <cmath>

KP_BEGIN_CLASS(UPremiumShopSubsystem)
KP_PROPERTY(ShopItems, Plain)
KP_PROPERTY(VehicleVariants, Plain)
KP_PROPERTY(YardAnnex, Plain)
KP_PROPERTY(HelperPerks, Plain)
KP_PROPERTY(CardPacks, Plain)
KP_PROPERTY(Cosmetics, Plain)
KP_PROPERTY(StoreProducts, Plain)
KP_PROPERTY(StoreProvider, Plain)
KP_END_CLASS()

namespace
{
// An unset path gives null, like a table that can't be loaded. The table members may therefore be
// null for the whole session, and their users check before reading them.
UDataTable* PremiumShopLoadTable(const TSoftObjectPtr<UDataTable>& Path)
{
    return Path.IsNull() ? nullptr : Path.LoadSynchronous();
}

// Nearest whole number, halves up.
int32 PremiumShopRound(double Value)
{
    // Floor, not a plain cast, because a cast cuts toward zero: 2.5 becomes floor(3.0) = 3 and
    // -1.2 becomes floor(-0.7) = -1, where a cast of -0.7 would give 0.
    return static_cast<int32>(std::floor(Value + 0.5));
}

// R x round(Value / R), at least R.
int32 PremiumShopRoundPrice(double Value, int32 R)
{
    // With R = 5, 212 lids give 42.4, rounded to 42, so 210. A value of 1 gives 0.2, rounded to 0,
    // and the outer max lifts the price to 5, so a derived price can't round down to free. R must
    // be at least 1, which GetPriceForRow sees to.
    return std::max(R * PremiumShopRound(Value / R), R);
}

bool PremiumShopImproving(float Value, float Band)
{
    // Both ends count, so 1 (no change) passes here and in the reducing test. With a band of 2.0
    // the range is 1 to 2; a band below 1 would leave no value that passes.
    return Value >= 1.f && Value <= Band;
}

bool PremiumShopReducing(float Value, float Band)
{
    // The mirror image of the improving range: a band of 2.0 allows 0.5 to 1, so halving fuel use
    // is as far as a reducing multiplier may go.
    return Value >= 1.f / Band && Value <= 1.f;
}

FString PremiumShopMult(float Value)
{
    return FString::Printf(TEXT("x%.2f"), Value);
}

FString PremiumShopKg(double Kg)
{
    return FText::AsNumber(PremiumShopRound(Kg)).ToString() + TEXT(" kg");
}

// The per-card share of a derived pack price. A rarity outside the five listed is worth 0 and so
// adds nothing to the pack's sum.
int32 PremiumShopRarityLids(const UPremiumShopSettings& Settings, ECardRarity Rarity)
{
    switch (Rarity)
    {
    case ECardRarity::Common: return Settings.CardLidsCommon;
    case ECardRarity::Uncommon: return Settings.CardLidsUncommon;
    case ECardRarity::Rare: return Settings.CardLidsRare;
    case ECardRarity::Epic: return Settings.CardLidsEpic;
    case ECardRarity::Legendary: return Settings.CardLidsLegendary;
    }
    return 0;
}
} // namespace

// The order matters. The wallet and the cards are brought up first because ValidateCatalog looks
// up the cards of each pack; without the card subsystem those cards would count as missing and
// their packs as bad. Validation comes last because it reads the tables loaded just before it.
void UPremiumShopSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    Collection.InitializeDependency<UPremiumWalletSubsystem>();
    Collection.InitializeDependency<UCardSubsystem>();
    StoreProvider = NewObject<UPremiumStoreProvider_Offline>(this);
    const UPremiumShopSettings* Settings = GetDefault<UPremiumShopSettings>();
    ShopItems = PremiumShopLoadTable(Settings->ShopItemsTable);
    VehicleVariants = PremiumShopLoadTable(Settings->VehicleVariantsTable);
    YardAnnex = PremiumShopLoadTable(Settings->YardAnnexTable);
    HelperPerks = PremiumShopLoadTable(Settings->HelperPerksTable);
    CardPacks = PremiumShopLoadTable(Settings->CardPacksTable);
    Cosmetics = PremiumShopLoadTable(Settings->CosmeticsTable);
    StoreProducts = PremiumShopLoadTable(Settings->StoreProductsTable);
    ValidateCatalog();
}

UPremiumShopSubsystem* UPremiumShopSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    // Null when the context leads to no game instance, so callers have to test the result.
    return Instance ? Instance->GetSubsystem<UPremiumShopSubsystem>() : nullptr;
}

// Looked up afresh at each call instead of being kept in a member. The result can be null, and the
// methods here treat that as owning nothing or refuse the request.
UPremiumWalletSubsystem* UPremiumShopSubsystem::GetWallet() const
{
    UGameInstance* Instance = GetGameInstance();
    return Instance ? Instance->GetSubsystem<UPremiumWalletSubsystem>() : nullptr;
}

IPremiumStoreProvider* UPremiumShopSubsystem::GetStoreProvider() const
{
    return StoreProvider;
}

// ---- The catalogue ---------------------------------------------------------------------------

const FShopItemRow* UPremiumShopSubsystem::FindItem(FName ItemId) const
{
    // Null stands for a missing table, the None id and an unknown row alike. InvalidItems isn't
    // consulted here, so a row that failed validation is still found; code that must not offer
    // such an item checks that set itself.
    if (!ShopItems || ItemId.IsNone())
    {
        return nullptr;
    }
    return ShopItems->FindRow<FShopItemRow>(ItemId, TEXT("Premium shop"), false);
}

const FPremiumVehicleVariantRow* UPremiumShopSubsystem::FindVehicleVariant(FName VariantId) const
{
    if (!VehicleVariants || VariantId.IsNone())
    {
        return nullptr;
    }
    return VehicleVariants->FindRow<FPremiumVehicleVariantRow>(VariantId, TEXT("Premium variant"), false);
}

FString UPremiumShopSubsystem::ItemName(FName ItemId) const
{
    const FShopItemRow* Row = FindItem(ItemId);
    // Falls back to the raw id, so a message that names an unknown item still says which one it
    // was.
    return Row ? Row->DisplayName.ToString() : ItemId.ToString();
}

// 0 means that the item is unknown or has no price, not that it is free: CanPurchaseItem refuses a
// price of 0 or less.
int32 UPremiumShopSubsystem::GetPriceForItem(FName ItemId) const
{
    const FShopItemRow* Row = FindItem(ItemId);
    return Row ? GetPriceForRow(*Row, 0) : 0;
}

// A set PriceLids wins; otherwise the price is derived from what the row grants, and 0 reports
// that this wasn't possible. Depth is 0 for the item itself and 1 for the contents of a bundle,
// which stops bundles within bundles from recursing.
int32 UPremiumShopSubsystem::GetPriceForRow(const FShopItemRow& Row, int32 Depth) const
{
    if (Row.PriceLids > 0)
    {
        return Row.PriceLids;
    }
    const UPremiumShopSettings* Settings = GetDefault<UPremiumShopSettings>();
    // Keeps a RoundTo of 0 or less from dividing by zero in the rounding; such a setting rounds to
    // whole lids instead.
    const int32 R = std::max(Settings->RoundTo, 1);
    switch (Row.GrantType)
    {
    case EShopGrantType::PremiumVehicle:
    {
        const FPremiumVehicleVariantRow* Variant = FindVehicleVariant(Row.GrantTargetId);
        const float* Money =
            Variant ? GetDefault<UTruckYardSettings>()->BasePurchasePriceByType.Find(Variant->BaseType) : nullptr;
        if (!Money)
        {
            return 0;
        }
        // With 250 money per lid and a base of 200, a vehicle costing 51,300 gives 205.2 + 200 =
        // 405.2 lids, which rounds to 405 in steps of 5. The divisor is held at 1 or more, so a
        // zero setting can't divide by zero.
        const double Lids = double(*Money) / std::max(double(Settings->VehiclePoundsPerLid), 1.0) + Settings->VehicleBaseLids;
        return PremiumShopRoundPrice(Lids, R);
    }
    case EShopGrantType::CardPack:
    {
        const FCardPackRow* Pack =
            CardPacks ? CardPacks->FindRow<FCardPackRow>(Row.GrantTargetId, TEXT("Premium shop"), false) : nullptr;
        const UGameInstance* Instance = GetGameInstance();
        const UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr;
        if (!Pack || Pack->CardIds.IsEmpty() || !Cards)
        {
            return 0;
        }
        // Two common cards and a rare one at the default values add up to 8 + 8 + 25 = 41; the 10%
        // discount leaves 36.9, which rounds to 35 in steps of 5. A card without a definition adds
        // nothing.
        int32 Sum = 0;
        for (const FName& CardId : Pack->CardIds)
        {
            FCardDefinition Card;
            if (Cards->GetCardDefinition(CardId, Card))
            {
                Sum += PremiumShopRarityLids(*Settings, Card.Rarity);
            }
        }
        // Has to come before the rounding, which would lift a sum of 0 to one full step and put a
        // worthless pack on sale at 5 lids.
        if (Sum < 1)
        {
            return 0;
        }
        return PremiumShopRoundPrice((1.0 - Settings->PackDiscount) * Sum, R);
    }
    case EShopGrantType::Bundle:
    {
        // A bundle inside a bundle that has no set price counts as 0. This also ends the recursion
        // when a bundle lists itself.
        if (Depth > 0)
        {
            return 0;
        }
        // The contents are added up at their own rounded prices, and the bundle discount is taken
        // from the total once. Contents of 405 and 35 lids with a discount of 0.2 give 440, then
        // 352, then 350 in steps of 5.
        int32 Sum = 0;
        for (const FName& Content : Row.BundleItemIds)
        {
            if (const FShopItemRow* ContentRow = FindItem(Content))
            {
                Sum += GetPriceForRow(*ContentRow, Depth + 1);
            }
        }
        if (Sum < 1)
        {
            return 0;
        }
        return PremiumShopRoundPrice((1.0 - Row.GetDerivedPriceBundleDiscount()) * Sum, R);
    }
    default:
        // Annexes, helper slots, helper perks and cosmetics have no formula, so their rows need a
        // set PriceLids. ValidateCatalog rejects a listed one that lacks it.
        return 0;
    }
}

// Returns the ids the shop should show: listed rows that passed validation, in display order. It
// doesn't look at ownership or level, which GetItemOwnership answers for each item.
TArray<FName> UPremiumShopSubsystem::GetCatalogItems() const
{
    TArray<FName> Items;
    if (!ShopItems)
    {
        return Items;
    }
    for (const auto& Pair : ShopItems->GetRowMap())
    {
        const FShopItemRow* Row = static_cast<const FShopItemRow*>(Pair.Value);
        if (Row->bListedInShop && !InvalidItems.Contains(Pair.Key))
        {
            Items.Add(Pair.Key);
        }
    }
    // Orders by category, then SortOrder, then id regardless of case, so that rows with equal sort
    // values don't depend on the order of the table's map. The rows are used without a null test
    // because the ids were just read from this same table.
    std::stable_sort(Items.begin(), Items.end(),
                     [this](const FName& A, const FName& B)
                     {
                         const FShopItemRow* RowA = FindItem(A);
                         const FShopItemRow* RowB = FindItem(B);
                         if (RowA->Category != RowB->Category)
                         {
                             return static_cast<uint8>(RowA->Category) < static_cast<uint8>(RowB->Category);
                         }
                         if (RowA->SortOrder != RowB->SortOrder)
                         {
                             return RowA->SortOrder < RowB->SortOrder;
                         }
                         return A.ToString().Compare(B.ToString(), ESearchCase::IgnoreCase) < 0;
                     });
    return Items;
}

// Applies the band and vehicle class tests of step 1 in ValidateCatalog to a single id, without
// adding an issue. A missing row counts as bad. A multiplier added to the variant row needs its
// test in both places.
bool UPremiumShopSubsystem::IsBadVariant(FName VariantId, float Band) const
{
    const FPremiumVehicleVariantRow* Variant = FindVehicleVariant(VariantId);
    if (!Variant)
    {
        return true;
    }
    const bool bInBand = PremiumShopImproving(Variant->CapacityMult, Band) &&
                         PremiumShopImproving(Variant->EngineForceMult, Band) &&
                         PremiumShopImproving(Variant->TopSpeedMult, Band) &&
                         PremiumShopImproving(Variant->CollectSpeedMult, Band) &&
                         PremiumShopReducing(Variant->FuelUseMult, Band) &&
                         PremiumShopReducing(Variant->DamageTakenMult, Band);
    return !bInBand || GetDefault<UTruckYardSettings>()->GetVehicleClass(Variant->BaseType) == nullptr;
}

// Returns whether the pack may be sold. It goes on after the first problem, so that with bReport
// set one run lists each bad card instead of just the first. A pack id without a row gives false
// and no issue text.
bool UPremiumShopSubsystem::CheckCardPack(FName PackId, bool bReport)
{
    const FCardPackRow* Pack = CardPacks ? CardPacks->FindRow<FCardPackRow>(PackId, TEXT("Premium validate"), false) : nullptr;
    if (!Pack)
    {
        return false;
    }
    bool bGood = true;
    if (Pack->CardIds.IsEmpty())
    {
        if (bReport)
        {
            CatalogIssues.Add(FString::Printf(TEXT("card pack %s lists no cards."), *PackId.ToString()));
        }
        bGood = false;
    }
    const UGameInstance* Instance = GetGameInstance();
    const UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr;
    for (const FName& CardId : Pack->CardIds)
    {
        FCardDefinition Card;
        // Without the card subsystem no card can be looked up, so any pack that lists cards fails.
        if (!Cards || !Cards->GetCardDefinition(CardId, Card))
        {
            if (bReport)
            {
                CatalogIssues.Add(FString::Printf(TEXT("card pack %s: no card %s."), *PackId.ToString(), *CardId.ToString()));
            }
            bGood = false;
        }
        else if (Card.EffectType == ECardEffectType::Unsupported || Card.EffectType == ECardEffectType::InstantCreditGrant)
        {
            // These cards exist but still rule out the whole pack: one would do nothing for the
            // buyer, the other would turn lids straight into money.
            if (bReport)
            {
                CatalogIssues.Add(FString::Printf(TEXT("card pack %s: %s can't be sold (inert or instant cash)."),
                                                  *PackId.ToString(), *CardId.ToString()));
            }
            bGood = false;
        }
    }
    return bGood;
}

void UPremiumShopSubsystem::ValidateCatalog()
{
    // Both lists are rebuilt from nothing, so a second run neither repeats issues nor keeps an
    // item blocked after its row was corrected. The steps that follow build on each other: items
    // are judged in step 5 with the bad variants and packs found in steps 1 and 2.
    InvalidItems.Empty();
    CatalogIssues.Empty();
    if (!ShopItems)
    {
        CatalogIssues.Add(TEXT("DT_ShopItems is missing -- run Tools/PremiumShop/build_tables.py. The shop will be empty."));
        return;
    }
    const UPremiumShopSettings* Settings = GetDefault<UPremiumShopSettings>();
    const float Band = Settings->MaxStatMultiplier;

    // 1. Vehicle variants.
    TSet<FName> BadVariants;
    if (VehicleVariants)
    {
        for (const auto& Pair : VehicleVariants->GetRowMap())
        {
            const FPremiumVehicleVariantRow* Variant = static_cast<const FPremiumVehicleVariantRow*>(Pair.Value);
            const FString Id = Pair.Key.ToString();
            // This test and the vehicle class test below are independent, so one variant can
            // produce two issues. BadVariants is a set, so adding the same id twice does no harm.
            if (!PremiumShopImproving(Variant->CapacityMult, Band) || !PremiumShopImproving(Variant->EngineForceMult, Band) ||
                !PremiumShopImproving(Variant->TopSpeedMult, Band) || !PremiumShopImproving(Variant->CollectSpeedMult, Band) ||
                !PremiumShopReducing(Variant->FuelUseMult, Band) || !PremiumShopReducing(Variant->DamageTakenMult, Band))
            {
                CatalogIssues.Add(FString::Printf(TEXT("vehicle variant %s has a multiplier outside the premium band (1/%.1f..%.1f)."),
                                                  *Id, Band, Band));
                BadVariants.Add(Pair.Key);
            }
            if (!GetDefault<UTruckYardSettings>()->GetVehicleClass(Variant->BaseType))
            {
                CatalogIssues.Add(FString::Printf(TEXT("vehicle variant %s: %s has no vehicle class."), *Id,
                                                  *StaticEnum<EVehicleType>()->GetNameByValue(int64(Variant->BaseType)).ToString()));
                BadVariants.Add(Pair.Key);
            }
        }
    }

    // 2. Card packs.
    TSet<FName> BadPacks;
    if (CardPacks)
    {
        for (const FName& PackId : CardPacks->GetRowNames())
        {
            if (!CheckCardPack(PackId, true))
            {
                BadPacks.Add(PackId);
            }
        }
    }

    // 3. Yard annexes and 4. helper perks: reported only.
    if (YardAnnex)
    {
        for (const auto& Pair : YardAnnex->GetRowMap())
        {
            const FPremiumYardAnnexRow* Annex = static_cast<const FPremiumYardAnnexRow*>(Pair.Value);
            if (!PremiumShopImproving(Annex->UpgradeDiscountMult, Band) || !PremiumShopReducing(Annex->ChargePriceMult, Band) ||
                Annex->ExtraSlotsFraction > 1.f)
            {
                CatalogIssues.Add(FString::Printf(TEXT("yard annex %s is outside the premium band."), *Pair.Key.ToString()));
            }
        }
    }
    if (HelperPerks)
    {
        for (const auto& Pair : HelperPerks->GetRowMap())
        {
            const FPremiumHelperPerkRow* Perk = static_cast<const FPremiumHelperPerkRow*>(Pair.Value);
            if (!PremiumShopImproving(Perk->CruiseSpeedMult, Band) || !PremiumShopReducing(Perk->CollectSecondsMult, Band) ||
                !PremiumShopReducing(Perk->FuelUseMult, Band))
            {
                CatalogIssues.Add(FString::Printf(TEXT("helper perk %s is outside the premium band."), *Pair.Key.ToString()));
            }
        }
    }

    // 5. Shop items.
    const int32 PerkLimit = GetDefault<UAIHelperSettings>()->SlotPurchaseCosts.Num() + 1;
    for (const auto& Pair : ShopItems->GetRowMap())
    {
        const FShopItemRow& Row = *static_cast<const FShopItemRow*>(Pair.Value);
        const FString Id = Pair.Key.ToString();
        bool bBad = false;
        // Records a problem and lets the checks carry on, so a row with several mistakes shows
        // them all in one run. It captures bBad by reference, and that flag decides at the end
        // whether the item is blocked.
        const auto Fail = [&](const FString& Text)
        {
            CatalogIssues.Add(FString::Printf(TEXT("item %s: %s"), *Id, *Text));
            bBad = true;
        };
        bool bTarget = true;
        switch (Row.GrantType)
        {
        case EShopGrantType::PremiumVehicle:
            // A variant must exist and must also have passed step 1; the item fails along with the
            // variant it grants. Card packs are treated the same way below.
            bTarget = FindVehicleVariant(Row.GrantTargetId) && !BadVariants.Contains(Row.GrantTargetId);
            break;
        case EShopGrantType::YardAnnex:
            // Only the existence of the row counts, here and for perks. An annex or perk reported
            // as out of band in steps 3 and 4 can still be sold.
            bTarget = YardAnnex && YardAnnex->FindRowUnchecked(Row.GrantTargetId);
            break;
        case EShopGrantType::HelperPerk:
            bTarget = HelperPerks && HelperPerks->FindRowUnchecked(Row.GrantTargetId);
            break;
        case EShopGrantType::CardPack:
            bTarget = CardPacks && CardPacks->FindRowUnchecked(Row.GrantTargetId) && !BadPacks.Contains(Row.GrantTargetId);
            break;
        case EShopGrantType::Cosmetic:
        {
            const FPremiumCosmeticRow* Cosmetic =
                Cosmetics ? Cosmetics->FindRow<FPremiumCosmeticRow>(Row.GrantTargetId, TEXT("Premium validate"), false) : nullptr;
            // Tests that a material path is set, without loading the material.
            bTarget = Cosmetic && !Cosmetic->Material.IsNull();
            break;
        }
        case EShopGrantType::HelperSlot:
        case EShopGrantType::Bundle:
            // Neither kind uses GrantTargetId: a helper slot is nothing more than its owned count,
            // and a bundle names its contents in BundleItemIds, which are checked further down.
            break;
        case EShopGrantType::None:
            bTarget = false;
            break;
        }
        if (!bTarget)
        {
            Fail(FString::Printf(TEXT("grant target %s is missing or invalid."), *Row.GrantTargetId.ToString()));
        }
        const bool bUnique = Row.GrantType == EShopGrantType::PremiumVehicle || Row.GrantType == EShopGrantType::YardAnnex ||
                             Row.GrantType == EShopGrantType::HelperSlot || Row.GrantType == EShopGrantType::Cosmetic;
        // Requires exactly 1, so 0 fails too: CheckItemEligibility reads a MaxOwned below 1 as no
        // limit, which would let these items be bought again and again.
        if (bUnique && Row.MaxOwned != 1)
        {
            Fail(TEXT("this kind of item must be unique (MaxOwned 1)."));
        }
        // With four entries in SlotPurchaseCosts the limit is 5, so a MaxOwned of 5 passes and 6
        // fails. 0 is refused as well, because it would mean unlimited copies with no slot left to
        // use them.
        if (Row.GrantType == EShopGrantType::HelperPerk && (Row.MaxOwned < 1 || Row.MaxOwned > PerkLimit))
        {
            Fail(FString::Printf(TEXT("a helper perk can be owned at most once per possible helper slot (%d)."), PerkLimit));
        }
        if (Row.GrantType == EShopGrantType::Bundle)
        {
            if (Row.BundleItemIds.IsEmpty())
            {
                Fail(TEXT("bundle has no contents."));
            }
            // GrantItem hands out bundle contents by calling itself with no depth limit, so this
            // check is what keeps a bundle that contains itself from being granted. Contents that
            // are invalid for other reasons aren't caught here, since InvalidItems is still being
            // filled; CheckItemEligibility refuses them when the bundle is bought.
            for (const FName& Content : Row.BundleItemIds)
            {
                const FShopItemRow* ContentRow = FindItem(Content);
                if (!ContentRow || ContentRow->GrantType == EShopGrantType::Bundle)
                {
                    Fail(FString::Printf(TEXT("bundle content %s is missing or is itself a bundle."), *Content.ToString()));
                }
            }
            if (Row.bListedInShop && Row.BundleLids > 0)
            {
                Fail(TEXT("a bundle sold for Lids can't contain Lids (BundleLids is for store products only)."));
            }
        }
        // Comes last and is skipped for a row that already failed, as a broken target would often
        // leave no price and add a second, misleading issue. Unlisted rows may go without a price.
        if (!bBad && Row.bListedInShop && GetPriceForRow(Row, 0) < 1)
        {
            Fail(TEXT("no price (PriceLids is 0 and none can be derived)."));
        }
        if (bBad)
        {
            // From here on the item is left out of the catalogue and can't be bought. For annexes,
            // helper slots and perks, copies already owned stop having an effect too, through
            // IsValidOwned.
            InvalidItems.Add(Pair.Key);
        }
    }

    // 6. Store products: reported only.
    if (StoreProducts)
    {
        for (const auto& Pair : StoreProducts->GetRowMap())
        {
            const FStoreProductRow* Product = static_cast<const FStoreProductRow*>(Pair.Value);
            for (const FName& Granted : Product->GrantsItemIds)
            {
                if (!FindItem(Granted))
                {
                    CatalogIssues.Add(FString::Printf(TEXT("store product %s grants unknown item %s."),
                                                      *Pair.Key.ToString(), *Granted.ToString()));
                }
            }
        }
    }
    for (const FString& Issue : CatalogIssues)
    {
        UE_LOG(LogTemp, Warning, TEXT("Premium shop: %s"), *Issue);
    }
}

// Builds the lines of text that explain an item, from the same table rows that produce its
// effects. An unknown item or a missing target row gives an empty list, not an error.
TArray<FText> UPremiumShopSubsystem::DescribeItem(FName ItemId) const
{
    TArray<FText> Lines;
    const FShopItemRow* Row = FindItem(ItemId);
    if (!Row)
    {
        return Lines;
    }
    const auto Line = [&Lines](const FString& Text) { Lines.Add(FText::FromString(Text)); };
    switch (Row->GrantType)
    {
    case EShopGrantType::PremiumVehicle:
    {
        const FPremiumVehicleVariantRow* Variant = FindVehicleVariant(Row->GrantTargetId);
        if (!Variant)
        {
            return Lines;
        }
        double Capacity = 0.0;
        FString Word = TEXT("per stream");
        const UClass* VehicleClass = GetDefault<UTruckYardSettings>()->GetVehicleClass(Variant->BaseType);
        // The capacity is read from the class's default object, so no vehicle has to be spawned to
        // describe one. Without a class or an upgrade component it stays at 0 and the line shows 0
        // kg.
        const ASorvoVanPawn* Vehicle = VehicleClass ? Cast<ASorvoVanPawn>(VehicleClass->GetDefaultObject()) : nullptr;
        if (const UTruckUpgradeComponent* Upgrades = Vehicle ? Vehicle->GetUpgradeComponent() : nullptr)
        {
            if (Upgrades->bSharedCapacityPool)
            {
                Capacity = Upgrades->SharedCapacityPoolKg;
                Word = TEXT("shared");
            }
            else
            {
                for (const FWasteTypeCapacity& Entry : Upgrades->BaseWasteTypeCapacitiesKg)
                {
                    // With separate streams the largest one is shown: capacities of 800 and 1200
                    // kg with a multiplier of 1.25 read as 1,200 kg -> 1,500 kg per stream.
                    Capacity = std::max(Capacity, double(Entry.CapacityKg));
                }
            }
        }
        Line(FString::Printf(TEXT("Capacity %s (%s -> %s %s, before upgrades)"), *PremiumShopMult(Variant->CapacityMult),
                             *PremiumShopKg(Capacity), *PremiumShopKg(Capacity * Variant->CapacityMult), *Word));
        Line(FString::Printf(TEXT("Engine force %s   Top speed %s   Loader speed %s"), *PremiumShopMult(Variant->EngineForceMult),
                             *PremiumShopMult(Variant->TopSpeedMult), *PremiumShopMult(Variant->CollectSpeedMult)));
        Line(FString::Printf(TEXT("Fuel use %s   Crash damage taken %s"), *PremiumShopMult(Variant->FuelUseMult),
                             *PremiumShopMult(Variant->DamageTakenMult)));
        Line(TEXT("Sell price and haulage pay are the same as the standard vehicle. Upgrades stack on top as normal. "
                  "Sells for nothing; stays yours to take out again."));
        break;
    }
    case EShopGrantType::YardAnnex:
    {
        const FPremiumYardAnnexRow* Annex =
            YardAnnex ? YardAnnex->FindRow<FPremiumYardAnnexRow>(Row->GrantTargetId, TEXT("Premium shop"), false) : nullptr;
        if (!Annex)
        {
            return Lines;
        }
        const double Fraction = Annex->ExtraSlotsFraction;
        // A fraction of 0.5 shows +50%, 3 -> 5 (1.5 rounded up to 2) and 30 -> 45. The yard sizes
        // 3 and 30 are written into this line, and the real bonus comes from the row's
        // GetExtraSlots, so a change to the tiers or to that formula has to be repeated here.
        Line(FString::Printf(TEXT("+%d%% vehicle spaces on any yard tier (Small Yard 3 -> %d, Logistics Depot 30 -> %d)"),
                             PremiumShopRound(Fraction * 100.0), 3 + int32(std::ceil(3.0 * Fraction)),
                             30 + int32(std::ceil(30.0 * Fraction))));
        const float Discount = GetDefault<UTruckYardSettings>()->TruckYardUpgradeDiscountPercent;
        // The multiplier scales the discount, not the price: a discount of 10% with a multiplier
        // of 1.5 becomes 15%.
        Line(FString::Printf(TEXT("Yard workshop upgrade discount %.0f%% -> %.0f%%"), Discount,
                             Discount * Annex->UpgradeDiscountMult));
        Line(FString::Printf(TEXT("Electric charging %s per unit"), *PremiumShopMult(Annex->ChargePriceMult)));
        break;
    }
    case EShopGrantType::HelperSlot:
    {
        const UAIHelperSettings* Helpers = GetDefault<UAIHelperSettings>();
        Line(FString::Printf(TEXT("One AI helper hired for no cash (after the first %d paid hires; still %d helpers at most)."),
                             Helpers->SlotPurchaseCosts.Num(), Helpers->MaxHelperSlots));
        Line(TEXT("Running fee, fuel and activation fee as normal."));
        break;
    }
    case EShopGrantType::HelperPerk:
    {
        const FPremiumHelperPerkRow* Perk =
            HelperPerks ? HelperPerks->FindRow<FPremiumHelperPerkRow>(Row->GrantTargetId, TEXT("Premium shop"), false) : nullptr;
        if (!Perk)
        {
            return Lines;
        }
        Line(FString::Printf(TEXT("Driving speed %s   Loading time %s   Fuel use %s"), *PremiumShopMult(Perk->CruiseSpeedMult),
                             *PremiumShopMult(Perk->CollectSecondsMult), *PremiumShopMult(Perk->FuelUseMult)));
        Line(TEXT("Running fee unchanged. Each one owned upgrades one more helper slot, in hire order."));
        break;
    }
    case EShopGrantType::CardPack:
    {
        const FCardPackRow* Pack =
            CardPacks ? CardPacks->FindRow<FCardPackRow>(Row->GrantTargetId, TEXT("Premium shop"), false) : nullptr;
        if (!Pack)
        {
            return Lines;
        }
        Line(TEXT("Contains exactly these cards:"));
        const UGameInstance* Instance = GetGameInstance();
        const UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr;
        for (const FName& CardId : Pack->CardIds)
        {
            FCardDefinition Card;
            // A card without a definition is left out of the list without a word.
            if (Cards && Cards->GetCardDefinition(CardId, Card))
            {
                Line(FString::Printf(TEXT("  %s -- %s: %s"),
                                     *StaticEnum<ECardRarity>()->GetDisplayNameTextByValue(int64(Card.Rarity)).ToString(),
                                     *Card.CardName.ToString(), *Card.Description.ToString()));
            }
        }
        break;
    }
    case EShopGrantType::Cosmetic:
    {
        const FPremiumCosmeticRow* Cosmetic =
            Cosmetics ? Cosmetics->FindRow<FPremiumCosmeticRow>(Row->GrantTargetId, TEXT("Premium shop"), false) : nullptr;
        if (!Cosmetic)
        {
            return Lines;
        }
        Line(FString::Printf(TEXT("Livery for every %s you own. Looks only -- no stat changes."),
                             *UTruckYardSettings::GetVehicleTypeDisplayName(Cosmetic->VehicleType).ToString()));
        break;
    }
    case EShopGrantType::Bundle:
    {
        Line(TEXT("Contains:"));
        int32 Separately = 0;
        for (const FName& Content : Row->BundleItemIds)
        {
            const FShopItemRow* ContentRow = FindItem(Content);
            // Depth 1 prices the contents just as the bundle's own derived price does, so the
            // total below is the sum before the bundle discount. An unknown content is listed
            // under its id at 0.
            const int32 Price = ContentRow ? GetPriceForRow(*ContentRow, 1) : 0;
            Separately += Price;
            Line(FString::Printf(TEXT("  %s (%d)"), *ItemName(Content), Price));
        }
        Line(FString::Printf(TEXT("Bought separately: %d."), Separately));
        break;
    }
    case EShopGrantType::None:
        break;
    }
    return Lines;
}

// ---- Buying ----------------------------------------------------------------------------------

bool UPremiumShopSubsystem::CheckItemEligibility(FName ItemId, FString& OutReason, int32 Depth) const
{
    // Runs the checks that have nothing to do with money, in a fixed order, and stops at the first
    // that fails with its reason in OutReason: availability, ownership limit, level, then what the
    // grant itself needs. Depth is 0 for the item asked about and 1 for bundle contents.
    const FShopItemRow* Row = FindItem(ItemId);
    if (!Row || InvalidItems.Contains(ItemId))
    {
        OutReason = TEXT("This item isn't available.");
        return false;
    }
    UGameInstance* Instance = GetGameInstance();
    const UPremiumWalletSubsystem* Wallet = GetWallet();
    if (!Instance || !Wallet)
    {
        OutReason = TEXT("The Gold Lids wallet isn't available.");
        return false;
    }
    // A MaxOwned below 1 means no limit. The count compared is what the wallet says is owned, so a
    // vehicle that was bought and has since left the fleet still counts.
    if (Row->MaxOwned >= 1 && Wallet->GetOwnedCount(ItemId) >= Row->MaxOwned)
    {
        OutReason = Row->MaxOwned == 1 ? FString(TEXT("Already owned."))
                                       : FString::Printf(TEXT("You own the most allowed (%d)."), Row->MaxOwned);
        return false;
    }
    const UPlayerProgressionSubsystem* Progression = Instance->GetSubsystem<UPlayerProgressionSubsystem>();
    // Without the progression subsystem the player counts as level 1, so items that need a higher
    // level stay locked.
    const int32 Level = Progression ? Progression->GetCurrentLevel() : 1;
    if (Level < Row->RequiredLevel)
    {
        OutReason = FString::Printf(TEXT("Reach level %d first (you're level %d)."), Row->RequiredLevel, Level);
        return false;
    }
    UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>();
    switch (Row->GrantType)
    {
    case EShopGrantType::PremiumVehicle:
    {
        const FPremiumVehicleVariantRow* Variant = FindVehicleVariant(Row->GrantTargetId);
        if (!Variant || !Fleet)
        {
            OutReason = TEXT("This vehicle isn't available.");
            return false;
        }
        // The region rule applies only when there is a region subsystem. The gate is handed
        // OutReason directly, so the text the player sees is the gate's own.
        if (const URegionSubsystem* Regions = Instance->GetSubsystem<URegionSubsystem>())
        {
            if (!Regions->CheckVehicleTypeGate(Variant->BaseType, OutReason))
            {
                return false;
            }
        }
        if (!Fleet->HasFreeYardSpace(OutReason))
        {
            return false;
        }
        break;
    }
    case EShopGrantType::CardPack:
        if (!Instance->GetSubsystem<UCardSubsystem>())
        {
            OutReason = TEXT("Cards aren't available right now.");
            return false;
        }
        break;
    case EShopGrantType::Bundle:
    {
        if (Depth > 0)
        {
            OutReason = TEXT("Bundles can't contain bundles.");
            return false;
        }
        int32 Vehicles = 0;
        for (const FName& Content : Row->BundleItemIds)
        {
            FString ContentReason;
            // Each content has to be buyable by itself, so a bundle is refused when one unique
            // item in it is already owned or needs a higher level. The reason is prefixed with
            // that content's name.
            if (!CheckItemEligibility(Content, ContentReason, Depth + 1))
            {
                OutReason = FString::Printf(TEXT("%s: %s"), *ItemName(Content), *ContentReason);
                return false;
            }
            const FShopItemRow* ContentRow = FindItem(Content);
            Vehicles += ContentRow && ContentRow->GrantType == EShopGrantType::PremiumVehicle ? 1 : 0;
        }
        // Each vehicle was checked above for one free space of its own, and two vehicles could
        // both pass on the same space. Here they are counted together: with a capacity of 10, 9
        // vehicles parked and 2 in the bundle, 10 < 11 refuses the sale. A single vehicle needs no
        // second check.
        if (Vehicles > 1 && Fleet && Fleet->GetVehicleCapacity() < Vehicles + Fleet->GetAllVehicles().Num())
        {
            OutReason = FString::Printf(TEXT("This bundle needs %d free Truck Yard spaces."), Vehicles);
            return false;
        }
        break;
    }
    default:
        break;
    }
    // Clears whatever the gate and yard checks may have written, so that success comes with an
    // empty reason.
    OutReason.Empty();
    return true;
}

bool UPremiumShopSubsystem::CanPurchaseItem(FName ItemId, FString& OutReason) const
{
    // Eligibility comes before the price, so a player who lacks both the level and the lids hears
    // about the level first.
    if (!CheckItemEligibility(ItemId, OutReason, 0))
    {
        return false;
    }
    const int32 Price = GetPriceForItem(ItemId);
    // Stops an item without a price from being handed over for nothing, since any balance would
    // cover 0.
    if (Price <= 0)
    {
        OutReason = TEXT("This item has no price.");
        return false;
    }
    const UPremiumWalletSubsystem* Wallet = GetWallet();
    const int32 Balance = Wallet ? Wallet->GetBalance() : 0;
    if (Balance >= Price)
    {
        OutReason.Empty();
        return true;
    }
    OutReason = FString::Printf(TEXT("Needs %d %s (you have %d)."), Price,
                                *GetDefault<UPremiumShopSettings>()->CurrencyName.ToString(), Balance);
    return false;
}

// Checks, pays, records ownership, grants, then reports. After the lids are taken there is no way
// back: a grant that can't be carried out in full leaves a note in the message, not a refund.
bool UPremiumShopSubsystem::PurchaseItem(FName ItemId, FString& OutMessage)
{
    if (!CanPurchaseItem(ItemId, OutMessage))
    {
        return false;
    }
    UPremiumWalletSubsystem* Wallet = GetWallet();
    const int32 Price = GetPriceForItem(ItemId);
    // The code below changes the wallet's data directly, so that data must exist and its own
    // balance must cover the price. This test keeps the subtraction from taking the balance below
    // 0.
    if (!Wallet || !Wallet->Data || Price <= 0 || Wallet->Data->LidsBalance < Price)
    {
        OutMessage = TEXT("The purchase couldn't be completed -- nothing was spent.");
        return false;
    }
    // The balance, the ledger entry and the ownership (bundle contents too) go to disk in one write, so
    // a failure between them can never take the lids without the item.
    Wallet->BeginSaveBatch();
    Wallet->Data->LidsBalance -= Price;
    Wallet->AddLedgerEntry(-Price, FString::Printf(TEXT("Buy:%s"), *ItemId.ToString()), FString());
    // Ownership must be recorded before GrantItem runs: a livery is equipped there through
    // EquipLivery, which refuses one the player doesn't own yet.
    Wallet->Data->OwnedItems.FindOrAdd(ItemId) += 1;
    Wallet->SavePremiumData();
    Wallet->OnEntitlementsChanged.Broadcast();
    TArray<FString> Notes;
    GrantItem(ItemId, Notes);
    // Closes the batch opened above. There is no return between the two calls, and one added there
    // would leave the batch open.
    Wallet->EndSaveBatch();

    UGameAudioSubsystem::PlayMoneySpent(this);
    const FShopItemRow* Row = FindItem(ItemId);
    // Gives, for example, "Bought X for 405 Gold Lids. It's parked in your Truck Yard." The space
    // after the full stop is added only when there are notes to follow it.
    OutMessage = FString::Printf(TEXT("Bought %s for %d %s.%s%s"), Row ? *Row->DisplayName.ToString() : *ItemId.ToString(),
                                 Price, *GetDefault<UPremiumShopSettings>()->CurrencyName.ToString(),
                                 Notes.IsEmpty() ? TEXT("") : TEXT(" "), *FString::Join(Notes, TEXT(" ")));
    OnShopChanged.Broadcast();
    return true;
}

// Carries out what an item does at the moment it is bought. The caller has already raised the
// owned count and taken payment, so this must not do either for ItemId. Problems are told to the
// player through OutNotes, as there is no return value.
void UPremiumShopSubsystem::GrantItem(FName ItemId, TArray<FString>& OutNotes)
{
    const FShopItemRow* Row = FindItem(ItemId);
    UGameInstance* Instance = GetGameInstance();
    if (!Row || !Instance)
    {
        return;
    }
    UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>();
    switch (Row->GrantType)
    {
    case EShopGrantType::PremiumVehicle:
    {
        const FPremiumVehicleVariantRow* Variant = FindVehicleVariant(Row->GrantTargetId);
        FString Reason;
        FGuid NewId;
        if (Variant && Fleet)
        {
            // The grant target is stored with the vehicle as its variant id. GetItemOwnership
            // later compares the two to tell whether the vehicle is still in the fleet.
            NewId = Fleet->AddPremiumVehicle(Variant->BaseType, Row->GrantTargetId, Row->DisplayName.ToString(), Reason);
        }
        // A vehicle that can't be parked remains owned; GetItemOwnership then offers it as Reclaim
        // once there is a space, and ReclaimVehicle takes it out without charge.
        OutNotes.Add(NewId.IsValid()
                         ? FString(TEXT("It's parked in your Truck Yard."))
                         : FString::Printf(TEXT("It couldn't be parked (%s) -- take it out from the shop once there's room."),
                                           *Reason));
        break;
    }
    case EShopGrantType::YardAnnex:
        if (Fleet)
        {
            // There is nothing to store, because the annex's bonuses are read from ownership by
            // GetOwnedAnnex. The broadcast tells listeners to read them again. Helper slots below
            // work the same way.
            Fleet->OnFleetChanged.Broadcast();
        }
        OutNotes.Add(TEXT("Your Truck Yard has its annex."));
        break;
    case EShopGrantType::HelperSlot:
        if (UAIHelperSubsystem* Helpers = Instance->GetSubsystem<UAIHelperSubsystem>())
        {
            Helpers->OnSlotsChanged.Broadcast();
        }
        OutNotes.Add(TEXT("Hire the extra driver on the AI Helpers screen (K) -- no cash needed for that slot."));
        break;
    case EShopGrantType::HelperPerk:
        // No action is needed: GetHelperPerkForSlot works out from the owned counts which slot
        // gets which perk.
        OutNotes.Add(TEXT("Applies to your helper slots in hire order."));
        break;
    case EShopGrantType::CardPack:
    {
        int32 Granted = 0;
        const FCardPackRow* Pack =
            CardPacks ? CardPacks->FindRow<FCardPackRow>(Row->GrantTargetId, TEXT("Premium shop"), false) : nullptr;
        UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>();
        if (Pack && Cards)
        {
            for (const FName& CardId : Pack->CardIds)
            {
                // Counts only the cards that GrantCard accepted, so the note can show fewer than
                // the pack lists.
                Granted += Cards->GrantCard(CardId) ? 1 : 0;
            }
        }
        OutNotes.Add(FString::Printf(TEXT("%d card(s) added to your hand."), Granted));
        break;
    }
    case EShopGrantType::Cosmetic:
    {
        const FPremiumCosmeticRow* Cosmetic =
            Cosmetics ? Cosmetics->FindRow<FPremiumCosmeticRow>(Row->GrantTargetId, TEXT("Premium shop"), false) : nullptr;
        FString Message;
        // If the livery can't be equipped there is simply no note; it stays owned and can be
        // chosen later.
        if (Cosmetic && EquipLivery(Cosmetic->VehicleType, Row->GrantTargetId, Message))
        {
            OutNotes.Add(TEXT("Equipped."));
        }
        break;
    }
    case EShopGrantType::Bundle:
        if (UPremiumWalletSubsystem* Wallet = GetWallet(); Wallet && Wallet->Data)
        {
            // Each content becomes owned in its own right, so it counts toward its own MaxOwned
            // and its effects are found under its own id. As in PurchaseItem, the count goes up
            // before the grant. The contents get no ledger entries here, since the bundle's entry
            // already holds the whole price.
            for (const FName& Content : Row->BundleItemIds)
            {
                Wallet->Data->OwnedItems.FindOrAdd(Content) += 1;
                Wallet->SavePremiumData();
                Wallet->OnEntitlementsChanged.Broadcast();
                GrantItem(Content, OutNotes);
            }
        }
        break;
    case EShopGrantType::None:
        break;
    }
}

// Decides which state the shop shows for an item and the text that goes with it. Items at their
// ownership limit are settled first as Owned, Reclaim or Locked; the others are tested for
// eligibility and then for price.
EShopItemState UPremiumShopSubsystem::GetItemOwnership(FName ItemId, FString& OutText) const
{
    const FShopItemRow* Row = FindItem(ItemId);
    const UPremiumWalletSubsystem* Wallet = GetWallet();
    if (!Row || !Wallet || InvalidItems.Contains(ItemId))
    {
        OutText = TEXT("This item isn't available.");
        return EShopItemState::Locked;
    }
    const int32 Owned = Wallet->GetOwnedCount(ItemId);
    if (Row->MaxOwned > 0 && Owned >= Row->MaxOwned)
    {
        UGameInstance* Instance = GetGameInstance();
        UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
        // Starts out true for anything but a vehicle, since only vehicles can be owned and yet be
        // gone from the fleet. Other items at their limit go straight to Owned.
        bool bInFleet = Row->GrantType != EShopGrantType::PremiumVehicle;
        if (!bInFleet && Fleet)
        {
            for (const FFleetVehicleData& Vehicle : Fleet->GetAllVehicles())
            {
                // Any vehicle carrying the variant id counts, whichever way it got there.
                bInFleet = bInFleet || Vehicle.PremiumVariantId == Row->GrantTargetId;
            }
        }
        if (bInFleet)
        {
            // With a limit above 1 the text shows both numbers, such as "Owned 3/3."; a unique
            // item just says that it is owned.
            OutText = Row->MaxOwned == 1 ? FString(TEXT("Owned.")) : FString::Printf(TEXT("Owned %d/%d."), Owned, Row->MaxOwned);
            return EShopItemState::Owned;
        }
        FString Reason;
        if (!Fleet || Fleet->HasFreeYardSpace(Reason))
        {
            OutText = TEXT("Owned, but not in your fleet -- take it out again for free.");
            return EShopItemState::Reclaim;
        }
        OutText = TEXT("Owned, but not in your fleet -- free a Truck Yard space to take it out again.");
        return EShopItemState::Locked;
    }
    // CanPurchaseItem repeats this check, but its false doesn't say which part failed. Asking for
    // eligibility first separates Locked from Unaffordable, which also takes in an item without a
    // price.
    if (!CheckItemEligibility(ItemId, OutText, 0))
    {
        return EShopItemState::Locked;
    }
    if (!CanPurchaseItem(ItemId, OutText))
    {
        return EShopItemState::Unaffordable;
    }
    OutText.Empty();
    return EShopItemState::Available;
}

// Returns an owned premium vehicle to the fleet without touching the wallet. The conditions (owned
// up to its limit, no vehicle of that variant in the fleet, a free space) aren't repeated here but
// come from GetItemOwnership, so the button and the action follow the same rules.
bool UPremiumShopSubsystem::ReclaimVehicle(FName ItemId, FString& OutMessage)
{
    FString Text;
    if (GetItemOwnership(ItemId, Text) != EShopItemState::Reclaim)
    {
        // The text is empty when the item is merely available to buy, hence the fallback. In other
        // states the player gets the ownership text, such as "Owned."
        OutMessage = Text.IsEmpty() ? FString(TEXT("Nothing to take out.")) : Text;
        return false;
    }
    const FShopItemRow* Row = FindItem(ItemId);
    const FPremiumVehicleVariantRow* Variant = Row ? FindVehicleVariant(Row->GrantTargetId) : nullptr;
    UGameInstance* Instance = GetGameInstance();
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Row || !Variant || !Fleet)
    {
        return false;
    }
    // OutMessage is passed as the reason, so on failure the fleet's explanation goes to the
    // caller; on success it is overwritten below.
    const FGuid NewId = Fleet->AddPremiumVehicle(Variant->BaseType, Row->GrantTargetId, Row->DisplayName.ToString(), OutMessage);
    if (!NewId.IsValid())
    {
        return false;
    }
    OutMessage = FString::Printf(TEXT("%s is back in your Truck Yard."), *Row->DisplayName.ToString());
    OnShopChanged.Broadcast();
    return true;
}

// ---- What owned items change -----------------------------------------------------------------

bool UPremiumShopSubsystem::IsValidOwned(FName ItemId, const UPremiumWalletSubsystem* Wallet) const
{
    // An item that failed validation gives no bonus even when it is owned, but its count in the
    // wallet is left alone, so it works again once its row is valid. The wallet is passed in so
    // that loops over the shop table look it up only once.
    return Wallet && Wallet->GetOwnedCount(ItemId) > 0 && !InvalidItems.Contains(ItemId);
}

// Finds the annex whose bonuses apply by searching the shop table for an owned, valid annex item.
// The first match wins, so the bonuses of several annexes don't add up. The three getters below
// all go through here.
const FPremiumYardAnnexRow* UPremiumShopSubsystem::GetOwnedAnnex() const
{
    const UPremiumWalletSubsystem* Wallet = GetWallet();
    if (!ShopItems || !YardAnnex || !Wallet)
    {
        return nullptr;
    }
    for (const auto& Pair : ShopItems->GetRowMap())
    {
        const FShopItemRow* Row = static_cast<const FShopItemRow*>(Pair.Value);
        if (Row->GrantType == EShopGrantType::YardAnnex && IsValidOwned(Pair.Key, Wallet))
        {
            return YardAnnex->FindRow<FPremiumYardAnnexRow>(Row->GrantTargetId, TEXT("Premium annex"), false);
        }
    }
    return nullptr;
}

int32 UPremiumShopSubsystem::GetExtraYardSlots(int32 BaseSlots) const
{
    const FPremiumYardAnnexRow* Annex = GetOwnedAnnex();
    return Annex ? Annex->GetExtraSlots(BaseSlots) : 0;
}

float UPremiumShopSubsystem::GetYardAnnexChargePriceMult() const
{
    const FPremiumYardAnnexRow* Annex = GetOwnedAnnex();
    // Without an annex the result is 1, which leaves the caller's price unchanged when multiplied
    // in; the discount getter does the same, and the slot getter gives 0.
    return Annex ? Annex->ChargePriceMult : 1.f;
}

float UPremiumShopSubsystem::GetYardAnnexUpgradeDiscountMult() const
{
    const FPremiumYardAnnexRow* Annex = GetOwnedAnnex();
    return Annex ? Annex->UpgradeDiscountMult : 1.f;
}

// Adds up the owned counts over all valid helper slot items, so two different slot items owned
// once each give 2.
int32 UPremiumShopSubsystem::GetExtraHelperSlots() const
{
    const UPremiumWalletSubsystem* Wallet = GetWallet();
    if (!ShopItems || !Wallet)
    {
        return 0;
    }
    int32 Extra = 0;
    for (const auto& Pair : ShopItems->GetRowMap())
    {
        const FShopItemRow* Row = static_cast<const FShopItemRow*>(Pair.Value);
        if (Row->GrantType == EShopGrantType::HelperSlot && IsValidOwned(Pair.Key, Wallet))
        {
            Extra += Wallet->GetOwnedCount(Pair.Key);
        }
    }
    return Extra;
}

// Treats the owned perks as a queue laid over the helper slots, in order of SortOrder. OutPerk is
// written only when the result is true.
bool UPremiumShopSubsystem::GetHelperPerkForSlot(int32 SlotIndex, FPremiumHelperPerkRow& OutPerk) const
{
    const UPremiumWalletSubsystem* Wallet = GetWallet();
    if (!ShopItems || !HelperPerks || !Wallet || SlotIndex < 0)
    {
        return false;
    }
    struct FOwnedPerk
    {
        const FShopItemRow* Row;
        int32 Count;
    };
    TArray<FOwnedPerk> Owned;
    for (const auto& Pair : ShopItems->GetRowMap())
    {
        const FShopItemRow* Row = static_cast<const FShopItemRow*>(Pair.Value);
        if (Row->GrantType == EShopGrantType::HelperPerk && IsValidOwned(Pair.Key, Wallet))
        {
            Owned.Add({Row, Wallet->GetOwnedCount(Pair.Key)});
        }
    }
    // The stable sort keeps perks of equal SortOrder in table order, so a slot doesn't change its
    // perk between calls.
    std::stable_sort(Owned.begin(), Owned.end(),
                     [](const FOwnedPerk& A, const FOwnedPerk& B) { return A.Row->SortOrder < B.Row->SortOrder; });
    int32 Total = 0;
    for (const FOwnedPerk& Perk : Owned)
    {
        Total += Perk.Count;
        // With perk A owned twice and perk B once after it, the running total is 2 and then 3:
        // slots 0 and 1 get A, slot 2 gets B, and slot 3 gets none.
        if (Total > SlotIndex)
        {
            const FPremiumHelperPerkRow* PerkRow =
                HelperPerks->FindRow<FPremiumHelperPerkRow>(Perk.Row->GrantTargetId, TEXT("Premium perks"), false);
            if (!PerkRow)
            {
                // A perk whose row is missing still takes up its slots. Moving on to the next perk
                // would give this slot one that belongs to a later slot.
                return false;
            }
            OutPerk = *PerkRow;
            return true;
        }
    }
    return false;
}

TArray<FName> UPremiumShopSubsystem::GetOwnedLiveries(EVehicleType Type) const
{
    TArray<FName> Liveries;
    const UPremiumWalletSubsystem* Wallet = GetWallet();
    if (!ShopItems || !Cosmetics || !Wallet)
    {
        return Liveries;
    }
    for (const auto& Pair : ShopItems->GetRowMap())
    {
        const FShopItemRow* Row = static_cast<const FShopItemRow*>(Pair.Value);
        // Uses the plain owned count, not IsValidOwned, so an owned livery stays usable even if
        // its shop item failed validation.
        if (Row->GrantType != EShopGrantType::Cosmetic || Wallet->GetOwnedCount(Pair.Key) <= 0)
        {
            continue;
        }
        const FPremiumCosmeticRow* Cosmetic =
            Cosmetics->FindRow<FPremiumCosmeticRow>(Row->GrantTargetId, TEXT("Premium cosmetics"), false);
        // Two shop items may grant the same cosmetic; it is listed once.
        if (Cosmetic && Cosmetic->VehicleType == Type && !Liveries.Contains(Row->GrantTargetId))
        {
            Liveries.Add(Row->GrantTargetId);
        }
    }
    return Liveries;
}

// Stores the choice for the vehicle type and repaints the vehicles of that type that have a pawn.
// A CosmeticId of None goes back to the standard paint and needs no ownership.
bool UPremiumShopSubsystem::EquipLivery(EVehicleType Type, FName CosmeticId, FString& OutMessage)
{
    UGameInstance* Instance = GetGameInstance();
    UPremiumWalletSubsystem* Wallet = GetWallet();
    if (!Instance || !Wallet)
    {
        return false;
    }
    if (!CosmeticId.IsNone() && !GetOwnedLiveries(Type).Contains(CosmeticId))
    {
        OutMessage = TEXT("You don't own that livery for this vehicle.");
        return false;
    }
    // The choice is stored before the repainting below, because ApplyVariantAndLivery takes no
    // livery argument and reads the equipped one back from the wallet.
    if (Wallet->Data)
    {
        if (CosmeticId.IsNone())
        {
            Wallet->Data->EquippedCosmeticByType.Remove(Type);
        }
        else
        {
            Wallet->Data->EquippedCosmeticByType.Add(Type, CosmeticId);
        }
        Wallet->SavePremiumData();
        Wallet->OnEntitlementsChanged.Broadcast();
    }
    if (UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>())
    {
        for (const FFleetVehicleData& Vehicle : Fleet->GetAllVehicles())
        {
            if (Vehicle.VehicleType != Type)
            {
                continue;
            }
            if (ASorvoVanPawn* Pawn = Fleet->GetVehiclePawn(Vehicle.VehicleId))
            {
                // The vehicle's own variant id has to go along even though only the paint changes:
                // the call also sets the multipliers, and None would reset a premium vehicle to
                // standard performance.
                ApplyVariantAndLivery(Type, Vehicle.PremiumVariantId, Pawn);
            }
        }
    }
    OutMessage = CosmeticId.IsNone() ? TEXT("Standard paint restored.") : TEXT("Livery equipped.");
    OnShopChanged.Broadcast();
    return true;
}

// Brings a pawn in line with its variant and the livery equipped for its type. Values are set
// outright, not multiplied onto what is there, so calling it again on the same pawn doesn't stack
// bonuses.
void UPremiumShopSubsystem::ApplyVariantAndLivery(EVehicleType Type, FName PremiumVariantId, ASorvoVanPawn* Pawn) const
{
    if (!Pawn)
    {
        return;
    }
    const FPremiumVehicleVariantRow* Variant = PremiumVariantId.IsNone() ? nullptr : FindVehicleVariant(PremiumVariantId);
    if (UTruckUpgradeComponent* Upgrades = Pawn->GetUpgradeComponent())
    {
        if (Variant)
        {
            Upgrades->SetVariantMultipliers(Variant->CapacityMult, Variant->EngineForceMult, Variant->TopSpeedMult,
                                            Variant->FuelUseMult, Variant->CollectSpeedMult);
        }
        else
        {
            // Standard vehicles are set to 1 explicitly, which clears the multipliers of a pawn
            // that had a variant before.
            Upgrades->SetVariantMultipliers(1.f, 1.f, 1.f, 1.f, 1.f);
        }
    }
    if (UVehicleDamageComponent* Damage = Pawn->GetDamageComponent())
    {
        // Clamped to 0 to 1, so whatever the row holds, a variant can lower crash damage but can't
        // raise it or turn it negative.
        Damage->DamageTakenMultiplier = Variant ? std::clamp(Variant->DamageTakenMult, 0.f, 1.f) : 1.f;
    }
    UStaticMeshComponent* Mesh = Pawn->GetVanMesh();
    // The multipliers are already in place here; without a mesh or a cosmetics table only the
    // painting is skipped.
    if (!Mesh || !Cosmetics)
    {
        return;
    }
    // Back to the class's paint in every slot a livery of this type could have painted.
    const ASorvoVanPawn* Defaults = Cast<ASorvoVanPawn>(Pawn->GetClass()->GetDefaultObject());
    const UStaticMeshComponent* DefaultMesh = Defaults ? Defaults->GetVanMesh() : nullptr;
    // Walks all liveries of this type, not just the one being replaced, since the previous choice
    // isn't known here. If the old livery painted slot 2 and the new one paints slot 0, slot 2
    // would otherwise keep the old paint.
    for (const auto& Pair : Cosmetics->GetRowMap())
    {
        const FPremiumCosmeticRow* Cosmetic = static_cast<const FPremiumCosmeticRow*>(Pair.Value);
        if (Cosmetic->VehicleType != Type || Cosmetic->MaterialSlot < 0 || Cosmetic->MaterialSlot >= Mesh->GetNumMaterials())
        {
            continue;
        }
        // The class's material is used only if the pawn still has the class's mesh, as the same
        // slot number can mean another part on a different mesh. Otherwise the material comes from
        // the mesh asset itself.
        UMaterialInterface* Paint = DefaultMesh && DefaultMesh->GetStaticMesh() == Mesh->GetStaticMesh()
                                        ? DefaultMesh->GetMaterial(Cosmetic->MaterialSlot)
                                        : nullptr;
        if (!Paint && Mesh->GetStaticMesh())
        {
            Paint = Mesh->GetStaticMesh()->GetMaterial(Cosmetic->MaterialSlot);
        }
        Mesh->SetMaterial(Cosmetic->MaterialSlot, Paint);
    }
    const UPremiumWalletSubsystem* Wallet = GetWallet();
    const FName Livery = Wallet ? Wallet->GetEquippedCosmetic(Type) : NAME_None;
    // Ownership is tested again because the equipped entry comes from saved data. If the livery is
    // no longer owned, the pawn keeps the class paint restored above.
    if (Livery.IsNone() || !GetOwnedLiveries(Type).Contains(Livery))
    {
        return;
    }
    const FPremiumCosmeticRow* Cosmetic = Cosmetics->FindRow<FPremiumCosmeticRow>(Livery, TEXT("Premium livery"), false);
    UMaterialInterface* Material = Cosmetic && !Cosmetic->Material.IsNull() ? Cosmetic->Material.LoadSynchronous() : nullptr;
    // A material that doesn't load or a slot the mesh doesn't have leaves the restored paint in
    // place.
    if (Material && Cosmetic->MaterialSlot >= 0 && Cosmetic->MaterialSlot < Mesh->GetNumMaterials())
    {
        Mesh->SetMaterial(Cosmetic->MaterialSlot, Material);
    }
}
