/*
 * Switches the collection widgets on and off as the caller reports progress and prompts.
 * Everything starts collapsed, and the setters tolerate a missing widget.
 */
#include "Kelpmoor/UI/HUD/SorvoCollectionHUDWidget.h"

#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/HUD/SorvoProgressBar.h"

#define LOCTEXT_NAMESPACE "CollectionHUD"

KP_BEGIN_CLASS(USorvoCollectionHUDWidget)
KP_REFERENCE(CollectionProgressBar, Editable)
KP_REFERENCE(CollectingText, Editable)
KP_REFERENCE(CollectPromptText, Editable)
KP_END_CLASS()

void USorvoCollectionHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // Has to come before the bar's visibility and percentage are set, so that they go to the bar
    // that stays in the layout. A null bar comes back as null.
    CollectionProgressBar = ReplaceWithSorvoProgressBar(WidgetTree, CollectionProgressBar);
    if (CollectingText) CollectingText->SetText(FText::FromString(TEXT("Collecting")));
    if (CollectionProgressBar)
    {
        CollectionProgressBar->SetVisibility(ESlateVisibility::Collapsed);
        CollectionProgressBar->SetPercent(0.f);
    }
    if (CollectingText) CollectingText->SetVisibility(ESlateVisibility::Collapsed);
    if (CollectPromptText) CollectPromptText->SetVisibility(ESlateVisibility::Collapsed);
}

void USorvoCollectionHUDWidget::SetCollectionProgress(bool bIsCollecting, float ProgressFraction)
{
    // HitTestInvisible shows a widget without letting it catch the mouse; Collapsed also frees its
    // layout space.
    const ESlateVisibility Shown = bIsCollecting ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed;
    if (CollectionProgressBar)
    {
        CollectionProgressBar->SetVisibility(Shown);
        CollectionProgressBar->SetPercent(ProgressFraction);
    }
    if (CollectingText) CollectingText->SetVisibility(Shown);
}

void USorvoCollectionHUDWidget::SetCollectPromptVisible(bool bVisible, EWasteType WasteType)
{
    if (!CollectPromptText) return;
    CollectPromptText->SetVisibility(bVisible ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    // The text is rewritten just when the prompt is shown, so WasteType doesn't matter when hiding
    // it.
    if (bVisible)
        CollectPromptText->SetText(FText::Format(LOCTEXT("CollectPrompt", "Hold F to Collect {0}"),
                                                 StaticEnum<EWasteType>()->GetDisplayNameTextByValue(int64(WasteType))));
}

#undef LOCTEXT_NAMESPACE
