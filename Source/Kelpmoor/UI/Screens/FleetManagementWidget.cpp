/*
 * Builds the fleet screen in code and keeps it in step with the fleet subsystem. Activation fills
 * the summary, the vehicle cards and the purchase buttons, and later changes throw the affected
 * rows away and build them again instead of patching them. A button holds a weak reference to the
 * screen plus an id or type; its handler puts the request to the fleet subsystem or the yard, and
 * the answer goes through ShowOutcome, which writes the status line and picks what to rebuild.
 * Selection and the open or closed purchase row live in members, so they outlast every rebuild.
 * The yard arrives separately through InitializeContext.
 */
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"

#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Object/Reflection.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/ScrollBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PremiumShopSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"

#define LOCTEXT_NAMESPACE "Fleet"

KP_BEGIN_CLASS(UFleetManagementWidget)
KP_PROPERTY(SummaryText, Plain)
KP_PROPERTY(VehicleListBox, Plain)
KP_PROPERTY(PurchaseRowBox, Plain)
KP_PROPERTY(StatusText, Plain)
KP_PROPERTY(PurchaseToggle, Plain)
KP_END_CLASS()

namespace {
const FLinearColor GoodGreen(0.45f, 0.9f, 0.45f, 1.f);
const FLinearColor WarningAmber(1.f, 0.75f, 0.1f, 1.f);
const FLinearColor AlertRed(1.f, 0.42f, 0.32f, 1.f);
const FLinearColor TitleGold(1.f, 0.78f, 0.25f, 1.f);
const FLinearColor FleetSummaryGold(1.f, 0.85f, 0.3f, 1.f);
const FLinearColor LabelGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor CaptionGrey(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor ActiveFill(0.07f, 0.11f, 0.07f, 0.95f);
const FLinearColor FleetWhite(1.f, 1.f, 1.f, 1.f);

// Null when the context has no game instance, so each caller tests the result before using it.
UFleetManagementSubsystem* FleetOf(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
}

FText WholePercentText(float Fraction)
{
    return FText::AsNumber(static_cast<int32>(std::floor(Fraction * 100.f + 0.5f)));
}

UVerticalBox* MakeBarColumn(UWidgetTree* Tree, const FText& Caption, float Fraction)
{
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Column->AddChildToVerticalBox(SorvoUI::MakeTextLine(
        Tree, FText::Format(LOCTEXT("BarLabel", "{0}  {1}%"), Caption, WholePercentText(Fraction)), 11.f, LabelGrey));
    Column->AddChildToVerticalBox(SorvoUI::MakeBar(Tree, Fraction, UFleetManagementWidget::BarColour(Fraction), 150.f, 6.f))
        ->SetPadding(FMargin(0.f, 2.f, 0.f, 0.f));
    return Column;
}
} // namespace

// Both limits belong to the better colour: 0.5 is green, 0.49 and 0.25 are amber, 0.24 is red. The
// raw fraction is tested, not the rounded label, so 0.496 reads 50% and is still amber.
FLinearColor UFleetManagementWidget::BarColour(float Fraction)
{
    return Fraction >= 0.5f ? GoodGreen : Fraction >= 0.25f ? WarningAmber : AlertRed;
}

// Either argument may be null: without a yard the cards get no SWITCH button, and without a prompt
// the refresh on closing is skipped. Only the cards are rebuilt, since the summary and the
// purchases do not depend on the yard.
void UFleetManagementWidget::InitializeContext(ATruckYardBase* InTruckYard, UTruckYardInteractionComponent* InYardPrompt)
{
    TruckYard = InTruckYard;
    YardPrompt = InYardPrompt;
    // Activation ran before the opener handed the yard over: the cards' SWITCH depends on it.
    RefreshVehicleList();
}

void UFleetManagementWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // VehicleListBox doubles as the mark that the screen is already built; without this test a
    // second call would construct the whole layout again.
    if (!WidgetTree || VehicleListBox)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("MainColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
    // The anchors are fractions of the canvas and the zero offsets make the column fill them
    // exactly: on a 1920 by 1080 canvas it is 0.84 x 1920 = 1612.8 wide and 0.9 x 1080 = 972 high.
    ColumnSlot->SetAnchors(FAnchors(0.08f, 0.05f, 0.92f, 0.95f));
    ColumnSlot->SetOffsets(FMargin(0.f));

    UCommonTextBlock* Title = SorvoUI::MakeTextLine(Tree, LOCTEXT("Header", "FLEET MANAGEMENT"), 24.f, TitleGold);
    Title->Rename(TEXT("TitleText"));
    Title->SetJustification(ETextJustify::Center);
    AddToVerticalBox(Column, Title, false, FMargin(0.f, 0.f, 0.f, 4.f), HAlign_Center);
    SummaryText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 13.f, FleetSummaryGold);
    SummaryText->Rename(TEXT("SummaryText"));
    SummaryText->SetJustification(ETextJustify::Center);
    AddToVerticalBox(Column, SummaryText, false, FMargin(0.f, 0.f, 0.f, 12.f), HAlign_Center);
    VehicleListBox = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("VehicleListBox")));
    AddToVerticalBox(Column, VehicleListBox, true, FMargin(0.f, 0.f, 0.f, 10.f), HAlign_Fill);

    // The click handlers below capture this weak pointer, not the raw one, so a click that arrives
    // after the screen has been destroyed finds null and does nothing.
    const TWeakObjectPtr<UFleetManagementWidget> Self(this);
    USizeBox* ToggleBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    ToggleBox->SetWidthOverride(340.f);
    PurchaseToggle = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("PurchaseToggle")));
    PurchaseToggle->SetActionStyle();
    PurchaseToggle->SetFontSize(13.f);
    PurchaseToggle->SetLabel(LOCTEXT("ShowPurchase", "BUY A VEHICLE OR TRAILER..."));
    // The flag is read at the moment of the click, not captured, so each click flips whatever
    // state the row is in by then.
    PurchaseToggle->OnClicked().AddLambda([Self] {
        if (UFleetManagementWidget* Screen = Self.Get())
            Screen->SetPurchasesVisible(!Screen->bPurchasesVisible);
    });
    ToggleBox->SetContent(PurchaseToggle);
    AddToVerticalBox(Column, ToggleBox, false, FMargin(0.f, 0.f, 0.f, 6.f), HAlign_Center);

    PurchaseRowBox = Tree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName(TEXT("PurchaseRowBox")));
    PurchaseRowBox->SetInnerSlotPadding(FVector2D(8.0, 8.0));
    AddToVerticalBox(Column, PurchaseRowBox, false, FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);

    // Starts empty: ShowOutcome writes it after a button's action and each activation clears it.
    StatusText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 12.f, FleetWhite, true);
    StatusText->Rename(TEXT("StatusText"));
    StatusText->SetJustification(ETextJustify::Center);
    AddToVerticalBox(Column, StatusText, false, FMargin(0.f), HAlign_Fill);

    USizeBox* CloseBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    CloseBox->SetWidthOverride(240.f);
    USorvoMenuButton* Close = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("CloseButton")));
    Close->SetActionStyle();
    Close->SetFontSize(13.f);
    Close->SetLabel(LOCTEXT("CloseButton", "CLOSE"));
    // Closing is asked of the UI subsystem; the widget does not remove itself. If the screen, the
    // game instance or the subsystem is missing, the click has no effect.
    Close->OnClicked().AddLambda([Self] {
        UFleetManagementWidget* Screen = Self.Get();
        UGameInstance* Instance = Screen ? UGameplayStatics::GetGameInstance(Screen) : nullptr;
        if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
            UI->PopScreen();
    });
    CloseBox->SetContent(Close);
    AddToVerticalBox(Column, CloseBox, false, FMargin(0.f, 4.f, 0.f, 0.f), HAlign_Center);
}

// Runs each time the screen is shown, unlike the one-off build, so the figures are read afresh and
// a message from the last visit is gone. The selected vehicle is left as it was.
void UFleetManagementWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (StatusText)
        StatusText->SetText(FText::GetEmpty());
    RefreshSummary();
    RefreshVehicleList();
    RefreshPurchases();
    // Passing the member back in is not a no-op: it applies the remembered state to the row's
    // visibility and the toggle's label, which building the widgets does not do.
    SetPurchasesVisible(bPurchasesVisible);
}

// What was done on this screen may have changed what the yard's prompt should say, so the prompt
// is brought up to date on leaving. It is skipped if the component has gone in the meantime.
void UFleetManagementWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    if (UTruckYardInteractionComponent* Prompt = YardPrompt.Get())
        Prompt->RefreshPrompt();
}

// Prefers the selected card. When nothing is selected, or the selected id no longer has a card,
// focus falls to the first live card in the map; an empty list gives null.
UWidget* UFleetManagementWidget::NativeGetDesiredFocusTarget() const
{
    if (USorvoSelectableCard* Selected = FindCard(SelectedVehicleId))
        return Selected;
    for (const auto& Entry : CardsByVehicle)
        if (USorvoSelectableCard* Card = Entry.Value.Get())
            return Card;
    return nullptr;
}

// Null covers two cases the callers need not tell apart: the id has no entry, or it has one whose
// widget is already gone.
USorvoSelectableCard* UFleetManagementWidget::FindCard(const FGuid& VehicleId) const
{
    const TWeakObjectPtr<USorvoSelectableCard>* Card = CardsByVehicle.Find(VehicleId);
    return Card ? Card->Get() : nullptr;
}

// Follows the same null rule as FindCard, for the details strips.
UHorizontalBox* UFleetManagementWidget::FindDetails(const FGuid& VehicleId) const
{
    const TWeakObjectPtr<UHorizontalBox>* Strip = DetailsByVehicle.Find(VehicleId);
    return Strip ? Strip->Get() : nullptr;
}

// Without the fleet subsystem the text stays as it was. Without company records the line is still
// written, with a lifetime profit of 0.
void UFleetManagementWidget::RefreshSummary()
{
    const UFleetManagementSubsystem* Fleet = FleetOf(this);
    if (!SummaryText || !Fleet)
        return;
    // The lifetime profit of the company records, the figure the office and the records show.
    const UCompanyRecordsSubsystem* Records = UCompanyRecordsSubsystem::Get(this);
    SummaryText->SetText(FText::Format(LOCTEXT("Summary", "Fleet value {0}   |   Vehicles {1}/{2}   |   Lifetime profit {3}"),
                                       FormatMoneyText(Fleet->GetFleetValue(), 0), FText::AsNumber(Fleet->Vehicles.Num()),
                                       FText::AsNumber(Fleet->GetVehicleCapacity()),
                                       FormatMoneyText(WholeBooksAmount(Records ? Records->RecordsData.GetLifetimeProfit() : 0.f), 0)));
}

// Drops every card and builds the list anew. The children and both maps are cleared before the
// fleet is looked up, so a missing fleet leaves an empty list and no entries pointing at old
// widgets.
void UFleetManagementWidget::RefreshVehicleList()
{
    if (!VehicleListBox || !WidgetTree)
        return;
    UWidgetTree* Tree = WidgetTree;
    VehicleListBox->ClearChildren();
    DetailsByVehicle.Reset();
    CardsByVehicle.Reset();
    const UFleetManagementSubsystem* Fleet = FleetOf(this);
    if (!Fleet)
        return;
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UPremiumShopSubsystem* Premium = Instance ? Instance->GetSubsystem<UPremiumShopSubsystem>() : nullptr;
    // A neutral factor of 1 when the shop subsystem is missing, so the recharge label then shows
    // the plain price.
    const float ChargeMult = Premium ? Premium->GetYardAnnexChargePriceMult() : 1.f;
    const float RefundFraction = Settings ? Settings->VehicleSellRefundFraction : 0.5f;
    const bool bHasYard = TruckYard.IsValid();
    const TWeakObjectPtr<UFleetManagementWidget> Self(this);

    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
    {
        // A copy, because the button handlers keep the id long after this loop's reference into
        // the fleet's array has ended.
        const FGuid Id = Vehicle.VehicleId;
        const bool bDriving = Id == Fleet->ActiveVehicleId;
        const bool bLeftOnMap = Fleet->IsVehicleLeftOnMap(Id);
        const bool bAtMechanic = Vehicle.bParkedAtMechanic;
        const bool bDeployed = Vehicle.Status == EVehicleStatus::Deployed;
        const bool bElectric = UTruckYardSettings::IsElectricVehicleType(Vehicle.VehicleType);
        const FText TypeName = UTruckYardSettings::GetVehicleTypeDisplayName(Vehicle.VehicleType);
        // Only a starting value for the out-parameter: TrailerType is read further down solely
        // behind bPullsTrailer.
        ETrailerType TrailerType = ETrailerType::HeavyIndustrial;
        const bool bPullsTrailer = Settings && Settings->GetTrailerTypeForVehicle(Vehicle.VehicleType, TrailerType);
        FFleetTrailerData Trailer;
        const bool bCoupled = bPullsTrailer && Fleet->GetAttachedTrailer(Id, Trailer);

        UVerticalBox* Body = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        UHorizontalBox* Header = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
        AddToVerticalBox(Body, Header, false, FMargin(0.f), HAlign_Fill);
        UHorizontalBoxSlot* PictureSlot =
            Header->AddChildToHorizontalBox(SorvoUI::MakePictureOfVehicle(Tree, Vehicle.VehicleType, 150.f, 84.f, true));
        PictureSlot->SetPadding(FMargin(0.f, 0.f, 14.f, 0.f));
        PictureSlot->SetVerticalAlignment(VAlign_Center);
        UVerticalBox* Info = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        UHorizontalBoxSlot* InfoSlot = Header->AddChildToHorizontalBox(Info);
        InfoSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        InfoSlot->SetVerticalAlignment(VAlign_Center);

        // The title, and the type under a name of its own.
        const bool bOwnName = !Vehicle.VehicleName.IsEmpty() && !Vehicle.VehicleName.Equals(TypeName.ToString(), ESearchCase::IgnoreCase);
        UHorizontalBox* TitleRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
        // A stored name that differs from the type name in letter case alone counts as no name, so
        // the card does not print the same words twice, once as title and once as caption.
        TitleRow->AddChildToHorizontalBox(SorvoUI::MakeText(Tree, bOwnName ? Plain(Vehicle.VehicleName) : TypeName, 16.f, FleetWhite, true))
            ->SetVerticalAlignment(VAlign_Center);
        AddToVerticalBox(Info, TitleRow, false, FMargin(0.f), HAlign_Fill);
        if (bOwnName)
            AddToVerticalBox(Info, SorvoUI::MakeTextLine(Tree, TypeName, 11.f, CaptionGrey), false, FMargin(0.f), HAlign_Fill);
        // A card carries at most one tag and the first match wins: a driven vehicle says DRIVING
        // whatever else holds. Green is preset for the first two cases, and the others set their
        // own colour. With no match the tag stays empty and no pill is added.
        FText Tag;
        FLinearColor TagColour = GoodGreen;
        if (bDriving)
            Tag = LOCTEXT("ActiveTag", "DRIVING");
        else if (bLeftOnMap)
            Tag = LOCTEXT("LeftOnMapTag", "OUT ON THE MAP");
        else if (bAtMechanic)
        {
            Tag = LOCTEXT("AtMechanicTag", "AT MECHANIC - NEEDS REPAIR");
            TagColour = AlertRed;
        }
        else if (bDeployed)
        {
            Tag = LOCTEXT("DeployedTag", "AI HELPER");
            TagColour = WarningAmber;
        }
        if (!Tag.IsEmpty())
        {
            UHorizontalBoxSlot* TagSlot = TitleRow->AddChildToHorizontalBox(MakePill(Tree, Tag, TagColour, 10.f));
            TagSlot->SetPadding(FMargin(10.f, 0.f, 0.f, 0.f));
            TagSlot->SetVerticalAlignment(VAlign_Center);
        }

        // Fuel or battery, condition and the trailer.
        UHorizontalBox* Stats = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
        AddToVerticalBox(Info, Stats, false, FMargin(0.f, 6.f, 0.f, 0.f), HAlign_Fill);
        // A vehicle without a usable maximum shows an empty red bar instead of dividing by zero.
        // 30 of 120 gives 0.25, which is 25% in amber.
        const float Energy = Vehicle.MaxFuel > 0.0001f ? Vehicle.CurrentFuel / Vehicle.MaxFuel : 0.f;
        Stats->AddChildToHorizontalBox(MakeBarColumn(Tree, bElectric ? LOCTEXT("StatBattery", "BATTERY") : LOCTEXT("StatFuel", "FUEL"), Energy))
            ->SetPadding(FMargin(0.f, 0.f, 18.f, 0.f));
        // The same guard as for fuel: no maximum means 0% condition.
        const float Condition = Vehicle.MaxCondition > 0.0001f ? Vehicle.CurrentCondition / Vehicle.MaxCondition : 0.f;
        Stats->AddChildToHorizontalBox(MakeBarColumn(Tree, LOCTEXT("StatCondition", "CONDITION"), Condition))
            ->SetPadding(FMargin(0.f, 0.f, 18.f, 0.f));
        // Vehicles that cannot pull a trailer get no such entry; for the others None is amber, to
        // set it apart from Coupled.
        if (bPullsTrailer)
            Stats->AddChildToHorizontalBox(SorvoUI::MakeStat(Tree, LOCTEXT("StatTrailer", "TRAILER"),
                                                             bCoupled ? LOCTEXT("TrailerCoupled", "Coupled") : LOCTEXT("TrailerNone", "None"),
                                                             bCoupled ? GoodGreen : WarningAmber, 13.f))
                ->SetVerticalAlignment(VAlign_Center);

        // The actions.
        auto AddAction = [&](const TCHAR* Name, const FText& Label, TFunction<void(UFleetManagementWidget*)> Action) {
            // The action's name joined with the vehicle id keeps widget names distinct, since
            // several cards carry the same action in one widget tree.
            USorvoMenuButton* Button = Tree->ConstructWidget<USorvoMenuButton>(
                USorvoMenuButton::StaticClass(), FName(*FString::Printf(TEXT("%s_%s"), Name, *Id.ToString())));
            Button->SetActionStyle();
            Button->SetFontSize(13.f);
            Button->SetLabel(Label);
            // Self and Action are captured by copy because the click comes after this pass's
            // locals are gone. The enclosing lambda can borrow by reference, as it is only called
            // within the pass.
            Button->OnClicked().AddLambda([Self, Action] {
                if (UFleetManagementWidget* Screen = Self.Get())
                    Action(Screen);
            });
            // Buttons are appended to the header behind the picture and the info, so the order of
            // the AddAction calls below is their order from left to right.
            UHorizontalBoxSlot* ButtonSlot = Header->AddChildToHorizontalBox(Button);
            ButtonSlot->SetPadding(FMargin(8.f, 0.f, 0.f, 0.f));
            ButtonSlot->SetVerticalAlignment(VAlign_Center);
        };
        // A coupled trailer can always be detached once the state checks pass, while attaching
        // also needs a free trailer of the matching type. The driven vehicle is not excluded here,
        // unlike for the recharge and sale below. The click asks for the opposite of the state
        // shown: bCoupled true sends bAttach false.
        if (bPullsTrailer && !bDeployed && !bAtMechanic && !bLeftOnMap && (bCoupled || Fleet->GetFreeTrailerCount(TrailerType) > 0))
            AddAction(TEXT("Trailer"),
                      bCoupled ? LOCTEXT("DetachTrailerButton", "DETACH TRAILER") : LOCTEXT("AttachTrailerButton", "ATTACH TRAILER"),
                      [Id, bCoupled](UFleetManagementWidget* Screen) { Screen->HandleTrailerClicked(Id, !bCoupled); });
        // Switching happens at a yard's retrieval point: without a yard there is nothing to switch at.
        if (!bDriving && !bDeployed && !bAtMechanic && bHasYard)
            AddAction(TEXT("Switch"), LOCTEXT("SwitchButton", "SWITCH"),
                      [Id](UFleetManagementWidget* Screen) { Screen->HandleSwitchClicked(Id); });
        // The small margin keeps a rounding remainder in a full battery from bringing up a button
        // for a charge of practically nothing.
        if (!bDriving && !bDeployed && bElectric && !bAtMechanic && !bLeftOnMap && Vehicle.CurrentFuel < Vehicle.MaxFuel - 0.0001f)
        {
            // Missing units times unit price times the annex factor: 100 - 40 = 60 units at 0.5
            // with a factor of 0.8 make 24. The figure serves the label only, as the click passes
            // just the vehicle id.
            const float Price = (Vehicle.MaxFuel - Vehicle.CurrentFuel) * (Settings ? Settings->ElectricChargePricePerUnit : 0.f) * ChargeMult;
            AddAction(TEXT("Recharge"), FText::Format(LOCTEXT("RechargeButton", "RECHARGE ({0})"), FormatMoneyText(Price, 0)),
                      [Id](UFleetManagementWidget* Screen) { Screen->HandleRechargeClicked(Id); });
        }
        // A vehicle at the mechanic may be sold, though its other actions are withheld. The label
        // shows the refund fraction of the current value: 0.5 of 40000 is 20000.
        if (!bDriving && !bDeployed && !bLeftOnMap)
            AddAction(TEXT("Sell"),
                      FText::Format(LOCTEXT("SellButton", "SELL ({0})"), FormatMoneySignedText(RefundFraction * Vehicle.CurrentValue, 0)),
                      [Id](UFleetManagementWidget* Screen) { Screen->HandleSellClicked(Id); });

        // The details strip of the selected card.
        UHorizontalBox* Details = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
        // Each entry gets an equal share of the strip's width, so the columns line up from one
        // card to the next.
        auto AddDetail = [&](const FText& Caption, const FText& Value) {
            Details->AddChildToHorizontalBox(SorvoUI::MakeStat(Tree, Caption, Value, FleetWhite, 13.f))
                ->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        };
        // The caption's BODY, STEER and ENGINE stand for Minor, Moderate and Major in that order,
        // so both must change together. Fractions of 0.1, 0.25 and 0 read "10% / 25% / 0%".
        AddDetail(LOCTEXT("StatDamage", "DAMAGE  BODY / STEER / ENGINE"),
                  FText::Format(LOCTEXT("StatDamageValue", "{0}% / {1}% / {2}%"), WholePercentText(Vehicle.Damage.Minor),
                                WholePercentText(Vehicle.Damage.Moderate), WholePercentText(Vehicle.Damage.Major)));
        // Counts the categories that have an entry, not their tiers: two categories at tiers 3 and
        // 1 read 2.
        AddDetail(LOCTEXT("StatUpgrades", "UPGRADES"), FText::AsNumber(Vehicle.UpgradeTierByCategory.Num()));
        AddDetail(LOCTEXT("StatEarnings", "EARNINGS"), FormatMoneyText(Vehicle.TotalEarnings, 0));
        AddDetail(LOCTEXT("StatCosts", "RUNNING COSTS"), FormatMoneyText(Vehicle.TotalOperatingCosts, 0));
        AddDetail(LOCTEXT("StatValue", "VALUE"), FormatMoneyText(Vehicle.CurrentValue, 0));
        AddToVerticalBox(Body, Details, false, FMargin(142.f, 10.f, 0.f, 0.f), HAlign_Fill);
        // Every card gets its strip now, hidden or not, so that a change of selection only has to
        // flip visibility and needs no rebuild.
        Details->SetVisibility(Id == SelectedVehicleId ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
        DetailsByVehicle.Add(Id, Details);

        USorvoSelectableCard* Card = Tree->ConstructWidget<USorvoSelectableCard>(
            USorvoSelectableCard::StaticClass(), FName(*FString::Printf(TEXT("Card_%s"), *Id.ToString())));
        Card->SetBody(Body);
        // Taken from the stored id, which is how the selection comes back after the cards have
        // been rebuilt.
        Card->SetSelected(Id == SelectedVehicleId);
        Card->SetToolTipText(LOCTEXT("CardTip", "Click for damage, upgrades, earnings and value."));
        if (bDriving)
            Card->SetFillColour(ActiveFill);
        Card->SetClickable(false);
        Card->OnCardClicked = [Self, Id](USorvoSelectableCard*) {
            if (UFleetManagementWidget* Screen = Self.Get())
                Screen->SelectVehicle(Id);
        };
        CardsByVehicle.Add(Id, Card);
        VehicleListBox->AddChildToScrollBox(Card)->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));
    }
}

// Stores the id for later rebuilds, then goes over all strips and cards, so the former selection
// is cleared in the same pass that marks the new one. Selecting the same vehicle again leaves it
// open, and an id without a card collapses every strip.
void UFleetManagementWidget::SelectVehicle(const FGuid& VehicleId)
{
    SelectedVehicleId = VehicleId;
    for (const auto& Entry : DetailsByVehicle)
        if (UHorizontalBox* Strip = Entry.Value.Get())
            Strip->SetVisibility(Entry.Key == VehicleId ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
    for (const auto& Entry : CardsByVehicle)
        if (USorvoSelectableCard* Card = Entry.Value.Get())
            Card->SetSelected(Entry.Key == VehicleId);
}

// The flag is stored even if the widgets do not exist yet, and the next activation applies it.
// Collapsed, the row takes up no layout space. The label names what the next click will do, not
// the present state.
void UFleetManagementWidget::SetPurchasesVisible(bool bVisible)
{
    bPurchasesVisible = bVisible;
    if (PurchaseRowBox)
        PurchaseRowBox->SetVisibility(bVisible ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
    if (PurchaseToggle)
        PurchaseToggle->SetLabel(bVisible ? LOCTEXT("HidePurchase", "HIDE PURCHASES")
                                          : LOCTEXT("ShowPurchase", "BUY A VEHICLE OR TRAILER..."));
}

// Replaces the buttons but leaves the row's own visibility alone, so a closed row stays closed.
// Without settings there are no prices and the row stays empty; without a fleet the buy buttons
// still appear, but no sell buttons.
void UFleetManagementWidget::RefreshPurchases()
{
    if (!PurchaseRowBox || !WidgetTree)
        return;
    UWidgetTree* Tree = WidgetTree;
    PurchaseRowBox->ClearChildren();
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    if (!Settings)
        return;
    const UFleetManagementSubsystem* Fleet = FleetOf(this);
    const TWeakObjectPtr<UFleetManagementWidget> Self(this);
    // The counterpart of AddAction for the purchase row, with a fixed width so that the wrapped
    // rows form even columns.
    auto AddButton = [&](const FString& Name, const FText& Label, TFunction<void(UFleetManagementWidget*)> Action) {
        USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Box->SetWidthOverride(290.f);
        USorvoMenuButton* Button = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(*Name));
        Button->SetFontSize(13.f);
        Button->SetLabel(Label);
        Button->OnClicked().AddLambda([Self, Action] {
            if (UFleetManagementWidget* Screen = Self.Get())
                Action(Screen);
        });
        Box->SetContent(Button);
        PurchaseRowBox->AddChildToWrapBox(Box);
    };
    const UEnum* Types = StaticEnum<EVehicleType>();
    // Goes through the enum by reflection, so the vehicle types on offer need no second list here.
    for (int32 Index = 0; Index < Types->NumEnums(); ++Index)
    {
        const EVehicleType Type = static_cast<EVehicleType>(Types->GetValueByIndex(Index));
        // This type still has its place in the enum but is not offered for sale.
        if (Type == EVehicleType::RetiredContainerHaulageTruck)
            continue;
        // Null when the type has no price entry; the label then shows 0.
        const float* Price = Settings->BasePurchasePriceByType.Find(Type);
        AddButton(FString::Printf(TEXT("Buy_%s"), *Types->GetNameStringByIndex(Index)),
                  FText::Format(LOCTEXT("BuyButton", "{0} -- {1}"), UTruckYardSettings::GetVehicleTypeDisplayName(Type),
                                FormatMoneyText(Price ? *Price : 0.f, 0)),
                  [Type](UFleetManagementWidget* Screen) { Screen->HandleBuyVehicleClicked(Type); });
    }
    // Unlike the vehicles, trailers are taken from the price table itself, so a type without a
    // price gets no button.
    for (const auto& Entry : Settings->TrailerPriceByType)
    {
        const ETrailerType Type = Entry.Key;
        const FText Name = UTruckYardSettings::GetTrailerTypeDisplayName(Type);
        const FString Enumerator = StaticEnum<ETrailerType>()->GetNameStringByValue(static_cast<int64>(Type));
        AddButton(FString::Printf(TEXT("BuyTrailer_%s"), *Enumerator),
                  FText::Format(LOCTEXT("BuyButton", "{0} -- {1}"), Name, FormatMoneyText(Entry.Value, 0)),
                  [Type](UFleetManagementWidget* Screen) { Screen->HandleBuyTrailerClicked(Type); });
        // Shown only while at least one trailer of the type is free, which is why the trailer
        // handlers ask for the purchases to be rebuilt as well. A price of 8000 with a refund
        // fraction of 0.5 is labelled 4000.
        if (Fleet && Fleet->GetFreeTrailerCount(Type) > 0)
            AddButton(FString::Printf(TEXT("SellTrailer_%s"), *Enumerator),
                      FText::Format(LOCTEXT("SellTrailerButton", "SELL {0} ({1})"), Name.ToUpper(),
                                    FormatMoneySignedText(Settings->TrailerSellRefundFraction * Entry.Value, 0)),
                      [Type](UFleetManagementWidget* Screen) { Screen->HandleSellTrailerClicked(Type); });
    }
}

// A refused action normally changes nothing, so only its reason is shown and the cards stay. With
// bAlwaysRefreshAll everything is rebuilt, purchases included, even after a refusal. A success
// without that flag rebuilds the summary and the cards only.
void UFleetManagementWidget::ShowOutcome(bool bOk, const FString& Reason, const FText& SuccessText, bool bAlwaysRefreshAll)
{
    // An empty success text still has a use: it wipes the reason left by an earlier refusal.
    if (StatusText)
        StatusText->SetText(bOk ? SuccessText : Plain(Reason));
    if (!bOk && !bAlwaysRefreshAll)
        return;
    RefreshSummary();
    RefreshVehicleList();
    if (bAlwaysRefreshAll)
        RefreshPurchases();
}

// The purchase buttons do not depend on the vehicles owned, so they are not rebuilt. A missing
// fleet counts as a refusal with an empty reason, as in the other handlers.
void UFleetManagementWidget::HandleBuyVehicleClicked(EVehicleType Type)
{
    UFleetManagementSubsystem* Fleet = FleetOf(this);
    FString Reason;
    const bool bOk = Fleet && Fleet->PurchaseVehicle(Type, Reason);
    ShowOutcome(bOk, Reason, FText::GetEmpty(), false);
}

// A new trailer can bring up both a SELL button in the purchase row and ATTACH TRAILER on the
// cards, hence the full refresh.
void UFleetManagementWidget::HandleBuyTrailerClicked(ETrailerType Type)
{
    UFleetManagementSubsystem* Fleet = FleetOf(this);
    FString Reason;
    const bool bOk = Fleet && Fleet->PurchaseTrailer(Type, Reason);
    ShowOutcome(bOk, Reason, LOCTEXT("TrailerBought", "Trailer bought -- use ATTACH TRAILER on a tractor to couple it."), true);
}

void UFleetManagementWidget::HandleSellTrailerClicked(ETrailerType Type)
{
    UFleetManagementSubsystem* Fleet = FleetOf(this);
    FString Reason;
    const bool bOk = Fleet && Fleet->SellTrailer(Type, Reason);
    ShowOutcome(bOk, Reason, FText::GetEmpty(), true);
}

// Only the id is sent; the price on the button is not passed along.
void UFleetManagementWidget::HandleRechargeClicked(const FGuid& VehicleId)
{
    UFleetManagementSubsystem* Fleet = FleetOf(this);
    FString Reason;
    const bool bOk = Fleet && Fleet->RechargeVehicle(VehicleId, Reason);
    ShowOutcome(bOk, Reason, FText::GetEmpty(), false);
}

// If the sold vehicle was the selected one, its id stays stored but matches no card after the
// rebuild, so focus falls back to another card.
void UFleetManagementWidget::HandleSellClicked(const FGuid& VehicleId)
{
    UFleetManagementSubsystem* Fleet = FleetOf(this);
    FString Reason;
    const bool bOk = Fleet && Fleet->SellVehicle(VehicleId, Reason);
    ShowOutcome(bOk, Reason, FText::GetEmpty(), false);
}

// The yard carries out the switch; the fleet is only checked for being there. The yard is looked
// up again because it may have gone since the button was made. The controller is taken from the
// pawn, so a player without a pawn passes null.
void UFleetManagementWidget::HandleSwitchClicked(const FGuid& VehicleId)
{
    ATruckYardBase* Yard = TruckYard.Get();
    APlayerController* Owner = GetOwningPlayer();
    APawn* Pawn = Owner ? Owner->GetPawn() : nullptr;
    FString Reason;
    const bool bOk = Yard && FleetOf(this) && Yard->RequestSwitchVehicle(VehicleId, Pawn ? Pawn->GetController() : nullptr, Reason);
    ShowOutcome(bOk, Reason, FText::GetEmpty(), false);
}

// Coupling or uncoupling changes how many trailers are free, and with it the sell buttons and the
// other cards' ATTACH TRAILER, so everything is refreshed whatever the outcome.
void UFleetManagementWidget::HandleTrailerClicked(const FGuid& VehicleId, bool bAttach)
{
    UFleetManagementSubsystem* Fleet = FleetOf(this);
    APlayerController* Owner = GetOwningPlayer();
    APawn* Pawn = Owner ? Owner->GetPawn() : nullptr;
    FString Reason;
    const bool bOk = Fleet && Fleet->SetVehicleTrailerAttached(VehicleId, bAttach, Pawn ? Pawn->GetController() : nullptr, Reason);
    ShowOutcome(bOk, Reason,
                bAttach ? LOCTEXT("TrailerAttached", "Trailer coupled.")
                        : LOCTEXT("TrailerDetached", "Trailer uncoupled -- it's parked at the yard."),
                true);
}

// The preview pass reaches the screen before the focused child, so a key that moves the focus is
// used up here and the focused button never sees it. Keys that move nothing go on to the base
// class.
FReply UFleetManagementWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    if (StepFocusAcrossScreen(WidgetTree, InKeyEvent.GetKey()))
        return FReply::Handled();
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
