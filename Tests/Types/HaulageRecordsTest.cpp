/*
 * Checks the helper slot and haulage records: the values a fresh record starts with, the rules
 * their methods keep, and what survives saving. Archived defaults are read back through
 * reflection, while runtime members are read straight from the object and must be absent from the
 * written JSON. A helper slot goes through BeginRun, which clears the per-run figures and stores
 * the starting fuel, and then Park, which restores that fuel.
 */
#include "Kelpmoor/Types/HaulageRecords.h"
#include "Kelpmoor/Types/AIHelperRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(HelperRecords, NewSlotIsParkedWithItsFuelUseDefaults)
{
    TArray<FAIHelperSlot> Slots;
    Slots.SetNum(2);
    for (const FAIHelperSlot& Slot : Slots)
    {
        EXPECT_EQ(Slot.TaskText, FString(TEXT("Parked at the yard")));
        EXPECT_EQ(Slot.Phase, EAIHelperPhase::Inactive);
        EXPECT_FLOAT_EQ(Slot.DrivingBurnPerMinute, 1.f);
        EXPECT_FLOAT_EQ(Slot.IdleBurnPerMinute, 0.1f);
        EXPECT_FLOAT_EQ(Slot.LoadBurnMultiplier, 1.5f);
        EXPECT_FALSE(Slot.VehicleId.IsValid());
    }
    ExpectDefaults<FAIHelperSlot>(
        {{"TaskText", "Parked at the yard"}, {"Phase", "Inactive"}, {"Preference", "AllTypes"}, {"LifetimeCosts", 0}});
    // DrivingBurnPerMinute has a default of 1 above but stays out of the archive, so it can be
    // checked through the member alone.
    ExpectNotReflected<FAIHelperSlot>({"Target", "RoutePoints", "FuelAtStart", "DrivingBurnPerMinute", "CapacityByType",
                                       "PooledTypes", "SkippedTargets", "AllowedBinSizes"});
}

TEST(HelperRecords, RouteProgressIsClampedAndFullForAnEmptyRoute)
{
    // Progress is travelled over length, so 250 of 1000 gives 0.25, while 1500 is held to 1 and
    // -10 to 0. A length of 0.0001 counts as no route at all and reports 1, the same as a zero
    // length, although nothing was travelled.
    const float Cases[][3] = {
        // length, travelled, progress
        {1000.f, 250.f, 0.25f}, {1000.f, 1500.f, 1.f}, {1000.f, -10.f, 0.f}, {0.0001f, 0.f, 1.f}, {0.f, 0.f, 1.f},
    };
    for (const auto& Case : Cases)
    {
        FAIHelperSlot Slot;
        Slot.RouteLength = Case[0];
        Slot.RouteTravelled = Case[1];
        EXPECT_FLOAT_EQ(Slot.ComputeRouteProgress(), Case[2]) << Case[0] << " " << Case[1];
    }
}

TEST(HelperRecords, RunStartsCleanAndParkingGivesTheFuelBack)
{
    FAIHelperSlot Slot;
    // The per-run members are made dirty first, since a value already at its default could not
    // show that BeginRun resets it.
    Slot.RunEarnings = 80.f;
    Slot.PendingFuelLitres = 3.f;
    Slot.IdleSeconds = 40.f;
    Slot.bStopAfterJob = true;
    Slot.RoutePoints.Add(FVector(1.0, 2.0, 3.0));
    Slot.RouteTravelled = 500.f;
    Slot.SkippedTargets.Add(TWeakObjectPtr<AActor>(), 12.0);
    Slot.LifetimeEarnings = 900.f;

    Slot.BeginRun(55.f, FVector(10.0, 20.0, 0.0));
    EXPECT_EQ(Slot.RunEarnings, 0.f);
    EXPECT_EQ(Slot.PendingFuelLitres, 0.f);
    EXPECT_EQ(Slot.IdleSeconds, 0.f);
    EXPECT_FALSE(Slot.bStopAfterJob);
    EXPECT_EQ(Slot.RoutePoints.Num(), 0);
    EXPECT_EQ(Slot.RouteTravelled, 0.f);
    EXPECT_EQ(Slot.SkippedTargets.Num(), 0);
    EXPECT_EQ(Slot.Fuel, 55.f);
    // Fuel and FuelAtStart both take the 55 passed in; Park later uses the second to refill the
    // first.
    EXPECT_EQ(Slot.FuelAtStart, 55.f);
    EXPECT_EQ(Slot.Location.X, 10.0);
    EXPECT_EQ(Slot.LifetimeEarnings, 900.f) << "lifetime books survive a new run";

    struct FCase
    {
        float CargoKg;
        const TCHAR* Text;
    };
    // The cargo note needs more than half a kilogram: exactly 0.5 still reads as empty, and 0.6
    // adds the suffix.
    const FCase Cases[] = {
        {0.f, TEXT("Parked at the yard")},
        {0.5f, TEXT("Parked at the yard")},
        {0.6f, TEXT("Parked at the yard (still carrying its load)")},
    };
    for (const FCase& Case : Cases)
    {
        // Each case works on its own copy, because cargo added to a shared slot would pile up and
        // the 0.5 load would count towards the 0.6 case.
        FAIHelperSlot Run = Slot;
        // Fuel is lowered to 12 so that the 55 expected after Park must have come from the stored
        // starting fuel.
        Run.Fuel = 12.f;
        Run.Cargo.Add({EWasteType::Plastic, Case.CargoKg, 0.f, 0.f});
        Run.Phase = EAIHelperPhase::ReturningToYard;
        Run.Park(FVector(5.0, 6.0, 0.0));
        EXPECT_EQ(Run.TaskText, FString(Case.Text)) << Case.CargoKg;
        EXPECT_EQ(Run.Fuel, 55.f);
        EXPECT_EQ(Run.Phase, EAIHelperPhase::Inactive);
        EXPECT_EQ(Run.Location.X, 5.0);
    }
}

TEST(HaulageRecords, DefaultsThatDifferFromZero)
{
    ExpectDefaults<FHaulageSaveData>({{"bValid", false}, {"CurrentDay", 1}, {"NextJobId", 1}});
    ExpectDefaults<FHaulTruckProfile>({{"VehicleType", "LargeContainerHauler"},
                                       {"HaulageTier", 0},
                                       {"TowedMassFactor", 0.05},
                                       {"PayoutMultiplier", 1.15}});
    ExpectDefaults<FBorrowedHaulerProfile>(
        {{"VehicleType", "SmallContainerHauler"}, {"FrontReachCm", 700}, {"RearReachCm", 700}, {"HalfWidthCm", 270}});
    ExpectDefaults<FHaulDestinationProfile>({{"Type", "Landfill"},
                                             {"PayoutMultiplier", 1},
                                             {"MinPlayerLevel", 1},
                                             {"BaseXP", 100},
                                             {"XPPerTon", 2},
                                             {"ProcessingSeconds", 4}});

    // The payout breakdown has its three multipliers at 1 wherever it appears.
    const FExpectedFields Payout = {{"DemandMultiplier", 1}, {"RelationshipMultiplier", 1},
                                    {"TruckMultiplier", 1},  {"bRequested", false},
                                    {"MaterialValue", 0},    {"GrossPayout", 0},
                                    {"NetPayout", 0},        {"XP", 0}};
    ExpectDefaults<FHaulPayoutBreakdown>(Payout);
    // The nested breakdowns are read as members because a record that embeds one could still
    // override its defaults.
    const FHaulDestinationOffer Offer;
    const FHaulDeliveryResult Delivery;
    for (const FHaulPayoutBreakdown* Nested : {&Offer.Payout, &Delivery.Payout})
    {
        EXPECT_FLOAT_EQ(Nested->DemandMultiplier, 1.f);
        EXPECT_FLOAT_EQ(Nested->RelationshipMultiplier, 1.f);
        EXPECT_FLOAT_EQ(Nested->TruckMultiplier, 1.f);
        EXPECT_EQ(Nested->NetPayout, 0.f);
    }

    // A job's towed mass factor starts at 0, unlike the 0.05 of a truck profile. Since the three
    // truck members are not archived, a job read into a fresh record has these defaults again.
    const FContainerHaulJob Job;
    EXPECT_FLOAT_EQ(Job.TruckPayoutMultiplier, 1.f);
    EXPECT_EQ(Job.TruckTowedMassFactor, 0.f);
    EXPECT_EQ(Job.State, EHaulJobState::AwaitingDestination);
    ExpectNotReflected<FContainerHaulJob>({"TruckTowedMassFactor", "TruckPayoutMultiplier", "TruckTier"});
}

TEST(HaulageRecords, RoundTripThroughTheArchive)
{
    ExpectDefaultsRoundTrip<FAIHelperSlot, FAIHelperSavedSlot, FHaulageSaveData, FHaulDestinationProfile,
                            FHaulTruckProfile, FBorrowedHaulerProfile, FHaulPayoutBreakdown, FHaulDestinationOffer,
                            FContainerHaulJob, FHaulDeliveryResult>();

    FAIHelperSavedSlot Saved;
    Saved.SlotId = 2;
    Saved.DriverName = TEXT("Morag");
    Saved.VehicleId = FGuid(5, 6, 7, 8);
    Saved.Preference = EAIHelperPreference::OnlyType;
    Saved.PreferredType = EWasteType::GreenWaste;
    Saved.RegionId = FName(TEXT("Harbour"));
    ExpectSampleRoundTrips(Saved);

    FHaulageSaveData Haulage;
    Haulage.bValid = true;
    // The reference points into the array's storage and would dangle if the array grew, so each
    // array here gets a single element and is filled at once.
    FBusinessRequest& Request = Haulage.Requests.AddDefaulted_GetRef();
    Request.BusinessId = FName(TEXT("Foundry"));
    Request.WasteType = EWasteType::Metal;
    FSavedBusinessDemand& Demand = Haulage.BaseDemand.AddDefaulted_GetRef();
    Demand.DemandByType.Add(EWasteType::WoodWaste, 0.8f);
    Haulage.BusinessReputation.Add(FName(TEXT("Foundry")), 12.f);
    Haulage.CityReputation.Add(FName(TEXT("Kelpmoor")), -3.f);
    Haulage.CurrentDay = 40;
    Haulage.NextJobId = 17;
    ExpectSampleRoundTrips(Haulage);

    FHaulDeliveryResult Delivery;
    Delivery.ContainerName = TEXT("Skip 4");
    // Payout is a nested record, so these values test that the archive descends into it instead of
    // handling just the outer fields.
    Delivery.Payout.DistanceKm = 3.2f;
    Delivery.Payout.bRequested = true;
    Delivery.Payout.TruckMultiplier = 1.15f;
    ExpectSampleRoundTrips(Delivery);

    FContainerHaulJob Job;
    Job.JobId = 3;
    Job.State = EHaulJobState::InTransit;
    Job.Loads.Add({EWasteType::ConstructionWaste, 5000.f, 120.f, 0.f});
    Job.SupplyResourceId = FName(TEXT("Bricks"));
    ExpectSampleRoundTrips(Job);
}
