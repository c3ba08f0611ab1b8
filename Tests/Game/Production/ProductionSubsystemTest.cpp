/*
 * Tests the production chain against a running game world: buying and upgrading sites, taking in
 * waste, turning it into jobs, finishing the jobs, and selling what they make. The main fixture
 * starts a game, lets a test write straight into the subsystem's saved data or the shared
 * settings, then calls one step and checks the state, the refusal text, the on-screen messages and
 * the money bookings. Steps are driven by direct calls, so a finished job is one handed to
 * CompleteJob rather than one waited for. Because the settings outlive each game, they are copied
 * before a test and written back after it. Two smaller groups at the end cover reloading a save
 * and the console commands.
 */
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Game/Framework/SaveTestFixture.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace
{
// A built world with the production chain; the data set's tables are put back after each test.
class ProductionTest : public ::testing::Test
{
protected:
    // The settings are copied before the game starts and before a test can edit them. The
    // listeners go on last, once the three subsystems are known to exist.
    void SetUp() override
    {
        // This comes before the game is created because a new game instance reads its production
        // save while starting, as the load test below relies on. Each test thus starts from its
        // own directory.
        UseOwnSavedDir();
        // GetMutableDefault returns the one class default object shared by the whole process, so
        // an edit made in one test would still be there in the next.
        Settings = GetMutableDefault<UProductionSettings>();
        KeptSites = Settings->Sites;
        KeptRecipes = Settings->Recipes;
        KeptYields = Settings->SortingYields;
        KeptBreakdowns = Settings->ItemBreakdowns;
        KeptResources = Settings->Resources;
        Play = MakeUnique<FPlayTest>();
        Play->OpenBuiltLevel([](UWorld&) {});
        Production = Play->GameInstance()->GetSubsystem<UProductionSubsystem>();
        Economy = Play->GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Progression = Play->GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
        // A fatal failure here skips the test body, yet googletest still runs TearDown, which is
        // why TearDown tests the pointers before using them.
        ASSERT_TRUE(Production && Economy && Progression);
        Production->OnProductionMessage.AddLambda(
            [this](const FString& Message, const FLinearColor& Colour) { Messages.Add(Message); Colours.Add(Colour); });
        // SetFunds books its adjustments as Other. Leaving that category out keeps them from
        // shifting the positions in Bookings that the tests look up.
        Economy->OnMoneyTransaction.AddLambda([this](float Amount, ECompanyTransactionCategory Category, const FString& Label) {
            if (Category != ECompanyTransactionCategory::Other)
                Bookings.Add(FString::Printf("%.2f %s %s", Amount, *UEnum::GetValueAsString(Category), *Label));
        });
    }

    void TearDown() override
    {
        // The listeners capture this fixture, so they are detached before the game shuts down and
        // could broadcast once more.
        if (Production)
            Production->OnProductionMessage.Clear();
        if (Economy)
            Economy->OnMoneyTransaction.Clear();
        // The subsystem pointers belong to the game instance and dangle from here on. Only the
        // settings, which do not depend on the game, are touched afterwards.
        Play.reset();
        Settings->Sites = KeptSites;
        Settings->Recipes = KeptRecipes;
        Settings->SortingYields = KeptYields;
        Settings->ItemBreakdowns = KeptBreakdowns;
        Settings->Resources = KeptResources;
    }

    // Grants a site by adding its state directly, so no gate, payment, message or milestone is
    // involved. The reference points into the Sites array, and a further call can move that array,
    // so tests needing two sites fetch their states after both are added.
    FProductionSiteState& Own(const TCHAR* SiteId, int32 Tier = 0)
    {
        FProductionSiteState& State = Production->Data.Sites.AddDefaulted_GetRef();
        State.SiteId = FName(SiteId);
        State.UpgradeTier = Tier;
        return State;
    }

    // Returns the live entry in the shared settings, so writing through it changes what the
    // subsystem reads. The id must exist, because the search result is dereferenced at once, and
    // adding to Settings->Sites can invalidate the reference.
    FProductionSiteDef& SiteDef(const TCHAR* SiteId)
    {
        return *Settings->Sites.FindByPredicate([SiteId](const FProductionSiteDef& D) { return D.SiteId == FName(SiteId); });
    }

    // Spawning is deferred so that FacilityId is set before FinishSpawning lets the actor begin
    // play. The accepted waste types are worked out at that point, and an id set later would come
    // too late for them.
    AWasteFacility* Facility(const TCHAR* FacilityId)
    {
        AWasteFacility* Spawned = Play->World()->SpawnActorDeferred<AWasteFacility>(AWasteFacility::StaticClass(), FTransform());
        Spawned->FacilityId = FName(FacilityId);
        Spawned->FinishSpawning(FTransform());
        return Spawned;
    }

    // Reaches an exact balance by booking the difference: with 80 in hand, SetFunds(100) books
    // +20. The booking goes under Other, which the Bookings listener ignores.
    void SetFunds(float Funds)
    {
        Economy->AddCreditsWithCategory(Funds - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Test funds"));
    }

    UProductionSettings* Settings = nullptr;
    TArray<FProductionSiteDef> KeptSites;
    TArray<FProductionRecipe> KeptRecipes;
    TArray<FWasteSortingYield> KeptYields;
    TArray<FItemBreakdownDef> KeptBreakdowns;
    TArray<FProductionResourceDef> KeptResources;
    TUniquePtr<FPlayTest> Play;
    // Owned by the game instance inside Play, like the two pointers below, and valid only while
    // Play is.
    UProductionSubsystem* Production = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    UPlayerProgressionSubsystem* Progression = nullptr;
    // Filled in step with Colours, so equal indexes match until a test empties Messages alone.
    // After that, Colours.Last() is the way to get the colour of the newest message.
    TArray<FString> Messages;
    TArray<FLinearColor> Colours;
    // Every booking but the test's own: "amount category label".
    TArray<FString> Bookings;
};

// Checks that a day counts once, that an order survives through its last day, and that completed
// rebuilds pay rent on a new day.
TEST_F(ProductionTest, DayRollOverLapsesOrdersOnceAndPaysRent)
{
    FProductionOrder& Order = Production->Data.Orders.AddDefaulted_GetRef();
    Order.CustomerName = TEXT("Binley Homes");
    Order.ResourceId = FName(TEXT("TimberBoards"));
    Order.Amount = 40.f;
    Order.LastDay = 5;

    Production->AdvanceDay(5);
    EXPECT_EQ(Production->Data.OrdersDay, 5);
    EXPECT_EQ(Production->Data.Orders.Num(), 1); // its last day is today
    EXPECT_TRUE(Messages.IsEmpty());
    // Neither the same day again nor an earlier one moves OrdersDay, so a repeated or late call
    // cannot roll the day over twice.
    Production->AdvanceDay(5);
    Production->AdvanceDay(4);
    EXPECT_EQ(Production->Data.OrdersDay, 5);

    // Day 6 is the first day past LastDay 5. The order is removed and exactly one message reports
    // it, with the amount wanted and the amount delivered.
    Production->AdvanceDay(6);
    EXPECT_TRUE(Production->Data.Orders.IsEmpty());
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_EQ(Messages[0], FString(TEXT("Order lapsed: Binley Homes wanted 40 Timber Boards (0 Timber Boards delivered).")));
    EXPECT_EQ(Colours[0], UProductionSubsystem::PaleBlueColour);

    // The first block alone pays 250 and both together pay 550, so the second adds 300. The two
    // cases also cover the singular and plural wording.
    const struct
    {
        TArray<const TCHAR*> Blocks;
        float Rent;
        const TCHAR* Text;
    } Cases[] = {
        {{TEXT("UD.Rebuild.01")}, 250.f, TEXT("Rent from 1 rebuilt block: ")},
        {{TEXT("UD.Rebuild.01"), TEXT("UD.Rebuild.02")}, 550.f, TEXT("Rent from 2 rebuilt blocks: ")},
    };
    // The day rises with every case, since AdvanceDay ignores a day that is not later than the one
    // already reached.
    int32 Day = 7;
    for (const auto& Case : Cases)
    {
        Production->Data.Rebuilds.Empty();
        for (const TCHAR* Id : Case.Blocks)
        {
            FRebuildState& Rebuild = Production->Data.Rebuilds.AddDefaulted_GetRef();
            Rebuild.RebuildId = FName(Id);
            Rebuild.bComplete = true;
        }
        // Starting from zero makes the balance after the roll-over equal to the rent itself.
        SetFunds(0.f);
        Messages.Empty();
        Production->AdvanceDay(Day++);
        EXPECT_FLOAT_EQ(Economy->GetFunds(), Case.Rent);
        ASSERT_EQ(Messages.Num(), 1);
        EXPECT_EQ(Messages[0], FString(Case.Text) + FormatMoneySigned(Case.Rent, 0));
        EXPECT_EQ(Colours.Last(), UProductionSubsystem::GoldColour);
    }
    // The changes are only marked for saving here, whereas buying a site saves at once and leaves
    // the subsystem clean.
    EXPECT_TRUE(Production->IsDirty());
}

// Pins down the small tolerances for stock and money, which keep float rounding from leaving
// crumbs in the inventory or refusing a payment that is met in practice.
TEST_F(ProductionTest, StockEntriesVanishBelowATinyAmountAndShortfallsAreNamed)
{
    const FName Copper(TEXT("Copper"));
    Production->AddStock(Copper, 1.f);
    // 1 - 0.9995 leaves 0.0005 kg, which is small enough for the whole entry to be removed instead
    // of kept as a crumb.
    Production->AddStock(Copper, -0.9995f);
    EXPECT_FALSE(Production->Data.Inventory.Contains(Copper));
    EXPECT_FLOAT_EQ(Production->GetStock(Copper), 0.f);
    // Taking from a resource with no entry does not create one, so stock cannot go negative this
    // way.
    Production->AddStock(Copper, -5.f);
    EXPECT_FALSE(Production->Data.Inventory.Contains(Copper));

    Production->AddStock(Copper, 3.f);
    // Having 3 against a need of 3.0009 still passes, as the gap stays within the tolerance.
    EXPECT_TRUE(Production->HasResources({{Copper, 3.0009f}}));
    TArray<FString> Short;
    // Every shortfall is listed, not just the first. Copper is worded in kg while Mechanical Parts
    // are counted in pieces.
    EXPECT_FALSE(Production->HasResources({{Copper, 5.f}, {FName(TEXT("MechanicalParts")), 2.f}}, &Short));
    EXPECT_EQ(Short, (TArray<FString>{TEXT("5 kg Copper (have 3)"), TEXT("2 Mechanical Parts (have 0)")}));

    // A payment may exceed the balance by up to about half a cent: 100.004 goes through and
    // 100.006 is refused without taking anything. The funds are reset in between because the first
    // payment spends them.
    SetFunds(100.f);
    EXPECT_TRUE(Production->SpendMoney(100.004f, ECompanyTransactionCategory::Processing, TEXT("Test")));
    SetFunds(100.f);
    EXPECT_FALSE(Production->SpendMoney(100.006f, ECompanyTransactionCategory::Processing, TEXT("Test")));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 100.f);
}

// Only the first unmet condition is reported, so each step clears one gate and expects the text of
// the next. Reordering the checks in the subsystem would change these texts.
TEST_F(ProductionTest, BuyingASiteChecksItsGatesInOrder)
{
    FString Text;
    const FName Centre(TEXT("RecyclingCentre"));
    // Exactly the price of the centre, so the level is what blocks the purchase here and not the
    // money.
    SetFunds(20000.f);
    EXPECT_FALSE(Production->PurchaseSite(Centre, Text));
    EXPECT_EQ(Text, FString(TEXT("Needs level 3.")));
    Progression->CurrentLevel = 3;
    EXPECT_FALSE(Production->PurchaseSite(FName(TEXT("Nowhere")), Text));
    EXPECT_EQ(Text, FString(TEXT("Unknown site.")));

    // Funds a little short still buy; a little more short refuse with the shortfall.
    FProductionSiteDef Kiosk;
    // An invented site with a price and no other gate, so the money check can be tested by itself.
    Kiosk.SiteId = FName(TEXT("Kiosk"));
    Kiosk.DisplayName = FText::FromString(TEXT("Kiosk"));
    Kiosk.PurchaseCost = 100.f;
    Settings->Sites.Add(Kiosk);
    SetFunds(100.f - 0.006f);
    EXPECT_FALSE(Production->CanPurchaseSite(Kiosk.SiteId, Text));
    EXPECT_EQ(Text, FString::Printf("Needs %s (%s more).", *FormatMoney(100.f, 0), *FormatMoney(0.006f, 0)));
    SetFunds(100.f - 0.004f);
    EXPECT_TRUE(Production->CanPurchaseSite(Kiosk.SiteId, Text)) << *Text;
    SetFunds(12000.f);
    EXPECT_FALSE(Production->CanPurchaseSite(Centre, Text));
    EXPECT_EQ(Text, FString::Printf("Needs %s (%s more).", *FormatMoney(20000.f, 0), *FormatMoney(8000.f, 0)));
    SetFunds(20000.f);
    EXPECT_TRUE(Production->PurchaseSite(Centre, Text));
    EXPECT_EQ(Text, FString(TEXT("General Recycling Centre is yours.")));
    EXPECT_TRUE(Production->IsSiteOwned(Centre));
    // A site starts out processing its deliveries; selling them is something the player switches
    // to.
    EXPECT_TRUE(Production->Data.Sites[0].bProcessMode);
    ASSERT_FALSE(Bookings.IsEmpty());
    EXPECT_EQ(Bookings[0], FString(TEXT("-20000.00 ECompanyTransactionCategory::BusinessPurchase Bought General Recycling Centre")));
    ASSERT_FALSE(Messages.IsEmpty());
    EXPECT_TRUE(Messages[0].StartsWith(TEXT("New site: General Recycling Centre. Unload at the Recycling Centre")));
    EXPECT_TRUE(Play->GameInstance()->GetSubsystem<UMilestoneSubsystem>()->ReachedMilestones.Contains(FName(TEXT("FirstProcessingSite"))));
    EXPECT_FALSE(Production->IsDirty()); // saved at once
    EXPECT_FALSE(Production->PurchaseSite(Centre, Text));
    EXPECT_EQ(Text, FString(TEXT("Already owned.")));

    // The first required site that is missing is named.
    FProductionSiteDef Both;
    Both.SiteId = FName(TEXT("BothYards"));
    Both.RequiredSites = {FName(TEXT("DismantlingYard")), Centre};
    Settings->Sites.Add(Both);
    // The centre bought above goes back in as the only owned site. RequiredSites lists the yard
    // first and the yard is the missing one, so it is the one the text names.
    Production->Data.Sites.Empty();
    Own(TEXT("RecyclingCentre"));
    EXPECT_FALSE(Production->CanPurchaseSite(Both.SiteId, Text));
    EXPECT_EQ(Text, FString(TEXT("Buy the Scrap & Appliance Dismantling Yard first.")));

    // A region still closed comes before the sites it needs.
    Progression->CurrentLevel = 9;
    EXPECT_FALSE(Production->CanPurchaseSite(FName(TEXT("PlasticsFactory")), Text));
    EXPECT_EQ(Text, FString(TEXT("Needs the Industrial Sector region open.")));

    // Unlike the refusal text, this list gives each requirement its own line with a met flag and
    // does not stop at the first failure. The lines are checked by position, so their order
    // matters: level, region, owned sites, then resources.
    const TArray<FProductionRequirementLine> Lines = Production->DescribePurchaseRequirements(FName(TEXT("ElectronicsWorkshop")));
    ASSERT_EQ(Lines.Num(), 8);
    EXPECT_EQ(Lines[1].Text, FString(TEXT("Level 18")));
    EXPECT_EQ(Lines[2].Text, FString(TEXT("Region: Industrial Sector")));
    EXPECT_FALSE(Lines[2].bMet);
    EXPECT_EQ(Lines[3].Text, FString(TEXT("Own: Ashcombe Metalworks")));
    EXPECT_EQ(Lines[5].Text, FString(TEXT("20 Machine Parts (have 0)")));
    EXPECT_FALSE(Lines[5].bMet);
}

// Starts at tier 2 so that one more upgrade is the last one, then checks the combined figures of a
// fully upgraded site and the lower limits applied to odd settings.
TEST_F(ProductionTest, UpgradesInstallInTurnUntilFullyUpgraded)
{
    FString Text;
    const FName Centre(TEXT("RecyclingCentre"));
    EXPECT_FALSE(Production->CanUpgradeSite(Centre, Text));
    EXPECT_EQ(Text, FString(TEXT("Buy the site first.")));
    Own(TEXT("RecyclingCentre"), 2);
    // Level and money are set high enough that the missing kits are the one thing left to refuse.
    Progression->CurrentLevel = 20;
    SetFunds(200000.f);
    EXPECT_FALSE(Production->UpgradeSite(Centre, Text));
    EXPECT_EQ(Text, FString(TEXT("Needs 2 Automation Kits (have 0).")));
    Production->AddStock(FName(TEXT("AutomationKit")), 2.f);
    EXPECT_TRUE(Production->UpgradeSite(Centre, Text));
    EXPECT_EQ(Text, FString(TEXT("General Recycling Centre: Automated Sorting Line installed.")));
    // 200000 less 20000 remaining means the upgrade cost 180000. The kits are used up as well, as
    // the next line checks.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 20000.f);
    EXPECT_FLOAT_EQ(Production->GetStock(FName(TEXT("AutomationKit"))), 0.f);
    EXPECT_EQ(Production->GetNextUpgrade(Centre), nullptr);
    EXPECT_FALSE(Production->CanUpgradeSite(Centre, Text));
    EXPECT_EQ(Text, FString(TEXT("Fully upgraded.")));
    EXPECT_EQ(Production->GetSiteLineCount(Centre), 3);
    EXPECT_FLOAT_EQ(Production->GetSiteSpeedMultiplier(Centre), 2.5f);
    EXPECT_FLOAT_EQ(Production->GetSiteYieldBonus(Centre), 0.25f);
    EXPECT_FLOAT_EQ(Production->GetSiteInputCapacityKg(Centre), 30000.f);

    // A speed of 0 counts as 0.1; no lines at all still give one.
    FProductionSiteDef& Odd = SiteDef(TEXT("WoodYard"));
    Odd.BaseLines = 0;
    Odd.Upgrades[0].SpeedMultiplier = 0.f;
    Odd.Upgrades[0].ExtraLines = 0;
    Own(TEXT("WoodYard"), 1);
    EXPECT_FLOAT_EQ(Production->GetSiteSpeedMultiplier(FName(TEXT("WoodYard"))), 0.1f);
    EXPECT_EQ(Production->GetSiteLineCount(FName(TEXT("WoodYard"))), 1);
}

// Follows the prompt at a drop-off point as its site goes from not owned, to processing, to nearly
// full, to selling. A facility with no linked site gets an empty prompt and cannot be toggled.
TEST_F(ProductionTest, LinkedFacilityPromptTellsSellingProcessingAndRoom)
{
    AWasteFacility* Depot = Facility(TEXT("StarterTown.RecyclingCentre"));
    AWasteFacility* Other = Facility(TEXT("StarterTown.TransferStation"));
    EXPECT_EQ(Production->GetUnloadModeText(Other), FString());
    EXPECT_EQ(Production->GetUnloadModeText(Depot),
              FString::Printf("Selling. Buy the General Recycling Centre (%s) to process it into materials -- F4",
                              *FormatMoney(20000.f, 0)));
    EXPECT_FALSE(Production->ShouldProcessWaste(Depot, EWasteType::Recycling));
    EXPECT_FLOAT_EQ(Production->GetProcessingRoomKg(Depot), 6000.f);

    FProductionSiteState& State = Own(TEXT("RecyclingCentre"));
    // A newly added state is in process mode by default, but only waste types the site accepts are
    // processed; metal is turned away at this tier.
    EXPECT_TRUE(Production->ShouldProcessWaste(Depot, EWasteType::Recycling));
    EXPECT_FALSE(Production->ShouldProcessWaste(Depot, EWasteType::Metal));
    // 6000 - 5750 leaves 250 kg, which the prompt shows as 200. With 5999 kg in store the last
    // kilogram no longer counts as room and the prompt says the site is full.
    UProductionSubsystem::FindOrAddInputLoad(State, EWasteType::Recycling).WeightKg = 5750.f;
    EXPECT_EQ(Production->GetUnloadModeText(Depot),
              FString(TEXT("PROCESSING at your General Recycling Centre (room for 200 kg).  Q: switch to SELL")));
    State.InputStock[0].WeightKg = 5999.f;
    EXPECT_EQ(Production->GetUnloadModeText(Depot),
              FString(TEXT("PROCESSING at your General Recycling Centre -- SITE FULL, sorting will free room.  Q: switch to SELL")));

    EXPECT_TRUE(Production->ToggleUnloadMode(Depot));
    EXPECT_EQ(Production->GetUnloadModeText(Depot), FString(TEXT("SELLING at the market price.  Q: switch to PROCESS")));
    EXPECT_FALSE(Production->ShouldProcessWaste(Depot, EWasteType::Recycling));
    EXPECT_TRUE(Production->ToggleUnloadMode(Depot));
    EXPECT_TRUE(Production->Data.Sites[0].bProcessMode);
    EXPECT_EQ(Messages, (TArray<FString>{TEXT("General Recycling Centre: deliveries will now be SOLD at the market price."),
                                         TEXT("General Recycling Centre: deliveries will now be PROCESSED into materials.")}));
    // Setting the mode the site already has is silent, so the message count stays at the two
    // toggles.
    Production->SetProcessMode(FName(TEXT("RecyclingCentre")), true);
    EXPECT_EQ(Messages.Num(), 2);
    EXPECT_FALSE(Production->ToggleUnloadMode(Other));
}

// Bulky items take a different path at each kind of site: the dismantling yard queues them as
// items, while the recycling centre keeps them as plain weight.
TEST_F(ProductionTest, DeliveredWasteLandsInTheStoreOrTheDismantlingQueue)
{
    AWasteFacility* Depot = Facility(TEXT("StarterTown.RecyclingCentre"));
    AWasteFacility* Yard = Facility(TEXT("StarterTown.ScrapYard"));
    // The second name is not in the data set, so it must not reach the queue.
    const TArray<FName> Bulky = {FName(TEXT("Fridge")), FName(TEXT("NoSuchThing"))};
    Production->ReceiveWaste(Depot, EWasteType::Recycling, 300.f, 0.f, Bulky, 200.f); // not owned: nothing
    Own(TEXT("RecyclingCentre"));
    Own(TEXT("DismantlingYard"));
    // Fetched only after both sites are owned, because adding the second can move the array that
    // holds the first.
    FProductionSiteState& Centre = *Production->GetSiteState(FName(TEXT("RecyclingCentre")));
    FProductionSiteState& Dismantling = *Production->GetSiteState(FName(TEXT("DismantlingYard")));
    // Of the 300 kg, 200 kg is the bulky part and goes to the queue as a fridge, leaving 100 kg of
    // loose metal. Counting it in both places would charge the site's capacity twice.
    Production->ReceiveWaste(Yard, EWasteType::Metal, 300.f, 0.f, Bulky, 200.f);
    // The centre has no queue, so the full 300 kg is stored. The 500 kg of contamination is more
    // than the load itself and is cut down to 300.
    Production->ReceiveWaste(Depot, EWasteType::Recycling, 300.f, 500.f, Bulky, 200.f);
    ASSERT_EQ(Dismantling.InputStock.Num(), 1);
    EXPECT_FLOAT_EQ(Dismantling.InputStock[0].WeightKg, 100.f);
    EXPECT_EQ(Dismantling.BulkyQueue, TArray<FName>{FName(TEXT("Fridge"))});
    ASSERT_EQ(Centre.InputStock.Num(), 1);
    EXPECT_FLOAT_EQ(Centre.InputStock[0].WeightKg, 300.f);
    EXPECT_FLOAT_EQ(Centre.InputStock[0].ContaminatedWeightKg, 300.f);
    EXPECT_TRUE(Centre.BulkyQueue.IsEmpty());
    // The queued fridge counts with its outputs and residue.
    EXPECT_FLOAT_EQ(Production->GetSiteLoadKg(FName(TEXT("DismantlingYard"))), 100.f + 30 + 2 + 3 + 2.5f + 1.5f + 12 + 3 + 14);
    EXPECT_TRUE(Production->ProducesCommodity(FName(TEXT("Material.RecycledGlass"))));
    EXPECT_FALSE(Production->ProducesCommodity(FName(TEXT("Material.Timber"))));

    // An upgrade's extra waste type reaches the yard now, and facilities that begin play later.
    EXPECT_FALSE(Yard->AcceptedWasteTypes.Contains(EWasteType::ElectronicWaste));
    // Writing the tier directly bypasses the upgrade call, so the facilities already in the world
    // have to be refreshed by hand.
    Dismantling.UpgradeTier = 2;
    Production->RefreshAllDropOffWasteTypes();
    EXPECT_TRUE(Yard->AcceptedWasteTypes.Contains(EWasteType::ElectronicWaste));
    AWasteFacility* Later = Facility(TEXT("Industrial.MetalSmelter"));
    EXPECT_TRUE(Later->AcceptedWasteTypes.Contains(EWasteType::ElectronicWaste));
}

// Covers which load is picked, how contamination and the yield limit shape the outputs, and how
// long a batch takes.
TEST_F(ProductionTest, SortingTakesTheLargestLoadInBatchesAndCapsTheYield)
{
    const FName CentreId(TEXT("RecyclingCentre"));
    const FProductionSiteDef& Centre = SiteDef(TEXT("RecyclingCentre"));
    FProductionSiteState& State = Own(TEXT("RecyclingCentre"));
    // Half a kilogram is too little for a job, and the attempt also clears the load away, which is
    // why the glass is added afresh below.
    UProductionSubsystem::FindOrAddInputLoad(State, EWasteType::Glass).WeightKg = 0.5f;
    EXPECT_FALSE(Production->StartProcessingJob(Centre, State));
    EXPECT_TRUE(State.InputStock.IsEmpty());
    UProductionSubsystem::FindOrAddInputLoad(State, EWasteType::Glass).WeightKg = 0.6f;
    EXPECT_TRUE(Production->StartProcessingJob(Centre, State));
    ASSERT_EQ(Production->Data.Jobs.Num(), 1);
    // The label rounds 0.6 kg up to 1, but the output is worked out from the true weight: 0.6 x
    // 0.95 = 0.57 kg.
    EXPECT_EQ(Production->Data.Jobs[0].Label, FString(TEXT("Sorting 1 kg Glass")));
    EXPECT_FLOAT_EQ(Production->Data.Jobs[0].Outputs[0].Amount, 0.6f * 0.95f);

    // Equal loads: the earlier one first.
    Production->Data.Jobs.Empty();
    UProductionSubsystem::FindOrAddInputLoad(State, EWasteType::Plastic).WeightKg = 100.f;
    UProductionSubsystem::FindOrAddInputLoad(State, EWasteType::Glass).WeightKg = 100.f;
    EXPECT_TRUE(Production->StartProcessingJob(Centre, State));
    EXPECT_EQ(Production->Data.Jobs[0].SourceId, FName(TEXT("Plastic")));

    float Residue = 0.f;
    // The 500 clean kg count in full and the 500 contaminated ones at 0.4, so 700 kg is sorted,
    // giving 665 kg of glass.
    TArray<FProductionAmount> Out = Production->ComputeSortingOutputs(CentreId, EWasteType::Glass, 1000.f, 500.f, Residue);
    ASSERT_EQ(Out.Num(), 1);
    EXPECT_NEAR(Out[0].Amount, 700.f * 0.95f, 0.01f); // 500 contaminated kg count 0.4
    // 1200 kg out of each tonne would create matter. The output is held to 99 % of the input, so
    // 1000 kg gives 990 kg and 10 kg of residue.
    Settings->SortingYields[0].OutputsPerTonne = {{FName(TEXT("Plastic")), 1200.f}};
    Out = Production->ComputeSortingOutputs(CentreId, EWasteType::Recycling, 1000.f, 0.f, Residue);
    EXPECT_NEAR(Out[0].Amount, 990.f, 0.01f);
    EXPECT_NEAR(Residue, 10.f, 0.01f);
    // A waste type the centre cannot sort gives no outputs, and its whole weight becomes residue.
    EXPECT_TRUE(Production->ComputeSortingOutputs(CentreId, EWasteType::Textiles, 1000.f, 0.f, Residue).IsEmpty());
    EXPECT_FLOAT_EQ(Residue, 1000.f);

    // A 100 kg batch of a 500 kg, 60 s batch lasts the 20 s minimum at speed 1 and half that at speed 2.
    FProductionSiteDef& Timed = SiteDef(TEXT("RecyclingCentre"));
    Timed.BatchKg = 500.f;
    Timed.BatchSeconds = 60.f;
    Timed.Upgrades[0].SpeedMultiplier = 2.f;
    for (int32 Tier : {0, 1})
    {
        Production->Data.Jobs.Empty();
        State.UpgradeTier = Tier;
        // Glass left over from the earlier steps would otherwise stay in the store and affect
        // which load is chosen.
        State.InputStock.Empty();
        UProductionSubsystem::FindOrAddInputLoad(State, EWasteType::Glass).WeightKg = 100.f;
        EXPECT_TRUE(Production->StartProcessingJob(Timed, State));
        EXPECT_FLOAT_EQ(Production->Data.Jobs[0].TotalSeconds, Tier == 0 ? 20.f : 10.f);
    }
}

// Checks what a bulky item yields at different tiers, then that a queued item becomes a job ahead
// of loose waste.
TEST_F(ProductionTest, DismantlingKeepsElectronicsForTheRecoveryBayAndTurnsResidueIntoMetal)
{
    const FName YardId(TEXT("DismantlingYard"));
    FProductionSiteState& Yard = Own(TEXT("DismantlingYard"));
    float Residue = 0.f;
    TArray<FProductionAmount> Out = Production->PreviewBreakdown(YardId, FName(TEXT("Fridge")), Residue);
    EXPECT_FALSE(Out.ContainsByPredicate([](const FProductionAmount& A) { return A.ResourceId == FName(TEXT("Electronics")); }));
    // Without the tier that recovers electronics, their 1.5 kg is counted as residue: 14 + 1.5 =
    // 15.5. The item's total weight stays the same either way.
    EXPECT_FLOAT_EQ(Residue, 15.5f);
    Yard.UpgradeTier = 2;
    Out = Production->PreviewBreakdown(YardId, FName(TEXT("Fridge")), Residue);
    EXPECT_TRUE(Out.ContainsByPredicate([](const FProductionAmount& A) { return A.ResourceId == FName(TEXT("Electronics")); }));
    EXPECT_FLOAT_EQ(Residue, 14.f);
    EXPECT_TRUE(Production->PreviewBreakdown(YardId, NAME_None, Residue).IsEmpty());

    // A made-up item with little residue, which shows that a yield bonus is paid for out of the
    // residue.
    FItemBreakdownDef Crate;
    Crate.ItemId = FName(TEXT("Crate"));
    Crate.Outputs = {{FName(TEXT("ScrapMetal")), 10.f}, {FName(TEXT("MechanicalParts")), 1.f}};
    Crate.ResidueKg = 1.f;
    SiteDef(TEXT("DismantlingYard")).Upgrades[0].YieldBonus = 0.2f;
    Yard.UpgradeTier = 1;
    Out = Production->ComputeBreakdownOutputs(YardId, Crate, Residue);
    // A 20 % bonus would make 12 kg, but only 1 kg of residue is there to turn into metal, so the
    // result is 11 kg and the residue drops to zero.
    EXPECT_FLOAT_EQ(Out[0].Amount, 11.f);
    EXPECT_FLOAT_EQ(Out[1].Amount, 1.f); // pieces get no bonus
    EXPECT_FLOAT_EQ(Residue, 0.f);

    // A queued fridge is dismantled before any sorting, degassed first and charged for it.
    Yard.BulkyQueue = {FName(TEXT("NoSuchThing")), FName(TEXT("Fridge"))};
    UProductionSubsystem::FindOrAddInputLoad(Yard, EWasteType::Metal).WeightKg = 300.f;
    ASSERT_TRUE(Production->StartProcessingJob(SiteDef(TEXT("DismantlingYard")), Yard));
    const FProductionJob& Job = Production->Data.Jobs[0];
    EXPECT_EQ(Job.Kind, EProductionJobKind::Dismantling);
    EXPECT_EQ(Job.Label, FString(TEXT("Dismantling Fridge")));
    // 65 s divided by 1.2 is about 54 s. The cost below is only stored in the job and is charged
    // when the job completes.
    EXPECT_FLOAT_EQ(Job.TotalSeconds, 65.f / 1.2f);
    EXPECT_FLOAT_EQ(Job.CompletionCost, 6.f);
    EXPECT_TRUE(Yard.BulkyQueue.IsEmpty());
    EXPECT_FLOAT_EQ(Yard.InputStock[0].WeightKg, 300.f);
}

// Recipes take their inputs when they start. The refusals come in a fixed order: the site must be
// owned, a line must be free, and then the inputs must be in stock.
TEST_F(ProductionTest, RecipesStartWithTheirTimesAndRefuseInOrder)
{
    FString Text;
    const FName Steel(TEXT("RecycledSteel"));
    EXPECT_FALSE(Production->StartRecipe(Steel, Text));
    EXPECT_EQ(Text, FString(TEXT("Needs the Ashcombe Metalworks.")));
    FProductionSiteState& Works = Own(TEXT("Metalworks"), 1);
    FProductionSiteDef& WorksDef = SiteDef(TEXT("Metalworks"));
    WorksDef.Upgrades[0].SpeedMultiplier = 1.5f;
    // 120 s at speed 1.5 gives 80 s, shown as 1:20. The stock of 460 kg covers exactly two runs of
    // 230 kg.
    Settings->Recipes[0].Seconds = 120.f;
    Production->AddStock(FName(TEXT("ScrapMetal")), 460.f);
    EXPECT_TRUE(Production->StartRecipe(Steel, Text));
    EXPECT_EQ(Text, FString(TEXT("Started: Recycled Steel (1:20).")));
    EXPECT_FLOAT_EQ(Production->Data.Jobs[0].TotalSeconds, 80.f);
    EXPECT_FLOAT_EQ(Production->GetStock(FName(TEXT("ScrapMetal"))), 230.f);
    // 0.5 / 1.5 is about a third of a second, and the job is raised to 1 s. Here the minimum
    // applies after the speed, the other way round from sorting.
    Settings->Recipes[0].Seconds = 0.5f;
    EXPECT_TRUE(Production->StartRecipe(Steel, Text));
    EXPECT_EQ(Text, FString(TEXT("Started: Recycled Steel (0:00).")));
    EXPECT_FLOAT_EQ(Production->Data.Jobs[1].TotalSeconds, 1.f);

    // Three lines, three jobs, no inputs: busy comes first.
    Production->Data.Jobs.SetNum(3);
    for (FProductionJob& Job : Production->Data.Jobs)
        Job.SiteId = Works.SiteId;
    EXPECT_FALSE(Production->CanStartRecipe(Steel, Text));
    EXPECT_EQ(Text, FString(TEXT("Every line is busy.")));
    Production->Data.Jobs.Empty();
    EXPECT_FALSE(Production->CanStartRecipe(Steel, Text));
    EXPECT_EQ(Text, FString(TEXT("Missing 230 kg Scrap Metal (have 0).")));
    EXPECT_EQ(Production->DescribeMissingInputs(Steel), TArray<FString>{TEXT("230 kg Scrap Metal (have 0)")});
    // The works is at tier 1, so asking for tier 2 makes the refusal name the upgrade that is
    // missing.
    Settings->Recipes[3].RequiredSiteTier = 2;
    EXPECT_FALSE(Production->CanStartRecipe(FName(TEXT("MachineFrame")), Text));
    EXPECT_EQ(Text, FString(TEXT("Needs the CNC Machining Centre upgrade.")));

    // Repeats: switching off removes every copy.
    Works.RepeatRecipes = {Steel, FName(TEXT("SteelBeam")), Steel};
    Production->SetRecipeRepeat(Steel, false);
    EXPECT_EQ(Works.RepeatRecipes, TArray<FName>{FName(TEXT("SteelBeam"))});
    EXPECT_FALSE(Production->IsRecipeRepeating(Steel));
    // Enough for one run, so that switching the repeat on can start a job immediately instead of
    // just noting the recipe.
    Production->AddStock(FName(TEXT("ScrapMetal")), 230.f);
    Production->SetRecipeRepeat(Steel, true);
    EXPECT_TRUE(Production->IsRecipeRepeating(Steel));
    EXPECT_EQ(Production->GetActiveJobCount(Works.SiteId), 1); // started at once
    EXPECT_EQ(Works.RepeatRecipes, (TArray<FName>{FName(TEXT("SteelBeam")), Steel}));
}

// CompleteJob is given hand-built jobs that were never in the job list, which isolates what
// finishing does: store or export the outputs, charge the costs, report, and reach milestones.
TEST_F(ProductionTest, FinishedJobsExportElectricityByTheHourAndChargeTheirCosts)
{
    // The values sit close to the edges of the price bands. 16.49 is still daytime and 17 is peak;
    // 6.9 is still overnight and 7 is already daytime.
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetExportPriceFactor(17.f), 1.6f);
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetExportPriceFactor(16.49f), 1.0f);
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetExportPriceFactor(20.f), 0.6f);
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetExportPriceFactor(7.f), 1.0f);
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetExportPriceFactor(6.9f), 0.6f);

    // The export price is read from this actor's TimeOfDay, so the cases below change the hour by
    // writing to it.
    ADayNightCycleManager* Clock = Play->Spawn<ADayNightCycleManager>();
    Own(TEXT("EnergyRecovery"));
    FProductionJob Burn;
    Burn.SiteId = FName(TEXT("EnergyRecovery"));
    Burn.Label = TEXT("Sorting 1,000 kg MixedWaste");
    Burn.Outputs = {{FName(TEXT("Electricity")), 1.f}};
    const struct
    {
        float Hour;
        float Factor;
        const TCHAR* Suffix;
    } Cases[] = {{17.f, 1.6f, TEXT(" (evening peak)")}, {16.49f, 1.0f, TEXT("")}, {20.f, 0.6f, TEXT(" (overnight)")}};
    for (const auto& Case : Cases)
    {
        Clock->TimeOfDay = Case.Hour;
        SetFunds(0.f);
        Messages.Empty();
        Production->CompleteJob(Burn);
        // At a base price of 600 per MWh, the cases earn 960, 600 and 360. The electricity is sold
        // on completion and never stays in stock.
        EXPECT_FLOAT_EQ(Economy->GetFunds(), 600.f * Case.Factor);
        EXPECT_FLOAT_EQ(Production->GetStock(FName(TEXT("Electricity"))), 0.f);
        // Further messages may follow the export report, so only the first one is checked.
        ASSERT_GE(Messages.Num(), 1);
        EXPECT_EQ(Messages[0], FString::Printf("Doduduzado Energy Recovery exported 1 MWh Electricity to the grid at %s/MWh%s: %s",
                                               *FormatMoney(600.f * Case.Factor, 0), Case.Suffix,
                                               *FormatMoneySigned(600.f * Case.Factor, 0)));
    }

    // Nothing usable still pays its residue fee.
    Own(TEXT("RecyclingCentre"));
    FProductionJob Empty;
    Empty.SiteId = FName(TEXT("RecyclingCentre"));
    Empty.Label = TEXT("Sorting 500 kg Textiles");
    Empty.ResidueKg = 500.f;
    SetFunds(100.f);
    Messages.Empty();
    Production->CompleteJob(Empty);
    // The 500 kg of residue costs 20, which is 0.04 per kg, although the job produced nothing to
    // sell.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 80.f);
    EXPECT_EQ(Messages, TArray<FString>{TEXT("General Recycling Centre: Sorting 500 kg Textiles -> nothing usable")});

    // Owning the energy site cheapens every factory's running cost by its multiplier.
    Own(TEXT("Metalworks"));
    FProductionJob Made;
    Made.SiteId = FName(TEXT("Metalworks"));
    Made.Kind = EProductionJobKind::Manufacturing;
    Made.Label = TEXT("Recycled Steel");
    Made.Outputs = {{FName(TEXT("RecycledSteel")), 1.f}};
    Made.CompletionCost = 100.f;
    SetFunds(1000.f);
    Messages.Empty();
    // Cleared so that the first entry is the booking of this job and not one from the jobs above.
    Bookings.Empty();
    Production->CompleteJob(Made);
    ASSERT_FALSE(Bookings.IsEmpty());
    // The energy site added at the start of this test is still owned, so the cost of 100 is
    // multiplied by 0.75.
    EXPECT_EQ(Bookings[0], FString(TEXT("-75.00 ECompanyTransactionCategory::Processing Ashcombe Metalworks: Recycled Steel")));
    EXPECT_FLOAT_EQ(Production->GetStock(FName(TEXT("RecycledSteel"))), 1.f);
    EXPECT_FLOAT_EQ(Production->Data.LifetimeProduced.FindRef(FName(TEXT("RecycledSteel"))), 1.f);
    EXPECT_EQ(Messages, TArray<FString>{TEXT("Ashcombe Metalworks made: 1 Recycled Steel")});
    EXPECT_EQ(Colours.Last(), UProductionSubsystem::GreenColour);
    EXPECT_TRUE(Play->GameInstance()->GetSubsystem<UMilestoneSubsystem>()->ReachedMilestones.Contains(FName(TEXT("FirstManufacture"))));
}

// Compares the value of stock when sold directly and when hauled, then makes a sale that also
// counts towards a running contract.
TEST_F(ProductionTest, StockIsValuedByTheMarketAndSoldOnTheSpot)
{
    // Slag names a commodity invented for this test, and its value comes out as BaseValue.
    FProductionResourceDef Slag;
    Slag.Id = FName(TEXT("Slag"));
    Slag.MarketCommodityId = FName(TEXT("Material.Slag"));
    Slag.BaseValue = 0.5f;
    Settings->Resources.Add(Slag);
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetUnitValue(Production, Slag.Id), 0.5f);
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetUnitValue(Production, FName(TEXT("Copper"))), 4.8f);
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetUnitValue(Production, FName(TEXT("MechanicalParts"))), 30.f);
    // Two parts at 30 are worth 60 when hauled, while the direct sale pays 80 % of that, 48.
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetDirectSaleValue(Production, FName(TEXT("MechanicalParts")), 2.f), 48.f);
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetHauledSaleValue(Production, FName(TEXT("MechanicalParts")), 2.f), 60.f);
    // An unknown resource is worth nothing, rather than being an error.
    EXPECT_FLOAT_EQ(UProductionSubsystem::GetUnitValue(Production, FName(TEXT("Moonrock"))), 0.f);

    UFactoryContractSubsystem* Contracts = Play->GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    FFactoryContract& Contract = Contracts->ActiveContracts.AddDefaulted_GetRef();
    Contract.State = EContractState::Active;
    Contract.ExpiryWorldTimeSeconds = 1.0e9f; // a running contract, far from its expiry
    FContractObjective& Objective = Contract.Objectives.AddDefaulted_GetRef();
    Objective.CommodityId = FName(TEXT("Material.Copper"));
    Objective.RequiredTons = 10.f;

    FString Text;
    SetFunds(0.f);
    Production->AddStock(FName(TEXT("Copper")), 300.f);
    // Asking for more than is there sells what there is: 300 kg at 4.8 makes 1440. Copper is sold
    // here at its full unit value, without the cut taken from the mechanical parts.
    EXPECT_TRUE(Production->SellStock(FName(TEXT("Copper")), 500.f, Text));
    EXPECT_EQ(Text, FString::Printf("Sold 300 kg Copper for %s.", *FormatMoney(1440.f, 0)));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 1440.f);
    EXPECT_FLOAT_EQ(Production->Data.LifetimeSalesValue, 1440.f);
    // The contract counts in tonnes, so the 300 kg sold adds 0.3.
    EXPECT_NEAR(Contracts->ActiveContracts[0].Objectives[0].DeliveredTons, 0.3f, 1e-4f);
    // The result is handed back through Text alone, so the player does not get it a second time as
    // a message.
    EXPECT_TRUE(Messages.IsEmpty());

    // Written into the inventory directly, because AddStock would remove an amount this small.
    // SellStock has to treat it as nothing on its own.
    Production->Data.Inventory.Add(FName(TEXT("Copper")), 0.0005f);
    EXPECT_FALSE(Production->SellStock(FName(TEXT("Copper")), 5.f, Text));
    EXPECT_EQ(Text, FString(TEXT("Nothing to sell.")));

    EXPECT_EQ(Production->DescribeResourceUses(FName(TEXT("WoodChips"))),
              (TArray<FString>{TEXT("Makes Paper Reels (Binley Paper Mill)"), TEXT("Makes Insulation Board (Binley Paper Mill)")}));
    EXPECT_EQ(Production->DescribeResourceUses(FName(TEXT("MachineParts")))[0],
              FString(TEXT("Makes Machine Frame (Ashcombe Metalworks)")));
    EXPECT_TRUE(Production->DescribeResourceUses(FName(TEXT("LaunchParts"))).IsEmpty());
    EXPECT_EQ(Production->FindBuyerFor(FName(TEXT("SteelBeam"))), nullptr);
}

// Loading drops what the data set and the owned sites no longer hold, and ids continue above the rest.
class ProductionLoadTest : public SaveTestBase
{
};

// Writes a save by hand, starts a new game on it and checks what survives loading.
TEST_F(ProductionLoadTest, SavedJobsOfUnownedSitesAndOrdersOfUnknownResourcesAreDropped)
{
    FProductionSaveData Saved;
    Saved.Sites.AddDefaulted_GetRef().SiteId = FName(TEXT("RecyclingCentre"));
    FProductionJob Kept;
    Kept.JobId = 4;
    Kept.SiteId = FName(TEXT("RecyclingCentre"));
    // The dropped job has the higher id, so the id check below also shows that only surviving jobs
    // count.
    FProductionJob Dropped = Kept;
    Dropped.JobId = 9;
    Dropped.SiteId = FName(TEXT("DismantlingYard"));
    Saved.Jobs = {Kept, Dropped};
    FProductionOrder Order;
    Order.OrderId = 6;
    Order.ResourceId = FName(TEXT("Moonrock"));
    Saved.Orders = {Order};
    // Deliberately lower than the ids in use, so loading has to raise it; otherwise a new job
    // could get the id of a kept one.
    Saved.NextJobId = 2;
    Save->SaveProduction(Saved);

    // The old game is gone before the new one is created. Loading happens while the new game
    // instance starts, so no level has to be opened.
    Play.reset();
    Play = MakeUnique<FPlayTest>();
    UProductionSubsystem* Production = Play->GameInstance()->GetSubsystem<UProductionSubsystem>();
    ASSERT_EQ(Production->Data.Jobs.Num(), 1);
    EXPECT_EQ(Production->Data.Jobs[0].JobId, 4);
    EXPECT_TRUE(Production->Data.Orders.IsEmpty());
    // One above the kept job 4. The dropped job 9 and the saved value 2 have no influence, and
    // with order 6 dropped the order ids begin at 1.
    EXPECT_EQ(Production->Data.NextJobId, 5);
    EXPECT_EQ(Production->Data.NextOrderId, 1);
    // The earlier pointer belonged to the game destroyed above, so the fixture's member is pointed
    // at the new game's subsystem.
    Save = Play->GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
}

// Looks up the commands by name before a level is open, then runs one of them in a built level.
TEST(ProductionConsole, CommandsAreRegisteredWithTheirHelp)
{
    UseOwnSavedDir();
    FPlayTest Play;
    for (const TCHAR* Name : {TEXT("Production.Status"), TEXT("Production.Give"), TEXT("Production.OwnAll"),
                              TEXT("Production.Feed"), TEXT("Production.FinishJobs"), TEXT("Production.NewOrders"),
                              TEXT("Production.DeliverOrder"), TEXT("Production.DeliverRebuild"), TEXT("Production.Courier"),
                              TEXT("Production.FinishRebuilds")})
        EXPECT_NE(IConsoleManager::Get().FindConsoleCommand(Name), nullptr) << Name;
    Play.OpenBuiltLevel([](UWorld&) {});
    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Production.Give Copper 12.5"), Play.World());
    // An id that is not in the data set is ignored, so a typing mistake leaves no entry in the
    // inventory.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Production.Give Moonrock 3"), Play.World());
    EXPECT_FLOAT_EQ(Production->GetStock(FName(TEXT("Copper"))), 12.5f);
    EXPECT_FALSE(Production->Data.Inventory.Contains(FName(TEXT("Moonrock"))));
}
} // namespace
