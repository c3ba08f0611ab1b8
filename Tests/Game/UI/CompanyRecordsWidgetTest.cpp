// The company records screen as the hub opens it: the tabs and which of them is shown, the summary line,
// the figures' rounding and forms, the lists' limits and notes, the money tabs' breakdowns and signs, and the
// golden bins and rivals read from their own subsystems.
#include <gtest/gtest.h>

#include "Engine/Render/ViewportState.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UILayoutCheck.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Engine/UI/CommonButtonStyle.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Events/RivalSettings.h"
#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/UI/Screens/CompanyRecordsWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

namespace {
// Gives each test its own play session with the UI root in place and empty company records. Tests
// write straight into RecordsData and then open the screen or select a tab, which builds the lines
// from the data as it is at that moment.
class CompanyRecordsWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the subsystems are taken from the game instance once the level is
        // open, and the root widget must exist before Open pushes a screen.
        Play.OpenBuiltLevel([](UWorld&) {});
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        ASSERT_NE(UI, nullptr);
        UI->EnsureRootWidget(Play.PlayerController());
        Records = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>();
        ASSERT_NE(Records, nullptr);
        // Clears whatever starting the session may have recorded, so that the exact figures in the
        // tests hold.
        Records->RecordsData = FCompanyRecordsSaveData();
    }

    // Gives null if no screen of this class comes back, so callers check the result before using
    // it. A test that opens the screen more than once pops the earlier one first.
    UCompanyRecordsWidget* Open()
    {
        return Cast<UCompanyRecordsWidget>(UI->PushScreen(UCompanyRecordsWidget::StaticClass()));
    }

    // The colour of the content line whose text (a row's cells joined by "  ") starts with Start.
    FLinearColor ColourOf(UCompanyRecordsWidget* Screen, const FString& Start) const
    {
        // Pairs child number Index with text number Index, so it relies on the screen giving one
        // text per child of the content box, in the same order.
        for (int32 Index = 0; Index < Screen->ContentBox->GetChildrenCount(); ++Index)
        {
            UWidget* Child = Screen->ContentBox->GetChildAt(Index);
            const UHorizontalBox* Row = Cast<UHorizontalBox>(Child);
            // A table row is judged by the colour of its first cell; a plain line is itself the
            // text block.
            const UTextBlock* First = Row ? Cast<UTextBlock>(Row->GetChildAt(0)) : Cast<UTextBlock>(Child);
            if (First && Screen->GetContentTexts()[Index].StartsWith(Start))
                return First->ColorAndOpacity.SpecifiedColor;
        }
        // ASSERT macros need a function returning void, so a missing line is recorded as a failure
        // here and a transparent colour is returned to let the test go on.
        ADD_FAILURE() << "no line starts with " << *Start;
        return FLinearColor::Transparent;
    }

    // Builds one log entry with the sign convention the screen reads: negative is money out,
    // positive is money in. Hour 9.25 appears as 09:15. It does not touch lifetime or category
    // totals, so a test that wants those must set them itself.
    static FCompanyTransaction Entry(ECompanyTransactionCategory Category, float Amount, const TCHAR* Description,
                                     int32 Merged = 1)
    {
        FCompanyTransaction T;
        T.Category = Category;
        T.Amount = Amount;
        T.Description = Description;
        T.Day = 2;
        T.TimeOfDay = 9.25f;
        T.MergedCount = Merged;
        return T;
    }

    // UI and Records point at subsystems held by the game instance of this session. They are not
    // owned here and must not be used once Play is gone.
    FPlayTest Play;
    USorvoUISubsystem* UI = nullptr;
    UCompanyRecordsSubsystem* Records = nullptr;
};

TEST(CompanyRecordsFigures, WeightsTimesAndSignedMoneyRoundAsTheRecordsShowThem)
{
    // The unit is chosen before rounding: 999.6 is below 1000, so it stays in kilograms and shows
    // as 1,000 kg, while exactly 1000 becomes 1.00 t. Tonnes have two decimals, so 12345 kg gives
    // 12.35 t.
    const struct
    {
        float Kg;
        const TCHAR* Shown;
    } Weights[] = {{1000.f, TEXT("1.00 t")}, {999.4f, TEXT("999 kg")}, {999.6f, TEXT("1,000 kg")}, {0.f, TEXT("0 kg")},
                   {12345.f, TEXT("12.35 t")}};
    for (const auto& Case : Weights)
        EXPECT_EQ(FormatWeightText(Case.Kg).ToString(), Case.Shown) << Case.Kg;

    // Minutes are cut off, not rounded: 23.999 h is 1439.94 minutes and shows as 23:59, never as
    // 24:00. An hour past the end of the day, such as 25, is held at 23:59 too.
    EXPECT_EQ(UCompanyRecordsWidget::WhenCell(3, 23.999f).ToString(), TEXT("Day 3  23:59"));
    EXPECT_EQ(UCompanyRecordsWidget::WhenCell(1, 7.5f).ToString(), TEXT("Day 1  07:30"));
    EXPECT_EQ(UCompanyRecordsWidget::WhenCell(1, 25.f).ToString(), TEXT("Day 1  23:59"));

    // The amount is rounded first and the sign comes from the result, so 0.4 and -0.3 are both a
    // plain £0. Halves round upwards: 0.5 becomes 1 and -12.5 becomes -12.
    const struct
    {
        float Amount;
        const TCHAR* Shown;
    } Signed[] = {{0.4f, TEXT("£0")}, {-0.3f, TEXT("£0")}, {0.5f, TEXT("+£1")}, {-12.5f, TEXT("-£12")}, {1234.f, TEXT("+£1,234")}};
    for (const auto& Case : Signed)
        EXPECT_EQ(UCompanyRecordsWidget::SignedMoneyCell(Case.Amount).ToString(), Case.Shown) << Case.Amount;
}

// The one tab drawn lit (selected, or holding the keys' focus) is the one whose content shows, and it is
// not greyed out.
void ExpectOnlyTabLit(const UCompanyRecordsWidget* Screen, int32 Shown)
{
    for (int32 Index = 0; Index < Screen->TabButtons.Num(); ++Index)
    {
        const USorvoMenuButton* Button = Screen->TabButtons[Index];
        // Checks both directions: the shown tab must be lit and the others must not be. A tab left
        // selected while another holds the focus therefore fails.
        EXPECT_EQ(Button->GetSelected() || Button->IsHighlighted(), Index == Shown) << "tab " << Index;
        // Compares addresses: the brush in use must not be the style's own Disabled brush, even
        // for the shown tab.
        EXPECT_NE(Button->GetCurrentBrush(), &Button->GetStyle()->Disabled) << "tab " << Index;
    }
}

TEST_F(CompanyRecordsWidgetTest, EveryOpeningShowsContractsAndTheLitTabIsTheOneShown)
{
    UCompanyRecordsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    Play.Step(1);
    ASSERT_EQ(Screen->TabButtons.Num(), 5);
    EXPECT_EQ(Screen->TabButtons[1]->LabelTextBlock->GetText().ToString(), TEXT("INCOME & OUTGOINGS"));
    EXPECT_EQ(Screen->GetContentTexts(), (TArray<FString>{TEXT("No contracts completed yet.")}));
    ExpectOnlyTabLit(Screen, 0);
    // Every tab found its glyph: the truck-and-factory tab shows two.
    EXPECT_EQ(Screen->TabButtons[0]->PendingIcons.Num(), 1);
    EXPECT_EQ(Screen->TabButtons[3]->PendingIcons.Num(), 2);

    // The arrow keys walk the tabs and open each as they go.
    FWidgetInput& Input = FWidgetInput::Get();
    // The press goes through the shared widget input, not the screen's own methods, so this also
    // needs a tab to hold the focus as soon as the screen opens.
    Input.ProcessKeyDown(FKeyEvent(EKeys::Right, FModifierKeysState(), false));
    Input.ProcessKeyUp(FKeyEvent(EKeys::Right, FModifierKeysState(), false));
    Play.Step(1);
    EXPECT_EQ(Screen->CurrentTab, 1);
    ExpectOnlyTabLit(Screen, 1);

    // A click on a tab shows it, and a click on the shown tab does nothing more.
    Screen->TabButtons[3]->OnClicked().Broadcast();
    EXPECT_EQ(Screen->CurrentTab, 3);
    EXPECT_EQ(Screen->GetContentTexts(), (TArray<FString>{TEXT("Nothing bought or sold yet.")}));
    ExpectOnlyTabLit(Screen, 3);
    // Enter reaches whatever holds the keyboard focus, so this also catches a click that shows tab
    // 3 but leaves the focus behind on tab 1.
    Input.ProcessKeyDown(FKeyEvent(EKeys::Enter, FModifierKeysState(), false));
    Input.ProcessKeyUp(FKeyEvent(EKeys::Enter, FModifierKeysState(), false));
    EXPECT_EQ(Screen->CurrentTab, 3);
    ExpectOnlyTabLit(Screen, 3);
    UI->PopScreen();

    Screen = Open();
    ASSERT_NE(Screen, nullptr);
    Play.Step(1);
    // The screen was closed on tab 3, so starting at 0 again shows that the last tab is not
    // remembered.
    EXPECT_EQ(Screen->CurrentTab, 0);
    ExpectOnlyTabLit(Screen, 0);

    // An index outside the tabs shows nothing and leaves every tab to choose.
    Screen->SelectTab(7);
    EXPECT_TRUE(Screen->GetContentTexts().IsEmpty());
    for (USorvoMenuButton* Button : Screen->TabButtons)
        EXPECT_FALSE(Button->GetSelected());
}

TEST_F(CompanyRecordsWidgetTest, TheSummaryNetIsSignedOnlyWhenItRoundsAboveZero)
{
    // The net is rounded as one figure: 100.4 - 100 is 0.4 and shows as £0 without a sign, while
    // 100.5 - 100 reaches +£1. The line break at the end of each expected text stops +£1 from
    // matching a longer number such as +£12.
    const struct
    {
        float Income, Outgoings;
        const TCHAR* Net;
    } Cases[] = {{100.4f, 100.f, TEXT("Net £0\n")}, {100.5f, 100.f, TEXT("Net +£1\n")}, {50.f, 80.f, TEXT("Net -£30\n")}};
    UCompanyRecordsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    for (const auto& Case : Cases)
    {
        Records->RecordsData.LifetimeIncome = Case.Income;
        Records->RecordsData.LifetimeOutgoings = Case.Outgoings;
        // The fields are written directly, so the test asks for the new summary itself.
        Screen->RefreshSummary();
        const FString Summary = Screen->SummaryText->GetText().ToString();
        EXPECT_TRUE(Summary.Contains(Case.Net)) << *Summary;
    }
    // Income and outgoings still hold the last case's 50 and 80, which the expected text below
    // relies on.
    Records->RecordsData.TotalContractsCompleted = 1234;
    Screen->RefreshSummary();
    EXPECT_TRUE(Screen->SummaryText->GetText().ToString().StartsWith(TEXT("1,234 contracts completed   |   Income £50   |   Outgoings £80")))
        << *Screen->SummaryText->GetText().ToString();
    EXPECT_TRUE(Screen->SummaryText->GetText().ToString().EndsWith(TEXT("\n0 bins emptied   |   0 kg waste collected")));
}

TEST_F(CompanyRecordsWidgetTest, ContractsListTheNewest200WithANoteBeyondThem)
{
    // Exactly at the limit there must be no note; one record over it there must be.
    for (int32 Count : {200, 201})
    {
        Records->RecordsData.Contracts.Reset();
        for (int32 Index = 1; Index <= Count; ++Index)
        {
            FCompletedContractRecord& Contract = Records->RecordsData.Contracts.AddDefaulted_GetRef();
            Contract.Name = FString::Printf(TEXT("C%d"), Index);
            Contract.Kind = TEXT("Delivery");
            Contract.Detail = TEXT("2 t glass");
            Contract.RewardCredits = 149.5f;
            // A multiplier of 1.001 would print as x1.00, and the screen treats it as no bonus.
            // The last record, which is the newest, gets a real one.
            Contract.EarlyBonusMultiplier = Index == Count ? 1.25f : 1.001f;
            Contract.Day = 4;
            Contract.TimeOfDay = 7.5f;
        }
        Records->RecordsData.TotalContractsCompleted = Count;
        // The heading takes this stored total and does not add up the list: 201 rewards of 149.5
        // would make 30,049.50, yet both passes expect £29,900.
        Records->RecordsData.TotalContractEarnings = 29900.f;
        UCompanyRecordsWidget* Screen = Open();
        ASSERT_NE(Screen, nullptr);
        const TArray<FString> Lines = Screen->GetContentTexts();
        // One heading, one row of column titles and 200 records make 202 lines. The check also
        // protects the fixed indexes below.
        ASSERT_GE(Lines.Num(), 202) << Count;
        EXPECT_EQ(Lines[0], FString::Printf(TEXT("%d contracts completed, £29,900 earned in rewards"), Count));
        EXPECT_EQ(Lines[1], TEXT("WHEN  CONTRACT  TYPE  DETAIL  BONUS  REWARD"));
        // Newest first, with its early bonus; the others finished on time have an empty bonus cell.
        EXPECT_EQ(Lines[2], FString::Printf(TEXT("Day 4  07:30  C%d  Delivery  2 t glass  x1.25 early  £150"), Count));
        // The empty bonus cell is still joined, which leaves two separators, four spaces, before
        // the reward.
        EXPECT_EQ(Lines[3], FString::Printf(TEXT("Day 4  07:30  C%d  Delivery  2 t glass    £150"), Count - 1));
        // Row k sits at index 2 + k and shows record Count - k, so index 201 is the 200th newest:
        // C1 of 200 records, C2 of 201.
        EXPECT_EQ(Lines[201], FString::Printf(TEXT("Day 4  07:30  C%d  Delivery  2 t glass    £150"), Count - 199));
        if (Count == 200)
            EXPECT_EQ(Lines.Num(), 202);
        else
        {
            ASSERT_EQ(Lines.Num(), 203);
            EXPECT_EQ(Lines[202], TEXT("Showing the latest 200 of 201 contracts."));
        }
        UI->PopScreen();
    }
}

TEST_F(CompanyRecordsWidgetTest, TheMoneyTabBreaksDownWhatMovedAndSignsAndColoursEachEntry)
{
    FCompanyRecordsSaveData& Data = Records->RecordsData;
    Data.LifetimeOutgoings = 250.f;
    // Fuel is added before the larger Fine, so the expected order can come from sorting by amount
    // and not from the order of insertion.
    Data.OutgoingsByCategory.Add(ECompanyTransactionCategory::Fuel, 50.f);
    Data.OutgoingsByCategory.Add(ECompanyTransactionCategory::Fine, 200.f);
    // Entries are appended oldest first and the log shows them in reverse, so the fine added last
    // is its first row.
    Data.Transactions.Add(Entry(ECompanyTransactionCategory::Fuel, -0.3f, TEXT("Top-up")));
    Data.Transactions.Add(Entry(ECompanyTransactionCategory::WasteSale, 0.4f, TEXT("Crumbs")));
    Data.Transactions.Add(Entry(ECompanyTransactionCategory::Fine, -200.f, TEXT("Kerb damage"), 3));
    UCompanyRecordsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    Screen->SelectTab(1);
    const TArray<FString> Lines = Screen->GetContentTexts();
    // The category names are looked up, so rewording one does not break this test.
    const FString Fine = UCompanyRecordsSubsystem::GetCategoryDisplayName(ECompanyTransactionCategory::Fine).ToString();
    const FString Fuel = UCompanyRecordsSubsystem::GetCategoryDisplayName(ECompanyTransactionCategory::Fuel).ToString();
    const FString Sale = UCompanyRecordsSubsystem::GetCategoryDisplayName(ECompanyTransactionCategory::WasteSale).ToString();
    // Only outgoings: no income block at all, the largest outgoing first.
    EXPECT_EQ(Lines, (TArray<FString>{
                         TEXT("Lifetime income £0   |   outgoings £250   |   net -£250"),
                         TEXT("OUTGOINGS BY TYPE"),
                         Fine + TEXT("  £200"),
                         Fuel + TEXT("  £50"),
                         TEXT("TRANSACTION LOG (newest first)"),
                         TEXT("Day 2  09:15  ") + Fine + TEXT("  Kerb damage  (x3)  -£200"),
                         TEXT("Day 2  09:15  ") + Sale + TEXT("  Crumbs  £0"),
                         TEXT("Day 2  09:15  ") + Fuel + TEXT("  Top-up  £0"),
                     }));
    // Both amounts show as £0, but the colour follows the amount before rounding: 0.4 counts as
    // income and -0.3 as outgoings.
    EXPECT_EQ(ColourOf(Screen, TEXT("Day 2  09:15  ") + Sale), UCompanyRecordsWidget::IncomeColor);
    EXPECT_EQ(ColourOf(Screen, TEXT("Day 2  09:15  ") + Fuel), UCompanyRecordsWidget::OutgoingsColor);
    EXPECT_EQ(ColourOf(Screen, Fine + TEXT("  £200")), UCompanyRecordsWidget::OutgoingsColor);

    // A thousand entries kept: the newest 200 and the note.
    Data.Transactions.Reset();
    for (int32 Index = 0; Index < 1000; ++Index)
        Data.Transactions.Add(Entry(ECompanyTransactionCategory::WasteSale, 10.f, *FString::Printf(TEXT("Load %d"), Index)));
    // The screen does not follow the data by itself; selecting a tab rebuilds the lines.
    Screen->SelectTab(2);
    Screen->SelectTab(1);
    const TArray<FString> Long = Screen->GetContentTexts();
    // Four lines come before the log: the lifetime line, the outgoings heading and its two
    // categories, still set from above. Then follow the log heading, 200 entries and the note, 206
    // in all.
    ASSERT_EQ(Long.Num(), 4 + 1 + 200 + 1);
    EXPECT_TRUE(Long[5].Contains(TEXT("Load 999"))) << *Long[5];
    // The entries fill indexes 5 to 204, so the last one shown is Load 999 - 199 = 800.
    EXPECT_TRUE(Long[204].Contains(TEXT("Load 800"))) << *Long[204];
    EXPECT_EQ(Long.Last(), TEXT("Showing the latest 200 of the 1,000 most recent entries kept."));

    // Nothing moved at all: the lifetime line and the empty log's line only.
    Data = FCompanyRecordsSaveData();
    // Tab 1 is already open, and selecting it from code still rebuilds its content.
    Screen->SelectTab(1);
    EXPECT_EQ(Screen->GetContentTexts(), (TArray<FString>{TEXT("Lifetime income £0   |   outgoings £0   |   net £0"),
                                                          TEXT("No money has moved yet.")}));
}

TEST_F(CompanyRecordsWidgetTest, TradesCountTrucksAndBusinessesBoughtAndSold)
{
    FCompanyRecordsSaveData& Data = Records->RecordsData;
    // Trades is a list of its own: Transactions stays empty here and the tab still fills.
    Data.Trades.Add(Entry(ECompanyTransactionCategory::VehiclePurchase, -30000.f, TEXT("Garbage truck")));
    Data.Trades.Add(Entry(ECompanyTransactionCategory::VehiclePurchase, -30000.f, TEXT("Garbage truck")));
    Data.Trades.Add(Entry(ECompanyTransactionCategory::VehicleSale, 12000.f, TEXT("Old van")));
    UCompanyRecordsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    Screen->SelectTab(3);
    const TArray<FString> Lines = Screen->GetContentTexts();
    ASSERT_EQ(Lines.Num(), 6);
    // Purchases are stored as negative amounts but totalled without a sign: twice -30,000 is
    // bought for £60,000. The rows below keep the sign.
    EXPECT_EQ(Lines[0], TEXT("Trucks: 2 bought for £60,000   |   1 sold for £12,000"));
    EXPECT_EQ(Lines[1], TEXT("Businesses: 0 bought for £0   |   0 sold for £0"));
    EXPECT_EQ(Lines[2], TEXT("WHEN  ACTION  ITEM  AMOUNT"));
    // Only the end of the row is compared, which leaves the wording of the action column open. The
    // newest trade is at index 3 and the oldest at 5.
    EXPECT_TRUE(Lines[3].EndsWith(TEXT("Old van  +£12,000"))) << *Lines[3];
    EXPECT_TRUE(Lines[5].EndsWith(TEXT("Garbage truck  -£30,000"))) << *Lines[5];
}

TEST_F(CompanyRecordsWidgetTest, TheCollectionTabTotalsAndListsGoldenBinsAndStunts)
{
    FCompanyRecordsSaveData& Data = Records->RecordsData;
    FWasteCollectionStat Glass;
    Glass.WasteType = EWasteType::Glass;
    Glass.BinsCollected = 3;
    Glass.WeightKg = 400.f;
    FWasteCollectionStat Mixed;
    Mixed.WasteType = EWasteType::MixedWaste;
    Mixed.BinsCollected = 1200;
    Mixed.ItemsCollected = 7;
    Mixed.WeightKg = 1600.f;
    // Glass is stored first but is lighter, so the expected order must come from the weight. The
    // totals add up across types: 3 + 1200 bins, and 400 + 1600 kg, which passes the tonne limit
    // and shows as 2.00 t.
    Data.Collection = {Glass, Mixed};
    Data.BestAirSeconds = 3.f;
    Data.BestAirHeightM = 1.26f;
    Data.BestAirDistanceM = 12.6f;
    // A region without a display name is listed under its id.
    URegionSettings* Regions = GetMutableDefault<URegionSettings>();
    // This settings object is shared by the whole process and outlives the test, so the region
    // list is copied before it is changed.
    const TArray<FRegionDefinition> SavedRegions = Regions->Regions;
    FRegionDefinition& Unnamed = Regions->Regions.AddDefaulted_GetRef();
    Unnamed.RegionId = FName(TEXT("Region_Test"));

    UCompanyRecordsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    Screen->SelectTab(2);
    const TArray<FString> Lines = Screen->GetContentTexts();
    // Put back as soon as the lines are read, because a failing ASSERT below leaves the function
    // at once and would carry the extra region into later tests.
    Regions->Regions = SavedRegions;
    ASSERT_GE(Lines.Num(), 5);
    EXPECT_EQ(Lines[0], TEXT("1,203 bins emptied and 7 other items picked up, 2.00 t in total"));
    EXPECT_EQ(Lines[1], TEXT("WASTE TYPE  BINS  OTHER ITEMS  WEIGHT"));
    // Heaviest first.
    EXPECT_EQ(Lines[2], UEnum::GetDisplayValueAsText(EWasteType::MixedWaste).ToString() + TEXT("  1,200  7  1.60 t"));
    EXPECT_EQ(Lines[3], UEnum::GetDisplayValueAsText(EWasteType::Glass).ToString() + TEXT("  3  0  400 kg"));
    EXPECT_EQ(Lines[4], TEXT("TOTAL  1,203  7  2.00 t"));
    // Looked up by content, since the number of region lines depends on the configured regions.
    EXPECT_TRUE(Lines.ContainsByPredicate([](const FString& L) { return L.StartsWith(TEXT("GOLDEN BINS  --  0 found in total")); }));
    EXPECT_TRUE(Lines.ContainsByPredicate([](const FString& L) { return L.StartsWith(TEXT("Region_Test  Golden Bins: 0 / ")); }));
    const int32 Stunts = Lines.IndexOfByKey(FString(TEXT("STUNTS  --  best jumps in any vehicle")));
    ASSERT_NE(Stunts, INDEX_NONE);
    // The stunts heading and its three lines must close the tab. Air time and height keep one
    // decimal, so 1.26 gives 1.3 m, while distance is rounded to whole metres, so 12.6 gives 13 m.
    ASSERT_EQ(Lines.Num(), Stunts + 4);
    EXPECT_EQ(Lines[Stunts + 1], TEXT("Longest air time  3.0 s"));
    EXPECT_EQ(Lines[Stunts + 2], TEXT("Highest jump  1.3 m"));
    EXPECT_EQ(Lines[Stunts + 3], TEXT("Longest leap  13 m"));

    // Nothing collected: the empty line, then still the golden bins and the stunts.
    Data.Collection.Reset();
    Screen->SelectTab(2);
    EXPECT_EQ(Screen->GetContentTexts()[0], TEXT("Nothing collected yet."));
    EXPECT_TRUE(Screen->GetContentTexts().Contains(TEXT("STUNTS  --  best jumps in any vehicle")));
}

TEST_F(CompanyRecordsWidgetTest, ARivalWithoutARecordShowsZerosAndHoldsCountsWhatItHoldsNow)
{
    URivalSubsystem* Rivals = URivalSubsystem::Get(Play.World());
    ASSERT_NE(Rivals, nullptr);
    URivalSettings* Settings = GetMutableDefault<URivalSettings>();
    // The rival settings are shared between tests as well, so the configured firms are kept aside
    // and put back once the lines are read.
    const TArray<FRivalDef> SavedRivals = Settings->Rivals;
    FRivalDef Fresh;
    Fresh.RivalId = FName(TEXT("Rival_Fresh"));
    Fresh.DisplayName = FText::FromString(TEXT("Fresh Bins Ltd"));
    Fresh.Slogan = FText::FromString(TEXT("New broom"));
    // Copied from Fresh, so both firms have the same slogan and differ in id, name and regions.
    FRivalDef Old = Fresh;
    Old.RivalId = FName(TEXT("Rival_Old"));
    Old.DisplayName = FText::FromString(TEXT("Old Skips"));
    Old.Regions = {FName(TEXT("Nowhere"))};
    Settings->Rivals = {Fresh, Old};
    Rivals->RivalData = FRivalSaveData();
    // Only the second firm gets a record; the first has to show zeros without one.
    FRivalRecord& Record = Rivals->RivalData.Records.AddDefaulted_GetRef();
    Record.RivalId = Old.RivalId;
    Record.CustomersTaken = 9; // lifetime: HOLDS shows only the one still held
    Record.CustomersWonBack = 8;
    Record.BidsBeaten = 1234;
    // HOLDS counts these entries for the firm. One entry gives the 1 in its row and also the (1)
    // behind the region's name.
    FRivalLostCustomer& Held = Rivals->RivalData.Lost.AddDefaulted_GetRef();
    Held.RivalId = Old.RivalId;
    Held.RegionId = FName(TEXT("Nowhere"));

    UCompanyRecordsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    Screen->SelectTab(4);
    const TArray<FString> Lines = Screen->GetContentTexts();
    Settings->Rivals = SavedRivals;
    // An opening line, the column titles, then two lines per firm: the figures, and the slogan
    // with its regions.
    ASSERT_EQ(Lines.Num(), 6);
    EXPECT_EQ(Lines[1], TEXT("FIRM  HOLDS  WON BACK  CONTRACTS WON  BIDS YOU BEAT"));
    EXPECT_EQ(Lines[2], TEXT("Fresh Bins Ltd  0  0  0  0"));
    // A firm without regions keeps the Works label with nothing behind it.
    EXPECT_EQ(Lines[3], TEXT("\"New broom\"   Works: "));
    EXPECT_EQ(Lines[4], TEXT("Old Skips  1  8  0  1,234"));
    // A region the settings do not know is named by its id.
    EXPECT_EQ(Lines[5], TEXT("\"New broom\"   Works: Nowhere (1)"));

    Settings->bRivalsEnabled = false;
    Screen->SelectTab(4);
    // Switched back on before the check: the lines were built while the tab was being selected, so
    // reading them afterwards still gives the text for no rivals.
    Settings->bRivalsEnabled = true;
    EXPECT_EQ(Screen->GetContentTexts(), (TArray<FString>{TEXT("No competition. Enjoy it while it lasts.")}));
}

TEST_F(CompanyRecordsWidgetTest, FullTablesKeepTheirCellsWholeAtBothWindowSizes)
{
    FCompanyRecordsSaveData& Data = Records->RecordsData;
    // Long names and wide numbers press on every column at once. Twelve rewards of 123,456 make
    // the 1,481,472 and twelve trucks at 185,000 the 2,220,000 set as totals below.
    for (int32 Index = 0; Index < 12; ++Index)
    {
        FCompletedContractRecord& Contract = Data.Contracts.AddDefaulted_GetRef();
        Contract.Name = TEXT("Emergency clearance of the flooded Harbour Road underpass before the market");
        Contract.Kind = TEXT("Container removal");
        Contract.Detail = TEXT("3 containers of mixed waste and glass");
        Contract.RewardCredits = 123456.f;
        Contract.EarlyBonusMultiplier = 1.35f;
        Contract.Day = 118;
        Contract.TimeOfDay = 23.5f;
        Data.Transactions.Add(Entry(ECompanyTransactionCategory::ContractReward, 123456.f,
                                    TEXT("Reward for the emergency clearance of the flooded Harbour Road underpass"), 12));
        Data.Trades.Add(Entry(ECompanyTransactionCategory::VehiclePurchase, -185000.f,
                              TEXT("Heavy rear-loader refuse truck with bin lift and compactor")));
    }
    Data.TotalContractsCompleted = 12345;
    Data.TotalContractEarnings = 1481472.f;
    Data.LifetimeIncome = 1481472.f;
    Data.LifetimeOutgoings = 2220000.f;
    Data.IncomeByCategory.Add(ECompanyTransactionCategory::ContractReward, 1481472.f);
    Data.OutgoingsByCategory.Add(ECompanyTransactionCategory::VehiclePurchase, 2220000.f);
    for (EWasteType Type : {EWasteType::MixedWaste, EWasteType::Glass, EWasteType::ConstructionWaste, EWasteType::ElectronicWaste})
    {
        FWasteCollectionStat& Stat = Data.Collection.AddDefaulted_GetRef();
        Stat.WasteType = Type;
        Stat.BinsCollected = 123456;
        Stat.ItemsCollected = 65432;
        Stat.WeightKg = 9876543.f;
    }
    UCompanyRecordsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    // The viewport size is global state, so it is saved here and put back after the loops.
    const FIntPoint Saved = FViewportState::Get().Size;
    for (const FIntPoint Size : {FIntPoint(1280, 720), FIntPoint(1920, 1080)})
        for (int32 Tab = 0; Tab < 5; ++Tab)
        {
            SCOPED_TRACE(testing::Message() << Size.X << "x" << Size.Y << ", tab " << Tab);
            // Set before the tab is selected and the frame stepped, so content, layout and
            // painting all use the new size.
            FViewportState::Get().Size = Size;
            Screen->SelectTab(Tab);
            Play.Step(1);
            FUIViewport::Get().Paint(); // lays out at the new size and draws it
            FUIViewport::Get().Paint();
            // Without painted elements the layout check would have nothing to find fault with and
            // the test would pass for no reason.
            ASSERT_GT(FUIViewport::Get().GetElements().GetElements().Num(), 20) << "the screen was painted";
            // Collects each fault into one text, so a single failure describes all the problems of
            // that tab and size.
            FString Faults;
            for (const FUILayoutFault& Fault : FUILayoutCheck::Check(UI->GetRootWidget()->MenuStack->GetActiveWidget(),
                                                                     FUIViewport::Get().GetElements(),
                                                                     FVector2D(Size.X, Size.Y), false))
                Faults += Fault.Describe() + TEXT("\n");
            EXPECT_TRUE(Faults.IsEmpty()) << *Faults;
        }
    FViewportState::Get().Size = Saved;
}
} // namespace
