/*
 * Builds the workshop screen in code and keeps it in step with the driven van, the workshop and
 * the player's funds. NativeOnInitialized lays out the fixed parts; InitWorkshop, activation and
 * the click handlers then call the refresh methods, which read the current state again from the
 * components and subsystems. RebuildColumns throws the category rows away and makes new ones
 * through AddUpgradeRow, which fills four parallel arrays that the getters search by category. A
 * click on a row goes to its handler, which has the workshop carry out the deal, writes the
 * outcome to the status line and refreshes. Rows need both a workshop from InitWorkshop and a van
 * with an upgrade component; without them the columns stay empty.
 */
#include "Kelpmoor/UI/Screens/MechanicWorkshopWidget.h"

#include <cmath>

#include "Engine/Core/Name.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/Spacer.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/Screens/UpgradeScreenParts.h"
#include "Kelpmoor/UI/Screens/VehicleRepairWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSettings.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

// The LOCTEXT keys below belong to this namespace. It is undefined again at the end so that it
// cannot leak into other code compiled in the same unit.
#define LOCTEXT_NAMESPACE "Workshop"

KP_BEGIN_CLASS(UMechanicWorkshopWidget)
KP_PROPERTY(TitleText, Plain)
KP_PROPERTY(TruckInfoText, Plain)
KP_PROPERTY(FundsText, Plain)
KP_PROPERTY(LeftColumn, Plain)
KP_PROPERTY(RightColumn, Plain)
KP_PROPERTY(StatusText, Plain)
KP_PROPERTY(RepairAllButton, Plain)
KP_END_CLASS()

const EUpgradeCategory UMechanicWorkshopWidget::CategoryOrder[9] = {
    EUpgradeCategory::Engine,      EUpgradeCategory::StorageCapacity, EUpgradeCategory::AutoLoaderCount,
    EUpgradeCategory::CollectionSystem, EUpgradeCategory::Suspension, EUpgradeCategory::Tyres,
    EUpgradeCategory::FuelTank,    EUpgradeCategory::WasteHandling,   EUpgradeCategory::Efficiency,
};

namespace {
const FLinearColor WorkshopLightGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor WorkshopGold(1.f, 0.85f, 0.3f, 1.f);

FText WorkshopNumber(double Value)
{
    // Adding a half before the floor rounds to the nearest whole number, where the cast alone
    // would cut off the fraction. A float multiplier of 1.15 times 100 comes out just under 115,
    // and this shows 115, not 114. Halves go up: 62.5 gives 63.
    return FText::AsNumber(static_cast<int64>(std::floor(Value + 0.5)));
}

// Gives null when there is no game instance to ask, so callers test the result before using it.
UVehicleDamageSubsystem* WorkshopDamage(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
}
} // namespace

void UMechanicWorkshopWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // LeftColumn is set further down in this method, so a non-null value means the layout already
    // exists. Running on would add a second copy of it to the tree.
    if (!WidgetTree || LeftColumn)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree, 0.8f);

    UHorizontalBox* TitleRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("TitleRow")));
    // The icon is optional: without a texture the row holds just the title text.
    if (UTexture2D* Wrench = SorvoUI::GetGlyphIcon(FName(TEXT("Wrench"))))
    {
        USizeBox* GlyphBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        GlyphBox->SetWidthOverride(32.f);
        GlyphBox->SetHeightOverride(32.f);
        UImage* Glyph = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        Glyph->SetBrushFromTexture(Wrench);
        GlyphBox->SetContent(Glyph);
        UHorizontalBoxSlot* GlyphSlot = TitleRow->AddChildToHorizontalBox(GlyphBox);
        GlyphSlot->SetPadding(FMargin(0.f, 0.f, 10.f, 0.f));
        GlyphSlot->SetVerticalAlignment(VAlign_Center);
    }
    TitleText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 24.f, WorkshopGold);
    TitleRow->AddChildToHorizontalBox(TitleText)->SetVerticalAlignment(VAlign_Center);
    UCanvasPanelSlot* TitleSlot = Canvas->AddChildToCanvas(TitleRow);
    // A point anchor at half the width, an alignment of 0.5 and automatic size keep the row
    // centred however long the workshop's name is.
    TitleSlot->SetAnchors(FAnchors(0.5f, 0.03f));
    TitleSlot->SetAlignment(FVector2D(0.5, 0.0));
    TitleSlot->SetAutoSize(true);

    UHorizontalBox* InfoRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("InfoRow")));
    TruckInfoText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 12.f, WorkshopLightGrey);
    UHorizontalBoxSlot* InfoSlot = InfoRow->AddChildToHorizontalBox(TruckInfoText);
    // Filling the spare width with the vehicle line pushes the funds to the right-hand end of the
    // row.
    InfoSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    InfoSlot->SetVerticalAlignment(VAlign_Center);
    FundsText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 14.f, WorkshopGold);
    InfoRow->AddChildToHorizontalBox(FundsText)->SetVerticalAlignment(VAlign_Center);
    UCanvasPanelSlot* InfoRowSlot = Canvas->AddChildToCanvas(InfoRow);
    // These anchors span a range, so the offsets below act as margins, not as a position and size:
    // the row runs from 14% to 86% of the width, less 14 units at either side.
    InfoRowSlot->SetAnchors(FAnchors(0.14f, 0.08f, 0.86f, 0.11f));
    InfoRowSlot->SetOffsets(FMargin(14.f, 0.f, 14.f, 0.f));

    UHorizontalBox* Columns = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("Columns")));
    LeftColumn = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("LeftColumn")));
    RightColumn = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("RightColumn")));
    UHorizontalBoxSlot* LeftSlot = Columns->AddChildToHorizontalBox(LeftColumn);
    // Both columns fill with weight 1 and so share the width equally. The 14 units of padding on
    // either inner side make a gap of 28 between them.
    LeftSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    LeftSlot->SetPadding(FMargin(0.f, 0.f, 14.f, 0.f));
    UHorizontalBoxSlot* RightSlot = Columns->AddChildToHorizontalBox(RightColumn);
    RightSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    RightSlot->SetPadding(FMargin(14.f, 0.f, 0.f, 0.f));
    UCanvasPanelSlot* ColumnsSlot = Canvas->AddChildToCanvas(Columns);
    // The vertical bands have to stay in step: the columns end at 83% of the height, the status
    // text starts at 83.5% and the buttons at 92.5%. Moving one of them means checking its
    // neighbours.
    ColumnsSlot->SetAnchors(FAnchors(0.14f, 0.115f, 0.86f, 0.83f));
    ColumnsSlot->SetOffsets(FMargin(0.f));

    StatusText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, UpgradeScreenColours::Success, true);
    StatusText->SetJustification(ETextJustify::Center);
    UCanvasPanelSlot* StatusSlot = Canvas->AddChildToCanvas(StatusText);
    // Aligned by its top edge, the status grows downwards from here, and the message after an
    // upgrade takes at least three lines.
    StatusSlot->SetAnchors(FAnchors(0.5f, 0.835f));
    StatusSlot->SetAlignment(FVector2D(0.5, 0.0));
    StatusSlot->SetAutoSize(true);

    UHorizontalBox* Buttons = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("ButtonRow")));
    // Wraps a button in a box at least 200 units wide, so short labels still give buttons of even
    // size while a longer one can widen its own. The first button gets no gap on its left.
    auto AddButton = [&](const FText& Label, bool bFirst) {
        USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Box->SetMinDesiredWidth(200.f);
        USorvoMenuButton* Button = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
        Button->SetLabel(Label);
        Button->SetFontSize(12.f);
        Box->SetContent(Button);
        Buttons->AddChildToHorizontalBox(Box)->SetPadding(FMargin(bFirst ? 0.f : 16.f, 0.f, 0.f, 0.f));
        return Button;
    };
    // This label stands until RefreshRepairAllButton runs on activation. That method uses the same
    // key, so the two texts must be changed together.
    RepairAllButton = AddButton(LOCTEXT("NoRepairsNeeded", "NO REPAIRS NEEDED"), true);
    RepairAllButton->SetActionStyle();
    RepairAllButton->OnClicked().AddUObject(this, &UMechanicWorkshopWidget::HandleRepairAllClicked);
    AddButton(LOCTEXT("RepairsButton", "VEHICLE REPAIRS"), false)
        ->OnClicked()
        .AddUObject(this, &UMechanicWorkshopWidget::OpenRepairScreen);
    AddButton(LOCTEXT("CloseButton", "CLOSE"), false)->OnClicked().AddUObject(this, &UMechanicWorkshopWidget::ClosePage);
    UCanvasPanelSlot* ButtonsSlot = Canvas->AddChildToCanvas(Buttons);
    ButtonsSlot->SetAnchors(FAnchors(0.5f, 0.925f));
    ButtonsSlot->SetAlignment(FVector2D(0.5, 0.0));
    ButtonsSlot->SetAutoSize(true);
}

// Either argument may be null. Header and rows are refreshed here because both depend on the
// workshop, which lets this be called before or after activation. The repair button is left alone,
// as its state comes from the fleet and damage subsystems and not from the workshop.
void UMechanicWorkshopWidget::InitWorkshop(AGarageWorkshopBase* InWorkshop, UWorkshopInteractionComponent* InWorkshopInteraction)
{
    Workshop = InWorkshop;
    WorkshopInteraction = InWorkshopInteraction;
    RefreshHeader();
    RebuildColumns();
}

void UMechanicWorkshopWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (StatusText)
        StatusText->SetText(FText::GetEmpty());
    // Everything is read afresh on activation, since funds and damage can have changed while
    // another screen, such as the repairs, was in front.
    RefreshHeader();
    RebuildColumns();
    RefreshRepairAllButton();
}

void UMechanicWorkshopWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    // The weak pointer gives null if no workshop point was handed over or if it has since been
    // destroyed, and then there is no prompt to refresh.
    if (UWorkshopInteractionComponent* Point = WorkshopInteraction.Get())
        Point->RefreshPrompt();
}

ASorvoVanPawn* UMechanicWorkshopWidget::GetVehicle() const
{
    // The owning player's pawn comes first. If there is none, or it is not a van, the first
    // player's pawn is tried, and the result is null when that is not a van either.
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwningPlayerPawn());
    return Van ? Van : Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
}

float UMechanicWorkshopWidget::GetPriceMultiplier() const
{
    const AGarageWorkshopBase* Place = Workshop.Get();
    return Place ? Place->GetUpgradePriceMultiplier() : 1.f;
}

FString UMechanicWorkshopWidget::MakeVehicleDisplayName(const FString& ClassName)
{
    // For example "BP_GarbageTruck_C" becomes "GarbageTruck_C" here, "GarbageTruck" after the chop
    // and "Garbage Truck" as display text.
    FString Name = ClassName.Replace(TEXT("BP_"), TEXT(""));
    // The two characters are the "_C" that ends the name of a Blueprint's generated class, so the
    // input is expected to be such a name.
    Name = Name.LeftChop(2);
    return FName::NameToDisplayString(Name, false);
}

void UMechanicWorkshopWidget::RefreshHeader()
{
    const AGarageWorkshopBase* Place = Workshop.Get();
    // The text widgets are tested one by one because InitWorkshop may call this before the layout
    // is built.
    if (TitleText)
        TitleText->SetText(Place ? Plain(Place->GarageName.ToUpper()) : Plain(TEXT("MECHANIC WORKSHOP")));
    const ASorvoVanPawn* Vehicle = GetVehicle();
    if (TruckInfoText)
    {
        // Both are needed, as the workshop supplies the figures for the vehicle. Otherwise the
        // line is emptied so that no old figures remain.
        if (Place && Vehicle)
        {
            // The first capacity figure is the van's current gross weight, not the room left: a
            // gross weight of 9,500 against a limit of 18,000 reads "Capacity 9,500/18,000 kg".
            const FVehicleStatsSummary Stats = Place->GetVehicleStats(Vehicle);
            TruckInfoText->SetText(FText::Format(
                LOCTEXT("TruckInfo", "{0}   |   Fuel {1}/{2} L   |   Capacity {3}/{4} kg"),
                Plain(MakeVehicleDisplayName(Vehicle->GetClass()->GetName())), WorkshopNumber(Stats.CurrentFuel),
                WorkshopNumber(Stats.MaxFuel), WorkshopNumber(Stats.CurrentGrossWeightKg),
                WorkshopNumber(Stats.MaxGrossVehicleWeightKg)));
        }
        else
            TruckInfoText->SetText(FText::GetEmpty());
    }
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (FundsText)
        FundsText->SetText(FormatMoneyText(Economy ? Economy->GetFunds() : 0.f, 0));
}

FString UMechanicWorkshopWidget::DescribeUpgradeLevel(const ASorvoVanPawn* Vehicle, EUpgradeCategory Category,
                                                      const FTruckUpgradeTierDefinition* Tier)
{
    if (!Vehicle)
        return FString();
    // What the primary value means depends on the category: a multiplier for engine, loading speed
    // and capacity, litres for the tank, a count for the loaders and the share of fuel still used
    // for efficiency. Without a tier the cases fall back to the vehicle's components, or to a
    // fixed default or base name.
    const double P = Tier ? double(Tier->PrimaryValue) : 0.0;
    const USorvoVanMovementComponent* Movement = Vehicle->GetVanMovementComponent();
    const UCollectionComponent* Collection = Vehicle->GetCollectionComponent();
    const UTruckFuelComponent* Fuel = Vehicle->GetFuelComponent();
    auto Say = [](const FText& Format, const FText& Value) { return FText::Format(Format, Value).ToString(); };
    switch (Category)
    {
    case EUpgradeCategory::Engine:
        // A tier value of 1.25 reads "125% Power".
        return Say(LOCTEXT("StatEngine", "{0}% Power"),
                   WorkshopNumber(Tier ? P * 100.0 : (Movement ? Movement->GetEngineUpgradeForceMultiplier() * 100.0 : 100.0)));
    case EUpgradeCategory::FuelTank:
        return Say(LOCTEXT("StatFuelTank", "{0} L Tank"), WorkshopNumber(Tier ? P : (Fuel ? Fuel->GetBaseMaxFuel() : 0.0)));
    case EUpgradeCategory::CollectionSystem:
        return Say(LOCTEXT("StatLoader", "{0}% Loading Speed"),
                   WorkshopNumber(Tier ? P * 100.0 : (Collection ? Collection->GetCollectionSpeedMultiplier() * 100.0 : 100.0)));
    case EUpgradeCategory::StorageCapacity:
    {
        // The tier multiplies the base weight limit, so a base of 7,500 kg and a value of 1.2 give
        // "9,000 kg". Without a movement component the base is 0.
        const double Base = Movement ? double(Movement->GetBaseMaxGrossVehicleWeightKg()) : 0.0;
        return Say(LOCTEXT("StatCapacity", "{0} kg"), WorkshopNumber(Tier ? Base * P : Base));
    }
    case EUpgradeCategory::WasteHandling:
    {
        // The tier's waste types are joined with commas, the separator being left out before the
        // first. Without a tier the base tier's name is used instead.
        FString Names;
        if (Tier)
            for (const FWasteTypeCapacity& Entry : Tier->SpecializedWasteTypeCapacities)
                Names += (Names.IsEmpty() ? TEXT("") : TEXT(", ")) + SorvoUI::WasteTypeName(Entry.WasteType);
        return Say(LOCTEXT("StatWasteHandling", "Certified: {0}"),
                   Tier ? Plain(Names) : UTruckUpgradeSettings::GetBaseTierName(Category));
    }
    case EUpgradeCategory::Efficiency:
        // The value is the share of fuel still used, so 0.85 reads as a saving of 15%. Base
        // equipment saves 0%.
        return Say(LOCTEXT("StatEfficiency", "{0}% Fuel Saving"), WorkshopNumber(Tier ? (1.0 - P) * 100.0 : 0.0));
    case EUpgradeCategory::AutoLoaderCount:
        return WorkshopNumber(Tier ? P : (Collection ? double(Collection->GetMaxSimultaneousLoaders()) : 1.0)).ToString();
    case EUpgradeCategory::Suspension:
    case EUpgradeCategory::Tyres:
        // These two categories have no figure to show, so the tier's name stands for the level.
        return Tier ? Tier->TierName : UTruckUpgradeSettings::GetBaseTierName(Category).ToString();
    default:
        return FString();
    }
}

void UMechanicWorkshopWidget::RebuildColumns()
{
    if (LeftColumn)
        LeftColumn->ClearChildren();
    if (RightColumn)
        RightColumn->ClearChildren();
    // The arrays are emptied before the early return below, so that the getters cannot hand out
    // buttons of rows that have just been removed.
    RowCategories.Reset();
    UpgradeButtons.Reset();
    SellButtons.Reset();
    RowTextBoxes.Reset();
    ASorvoVanPawn* Vehicle = GetVehicle();
    const UTruckUpgradeComponent* Upgrades = Vehicle ? Vehicle->GetUpgradeComponent() : nullptr;
    if (!Upgrades || !Workshop.IsValid() || !LeftColumn || !RightColumn)
        return;
    // Counts rows really placed, not categories visited, so a skipped category leaves no hole.
    // With seven of the nine available, the left column gets five rows and the right two.
    int32 Placed = 0;
    for (const EUpgradeCategory Category : CategoryOrder)
    {
        if (!Upgrades->IsCategoryAvailable(Category))
            continue;
        // AddUpgradeRow can return without adding anything, for instance when the settings lack
        // the category. Comparing the count before and after shows whether a place was used.
        const int32 Before = RowCategories.Num();
        AddUpgradeRow(Placed < 5 ? LeftColumn : RightColumn, Vehicle, Category);
        if (RowCategories.Num() > Before)
            ++Placed;
    }
}

// Vehicle must not be null; RebuildColumns has checked that. Returning early leaves the column and
// all four arrays untouched.
void UMechanicWorkshopWidget::AddUpgradeRow(UVerticalBox* Column, ASorvoVanPawn* Vehicle, EUpgradeCategory Category)
{
    const UTruckUpgradeSettings* Settings = GetDefault<UTruckUpgradeSettings>();
    const FTruckUpgradeCategoryDefinition* Definition = Settings ? Settings->FindCategory(Category) : nullptr;
    UTruckUpgradeComponent* Upgrades = Vehicle->GetUpgradeComponent();
    if (!Definition || !Upgrades)
        return;
    UWidgetTree* Tree = WidgetTree;
    const int32 Index = Upgrades->GetCurrentTierIndex(Category);
    // An index outside the tiers means that no tier is fitted. Current is then null, which
    // DescribeUpgradeLevel takes as the base equipment.
    const FTruckUpgradeTierDefinition* Current = Definition->Tiers.IsValidIndex(Index) ? &Definition->Tiers[Index] : nullptr;
    FTruckUpgradeTierDefinition Next;
    // Next holds meaningful values only when this is true, so each use of it below depends on
    // bHasNext.
    const bool bHasNext = Upgrades->GetNextTierPreview(Category, Next);
    const float M = GetPriceMultiplier();

    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    if (UWidget* Icon = MakeUpgradeCategoryIcon(Tree, Category, 52.f))
    {
        UHorizontalBoxSlot* IconSlot = Row->AddChildToHorizontalBox(Icon);
        IconSlot->SetVerticalAlignment(VAlign_Center);
        IconSlot->SetPadding(FMargin(0.f, 0.f, 10.f, 0.f));
    }
    UVerticalBox* Texts = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Texts->AddChildToVerticalBox(MakeUpgradeNameLine(Tree, Category, Index, Definition->Tiers.Num()));

    UHorizontalBox* Levels = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Levels->AddChildToHorizontalBox(
              SorvoUI::MakeTextLine(Tree, Plain(DescribeUpgradeLevel(Vehicle, Category, Current)), 11.f, UpgradeScreenColours::Current))
        ->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
    Levels->AddChildToHorizontalBox(SorvoUI::MakeTextLine(
        Tree,
        bHasNext ? FText::Format(LOCTEXT("NextArrow", "->  {0}"), Plain(DescribeUpgradeLevel(Vehicle, Category, &Next)))
                 : LOCTEXT("MaxedOut", "MAXED OUT"),
        11.f, bHasNext ? UpgradeScreenColours::Next : UpgradeScreenColours::Maxed));
    Texts->AddChildToVerticalBox(Levels)->SetPadding(FMargin(0.f, 2.f, 0.f, 0.f));
    if (bHasNext && !Next.Description.IsEmpty())
        Texts->SetToolTipText(FText::Format(LOCTEXT("NextTip", "{0}: {1}"), Plain(Next.TierName), Next.Description));

    FString Reason;
    // The same multiplier goes into this check and into the button's label, so the player is
    // judged by the price displayed: a cost of 1,000 at 0.9 is checked and shown as 900. With no
    // next tier the check is skipped and Reason stays empty.
    const bool bCanBuy = bHasNext && Upgrades->CanPurchaseNextUpgrade(Category, Reason, M);
    // The reason appears only for a tier that exists but cannot be bought; at the top tier the
    // "MAXED OUT" text already explains the disabled button.
    if (bHasNext && !bCanBuy)
        Texts->AddChildToVerticalBox(SorvoUI::MakeText(Tree, Plain(Reason), 10.f, UpgradeScreenColours::Reason, true))
            ->SetPadding(FMargin(0.f, 1.f, 0.f, 0.f));
    USpacer* Gap = Tree->ConstructWidget<USpacer>(USpacer::StaticClass());
    Gap->SetSize(FVector2D(1.0, 3.0));
    Texts->AddChildToVerticalBox(Gap);

    UHorizontalBox* Buttons = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    // The button callbacks hold the screen weakly, so they neither keep it alive nor call into it
    // once it is gone.
    const TWeakObjectPtr<UMechanicWorkshopWidget> Self(this);
    USorvoMenuButton* Upgrade = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    Upgrade->SetLabel(bHasNext ? FText::Format(LOCTEXT("UpgradeFor", "UPGRADE  {0}"), FormatMoneyText(Next.Cost * M, 0))
                               : LOCTEXT("UpgradeButton", "UPGRADE"));
    Upgrade->SetFontSize(11.f);
    Upgrade->SetActionStyle();
    Upgrade->SetIsEnabled(bCanBuy);
    // The handler ends by rebuilding the columns, which takes the clicked button out of its row
    // during its own click. Nothing in this callback should touch the button after the call.
    Upgrade->OnClicked().AddLambda([Self, Category] {
        if (UMechanicWorkshopWidget* Screen = Self.Get())
            Screen->HandleUpgradeClicked(Category);
    });
    UHorizontalBoxSlot* UpgradeSlot = Buttons->AddChildToHorizontalBox(Upgrade);
    UpgradeSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    UpgradeSlot->SetPadding(FMargin(0.f, 0.f, 3.f, 0.f));

    FString SellReason;
    const bool bCanSell = Upgrades->CanSellCurrentTier(Category, SellReason);
    USorvoMenuButton* Sell = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    // The refund is a fraction of the tier's listed cost, without the workshop's multiplier: at a
    // fraction of 0.5 a tier listed at 2,000 shows 1,000 anywhere. Settings needs no test here
    // because Definition was found through it.
    Sell->SetLabel(bCanSell && Current ? FText::Format(LOCTEXT("SellFor", "SELL ({0})"),
                                                       FormatMoneySignedText(Settings->SellRefundFraction * Current->Cost, 0))
                                       : LOCTEXT("SellButton", "SELL"));
    Sell->SetFontSize(11.f);
    Sell->SetIsEnabled(bCanSell);
    Sell->OnClicked().AddLambda([Self, Category] {
        if (UMechanicWorkshopWidget* Screen = Self.Get())
            Screen->HandleSellClicked(Category);
    });
    UHorizontalBoxSlot* SellSlot = Buttons->AddChildToHorizontalBox(Sell);
    SellSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    SellSlot->SetPadding(FMargin(3.f, 0.f, 0.f, 0.f));
    Texts->AddChildToVerticalBox(Buttons);

    Row->AddChildToHorizontalBox(Texts)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.f, 0.f, 0.f, 8.f));
    // The four arrays are extended together and in the same order, since one index must stand for
    // the same row in all of them.
    RowCategories.Add(Category);
    UpgradeButtons.Add(Upgrade);
    SellButtons.Add(Sell);
    RowTextBoxes.Add(Texts);
}

USorvoMenuButton* UMechanicWorkshopWidget::GetUpgradeButton(EUpgradeCategory Category) const
{
    // A category without a row gives an index that is not valid in the array, so the result is
    // null. The two getters below work the same way.
    const int32 Index = RowCategories.Find(Category);
    return UpgradeButtons.IsValidIndex(Index) ? UpgradeButtons[Index] : nullptr;
}

USorvoMenuButton* UMechanicWorkshopWidget::GetSellButton(EUpgradeCategory Category) const
{
    const int32 Index = RowCategories.Find(Category);
    return SellButtons.IsValidIndex(Index) ? SellButtons[Index] : nullptr;
}

UVerticalBox* UMechanicWorkshopWidget::GetRowBox(EUpgradeCategory Category) const
{
    const int32 Index = RowCategories.Find(Category);
    return RowTextBoxes.IsValidIndex(Index) ? RowTextBoxes[Index] : nullptr;
}

void UMechanicWorkshopWidget::SetStatus(const FText& Text, bool bSuccess)
{
    if (!StatusText)
        return;
    StatusText->SetText(Text);
    // The colour is set with each message because the last one may have had the other outcome;
    // activation clears only the text.
    StatusText->SetColorAndOpacity(bSuccess ? UpgradeScreenColours::Success : UpgradeScreenColours::Failure);
}

void UMechanicWorkshopWidget::HandleUpgradeClicked(EUpgradeCategory Category)
{
    AGarageWorkshopBase* Place = Workshop.Get();
    ASorvoVanPawn* Vehicle = GetVehicle();
    UTruckUpgradeComponent* Upgrades = Vehicle ? Vehicle->GetUpgradeComponent() : nullptr;
    const UTruckUpgradeSettings* Settings = GetDefault<UTruckUpgradeSettings>();
    const FTruckUpgradeCategoryDefinition* Definition = Settings ? Settings->FindCategory(Category) : nullptr;
    if (!Place || !Upgrades || !Definition)
        return;
    // Looks up the tier index on each call, so the same lambda describes the old level before the
    // purchase and the new one after it.
    auto CurrentText = [&] {
        const int32 Index = Upgrades->GetCurrentTierIndex(Category);
        return DescribeUpgradeLevel(Vehicle, Category, Definition->Tiers.IsValidIndex(Index) ? &Definition->Tiers[Index] : nullptr);
    };
    // The old level and the next tier's cost have to be read before the purchase. Afterwards the
    // current level is the new one and the preview has moved on to the tier beyond it.
    const FString Before = CurrentText();
    FTruckUpgradeTierDefinition Next;
    const float Cost = Upgrades->GetNextTierPreview(Category, Next) ? Next.Cost : 0.f;
    const float M = GetPriceMultiplier();
    FString Reason;
    // PurchaseUpgrade does not hand back the amount charged. The price in the message is worked
    // out here as cost times multiplier, so it has to follow the same rule as the workshop's own
    // charge.
    if (Place->PurchaseUpgrade(Vehicle, Category, Reason))
        SetStatus(FText::Format(LOCTEXT("UpgradedStatus", "{0} UPGRADED\n{1} -> {2}\nCost: {3}"),
                                UTruckUpgradeSettings::GetCategoryDisplayName(Category), Plain(Before), Plain(CurrentText()),
                                FormatMoneyText(Cost * M, 0)),
                  true);
    else
        SetStatus(Plain(Reason), false);
    // Done after a refusal as well, so that the funds, levels and reasons on screen match the
    // current state.
    RefreshHeader();
    RebuildColumns();
}

void UMechanicWorkshopWidget::HandleSellClicked(EUpgradeCategory Category)
{
    AGarageWorkshopBase* Place = Workshop.Get();
    ASorvoVanPawn* Vehicle = GetVehicle();
    if (!Place)
        return;
    float Refund = 0.f;
    FString Reason;
    // The refund in the message is the amount the workshop reports, not the estimate on the
    // button's label.
    if (Place->SellUpgrade(Vehicle, Category, Refund, Reason))
        SetStatus(FText::Format(LOCTEXT("SoldStatus", "{0} SOLD\nRefund: {1}"),
                                UTruckUpgradeSettings::GetCategoryDisplayName(Category), FormatMoneyText(Refund, 0)),
                  true);
    else
        SetStatus(Plain(Reason), false);
    RefreshHeader();
    RebuildColumns();
}

void UMechanicWorkshopWidget::HandleRepairAllClicked()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    UVehicleDamageSubsystem* Damage = WorkshopDamage(this);
    if (!Fleet || !Damage)
        return;
    FString Message;
    // The repair goes by the fleet's active vehicle id, not by the pawn or the workshop. Message
    // is used only when the repair is refused.
    if (Damage->RepairVehicle(Fleet->GetActiveVehicleId(), EVehicleRepairScope::All, Message, false))
        SetStatus(LOCTEXT("RepairedAll", "Fully repaired."), true);
    else
        SetStatus(Plain(Message), false);
    RefreshHeader();
    RebuildColumns();
    // Must follow the repair, so that the button drops the old bill and is disabled once no damage
    // is left.
    RefreshRepairAllButton();
}

void UMechanicWorkshopWidget::RefreshRepairAllButton()
{
    if (!RepairAllButton)
        return;
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    const UVehicleDamageSubsystem* Damage = WorkshopDamage(this);
    FVehicleDamageState State;
    const FGuid Active = Fleet ? Fleet->GetActiveVehicleId() : FGuid();
    // State is looked at only after the lookup has succeeded. Amounts up to 0.0001 count as
    // undamaged: 0.00005 in all three kinds still reads "NO REPAIRS NEEDED", while 0.02 of minor
    // damage alone brings up the price.
    if (Fleet && Damage && Fleet->GetVehicleDamageState(Active, State) &&
        (State.Minor > 0.0001f || State.Moderate > 0.0001f || State.Major > 0.0001f))
    {
        RepairAllButton->SetLabel(FText::Format(LOCTEXT("RepairAllButton", "REPAIR ALL ({0})"),
                                                FormatMoneyText(Damage->GetRepairCostForVehicle(Active).Total, 0)));
        // If the player cannot afford the repair, the price stays visible and the button is merely
        // disabled.
        RepairAllButton->SetIsEnabled(Damage->CanAffordRepair(Active, EVehicleRepairScope::All));
        return;
    }
    RepairAllButton->SetLabel(LOCTEXT("NoRepairsNeeded", "NO REPAIRS NEEDED"));
    RepairAllButton->SetIsEnabled(false);
}

void UMechanicWorkshopWidget::OpenRepairScreen()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!UI)
        return;
    const UVehicleDamageSubsystem* Damage = WorkshopDamage(this);
    const UVehicleDamageSettings* Settings = Damage ? Damage->GetSettings() : nullptr;
    // The configured class is used only if it is set and derives from the repair widget; otherwise
    // the built-in one is opened. This matters for the cast below, which would give null for
    // another kind of screen and leave it without its workshop.
    UClass* ScreenClass = Settings && Settings->RepairWidgetClass.Get() &&
                                  Settings->RepairWidgetClass.Get()->IsChildOf(UVehicleRepairWidget::StaticClass())
                              ? Settings->RepairWidgetClass.Get()
                              : UVehicleRepairWidget::StaticClass();
    // Closing the repairs comes back here; the workshop's prompt returns only when this screen closes.
    if (auto* Repairs = Cast<UVehicleRepairWidget>(UI->PushScreen(TSubclassOf<UCommonActivatableWidget>(ScreenClass))))
        Repairs->InitRepair(Workshop.Get());
}

void UMechanicWorkshopWidget::ClosePage()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    // PopScreen is not told which screen to close, so this suits the close button, which is
    // clicked while this screen is in front.
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

#undef LOCTEXT_NAMESPACE
