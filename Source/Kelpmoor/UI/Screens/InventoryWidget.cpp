/*
 * Shows the active vehicle's damage and repair prices, the driver's sleep strikes and the van's
 * load. The three section columns are created once with their headings, and each has a refresh
 * method that discards what follows the heading and adds fresh rows. All three run on activation;
 * after that only the condition section follows changes live, through the damage component's
 * OnDamageChanged, which is bound on activation and released on deactivation. The roadside repair
 * button closes the screen first and then asks the damage subsystem for the repair.
 */
#include "Kelpmoor/UI/Screens/InventoryWidget.h"

#include <algorithm>
#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Object/Reflection.h"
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
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/SorvoProgressBar.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"

#define LOCTEXT_NAMESPACE "Inventory"

KP_BEGIN_CLASS(UInventoryWidget)
KP_PROPERTY(ConditionColumn, Plain)
KP_PROPERTY(DriverRecordColumn, Plain)
KP_PROPERTY(CargoColumn, Plain)
KP_END_CLASS()

namespace {
const FLinearColor White(1.f, 1.f, 1.f, 1.f);

UCommonTextBlock* AddText(UWidgetTree* Tree, UVerticalBox* Column, const FText& Text, const FLinearColor& Colour,
                          float Size, const FMargin& Padding)
{
    UCommonTextBlock* Block = SorvoUI::MakeText(Tree, Text, Size, Colour, true);
    AddToVerticalBox(Column, Block, false, Padding, HAlign_Fill);
    return Block;
}


USorvoProgressBar* MakeProgress(UWidgetTree* Tree, float Percent, const FLinearColor& Fill)
{
    USorvoProgressBar* Bar = Tree->ConstructWidget<USorvoProgressBar>(USorvoProgressBar::StaticClass());
    Bar->SetPercent(Percent);
    Bar->SetFillColorAndOpacity(Fill);
    return Bar;
}

// Rounds to the nearest whole percent, halves upwards: 0.126 becomes 12.6, then 13.1 after the
// added half, and prints as 13. Values are not clamped, so 1.2 would print as 120.
int32 WholePercentOf(float Fraction)
{
    return static_cast<int32>(std::floor(Fraction * 100.f + 0.5f));
}
} // namespace

// Tier 0 is minor, 1 is moderate and any other value reads as major. Damage is a fraction: tier 1
// with 0.4 gives "Steering & suspension (moderate): 40% damaged", followed by the repair price.
FText MakeDamageTierRowText(int32 Tier, float Damage, float Cost)
{
    const FText Name = Tier == 0   ? NSLOCTEXT("VehicleDamage", "TierMinor", "Bodywork (minor)")
                       : Tier == 1 ? NSLOCTEXT("VehicleDamage", "TierModerate", "Steering & suspension (moderate)")
                                   : NSLOCTEXT("VehicleDamage", "TierMajor", "Engine (major)");
    return FText::Format(NSLOCTEXT("VehicleDamage", "TierRow", "{0}: {1}% damaged - repair {2}"), Name,
                         Plain(FString::Printf(TEXT("%d"), WholePercentOf(Damage))), FormatMoneyText(Cost, 0));
}

FText MakeTotalRepairCostText(float Cost)
{
    return FText::Format(NSLOCTEXT("VehicleDamage", "TotalCost", "Total repair cost {0}"), FormatMoneyText(Cost, 0));
}

// Uses the same tier numbers as MakeDamageTierRowText, with any value other than 0 or 1 taken as
// major; keep the two in step, or a bar's colour will not fit its label.
FLinearColor GetDamageTierColour(int32 Tier)
{
    return Tier == 0 ? FLinearColor(0.95f, 0.8f, 0.2f, 1.f)
           : Tier == 1 ? FLinearColor(1.f, 0.55f, 0.15f, 1.f)
                       : FLinearColor(0.95f, 0.25f, 0.2f, 1.f);
}

void UInventoryWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // ConditionColumn is set only by the code below, so a non-null value means the tree has been
    // built and must not be built twice.
    if (!WidgetTree || ConditionColumn)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);

    UCommonTextBlock* Title = SorvoUI::MakeTextLine(Tree, Plain(TEXT("INVENTORY")), 22.f, White);
    // MakeTextLine takes no name, so the widget is named afterwards.
    Title->Rename(TEXT("TitleText"));
    UCanvasPanelSlot* TitleSlot = Canvas->AddChildToCanvas(Title);
    TitleSlot->SetAnchors(FAnchors(0.5f, 0.04f));
    // The anchor is a single point at the middle of the width, and the 0.5 alignment centres the
    // text on it: a title 200 wide starts 100 to the left.
    TitleSlot->SetAlignment(FVector2D(0.5f, 0.f));
    TitleSlot->SetAutoSize(true);

    UVerticalBox* Content = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Content")));
    UCanvasPanelSlot* ContentSlot = Canvas->AddChildToCanvas(Content);
    ContentSlot->SetAnchors(FAnchors(0.25f, 0.12f, 0.75f, 0.92f));
    ContentSlot->SetOffsets(FMargin(20.f));

    // The heading goes in as the section's first child. The refresh methods rely on this: they
    // keep one child and discard the rest, so anything else added here would vanish at the first
    // refresh.
    auto AddSection = [&](const TCHAR* SectionTitle, const TCHAR* Name, float Below) {
        UVerticalBox* Section = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(Name));
        AddToVerticalBox(Content, Section, false, FMargin(0.f, 0.f, 0.f, Below), HAlign_Fill);
        AddToVerticalBox(Section, SorvoUI::MakeTextLine(Tree, Plain(SectionTitle), 22.f, White), false,
                         FMargin(0.f, 0.f, 0.f, 12.f), HAlign_Fill);
        return Section;
    };
    ConditionColumn = AddSection(TEXT("Vehicle Condition"), TEXT("ConditionColumn"), 28.f);
    DriverRecordColumn = AddSection(TEXT("Driver Record"), TEXT("DriverRecordColumn"), 28.f);
    CargoColumn = AddSection(TEXT("Cargo"), TEXT("CargoColumn"), 0.f);
}

// Binds before the first refresh. If the player's pawn is not a van, nothing is bound, yet the
// sections are still filled with whatever they can find.
void UInventoryWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    APlayerController* Controller = GetOwningPlayer();
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller ? Controller->GetPawn() : nullptr);
    if (Van && Van->Damage)
    {
        // The unique form keeps one binding even if activation runs twice without a deactivation
        // between, so one damage event does not rebuild the section twice.
        Van->Damage->OnDamageChanged.AddUniqueDynamic(this, &UInventoryWidget::RefreshConditionSection);
        // Remembers the component itself, because the player may have another pawn by the time the
        // screen closes and the binding must be removed from this one.
        BoundDamage = Van->Damage;
    }
    RefreshConditionSection();
    RefreshDriverRecordSection();
    RefreshCargoSection();
}

// Unbinds from the component remembered at activation. The weak pointer comes back null if the
// vehicle has been destroyed meanwhile, and then there is nothing to unbind.
void UInventoryWidget::NativeOnDeactivated()
{
    if (UVehicleDamageComponent* Damage = BoundDamage.Get())
        Damage->OnDamageChanged.RemoveDynamic(this, &UInventoryWidget::RefreshConditionSection);
    BoundDamage.Reset();
    Super::NativeOnDeactivated();
}

// Also the handler for OnDamageChanged, so it can run many times while the screen is open. It
// reads the fleet's active vehicle by id, not the pawn the event came from.
void UInventoryWidget::RefreshConditionSection()
{
    if (!ConditionColumn || !WidgetTree)
        return;
    UWidgetTree* Tree = WidgetTree;
    // The 1 keeps the heading made by AddSection; rows from the previous run go.
    DiscardChildrenAfter(ConditionColumn, 1);
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    UVehicleDamageSubsystem* Repairs = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
    FFleetVehicleData Vehicle;
    FVehicleDamageState State;
    // The tests stop at the first failure, so the fleet is not used when null. The last two also
    // fill Vehicle and State, which the rows below depend on.
    if (!Fleet || !Repairs || !Fleet->GetVehicleData(Fleet->ActiveVehicleId, Vehicle) ||
        !Fleet->GetVehicleDamageState(Fleet->ActiveVehicleId, State))
    {
        AddText(Tree, ConditionColumn, LOCTEXT("NoVehicleCondition", "No vehicle condition available."), White, 13.f,
                FMargin(0.f));
        return;
    }
    const FVehicleRepairCost Costs = Repairs->GetRepairCostForVehicle(Fleet->ActiveVehicleId);
    AddText(Tree, ConditionColumn, Plain(Vehicle.VehicleName), FLinearColor(0.8f, 0.8f, 0.8f, 1.f), 14.f,
            FMargin(0.f, 0.f, 0.f, 10.f));
    // The numbers 0, 1 and 2 choose the label and colour, so each has to be paired with its own
    // damage and cost fields.
    AddDamageTierRow(0, State.Minor, Costs.Minor);
    AddDamageTierRow(1, State.Moderate, Costs.Moderate);
    AddDamageTierRow(2, State.Major, Costs.Major);
    AddText(Tree, ConditionColumn, MakeTotalRepairCostText(Costs.Total), FLinearColor(1.f, 0.85f, 0.3f, 1.f), 14.f,
            FMargin(0.f, 6.f, 0.f, 0.f));

    const float Roadside = Repairs->GetRoadsideRepairCost();
    // A price of practically zero means there is nothing to offer, so both the note and the button
    // are left out.
    if (Roadside <= 0.0001f)
        return;
    // An unaffordable repair still gets the note, with " -- more than you have" added, so that the
    // player learns the price; only the button is withheld.
    const bool bAffordable = Repairs->CanAffordRoadsideRepair();
    const FText Money = FormatMoneyText(Roadside, 0);
    AddText(Tree, ConditionColumn,
            FText::Format(LOCTEXT("RoadsideRepairNote", "Can't get to the Mechanic Workshop? A roadside mechanic will fix "
                                                        "everything where you are for {0}{1}."),
                          Money,
                          bAffordable ? FText::GetEmpty()
                                      : LOCTEXT("RoadsideRepairCannotAfford", " -- more than you have")),
            FLinearColor(0.6f, 0.6f, 0.6f, 1.f), 11.f, FMargin(0.f, 12.f, 0.f, 6.f));
    // Having the money is not enough: the subsystem must also allow the repair at this moment.
    if (!bAffordable || !Repairs->CanRoadsideRepair())
        return;
    USizeBox* ButtonBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    USorvoMenuButton* Button =
        Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("RoadsideRepairButton")));
    Button->SetLabel(FText::Format(LOCTEXT("RoadsideRepairButton", "ROADSIDE REPAIR - {0}"), Money));
    // AddLambda does not track an owner, so the callback holds a weak pointer and does nothing if
    // the screen has been destroyed.
    const TWeakObjectPtr<UInventoryWidget> Self(this);
    Button->OnClicked().AddLambda([Self] {
        if (UInventoryWidget* Screen = Self.Get())
            Screen->HandleRoadsideRepairClicked();
    });
    ButtonBox->SetContent(Button);
    AddToVerticalBox(ConditionColumn, ButtonBox, false, FMargin(0.f), HAlign_Left);
}

// Lays out one line: the text takes the spare width and the bar has a fixed size.
void UInventoryWidget::AddDamageTierRow(int32 Tier, float Damage, float Cost)
{
    UWidgetTree* Tree = WidgetTree;
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UHorizontalBoxSlot* TextSlot =
        Row->AddChildToHorizontalBox(SorvoUI::MakeText(Tree, MakeDamageTierRowText(Tier, Damage, Cost), 13.f, White, true));
    TextSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    TextSlot->SetVerticalAlignment(VAlign_Center);
    USizeBox* BarBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // The fixed width makes the three bars start at the same place, whatever the length of the
    // text beside them.
    BarBox->SetWidthOverride(220.f);
    BarBox->SetHeightOverride(14.f);
    // The bar gets the raw fraction while the label is rounded, so 0.004 reads as 0% although the
    // bar's value is not quite zero.
    BarBox->SetContent(MakeProgress(Tree, Damage, GetDamageTierColour(Tier)));
    Row->AddChildToHorizontalBox(BarBox)->SetVerticalAlignment(VAlign_Center);
    AddToVerticalBox(ConditionColumn, Row, false, FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);
}

void UInventoryWidget::HandleRoadsideRepairClicked()
{
    // Fetched before the screen is popped. After PopScreen the method works only with these locals
    // and no longer asks the widget for anything.
    APlayerController* Controller = GetOwningPlayer();
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
    UVehicleDamageSubsystem* Repairs = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
    if (!Repairs)
        return;
    FString Reason;
    // True means the repair went through, and nothing more is said here; on a refusal Reason
    // carries the text for the log.
    if (Repairs->RoadsideRepair(Controller, Reason))
        return;
    // The screen is gone by now: the refusal is told in the message log.
    auto* Kelpmoor = Cast<AKelpmoorPlayerController>(Controller);
    // The message needs the game's own controller class, an existing log widget and some text; if
    // one is missing the refusal passes silently.
    if (Kelpmoor && Kelpmoor->MessageLogHUDWidget && !Reason.IsEmpty())
        Kelpmoor->MessageLogHUDWidget->PushMessage(Reason, FLinearColor(1.f, 0.3f, 0.3f, 1.f));
}

void UInventoryWidget::RefreshDriverRecordSection()
{
    if (!DriverRecordColumn || !WidgetTree)
        return;
    DiscardChildrenAfter(DriverRecordColumn, 1);
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UTirednessSubsystem* Tiredness = Instance ? Instance->GetSubsystem<UTirednessSubsystem>() : nullptr;
    // A missing tiredness subsystem counts as a clean record: 0 strikes, shown in green.
    const int32 Strikes = Tiredness ? Tiredness->StrikeCount : 0;
    AddText(WidgetTree, DriverRecordColumn, FText::Format(LOCTEXT("SleepStrikes", "Sleep strikes: {0}"), FText::AsNumber(Strikes)),
            Strikes == 0 ? FLinearColor(0.5f, 1.f, 0.5f, 1.f) : FLinearColor(1.f, 0.3f, 0.3f, 1.f), 13.f, FMargin(0.f));
    // The note on how strikes clear has a point only when there is one. Its number of days comes
    // from the tiredness settings, so the text follows a change made there.
    if (Strikes >= 1)
        AddText(WidgetTree, DriverRecordColumn,
                FText::Format(LOCTEXT("SleepStrikesReset", "Clears after {0} in-game days without falling asleep at the wheel."),
                              FText::AsNumber(GetDefault<UTirednessSettings>()->StrikeResetDays)),
                FLinearColor(0.8f, 0.8f, 0.8f, 1.f), 13.f, FMargin(0.f, 4.f, 0.f, 0.f));
}

// Reads the pawn the player controls now, unlike the condition section, which goes by the fleet's
// active vehicle. It runs on activation only, so the amounts are those at the time of opening.
void UInventoryWidget::RefreshCargoSection()
{
    if (!CargoColumn || !WidgetTree)
        return;
    UWidgetTree* Tree = WidgetTree;
    DiscardChildrenAfter(CargoColumn, 1);
    APlayerController* Controller = GetOwningPlayer();
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller ? Controller->GetPawn() : nullptr);
    const UCollectionComponent* Hold = Van ? Van->GetCollectionComponent() : nullptr;
    const USorvoVanMovementComponent* Move = Van ? Van->GetVanMovementComponent() : nullptr;
    // Without a van, or without its cargo or movement component, the section shows its heading
    // alone.
    if (!Hold || !Move)
        return;
    // Payload is the gross limit less the empty weight: 3500 - 2100 leaves 1400 kg, so a 350 kg
    // load fills a quarter of its bar. The floor of 1 keeps the division below from meeting zero
    // or a negative number.
    const float Payload = std::max(1.f, Move->GetMaxGrossVehicleWeightKg() - Move->GetBaseVehicleWeightKg());
    if (Hold->CargoLoads.IsEmpty())
    {
        AddText(Tree, CargoColumn, Plain(TEXT("Hopper is empty.")), White, 13.f, FMargin(0.f));
        return;
    }
    for (const FWasteCargoLoad& Load : Hold->CargoLoads)
    {
        // Entries with practically no weight left get no row.
        if (Load.WeightKg <= 0.0001f)
            continue;
        UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
        UHorizontalBoxSlot* NameSlot =
            Row->AddChildToHorizontalBox(SorvoUI::MakeText(Tree, Plain(SorvoUI::WasteTypeName(Load.WasteType)), 13.f, White, true));
        NameSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        NameSlot->SetVerticalAlignment(VAlign_Center);

        UVerticalBox* Gauge = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        UImage* Icon = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        // Waste types without an icon texture get a plain square in the type's colour, the same
        // colour as the bar beneath it.
        if (UTexture2D* Texture = GetIconForWasteType(Load.WasteType))
            Icon->SetBrushFromTexture(Texture);
        else
            Icon->SetColorAndOpacity(GetColorForWasteType(Load.WasteType));
        Icon->SetDesiredSizeOverride(FVector2D(30.0, 30.0));
        AddToVerticalBox(Gauge, Icon, false, FMargin(0.f, 0.f, 0.f, 3.f), HAlign_Left);
        // Each bar shows that load's share of the whole payload, so the bars of a mixed load add
        // up to the total fill. The clamp stops an overweight load at a full bar: 1500 of 1400 kg
        // gives 1, while the label still says 1500 kg.
        AddToVerticalBox(Gauge,
                         MakeProgress(Tree, std::clamp(Load.WeightKg / Payload, 0.f, 1.f), GetColorForWasteType(Load.WasteType)),
                         false, FMargin(0.f), HAlign_Fill);
        UHorizontalBoxSlot* GaugeSlot = Row->AddChildToHorizontalBox(Gauge);
        // Fill with weight 1, as for the name, so the two share equally the width the weight label
        // leaves.
        GaugeSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        GaugeSlot->SetVerticalAlignment(VAlign_Center);
        GaugeSlot->SetPadding(FMargin(8.f, 0.f, 8.f, 0.f));

        // Rounded to the nearest kilogram: 12.6 shows as 13 kg, and a remnant of 0.4 as 0 kg.
        Row->AddChildToHorizontalBox(
               SorvoUI::MakeTextLine(Tree,
                                     FText::Format(LOCTEXT("CargoWeightKg", "{0} kg"),
                                                   Plain(FString::Printf(TEXT("%d"), static_cast<int32>(std::lround(Load.WeightKg))))),
                                     13.f, White))
            ->SetVerticalAlignment(VAlign_Center);
        AddToVerticalBox(CargoColumn, Row, false, FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);
    }
}

// Preview key events reach the screen before the focused child, so a key that moves focus is used
// up here and the child does not act on it as well. Keys that StepFocusAcrossScreen does not take
// go on as usual.
FReply UInventoryWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    if (StepFocusAcrossScreen(WidgetTree, InKeyEvent.GetKey()))
        return FReply::Handled();
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
