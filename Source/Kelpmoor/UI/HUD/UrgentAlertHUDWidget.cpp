#include "Kelpmoor/UI/HUD/UrgentAlertHUDWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Engine/UI/SlateBrush.h"

#include <cmath>

KP_IMPLEMENT_CLASS(UUrgentAlertHUDWidget)

void UUrgentAlertHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    if (WidgetTree->RootWidget) return;
    UCanvasPanel* Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;
    UBorder* Card = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("AlertCard")));
    Card->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.6f)));
    Card->SetPadding(FMargin(16.f, 8.f, 16.f, 8.f));
    UCanvasPanelSlot* CardSlot = Canvas->AddChildToCanvas(Card);
    CardSlot->SetAnchors(FAnchors(0.5f, 0.14f));
    CardSlot->SetAlignment(FVector2D(0.5, 0.5));
    CardSlot->SetAutoSize(true);
    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Card->SetContent(Column);
    UCommonTextBlock* Title = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("AlertTitle")));
    Title->SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 0.7f, 0.25f, 1.f)));
    Title->SetJustification(ETextJustify::Center);
    Column->AddChildToVerticalBox(Title);
    UCommonTextBlock* Place = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("AlertPlace")));
    Place->SetJustification(ETextJustify::Center);
    Column->AddChildToVerticalBox(Place);
    TitleText = Title;
    PlaceText = Place;
    AlertCard = Card;
    Card->SetVisibility(ESlateVisibility::Collapsed);
    // The widget keeps ticking while no card shows; only the card comes and goes.
    SetVisibility(ESlateVisibility::HitTestInvisible);
}

void UUrgentAlertHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    GatherTimer -= InDeltaTime;
    if (GatherTimer > 0.f) return;
    GatherTimer = GatherIntervalSeconds;
    GatherAlerts();
}

FString UUrgentAlertHUDWidget::UpdateTirednessAlert(float Tiredness, float SleepThreshold, bool& bInOutTired, bool& bInOutExhausted)
{
    bInOutExhausted = bInOutExhausted ? Tiredness >= SleepThreshold - (TiredRaise - TiredClear) : Tiredness >= SleepThreshold;
    if (bInOutExhausted)
    {
        bInOutTired = false;
        return TEXT("Exhausted - you may fall asleep at the wheel");
    }
    bInOutTired = bInOutTired ? Tiredness >= TiredClear : Tiredness >= TiredRaise;
    return bInOutTired ? FString::Printf(TEXT("Getting tired (%d%%)"), int32(std::lround(Tiredness))) : FString();
}

void UUrgentAlertHUDWidget::GatherAlerts()
{
    UWorld* World = GetWorld();
    const UTirednessSubsystem* Tiredness = UGameInstance::GetSubsystem<UTirednessSubsystem>(World ? World->GetGameInstance() : nullptr);
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    if (!Tiredness || !Settings) return;
    const FString Alert =
        UpdateTirednessAlert(Tiredness->GetCurrentTiredness(), Settings->SleepChanceThreshold, bTired, bExhausted);
    if (Alert == TirednessAlert) return;
    TirednessAlert = Alert;
    if (TitleText) TitleText->SetText(FText::AsCultureInvariant(Alert));
    if (PlaceText) PlaceText->SetText(NSLOCTEXT("Alerts", "RestAtYard", "Rest at the Truck Yard"));
    if (AlertCard) AlertCard->SetVisibility(Alert.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
}
