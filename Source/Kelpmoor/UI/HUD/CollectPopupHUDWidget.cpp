#include "Kelpmoor/UI/HUD/CollectPopupHUDWidget.h"

#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UCollectPopupHUDWidget)
KP_PROPERTY(BannerSeconds, Editable)
KP_END_CLASS()

namespace {
const FLinearColor CollectPopupTitleColor(1.f, 0.85f, 0.25f, 1.f);
const FLinearColor CollectPopupDetailColor(1.f, 1.f, 1.f, 1.f);
} // namespace

void UCollectPopupHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;
    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("BannerColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
    ColumnSlot->SetAnchors(FAnchors(0.5f, 0.22f, 0.5f, 0.22f));
    ColumnSlot->SetAlignment(FVector2D(0.5, 0.5));
    ColumnSlot->SetAutoSize(true);
    TitleText = SorvoUI::MakeTextLine(WidgetTree, FText::GetEmpty(), 40.f, CollectPopupTitleColor);
    DetailText = SorvoUI::MakeTextLine(WidgetTree, FText::GetEmpty(), 20.f, CollectPopupDetailColor);
    Column->AddChildToVerticalBox(TitleText);
    Column->AddChildToVerticalBox(DetailText);
    SetVisibility(ESlateVisibility::HitTestInvisible);
    Column->SetVisibility(ESlateVisibility::Collapsed);
    BindToPlayerVehicle();
}

void UCollectPopupHUDWidget::NativeDestruct()
{
    if (UBinCollectFeedbackComponent* Feedback = BoundFeedback.Get())
    {
        Feedback->OnStreakBanner.RemoveDynamic(this, &UCollectPopupHUDWidget::HandleStreakBanner);
    }
    BoundFeedback.Reset();
    Super::NativeDestruct();
}

void UCollectPopupHUDWidget::BindToPlayerVehicle()
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwningPlayerPawn());
    UBinCollectFeedbackComponent* Feedback = Van ? Van->CollectFeedback : nullptr;
    if (Feedback == BoundFeedback.Get())
    {
        return;
    }
    if (UBinCollectFeedbackComponent* Old = BoundFeedback.Get())
    {
        Old->OnStreakBanner.RemoveDynamic(this, &UCollectPopupHUDWidget::HandleStreakBanner);
    }
    BoundFeedback = Feedback;
    if (Feedback)
    {
        Feedback->OnStreakBanner.AddUniqueDynamic(this, &UCollectPopupHUDWidget::HandleStreakBanner);
    }
}

void UCollectPopupHUDWidget::HandleStreakBanner(const FText& Title, const FText& Detail, float Bonus, float EXP)
{
    if (!TitleText || !DetailText)
    {
        return;
    }
    FString Line = Detail.ToString();
    if (Bonus > 0.f)
    {
        Line += TEXT("  ") + SorvoUI::FormatMoneyWhole(Bonus);
    }
    if (EXP > 0.f)
    {
        Line += FString::Printf(TEXT("  +%.0f XP"), EXP);
    }
    TitleText->SetText(Title);
    DetailText->SetText(FText::FromString(Line));
    if (UWidget* Column = TitleText->GetParent())
    {
        Column->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
    BannerRemaining = BannerSeconds;
}

FString UCollectPopupHUDWidget::GetBannerText() const
{
    if (BannerRemaining <= 0.f || !TitleText || !DetailText)
    {
        return FString();
    }
    return TitleText->GetText().ToString() + TEXT(" | ") + DetailText->GetText().ToString();
}

void UCollectPopupHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    BindToPlayerVehicle();
    if (BannerRemaining <= 0.f)
    {
        return;
    }
    BannerRemaining -= InDeltaTime;
    if (BannerRemaining <= 0.f && TitleText)
    {
        if (UWidget* Column = TitleText->GetParent())
        {
            Column->SetVisibility(ESlateVisibility::Collapsed);
        }
    }
}
