#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WrapBox.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"

#include <cmath>

#include <limits>

KP_BEGIN_CLASS(UVehicleHUDWidget)
KP_PROPERTY(ContainerBarBox, Editable)
KP_PROPERTY(ContainerBarClass, Editable)
KP_PROPERTY(ContainerBars, ReadOnly)
KP_PROPERTY(MaxVisibleContainerBars, Editable)
KP_PROPERTY(ContainerUrgentFillFraction, Editable)
KP_PROPERTY(MoreContainersIndicator, Editable)
KP_PROPERTY(SpeedLabelText, Editable)
KP_PROPERTY(SpeedBar, Editable)
KP_PROPERTY(SpeedValueText, Editable)
KP_PROPERTY(RPMLabelText, Editable)
KP_PROPERTY(RPMBar, Editable)
KP_PROPERTY(RPMValueText, Editable)
KP_PROPERTY(GearValueText, Editable)
KP_PROPERTY(FuelLabelText, Editable)
KP_PROPERTY(FuelBar, Editable)
KP_PROPERTY(FuelValueText, Editable)
KP_PROPERTY(CreditsLabelText, Editable)
KP_PROPERTY(CreditsValueText, Editable)
KP_PROPERTY(TirednessLabelText, Editable)
KP_PROPERTY(TirednessBar, Editable)
KP_PROPERTY(TirednessValueText, Editable)
KP_PROPERTY(StrikesRow, Editable)
KP_PROPERTY(StrikesLabelText, Editable)
KP_PROPERTY(StrikesValueText, Editable)
KP_PROPERTY(CargoBarContainer, Editable)
KP_PROPERTY(TotalCapacityText, Editable)
KP_PROPERTY(SorvoCapacityPanelClass, Editable)
KP_PROPERTY(SorvoCapacityPanel, Editable)
KP_PROPERTY(HaulerContainerCard, Editable)
KP_PROPERTY(HaulerContainerImageBox, Editable)
KP_PROPERTY(HaulerContainerImage, Editable)
KP_PROPERTY(HaulerContainerText, Editable)
KP_PROPERTY(HaulerContainerImageHeight, Editable)
KP_PROPERTY(SmallContainerMaxCapacityKg, Editable)
KP_PROPERTY(HaulerCardMargin, Editable)
KP_PROPERTY(RefreshInterval, Editable)
KP_PROPERTY(CreditsGainFlashColor, Editable)
KP_PROPERTY(CreditsSpendFlashColor, Editable)
KP_PROPERTY(MoneyRightMargin, Editable)
KP_PROPERTY(GoldLidsRow, Editable)
KP_PROPERTY(GoldLidsText, Editable)
KP_END_CLASS()

FHUDPulse UVehicleHUDWidget::MakeReadoutPulse()
{
    FHUDPulse Pulse;
    Pulse.Duration = 0.28f;
    Pulse.PeakScale = 1.08f;
    Pulse.Cooldown = 0.4f;
    Pulse.Elapsed = 0.f;
    // The first trigger is never held back by the cooldown.
    Pulse.TimeSinceTrigger = std::numeric_limits<float>::max();
    Pulse.bActive = false;
    return Pulse;
}

UVehicleHUDWidget::UVehicleHUDWidget()
    : CreditsPulse(MakeReadoutPulse()), FuelPulse(MakeReadoutPulse()), GoldLidsPulse(MakeReadoutPulse())
{
}

void UVehicleHUDWidget::NativeConstruct()
{
    Super::NativeConstruct();
    FuelPulse.PeakScale = 1.06f;
    // The hauler card collapses these; remember what to give them back.
    if (CargoBarContainer) CargoBarVisibility = CargoBarContainer->GetVisibility();
    if (TotalCapacityText) TotalCapacityVisibility = TotalCapacityText->GetVisibility();
    if (CreditsValueText) CreditsBaseColor = CreditsValueText->ColorAndOpacity.GetSpecifiedColor();
    if (!FuelValueText) BuildFuelReadout();
}

void UVehicleHUDWidget::BuildFuelReadout()
{
    // Without a designed layout the fuel still shows: its label and value on a line of their own at the
    // bottom right of the screen.
    auto* Canvas = Cast<UCanvasPanel>(WidgetTree->RootWidget);
    if (!Canvas)
    {
        if (WidgetTree->RootWidget) return;
        Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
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
    Slot->SetPosition(FVector2D(-MoneyRightMargin, -24.0));
}

void UVehicleHUDWidget::RefreshFuel(ASorvoVanPawn* Vehicle)
{
    const UTruckFuelComponent* Tank = Vehicle ? Vehicle->GetFuelComponent() : nullptr;
    if (!Tank) return;
    const float Fuel = Tank->GetCurrentFuel();
    const int32 Rounded = int32(std::floor(Fuel + 0.5f));
    if (Vehicle == FuelVehicle.Get() && Rounded != LastShownFuel) FuelPulse.Trigger();
    FuelVehicle = Vehicle;
    LastShownFuel = Rounded;
    const float Max = Tank->GetMaxFuel();
    if (FuelBar) FuelBar->SetPercent(Max > 0.0001f ? Fuel / Max : 0.f);
    if (FuelLabelText) FuelLabelText->SetText(FText::AsCultureInvariant(Tank->IsElectric() ? TEXT("BATTERY") : TEXT("FUEL")));
    if (FuelValueText)
        FuelValueText->SetText(FText::AsCultureInvariant(
            FString::Printf(Tank->IsElectric() ? TEXT("%d / %d kWh") : TEXT("%d / %d L"), Rounded, int32(std::floor(Max + 0.5f)))));
}

void UVehicleHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    RefreshTimer += InDeltaTime;
    if (RefreshTimer < RefreshInterval) return;
    RefreshTimer = 0.f;
    RefreshTiredness();
    RefreshFuel(Cast<ASorvoVanPawn>(GetOwningPlayerPawn()));
}

void UVehicleHUDWidget::RefreshTiredness()
{
    UWorld* World = GetWorld();
    const UTirednessSubsystem* Tiredness = UGameInstance::GetSubsystem<UTirednessSubsystem>(World ? World->GetGameInstance() : nullptr);
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    if (!Tiredness || !Settings) return;
    const float Points = Tiredness->GetTirednessPercent() * 100.f;
    if (TirednessBar) TirednessBar->SetPercent(Tiredness->GetTirednessPercent());
    const FString Shown = FString::Printf(TEXT("%d%%"), int32(std::lround(Points)));
    if (Shown == TirednessWarning) return;
    TirednessWarning = Shown;
    if (TirednessValueText) TirednessValueText->SetText(FText::AsCultureInvariant(Shown));
}
