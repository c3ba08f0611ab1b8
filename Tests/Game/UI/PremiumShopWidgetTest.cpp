// The Gold Lids shop screen in the town: F3 opens it with the balance, what can still be earned today and
// the tabs, the first card of a tab selected and its details (with the earn hint of the offline store);
// BUY asks first and buys only on the answer; each state's pill and button; a stored premium vehicle to
// take out (or locked while the yard is full); the equipped livery and REMOVE; hovering and leaving a card;
// an empty tab and a catalogue with problems; CLOSE.
#include <gtest/gtest.h>

#include "Engine/Framework/DataTable.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Engine/UI/WrapBox.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PremiumSaveGame.h"
#include "Kelpmoor/Economy/PremiumShopSubsystem.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/Screens/PremiumShopWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Game/UI/TownScreenTest.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace {
// Fixture for the shop screen's tests. It drives the real subsystems of the running game and reads
// the widgets they fill. Tests that need a fixed catalogue call UseTables, add rows with Item, run
// ValidateCatalog and then open the screen, in that order; the first test keeps the shipped
// tables.
class PremiumShopWidgetTest : public FTownScreenTest
{
protected:
    // The base class starts the game that the subsystems are fetched from, so it has to run first.
    void SetUp() override
    {
        FTownScreenTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the code below would go on with a game that may not have started.
        if (HasFatalFailure()) return;
        Shop = Play.GameInstance()->GetSubsystem<UPremiumShopSubsystem>();
        Wallet = Play.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>();
        // Wallet->Data is included because tests write balances and owned items straight into it.
        // A failure here keeps the test body from running.
        ASSERT_TRUE(UI && Shop && Wallet && Wallet->Data);
    }
    // The widget input is one shared object, so it is reset to keep one test's pointer state out
    // of the next. Google Test also calls this after a fatal failure.
    void TearDown() override { FWidgetInput::Get().Reset(); }

    // Returns null when the active menu is some other screen or there is none, so callers assert
    // the result before using it.
    UPremiumShopWidget* OpenWithF3()
    {
        FScriptedInput Input;
        Input.Tap(EKeys::F3);
        Play.Step(2);
        return Cast<UPremiumShopWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    }
    // What a button reads (before it is built, the label it was given).
    static FString LabelOf(const USorvoMenuButton* Button)
    {
        if (!Button) return FString();
        return Button->LabelTextBlock ? Button->LabelTextBlock->GetText().ToString() : Button->PendingLabel.ToString();
    }
    // Null when no confirm question is on top, which lets a test check both that a question was
    // asked and that none was.
    UConfirmModalWidget* Question() const { return Cast<UConfirmModalWidget>(UI->GetRootWidget()->ModalStack->GetActiveWidget()); }
    // Cached geometry comes from the last layout, so step the game after opening or refreshing the
    // screen and before clicking. Otherwise the click may land where the widget used to be.
    static void ClickCentre(const UWidget* Widget)
    {
        const FGeometry& G = Widget->GetCachedGeometry();
        // Absolute position plus half the absolute size: a widget at (100, 40) measuring 200 by 60
        // is clicked at (200, 70).
        FWidgetInput::Get().Click(G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5);
    }

    // A catalogue of the test's own, in place of the shipped tables.
    void UseTables()
    {
        // Items stays null until this has run, so Item must not be called earlier. The fixture and
        // the shop then point at the same table, and rows added later reach the shop.
        Items = NewTable(FShopItemRow::StaticStruct());
        Shop->ShopItems = Items;
        Shop->VehicleVariants = Variants = NewTable(FPremiumVehicleVariantRow::StaticStruct());
        Shop->YardAnnex = NewTable(FPremiumYardAnnexRow::StaticStruct());
        Shop->HelperPerks = NewTable(FPremiumHelperPerkRow::StaticStruct());
        // A default row is enough here: the yard test's HelperPerk items name Pro as their grant
        // target, and that test expects a catalogue without issues.
        Shop->HelperPerks->AddRow(FName("Pro"), FPremiumHelperPerkRow());
        Shop->CardPacks = NewTable(FCardPackRow::StaticStruct());
        Shop->Cosmetics = Cosmetics = NewTable(FPremiumCosmeticRow::StaticStruct());
        Shop->StoreProducts = NewTable(FStoreProductRow::StaticStruct());
    }
    // The row struct is set before the table is handed out, because a data table needs to know its
    // row type before AddRow.
    UDataTable* NewTable(const UScriptStruct* Row)
    {
        UDataTable* Table = NewObject<UDataTable>(Shop);
        Table->SetRowStruct(Row);
        return Table;
    }
    // The id doubles as row name and display name, so a test can look up a card by the same word
    // it expects to read on screen. The defaults describe an item that can be owned once, from
    // level 1.
    void Item(const TCHAR* Id, EShopItemCategory Category, EShopGrantType Grant, int32 Price, FName Target = NAME_None,
              int32 MaxOwned = 1, int32 Level = 1)
    {
        FShopItemRow Row;
        Row.DisplayName = FText::FromString(Id);
        Row.Category = Category;
        Row.GrantType = Grant;
        Row.PriceLids = Price;
        Row.GrantTargetId = Target;
        Row.MaxOwned = MaxOwned;
        Row.RequiredLevel = Level;
        Items->AddRow(FName(Id), Row);
    }

    // Borrowed pointers, set anew for each test by SetUp. The three tables stay null in a test
    // that does not call UseTables.
    UPremiumShopSubsystem* Shop = nullptr;
    UPremiumWalletSubsystem* Wallet = nullptr;
    UDataTable* Items = nullptr;
    UDataTable* Variants = nullptr;
    UDataTable* Cosmetics = nullptr;
};

// Runs on the shipped tables, so ids, names and prices are read from the shop instead of being
// written here. Changing the catalogue should not break it while both tabs used still have items.
TEST_F(PremiumShopWidgetTest, F3OpensTheShopOnItsFirstVehicleAndBuyingAsksThenTakesExactlyThePrice)
{
    UPremiumShopWidget* Screen = OpenWithF3();
    ASSERT_NE(Screen, nullptr);
    UWidget* Root = Screen->GetRootWidget();
    EXPECT_TRUE(WidgetShowsText(Root, TEXT("GOLD LIDS SHOP")));
    EXPECT_TRUE(WidgetShowsText(Root, TEXT("STILL TO EARN TODAY")));
    // Formatting the expected number with AsNumber gives it the same digit grouping as the screen,
    // whatever the culture.
    EXPECT_EQ(Screen->EarnText->GetText().ToString(), FText::AsNumber(Wallet->GetRemainingEarnToday()).ToString());
    EXPECT_EQ(Screen->LidsText->GetText().ToString(), FText::AsNumber(Wallet->GetBalance()).ToString());
    // Square brackets mark the chosen tab: VEHICLES has them on opening and CARD PACKS must not.
    EXPECT_TRUE(WidgetShowsText(Screen->TabRow, TEXT("[ VEHICLES ]")));
    EXPECT_TRUE(WidgetShowsText(Screen->TabRow, TEXT("CARD PACKS")));
    EXPECT_FALSE(WidgetShowsText(Screen->TabRow, TEXT("[ CARD PACKS ]")));
    // The first vehicle is selected and told of; the offline store leaves the earn hint last.
    ASSERT_FALSE(Screen->ShownItemIds.IsEmpty());
    EXPECT_EQ(Screen->SelectedItemId, Screen->ShownItemIds[0]);
    EXPECT_TRUE(Screen->GetItemCard(Screen->ShownItemIds[0])->bSelected);
    const TArray<FString> Details = CollectWidgetTexts(Screen->DetailBox);
    ASSERT_FALSE(Details.IsEmpty());
    EXPECT_EQ(Details.Last(), FString(TEXT("Earn Gold Lids from day grades, golden bins, milestones and new regions.")));
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, Shop->FindItem(Screen->ShownItemIds[0])->DisplayName.ToString()));

    // Another tab: its first card, and an empty status line.
    Screen->StatusText->SetText(FText::FromString(TEXT("old news")));
    // The text planted just before shows that changing tabs clears the status line, and that it
    // was not simply empty all along.
    Screen->OnTabClicked(EShopItemCategory::Cosmetic);
    EXPECT_TRUE(WidgetShowsText(Screen->TabRow, TEXT("[ LIVERIES ]")));
    EXPECT_TRUE(Screen->StatusText->GetText().IsEmpty());
    ASSERT_FALSE(Screen->ShownItemIds.IsEmpty());
    const FName Livery = Screen->ShownItemIds[0];
    EXPECT_EQ(Screen->SelectedItemId, Livery);

    // BUY asks "Buy %s for %d %s?" and takes nothing before the answer; the answer buys it.
    const int32 Price = Shop->GetPriceForItem(Livery);
    // The extra 7 makes the sum exact: with a price of 300 the balance is 307 and must end at 7.
    // It is written directly into the save data, so the screen is refreshed by hand afterwards.
    Wallet->Data->LidsBalance = Price + 7;
    Screen->RefreshAll();
    Play.Step(1);
    // Looked up after the refresh, so the test does not depend on a refresh keeping the same
    // button widget.
    USorvoMenuButton* Buy = Screen->GetItemButton(Livery);
    ASSERT_NE(Buy, nullptr);
    EXPECT_TRUE(Buy->GetIsEnabled());
    ClickCentre(Buy);
    Play.Step(1);
    UConfirmModalWidget* Modal = Question();
    ASSERT_NE(Modal, nullptr);
    EXPECT_EQ(Modal->MessageText->GetText().ToString(),
              FString::Printf(TEXT("Buy %s for %d Gold Lids?"), *Shop->FindItem(Livery)->DisplayName.ToString(), Price));
    EXPECT_EQ(Wallet->GetBalance(), Price + 7) << "nothing is taken before the answer";
    // Answers through the modal's own handler instead of a click, so this step does not depend on
    // the modal's layout.
    Modal->HandleConfirmClicked();
    Play.Step(1);
    EXPECT_EQ(Wallet->GetBalance(), 7);
    EXPECT_EQ(Wallet->GetOwnedCount(Livery), 1);
    // A prefix check, so the message may go on after the sentence about the price.
    EXPECT_TRUE(Screen->StatusText->GetText().ToString().StartsWith(FString::Printf(
        TEXT("Bought %s for %d Gold Lids."), *Shop->FindItem(Livery)->DisplayName.ToString(), Price)))
        << *Screen->StatusText->GetText().ToString();
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.GetSpecifiedColor(), FLinearColor(0.45f, 0.9f, 0.45f, 1.f));
    EXPECT_EQ(Screen->LidsText->GetText().ToString(), FString(TEXT("7")));
    // The bought livery went on its vehicle: its card says so and offers REMOVE.
    EXPECT_TRUE(WidgetShowsText(Screen->GetItemCard(Livery), TEXT("EQUIPPED")));
    EXPECT_EQ(LabelOf(Screen->GetItemButton(Livery)), FString(TEXT("REMOVE")));

    // CLOSE closes the shop.
    Play.Step(1);
    ClickCentre(Screen->CloseButton);
    Play.Step(1);
    EXPECT_FALSE(UI->IsMenuScreenActive());
}

// One balance of 20 is set against items that differ in price, owned count, limit and level, so
// each pill follows from one difference.
TEST_F(PremiumShopWidgetTest, EachStateHasItsPillAndOnlyAvailableItemsCanBeBought)
{
    UseTables();
    FPremiumVehicleVariantRow Variant;
    Variant.BaseType = EVehicleType::MediumRecyclingTruck;
    Variants->AddRow(FName("V"), Variant);
    Item(TEXT("Free"), EShopItemCategory::Yard, EShopGrantType::HelperPerk, 5, FName("Pro"), 2);
    // 50 against a balance of 20 is 30 short, which is the number the pill must show.
    Item(TEXT("Dear"), EShopItemCategory::Yard, EShopGrantType::HelperPerk, 50, FName("Pro"), 2);
    // The limit defaults to 1 and one is recorded as owned below, so nothing more can be bought
    // even though 5 is affordable.
    Item(TEXT("Had"), EShopItemCategory::Yard, EShopGrantType::HelperSlot, 5);
    // Affordable at 5 and not owned, so the required level of 40 is what locks it.
    Item(TEXT("Later"), EShopItemCategory::Yard, EShopGrantType::HelperSlot, 5, NAME_None, 1, 40);
    // One owned out of a limit of 2: the pill counts it and BUY stays enabled.
    Item(TEXT("Some"), EShopItemCategory::Yard, EShopGrantType::HelperPerk, 5, FName("Pro"), 2);
    // Recorded as owned below while no such vehicle is put in the fleet, which is what makes it a
    // stored vehicle.
    Item(TEXT("Stored"), EShopItemCategory::Vehicle, EShopGrantType::PremiumVehicle, 0, FName("V"));
    Shop->ValidateCatalog();
    // The message after << is evaluated on failure alone, so index 0 is not read from an empty
    // list.
    ASSERT_TRUE(Shop->CatalogIssues.IsEmpty()) << *Shop->CatalogIssues[0];
    Wallet->Data->LidsBalance = 20;
    Wallet->Data->OwnedItems.Add(FName("Had"), 1);
    Wallet->Data->OwnedItems.Add(FName("Some"), 1);
    Wallet->Data->OwnedItems.Add(FName("Stored"), 1);

    UPremiumShopWidget* Screen = OpenWithF3();
    ASSERT_NE(Screen, nullptr);
    Screen->OnTabClicked(EShopItemCategory::Yard);
    struct
    {
        const TCHAR* Id;
        const TCHAR* Pill;
        bool bBuy;
    } const Cases[] = {{TEXT("Free"), TEXT("AVAILABLE"), true},
                       {TEXT("Dear"), TEXT("NEED 30 MORE"), false},
                       {TEXT("Had"), TEXT("OWNED"), false},
                       {TEXT("Later"), TEXT("LOCKED"), false},
                       {TEXT("Some"), TEXT("OWNED x1"), true}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Id);
        USorvoSelectableCard* Card = Screen->GetItemCard(FName(Case.Id));
        ASSERT_NE(Card, nullptr);
        EXPECT_NE(FindTextBlockShowing(Card, Case.Pill), nullptr) << *JoinWidgetTexts(Card);
        USorvoMenuButton* Button = Screen->GetItemButton(FName(Case.Id));
        ASSERT_NE(Button, nullptr);
        EXPECT_EQ(LabelOf(Button), FString(TEXT("BUY")));
        EXPECT_EQ(Button->GetIsEnabled(), Case.bBuy);
    }
    // The locked card is also dimmed.
    EXPECT_FLOAT_EQ(Screen->GetItemCard(FName("Later"))->GetRenderOpacity(), 0.6f);
    // The locked card says why under CAN'T BUY YET.
    Screen->SelectItem(FName("Later"));
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("CAN'T BUY YET")));
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("Reach level 40 first")));
    // Pressing a card selects it and buys nothing.
    Play.Step(1);
    ClickCentre(Screen->GetItemCard(FName("Free")));
    Play.Step(1);
    EXPECT_EQ(Screen->SelectedItemId, FName("Free"));
    // No question means the press on the card did not count as a press on BUY.
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Wallet->GetBalance(), 20);

    // A premium vehicle owned but gone from the fleet is locked with its reason while the yard is full...
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    // A copy, not a reference, since the fleet's own array is filled up next and restored from
    // this later.
    const TArray<FFleetVehicleData> Kept = Fleet->Vehicles;
    // Fills up to capacity: with room for 4 and 1 vehicle present, 3 are added. One branch of the
    // conditional is a temporary, so its result is a copy, and Add is not given a reference into
    // the array it may reallocate.
    while (Fleet->Vehicles.Num() < Fleet->GetVehicleCapacity())
        Fleet->Vehicles.Add(Fleet->Vehicles.IsEmpty() ? FFleetVehicleData() : Fleet->Vehicles[0]);
    // Stored is the one item in this category, so changing tabs selects it and the detail box can
    // be read without SelectItem.
    Screen->OnTabClicked(EShopItemCategory::Vehicle);
    EXPECT_TRUE(WidgetShowsText(Screen->GetItemCard(FName("Stored")), TEXT("LOCKED")));
    EXPECT_FALSE(Screen->GetItemButton(FName("Stored"))->GetIsEnabled());
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("CAN'T BUY YET")));
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("free a Truck Yard space to take it out again")));
    // ... and waits in storage while the yard has room: TAKE OUT brings it back, for nothing.
    Fleet->Vehicles = Kept;
    // The fleet was changed behind the screen's back, so the card and details have to be rebuilt
    // before they are read.
    Screen->RefreshAll();
    EXPECT_TRUE(WidgetShowsText(Screen->GetItemCard(FName("Stored")), TEXT("IN STORAGE")));
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("STATUS")));
    USorvoMenuButton* TakeOut = Screen->GetItemButton(FName("Stored"));
    ASSERT_NE(TakeOut, nullptr);
    EXPECT_EQ(LabelOf(TakeOut), FString(TEXT("TAKE OUT")));
    Play.Step(1);
    ClickCentre(TakeOut);
    Play.Step(1);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Stored is back in your Truck Yard.")));
    // One vehicle more than the restored fleet, while the balance of 20 stays untouched.
    EXPECT_EQ(Fleet->Vehicles.Num(), Kept.Num() + 1);
    EXPECT_EQ(Wallet->GetBalance(), 20);
    EXPECT_TRUE(WidgetShowsText(Screen->GetItemCard(FName("Stored")), TEXT("OWNED")));
}

// Ownership is recorded under the shop item's id, GoldLivery, while equipping goes by the
// cosmetic's id, Gold. Mixing the two up would break the setup.
TEST_F(PremiumShopWidgetTest, TheEquippedLiveryOffersRemoveAndRemovingRestoresTheStandardPaint)
{
    UseTables();
    FPremiumCosmeticRow Gold;
    Gold.VehicleType = EVehicleType::StarterCollectionTruck;
    Gold.Material = TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath(TEXT("/Game/Materials/Liveries/MI_Livery_Gold.MI_Livery_Gold")));
    Cosmetics->AddRow(FName("Gold"), Gold);
    Item(TEXT("GoldLivery"), EShopItemCategory::Cosmetic, EShopGrantType::Cosmetic, 10, FName("Gold"));
    Item(TEXT("OtherLivery"), EShopItemCategory::Cosmetic, EShopGrantType::Cosmetic, 10, FName("Gold"));
    Shop->ValidateCatalog();
    Wallet->Data->OwnedItems.Add(FName("GoldLivery"), 1);
    FString Message;
    // Comes after the ownership entry and the validation, and shows the shop's own message if
    // equipping is refused.
    ASSERT_TRUE(Shop->EquipLivery(EVehicleType::StarterCollectionTruck, FName("Gold"), Message)) << *Message;

    UPremiumShopWidget* Screen = OpenWithF3();
    ASSERT_NE(Screen, nullptr);
    Screen->OnTabClicked(EShopItemCategory::Cosmetic);
    EXPECT_TRUE(WidgetShowsText(Screen->GetItemCard(FName("GoldLivery")), TEXT("EQUIPPED")));
    USorvoMenuButton* Remove = Screen->GetItemButton(FName("GoldLivery"));
    ASSERT_NE(Remove, nullptr);
    EXPECT_EQ(LabelOf(Remove), FString(TEXT("REMOVE")));
    Play.Step(1);
    ClickCentre(Remove);
    Play.Step(1);
    EXPECT_TRUE(Wallet->GetEquippedCosmetic(EVehicleType::StarterCollectionTruck).IsNone());
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Standard paint restored.")));
    // The livery is still owned after removal, so the button offers EQUIP and not BUY.
    EXPECT_EQ(LabelOf(Screen->GetItemButton(FName("GoldLivery"))), FString(TEXT("EQUIP")));
    EXPECT_FALSE(WidgetShowsText(Screen->GetItemCard(FName("GoldLivery")), TEXT("EQUIPPED")));
}

// Hover is simulated by calling the card's callback with true and then false, so no pointer
// movement or layout is involved.
TEST_F(PremiumShopWidgetTest, HoveringACardShowsItsDetailsAndLeavingItTheSelectedOnes)
{
    UseTables();
    Item(TEXT("First Slot"), EShopItemCategory::Helper, EShopGrantType::HelperSlot, 5);
    Item(TEXT("Second Slot"), EShopItemCategory::Helper, EShopGrantType::HelperSlot, 6);
    Shop->ValidateCatalog();
    UPremiumShopWidget* Screen = OpenWithF3();
    ASSERT_NE(Screen, nullptr);
    Screen->OnTabClicked(EShopItemCategory::Helper);
    ASSERT_EQ(Screen->ShownItemIds.Num(), 2);
    EXPECT_EQ(Screen->SelectedItemId, FName("First Slot"));
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("First Slot")));
    USorvoSelectableCard* Second = Screen->GetItemCard(FName("Second Slot"));
    // The callback is checked as well as the card, because calling an unbound one would crash the
    // test instead of failing it.
    ASSERT_TRUE(Second && Second->OnCardHoverChanged);
    Second->OnCardHoverChanged(Second, true);
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("Second Slot")));
    EXPECT_EQ(Screen->SelectedItemId, FName("First Slot")) << "hovering selects nothing";
    Second->OnCardHoverChanged(Second, false);
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("First Slot")));
    // Also checks that the hovered item's text is gone, since details merely added to the box
    // would pass the check before it.
    EXPECT_FALSE(WidgetShowsText(Screen->DetailBox, TEXT("Second Slot")));
}

TEST_F(PremiumShopWidgetTest, AnEmptyTabSaysSoAndACatalogueWithProblemsSaysToSeeTheLog)
{
    UseTables();
    Item(TEXT("Slot"), EShopItemCategory::Helper, EShopGrantType::HelperSlot, 5);
    Shop->ValidateCatalog();
    UPremiumShopWidget* Screen = OpenWithF3();
    ASSERT_NE(Screen, nullptr);
    // The single item is in the Helper category, which leaves Bundle empty.
    Screen->OnTabClicked(EShopItemCategory::Bundle);
    EXPECT_TRUE(Screen->ShownItemIds.IsEmpty());
    // Compares the joined text of the whole grid, so a leftover card would fail it too.
    EXPECT_EQ(JoinWidgetTexts(Screen->CardGrid), FString(TEXT("Nothing here yet.")));
    // Added by hand after validation, which found a valid catalogue. The tab is still empty, so
    // the problem message must take the place of the empty-tab one.
    Shop->CatalogIssues.Add(TEXT("a broken row"));
    Screen->RefreshAll();
    EXPECT_EQ(JoinWidgetTexts(Screen->CardGrid), FString(TEXT("Shop data missing -- see the log.")));
}
} // namespace
