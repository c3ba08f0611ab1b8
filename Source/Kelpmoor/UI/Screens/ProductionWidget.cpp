/*
 * Builds the production screen in code: a fixed frame of title, summary, tab buttons, scrolling
 * list, status line and CLOSE, whose rows are discarded and rebuilt from the production
 * subsystem's data at each refresh. The buttons capture ids, and their handlers pass those to the
 * subsystem, which decides the outcome. Most handlers then put its message on the status line and
 * redraw. Changes reported by the subsystem only set a dirty flag, which the tick later turns into
 * a redraw, so the binding made on activation has to be undone on deactivation.
 */
#include "Kelpmoor/UI/Screens/ProductionWidget.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"

#include <algorithm>
#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/ScrollBoxSlot.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Production/ProductBuyer.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

// LOCTEXT looks its keys up under this namespace, so renaming it separates the keys from their
// existing translations. It is undefined again at the end so that it does not reach code that
// follows.
#define LOCTEXT_NAMESPACE "Production"

KP_BEGIN_CLASS(UProductionWidget)
KP_PROPERTY(SummaryText, Plain)
KP_PROPERTY(TabRow, Plain)
KP_PROPERTY(ItemList, Plain)
KP_PROPERTY(StatusText, Plain)
KP_END_CLASS()

const FLinearColor UProductionWidget::Gold(1.f, 0.82f, 0.3f, 1.f);
// Green marks what is owned, met or finished, and it is also the status line's resting colour, so
// a cleared line does not keep the warning colour of the last failed action.
const FLinearColor UProductionWidget::Green(0.5f, 1.f, 0.5f, 1.f);
// Used for what blocks an action or is running out: unmet requirements, missing inputs, refused
// actions and orders in their last day.
const FLinearColor UProductionWidget::Warning(1.f, 0.5f, 0.35f, 1.f);
// Used for work in progress, such as job bars, builders and drivers under way, and for what a
// resource can be used for.
const FLinearColor UProductionWidget::Blue(0.75f, 0.85f, 1.f, 1.f);
const FLinearColor UProductionWidget::LightGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor UProductionWidget::Grey(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor UProductionWidget::White(1.f, 1.f, 1.f, 1.f);

namespace {
// Looked up afresh by each caller instead of being kept in a member. It gives null when the
// context has no game instance, so callers must test the result before using it.
UProductionSubsystem* ProductionScreenSubsystem(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UProductionSubsystem>() : nullptr;
}

// The one way money is written on this screen. A change of format made here reaches the summary,
// the cards, the button labels and the purchase question together.
FString ProductionMoney(float Amount)
{
    return FormatMoney(Amount, 0);
}

// A whole number with the culture's grouping ("12,500").
FString WholeNumber(float Value)
{
    // Rounding comes before the conversion because a plain cast would drop the fraction: 12499.6
    // kg becomes 12,500 and not 12,499. The 64-bit integer leaves room for totals beyond the
    // 32-bit range.
    return FText::AsNumber(static_cast<int64>(std::llround(double(Value)))).ToString();
}

// Percentages and the like: the nearest whole number, halves up.
int32 RoundHalfUp(float Value)
{
    // Truncating would show some percentages one too low. An order multiplier of 1.15 less 1,
    // times 100, comes out in float just under 15, which a cast would turn into 14; adding 0.5 and
    // taking the floor gives 15. Halves go up for negative values too, so -2.5 becomes -2.
    return static_cast<int32>(std::floor(double(Value) + 0.5));
}

// The region's name for the player, its id when the regions don't know it.
FString RegionNameOf(FName RegionId)
{
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(RegionId);
    // A region that is known but has an empty display name also falls back to its id, so the text
    // in a rebuild's brackets is not blank for it.
    return Region && !Region->DisplayName.IsEmpty() ? Region->DisplayName.ToString() : RegionId.ToString();
}

// The bulky items a dismantling site previews, in this order.
const TCHAR* const BulkyPreviewItems[] = {TEXT("Fridge"), TEXT("WashingMachine"), TEXT("Motorbike"), TEXT("Bicycle")};
} // namespace

// The label is also part of the tab button's widget name ("Tab_SITES"), so two tabs must not share
// one, and rewording a label renames its button. A value outside the four cases gives an empty
// string.
FString UProductionWidget::TabLabel(EProductionTab Tab)
{
    switch (Tab)
    {
    case EProductionTab::Sites:
        return TEXT("SITES");
    case EProductionTab::Stock:
        return TEXT("STOCK");
    case EProductionTab::Production:
        return TEXT("PRODUCTION");
    case EProductionTab::Shipping:
        return TEXT("SHIPPING");
    }
    return FString();
}

// Writes minutes and seconds below an hour, and hours as well from 3600 seconds on: 75 gives
// "1:15" and 3725 gives "1:02:05". Only the leading unit goes without zero padding.
FString UProductionWidget::FormatDuration(float Seconds)
{
    // Rounding up keeps a countdown from reading 0:00 while time is left: 0.2 s shows as 0:01. It
    // happens before the hour test, so 3599.5 becomes 3600 and shows as 1:00:00, not 60:00.
    // Negative time is held at zero.
    const long long S = std::max(0ll, static_cast<long long>(std::ceil(double(Seconds))));
    if (S < 3600)
        return FString::Printf(TEXT("%lld:%02lld"), S / 60, S % 60);
    return FString::Printf(TEXT("%lld:%02lld:%02lld"), S / 3600, (S / 60) % 60, S % 60);
}

// Draws a text bar of twenty places, so one place stands for 5%. The '#' and '-' counts add up to
// twenty, which keeps the number of characters the same at any fraction.
FString UProductionWidget::MakeBarString(float Fraction)
{
    // Rounds to the nearest place: 0.37 gives 7.4, so 7 '#' and 13 '-'. The clamp is needed
    // because callers may pass more than 1, for example when more was delivered than an order
    // asked for, and the second count would then go negative.
    const int32 Filled = FMath::Clamp(static_cast<int32>(std::floor(double(Fraction) * 20.0 + 0.5)), 0, 20);
    return FString::Printf(TEXT("[%s%s]"), *FString::ChrN(Filled, '#'), *FString::ChrN(20 - Filled, '-'));
}

// Builds the parts that stay for the screen's whole life. Texts, tabs and rows are filled in later
// by RefreshAll, so nothing here reads the production data.
void UProductionWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // ItemList doubles as the mark that the frame exists. Without this test a second call would
    // add another column and leave the members pointing at the newer one.
    if (!WidgetTree || ItemList)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("MainColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
    // The anchors are fractions of the canvas. With zero offsets the column stretches with the
    // screen and keeps a margin of 6% at the sides and 4% at the top and bottom.
    ColumnSlot->SetAnchors(FAnchors(0.06f, 0.04f, 0.94f, 0.96f));
    ColumnSlot->SetOffsets(FMargin(0.f));

    UCommonTextBlock* Title = SorvoUI::MakeTextLine(Tree, LOCTEXT("Title", "PROCESSING & PRODUCTION"), 22.f, Gold);
    Title->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* TitleSlot = Column->AddChildToVerticalBox(Title);
    TitleSlot->SetHorizontalAlignment(HAlign_Center);
    TitleSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));

    SummaryText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 13.f, Gold, true);
    SummaryText->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* SummarySlot = Column->AddChildToVerticalBox(SummaryText);
    SummarySlot->SetHorizontalAlignment(HAlign_Fill);
    SummarySlot->SetPadding(FMargin(0.f, 0.f, 0.f, 10.f));

    TabRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("TabRow")));
    UVerticalBoxSlot* TabSlot = Column->AddChildToVerticalBox(TabRow);
    TabSlot->SetHorizontalAlignment(HAlign_Center);
    TabSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 10.f));

    ItemList = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("ItemList")));
    UVerticalBoxSlot* ListSlot = Column->AddChildToVerticalBox(ItemList);
    // The list is the only slot given the Fill rule, so it takes the height the other rows leave.
    // Long tabs scroll inside it instead of pushing the status line and CLOSE off the screen.
    ListSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    ListSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 10.f));

    StatusText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, Green, true);
    StatusText->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* StatusSlot = Column->AddChildToVerticalBox(StatusText);
    StatusSlot->SetHorizontalAlignment(HAlign_Fill);
    StatusSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 8.f));

    if (USorvoMenuButton* Close = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("CloseButton", "CLOSE  (F4)")))
    {
        Close->SetFontSize(13.f);
        Close->OnClicked().AddUObject(this, &UProductionWidget::CloseScreen);
    }
}

// Binds to the subsystem, clears the message left from the last visit and redraws at once, since
// changes made while the screen was inactive were not reported to it.
void UProductionWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (UProductionSubsystem* Production = ProductionScreenSubsystem(this))
    {
        // Removing first makes a repeated activation harmless to the binding: there is one entry
        // for this screen afterwards, not one more for each time it was activated.
        Production->OnProductionChanged.RemoveAll(this);
        Production->OnProductionChanged.AddUObject(this, &UProductionWidget::HandleProductionChanged);
        bBound = true;
    }
    if (StatusText)
    {
        StatusText->SetText(FText::GetEmpty());
        StatusText->SetColorAndOpacity(FSlateColor(Green));
    }
    RefreshAll();
}

// Undoes the binding before the base class runs, so production changes stop marking an inactive
// screen as dirty. If the subsystem can't be reached there is nothing to remove, and the bound
// flag is cleared all the same.
void UProductionWidget::NativeOnDeactivated()
{
    if (UProductionSubsystem* Production = ProductionScreenSubsystem(this))
        Production->OnProductionChanged.RemoveAll(this);
    bBound = false;
    Super::NativeOnDeactivated();
}

// Lets the key that belongs to this screen close it too. It acts in the preview stage, which comes
// before the focused widget's own key handling, so a focused button does not get the key first.
FReply UProductionWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey ScreenKey = GetDefault<UProductionSettings>()->ProductionScreenKey;
    // An unset key in the settings falls back to F4. Without the fallback an invalid setting would
    // leave the screen without a closing key of its own.
    if (InKeyEvent.GetKey() == (ScreenKey.IsValid() ? ScreenKey : EKeys::F4))
    {
        CloseScreen();
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

void UProductionWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    StepRefreshPolicy(InDeltaTime);
}

// Decides when the tick may redraw. A redraw destroys and recreates all the rows, so it must not
// happen each frame or once for each change in a burst.
void UProductionWidget::StepRefreshPolicy(float DeltaSeconds)
{
    SecondsSinceRefresh += DeltaSeconds;
    const UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    // Running jobs need redraws of their own, because their bars and countdowns move on without
    // the dirty flag being set.
    const bool bJobsRunning = Production && !Production->Data.Jobs.IsEmpty();
    // A change is drawn no sooner than half a second after the last redraw: one that comes 0.1 s
    // after it waits about 0.4 s more, and others arriving meanwhile share that redraw. One that
    // comes 3 s after it is drawn on the next tick. With jobs running and nothing dirty, the rows
    // are redrawn about every two seconds.
    if ((bDirty && SecondsSinceRefresh >= 0.5f) || (bJobsRunning && SecondsSinceRefresh >= 2.f))
        RefreshAll();
}

// Goes through the UI subsystem's screen stack instead of hiding the widget directly. It pops
// without naming this widget, so it relies on this screen being the one on top.
void UProductionWidget::CloseScreen()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

// Only notes the change. Redrawing here would run once per broadcast, and could replace the rows
// in the middle of a click handler whose subsystem call caused the broadcast.
void UProductionWidget::HandleProductionChanged()
{
    bDirty = true;
}

// The one entry point for a redraw, whether it comes from the tick, a tab change or an action.
// Calling it directly also restarts the wait in StepRefreshPolicy, so a click's own redraw is not
// followed at once by a second one.
void UProductionWidget::RefreshAll()
{
    // The flag is cleared before the rebuild starts, so a change reported while the rows are being
    // built still marks the screen for another pass.
    bDirty = false;
    SecondsSinceRefresh = 0.f;
    ++RefreshCount;
    RefreshSummary();
    RebuildTabs();
    RebuildList();
}

// Empties the list and lets the current tab fill it again. With no subsystem the list simply stays
// empty.
void UProductionWidget::RebuildList()
{
    if (!ItemList)
        return;
    // Read before the rows go, because an emptied list has no position left to keep. Putting it
    // back at the end lets the player go on reading while running jobs redraw the list every
    // couple of seconds.
    const float Offset = ItemList->GetScrollOffset();
    // The old rows go with everything under them: no row outlives a redraw.
    DiscardChildrenAfter(ItemList, 0);
    if (ProductionScreenSubsystem(this))
    {
        switch (CurrentTab)
        {
        case EProductionTab::Sites:
            BuildSitesTab();
            break;
        case EProductionTab::Stock:
            BuildStockTab();
            break;
        case EProductionTab::Production:
            BuildProductionTab();
            break;
        case EProductionTab::Shipping:
            BuildShippingTab();
            break;
        }
    }
    ItemList->SetScrollOffset(Offset);
}

// Recomputes the line from the live data at each refresh. It leaves the old text in place when the
// subsystem is unavailable, and shows funds of zero when only the economy is.
void UProductionWidget::RefreshSummary()
{
    const UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    if (!Production || !SummaryText)
        return;
    const USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this);
    float StockWorth = 0.f;
    // Adds up what the whole inventory would bring if sold straight from stock, not the higher
    // value of hauled goods. Amounts too small to get a card on the STOCK tab are counted here as
    // well.
    for (const auto& Entry : Production->Data.Inventory)
        StockWorth += UProductionSubsystem::GetDirectSaleValue(this, Entry.Key, Entry.Value);
    SummaryText->SetText(FText::FromString(FString::Printf(
        TEXT("Funds %s   |   Sites owned %d / %d   |   Jobs running %d   |   Stock worth %s   |   Sold so far %s"),
        *ProductionMoney(Economy ? Economy->GetFunds() : 0.f), Production->Data.Sites.Num(),
        GetDefault<UProductionSettings>()->Sites.Num(), Production->Data.Jobs.Num(), *ProductionMoney(StockWorth),
        *ProductionMoney(Production->Data.LifetimeSalesValue))));
    SummaryText->SetColorAndOpacity(FSlateColor(Gold));
}

// Recreates the four buttons so that the brackets move to the current tab. The row is cleared
// first, otherwise each refresh would add four more.
void UProductionWidget::RebuildTabs()
{
    if (!TabRow)
        return;
    TabRow->ClearChildren();
    for (EProductionTab Tab :
         {EProductionTab::Sites, EProductionTab::Stock, EProductionTab::Production, EProductionTab::Shipping})
    {
        USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(
            USorvoMenuButton::StaticClass(), FName(*FString::Printf(TEXT("Tab_%s"), *TabLabel(Tab))));
        const FString Label = Tab == CurrentTab ? FString::Printf(TEXT("[ %s ]"), *TabLabel(Tab)) : TabLabel(Tab);
        Button->SetLabel(FText::FromString(Label));
        Button->SetFontSize(13.f);
        // The click handler holds the screen weakly and tests it before use, so a click that
        // arrives after the screen is gone does nothing. The tab is captured by value because the
        // loop variable changes with each pass.
        const TWeakObjectPtr<UProductionWidget> Self(this);
        Button->OnClicked().AddLambda([Self, Tab] {
            if (UProductionWidget* Screen = Self.Get())
                Screen->SelectTab(Tab);
        });
        TabRow->AddChildToHorizontalBox(Button)->SetPadding(FMargin(4.f, 0.f, 4.f, 0.f));
    }
}

// Switches tab and drops the last action's message, which belonged to the rows being left.
void UProductionWidget::SelectTab(EProductionTab Tab)
{
    CurrentTab = Tab;
    if (StatusText)
    {
        StatusText->SetText(FText::GetEmpty());
        StatusText->SetColorAndOpacity(FSlateColor(Green));
    }
    // Must come before the refresh. RebuildList saves the scroll offset and restores it, so
    // without this the new tab would open at the old tab's position.
    if (ItemList)
        ItemList->ScrollToStart();
    RefreshAll();
}

// The common ending of the actions that report back. The refresh does not touch the status line,
// so the message stays until another action, a tab change or the next activation replaces it.
void UProductionWidget::ShowResult(bool bOk, const FString& Message)
{
    if (StatusText)
    {
        StatusText->SetText(FText::FromString(Message));
        StatusText->SetColorAndOpacity(FSlateColor(bOk ? Green : Warning));
    }
    RefreshAll();
}

// ---- The row kit ----

void UProductionWidget::AddSectionHeader(const FString& Text)
{
    UCommonTextBlock* Header = SorvoUI::MakeText(WidgetTree, FText::FromString(Text), 14.f, Gold, true);
    ItemList->AddChildToScrollBox(Header)->SetPadding(FMargin(0.f, 6.f, 0.f, 6.f));
}

// Adds a framed card to the end of the list and returns the box inside the frame, which is where
// the caller adds its lines. Highlighting only changes the background, and each tab decides what
// it means: an owned site, a recipe that can start, an order the stock can cover.
UVerticalBox* UProductionWidget::AddCard(bool bHighlighted)
{
    UBorder* Border = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Border->SetPadding(FMargin(12.f));
    Border->SetBrush(MakeColorBrush(bHighlighted ? FLinearColor(0.09f, 0.08f, 0.05f, 0.92f)
                                                 : FLinearColor(0.06f, 0.06f, 0.06f, 0.85f)));
    UVerticalBox* Box = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Border->SetContent(Box);
    ItemList->AddChildToScrollBox(Border)->SetPadding(FMargin(0.f, 0.f, 0.f, 8.f));
    return Box;
}

// Works for a card and for the list itself. The top padding applies only inside a vertical box;
// lines added straight to the list or to another panel ignore it. With a null panel the line is
// created and returned without a parent.
UCommonTextBlock* UProductionWidget::AddLine(UPanelWidget* Panel, const FString& String, float FontSize,
                                             const FLinearColor& Colour, float TopPadding)
{
    UCommonTextBlock* Line = SorvoUI::MakeText(WidgetTree, FText::FromString(String), FontSize, Colour, true);
    if (UVerticalBox* Box = Cast<UVerticalBox>(Panel))
        Box->AddChildToVerticalBox(Line)->SetPadding(FMargin(0.f, TopPadding, 0.f, 0.f));
    else if (UScrollBox* List = Cast<UScrollBox>(Panel))
        List->AddChildToScrollBox(Line);
    else if (Panel)
        Panel->AddChild(Line);
    return Line;
}

UHorizontalBox* UProductionWidget::AddButtonRow(UVerticalBox* Card)
{
    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UVerticalBoxSlot* RowSlot = Card->AddChildToVerticalBox(Row);
    RowSlot->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));
    RowSlot->SetHorizontalAlignment(HAlign_Left);
    return Row;
}

// Adds a button to a row made by AddButtonRow. Names are built from the action and the id, such as
// "Sell_" plus the resource, so buttons of one kind stay distinct across cards. An empty name is
// passed on as NAME_None.
USorvoMenuButton* UProductionWidget::AddButton(UHorizontalBox* Row, const FText& Label, bool bEnabled,
                                               TFunction<void()> OnClick, const FString& Name)
{
    USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(),
                                                                             Name.IsEmpty() ? NAME_None : FName(*Name));
    Button->SetLabel(Label);
    Button->SetFontSize(13.f);
    Button->SetIsEnabled(bEnabled);
    // The handler keeps its own copy of the function, since the parameter is gone once this method
    // returns. For the same reason callers capture ids by value and not references to what they
    // are looping over.
    Button->OnClicked().AddLambda([OnClick] { OnClick(); });
    Row->AddChildToHorizontalBox(Button)->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
    return Button;
}

// Adds one line per job running at the site, and nothing when there are none. The SITES and
// PRODUCTION tabs share it, so a job reads the same on both.
void UProductionWidget::AddJobRows(UVerticalBox* Card, FName SiteId)
{
    const UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    if (!Production)
        return;
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    for (const FProductionJob& Job : Production->Data.Jobs)
    {
        if (Job.SiteId != SiteId)
            continue;
        // The share of the job that is done: 30 of 120 seconds left gives 0.75, which is 15 of the
        // bar's 20 places. A job with practically no length counts as finished, which avoids a
        // division by zero.
        const float Fraction =
            Job.TotalSeconds <= 0.0001f ? 1.f : FMath::Clamp(1.f - Job.RemainingSeconds / Job.TotalSeconds, 0.f, 1.f);
        // Refrigerant recovery is the first stretch of the job, so it is judged by the time
        // elapsed. With 20 s of it in a 120 s job, the note shows at 105 s left (15 elapsed) and
        // is gone at 100 s left (20 elapsed).
        const bool bRecovering =
            Job.DepollutionSeconds > 0.f && (Job.TotalSeconds - Job.RemainingSeconds) < Job.DepollutionSeconds;
        AddLine(Card,
                FString::Printf(TEXT("%s %s  %s left  --  %s%s"), *MakeBarString(Fraction), *Job.Label,
                                *FormatDuration(Job.RemainingSeconds), *Settings->FormatAmounts(Job.Outputs),
                                bRecovering ? TEXT("  (recovering refrigerant)") : TEXT("")),
                11.f, Blue, 2.f);
    }
}

// ---- The tabs (the rows of each kind) ----

void UProductionWidget::BuildSitesTab()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    if (!Production)
        return;
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddLine(ItemList,
            TEXT("Buy a processing site, then unload at its drop-offs: hold F to PROCESS the load into materials (Q at "
                 "the drop-off switches to SELL). Factories turn materials into goods on the PRODUCTION tab."),
            13.f, LightGrey);
    for (const FProductionSiteDef& Site : Settings->Sites)
    {
        const FName SiteId = Site.SiteId;
        const bool bOwned = Production->IsSiteOwned(SiteId);
        const bool bProcessing = Site.Kind == EProductionSiteKind::Processing;
        UVerticalBox* Card = AddCard(bOwned);
        AddLine(Card,
                FString::Printf(TEXT("%s   (%s)"), *Site.DisplayName.ToString().ToUpper(),
                                bProcessing ? TEXT("processing site") : TEXT("factory")),
                14.f, Site.Colour, 0.f);
        AddLine(Card, Site.Description.ToString(), 13.f, LightGrey, 2.f);
        AddLine(Card, Site.LocationText.ToString(), 11.f, Grey, 2.f);
        if (!bProcessing)
        {
            TArray<FString> Makes;
            for (const FProductionRecipe& Recipe : Settings->Recipes)
                if (Recipe.SiteId == SiteId)
                    Makes.Add(Recipe.DisplayName.ToString());
            AddLine(Card, FString::Printf(TEXT("Makes: %s"), *FString::Join(Makes, TEXT(", "))), 11.f, White, 4.f);
        }
        else
        {
            const TArray<EWasteType> Accepted = Production->GetSiteAcceptedWasteTypes(SiteId);
            TArray<FString> Names;
            for (EWasteType Type : Accepted)
                Names.Add(SorvoUI::WasteTypeName(Type));
            AddLine(Card,
                    FString::Printf(TEXT("Accepts: %s%s"), *FString::Join(Names, TEXT(", ")),
                                    Site.bDismantlesBulkyItems ? TEXT(", and bulky items one by one") : TEXT("")),
                    11.f, White, 4.f);
            for (EWasteType Type : Accepted)
            {
                float Residue = 0.f;
                // Asks the subsystem for a trial run of 1000 kg, so the result can be read as the
                // yield of one tonne. Types that give no outputs are left out, although they still
                // appear in the "Accepts" line.
                const TArray<FProductionAmount> Outputs = Production->PreviewSorting(SiteId, Type, 1000.f, 0.f, Residue);
                if (Outputs.IsEmpty())
                    continue;
                AddLine(Card,
                        FString::Printf(TEXT("  1 t %s  ->  %s  (+%s kg residue)"), *SorvoUI::WasteTypeName(Type),
                                        *Settings->FormatAmounts(Outputs), *WholeNumber(Residue)),
                        11.f, Grey, 1.f);
            }
            if (Site.bDismantlesBulkyItems)
            {
                for (const TCHAR* Item : BulkyPreviewItems)
                {
                    const FName ItemId(Item);
                    const FItemBreakdownDef* Breakdown = Settings->FindBreakdown(ItemId);
                    float Residue = 0.f;
                    const TArray<FProductionAmount> Outputs = Production->PreviewBreakdown(SiteId, ItemId, Residue);
                    // An item on the preview list that the settings have no breakdown for is
                    // skipped. The test has to come before the line is built, which reads the name
                    // and recovery time from it.
                    if (!Breakdown)
                        continue;
                    AddLine(Card,
                            FString::Printf(TEXT("  %s  ->  %s%s"), *Breakdown->DisplayName.ToString(),
                                            *Settings->FormatAmounts(Outputs),
                                            Breakdown->DepollutionSeconds > 0.f ? TEXT("  (refrigerant recovered first)")
                                                                                : TEXT("")),
                            11.f, Grey, 1.f);
                }
                if (!Production->DoesSiteRecoverElectronics(SiteId))
                    AddLine(Card, TEXT("  Circuit boards go to landfill until the Electronics Recovery Bay is fitted."),
                            11.f, Warning, 1.f);
            }
        }

        if (!bOwned)
        {
            // The requirement lines explain a disabled BUY button, which is why the reason filled
            // in by CanPurchaseSite is not printed as well.
            AddRequirementLines(Card, Production->DescribePurchaseRequirements(SiteId));
            FString Reason;
            const bool bCan = Production->CanPurchaseSite(SiteId, Reason);
            // Name and price are copied so that the click handler owns them. They only serve the
            // wording of the question; the purchase itself is made by site id.
            const FText Name = Site.DisplayName;
            const float Price = Site.PurchaseCost;
            AddButton(
                AddButtonRow(Card), FText::FromString(FString::Printf(TEXT("BUY  %s"), *ProductionMoney(Price))), bCan,
                [this, SiteId, Name, Price] { OnBuySiteClicked(SiteId, Name, Price); }, TEXT("Buy_") + SiteId.ToString());
            // Skips the rest of the card, which describes an owned site: its state, delivery mode,
            // jobs and upgrades.
            continue;
        }

        const FProductionSiteState* State = Production->GetSiteState(SiteId);
        const float Yield = Production->GetSiteYieldBonus(SiteId);
        const FString Recovery = Yield > 0.f ? FString::Printf(TEXT("   Recovery +%d%%"), RoundHalfUp(Yield * 100.f))
                                             : FString();
        AddLine(Card,
                FString::Printf(TEXT("OWNED   Upgrades %d/%d   Lines %d/%d busy   Speed x%.2f%s"),
                                State ? State->UpgradeTier : 0, Site.Upgrades.Num(), Production->GetActiveJobCount(SiteId),
                                Production->GetSiteLineCount(SiteId), Production->GetSiteSpeedMultiplier(SiteId),
                                *Recovery),
                13.f, Green, 6.f);
        if (bProcessing && State)
        {
            float WaitingKg = 0.f;
            for (const FWasteCargoLoad& Load : State->InputStock)
                WaitingKg += Load.WeightKg;
            // What the site can still take, by the subsystem's own load figure and not the waiting
            // weight summed above. A capacity of 8,000 kg with 6,500 kg loaded leaves 1,500; a
            // load above capacity shows as 0 and not as a negative number.
            const float Room =
                FMath::Max(Production->GetSiteInputCapacityKg(SiteId) - Production->GetSiteLoadKg(SiteId), 0.f);
            AddLine(Card,
                    FString::Printf(TEXT("Waiting: %s kg of waste and %d items  (room for %s kg)"), *WholeNumber(WaitingKg),
                                    State->BulkyQueue.Num(), *WholeNumber(Room)),
                    11.f, LightGrey, 2.f);
            // The mode deliveries get now is the bracketed one.
            UHorizontalBox* Modes = AddButtonRow(Card);
            AddButton(
                Modes, FText::FromString(State->bProcessMode ? TEXT("[ PROCESS ]") : TEXT("PROCESS")), true,
                [this, SiteId] { OnProcessClicked(SiteId); }, TEXT("Process_") + SiteId.ToString());
            AddButton(
                Modes, FText::FromString(State->bProcessMode ? TEXT("SELL") : TEXT("[ SELL ]")), true,
                [this, SiteId] { OnSellModeClicked(SiteId); }, TEXT("SellMode_") + SiteId.ToString());
        }
        AddJobRows(Card, SiteId);
        // There is no upgrade section when the subsystem returns no next upgrade. Otherwise the
        // requirement lines say what is lacking, and the text filled into Reason is not shown.
        if (const FProductionSiteUpgrade* Next = Production->GetNextUpgrade(SiteId))
        {
            AddLine(Card,
                    FString::Printf(TEXT("Next upgrade: %s -- %s"), *Next->DisplayName.ToString(),
                                    *Next->Description.ToString()),
                    13.f, White, 8.f);
            AddRequirementLines(Card, Production->DescribeUpgradeRequirements(SiteId));
            FString Reason;
            AddButton(
                AddButtonRow(Card), LOCTEXT("Upgrade", "UPGRADE"), Production->CanUpgradeSite(SiteId, Reason),
                [this, SiteId] { OnUpgradeClicked(SiteId); }, TEXT("Upgrade_") + SiteId.ToString());
        }
    }
}

// Shared by buying and upgrading. The sign in front repeats what the colour says, so met and unmet
// lines can be told apart without relying on colour.
void UProductionWidget::AddRequirementLines(UVerticalBox* Card, const TArray<FProductionRequirementLine>& Lines)
{
    for (const FProductionRequirementLine& Line : Lines)
        AddLine(Card, FString::Printf(TEXT("  %s %s"), Line.bMet ? TEXT("+") : TEXT("-"), *Line.Text), 11.f,
                Line.bMet ? Green : Warning, 1.f);
}

// Goes through the three kinds in a fixed order and, within each, follows the order of the
// settings. A resource gets a card only when there is enough of it to show.
void UProductionWidget::BuildStockTab()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    if (!Production)
        return;
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    static const TPair<EProductionResourceKind, const TCHAR*> Groups[] = {
        {EProductionResourceKind::Material, TEXT("RECOVERED MATERIALS  (sold by weight at the market price)")},
        {EProductionResourceKind::Component, TEXT("SALVAGED COMPONENTS")},
        {EProductionResourceKind::Product,
         TEXT("MANUFACTURED GOODS  (haul them to a buyer for the full price -- SHIPPING tab)")},
    };
    int32 Count = 0;
    for (const auto& [Kind, Header] : Groups)
    {
        // The heading is added with the first card of its group, so a group with nothing in stock
        // leaves no empty heading behind.
        bool bHeaderShown = false;
        for (const FProductionResourceDef& Res : Settings->Resources)
        {
            if (Res.Kind != Kind)
                continue;
            const float Stock = Production->GetStock(Res.Id);
            // Leftovers under 0.05 are treated as nothing. Otherwise tiny remainders from
            // fractional amounts would get cards and sell buttons of their own.
            if (Stock < 0.05f)
                continue;
            if (!bHeaderShown)
            {
                AddSectionHeader(Header);
                bHeaderShown = true;
            }
            ++Count;
            const FName Id = Res.Id;
            const bool bMaterial = Kind == EProductionResourceKind::Material;
            UVerticalBox* Card = AddCard(false);
            AddLine(Card, Settings->FormatAmount(Id, Stock), 14.f, Res.Colour, 0.f);
            AddLine(Card, Res.Description.ToString(), 11.f, Grey, 2.f);
            const float Unit = UProductionSubsystem::GetUnitValue(this, Id);
            const float All = UProductionSubsystem::GetDirectSaleValue(this, Id, Stock);
            FString Value;
            // Materials are valued per kilogram but quoted per tonne, hence the factor of 1000: a
            // unit value of 0.12 reads as 120 per tonne. Other kinds are quoted per piece, and the
            // direct and hauled fractions are applied to that price: 40 each at a direct fraction
            // of 0.5 sells for 20 now.
            if (bMaterial)
                Value = FString::Printf(TEXT("%s per tonne at the market   Sell now: %s"), *ProductionMoney(Unit * 1000.f),
                                        *ProductionMoney(All));
            else
            {
                Value = FString::Printf(TEXT("%s each   Sell now: %s each (%s for all)"), *ProductionMoney(Unit),
                                        *ProductionMoney(Unit * Res.DirectSaleFraction), *ProductionMoney(All));
                if (!Res.BuyerId.IsNone())
                    Value += FString::Printf(TEXT("   Hauled to a buyer: %s each"),
                                             *ProductionMoney(Unit * Res.HauledSaleFraction));
            }
            AddLine(Card, Value, 13.f, White, 4.f);
            const TArray<FString> Uses = Production->DescribeResourceUses(Id);
            if (!Uses.IsEmpty())
                AddLine(Card, FString::Printf(TEXT("Used for: %s"), *FString::Join(Uses, TEXT("; "))), 11.f, Blue, 2.f);
            UHorizontalBox* Row = AddButtonRow(Card);
            AddButton(
                Row, FText::FromString(FString::Printf(TEXT("SELL ALL  %s"), *ProductionMoney(All))), true,
                [this, Id] { OnSellAllClicked(Id); }, TEXT("Sell_") + Id.ToString());
            // Offered from two upwards because the handler rounds half of a countable item down.
            // Two gives one, while anything below two would round to a sale of nothing.
            if (Stock >= 2.f)
                AddButton(
                    Row, LOCTEXT("SellHalf", "SELL HALF"), true, [this, Id] { OnSellHalfClicked(Id); },
                    TEXT("SellHalf_") + Id.ToString());
            // Only resources with a buyer type can be hauled, so others get no SHIP button. The
            // label names the load that would go and not the whole stock, and when shipping is
            // refused the reason goes on a line under the buttons.
            if (!Res.BuyerId.IsNone())
            {
                FString Reason;
                const bool bCanShip = Production->CanShip(Id, Reason);
                const FString Label =
                    bCanShip ? FString::Printf(TEXT("SHIP %s"),
                                               *Settings->FormatAmount(Id, Production->GetMaxShipmentAmount(Id)))
                             : FString(TEXT("SHIP"));
                AddButton(
                    Row, FText::FromString(Label), bCanShip, [this, Id] { OnShipClicked(Id); },
                    TEXT("StockShip_") + Id.ToString());
                if (!bCanShip)
                    AddLine(Card, FString::Printf(TEXT("Can't ship: %s"), *Reason), 11.f, Grey, 2.f);
            }
        }
    }
    if (Count == 0)
        AddLine(ItemList,
                TEXT("Nothing in stock yet. Buy a processing site on the SITES tab, then unload at it with PROCESS."),
                13.f, LightGrey);
}

// Shows running jobs first, for both kinds of site, then the recipes of each factory. Recipes of
// factories not yet owned are listed too, without buttons, so the player can weigh them before
// buying.
void UProductionWidget::BuildProductionTab()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    if (!Production)
        return;
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddSectionHeader(TEXT("RUNNING JOBS"));
    if (Production->Data.Jobs.IsEmpty())
        AddLine(ItemList,
                TEXT("Nothing running. Processing sites start by themselves when waste arrives; factories need a START "
                     "(or REPEAT) below."),
                13.f, LightGrey);
    for (const FProductionSiteDef& Site : Settings->Sites)
    {
        const int32 Active = Production->GetActiveJobCount(Site.SiteId);
        if (Active <= 0)
            continue;
        UVerticalBox* Card = AddCard(false);
        AddLine(Card,
                FString::Printf(TEXT("%s   lines %d/%d"), *Site.DisplayName.ToString(), Active,
                                Production->GetSiteLineCount(Site.SiteId)),
                13.f, Site.Colour, 0.f);
        AddJobRows(Card, Site.SiteId);
    }
    for (const FProductionSiteDef& Site : Settings->Sites)
    {
        if (Site.Kind != EProductionSiteKind::Manufacturing)
            continue;
        const FName SiteId = Site.SiteId;
        const bool bOwned = Production->IsSiteOwned(SiteId);
        // The inner Printf makes a temporary string and passes on a pointer to its text. That
        // works because the temporary lives until the end of this whole statement; keeping the
        // pointer in a variable first would leave it dangling.
        AddSectionHeader(FString::Printf(
            TEXT("%s%s"), *Site.DisplayName.ToString().ToUpper(),
            bOwned ? *FString::Printf(TEXT("   (%d of %d lines busy)"), Production->GetActiveJobCount(SiteId),
                                      Production->GetSiteLineCount(SiteId))
                   : TEXT("   (not owned -- SITES tab)")));
        for (const FProductionRecipe& Recipe : Settings->Recipes)
        {
            if (Recipe.SiteId != SiteId)
                continue;
            const FName RecipeId = Recipe.RecipeId;
            FString Reason;
            const bool bCanStart = Production->CanStartRecipe(RecipeId, Reason);
            const bool bRepeating = Production->IsRecipeRepeating(RecipeId);
            const float Speed = Production->GetSiteSpeedMultiplier(SiteId);
            UVerticalBox* Card = AddCard(bCanStart);
            AddLine(Card, Recipe.DisplayName.ToString(), 14.f, Site.Colour, 0.f);
            AddLine(Card,
                    FString::Printf(TEXT("%s   ->   %s"), *Settings->FormatAmounts(Recipe.Inputs),
                                    *Settings->FormatAmounts(Recipe.Outputs)),
                    13.f, White, 2.f);
            // The time is the recipe's own divided by the site's speed: 120 s at 1.5 shows 1:20.
            // The floor of 0.1 prevents a division by zero and caps the shown time at ten times
            // the recipe's. Both worths use full unit values, not the lower direct sale price.
            AddLine(Card,
                    FString::Printf(TEXT("Takes %s   Running cost %s   Inputs worth %s, makes goods worth %s"),
                                    *FormatDuration(Recipe.Seconds / FMath::Max(Speed, 0.1f)),
                                    *ProductionMoney(Recipe.RunningCost), *ProductionMoney(AmountsValue(Recipe.Inputs)),
                                    *ProductionMoney(AmountsValue(Recipe.Outputs))),
                    11.f, Grey, 2.f);
            const TArray<FString> Missing = Production->DescribeMissingInputs(RecipeId);
            // One message at most, the most useful first: missing inputs are named in full, then
            // the go-ahead, and only then the subsystem's general reason, for instance when inputs
            // are there but something else prevents a start.
            if (!Missing.IsEmpty())
                AddLine(Card, FString::Printf(TEXT("Missing: %s"), *FString::Join(Missing, TEXT(", "))), 11.f, Warning,
                        2.f);
            else if (bCanStart)
                AddLine(Card, TEXT("Inputs in stock."), 11.f, Green, 2.f);
            else if (!Reason.IsEmpty())
                AddLine(Card, Reason, 11.f, Warning, 2.f);
            if (!bOwned)
                continue;
            UHorizontalBox* Row = AddButtonRow(Card);
            AddButton(
                Row, LOCTEXT("Start", "START"), bCanStart, [this, RecipeId] { OnStartClicked(RecipeId); },
                TEXT("Start_") + RecipeId.ToString());
            // Depends on the site's upgrade tier and not on whether the recipe can start now, so
            // repeat can be switched on while lines are busy or inputs are short. The state drawn
            // here is captured, and the handler sets its opposite.
            AddButton(
                Row, FText::FromString(bRepeating ? TEXT("[ REPEAT ON ]") : TEXT("REPEAT")),
                Production->GetSiteUpgradeTier(SiteId) >= Recipe.RequiredSiteTier,
                [this, RecipeId, bRepeating] { OnRepeatClicked(RecipeId, bRepeating); },
                TEXT("Repeat_") + RecipeId.ToString());
        }
    }
}

// Sums amount times full unit value, so a recipe's inputs and outputs are compared on the same
// basis: 10 units at 3 and 2 at 25 give 80. An empty list is worth 0.
float UProductionWidget::AmountsValue(const TArray<FProductionAmount>& Amounts) const
{
    float Sum = 0.f;
    for (const FProductionAmount& Amount : Amounts)
        Sum += UProductionSubsystem::GetUnitValue(this, Amount.ResourceId) * Amount.Amount;
    return Sum;
}

// Runs from demand to supply: open orders, rebuild projects, shipments already loaded, and last
// the stock that could still be sent. The rebuild section is left out when the settings have no
// projects.
void UProductionWidget::BuildShippingTab()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    if (!Production)
        return;
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddLine(ItemList,
            FString::Printf(TEXT("SHIP loads goods into the container at a dispatch bay (up to %s t). Hitch it with any "
                                 "hook-lift truck -- or borrow one -- and deliver it to the buyer for the full price "
                                 "plus the haul. Selling from STOCK pays the trade price, about half."),
                            *FText::AsNumber(Settings->ShipmentMaxWeightKg / 1000.f).ToString()),
            13.f, LightGrey);

    // What customers asked for.
    AddSectionHeader(TEXT("CUSTOMER ORDERS"));
    const int32 Today = Production->GetCurrentDay();
    if (Production->Data.Orders.IsEmpty())
        AddLine(ItemList, TEXT("No orders open. Customers post new ones every morning for goods your factories can make."),
                13.f, Grey);
    for (const FProductionOrder& Order : Production->Data.Orders)
    {
        // Held at zero so that an order with more delivered than asked does not show a negative
        // remainder. The card is highlighted when the stock covers what remains, even if it is
        // less than the original amount.
        const float Remaining = FMath::Max(Order.Amount - Order.Delivered, 0.f);
        const float Stock = Production->GetStock(Order.ResourceId);
        const int32 DaysLeft = Order.LastDay - Today;
        UVerticalBox* Card = AddCard(Stock >= Remaining);
        AddLine(Card,
                FString::Printf(TEXT("%s wants %s"), *Order.CustomerName,
                                *Settings->FormatAmount(Order.ResourceId, Order.Amount)),
                14.f, Gold, 0.f);
        // The last day itself counts, hence the plus one: on day 5 an order with last day 7 has "3
        // days left". The smallest number that can appear is 2, so the plural always fits; on the
        // last day and after it the text is "DUE TODAY".
        const FString Days = DaysLeft > 0 ? FString::Printf(TEXT("%d day%s left"), DaysLeft + 1, TEXT("s"))
                                          : FString(TEXT("DUE TODAY"));
        AddLine(Card,
                FString::Printf(TEXT("%s   Pays +%d%% over the hauled price, plus a %s bonus when it's filled   %s"),
                                *MakeBarString(Order.Amount > 0.f ? Order.Delivered / Order.Amount : 0.f),
                                RoundHalfUp((Order.PriceMultiplier - 1.f) * 100.f), *ProductionMoney(Order.BonusMoney),
                                *Days),
                13.f, DaysLeft <= 0 ? Warning : White, 2.f);
        // A buyer type the settings don't know gives null, and the line then shows the raw id in
        // place of the name.
        const FProductionBuyerTypeDef* BuyerType = Settings->FindBuyerType(Order.BuyerId);
        AddLine(Card,
                FString::Printf(TEXT("Deliver to: %s.   In stock: %s   Still to deliver: %s"),
                                BuyerType ? *BuyerType->DisplayName.ToString().ToLower() : *Order.BuyerId.ToString(),
                                *Settings->FormatAmount(Order.ResourceId, Stock),
                                *Settings->FormatAmount(Order.ResourceId, Remaining)),
                11.f, LightGrey, 2.f);
    }

    // The blocks the district rebuilds with the goods.
    if (!Settings->RebuildProjects.IsEmpty())
    {
        AddSectionHeader(TEXT("DISTRICT REBUILDS"));
        AddLine(ItemList,
                TEXT("Load the goods at a dispatch bay in the district and haul them to the block. The council pays a "
                     "grant for every piece that goes in; a finished block pays rent every day and its bins come back "
                     "out."),
                11.f, LightGrey);
        for (const FRebuildProjectDef& Project : Settings->RebuildProjects)
        {
            // The stage decides the label, the colour and the body of the card. DERELICT and
            // SUPPLIES ARRIVING share the last branch, since both still need goods; only a block
            // with builders in is highlighted.
            const ERebuildStage Stage = Production->GetRebuildStage(Project.RebuildId);
            UVerticalBox* Card = AddCard(Stage == ERebuildStage::Building);
            const TCHAR* Label = Stage == ERebuildStage::Complete   ? TEXT("REBUILT")
                                 : Stage == ERebuildStage::Building ? TEXT("BUILDERS IN")
                                 : Stage == ERebuildStage::Supplying ? TEXT("SUPPLIES ARRIVING")
                                                                     : TEXT("DERELICT");
            AddLine(Card,
                    FString::Printf(TEXT("%s   (%s)   %s"), *Project.DisplayName.ToString(), *RegionNameOf(Project.RegionId),
                                    Label),
                    14.f, Stage == ERebuildStage::Complete ? Green : Gold, 0.f);
            if (Stage == ERebuildStage::Complete)
                AddLine(Card, FString::Printf(TEXT("Lived in again. Rent: %s a day."), *ProductionMoney(Project.RentPerDay)),
                        13.f, Green, 2.f);
            else if (Stage == ERebuildStage::Building)
                AddLine(Card,
                        FString::Printf(TEXT("%s builders working  --  rent %s a day when done"),
                                        *MakeBarString(Production->GetRebuildBuildProgress(Project.RebuildId)),
                                        *ProductionMoney(Project.RentPerDay)),
                        13.f, Blue, 2.f);
            else
            {
                AddLine(Card, Project.Description.ToString(), 11.f, LightGrey, 2.f);
                for (const FProductionAmount& Need : Project.Requirements)
                {
                    const float Delivered = Production->GetRebuildDelivered(Project.RebuildId, Need.ResourceId);
                    const float InStock = Production->GetStock(Need.ResourceId);
                    // The bar divides by at least 1, so a requirement of 0 does not divide by
                    // zero. With 30 of 40 delivered it shows 0.75, or 15 places. The line turns
                    // green once the delivered amount reaches the need; stock on hand is only
                    // information.
                    AddLine(Card,
                            FString::Printf(TEXT("  %s %s  (%s of %s in, %s in stock)"),
                                            *MakeBarString(Delivered / FMath::Max(Need.Amount, 1.f)),
                                            *Settings->GetResourceName(Need.ResourceId).ToString(),
                                            *WholeNumber(Delivered), *WholeNumber(Need.Amount), *WholeNumber(InStock)),
                            11.f, Delivered >= Need.Amount ? Green : White, 1.f);
                }
                AddLine(Card,
                        FString::Printf(TEXT("Rent when rebuilt: %s a day. Grant: %d%% of the goods' value."),
                                        *ProductionMoney(Project.RentPerDay), RoundHalfUp(Project.GrantMultiplier * 100.f)),
                        11.f, Grey, 2.f);
            }
        }
    }

    // What waits at the dispatch bays.
    AddSectionHeader(TEXT("LOADED SHIPMENTS"));
    if (Production->Data.Shipments.IsEmpty())
        AddLine(ItemList, TEXT("None. Pick goods below."), 13.f, Grey);
    for (const FProductionShipment& Shipment : Production->Data.Shipments)
    {
        // May be null when no buyer for these goods is found. The card still appears, with a note
        // in place of the name and a price multiplier of 1 for the estimate.
        const AProductBuyer* Buyer = Production->FindBuyerFor(Shipment.ResourceId);
        UVerticalBox* Card = AddCard(true);
        // The bay is looked up by id and may not be registered, or may have no name. The
        // shipment's bay id is shown in either case.
        const AProductShipmentBay* Bay = Production->FindRegisteredBay(Shipment.BayId);
        AddLine(Card,
                FString::Printf(TEXT("%s  --  %s  (%s kg)"),
                                Bay && !Bay->BayName.IsEmpty() ? *Bay->BayName.ToString() : *Shipment.BayId.ToString(),
                                *Settings->FormatAmount(Shipment.ResourceId, Shipment.Amount),
                                *WholeNumber(Shipment.WeightKg)),
                14.f, Gold, 0.f);
        AddLine(Card,
                FString::Printf(TEXT("Haul to: %s   Pays about %s on delivery"),
                                Buyer ? *Buyer->GetDestinationName().ToString() : TEXT("(no buyer open in this region)"),
                                *ProductionMoney(UProductionSubsystem::GetHauledSaleValue(this, Shipment.ResourceId,
                                                                                          Shipment.Amount) *
                                                 (Buyer ? Buyer->PriceMultiplier : 1.f))),
                13.f, White, 2.f);
        // A shipment with a driver on the way shows the progress and fee and then ends the card,
        // so no second driver can be ordered from it. The share done is worked out as for jobs,
        // with a run of no length counting as complete.
        if (const FProductionCourierRun* Run = Production->FindCourierRun(Shipment.BayId))
        {
            const float Done = Run->TotalSeconds <= 0.0001f
                                   ? 1.f
                                   : FMath::Clamp(1.f - Run->SecondsLeft / Run->TotalSeconds, 0.f, 1.f);
            AddLine(Card,
                    FString::Printf(TEXT("%s %s is on the way to %s  --  %s left, fee %s"), *MakeBarString(Done),
                                    *Run->DriverName, *Run->Buyer.Name, *FormatDuration(Run->SecondsLeft),
                                    *ProductionMoney(Run->Fee)),
                    13.f, Blue, 4.f);
            continue;
        }
        FString Text;
        // The text is shown whether or not a driver can be sent, and only its colour changes.
        // Unlike the reasons elsewhere on this screen, it is therefore not limited to refusals.
        const bool bCanSend = Production->CanSendCourier(Shipment.BayId, Text);
        AddLine(Card, Text, 11.f, bCanSend ? LightGrey : Warning, 2.f);
        const FName BayId = Shipment.BayId;
        AddButton(
            AddButtonRow(Card), LOCTEXT("SendDriver", "SEND A DRIVER"), bCanSend,
            [this, BayId] { OnSendDriverClicked(BayId); }, TEXT("Courier_") + BayId.ToString());
    }

    // What the stock could still send.
    AddSectionHeader(TEXT("GOODS TO SHIP"));
    int32 Count = 0;
    for (const FProductionResourceDef& Res : Settings->Resources)
    {
        const float Stock = Production->GetStock(Res.Id);
        // Goods need a buyer type and at least one whole unit in stock. That is stricter than the
        // STOCK tab, which shows a resource from 0.05.
        if (Res.BuyerId.IsNone() || Stock < 1.f)
            continue;
        ++Count;
        const FName Id = Res.Id;
        const float Load = Production->GetMaxShipmentAmount(Id);
        FString Reason;
        const bool bCanShip = Production->CanShip(Id, Reason);
        const AProductBuyer* Buyer = Production->FindBuyerFor(Id);
        UVerticalBox* Card = AddCard(bCanShip);
        AddLine(Card, FString::Printf(TEXT("%s in stock"), *Settings->FormatAmount(Id, Stock)), 14.f, Res.Colour, 0.f);
        // Sets both ways of selling the same load side by side. The hauled figure includes this
        // buyer's multiplier, or 1 when no buyer is found: 500 at a multiplier of 1.2 reads as
        // 600. The direct figure does not use it.
        AddLine(Card,
                FString::Printf(TEXT("A load: %s  =  %s hauled (%s if sold from stock)   Buyer: %s"),
                                *Settings->FormatAmount(Id, Load),
                                *ProductionMoney(UProductionSubsystem::GetHauledSaleValue(this, Id, Load) *
                                                 (Buyer ? Buyer->PriceMultiplier : 1.f)),
                                *ProductionMoney(UProductionSubsystem::GetDirectSaleValue(this, Id, Load)),
                                Buyer ? *Buyer->GetDestinationName().ToString() : TEXT("none open here")),
                13.f, White, 2.f);
        // Orders for the same goods can belong to different buyer types. The closing note appears
        // only when the buyer found above handles the order's type, so the player can see whether
        // this haul would count towards it.
        for (const FProductionOrder* Order : Production->FindOrdersForResource(Id))
            AddLine(Card,
                    FString::Printf(TEXT("ORDER: %s wants %s more (+%d%%)%s"), *Order->CustomerName,
                                    *Settings->FormatAmount(Id, FMath::Max(Order->Amount - Order->Delivered, 0.f)),
                                    RoundHalfUp((Order->PriceMultiplier - 1.f) * 100.f),
                                    Buyer && Buyer->BuyerIds.Contains(Order->BuyerId) ? TEXT(" -- this buyer fills it")
                                                                                      : TEXT("")),
                    11.f, Gold, 2.f);
        if (!bCanShip)
            AddLine(Card, Reason, 11.f, Warning, 2.f);
        AddButton(
            AddButtonRow(Card), LOCTEXT("Ship", "SHIP A LOAD"), bCanShip, [this, Id] { OnShipClicked(Id); },
            TEXT("Ship_") + Id.ToString());
    }
    if (Count == 0)
        AddLine(ItemList,
                TEXT("No goods in stock. Factories make them on the PRODUCTION tab; salvaged components can be shipped "
                     "too."),
                13.f, Grey);
}

// ---- The actions ----

void UProductionWidget::OnBuySiteClicked(FName SiteId, const FText& SiteName, float Price)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    UConfirmModalWidget* Modal = UI ? UI->PushModal<UConfirmModalWidget>() : nullptr;
    // Without a dialog nothing is bought, because the purchase is reached only through the
    // confirmation.
    if (!Modal)
        return;
    Modal->Configure(
        FText::FromString(FString::Printf(TEXT("Buy the %s for %s?"), *SiteName.ToString(), *ProductionMoney(Price))),
        FConfirmModalAction::CreateWeakLambda(this, [this, SiteId] { OnBuySiteConfirmed(SiteId); }));
}

void UProductionWidget::OnBuySiteConfirmed(FName SiteId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Message;
    // The subsystem checks the purchase again at this point, since funds may have changed while
    // the question was open. If there is no subsystem the call is skipped, the result counts as
    // failed and the message stays empty.
    const bool bOk = Production && Production->PurchaseSite(SiteId, Message);
    ShowResult(bOk, Message);
}

void UProductionWidget::OnUpgradeClicked(FName SiteId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Message;
    const bool bOk = Production && Production->UpgradeSite(SiteId, Message);
    ShowResult(bOk, Message);
}

// Sets the mode outright instead of toggling it, so pressing the bracketed button again changes
// nothing. There is no message; the brackets moving after the redraw are the answer.
void UProductionWidget::OnProcessClicked(FName SiteId)
{
    if (UProductionSubsystem* Production = ProductionScreenSubsystem(this))
        Production->SetProcessMode(SiteId, true);
    RefreshAll();
}

void UProductionWidget::OnSellModeClicked(FName SiteId)
{
    if (UProductionSubsystem* Production = ProductionScreenSubsystem(this))
        Production->SetProcessMode(SiteId, false);
    RefreshAll();
}

void UProductionWidget::OnSellAllClicked(FName ResourceId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Message;
    // Reads the stock at the moment of the click. The amount and price on the button date from the
    // last redraw, and a job may have added to the stock since then.
    const bool bOk = Production && Production->SellStock(ResourceId, Production->GetStock(ResourceId), Message);
    ShowResult(bOk, Message);
}

void UProductionWidget::OnSellHalfClicked(FName ResourceId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Message;
    bool bOk = false;
    if (Production)
    {
        float Half = Production->GetStock(ResourceId) * 0.5f;
        const FProductionResourceDef* Resource = GetDefault<UProductionSettings>()->FindResource(ResourceId);
        // Only materials are sold in fractions. Five kilograms sell as 2.5, while five pieces sell
        // as 2 and leave 3.
        if (Resource && Resource->Kind != EProductionResourceKind::Material)
            Half = std::floor(Half);
        bOk = Production->SellStock(ResourceId, Half, Message);
    }
    ShowResult(bOk, Message);
}

// Asks again for the largest load allowed at the time of the click, so the amount sent can differ
// from the one on the label if the stock changed after the last redraw.
void UProductionWidget::OnShipClicked(FName ResourceId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Message;
    const bool bOk =
        Production && Production->ShipGoods(ResourceId, Production->GetMaxShipmentAmount(ResourceId), Message);
    ShowResult(bOk, Message);
}

void UProductionWidget::OnStartClicked(FName RecipeId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Message;
    const bool bOk = Production && Production->StartRecipe(RecipeId, Message);
    ShowResult(bOk, Message);
}

void UProductionWidget::OnRepeatClicked(FName RecipeId, bool bWasRepeating)
{
    if (UProductionSubsystem* Production = ProductionScreenSubsystem(this))
    {
        // Sets the opposite of what the button showed when it was drawn, not of the subsystem's
        // present state, so the outcome matches the label the player clicked.
        Production->SetRecipeRepeat(RecipeId, !bWasRepeating);
        if (StatusText)
        {
            StatusText->SetText(
                FText::FromString(bWasRepeating ? TEXT("Repeat off.")
                                                : TEXT("Repeat on: it starts again whenever a line is free and the "
                                                       "inputs are in stock.")));
            StatusText->SetColorAndOpacity(FSlateColor(Green));
        }
    }
    RefreshAll();
}

// Works by bay id, like the lookups that build the shipment cards. On success the redraw can
// replace the button with the driver's progress line.
void UProductionWidget::OnSendDriverClicked(FName BayId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Message;
    const bool bOk = Production && Production->SendCourier(BayId, Message);
    ShowResult(bOk, Message);
}

#undef LOCTEXT_NAMESPACE
