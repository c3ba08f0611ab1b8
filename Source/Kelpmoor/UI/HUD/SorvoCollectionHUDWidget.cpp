#include "Kelpmoor/UI/HUD/SorvoCollectionHUDWidget.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"

#define LOCTEXT_NAMESPACE "CollectionHUD"

KP_IMPLEMENT_CLASS(USorvoCollectionHUDWidget)

void USorvoCollectionHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    WidgetTree->RootWidget = Root;
    CollectPromptText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("CollectPromptText"));
    CollectPromptText->SetVisibility(ESlateVisibility::Collapsed);
    Root->AddChild(CollectPromptText);
    ProgressText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("ProgressText"));
    ProgressText->SetVisibility(ESlateVisibility::Collapsed);
    Root->AddChild(ProgressText);
}

void USorvoCollectionHUDWidget::SetCollectionProgress(bool bInIsCollecting, float InProgressFraction)
{
    bIsCollecting = bInIsCollecting;
    ProgressFraction = bInIsCollecting ? FMath::Clamp(InProgressFraction, 0.f, 1.f) : 0.f;
    if (ProgressText)
    {
        ProgressText->SetText(FText::AsPercent(ProgressFraction));
        ProgressText->SetVisibility(bIsCollecting ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    }
}

void USorvoCollectionHUDWidget::SetCollectPromptVisible(bool bVisible, EWasteType WasteType)
{
    if (!CollectPromptText)
    {
        return;
    }
    if (bVisible)
    {
        CollectPromptText->SetText(FText::Format(LOCTEXT("CollectPrompt", "Press E to collect {0}"),
                                                 StaticEnum<EWasteType>()->GetDisplayNameTextByValue(int64(WasteType))));
    }
    CollectPromptText->SetVisibility(bVisible ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
}

#undef LOCTEXT_NAMESPACE
