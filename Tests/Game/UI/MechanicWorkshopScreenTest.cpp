// The workshop screen in the town: its categories in two columns, the pips and levels of each, the price
// at this workshop (the yard's discount at the yard's), the sale at the catalogue's refund, REPAIR ALL,
// the detailed repairs and the workshop's prompt once it closes; and the upgrade tile's buy and sell.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/TruckYardWorkshop.h"
#include "Kelpmoor/UI/Screens/MechanicWorkshopWidget.h"
#include "Kelpmoor/UI/Screens/UpgradeScreenParts.h"
#include "Kelpmoor/UI/Screens/VehicleRepairWidget.h"
#include "Kelpmoor/UI/Screens/WorkshopUpgradeTileWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"
#include "Game/UI/TownScreenTest.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace {
// A button's label is in its text block once that exists and in PendingLabel until then. Reading
// whichever applies lets the tests ask at either time.
FString WorkshopScreenLabel(const USorvoMenuButton* Button)
{
    return Button->LabelTextBlock ? Button->LabelTextBlock->GetText().ToString() : Button->PendingLabel.ToString();
}

// The first actor of the type that the iterator meets, or null if the world has none. SetUp
// asserts on the result.
template <typename T>
T* WorkshopScreenFirst(UWorld* World)
{
    TActorIterator<T> It(World);
    return It ? *It : nullptr;
}

// Runs in the town level with the player's van, both kinds of workshop and the economy at hand.
// Tests may rewrite the shared upgrade catalogue and the yard's discount, because TearDown puts
// both back.
class MechanicWorkshopScreenTest : public FTownScreenTest
{
protected:
    void SetUp() override
    {
        FTownScreenTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a session that did not start.
        if (HasFatalFailure()) return;
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        ASSERT_TRUE(Van && UI && Economy);
        Mechanic = WorkshopScreenFirst<AMechanicWorkshop>(Play.World());
        YardWorkshop = WorkshopScreenFirst<ATruckYardWorkshop>(Play.World());
        ASSERT_TRUE(Mechanic && YardWorkshop);
    }
    void TearDown() override
    {
        // Both are class default objects shared by the whole process, so a cut-down catalogue left
        // here would change the prices and tiers of later tests.
        GetMutableDefault<UTruckUpgradeSettings>()->Categories = SavedCatalogue;
        GetMutableDefault<UTruckYardSettings>()->TruckYardUpgradeDiscountPercent = SavedDiscount;
    }
    // Workshop and Point are handed over after the push, since InitWorkshop is a call on the
    // finished screen. Point is the van's workshop point if that opened the screen, or null if
    // something else did.
    UMechanicWorkshopWidget* Open(AGarageWorkshopBase* Workshop, UWorkshopInteractionComponent* Point = nullptr)
    {
        auto* Screen = Cast<UMechanicWorkshopWidget>(UI->PushScreen(UMechanicWorkshopWidget::StaticClass()));
        if (Screen)
            Screen->InitWorkshop(Workshop, Point);
        return Screen;
    }
    // A category of the catalogue cut to Tiers tiers that anyone may buy for Cost each.
    FTruckUpgradeCategoryDefinition& OpenCategory(EUpgradeCategory Category, int32 Tiers, float Cost)
    {
        // FindCategory gives read access to the shared defaults, and the edit is made there in
        // place so that the screen and the van's component see it. The category must be in the
        // catalogue, as the pointer is used unchecked.
        auto* Definition = const_cast<FTruckUpgradeCategoryDefinition*>(
            GetDefault<UTruckUpgradeSettings>()->FindCategory(Category));
        // Tiers that remain keep what is not overwritten below, such as their PrimaryValue, so the
        // described effects still come from the catalogue.
        Definition->Tiers.SetNum(Tiers);
        for (FTruckUpgradeTierDefinition& Tier : Definition->Tiers)
        {
            Tier.Cost = Cost;
            Tier.RequiredLevel = 1;
            Tier.RequiredReputation = 0.f;
            Tier.RequiredFeature = NAME_None;
            Tier.bRequiresPrerequisite = false;
        }
        return *Definition;
    }
    // Adds up the signed amounts booked under one category. Money spent is negative: a purchase of
    // £800 gives -800, a sale of £500 gives 500.
    float BookedAs(ECompanyTransactionCategory Category) const
    {
        float Sum = 0.f;
        for (const FCompanyTransaction& Entry : Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions)
            if (Entry.Category == Category)
                Sum += Entry.Amount;
        return Sum;
    }

    // Copied when the fixture is constructed, which googletest does anew for each test and before
    // SetUp, so the copies are taken before the test body changes anything.
    TArray<FTruckUpgradeCategoryDefinition> SavedCatalogue = GetDefault<UTruckUpgradeSettings>()->Categories;
    float SavedDiscount = GetDefault<UTruckYardSettings>()->TruckYardUpgradeDiscountPercent;
    // The pointers from here down are filled in by SetUp and belong to the play session.
    ASorvoVanPawn* Van = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    AMechanicWorkshop* Mechanic = nullptr;
    ATruckYardWorkshop* YardWorkshop = nullptr;
};

// The columns are filled in catalogue order: the first five rows go left and the rest right, so an
// extra row among the first five pushes one over to the right.
TEST_F(MechanicWorkshopScreenTest, TheCategoriesFillFiveOnTheLeftAndTheRestOnTheRight)
{
    UMechanicWorkshopWidget* Screen = Open(Mechanic);
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->TitleText->GetText().ToString(), FString(TEXT("CHURCH LANE GARAGE")));
    // Auto loaders have a row only on a vehicle that has them. Without them there are eight rows,
    // five and three.
    Van->GetUpgradeComponent()->bHasAutoLoaders = false;
    Screen->RebuildColumns();
    using C = EUpgradeCategory;
    EXPECT_EQ(Screen->GetRowCategories(), (TArray<C>{C::Engine, C::StorageCapacity, C::CollectionSystem, C::Suspension,
                                                     C::Tyres, C::FuelTank, C::WasteHandling, C::Efficiency}));
    EXPECT_EQ(Screen->LeftColumn->GetChildrenCount(), 5);
    EXPECT_EQ(Screen->RightColumn->GetChildrenCount(), 3);
    // The fuel tank is the sixth row and so the first in the right column.
    EXPECT_TRUE(WidgetShowsText(Screen->RightColumn, TEXT("Fuel Tank")));
    EXPECT_FALSE(WidgetShowsText(Screen->LeftColumn, TEXT("Fuel Tank")));
    Van->GetUpgradeComponent()->bHasAutoLoaders = true;
    Screen->RebuildColumns();
    EXPECT_EQ(Screen->GetRowCategories().Num(), 9);
    // The new row goes in at index 2 rather than at the end. The left column stays at five, and
    // the right one grows from three to four.
    EXPECT_EQ(Screen->GetRowCategories()[2], C::AutoLoaderCount);
    EXPECT_EQ(Screen->RightColumn->GetChildrenCount(), 4);
    // The vehicle's line: its class's name in words, its fuel and its weights.
    EXPECT_EQ(UMechanicWorkshopWidget::MakeVehicleDisplayName(TEXT("BP_Van_StarterVan_C")), FString(TEXT("Van Starter Van")));
    // Only the start is compared, because the fuel and weight figures after it depend on the state
    // of the van.
    EXPECT_TRUE(Screen->TruckInfoText->GetText().ToString().StartsWith(
        UMechanicWorkshopWidget::MakeVehicleDisplayName(Van->GetClass()->GetName()) + TEXT("   |   Fuel ")))
        << *Screen->TruckInfoText->GetText().ToString();

    // Without a workshop: the plain title and no rows.
    Screen->InitWorkshop(nullptr, nullptr);
    // A null workshop is allowed and has to clear the rows that the earlier one left behind.
    EXPECT_EQ(Screen->TitleText->GetText().ToString(), FString(TEXT("MECHANIC WORKSHOP")));
    EXPECT_EQ(Screen->LeftColumn->GetChildrenCount(), 0);
}

// There is one pip more than there are tiers, because the first one stands for the base equipment.
// Three tiers therefore give four pips.
TEST_F(MechanicWorkshopScreenTest, AMaxedCategoryFillsEveryPipAndOffersNoUpgrade)
{
    OpenCategory(EUpgradeCategory::Engine, 3, 1000.f);
    Economy->FundsGBP = 100000.f;
    UMechanicWorkshopWidget* Screen = Open(Mechanic);
    ASSERT_NE(Screen, nullptr);
    UVerticalBox* Row = Screen->GetRowBox(EUpgradeCategory::Engine);
    ASSERT_NE(Row, nullptr);
    // Nothing is bought yet: the base pip is filled and the three tiers are empty.
    EXPECT_TRUE(WidgetShowsText(Row, TEXT("\u25CF\u25CB\u25CB\u25CB"))) << *JoinWidgetTexts(Row);
    EXPECT_TRUE(WidgetShowsText(Row, TEXT("->  ")));
    EXPECT_EQ(WorkshopScreenLabel(Screen->GetUpgradeButton(EUpgradeCategory::Engine)), FString(TEXT("UPGRADE  £1,000")));
    EXPECT_EQ(WorkshopScreenLabel(Screen->GetSellButton(EUpgradeCategory::Engine)), FString(TEXT("SELL")));
    EXPECT_FALSE(Screen->GetSellButton(EUpgradeCategory::Engine)->GetIsEnabled()) << "the base equipment is not for sale";

    // Tier indices start at 0, so index 2 is the third and last tier and fills the fourth pip. The
    // tier is set on the component directly, which is why the columns are rebuilt by hand.
    Van->GetUpgradeComponent()->RestoreInstalledTiers({{EUpgradeCategory::Engine, 2}});
    Screen->RebuildColumns();
    // Fetched again, since the rebuild makes new rows and the old pointer must not be read.
    Row = Screen->GetRowBox(EUpgradeCategory::Engine);
    EXPECT_TRUE(WidgetShowsText(Row, TEXT("\u25CF\u25CF\u25CF\u25CF"))) << *JoinWidgetTexts(Row);
    EXPECT_TRUE(WidgetShowsText(Row, TEXT("MAXED OUT")));
    USorvoMenuButton* Upgrade = Screen->GetUpgradeButton(EUpgradeCategory::Engine);
    EXPECT_EQ(WorkshopScreenLabel(Upgrade), FString(TEXT("UPGRADE")));
    EXPECT_FALSE(Upgrade->GetIsEnabled());
    // The component's reason for refusing would only repeat MAXED OUT, so this row leaves it out,
    // while a lack of funds does get its line.
    EXPECT_EQ(FindTextBlockShowing(Row, TEXT("No further")), nullptr);
    // Texts, pips and the buttons, and nothing else: no reason line.
    EXPECT_EQ(CollectWidgetTexts(Row).Num(), 6) << *JoinWidgetTexts(Row);
}

// The yard's discount lowers what the player pays, while the refund is worked out from the
// catalogue cost. With a cost of £1,000 the purchase is £800 and the refund £500, not the £400
// that half the price paid would give.
TEST_F(MechanicWorkshopScreenTest, TheYardsDiscountIsOnThePriceButNotOnTheRefund)
{
    // Set before the screen opens, so that the first rows are already priced with it: 20 percent
    // off is a multiplier of 0.8.
    GetMutableDefault<UTruckYardSettings>()->TruckYardUpgradeDiscountPercent = 20.f;
    OpenCategory(EUpgradeCategory::Engine, 2, 1000.f);
    Economy->FundsGBP = 100000.f;
    UMechanicWorkshopWidget* Screen = Open(YardWorkshop);
    ASSERT_NE(Screen, nullptr);
    EXPECT_FLOAT_EQ(Screen->GetPriceMultiplier(), 0.8f);
    USorvoMenuButton* Upgrade = Screen->GetUpgradeButton(EUpgradeCategory::Engine);
    EXPECT_EQ(WorkshopScreenLabel(Upgrade), FString(TEXT("UPGRADE  £800")));
    Upgrade->OnClicked().Broadcast();
    // The status names the category, the level before and after, and the price really paid,
    // discount included.
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Engine UPGRADED\n100% Power -> 110% Power\nCost: £800")));
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.GetSpecifiedColor(), UpgradeScreenColours::Success);
    // The company's books have to show the discounted amount as well, not just the label.
    EXPECT_NEAR(BookedAs(ECompanyTransactionCategory::Upgrade), -800.f, 0.5f);

    // Looked up after the purchase, because its label and its enabled state depend on the tier
    // that is now installed.
    USorvoMenuButton* Sell = Screen->GetSellButton(EUpgradeCategory::Engine);
    EXPECT_EQ(WorkshopScreenLabel(Sell), FString(TEXT("SELL (+£500)")));
    ASSERT_TRUE(Sell->GetIsEnabled());
    Sell->OnClicked().Broadcast();
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Engine SOLD\nRefund: £500")));
    EXPECT_NEAR(BookedAs(ECompanyTransactionCategory::UpgradeSale), 500.f, 0.5f);
    // -1 means that no bought tier is installed and the van is back on its base equipment.
    EXPECT_EQ(Van->GetUpgradeComponent()->GetCurrentTierIndex(EUpgradeCategory::Engine), -1);

    // A refusal is the component's reason, in red.
    Economy->FundsGBP = 0.f;
    // Goes to the handler directly, so that the refusal is reached whatever state the button is in
    // without funds.
    Screen->HandleUpgradeClicked(EUpgradeCategory::Engine);
    FString Reason;
    // Asked with the same multiplier as the screen uses, or a price in the reason could differ
    // from the one shown.
    Van->GetUpgradeComponent()->CanPurchaseNextUpgrade(EUpgradeCategory::Engine, Reason, 0.8f);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), Reason);
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.GetSpecifiedColor(), UpgradeScreenColours::Failure);
    EXPECT_TRUE(WidgetShowsText(Screen->GetRowBox(EUpgradeCategory::Engine), Reason)) << "the reason line under the row";
}

// The same PrimaryValue reads differently by category: a factor turned into a saving, a power
// percentage, litres or a plain count. A null tier stands for the base equipment.
TEST_F(MechanicWorkshopScreenTest, EachLevelIsDescribedByItsCategory)
{
    FTruckUpgradeTierDefinition Tier;
    // For efficiency the value is the share of fuel still used, so 0.85 reads as a saving of 15%,
    // and the base as 0%.
    Tier.PrimaryValue = 0.85f;
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(Van, EUpgradeCategory::Efficiency, &Tier), FString(TEXT("15% Fuel Saving")));
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(Van, EUpgradeCategory::Efficiency, nullptr), FString(TEXT("0% Fuel Saving")));
    // Waste handling lists the names of the certified types, in the order they have in the tier
    // and separated by commas, and doesn't show the number.
    Tier.SpecializedWasteTypeCapacities.SetNum(2);
    Tier.SpecializedWasteTypeCapacities[0].WasteType = EWasteType::Glass;
    Tier.SpecializedWasteTypeCapacities[1].WasteType = EWasteType::Metal;
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(Van, EUpgradeCategory::WasteHandling, &Tier),
              FString(TEXT("Certified: ")) + SorvoUI::WasteTypeName(EWasteType::Glass) + TEXT(", ") +
                  SorvoUI::WasteTypeName(EWasteType::Metal));
    // For the engine the value is a factor on the base power: 1.1 reads as 110%, and no tier as
    // 100%.
    Tier.PrimaryValue = 1.1f;
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(Van, EUpgradeCategory::Engine, &Tier), FString(TEXT("110% Power")));
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(Van, EUpgradeCategory::Engine, nullptr), FString(TEXT("100% Power")));
    Tier.PrimaryValue = 75.f;
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(Van, EUpgradeCategory::FuelTank, &Tier), FString(TEXT("75 L Tank")));
    Tier.PrimaryValue = 2.f;
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(Van, EUpgradeCategory::AutoLoaderCount, &Tier), FString(TEXT("2")));
    // Suspension and tyres have no figure to show, so they go by the tier's name, or by the base
    // tier's name when nothing is fitted.
    Tier.TierName = TEXT("Heavy-Duty Suspension");
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(Van, EUpgradeCategory::Suspension, &Tier), Tier.TierName);
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(Van, EUpgradeCategory::Tyres, nullptr),
              UTruckUpgradeSettings::GetBaseTierName(EUpgradeCategory::Tyres).ToString());
    // Without a vehicle, or with a value that is no known category, the result is an empty string
    // rather than a crash or a made-up text.
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(nullptr, EUpgradeCategory::Engine, nullptr), FString());
    EXPECT_EQ(UMechanicWorkshopWidget::DescribeUpgradeLevel(Van, EUpgradeCategory(200), nullptr), FString());
}

// The button has three states: nothing to repair, a price the funds don't cover, and a price that
// can be paid. The label shows the price in the second state too, so the player sees what is
// missing.
TEST_F(MechanicWorkshopScreenTest, RepairAllShowsThePriceTheFundsAllowAndLeadsOnToTheRepairs)
{
    UMechanicWorkshopWidget* Screen = Open(Mechanic);
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(WorkshopScreenLabel(Screen->RepairAllButton), FString(TEXT("NO REPAIRS NEEDED")));
    EXPECT_FALSE(Screen->RepairAllButton->GetIsEnabled());

    FVehicleDamageState Dented;
    Dented.Minor = 0.125f;
    Van->GetDamageComponent()->SetDamageState(Dented);
    Economy->FundsGBP = 5.f;
    // Damage and funds are changed behind the screen's back, so the button has to be refreshed by
    // hand each time.
    Screen->RefreshRepairAllButton();
    EXPECT_EQ(WorkshopScreenLabel(Screen->RepairAllButton), FString(TEXT("REPAIR ALL (£19)")));
    EXPECT_FALSE(Screen->RepairAllButton->GetIsEnabled());
    Economy->FundsGBP = 50000.f;
    Screen->RefreshRepairAllButton();
    ASSERT_TRUE(Screen->RepairAllButton->GetIsEnabled());
    Screen->RepairAllButton->OnClicked().Broadcast();
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Fully repaired.")));
    EXPECT_EQ(WorkshopScreenLabel(Screen->RepairAllButton), FString(TEXT("NO REPAIRS NEEDED")));
    // Compared with a small tolerance instead of zero, as the damage is a float.
    EXPECT_LT(Van->GetDamageComponent()->GetDamageState().Minor, 0.0001f);

    // VEHICLE REPAIRS: the repair screen of this workshop; back here, the status line is cleared.
    Screen->OpenRepairScreen();
    auto* Repairs = Cast<UVehicleRepairWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Repairs, nullptr);
    EXPECT_EQ(Repairs->GetWorkshop(), Mechanic);
    EXPECT_EQ(Repairs->TitleText->GetText().ToString(), FString(TEXT("CHURCH LANE GARAGE - VEHICLE REPAIRS")));
    UI->PopScreen();
    // The repair screen lay on top of this one in the menu stack, so popping it brings back the
    // same object, not a new one.
    EXPECT_EQ(UI->GetRootWidget()->MenuStack->GetActiveWidget(), Screen);
    EXPECT_TRUE(Screen->StatusText->GetText().IsEmpty());
}

// Closing the screen refreshes the prompt of the point passed to InitWorkshop, and of no other.
// The two halves differ just in whether Point is passed.
TEST_F(MechanicWorkshopScreenTest, OnlyTheWorkshopPointThatOpenedItGetsItsPromptBack)
{
    // Puts the van on the spot of the workshop, within reach of its workshop sphere. The few
    // frames after it let the overlap be noticed before the prompt is asked for.
    Van->SetActorLocationAndRotation(Mechanic->GetActorLocation(), FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
    Play.Step(3);
    UWorkshopInteractionComponent* Point = Van->WorkshopSphere;
    Point->RefreshPrompt();
    // Has to hold first, or the hidden prompts below would prove nothing.
    ASSERT_TRUE(Point->IsPromptVisible());
    // Opened as the hub opens it: closing refreshes nobody's prompt.
    UMechanicWorkshopWidget* Screen = Open(Mechanic);
    // The open menu hides the prompt only when it is refreshed, so the test refreshes it
    // explicitly.
    Point->RefreshPrompt();
    ASSERT_FALSE(Point->IsPromptVisible()) << "hidden under an open menu";
    UI->PopScreen();
    // Still hidden although the van stands in the same place: nothing has refreshed the point
    // since the menu closed.
    EXPECT_FALSE(Point->IsPromptVisible());
    // Opened by the point: closing brings the prompt back.
    Screen = Open(Mechanic, Point);
    ASSERT_NE(Screen, nullptr);
    // The prompt is hidden again in the same way, so that its return can come from nothing but the
    // closing.
    Point->RefreshPrompt();
    ASSERT_FALSE(Point->IsPromptVisible());
    UI->PopScreen();
    EXPECT_TRUE(Point->IsPromptVisible());
}

// The tile stands alone here, without the screen around it. It reports to its owner through
// OnChanged, and the count of those calls is what tells an ignored click from a handled one.
TEST_F(MechanicWorkshopScreenTest, AnUpgradeTileBuysAndSellsAtItsWorkshopAndSaysSo)
{
    // With a single tier the first purchase already uses up the category, so the second one has to
    // be refused.
    OpenCategory(EUpgradeCategory::Engine, 1, 1000.f);
    Economy->FundsGBP = 100000.f;
    auto* Tile = CreateWidget<UWorkshopUpgradeTileWidget>(Play.PlayerController(), UWorkshopUpgradeTileWidget::StaticClass());
    ASSERT_NE(Tile, nullptr);
    ASSERT_TRUE(Tile->RootBorder && Tile->IconSwatch && Tile->IconImage && Tile->NameText && Tile->StatusText);
    EXPECT_EQ(WorkshopScreenLabel(Tile->BuyButton), FString(TEXT("BUY")));
    EXPECT_EQ(WorkshopScreenLabel(Tile->SellButton), FString(TEXT("SELL")));
    int32 Changes = 0;
    Tile->OnChanged.AddLambda([&] { ++Changes; });
    // Without its vehicle and workshop it does nothing.
    Tile->BuyButton->OnClicked().Broadcast();
    EXPECT_EQ(Changes, 0);
    // Vehicle and workshop are the two things the tile needs before it acts. No category is set,
    // and the checks on the engine show that this is the one it starts with.
    Tile->Vehicle = Van;
    Tile->Workshop = Mechanic;
    Tile->BuyButton->OnClicked().Broadcast();
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Van->GetUpgradeComponent()->GetCurrentTierIndex(EUpgradeCategory::Engine), 0);
    Tile->BuyButton->OnClicked().Broadcast(); // refused (no further tier), still a change for the owner
    EXPECT_EQ(Changes, 2);
    Tile->SellButton->OnClicked().Broadcast();
    EXPECT_EQ(Changes, 3);
    // The sale takes the tier from index 0 back to -1, the base equipment.
    EXPECT_EQ(Van->GetUpgradeComponent()->GetCurrentTierIndex(EUpgradeCategory::Engine), -1);
}
} // namespace

namespace {
// In a crew session the purchase is the host's to make from the crew pool: the screen says it has gone
// there, in red (here the player is the host, whose own purchases take the same way); a sale is refused.
TEST(MechanicWorkshopScreenCrew, APurchaseGoesToTheHostAndTheScreenSaysSoInRed)
{
    // Called before the session starts, so that whatever it saves goes to this test's own folder.
    UseOwnSavedDir();
    FPlayTest Play;
    // The game mode is chosen while the level is built, because it has to be in place when the
    // player joins with the options below.
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AKPGameModeCoop::StaticClass(); },
                                  TEXT("PlayTestLevel"), CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1"))),
              nullptr);
    Play.Step(2);
    auto* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    // This level is a plain test level and not the town, so the workshop has to be spawned.
    AMechanicWorkshop* Workshop = Play.Spawn<AMechanicWorkshop>(FVector(5000.0, 0.0, 0.0));
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    ASSERT_TRUE(Workshop && UI && UI->GetRootWidget());
    AKPGameModeCoop* Mode = Play.World()->GetAuthGameMode<AKPGameModeCoop>();
    ASSERT_NE(Mode, nullptr);
    // The pool pays in a crew session, so it is filled instead of the player's own funds. The sync
    // then brings the new balance into the replicated state, which is read outside the game mode.
    Mode->AddPoolIncome(1000000000);
    Mode->SyncReplicatedState();
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    // The catalogue is not cut down here, so its level requirements apply. The experience of level
    // 12 is given so that the engine's next tier is open to the player.
    Progression->AddEXP(Progression->GetEXPRequiredForLevel(12));
    Play.Step(2);

    auto* Screen = Cast<UMechanicWorkshopWidget>(UI->PushScreen(UMechanicWorkshopWidget::StaticClass()));
    ASSERT_NE(Screen, nullptr);
    Screen->InitWorkshop(Workshop, nullptr);
    USorvoMenuButton* Upgrade = Screen->GetUpgradeButton(EUpgradeCategory::Engine);
    ASSERT_NE(Upgrade, nullptr);
    // The row's texts are printed on failure, since they include the reason for a refusal.
    ASSERT_TRUE(Upgrade->GetIsEnabled()) << *JoinWidgetTexts(Screen->GetRowBox(EUpgradeCategory::Engine));
    Upgrade->OnClicked().Broadcast();
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Buying from the crew pool...")));
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.GetSpecifiedColor(), UpgradeScreenColours::Failure);

    // A tier is installed directly, so that there is something to sell and the refusal comes from
    // the crew session and not from bare base equipment.
    Van->GetUpgradeComponent()->RestoreInstalledTiers({{EUpgradeCategory::Engine, 0}});
    Screen->HandleSellClicked(EUpgradeCategory::Engine);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Upgrades can't be sold in a co-op session.")));
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.GetSpecifiedColor(), UpgradeScreenColours::Failure);
}
} // namespace
