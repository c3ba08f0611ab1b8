// The screens the van's keys open in the town: each key opens its own screen with the game's state in
// it; the truck upgrade screen (U) lists and buys the next tiers at the full price; the vehicle
// selection (Tab) lists the fleet by state and switches or takes a vehicle out.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/UI/Screens/AIHelperTelemetryWidget.h"
#include "Kelpmoor/UI/Screens/CardChoiceModalWidget.h"
#include "Kelpmoor/UI/Screens/CardsWidget.h"
#include "Kelpmoor/UI/Screens/ContractsWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/Framework/ActorIterator.h"
#include "Kelpmoor/Jobs/CardSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/Screens/InventoryWidget.h"
#include "Kelpmoor/UI/Screens/RegionMapWidget.h"
#include "Kelpmoor/UI/Screens/TruckUpgradeWidget.h"
#include "Kelpmoor/UI/Screens/UpgradeScreenParts.h"
#include "Kelpmoor/UI/Screens/VehicleSelectionWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Engine/Core/FileHelper.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace
{
// Reads the text block when the button has one and otherwise the label still waiting to be put
// into it, so a button can be checked in either state. A null button gives an empty string, which
// fails a comparison instead of crashing.
FString VehicleScreensLabel(const USorvoMenuButton* Button)
{
    if (!Button)
        return FString();
    return Button->LabelTextBlock ? Button->LabelTextBlock->GetText().ToString() : Button->PendingLabel.ToString();
}

// Gives each test its own new career in the town, with shortcuts for pressing keys, reading the
// open screen and placing vehicles. Van stays the vehicle of the start: once a test has changed
// vehicles, the driven one has to be asked for through Play.
class VehicleScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must precede OpenLevel, or the level would open on whatever career another run had left
        // in the shared folder.
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        // Lets the world run briefly before the pawn and the root widget are asked for; the checks
        // below stop the test early if either is absent.
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        ASSERT_NE(UI, nullptr);
        ASSERT_NE(UI->GetRootWidget(), nullptr);
        Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        ASSERT_TRUE(Fleet && Economy);
    }
    // The settings object is shared by the whole process, so a catalogue changed by one test would
    // reach the next. Restoring it here also covers a test that an ASSERT ended early.
    void TearDown() override { GetMutableDefault<UTruckUpgradeSettings>()->Categories = SavedCatalogue; }
    void Tap(const FKey& Key)
    {
        // The tap is only queued here; the steps after it let the game handle the key and bring
        // the screen it opens or closes up to date before the caller looks.
        Input.Tap(Key);
        Play.Step(2);
    }
    // Looks at the menu stack alone. The card choice opens on the modal stack, so its test asks
    // that stack directly.
    UCommonActivatableWidget* Top() const { return UI->GetRootWidget()->MenuStack->GetActiveWidget(); }
    // A null screen counts as not showing the text, so a screen that failed to open gives a failed
    // expectation rather than a crash.
    static bool Shows(UUserWidget* Screen, const FString& Text)
    {
        return Screen && WidgetShowsText(Screen->WidgetTree->RootWidget, Text);
    }
    // Used for the failure messages, to show what the screen did say.
    static FString Texts(UUserWidget* Screen) { return Screen ? JoinWidgetTexts(Screen->WidgetTree->RootWidget) : FString(); }
    // Hands out the fleet's own record, so a test can set states directly without playing up to
    // them. The reference points into the array: add the vehicles first and fetch the record anew
    // for each change, since a growing array may move its elements.
    FFleetVehicleData& Record(const FGuid& Id)
    {
        for (FFleetVehicleData& Vehicle : Fleet->Vehicles)
            if (Vehicle.VehicleId == Id)
                return Vehicle;
        // A reference has to be returned even for an unknown id, so the caller's write goes to
        // this dummy while the failure is recorded.
        static FFleetVehicleData None;
        ADD_FAILURE() << "no such vehicle";
        return None;
    }
    ATruckYardBase* Yard() const { return ATruckYardBase::FindYard(Play.World()); }
    // The driven van stood still inside the yard.
    void ParkInYard()
    {
        // Asks for the driven pawn instead of using Van, because after SecondVehicleOut the player
        // sits in another vehicle.
        APawn* Driven = Play.PlayerPawn();
        Driven->SetActorLocation(Yard()->GetActorLocation() + FVector(0, 0, 100), false, nullptr, ETeleportType::ResetPhysics);
        // Waits for the yard's own test of being parked, as the vehicle is set down 100 units up
        // and first has to drop and come to rest. The limit of 300 steps turns a vehicle that
        // never settles into a failure.
        ASSERT_TRUE(Play.StepUntil([&] { return Yard()->IsVehicleParkedInYard(Cast<ASorvoVanPawn>(Play.PlayerPawn())); }, 300));
    }
    // A second vehicle taken out onto the map and driven; the first stays where it stands.
    FGuid SecondVehicleOut()
    {
        // Goes through the same two stages as the game's fleet: the vehicle is first stored, then
        // activated at a spot. That spot lies 1500 units to the side of the driven one and 200
        // above it, so the two do not overlap.
        const FGuid Second = Fleet->AddStoredVehicle(EVehicleType::SorvoTruck);
        FString Reason;
        const FTransform Out(FRotator(0, 0, 0), Play.PlayerPawn()->GetActorLocation() + FVector(0, 1500, 200));
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value; callers therefore check the active vehicle or the count themselves.
        EXPECT_TRUE(Fleet->ActivateVehicle(Second, Play.PlayerController(), Out, false, Reason)) << *Reason;
        Play.Step(2);
        return Second;
    }

    FPlayTest Play;
    FScriptedInput Input;
    // Copied while the fixture is constructed, before SetUp or a test body can touch the
    // catalogue, so TearDown always has the unchanged one to put back.
    TArray<FTruckUpgradeCategoryDefinition> SavedCatalogue = GetDefault<UTruckUpgradeSettings>()->Categories;
    ASorvoVanPawn* Van = nullptr;
    USorvoUISubsystem* UI = nullptr;
    UFleetManagementSubsystem* Fleet = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
};

// Walks one table through open, check and close. As the screens follow one another in the same
// world, a screen that failed to close would also upset the next key.
TEST_F(VehicleScreensTest, EachKeyOpensItsScreenWithTheGamesStateAndClosesIt)
{
    struct FCase
    {
        FKey Key;
        UClass* Screen;
        const TCHAR* Title;
        const TCHAR* Row;
    };
    // The title shows that the right screen opened, the row that it was filled from the career: a
    // new one has an empty hopper, an empty card slot, an engine at 100% and one vehicle, the
    // driven one.
    const FCase Cases[] = {
        {EKeys::I, UInventoryWidget::StaticClass(), TEXT("INVENTORY"), TEXT("Hopper is empty.")},
        {EKeys::C, UCardsWidget::StaticClass(), TEXT("Owned Cards"), TEXT("SLOT EMPTY")},
        {EKeys::U, UTruckUpgradeWidget::StaticClass(), TEXT("TRUCK UPGRADES"), TEXT("Current: 100% Power")},
        {EKeys::K, UAIHelperTelemetryWidget::StaticClass(), TEXT("AI HELPER TELEMETRY"),
         TEXT("Hire new helpers at the Truck Yard HQ.")},
        {EKeys::M, URegionMapWidget::StaticClass(), TEXT("REGIONAL EXPANSION"), TEXT("YOU ARE IN")},
        {EKeys::Tab, UVehicleSelectionWidget::StaticClass(), TEXT("VEHICLE SELECTION"), TEXT("DRIVING")},
    };
    for (const FCase& Case : Cases)
    {
        // Names the key in any failure from this pass, as the expectations below are the same
        // lines for six different screens.
        SCOPED_TRACE(*Case.Key.ToString());
        Tap(Case.Key);
        UCommonActivatableWidget* Screen = Top();
        ASSERT_NE(Screen, nullptr);
        EXPECT_TRUE(Screen->IsA(Case.Screen));
        EXPECT_TRUE(Shows(Screen, Case.Title)) << *Texts(Screen);
        EXPECT_TRUE(Shows(Screen, Case.Row)) << *Texts(Screen);
        // The career starts away from the yard and the helper screen has to know it, since its row
        // sends the player there to hire.
        if (auto* Helpers = Cast<UAIHelperTelemetryWidget>(Screen)) { EXPECT_FALSE(Helpers->IsAtTruckYard()); }
        // A screen key closes whatever screen is open; Tab closes its own screen.
        Tap(Case.Key == EKeys::Tab ? EKeys::Tab : EKeys::J);
        EXPECT_FALSE(UI->IsMenuScreenActive());
    }
}

TEST_F(VehicleScreensTest, TheCardsScreenPlaysACard)
{
    UCardSubsystem* Cards = UCardSubsystem::Get(Van);
    ASSERT_NE(Cards, nullptr);
    const FCardDefinition& First = GetDefault<UCardSettings>()->CardPool[0];
    ASSERT_TRUE(Cards->GrantCard(First.CardId));
    // A card id names the kind of card, the instance id this one copy. The newly granted card is
    // the last in the list, and following its instance lets the check below hold even if another
    // copy of the kind is owned.
    const int32 InstanceId = Cards->GetOwnedCards().Last().InstanceId;
    Tap(EKeys::C);
    auto* CardScreen = Cast<UCardsWidget>(Top());
    ASSERT_NE(CardScreen, nullptr);
    EXPECT_TRUE(WidgetShowsText(CardScreen, First.CardName.ToString())) << *JoinWidgetTexts(CardScreen);
    // The screen names its buttons after the card's id, so the test can find the right one without
    // depending on the layout.
    auto* PlayButton =
        CardScreen->WidgetTree->FindWidget<USorvoMenuButton>(FName(*FString::Printf(TEXT("Play_%s"), *First.CardId.ToString())));
    ASSERT_NE(PlayButton, nullptr);
    // Fires the click event itself, so no mouse position is needed; the handler runs at once and
    // the results are checked without a step in between.
    PlayButton->OnClicked().Broadcast();
    EXPECT_FALSE(Cards->GetOwnedCards().ContainsByPredicate([&](const FOwnedCard& C) { return C.InstanceId == InstanceId; }));
    // The screen stays open after the play and reports the card by its display name, not by its
    // id.
    EXPECT_TRUE(WidgetShowsText(CardScreen, FString::Printf(TEXT("\xE2\x9A\xA1 %s activated"), *First.CardName.ToString())))
        << *JoinWidgetTexts(CardScreen);
    Tap(EKeys::C);
}

TEST_F(VehicleScreensTest, ACardChoiceOpensOverTheGameAndGrantsTheOneCardPicked)
{
    UFactoryContractSubsystem* Board = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    UCardSubsystem* Cards = UCardSubsystem::Get(Van);
    ASSERT_TRUE(Board && Cards);
    const TArray<FCardDefinition>& Pool = GetDefault<UCardSettings>()->CardPool;
    ASSERT_GE(Pool.Num(), 3);
    // Mixes an unknown id into the offer and departs from the pool's order. The unknown one must
    // be dropped without costing the cards behind it their rows.
    const TArray<FName> Offered = {Pool[2].CardId, FName(TEXT("NoSuchCard")), Pool[0].CardId, Pool[1].CardId};
    // Both endings run in the same world, so the second pass also shows that a choice can be
    // offered again after an earlier one was closed.
    for (const bool bPick : {true, false})
    {
        SCOPED_TRACE(bPick ? "picked" : "backed out");
        // Counted anew in each pass, because the card picked in the first is still owned in the
        // second.
        const int32 Held = Cards->GetOwnedCards().Num();
        // Sends the offer straight from the board's event, which spares the test from completing a
        // contract to earn one.
        Board->OnCardChoiceOffered.Broadcast(Offered);
        Play.Step(1);
        // The choice sits on the modal stack, above the menu stack that Top reads.
        auto* Modal = Cast<UCardChoiceModalWidget>(UI->GetRootWidget()->ModalStack->GetActiveWidget());
        ASSERT_NE(Modal, nullptr);
        // The title, then one row per card that exists, in the order offered.
        ASSERT_EQ(Modal->ChoiceColumn->GetChildrenCount(), 4);
        // Row 0 maps to Offered[0], while rows 1 and 2 map to Offered[2] and Offered[3]: adding
        // one to the row steps over the unknown id at index 1.
        for (int32 Row = 0; Row < 3; ++Row)
            EXPECT_NE(Modal->WidgetTree->FindWidget<USorvoMenuButton>(
                          FName(*FString::Printf(TEXT("Choose_%s"), *Offered[Row == 0 ? 0 : Row + 1].ToString()))),
                      nullptr);
        if (bPick)
        {
            auto* Choose = Modal->WidgetTree->FindWidget<USorvoMenuButton>(FName(*FString::Printf(TEXT("Choose_%s"), *Pool[0].CardId.ToString())));
            ASSERT_NE(Choose, nullptr);
            Choose->OnClicked().Broadcast();
            Choose->OnClicked().Broadcast(); // a second press of the closed modal grants nothing more
            // Exactly one more than before, although the button was fired twice.
            ASSERT_EQ(Cards->GetOwnedCards().Num(), Held + 1);
            EXPECT_EQ(Cards->GetOwnedCards().Last().CardId, Pool[0].CardId);
        }
        else
        {
            // Backing out must close the choice without granting anything, so the count stays
            // where it was.
            Tap(EKeys::Escape);
            EXPECT_EQ(Cards->GetOwnedCards().Num(), Held);
        }
        // Gives the stack a step to let go of the closed modal before it is expected to be empty.
        Play.Step(1);
        EXPECT_EQ(UI->GetRootWidget()->ModalStack->GetActiveWidget(), nullptr);
    }
}

TEST_F(VehicleScreensTest, TheUpgradeScreenListsItsCategoriesAndChargesTheFullPriceEvenAtTheYard)
{
    UTruckUpgradeComponent* Upgrades = Van->GetUpgradeComponent();
    ASSERT_NE(Upgrades, nullptr);
    ParkInYard();
    // A precondition of the whole test: without a discount in force here, a charge of £5,000 would
    // not show that this screen ignores it.
    ASSERT_LT(Fleet->GetUpgradeDiscountMultiplier(), 0.99f) << "the yard's workshop gives a discount";
    Tap(EKeys::U);
    auto* Screen = Cast<UTruckUpgradeWidget>(Top());
    ASSERT_NE(Screen, nullptr);

    // Without auto-loaders: five rows, in the screen's order.
    Upgrades->bHasAutoLoaders = false;
    // The flag is set directly on the component, which the open screen does not notice, so the
    // rows have to be rebuilt after each such change. The same goes for the funds further down.
    Screen->RebuildRows();
    const TArray<EUpgradeCategory> Five = {EUpgradeCategory::Engine, EUpgradeCategory::StorageCapacity,
                                           EUpgradeCategory::CollectionSystem, EUpgradeCategory::Suspension,
                                           EUpgradeCategory::Tyres};
    EXPECT_EQ(Screen->GetRowCategories(), Five);
    Upgrades->bHasAutoLoaders = true;
    Screen->RebuildRows();
    // The auto-loader row is not appended: it takes index 2, right after the storage capacity.
    EXPECT_EQ(Screen->GetRowCategories().Num(), 6);
    EXPECT_EQ(Screen->GetRowCategories()[2], EUpgradeCategory::AutoLoaderCount);

    // Short of money: the refusal in orange and no purchase; enough (and the level): the full £5,000.
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    // The level is raised first, so that money is what still stands between the van and the tier,
    // and £50,000 alone then enables the button.
    Progression->AddEXP(Progression->GetEXPRequiredForLevel(12));
    Economy->FundsGBP = 100.f;
    Screen->RebuildRows();
    FString Refusal;
    // The refusal is taken from the component and then looked for on the screen, so the test holds
    // the two together without fixing the wording itself.
    ASSERT_FALSE(Upgrades->CanPurchaseNextUpgrade(EUpgradeCategory::Engine, Refusal));
    // Searches the rows only, because the reason belongs to the category's row and not to the
    // status line.
    UTextBlock* Reason = FindTextBlockShowing(Screen->RowsColumn, Refusal);
    ASSERT_NE(Reason, nullptr) << *Texts(Screen);
    EXPECT_EQ(Reason->ColorAndOpacity.GetSpecifiedColor(), UpgradeScreenColours::Reason);
    EXPECT_FALSE(Screen->GetUpgradeButton(EUpgradeCategory::Engine)->GetIsEnabled());

    Economy->FundsGBP = 50000.f;
    Screen->RebuildRows();
    EXPECT_TRUE(Shows(Screen, TEXT("Next: 110% Power"))) << *Texts(Screen);
    EXPECT_TRUE(Shows(Screen, TEXT("Cost: £5,000"))) << *Texts(Screen);
    // An ASSERT, since a click event fired on a button that should be disabled would make the
    // purchase checks below meaningless.
    ASSERT_TRUE(Screen->GetUpgradeButton(EUpgradeCategory::Engine)->GetIsEnabled());
    Screen->GetUpgradeButton(EUpgradeCategory::Engine)->OnClicked().Broadcast();
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(EUpgradeCategory::Engine), 0);
    // Adds up the company's upgrade entries, where money spent is negative. With one purchase the
    // sum is the price paid: -5,000 here, while the yard's workshop price would have left -4,500.
    float Charged = 0.f;
    for (const FCompanyTransaction& Entry : Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions)
        if (Entry.Category == ECompanyTransactionCategory::Upgrade)
            Charged += Entry.Amount;
    EXPECT_NEAR(Charged, -5000.f, 0.5f) << "no workshop discount on the road's screen";
    // The status keeps what was bought, the change and the price, since the rebuilt row already
    // speaks of the tier after it.
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Engine UPGRADED\n100% Power -> 110% Power\nCost: £5,000")));
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.GetSpecifiedColor(), UpgradeScreenColours::Success);
    EXPECT_TRUE(Shows(Screen, TEXT("Current: 110% Power"))) << "the rows are rebuilt";
    // The action closes the screen again.
    Tap(EKeys::U);
    EXPECT_FALSE(UI->IsMenuScreenActive());
}

// Cuts the storage category down to a single tier, so that one purchase takes it from its first
// offer to maxed out and both states can be read from the same screen.
TEST_F(VehicleScreensTest, TheUpgradeScreenShowsTheNextCapacityOnTheBaseWeightAndAMaxedCategory)
{
    UTruckUpgradeComponent* Upgrades = Van->GetUpgradeComponent();
    USorvoVanMovementComponent* Movement = Van->GetVanMovementComponent();
    ASSERT_TRUE(Upgrades && Movement);
    // A catalogue whose one capacity tier adds half again, for anyone.
    UTruckUpgradeSettings* Catalogue = GetMutableDefault<UTruckUpgradeSettings>();
    // FindCategory only hands out a const pointer. Casting that away is valid because the
    // catalogue comes from GetMutableDefault and is not itself const; TearDown undoes the edits.
    FTruckUpgradeCategoryDefinition* Storage = const_cast<FTruckUpgradeCategoryDefinition*>(
        Catalogue->FindCategory(EUpgradeCategory::StorageCapacity));
    ASSERT_NE(Storage, nullptr);
    // With one tier left, index 0 is also the last index, which is what makes the category maxed
    // after one purchase.
    Storage->Tiers.SetNum(1);
    Storage->Tiers[0].PrimaryValue = 1.5f;
    Storage->Tiers[0].Cost = 1000.f;
    // Level, reputation, feature and prerequisite are all opened up from here on, so the price is
    // the one condition left and £5,000 covers it.
    Storage->Tiers[0].RequiredLevel = 1;
    Storage->Tiers[0].RequiredReputation = 0.f;
    Storage->Tiers[0].RequiredFeature = NAME_None;
    Storage->Tiers[0].bRequiresPrerequisite = false;
    // Read before the purchase. The tier's value multiplies this base and not the limit in force:
    // a base of 2,000 kg would give 3,000 with the factor of 1.5.
    const double Base = Movement->GetBaseMaxGrossVehicleWeightKg();
    // Rounds halves up to whole kilograms before formatting, so 2,999.5 becomes 3,000, in the same
    // grouped form the screen uses.
    auto Kg = [](double Value) { return FText::AsNumber(int64(std::floor(Value + 0.5))).ToString(); };
    Economy->FundsGBP = 5000.f;
    Tap(EKeys::U);
    auto* Screen = Cast<UTruckUpgradeWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    EXPECT_TRUE(Shows(Screen, TEXT("Current: ") + Kg(Movement->GetMaxGrossVehicleWeightKg()) + TEXT(" kg"))) << *Texts(Screen);
    EXPECT_TRUE(Shows(Screen, TEXT("Next: ") + Kg(Base * 1.5) + TEXT(" kg"))) << *Texts(Screen);
    EXPECT_TRUE(Shows(Screen, TEXT("Cost: £1,000"))) << *Texts(Screen);
    // Calls the handler directly instead of through the button; the tier check after it prints the
    // status line, where a refusal would be worded.
    Screen->HandleUpgradeClicked(EUpgradeCategory::StorageCapacity);
    ASSERT_EQ(Upgrades->GetCurrentTierIndex(EUpgradeCategory::StorageCapacity), 0) << *Screen->StatusText->GetText().ToString();
    // Checks the vehicle itself, so the new limit has reached the movement component and is not
    // just a figure on the screen.
    EXPECT_NEAR(Movement->GetMaxGrossVehicleWeightKg(), Base * 1.5, 1.0);
    const FString Now = TEXT("Current: ") + Kg(Movement->GetMaxGrossVehicleWeightKg()) + TEXT(" kg");
    EXPECT_TRUE(Shows(Screen, Now)) << *Texts(Screen);
    // Maxed: the pips all filled, MAXED OUT, an empty third line and a disabled UPGRADE.
    EXPECT_TRUE(Shows(Screen, TEXT("MAXED OUT")));
    // Index 0 of one tier gives two filled pips, one for the base and one for the tier.
    EXPECT_TRUE(Shows(Screen, MakeUpgradePips(0, 1))) << *Texts(Screen);
    EXPECT_EQ(MakeUpgradePips(0, 1), FString(TEXT("\u25CF\u25CF")));
    USorvoMenuButton* Button = Screen->GetUpgradeButton(EUpgradeCategory::StorageCapacity);
    EXPECT_FALSE(Button->GetIsEnabled());
    // The button of a maxed category keeps its plain label without a price; only its disabled
    // state shows that there is nothing to buy.
    EXPECT_EQ(VehicleScreensLabel(Button), FString(TEXT("UPGRADE")));
    // Looks in the rows alone, because the status line still carries the cost of the purchase just
    // made.
    EXPECT_FALSE(WidgetShowsText(Screen->RowsColumn, TEXT("Cost: £1,000"))) << "the third line is empty";
}

// There is one pip more than there are tiers, and the filled ones number the index plus two: -1 of
// three tiers fills one of four, 0 fills two, 2 fills all four. A category without tiers still
// shows its base pip.
TEST(UpgradeScreenParts, ThePipsCountTheBaseAndEachTier)
{
    EXPECT_EQ(MakeUpgradePips(-1, 3), FString(TEXT("\u25CF\u25CB\u25CB\u25CB")));
    EXPECT_EQ(MakeUpgradePips(0, 3), FString(TEXT("\u25CF\u25CF\u25CB\u25CB")));
    EXPECT_EQ(MakeUpgradePips(2, 3), FString(TEXT("\u25CF\u25CF\u25CF\u25CF")));
    EXPECT_EQ(MakeUpgradePips(-1, 0), FString(TEXT("\u25CF")));
}

// Follows one fleet through three situations: one vehicle active, two active on the road, and two
// active with the driven one in the yard. The heading, the order of the rows and the buttons
// change with each.
TEST_F(VehicleScreensTest, TheSelectionListsTheFleetByStateWithOneOrTwoVehiclesActive)
{
    const FGuid First = Fleet->GetActiveVehicleId();
    const FGuid InYard = Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
    ASSERT_TRUE(InYard.IsValid());

    // One vehicle active, away from the yard: the yard's vehicle can be taken out.
    Tap(EKeys::Tab);
    auto* Screen = Cast<UVehicleSelectionWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->HeadingText->GetText().ToString(), FString(TEXT("Select another active vehicle")));
    // Compares only the opening words, which tell the two situations apart, and leaves the rest of
    // the sentence free.
    EXPECT_TRUE(Screen->DrivingText->GetText().ToString().StartsWith(TEXT("Your current vehicle stays where it is")));
    ASSERT_EQ(Screen->GetRowVehicleIds().Num(), 2);
    EXPECT_EQ(Screen->GetRowVehicleIds()[0], First);
    // No button at all, which differs from the disabled button that a waiting vehicle gets further
    // down.
    EXPECT_EQ(Screen->GetRowButton(First), nullptr) << "the driven vehicle has no action";
    EXPECT_TRUE(Shows(Screen->GetRowCards()[0], TEXT("DRIVING")));
    EXPECT_TRUE(Shows(Screen->GetRowCards()[1], TEXT("IN THE TRUCK YARD")));
    ASSERT_NE(Screen->GetRowButton(InYard), nullptr);
    EXPECT_TRUE(Screen->GetRowButton(InYard)->GetIsEnabled());
    Tap(EKeys::Tab);

    // Two active, driving outside the yard: the yard's vehicles wait, the other active one can be switched to.
    const FGuid Second = SecondVehicleOut();
    ASSERT_EQ(Fleet->GetActiveVehicleCount(), 2);
    // Pushes the screen instead of pressing Tab, because with two vehicles active on the road Tab
    // switches straight to the other and the list would not appear.
    UI->PushScreen(UVehicleSelectionWidget::StaticClass());
    Play.Step(1);
    Screen = Cast<UVehicleSelectionWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->HeadingText->GetText().ToString(), FString(TEXT("Two vehicles active")));
    ASSERT_EQ(Screen->GetRowVehicleIds().Num(), 3);
    // The driven vehicle leads the list even though it joined the fleet last, followed by the
    // other active one and then the stored one.
    EXPECT_EQ(Screen->GetRowVehicleIds()[0], Second);
    EXPECT_EQ(Screen->GetRowVehicleIds()[1], First) << "the one left on the map comes first";
    EXPECT_TRUE(Shows(Screen->GetRowCards()[1], TEXT("ACTIVE - ON THE MAP")));
    EXPECT_TRUE(Screen->GetRowButton(First)->GetIsEnabled());
    EXPECT_EQ(VehicleScreensLabel(Screen->GetRowButton(First)), FString(TEXT("SWITCH TO")));
    // With two vehicles already out, a third cannot be taken from the yard, so its button is there
    // but disabled.
    EXPECT_FALSE(Screen->GetRowButton(InYard)->GetIsEnabled());
    // Closed before the van is moved, so that the list pushed next is built from the new position.
    UI->PopScreen();

    // Parked inside the yard, its vehicles can be taken out again and the driven one goes back in.
    ParkInYard();
    UI->PushScreen(UVehicleSelectionWidget::StaticClass());
    Play.Step(1);
    Screen = Cast<UVehicleSelectionWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    // Two vehicles are still active at this point, but the driven one would go back into the yard
    // on a change, which makes room for another; hence the heading for a single one.
    EXPECT_EQ(Screen->HeadingText->GetText().ToString(), FString(TEXT("Select another active vehicle")));
    EXPECT_TRUE(Screen->DrivingText->GetText().ToString().StartsWith(TEXT("Your current vehicle is parked at the truck yard")));
    EXPECT_TRUE(Screen->GetRowButton(InYard)->GetIsEnabled());
}

// Sets up a fleet by hand in which each stored vehicle is blocked for its own reason, and uses the
// same rows to check the names and the fuel gauges at their limits.
TEST_F(VehicleScreensTest, TheSelectionTagsBlockedVehiclesAndNamesAndGaugesEachRow)
{
    const FGuid First = Fleet->GetActiveVehicleId();
    const FGuid Mechanic = Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
    const FGuid Dead = Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
    const FGuid Helper = Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
    // This vehicle is also wrecked, with major damage of 1, so its row shows that being at the
    // mechanic takes precedence over the dead engine in the tag.
    Record(Mechanic).bParkedAtMechanic = true;
    Record(Mechanic).Damage.Major = 1.f;
    Record(Mechanic).VehicleName = TEXT("Old Faithful");
    // Just under 1, yet it has to count as a dead engine: the limit lies a little below full
    // damage.
    Record(Dead).Damage.Major = 0.999f;
    // The type's own name in lower case, which the row must treat as no name of its own.
    Record(Dead).VehicleName = UTruckYardSettings::GetVehicleTypeDisplayName(EVehicleType::MediumRecyclingTruck).ToString().ToLower();
    // 25 of 100 is exactly the 0.25 boundary. The helper's 24.9 below it also rounds to 25% in the
    // label but falls on the other side for the colour.
    Record(Dead).CurrentFuel = 25.f;
    Record(Dead).MaxFuel = 100.f;
    Record(Helper).Status = EVehicleStatus::Deployed;
    Record(Helper).CurrentFuel = 24.9f;
    Record(Helper).MaxFuel = 100.f;

    UI->PushScreen(UVehicleSelectionWidget::StaticClass());
    Play.Step(1);
    auto* Screen = Cast<UVehicleSelectionWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    ASSERT_EQ(Screen->GetRowVehicleIds().Num(), 4);
    struct FRow
    {
        FGuid Id;
        const TCHAR* Tag;
    };
    const FRow Rows[] = {{Mechanic, TEXT("AT THE MECHANIC - NEEDS REPAIRS")},
                         {Dead, TEXT("ENGINE DEAD - NEEDS REPAIRS")},
                         {Helper, TEXT("OUT WITH AN AI HELPER")}};
    for (const FRow& Row : Rows)
    {
        // The ids and the cards run in parallel, so the position of the id gives the card of the
        // same vehicle.
        const int32 Index = Screen->GetRowVehicleIds().Find(Row.Id);
        ASSERT_NE(Index, INDEX_NONE);
        USorvoSelectableCard* Card = Screen->GetRowCards()[Index];
        EXPECT_TRUE(Shows(Card, Row.Tag)) << *Texts(Card);
        // A blocked vehicle gets no button at all, and its card is dimmed to 0.7 while the driven
        // one keeps full opacity.
        EXPECT_EQ(Screen->GetRowButton(Row.Id), nullptr) << Row.Tag;
        EXPECT_FLOAT_EQ(Card->GetRenderOpacity(), 0.7f);
    }
    EXPECT_FLOAT_EQ(Screen->GetRowCards()[0]->GetRenderOpacity(), 1.f);
    // The name: the vehicle's own, unless it only repeats its type's (in any case).
    const int32 DeadRow = Screen->GetRowVehicleIds().Find(Dead);
    const FString TypeName = UTruckYardSettings::GetVehicleTypeDisplayName(EVehicleType::MediumRecyclingTruck).ToString();
    // The name is the first text on a card, so index 0 is enough; the type's name appears in its
    // proper case and not in the record's lower case.
    EXPECT_EQ(CollectWidgetTexts(Screen->GetRowCards()[DeadRow])[0], TypeName);
    EXPECT_EQ(CollectWidgetTexts(Screen->GetRowCards()[Screen->GetRowVehicleIds().Find(Mechanic)])[0], FString(TEXT("Old Faithful")));
    // The gauges: the label rounds, the colour goes by the fraction itself.
    EXPECT_TRUE(Shows(Screen->GetRowCards()[DeadRow], TEXT("FUEL  25%")));
    EXPECT_TRUE(Shows(Screen->GetRowCards()[Screen->GetRowVehicleIds().Find(Helper)], TEXT("FUEL  25%")));
    // The lower ends of the bands belong to them: 0.25 is already amber and 0.249 still red, while
    // 0.5 is already green. Fuel at 24.9% is therefore labelled 25% and drawn in red.
    EXPECT_EQ(UVehicleSelectionWidget::GetGaugeColour(0.25f), FLinearColor(1.f, 0.75f, 0.1f, 1.f));
    EXPECT_EQ(UVehicleSelectionWidget::GetGaugeColour(0.249f), FLinearColor(1.f, 0.42f, 0.32f, 1.f));
    EXPECT_EQ(UVehicleSelectionWidget::GetGaugeColour(0.5f), FLinearColor(0.45f, 0.9f, 0.45f, 1.f));
    UI->PopScreen();

    // An engine-dead vehicle left on the map is still just active there.
    const FGuid Second = SecondVehicleOut();
    ASSERT_EQ(Fleet->GetActiveVehicleId(), Second);
    FVehicleDamageState Wrecked;
    Wrecked.Major = 1.f;
    // Applied only after the first vehicle has been left on the map. The same damage that blocks a
    // stored vehicle must not block this one, which keeps its tag and its button.
    Fleet->SetVehicleDamageState(First, Wrecked);
    UI->PushScreen(UVehicleSelectionWidget::StaticClass());
    Play.Step(1);
    Screen = Cast<UVehicleSelectionWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    const int32 FirstRow = Screen->GetRowVehicleIds().Find(First);
    ASSERT_NE(FirstRow, INDEX_NONE);
    EXPECT_TRUE(Shows(Screen->GetRowCards()[FirstRow], TEXT("ACTIVE - ON THE MAP"))) << *Texts(Screen->GetRowCards()[FirstRow]);
    EXPECT_NE(Screen->GetRowButton(First), nullptr);
}

// Makes the changes through the list's buttons, once from the road and once from the yard, and
// checks the fleet's state and the message that follows each.
TEST_F(VehicleScreensTest, TheSelectionTakesOutOrSwitchesAndSaysWhichIsDriven)
{
    // The news of who is driven arrives as a region message, so the collector is bound before the
    // first change.
    TArray<FString> Messages;
    Play.GameInstance()->GetSubsystem<URegionSubsystem>()->OnRegionMessage.AddLambda(
        [&](const FString& Message, bool) { Messages.Add(Message); });
    const FGuid First = Fleet->GetActiveVehicleId();
    const FGuid InYard = Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
    // The records are copied up front because the messages use the vehicles' own names, which the
    // test then need not know.
    FFleetVehicleData FirstRecord, Taken;
    ASSERT_TRUE(Fleet->GetVehicleData(First, FirstRecord));
    ASSERT_TRUE(Fleet->GetVehicleData(InYard, Taken));

    // Out on the road, a vehicle taken out of the yard leaves the first one active where it stands.
    Tap(EKeys::Tab);
    auto* Screen = Cast<UVehicleSelectionWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    Screen->GetRowButton(InYard)->OnClicked().Broadcast();
    Play.Step(2);
    ASSERT_EQ(Fleet->GetActiveVehicleId(), InYard);
    // A change that succeeds closes the list by itself; a refusal leaves it open, as the test of
    // the held Tab shows.
    EXPECT_FALSE(UI->IsMenuScreenActive());
    ASSERT_FALSE(Messages.IsEmpty());
    // The longer message belongs to taking out a second vehicle, when two are active afterwards.
    // Returning to the first below leaves only one active and gets the short form.
    EXPECT_EQ(Messages.Last(),
              FString::Printf(TEXT("Now driving %s. Two vehicles active -- press Tab to switch between them."), *Taken.VehicleName));

    // It stands in the yard, where Tab opens the list even with another vehicle out; SWITCH TO puts it
    // back in the yard and drives the first.
    ParkInYard();
    Tap(EKeys::Tab);
    Screen = Cast<UVehicleSelectionWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    USorvoMenuButton* Switch = Screen->GetRowButton(First);
    ASSERT_NE(Switch, nullptr);
    Switch->OnClicked().Broadcast();
    Play.Step(2);
    EXPECT_EQ(Fleet->GetActiveVehicleId(), First);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    // This local hides the fixture's Record method for the rest of the test.
    FFleetVehicleData Record;
    ASSERT_TRUE(Fleet->GetVehicleData(InYard, Record));
    EXPECT_EQ(Record.Status, EVehicleStatus::Stored) << "parked in the yard, it went back in";
    EXPECT_EQ(Messages.Last(), FString::Printf(TEXT("Now driving %s."), *FirstRecord.VehicleName));
}

// Covers the one case in which Tab opens no list: two vehicles active and the driven one outside
// the yard. The change happens within the tap, and the message is the short one even though both
// vehicles remain out.
TEST_F(VehicleScreensTest, TabOnTheRoadSwitchesStraightToTheOtherVehicleOutOnTheMap)
{
    const FGuid First = Fleet->GetActiveVehicleId();
    const FGuid Second = SecondVehicleOut();
    ASSERT_EQ(Fleet->GetActiveVehicleId(), Second);
    TArray<FString> Messages;
    Play.GameInstance()->GetSubsystem<URegionSubsystem>()->OnRegionMessage.AddLambda(
        [&](const FString& Message, bool) { Messages.Add(Message); });
    FFleetVehicleData FirstRecord;
    ASSERT_TRUE(Fleet->GetVehicleData(First, FirstRecord));
    Tap(EKeys::Tab);
    EXPECT_EQ(Fleet->GetActiveVehicleId(), First);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    ASSERT_FALSE(Messages.IsEmpty());
    EXPECT_EQ(Messages.Last(), FString::Printf("Now driving %s.", *FirstRecord.VehicleName));
}

// Tells a fresh press from the repeats a held key sends, then checks that a refused choice changes
// neither the screen nor the driven vehicle.
TEST_F(VehicleScreensTest, AHeldTabClosesTheSelectionOnceAndARefusalStaysOnIt)
{
    Tap(EKeys::Tab);
    ASSERT_NE(Cast<UVehicleSelectionWidget>(Top()), nullptr);
    // Repeats while it is open are swallowed.
    Input.Repeat(EKeys::Tab);
    Input.Repeat(EKeys::Tab);
    Play.Step(2);
    EXPECT_NE(Cast<UVehicleSelectionWidget>(Top()), nullptr);
    // A press closes it; the repeats of that press neither reopen it nor switch.
    const FGuid Driven = Fleet->GetActiveVehicleId();
    // Pressed without a release, so the repeats that follow belong to the same hold as the press
    // that closed the list.
    Input.Press(EKeys::Tab);
    Play.Step(1);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    // One repeat per step, so that each is handled in a step of its own, as with a key that is
    // really held down.
    for (int32 Repeat = 0; Repeat < 4; ++Repeat)
    {
        Input.Repeat(EKeys::Tab);
        Play.Step(1);
    }
    // Letting go must not act either; the list stays closed and the driven vehicle the same.
    Input.Release(EKeys::Tab);
    Play.Step(1);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    EXPECT_EQ(Fleet->GetActiveVehicleId(), Driven);

    // The yard refuses a vehicle still rolling inside it: the reason shows and the list stays.
    const FGuid InYard = Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
    ParkInYard();
    UI->PushScreen(UVehicleSelectionWidget::StaticClass());
    Play.Step(1);
    auto* Screen = Cast<UVehicleSelectionWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    // Given after the list is open and directly before the choice, with no step between them, so
    // the van is still moving at this speed when the yard looks at it.
    Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(800, 0, 0));
    Screen->SelectVehicle(InYard);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(),
              FString(TEXT("Stop your vehicle to park it at the truck yard before selecting another.")));
    // The very same widget must still be on top, not a new list opened in its place.
    EXPECT_EQ(Top(), Screen);
    EXPECT_EQ(Fleet->GetActiveVehicleId(), Driven);
}
} // namespace

namespace
{
// The real game: the screen keys open their screens in the town, drawn with the game's own texts.
TEST(VehicleScreensGame, TheKeysOpenTheScreensInTheGameItself)
{
    // Comes before the folder is read on the next line, so that the script, the intro setting and
    // the run's output all end up in this test's own place.
    UseOwnSavedDir();
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    // Without this a new career would begin with its intro, and the keys of the script would not
    // meet the town.
    SkipNewGameIntroIn(Saved);
    const FString Script = FPaths::Combine(Saved, TEXT("ScreenKeys.txt"));
    // Each screen is opened, searched and closed with its own key before the next one opens. The
    // contracts screen comes last and stays open, because its ACCEPT button is clicked and both
    // the confirmation and the new ABANDON button are looked for there.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("120 I\n130 find \"Hopper is empty.\"\n140 I\n150 K\n"
                                                   "160 find \"Hire new helpers at the Truck Yard HQ.\"\n170 K\n180 U\n"
                                                   "190 find \"TRUCK UPGRADES\"\n200 U\n210 J\n220 click \"ACCEPT\"\n"
                                                   "230 find \"Contract accepted.\"\n230 find \"ABANDON CONTRACT\"\n"),
                                              *Script));
    // 250 frames reach past the script's last line at 230, so the game ends by itself after the
    // final searches.
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=250 -InputScript=%s"), *Script),
                                        FPaths::Combine(Saved, TEXT("Run")));
    // An ASSERT, because the output of a run that crashed or failed to start says nothing about
    // the screens.
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    // The closing quote and the \"at\" belong to the searched text: they occur where a text was
    // found, while a failed search says that it is not on screen.
    for (const TCHAR* Text : {TEXT("\"Hopper is empty.\" at "), TEXT("\"Hire new helpers at the Truck Yard HQ.\" at "),
                              TEXT("\"TRUCK UPGRADES\" at "), TEXT("\"Contract accepted.\" at "),
                              TEXT("\"ABANDON CONTRACT\" at ")})
        EXPECT_TRUE(Run.Output.Contains(Text)) << Text << "\n" << *Run.Output;
}
} // namespace
