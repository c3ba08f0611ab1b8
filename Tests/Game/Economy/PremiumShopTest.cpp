/*
 * Checks the premium shop from catalogue to wallet: how prices are derived, which rows are taken
 * off sale, what a purchase changes, and what owned items do for the yard, the helpers and the
 * fleet. Two tests run on the shipped tables; the others call UseTables first and fill empty ones.
 * Rows then go in through Item and AddRow, ValidateCatalog sorts out the broken ones, and Own or
 * Give set up the wallet without a purchase. Shop and wallet belong to the fixture's game
 * instance, so ownership set through one is seen by the other.
 */
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInterface.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PremiumSaveGame.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Economy/PremiumShopSubsystem.h"
#include "Kelpmoor/Economy/PremiumStoreProvider.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Support/PlayTest.h"

#include <cmath>

namespace {
class PremiumShopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Shop = Play.GameInstance()->GetSubsystem<UPremiumShopSubsystem>();
        Wallet = Play.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these
        // pointers, and the wallet's Data, without checking again.
        ASSERT_TRUE(Shop && Wallet && Wallet->Data);
    }

    // A catalogue of the test's own: the tables are replaced and checked again.
    void UseTables()
    {
        // The new tables start empty, and rows added later are not checked as they go in: a test
        // that depends on InvalidItems or CatalogIssues has to call ValidateCatalog after its last
        // row. Prices need no such call, as they are worked out from the rows when asked for.
        Items = NewTable(FShopItemRow::StaticStruct());
        Shop->ShopItems = Items;
        Shop->VehicleVariants = Variants = NewTable(FPremiumVehicleVariantRow::StaticStruct());
        Shop->YardAnnex = Annexes = NewTable(FPremiumYardAnnexRow::StaticStruct());
        Shop->HelperPerks = Perks = NewTable(FPremiumHelperPerkRow::StaticStruct());
        Shop->CardPacks = Packs = NewTable(FCardPackRow::StaticStruct());
        Shop->Cosmetics = Cosmetics = NewTable(FPremiumCosmeticRow::StaticStruct());
        Shop->StoreProducts = NewTable(FStoreProductRow::StaticStruct());
    }
    UDataTable* NewTable(const UScriptStruct* Row)
    {
        UDataTable* Table = NewObject<UDataTable>(Shop);
        // The row type has to be set before rows are added, since it tells the table what its rows
        // are.
        Table->SetRowStruct(Row);
        return Table;
    }
    // Adds a row and returns the stored one, not the local copy, so a test can go on setting
    // fields such as MaxOwned or BundleItemIds on the result. The tests finish with one returned
    // row before they add the next. The id doubles as the display name, which is why messages can
    // be compared with it.
    FShopItemRow& Item(const TCHAR* Id, EShopGrantType Grant, int32 Price, FName Target = NAME_None)
    {
        FShopItemRow Row;
        Row.DisplayName = FText::FromString(Id);
        Row.GrantType = Grant;
        Row.PriceLids = Price;
        Row.GrantTargetId = Target;
        Items->AddRow(FName(Id), Row);
        return *Items->FindRow<FShopItemRow>(FName(Id), TEXT("test"));
    }
    // Writes ownership straight into the wallet data: no price is taken, no limit is checked, and
    // no vehicle or livery is handed over. The reclaim test relies on that last point.
    void Own(const TCHAR* Id, int32 Count = 1) { Wallet->Data->OwnedItems.Add(FName(Id), Count); }
    void Give(int32 Lids) { Wallet->Data->LidsBalance = Lids; }

    FPlayTest Play;
    UPremiumShopSubsystem* Shop = nullptr;
    UPremiumWalletSubsystem* Wallet = nullptr;
    UDataTable* Items = nullptr;
    UDataTable* Variants = nullptr;
    UDataTable* Annexes = nullptr;
    UDataTable* Perks = nullptr;
    UDataTable* Packs = nullptr;
    UDataTable* Cosmetics = nullptr;
};

TEST_F(PremiumShopTest, TheShippedCatalogueIsValidAndDerivesVehiclePrices)
{
    // The conditional keeps the message from indexing an empty list.
    EXPECT_TRUE(Shop->CatalogIssues.IsEmpty()) << (Shop->CatalogIssues.IsEmpty() ? "" : *Shop->CatalogIssues[0]);
    const TArray<FName> Listed = Shop->GetCatalogItems();
    ASSERT_FALSE(Listed.IsEmpty());
    TSet<EShopItemCategory> Tabs;
    for (const FName& Id : Listed)
    {
        const FShopItemRow* Row = Shop->FindItem(Id);
        Tabs.Add(Row->Category);
        EXPECT_GT(Shop->GetPriceForItem(Id), 0) << *Id.ToString();
        // The formula below applies to vehicles without a price of their own; a positive PriceLids
        // takes precedence.
        if (Row->GrantType != EShopGrantType::PremiumVehicle || Row->PriceLids > 0)
            continue;
        const FPremiumVehicleVariantRow* Variant = Shop->FindVehicleVariant(Row->GrantTargetId);
        ASSERT_NE(Variant, nullptr);
        const float Money = GetDefault<UTruckYardSettings>()->BasePurchasePriceByType.FindRef(Variant->BaseType);
        // Money over 250 plus 200, rounded to the nearest 5. For 25000 that is 100 + 200 = 300,
        // then 5 * floor(60.5) = 300. The sum is written out here so that a change to the shop's
        // pricing shows up as a failure.
        EXPECT_EQ(Shop->GetPriceForItem(Id), 5 * int32(std::floor((Money / 250.f + 200.f) / 5.f + 0.5f))) << *Id.ToString();
    }
    EXPECT_EQ(Tabs.Num(), 6) << "every tab has something";
    // The rows name their materials by soft reference, so a wrong path stays unnoticed until
    // something loads it.
    for (const auto& Pair : Shop->Cosmetics->GetRowMap())
        EXPECT_NE(static_cast<const FPremiumCosmeticRow*>(Pair.Value)->Material.LoadSynchronous(), nullptr)
            << *Pair.Key.ToString();
    EXPECT_TRUE(Shop->FindItem(Listed[0])->Category == EShopItemCategory::Vehicle);
}

TEST_F(PremiumShopTest, PricesFollowTheirRules)
{
    UseTables();
    FPremiumVehicleVariantRow Variant;
    Variant.BaseType = EVehicleType::MediumRecyclingTruck; // 25000 in money
    Variants->AddRow(FName("V"), Variant);
    Item(TEXT("Vehicle"), EShopGrantType::PremiumVehicle, 0, FName("V"));
    // 25000 / 250 + 200 = 300, already a multiple of 5.
    EXPECT_EQ(Shop->GetPriceForItem(FName("Vehicle")), 300);

    FCardPackRow Pack;
    Pack.CardIds = {FName("BiggerBin"), FName("AutoLoader"), FName("NoSuchCard")}; // common, rare, unknown
    Packs->AddRow(FName("P"), Pack);
    Item(TEXT("Pack"), EShopGrantType::CardPack, 0, FName("P"));
    // The unknown card does not stop the pack from getting a price out of the other two.
    EXPECT_EQ(Shop->GetPriceForItem(FName("Pack")), 30);

    Item(TEXT("A"), EShopGrantType::HelperSlot, 100);
    Item(TEXT("B"), EShopGrantType::HelperSlot, 60);
    FShopItemRow& Bundle = Item(TEXT("Bundle"), EShopGrantType::Bundle, 0);
    Bundle.BundleItemIds = {FName("A"), FName("B")};
    Bundle.BundleDiscount = 0.8f; // used as 0.5
    // 100 + 60 = 160, less the capped half, gives 80. Without the cap, 0.8 would give 32.
    EXPECT_EQ(Shop->GetPriceForItem(FName("Bundle")), 80);

    // This is the settings' shared default object, so RoundTo is kept and put back for later
    // tests. The checks in between are EXPECTs, which do not leave the function on failure, so the
    // restore is reached.
    UPremiumShopSettings* Settings = GetMutableDefault<UPremiumShopSettings>();
    const int32 Round = Settings->RoundTo;
    Settings->RoundTo = 0;
    Bundle.BundleDiscount = 0.1f;
    // 160 * 0.9 = 144. Rounding to 5 would give 145, so the exact 144 shows that no coarser step
    // was used. The new discount counts at once because Bundle refers to the row in the table.
    EXPECT_EQ(Shop->GetPriceForItem(FName("Bundle")), 144) << "RoundTo 0 works as 1";
    Settings->RoundTo = Round;
    EXPECT_EQ(Shop->GetPriceForItem(FName("Unknown")), 0);
}

TEST_F(PremiumShopTest, TheChecksTakeBrokenItemsOffSale)
{
    UseTables();
    Annexes->AddRow(FName("Annex"), FPremiumYardAnnexRow());
    Perks->AddRow(FName("Perk"), FPremiumHelperPerkRow());
    // MaxOwned is set after the row is in the table, through the returned reference. The two perk
    // rows sit on either side of the limit: 4 passes, 5 does not.
    Item(TEXT("TwoAnnexes"), EShopGrantType::YardAnnex, 10, FName("Annex")).MaxOwned = 2;
    Item(TEXT("PerkFour"), EShopGrantType::HelperPerk, 10, FName("Perk")).MaxOwned = 4;
    Item(TEXT("PerkFive"), EShopGrantType::HelperPerk, 10, FName("Perk")).MaxOwned = 5;
    Item(TEXT("Nothing"), EShopGrantType::None, 10);
    Item(TEXT("Free"), EShopGrantType::HelperSlot, 0);
    // The inner bundle is valid in itself, so the outer one can fail for one reason alone: a
    // bundle may not contain another bundle.
    Item(TEXT("Inner"), EShopGrantType::Bundle, 0).BundleItemIds = {FName("PerkFour")};
    Item(TEXT("Outer"), EShopGrantType::Bundle, 0).BundleItemIds = {FName("Inner")};
    Item(TEXT("Zeta"), EShopGrantType::HelperSlot, 10);
    Item(TEXT("alpha"), EShopGrantType::HelperSlot, 10);
    Shop->ValidateCatalog();

    for (const TCHAR* Bad : {TEXT("TwoAnnexes"), TEXT("PerkFive"), TEXT("Nothing"), TEXT("Free"), TEXT("Outer")})
        EXPECT_TRUE(Shop->InvalidItems.Contains(FName(Bad))) << Bad;
    for (const TCHAR* Good : {TEXT("PerkFour"), TEXT("Inner"), TEXT("Zeta"), TEXT("alpha")})
        EXPECT_FALSE(Shop->InvalidItems.Contains(FName(Good))) << Good;
    EXPECT_TRUE(Shop->CatalogIssues.Contains(TEXT("item TwoAnnexes: this kind of item must be unique (MaxOwned 1).")));
    EXPECT_TRUE(Shop->CatalogIssues.Contains(
        TEXT("item PerkFive: a helper perk can be owned at most once per possible helper slot (4).")));
    EXPECT_TRUE(Shop->CatalogIssues.Contains(TEXT("item Outer: bundle content Inner is missing or is itself a bundle.")));
    EXPECT_TRUE(Shop->CatalogIssues.Contains(TEXT("item Free: no price (PriceLids is 0 and none can be derived).")));

    // The outer bundle is off sale, but its description still lists the inner one at price 0.
    const TArray<FText> Lines = Shop->DescribeItem(FName("Outer"));
    // One opening line, one line for the single content, and the sum of the separate prices.
    ASSERT_EQ(Lines.Num(), 3);
    EXPECT_EQ(Lines[1].ToString(), FString(TEXT("  Inner (0)")));
    EXPECT_EQ(Lines[2].ToString(), FString(TEXT("Bought separately: 0.")));

    // Equal category and sort order: by name, ignoring case.
    const TArray<FName> Listed = Shop->GetCatalogItems();
    // A comparison by character code would put "Zeta" first, as capitals come before small
    // letters.
    EXPECT_LT(Listed.IndexOfByKey(FName("alpha")), Listed.IndexOfByKey(FName("Zeta")));
    EXPECT_FALSE(Listed.Contains(FName("Outer")));
}

TEST_F(PremiumShopTest, BuyingTakesThePriceRecordsOwnershipAndWritesOnce)
{
    UseTables();
    Annexes->AddRow(FName("Annex"), FPremiumYardAnnexRow());
    // No MaxOwned is set, yet the catalogue passes below, so the row's default already meets the
    // limit of 1 that an annex must have.
    Item(TEXT("Annex"), EShopGrantType::YardAnnex, 50, FName("Annex"));
    Item(TEXT("Slot"), EShopGrantType::HelperSlot, 30);
    FShopItemRow& Bundle = Item(TEXT("Both"), EShopGrantType::Bundle, 0);
    Bundle.BundleItemIds = {FName("Annex"), FName("Slot")};
    FCardPackRow Pack;
    Pack.CardIds = {FName("BiggerBin")};
    Packs->AddRow(FName("P"), Pack);
    // MaxOwned 0 means no limit, not that none may be owned.
    Item(TEXT("Refill"), EShopGrantType::CardPack, 5, FName("P")).MaxOwned = 0;
    Shop->ValidateCatalog();
    // The message is built only when the assertion fails, so the index is not evaluated on an
    // empty list.
    ASSERT_TRUE(Shop->CatalogIssues.IsEmpty()) << *Shop->CatalogIssues[0];

    FString Message;
    Give(10);
    // A refused purchase names both the price and the balance.
    EXPECT_FALSE(Shop->PurchaseItem(FName("Annex"), Message));
    EXPECT_EQ(Message, FString(TEXT("Needs 50 Gold Lids (you have 10).")));

    const int32 BundlePrice = Shop->GetPriceForItem(FName("Both"));
    // The contents cost 50 + 30 = 80 apart; the row's default discount and the rounding bring that
    // to 70.
    EXPECT_EQ(BundlePrice, 70);
    Give(BundlePrice);
    // Taken just before the purchase, so that the difference counts its writes alone. A bundle
    // changes the balance, the ledger and three ownership counts, and all of it has to go out in
    // one write.
    const int32 Writes = Wallet->GetWriteCount();
    ASSERT_TRUE(Shop->PurchaseItem(FName("Both"), Message)) << *Message;
    EXPECT_EQ(Wallet->GetWriteCount(), Writes + 1) << "the record is written once, after every change";
    EXPECT_EQ(Wallet->GetBalance(), 0) << "a balance equal to the price buys and leaves 0";
    // The bundle is recorded as well as its contents, which is what makes the contents count as
    // owned in the checks further down.
    EXPECT_EQ(Wallet->GetOwnedCount(FName("Both")), 1);
    EXPECT_EQ(Wallet->GetOwnedCount(FName("Annex")), 1);
    EXPECT_EQ(Wallet->GetOwnedCount(FName("Slot")), 1);
    EXPECT_TRUE(Message.StartsWith(TEXT("Bought Both for 70 Gold Lids. Your Truck Yard has its annex."))) << *Message;
    EXPECT_EQ(Wallet->GetLedger().Last().Source, FString(TEXT("Buy:Both")));
    EXPECT_EQ(Wallet->GetLedger().Last().Amount, -70);

    FString Text;
    EXPECT_EQ(Shop->GetItemOwnership(FName("Annex"), Text), EShopItemState::Owned);
    EXPECT_EQ(Text, FString(TEXT("Owned.")));
    // Enough for anything here, so the refusals that follow come from ownership and not from the
    // balance.
    Give(500);
    EXPECT_FALSE(Shop->PurchaseItem(FName("Annex"), Message));
    EXPECT_EQ(Message, FString(TEXT("Already owned.")));
    // A bundle is refused as a whole when one of its contents can no longer be bought, and the
    // message starts with the name of that content.
    Item(TEXT("Again"), EShopGrantType::Bundle, 10).BundleItemIds = {FName("Slot")};
    EXPECT_FALSE(Shop->CanPurchaseItem(FName("Again"), Message));
    EXPECT_EQ(Message, FString(TEXT("Slot: Already owned.")));

    // No ownership limit: bought again and again, never shown as owned.
    for (int32 Time = 0; Time < 3; ++Time)
        EXPECT_TRUE(Shop->PurchaseItem(FName("Refill"), Message)) << *Message;
    EXPECT_EQ(Shop->GetItemOwnership(FName("Refill"), Text), EShopItemState::Available);
    // Three refills at 5 each are the only thing paid for since the 500: the refused purchases
    // took nothing.
    EXPECT_EQ(Wallet->GetBalance(), 500 - 15);
}

TEST_F(PremiumShopTest, AnnexSlotsAndHelperPerksFollowWhatIsOwned)
{
    UseTables();
    FPremiumYardAnnexRow Half;
    Half.ExtraSlotsFraction = 0.5f;
    FPremiumYardAnnexRow Over;
    Over.ExtraSlotsFraction = 1.7f;
    Annexes->AddRow(FName("Half"), Half);
    Annexes->AddRow(FName("Over"), Over);
    Item(TEXT("AnnexHalf"), EShopGrantType::YardAnnex, 10, FName("Half"));
    Item(TEXT("AnnexOver"), EShopGrantType::YardAnnex, 10, FName("Over"));
    FPremiumHelperPerkRow PerkA;
    PerkA.CruiseSpeedMult = 1.1f;
    FPremiumHelperPerkRow PerkB;
    PerkB.CruiseSpeedMult = 1.3f;
    Perks->AddRow(FName("A"), PerkA);
    Perks->AddRow(FName("B"), PerkB);
    // PerkB goes into the table before PerkA but gets the later sort order, so the slot check
    // below cannot pass on insertion order.
    Item(TEXT("PerkB"), EShopGrantType::HelperPerk, 10, FName("B")).SortOrder = 5;
    FShopItemRow& ItemA = Item(TEXT("PerkA"), EShopGrantType::HelperPerk, 10, FName("A"));
    ItemA.MaxOwned = 3;
    Item(TEXT("Slot"), EShopGrantType::HelperSlot, 10);
    Shop->ValidateCatalog();

    EXPECT_EQ(Shop->GetExtraYardSlots(3), 0);
    // With no annex owned the multiplier is 1, which leaves a price unchanged.
    EXPECT_FLOAT_EQ(Shop->GetYardAnnexChargePriceMult(), 1.f);
    Own(TEXT("AnnexOver"));
    EXPECT_EQ(Shop->GetExtraYardSlots(3), 3) << "the fraction is clamped to 1";
    Own(TEXT("AnnexHalf"));
    // Half of 3 is 1.5, which comes out as 2. Owning a second annex lowers the result from 3,
    // because Half stands before Over in the table and the two are not added up.
    EXPECT_EQ(Shop->GetExtraYardSlots(3), 2) << "only the first owned annex in table order counts";
    // Neither multiplier is set on the rows above, so 0.75 and 1.5 are the annex row's defaults.
    EXPECT_FLOAT_EQ(Shop->GetYardAnnexChargePriceMult(), 0.75f);
    EXPECT_FLOAT_EQ(Shop->GetYardAnnexUpgradeDiscountMult(), 1.5f);

    Own(TEXT("Slot"));
    EXPECT_EQ(Shop->GetExtraHelperSlots(), 1);
    // Each copy owned fills one slot, in sort order: two of PerkA take slots 0 and 1, one of PerkB
    // takes slot 2, and slot 3 gets nothing. A negative slot is refused as well.
    Own(TEXT("PerkA"), 2);
    Own(TEXT("PerkB"));
    FPremiumHelperPerkRow Perk;
    EXPECT_FALSE(Shop->GetHelperPerkForSlot(-1, Perk));
    for (int32 Slot = 0; Slot < 3; ++Slot)
    {
        ASSERT_TRUE(Shop->GetHelperPerkForSlot(Slot, Perk)) << Slot;
        EXPECT_FLOAT_EQ(Perk.CruiseSpeedMult, Slot < 2 ? 1.1f : 1.3f) << Slot;
    }
    EXPECT_FALSE(Shop->GetHelperPerkForSlot(3, Perk));
}

TEST_F(PremiumShopTest, TheOwnedAnnexCheapensTheYardWorkshopsUpgrades)
{
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    ASSERT_NE(Fleet, nullptr);
    EXPECT_FLOAT_EQ(Fleet->GetUpgradeDiscountMultiplier(), 0.9f);
    // This id has to exist in the shipped tables, as the test does not call UseTables.
    Own(TEXT("Shop_YardAnnex")); // the shipped annex: discount x1.5, charging x0.75
    EXPECT_FLOAT_EQ(Shop->GetYardAnnexChargePriceMult(), 0.75f);
    // The annex multiplies the discount, not the price: 10% off becomes 10% * 1.5 = 15%, so the
    // multiplier falls from 0.9 to 0.85.
    EXPECT_FLOAT_EQ(Fleet->GetUpgradeDiscountMultiplier(), 0.85f);
}

TEST_F(PremiumShopTest, LiveriesAreOwnedPerTypeAndTheOfflineStoreSellsNothing)
{
    UseTables();
    FPremiumCosmeticRow Gold;
    Gold.VehicleType = EVehicleType::StarterCollectionTruck;
    Gold.Material = TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath(TEXT("/Game/Materials/Liveries/MI_Livery_Gold.MI_Livery_Gold")));
    Cosmetics->AddRow(FName("Gold"), Gold);
    Item(TEXT("GoldLivery"), EShopGrantType::Cosmetic, 10, FName("Gold"));
    Shop->ValidateCatalog();

    FString Message;
    // The row exists and fits the vehicle, so ownership is the one thing missing.
    EXPECT_FALSE(Shop->EquipLivery(EVehicleType::StarterCollectionTruck, FName("Gold"), Message));
    EXPECT_EQ(Message, FString(TEXT("You don't own that livery for this vehicle.")));
    Give(10);
    ASSERT_TRUE(Shop->PurchaseItem(FName("GoldLivery"), Message));
    // Buying a livery also puts it on; no separate EquipLivery call is needed.
    EXPECT_TRUE(Message.EndsWith(TEXT("Equipped."))) << *Message;
    EXPECT_EQ(Wallet->GetEquippedCosmetic(EVehicleType::StarterCollectionTruck), FName("Gold"));
    EXPECT_TRUE(Shop->GetOwnedLiveries(EVehicleType::SorvoTruck).IsEmpty());
    // NAME_None stands for the standard paint and is accepted although it is not an owned item.
    EXPECT_TRUE(Shop->EquipLivery(EVehicleType::StarterCollectionTruck, NAME_None, Message));
    EXPECT_EQ(Message, FString(TEXT("Standard paint restored.")));
    EXPECT_TRUE(Wallet->GetEquippedCosmetic(EVehicleType::StarterCollectionTruck).IsNone());

    IPremiumStoreProvider* Store = Shop->GetStoreProvider();
    ASSERT_NE(Store, nullptr);
    EXPECT_FALSE(Store->IsStoreAvailable());
    // The lambda holds this local by reference, and the check right after the call requires that
    // the offline store answers before PurchaseProduct returns. The flag also catches a callback
    // that never runs, which would skip the checks inside it.
    bool bCalled = false;
    Store->PurchaseProduct(FStoreProductRow(), FOnStoreProductPurchased::CreateLambda(
                                                   [&](bool bSuccess, const FString& Receipt, const FText& Error) {
                                                       bCalled = true;
                                                       EXPECT_FALSE(bSuccess);
                                                       EXPECT_TRUE(Receipt.IsEmpty());
                                                       EXPECT_EQ(Error.ToString(), FString(TEXT("No store is available in this build.")));
                                                   }));
    EXPECT_TRUE(bCalled);
}

TEST_F(PremiumShopTest, APremiumVehicleThatLeftTheFleetCanBeTakenOutAgain)
{
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    ASSERT_NE(Fleet, nullptr);
    UseTables();
    FPremiumVehicleVariantRow Variant;
    Variant.BaseType = EVehicleType::MediumRecyclingTruck;
    Variants->AddRow(FName("V"), Variant);
    // Price 0 is allowed here because one can be derived from the variant's base vehicle; the free
    // helper slot in the checks test has no such source.
    Item(TEXT("Gold Truck"), EShopGrantType::PremiumVehicle, 0, FName("V"));
    Shop->ValidateCatalog();
    ASSERT_TRUE(Shop->CatalogIssues.IsEmpty()) << *Shop->CatalogIssues[0];

    // Ownership without a purchase leaves the fleet without the truck, the same state as after it
    // has left.
    Own(TEXT("Gold Truck"));
    FString Text;
    FString Reason;
    // Checked first, so that a full yard is reported as such and not as a failed reclaim.
    ASSERT_TRUE(Fleet->HasFreeYardSpace(Reason)) << *Reason;
    EXPECT_EQ(Shop->GetItemOwnership(FName("Gold Truck"), Text), EShopItemState::Reclaim);
    EXPECT_EQ(Text, FString(TEXT("Owned, but not in your fleet -- take it out again for free.")));
    const int32 Lids = Wallet->GetBalance();
    ASSERT_TRUE(Shop->ReclaimVehicle(FName("Gold Truck"), Text)) << *Text;
    EXPECT_EQ(Text, FString(TEXT("Gold Truck is back in your Truck Yard.")));
    EXPECT_EQ(Wallet->GetBalance(), Lids);
    EXPECT_EQ(Shop->GetItemOwnership(FName("Gold Truck"), Text), EShopItemState::Owned);
    // With the truck back in the fleet a second reclaim is refused, so one purchase cannot yield
    // several trucks.
    EXPECT_FALSE(Shop->ReclaimVehicle(FName("Gold Truck"), Text));
    EXPECT_EQ(Text, FString(TEXT("Owned.")));
}
} // namespace
