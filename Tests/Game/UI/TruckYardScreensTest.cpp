// The showroom, its details, the production screen's frame, the truck yard hub and the office on the
// town's own places and subsystems: what each shows and does at the edges of its rules.
#include <gtest/gtest.h>

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WrapBox.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/TruckYardWorkshop.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/Screens/AIHelperTelemetryWidget.h"
#include "Kelpmoor/UI/Screens/CompanyRecordsWidget.h"
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"
#include "Kelpmoor/UI/Screens/MechanicWorkshopWidget.h"
#include "Kelpmoor/UI/Screens/ProductionWidget.h"
#include "Kelpmoor/UI/Screens/RegionMapWidget.h"
#include "Kelpmoor/UI/Screens/ShowroomWidget.h"
#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"
#include "Kelpmoor/UI/Screens/TruckYardOfficeWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Game/UI/TownScreenTest.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace {
// Adds the fleet, the economy, the town's showroom and its yard to the town fixture, with helpers
// that open a screen and read back its texts and colours. The tests write funds, stock and tiers
// straight into these objects and then refresh the screen by hand where it is already open.
class TruckYardScreensTest : public FTownScreenTest
{
protected:
    void SetUp() override
    {
        FTownScreenTest::SetUp();
        // A failed ASSERT in the base only returns from the base's SetUp, so without this check
        // the lines below would run on a level that never opened.
        if (HasFatalFailure()) return;
        Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        // The base fetches UI but leaves checking it to the derived fixture. The root is needed
        // too, since a push without one returns null.
        ASSERT_TRUE(UI && UI->GetRootWidget() && Fleet && Economy);
        TArray<AActor*> Found;
        UGameplayStatics::GetAllActorsOfClass(Play.World(), AVehicleShowroom::StaticClass(), Found);
        ASSERT_FALSE(Found.IsEmpty());
        Showroom = Cast<AVehicleShowroom>(Found[0]);
        Yard = ATruckYardBase::FindYard(Play.World());
        ASSERT_NE(Yard, nullptr);
    }
    // Pushes T and hands it back typed. It uses EXPECT because ASSERT can't be used in a function
    // that returns a value, so null can come back and the callers check for it.
    template <typename T> T* Open()
    {
        T* Screen = Cast<T>(UI->PushScreen(T::StaticClass()));
        EXPECT_NE(Screen, nullptr);
        return Screen;
    }
    UShowroomWidget* OpenShowroom()
    {
        UShowroomWidget* Screen = Open<UShowroomWidget>();
        // The showroom is handed over after the push: the screen has no offers to show until
        // InitShowroom tells it whose stock to read.
        if (Screen)
            Screen->InitShowroom(Showroom, nullptr);
        return Screen;
    }
    // Takes the yard as a parameter, so a test can pass one of its own in place of the town's.
    UTruckYardHubWidget* OpenHub(ATruckYardBase* Which)
    {
        UTruckYardHubWidget* Hub = Open<UTruckYardHubWidget>();
        if (Hub)
            Hub->InitHub(Which, nullptr);
        return Hub;
    }
    static FString Text(const UCommonTextBlock* Block)
    {
        // A missing block becomes a readable word, so a comparison fails with a message instead of
        // crashing the test run.
        return Block ? Block->GetText().ToString() : FString(TEXT("<none>"));
    }
    static FLinearColor Colour(const UCommonTextBlock* Block) { return Block->ColorAndOpacity.GetSpecifiedColor(); }
    // The pill's text of an offer card (the text drawn on a pill is the only near-black one).
    static FString PillOf(const USorvoSelectableCard* Card)
    {
        // Walks the card's whole widget tree and keeps the text whose red is below 0.1. The result
        // is empty when no text is that dark, and the last match wins if there are several.
        FString Pill;
        TArray<UWidget*> All;
        Card->WidgetTree->GetAllWidgets(All);
        for (UWidget* W : All)
            if (const UTextBlock* T = Cast<UTextBlock>(W); T && T->ColorAndOpacity.GetSpecifiedColor().R < 0.1f)
                Pill = T->GetText().ToString();
        return Pill;
    }
    // A vehicle type the regions still lock, if the town has one.
    bool FindLockedType(EVehicleType& Out) const
    {
        // Out is written only when a locked type is found, so the caller must go by the return
        // value. The gate's reason is not needed here and is dropped.
        const URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
        for (EVehicleType Type : AVehicleShowroom::DefaultStock())
        {
            FString Why;
            if (Regions && !Regions->CheckVehicleTypeGate(Type, Why))
            {
                Out = Type;
                return true;
            }
        }
        return false;
    }
    float PriceOf(EVehicleType Type) const
    {
        // Type must have a price in the settings, because the result of Find is dereferenced
        // directly.
        return *GetDefault<UTruckYardSettings>()->BasePurchasePriceByType.Find(Type);
    }
    void FillYard()
    {
        // Fills whatever is left: with 3 spaces and 1 vehicle it adds 2, and in a full yard it
        // does nothing.
        while (Fleet->Vehicles.Num() < Fleet->GetVehicleCapacity())
            Fleet->AddStoredVehicle(EVehicleType::StarterCollectionTruck);
    }

    // All four are borrowed from the game instance and the world that Play holds, and stay valid
    // while that level is open.
    UFleetManagementSubsystem* Fleet = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    AVehicleShowroom* Showroom = nullptr;
    ATruckYardBase* Yard = nullptr;
};

TEST_F(TruckYardScreensTest, ShowroomPillsFollowTheFleetsOrderOfRefusals)
{
    const EVehicleType Truck = EVehicleType::SorvoTruck;
    // The starting value is only a placeholder; Locked is used where bHaveLocked is true.
    EVehicleType Locked = EVehicleType::SorvoTruck;
    const bool bHaveLocked = FindLockedType(Locked);
    Showroom->StockedVehicleTypes = {Truck, EVehicleType::RetiredContainerHaulageTruck, EVehicleType::ElectricVan};
    if (bHaveLocked)
        Showroom->StockedVehicleTypes.Add(Locked);
    Showroom->StockedTrailerTypes = {ETrailerType::HeavyIndustrial};

    // Funds exactly the price: buyable, and the retired hauler has no card; vehicles first, then trailers.
    Economy->FundsGBP = PriceOf(Truck);
    UShowroomWidget* Screen = OpenShowroom();
    ASSERT_NE(Screen, nullptr);
    TArray<int32> Expected = {int32(Truck), int32(EVehicleType::ElectricVan)};
    if (bHaveLocked)
        Expected.Add(int32(Locked));
    // Vehicles and trailers share one range of integer ids. Adding the base keeps a trailer's id
    // apart from the vehicle types, so a single number can name any card.
    Expected.Add(UShowroomWidget::TrailerOfferBase + int32(ETrailerType::HeavyIndustrial));
    EXPECT_EQ(Screen->GetOfferOrder(), Expected);
    EXPECT_EQ(PillOf(Screen->GetOfferCard(int32(Truck))), FString(TEXT("AVAILABLE")));
    EXPECT_TRUE(Screen->GetOfferBuyButton(int32(Truck))->GetIsEnabled());

    // A pound short: CAN'T AFFORD, not greyed, BUY off.
    Economy->FundsGBP = PriceOf(Truck) - 1.f;
    // The funds were written directly, so the open screen is told to read them again.
    Screen->RefreshShowroom();
    EXPECT_EQ(PillOf(Screen->GetOfferCard(int32(Truck))), FString(TEXT("CAN'T AFFORD")));
    EXPECT_EQ(Screen->GetOfferCard(int32(Truck))->GetRenderOpacity(), 1.f);
    EXPECT_FALSE(Screen->GetOfferBuyButton(int32(Truck))->GetIsEnabled());

    // A full yard outranks the money; a lock outranks the full yard, and greys the card with no activation.
    FillYard();
    // The funds are still a pound short at this point, so the pill has two reasons to choose from,
    // and YARD FULL must win over CAN'T AFFORD.
    Screen->RefreshShowroom();
    EXPECT_EQ(PillOf(Screen->GetOfferCard(int32(Truck))), FString(TEXT("YARD FULL")));
    EXPECT_EQ(Screen->GetOfferCard(int32(Truck))->GetRenderOpacity(), 1.f);
    if (bHaveLocked)
    {
        // This card has all three reasons against it at once: the lock, the full yard and possibly
        // the money. The lock is the one shown, and the only one that fades the card to 0.6.
        USorvoSelectableCard* Card = Screen->GetOfferCard(int32(Locked));
        EXPECT_EQ(PillOf(Card), FString(TEXT("LOCKED")));
        EXPECT_FLOAT_EQ(Card->GetRenderOpacity(), 0.6f);
        EXPECT_FALSE(Screen->GetOfferBuyButton(int32(Locked))->GetIsEnabled());
        EXPECT_FALSE(bool(Card->OnCardActivated)) << "a greyed card does nothing on activation";
    }
    UI->PopScreen();
}

TEST_F(TruckYardScreensTest, ShowroomYardLineTurnsOrangeWhenFullAndBuyingTellsTheResult)
{
    Showroom->StockedVehicleTypes = {EVehicleType::SorvoTruck, EVehicleType::ElectricVan};
    // Far more than any price used here, so the yard's space is the only thing that can refuse a
    // purchase.
    Economy->FundsGBP = 1e6f;
    // Leaves exactly one space free. With a capacity of 3 the yard line starts at "2 / 3" and the
    // one purchase below takes it to "3 / 3".
    while (Fleet->Vehicles.Num() < Fleet->GetVehicleCapacity() - 1)
        Fleet->AddStoredVehicle(EVehicleType::StarterCollectionTruck);
    UShowroomWidget* Screen = OpenShowroom();
    ASSERT_NE(Screen, nullptr);
    const int32 Capacity = Fleet->GetVehicleCapacity();
    EXPECT_EQ(Text(Screen->YardText), FString::Printf(TEXT("%d / %d spaces used"), Capacity - 1, Capacity));
    EXPECT_EQ(Colour(Screen->YardText), UShowroomWidget::White);
    EXPECT_EQ(Text(Screen->HeaderText), FString(TEXT("WHEELIE GOOD MOTORS")));

    // The second card selected, then bought: the last space filled, the selection kept, the pill now YARD FULL.
    Screen->SelectOffer(int32(EVehicleType::ElectricVan));
    // Calls what the BUY button leads to without going through the button, so the same call can be
    // made again below when the yard is full.
    Screen->BuyVehicle(EVehicleType::ElectricVan);
    EXPECT_EQ(Text(Screen->StatusText),
              FString::Printf(TEXT("Bought Electric Van for %s - it's parked at your Truck Yard."),
                              *FormatMoney(PriceOf(EVehicleType::ElectricVan), 0)));
    EXPECT_EQ(Colour(Screen->StatusText), UShowroomWidget::Green);
    // The purchase redraws the cards, and the selection has to survive that instead of jumping
    // back to the first one.
    EXPECT_EQ(Screen->GetSelectedOfferId(), int32(EVehicleType::ElectricVan));
    EXPECT_EQ(Text(Screen->YardText), FString::Printf(TEXT("%d / %d spaces used"), Capacity, Capacity));
    EXPECT_EQ(Colour(Screen->YardText), UShowroomWidget::Orange);
    EXPECT_EQ(PillOf(Screen->GetOfferCard(int32(EVehicleType::ElectricVan))), FString(TEXT("YARD FULL")));
    // The details follow: one owned, and why the next can't be bought.
    const TArray<FString> Details = CollectWidgetTexts(Screen->DetailBox);
    // CollectWidgetTexts gives a flat list in which a row's label is followed by its value, so the
    // figure for "You own" is the next entry.
    const int32 Owned = Details.Find(TEXT("You own"));
    ASSERT_NE(Owned, INDEX_NONE);
    EXPECT_EQ(Details[Owned + 1], FString(TEXT("1")));
    EXPECT_TRUE(Details.Contains(TEXT("CAN'T BUY YET")));
    EXPECT_TRUE(Details.ContainsByPredicate([](const FString& T) { return T.StartsWith(TEXT("Truck Yard is full")); }));

    // A refused purchase changes nothing and says why in red.
    const int32 Before = Fleet->Vehicles.Num();
    // There is still plenty of money, so the refusal can only come from the full yard. The count
    // of vehicles shows that nothing was added.
    Screen->BuyVehicle(EVehicleType::SorvoTruck);
    EXPECT_EQ(Fleet->Vehicles.Num(), Before);
    EXPECT_TRUE(Text(Screen->StatusText).StartsWith(TEXT("Truck Yard is full"))) << *Text(Screen->StatusText);
    EXPECT_EQ(Colour(Screen->StatusText), UShowroomWidget::Red);

    // Reopening starts again on the first card, with no status line.
    UI->PopScreen();
    // The push creates a new widget, so neither the selected van nor the red status line of the
    // last visit may carry over.
    Screen = OpenShowroom();
    EXPECT_EQ(Screen->GetSelectedOfferId(), int32(EVehicleType::SorvoTruck));
    EXPECT_TRUE(Text(Screen->StatusText).IsEmpty());
    UI->PopScreen();
}

TEST_F(TruckYardScreensTest, AnEmptyShowroomShowsNothingAndHoveringPreviewsAnotherOffer)
{
    Showroom->StockedVehicleTypes.Reset();
    Showroom->StockedTrailerTypes.Reset();
    UShowroomWidget* Screen = OpenShowroom();
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->CardGrid->GetChildrenCount(), 0);
    EXPECT_EQ(Screen->DetailBox->GetChildrenCount(), 0);
    // With no offers there is nothing to select, which reads as -1.
    EXPECT_EQ(Screen->GetSelectedOfferId(), -1);

    Showroom->StockedVehicleTypes = {EVehicleType::SorvoTruck};
    Showroom->StockedTrailerTypes = {ETrailerType::HeavyIndustrial};
    // The stock was empty when the screen opened. The refresh builds the cards and selects the
    // first offer, the truck, since vehicles come before trailers.
    Screen->RefreshShowroom();
    const int32 Trailer = UShowroomWidget::TrailerOfferBase + int32(ETrailerType::HeavyIndustrial);
    USorvoSelectableCard* TrailerCard = Screen->GetOfferCard(Trailer);
    ASSERT_NE(TrailerCard, nullptr);
    // Calls the hover callback by hand, as a mouse entering the card would. The details switch to
    // the hovered offer while the selection stays, so the shown id and the selected id differ
    // until the hover ends.
    TrailerCard->OnCardHoverChanged(TrailerCard, true);
    EXPECT_EQ(Screen->GetShownOfferId(), Trailer);
    EXPECT_EQ(Screen->GetSelectedOfferId(), int32(EVehicleType::SorvoTruck));
    EXPECT_TRUE(CollectWidgetTexts(Screen->DetailBox).Contains(TEXT("PULLED BY")));
    TrailerCard->OnCardHoverChanged(TrailerCard, false);
    EXPECT_EQ(Screen->GetShownOfferId(), int32(EVehicleType::SorvoTruck));
    UI->PopScreen();
}

TEST_F(TruckYardScreensTest, ShowroomDetailsShowRepairFactorsTrailersAndWhatTheVehicleCarries)
{
    struct FCase
    {
        float Multiplier;
        const TCHAR* Shown; // empty: no row
        FLinearColor Colour;
    };
    const FCase Cases[] = {{1.f, TEXT(""), FLinearColor()},
                           {1.5f, TEXT("x1.5"), UShowroomWidget::Orange},
                           {0.8f, TEXT("x0.8"), UShowroomWidget::Green}};
    // These settings are the class default object, shared by the whole test process. The map is
    // copied first and put back after the loop, or later tests would see the last multiplier.
    UTruckYardSettings* Settings = GetMutableDefault<UTruckYardSettings>();
    const TMap<EVehicleType, float> Saved = Settings->RepairCostMultiplierByType;
    const EVehicleType Type = EVehicleType::SorvoTruck;
    ETrailerType Unused;
    // Guards the check further down that no "Needs a trailer" line appears: if the truck pulled a
    // trailer, that line would be right and the check wrong.
    ASSERT_FALSE(Settings->GetTrailerTypeForVehicle(Type, Unused)) << "the garbage truck pulls nothing";
    Showroom->StockedVehicleTypes = {Type};
    Economy->FundsGBP = 1e6f;
    UShowroomWidget* Screen = OpenShowroom();
    ASSERT_NE(Screen, nullptr);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Multiplier);
        // Add replaces the value for a key that is already there, so each round leaves exactly one
        // multiplier for the truck.
        Settings->RepairCostMultiplierByType.Add(Type, Case.Multiplier);
        Screen->RefreshShowroom();
        const TArray<FString> Details = CollectWidgetTexts(Screen->DetailBox);
        const int32 Row = Details.Find(TEXT("Repair costs"));
        // A multiplier of 1 changes nothing about the cost, so the row must be missing altogether
        // rather than read "x1".
        if (*Case.Shown == 0)
        {
            EXPECT_EQ(Row, INDEX_NONE);
            continue;
        }
        ASSERT_NE(Row, INDEX_NONE);
        EXPECT_EQ(Details[Row + 1], FString(Case.Shown));
    }
    Settings->RepairCostMultiplierByType = Saved;
    // Nothing has been refreshed since the settings were put back, so these are the texts drawn
    // with 0.8. The checks that follow don't touch the repair row.
    const TArray<FString> Details = CollectWidgetTexts(Screen->DetailBox);
    EXPECT_FALSE(Details.Contains(TEXT("Needs a trailer")));
    EXPECT_FALSE(Details.Contains(TEXT("CAN'T BUY YET"))) << "a buyable offer gives no reason";
    EXPECT_EQ(Details.Last(), FString(TEXT("New vehicles are parked at your Truck Yard.")));
    // What it carries: a shared pool names its size in the caption, else every type has its kilograms.
    bool bShared = false;
    float Pool = 0.f;
    // Fills in whether the types share one pool and how big it is, besides returning the capacity
    // per waste type. The list must not be empty, as its first entry is read below.
    const TArray<TPair<EWasteType, float>> Capacities = SorvoUI::GetBaseCapacities(Type, bShared, Pool);
    ASSERT_FALSE(Capacities.IsEmpty());
    if (bShared)
        EXPECT_TRUE(Details.Contains(
            FString::Printf(TEXT("CARRIES  (ANY MIX, %s KG IN ALL)"), *UShowroomWidget::FormatWholeKg(Pool))));
    else
    {
        EXPECT_TRUE(Details.Contains(TEXT("CARRIES")));
        EXPECT_TRUE(
            Details.Contains(FString::Printf(TEXT("%s kg"), *UShowroomWidget::FormatWholeKg(Capacities[0].Value))));
    }
    UI->PopScreen();

    // A trailer nobody pulls: the caption with nothing under it.
    const TMap<EVehicleType, ETrailerType> Pulls = Settings->TrailerTypeByVehicleType;
    // With the map empty no vehicle pulls the trailer, so its details have a caption but no names
    // to list.
    Settings->TrailerTypeByVehicleType.Reset();
    Showroom->StockedVehicleTypes.Reset();
    Showroom->StockedTrailerTypes = {ETrailerType::HeavyIndustrial};
    Screen = OpenShowroom();
    const TArray<FString> Trailer = CollectWidgetTexts(Screen->DetailBox);
    // Goes back as soon as the texts are collected, ahead of the ASSERT, since a failure there
    // returns at once and would leave the shared settings empty.
    Settings->TrailerTypeByVehicleType = Pulls;
    const int32 Caption = Trailer.Find(TEXT("PULLED BY"));
    ASSERT_NE(Caption, INDEX_NONE);
    // The next caption follows directly, which shows that nothing was listed between the two.
    EXPECT_EQ(Trailer[Caption + 1], FString(TEXT("DETAILS")));
    UI->PopScreen();
}

TEST(ShowroomFormats, KilogramsAndMultipliersReadAsTheDetailsShowThem)
{
    // A half goes up here, to 2501, whereas rounding half to even would give 2500.
    EXPECT_EQ(UShowroomWidget::FormatWholeKg(2500.5f), FString(TEXT("2501")));
    EXPECT_EQ(UShowroomWidget::FormatWholeKg(2500.4f), FString(TEXT("2500")));
    EXPECT_EQ(UShowroomWidget::FormatMultiplier(1.5f), FString(TEXT("1.5")));
    EXPECT_EQ(UShowroomWidget::FormatMultiplier(0.8f), FString(TEXT("0.8")));
    // Both 1.25 and 1.75 are exact in binary, so they are true ties, and the even last digit wins:
    // 1.2 below and 1.8 above.
    EXPECT_EQ(UShowroomWidget::FormatMultiplier(1.25f), FString(TEXT("1.2"))) << "half to even";
    EXPECT_EQ(UShowroomWidget::FormatMultiplier(1.75f), FString(TEXT("1.8"))) << "half to even";
    // A whole multiplier drops its decimal, so it reads "2" and not "2.0".
    EXPECT_EQ(UShowroomWidget::FormatMultiplier(2.f), FString(TEXT("2")));
}

TEST(ProductionFormats, DurationsAndBarsReadAsTheScreenShowsThem)
{
    // Part of a second counts as a whole one, so 59.2 becomes 60 and reads 1:00. The hours appear
    // from 3600 seconds on, and a negative time reads as zero.
    EXPECT_EQ(UProductionWidget::FormatDuration(59.2f), FString(TEXT("1:00")));
    EXPECT_EQ(UProductionWidget::FormatDuration(3599.f), FString(TEXT("59:59")));
    EXPECT_EQ(UProductionWidget::FormatDuration(3600.f), FString(TEXT("1:00:00")));
    EXPECT_EQ(UProductionWidget::FormatDuration(-5.f), FString(TEXT("0:00")));
    // The bar has 20 cells and rounds to the nearest: 0.024 x 20 is 0.48 and fills none, 0.026 x
    // 20 is 0.52 and fills one. Anything above 1 stops at 20.
    EXPECT_EQ(UProductionWidget::MakeBarString(0.024f), FString(TEXT("[--------------------]")));
    EXPECT_EQ(UProductionWidget::MakeBarString(0.026f), FString(TEXT("[#-------------------]")));
    EXPECT_EQ(UProductionWidget::MakeBarString(1.3f), FString(TEXT("[####################]")));
}

TEST_F(TruckYardScreensTest, TheProductionScreenRedrawsOnceForABurstOfChangesAndKeepsItsScrollForActions)
{
    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    ASSERT_NE(Production, nullptr);
    // A running job makes the screen redraw on its own, which would spoil the counts below, so the
    // list starts out empty.
    Production->Data.Jobs.Reset();
    UProductionWidget* Screen = Open<UProductionWidget>();
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Text(Screen->SummaryText).Left(6), FString(TEXT("Funds ")));
    // Clears whatever opening the screen left to redraw. The counts that follow are all measured
    // from Start.
    Screen->RefreshAll();
    EXPECT_FALSE(Screen->bDirty);
    const int32 Start = Screen->RefreshCount;
    // Nothing changes and nothing runs: no redraw however long it stays open.
    for (int32 I = 0; I < 100; ++I)
        Screen->StepRefreshPolicy(0.1f);
    EXPECT_EQ(Screen->RefreshCount, Start);
    // A change after a long quiet shows at the next step; two more within half a second of that redraw make one.
    Screen->HandleProductionChanged();
    Screen->StepRefreshPolicy(0.1f);
    EXPECT_EQ(Screen->RefreshCount, Start + 1);
    Screen->HandleProductionChanged();
    // Counted from the last redraw, this step reaches 0.2 s and the next 0.4 s, both under half a
    // second, so the changes wait. The third reaches 0.6 s and one redraw answers both of them.
    Screen->StepRefreshPolicy(0.2f);
    Screen->HandleProductionChanged();
    Screen->StepRefreshPolicy(0.2f);
    EXPECT_EQ(Screen->RefreshCount, Start + 1);
    Screen->StepRefreshPolicy(0.2f);
    EXPECT_EQ(Screen->RefreshCount, Start + 2);
    // Another second without changes: the redraw has used up both, so no second one follows.
    for (int32 I = 0; I < 10; ++I)
        Screen->StepRefreshPolicy(0.1f);
    EXPECT_EQ(Screen->RefreshCount, Start + 2);
    // A running job redraws every two seconds.
    Production->Data.Jobs.AddDefaulted();
    // Twenty steps of 0.1 s make two seconds, in which exactly one redraw is due. A default job is
    // enough, as it is the presence of a job that counts.
    for (int32 I = 0; I < 20; ++I)
        Screen->StepRefreshPolicy(0.1f);
    EXPECT_EQ(Screen->RefreshCount, Start + 3);
    Production->Data.Jobs.Reset();

    // An action keeps the list where it was scrolled to and shows its answer; a tab change clears both.
    Screen->ItemList->SetScrollOffset(40.f);
    // No such item exists, so nothing is sold and the answer comes in the warning colour. The list
    // is still rebuilt or kept without losing its place at 40.
    Screen->OnSellAllClicked(FName(TEXT("NoSuchThing")));
    EXPECT_FLOAT_EQ(Screen->ItemList->GetScrollOffset(), 40.f);
    EXPECT_EQ(Colour(Screen->StatusText), UProductionWidget::Warning);
    // The false is the state before the click: repeat was off, so the answer says that it is now
    // on.
    Screen->OnRepeatClicked(FName(TEXT("NoSuchRecipe")), false);
    EXPECT_EQ(Text(Screen->StatusText),
              FString(TEXT("Repeat on: it starts again whenever a line is free and the inputs are in stock.")));
    EXPECT_FLOAT_EQ(Screen->ItemList->GetScrollOffset(), 40.f);
    Screen->SelectTab(EProductionTab::Stock);
    EXPECT_TRUE(Text(Screen->StatusText).IsEmpty());
    EXPECT_FLOAT_EQ(Screen->ItemList->GetScrollOffset(), 0.f);
    const TArray<FString> Tabs = CollectWidgetTexts(Screen->TabRow);
    // Only the chosen tab has brackets, and the order of the tabs doesn't change with the choice.
    EXPECT_EQ(Tabs, (TArray<FString>{TEXT("SITES"), TEXT("[ STOCK ]"), TEXT("PRODUCTION"), TEXT("SHIPPING")}));
    UI->PopScreen();
}

TEST_F(TruckYardScreensTest, AYardWithoutAWorkshopHasSixTilesAndTheFocusIsClamped)
{
    // Spawned far below the town, out of the way of its own yard. A yard made this way has no
    // workshop attached, which the assert confirms, as the tile count depends on it.
    ATruckYardBase* Bare = Play.Spawn<ATruckYardBase>(FVector(0, 0, -5000));
    ASSERT_NE(Bare, nullptr);
    ASSERT_EQ(Bare->Workshop, nullptr);
    UTruckYardHubWidget* Hub = Open<UTruckYardHubWidget>();
    ASSERT_NE(Hub, nullptr);
    // Index 6 is the seventh tile, the last one of a yard with a workshop. InitHub builds only six
    // here, so the focus must come back to 5, the last that exists.
    Hub->FocusedTileIndex = 6;
    Hub->InitHub(Bare, nullptr);
    EXPECT_EQ(Hub->GetTileKinds(), (TArray<EHubTile>{EHubTile::Fleet, EHubTile::Office, EHubTile::Records,
                                                     EHubTile::AIHelpers, EHubTile::Regions, EHubTile::Rest}));
    EXPECT_EQ(Hub->FocusedTileIndex, 5);
    UI->PopScreen();

    // The town's yard has its workshop: seven tiles, and its discount rounded (12.5 reads 13).
    UTruckYardSettings* Settings = GetMutableDefault<UTruckYardSettings>();
    const float Discount = Settings->TruckYardUpgradeDiscountPercent;
    Settings->TruckYardUpgradeDiscountPercent = 12.5f;
    Hub = OpenHub(Yard);
    // Safe to restore at once, as InitHub has already written the tile's text; the 13 checked
    // below comes from that text and not from the settings.
    Settings->TruckYardUpgradeDiscountPercent = Discount;
    EXPECT_EQ(Hub->GetTiles().Num(), 7);
    EXPECT_EQ(Text(Hub->GetTileStatus(EHubTile::Workshop)), FString(TEXT("Upgrades 13% off")));
    const int32 Capacity = Fleet->GetVehicleCapacity();
    // The header and the fleet tile must agree on the same two numbers, though they word them
    // differently.
    EXPECT_EQ(Text(Hub->SubHeaderText),
              FString::Printf(TEXT("%d / %d parking spaces used"), Fleet->Vehicles.Num(), Capacity));
    EXPECT_EQ(Text(Hub->GetTileStatus(EHubTile::Fleet)),
              FString::Printf(TEXT("%d / %d vehicles"), Fleet->Vehicles.Num(), Capacity));
    UI->PopScreen();
}

TEST_F(TruckYardScreensTest, TheRestTileReadsTheTirednessAndRestsOnlyATiredDriver)
{
    // The tiredness is shown as a whole number and the hours with one decimal, so 55.4 and 4.43
    // read 55% and 4.4 h.
    EXPECT_EQ(UTruckYardHubWidget::MakeRestStatus(55.4f, 4.43f).ToString(), FString(TEXT("Tired 55%  -  rest 4.4 h")));
    // The three samples fall in three bands: 39.9 is still grey, 55.4 is amber, and 70 itself
    // already belongs to the red band.
    EXPECT_EQ(UTruckYardHubWidget::RestStatusColour(55.4f), FLinearColor(1.f, 0.75f, 0.1f, 1.f));
    EXPECT_EQ(UTruckYardHubWidget::RestStatusColour(70.f), FLinearColor(1.f, 0.42f, 0.32f, 1.f));
    EXPECT_EQ(UTruckYardHubWidget::RestStatusColour(39.9f), FLinearColor(0.8f, 0.8f, 0.8f, 1.f));

    UTirednessSubsystem* Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    ADayNightCycleManager* Clock = nullptr;
    TArray<AActor*> Found;
    UGameplayStatics::GetAllActorsOfClass(Play.World(), ADayNightCycleManager::StaticClass(), Found);
    ASSERT_FALSE(Found.IsEmpty());
    Clock = Cast<ADayNightCycleManager>(Found[0]);

    // Not tired: fully rested, the tile at half opacity, and a click does nothing.
    Tiredness->CurrentTiredness = 0.f;
    UTruckYardHubWidget* Hub = OpenHub(Yard);
    ASSERT_NE(Hub, nullptr);
    const int32 Rest = Hub->GetTileKinds().Find(EHubTile::Rest);
    EXPECT_EQ(Text(Hub->GetTileStatus(EHubTile::Rest)), FString(TEXT("Fully rested")));
    EXPECT_FLOAT_EQ(Hub->GetTiles()[Rest]->GetRenderOpacity(), 0.5f);
    // No frame is stepped between the two readings, so the clock can't move by itself and the
    // times can be compared exactly.
    const double Hours = Clock->GetTotalGameHours();
    Hub->OpenTile(EHubTile::Rest);
    EXPECT_DOUBLE_EQ(Clock->GetTotalGameHours(), Hours);

    // Tired: resting moves the clock on by the hours shown and the line reads rested, the tile stays.
    Tiredness->CurrentTiredness = 70.f;
    // The tiredness was written directly, so the tile is told to read it again; this also brings
    // it back to full opacity.
    Hub->RefreshRestStatus();
    // Read before the rest, because afterwards the tiredness is zero and so are the hours needed.
    const float Needed = Tiredness->GetHoursNeededToFullyRest();
    EXPECT_EQ(Colour(Hub->GetTileStatus(EHubTile::Rest)), FLinearColor(1.f, 0.42f, 0.32f, 1.f));
    EXPECT_FLOAT_EQ(Hub->GetTiles()[Rest]->GetRenderOpacity(), 1.f);
    // Goes through the card's own callback this time, which also checks that the tile is wired to
    // the rest action. The clock may differ from the hours needed by 0.05 h, which is three
    // minutes.
    Hub->GetTiles()[Rest]->OnCardActivated(Hub->GetTiles()[Rest]);
    EXPECT_NEAR(Clock->GetTotalGameHours() - Hours, Needed, 0.05);
    EXPECT_EQ(Tiredness->CurrentTiredness, 0.f);
    EXPECT_EQ(Text(Hub->GetTileStatus(EHubTile::Rest)), FString(TEXT("Fully rested")));
    EXPECT_EQ(UI->GetRootWidget()->MenuStack->GetActiveWidget(), Hub) << "the hub stays open";
    UI->PopScreen();
}

TEST_F(TruckYardScreensTest, TheOfficeShowsTheDaysReportAndExpandsTheYardOrSaysWhyNot)
{
    UTruckYardHubWidget* Hub = OpenHub(Yard);
    ASSERT_NE(Hub, nullptr);
    // The office is pushed over the hub, so it is found as the active widget of the menu stack,
    // and the test ends with two pops.
    Hub->OpenTile(EHubTile::Office);
    auto* Office = Cast<UTruckYardOfficeWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Office, nullptr);
    EXPECT_EQ(CollectWidgetTexts(Office->DailyReportBox),
              (TArray<FString>{TEXT("The first report comes in at the end of the day.")}));
    // Without a report there is nothing to break down, so the toggle is hidden until one exists.
    EXPECT_EQ(Office->BreakdownToggle->GetVisibility(), ESlateVisibility::Collapsed);

    // A day with money in and out and no profit: its figures, green for the zero, revenue lines first.
    FDailyFinancialReport Report;
    Report.DayNumber = 3;
    Report.RevenueByType.Add(ERevenueType::WasteCollection, 120.f);
    Report.ExpenseByType.Add(EExpenseType::Fuel, 120.f);
    Report.TotalRevenue = Report.TotalExpenses = 120.f;
    Report.NetProfit = 0.f;
    // The report is put in place directly and no refresh is called. The click on the breakdown
    // makes the office read it, so the daily box shows day 3 as well.
    Fleet->LatestDailyReport = Report;
    Office->HandleBreakdownClicked();
    const TArray<FString> Daily = CollectWidgetTexts(Office->DailyReportBox);
    EXPECT_TRUE(Daily.Contains(TEXT("DAY 3 REVENUE")));
    const int32 Net = Daily.Find(TEXT("NET PROFIT"));
    ASSERT_NE(Net, INDEX_NONE);
    EXPECT_EQ(Daily[Net + 1], FormatMoney(0.f, 0));
    // Expenses are stored as positive amounts and shown with a minus, so the 120 of fuel reads as
    // -120 next to the 120 earned.
    EXPECT_EQ(CollectWidgetTexts(Office->BreakdownBox),
              (TArray<FString>{TEXT("Waste Collection"), FormatMoney(120.f, 0), TEXT("Fuel"), FormatMoney(-120.f, 0)}));
    EXPECT_EQ(Office->BreakdownToggle->GetVisibility(), ESlateVisibility::Visible);

    // Too little money: nothing changes but the red reason.
    Economy->FundsGBP = 100.f;
    Office->RefreshExpansion();
    EXPECT_EQ(Text(Office->ExpansionText), FString(TEXT("3 spaces  ->  8 spaces")));
    // £100 is far below the £15,000 of the next tier, so the tier must stay as it is and the price
    // is named in the reason.
    Office->HandleExpandClicked();
    EXPECT_EQ(Fleet->CurrentYardTier, ETruckYardTier::SmallYard);
    EXPECT_EQ(Text(Office->StatusText), FString::Printf(TEXT("Requires %s to expand."), *FormatMoney(15000.f, 0)));
    EXPECT_TRUE(Office->ExpandButton->GetIsEnabled()) << "the button stays on; the reason is the answer";

    // Enough: the next tier, its price and a clear status line.
    Economy->FundsGBP = 1e6f;
    // The successful click moves the tier on, clears the earlier refusal and redraws the line for
    // the step after it, from 8 to 15 spaces.
    Office->HandleExpandClicked();
    EXPECT_EQ(Fleet->CurrentYardTier, ETruckYardTier::ExpandedYard);
    EXPECT_TRUE(Text(Office->StatusText).IsEmpty());
    EXPECT_EQ(Text(Office->ExpansionText), FString(TEXT("8 spaces  ->  15 spaces")));

    // The biggest yard, and a next tier the settings lack, both read as fully expanded.
    Fleet->CurrentYardTier = ETruckYardTier::LogisticsDepot;
    Office->RefreshExpansion();
    EXPECT_EQ(Text(Office->ExpansionText),
              FString::Printf(TEXT("%d spaces - the yard is at its biggest."), Fleet->GetVehicleCapacity()));
    EXPECT_FALSE(Office->ExpandButton->GetIsEnabled());
    UTruckYardSettings* Settings = GetMutableDefault<UTruckYardSettings>();
    // The tiers are shared settings, so they are copied before one is removed and put back right
    // after the refresh, ahead of the checks. Removing the tier that follows the expanded yard
    // leaves the office with no next step to offer.
    const TArray<FTruckYardTierDefinition> Tiers = Settings->Tiers;
    Settings->Tiers.RemoveAll(
        [](const FTruckYardTierDefinition& T) { return T.Tier == ETruckYardTier::IndustrialYard; });
    Fleet->CurrentYardTier = ETruckYardTier::ExpandedYard;
    Office->RefreshExpansion();
    Settings->Tiers = Tiers;
    EXPECT_FALSE(Office->ExpandButton->GetIsEnabled());
    EXPECT_TRUE(Text(Office->ExpansionText).EndsWith(TEXT("the yard is at its biggest.")));
    UI->PopScreen();
    UI->PopScreen();
}
TEST_F(TruckYardScreensTest, EveryPeriodOfTheOfficeIsTheRecordsNetWithoutTheStartingFunds)
{
    // A first delivery that lost money: the starting funds, a streak bonus, a weighbridge fee above the
    // load's worth, the deposit with its disposal cost, fuel at the pump (also in the fleet's accounts)
    // and a fine (not in them).
    UCompanyRecordsSubsystem* Records = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>();
    ASSERT_NE(Records, nullptr);
    // Empties the books, so that whatever the opened career has already logged doesn't enter the
    // sums below.
    Records->RecordsData = FCompanyRecordsSaveData();
    // Has the same category as the streak bonus on the next line. The description is what sets the
    // starting funds apart, so the Bonus income must come to 8.58 and not 2008.58.
    Economy->AddCreditsWithCategory(2000.f, ECompanyTransactionCategory::Bonus, StartingFundsDescription);
    Economy->AddCreditsWithCategory(8.58f, ECompanyTransactionCategory::Bonus, TEXT("Collection streak x3"));
    Economy->AddCreditsWithCategory(-126.84f, ECompanyTransactionCategory::SiteFee, TEXT("Weighbridge fee"));
    FWasteSiteWeighingResult Weighing;
    Weighing.SiteName = TEXT("Lower Tipping Waste Centre");
    Weighing.TotalSiteCost = 2.f;
    // Books two things at once: 6.99 of income for the load and the 2.00 site cost carried by the
    // weighing result.
    Economy->ProcessWasteSiteDeposit(6.99f, Weighing);
    Economy->AddCreditsWithCategory(-20.f, ECompanyTransactionCategory::Fuel, TEXT("Fuel purchase"));
    // The same £20 of fuel again, this time for the fleet's accounts. The profit below subtracts
    // it once, so a screen that added both sources together would be £20 out.
    Economy->RecordFuelPurchase(12.f, 20.f);
    Economy->AddCreditsWithCategory(-60.f, ECompanyTransactionCategory::Fine, TEXT("Lamppost"));
    // Income is 8.58 + 6.99 = 15.57 and costs are 126.84 + 2 + 20 + 60 = 208.84. The screens show
    // whole pounds, so -193.27 reads as -193.
    const float Profit = 8.58f + 6.99f - 126.84f - 2.f - 20.f - 60.f; // -193.27

    // The records: the starting funds stand in the log but count as no income.
    const FCompanyRecordsSaveData& Books = Records->RecordsData;
    EXPECT_NEAR(Books.LifetimeIncome, 8.58f + 6.99f, 1e-3f);
    EXPECT_NEAR(Books.GetLifetimeProfit(), Profit, 1e-3f);
    EXPECT_NEAR(Books.IncomeByCategory.FindRef(ECompanyTransactionCategory::Bonus), 8.58f, 1e-3f);
    // The £2,000 is left out of the income but must not vanish from the log, where the player can
    // still see it.
    EXPECT_TRUE(Books.Transactions.ContainsByPredicate([](const FCompanyTransaction& T) {
        return T.Description == StartingFundsDescription && T.Amount == 2000.f;
    }));

    UCompanyRecordsWidget* Screen = Open<UCompanyRecordsWidget>();
    ASSERT_NE(Screen, nullptr);
    const FString Summary = Text(Screen->SummaryText);
    EXPECT_TRUE(Summary.Contains(FString(TEXT("Net ")) + FormatMoney(-193.f, 0))) << *Summary;
    UI->PopScreen();

    // The office reads the same books for every period: on the first day the week and the month are the
    // whole career, the fine and the bonus the fleet's accounts never see included; so does the hub's tile.
    UTruckYardHubWidget* Hub = OpenHub(Yard);
    ASSERT_NE(Hub, nullptr);
    // The hub is opened after the bookings, so its tile is built from the finished books.
    EXPECT_EQ(Text(Hub->GetTileStatus(EHubTile::Office)), TEXT("7-day profit ") + FormatMoney(-193.f, 0));
    Hub->OpenTile(EHubTile::Office);
    auto* Office = Cast<UTruckYardOfficeWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Office, nullptr);
    const TArray<FString> Figures = CollectWidgetTexts(Office->FinancialsRow);
    for (const TCHAR* Period : {TEXT("ALL-TIME PROFIT"), TEXT("LAST 7 DAYS"), TEXT("LAST 30 DAYS")})
    {
        // A period's figure is the text right after its caption. The whole row is printed on
        // failure, which shows at once whether a caption or a figure is wrong.
        const int32 At = Figures.Find(Period);
        ASSERT_NE(At, INDEX_NONE) << Period << ": " << *FString::Join(Figures, TEXT(" | "));
        EXPECT_EQ(Figures[At + 1], FormatMoney(-193.f, 0)) << Period << ": " << *FString::Join(Figures, TEXT(" | "));
    }
    UI->PopScreen();
    UI->PopScreen();
}

TEST_F(TruckYardScreensTest, EachHubTileOpensItsScreenWithTheYardsContext)
{
    UTruckYardHubWidget* Hub = OpenHub(Yard);
    ASSERT_NE(Hub, nullptr);
    struct FCase
    {
        EHubTile Kind;
        UClass* Screen;
    };
    // The Rest tile is missing from the table because it opens no screen; it acts on the hub
    // itself.
    const FCase Cases[] = {{EHubTile::Fleet, UFleetManagementWidget::StaticClass()},
                           {EHubTile::Workshop, UMechanicWorkshopWidget::StaticClass()},
                           {EHubTile::Office, UTruckYardOfficeWidget::StaticClass()},
                           {EHubTile::Records, UCompanyRecordsWidget::StaticClass()},
                           {EHubTile::AIHelpers, UAIHelperTelemetryWidget::StaticClass()},
                           {EHubTile::Regions, URegionMapWidget::StaticClass()}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(int32(Case.Kind));
        const int32 Index = Hub->GetTileKinds().Find(Case.Kind);
        ASSERT_NE(Index, INDEX_NONE);
        USorvoSelectableCard* Tile = Hub->GetTiles()[Index];
        ASSERT_TRUE(Tile->bActivateOnClick);
        // A click reaches a card as two callbacks, clicked and then activated, and the test calls
        // them in that order. The assert before it confirms that the card is set to activate on a
        // click at all.
        Tile->OnCardClicked(Tile);
        Tile->OnCardActivated(Tile);
        UObject* Top = UI->GetRootWidget()->MenuStack->GetActiveWidget();
        ASSERT_TRUE(Top && Top->IsA(Case.Screen));
        // This Fleet is the screen and hides the fixture's member of the same name inside the
        // block. The three casts pick out the screens that are handed something from the yard; for
        // the others the class check is enough.
        if (auto* Fleet = Cast<UFleetManagementWidget>(Top))
        {
            EXPECT_EQ(Fleet->GetTruckYard(), Yard);
        }
        if (auto* Workshop = Cast<UMechanicWorkshopWidget>(Top))
        {
            // The cast brings the yard's workshop to the base type that the screen returns, so the
            // two pointers can be compared.
            EXPECT_EQ(Workshop->GetWorkshop(), static_cast<AGarageWorkshopBase*>(Yard->Workshop));
        }
        if (auto* Helpers = Cast<UAIHelperTelemetryWidget>(Top))
        {
            EXPECT_TRUE(Helpers->IsAtTruckYard());
        }
        // Returns to the same hub for the next case, so the loop also shows that one hub can open
        // screen after screen.
        UI->PopScreen();
        // Back on the hub, the tile last chosen has the focus again.
        EXPECT_EQ(UI->GetRootWidget()->MenuStack->GetActiveWidget(), Hub);
        EXPECT_EQ(Hub->FocusedTileIndex, Index);
    }
    UI->PopScreen();
}
} // namespace
