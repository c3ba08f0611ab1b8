/*
 * Lists one row per upgrade category the vehicle offers and buys the next tier when a row's button
 * is pressed. Each opening runs RebuildRows, which reads tiers and prices afresh and builds the
 * rows from nothing. A press goes through HandleUpgradeClicked, which purchases, writes the
 * outcome to the status line and rebuilds the rows again. The Describe functions turn a tier into
 * the text shown for it, both in the rows and in the status line. RowCategories and RowButtons run
 * in parallel, so they must be filled and emptied together.
 */
#include "Kelpmoor/UI/Screens/TruckUpgradeWidget.h"

#include <cmath>

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/Screens/UpgradeScreenParts.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#define LOCTEXT_NAMESPACE "TruckUpgrades"

KP_BEGIN_CLASS(UTruckUpgradeWidget)
KP_PROPERTY(RowsColumn, Plain)
KP_PROPERTY(StatusText, Plain)
KP_END_CLASS()

const EUpgradeCategory UTruckUpgradeWidget::CategoryOrder[6] = {
    EUpgradeCategory::Engine,           EUpgradeCategory::StorageCapacity, EUpgradeCategory::AutoLoaderCount,
    EUpgradeCategory::CollectionSystem, EUpgradeCategory::Suspension,      EUpgradeCategory::Tyres,
};

namespace {
const FLinearColor TruckUpgradeCostGrey(0.7f, 0.7f, 0.7f, 1.f);

// Rounds to the nearest whole number, halves upward, before formatting. A plain cast would cut
// 114.99999 down to 114, which a multiplier such as 1.15 times 100 can produce; adding 0.5 and
// flooring gives 115.
FText TruckUpgradeNumber(double Value)
{
    return FText::AsNumber(static_cast<int64>(std::floor(Value + 0.5)));
}

// Tries the pawn of the player who owns the screen first, then the pawn of player 0. The result is
// null when neither is a van, for instance while the player is on foot, so callers must check it.
ASorvoVanPawn* TruckUpgradeVehicle(const UUserWidget* Screen)
{
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Screen->GetOwningPlayerPawn());
    return Van ? Van : Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(Screen, 0));
}

// Takes a multiplier, not a percentage: 1.25 becomes "125% Power".
FString TruckUpgradePower(double Multiplier)
{
    return FText::Format(LOCTEXT("PowerPercent", "{0}% Power"), TruckUpgradeNumber(Multiplier * 100.0)).ToString();
}

FString TruckUpgradeSpeed(double Multiplier)
{
    return FText::Format(LOCTEXT("SpeedPercent", "{0}% Loading Speed"), TruckUpgradeNumber(Multiplier * 100.0)).ToString();
}

FString TruckUpgradeKg(double Kg)
{
    return FText::Format(LOCTEXT("CapacityKg", "{0} kg"), TruckUpgradeNumber(Kg)).ToString();
}
} // namespace

void UTruckUpgradeWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // RowsColumn doubles as the mark that the layout is built, so a second initialisation adds no
    // second set of widgets.
    if (!WidgetTree || RowsColumn)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree, 0.8f);

    UCommonTextBlock* Title = SorvoUI::MakeTextLine(Tree, Plain(TEXT("TRUCK UPGRADES")), 24.f, FLinearColor(1.f, 0.85f, 0.3f, 1.f));
    UCanvasPanelSlot* TitleSlot = Canvas->AddChildToCanvas(Title);
    TitleSlot->SetAnchors(FAnchors(0.5f, 0.04f));
    TitleSlot->SetAlignment(FVector2D(0.5, 0.0));
    TitleSlot->SetAutoSize(true);

    RowsColumn = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("RowsColumn")));
    UCanvasPanelSlot* RowsSlot = Canvas->AddChildToCanvas(RowsColumn);
    // The anchors stretch the column over 14% to 86% of the width and 9% to 93% of the height, so
    // the offsets act as a 14-unit inset on each side, not as a position and size. On a 1920 by
    // 1080 canvas that leaves 1354.4 by 879.2 units for the rows.
    RowsSlot->SetAnchors(FAnchors(0.14f, 0.09f, 0.86f, 0.93f));
    RowsSlot->SetOffsets(FMargin(14.f, 14.f, 14.f, 14.f));

    // The status line sits on the canvas and not in RowsColumn, so it survives the ClearChildren
    // in RebuildRows and a purchase message stays readable after the rows are replaced.
    StatusText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, UpgradeScreenColours::Success, true);
    StatusText->SetJustification(ETextJustify::Center);
    UCanvasPanelSlot* StatusSlot = Canvas->AddChildToCanvas(StatusText);
    // Starts at 94% of the height, just under the rows, which end at 93%. The alignment centres
    // the text across and hangs it down from that point, so extra lines grow downward.
    StatusSlot->SetAnchors(FAnchors(0.5f, 0.94f));
    StatusSlot->SetAlignment(FVector2D(0.5, 0.0));
    StatusSlot->SetAutoSize(true);
}

// Clears the message left from the previous opening, then rebuilds, because the vehicle or its
// tiers may have changed while the screen was closed.
void UTruckUpgradeWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (StatusText)
        StatusText->SetText(FText::GetEmpty());
    RebuildRows();
}

// Finds the button by the category's position in RowCategories. A category without a row is not
// found, the index is then invalid, and the result is null.
USorvoMenuButton* UTruckUpgradeWidget::GetUpgradeButton(EUpgradeCategory Category) const
{
    const int32 Index = RowCategories.Find(Category);
    return RowButtons.IsValidIndex(Index) ? RowButtons[Index] : nullptr;
}

// Four categories read the vehicle's components, so the answer follows what the van does at the
// moment of the call and is empty when the component is absent. Suspension and tyres have no such
// figure here and show a tier name instead, which is why only they use TierIndex and Definition.
FString UTruckUpgradeWidget::DescribeCurrentLevel(const ASorvoVanPawn* Vehicle, EUpgradeCategory Category, int32 TierIndex,
                                                  const FTruckUpgradeCategoryDefinition* Definition)
{
    const USorvoVanMovementComponent* Movement = Vehicle ? Vehicle->GetVanMovementComponent() : nullptr;
    const UCollectionComponent* Collection = Vehicle ? Vehicle->GetCollectionComponent() : nullptr;
    switch (Category)
    {
    case EUpgradeCategory::Engine:
        return Movement ? TruckUpgradePower(Movement->GetEngineUpgradeForceMultiplier()) : FString();
    case EUpgradeCategory::CollectionSystem:
        return Collection ? TruckUpgradeSpeed(Collection->GetCollectionSpeedMultiplier()) : FString();
    case EUpgradeCategory::StorageCapacity:
        return Movement ? TruckUpgradeKg(Movement->GetMaxGrossVehicleWeightKg()) : FString();
    case EUpgradeCategory::AutoLoaderCount:
        return Collection ? FString::Printf(TEXT("%d"), Collection->GetMaxSimultaneousLoaders()) : FString();
    case EUpgradeCategory::Suspension:
    case EUpgradeCategory::Tyres:
        // An index outside Tiers, or a category without a definition, falls through to the base
        // tier name, so the line is still filled for a van with nothing fitted.
        if (Definition && Definition->Tiers.IsValidIndex(TierIndex))
            return Definition->Tiers[TierIndex].TierName;
        return UTruckUpgradeSettings::GetBaseTierName(Category).ToString();
    default:
        return FString();
    }
}

// PrimaryValue means something different per category: a multiplier for engine, loader speed and
// capacity, a plain count for auto loaders. Suspension and tyres ignore it and show the tier's
// name.
FString UTruckUpgradeWidget::DescribeNextLevel(const ASorvoVanPawn* Vehicle, EUpgradeCategory Category,
                                               const FTruckUpgradeTierDefinition& Next)
{
    const double P = Next.PrimaryValue;
    const USorvoVanMovementComponent* Movement = Vehicle ? Vehicle->GetVanMovementComponent() : nullptr;
    switch (Category)
    {
    case EUpgradeCategory::Engine:
        return TruckUpgradePower(P);
    case EUpgradeCategory::CollectionSystem:
        return TruckUpgradeSpeed(P);
    case EUpgradeCategory::StorageCapacity:
        // The multiplier applies to the base weight limit, not to the current one, so tiers do not
        // compound. With a base of 800 kg and a value of 1.1 the row reads 880 kg, whatever tier
        // is fitted now. Without a movement component it reads 0 kg.
        return TruckUpgradeKg(Movement ? double(Movement->GetBaseMaxGrossVehicleWeightKg()) * P : 0.0);
    case EUpgradeCategory::AutoLoaderCount:
        return TruckUpgradeNumber(P).ToString();
    case EUpgradeCategory::Suspension:
    case EUpgradeCategory::Tyres:
        return Next.TierName;
    default:
        return FString();
    }
}

void UTruckUpgradeWidget::RebuildRows()
{
    if (!RowsColumn)
        return;
    // The rows and both arrays are emptied before the vehicle is looked up, so a player without a
    // van gets an empty list and not the rows of the last one.
    RowsColumn->ClearChildren();
    RowCategories.Reset();
    RowButtons.Reset();
    ASorvoVanPawn* Vehicle = TruckUpgradeVehicle(this);
    UTruckUpgradeComponent* Upgrades = Vehicle ? Vehicle->GetUpgradeComponent() : nullptr;
    const UTruckUpgradeSettings* Settings = GetDefault<UTruckUpgradeSettings>();
    if (!Upgrades || !Settings)
        return;
    UWidgetTree* Tree = WidgetTree;
    for (const EUpgradeCategory Category : CategoryOrder)
    {
        if (!Upgrades->IsCategoryAvailable(Category))
            continue;
        const FTruckUpgradeCategoryDefinition* Definition = Settings->FindCategory(Category);
        const int32 Index = Upgrades->GetCurrentTierIndex(Category);
        const int32 TierCount = Definition ? Definition->Tiers.Num() : 0;
        FTruckUpgradeTierDefinition Next;
        const bool bHasNext = Upgrades->GetNextTierPreview(Category, Next);
        FString Reason;
        // CanPurchaseNextUpgrade is asked only when a next tier exists, so Reason stays empty at
        // the top tier. The last argument matches the one HandleUpgradeClicked passes to the
        // purchase, so button and purchase are judged on the same terms.
        const bool bCanBuy = bHasNext && Upgrades->CanPurchaseNextUpgrade(Category, Reason, 1.f);

        UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
        if (UWidget* Icon = MakeUpgradeCategoryIcon(Tree, Category, 52.f))
        {
            UHorizontalBoxSlot* IconSlot = Row->AddChildToHorizontalBox(Icon);
            IconSlot->SetVerticalAlignment(VAlign_Center);
            IconSlot->SetPadding(FMargin(0.f, 0.f, 10.f, 0.f));
        }
        UVerticalBox* Lines = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        Lines->AddChildToVerticalBox(MakeUpgradeNameLine(Tree, Category, Index, TierCount));

        UHorizontalBox* Levels = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
        Levels->AddChildToHorizontalBox(
                  SorvoUI::MakeTextLine(Tree,
                                        FText::Format(LOCTEXT("CurrentLine", "Current: {0}"),
                                                      Plain(DescribeCurrentLevel(Vehicle, Category, Index, Definition))),
                                        11.f, UpgradeScreenColours::Current))
            ->SetPadding(FMargin(0.f, 0.f, 14.f, 0.f));
        Levels->AddChildToHorizontalBox(SorvoUI::MakeTextLine(
            Tree,
            bHasNext ? FText::Format(LOCTEXT("NextLine", "Next: {0}"), Plain(DescribeNextLevel(Vehicle, Category, Next)))
                     : LOCTEXT("MaxedOut", "MAXED OUT"),
            11.f, bHasNext ? UpgradeScreenColours::Next : UpgradeScreenColours::Maxed));
        Lines->AddChildToVerticalBox(Levels)->SetPadding(FMargin(0.f, 2.f, 0.f, 0.f));

        // The third line has three cases: empty at the top tier, where the line above already says
        // MAXED OUT, the price when the tier can be bought, and otherwise the reason it cannot.
        const FText Third = !bHasNext ? FText::GetEmpty()
                            : bCanBuy ? FText::Format(LOCTEXT("CostLine", "Cost: {0}"), FormatMoneyText(Next.Cost, 0))
                                      : Plain(Reason);
        Lines->AddChildToVerticalBox(
                 SorvoUI::MakeText(Tree, Third, 10.f, bCanBuy ? TruckUpgradeCostGrey : UpgradeScreenColours::Reason, true))
            ->SetPadding(FMargin(0.f, 1.f, 0.f, 3.f));

        USizeBox* ButtonBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        ButtonBox->SetHeightOverride(34.f);
        ButtonBox->SetWidthOverride(180.f);
        USorvoMenuButton* Button = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
        Button->SetLabel(LOCTEXT("UpgradeButton", "UPGRADE"));
        Button->SetFontSize(11.f);
        Button->SetActionStyle();
        Button->SetIsEnabled(bCanBuy);
        // The button's delegate holds the lambda, so it keeps only a weak pointer to the screen
        // and does nothing once the screen is gone. Category is captured by value, which ties each
        // button to its own row.
        const TWeakObjectPtr<UTruckUpgradeWidget> Self(this);
        Button->OnClicked().AddLambda([Self, Category] {
            if (UTruckUpgradeWidget* Screen = Self.Get())
                Screen->HandleUpgradeClicked(Category);
        });
        ButtonBox->SetContent(Button);
        Lines->AddChildToVerticalBox(ButtonBox)->SetHorizontalAlignment(HAlign_Left);

        Row->AddChildToHorizontalBox(Lines)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        RowsColumn->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.f, 0.f, 0.f, 8.f));
        // Both arrays grow in the same step, and skipped categories add to neither, so equal
        // indices keep naming the same row.
        RowCategories.Add(Category);
        RowButtons.Add(Button);
    }
}

void UTruckUpgradeWidget::HandleUpgradeClicked(EUpgradeCategory Category)
{
    ASorvoVanPawn* Vehicle = TruckUpgradeVehicle(this);
    UTruckUpgradeComponent* Upgrades = Vehicle ? Vehicle->GetUpgradeComponent() : nullptr;
    const UTruckUpgradeSettings* Settings = GetDefault<UTruckUpgradeSettings>();
    if (!Upgrades || !Settings)
        return;
    const FTruckUpgradeCategoryDefinition* Definition = Settings->FindCategory(Category);
    // The old level and the price are read before the purchase, because afterwards the vehicle's
    // live values and its next tier may already be different ones.
    const FString Before = DescribeCurrentLevel(Vehicle, Category, Upgrades->GetCurrentTierIndex(Category), Definition);
    FTruckUpgradeTierDefinition Next;
    const float Cost = Upgrades->GetNextTierPreview(Category, Next) ? Next.Cost : 0.f;
    FString Reason;
    if (Upgrades->PurchaseNextUpgrade(Category, Reason, 1.f))
    {
        // The tier index is fetched again here, since the one used for Before belongs to the tier
        // that has just been replaced.
        const FString After = DescribeCurrentLevel(Vehicle, Category, Upgrades->GetCurrentTierIndex(Category), Definition);
        StatusText->SetText(FText::Format(LOCTEXT("UpgradedStatus", "{0} UPGRADED\n{1} -> {2}\nCost: {3}"),
                                          UTruckUpgradeSettings::GetCategoryDisplayName(Category), Plain(Before),
                                          Plain(After), FormatMoneyText(Cost, 0)));
        StatusText->SetColorAndOpacity(UpgradeScreenColours::Success);
    }
    else
    {
        StatusText->SetText(Plain(Reason));
        StatusText->SetColorAndOpacity(UpgradeScreenColours::Failure);
    }
    // Runs after a refusal as well, so prices, reasons and button states match the vehicle and the
    // player's current means. A purchase in one row can also make another row unaffordable.
    RebuildRows();
}

#undef LOCTEXT_NAMESPACE
