/*
 * Shows the company's history on one screen: a summary line, a row of tabs, a scrolling list and a
 * close button. The widgets are built once on initialisation; after that SelectTab drives
 * everything, redrawing the summary, emptying ContentBox and calling the builder for the chosen
 * tab. The builders read the records, golden bin and rival subsystems without changing them and
 * append their lines through AddHeading and AddRow. Activation, clicks and key steps all go
 * through SelectTab, so the list is a snapshot taken at that moment and does not follow later
 * changes. A tab is known only by its index, which has to mean the same in RecordsTabs, TabButtons
 * and SelectTab.
 */
#include "Kelpmoor/UI/Screens/CompanyRecordsWidget.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/ScrollBoxSlot.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Collection/GoldenBinSubsystem.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Events/RivalSettings.h"
#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "Records"

KP_BEGIN_CLASS(UCompanyRecordsWidget)
KP_PROPERTY(SummaryText, Plain)
KP_PROPERTY(ContentBox, Plain)
KP_PROPERTY(TabButtons, Plain)
KP_END_CLASS()

const FLinearColor UCompanyRecordsWidget::AmberColor(1.f, 0.85f, 0.3f, 1.f);
// Used for column headings, section titles, the notes under shortened lists and the rivals' slogan
// lines.
const FLinearColor UCompanyRecordsWidget::LabelGreyColor(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor UCompanyRecordsWidget::RowGreyColor(0.8f, 0.8f, 0.8f, 1.f);
// Ledger rows with an amount of exactly zero also take this colour, as the test there is zero or
// above.
const FLinearColor UCompanyRecordsWidget::IncomeColor(0.6f, 1.f, 0.6f, 1.f);
const FLinearColor UCompanyRecordsWidget::OutgoingsColor(1.f, 0.45f, 0.45f, 1.f);

namespace {
// Halves up, as every figure of the records is rounded.
float RecordsRound(float Value)
{
    // Halves go towards positive infinity, not away from zero: 2.5 gives 3 and -2.5 gives -2,
    // where std::round would give -3.
    return std::floor(Value + 0.5f);
}

FText RecordsCount(int32 Count)
{
    return FText::AsNumber(Count);
}

// What one tab button shows; a tab may carry several icons, drawn from the glyph names in order.
struct FRecordsTab
{
    FText Label;
    TArray<FName> Glyphs;
};

// The position in this list is the tab's index. SelectTab switches on the same numbers, so moving
// an entry here means moving its case there, and a new entry without a case opens an empty list.
TArray<FRecordsTab> RecordsTabs()
{
    return {
        {LOCTEXT("TabContracts", "CONTRACTS"), {FName(TEXT("Documents"))}},
        {LOCTEXT("TabTransactions", "INCOME & OUTGOINGS"), {FName(TEXT("Coins"))}},
        {LOCTEXT("TabCollection", "WASTE COLLECTED"), {FName(TEXT("Bin"))}},
        {LOCTEXT("TabTrades", "TRUCKS & BUSINESSES"), {FName(TEXT("Truck")), FName(TEXT("Factory"))}},
        {LOCTEXT("TabRivals", "RIVALS"), {FName(TEXT("Truck"))}},
    };
}
} // namespace

// The unit is chosen from the unrounded weight: 1234 kg prints as "1.23 t", while 999.6 kg is
// still below the limit and is rounded to a thousand with the kg unit.
FText FormatWeightText(float Kg)
{
    if (Kg >= 1000.f)
        return Plain(FString::Printf(TEXT("%.2f t"), Kg * 0.001f));
    return Plain(FString::Printf(TEXT("%s kg"), *FText::AsNumber(int32(RecordsRound(Kg))).ToString()));
}

// Rounds before formatting, so the halves-up rule of the records decides the figure and the
// formatter has no decimals left to round.
FText UCompanyRecordsWidget::MoneyCell(float Amount)
{
    return FormatMoneyText(RecordsRound(Amount), 0);
}

// The sign is chosen after rounding, so an amount that rounds to nothing gets no plus: 0.4 becomes
// 0 and takes the unsigned path, as do negative amounts, while 0.5 becomes 1 and is shown signed.
FText UCompanyRecordsWidget::SignedMoneyCell(float Amount)
{
    const float Rounded = RecordsRound(Amount);
    return Rounded > 0.f ? FormatMoneySignedText(Rounded, 0) : FormatMoneyText(Rounded, 0);
}

// TimeOfDay is in hours with a fraction: 13.75 gives hour 13 and 0.75 * 60 = 45 minutes, so
// "13:45". Both parts are floored, so a minute cannot round up to 60.
FText UCompanyRecordsWidget::WhenCell(int32 Day, float TimeOfDay)
{
    // The clamps keep an out-of-range time printable: 24.0 gives hour 23, then (24 - 23) * 60 = 60
    // minutes cut to 59, so "23:59" on the same day.
    const int32 Hour = FMath::Clamp(int32(std::floor(TimeOfDay)), 0, 23);
    const int32 Minute = FMath::Clamp(int32(std::floor((TimeOfDay - float(Hour)) * 60.f)), 0, 59);
    return Plain(FString::Printf(TEXT("Day %d  %02d:%02d"), Day, Hour, Minute));
}

void UCompanyRecordsWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // ContentBox doubles as the mark that the screen is already built; without this test a second
    // call would add another set of tabs to TabButtons.
    if (!WidgetTree || ContentBox)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
    // The anchors stretch the column over the middle 80% of the width and 90% of the height; with
    // stretched anchors the offsets are margins, so zero keeps it exactly on them.
    ColumnSlot->SetAnchors(FAnchors(0.1f, 0.05f, 0.9f, 0.95f));
    ColumnSlot->SetOffsets(FMargin(0.f));

    UCommonTextBlock* Title = MakeLabel(Tree, LOCTEXT("Header", "COMPANY RECORDS"), 22.f, FLinearColor::White, true, false);
    AddToVerticalBox(Column, Title, false, FMargin(0.f, 0.f, 0.f, 4.f), HAlign_Fill);

    // Left empty here; RefreshSummary fills it as soon as a tab is selected.
    SummaryText = MakeLabel(Tree, FText::GetEmpty(), 13.f, AmberColor, true, true);
    AddToVerticalBox(Column, SummaryText, false, FMargin(0.f, 0.f, 0.f, 10.f), HAlign_Fill);

    UHorizontalBox* TabRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("Tabs")));
    AddToVerticalBox(Column, TabRow, false, FMargin(0.f, 0.f, 0.f, 10.f), HAlign_Fill);
    const TArray<FRecordsTab> Tabs = RecordsTabs();
    for (int32 Index = 0; Index < Tabs.Num(); ++Index)
    {
        USorvoMenuButton* Button = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
        Button->SetLabel(Tabs[Index].Label);
        Button->SetFontSize(13.f);
        // A glyph without a texture is left out, and the button still works with its label alone.
        for (const FName& Glyph : Tabs[Index].Glyphs)
            if (UTexture2D* Icon = SorvoUI::GetGlyphIcon(Glyph))
                Button->PendingIcons.Add(Icon);
        Button->IconSize = 22.f;
        Button->BuildIconRow();
        // Index is captured by value because the loop variable is gone by the time of a click. The
        // weak binding keeps the click from reaching a screen that has been destroyed.
        Button->OnClicked().AddWeakLambda(this, [this, Index] { SelectTab(Index); });
        UHorizontalBoxSlot* TabSlot = TabRow->AddChildToHorizontalBox(Button);
        TabSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        TabSlot->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
        // Every pass adds exactly one button, so a button's place in TabButtons equals the index
        // its click handler passes to SelectTab.
        TabButtons.Add(Button);
    }

    ContentBox = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("ContentBox")));
    AddToVerticalBox(Column, ContentBox, true, FMargin(0.f, 0.f, 0.f, 10.f), HAlign_Fill);

    CloseButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("CloseButton", "CLOSE"));
    if (CloseButton)
    {
        CloseButton->SetFontSize(13.f);
        // The padding is only touched when the button really sits in a vertical box; the cast
        // gives null for any other slot.
        if (UVerticalBoxSlot* CloseSlot = Cast<UVerticalBoxSlot>(CloseButton->Slot))
            CloseSlot->SetPadding(FMargin(0.f));
        CloseButton->OnClicked().AddWeakLambda(this, [this] { CloseScreen(); });
    }
}

// Each opening starts again on the first tab and rebuilds its content, so figures that changed
// while the screen was closed are picked up. SelectTab has to run before the focus target is asked
// for, because the target depends on CurrentTab.
void UCompanyRecordsWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    SelectTab(0);
    if (UWidget* Target = NativeGetDesiredFocusTarget())
        Target->SetKeyboardFocus();
}

// Falls back in steps: the shown tab, then the first button that exists, then the close button.
// The result can still be null if none was created, so callers test it.
UWidget* UCompanyRecordsWidget::NativeGetDesiredFocusTarget() const
{
    // The tab shown: the one the keys light up is the one whose content is below.
    if (TabButtons.IsValidIndex(CurrentTab) && TabButtons[CurrentTab])
        return TabButtons[CurrentTab];
    for (USorvoMenuButton* Button : TabButtons)
        if (Button)
            return Button;
    return CloseButton;
}

// The preview pass reaches this screen before the focused button, so a step key is taken here
// before the button can act on it. Keys that lead to no other cell go on to the parent class.
FReply UCompanyRecordsWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    TArray<UWidget*> Cells;
    for (USorvoMenuButton* Button : TabButtons)
        if (Button)
            Cells.Add(Button);
    // The close button comes last, after the tabs, so it can be reached with the same keys.
    if (CloseButton)
        Cells.Add(CloseButton);
    if (UWidget* Next = SorvoUI::StepFocusAcrossGrid(Cells, InKeyEvent.GetKey()))
    {
        // Stepping along the tabs opens each: the lit tab is always the one shown.
        const int32 Tab = TabButtons.IndexOfByKey(Cast<USorvoMenuButton>(Next));
        // The close button is not in TabButtons, so stepping onto it finds no index and leaves the
        // current tab and its content in place.
        if (Tab != INDEX_NONE)
            SelectTab(Tab);
        Next->SetKeyboardFocus();
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

// Leaves through the UI subsystem's screen stack instead of removing the widget directly; without
// a game instance or that subsystem the call does nothing.
void UCompanyRecordsWidget::CloseScreen()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

void UCompanyRecordsWidget::SelectTab(int32 TabIndex)
{
    // Set before anything else, since the button highlight and the focus target are both worked
    // out from it. The value is not range-checked: an index without a button selects none, and the
    // switch below then adds nothing.
    CurrentTab = TabIndex;
    // The shown tab is drawn selected, in the same gold as a focused button, and a click on it does
    // nothing (a selected button ignores clicks); the others stay ready to be chosen.
    for (int32 Index = 0; Index < TabButtons.Num(); ++Index)
        if (USorvoMenuButton* Button = TabButtons[Index])
            Button->SetIsSelected(Index == CurrentTab, false);
    // Keyboard focus would light a second button in the same gold: it moves to the shown tab.
    if (TabButtons.IsValidIndex(CurrentTab) && TabButtons[CurrentTab] && IsActivated())
        TabButtons[CurrentTab]->SetKeyboardFocus();
    // Done before the early returns below, so the summary is brought up to date, or says the
    // records are unavailable, even when no list can be built.
    RefreshSummary();
    if (!ContentBox)
        return;
    // The builders only append, so the old tab's lines must go first. Scrolling back keeps a new
    // tab from opening at the offset the previous one was left at.
    ContentBox->ClearChildren();
    ContentBox->ScrollToStart();
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UCompanyRecordsSubsystem* Records = Instance ? Instance->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr;
    // This also leaves the rivals tab empty, although its builder does not use the records.
    if (!Records)
        return;
    switch (TabIndex)
    {
    case 0: BuildContractsTab(*Records); break;
    case 1: BuildTransactionsTab(*Records); break;
    case 2: BuildCollectionTab(*Records); break;
    case 3: BuildTradesTab(*Records); break;
    // Takes no records because its figures come from the rival subsystem and its settings.
    case 4: BuildRivalsTab(); break;
    default: break;
    }
}

// Uses the running totals kept in the records instead of adding up the lists, so it does not
// depend on how many entries those lists hold.
void UCompanyRecordsWidget::RefreshSummary()
{
    if (!SummaryText)
        return;
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UCompanyRecordsSubsystem* Records = Instance ? Instance->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr;
    if (!Records)
    {
        SummaryText->SetText(LOCTEXT("NoRecords", "Company records are unavailable."));
        return;
    }
    const FCompanyRecordsSaveData& Data = Records->RecordsData;
    // Each amount is rounded on its own, so the three printed money figures need not add up to the
    // last unit.
    SummaryText->SetText(FText::Format(
        LOCTEXT("Summary", "{0} contracts completed   |   Income {1}   |   Outgoings {2}   |   Net {3}\n{4} bins emptied   |   {5} waste collected"),
        RecordsCount(Data.TotalContractsCompleted), MoneyCell(Data.LifetimeIncome), MoneyCell(Data.LifetimeOutgoings),
        SignedMoneyCell(Data.GetLifetimeProfit()), RecordsCount(Records->GetTotalBinsCollected()),
        FormatWeightText(Records->GetTotalWeightKg())));
}

// Adds the text as a direct child of ContentBox, without a row around it; GetContentTexts tells
// headings from rows by that.
void UCompanyRecordsWidget::AddHeading(const FText& Text, int32 FontSize, const FLinearColor& Colour, float TopPadding)
{
    if (!ContentBox || !WidgetTree)
        return;
    UCommonTextBlock* Line = SorvoUI::MakeText(WidgetTree, Text, float(FontSize), Colour, true);
    ContentBox->AddChildToScrollBox(Line)->SetPadding(FMargin(0.f, TopPadding, 0.f, 0.f));
}

// Each row is a box of its own, so columns line up only when the heading row and the data rows are
// given the same Weights. A weight is a share of the row's width: {3, 1} gives the first cell
// about three quarters.
void UCompanyRecordsWidget::AddRow(const TArray<FText>& Cells, const TArray<float>& Weights, int32 FontSize,
                                   const FLinearColor& Colour, float TopPadding)
{
    if (!ContentBox || !WidgetTree)
        return;
    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    for (int32 Index = 0; Index < Cells.Num(); ++Index)
    {
        UCommonTextBlock* Cell = SorvoUI::MakeText(WidgetTree, Cells[Index], float(FontSize), Colour, true);
        // The last column holds the figures and is aligned right; a row with a single cell keeps
        // its text on the left.
        if (Cells.Num() > 1 && Index == Cells.Num() - 1)
            Cell->SetJustification(ETextJustify::Right);
        UHorizontalBoxSlot* CellSlot = Row->AddChildToHorizontalBox(Cell);
        // A cell without a matching weight gets 1, so a short Weights array is allowed.
        CellSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, Weights.IsValidIndex(Index) ? Weights[Index] : 1.f));
        CellSlot->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
    }
    ContentBox->AddChildToScrollBox(Row)->SetPadding(FMargin(0.f, TopPadding, 12.f, 0.f));
}

// Returns one string per line of the list, in display order. The cells of a row are joined with
// two spaces, so "TOTAL" and "5" give "TOTAL  5".
TArray<FString> UCompanyRecordsWidget::GetContentTexts() const
{
    TArray<FString> Texts;
    if (!ContentBox)
        return Texts;
    for (int32 Index = 0; Index < ContentBox->GetChildrenCount(); ++Index)
    {
        UWidget* Child = ContentBox->GetChildAt(Index);
        if (const UTextBlock* Text = Cast<UTextBlock>(Child))
            Texts.Add(Text->GetText().ToString());
        else if (const UHorizontalBox* Row = Cast<UHorizontalBox>(Child))
        {
            FString Joined;
            // An empty cell still adds its separator, so a contract without a bonus has four
            // spaces between its detail and its reward.
            for (int32 Cell = 0; Cell < Row->GetChildrenCount(); ++Cell)
                if (const UTextBlock* Text = Cast<UTextBlock>(Row->GetChildAt(Cell)))
                    Joined += (Cell > 0 ? FString(TEXT("  ")) : FString()) + Text->GetText().ToString();
            Texts.Add(Joined);
        }
    }
    return Texts;
}

// The list decides whether the tab is empty, while the header takes its count and earnings from
// separate totals.
void UCompanyRecordsWidget::BuildContractsTab(const UCompanyRecordsSubsystem& Records)
{
    const FCompanyRecordsSaveData& Data = Records.RecordsData;
    const int32 Count = Data.Contracts.Num();
    if (Count == 0)
    {
        AddHeading(LOCTEXT("NoContracts", "No contracts completed yet."), 13, RowGreyColor, 0.f);
        return;
    }
    AddHeading(FText::Format(LOCTEXT("ContractsHeader", "{0} contracts completed, {1} earned in rewards"),
                             RecordsCount(Data.TotalContractsCompleted), MoneyCell(Data.TotalContractEarnings)),
               14, AmberColor, 0.f);
    const TArray<float> Weights = {1.3f, 3.f, 1.4f, 1.5f, 1.f, 1.f};
    AddRow({LOCTEXT("ColWhen", "WHEN"), LOCTEXT("ColContract", "CONTRACT"), LOCTEXT("ColKind", "TYPE"),
            LOCTEXT("ColDetail", "DETAIL"), LOCTEXT("ColBonus", "BONUS"), LOCTEXT("ColReward", "REWARD")},
           Weights, 12, LabelGreyColor, 8.f);
    // New entries sit at the end of the array, so it is walked backwards and stops after
    // MaxListedRows. With 130 contracts and a limit of 100 it would run from index 129 down to 30;
    // with fewer than the limit, FMath::Max stops it at 0.
    for (int32 Index = Count - 1; Index >= FMath::Max(Count - MaxListedRows, 0); --Index)
    {
        const FCompletedContractRecord& Contract = Data.Contracts[Index];
        // The small margin above 1 keeps float noise on a plain multiplier from showing as a
        // bonus; 1.25 prints "x1.25 early".
        const FText Bonus = Contract.EarlyBonusMultiplier > 1.001f
                                ? Plain(FString::Printf(TEXT("x%.2f early"), Contract.EarlyBonusMultiplier))
                                : FText::GetEmpty();
        AddRow({WhenCell(Contract.Day, Contract.TimeOfDay), Plain(Contract.Name), Plain(Contract.Kind),
                Plain(Contract.Detail), Bonus, MoneyCell(Contract.RewardCredits)},
               Weights, 13, RowGreyColor, 4.f);
    }
    if (Count > MaxListedRows)
        AddHeading(FText::Format(LOCTEXT("ContractsTruncated", "Showing the latest {0} of {1} contracts."),
                                 RecordsCount(MaxListedRows), RecordsCount(Count)),
                   12, LabelGreyColor, 8.f);
}

// The lifetime line and both breakdowns come from stored totals and are added before the log is
// checked, so they stay visible when the log is empty.
void UCompanyRecordsWidget::BuildTransactionsTab(const UCompanyRecordsSubsystem& Records)
{
    const FCompanyRecordsSaveData& Data = Records.RecordsData;
    AddHeading(FText::Format(LOCTEXT("TransactionsHeader", "Lifetime income {0}   |   outgoings {1}   |   net {2}"),
                             MoneyCell(Data.LifetimeIncome), MoneyCell(Data.LifetimeOutgoings),
                             SignedMoneyCell(Data.GetLifetimeProfit())),
               14, AmberColor, 0.f);
    AddCategoryBreakdown(LOCTEXT("IncomeBy", "INCOME BY SOURCE"), Data.IncomeByCategory, IncomeColor);
    AddCategoryBreakdown(LOCTEXT("OutgoingsBy", "OUTGOINGS BY TYPE"), Data.OutgoingsByCategory, OutgoingsColor);
    const int32 Count = Data.Transactions.Num();
    if (Count == 0)
    {
        AddHeading(LOCTEXT("NoTransactions", "No money has moved yet."), 13, RowGreyColor, 12.f);
        return;
    }
    AddHeading(LOCTEXT("TransactionLog", "TRANSACTION LOG (newest first)"), 12, LabelGreyColor, 14.f);
    const TArray<float> Weights = {1.3f, 1.6f, 3.4f, 1.f};
    for (int32 Index = Count - 1; Index >= FMath::Max(Count - MaxListedRows, 0); --Index)
    {
        const FCompanyTransaction& Entry = Data.Transactions[Index];
        // Worked on as a copy, because the suffix is for display only and the stored entry must
        // stay as it is.
        FString Description = Entry.Description;
        // An entry standing for several movements says how many: a MergedCount of 3 adds "(x3)",
        // while a single one gets no suffix.
        if (Entry.MergedCount > 1)
            Description += FString::Printf(TEXT("  (x%d)"), Entry.MergedCount);
        // The colour follows the unrounded amount, so -0.3 is drawn as an outgoing although its
        // figure rounds to 0.
        AddRow({WhenCell(Entry.Day, Entry.TimeOfDay), UCompanyRecordsSubsystem::GetCategoryDisplayName(Entry.Category),
                Plain(Description), SignedMoneyCell(Entry.Amount)},
               Weights, 13, Entry.Amount >= 0.f ? IncomeColor : OutgoingsColor, 3.f);
    }
    if (Count > MaxListedRows)
        AddHeading(FText::Format(LOCTEXT("TransactionsTruncated", "Showing the latest {0} of the {1} most recent entries kept."),
                                 RecordsCount(MaxListedRows), RecordsCount(Count)),
                   12, LabelGreyColor, 8.f);
}

// Lists one line per category, largest value first. An empty map adds nothing, not even the title.
void UCompanyRecordsWidget::AddCategoryBreakdown(const FText& Title, const TMap<ECompanyTransactionCategory, float>& Totals,
                                                 const FLinearColor& Colour)
{
    if (Totals.Num() == 0)
        return;
    // A map cannot be relied on for order, so the pairs are copied to an array to be sorted;
    // categories with equal values may come out either way round.
    TArray<TPair<ECompanyTransactionCategory, float>> Sorted;
    for (const auto& Entry : Totals)
        Sorted.Add(TPair<ECompanyTransactionCategory, float>(Entry.Key, Entry.Value));
    Sorted.Sort([](const auto& A, const auto& B) { return A.Value > B.Value; });
    AddHeading(Title, 12, LabelGreyColor, 8.f);
    for (const auto& Entry : Sorted)
        AddRow({UCompanyRecordsSubsystem::GetCategoryDisplayName(Entry.Key), MoneyCell(Entry.Value)}, {3.f, 1.f}, 13,
               Colour, 1.f);
}

void UCompanyRecordsWidget::BuildCollectionTab(const UCompanyRecordsSubsystem& Records)
{
    const FCompanyRecordsSaveData& Data = Records.RecordsData;
    // Golden bins and stunts do not depend on collected waste, so both sections are added on this
    // early exit as well as at the end.
    if (Data.Collection.Num() == 0)
    {
        AddHeading(LOCTEXT("NoCollection", "Nothing collected yet."), 13, RowGreyColor, 0.f);
        BuildGoldenBinsSection();
        BuildStuntsSection();
        return;
    }
    // Sorted as a copy, heaviest type first; the records are read-only here and keep their own
    // order.
    TArray<FWasteCollectionStat> Sorted = Data.Collection;
    Sorted.Sort([](const FWasteCollectionStat& A, const FWasteCollectionStat& B) { return A.WeightKg > B.WeightKg; });
    // These three texts are made once and used in both the header and the TOTAL row, so the two
    // cannot disagree.
    const FText Bins = RecordsCount(Records.GetTotalBinsCollected());
    const FText Items = RecordsCount(Records.GetTotalItemsCollected());
    const FText Weight = FormatWeightText(Records.GetTotalWeightKg());
    AddHeading(FText::Format(LOCTEXT("CollectionHeader", "{0} bins emptied and {1} other items picked up, {2} in total"),
                             Bins, Items, Weight),
               14, AmberColor, 0.f);
    const TArray<float> Weights = {3.f, 1.4f, 1.4f, 1.6f};
    AddRow({LOCTEXT("ColType", "WASTE TYPE"), LOCTEXT("ColBins", "BINS"), LOCTEXT("ColItems", "OTHER ITEMS"),
            LOCTEXT("ColWeight", "WEIGHT")},
           Weights, 12, LabelGreyColor, 8.f);
    for (const FWasteCollectionStat& Stat : Sorted)
        AddRow({UEnum::GetDisplayValueAsText(Stat.WasteType), RecordsCount(Stat.BinsCollected),
                RecordsCount(Stat.ItemsCollected), FormatWeightText(Stat.WeightKg)},
               Weights, 13, RowGreyColor, 4.f);
    AddRow({LOCTEXT("TotalRow", "TOTAL"), Bins, Items, Weight}, Weights, 13, FLinearColor::White, 10.f);
    BuildGoldenBinsSection();
    BuildStuntsSection();
}

// Without the golden bin subsystem the whole section is left out, heading included.
void UCompanyRecordsWidget::BuildGoldenBinsSection()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UGoldenBinSubsystem* Golden = Instance ? Instance->GetSubsystem<UGoldenBinSubsystem>() : nullptr;
    if (!Golden)
        return;
    AddHeading(FText::Format(LOCTEXT("GoldenBinsHeader", "GOLDEN BINS  --  {0} found in total"),
                             RecordsCount(Golden->GetTotalCollectedCount())),
               14, AmberColor, 24.f);
    // Every region in the settings gets a row, also where nothing has been found. A region without
    // a display name is shown by its id.
    for (const FRegionDefinition& Region : GetDefault<URegionSettings>()->Regions)
        AddRow({Region.DisplayName.IsEmpty() ? FText::FromName(Region.RegionId) : Region.DisplayName,
                FText::Format(LOCTEXT("GoldenBinsRow", "Golden Bins: {0} / {1}"),
                              RecordsCount(Golden->GetCollectedCount(Region.RegionId)),
                              RecordsCount(Golden->GetBinsPerRegion()))},
               {3.f, 2.f}, 13, RowGreyColor, 4.f);
}

// Fetches the records itself instead of taking them as a parameter, and adds nothing if they are
// unavailable.
void UCompanyRecordsWidget::BuildStuntsSection()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UCompanyRecordsSubsystem* Records = Instance ? Instance->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr;
    if (!Records)
        return;
    const FCompanyRecordsSaveData& Data = Records->RecordsData;
    AddHeading(LOCTEXT("StuntsHeader", "STUNTS  --  best jumps in any vehicle"), 14, AmberColor, 24.f);
    // Setting both limits to one forces exactly one decimal: 2 prints as "2.0" and 3.27 as "3.3".
    // Whole sets only the upper limit, so 41.6 prints as "42".
    FNumberFormattingOptions OneDigit;
    OneDigit.SetMinimumFractionalDigits(1).SetMaximumFractionalDigits(1);
    FNumberFormattingOptions Whole;
    Whole.SetMaximumFractionalDigits(0);
    const TArray<float> Weights = {3.f, 2.f};
    AddRow({LOCTEXT("BestAir", "Longest air time"),
            FText::Format(LOCTEXT("AirSeconds", "{0} s"), FText::AsNumber(Data.BestAirSeconds, &OneDigit))},
           Weights, 13, RowGreyColor, 4.f);
    AddRow({LOCTEXT("BestHeight", "Highest jump"),
            FText::Format(LOCTEXT("AirHeight", "{0} m"), FText::AsNumber(Data.BestAirHeightM, &OneDigit))},
           Weights, 13, RowGreyColor, 4.f);
    AddRow({LOCTEXT("BestLeap", "Longest leap"),
            FText::Format(LOCTEXT("AirDistance", "{0} m"), FText::AsNumber(Data.BestAirDistanceM, &Whole))},
           Weights, 13, RowGreyColor, 4.f);
}

// Reads the separate Trades list, not the transaction log, and adds up its counts and sums on each
// rebuild.
void UCompanyRecordsWidget::BuildTradesTab(const UCompanyRecordsSubsystem& Records)
{
    const TArray<FCompanyTransaction>& Trades = Records.RecordsData.Trades;
    if (Trades.Num() == 0)
    {
        AddHeading(LOCTEXT("NoTrades", "Nothing bought or sold yet."), 13, RowGreyColor, 0.f);
        return;
    }
    int32 TrucksBought = 0, TrucksSold = 0, BusinessesBought = 0, BusinessesSold = 0;
    float TruckSpend = 0.f, TruckTakings = 0.f, BusinessSpend = 0.f, BusinessTakings = 0.f;
    for (const FCompanyTransaction& Trade : Trades)
        switch (Trade.Category)
        {
        // Purchases are stored as negative amounts, so subtracting them gives a positive spend: a
        // truck at -5000 adds 5000. Sales are positive and are simply added.
        case ECompanyTransactionCategory::VehiclePurchase: ++TrucksBought; TruckSpend -= Trade.Amount; break;
        case ECompanyTransactionCategory::VehicleSale: ++TrucksSold; TruckTakings += Trade.Amount; break;
        case ECompanyTransactionCategory::BusinessPurchase: ++BusinessesBought; BusinessSpend -= Trade.Amount; break;
        case ECompanyTransactionCategory::BusinessSale: ++BusinessesSold; BusinessTakings += Trade.Amount; break;
        // Any other category is left out of the counts above but still gets its row in the list
        // below.
        default: break;
        }
    AddHeading(FText::Format(LOCTEXT("TradesTrucks", "Trucks: {0} bought for {1}   |   {2} sold for {3}"),
                             RecordsCount(TrucksBought), MoneyCell(TruckSpend), RecordsCount(TrucksSold),
                             MoneyCell(TruckTakings)),
               14, AmberColor, 0.f);
    AddHeading(FText::Format(LOCTEXT("TradesBusinesses", "Businesses: {0} bought for {1}   |   {2} sold for {3}"),
                             RecordsCount(BusinessesBought), MoneyCell(BusinessSpend), RecordsCount(BusinessesSold),
                             MoneyCell(BusinessTakings)),
               14, AmberColor, 2.f);
    const TArray<float> Weights = {1.3f, 1.6f, 3.4f, 1.f};
    AddRow({LOCTEXT("ColWhen2", "WHEN"), LOCTEXT("ColAction", "ACTION"), LOCTEXT("ColItem", "ITEM"),
            LOCTEXT("ColAmount", "AMOUNT")},
           Weights, 12, LabelGreyColor, 10.f);
    const int32 Count = Trades.Num();
    // The header totals cover every trade, while the rows stop at the latest MaxListedRows.
    for (int32 Index = Count - 1; Index >= FMath::Max(Count - MaxListedRows, 0); --Index)
    {
        const FCompanyTransaction& Trade = Trades[Index];
        AddRow({WhenCell(Trade.Day, Trade.TimeOfDay), UCompanyRecordsSubsystem::GetCategoryDisplayName(Trade.Category),
                Plain(Trade.Description), SignedMoneyCell(Trade.Amount)},
               Weights, 13, Trade.Amount >= 0.f ? IncomeColor : OutgoingsColor, 4.f);
    }
}

void UCompanyRecordsWidget::BuildRivalsTab()
{
    URivalSubsystem* Rivals = URivalSubsystem::Get(this);
    const URivalSettings* Settings = GetDefault<URivalSettings>();
    // Rivals switched off in the settings and a missing subsystem look the same to the player: one
    // line and no table.
    if (!Rivals || !Settings || !Settings->bRivalsEnabled)
    {
        AddHeading(LOCTEXT("NoRivals", "No competition. Enjoy it while it lasts."), 13, RowGreyColor, 0.f);
        return;
    }
    AddHeading(LOCTEXT("RivalsIntro",
                       "Leave a property's bins full for days and a rival will sign it up -- its bins stop coming out for "
                       "you. Keep the streets clean and your reputation up to win customers back. Rivals also bid on "
                       "contracts posted in their patch: accept those quickly."),
               13, RowGreyColor, 0.f);
    const TArray<float> Weights = {2.4f, 1.2f, 1.2f, 1.2f, 1.2f};
    AddRow({LOCTEXT("ColRival", "FIRM"), LOCTEXT("ColHolds", "HOLDS"), LOCTEXT("ColWonBack", "WON BACK"),
            LOCTEXT("ColContractsWon", "CONTRACTS WON"), LOCTEXT("ColBidsBeaten", "BIDS YOU BEAT")},
           Weights, 12, LabelGreyColor, 10.f);
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    for (const FRivalDef& Rival : Settings->Rivals)
    {
        // A rival may have no record yet; the row is still shown, with zeros in the columns that
        // come from it.
        const FRivalRecord* Record = Rivals->FindRecord(Rival.RivalId);
        // NAME_None names no region here, whereas the line under the row asks for the same count
        // region by region.
        AddRow({Rival.DisplayName, RecordsCount(Rivals->CountLostCustomers(Rival.RivalId, NAME_None)),
                RecordsCount(Record ? Record->CustomersWonBack : 0), RecordsCount(Record ? Record->ContractsWon : 0),
                RecordsCount(Record ? Record->BidsBeaten : 0)},
               Weights, 13, Rival.Colour, 4.f);
        // Collects the rival's regions into one line with the customers lost in each, such as
        // "Harbour (3), Old Town (0)". The comma goes in front of every entry but the first, which
        // is the one that finds Works still empty.
        FString Works;
        for (const FName& RegionId : Rival.Regions)
        {
            // A region id that the settings do not know is printed as the id itself, so the entry
            // does not vanish from the line.
            const FRegionDefinition* Region = Regions ? Regions->FindRegion(RegionId) : nullptr;
            const FString Name = Region ? Region->DisplayName.ToString() : RegionId.ToString();
            Works += FString::Printf(TEXT("%s%s (%d)"), Works.IsEmpty() ? TEXT("") : TEXT(", "), *Name,
                                     Rivals->CountLostCustomers(Rival.RivalId, RegionId));
        }
        AddHeading(Plain(FString::Printf(TEXT("\"%s\"   Works: %s"), *Rival.Slogan.ToString(), *Works)), 11,
                   LabelGreyColor, 1.f);
    }
}

#undef LOCTEXT_NAMESPACE
