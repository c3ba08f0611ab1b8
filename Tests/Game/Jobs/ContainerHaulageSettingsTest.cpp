// The haulage tunables as the game ships them: destination rows, haul trucks and the type names.
#include <gtest/gtest.h>

#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"

namespace {
// Holds the shipped haulage defaults against a table of literals, so a changed tunable fails here
// until its row is changed too. Each row is looked up by its type and compared field by field,
// with the row's name printed on a mismatch. Values outside the destination table, such as trucks,
// prices and limits, are spot-checked afterwards.
TEST(ContainerHaulageSettings, DestinationRowsTrucksAndNames)
{
    using D = EHaulageDestinationType;
    const UContainerHaulageSettings* S = GetDefault<UContainerHaulageSettings>();
    // The rows below fill this struct by position, so the member order has to match the order of
    // the values. Swapping two floats would still compile and would compare the wrong fields.
    struct FRow
    {
        D Type;
        const char* Name;
        int32 Accepted;
        float Multiplier, Base;
        bool bDemand;
        int32 Level;
        float City;
        bool bOwn;
        int32 Tier;
        float XP, BusinessGain, CityGain, Seconds;
    };
    const FRow Rows[] = {
        {D::Landfill, "Landfill", 10, 0.15f, 900.f, false, 1, 0.f, false, 0, 120.f, 0.f, 0.5f, 3.f},
        {D::Incinerator, "Incinerator", 6, 0.5f, 1400.f, false, 2, 0.f, false, 0, 200.f, 3.f, 3.f, 4.f},
        {D::Port, "Port", 6, 1.0f, 2200.f, false, 4, 10.f, false, 0, 350.f, 6.f, 6.f, 6.f},
        {D::TrainDepot, "Train Terminal", 7, 1.0f, 2000.f, false, 5, 15.f, false, 0, 350.f, 6.f, 6.f, 6.f},
        {D::Foundry, "Foundry / Smelter", 3, 1.6f, 1800.f, true, 3, 0.f, false, 0, 450.f, 15.f, 8.f, 6.f},
        {D::Factory, "Factory", 5, 1.5f, 1600.f, true, 4, 0.f, false, 0, 400.f, 12.f, 7.f, 6.f},
        {D::Spaceport, "Spaceport", 5, 3.5f, 9000.f, true, 12, 120.f, true, 1, 2500.f, 40.f, 40.f, 12.f},
        {D::WasteCentre, "Waste Centre", 10, 1.0f, 500.f, false, 1, 0.f, false, 0, 100.f, 1.f, 1.f, 3.f},
        {D::RestorationSite, "Restoration Site", 0, 0.f, 1500.f, false, 1, 0.f, false, 0, 600.f, 0.f, 15.f, 8.f},
    };
    // The loop only looks up the types it knows, so a tenth profile would go unnoticed without
    // this count.
    ASSERT_EQ(S->DestinationProfiles.Num(), 9);
    for (const FRow& Row : Rows)
    {
        const FHaulDestinationProfile* P = S->FindDestinationProfile(Row.Type);
        // P is dereferenced right below, so a missing profile ends the test here instead of
        // crashing it.
        ASSERT_NE(P, nullptr) << Row.Name;
        EXPECT_EQ(P->DisplayName.ToString(), Row.Name);
        // The name comes from two sources, the profile and the static lookup; comparing both with
        // one literal keeps them from drifting apart.
        EXPECT_EQ(UContainerHaulageSettings::GetDestinationTypeName(Row.Type).ToString(), Row.Name);
        EXPECT_EQ(P->AcceptedWasteTypes.Num(), Row.Accepted) << Row.Name;
        EXPECT_FLOAT_EQ(P->PayoutMultiplier, Row.Multiplier) << Row.Name;
        EXPECT_FLOAT_EQ(P->BasePayout, Row.Base) << Row.Name;
        EXPECT_EQ(P->bDemandDriven, Row.bDemand) << Row.Name;
        EXPECT_EQ(P->MinPlayerLevel, Row.Level) << Row.Name;
        EXPECT_FLOAT_EQ(P->MinCityReputation, Row.City) << Row.Name;
        EXPECT_EQ(P->bRequiresOwnedHaulageTruck, Row.bOwn) << Row.Name;
        EXPECT_EQ(P->MinHaulageTier, Row.Tier) << Row.Name;
        EXPECT_FLOAT_EQ(P->BaseXP, Row.XP) << Row.Name;
        EXPECT_FLOAT_EQ(P->BusinessReputationGain, Row.BusinessGain) << Row.Name;
        EXPECT_FLOAT_EQ(P->CityReputationGain, Row.CityGain) << Row.Name;
        EXPECT_FLOAT_EQ(P->ProcessingSeconds, Row.Seconds) << Row.Name;
    }
    // A value that none of the rows uses must give empty text, not the name of some other type.
    EXPECT_TRUE(UContainerHaulageSettings::GetDestinationTypeName(static_cast<D>(200)).IsEmpty());
    // Array equality also compares order, so rearranging the foundry's types fails here even with
    // the same three entries.
    EXPECT_EQ(S->FindDestinationProfile(D::Foundry)->AcceptedWasteTypes,
              TArray<EWasteType>({EWasteType::Metal, EWasteType::Glass, EWasteType::ElectronicWaste}));

    ASSERT_EQ(S->HaulTruckProfiles.Num(), 3);
    EXPECT_EQ(S->HaulTruckProfiles[2].VehicleType, EVehicleType::HeavyIndustrialHauler);
    EXPECT_FLOAT_EQ(S->HaulTruckProfiles[2].PayoutMultiplier, 1.35f);
    // FindRef gives a default value for an absent key, so a nonzero expectation also proves that
    // the entry exists.
    EXPECT_FLOAT_EQ(S->HaulValuePerTon.FindRef(EWasteType::ElectronicWaste), 180.f);
    EXPECT_EQ(S->WasteTypeUnlockLevel.FindRef(EWasteType::RadioactiveWaste), 15);
    EXPECT_EQ(S->BorrowedLargeHauler.VehicleType, EVehicleType::LargeContainerHauler);
    EXPECT_FLOAT_EQ(S->BorrowedLargeHauler.RearReachCm, 1950.f);
    EXPECT_EQ(S->DefaultCityId, FName(TEXT("City.Main")));
    EXPECT_EQ(S->DefaultCityName.ToString(), TEXT("Sorvo City"));
    EXPECT_EQ(S->MaxActiveHaulJobs, 2);
}
} // namespace
