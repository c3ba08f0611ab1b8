/*
 * Runs the waste market inside a built, empty level and checks how prices follow deliveries,
 * seasons, events, cards, saved data and stock sales. The fixture switches off random events and
 * demand drift, so a price changes only through what a test does. Tests then report deliveries or
 * advance days and read the result back from the market's commodity state. The settings are one
 * object shared by all tests, which is why the fixture puts its changes back afterwards.
 */
#include <gtest/gtest.h>

#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Support/PlayTest.h"

namespace {
const FName Plastic(TEXT("Waste.Plastic"));
const FName Cardboard(TEXT("Waste.Cardboard"));

class WasteMarketTest : public ::testing::Test
{
protected:
    // Saves the two random settings and sets them to 0 before the level opens, so that the market
    // never runs with the configured chances.
    void SetUp() override
    {
        UseOwnSavedDir();
        Settings = GetMutableDefault<UWasteEconomySettings>();
        SavedChance = Settings->MarketEventChancePerDay;
        SavedVolatility = Settings->DailyDemandVolatility;
        Settings->MarketEventChancePerDay = 0.f;
        Settings->DailyDemandVolatility = 0.f;
        Play.OpenBuiltLevel([](UWorld&) {});
        Market = Play.GameInstance()->GetSubsystem<UWasteMarketSubsystem>();
    }
    void TearDown() override
    {
        // The default object outlives the test, so values left at 0 or 1 would carry over into
        // later tests in the same process.
        Settings->MarketEventChancePerDay = SavedChance;
        Settings->DailyDemandVolatility = SavedVolatility;
    }

    FPlayTest Play;
    UWasteEconomySettings* Settings = nullptr;
    UWasteMarketSubsystem* Market = nullptr;
    float SavedChance = 0.f, SavedVolatility = 0.f;
};

TEST_F(WasteMarketTest, EveryConfiguredCommodityStartsAtItsBaseValue)
{
    EXPECT_EQ(Settings->BaseValuesPerTon.Num(), 26);
    EXPECT_EQ(Settings->MarketEvents.Num(), 6);
    EXPECT_EQ(Settings->SeasonalModifiers.Num(), 4);
    EXPECT_EQ(Market->Commodities.Num(), 26);
    EXPECT_FLOAT_EQ(Market->GetCurrentPricePerTonForWasteType(EWasteType::Recycling), 400.f);
    EXPECT_EQ(UWasteMarketSubsystem::GetCommodityIdForWasteType(EWasteType::Textiles), FName(TEXT("Waste.Textiles")));
    // 40 matches no waste type and yields the id for unknown waste.
    EXPECT_EQ(UWasteMarketSubsystem::GetCommodityIdForWasteType(EWasteType(40)), FName(TEXT("Waste.Unknown")));
    // An id without a configured commodity still gets a price, 10 per tonne, instead of failing.
    EXPECT_FLOAT_EQ(Market->GetCurrentPricePerTon(FName(TEXT("Material.Unobtainium"))), 10.f);
}

TEST_F(WasteMarketTest, DeliveriesLowerThePriceAndSupplyRecoversNextDay)
{
    // 10,000 kg is 10 t and lifts the supply index from 1 to 1.1. The price is the base divided by
    // supply: 50 / 1.1 = 45.4545.
    Market->ReportDelivery(Plastic, 10000.f);
    FMarketCommodityState State;
    ASSERT_TRUE(Market->GetCommodityState(Plastic, State));
    EXPECT_FLOAT_EQ(State.SupplyIndex, 1.1f);
    EXPECT_NEAR(State.CurrentPricePerTon, 45.4545f, 1e-3f);
    EXPECT_FLOAT_EQ(State.RecentDeliveredTons, 10.f);
    Market->AdvanceMarketDay(2, 1);
    Market->GetCommodityState(Plastic, State);
    // The surplus over 1 shrinks from 0.1 to 0.065 overnight, so supply drifts back instead of
    // resetting, while the delivered tonnes start again at 0.
    EXPECT_NEAR(State.SupplyIndex, 1.065f, 1e-5f);
    EXPECT_FLOAT_EQ(State.RecentDeliveredTons, 0.f);
    EXPECT_FLOAT_EQ(State.MarketTrend, 1.f);

    // A base of 0 always prices at 0.
    Market->ReportDelivery(FName(TEXT("Waste.ToxicWaste")), 90000.f);
    EXPECT_FLOAT_EQ(Market->GetCurrentPricePerTon(FName(TEXT("Waste.ToxicWaste"))), 0.f);
}

TEST_F(WasteMarketTest, SeasonsBoundsAndEventsShapeDemand)
{
    Market->AdvanceMarketDay(331, 12);
    EXPECT_FLOAT_EQ(Market->GetSeasonalMultiplier(Cardboard), 1.5f);
    // The season multiplies the price: 30 x 1.5 = 45.
    EXPECT_FLOAT_EQ(Market->GetCurrentPricePerTon(Cardboard), 45.f);

    // A reference to the market's own entry, so the demand written below is what RecomputePrice
    // works from.
    FMarketCommodityState& State = Market->FindOrAddCommodity(Plastic);
    State.DemandIndex = 5.f;
    Market->RecomputePrice(State);
    // The upper bound holds the price at 150, three times the base of 50, however high demand
    // goes.
    EXPECT_FLOAT_EQ(State.CurrentPricePerTon, 150.f);
    State.DemandIndex = 0.1f;
    Market->RecomputePrice(State);
    // The lower bound holds it at 10, a fifth of the base.
    EXPECT_FLOAT_EQ(State.CurrentPricePerTon, 10.f);

    Settings->MarketEventChancePerDay = 1.f;
    TArray<FString> Events;
    // The lambda writes to the local list by reference, so Events has to outlive every
    // AdvanceMarketDay call that follows.
    Market->OnMarketEventTriggered.AddLambda([&](const FString& Name) { Events.Add(Name); });
    // Keep drawing until the plastic shortage comes up.
    for (int32 Attempt = 0; Attempt < 200 && !Events.Contains(TEXT("Plastic Shortage")); ++Attempt)
    {
        // Cleared before each draw, so that after the loop the list holds only the last day's
        // events and the shortage is known to have begun on that day.
        Events.Reset();
        Market->AdvanceMarketDay(400 + Attempt, 2);
    }
    ASSERT_TRUE(Events.Contains(TEXT("Plastic Shortage")));
    // No further event may start now, or it could alter the demand while the days are counted
    // down.
    Settings->MarketEventChancePerDay = 0.f;
    Market->GetCommodityState(Plastic, State);
    EXPECT_FLOAT_EQ(State.DemandIndex, 1.6f);
    EXPECT_EQ(State.ActiveEventDaysRemaining, 4);
    // Four days remain: three of them keep demand at 1.6 and the fourth, day 703, brings it back
    // to 1. Days from 700 on lie past the last possible draw, day 599.
    for (int32 Day = 0; Day < 3; ++Day)
    {
        Market->AdvanceMarketDay(700 + Day, 2);
        Market->GetCommodityState(Plastic, State);
        EXPECT_FLOAT_EQ(State.DemandIndex, 1.6f);
    }
    Market->AdvanceMarketDay(703, 2);
    Market->GetCommodityState(Plastic, State);
    EXPECT_FLOAT_EQ(State.DemandIndex, 1.f);
}

TEST_F(WasteMarketTest, CardsFreezePricesAndShieldSupply)
{
    UCardSubsystem* Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    // The effect is put straight into the active list, without playing a card. Freeze refers to
    // that entry, so changing its type further down turns the same effect into another one.
    FActiveCardEffect& Freeze = Cards->ActiveEffects.AddDefaulted_GetRef();
    Freeze.EffectType = ECardEffectType::MarketPriceFreeze;
    Freeze.Magnitude = 77.f;
    Freeze.DurationMode = ECardDurationMode::Time;
    Freeze.ExpiryWorldTimeSeconds = 1000.f;
    Freeze.bAppliesToAllCommodities = true;
    // The frozen price wins even for an unknown commodity, which would otherwise cost 10.
    EXPECT_FLOAT_EQ(Market->GetCurrentPricePerTon(FName(TEXT("Material.Nothing"))), 77.f);
    Freeze.EffectType = ECardEffectType::SupplyIndexProtection;
    Market->ReportDelivery(Plastic, 10000.f);
    FMarketCommodityState State;
    Market->GetCommodityState(Plastic, State);
    // Protection stops the rise to 1.1, but the 10 t are still recorded as delivered.
    EXPECT_FLOAT_EQ(State.SupplyIndex, 1.f);
    EXPECT_FLOAT_EQ(State.RecentDeliveredTons, 10.f);
}

TEST_F(WasteMarketTest, TheSavedMonthIsKeptWithinTheYear)
{
    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    for (const TPair<int32, int32>& Case : {TPair<int32, int32>{0, 1}, TPair<int32, int32>{13, 12}})
    {
        FMarketSaveData Data;
        Data.bValid = true;
        Data.CurrentMonth = Case.Key;
        FMarketCommodityState Saved;
        Saved.CommodityId = Plastic;
        Saved.BaseValuePerTon = 999.f;
        Saved.CurrentPricePerTon = 61.f;
        Saved.SupplyIndex = 0.9f;
        Data.Commodities.Add(Saved);
        // The save has to be written before the second play session opens, because its market
        // reads the data while starting.
        Save->SaveMarket(Data);
        FPlayTest Next;
        Next.OpenBuiltLevel([](UWorld&) {});
        UWasteMarketSubsystem* Loaded = Next.GameInstance()->GetSubsystem<UWasteMarketSubsystem>();
        EXPECT_EQ(Loaded->CurrentMonth, Case.Value);
        FMarketCommodityState State;
        ASSERT_TRUE(Loaded->GetCommodityState(Plastic, State));
        EXPECT_FLOAT_EQ(State.BaseValuePerTon, 50.f); // the configured base is kept
        // 50 / 0.9 would be about 55.6, so 61 shows that the saved price is taken over and not
        // worked out again.
        EXPECT_FLOAT_EQ(State.CurrentPricePerTon, 61.f);
        EXPECT_FLOAT_EQ(State.SupplyIndex, 0.9f);
    }
}

TEST_F(WasteMarketTest, ProductionValuesAndSellsStockThroughTheMarket)
{
    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    const FName Copper(TEXT("Material.Copper"));
    // One kilogram of copper stock is worth the tonne price / 1000.
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetUnitValue(Production, FName(TEXT("Copper"))), 4.8f);
    Production->AddStock(FName(TEXT("Copper")), 500.f);
    FString Sold;
    EXPECT_TRUE(Production->SellStock(FName(TEXT("Copper")), 500.f, Sold));
    // 500 kg x 4.8 = 2400: the sale is paid at the price from before its own delivery raises the
    // supply.
    EXPECT_EQ(Sold, FString(TEXT("Sold 500 kg Copper for ")) + FormatMoney(2400.f, 0) + TEXT("."));
    FMarketCommodityState State;
    Market->GetCommodityState(Copper, State);
    EXPECT_FLOAT_EQ(State.RecentDeliveredTons, 0.5f);
}
} // namespace
