#pragma once
// The production screen (F4): the summary of the production chain, four tabs (sites, stock, production and
// shipping) and the status line of the last action. The sites are bought (after a confirmation) and
// upgraded, stock is sold, recipes are started and set to repeat, goods are loaded at a dispatch bay and a
// helper is sent as courier, each through the production chain's own checks. A change of the chain shows
// at most half a second later, and while a job runs the list redraws every two seconds; the production key
// closes the screen again.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Templates.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class UHorizontalBox;
class UPanelWidget;
class UScrollBox;
class USorvoMenuButton;
class UVerticalBox;
struct FProductionAmount;
struct FProductionRequirementLine;

enum class EProductionTab : uint8
{
    Sites = 0,
    Stock = 1,
    Production = 2,
    Shipping = 3,
};

class UProductionWidget : public USorvoActivatableWidget
{
    KP_CLASS(UProductionWidget, USorvoActivatableWidget)

public:
    UCommonTextBlock* SummaryText = nullptr;
    UHorizontalBox* TabRow = nullptr;
    UScrollBox* ItemList = nullptr;
    UCommonTextBlock* StatusText = nullptr;

    EProductionTab CurrentTab = EProductionTab::Sites;
    bool bDirty = false;
    float SecondsSinceRefresh = 0.f;
    // Full redraws so far.
    int32 RefreshCount = 0;

    void HandleProductionChanged();
    void RefreshAll();
    void RebuildList();
    void RefreshSummary();
    void RebuildTabs();
    void SelectTab(EProductionTab Tab);
    // The refresh policy, one step of screen time.
    void StepRefreshPolicy(float DeltaSeconds);

    // The actions of the tabs' buttons.
    void OnBuySiteClicked(FName SiteId, const FText& SiteName, float Price);
    void OnBuySiteConfirmed(FName SiteId);
    void OnUpgradeClicked(FName SiteId);
    void OnProcessClicked(FName SiteId);
    void OnSellModeClicked(FName SiteId);
    void OnSellAllClicked(FName ResourceId);
    void OnSellHalfClicked(FName ResourceId);
    void OnShipClicked(FName ResourceId);
    void OnStartClicked(FName RecipeId);
    void OnRepeatClicked(FName RecipeId, bool bWasRepeating);
    void OnSendDriverClicked(FName BayId);

    // "m:ss" below an hour, "h:mm:ss" from it; the seconds rounded up, never below 0.
    static FString FormatDuration(float Seconds);
    // "[###-----...]": twenty marks, the fraction of them '#'.
    static FString MakeBarString(float Fraction);
    static FString TabLabel(EProductionTab Tab);

    static const FLinearColor Gold;
    static const FLinearColor Green;
    static const FLinearColor Warning;
    static const FLinearColor Blue;
    static const FLinearColor LightGrey;
    static const FLinearColor Grey;
    static const FLinearColor White;

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

    // The row kit of the tabs.
    void AddSectionHeader(const FString& Text);
    UVerticalBox* AddCard(bool bHighlighted);
    UCommonTextBlock* AddLine(UPanelWidget* Panel, const FString& String, float FontSize, const FLinearColor& Colour,
                              float TopPadding = 0.f);
    UHorizontalBox* AddButtonRow(UVerticalBox* Card);
    // A button named Name (so tests and scripts find it).
    USorvoMenuButton* AddButton(UHorizontalBox* Row, const FText& Label, bool bEnabled, TFunction<void()> OnClick,
                                const FString& Name = FString());
    void AddJobRows(UVerticalBox* Card, FName SiteId);
    // A checklist: "+" and green for what is met, "-" and the warning colour for what is not.
    void AddRequirementLines(UVerticalBox* Card, const TArray<FProductionRequirementLine>& Lines);
    // The amounts at the market's value of one unit each.
    float AmountsValue(const TArray<FProductionAmount>& Amounts) const;

private:
    void BuildSitesTab();
    void BuildStockTab();
    void BuildProductionTab();
    void BuildShippingTab();
    // Writes an action's answer and redraws, keeping the scroll.
    void ShowResult(bool bOk, const FString& Message);
    void CloseScreen();
    bool bBound = false;
};
