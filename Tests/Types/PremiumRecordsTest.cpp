/*
 * Checks the shop, premium and transaction records. Defaults are compared mainly through the
 * reflected archive, the two calculated values (extra annex slots and bundle discount) are driven
 * with out-of-range input to pin their limits, and filled records are sent through JSON and back.
 * The tests write raw numbers straight into the fields, so the limiting has to happen in the
 * getters when a value is read.
 */
#include "Kelpmoor/Types/PremiumRecords.h"
#include "Types/RecordTestHelpers.h"

#include <type_traits>

using namespace RecordTest;

// Evaluated while compiling, so a row that loses its table base stops the build before a test can
// run.
static_assert(std::is_base_of_v<FTableRowBase, FShopItemRow> && std::is_base_of_v<FTableRowBase, FLidEarnRow> &&
              std::is_base_of_v<FTableRowBase, FStoreProductRow> && std::is_base_of_v<FTableRowBase, FCardPackRow>);

TEST(PremiumRecords, DefaultsThatDifferFromZero)
{
    ExpectDefaults<FShopItemRow>({{"Category", "Cosmetic"},
                                  {"PriceLids", 0},
                                  {"MaxOwned", 1},
                                  {"RequiredLevel", 1},
                                  {"GrantType", "None"},
                                  {"BundleDiscount", 0.1},
                                  {"bListedInShop", true}});
    // The colour is a structured value, so its channels are compared one by one with float
    // tolerance.
    const FShopItemRow Item;
    EXPECT_FLOAT_EQ(Item.SwatchColor.R, 0.85f);
    EXPECT_FLOAT_EQ(Item.SwatchColor.G, 0.65f);
    EXPECT_FLOAT_EQ(Item.SwatchColor.B, 0.15f);
    EXPECT_FLOAT_EQ(Item.SwatchColor.A, 1.f);

    ExpectDefaults<FPremiumVehicleVariantRow>({{"BaseType", "SorvoTruck"},
                                               {"CapacityMult", 1.35},
                                               {"EngineForceMult", 1.15},
                                               {"TopSpeedMult", 1.05},
                                               {"FuelUseMult", 0.85},
                                               {"DamageTakenMult", 0.8},
                                               {"CollectSpeedMult", 1.15}});
    ExpectDefaults<FPremiumYardAnnexRow>(
        {{"ExtraSlotsFraction", 0.5}, {"UpgradeDiscountMult", 1.5}, {"ChargePriceMult", 0.75}});
    ExpectDefaults<FPremiumHelperPerkRow>(
        {{"CruiseSpeedMult", 1.2}, {"CollectSecondsMult", 0.8}, {"FuelUseMult", 0.9}});
    ExpectDefaults<FPremiumCosmeticRow>({{"VehicleType", "SorvoTruck"}, {"MaterialSlot", 0}});
    ExpectDefaults<FLidEarnRow>({{"Lids", 0}, {"bOncePerAccount", true}});
}

TEST(PremiumRecords, AnnexExtraSlotsRoundUp)
{
    struct FCase
    {
        float Fraction;
        int32 BaseSlots;
        int32 Extra;
    };
    // The base count times the fraction is rounded up: 0.5 of 5 is 2.5 and gives 3, 0.34 of 10 is
    // 3.4 and gives 4. The bonus stays between 0 and the base count, so 1.5 of 5 gives 5 instead
    // of 8. The 0.1 and 0.3 rows guard against a tiny float excess being rounded up to a whole
    // extra slot.
    const FCase Cases[] = {
        {0.5f, 5, 3},  {0.5f, 4, 2},   {0.1f, 10, 1}, // 0.1f x 10 lands a hair above 1 in floating point
        {0.3f, 10, 3}, {0.34f, 10, 4}, {1.5f, 5, 5},  {-0.5f, 5, 0}, {0.5f, 0, 0},
    };
    for (const FCase& Case : Cases)
    {
        FPremiumYardAnnexRow Annex;
        Annex.ExtraSlotsFraction = Case.Fraction;
        EXPECT_EQ(Annex.GetExtraSlots(Case.BaseSlots), Case.Extra) << Case.Fraction << " of " << Case.BaseSlots;
    }
}

TEST(PremiumRecords, DerivedBundleDiscountIsClamped)
{
    // Discounts are held to the range 0 to 0.5: 0.8 comes back as 0.5 and -0.2 as 0.
    const float Cases[][2] = {{0.1f, 0.1f}, {0.8f, 0.5f}, {-0.2f, 0.f}};
    for (const auto& Case : Cases)
    {
        FShopItemRow Item;
        Item.BundleDiscount = Case[0];
        EXPECT_FLOAT_EQ(Item.GetDerivedPriceBundleDiscount(), Case[1]);
    }
}

TEST(PremiumRecords, RoundTripThroughTheArchive)
{
    ExpectDefaultsRoundTrip<FShopItemRow, FPremiumVehicleVariantRow, FPremiumYardAnnexRow, FPremiumHelperPerkRow,
                            FCardPackRow, FPremiumCosmeticRow, FLidEarnRow, FStoreProductRow, FPremiumTransaction>();

    FShopItemRow Bundle;
    Bundle.DisplayName = FText::FromString(TEXT("Starter bundle"));
    Bundle.Category = EShopItemCategory::Bundle;
    Bundle.GrantType = EShopGrantType::Bundle;
    Bundle.BundleItemIds = {FName(TEXT("GoldSorvo")), FName(TEXT("PackFuel"))};
    Bundle.SwatchColor = FLinearColor(0.1f, 0.2f, 0.3f, 0.5f);
    ExpectSampleRoundTrips(Bundle);

    FPremiumCosmeticRow Livery;
    Livery.VehicleType = EVehicleType::Gritter;
    // The reference is made from an asset path, so what has to survive is the path.
    Livery.Material = TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath(TEXT("/Game/Liveries/MI_Tartan.MI_Tartan")));
    Livery.MaterialSlot = 2;
    ExpectSampleRoundTrips(Livery);

    FPremiumTransaction Entry;
    Entry.TransactionId = FGuid(0xA1, 0xB2, 0xC3, 0xD4);
    // A purchase is booked as a negative amount, so the field must keep its sign.
    Entry.Amount = -250;
    Entry.BalanceAfter = 730;
    Entry.Source = TEXT("Buy:GoldSorvo");
    Entry.UtcTime = FDateTime(2031, 4, 5, 17, 30, 12);
    ExpectSampleRoundTrips(Entry);
}
