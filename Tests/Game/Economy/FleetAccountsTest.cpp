// The fleet's books, service and recharging; workshop prices and refusals; the pumps' charging; repair
// prices and the free repair.
#include <gtest/gtest.h>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/Economy/InteractionRangeIndicatorComponent.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardWorkshop.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Keeps pointers to the two subsystems the tests share. The game instance in Play owns them, so
// they are valid for the length of one test.
class FleetAccountsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use both
        // pointers without checking them again.
        ASSERT_TRUE(Fleet && Funds);
        // Empties whatever opening the level has put into the books, so that counts and indexes in
        // the tests start at zero and bookings begin on day 1.
        Fleet->Vehicles.Reset();
        Fleet->ExpenseHistory.Reset();
        Fleet->RevenueHistory.Reset();
        Fleet->CurrentDayNumber = 1;
    }

    // Writes the record straight into the array, past the prices and yard space of a purchase. The
    // new record is Vehicles.Last() until the next one is added, which the tests use to set
    // further fields.
    FGuid AddVehicle(EVehicleType Type, EVehicleStatus Status = EVehicleStatus::Stored)
    {
        FFleetVehicleData& Record = Fleet->Vehicles.AddDefaulted_GetRef();
        Record.VehicleId = FGuid::NewGuid();
        Record.VehicleType = Type;
        Record.VehicleName = TEXT("Test Van");
        Record.Status = Status;
        return Record.VehicleId;
    }

    // Returns a copy, so changing it does not touch the fleet. The result of the lookup is not
    // checked: for an unknown id the caller gets a record that was never filled from the fleet.
    FFleetVehicleData Record(const FGuid& Id) const
    {
        FFleetVehicleData Out;
        Fleet->GetVehicleData(Id, Out);
        return Out;
    }

    // Books the difference to the present balance, which is negative when the amount is lower:
    // from 200 to 3 it adds -197.
    void SetFunds(float Amount) { Funds->AddCredits(Amount - Funds->GetFunds()); }

    FPlayTest Play;
    UFleetManagementSubsystem* Fleet = nullptr;
    USorvoEconomySubsystem* Funds = nullptr;
};

TEST_F(FleetAccountsTest, BookingsMergePerDayTypeAndVehicle)
{
    const FGuid A = AddVehicle(EVehicleType::StarterCollectionTruck);
    const FGuid B = AddVehicle(EVehicleType::StarterCollectionTruck);
    // The two bookings for A meet in one entry of 10 + 7 = 17, although B's came between them, and
    // the later text replaces the earlier. A zero amount makes no entry and leaves the text alone,
    // so "second" stays.
    Fleet->RecordExpense(EExpenseType::Fuel, 10.f, A, TEXT("first"));
    Fleet->RecordExpense(EExpenseType::Fuel, 5.f, B, TEXT("other van"));
    Fleet->RecordExpense(EExpenseType::Fuel, 7.f, A, TEXT("second"));
    Fleet->RecordExpense(EExpenseType::Fuel, 0.f, A, TEXT("nothing"));
    ASSERT_EQ(Fleet->ExpenseHistory.Num(), 2);
    EXPECT_FLOAT_EQ(Fleet->ExpenseHistory[0].Amount, 17.f);
    EXPECT_EQ(Fleet->ExpenseHistory[0].Description, FString(TEXT("second")));
    EXPECT_EQ(Fleet->ExpenseHistory[0].Location, FString(TEXT("Company Truck Yard")));
    EXPECT_FLOAT_EQ(Record(A).TotalOperatingCosts, 17.f);

    Fleet->ActiveVehicleId = A;
    // Revenue with a vehicle is credited to the active one; the call without a vehicle joins the
    // same entry of the day but credits none. Hence 150 in the books and 100 for A.
    Fleet->RecordRevenue(ERevenueType::WasteCollection, 100.f, TEXT("tip"));
    Fleet->RecordRevenueNoVehicle(ERevenueType::WasteCollection, 50.f, TEXT("helper"));
    ASSERT_EQ(Fleet->RevenueHistory.Num(), 1);
    EXPECT_FLOAT_EQ(Fleet->RevenueHistory[0].Amount, 150.f);
    EXPECT_FLOAT_EQ(Record(A).TotalEarnings, 100.f);

    Fleet->AdvanceFleetDay(2);
    EXPECT_EQ(Fleet->GetLatestDailyReport().DayNumber, 1);
    // The expenses of day 1 are 17 for A and 5 for B, so 150 - 22 = 128 remains.
    EXPECT_FLOAT_EQ(Fleet->GetLatestDailyReport().NetProfit, 150.f - 22.f);
    // Same type and vehicle as entry 0, but another day, so it opens a new entry and the 17 of the
    // closed day stays as reported.
    Fleet->RecordExpense(EExpenseType::Fuel, 3.f, A, TEXT("next day"));
    ASSERT_EQ(Fleet->ExpenseHistory.Num(), 3);
    EXPECT_EQ(Fleet->ExpenseHistory[2].DayNumber, 2);
    EXPECT_FLOAT_EQ(Fleet->ExpenseHistory[2].Amount, 3.f);

    Fleet->AddVehicleEarnings(B, 40.f, 15.f);
    EXPECT_FLOAT_EQ(Record(B).TotalEarnings, 40.f);
    // The 5 of fuel booked earlier plus the 15 given here.
    EXPECT_FLOAT_EQ(Record(B).TotalOperatingCosts, 20.f);
}

TEST_F(FleetAccountsTest, DayFortyKeepsDayNineOnwards)
{
    for (int32 Day = 1; Day <= 39; ++Day)
    {
        // The day is set directly, so 39 days of bookings build up without a day change that could
        // prune them.
        Fleet->CurrentDayNumber = Day;
        Fleet->RecordExpense(EExpenseType::Operating, 1.f, FGuid(), TEXT("day"));
        Fleet->RecordRevenueNoVehicle(ERevenueType::Other, 1.f, TEXT("day"));
    }
    Fleet->AdvanceFleetDay(31);
    EXPECT_EQ(Fleet->ExpenseHistory.Num(), 39) << "nothing is pruned before day 32";
    // The call above moved the day to 31. It is put back so that the next change closes day 39.
    Fleet->CurrentDayNumber = 39;
    Fleet->AdvanceFleetDay(40);
    EXPECT_EQ(Fleet->GetLatestDailyReport().DayNumber, 39);
    // Day 40 reaches back 31 days: 40 - 31 = 9 is the oldest day kept, and days 9 to 39 are 31
    // entries.
    ASSERT_EQ(Fleet->ExpenseHistory.Num(), 31);
    EXPECT_EQ(Fleet->ExpenseHistory[0].DayNumber, 9);
    EXPECT_EQ(Fleet->RevenueHistory[0].DayNumber, 9);
}

TEST_F(FleetAccountsTest, ServiceAndRechargeChargeForWhatTheyDo)
{
    const FGuid Van = AddVehicle(EVehicleType::StarterCollectionTruck);
    // Sixty points short of 100 cost 1800, which is 30 a point for this type.
    Fleet->Vehicles.Last().CurrentCondition = 40.f;
    EXPECT_FLOAT_EQ(Fleet->GetServiceCost(Van), 1800.f);
    FString Reason;
    SetFunds(1000.f);
    EXPECT_FALSE(Fleet->ServiceVehicle(Van, Reason));
    EXPECT_EQ(Reason, FString(TEXT("You can't afford the service.")));
    // Enough for the service, with 2000 - 1800 = 200 left over.
    SetFunds(2000.f);
    ASSERT_TRUE(Fleet->ServiceVehicle(Van, Reason)) << *Reason;
    EXPECT_FLOAT_EQ(Funds->GetFunds(), 200.f);
    EXPECT_FLOAT_EQ(Record(Van).CurrentCondition, 100.f);
    EXPECT_EQ(Fleet->ExpenseHistory.Last().Type, EExpenseType::Maintenance);
    EXPECT_FALSE(Fleet->ServiceVehicle(Van, Reason));
    EXPECT_EQ(Reason, FString(TEXT("It doesn't need a service.")));
    EXPECT_FALSE(Fleet->ServiceVehicle(FGuid::NewGuid(), Reason));
    EXPECT_EQ(Reason, FString(TEXT("Unknown vehicle.")));

    EXPECT_FALSE(Fleet->RechargeVehicle(Van, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Only electric vehicles can be recharged here -- this one takes fuel.")));
    const FGuid Electric = AddVehicle(EVehicleType::ElectricVan);
    Fleet->Vehicles.Last().MaxFuel = 40.f;
    Fleet->Vehicles.Last().CurrentFuel = 20.f;
    // 3 of money buys 5 units at 0.6 each, of the 20 that are missing. Recharging sells the part
    // that can be paid for and counts as success.
    SetFunds(3.f);
    ASSERT_TRUE(Fleet->RechargeVehicle(Electric, Reason)) << *Reason;
    EXPECT_NEAR(Record(Electric).CurrentFuel, 25.f, 1e-3f);
    EXPECT_NEAR(Funds->GetFunds(), 0.f, 1e-3f);
    EXPECT_FALSE(Fleet->RechargeVehicle(Electric, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Not enough funds to recharge.")));
    // The funds are still zero, yet the reason now speaks of parking: being the driven vehicle is
    // checked ahead of the money.
    Fleet->ActiveVehicleId = Electric;
    EXPECT_FALSE(Fleet->RechargeVehicle(Electric, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Electric vehicles can only be recharged while parked -- switch to another vehicle first.")));

    Fleet->ApplyVehicleWear(Van, 12.5f);
    EXPECT_FLOAT_EQ(Record(Van).CurrentCondition, 87.5f);
}

TEST_F(FleetAccountsTest, WorkshopsPriceUpgradesAndRefuseWithoutAVehicle)
{
    EXPECT_FLOAT_EQ(UFleetManagementSubsystem::ComputeUpgradeDiscountMultiplier(10.f, 1.f), 0.9f);
    // A discount above 100 percent stops at a price of zero; unclamped, 150 would give -0.5 and
    // pay the buyer.
    EXPECT_FLOAT_EQ(UFleetManagementSubsystem::ComputeUpgradeDiscountMultiplier(150.f, 1.f), 0.f);
    // Both workshops stand 5000 from the origin, on opposite sides, so nearness to the origin
    // cannot explain why the mechanic is chosen first.
    auto* Mechanic = Play.Spawn<AMechanicWorkshop>(FVector(5000, 0, 0));
    auto* YardShop = Play.Spawn<ATruckYardWorkshop>(FVector(-5000, 0, 0));
    EXPECT_FLOAT_EQ(Mechanic->GetUpgradePriceMultiplier(), 1.f);
    EXPECT_FLOAT_EQ(YardShop->GetUpgradePriceMultiplier(), 0.9f);
    EXPECT_EQ(AGarageWorkshopBase::FindRecoveryWorkshop(Play.World()), Mechanic);
    Mechanic->Destroy();
    EXPECT_EQ(AGarageWorkshopBase::FindRecoveryWorkshop(Play.World()), YardShop) << "only the yard's workshop is left";
    EXPECT_EQ(YardShop->InteractionRangeIndicator->SphereComponentClass, UWorkshopInteractionComponent::StaticClass());

    // Starts at a value other than zero to show that a refusal writes the refund too.
    float Refund = 5.f;
    FString Reason;
    EXPECT_FALSE(YardShop->SellUpgrade(nullptr, EUpgradeCategory::Engine, Refund, Reason));
    EXPECT_FLOAT_EQ(Refund, 0.f);
    EXPECT_EQ(Reason, FString(TEXT("No vehicle present.")));
    EXPECT_FALSE(YardShop->RepairVehicle(nullptr, Reason));
    EXPECT_EQ(Reason, FString(TEXT("No vehicle present.")));
    // Recovered vehicles appear 2100 in front of the workshop along X: -5000 + 2100 = -2900,
    // within 1 unit.
    const FVector Spawn = YardShop->GetRecoverySpawnTransform().GetLocation();
    EXPECT_NEAR(FVector::Dist(Spawn, FVector(-5000 + 2100, 0, 0)), 0.0, 1.0);
}

TEST_F(FleetAccountsTest, PumpsSellWhatTheCompanyCanPayFor)
{
    auto* Station = Play.Spawn<APetrolStationBase>();
    SetFunds(0.f);
    EXPECT_FLOAT_EQ(Station->ChargeForFuel(5.f), 0.f);
    EXPECT_FLOAT_EQ(Station->ChargeForElectricity(5.f), 0.f);
    SetFunds(10.f);
    // 10 of money pays for 5 of the 8 litres asked for, at 2 a litre. The return value is the
    // amount sold, not the cost.
    EXPECT_FLOAT_EQ(Station->ChargeForFuel(8.f), 5.f);
    SetFunds(3.f);
    // At 0.75 a unit, 3 pays for 4 of the 8.
    EXPECT_FLOAT_EQ(Station->ChargeForElectricity(8.f), 4.f);
    EXPECT_NEAR(Funds->GetFunds(), 0.f, 1e-4f);
    Station->bHasEVCharging = false;
    // Plenty of money, so the zero below can come from nothing but the missing charger.
    SetFunds(100.f);
    EXPECT_FLOAT_EQ(Station->ChargeForElectricity(8.f), 0.f);
    EXPECT_FALSE(Station->HasEVCharging());

    // The ring shows the class default's reach when the player has no such sensor.
    UInteractionRangeIndicatorComponent* Ring = Station->InteractionRangeIndicator;
    ASSERT_EQ(Ring->SphereComponentClass, UVehicleRefuelComponent::StaticClass());
    // Read from the class default instead of written as a number, so the check follows the sensor
    // when its radius changes.
    const float Default = UVehicleRefuelComponent::StaticClass()->GetDefaultObject<UVehicleRefuelComponent>()->GetUnscaledSphereRadius();
    EXPECT_FLOAT_EQ(Ring->GetIndicatorRadius(), Default);
}

TEST_F(FleetAccountsTest, RepairsArePricedByScopeAndAFreeRepairChargesNothing)
{
    const FGuid Van = AddVehicle(EVehicleType::StarterCollectionTruck);
    UVehicleDamageSubsystem* Damage = Play.GameInstance()->GetSubsystem<UVehicleDamageSubsystem>();
    FVehicleDamageState State;
    State.Moderate = 0.4f;
    Fleet->Vehicles.Last().Damage = State;
    // Moderate damage of 0.4 costs 200, which is 500 for the full amount.
    EXPECT_FLOAT_EQ(Damage->GetWorkshopRepairPrice(Van, EVehicleRepairScope::All), 200.f);
    FString Message;
    // The scope leaves moderate damage out, so there is nothing for it to do even though the
    // vehicle is damaged.
    EXPECT_FALSE(Damage->RepairVehicle(Van, EVehicleRepairScope::MinorOnly, Message));
    EXPECT_EQ(Message, FString(TEXT("Nothing to repair.")));
    SetFunds(50.f);
    // The last argument makes the repair free. It succeeds with 50 in hand against a price of 200,
    // and neither the funds nor the books change.
    ASSERT_TRUE(Damage->RepairVehicle(Van, EVehicleRepairScope::All, Message, true));
    EXPECT_FLOAT_EQ(Funds->GetFunds(), 50.f);
    EXPECT_TRUE(Fleet->ExpenseHistory.IsEmpty());
    EXPECT_FLOAT_EQ(Record(Van).Damage.Moderate, 0.f);

    // A towed-in vehicle with a dead engine leaves the mechanic once its engine runs again.
    State = FVehicleDamageState();
    State.Minor = 0.2f;
    State.Major = 1.f;
    Fleet->Vehicles.Last().Damage = State;
    Fleet->Vehicles.Last().bParkedAtMechanic = true;
    SetFunds(10000.f);
    ASSERT_TRUE(Damage->RepairVehicle(Van, EVehicleRepairScope::MinorOnly, Message));
    // Minor repairs leave the engine dead, so the vehicle stays at the mechanic.
    EXPECT_TRUE(Record(Van).bParkedAtMechanic);
    ASSERT_TRUE(Damage->RepairVehicle(Van, EVehicleRepairScope::MechanicalOnly, Message));
    EXPECT_FALSE(Record(Van).bParkedAtMechanic);
    // Minor damage of 0.2 cost 30 and the full major damage 1500, which leaves 8470.
    EXPECT_FLOAT_EQ(Funds->GetFunds(), 10000.f - 30.f - 1500.f);
    EXPECT_EQ(Fleet->ExpenseHistory.Last().Description, FString(TEXT("Crash repairs: Test Van")));
}
} // namespace
