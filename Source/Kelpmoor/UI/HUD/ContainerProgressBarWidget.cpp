/*
 * Builds a small column of percentage, icon and upright bar, and keeps it in step with one waste
 * container. SetContainer moves the fill subscription from the old container to the new one; it
 * and the change handler both end in Refresh, which reads the container afresh and updates the
 * bar, text and icon. The container is held weakly, so it may vanish before the widget does. The
 * icon is chosen again only when the waste type or size class changes.
 */
#include "Kelpmoor/UI/HUD/ContainerProgressBarWidget.h"

#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/SorvoProgressBar.h"

#include <algorithm>
#include <cmath>

#define LOCTEXT_NAMESPACE "ContainerBar"

KP_BEGIN_CLASS(UContainerProgressBarWidget)
KP_REFERENCE(FillBar, Editable)
KP_REFERENCE(NameText, Editable)
KP_REFERENCE(PercentText, Editable)
KP_REFERENCE(TypeIcon, Editable)
KP_PROPERTY(IconSize, Editable)
KP_PROPERTY(SmallContainerMaxCapacityKg, Editable)
KP_END_CLASS()

void UContainerProgressBarWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // A designer layout brings its own root and is kept as it is. Parts it doesn't provide stay
    // null, so Refresh and ApplySharedFont test each one before use.
    if (WidgetTree->RootWidget) return;
    auto* Root = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("ContainerBarRoot")));
    WidgetTree->RootWidget = Root;
    PercentText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("PercentText")));
    Root->AddChildToVerticalBox(PercentText)->SetHorizontalAlignment(HAlign_Center);
    TypeIcon = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("TypeIcon")));
    TypeIcon->SetDesiredSizeOverride(FVector2D(IconSize, IconSize));
    // Takes no space until Refresh has picked an icon and shows it.
    TypeIcon->SetVisibility(ESlateVisibility::Collapsed);
    UVerticalBoxSlot* IconSlot = Root->AddChildToVerticalBox(TypeIcon);
    IconSlot->SetHorizontalAlignment(HAlign_Center);
    IconSlot->SetPadding(FMargin(0.f, 2.f, 0.f, 0.f));
    auto* Size = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("BarSize")));
    Size->SetWidthOverride(26.f);
    Size->SetHeightOverride(90.f);
    UVerticalBoxSlot* SizeSlot = Root->AddChildToVerticalBox(Size);
    SizeSlot->SetHorizontalAlignment(HAlign_Center);
    SizeSlot->SetPadding(FMargin(0.f, 2.f, 0.f, 2.f));
    auto* Bar = WidgetTree->ConstructWidget<USorvoProgressBar>(USorvoProgressBar::StaticClass(), FName(TEXT("FillBar")));
    Bar->SetBarFillType(EProgressBarFillType::BottomToTop);
    FProgressBarStyle Style;
    Style.BackgroundImage = MakeColorBrush(FLinearColor(0.02f, 0.02f, 0.02f, 0.85f));
    // White, so the waste colour Refresh sets as the fill tint comes through unaltered.
    Style.FillImage = MakeColorBrush(FLinearColor(1.f, 1.f, 1.f, 1.f));
    Style.MarqueeImage = MakeColorBrush(FLinearColor(1.f, 1.f, 1.f, 1.f));
    Bar->SetWidgetStyle(Style);
    Size->SetContent(Bar);
    FillBar = Bar;
}

void UContainerProgressBarWidget::NativeDestruct()
{
    // If the container is already gone there is nothing left to unbind from.
    if (AWasteDropOffPointBase* Container = BoundContainer.Get())
        Container->OnFillChanged.RemoveDynamic(this, &UContainerProgressBarWidget::HandleFillChanged);
    Super::NativeDestruct();
}

void UContainerProgressBarWidget::SetContainer(AWasteDropOffPointBase* Container)
{
    // Unbinding first keeps the old container from driving this widget. Passing the same container
    // again is harmless, as it is removed and then added once; null just unbinds.
    if (AWasteDropOffPointBase* Old = BoundContainer.Get())
        Old->OnFillChanged.RemoveDynamic(this, &UContainerProgressBarWidget::HandleFillChanged);
    BoundContainer = Container;
    if (Container) Container->OnFillChanged.AddUniqueDynamic(this, &UContainerProgressBarWidget::HandleFillChanged);
    Refresh();
}

void UContainerProgressBarWidget::HandleFillChanged(AWasteDropOffPointBase* Container)
{
    Refresh();
}

void UContainerProgressBarWidget::ApplySharedFont(const FSlateFontInfo& Font)
{
    if (NameText) NameText->SetFont(Font);
    if (PercentText) PercentText->SetFont(Font);
}

void UContainerProgressBarWidget::Refresh()
{
    const AWasteDropOffPointBase* Container = BoundContainer.Get();
    if (!Container || !FillBar) return;
    // A capacity of about zero reads as empty instead of dividing by it. 5000 kg of 20000 gives
    // 0.25 and "25%", while 24000 kg is held at 1.
    const float Fraction =
        Container->MaximumCapacity > 0.0001f ? std::clamp(Container->CurrentStoredWeight / Container->MaximumCapacity, 0.f, 1.f) : 0.f;
    FillBar->SetPercent(Fraction);
    if (PercentText)
        PercentText->SetText(FText::Format(LOCTEXT("Percent", "{0}%"), FText::AsNumber(int32(std::lround(Fraction * 100.f)))));
    // With no accepted types, the level and percentage are still updated but the colour and icon
    // stay as they were. Otherwise the first type alone decides both.
    if (Container->AcceptedWasteTypes.IsEmpty()) return;
    const EWasteType Type = Container->AcceptedWasteTypes[0];
    const FLinearColor Colour = GetColorForWasteType(Type);
    FillBar->SetFillColorAndOpacity(Colour);
    if (!TypeIcon) return;
    // Strictly greater, so with the default limit a container of exactly 20000 kg still counts as
    // small.
    const bool bLarge = Container->MaximumCapacity > SmallContainerMaxCapacityKg;
    // Fill changes don't affect the icon, so the texture lookup is skipped while type and size
    // match. The flag is needed because IconWasteType starts as MixedWaste: without it, a first
    // small mixed-waste container would seem already done and its icon would stay collapsed.
    if (bHasIconWasteType && IconWasteType == Type && bIconLarge == bLarge) return;
    IconWasteType = Type;
    bIconLarge = bLarge;
    bHasIconWasteType = true;
    if (UTexture2D* Texture = GetContainerIconForWasteType(Type, bLarge))
    {
        TypeIcon->SetBrushFromTexture(Texture, false);
        // White clears the tint that the fallback below may have left.
        TypeIcon->SetColorAndOpacity(FLinearColor(1.f, 1.f, 1.f, 1.f));
        const float H = float(Texture->GetSizeY());
        // The height is fixed and the width follows the texture's proportions: 128 by 64 with an
        // IconSize of 30 gives 60 by 30. A height below 1 falls back to a square.
        TypeIcon->SetDesiredSizeOverride(FVector2D(H < 1.f ? IconSize : IconSize * float(Texture->GetSizeX()) / H, IconSize));
    }
    else
    {
        TypeIcon->SetBrush(FSlateBrush());
        TypeIcon->SetColorAndOpacity(Colour);
        TypeIcon->SetDesiredSizeOverride(FVector2D(IconSize, IconSize));
    }
    TypeIcon->SetVisibility(ESlateVisibility::HitTestInvisible);
}

#undef LOCTEXT_NAMESPACE
