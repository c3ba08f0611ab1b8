/*
 * Builds the office screen in code once, then fills it from the fleet and company records
 * subsystems each time it is activated. NativeOnInitialized creates the lasting widgets, and the
 * three refresh methods write the figures, the daily report and the expansion offer into them, so
 * initialisation has to come first. The screen keeps no money figures of its own: a refresh reads
 * them anew, and a button handler changes state first and then redraws the parts that depend on
 * it. The yard and its interaction point are held weakly and matter only for rebuilding the
 * parking after an expansion and for refreshing the prompt on closing.
 */
#include "Kelpmoor/UI/Screens/TruckYardOfficeWidget.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"

// Text keys below belong to this namespace. A key used twice, as ShowBreakdown is, must carry the
// same source text in both places, or the two conflict in localisation.
#define LOCTEXT_NAMESPACE "Office"

KP_BEGIN_CLASS(UTruckYardOfficeWidget)
KP_PROPERTY(FinancialsRow, Plain)
KP_PROPERTY(DailyReportBox, Plain)
KP_PROPERTY(BreakdownBox, Plain)
KP_PROPERTY(BreakdownToggle, Plain)
KP_PROPERTY(ExpansionText, Plain)
KP_PROPERTY(ExpandButton, Plain)
KP_PROPERTY(StatusText, Plain)
KP_END_CLASS()

namespace {
// Green and red carry meaning here: green for a profit or an income line, red for a loss, an
// expense line or a refused expansion. White figures make no such judgement.
const FLinearColor OfficeGold(1.f, 0.78f, 0.25f, 1.f);
const FLinearColor OfficeGreen(0.45f, 0.9f, 0.45f, 1.f);
const FLinearColor OfficeRed(1.f, 0.42f, 0.32f, 1.f);
const FLinearColor OfficeLightGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor OfficeWhite(1.f, 1.f, 1.f, 1.f);

// Zero counts as a profit, so a company with no bookings yet shows its 0 in green.
FLinearColor ProfitColour(float Amount)
{
    return Amount >= 0.f ? OfficeGreen : OfficeRed;
}

// Returns null when the context has no game instance; the callers test for that before touching
// the fleet.
UFleetManagementSubsystem* OfficeFleet(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
}

// Formats plain digits without group separators, so 1200 reads "1200" whatever the culture.
FText OfficeNumber(int32 Value)
{
    return FText::FromString(FString::Printf(TEXT("%d"), Value));
}

// The figures of a row share its width equally.
void AddFigure(UWidgetTree* Tree, UHorizontalBox* Row, const FText& Caption, float Amount, const FLinearColor& Colour,
               float Size, const FText& Tip = FText::GetEmpty())
{
    // The amount is printed without decimals, so a caller who needs particular rounding applies it
    // before the call, as RefreshFinancials does.
    UVerticalBox* Stat = SorvoUI::MakeStat(Tree, Caption, FormatMoneyText(Amount, 0), Colour, Size);
    if (!Tip.IsEmpty())
        Stat->SetToolTipText(Tip);
    // Equal fill weights mean the width follows the number of figures: a quarter each in the
    // four-figure business row, a third each in the daily row.
    Row->AddChildToHorizontalBox(Stat)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
}
} // namespace

void UTruckYardOfficeWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // FinancialsRow doubles as the mark that the tree is already built. Without this test a second
    // initialisation would build another set of widgets and bind the buttons again.
    if (!WidgetTree || FinancialsRow)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);

    UVerticalBox* Column =
        Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("OfficeColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
    // The anchors stretch the column over the middle half of the screen's width and from 6% to 95%
    // of its height. With zero offsets the size comes from the anchors alone, so it follows the
    // window.
    ColumnSlot->SetAnchors(FAnchors(0.25f, 0.06f, 0.75f, 0.95f));
    ColumnSlot->SetOffsets(FMargin(0.f));

    UCommonTextBlock* Title = SorvoUI::MakeTextLine(Tree, LOCTEXT("Header", "COMPANY OFFICE"), 24.f, OfficeGold);
    Title->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* TitleSlot = Column->AddChildToVerticalBox(Title);
    TitleSlot->SetHorizontalAlignment(HAlign_Center);
    TitleSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 14.f));

    UVerticalBox* Business = AddSection(Column, LOCTEXT("MoneyCaption", "THE BUSINESS"));
    FinancialsRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("FinancialsRow")));
    Business->AddChildToVerticalBox(FinancialsRow);

    UVerticalBox* Daily = AddSection(Column, LOCTEXT("DailyHeader", "LAST DAY"));
    // Left empty here. RefreshDailyReport clears and refills this box and BreakdownBox, so nothing
    // permanent may be put in either; the toggle sits beside them for that reason.
    DailyReportBox = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("DailyReportBox")));
    Daily->AddChildToVerticalBox(DailyReportBox);
    BreakdownBox = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("BreakdownBox")));
    Daily->AddChildToVerticalBox(BreakdownBox)->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));
    // The fixed width keeps the button from changing size when its label switches between SHOW and
    // HIDE.
    USizeBox* ToggleBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    ToggleBox->SetWidthOverride(240.f);
    BreakdownToggle =
        Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("BreakdownToggle")));
    BreakdownToggle->SetChoiceStyle();
    BreakdownToggle->SetLabel(LOCTEXT("ShowBreakdown", "SHOW BREAKDOWN"));
    BreakdownToggle->OnClicked().AddUObject(this, &UTruckYardOfficeWidget::HandleBreakdownClicked);
    ToggleBox->SetContent(BreakdownToggle);
    UVerticalBoxSlot* ToggleSlot = Daily->AddChildToVerticalBox(ToggleBox);
    ToggleSlot->SetHorizontalAlignment(HAlign_Left);
    ToggleSlot->SetPadding(FMargin(0.f, 8.f, 0.f, 0.f));

    UVerticalBox* YardSection = AddSection(Column, LOCTEXT("YardCaption", "TRUCK YARD"));
    UHorizontalBox* YardRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    YardSection->AddChildToVerticalBox(YardRow);
    // Stays blank until RefreshExpansion writes the spaces. Its fill size takes the width left
    // over and so holds the expand button at the right edge of the row.
    ExpansionText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, OfficeWhite, true);
    UHorizontalBoxSlot* ExpansionSlot = YardRow->AddChildToHorizontalBox(ExpansionText);
    ExpansionSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    ExpansionSlot->SetVerticalAlignment(VAlign_Center);
    ExpandButton =
        Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("ExpandButton")));
    ExpandButton->SetActionStyle();
    ExpandButton->OnClicked().AddUObject(this, &UTruckYardOfficeWidget::HandleExpandClicked);
    UHorizontalBoxSlot* ExpandSlot = YardRow->AddChildToHorizontalBox(ExpandButton);
    ExpandSlot->SetVerticalAlignment(VAlign_Center);
    ExpandSlot->SetPadding(FMargin(12.f, 0.f, 0.f, 0.f));

    // Red suits this line because the only text it is given is the reason for a refused expansion;
    // otherwise it is empty.
    StatusText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 13.f, OfficeRed, true);
    StatusText->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* StatusSlot = Column->AddChildToVerticalBox(StatusText);
    StatusSlot->SetHorizontalAlignment(HAlign_Fill);
    StatusSlot->SetPadding(FMargin(0.f, 8.f, 0.f, 8.f));

    USizeBox* CloseBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    CloseBox->SetWidthOverride(240.f);
    USorvoMenuButton* Close =
        Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("CloseButton")));
    Close->SetLabel(LOCTEXT("CloseButton", "CLOSE"));
    Close->SetActionStyle();
    Close->OnClicked().AddUObject(this, &UTruckYardOfficeWidget::CloseScreen);
    CloseBox->SetContent(Close);
    Column->AddChildToVerticalBox(CloseBox)->SetHorizontalAlignment(HAlign_Center);
}

// Adds a captioned, rounded panel to the column and returns the box inside it, not the panel, so
// that callers add their content below the caption. It uses WidgetTree unchecked and must run
// after the test in NativeOnInitialized.
UVerticalBox* UTruckYardOfficeWidget::AddSection(UVerticalBox* Column, const FText& Caption)
{
    UBorder* Section = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Section->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(1.f, 1.f, 1.f, 0.05f), 8.f));
    Section->SetPadding(FMargin(16.f, 12.f, 16.f, 12.f));
    UVerticalBox* Inside = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Section->SetContent(Inside);
    Inside->AddChildToVerticalBox(SorvoUI::MakeCaption(WidgetTree, Caption))->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));
    Column->AddChildToVerticalBox(Section)->SetPadding(FMargin(0.f, 0.f, 0.f, 12.f));
    return Inside;
}

// Only stores the two pointers and redraws nothing. It may therefore run after activation, because
// none of the three refreshes reads them; only the expand handler and NativeOnDeactivated do.
void UTruckYardOfficeWidget::InitOffice(ATruckYardBase* InYard, UTruckYardInteractionComponent* InYardInteraction)
{
    TruckYard = InYard;
    YardInteraction = InYardInteraction;
}

void UTruckYardOfficeWidget::NativeOnActivated()
{
    // The status is cleared so that a refusal from an earlier visit does not linger.
    // bShowBreakdown is not reset, so a breakdown left open is open again when the same widget is
    // reactivated.
    Super::NativeOnActivated();
    if (StatusText)
        StatusText->SetText(FText::GetEmpty());
    RefreshFinancials();
    RefreshDailyReport();
    RefreshExpansion();
}

void UTruckYardOfficeWidget::NativeOnDeactivated()
{
    // The prompt is refreshed here rather than in CloseScreen, so it does not depend on the close
    // button being the way out. The weak pointer gives null once the interaction point is gone,
    // and the step is then skipped.
    Super::NativeOnDeactivated();
    if (UTruckYardInteractionComponent* Point = YardInteraction.Get())
        Point->RefreshPrompt();
}

void UTruckYardOfficeWidget::CloseScreen()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

// Rebuilds the whole row; clearing first keeps repeated calls from piling up figures. Without a
// fleet the row stays empty, while without company records the fleet value still shows and the
// profits read 0.
void UTruckYardOfficeWidget::RefreshFinancials()
{
    if (!FinancialsRow)
        return;
    FinancialsRow->ClearChildren();
    const UFleetManagementSubsystem* Fleet = OfficeFleet(this);
    if (!Fleet)
        return;
    // Every figure is the company records' own: all the bookings of the funds path (less the starting
    // capital), the very totals the records screen shows, over the whole career or the latest days, and
    // rounded as it rounds them (the fleet's accounts see only some kinds of money).
    UCompanyRecordsSubsystem* Records = UCompanyRecordsSubsystem::Get(this);
    const float Income = Records ? Records->RecordsData.LifetimeIncome : 0.f;
    const float Outgoings = Records ? Records->RecordsData.LifetimeOutgoings : 0.f;
    // Rounded before use, so that the printed figure and the colour chosen for it come from the
    // same value.
    const float Lifetime = WholeBooksAmount(Records ? Records->RecordsData.GetLifetimeProfit() : 0.f);
    AddFigure(WidgetTree, FinancialsRow, LOCTEXT("FleetValue", "FLEET VALUE"), Fleet->GetFleetValue(), OfficeWhite,
              22.f);
    AddFigure(WidgetTree, FinancialsRow, LOCTEXT("LifetimeProfit", "ALL-TIME PROFIT"), Lifetime, ProfitColour(Lifetime),
              22.f,
              FText::Format(LOCTEXT("LifetimeTip", "Revenue {0}\nExpenses {1}"), FormatMoneyText(WholeBooksAmount(Income), 0),
                            FormatMoneyText(WholeBooksAmount(Outgoings), 0)));
    const float Week = WholeBooksAmount(Records ? Records->GetProfitOverLastDays(7) : 0.f);
    AddFigure(WidgetTree, FinancialsRow, LOCTEXT("WeekProfit", "LAST 7 DAYS"), Week, ProfitColour(Week), 22.f);
    const float Month = WholeBooksAmount(Records ? Records->GetProfitOverLastDays(30) : 0.f);
    AddFigure(WidgetTree, FinancialsRow, LOCTEXT("MonthProfit", "LAST 30 DAYS"), Month, ProfitColour(Month), 22.f);
}

// The flag is flipped before the redraw, because RefreshDailyReport takes both the button's label
// and the presence of the lines from it.
void UTruckYardOfficeWidget::HandleBreakdownClicked()
{
    bShowBreakdown = !bShowBreakdown;
    RefreshDailyReport();
}

// Redraws the last day from scratch in one of three forms: a notice when there is no report, the
// totals alone, or the totals with a line for each kind of income and expense.
void UTruckYardOfficeWidget::RefreshDailyReport()
{
    if (!DailyReportBox || !BreakdownBox)
        return;
    DailyReportBox->ClearChildren();
    BreakdownBox->ClearChildren();
    const UFleetManagementSubsystem* Fleet = OfficeFleet(this);
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    if (!Fleet || !Settings)
        return;
    // Taken by value, so the totals and the breakdown lines below are drawn from one and the same
    // report.
    const FDailyFinancialReport Report = Fleet->LatestDailyReport;
    const int32 N = Report.RevenueByType.Num() + Report.ExpenseByType.Num();
    // Both conditions must hold for the notice. Day 5 without any entries still shows its totals,
    // and a report numbered 0 that has entries is shown too.
    if (Report.DayNumber <= 0 && N == 0)
    {
        DailyReportBox->AddChildToVerticalBox(
            SorvoUI::MakeText(WidgetTree, LOCTEXT("NoReport", "The first report comes in at the end of the day."), 13.f,
                              OfficeLightGrey, true));
        if (BreakdownToggle)
            BreakdownToggle->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    UHorizontalBox* Figures = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    AddFigure(WidgetTree, Figures,
              FText::Format(LOCTEXT("DayRevenue", "DAY {0} REVENUE"), OfficeNumber(Report.DayNumber)),
              Report.TotalRevenue, OfficeWhite, 18.f);
    AddFigure(WidgetTree, Figures, LOCTEXT("DayExpenses", "EXPENSES"), Report.TotalExpenses, OfficeWhite, 18.f);
    AddFigure(WidgetTree, Figures, LOCTEXT("DailyNetProfit", "NET PROFIT"), Report.NetProfit,
              ProfitColour(Report.NetProfit), 18.f);
    DailyReportBox->AddChildToVerticalBox(Figures);
    if (BreakdownToggle)
    {
        // Sets the visibility both ways, because an earlier call may have collapsed the button.
        // With no entries there is nothing to unfold, so it is hidden and only the totals remain.
        BreakdownToggle->SetVisibility(N >= 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
        BreakdownToggle->SetLabel(bShowBreakdown ? LOCTEXT("HideBreakdown", "HIDE BREAKDOWN")
                                                 : LOCTEXT("ShowBreakdown", "SHOW BREAKDOWN"));
    }
    if (!bShowBreakdown || N < 1)
        return;
    // Appends one line to BreakdownBox, with the name filling the width so that the amounts line
    // up at the right.
    auto AddLine = [this](const FText& Name, float Amount, const FLinearColor& Colour) {
        UHorizontalBox* Line = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
        Line->AddChildToHorizontalBox(SorvoUI::MakeTextLine(WidgetTree, Name, 13.f, OfficeLightGrey))
            ->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        Line->AddChildToHorizontalBox(SorvoUI::MakeTextLine(WidgetTree, FormatMoneyText(Amount, 0), 13.f, Colour));
        BreakdownBox->AddChildToVerticalBox(Line)->SetPadding(FMargin(0.f, 1.f, 0.f, 0.f));
    };
    for (const auto& Entry : Report.RevenueByType)
        AddLine(UTruckYardSettings::GetRevenueTypeDisplayName(Entry.Key), Entry.Value, OfficeGreen);
    // Expenses are negated for display only: an entry of 250 is passed on as -250, while the
    // report keeps 250. Incomes come first because lines appear in the order they are added.
    for (const auto& Entry : Report.ExpenseByType)
        AddLine(UTruckYardSettings::GetExpenseTypeDisplayName(Entry.Key), -Entry.Value, OfficeRed);
}

// Shows the step from the current yard tier to the next, or the final state when there is none. It
// needs both widgets from NativeOnInitialized and changes nothing if either is missing.
void UTruckYardOfficeWidget::RefreshExpansion()
{
    const UFleetManagementSubsystem* Fleet = OfficeFleet(this);
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    if (!Fleet || !Settings || !ExpansionText || !ExpandButton)
        return;
    const int32 Capacity = Fleet->GetVehicleCapacity();
    const int32 Next = int32(Fleet->CurrentYardTier) + 1;
    // LogisticsDepot is the last tier that can be offered. From the tier just below it, Next
    // equals its value and is looked up; from LogisticsDepot itself Next is one higher and the
    // lookup is skipped. A tier without a definition also gives null and leads to the fully
    // expanded state.
    const FTruckYardTierDefinition* Tier =
        Next <= int32(ETruckYardTier::LogisticsDepot) ? Settings->FindTier(static_cast<ETruckYardTier>(Next)) : nullptr;
    if (Tier)
    {
        ExpansionText->SetText(FText::Format(LOCTEXT("ExpansionInfo", "{0} spaces  ->  {1} spaces"),
                                             OfficeNumber(Capacity), OfficeNumber(Tier->VehicleCapacity)));
        ExpandButton->SetLabel(
            FText::Format(LOCTEXT("ExpandButton", "EXPAND  ({0})"), FormatMoneyText(Tier->ExpansionCost, 0)));
        // Enabled whenever a next tier exists, without a look at the funds. A refusal comes from
        // ExpandTruckYard on the click and appears in the status line.
        ExpandButton->SetIsEnabled(true);
        return;
    }
    ExpansionText->SetText(
        FText::Format(LOCTEXT("MaxTier", "{0} spaces - the yard is at its biggest."), OfficeNumber(Capacity)));
    ExpandButton->SetLabel(LOCTEXT("MaxedButton", "FULLY EXPANDED"));
    ExpandButton->SetIsEnabled(false);
}

// The fleet decides and changes the tier first; the yard and the screen only follow. On a refusal
// the reason is shown and nothing else is redrawn.
void UTruckYardOfficeWidget::HandleExpandClicked()
{
    UFleetManagementSubsystem* Fleet = OfficeFleet(this);
    if (!Fleet)
        return;
    FString Reason;
    const bool bOk = Fleet->ExpandTruckYard(Reason);
    // Success writes an empty text, which also removes the reason left by an earlier failed
    // attempt.
    if (StatusText)
        StatusText->SetText(bOk ? FText::GetEmpty() : FText::FromString(Reason));
    if (!bOk)
        return;
    // Comes after the expansion has succeeded, so that the slots are rebuilt for the new tier. If
    // the yard actor is gone, the expansion still stands and only this rebuild is skipped.
    if (ATruckYardBase* Yard = TruckYard.Get())
        Yard->RebuildParkingSlotsAndRefreshVisuals();
    // The business figures and the next offer are both redrawn, since the expansion has moved the
    // tier on; the daily report is left as it is.
    RefreshFinancials();
    RefreshExpansion();
}

#undef LOCTEXT_NAMESPACE
