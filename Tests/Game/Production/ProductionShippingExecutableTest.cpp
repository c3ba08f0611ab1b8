// The real game on the town: a hired helper takes a dispatch bay's load to the Trade & Export Depot as a
// courier, the sale and the courier's fee are booked, and a fresh order board is posted.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace
{
// The save is prepared in this process, the executable then runs on it, and a second FPlayTest
// reads back what it left.
TEST(ProductionShippingExecutable, CourierSellsABayLoadAtTheDepotAndTheBoardPostsFourOrders)
{
    UseOwnSavedDir();
    {
        // A career in the town with 100,000 in funds and a second truck parked in the yard.
        FPlayTest Play;
        // The enclosing block ends this session before the executable starts, so the two never
        // have the saved directory open together.
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(120); // the van is placed and settled
        UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
        // AddStoredVehicle changes the fleet in memory; the executable can only see the truck once
        // the fleet is written out.
        Fleet->SaveFleet();
        USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
        Save->SaveIntroFlag(true);
        Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->FundsGBP = 100000.f;
        Save->SaveFunds(100000.f);
    }
    // The commands depend on their order. A helper is hired and assigned before a load is sent,
    // the courier has to be on its way before it can be finished, and the sites are owned before
    // new orders are asked for, since without a site there is nothing to order.
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE,
        TEXT("L_World -headless -Seconds=20 -ExecCmds=\"AIHelper.Hire;AIHelper.Assign 1;Production.Courier;"
             "Production.Courier finish;Production.OwnAll;Production.NewOrders\""),
        FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR"), false);
    const FString& Output = Run.Output;
    ASSERT_EQ(Run.ExitStatus, 0) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("20 Recycled Steel loaded at Lower Tipping Dispatch Bay"))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("Alex (AI) is taking 20 Recycled Steel to Trade & Export Depot"))) << *Output;

    FPlayTest Play;
    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    FCompanyRecordsSaveData Records;
    ASSERT_TRUE(Save->LoadRecords(Records));
    // The pointer returned points into Records.Transactions, so Records must stay unchanged while
    // Sale and Fee are in use.
    const auto Booked = [&](const TCHAR* Description) {
        return Records.Transactions.FindByPredicate(
            [Description](const FCompanyTransaction& T) { return T.Description.Equals(Description); });
    };
    const FCompanyTransaction* Sale = Booked(TEXT("Delivered 20 Recycled Steel to Trade & Export Depot"));
    ASSERT_NE(Sale, nullptr) << *Output;
    // 20 billets at 90 each make 1800.
    EXPECT_FLOAT_EQ(Sale->Amount, 1800.f);
    EXPECT_EQ(Sale->Category, ECompanyTransactionCategory::Processing);
    const FCompanyTransaction* Fee = Booked(TEXT("Courier run: 20 Recycled Steel to Trade & Export Depot"));
    ASSERT_NE(Fee, nullptr);
    // The fee is booked as a negative amount. A run of no distance still takes 90 s, which costs
    // 200 + 12 * 1.5 = 218, so a real trip costs at least that.
    EXPECT_LE(Fee->Amount, -218.f);

    FProductionSaveData Data;
    Save->LoadProduction(Data);
    EXPECT_FLOAT_EQ(Data.LifetimeSalesValue, 1800.f);
    EXPECT_TRUE(Data.Shipments.IsEmpty());
    EXPECT_TRUE(Data.Couriers.IsEmpty());
    ASSERT_EQ(Data.Orders.Num(), 4);
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    for (const FProductionOrder& Order : Data.Orders)
    {
        EXPECT_GE(Order.PriceMultiplier, 1.25f - 1e-4f);
        EXPECT_LE(Order.PriceMultiplier, 1.60f + 1e-4f);
        // Premiums come in steps of 0.05, so twenty times the multiplier is a whole number: 1.45
        // gives 29.
        EXPECT_NEAR(Order.PriceMultiplier * 20.f, std::round(Order.PriceMultiplier * 20.f), 1e-3f);
        EXPECT_GE(Order.BonusMoney, 50.f);
        EXPECT_FLOAT_EQ(std::fmod(Order.BonusMoney, 50.f), 0.f);
        EXPECT_GE(Order.LastDay, 2);
        EXPECT_LE(Order.LastDay, 4);
        const FProductionBuyerTypeDef* Buyer = Settings->FindBuyerType(Order.BuyerId);
        ASSERT_NE(Buyer, nullptr);
        EXPECT_TRUE(Buyer->Customers.Contains(Order.CustomerName)) << *Order.CustomerName;
        // The order's buyer type must be the one that buys its resource, or no buyer could fill
        // it.
        EXPECT_EQ(Settings->FindResource(Order.ResourceId)->BuyerId, Order.BuyerId);
    }
}
} // namespace
