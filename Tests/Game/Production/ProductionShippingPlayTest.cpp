// Shipping as the player does it in the town: F4 opens the production screen, its button loads the stock
// at one of the town's dispatch bays, whose sign names the Trade & Export Depot, and the hauled container
// is sold there.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/Console/ConsoleManager.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/RebuildSite.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/Screens/ContractsWidget.h"
#include "Kelpmoor/UI/Screens/HaulageDestinationWidget.h"
#include "Support/WidgetTexts.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Production/ProductBuyer.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/Screens/ProductionWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"
#include "Support/WidgetTexts.h"
#include "Engine/UI/ScrollBox.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Engine/UI/CommonTextBlock.h"

namespace
{
// The status line is read afresh on each call, because pressing a button can rewrite it. Most
// checks on the screen print it when they fail, as it holds the game's own reason for a refusal.
FString ProductionStatus(const UProductionWidget* Screen)
{
    return Screen->StatusText->GetText().ToString();
}

TEST(ProductionShippingPlayTest, TheScreenLoadsABayWhoseHaulIsSoldAtTheDepot)
{
    // This comes before FPlayTest is created, so that the game instance starts from a saved
    // directory of its own and not from what another test left there.
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    // The steps let the level's actors start and register with the production subsystem, which the
    // counts of bays and buyers below rely on.
    Play.Step(2);
    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    ASSERT_EQ(Production->GetRegisteredBays().Num(), 2);
    TArray<AProductBuyer*> Buyers = Production->GetRegisteredBuyers();
    ASSERT_EQ(Buyers.Num(), 1);
    AProductBuyer* Depot = Buyers[0];
    EXPECT_EQ(Depot->GetDestinationName().ToString(), FString(TEXT("Trade & Export Depot")));
    TArray<FString> Messages;
    // The lambda keeps a reference to the local Messages array, which is destroyed before Play.
    // The handler is therefore cleared at the end of the test, or a message sent during shutdown
    // would write to a dead array.
    Production->OnProductionMessage.AddLambda([&Messages](const FString& Message, const FLinearColor&) { Messages.Add(Message); });
    // A fresh save has no steel, so these 20 billets are the whole load the screen can offer.
    Production->AddStock(FName(TEXT("RecycledSteel")), 20.f);

    FScriptedInput Input;
    // The tap is only queued here; the steps that follow let the game read it and put the screen
    // on the menu stack.
    Input.Tap(EKeys::F4);
    Play.Step(2);
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UProductionWidget* Screen = Cast<UProductionWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Screen, nullptr);
    // The rows belong to the open tab, so the tab is chosen before its button is looked up. The
    // button's name is the action followed by the resource id.
    Screen->SelectTab(EProductionTab::Shipping);
    USorvoMenuButton* Load = Screen->WidgetTree->FindWidget<USorvoMenuButton>(FName(TEXT("Ship_RecycledSteel")));
    ASSERT_NE(Load, nullptr) << *FString::Join(CollectWidgetTexts(Screen->ItemList), TEXT(" | "));
    // Broadcasting the click runs the button's handler at once, which is why the shipment can be
    // checked without another step.
    Load->OnClicked().Broadcast();
    ASSERT_EQ(Production->Data.Shipments.Num(), 1) << *ProductionStatus(Screen);
    // Only the start is compared, because the status goes on with text that this check does not
    // cover.
    EXPECT_TRUE(ProductionStatus(Screen).StartsWith(TEXT("20 Recycled Steel loaded at Lower Tipping Dispatch Bay 1."))) << *ProductionStatus(Screen);
    // The loaded bay is listed, with no helper to send yet.
    const TArray<FString> Rows = CollectWidgetTexts(Screen->ItemList);
    // The estimated price ends this row, so the test matches the words before it and leaves the
    // amount open.
    EXPECT_TRUE(Rows.ContainsByPredicate([](const FString& Row) {
        return Row.StartsWith(TEXT("Haul to: Trade & Export Depot   Pays about "));
    })) << *FString::Join(Rows, TEXT(" | "));
    EXPECT_TRUE(Rows.Contains(TEXT("Hire an AI helper first (Truck Yard > AI HELPERS).")));
    Input.Tap(EKeys::Escape);
    Play.Step(2);
    EXPECT_FALSE(UI->IsMenuScreenActive());

    // The shipment records the id of its bay, and that id leads back to the actor in the level.
    // Going through the data keeps the test independent of which of the two bays was chosen.
    AProductShipmentBay* Bay = Production->FindRegisteredBay(Production->Data.Shipments[0].BayId);
    ASSERT_NE(Bay, nullptr);
    EXPECT_EQ(Bay->Sign->CachedSecondLine.ToString(), FString(TEXT("20 Recycled Steel")));
    EXPECT_EQ(Bay->Sign->CachedThirdLine.ToString(), FString(TEXT("Haul to: Trade & Export Depot")));

    // Hauled with a container truck to the depot: the haulage pays the haul and the load is sold.
    UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    // Nothing here creates the job: loading the bay is enough to make it known to the haulage
    // subsystem, with the depot as its destination.
    const FContainerHaulJob* Job = Haulage->FindJobBySourceBay(Bay);
    ASSERT_NE(Job, nullptr);
    EXPECT_EQ(Job->Destination.Get(), Depot);
    // The id is copied because hitching and delivering work on the haulage's own jobs, and the Job
    // pointer should not be relied on after that.
    const int32 JobId = Job->JobId;
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    // The player's van is turned into a container truck by changing its fleet record, found by the
    // id the pawn carries. Other vehicles in the fleet keep their type.
    for (FFleetVehicleData& Vehicle : Fleet->Vehicles)
    {
        if (Vehicle.VehicleId == Van->VehicleId)
            Vehicle.VehicleType = EVehicleType::SmallContainerHauler;
    }
    FString Reason;
    // The container has to be on the vehicle before it can be delivered. Both calls give their
    // refusal in Reason, which the failed check prints.
    ASSERT_TRUE(Haulage->HitchContainer(Bay, Van, Reason)) << *Reason;
    ASSERT_TRUE(Haulage->DeliverContainer(JobId, Van, Depot, Reason)) << *Reason;
    // 20 billets at 90 each are 1800. The expected text uses the game's own money formatter, so a
    // change in how money is written does not break the test.
    EXPECT_TRUE(Messages.Contains(FString::Printf("20 Recycled Steel sold to Trade & Export Depot: %s", *FormatMoneySigned(1800.f, 0))))
        << *FString::Join(Messages, TEXT(" | "));
    // The delivery must also free the bay: the shipment is gone from the data, the container is
    // home and the sign is back to empty.
    EXPECT_TRUE(Production->Data.Shipments.IsEmpty());
    EXPECT_FALSE(Bay->IsContainerAway());
    EXPECT_EQ(Bay->Sign->CachedSecondLine.ToString(), FString(TEXT("Empty")));
    Production->OnProductionMessage.Clear();
}
} // namespace

namespace
{
// The rest of the production chain from the same screen: a site bought and upgraded, a recipe started and
// set to repeat, stock sold, and F4 closing the screen again.
TEST(ProductionScreenPlayTest, SitesAreBoughtAndUpgradedRecipesStartedAndStockSoldFromTheScreen)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    ASSERT_TRUE(Production && Economy && Progression);
    // The funds are high enough that money should not decide which site can be bought or upgraded.
    Economy->FundsGBP = 1e7f;
    Progression->CurrentLevel = 10; // the first sites open from level 3

    FScriptedInput Input;
    Input.Tap(EKeys::F4);
    Play.Step(2);
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UProductionWidget* Screen = Cast<UProductionWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Screen, nullptr);
    // The lambda searches the widget tree on each call. Pressing a button can rebuild the list, so
    // a pointer found earlier may no longer be the button on the screen.
    auto Button = [&](const FString& Name) { return Screen->WidgetTree->FindWidget<USorvoMenuButton>(FName(*Name)); };

    // The first site that can be bought now, bought with its button.
    const FProductionSiteDef* Bought = nullptr;
    // The site is picked by asking the game, not by name, so the test follows the settings when
    // costs or requirements change. Bought points into the settings' own array, which this test
    // does not alter.
    for (const FProductionSiteDef& Site : GetDefault<UProductionSettings>()->Sites)
    {
        FString Why;
        if (Production->CanPurchaseSite(Site.SiteId, Why))
        {
            Bought = &Site;
            break;
        }
    }
    ASSERT_NE(Bought, nullptr);
    USorvoMenuButton* Buy = Button(TEXT("Buy_") + Bought->SiteId.ToString());
    ASSERT_NE(Buy, nullptr) << *FString::Join(CollectWidgetTexts(Screen->ItemList), TEXT(" | "));
    // Taken before the click, so that the check after the purchase compares against the full
    // funds.
    const float Before = Economy->FundsGBP;
    Buy->OnClicked().Broadcast();
    EXPECT_FALSE(Production->IsSiteOwned(Bought->SiteId)) << "not before the question is answered";
    // The buy button does not buy; it puts a question on the modal stack, which is separate from
    // the menu stack that holds the production screen. Ownership changes when the question is
    // confirmed.
    auto* Question = Cast<UConfirmModalWidget>(UI->GetRootWidget()->ModalStack->GetActiveWidget());
    ASSERT_NE(Question, nullptr);
    EXPECT_EQ(Question->MessageText->GetText().ToString(),
              FString::Printf(TEXT("Buy the %s for %s?"), *Bought->DisplayName.ToString(), *FormatMoney(Bought->PurchaseCost, 0)));
    Question->HandleConfirmClicked();
    EXPECT_TRUE(Production->IsSiteOwned(Bought->SiteId)) << *ProductionStatus(Screen);
    // Paid for, less what a first site's milestone pays back.
    EXPECT_LT(Economy->FundsGBP, Before - 0.5f * Bought->PurchaseCost);
    // Only the part up to the slash is matched, because the number of upgrades differs from site
    // to site.
    EXPECT_TRUE(CollectWidgetTexts(Screen->ItemList).ContainsByPredicate([](const FString& Row) { return Row.StartsWith(TEXT("OWNED   Upgrades 0/")); }));
    // A processing site's deliveries can be sold instead, and processed again; the status line stays.
    if (Bought->Kind == EProductionSiteKind::Processing)
    {
        // The status is kept before the mode is switched twice, so that the last check of this
        // block can show that neither switch replaced it.
        const FString Status = ProductionStatus(Screen);
        // SellMode_ switches what happens to a site's deliveries; it is not the Sell_ button of
        // the Stock tab, which sells goods at once.
        ASSERT_NE(Button(TEXT("SellMode_") + Bought->SiteId.ToString()), nullptr);
        Button(TEXT("SellMode_") + Bought->SiteId.ToString())->OnClicked().Broadcast();
        // The site's state is fetched again for each check, so the value read is the one the click
        // has just left.
        EXPECT_FALSE(Production->GetSiteState(Bought->SiteId)->bProcessMode);
        EXPECT_TRUE(CollectWidgetTexts(Screen->ItemList).Contains(TEXT("[ SELL ]")));
        Button(TEXT("Process_") + Bought->SiteId.ToString())->OnClicked().Broadcast();
        EXPECT_TRUE(Production->GetSiteState(Bought->SiteId)->bProcessMode);
        EXPECT_EQ(ProductionStatus(Screen), Status);
    }

    // Its next upgrade, when it has one, goes through the same checks.
    if (Production->GetNextUpgrade(Bought->SiteId))
    {
        FString Why;
        // Both outcomes are valid, depending on the first site's upgrade and what it requires.
        // Either the button works and the tier goes from 0 to 1, or the button is still there but
        // disabled.
        if (Production->CanUpgradeSite(Bought->SiteId, Why))
        {
            USorvoMenuButton* Upgrade = Button(TEXT("Upgrade_") + Bought->SiteId.ToString());
            ASSERT_NE(Upgrade, nullptr);
            Upgrade->OnClicked().Broadcast();
            EXPECT_EQ(Production->GetSiteUpgradeTier(Bought->SiteId), 1) << *ProductionStatus(Screen);
        }
        else
        {
            ASSERT_NE(Button(TEXT("Upgrade_") + Bought->SiteId.ToString()), nullptr);
            EXPECT_FALSE(Button(TEXT("Upgrade_") + Bought->SiteId.ToString())->GetIsEnabled());
        }
    }

    // Every site owned: a recipe whose inputs are in stock starts from its button and is set to repeat.
    ASSERT_TRUE(Production->Data.Sites.Num() >= 1);
    // Owning all the sites means that the recipe below is not refused for want of its site.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Production.OwnAll"), Play.World());
    const FProductionRecipe* Recipe = nullptr;
    // The first recipe is taken whose site has the tier it requires and which has inputs. One
    // without inputs would start from empty stock and show nothing about the goods it needs.
    for (const FProductionRecipe& Candidate : GetDefault<UProductionSettings>()->Recipes)
        if (Candidate.RequiredSiteTier <= Production->GetSiteUpgradeTier(Candidate.SiteId) && !Candidate.Inputs.IsEmpty())
        {
            Recipe = &Candidate;
            break;
        }
    ASSERT_NE(Recipe, nullptr);
    for (const FProductionAmount& Input : Recipe->Inputs)
        Production->AddStock(Input.ResourceId, Input.Amount * 2.f);
    Screen->SelectTab(EProductionTab::Production);
    USorvoMenuButton* Start = Button(TEXT("Start_") + Recipe->RecipeId.ToString());
    ASSERT_NE(Start, nullptr) << *FString::Join(CollectWidgetTexts(Screen->ItemList), TEXT(" | "));
    // The count before the click is the base for the check, so a job already running at this site
    // would do no harm.
    const int32 Jobs = Production->GetActiveJobCount(Recipe->SiteId);
    Start->OnClicked().Broadcast();
    EXPECT_EQ(Production->GetActiveJobCount(Recipe->SiteId), Jobs + 1) << *ProductionStatus(Screen);
    // This button is looked up after the start, when the list may have been rebuilt. Repeating is
    // a setting of the recipe and is checked by recipe id.
    USorvoMenuButton* Repeat = Button(TEXT("Repeat_") + Recipe->RecipeId.ToString());
    ASSERT_NE(Repeat, nullptr);
    Repeat->OnClicked().Broadcast();
    EXPECT_TRUE(Production->IsRecipeRepeating(Recipe->RecipeId));

    // Stock sells from its row.
    const FName Steel(TEXT("RecycledSteel"));
    // Earlier steps may have left steel in stock. The row sells whatever is there, so the check is
    // that almost nothing remains, not that 10 went.
    Production->AddStock(Steel, 10.f);
    Screen->SelectTab(EProductionTab::Stock);
    USorvoMenuButton* Sell = Button(TEXT("Sell_RecycledSteel"));
    ASSERT_NE(Sell, nullptr) << *FString::Join(CollectWidgetTexts(Screen->ItemList), TEXT(" | "));
    const float BeforeSale = Economy->FundsGBP;
    Sell->OnClicked().Broadcast();
    EXPECT_LT(Production->GetStock(Steel), 0.001f) << *ProductionStatus(Screen);
    // The market price is not fixed here, so the test asks only that the sale brought money in.
    EXPECT_GT(Economy->FundsGBP, BeforeSale);

    // The key that opened the screen closes it.
    Input.Tap(EKeys::F4);
    Play.Step(2);
    EXPECT_FALSE(UI->IsMenuScreenActive());
}
} // namespace

namespace
{
// With the Urban Decay District streamed in beside the town, its derelict blocks are buyers too: a town bay's
// load of what a block still needs can be sent there from the Contracts screen, though the depot, first
// found, is where it goes unless the player says otherwise.
TEST(ProductionScreenPlayTest, AGoodsContainerIsSentToABlockBeingRebuiltFromTheContractsScreen)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("L_World"));
    ASSERT_NE(World, nullptr);
    Play.Step(2);
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    URegionStreamingSubsystem* Streaming = World->GetSubsystem<URegionStreamingSubsystem>();
    ASSERT_TRUE(Regions && Streaming);
    const FName District(TEXT("UrbanDecayDistrict"));
    // Access is granted first, as the load request can be refused and then gives its Reason.
    Regions->GrantRegionAccess(District);
    FText Reason;
    ASSERT_TRUE(Streaming->RequestRegionLoad(District, Reason)) << *Reason.ToString();
    // Loading is finished over later steps, so the test advances the game until the region reports
    // itself loaded, with a limit on the wait.
    ASSERT_TRUE(Play.StepUntil([&] { return Streaming->IsRegionLoaded(District); }, 10));
    // The blocks that have just arrived need to start and register as buyers before the loop below
    // can find them.
    Play.Step(2);

    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    ARebuildSite* Block = nullptr;
    // Rebuild sites are product buyers too, so the list mixes them with the depot. The cast drops
    // the depot and the id picks one block.
    for (AProductBuyer* Buyer : Production->GetRegisteredBuyers())
        if (ARebuildSite* Site = Cast<ARebuildSite>(Buyer); Site && Site->RebuildId == FName(TEXT("UD.Rebuild.01")))
            Block = Site;
    ASSERT_NE(Block, nullptr) << "the district's first block buys for its rebuild";
    const FName Timber(TEXT("TimberBoards"));
    // The block must need more than the 10 boards sent. Then the whole load is used, none goes
    // back to stock, and the delivered amount at the end is exactly 10.
    ASSERT_GT(Production->GetRebuildRemainingNeed(Block->RebuildId, Timber), 10.f);
    Production->AddStock(Timber, 10.f);
    FString Text;
    ASSERT_TRUE(Production->ShipGoods(Timber, 10.f, Text)) << *Text;
    // The save is fresh, so the shipment just made is the first and only one.
    AProductShipmentBay* Bay = Production->FindRegisteredBay(Production->Data.Shipments[0].BayId);
    ASSERT_NE(Bay, nullptr);

    UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    const FContainerHaulJob* Job = Haulage->FindJobBySourceBay(Bay);
    ASSERT_NE(Job, nullptr);
    // The id outlives the Job pointer: the job is looked up again with it after the player has
    // changed the destination.
    const int32 JobId = Job->JobId;
    FScriptedInput Input;
    Input.Tap(EKeys::J);
    Play.Step(2);
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UContractsWidget* Screen = Cast<UContractsWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Screen, nullptr);
    // A card is found by its kind together with the job's id, since an id alone does not say what
    // kind of item it belongs to.
    ASSERT_NE(Screen->FindCard({FContractsItemKey::Haul, JobId}), nullptr) << *JoinWidgetTexts(Screen);
    // The goods' card opens the destination picker, where the block is one of the buyers to choose.
    Screen->OpenDestinationPicker(JobId);
    // The picker goes on the same menu stack, over the Contracts screen, and is the active widget
    // after this step.
    Play.Step(1);
    UHaulageDestinationWidget* Picker = Cast<UHaulageDestinationWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Picker, nullptr);
    EXPECT_TRUE(WidgetShowsText(Picker, Block->DestinationName.ToString())) << *JoinWidgetTexts(Picker);
    Picker->SelectDestination(Block);
    Play.Step(1);
    // Comparing the pointer shows that the same Contracts screen is active again, not a new one
    // opened in its place.
    EXPECT_EQ(Cast<UContractsWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget()), Screen) << "the picker closes";
    Job = Haulage->FindJob(JobId);
    ASSERT_NE(Job, nullptr);
    EXPECT_EQ(Job->Destination.Get(), Block) << *JoinWidgetTexts(Picker);

    // Delivered there, the block takes the timber for its grant.
    Block->ReceiveSupply(Bay->GetSupplyResourceId());
    EXPECT_NEAR(Production->GetRebuildDelivered(Block->RebuildId, Timber), 10.f, 0.001f);
    EXPECT_TRUE(Production->Data.Shipments.IsEmpty());
}
} // namespace
