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
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "Production"

KP_BEGIN_CLASS(UProductionWidget)
KP_PROPERTY(SummaryText, Plain)
KP_PROPERTY(TabRow, Plain)
KP_PROPERTY(ItemList, Plain)
KP_PROPERTY(StatusText, Plain)
KP_END_CLASS()

const FLinearColor UProductionWidget::Gold(1.f, 0.82f, 0.3f, 1.f);
const FLinearColor UProductionWidget::Green(0.5f, 1.f, 0.5f, 1.f);
const FLinearColor UProductionWidget::Warning(1.f, 0.5f, 0.35f, 1.f);
const FLinearColor UProductionWidget::Blue(0.75f, 0.85f, 1.f, 1.f);
const FLinearColor UProductionWidget::LightGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor UProductionWidget::Grey(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor UProductionWidget::White(1.f, 1.f, 1.f, 1.f);

namespace {
UProductionSubsystem* ProductionScreenSubsystem(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UProductionSubsystem>() : nullptr;
}

FString ProductionMoney(float Amount)
{
    return FormatMoney(Amount, 0);
}
} // namespace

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

FString UProductionWidget::FormatDuration(float Seconds)
{
    const long long S = std::max(0ll, static_cast<long long>(std::ceil(double(Seconds))));
    if (S < 3600)
        return FString::Printf(TEXT("%lld:%02lld"), S / 60, S % 60);
    return FString::Printf(TEXT("%lld:%02lld:%02lld"), S / 3600, (S / 60) % 60, S % 60);
}

FString UProductionWidget::MakeBarString(float Fraction)
{
    const int32 Filled = FMath::Clamp(static_cast<int32>(std::floor(double(Fraction) * 20.0 + 0.5)), 0, 20);
    return FString::Printf(TEXT("[%s%s]"), *FString::ChrN(Filled, '#'), *FString::ChrN(20 - Filled, '-'));
}

void UProductionWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    if (!WidgetTree || ItemList)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("MainColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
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

void UProductionWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (UProductionSubsystem* Production = ProductionScreenSubsystem(this))
    {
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

void UProductionWidget::NativeOnDeactivated()
{
    if (UProductionSubsystem* Production = ProductionScreenSubsystem(this))
        Production->OnProductionChanged.RemoveAll(this);
    bBound = false;
    Super::NativeOnDeactivated();
}

FReply UProductionWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey ScreenKey = GetDefault<UProductionSettings>()->ProductionScreenKey;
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

void UProductionWidget::StepRefreshPolicy(float DeltaSeconds)
{
    SecondsSinceRefresh += DeltaSeconds;
    const UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    const bool bJobsRunning = Production && !Production->Data.Jobs.IsEmpty();
    if ((bDirty && SecondsSinceRefresh >= 0.5f) || (bJobsRunning && SecondsSinceRefresh >= 2.f))
        RefreshAll();
}

void UProductionWidget::CloseScreen()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

void UProductionWidget::HandleProductionChanged()
{
    bDirty = true;
}

void UProductionWidget::RefreshAll()
{
    bDirty = false;
    SecondsSinceRefresh = 0.f;
    ++RefreshCount;
    RefreshSummary();
    RebuildTabs();
    RebuildList();
}

void UProductionWidget::RebuildList()
{
    if (!ItemList)
        return;
    const float Offset = ItemList->GetScrollOffset();
    ItemList->ClearChildren();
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

void UProductionWidget::RefreshSummary()
{
    const UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    if (!Production || !SummaryText)
        return;
    const USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this);
    float StockWorth = 0.f;
    for (const auto& Entry : Production->Data.Inventory)
        StockWorth += UProductionSubsystem::GetDirectSaleValue(this, Entry.Key, Entry.Value);
    SummaryText->SetText(FText::FromString(FString::Printf(
        TEXT("Funds %s   |   Sites owned %d / %d   |   Jobs running %d   |   Stock worth %s   |   Sold so far %s"),
        *ProductionMoney(Economy ? Economy->GetFunds() : 0.f), Production->Data.Sites.Num(),
        GetDefault<UProductionSettings>()->Sites.Num(), Production->Data.Jobs.Num(), *ProductionMoney(StockWorth),
        *ProductionMoney(Production->Data.LifetimeSalesValue))));
    SummaryText->SetColorAndOpacity(FSlateColor(Gold));
}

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
        const TWeakObjectPtr<UProductionWidget> Self(this);
        Button->OnClicked().AddLambda([Self, Tab] {
            if (UProductionWidget* Screen = Self.Get())
                Screen->SelectTab(Tab);
        });
        TabRow->AddChildToHorizontalBox(Button)->SetPadding(FMargin(4.f, 0.f, 4.f, 0.f));
    }
}

void UProductionWidget::SelectTab(EProductionTab Tab)
{
    CurrentTab = Tab;
    if (StatusText)
    {
        StatusText->SetText(FText::GetEmpty());
        StatusText->SetColorAndOpacity(FSlateColor(Green));
    }
    if (ItemList)
        ItemList->ScrollToStart();
    RefreshAll();
}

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

USorvoMenuButton* UProductionWidget::AddButton(UHorizontalBox* Row, const FText& Label, bool bEnabled,
                                               TFunction<void()> OnClick, const FString& Name)
{
    USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(),
                                                                             Name.IsEmpty() ? NAME_None : FName(*Name));
    Button->SetLabel(Label);
    Button->SetFontSize(13.f);
    Button->SetIsEnabled(bEnabled);
    Button->OnClicked().AddLambda([OnClick] { OnClick(); });
    Row->AddChildToHorizontalBox(Button)->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
    return Button;
}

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
        const float Fraction =
            Job.TotalSeconds <= 0.0001f ? 1.f : FMath::Clamp(1.f - Job.RemainingSeconds / Job.TotalSeconds, 0.f, 1.f);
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
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddSectionHeader(TEXT("SITES"));
    for (const FProductionSiteDef& Site : Settings->Sites)
    {
        const FName SiteId = Site.SiteId;
        const bool bOwned = Production->IsSiteOwned(SiteId);
        UVerticalBox* Card = AddCard(bOwned);
        AddLine(Card, Site.DisplayName.ToString(), 15.f, White);
        AddLine(Card, Site.LocationText.ToString(), 12.f, Grey, 2.f);
        FString Why;
        if (!bOwned)
        {
            const bool bCan = Production->CanPurchaseSite(SiteId, Why);
            if (!bCan)
                AddLine(Card, Why, 12.f, Warning, 4.f);
            const FText Name = Site.DisplayName;
            const float Price = Site.PurchaseCost;
            AddButton(
                AddButtonRow(Card), FText::FromString(FString::Printf(TEXT("BUY  (%s)"), *ProductionMoney(Price))),
                bCan, [this, SiteId, Name, Price] { OnBuySiteClicked(SiteId, Name, Price); },
                TEXT("Buy_") + SiteId.ToString());
            continue;
        }
        AddLine(Card,
                FString::Printf(TEXT("Owned: tier %d, %d/%d lines at work"), Production->GetSiteUpgradeTier(SiteId),
                                Production->GetActiveJobCount(SiteId), Production->GetSiteLineCount(SiteId)),
                12.f, Green, 4.f);
        AddJobRows(Card, SiteId);
        if (Site.Kind == EProductionSiteKind::Processing)
            if (const FProductionSiteState* State = Production->GetSiteState(SiteId))
            {
                // Whether deliveries to the site are processed here or sold at the market.
                UHorizontalBox* Modes = AddButtonRow(Card);
                AddButton(
                    Modes, FText::FromString(State->bProcessMode ? TEXT("[ PROCESS ]") : TEXT("PROCESS")), true,
                    [this, SiteId] { OnProcessClicked(SiteId); }, TEXT("Process_") + SiteId.ToString());
                AddButton(
                    Modes, FText::FromString(State->bProcessMode ? TEXT("SELL") : TEXT("[ SELL ]")), true,
                    [this, SiteId] { OnSellModeClicked(SiteId); }, TEXT("SellMode_") + SiteId.ToString());
            }
        if (const FProductionSiteUpgrade* Next = Production->GetNextUpgrade(SiteId))
        {
            const bool bCan = Production->CanUpgradeSite(SiteId, Why);
            AddLine(Card,
                    FString::Printf(TEXT("Next: %s, %s"), *Next->DisplayName.ToString(), *ProductionMoney(Next->Cost)),
                    12.f, White, 4.f);
            if (!bCan)
                AddLine(Card, Why, 12.f, Warning, 2.f);
            AddButton(
                AddButtonRow(Card), LOCTEXT("Upgrade", "UPGRADE"), bCan, [this, SiteId] { OnUpgradeClicked(SiteId); },
                TEXT("Upgrade_") + SiteId.ToString());
        }
    }
}

void UProductionWidget::BuildStockTab()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddSectionHeader(TEXT("STOCK"));
    if (Production->Data.Inventory.IsEmpty())
    {
        AddLine(ItemList, TEXT("Nothing in stock. Owned sites sort the waste you deliver to their facilities."), 13.f,
                Grey);
        return;
    }
    TArray<FName> Ids;
    for (const auto& Entry : Production->Data.Inventory)
        Ids.Add(Entry.Key);
    Ids.Sort([](const FName& A, const FName& B) { return A.LexicalLess(B); });
    for (const FName& ResourceId : Ids)
    {
        const float Amount = Production->GetStock(ResourceId);
        const float Value = UProductionSubsystem::GetDirectSaleValue(this, ResourceId, Amount);
        UVerticalBox* Card = AddCard(false);
        AddLine(Card, Settings->FormatAmount(ResourceId, Amount), 14.f, White);
        AddLine(Card, FString::Printf(TEXT("sells for %s"), *ProductionMoney(Value)), 12.f, LightGrey, 2.f);
        UHorizontalBox* Row = AddButtonRow(Card);
        AddButton(
            Row, FText::FromString(TEXT("SELL ALL")), Value > 0.f, [this, ResourceId] { OnSellAllClicked(ResourceId); },
            TEXT("Sell_") + ResourceId.ToString());
        AddButton(
            Row, LOCTEXT("SellHalf", "SELL HALF"), Value > 0.f, [this, ResourceId] { OnSellHalfClicked(ResourceId); },
            TEXT("SellHalf_") + ResourceId.ToString());
    }
}

void UProductionWidget::BuildProductionTab()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddSectionHeader(TEXT("RECIPES"));
    bool bAny = false;
    for (const FProductionRecipe& Recipe : Settings->Recipes)
    {
        if (!Production->IsSiteOwned(Recipe.SiteId) ||
            Recipe.RequiredSiteTier > Production->GetSiteUpgradeTier(Recipe.SiteId))
            continue;
        bAny = true;
        const FName RecipeId = Recipe.RecipeId;
        FString Why;
        const bool bCan = Production->CanStartRecipe(RecipeId, Why);
        UVerticalBox* Card = AddCard(bCan);
        AddLine(Card, Recipe.DisplayName.ToString(), 14.f, White);
        AddLine(Card,
                FString::Printf(TEXT("%s -> %s, %s"), *Settings->FormatAmounts(Recipe.Inputs),
                                *Settings->FormatAmounts(Recipe.Outputs), *FormatDuration(Recipe.Seconds)),
                12.f, LightGrey, 2.f);
        if (!bCan)
            AddLine(Card, Why, 12.f, Warning, 2.f);
        UHorizontalBox* Row = AddButtonRow(Card);
        AddButton(
            Row, LOCTEXT("Start", "START"), bCan, [this, RecipeId] { OnStartClicked(RecipeId); },
            TEXT("Start_") + RecipeId.ToString());
        const bool bRepeat = Production->IsRecipeRepeating(RecipeId);
        AddButton(
            Row, FText::FromString(bRepeat ? TEXT("[ REPEAT ON ]") : TEXT("REPEAT")), true,
            [this, RecipeId, bRepeat] { OnRepeatClicked(RecipeId, bRepeat); }, TEXT("Repeat_") + RecipeId.ToString());
    }
    if (!bAny)
        AddLine(ItemList, TEXT("No recipes yet. Buy a site on the SITES tab to make materials into products."), 13.f,
                Grey);
}

void UProductionWidget::BuildShippingTab()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();

    AddSectionHeader(TEXT("ORDERS"));
    if (Production->Data.Orders.IsEmpty())
        AddLine(ItemList, TEXT("No open orders. Customers post new ones every morning for what your sites make."), 13.f,
                Grey);
    for (const FProductionOrder& Order : Production->Data.Orders)
    {
        const FProductionBuyerTypeDef* Buyer = Settings->FindBuyerType(Order.BuyerId);
        UVerticalBox* Card = AddCard(Production->GetStock(Order.ResourceId) >= Order.Amount - Order.Delivered);
        AddLine(Card,
                FString::Printf(TEXT("%s: %s"), *Order.CustomerName,
                                *Settings->FormatAmount(Order.ResourceId, Order.Amount)),
                14.f, Gold);
        AddLine(Card,
                FString::Printf(TEXT("%s delivered, by the end of day %d"),
                                *Settings->FormatAmount(Order.ResourceId, Order.Delivered), Order.LastDay),
                12.f, LightGrey, 2.f);
        AddLine(Card,
                FString::Printf(TEXT("+%d%% on the sale and %s when complete. Haul it to %s."),
                                static_cast<int32>(std::floor((Order.PriceMultiplier - 1.f) * 100.f + 0.5f)),
                                *ProductionMoney(Order.BonusMoney),
                                Buyer ? *Buyer->DisplayName.ToString().ToLower() : TEXT("a buyer")),
                12.f, Grey, 2.f);
    }

    AddSectionHeader(TEXT("GOODS TO SHIP"));
    bool bAnyGoods = false;
    for (const FProductionResourceDef& Res : Settings->Resources)
    {
        if (Res.BuyerId.IsNone() || Production->GetStock(Res.Id) <= 0.001f)
            continue;
        bAnyGoods = true;
        FString Why;
        const bool bCan = Production->CanShip(Res.Id, Why);
        const float Amount = Production->GetMaxShipmentAmount(Res.Id);
        UVerticalBox* Card = AddCard(bCan);
        AddLine(Card, Settings->FormatAmount(Res.Id, Production->GetStock(Res.Id)), 14.f, White);
        AddLine(Card,
                bCan ? FString::Printf(TEXT("one load: %s, about %s"), *Settings->FormatAmount(Res.Id, Amount),
                                       *ProductionMoney(UProductionSubsystem::GetHauledSaleValue(this, Res.Id, Amount)))
                     : Why,
                12.f, bCan ? LightGrey : Warning, 2.f);
        const FName ResourceId = Res.Id;
        AddButton(
            AddButtonRow(Card), LOCTEXT("Ship", "SHIP A LOAD"), bCan, [this, ResourceId] { OnShipClicked(ResourceId); },
            TEXT("Ship_") + Res.Id.ToString());
    }
    if (!bAnyGoods)
        AddLine(ItemList, TEXT("Nothing in stock to ship. Finished goods appear here."), 13.f, Grey);

    AddSectionHeader(TEXT("DISPATCH BAYS"));
    const TArray<AProductShipmentBay*> Bays = Production->GetRegisteredBays();
    if (Bays.IsEmpty() && Production->Data.Shipments.IsEmpty())
        AddLine(ItemList, TEXT("No dispatch bay in this region."), 13.f, Grey);
    for (const AProductShipmentBay* Bay : Bays)
        if (!Production->FindShipment(Bay->BayId))
        {
            UVerticalBox* Card = AddCard(false);
            AddLine(Card, FString::Printf(TEXT("%s: empty"), *Bay->BayName.ToString()), 13.f, Grey);
        }
    for (const FProductionShipment& Shipment : Production->Data.Shipments)
    {
        const AProductShipmentBay* Bay = Production->FindRegisteredBay(Shipment.BayId);
        const FString Name = Bay ? Bay->BayName.ToString() : Shipment.BayId.ToString();
        const FString Load = Settings->FormatAmount(Shipment.ResourceId, Shipment.Amount);
        UVerticalBox* Card = AddCard(true);
        AddLine(Card, Name, 14.f, Gold);
        if (const FProductionCourierRun* Run = Production->FindCourierRun(Shipment.BayId))
        {
            AddLine(Card,
                    FString::Printf(TEXT("%s: %s taking it to %s, %d min left"), *Load, *Run->DriverName,
                                    *Run->Buyer.Name,
                                    static_cast<int32>(std::ceil(FMath::Max(Run->SecondsLeft, 0.f) / 60.f))),
                    12.f, Blue, 2.f);
            continue;
        }
        const AProductBuyer* Buyer = Production->FindBuyerFor(Shipment.ResourceId);
        AddLine(Card,
                FString::Printf(TEXT("%s: haul to %s"), *Load,
                                Buyer ? *Buyer->GetDestinationName().ToString() : TEXT("a buyer")),
                12.f, LightGrey, 2.f);
        FString Why;
        const bool bCan = Production->CanSendCourier(Shipment.BayId, Why);
        AddLine(Card, Why, 12.f, bCan ? Grey : Warning, 2.f);
        const FName BayId = Shipment.BayId;
        AddButton(
            AddButtonRow(Card), LOCTEXT("SendDriver", "SEND A DRIVER"), bCan,
            [this, BayId] { OnSendDriverClicked(BayId); }, TEXT("Courier_") + BayId.ToString());
    }
}

// ---- The actions ----

void UProductionWidget::OnBuySiteClicked(FName SiteId, const FText& SiteName, float Price)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    UConfirmModalWidget* Modal = UI ? UI->PushModal<UConfirmModalWidget>() : nullptr;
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
        if (Resource && Resource->Kind != EProductionResourceKind::Material)
            Half = std::floor(Half);
        bOk = Production->SellStock(ResourceId, Half, Message);
    }
    ShowResult(bOk, Message);
}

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

void UProductionWidget::OnSendDriverClicked(FName BayId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Message;
    const bool bOk = Production && Production->SendCourier(BayId, Message);
    ShowResult(bOk, Message);
}

#undef LOCTEXT_NAMESPACE
