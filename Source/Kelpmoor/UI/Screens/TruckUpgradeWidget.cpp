#include "Kelpmoor/UI/Screens/TruckUpgradeWidget.h"

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#define LOCTEXT_NAMESPACE "TruckUpgrades"

KP_IMPLEMENT_CLASS(UTruckUpgradeWidget)

namespace {
UTruckUpgradeComponent* TruckUpgradeScreenComponent(const UObject* Context)
{
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(Context, 0));
    return Van ? Van->GetUpgradeComponent() : nullptr;
}
} // namespace

FText UTruckUpgradeWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "TRUCK UPGRADES");
}

bool UTruckUpgradeWidget::BuyNext(EUpgradeCategory Category)
{
    UTruckUpgradeComponent* Upgrades = TruckUpgradeScreenComponent(this);
    FString Reason;
    FTruckUpgradeTierDefinition Next;
    const bool bHasNext = Upgrades && Upgrades->GetNextTierPreview(Category, Next);
    const bool bBought = Upgrades && Upgrades->PurchaseNextUpgrade(Category, Reason);
    StatusText = bBought && bHasNext ? FString::Printf("Installed %s.", *Next.TierName) : Reason;
    bStatusIsError = !bBought;
    Refresh();
    return bBought;
}

bool UTruckUpgradeWidget::SellCurrent(EUpgradeCategory Category)
{
    UTruckUpgradeComponent* Upgrades = TruckUpgradeScreenComponent(this);
    FString Reason;
    float Refund = 0.f;
    const bool bSold = Upgrades && Upgrades->SellCurrentTier(Category, Refund, Reason);
    StatusText = bSold ? FString::Printf("Sold for %s.", *SorvoUI::FormatMoneyWhole(Refund)) : Reason;
    bStatusIsError = !bSold;
    Refresh();
    return bSold;
}

void UTruckUpgradeWidget::BuildRows()
{
    UTruckUpgradeComponent* Upgrades = TruckUpgradeScreenComponent(this);
    const UTruckUpgradeSettings* Catalogue = GetDefault<UTruckUpgradeSettings>();
    if (!Upgrades || !Catalogue || !WidgetTree)
    {
        AddLine(LOCTEXT("NoVehicle", "This vehicle takes no upgrades."), MutedColor);
        return;
    }
    // The status line is always there, one line high, so that a click never moves the rows under the pointer.
    AddRowWidget(SorvoUI::MakeTextLine(
        WidgetTree,
        StatusText.IsEmpty() ? LOCTEXT("Hint", "Buy installs the next tier; Sell takes the installed one back for part of its price.")
                             : FText::FromString(StatusText),
        15.f, StatusText.IsEmpty() ? MutedColor : (bStatusIsError ? WarnColor : GoodColor)));

    for (const FTruckUpgradeCategoryDefinition& Definition : Catalogue->Categories)
    {
        const EUpgradeCategory Category = Definition.Category;
        if (!Upgrades->IsCategoryAvailable(Category))
            continue;
        const int32 Installed = Upgrades->GetCurrentTierIndex(Category);
        const FText Current = Definition.Tiers.IsValidIndex(Installed) ? FText::FromString(Definition.Tiers[Installed].TierName)
                                                                         : UTruckUpgradeSettings::GetBaseTierName(Category);
        UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
        UHorizontalBoxSlot* NameSlot = Row->AddChildToHorizontalBox(
            SorvoUI::MakeTextLine(WidgetTree, UTruckUpgradeSettings::GetCategoryDisplayName(Category), 16.f,
                                  UTruckUpgradeSettings::GetCategoryColor(Category)));
        NameSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        FTruckUpgradeTierDefinition Next;
        FString Offer = Current.ToString();
        if (Upgrades->GetNextTierPreview(Category, Next))
            Offer += FString::Printf("  ->  %s (%s)", *Next.TierName, *SorvoUI::FormatMoneyWhole(Next.Cost));
        else
            Offer += TEXT("  (top tier)");
        UHorizontalBoxSlot* OfferSlot = Row->AddChildToHorizontalBox(SorvoUI::MakeTextLine(WidgetTree, FText::FromString(Offer), 14.f, BodyColor));
        OfferSlot->SetPadding(FMargin(12.f, 0.f, 12.f, 0.f));

        auto AddButton = [&](const FText& Label, bool bEnabled, auto Action) {
            USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>();
            Box->SetWidthOverride(90.f);
            USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
            Button->SetLabel(Label);
            Button->SetIsEnabled(bEnabled);
            Button->OnClicked().AddLambda([this, Category, Action]() { (this->*Action)(Category); });
            Box->SetContent(Button);
            Row->AddChildToHorizontalBox(Box)->SetPadding(FMargin(4.f, 0.f, 0.f, 0.f));
        };
        FString Unused;
        FString Why;
        const bool bHasNext = Definition.Tiers.IsValidIndex(Installed + 1);
        const bool bCanBuy = bHasNext && Upgrades->CanPurchaseNextUpgrade(Category, Why);
        AddButton(LOCTEXT("Buy", "Buy"), bCanBuy, &UTruckUpgradeWidget::BuyNext);
        AddButton(LOCTEXT("Sell", "Sell"), Upgrades->CanSellCurrentTier(Category, Unused), &UTruckUpgradeWidget::SellCurrent);
        AddRowWidget(Row);
        // Under each row, before any click, what the next tier needs (a level, the money) or that it is ready;
        // every row has this line, so the rows stand still when a purchase changes one.
        const FText Needs = !bHasNext ? LOCTEXT("TopTier", "  Fully upgraded.")
                            : bCanBuy ? LOCTEXT("Ready", "  Ready to install.")
                                      : FText::FromString(TEXT("  ") + Why);
        AddRowWidget(SorvoUI::MakeTextLine(WidgetTree, Needs, 13.f, bCanBuy || !bHasNext ? MutedColor : WarnColor));
    }
}

#undef LOCTEXT_NAMESPACE
