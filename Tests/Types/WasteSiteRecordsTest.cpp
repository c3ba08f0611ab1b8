/*
 * These tests cover the records of waste sites, above all how a weighbridge works out its fee. The
 * truck's own weight picks a band from a list, the band sets the base fee, an electric truck gets
 * a share of that taken off, and a fraction of the load's expected earnings is added on top.
 * TwoBands supplies the price list wherever a quote is calculated. The rest checks defaults and
 * the round trip through the archive.
 */
#include "Kelpmoor/Types/WasteSiteRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

namespace {
// The bands run up to 2,000 kg for 75 and up to 8,000 kg for 150. They are listed from light to
// heavy because the lookup takes them in list order.
TArray<FWeighbridgeWeightCategory> TwoBands()
{
    TArray<FWeighbridgeWeightCategory> Bands;
    Bands.Add({2000.f, 75.f});
    Bands.Add({8000.f, 150.f});
    return Bands;
}
} // namespace

TEST(WasteSiteRecords, DefaultsThatDifferFromZero)
{
    ExpectDefaults<FWasteFacilityDefinition>({{"Kind", "DropOff"},
                                              {"Status", "Planned"},
                                              {"StorageCapacityKg", 200000},
                                              {"ProcessingKgPerSecond", 50},
                                              {"DisposalFeePerTon", 0}});
    const FWasteFacilityDefinition Facility;
    // The default scale is zero on every axis, not one, which sets a facility without a chosen
    // scale apart from one placed at its natural size.
    EXPECT_EQ(Facility.MeshScale.X, 0.0);
    EXPECT_EQ(Facility.MeshScale.Y, 0.0);
    EXPECT_EQ(Facility.MeshScale.Z, 0.0);
    ExpectDefaults<FWeighbridgeWeightCategory>({{"UpToKg", 2000}, {"Fee", 75}});
    ExpectDefaults<FWeighbridgeReadout>({{"Outcome", "Normal"}, {"bActive", false}});
}

TEST(WasteSiteRecords, WeightBands)
{
    struct FCase
    {
        float WeightKg;
        float Fee;
    };
    // A limit belongs to its own band: 2,000 kg still costs 75 and 2,000.5 kg costs 150. Above the
    // last limit the last band goes on, so 9,500 kg also costs 150.
    const FCase Cases[] = {{0.f, 75.f},      {1800.f, 75.f},  {2000.f, 75.f},
                           {2000.5f, 150.f}, {8000.f, 150.f}, {9500.f, 150.f}};
    const TArray<FWeighbridgeWeightCategory> Bands = TwoBands();
    for (const FCase& Case : Cases)
    {
        EXPECT_FLOAT_EQ(FWeighbridgeWeightCategory::GetBandFee(Bands, Case.WeightKg), Case.Fee) << Case.WeightKg;
    }

    // List order decides, not the limits' size.
    TArray<FWeighbridgeWeightCategory> Unsorted;
    Unsorted.Add({10000.f, 200.f});
    Unsorted.Add({2000.f, 75.f});
    // 1,500 kg fits under both limits, and the band listed first wins with 200, although the 2,000
    // kg band is the closer fit.
    EXPECT_FLOAT_EQ(FWeighbridgeWeightCategory::GetBandFee(Unsorted, 1500.f), 200.f);

    // An empty list charges nothing, and its index is INDEX_NONE, so a caller of FindBandIndex has
    // to check before indexing.
    EXPECT_EQ(FWeighbridgeWeightCategory::GetBandFee({}, 1500.f), 0.f);
    EXPECT_EQ(FWeighbridgeWeightCategory::FindBandIndex({}, 1500.f), INDEX_NONE);
}

TEST(WasteSiteRecords, FeeQuoteGoesByTheTrucksOwnWeight)
{
    FWeighbridgeFeeInputs Inputs;
    Inputs.CheckpointName = TEXT("North gate");
    Inputs.UnloadedWeightKg = 1800.f;
    Inputs.TrashWeightKg = 7200.f;
    Inputs.TrashPotentialEarnings = 400.f;
    Inputs.TrashFeeFraction = 0.1f;
    // The scale shows 1,800 + 7,200 = 9,000 kg, which would fall into the 150 band, but the
    // truck's own 1,800 kg decides and the base fee is 75. The load costs 400 * 0.1 = 40, which
    // makes 115 in total.
    const FWeighbridgeFeeQuote Loaded = FWeighbridgeFeeQuote::Calculate(TwoBands(), Inputs);
    EXPECT_FLOAT_EQ(Loaded.MeasuredWeightKg, 9000.f);
    EXPECT_FLOAT_EQ(Loaded.BaseTruckFee, 75.f);
    EXPECT_FLOAT_EQ(Loaded.TrashFee, 40.f);
    EXPECT_FLOAT_EQ(Loaded.TotalFee, 115.f);
    EXPECT_EQ(Loaded.ElectricDiscountAmount, 0.f);
    EXPECT_EQ(Loaded.CheckpointName, FString(TEXT("North gate")));

    // An empty truck that is heavy itself does reach the upper band. The inputs are reused, so the
    // load's weight and earnings are cleared first.
    Inputs.UnloadedWeightKg = 9500.f;
    Inputs.TrashWeightKg = 0.f;
    Inputs.TrashPotentialEarnings = 0.f;
    EXPECT_FLOAT_EQ(FWeighbridgeFeeQuote::Calculate(TwoBands(), Inputs).BaseTruckFee, 150.f);
}

TEST(WasteSiteRecords, ElectricDiscountComesOffTheBaseFeeOnly)
{
    struct FCase
    {
        bool bElectric;
        float Discount;
        float BaseFee;
        float Amount;
        float Share;
    };
    // A quarter off 75 is 18.75, which leaves 56.25. A diesel truck gets nothing and its quote
    // reports a share of 0, whatever fraction was set. Fractions are held between 0 and 1: -0.5
    // takes nothing off, and 1.5 brings the base fee down to 0 but not below.
    const FCase Cases[] = {
        {true, 0.25f, 56.25f, 18.75f, 0.25f}, {false, 0.25f, 75.f, 0.f, 0.f}, {true, 0.f, 75.f, 0.f, 0.f},
        {true, -0.5f, 75.f, 0.f, 0.f},        {true, 1.5f, 0.f, 75.f, 1.f},
    };
    for (const FCase& Case : Cases)
    {
        FWeighbridgeFeeInputs Inputs;
        Inputs.UnloadedWeightKg = 1500.f;
        Inputs.TrashPotentialEarnings = 200.f;
        Inputs.TrashFeeFraction = 0.05f;
        Inputs.bElectricTruck = Case.bElectric;
        Inputs.ElectricDiscountFraction = Case.Discount;
        const FWeighbridgeFeeQuote Quote = FWeighbridgeFeeQuote::Calculate(TwoBands(), Inputs);
        EXPECT_FLOAT_EQ(Quote.BaseTruckFee, Case.BaseFee) << Case.bElectric << " " << Case.Discount;
        EXPECT_FLOAT_EQ(Quote.ElectricDiscountAmount, Case.Amount);
        EXPECT_FLOAT_EQ(Quote.ElectricDiscountFraction, Case.Share);
        // The load's fee is 200 * 0.05 = 10 in every case, so a discount that leaked into it would
        // show here.
        EXPECT_FLOAT_EQ(Quote.TrashFee, 10.f);
        EXPECT_FLOAT_EQ(Quote.TotalFee, Case.BaseFee + 10.f);
    }
}

TEST(WasteSiteRecords, RoundTripThroughTheArchive)
{
    ExpectDefaultsRoundTrip<FWasteFacilityDefinition, FWasteTypeRegionRule, FWasteSignStyle, FWeighbridgeWeightCategory,
                            FWeighbridgeReadout, FWeighbridgeFeeQuote, FWasteSiteWeighingResult,
                            FWasteDropOffTransactionResult>();

    FWasteFacilityDefinition Facility;
    Facility.FacilityId = FName(TEXT("GlassWorks"));
    Facility.DisplayName = FText::FromString(TEXT("Kelpmoor Glassworks"));
    Facility.Kind = EWasteFacilityKind::Processing;
    Facility.Status = EWasteFacilityStatus::Available;
    Facility.AcceptedWasteTypes = {EWasteType::Glass, EWasteType::Recycling};
    Facility.Mesh = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Sites/SM_Glassworks.SM_Glassworks")));
    Facility.MeshScale = FVector(1.0, 1.0, 1.5);
    ExpectSampleRoundTrips(Facility);

    FWeighbridgeFeeInputs Inputs;
    Inputs.UnloadedWeightKg = 1800.f;
    Inputs.TrashWeightKg = 700.f;
    Inputs.bElectricTruck = true;
    Inputs.ElectricDiscountFraction = 0.25f;
    // This quote has fractions to carry through the archive: 2,500 kg measured, and a base fee of
    // 56.25 after 18.75 off.
    FWeighbridgeFeeQuote Quote = FWeighbridgeFeeQuote::Calculate(TwoBands(), Inputs);
    Quote.WeightCategoryLabel = TEXT("Up to 2,000 kg");
    ExpectSampleRoundTrips(Quote);

    FWasteDropOffTransactionResult Delivery;
    Delivery.WasteType = EWasteType::ToxicWaste;
    // The net amount can be negative, when a delivery costs more than it earns, and the sign has
    // to survive the archive.
    Delivery.NetCredits = -12.5f;
    ExpectSampleRoundTrips(Delivery);
}
