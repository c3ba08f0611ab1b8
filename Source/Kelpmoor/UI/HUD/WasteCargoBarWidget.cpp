/*
 * Shows how full the truck is of one waste type and pulses when that amount changes.
 * Initialisation swaps in the shaded bar, makes room for the icon above it and hands the bar and
 * the percentage text to the pulse, which the tick then advances. SetCargoInfo does the rest: it
 * redraws the texts and colours on each call, but compares with the type and weight kept from the
 * call before to decide on a pulse or a new icon.
 */
#include "Kelpmoor/UI/HUD/WasteCargoBarWidget.h"

#include "Engine/Render/Texture2D.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/UI/HUD/SorvoProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#define LOCTEXT_NAMESPACE "VehicleHUD"

KP_BEGIN_CLASS(UWasteCargoBarWidget)
KP_REFERENCE(LabelText, Editable)
KP_REFERENCE(FillBar, Editable)
KP_REFERENCE(WeightText, Editable)
KP_REFERENCE(ColorSwatch, Editable)
KP_REFERENCE(IconStrip, Editable)
KP_PROPERTY(IconSize, Editable)
KP_END_CLASS()

UWasteCargoBarWidget::UWasteCargoBarWidget()
{
    Pulse.Duration = 0.28f;
    Pulse.PeakScale = 1.08f;
    Pulse.Cooldown = 0.4f;
    // Starts as if the last pulse were long past, not as if one had just begun.
    Pulse.TimeSinceTrigger = std::numeric_limits<float>::max();
}

void UWasteCargoBarWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // Must come first: the column, the slot and the pulse target below all have to refer to the
    // new bar.
    FillBar = ReplaceWithSorvoProgressBar(WidgetTree, FillBar);
    if (FillBar && FillBar->Slot && WidgetTree && !IconStrip)
    {
        // The icon strip sits above the bar, both in a column in the bar's old place.
        auto* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        ::ReplaceWidgetInSlot(FillBar, Column);
        IconStrip = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("IconStrip")));
        UVerticalBoxSlot* IconSlot = Column->AddChildToVerticalBox(IconStrip);
        IconSlot->SetHorizontalAlignment(HAlign_Left);
        IconSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 3.f));
        // The bar joins the column only after the column has taken its old place; moved earlier,
        // it would have left the slot that the column needs.
        UVerticalBoxSlot* BarSlot = Column->AddChildToVerticalBox(FillBar);
        BarSlot->SetHorizontalAlignment(HAlign_Fill);
        BarSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
    }
    // Replaces the constructor's 1.08, so 1.05 is the peak in force from here on.
    Pulse.PeakScale = 1.05f;
    Pulse.AddTarget(FillBar);
    Pulse.AddTarget(WeightText);
}

void UWasteCargoBarWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    Pulse.Tick(InDeltaTime);
}

void UWasteCargoBarWidget::ApplySharedFont(const FSlateFontInfo& Font)
{
    if (LabelText) LabelText->SetFont(Font);
    if (WeightText) WeightText->SetFont(Font);
}

void UWasteCargoBarWidget::SetCargoInfo(EWasteType InWasteType, const FText& Label, float WeightKg, float CapacityKg)
{
    // Taken before WasteType is overwritten below; a switch of type must not pass for a change of
    // weight.
    const bool bSameType = InWasteType == WasteType;
    if (LabelText) LabelText->SetText(Label);
    const float Fill = CapacityKg > 0.0001f ? std::clamp(WeightKg / CapacityKg, 0.f, 1.f) : 0.f;
    const FLinearColor Colour = GetColorForWasteType(InWasteType);
    if (FillBar)
    {
        FillBar->SetPercent(Fill);
        FillBar->SetFillColorAndOpacity(Colour);
    }
    if (ColorSwatch) ColorSwatch->SetColorAndOpacity(Colour);
    if (WeightText)
    {
        // 0.2 kg of 100 rounds to 0 but is raised to 1, so a small load never reads as empty; 50
        // of 200 gives 25, and an overload stops at 100. Without a usable capacity the text says
        // 0.
        const int32 Percent = WeightKg > 0.0001f && CapacityKg > 0.0001f
                                  ? std::clamp(int32(std::lround(double(WeightKg) * 100.0 / double(CapacityKg))), 1, 100)
                                  : 0;
        WeightText->SetText(FText::Format(LOCTEXT("CargoPercent", "{0}%"), FText::AsNumber(Percent)));
    }
    if (bHasLastWeight && bSameType && std::fabs(WeightKg - LastWeightKg) > 0.01f) Pulse.Trigger();
    WasteType = InWasteType;
    LastWeightKg = WeightKg;
    bHasLastWeight = true;

    // The icon is rebuilt only for a new type, not for each weight. The flag is needed because
    // IconWasteType starts as MixedWaste, and a first call with that type would otherwise get no
    // icon.
    if (IconStrip && (!bHasIconWasteType || IconWasteType != InWasteType))
    {
        IconStrip->ClearChildren();
        auto* Icon = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
        if (UTexture2D* Texture = GetIconForWasteType(InWasteType))
        {
            Icon->SetBrushFromTexture(Texture, false);
            Icon->SetColorAndOpacity(FLinearColor(1.f, 1.f, 1.f, 1.f));
        }
        else
        {
            // No picture: a plain square of the type's colour.
            Icon->SetBrush(FSlateBrush());
            Icon->SetColorAndOpacity(Colour);
        }
        Icon->SetDesiredSizeOverride(FVector2D(IconSize, IconSize));
        Icon->SetVisibility(ESlateVisibility::HitTestInvisible);
        IconStrip->AddChildToHorizontalBox(Icon)->SetVerticalAlignment(VAlign_Center);
        IconWasteType = InWasteType;
        bHasIconWasteType = true;
    }
}

#undef LOCTEXT_NAMESPACE
