// The production screen's tabs on the town's own production chain: what each card shows, in which colour,
// and which buttons it offers at the edges of the rules (owned or not, modes, warnings, thresholds, days,
// couriers), with the chain's state set up as a career would reach it.
#include <gtest/gtest.h>

#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/UI/Screens/ProductionWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Game/UI/TownScreenTest.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace {
// Site ids as the production settings list them. The screen's button names end in the same ids, as
// in Buy_RecyclingCentre.
const FName Recycling(TEXT("RecyclingCentre"));
const FName Dismantling(TEXT("DismantlingYard"));
const FName Metalworks(TEXT("Metalworks"));

// Each test sets up state in Production, Economy or Settings, calls Show to have the tab drawn
// from it, then reads back the texts, colours and buttons under Screen->ItemList. A change made
// after Show needs another Show before its rows are checked. Settings is shared by the whole
// process, so a test that edits a further array of it must also have that array saved in SetUp and
// put back in TearDown.
class ProductionTabsTest : public FTownScreenTest
{
protected:
    void SetUp() override
    {
        FTownScreenTest::SetUp();
        // An ASSERT in the base SetUp leaves just that function, so without this check the lines
        // below would go on with a half-built world.
        if (HasFatalFailure()) return;
        Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        ASSERT_TRUE(Production && UI && Economy);
        // Starts without customer orders, so the order rows are the ones a test adds itself.
        Production->Data.Orders.Reset();
        // This is the class's default object, not a copy: edits to it would outlast the test. The
        // three arrays the tests change are therefore copied here, before the screen is opened and
        // before a test can touch them.
        Settings = GetMutableDefault<UProductionSettings>();
        SavedSites = Settings->Sites;
        SavedRebuilds = Settings->RebuildProjects;
        SavedBreakdowns = Settings->ItemBreakdowns;
        Screen = Cast<UProductionWidget>(UI->PushScreen(UProductionWidget::StaticClass()));
        ASSERT_NE(Screen, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at an ASSERT. Settings is still null then, and
        // there is nothing to put back.
        if (Settings)
        {
            Settings->Sites = SavedSites;
            Settings->RebuildProjects = SavedRebuilds;
            Settings->ItemBreakdowns = SavedBreakdowns;
        }
    }
    // Owns the site at the tier, in the mode, with nothing waiting.
    FProductionSiteState& Own(FName SiteId, int32 Tier = 0, bool bProcess = true)
    {
        // A site that is already owned is changed in place, so calling Own again moves it to
        // another tier or mode without adding a second entry.
        FProductionSiteState* State = Production->GetSiteState(SiteId);
        if (!State)
        {
            // The reference handed back points into the Sites array. Adding another site can move
            // the array, so don't hold on to it across a second Own.
            State = &Production->Data.Sites.AddDefaulted_GetRef();
            State->SiteId = SiteId;
        }
        State->UpgradeTier = Tier;
        State->bProcessMode = bProcess;
        return *State;
    }
    // Also called for the tab that is already open: the tests count on it to rebuild the rows
    // after the state has changed.
    void Show(EProductionTab Tab) { Screen->SelectTab(Tab); }
    TArray<FString> Rows() const { return CollectWidgetTexts(Screen->ItemList); }
    FString All() const { return FString::Join(Rows(), TEXT(" | ")); }
    bool Has(const FString& Row) const { return Rows().Contains(Row); }
    // For rows that end in prices or amounts the test doesn't pin down; Has needs the whole row.
    bool HasStart(const FString& Start) const
    {
        return Rows().ContainsByPredicate([&](const FString& Row) { return Row.StartsWith(Start); });
    }
    UCommonTextBlock* Line(const FString& Part) const
    {
        return Cast<UCommonTextBlock>(FindTextBlockShowing(Screen->ItemList, Part));
    }
    FLinearColor ColourOf(const FString& Part) const
    {
        const UCommonTextBlock* Block = Line(Part);
        // A line that isn't found gives transparent black, so a colour check fails with a readable
        // value instead of following a null pointer.
        return Block ? Block->ColorAndOpacity.GetSpecifiedColor() : FLinearColor(0, 0, 0, 0);
    }
    // Whether the card holding the line is drawn highlighted.
    bool Highlighted(const FString& Part) const
    {
        const UCommonTextBlock* Block = Line(Part);
        // Relies on the card's nesting: the text sits in a box, and the box sits in the border
        // that carries the tint. A wrapper added around the lines would make this false for every
        // card. False also covers a line that isn't found, so check the row itself where that
        // matters.
        const UBorder* Card = Block && Block->GetParent() ? Cast<UBorder>(Block->GetParent()->GetParent()) : nullptr;
        return Card && Card->Background.TintColor.GetSpecifiedColor().Equals(FLinearColor(0.09f, 0.08f, 0.05f, 0.92f));
    }
    USorvoMenuButton* Button(const FString& Name) const
    {
        // Looks the button up by name in the screen's whole widget tree, not just in the list;
        // Shown narrows it down.
        return Screen->WidgetTree->FindWidget<USorvoMenuButton>(FName(*Name));
    }
    FString Label(const FString& Name) const
    {
        const TArray<FString> Texts = CollectWidgetTexts(Button(Name));
        return Texts.IsEmpty() ? FString() : Texts[0];
    }
    // The button's widget is still part of the list shown.
    bool Shown(const FString& Name) const
    {
        USorvoMenuButton* Found = Button(Name);
        if (!Found)
            return false;
        // Being found by name isn't enough. The button counts as shown when the walk up its
        // parents reaches ItemList.
        for (const UWidget* W = Found; W; W = W->GetParent())
            if (W == Screen->ItemList)
                return true;
        return false;
    }

    UProductionSubsystem* Production = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    UProductionSettings* Settings = nullptr;
    TArray<FProductionSiteDef> SavedSites;
    TArray<FRebuildProjectDef> SavedRebuilds;
    TArray<FItemBreakdownDef> SavedBreakdowns;
    UProductionWidget* Screen = nullptr;
};

TEST_F(ProductionTabsTest, SitesShowTheirModeWarningsUpgradesAndTheirChecklist)
{
    // Owned with deliveries sold: the mode buttons mark SELL; a factory never has them, but lists its jobs.
    Own(Recycling, 0, false);
    Own(Metalworks);
    FProductionJob& Job = Production->Data.Jobs.AddDefaulted_GetRef();
    Job.SiteId = Metalworks;
    Job.Label = TEXT("Recycled Steel");
    Job.TotalSeconds = 100.f;
    // 50 of 100 seconds are left, so half is done: 10 of the bar's 20 marks are filled and the
    // time reads 0:50.
    Job.RemainingSeconds = 50.f;
    Show(EProductionTab::Sites);
    // The mode not in use keeps its plain label, while the one in use is put in brackets, as SELL
    // is in the next check.
    EXPECT_EQ(Label(TEXT("Process_RecyclingCentre")), FString(TEXT("PROCESS")));
    EXPECT_TRUE(Has(TEXT("[ SELL ]"))) << *All();
    EXPECT_TRUE(HasStart(TEXT("Waiting: 0 kg of waste and 0 items  (room for 6,000 kg)"))) << *All();
    EXPECT_FALSE(Shown(TEXT("Process_Metalworks")));
    EXPECT_TRUE(HasStart(TEXT("[##########----------] Recycled Steel  0:50 left  --  "))) << *All();
    EXPECT_TRUE(Highlighted(TEXT("GENERAL RECYCLING CENTRE   (processing site)")));
    // Nobody owns the wood yard here, so its card keeps the ordinary background; the recycling
    // centre's is highlighted because it was given to the player above.
    EXPECT_FALSE(Highlighted(TEXT("WOOD RECYCLING YARD   (processing site)")));
    EXPECT_TRUE(Has(TEXT("ASHCOMBE METALWORKS   (factory)")));
    EXPECT_TRUE(HasStart(TEXT("Makes: "))) << *All();
    // A processing site takes "1 t" previews; the dismantling yard lists the bulky items.
    EXPECT_TRUE(HasStart(TEXT("  1 t Glass  ->  "))) << *All();
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(Line(TEXT("  Fridge  ->  ")), nullptr) << *All();
    EXPECT_TRUE(Line(TEXT("  Fridge  ->  "))->GetText().ToString().EndsWith(TEXT("  (refrigerant recovered first)")));
    EXPECT_FALSE(Line(TEXT("  Motorbike  ->  "))->GetText().ToString().Contains(TEXT("refrigerant")));
    EXPECT_TRUE(HasStart(TEXT("  Washing Machine  ->  ")) && HasStart(TEXT("  Motorbike  ->  ")));
    const FString Warning = TEXT("  Circuit boards go to landfill until the Electronics Recovery Bay is fitted.");
    EXPECT_TRUE(Has(Warning));
    EXPECT_EQ(ColourOf(Warning), UProductionWidget::Warning);

    // The yard with its electronics bay: no warning; fully upgraded: equal numbers and no upgrade rows.
    const int32 Upgrades = Settings->FindSite(Dismantling)->Upgrades.Num();
    Own(Dismantling, Upgrades);
    Show(EProductionTab::Sites);
    EXPECT_FALSE(Has(Warning)) << *All();
    EXPECT_TRUE(HasStart(FString::Printf(TEXT("OWNED   Upgrades %d/%d   Lines 0/"), Upgrades, Upgrades))) << *All();
    EXPECT_FALSE(Shown(TEXT("Upgrade_DismantlingYard")));
    EXPECT_TRUE(Shown(TEXT("Upgrade_RecyclingCentre")));
    EXPECT_TRUE(HasStart(TEXT("Next upgrade: Second Sorting Line -- "))) << *All();

    // Without the recovery the warning shows even when none of the four items is known.
    FProductionSiteDef& Yard = *const_cast<FProductionSiteDef*>(Settings->FindSite(Dismantling));
    for (FProductionSiteUpgrade& Upgrade : Yard.Upgrades)
        Upgrade.bRecoversElectronics = false;
    // The yard is still owned with all its upgrades, so the warning now comes from the cleared
    // flags and not from a missing tier. With no breakdowns left, the item rows go too.
    Settings->ItemBreakdowns.Reset();
    Show(EProductionTab::Sites);
    EXPECT_TRUE(Has(Warning)) << *All();
    EXPECT_FALSE(HasStart(TEXT("  Fridge  ->  ")));

    // A site whose waste gives nothing sorted: its Accepts line, no "1 t" line.
    FProductionSiteDef Odd = *Settings->FindSite(Recycling);
    Odd.SiteId = FName(TEXT("OddSite"));
    Odd.DisplayName = FText::FromString(TEXT("Odd Site"));
    Odd.AcceptedWasteTypes = {EWasteType::RadioactiveWaste};
    Odd.SiteYields.Reset();
    Settings->Sites.Add(Odd);
    Show(EProductionTab::Sites);
    TArray<FString> Texts = Rows();
    const int32 At = Texts.IndexOfByKey(TEXT("ODD SITE   (processing site)"));
    ASSERT_NE(At, INDEX_NONE) << *All();
    // Counted from the title row: the Accepts line is the third row after it, and a "1 t" preview
    // would come straight after that. A row added near the top of the card shifts both numbers.
    EXPECT_EQ(Texts[At + 3], FString(TEXT("Accepts: Radioactive Waste")));
    EXPECT_FALSE(Texts[At + 4].StartsWith(TEXT("  1 t"))) << *Texts[At + 4];
}

TEST_F(ProductionTabsTest, MoneyShortWithEverythingElseMetDisablesBuy)
{
    // Level 10 is there to meet the other requirements, leaving the price as the one unmet line;
    // the count below proves that it does.
    UPlayerProgressionSubsystem::Get(Screen)->CurrentLevel = 10;
    Economy->FundsGBP = 100.f;
    Show(EProductionTab::Sites);
    const TArray<FProductionRequirementLine> Lines = Production->DescribePurchaseRequirements(Recycling);
    int32 Unmet = 0;
    for (const FProductionRequirementLine& Line : Lines)
        Unmet += Line.bMet ? 0 : 1;
    ASSERT_EQ(Unmet, 1);
    ASSERT_FALSE(Lines[0].bMet) << "the price comes first";
    EXPECT_EQ(ColourOf(TEXT("  - ") + Lines[0].Text), UProductionWidget::Warning) << *All();
    ASSERT_NE(Button(TEXT("Buy_RecyclingCentre")), nullptr);
    EXPECT_EQ(Label(TEXT("Buy_RecyclingCentre")), FString(TEXT("BUY  £20,000")));
    EXPECT_FALSE(Button(TEXT("Buy_RecyclingCentre"))->GetIsEnabled());
    Economy->FundsGBP = 50000.f;
    Show(EProductionTab::Sites);
    EXPECT_TRUE(Button(TEXT("Buy_RecyclingCentre"))->GetIsEnabled());
    // Lines was read while the money was short. Its text is reused because the wording stays the
    // same once the price is met: just the mark, from - to +, and the colour change.
    EXPECT_EQ(ColourOf(TEXT("  + ") + Lines[0].Text), UProductionWidget::Green);
}

TEST_F(ProductionTabsTest, StockListsGroupsFromAHundredthOfAUnitAndSellsHalfInWholeUnits)
{
    const FString Nothing =
        TEXT("Nothing in stock yet. Buy a processing site on the SITES tab, then unload at it with PROCESS.");
    const FString Materials = TEXT("RECOVERED MATERIALS  (sold by weight at the market price)");
    const FString Components = TEXT("SALVAGED COMPONENTS");
    Production->Data.Inventory.Reset();
    // Copper is in the inventory, but 0.04 is too little to be listed, so the tab shows the
    // empty-stock text as its one row.
    Production->AddStock(FName(TEXT("Copper")), 0.04f);
    Show(EProductionTab::Stock);
    EXPECT_EQ(Rows(), TArray<FString>{Nothing});

    // A component stock of 3: its group's header, SELL HALF selling one.
    const FName Parts(TEXT("MechanicalParts"));
    Production->AddStock(Parts, 3.f);
    Show(EProductionTab::Stock);
    EXPECT_TRUE(Has(Components)) << *All();
    EXPECT_FALSE(Has(Materials));
    EXPECT_FALSE(Has(Nothing));
    ASSERT_TRUE(Shown(TEXT("SellHalf_MechanicalParts")));
    Button(TEXT("SellHalf_MechanicalParts"))->OnClicked().Broadcast();
    // Half of 3 is 1.5, cut to 1 whole part, so 2 remain.
    EXPECT_FLOAT_EQ(Production->GetStock(Parts), 2.f) << *Screen->StatusText->GetText().ToString();
    EXPECT_TRUE(Shown(TEXT("SellHalf_MechanicalParts"))) << "from exactly 2";
    // Add on the map replaces the 2 with 1.9. Half of that is 0.95, less than one whole part, so
    // SELL HALF goes while the full sale stays.
    Production->Data.Inventory.Add(Parts, 1.9f);
    Show(EProductionTab::Stock);
    EXPECT_FALSE(Shown(TEXT("SellHalf_MechanicalParts")));
    EXPECT_TRUE(Shown(TEXT("Sell_MechanicalParts")));

    // A material sells by the tonne; one with a buyer has SHIP, one without neither SHIP nor the hauled price.
    const FName Steel(TEXT("RecycledSteel"));
    Production->AddStock(Steel, 20.f);
    Production->AddStock(FName(TEXT("Copper")), 500.f);
    Show(EProductionTab::Stock);
    EXPECT_TRUE(Has(Materials));
    // Copper's unit value is per kilogram, hence the 1,000 to reach the price per tonne on the
    // card.
    EXPECT_TRUE(HasStart(FString::Printf(TEXT("%s per tonne at the market   Sell now: "),
                                         *FormatMoney(UProductionSubsystem::GetUnitValue(Screen, FName(TEXT("Copper"))) * 1000.f, 0))))
        << *All();
    // The checks below need one material with a buyer and one without. If the settings change
    // that, the test stops here instead of failing on the buttons.
    ASSERT_FALSE(Settings->FindResource(Steel)->BuyerId.IsNone());
    ASSERT_TRUE(Settings->FindResource(FName(TEXT("Copper")))->BuyerId.IsNone());
    ASSERT_TRUE(Shown(TEXT("StockShip_RecycledSteel")));
    EXPECT_TRUE(Button(TEXT("StockShip_RecycledSteel"))->GetIsEnabled());
    EXPECT_EQ(Label(TEXT("StockShip_RecycledSteel")),
              TEXT("SHIP ") + Settings->FormatAmount(Steel, Production->GetMaxShipmentAmount(Steel)));
    EXPECT_TRUE(Line(TEXT("   Hauled to a buyer: ")) != nullptr) << *All();
    EXPECT_FALSE(Shown(TEXT("StockShip_Copper")));
    // Every bay loaded: SHIP is disabled with the chain's reason under it.
    for (const AProductShipmentBay* Bay : Production->GetRegisteredBays())
    {
        FProductionShipment& Load = Production->Data.Shipments.AddDefaulted_GetRef();
        Load.BayId = Bay->BayId;
        Load.ResourceId = Parts;
        Load.Amount = 1.f;
    }
    FString Reason;
    ASSERT_FALSE(Production->CanShip(Steel, Reason));
    Show(EProductionTab::Stock);
    EXPECT_FALSE(Button(TEXT("StockShip_RecycledSteel"))->GetIsEnabled());
    EXPECT_EQ(Label(TEXT("StockShip_RecycledSteel")), FString(TEXT("SHIP")));
    EXPECT_TRUE(Has(TEXT("Can't ship: ") + Reason)) << *All();
}

TEST_F(ProductionTabsTest, RecipesShowWhyTheyCannotStartAndTheirTimeAtTheSpeedFloor)
{
    // Not owned: the header says so, the missing inputs show, and there are no buttons.
    Show(EProductionTab::Production);
    EXPECT_TRUE(Has(TEXT("RUNNING JOBS")));
    EXPECT_TRUE(Has(TEXT("ASHCOMBE METALWORKS   (not owned -- SITES tab)"))) << *All();
    const FProductionRecipe* Recipe = nullptr;
    // Takes the first recipe that needs no upgrade, because the site is owned at tier 0 further
    // down.
    for (const FProductionRecipe& Candidate : Settings->Recipes)
        if (Candidate.SiteId == Metalworks && Candidate.RequiredSiteTier == 0 && !Recipe)
            Recipe = &Candidate;
    ASSERT_NE(Recipe, nullptr);
    EXPECT_TRUE(HasStart(TEXT("Missing: "))) << *All();
    EXPECT_FALSE(Shown(TEXT("Start_") + Recipe->RecipeId.ToString()));

    // Owned with the inputs in stock but every line busy: the chain's refusal and a disabled START.
    Own(Metalworks);
    // Twice the inputs, so that missing stock can't be what stops the recipe.
    for (const FProductionAmount& Input : Recipe->Inputs)
        Production->AddStock(Input.ResourceId, Input.Amount * 2.f);
    // One job for each line leaves none free, which is also why the headers below read n of n.
    for (int32 Line = 0; Line < Production->GetSiteLineCount(Metalworks); ++Line)
    {
        FProductionJob& Job = Production->Data.Jobs.AddDefaulted_GetRef();
        Job.SiteId = Metalworks;
        Job.Label = TEXT("Busy");
        Job.TotalSeconds = Job.RemainingSeconds = 600.f;
    }
    FString Reason;
    ASSERT_FALSE(Production->CanStartRecipe(Recipe->RecipeId, Reason));
    Show(EProductionTab::Production);
    EXPECT_FALSE(Has(TEXT("Nothing running. Processing sites start by themselves when waste arrives; factories need a "
                          "START (or REPEAT) below.")));
    const int32 Lines = Production->GetSiteLineCount(Metalworks);
    EXPECT_TRUE(Has(FString::Printf(TEXT("Ashcombe Metalworks   lines %d/%d"), Lines, Lines))) << *All();
    EXPECT_TRUE(Has(FString::Printf(TEXT("ASHCOMBE METALWORKS   (%d of %d lines busy)"), Lines, Lines)));
    EXPECT_EQ(ColourOf(Reason), UProductionWidget::Warning) << *Reason << " | " << *All();
    ASSERT_TRUE(Shown(TEXT("Start_") + Recipe->RecipeId.ToString()));
    EXPECT_FALSE(Button(TEXT("Start_") + Recipe->RecipeId.ToString())->GetIsEnabled());
    EXPECT_FALSE(Highlighted(Recipe->DisplayName.ToString()));

    // Two upgrades at 0.2 each make the site 0.04 as fast: the time shown is at 0.1.
    FProductionSiteDef& Works = *const_cast<FProductionSiteDef*>(Settings->FindSite(Metalworks));
    ASSERT_GE(Works.Upgrades.Num(), 2);
    Works.Upgrades[0].SpeedMultiplier = Works.Upgrades[1].SpeedMultiplier = 0.2f;
    // Tier 2 is what brings both edited upgrades into force; at tier 0 the site would still run at
    // its basic speed.
    Own(Metalworks, 2);
    // The chain itself reports the low speed; the floor shows in the time on the card. A recipe of
    // 60 seconds, for example, reads as 600 seconds, not 1,500.
    ASSERT_LT(Production->GetSiteSpeedMultiplier(Metalworks), 0.1f);
    Show(EProductionTab::Production);
    EXPECT_TRUE(HasStart(TEXT("Takes ") + UProductionWidget::FormatDuration(Recipe->Seconds / 0.1f) + TEXT("   Running cost ")))
        << *All();
}

TEST_F(ProductionTabsTest, ShippingCountsOrderDaysCouriersAndOnlyWholeGoods)
{
    // The last days are set relative to the current day, so the test doesn't depend on the day the
    // career starts.
    const int32 Today = Production->GetCurrentDay();
    const FName Steel(TEXT("RecycledSteel"));
    auto AddOrder = [&](const TCHAR* Customer, FName Buyer, int32 LastDay, float Amount, float Delivered) {
        FProductionOrder& Order = Production->Data.Orders.AddDefaulted_GetRef();
        Order.CustomerName = Customer;
        Order.BuyerId = Buyer;
        Order.ResourceId = Steel;
        Order.Amount = Amount;
        Order.Delivered = Delivered;
        // 1.3 times the hauled price is what the rows show as +30%. No bonus is set, so they read
        // £0.
        Order.PriceMultiplier = 1.3f;
        Order.LastDay = LastDay;
    };
    const FName KnownBuyer = Settings->FindResource(Steel)->BuyerId;
    // 5 of 10 delivered fills half the bar and leaves 5 wanted, which the 5 steel in stock below
    // just covers. Today counts as a day, so a last day of tomorrow reads "2 days left".
    AddOrder(TEXT("Tomorrow Ltd"), KnownBuyer, Today + 1, 10.f, 5.f);
    // A buyer id the settings don't know: the card falls back to showing the id itself.
    AddOrder(TEXT("Today Ltd"), FName(TEXT("NoSuchBuyer")), Today, 10.f, 0.f);
    Production->Data.Inventory.Reset();
    Production->AddStock(Steel, 5.f);
    Production->AddStock(FName(TEXT("MechanicalParts")), 0.5f);
    Show(EProductionTab::Shipping);
    EXPECT_TRUE(Has(TEXT("CUSTOMER ORDERS")));
    const FString Tomorrow = TEXT("[##########----------]   Pays +30% over the hauled price, plus a £0 bonus when "
                                  "it's filled   2 days left");
    EXPECT_TRUE(Has(Tomorrow)) << *All();
    EXPECT_EQ(ColourOf(Tomorrow), UProductionWidget::White);
    EXPECT_TRUE(Highlighted(TEXT("Tomorrow Ltd wants ")));
    const FString Due = TEXT("[--------------------]   Pays +30% over the hauled price, plus a £0 bonus when it's "
                             "filled   DUE TODAY");
    EXPECT_EQ(ColourOf(Due), UProductionWidget::Warning) << *All();
    EXPECT_FALSE(Highlighted(TEXT("Today Ltd wants ")));
    EXPECT_TRUE(HasStart(TEXT("Deliver to: NoSuchBuyer.   In stock: "))) << *All();
    // The goods: 5 steel has a load with its orders; half a part is not listed.
    EXPECT_TRUE(HasStart(TEXT("ORDER: Tomorrow Ltd wants 5 Recycled Steel more (+30%)"))) << *All();
    EXPECT_TRUE(Shown(TEXT("Ship_RecycledSteel")));
    EXPECT_FALSE(Shown(TEXT("Ship_MechanicalParts")));

    // Without rebuild projects the section is gone.
    EXPECT_EQ(Has(TEXT("DISTRICT REBUILDS")), !Settings->RebuildProjects.IsEmpty());
    Settings->RebuildProjects.Reset();
    // Half a part is all that's left. The inventory isn't empty, yet the tab must still say there
    // are no goods in stock, because nothing whole can be shipped.
    Production->Data.Inventory.Reset();
    Production->AddStock(FName(TEXT("MechanicalParts")), 0.5f);
    // A loaded bay with a helper on the way, and one no helper can serve.
    const TArray<AProductShipmentBay*> Bays = Production->GetRegisteredBays();
    ASSERT_GE(Bays.Num(), 2);
    for (const AProductShipmentBay* Bay : Bays)
    {
        FProductionShipment& Load = Production->Data.Shipments.AddDefaulted_GetRef();
        Load.BayId = Bay->BayId;
        Load.ResourceId = Steel;
        Load.Amount = 20.f;
        Load.WeightKg = 20000.f;
    }
    FProductionCourierRun& Run = Production->Data.Couriers.AddDefaulted_GetRef();
    // The run belongs to a bay through this id: the first bay shows the helper's progress in place
    // of a courier button, and the second keeps its button.
    Run.BayId = Bays[0]->BayId;
    Run.DriverName = TEXT("Dot");
    Run.Buyer.Name = TEXT("Trade & Export Depot");
    Run.TotalSeconds = 200.f;
    // 50 of 200 seconds left means 150 are done, or 75%: 15 of the bar's 20 marks.
    Run.SecondsLeft = 50.f;
    Run.Fee = 300.f;
    FString Why;
    // Also fills Why, which the screen must show in the warning colour beside the disabled button.
    ASSERT_FALSE(Production->CanSendCourier(Bays[1]->BayId, Why));
    Show(EProductionTab::Shipping);
    EXPECT_FALSE(Has(TEXT("DISTRICT REBUILDS")));
    EXPECT_TRUE(Has(Bays[0]->BayName.ToString() + TEXT("  --  20 Recycled Steel  (20,000 kg)"))) << *All();
    EXPECT_TRUE(Has(TEXT("[###############-----] Dot is on the way to Trade & Export Depot  --  0:50 left, fee £300")))
        << *All();
    EXPECT_FALSE(Shown(TEXT("Courier_") + Bays[0]->BayId.ToString()));
    ASSERT_TRUE(Shown(TEXT("Courier_") + Bays[1]->BayId.ToString()));
    EXPECT_FALSE(Button(TEXT("Courier_") + Bays[1]->BayId.ToString())->GetIsEnabled());
    EXPECT_EQ(ColourOf(Why), UProductionWidget::Warning);
    EXPECT_TRUE(Has(TEXT("No goods in stock. Factories make them on the PRODUCTION tab; salvaged components can be "
                         "shipped too.")))
        << *All();
}
} // namespace
