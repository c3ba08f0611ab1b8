/*
 * Drives the driving HUD: dials and text readouts for the player's truck, the money and gold lid
 * balances, a row of fill bars for waste containers, and a card for a hitched container.
 * NativeConstruct fills gaps in the designed layout with widgets built in code and subscribes to
 * container and vehicle events. From then on two paths feed the screen: container events go
 * through TrackContainer to RebuildContainerBars, while NativeTick polls the truck, wallet and
 * economy once per RefreshInterval. Pulses, the money flash and the bar box's placement run every
 * frame. NativeDestruct undoes the event bindings.
 */
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"

#include "Engine/Core/Math/Box2D.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RadialSlider.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WrapBox.h"
#include "Engine/UI/WrapBoxSlot.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/ContainerProgressBarWidget.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/SorvoCapacityPanelWidget.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>

// The LOCTEXT lookups below are keyed under this namespace, so renaming it or a key detaches the
// translations made for them.
#define LOCTEXT_NAMESPACE "VehicleHUD"

// A layout may leave widgets in this list unset. NativeConstruct builds some of the absent ones,
// and the refresh code tests the pointers before using them, so a new readout needs the same null
// test.
KP_BEGIN_CLASS(UVehicleHUDWidget)
KP_REFERENCE(ContainerBarBox, Editable)
KP_PROPERTY(ContainerBarClass, Editable)
KP_PROPERTY(ContainerBars, ReadOnly)
KP_PROPERTY(MaxVisibleContainerBars, Editable)
KP_PROPERTY(ContainerUrgentFillFraction, Editable)
KP_REFERENCE(MoreContainersIndicator, Editable)
KP_REFERENCE(SpeedLabelText, Editable)
KP_REFERENCE(SpeedBar, Editable)
KP_REFERENCE(SpeedValueText, Editable)
KP_REFERENCE(RPMLabelText, Editable)
KP_REFERENCE(RPMBar, Editable)
KP_REFERENCE(RPMValueText, Editable)
KP_REFERENCE(GearValueText, Editable)
KP_REFERENCE(FuelLabelText, Editable)
KP_REFERENCE(FuelBar, Editable)
KP_REFERENCE(FuelValueText, Editable)
KP_REFERENCE(CreditsLabelText, Editable)
KP_REFERENCE(CreditsValueText, Editable)
KP_REFERENCE(TirednessLabelText, Editable)
KP_REFERENCE(TirednessBar, Editable)
KP_REFERENCE(TirednessValueText, Editable)
KP_REFERENCE(StrikesRow, Editable)
KP_REFERENCE(StrikesLabelText, Editable)
KP_REFERENCE(StrikesValueText, Editable)
KP_REFERENCE(CargoBarContainer, Editable)
KP_REFERENCE(TotalCapacityText, Editable)
KP_PROPERTY(SorvoCapacityPanelClass, Editable)
KP_REFERENCE(SorvoCapacityPanel, Editable)
KP_REFERENCE(HaulerContainerCard, Editable)
KP_REFERENCE(HaulerContainerImageBox, Editable)
KP_REFERENCE(HaulerContainerImage, Editable)
KP_REFERENCE(HaulerContainerText, Editable)
KP_PROPERTY(HaulerContainerImageHeight, Editable)
KP_PROPERTY(SmallContainerMaxCapacityKg, Editable)
KP_PROPERTY(HaulerCardMargin, Editable)
KP_PROPERTY(HUDFont, Editable)
KP_PROPERTY(RefreshInterval, Editable)
KP_PROPERTY(CreditsGainFlashColor, Editable)
KP_PROPERTY(CreditsSpendFlashColor, Editable)
KP_PROPERTY(MoneyRightMargin, Editable)
KP_REFERENCE(GoldLidsRow, Editable)
KP_REFERENCE(GoldLidsText, Editable)
KP_END_CLASS()

FHUDPulse UVehicleHUDWidget::MakeReadoutPulse()
{
    // The common starting point of the credits, fuel and gold lid pulses. It carries no targets:
    // NativeConstruct and BuildGoldLidsRow add the widgets, and NativeConstruct then lowers the
    // fuel pulse's peak to 1.06.
    FHUDPulse Pulse;
    Pulse.Duration = 0.28f;
    Pulse.PeakScale = 1.08f;
    Pulse.Cooldown = 0.4f;
    Pulse.Elapsed = 0.f;
    // The first trigger is never held back by the cooldown.
    Pulse.TimeSinceTrigger = std::numeric_limits<float>::max();
    // Idle until Trigger is called, so nothing swells when the HUD first appears.
    Pulse.bActive = false;
    return Pulse;
}

namespace
{
// Builds and sets a readout's text only when the values it is made from changed since it was last set here,
// or its block shows something else now.
template <typename FMake>
void ShowReadout(UTextBlock* Block, UVehicleHUDWidget::FShownReadout& Shown, int64 A, int64 B, int64 C, FMake&& Make)
{
    // An absent block returns before Make runs, so callers may pass an optional widget without
    // testing it first.
    if (!Block) return;
    // All three values have to match, so a caller must pass everything its text depends on and 0
    // for the slots it doesn't use. The check against the block's own text catches a text set from
    // elsewhere, which would otherwise stay until a value changed.
    if (Shown.bSet && Shown.Values[0] == A && Shown.Values[1] == B && Shown.Values[2] == C && Block->GetText().IdenticalTo(Shown.Text))
        return;
    Shown.bSet = true;
    Shown.Values[0] = A;
    Shown.Values[1] = B;
    Shown.Values[2] = C;
    // Make is called here, before the function returns, which is why the callers' lambdas can
    // capture their locals by reference.
    Shown.Text = Make();
    Block->SetText(Shown.Text);
}

// Turns a float into a key for ShowReadout without rounding: two amounts that differ in any bit
// give different keys, where a cast to an integer would make 12.25 and 12.75 look equal.
int64 BitsOf(float Value)
{
    uint32 Bits = 0;
    std::memcpy(&Bits, &Value, sizeof(Bits));
    return int64(Bits);
}
} // namespace

// The pulses start from the shared settings here, but get their targets only in NativeConstruct,
// when the widgets exist.
UVehicleHUDWidget::UVehicleHUDWidget()
    : CreditsPulse(MakeReadoutPulse()), FuelPulse(MakeReadoutPulse()), GoldLidsPulse(MakeReadoutPulse())
{
    // The default size that the code-built texts scale from. At 14 the gold lids text comes to
    // 0.85 * 14 = 11.9, rounded to 12, and the hauler card's text to 8.4, raised to its minimum of
    // 12.
    HUDFont.Size = 14.f;
}

// Gives the readouts of the designed layout one shared font. It runs before the code-built widgets
// are made, so those keep the sizes they choose for themselves; calling it again later would reset
// a code-built fuel readout from 16 and 22 to the HUD size.
void UVehicleHUDWidget::ApplyTextFonts()
{
    for (UTextBlock* Text : {SpeedLabelText, SpeedValueText, RPMLabelText, RPMValueText, GearValueText, FuelLabelText, FuelValueText,
                             TotalCapacityText, CreditsLabelText, CreditsValueText, TirednessLabelText, TirednessValueText,
                             StrikesLabelText, StrikesValueText})
        if (Text) Text->SetFont(HUDFont);
}

// The order of the steps matters. The fuel readout may create the root canvas that later steps
// attach to, the funds move before the gold lids row copies their place, and the bar box and its
// "+" exist before the first containers are tracked.
void UVehicleHUDWidget::NativeConstruct()
{
    Super::NativeConstruct();
    ApplyTextFonts();
    // The window asks where the HUD stands in every frame it draws world labels, so they keep clear of it.
    FViewportState::Get().RefreshWorldTextKeepOut = &PublishWorldTextKeepOut;
    // The dials are sliders by type. Made invisible to hit tests, they show a value but can't be
    // dragged or swallow a click.
    for (URadialSlider* Dial : {SpeedBar, RPMBar, FuelBar, TirednessBar})
        if (Dial) Dial->SetVisibility(ESlateVisibility::HitTestInvisible);
    if (CreditsValueText)
    {
        CreditsPulse.AddTarget(CreditsValueText);
        // The colour the money text returns to after a flash. It is read here, before a flash can
        // have changed it.
        CreditsBaseColor = CreditsValueText->ColorAndOpacity.GetSpecifiedColor();
    }
    FuelPulse.PeakScale = 1.06f;
    // Has to come before the targets are added, as it sets FuelValueText when the layout has none.
    if (!FuelValueText) BuildFuelReadout();
    FuelPulse.AddTarget(FuelValueText);
    FuelPulse.AddTarget(FuelBar);
    if (CreditsLabelText) CreditsLabelText->SetVisibility(ESlateVisibility::Collapsed);
    PlaceFundsTopRight();
    BuildGoldLidsRow();
    // The strikes row, its label and its value are each collapsed, so they stay hidden even where
    // a layout places the texts outside the row.
    for (UWidget* Strikes : {static_cast<UWidget*>(StrikesRow), static_cast<UWidget*>(StrikesLabelText),
                             static_cast<UWidget*>(StrikesValueText)})
        if (Strikes) Strikes->SetVisibility(ESlateVisibility::Collapsed);
    // A panel placed by the layout wins; otherwise one is made from the configured class, or the
    // plain panel class when none is set, and put in the cargo container.
    if (!SorvoCapacityPanel && CargoBarContainer)
    {
        UClass* PanelClass = SorvoCapacityPanelClass.Get() ? SorvoCapacityPanelClass.Get() : USorvoCapacityPanelWidget::StaticClass();
        SorvoCapacityPanel = Cast<USorvoCapacityPanelWidget>(CreateWidget<UUserWidget>(this, PanelClass));
        if (SorvoCapacityPanel) CargoBarContainer->AddChild(SorvoCapacityPanel);
    }
    // The hauler card collapses these; remember what to give them back.
    if (CargoBarContainer) SavedCargoBarVisibility = CargoBarContainer->GetVisibility();
    // Read once, before the first refresh can collapse it. Reading it later, while the hauler card
    // is up, would save Collapsed as the state to restore.
    if (TotalCapacityText) SavedTotalCapacityVisibility = TotalCapacityText->GetVisibility();
    BuildHaulerContainerCard();

    // TrackContainer ignores containers while there is no bar box, so this has to stand before the
    // loop over the world's drop-off points below.
    if (!ContainerBarBox)
    {
        ContainerBarBox = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName(TEXT("ContainerBarBox")));
        if (UCanvasPanel* Canvas = Cast<UCanvasPanel>(WidgetTree->RootWidget))
        {
            UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(ContainerBarBox);
            Slot->SetAnchors(FAnchors(0.f, 0.f));
            Slot->SetAlignment(FVector2D(0.0, 0.0));
            Slot->SetPosition(FVector2D(8.0, 8.0));
            Slot->SetAutoSize(true);
        }
        else if (UPanelWidget* Panel = Cast<UPanelWidget>(WidgetTree->RootWidget))
        {
            Panel->AddChild(ContainerBarBox);
        }
    }
    // Room between the bars for their percentages to read as separate numbers (a designed layout may
    // give more).
    if (ContainerBarBox && ContainerBarBox->InnerSlotPadding.X < ContainerBarGap)
        ContainerBarBox->SetInnerSlotPadding(FVector2D(ContainerBarGap, std::max(ContainerBarBox->InnerSlotPadding.Y, 4.0)));
    // Made without a parent: RebuildContainerBars adds it as the last child whenever some tracked
    // containers have no bar.
    if (!MoreContainersIndicator)
    {
        MoreContainersIndicator = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("MoreContainersIndicator")));
        FSlateFontInfo Font = HUDFont;
        Font.Size = 18.f;
        MoreContainersIndicator->SetFont(Font);
        MoreContainersIndicator->SetText(FText::AsCultureInvariant(TEXT("+")));
        MoreContainersIndicator->SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 1.f, 1.f, 0.7f)));
        MoreContainersIndicator->SetShadowOffset(FVector2D(1, 1));
        MoreContainersIndicator->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.6f));
        MoreContainersIndicator->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
    // Picks up the drop-off points that already exist; the two delegates bound next cover those
    // that come and go afterwards.
    if (UWorld* World = GetWorld())
        for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It) HandleDropOffAdded(*It);
    DelegateHandles[0] = AWasteDropOffPointBase::OnDropOffAdded.AddUObject(this, &UVehicleHUDWidget::HandleDropOffAdded);
    DelegateHandles[1] = AWasteDropOffPointBase::OnDropOffRemoved.AddUObject(this, &UVehicleHUDWidget::HandleDropOffRemoved);
    if (AKelpmoorPlayerController* Controller = GetOwningPlayer<AKelpmoorPlayerController>())
        Controller->OnActiveVehicleChanged.AddUniqueDynamic(this, &UVehicleHUDWidget::HandleActiveVehicleChanged);
    // The event above reports changes only, so the panel is given the current vehicle once by
    // hand. If the pawn is no van the cast yields null.
    if (SorvoCapacityPanel) SorvoCapacityPanel->SetActiveVehicle(Cast<ASorvoVanPawn>(GetOwningPlayerPawn()));
}

// Mirrors the bindings of NativeConstruct and HandleDropOffAdded. A binding added there needs its
// removal here.
void UVehicleHUDWidget::NativeDestruct()
{
    AWasteDropOffPointBase::OnDropOffAdded.Remove(DelegateHandles[0]);
    AWasteDropOffPointBase::OnDropOffRemoved.Remove(DelegateHandles[1]);
    DelegateHandles[0].Reset();
    DelegateHandles[1].Reset();
    for (const TWeakObjectPtr<AWasteDropOffPointBase>& Tracked : TrackedContainers)
        if (AWasteDropOffPointBase* Container = Tracked.Get())
            Container->OnFillChanged.RemoveDynamic(this, &UVehicleHUDWidget::HandleContainerFillChanged);
    // TrackedContainers lists only containers that hold waste, while HandleDropOffAdded also binds
    // empty ones. This pass over the world unbinds those; the one above still works when there is
    // no world.
    if (UWorld* World = GetWorld())
        for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It)
            It->OnFillChanged.RemoveDynamic(this, &UVehicleHUDWidget::HandleContainerFillChanged);
    if (AKelpmoorPlayerController* Controller = GetOwningPlayer<AKelpmoorPlayerController>())
        Controller->OnActiveVehicleChanged.RemoveDynamic(this, &UVehicleHUDWidget::HandleActiveVehicleChanged);
    ContainerBars.Reset();
    TrackedContainers.Reset();
    UrgentContainers.Reset();
    ClearWorldTextKeepOut();
    Super::NativeDestruct();
}

// Called only when the layout has no FuelValueText. It replaces both the label and the value, so
// RefreshFuel can write to them as if the layout had supplied them.
void UVehicleHUDWidget::BuildFuelReadout()
{
    // Without a designed layout the fuel still shows: its label and value on a line of their own at the
    // bottom right of the screen.
    auto* Canvas = Cast<UCanvasPanel>(WidgetTree->RootWidget);
    if (!Canvas)
    {
        // A root of another type is left as it is, since the row needs a canvas slot. Only a tree
        // with no root at all gets a new canvas.
        if (WidgetTree->RootWidget) return;
        Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
        // As the tree's root, this canvas also serves the gold lids row, the hauler card and the
        // container bar box, which look for one later in NativeConstruct.
        WidgetTree->RootWidget = Canvas;
    }
    auto* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("FuelRow")));
    Row->SetVisibility(ESlateVisibility::HitTestInvisible);
    const auto MakeText = [this, Row](const TCHAR* Name, float Size, const FLinearColor& Color)
    {
        auto* Text = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(Name));
        FSlateFontInfo Font = HUDFont;
        Font.Size = Size;
        Text->SetFont(Font);
        Text->SetColorAndOpacity(FSlateColor(Color));
        Text->SetShadowOffset(FVector2D(1.0, 1.0));
        Text->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.6f));
        Row->AddChildToHorizontalBox(Text)->SetPadding(FMargin(0.f, 0.f, 10.f, 0.f));
        return Text;
    };
    FuelLabelText = MakeText(TEXT("FuelLabelText"), 16.f, FLinearColor(1.f, 1.f, 1.f, 0.75f));
    FuelValueText = MakeText(TEXT("FuelValueText"), 22.f, FLinearColor(1.f, 1.f, 1.f, 1.f));
    UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Row);
    Slot->SetAnchors(FAnchors(1.f, 1.f, 1.f, 1.f));
    Slot->SetAlignment(FVector2D(1.0, 1.0));
    Slot->SetAutoSize(true);
    // Anchor and alignment are both the bottom right corner, so negative offsets move the row
    // inwards: left by the money margin and up by 24.
    Slot->SetPosition(FVector2D(-MoneyRightMargin, -24.0));
}

// Hangs the gold lid balance just below the money text. It reads the money's canvas slot for
// anchors, offsets and depth, so PlaceFundsTopRight has to run first.
void UVehicleHUDWidget::BuildGoldLidsRow()
{
    // A row supplied by the layout is kept, and without the money text there is nothing to align
    // with.
    if (GoldLidsRow || !CreditsValueText || !WidgetTree) return;
    UCanvasPanelSlot* CreditsSlot = nullptr;
    UCanvasPanel* Canvas = nullptr;
    // The money text may sit inside boxes, so this climbs from the text itself until it finds a
    // widget placed directly on a canvas. That slot decides where the row goes.
    for (UWidget* W = CreditsValueText; W; W = W->GetParent())
        if (UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(W->Slot))
        {
            CreditsSlot = Slot;
            Canvas = Cast<UCanvasPanel>(Slot->Parent);
            break;
        }
    if (!CreditsSlot) Canvas = Cast<UCanvasPanel>(WidgetTree->RootWidget);
    if (!Canvas) return;

    FSlateFontInfo Font = HUDFont;
    Font.Size = float(std::max(12, int32(std::lround(0.85f * HUDFont.Size))));
    const float IconEdge = float(std::lround(Font.Size * 1.6f));

    auto* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("GoldLidsRow")));
    // Without the glyph the row still works and shows the number alone.
    if (UTexture2D* Glyph = SorvoUI::GetGlyphIcon(FName(TEXT("GoldLid"))))
    {
        auto* Icon = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("GoldLidsIcon")));
        Icon->SetBrushFromTexture(Glyph, false);
        Icon->SetDesiredSizeOverride(FVector2D(IconEdge, IconEdge));
        UHorizontalBoxSlot* IconSlot = Row->AddChildToHorizontalBox(Icon);
        IconSlot->SetVerticalAlignment(VAlign_Center);
        IconSlot->SetPadding(FMargin(0.f, 0.f, 6.f, 0.f));
    }
    GoldLidsText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("GoldLidsText")));
    GoldLidsText->SetFont(Font);
    GoldLidsText->SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 0.82f, 0.25f, 1.f)));
    GoldLidsText->SetShadowOffset(CreditsValueText->ShadowOffset);
    GoldLidsText->SetShadowColorAndOpacity(CreditsValueText->ShadowColorAndOpacity);
    if (const UPremiumShopSettings* Shop = GetDefault<UPremiumShopSettings>()) GoldLidsText->SetToolTipText(Shop->CurrencyName);
    Row->AddChildToHorizontalBox(GoldLidsText)->SetVerticalAlignment(VAlign_Center);
    Row->SetVisibility(ESlateVisibility::HitTestInvisible);
    GoldLidsRow = Row;
    GoldLidsPulse.AddTarget(Row);

    UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Row);
    Slot->SetAutoSize(true);
    // Shares the money's depth, so whatever covers or lies under the money treats this row alike.
    Slot->SetZOrder(CreditsSlot ? CreditsSlot->GetZOrder() : 0);
    const FAnchors Anchors = CreditsSlot ? CreditsSlot->GetAnchors() : FAnchors(1.f, 0.f);
    // Offsets give a position and size only when both anchor corners coincide; with stretched
    // anchors they are margins. In that case, or with no slot to copy, the row takes a fixed place
    // at the top right.
    if (!CreditsSlot || !(Anchors.Minimum == Anchors.Maximum))
    {
        Slot->SetAnchors(FAnchors(1.f, 0.f));
        Slot->SetAlignment(FVector2D(1.0, 0.0));
        Slot->SetPosition(FVector2D(-24.0, 72.0));
        return;
    }
    const FMargin Offsets = CreditsSlot->GetOffsets();
    FVector2D Size(Offsets.Right, Offsets.Bottom);
    // An auto-sized slot follows its content and ignores the size in its offsets, so the text is
    // measured instead. The prepass is needed because no layout has run yet during construction.
    if (CreditsSlot->GetAutoSize())
    {
        CreditsValueText->ForceLayoutPrepass();
        Size = CreditsValueText->GetDesiredSize();
    }
    const FVector2D Align = CreditsSlot->GetAlignment();
    // The left edge of the money text. Offsets place the alignment point, so the aligned share of
    // the width is taken off; on the right half the full width is added back to get the right
    // edge. With Left -24, alignment 1 and width 90: -24 - 90 + 90 = -24, so both texts end on the
    // same line.
    double X = Offsets.Left - Align.X * Size.X;
    double HAlign = 0.0;
    if (Anchors.Minimum.X >= 0.5 || Align.X >= 0.5)
    {
        X += Size.X;
        HAlign = 1.0;
    }
    // The bottom edge of the money text plus a gap of 2. With Top 20, alignment 0 and height 30
    // the row starts at 52.
    const double Y = Offsets.Top + (1.0 - Align.Y) * Size.Y + 2.0;
    Slot->SetAnchors(Anchors);
    Slot->SetAlignment(FVector2D(HAlign, 0.0));
    Slot->SetPosition(FVector2D(X, Y));
}

// Builds the picture and name that stand in for the cargo bars while a hauler is driven.
// RefreshHaulerCard fills it and decides when it shows.
void UVehicleHUDWidget::BuildHaulerContainerCard()
{
    if (HaulerContainerCard || !WidgetTree) return;
    UCanvasPanel* Canvas = Cast<UCanvasPanel>(WidgetTree->RootWidget);
    // The loop doesn't stop at the first match, so the outermost canvas above the cargo container
    // is used and the card is placed against the largest area.
    if (!Canvas && CargoBarContainer)
        for (UWidget* W = CargoBarContainer->GetParent(); W; W = W->GetParent())
            if (UCanvasPanel* Panel = Cast<UCanvasPanel>(W)) Canvas = Panel;
    if (!Canvas) return;

    auto* Card = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("HaulerContainerCard")));
    HaulerContainerImageBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("HaulerContainerImageBox")));
    HaulerContainerImageBox->SetHeightOverride(HaulerContainerImageHeight);
    // A width of one and a half heights holds until RefreshHaulerCard sets a picture and fits the
    // box to its proportions.
    HaulerContainerImageBox->SetWidthOverride(1.5f * HaulerContainerImageHeight);
    HaulerContainerImage = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("HaulerContainerImage")));
    HaulerContainerImageBox->SetContent(HaulerContainerImage);
    Card->AddChildToVerticalBox(HaulerContainerImageBox)->SetHorizontalAlignment(HAlign_Right);
    HaulerContainerText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("HaulerContainerText")));
    FSlateFontInfo Font = HUDFont;
    Font.Size = float(std::max(12, int32(std::lround(0.6f * HUDFont.Size))));
    HaulerContainerText->SetFont(Font);
    HaulerContainerText->SetJustification(ETextJustify::Right);
    // Borrows the look of the capacity text, which the card replaces on screen.
    if (TotalCapacityText)
    {
        HaulerContainerText->SetColorAndOpacity(TotalCapacityText->ColorAndOpacity);
        HaulerContainerText->SetShadowOffset(TotalCapacityText->ShadowOffset);
        HaulerContainerText->SetShadowColorAndOpacity(TotalCapacityText->ShadowColorAndOpacity);
    }
    UVerticalBoxSlot* TextSlot = Card->AddChildToVerticalBox(HaulerContainerText);
    TextSlot->SetHorizontalAlignment(HAlign_Right);
    TextSlot->SetPadding(FMargin(0.f, 4.f, 0.f, 0.f));
    // Hidden until a refresh finds a hitched job.
    Card->SetVisibility(ESlateVisibility::Collapsed);
    HaulerContainerCard = Card;
    UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Card);
    Slot->SetAutoSize(true);
    Slot->SetZOrder(100);
    Slot->SetAnchors(FAnchors(1.f, 1.f));
    Slot->SetAlignment(FVector2D(1.0, 1.0));
    Slot->SetPosition(-HaulerCardMargin);
}

// Keeps the container bars along the top edge clear of the minimap. For a screen 1920 wide with
// the map at the top from x 1700 to 1900, Right becomes 1688 and Left stays 8, so the bars wrap at
// 1680.
void UVehicleHUDWidget::FitContainerBarBox(const FGeometry& AllottedGeometry)
{
    UCanvasPanelSlot* Slot = ContainerBarBox ? Cast<UCanvasPanelSlot>(ContainerBarBox->Slot) : nullptr;
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    // Nothing to place if the box isn't directly on a canvas, and no width to work with before the
    // first layout.
    if (!Slot || Size.X < 1.0) return;
    double Left = 8.0, Right = Size.X - 8.0;
    const AKelpmoorPlayerController* Controller = GetOwningPlayer<AKelpmoorPlayerController>();
    FBox2D Rect;
    if (Controller && Controller->MinimapHUDWidget && Controller->MinimapHUDWidget->GetScreenRect(Rect))
    {
        // The minimap reports its rectangle in absolute coordinates, so both corners are converted
        // to this widget's space before they are compared with its size.
        const FVector2D Min = AllottedGeometry.AbsoluteToLocal(Rect.Min);
        const FVector2D Max = AllottedGeometry.AbsoluteToLocal(Rect.Max);
        // Only a map whose centre lies in the upper half competes with the bars. Its centre also
        // decides the side: a map on the right shortens the row, one on the left pushes its start
        // to the right.
        if ((Min.Y + Max.Y) * 0.5 < Size.Y * 0.5)
        {
            if ((Min.X + Max.X) * 0.5 > Size.X * 0.5)
                Right = std::min(Right, Min.X - 12.0);
            else
                Left = std::max(8.0, Max.X + 12.0);
        }
    }
    const FVector2D Position(std::round(Left), 8.0);
    const FVector2D Current = Slot->GetPosition();
    // Runs every frame, so differences of up to half a pixel are ignored and the layout is not
    // touched for nothing.
    if (std::fabs(Current.X - Position.X) > 0.5 || std::fabs(Current.Y - Position.Y) > 0.5) Slot->SetPosition(Position);
    // At least 60 wide, even where the map leaves less or a negative width.
    const float Wrap = float(std::round(std::max(Right - Left, 60.0)));
    if (!ContainerBarBox->bExplicitWrapSize || std::fabs(ContainerBarBox->WrapSize - Wrap) > 0.5f)
    {
        ContainerBarBox->SetExplicitWrapSize(true);
        ContainerBarBox->SetWrapSize(Wrap);
    }
}

void UVehicleHUDWidget::HandleActiveVehicleChanged(ASorvoVanPawn* NewVehicle)
{
    if (SorvoCapacityPanel) SorvoCapacityPanel->SetActiveVehicle(NewVehicle);
}

// Decides which drop-off points can get a bar at all. Only HandleDropOffAdded asks, so a container
// that fails the test when added gets no fill binding from there.
bool UVehicleHUDWidget::IsTrackable(const AWasteDropOffPointBase* DropOff) const
{
    return DropOff && DropOff->bHaulableContainer && !DropOff->IsProductionContainer();
}

// Serves both the first pass over the world and the added event. The unique binding keeps a
// container reported twice from calling back twice. An empty one is bound but not listed until its
// fill changes.
void UVehicleHUDWidget::HandleDropOffAdded(AWasteDropOffPointBase* DropOff)
{
    if (!IsTrackable(DropOff)) return;
    DropOff->OnFillChanged.AddUniqueDynamic(this, &UVehicleHUDWidget::HandleContainerFillChanged);
    TrackContainer(DropOff);
}

// Drops the container from the bars, the urgent set and the tracked list. The rebuild comes last,
// so it already works without the container and can hand the free place to another one.
void UVehicleHUDWidget::HandleDropOffRemoved(AWasteDropOffPointBase* DropOff)
{
    if (!DropOff) return;
    DropOff->OnFillChanged.RemoveDynamic(this, &UVehicleHUDWidget::HandleContainerFillChanged);
    const TWeakObjectPtr<AWasteDropOffPointBase> Key(DropOff);
    if (UContainerProgressBarWidget* Bar = ContainerBars.FindRef(Key)) Bar->RemoveFromParent();
    ContainerBars.Remove(Key);
    UrgentContainers.Remove(Key);
    if (TrackedContainers.Remove(Key) > 0) RebuildContainerBars();
}

void UVehicleHUDWidget::HandleContainerFillChanged(AWasteDropOffPointBase* Container)
{
    TrackContainer(Container);
}

// Rebuilds the bars only when the picture changes: a container gets its first waste, is emptied,
// or crosses the urgent fraction in either direction. Other fill changes leave the row alone.
void UVehicleHUDWidget::TrackContainer(AWasteDropOffPointBase* Container)
{
    if (!ContainerBarBox || !Container) return;
    const TWeakObjectPtr<AWasteDropOffPointBase> Key(Container);
    // A tiny threshold instead of zero, so a remainder left by float subtraction counts as empty.
    const bool bHasWaste = Container->CurrentStoredWeight > 0.0001f;
    const bool bListed = TrackedContainers.Contains(Key);
    if (bHasWaste && !bListed)
    {
        TrackedContainers.Add(Key);
        RebuildContainerBars();
    }
    else if (!bHasWaste && bListed)
    {
        TrackedContainers.Remove(Key);
        RebuildContainerBars();
    }
    else if (bHasWaste && bListed)
    {
        const bool bUrgent = Container->MaximumCapacity > 0.0001f &&
                             Container->CurrentStoredWeight / Container->MaximumCapacity >= ContainerUrgentFillFraction;
        // UrgentContainers holds the result of the last rebuild, so a difference means the
        // container has crossed the limit since then. Without a usable capacity it never counts as
        // urgent.
        if (bUrgent != UrgentContainers.Contains(Key)) RebuildContainerBars();
    }
}

FSlateFontInfo UVehicleHUDWidget::ContainerLabelFont() const
{
    // A bar's percentage is about as wide as its bar: "100%" at this size spans a little over the 26 px
    // bar, so side by side the labels keep most of the gap between the bars.
    FSlateFontInfo Font = HUDFont;
    Font.Size = std::max(12.f, std::round(HUDFont.Size * 0.85f));
    return Font;
}

// Chooses which containers get a bar, then brings the box in line. With a limit of 3 and A, B, C,
// D tracked, of which only D is urgent, D is chosen first, then A and B. They appear in tracked
// order as A, B, D, followed by "+" for C.
void UVehicleHUDWidget::RebuildContainerBars()
{
    if (!ContainerBarBox) return;
    // Dead entries go first, because the loops below use Get() without a null test.
    TrackedContainers.RemoveAll([](const TWeakObjectPtr<AWasteDropOffPointBase>& C) { return !C.IsValid(); });
    // At least one bar, even if the setting is zero or negative.
    const int32 Limit = std::max(MaxVisibleContainerBars, 1);
    UrgentContainers.Reset();
    TArray<TWeakObjectPtr<AWasteDropOffPointBase>> Chosen;
    for (const TWeakObjectPtr<AWasteDropOffPointBase>& C : TrackedContainers)
    {
        const AWasteDropOffPointBase* Container = C.Get();
        if (Container->MaximumCapacity > 0.0001f && Container->CurrentStoredWeight / Container->MaximumCapacity >= ContainerUrgentFillFraction)
        {
            // Every urgent container is recorded, also those beyond the limit. TrackContainer
            // compares against this set, and one left out would cause a rebuild at each of its
            // fill changes.
            UrgentContainers.Add(C);
            if (Chosen.Num() < Limit) Chosen.AddUnique(C);
        }
    }
    // Second pass: the remaining places go to the others in tracked order. AddUnique skips the
    // urgent ones already chosen.
    for (const TWeakObjectPtr<AWasteDropOffPointBase>& C : TrackedContainers)
        if (Chosen.Num() < Limit) Chosen.AddUnique(C);

    // Collected first and removed afterwards, since removing from the map while walking it would
    // upset the iteration.
    TArray<TWeakObjectPtr<AWasteDropOffPointBase>> Stale;
    for (const auto& Pair : ContainerBars)
        if (!Chosen.Contains(Pair.Key)) Stale.Add(Pair.Key);
    for (const TWeakObjectPtr<AWasteDropOffPointBase>& C : Stale)
    {
        if (UContainerProgressBarWidget* Bar = ContainerBars.FindRef(C)) Bar->RemoveFromParent();
        ContainerBars.Remove(C);
    }

    TArray<UWidget*> Wanted;
    // Walking the tracked list rather than Chosen keeps the bars in a steady order: a container
    // that turns urgent doesn't jump to the front. Existing bars are reused, and new ones are made
    // only for newly chosen containers.
    for (const TWeakObjectPtr<AWasteDropOffPointBase>& C : TrackedContainers)
    {
        if (!Chosen.Contains(C)) continue;
        UContainerProgressBarWidget* Bar = ContainerBars.FindRef(C);
        if (!Bar)
        {
            UClass* BarClass = ContainerBarClass.Get() ? ContainerBarClass.Get() : UContainerProgressBarWidget::StaticClass();
            Bar = Cast<UContainerProgressBarWidget>(CreateWidget<UUserWidget>(this, BarClass));
            if (!Bar) continue;
            Bar->ApplySharedFont(ContainerLabelFont());
            Bar->SetContainer(C.Get());
            ContainerBars.Add(C, Bar);
        }
        Wanted.Add(Bar);
    }
    if (Wanted.Num() < TrackedContainers.Num() && MoreContainersIndicator) Wanted.Add(MoreContainersIndicator);
    // Compares the children and their order, so an unchanged row is not torn down and laid out
    // again.
    if (ContainerBarBox->GetAllChildren() == Wanted) return;
    ContainerBarBox->ClearChildren();
    for (UWidget* Child : Wanted)
    {
        UWrapBoxSlot* Slot = ContainerBarBox->AddChildToWrapBox(Child);
        if (!Slot) continue;
        Slot->SetHorizontalAlignment(HAlign_Left);
        Slot->SetVerticalAlignment(Child == MoreContainersIndicator ? VAlign_Center : VAlign_Top);
    }
}

// Switches between the cargo bars and the container card. The bars give way as soon as the vehicle
// counts as a hauler, but the card itself shows only while a job is hitched.
void UVehicleHUDWidget::RefreshHaulerCard(ASorvoVanPawn* Vehicle)
{
    UWorld* World = GetWorld();
    const UContainerHaulageSubsystem* Haulage =
        UGameInstance::GetSubsystem<UContainerHaulageSubsystem>(World ? World->GetGameInstance() : nullptr);
    const UContainerHaulageComponent* Hitch = Vehicle ? Vehicle->GetHaulageComponent() : nullptr;
    // A hauler needs a haulage component owned by a van, and the subsystem must not want a
    // borrowed truck for it. A true result also proves Hitch and Haulage non-null, which the job
    // lookup below relies on.
    const bool bHauler = Hitch && Cast<ASorvoVanPawn>(Hitch->GetOwner()) && Haulage && !Haulage->NeedsBorrowedTruck(Vehicle);
    // The visibilities are written only when the mode flips, so the saved values come back once
    // and aren't forced on every refresh.
    if (bHauler != bHaulerCardMode)
    {
        bHaulerCardMode = bHauler;
        if (CargoBarContainer) CargoBarContainer->SetVisibility(bHauler ? ESlateVisibility::Collapsed : SavedCargoBarVisibility);
        if (TotalCapacityText) TotalCapacityText->SetVisibility(bHauler ? ESlateVisibility::Collapsed : SavedTotalCapacityVisibility);
    }
    if (!HaulerContainerCard) return;
    // A job id of 0 means nothing is hitched, so no lookup is made.
    const FContainerHaulJob* Job = bHauler && Hitch->GetHitchedJobId() != 0 ? Haulage->FindJob(Hitch->GetHitchedJobId()) : nullptr;
    if (!Job)
    {
        HaulerContainerCard->SetVisibility(ESlateVisibility::Collapsed);
        // Forgets the last picture, so the next job sets its image and box width afresh.
        HaulerCardState.Reset();
        return;
    }
    UTexture2D* Picture = nullptr;
    // Only jobs without a supply resource get a picture; the others show the name alone.
    if (Job->SupplyResourceId.IsNone())
    {
        const AWasteDropOffPointBase* Bay = Job->SourceBay.Get();
        // Small only when the bay is still there and within the small limit. A bay that is gone,
        // or a larger one, gives the large icon.
        const bool bLarge = !(Bay && Bay->MaximumCapacity <= SmallContainerMaxCapacityKg);
        Picture = GetContainerIconForWasteType(Job->DominantType, bLarge);
    }
    if (Picture != HaulerCardState.Get())
    {
        HaulerCardState = Picture;
        if (Picture && HaulerContainerImage && HaulerContainerImageBox)
        {
            HaulerContainerImage->SetBrushFromTexture(Picture, false);
            // Width follows the picture's proportions at a fixed height: 512 by 256 gives a box
            // twice as wide as high. A texture without a height is treated as square, which avoids
            // a division by zero.
            const float Ratio = Picture->GetSizeY() < 1 ? 1.f : float(Picture->GetSizeX()) / float(Picture->GetSizeY());
            HaulerContainerImageBox->SetWidthOverride(HaulerContainerImageHeight * Ratio);
        }
    }
    if (HaulerContainerImageBox)
        HaulerContainerImageBox->SetVisibility(Picture ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    if (HaulerContainerText) HaulerContainerText->SetText(FText::AsCultureInvariant(Job->ContainerName));
    HaulerContainerCard->SetVisibility(ESlateVisibility::HitTestInvisible);
}

void UVehicleHUDWidget::RefreshFuel(ASorvoVanPawn* Vehicle)
{
    const UTruckFuelComponent* Tank = Vehicle ? Vehicle->GetFuelComponent() : nullptr;
    // Without a tank the readout keeps what it last showed.
    if (!Tank) return;
    const float Fuel = Tank->GetCurrentFuel();
    const int32 Rounded = int32(std::floor(Fuel + 0.5f));
    // Pulses when the shown whole number changes within one vehicle, as from 41.6 (shown as 42) to
    // 41.4 (41). Changing trucks alters the number too, but that is no fuel use, so the source is
    // compared first.
    if (Vehicle == FuelSource.Get() && Rounded != LastFuelWhole) FuelPulse.Trigger();
    FuelSource = Vehicle;
    LastFuelWhole = Rounded;
    const float Max = Tank->GetMaxFuel();
    // A tank without capacity reads as empty instead of dividing by zero.
    if (FuelBar) FuelBar->SetValue(Max > 0.0001f ? Fuel / Max : 0.f);
    const bool bElectric = Tank->IsElectric();
    ShowReadout(FuelLabelText, ShownFuelLabel, bElectric, 0, 0,
                [&] { return bElectric ? LOCTEXT("BatteryLabel", "BATTERY") : LOCTEXT("FuelLabel", "FUEL"); });
    const int32 RoundedMax = int32(std::floor(Max + 0.5f));
    // bElectric is part of the key because it changes the unit: an electric truck with the same
    // two numbers as a diesel one still needs a new text.
    ShowReadout(FuelValueText, ShownFuel, Rounded, RoundedMax, bElectric, [&] {
        return FText::Format(bElectric ? LOCTEXT("BatteryKwh", "{0} / {1} kWh") : LOCTEXT("FuelLitres", "{0} / {1} L"),
                             FText::AsNumber(Rounded), FText::AsNumber(RoundedMax));
    });
}

// Shows the funds and starts the flash that NativeTick plays, in the gain or the spend colour.
void UVehicleHUDWidget::RefreshCredits()
{
    UWorld* World = GetWorld();
    const USorvoEconomySubsystem* Economy = UGameInstance::GetSubsystem<USorvoEconomySubsystem>(World ? World->GetGameInstance() : nullptr);
    if (!CreditsValueText || !Economy) return;
    const float Funds = Economy->GetFunds();
    // Compares whole hundredths, so a change too small to show causes no flash. Funds of 12.34
    // give 1234; LastCreditsWhole holds this figure, not whole units.
    const int64 Hundredths = int64(std::llround(double(Funds) * 100.0));
    // The first reading only sets the starting point, so opening the HUD doesn't flash.
    if (bHasLastCredits && Hundredths != LastCreditsWhole)
    {
        CreditsFlashColor = Hundredths > LastCreditsWhole ? CreditsGainFlashColor : CreditsSpendFlashColor;
        CreditsPulse.Trigger();
    }
    LastCreditsWhole = Hundredths;
    bHasLastCredits = true;
    // The symbol follows the currency setting.
    ShowReadout(CreditsValueText, ShownCredits, BitsOf(Funds), int64(GetCurrencySetting()), 0,
                [&] { return FText::AsCultureInvariant(FormatMoney(Funds, 2)); });
}

// Called from NativeTick outside the vehicle refresh, so the balance stays current while the
// player is in no van.
void UVehicleHUDWidget::RefreshGoldLids()
{
    if (!GoldLidsText || !GoldLidsRow) return;
    UWorld* World = GetWorld();
    const UPremiumWalletSubsystem* Wallet = UGameInstance::GetSubsystem<UPremiumWalletSubsystem>(World ? World->GetGameInstance() : nullptr);
    if (!Wallet)
    {
        GoldLidsRow->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    GoldLidsRow->SetVisibility(ESlateVisibility::HitTestInvisible);
    const int32 Balance = Wallet->GetBalance();
    if (Balance == LastGoldLids) return;
    // -1 marks that no balance has been shown yet, so the first one appears without a pulse.
    if (LastGoldLids != -1) GoldLidsPulse.Trigger();
    LastGoldLids = Balance;
    GoldLidsText->SetText(FText::AsNumber(Balance));
}

void UVehicleHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Read before Tick, which may end the pulse. The frame in which it ends then still passes the
    // test below, with T at 0, and puts the base colour back; otherwise the text would keep a
    // tint.
    const bool bCreditsWasActive = CreditsPulse.bActive;
    CreditsPulse.Tick(InDeltaTime);
    FuelPulse.Tick(InDeltaTime);
    GoldLidsPulse.Tick(InDeltaTime);
    if (CreditsValueText && (bCreditsWasActive || CreditsPulse.bActive))
    {
        const float T = CreditsPulse.bActive && CreditsPulse.Duration > 0.f
                            ? std::clamp(FHUDPulse::Evaluate(CreditsPulse.Elapsed / CreditsPulse.Duration), 0.f, 1.f)
                            : 0.f;
        // Blends from the base colour to the flash colour by the pulse's strength: T 0 is the
        // base, T 1 the full flash, 0.5 halfway.
        CreditsValueText->SetColorAndOpacity(FSlateColor(CreditsBaseColor + (CreditsFlashColor - CreditsBaseColor) * T));
    }
    // Stands before the interval check, so the bars follow a resized window or a moved minimap at
    // once.
    FitContainerBarBox(MyGeometry);
    RefreshTimer += InDeltaTime;
    if (RefreshTimer < RefreshInterval) return;
    // Reset to zero rather than reduced by the interval, so a long frame leads to one refresh and
    // not to several in a row.
    RefreshTimer = 0.f;
    RefreshGoldLids();
    if (ASorvoVanPawn* Vehicle = Cast<ASorvoVanPawn>(GetOwningPlayerPawn())) RefreshFromVehicle(Vehicle);
}

// Moves the money to the right edge but keeps the height the layout gave it. It acts only when the
// text sits directly on a canvas.
void UVehicleHUDWidget::PlaceFundsTopRight()
{
    UCanvasPanelSlot* Slot = CreditsValueText ? Cast<UCanvasPanelSlot>(CreditsValueText->Slot) : nullptr;
    if (!Slot) return;
    // Its top on a 1080-pixel-high screen, as the layout had it.
    const FAnchors Anchors = Slot->GetAnchors();
    const FMargin Offsets = Slot->GetOffsets();
    // Works out the top edge from a point anchor: with anchor 0, offset 40, alignment 0.5 and
    // height 32 it is 40 - 16 = 24. Stretched anchors carry no such position, so 24 is used. All
    // of this has to be read before the slot is changed below.
    const double Top = Anchors.Minimum == Anchors.Maximum
                           ? Anchors.Minimum.Y * 1080.0 + Offsets.Top - Slot->GetAlignment().Y * Offsets.Bottom
                           : 24.0;
    Slot->SetAnchors(FAnchors(1.f, 0.f));
    Slot->SetAlignment(FVector2D(1.0, 0.0));
    Slot->SetAutoSize(true);
    Slot->SetPosition(FVector2D(-MoneyRightMargin, std::max(Top, 8.0)));
    CreditsValueText->SetJustification(ETextJustify::Right);
}

// A whole percentage from 0 to 100. Any real load shows at least 1, so 3 kg of 1000 reads 1% and
// not 0%, and an overload such as 1200 of 1000 stops at 100. No load or no capacity gives 0.
int32 UVehicleHUDWidget::CollectedPercent(float LoadKg, float CapacityKg)
{
    if (LoadKg <= 0.0001f || CapacityKg <= 0.0001f) return 0;
    return std::clamp(int32(std::lround(double(LoadKg) * 100.0 / double(CapacityKg))), 1, 100);
}

int32 UVehicleHUDWidget::CollectedPercentOf(const UCollectionComponent& Collection, const UTruckUpgradeComponent& Upgrades)
{
    // The capacities the cargo bars show: the shared pool as a whole, else the fullest of the vehicle's
    // own compartments, so "Collected" reads what the fullest bar reads.
    if (Upgrades.IsSharedCapacityPool())
        return CollectedPercent(Collection.GetTotalCargoWeightKg(), Upgrades.GetSharedPoolCapacityKg());
    // Compartments holding 200 of 400 and 90 of 100 give 50 and 90, so the result is 90. An empty
    // list leaves 0.
    int32 Fullest = 0;
    for (const FWasteCargoLoad& Load : Collection.CargoLoads)
        Fullest = std::max(Fullest, CollectedPercent(Load.WeightKg, Upgrades.GetWasteTypeCapacityKg(Load.WasteType)));
    return Fullest;
}

// One refresh of all that depends on the vehicle. Readouts go through ShowReadout and are rebuilt
// only on a change; the dials are set each time, as they move between whole numbers.
void UVehicleHUDWidget::RefreshFromVehicle(ASorvoVanPawn* Vehicle)
{
    if (!Vehicle) return;
    RefreshHaulerCard(Vehicle);
    if (const USorvoVanMovementComponent* Movement = Vehicle->GetVanMovementComponent())
    {
        // Converts centimetres per second to miles per hour; 1000 gives 22.37, shown as 22. The
        // absolute value makes reversing read as a positive speed.
        const float Mph = std::fabs(Movement->GetForwardSpeed()) * 0.0223694f;
        // The divisor is at least 1, so a vehicle without a top speed gives no division by zero,
        // and the clamp holds the dial at full beyond it.
        if (SpeedBar) SpeedBar->SetValue(std::clamp(Mph / std::max(Movement->MaxForwardSpeed * 0.0223694f, 1.f), 0.f, 1.f));
        const int32 ShownMph = int32(std::floor(Mph + 0.5f));
        ShowReadout(SpeedValueText, ShownSpeed, ShownMph, 0, 0,
                    [&] { return FText::Format(LOCTEXT("SpeedMph", "{0} mph"), FText::AsNumber(ShownMph)); });
        const float RPM = Movement->GetEngineRPM();
        if (RPMBar) RPMBar->SetValue(std::clamp(RPM / std::max(Movement->GetMaxRPM(), 1.f), 0.f, 1.f));
        const int32 ShownRPMValue = int32(std::lround(RPM));
        ShowReadout(RPMValueText, ShownRPM, ShownRPMValue, 0, 0, [&] { return FText::AsNumber(ShownRPMValue); });
        const int32 Gear = Movement->GetCurrentGear();
        ShowReadout(GearValueText, ShownGear, Gear, 0, 0, [&] { return FText::AsNumber(Gear); });
        if (TotalCapacityText)
        {
            const UTruckUpgradeComponent* Upgrades = Vehicle->GetUpgradeComponent();
            const UCollectionComponent* Collection = Vehicle->GetCollectionComponent();
            int32 Percent = 0;
            if (Collection && Upgrades)
                Percent = CollectedPercentOf(*Collection, *Upgrades);
            else if (Collection)
                Percent = CollectedPercent(Collection->GetTotalCargoWeightKg(),
                                           Movement->GetMaxGrossVehicleWeightKg() - Movement->GetBaseVehicleWeightKg());
            ShowReadout(TotalCapacityText, ShownCapacity, Percent, 0, 0,
                        [&] { return FText::Format(LOCTEXT("CollectedPercent", "Collected: {0}%"), FText::AsNumber(Percent)); });
        }
    }
    RefreshFuel(Vehicle);
    RefreshCredits();
    RefreshTiredness();
}

// Moves the dial on every call but writes the text only when the rounded percentage changes. The
// dial therefore has to be set before the early return.
void UVehicleHUDWidget::RefreshTiredness()
{
    UWorld* World = GetWorld();
    const UTirednessSubsystem* Tiredness = UGameInstance::GetSubsystem<UTirednessSubsystem>(World ? World->GetGameInstance() : nullptr);
    if (!Tiredness) return;
    if (TirednessBar) TirednessBar->SetValue(Tiredness->GetTirednessPercent());
    const int32 Rounded = int32(std::lround(Tiredness->GetCurrentTiredness()));
    if (Rounded == LastTirednessShown) return;
    LastTirednessShown = Rounded;
    if (TirednessValueText) TirednessValueText->SetText(FText::Format(LOCTEXT("Tiredness", "{0}%"), FText::AsNumber(Rounded)));
}

#undef LOCTEXT_NAMESPACE
