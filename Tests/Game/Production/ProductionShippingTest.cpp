// Customer orders, dispatch bays, buyers, couriers and rebuild projects of the production chain, on a
// small built level: two dispatch bays at the origin and the Trade & Export Depot 600 m away.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Production/ProductBuyer.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace
{
const FName ShipTimber(TEXT("TimberBoards"));
const FName ShipSteel(TEXT("RecycledSteel"));
const FName ShipFirstBlock(TEXT("UD.Rebuild.01"));

// Gives each test a new game on the built level and records what the game reports: production
// messages in Messages and money bookings in Bookings. The production settings are one object
// shared by the whole process, so what tests change there is copied in SetUp and put back in
// TearDown. A test that edits another setting needs that setting added to both.
class ProductionShippingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // This is the class's default object, not a copy, so edits reach the running game and
        // would stay for later tests.
        Settings = GetMutableDefault<UProductionSettings>();
        KeptSites = Settings->Sites;
        KeptRecipes = Settings->Recipes;
        KeptDays[0] = Settings->MinOrderDays;
        KeptDays[1] = Settings->MaxOrderDays;
        // The game is created after the saved directory is set, so that it cannot start from
        // another test's save.
        Play = MakeUnique<FPlayTest>();
        OpenTown(true);
        Production = Play->GameInstance()->GetSubsystem<UProductionSubsystem>();
        Economy = Play->GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Helpers = Play->GameInstance()->GetSubsystem<UAIHelperSubsystem>();
        Milestones = Play->GameInstance()->GetSubsystem<UMilestoneSubsystem>();
        // A failure here ends SetUp and the test body is not run, but TearDown still is, which is
        // why it checks its pointers.
        ASSERT_TRUE(Production && Economy && Helpers && Milestones);
        // The board starts empty, whatever the game has posted by now, so tests can count orders
        // from zero.
        Production->Data.Orders.Empty();
        Production->OnProductionMessage.AddLambda([this](const FString& Message, const FLinearColor&) { Messages.Add(Message); });
        Economy->OnMoneyTransaction.AddLambda([this](float Amount, ECompanyTransactionCategory Category, const FString& Label) {
            // SetFunds books under Other, so leaving that category out keeps test money from
            // appearing among the sales, fees and grants.
            if (Category != ECompanyTransactionCategory::Other)
                Bookings.Add(FString::Printf("%.2f %s", Amount, *Label));
        });
    }

    void TearDown() override
    {
        // The handlers capture this fixture, so they are removed before the game shuts down and
        // could call them once more.
        if (Production)
            Production->OnProductionMessage.Clear();
        if (Economy)
            Economy->OnMoneyTransaction.Clear();
        // The game goes before the settings are put back, so it never runs with definitions
        // swapped under it. The subsystem pointers are dead after this line.
        Play.reset();
        Settings->Sites = KeptSites;
        Settings->Recipes = KeptRecipes;
        Settings->MinOrderDays = KeptDays[0];
        Settings->MaxOrderDays = KeptDays[1];
        // A test may have chosen a seeded source; without this the next test would draw from it
        // too.
        FGameRandom::UseSharedSource();
    }

    // The built level: bays "Bay1" and "Bay2" at the origin, with or without the depot at 600 m.
    void OpenTown(bool bWithDepot)
    {
        // The old level's actors must not be used once a new one opens, so both members are reset
        // first and filled again by the callback. Depot stays null when the level is built without
        // one.
        Bays.Empty();
        Depot = nullptr;
        Play->OpenBuiltLevel([this, bWithDepot](UWorld& World) {
            for (int32 I = 1; I <= 2; ++I)
            {
                // Spawning is deferred so that the id and name are set before the bay starts and
                // registers. The two bays stand 2000 units, or 20 m, apart.
                AProductShipmentBay* Bay = World.SpawnActorDeferred<AProductShipmentBay>(
                    AProductShipmentBay::StaticClass(), FTransform(FVector(0.0, 2000.0 * (I - 1), 0.0)));
                Bay->BayId = FName(*FString::Printf("Bay%d", I));
                Bay->BayName = FText::FromString(FString::Printf("Bay %d", I));
                Bay->FinishSpawning(FTransform(FVector(0.0, 2000.0 * (I - 1), 0.0)));
                Bays.Add(Bay);
            }
            // 60,000 units are 600 m, the distance that the courier times and fees in these tests
            // are worked out from.
            if (bWithDepot)
                Depot = World.SpawnActor<AProductBuyer>(FVector(60000.0, 0.0, 0.0), FRotator(0, 0, 0));
        });
    }

    void SetFunds(float Funds)
    {
        Economy->AddCreditsWithCategory(Funds - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Test funds"));
    }

    // Adds an order straight to the board, without the rounding and limits that posting applies.
    // The reference returned is good until the Orders array next changes.
    FProductionOrder& AddOrder(const TCHAR* Customer, FName Resource, float Amount, int32 LastDay, float Premium, float Bonus)
    {
        FProductionOrder& Order = Production->Data.Orders.AddDefaulted_GetRef();
        // Taking the id from the game's own counter keeps it distinct from the ids of posted
        // orders.
        Order.OrderId = Production->Data.NextOrderId++;
        // The buyer type follows from the resource, so the order and the goods that fill it agree
        // on who buys.
        Order.BuyerId = Settings->FindResource(Resource)->BuyerId;
        Order.CustomerName = Customer;
        Order.ResourceId = Resource;
        Order.Amount = Amount;
        Order.LastDay = LastDay;
        Order.PriceMultiplier = Premium;
        Order.BonusMoney = Bonus;
        return Order;
    }

    // A parked helper with a truck, free for a courier run.
    void AddFreeHelper(int32 SlotId, const TCHAR* Name)
    {
        FAIHelperSlot& Slot = Helpers->Slots.AddDefaulted_GetRef();
        Slot.SlotId = SlotId;
        Slot.DriverName = Name;
        // No such vehicle is added to the fleet; the courier tests need just an id that is set.
        Slot.VehicleId = FGuid::NewGuid();
    }

    // Puts exactly the amount to be shipped into stock and loads it at a free bay, so a success
    // leaves the stock as it was. A refusal is reported with the game's reason, and the result
    // lets the caller stop the test.
    bool Ship(FName Resource, float Amount)
    {
        Production->AddStock(Resource, Amount);
        FString Text;
        const bool bShipped = Production->ShipGoods(Resource, Amount, Text);
        EXPECT_TRUE(bShipped) << *Text;
        return bShipped;
    }

    // Gives the text CanShip writes and ignores its result, since the tests using it compare the
    // reason for a refusal.
    FString CanShipText(FName Resource) const
    {
        FString Text;
        Production->CanShip(Resource, Text);
        return Text;
    }

    // Points to the process-wide default object, which this fixture does not own.
    UProductionSettings* Settings = nullptr;
    TArray<FProductionSiteDef> KeptSites;
    TArray<FProductionRecipe> KeptRecipes;
    int32 KeptDays[2] = {0, 0};
    // Owns the game. The bays, the depot and the subsystems below belong to it and must not be
    // used after it is reset.
    TUniquePtr<FPlayTest> Play;
    TArray<AProductShipmentBay*> Bays;
    AProductBuyer* Depot = nullptr;
    UProductionSubsystem* Production = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    UAIHelperSubsystem* Helpers = nullptr;
    UMilestoneSubsystem* Milestones = nullptr;
    TArray<FString> Messages;
    // Each entry is the amount with two decimals, a space and the label, such as "180.00 Delivered
    // 10 Timber Boards to Trade & Export Depot".
    TArray<FString> Bookings;
};

// ---- orders ----

TEST(ProductionOrderRounding, AmountsPremiumsAndBonusesRoundAsTheBoardWantsThem)
{
    // The cases fit rounding to a whole number first, then to the nearest ten, then capping at the
    // bound. 44.4 becomes 44 and then 40, but 44.6 becomes 45 and then 50. 47 gives 50, or 45
    // where that is the bound. The result is never under 1, even for a bound of 0.
    const struct
    {
        float Bound, Wanted, Amount;
    } Amounts[] = {{100.f, 47.f, 50.f}, {45.f, 47.f, 45.f}, {100.f, 40.f, 40.f}, {100.f, 44.4f, 40.f}, {100.f, 44.6f, 50.f},
                   {0.f, 0.2f, 1.f}, {30.f, 500.f, 30.f}, {1000.f, 734.f, 730.f}};
    for (const auto& Case : Amounts)
        EXPECT_FLOAT_EQ(UProductionSubsystem::ComputeOrderAmount(Case.Bound, Case.Wanted), Case.Amount)
            << Case.Bound << " " << Case.Wanted;
    EXPECT_FLOAT_EQ(UProductionSubsystem::RoundOrderPremium(1.25f), 1.25f);
    // 1.4374 * 20 is 28.748, which rounds to 29 twentieths, or 1.45.
    EXPECT_FLOAT_EQ(UProductionSubsystem::RoundOrderPremium(1.4374f), 1.45f);
    EXPECT_FLOAT_EQ(UProductionSubsystem::RoundOrderPremium(1.6f), 1.6f);
    // 130 is 2.6 fifties and rounds up to 150; 124 is 2.48 fifties and rounds down to 100. 10
    // would round to nothing, so the smallest bonus of 50 applies.
    EXPECT_FLOAT_EQ(UProductionSubsystem::RoundOrderBonus(130.f), 150.f);
    EXPECT_FLOAT_EQ(UProductionSubsystem::RoundOrderBonus(10.f), 50.f);
    EXPECT_FLOAT_EQ(UProductionSubsystem::RoundOrderBonus(124.f), 100.f);
}

TEST_F(ProductionShippingTest, TheBoardPostsWhatTheSitesMakeOnceEachUpToItsLimit)
{
    // One site with two runnable recipes and one that needs an upgrade it lacks.
    FProductionSiteDef& Works = *Settings->Sites.FindByPredicate(
        [](const FProductionSiteDef& D) { return D.SiteId == FName(TEXT("TimberWorks")); });
    // With this off, the recipes below are the only things the test expects the site to offer.
    Works.bDismantlesBulkyItems = false;
    Settings->Recipes.Empty();
    FProductionRecipe Boards;
    Boards.RecipeId = FName(TEXT("Boards"));
    Boards.SiteId = Works.SiteId;
    Boards.Outputs = {{ShipTimber, 4.f}};
    FProductionRecipe Pipes = Boards;
    Pipes.RecipeId = FName(TEXT("Pipes"));
    // Timber is also an output of the first recipe. The two recipes together still make two
    // different goods, so the board can hold two orders at most.
    Pipes.Outputs = {{FName(TEXT("PlasticPipes")), 2.f}, {ShipTimber, 1.f}};
    FProductionRecipe Gated = Boards;
    Gated.RecipeId = FName(TEXT("Gated"));
    Gated.Outputs = {{FName(TEXT("GlassPanes")), 1.f}};
    Gated.RequiredSiteTier = 1;
    Settings->Recipes = {Boards, Pipes, Gated};
    // The reference is used again further down to raise the tier, so no site may be added to the
    // array before then. The tier is left at its default, below the 1 that the gated recipe needs.
    FProductionSiteState& Owned = Production->Data.Sites.AddDefaulted_GetRef();
    Owned.SiteId = Works.SiteId;
    // Equal limits take the chance out of an order's length: with two days posted on day 5, the
    // last day is 5 + 2 - 1 = 6.
    Settings->MinOrderDays = 2;
    Settings->MaxOrderDays = 2;

    Production->PostNewOrders(1, 5);
    ASSERT_EQ(Production->Data.Orders.Num(), 1);
    // A copy, not a reference: the next posting adds to the array and may move its elements, and
    // this order is compared again after it has lapsed.
    const FProductionOrder First = Production->Data.Orders[0];
    EXPECT_EQ(First.LastDay, 6);
    // The other candidate is posted, and the first is not offered twice.
    Production->PostNewOrders(3, 5);
    ASSERT_EQ(Production->Data.Orders.Num(), 2);
    EXPECT_NE(Production->Data.Orders[1].ResourceId, First.ResourceId);
    EXPECT_NE(Production->Data.Orders[1].ResourceId, FName(TEXT("GlassPanes")));
    // Both goods are already on the board, so asking for two more adds nothing although there is
    // still room.
    Production->PostNewOrders(2, 5);
    EXPECT_EQ(Production->Data.Orders.Num(), 2);
    for (const FProductionOrder& Order : Production->Data.Orders)
    {
        const FProductionBuyerTypeDef* Buyer = Settings->FindBuyerType(Order.BuyerId);
        ASSERT_NE(Buyer, nullptr);
        EXPECT_TRUE(Buyer->Customers.Contains(Order.CustomerName));
    }
    // One message for each order posted, and none for the request that found nothing to offer.
    ASSERT_EQ(Messages.Num(), 2);
    EXPECT_TRUE(Messages[0].StartsWith(FString::Printf("New order: %s wants ", *First.CustomerName))) << *Messages[0];
    EXPECT_TRUE(Messages[0].EndsWith(TEXT("bonus). Haul it to builders' merchants."))) << *Messages[0];

    // A full board takes nothing more, whatever is asked.
    Owned.UpgradeTier = 1;
    AddOrder(TEXT("A"), FName(TEXT("SteelBeam")), 5.f, 9, 1.3f, 50.f);
    AddOrder(TEXT("B"), FName(TEXT("MachineParts")), 5.f, 9, 1.3f, 50.f);
    Production->PostNewOrders(4, 5);
    EXPECT_EQ(Production->Data.Orders.Num(), Settings->MaxOpenOrders);

    // It lasts to the end of day 6 and lapses at the turn into day 7.
    Production->Data.OrdersDay = 5;
    Production->AdvanceDay(6);
    EXPECT_TRUE(Production->FindOrdersForResource(First.ResourceId).ContainsByPredicate(
        [&First](const FProductionOrder* O) { return O->OrderId == First.OrderId; }));
    Production->AdvanceDay(7);
    EXPECT_FALSE(Production->Data.Orders.ContainsByPredicate(
        [&First](const FProductionOrder& O) { return O.OrderId == First.OrderId; }));
}

TEST_F(ProductionShippingTest, BuyingAFactoryPostsTwoOrdersWhileFewerAreOpen)
{
    TArray<FName> Factories;
    for (FProductionSiteDef& Def : Settings->Sites)
    {
        // Takes the first two manufacturing sites in the settings and skips the rest.
        if (Def.Kind != EProductionSiteKind::Manufacturing || Factories.Num() == 2)
            continue;
        // Cost, level, region, project and other sites are all removed as conditions, so that the
        // purchases below depend on nothing but the call. TearDown restores the list of sites.
        Def.PurchaseCost = 0.f;
        Def.PurchaseResources.Empty();
        Def.RequiredLevel = 1;
        Def.RequiredRegion = NAME_None;
        Def.RequiredProject = NAME_None;
        Def.RequiredSites.Empty();
        Factories.Add(Def.SiteId);
    }
    ASSERT_EQ(Factories.Num(), 2);
    FString Text;
    ASSERT_TRUE(Production->PurchaseSite(Factories[0], Text)) << *Text;
    // SetUp emptied the board, so both orders come from this purchase. The second purchase finds
    // two open and adds none.
    EXPECT_EQ(Production->Data.Orders.Num(), 2);
    ASSERT_TRUE(Production->PurchaseSite(Factories[1], Text)) << *Text;
    EXPECT_EQ(Production->Data.Orders.Num(), 2);
}

TEST_F(ProductionShippingTest, PremiumsComeInTwentiethsAndBonusesInFifties)
{
    // A fixed seed makes the thirty rounds draw the same orders on each run, so a failure can be
    // repeated.
    FGameRandom::UseSeededSource(11);
    for (int32 Round = 0; Round < 30; ++Round)
    {
        Production->Data.Orders.Empty();
        Messages.Empty();
        Production->PostNewOrders(Settings->MaxOpenOrders, 1 + Round);
        // Without a site there is nothing to order; with every site there are plenty.
        if (Round == 0)
        {
            EXPECT_TRUE(Production->Data.Orders.IsEmpty());
            // Owning the sites after the first round is what gives the later rounds something to
            // post.
            IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Production.OwnAll"), Play->World());
            continue;
        }
        ASSERT_EQ(Production->Data.Orders.Num(), Settings->MaxOpenOrders);
        for (int32 I = 0; I < Production->Data.Orders.Num(); ++I)
        {
            const FProductionOrder& Order = Production->Data.Orders[I];
            const int32 Twentieths = static_cast<int32>(std::lround(Order.PriceMultiplier * 20.f));
            EXPECT_NEAR(Order.PriceMultiplier * 20.f, Twentieths, 1e-3f);
            // 25 twentieths are 1.25 and 32 are 1.60, the lowest and highest premium.
            EXPECT_GE(Twentieths, 25);
            EXPECT_LE(Twentieths, 32);
            EXPECT_GE(Order.BonusMoney, 50.f);
            EXPECT_FLOAT_EQ(std::fmod(Order.BonusMoney, 50.f), 0.f);
            // The message gives the premium over the base price in percent: 29 twentieths are
            // 1.45, and (29 - 20) * 5 is +45%.
            EXPECT_TRUE(Messages[I].Contains(FString::Printf("(+%d%%, ", (Twentieths - 20) * 5))) << *Messages[I];
        }
    }
}

TEST_F(ProductionShippingTest, ADeliveryFillsTheEarliestOrderFirstWithPremiumsBonusesAndNotes)
{
    // Not the order board but the first bonus of 100, written as the message shows it.
    const FString Board = FormatMoney(100.f, 0);
    // Filled and part-filled: base value, both premiums, the first bonus and both notes.
    AddOrder(TEXT("Late Co"), ShipTimber, 10.f, 6, 1.5f, 150.f);
    AddOrder(TEXT("Early Co"), ShipTimber, 10.f, 4, 1.25f, 100.f);
    ASSERT_TRUE(Ship(ShipTimber, 15.f));
    ASSERT_TRUE(Production->DeliverBayToBuyer(FName(TEXT("Bay1")), Depot));
    // The boards are worth 18 each. The base is 15 * 18 = 270, the first order's premium 10 * 18 *
    // 0.25 = 45 and its bonus 100. The other 5 boards earn 5 * 18 * 0.5 = 45, with no bonus yet,
    // which makes 460.
    const float Total = 15.f * 18.f + 10.f * 18.f * 0.25f + 100.f + 5.f * 18.f * 0.5f;
    ASSERT_FALSE(Messages.IsEmpty());
    EXPECT_EQ(Messages.Last(), FString::Printf("15 Timber Boards sold to Trade & Export Depot: %s  (order for Early Co filled, "
                                               "%s bonus; Late Co still wants 5 Timber Boards)",
                                               *FormatMoneySigned(Total, 0), *Board));
    EXPECT_TRUE(Bookings.Contains(FString::Printf("%.2f Delivered 15 Timber Boards to Trade & Export Depot (customer order)", Total)));
    ASSERT_EQ(Production->Data.Orders.Num(), 1);
    // A part-filled order stays on the board and remembers what it has received, so the next load
    // needs to bring only the other 5.
    EXPECT_FLOAT_EQ(Production->Data.Orders[0].Delivered, 5.f);
    EXPECT_EQ(Production->Data.LifetimeOrdersFilled, 1);
    EXPECT_FLOAT_EQ(Production->Data.LifetimeSalesValue, Total);
    EXPECT_TRUE(Production->Data.Shipments.IsEmpty());

    // More than what is left: the rest earns the base value only, and the board is empty.
    ASSERT_TRUE(Ship(ShipTimber, 12.f));
    ASSERT_TRUE(Production->DeliverBayToBuyer(FName(TEXT("Bay1")), Depot));
    EXPECT_EQ(Messages.Last(), FString::Printf("12 Timber Boards sold to Trade & Export Depot: %s  (order for Late Co filled, %s bonus)",
                                               *FormatMoneySigned(12.f * 18.f + 5.f * 18.f * 0.5f + 150.f, 0),
                                               *FormatMoney(150.f, 0)));
    EXPECT_TRUE(Production->Data.Orders.IsEmpty());

    // Without an order the sale is the hauled value alone, with no note; a second delivery finds no shipment.
    ASSERT_TRUE(Ship(ShipTimber, 10.f));
    ASSERT_TRUE(Production->DeliverBayToBuyer(FName(TEXT("Bay1")), Depot));
    EXPECT_EQ(Messages.Last(), FString::Printf("10 Timber Boards sold to Trade & Export Depot: %s", *FormatMoneySigned(180.f, 0)));
    EXPECT_TRUE(Bookings.Contains(TEXT("180.00 Delivered 10 Timber Boards to Trade & Export Depot")));
    // The sale removed the shipment, so the same load cannot be paid for twice.
    EXPECT_FALSE(Production->DeliverBayToBuyer(FName(TEXT("Bay1")), Depot));
}

// ---- shipments and bays ----

TEST_F(ProductionShippingTest, ShipmentsAreCappedByWeightAndRefusedInOrder)
{
    const struct
    {
        const TCHAR* Resource;
        // The limit is 18,000 kg and amounts are whole units. A billet weighs 200 kg, so 90 of the
        // 200 fit; 7.6 pipes give 7, and 0.999 gives none.
        float Stock, Max;
    } Caps[] = {{TEXT("ScrapMetal"), 30000.f, 18000.f}, {TEXT("PlasticPipes"), 7.6f, 7.f},
                {TEXT("PlasticPipes"), 0.999f, 0.f}, {TEXT("RecycledSteel"), 200.f, 90.f}};
    for (const auto& Case : Caps)
    {
        // Two cases use the same resource, so stock from the case before would add to the next
        // one.
        Production->Data.Inventory.Empty();
        Production->AddStock(FName(Case.Resource), Case.Stock);
        EXPECT_FLOAT_EQ(Production->GetMaxShipmentAmount(FName(Case.Resource)), Case.Max) << Case.Resource << " " << Case.Stock;
    }
    EXPECT_EQ(CanShipText(FName(TEXT("PlasticPipes"))), FString(TEXT("None in stock.")));
    // After the loop the stock holds nothing but steel. Scrap metal is none the less refused as a
    // market good, so that test comes before the one for stock. A resource the game does not know
    // gets the same answer.
    EXPECT_EQ(CanShipText(FName(TEXT("ScrapMetal"))), FString(TEXT("Sold at the market, not shipped.")));
    EXPECT_EQ(CanShipText(FName(TEXT("Moonrock"))), FString(TEXT("Sold at the market, not shipped.")));
    // The cars are in stock, so the refusal can only come from the later check for a buyer.
    Production->AddStock(FName(TEXT("ElectricCar")), 2.f);
    EXPECT_EQ(CanShipText(FName(TEXT("ElectricCar"))), FString(TEXT("No buyer for it in this region.")));

    // Every bay loaded, then a level without any bay.
    ASSERT_TRUE(Ship(ShipTimber, 10.f));
    ASSERT_TRUE(Ship(ShipTimber, 10.f));
    // More stock is needed here, since shipping used up the rest and the answer would otherwise be
    // that there is none.
    Production->AddStock(ShipTimber, 10.f);
    EXPECT_EQ(CanShipText(ShipTimber), FString(TEXT("Every dispatch bay is loaded -- haul one first.")));
    // The new level has a buyer, so the missing bay is what remains to be refused. The stock is
    // kept by the game instance and survives the change. Bays and Depot are not refilled by this
    // direct call and must not be used below.
    Play->OpenBuiltLevel([](UWorld& World) { World.SpawnActor<AProductBuyer>(FVector(0, 0, 0), FRotator(0, 0, 0)); });
    EXPECT_EQ(CanShipText(ShipTimber), FString(TEXT("No dispatch bay in this region.")));
    EXPECT_FLOAT_EQ(Production->GetStock(ShipTimber), 10.f);
}

TEST_F(ProductionShippingTest, ALoadedBayShowsItsLoadFullJoinsTheHaulageAndSignsItsBuyer)
{
    // The haulage subsystem is fetched here because the fixture does not keep it; it shows whether
    // a loaded bay becomes a job without being asked.
    UContainerHaulageSubsystem* Haulage = Play->GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    AProductShipmentBay* Bay = Bays[0];
    EXPECT_EQ(Bay->Sign->CachedSecondLine.ToString(), FString(TEXT("Empty")));
    EXPECT_EQ(Bay->Sign->CachedThirdLine.ToString(), FString(TEXT("Load goods: Production screen (F4)")));
    EXPECT_TRUE(Bay->GetSupplyResourceId().IsNone());

    // 1 machine part weighs 40 kg: a full container of 100 kg, with no container-full bonus.
    ASSERT_TRUE(Ship(FName(TEXT("MachineParts")), 1.f));
    // A load lighter than 100 kg is shown as 100. The capacity is set to the same figure as the
    // stored weight, which is what makes the bay count as full, whatever it holds.
    EXPECT_FLOAT_EQ(Bay->MaximumCapacity, 100.f);
    EXPECT_FLOAT_EQ(Bay->CurrentStoredWeight, 100.f);
    EXPECT_TRUE(Bay->IsFull());
    // The id is the prefix "Shipment." followed by the bay's id. Parsing takes the prefix in
    // either case and gives none for ids of other kinds, so ordinary supplies are not mistaken for
    // shipments.
    EXPECT_EQ(Bay->GetSupplyResourceId(), FName(TEXT("Shipment.Bay1")));
    EXPECT_EQ(AProductShipmentBay::ParseShipmentId(FName(TEXT("shipment.Bay1"))), FName(TEXT("Bay1")));
    EXPECT_TRUE(AProductShipmentBay::ParseShipmentId(FName(TEXT("UD.SteelBeams"))).IsNone());
    EXPECT_EQ(Bay->Sign->CachedSecondLine.ToString(), FString(TEXT("1 Machine Parts")));
    EXPECT_EQ(Bay->Sign->CachedThirdLine.ToString(), FString(TEXT("Haul to: Trade & Export Depot")));
    EXPECT_EQ(Messages.Last(), FString::Printf("1 Machine Parts loaded at Bay 1. Haul it to Trade & Export Depot for about %s.",
                                               *FormatMoney(190.f, 0)));
    const FContainerHaulJob* Job = Haulage->FindJobBySourceBay(Bay);
    ASSERT_NE(Job, nullptr);
    EXPECT_EQ(Job->SupplyResourceId, FName(TEXT("Shipment.Bay1")));
    EXPECT_EQ(Job->Destination.Get(), Depot);
    // The bay counts as full after any loading, so a bonus for filling a container would be paid
    // for each small load.
    EXPECT_FALSE(Bookings.ContainsByPredicate([](const FString& B) { return B.Contains(TEXT("Container full bonus")); }));

    // 60 billets: 12,000 kg, full.
    ASSERT_TRUE(Ship(ShipSteel, 60.f));
    // A billet weighs 200 kg, and 60 * 200 = 12,000. The first bay is still loaded, so this load
    // went to the second.
    EXPECT_FLOAT_EQ(Bays[1]->MaximumCapacity, 12000.f);
    EXPECT_FLOAT_EQ(Bays[1]->CurrentStoredWeight, 12000.f);

    // The haul: the container comes back empty with the bay's own capacity, and the sale is made.
    Bay->EmptyContainer();
    Depot->ReceiveSupply(FName(TEXT("Shipment.Bay1")));
    // The capacity had been shrunk to the load, so it must go back to the full shipping limit for
    // the next one.
    EXPECT_FLOAT_EQ(Bay->MaximumCapacity, Settings->ShipmentMaxWeightKg);
    EXPECT_FLOAT_EQ(Bay->CurrentStoredWeight, 0.f);
    EXPECT_EQ(Messages.Last(), FString::Printf("1 Machine Parts sold to Trade & Export Depot: %s", *FormatMoneySigned(190.f, 0)));
    EXPECT_EQ(Bay->Sign->CachedSecondLine.ToString(), FString(TEXT("Empty")));
    // A buyer accepts a shipment id only while its bay has a load: the first is sold, the second
    // still waits.
    EXPECT_FALSE(Depot->AcceptsSupplyResource(FName(TEXT("Shipment.Bay1"))));
    EXPECT_TRUE(Depot->AcceptsSupplyResource(FName(TEXT("Shipment.Bay2"))));
}

TEST_F(ProductionShippingTest, BuyersTakeOnlyTheirBuyerTypesAndAnewBuyerRenamesTheSigns)
{
    // With the list set, the depot takes just the goods of this buyer type. Market goods and
    // unknown resources are refused as well.
    Depot->BuyerIds = {FName(TEXT("TechExport"))};
    EXPECT_TRUE(Depot->BuysResource(FName(TEXT("SolarPanel"))));
    EXPECT_FALSE(Depot->BuysResource(ShipSteel));
    EXPECT_FALSE(Depot->BuysResource(FName(TEXT("ScrapMetal"))));
    EXPECT_FALSE(Depot->BuysResource(FName(TEXT("Moonrock"))));
    EXPECT_FALSE(Depot->AcceptsSupplyResource(FName(TEXT("UD.SteelBeams"))));

    // A bay whose load no buyer here takes says so, until a buyer for it opens.
    OpenTown(false);
    // The shipment is written straight into the data because shipping is refused when no buyer is
    // open. Nothing has told the bay about it, so its sign is refreshed by hand.
    FProductionShipment& Loaded = Production->Data.Shipments.AddDefaulted_GetRef();
    Loaded.BayId = FName(TEXT("Bay1"));
    Loaded.ResourceId = ShipSteel;
    Loaded.Amount = 5.f;
    Loaded.WeightKg = 1000.f;
    Bays[0]->RefreshSign();
    EXPECT_EQ(Bays[0]->Sign->CachedThirdLine.ToString(), FString(TEXT("No buyer open here")));
    // The name is set before spawning is finished, so the buyer registers under it. The sign then
    // changes with no call from the test. Its buyer types stay at their default, which includes
    // steel.
    AProductBuyer* Merchant =
        Play->World()->SpawnActorDeferred<AProductBuyer>(AProductBuyer::StaticClass(), FTransform(FVector(5000.0, 0.0, 0.0)));
    Merchant->DestinationName = FText::FromString(TEXT("Moor Merchants"));
    Merchant->FinishSpawning(FTransform(FVector(5000.0, 0.0, 0.0)));
    EXPECT_EQ(Bays[0]->Sign->CachedThirdLine.ToString(), FString(TEXT("Haul to: Moor Merchants")));
    EXPECT_EQ(Production->FindBuyerFor(ShipSteel), Merchant);
    // Destroying the buyer also takes it off the list at once, so no sign or shipment can be sent
    // to an actor that is gone.
    Merchant->Destroy();
    EXPECT_EQ(Production->FindBuyerFor(ShipSteel), nullptr);
}

// ---- couriers ----

TEST_F(ProductionShippingTest, ACourierTakesTheLoadAwayAndIsPaidForOnArrival)
{
    float Seconds = 0.f, Fee = 0.f;
    // 60,000 units take 60,000 * 1.4 / 1000 = 84 s, and 90 s are added to each run, giving 174 s.
    // The fee is 200 plus 12 a minute: 12 * 2.9 + 200 = 234.80.
    Production->ComputeCourierRun(Bays[0], Depot, Seconds, Fee);
    EXPECT_NEAR(Seconds, 174.f, 0.01f);
    EXPECT_NEAR(Fee, 12.f * 174.f / 60.f + 200.f, 0.01f);
    // When an end of the trip is missing, a distance of 100,000 units is assumed, so the run takes
    // 140 + 90 = 230 s.
    Production->ComputeCourierRun(nullptr, Depot, Seconds, Fee);
    EXPECT_NEAR(Seconds, 100000.f * 1.4f / 1000.f + 90.f, 0.01f);

    FString Text;
    // The refusals are taken in turn: nothing loaded, then no helper to send, and later a courier
    // already on the way.
    EXPECT_FALSE(Production->CanSendCourier(FName(TEXT("Bay1")), Text));
    EXPECT_EQ(Text, FString(TEXT("Nothing loaded.")));
    ASSERT_TRUE(Ship(ShipSteel, 20.f));
    EXPECT_FALSE(Production->SendCourier(FName(TEXT("Bay1")), Text));
    EXPECT_EQ(Text, FString(TEXT("Hire an AI helper first (Truck Yard > AI HELPERS).")));
    AddFreeHelper(1, TEXT("Alex (AI)"));
    ASSERT_TRUE(Production->CanSendCourier(FName(TEXT("Bay1")), Text));
    EXPECT_EQ(Text, FString::Printf("A helper hauls it to Trade & Export Depot: about 3 min, %s fee.",
                                    *FormatMoney(12.f * 174.f / 60.f + 200.f, 0)));
    ASSERT_TRUE(Production->SendCourier(FName(TEXT("Bay1")), Text));
    EXPECT_EQ(Text, FString(TEXT("Alex (AI) is taking 20 Recycled Steel to Trade & Export Depot (about 3 min).")));
    EXPECT_TRUE(Helpers->Slots[0].bOnCourierRun);
    EXPECT_EQ(Helpers->Slots[0].TaskText, FString(TEXT("Delivering 20 Recycled Steel to Trade & Export Depot")));
    // While the courier has the container, the bay offers no supply and the haulage has no job for
    // it, so the player cannot haul and sell the same load.
    EXPECT_TRUE(Bays[0]->IsContainerAway());
    EXPECT_TRUE(Bays[0]->GetSupplyResourceId().IsNone());
    EXPECT_EQ(Play->GameInstance()->GetSubsystem<UContainerHaulageSubsystem>()->FindJobBySourceBay(Bays[0]), nullptr);
    EXPECT_FALSE(Production->CanSendCourier(FName(TEXT("Bay1")), Text));
    EXPECT_EQ(Text, FString(TEXT("A driver is already on it.")));

    // A level change: the bay comes back with its container still away, and with no haulage job.
    OpenTown(true);
    EXPECT_TRUE(Bays[0]->IsContainerAway());
    EXPECT_TRUE(Bays[0]->GetSupplyResourceId().IsNone());
    EXPECT_EQ(Play->GameInstance()->GetSubsystem<UContainerHaulageSubsystem>()->FindJobBySourceBay(Bays[0]), nullptr);

    // Arrival: the sale and the fee are booked, the helper is parked and the container comes home.
    Messages.Empty();
    // The remaining time is cut to less than the two steps take, so the courier arrives through
    // the game's normal tick.
    Production->Data.Couriers[0].SecondsLeft = 0.01f;
    Play->Step(2);
    ASSERT_TRUE(Production->Data.Couriers.IsEmpty());
    // The same 234.80 as quoted when the courier was sent: it is booked separately from the sale,
    // as a negative amount.
    const float CourierFee = 12.f * 174.f / 60.f + 200.f;
    ASSERT_FALSE(Messages.IsEmpty());
    EXPECT_EQ(Messages.Last(), FString::Printf("Alex (AI) delivered: 20 Recycled Steel sold to Trade & Export Depot: %s Courier %s.",
                                               *FormatMoneySigned(1800.f, 0), *FormatMoneySigned(-CourierFee, 0)))
        << *Messages.Last();
    EXPECT_TRUE(Bookings.Contains(TEXT("1800.00 Delivered 20 Recycled Steel to Trade & Export Depot")));
    EXPECT_TRUE(Bookings.Contains(FString::Printf("%.2f Courier run: 20 Recycled Steel to Trade & Export Depot", -CourierFee)));
    EXPECT_FALSE(Helpers->Slots[0].bOnCourierRun);
    EXPECT_EQ(Helpers->Slots[0].TaskText, FString(TEXT("Parked at the yard")));
    // The container is home and empty, so the bay can be loaded again and the helper sent on
    // another run.
    EXPECT_FALSE(Bays[0]->IsContainerAway());
    EXPECT_FLOAT_EQ(Bays[0]->CurrentStoredWeight, 0.f);
}

TEST_F(ProductionShippingTest, CouriersEndingTogetherDeliverNewestFirst)
{
    AddFreeHelper(1, TEXT("Alex (AI)"));
    AddFreeHelper(2, TEXT("Sam (AI)"));
    ASSERT_TRUE(Ship(ShipSteel, 5.f));
    ASSERT_TRUE(Ship(ShipTimber, 5.f));
    FString Text;
    ASSERT_TRUE(Production->SendCourier(FName(TEXT("Bay1")), Text)) << *Text;
    ASSERT_TRUE(Production->SendCourier(FName(TEXT("Bay2")), Text)) << *Text;
    // Both runs end within the one-second advance below, whose only job is to show the order in
    // which they are settled.
    for (FProductionCourierRun& Run : Production->Data.Couriers)
        Run.SecondsLeft = 0.5f;
    Messages.Empty();
    Production->AdvanceCouriers(1.f);
    ASSERT_EQ(Messages.Num(), 2);
    // Sam's run was added last and is reported first. Anything that depends on the order of sales
    // must expect this.
    EXPECT_TRUE(Messages[0].StartsWith(TEXT("Sam (AI) delivered: 5 Timber Boards"))) << *Messages[0];
    EXPECT_TRUE(Messages[1].StartsWith(TEXT("Alex (AI) delivered: 5 Recycled Steel"))) << *Messages[1];
    // A buyer gone by the time the courier arrives is no matter: the run keeps what it knew.
    ASSERT_TRUE(Ship(ShipSteel, 5.f));
    ASSERT_TRUE(Production->SendCourier(FName(TEXT("Bay1")), Text)) << *Text;
    // The depot disappears while the load is on the road. The run holds the buyer's name, so the
    // sale and its message do not need the actor.
    Depot->Destroy();
    Production->Data.Couriers[0].SecondsLeft = 0.f;
    // No time passes here: a run with nothing left is settled even by an advance of zero.
    Production->AdvanceCouriers(0.f);
    EXPECT_TRUE(Messages.Last().StartsWith(TEXT("Alex (AI) delivered: 5 Recycled Steel sold to Trade & Export Depot: ")));
}

TEST_F(ProductionShippingTest, TheTestCommandsDeliverTheFirstOrderAndFinishEveryRebuild)
{
    // No timber is put in stock, so the command has to supply the 40 boards itself and use all of
    // them on the order.
    AddOrder(TEXT("Binley Homes"), ShipTimber, 40.f, 9, 1.25f, 150.f);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Production.DeliverOrder"), Play->World());
    EXPECT_TRUE(Production->Data.Orders.IsEmpty());
    EXPECT_TRUE(Production->Data.Shipments.IsEmpty());
    EXPECT_EQ(Production->Data.LifetimeOrdersFilled, 1);
    EXPECT_FLOAT_EQ(Production->GetStock(ShipTimber), 0.f);

    const float Funds = Economy->GetFunds();
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Production.FinishRebuilds"), Play->World());
    // With no region given, completed projects are counted across all regions.
    EXPECT_EQ(Production->CountCompletedRebuilds(NAME_None), Settings->RebuildProjects.Num());
    EXPECT_TRUE(Milestones->HasReached(EMilestone::DistrictRebuilt));
    // The command completes the blocks without deliveries, so no grants are paid. The funds may
    // still rise, so they are only required not to fall.
    EXPECT_FALSE(Bookings.ContainsByPredicate([](const FString& B) { return B.Contains(TEXT("Rebuild grant")); }));
    EXPECT_GE(Economy->GetFunds(), Funds);
}

// ---- rebuild projects ----

TEST_F(ProductionShippingTest, ARebuildTakesWhatItNeedsBuildsAndCompletes)
{
    EXPECT_EQ(Production->GetRebuildStage(ShipFirstBlock), ERebuildStage::Derelict);
    EXPECT_EQ(Production->DescribeRebuildNeeds(ShipFirstBlock), FString(TEXT("40 Timber Boards, 20 Construction Materials, 10 Plastic Pipes")));
    // A good the block does not need and a block that does not exist both take nothing, and
    // neither leaves an entry in the rebuild data.
    EXPECT_FLOAT_EQ(Production->DeliverToRebuild(ShipFirstBlock, ShipSteel, 5.f), 0.f);
    EXPECT_FLOAT_EQ(Production->DeliverToRebuild(FName(TEXT("UD.Nowhere")), ShipTimber, 5.f), 0.f);
    EXPECT_TRUE(Production->Data.Rebuilds.IsEmpty());

    // 30 shipped where 20 are needed: 20 used and paid for, 10 back in stock.
    EXPECT_FLOAT_EQ(Production->DeliverToRebuild(ShipFirstBlock, ShipTimber, 20.f), 20.f);
    EXPECT_EQ(Production->GetRebuildStage(ShipFirstBlock), ERebuildStage::Supplying);
    ASSERT_TRUE(Ship(ShipTimber, 30.f));
    // The buyer is described by plain data with a rebuild id, so the delivery needs no rebuild
    // site in the level. The id is what turns the sale into a grant.
    FShipmentBuyerInfo Site;
    Site.Name = TEXT("Canal Street Flats");
    Site.RebuildId = ShipFirstBlock;
    ASSERT_TRUE(Production->DeliverShipment(FName(TEXT("Bay1")), Site, 0.f, FString()));
    // The grant is 15% over the base value and covers the boards used, not those returned: 20 * 18
    // * 1.15 = 414.
    const float Grant = 20.f * 18.f * 1.15f;
    EXPECT_EQ(Messages.Last(), FString::Printf("20 Timber Boards delivered to Canal Street Flats: grant %s. 10 Timber Boards not "
                                               "needed, back in stock. Still needs: 20 Construction Materials, 10 Plastic Pipes.",
                                               *FormatMoneySigned(Grant, 0)));
    EXPECT_TRUE(Bookings.Contains(FString::Printf("%.2f Rebuild grant: 20 Timber Boards to Canal Street Flats", Grant)));
    EXPECT_FLOAT_EQ(Production->GetStock(ShipTimber), 10.f);
    EXPECT_FLOAT_EQ(Production->GetRebuildDelivered(ShipFirstBlock, ShipTimber), 40.f);
    EXPECT_FLOAT_EQ(Production->GetRebuildRemainingNeed(ShipFirstBlock, ShipTimber), 0.f);

    // The last requirement starts the build, with the builders' message once.
    Production->DeliverToRebuild(ShipFirstBlock, FName(TEXT("ConstructionMaterials")), 20.f);
    Messages.Empty();
    // Only 10 pipes are needed, so this delivery has a surplus and the second is all surplus.
    // Neither it nor the repeat may start the build or announce it again.
    Production->DeliverToRebuild(ShipFirstBlock, FName(TEXT("PlasticPipes")), 15.f);
    Production->DeliverToRebuild(ShipFirstBlock, FName(TEXT("PlasticPipes")), 15.f);
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_EQ(Messages[0], FString(TEXT("Canal Street Flats: everything's delivered -- the builders are in.")));
    EXPECT_EQ(Production->GetRebuildStage(ShipFirstBlock), ERebuildStage::Building);
    EXPECT_FLOAT_EQ(Production->GetRebuildBuildProgress(ShipFirstBlock), 0.f);
    EXPECT_TRUE(Production->DescribeRebuildNeeds(ShipFirstBlock).IsEmpty());
    // Half the build after 60 s means the build takes 120 s, so the second tick completes it
    // exactly.
    Production->Tick(60.f);
    EXPECT_NEAR(Production->GetRebuildBuildProgress(ShipFirstBlock), 0.5f, 1e-4f);

    Production->Tick(60.f);
    EXPECT_EQ(Production->GetRebuildStage(ShipFirstBlock), ERebuildStage::Complete);
    EXPECT_FLOAT_EQ(Production->GetRebuildBuildProgress(ShipFirstBlock), 1.f);
    EXPECT_TRUE(Messages.Contains(FString::Printf("Canal Street Flats is rebuilt. Families are moving in: %s rent a day, and their "
                                                  "bins go out on collection day.",
                                                  *FormatMoney(250.f, 0))));
    for (const TCHAR* Resource : {TEXT("TimberBoards"), TEXT("ConstructionMaterials"), TEXT("PlasticPipes")})
        EXPECT_FLOAT_EQ(Production->GetRebuildRemainingNeed(ShipFirstBlock, FName(Resource)), 0.f);
    EXPECT_TRUE(Milestones->HasReached(EMilestone::FirstRebuild));
    EXPECT_FALSE(Milestones->HasReached(EMilestone::DistrictRebuilt));
}

TEST_F(ProductionShippingTest, TheEighthBlockOfTheDistrictRebuildsIt)
{
    const FName District(TEXT("UrbanDecayDistrict"));
    ASSERT_EQ(Settings->CountRebuildProjects(District), 8);
    // The first eight projects in the settings are taken to be the district's, which the count by
    // region at the end confirms.
    for (int32 I = 0; I < 8; ++I)
    {
        const FRebuildProjectDef& Def = Settings->RebuildProjects[I];
        for (const FProductionAmount& Need : Def.Requirements)
            Production->DeliverToRebuild(Def.RebuildId, Need.ResourceId, Need.Amount);
        // Looked up again in each round, because the deliveries for the next block add an entry
        // and may move the array that State points into.
        FRebuildState* State = Production->Data.Rebuilds.FindByPredicate(
            [&Def](const FRebuildState& R) { return R.RebuildId == Def.RebuildId; });
        ASSERT_NE(State, nullptr);
        // Called directly to leave out the two minutes of building. The district's milestone must
        // come with the last block and not before, which I == 7 checks in every round.
        Production->CompleteRebuild(*State);
        EXPECT_EQ(Milestones->HasReached(EMilestone::DistrictRebuilt), I == 7) << I;
    }
    EXPECT_EQ(Production->CountCompletedRebuilds(District), 8);
    EXPECT_EQ(Production->CountCompletedRebuilds(NAME_None), 8);
    EXPECT_EQ(Production->CountCompletedRebuilds(FName(TEXT("PortArea"))), 0);
}
} // namespace

namespace
{
// A courier run loaded from a save hands its task back to its helper once, when play starts.
TEST(ProductionCourierRestore, RunsFromASaveGiveTheirHelpersTheTaskOnce)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    UAIHelperSubsystem* Helpers = Play.GameInstance()->GetSubsystem<UAIHelperSubsystem>();
    ASSERT_TRUE(Production && Helpers);
    // The helper and the run are linked by the slot id, 3, and not by their places in the arrays.
    FAIHelperSlot& Slot = Helpers->Slots.AddDefaulted_GetRef();
    Slot.SlotId = 3;
    Slot.DriverName = TEXT("Jo (AI)");
    // The run is put in the data before the level opens, as a loaded save would have it, so that
    // the start of play finds it. It has no goods set, so the task text names just the buyer.
    FProductionCourierRun& Run = Production->Data.Couriers.AddDefaulted_GetRef();
    Run.BayId = FName(TEXT("LT.Dispatch.1"));
    Run.HelperSlotId = 3;
    Run.DriverName = Slot.DriverName;
    Run.Buyer.Name = TEXT("Trade & Export Depot");
    Run.TotalSeconds = Run.SecondsLeft = 500.f;
    Play.OpenBuiltLevel([](UWorld&) {});
    Play.Step(1);
    EXPECT_TRUE(Helpers->Slots[0].bOnCourierRun);
    EXPECT_EQ(Helpers->Slots[0].TaskText, FString(TEXT("Delivering to Trade & Export Depot")));
    // The text is overwritten to show the hand-over is not repeated: if it ran on each step, the
    // next one would put the delivery text back.
    Helpers->Slots[0].TaskText = TEXT("Elsewhere");
    Play.Step(1);
    EXPECT_EQ(Helpers->Slots[0].TaskText, FString(TEXT("Elsewhere")));
    // The restored run is live as well as shown: its time has started to count down.
    EXPECT_LT(Production->Data.Couriers[0].SecondsLeft, 500.f);
}
} // namespace
