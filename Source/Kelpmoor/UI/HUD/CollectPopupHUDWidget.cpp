/*
 * Draws collection feedback on a canvas: short-lived popups pinned to world points, a streak chip
 * and a milestone banner. The feedback component's two delegates only create popups or set the
 * banner's text and age; NativeTick then does the placing, animating and hiding. The tick also
 * looks up the pawn's component every frame, so the widget follows a change of pawn by itself. The
 * chip needs no event, as it is read from the component's streak count and time fraction each
 * tick.
 */
#include "Kelpmoor/UI/HUD/CollectPopupHUDWidget.h"

#include "Engine/Framework/Pawn.h"
#include "Engine/Render/WidgetLayoutLibrary.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"

#include <algorithm>
#include <cmath>

KP_IMPLEMENT_CLASS(UCollectPopupHUDWidget)

void UCollectPopupHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;
    // The HUD covers the screen but must not catch the mouse, so neither it nor its children take
    // part in hit testing.
    SetVisibility(ESlateVisibility::HitTestInvisible);

    StreakChip = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("StreakChip")));
    StreakChipText = MakeHUDPopupText(WidgetTree, TEXT("STREAK"), 16, FLinearColor(1.f, 0.85f, 0.3f, 1.f));
    // Centred on the whole width of the chip, the line never runs short of room by a rounding.
    StreakChip->AddChildToVerticalBox(StreakChipText)->SetHorizontalAlignment(HAlign_Fill);
    StreakChipBar = WidgetTree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), FName(TEXT("StreakChipBar")));
    StreakChipBar->SetPercent(1.f);
    StreakChipBar->WidgetStyle.BackgroundImage.TintColor = FSlateColor(FLinearColor(0.02f, 0.02f, 0.02f, 0.75f));
    // The chip is at least 320 wide and as wide as its line ("STREAK x12   (3 to next bonus)" reads whole
    // at every window size): the bar's box holds the width, the text may widen it.
    USizeBox* BarBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("StreakChipBarBox")));
    BarBox->SetMinDesiredWidth(320.f);
    BarBox->SetHeightOverride(12.f);
    BarBox->SetContent(StreakChipBar);
    UVerticalBoxSlot* BarSlot = StreakChip->AddChildToVerticalBox(BarBox);
    BarSlot->SetHorizontalAlignment(HAlign_Fill);
    BarSlot->SetPadding(FMargin(0.f, 3.f, 0.f, 0.f));
    UCanvasPanelSlot* ChipSlot = Root->AddChildToCanvas(StreakChip);
    ChipSlot->SetAnchors(FAnchors(0.5f, 0.8f));
    // The chip's bottom centre sits on the anchor, so it grows upwards and to both sides: on a
    // canvas 1080 high its lower edge stays at 864.
    ChipSlot->SetAlignment(FVector2D(0.5, 1.0));
    ChipSlot->SetAutoSize(true);
    StreakChip->SetVisibility(ESlateVisibility::Collapsed);

    Banner = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("StreakBanner")));
    BannerTitle = MakeHUDPopupText(WidgetTree, FString(), 44, FLinearColor(1.f, 0.8f, 0.15f, 1.f));
    BannerDetail = MakeHUDPopupText(WidgetTree, FString(), 20, FLinearColor(0.85f, 1.f, 0.85f, 1.f));
    Banner->AddChildToVerticalBox(BannerTitle)->SetHorizontalAlignment(HAlign_Center);
    Banner->AddChildToVerticalBox(BannerDetail)->SetHorizontalAlignment(HAlign_Center);
    UCanvasPanelSlot* BannerSlot = Root->AddChildToCanvas(Banner);
    BannerSlot->SetAnchors(FAnchors(0.5f, 0.24f));
    BannerSlot->SetAlignment(FVector2D(0.5, 0.5));
    BannerSlot->SetAutoSize(true);
    // Scaling works round the pivot, so the banner swells from its middle; a corner pivot would
    // make it slide while it grows.
    Banner->SetRenderTransformPivot(FVector2D(0.5, 0.5));
    Banner->SetVisibility(ESlateVisibility::Collapsed);
}

void UCollectPopupHUDWidget::NativeDestruct()
{
    // The component may have died before the widget, in which case the weak pointer gives null and
    // there is nothing left to unbind.
    if (UBinCollectFeedbackComponent* Old = FeedbackSource.Get())
    {
        Old->OnCollectFeedback.RemoveDynamic(this, &UCollectPopupHUDWidget::HandleCollectFeedback);
        Old->OnStreakBanner.RemoveDynamic(this, &UCollectPopupHUDWidget::HandleStreakBanner);
    }
    FeedbackSource.Reset();
    Super::NativeDestruct();
}

// Cheap enough for every tick, since it returns at once while the component is unchanged. On a
// change the old component is unbound first; otherwise a vehicle the player has left would go on
// raising popups here. A pawn without the component, or no pawn, leaves the widget unbound.
void UCollectPopupHUDWidget::BindToFeedbackSource()
{
    const APawn* Pawn = GetOwningPlayerPawn();
    UBinCollectFeedbackComponent* Source = Pawn ? Pawn->FindComponentByClass<UBinCollectFeedbackComponent>() : nullptr;
    if (Source == FeedbackSource.Get()) return;
    if (UBinCollectFeedbackComponent* Old = FeedbackSource.Get())
    {
        Old->OnCollectFeedback.RemoveDynamic(this, &UCollectPopupHUDWidget::HandleCollectFeedback);
        Old->OnStreakBanner.RemoveDynamic(this, &UCollectPopupHUDWidget::HandleStreakBanner);
    }
    FeedbackSource = Source;
    if (Source)
    {
        Source->OnCollectFeedback.AddUniqueDynamic(this, &UCollectPopupHUDWidget::HandleCollectFeedback);
        Source->OnStreakBanner.AddUniqueDynamic(this, &UCollectPopupHUDWidget::HandleStreakBanner);
    }
}

// Index must be valid. The box may already be gone, and the entry is removed all the same. The
// array shifts down, so references into Popups do not survive the call.
void UCollectPopupHUDWidget::RemovePopupAt(int32 Index)
{
    if (UVerticalBox* Box = Popups[Index].Widget.Get()) Box->RemoveFromParent();
    Popups.RemoveAt(Index);
}

// Adds one popup, dropping the oldest from the front first when MaxPopups are live, so the new one
// always fits and the array stays ordered by age.
void UCollectPopupHUDWidget::HandleCollectFeedback(const FVector& WorldLocation, float CargoValue, float WeightKg,
                                                   int32 StreakCount, float StreakBonus)
{
    if (!Root) return;
    while (Popups.Num() >= MaxPopups) RemovePopupAt(0);
    auto* Box = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    // The weight is rounded to the nearest whole kilogram, halves away from zero: 12.5 kg reads
    // "+13 kg" and 0.4 kg reads "+0 kg".
    const FString First = FString::Printf(TEXT("%s   +%d kg"), *FormatMoneySigned(CargoValue, 2), int32(std::lround(WeightKg)));
    Box->AddChildToVerticalBox(MakeHUDPopupText(WidgetTree, First, 20, FLinearColor(0.55f, 1.f, 0.55f, 1.f)))
        ->SetHorizontalAlignment(HAlign_Center);
    // The first item of a streak gets no second line. From the second on the count is shown, in
    // larger type with the amount when this item earned a bonus.
    if (StreakCount > 1)
    {
        const FLinearColor StreakColor(1.f, 0.8f, 0.2f, 1.f);
        UTextBlock* Second =
            StreakBonus > 0.f
                ? MakeHUDPopupText(WidgetTree, FString::Printf(TEXT("Streak x%d   %s bonus"), StreakCount, *FormatMoneySigned(StreakBonus, 0)),
                                   18, StreakColor)
                : MakeHUDPopupText(WidgetTree, FString::Printf(TEXT("Streak x%d"), StreakCount), 15, StreakColor);
        Box->AddChildToVerticalBox(Second)->SetHorizontalAlignment(HAlign_Center);
    }
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(Box);
    Slot->SetAutoSize(true);
    Slot->SetAlignment(FVector2D(0.5, 1.0));
    // The box has no position yet; it stays collapsed until the tick has projected its point, or
    // it would flash at the canvas origin.
    Box->SetVisibility(ESlateVisibility::Collapsed);
    FCollectPopup Popup;
    Popup.Widget = Box;
    Popup.WorldLocation = WorldLocation + FVector(0.0, 0.0, 150.0);
    Popups.Add(Popup);
}

// Only one banner exists: a new one overwrites the text of the one showing and restarts the
// animation. Bonus and EXP are appended to the detail line only when above zero.
void UCollectPopupHUDWidget::HandleStreakBanner(const FText& Title, const FText& Detail, float Bonus, float EXP)
{
    if (!BannerTitle || !BannerDetail) return;
    FString Line = Detail.ToString();
    if (Bonus > 0.f) Line += FString::Printf(TEXT("   %s"), *FormatMoneySigned(Bonus, 0));
    if (EXP > 0.f) Line += FString::Printf(TEXT("   +%d EXP"), int32(std::lround(EXP)));
    BannerTitle->SetText(Title);
    BannerDetail->SetText(FText::FromString(Line));
    // Zero starts the animation; the next tick makes the banner visible.
    BannerAge = 0.f;
}

FString UCollectPopupHUDWidget::GetBannerText() const
{
    // A negative age marks a hidden banner, whose text blocks still hold the previous wording.
    if (BannerAge < 0.f || !BannerTitle || !BannerDetail) return FString();
    return BannerTitle->GetText().ToString() + TEXT(" | ") + BannerDetail->GetText().ToString();
}

// Reads the text back from the live widgets, so a popup whose box is gone gives an empty array.
// Children that are not text blocks are skipped.
TArray<FString> UCollectPopupHUDWidget::GetPopupLines(const FCollectPopup& Popup)
{
    TArray<FString> Lines;
    if (const UVerticalBox* Box = Popup.Widget.Get())
        for (int32 I = 0; I < Box->GetChildrenCount(); ++I)
            if (const UTextBlock* Text = Cast<UTextBlock>(Box->GetChildAt(I))) Lines.Add(Text->GetText().ToString());
    return Lines;
}

void UCollectPopupHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Comes before the source is read, so the chip shows the current pawn's streak in the very
    // tick the pawn changes.
    BindToFeedbackSource();
    const UBinCollectFeedbackComponent* Source = FeedbackSource.Get();

    // The streak chip.
    const float Fraction = Source ? Source->GetStreakTimeFraction() : 0.f;
    // A missing source gives a fraction of 0, so inside this branch Source is not null.
    if (StreakChip && StreakChipText && StreakChipBar && Fraction > 0.f)
    {
        const int32 Count = Source->GetStreakCount();
        // The floor of 2 keeps the remainder below from dividing by zero. With a milestone every
        // 5, a streak of 12 shows 5 - 2 = 3 to go, and a streak of 10 shows a full 5.
        const int32 Every = std::max(Source->MilestoneEvery, 2);
        StreakChipText->SetText(FText::FromString(FString::Printf(TEXT("STREAK x%d   (%d to next bonus)"), Count, Every - Count % Every)));
        StreakChipBar->SetPercent(Fraction);
        // The bar turns from amber to red for the last quarter of the streak's time.
        StreakChipBar->SetFillColorAndOpacity(Fraction > 0.25f ? FLinearColor(1.f, 0.75f, 0.15f, 1.f) : FLinearColor(1.f, 0.25f, 0.15f, 1.f));
        StreakChip->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
    else if (StreakChip)
    {
        StreakChip->SetVisibility(ESlateVisibility::Collapsed);
    }

    // The banner: grows to 1.15, settles to 1 by 0.4 s, fades out from 2.45 s to 3.05 s.
    if (Banner && BannerAge >= 0.f)
    {
        BannerAge += InDeltaTime;
        if (BannerAge >= BannerSeconds)
        {
            BannerAge = -1.f;
            Banner->SetVisibility(ESlateVisibility::Collapsed);
        }
        else
        {
            float Scale = 1.f, Opacity = 1.f;
            // Growth is linear from 0.4: at 0.1 s the scale is 0.4 + 0.75 * 0.4 = 0.7, and at 0.25
            // s it reaches the 1.15 from which the next branch starts, so there is no jump.
            if (BannerAge < 0.25f)
                Scale = 0.4f + 0.75f * std::min(4.f * BannerAge, 1.f);
            else
            {
                Scale = 1.15f - 0.15f * std::min((BannerAge - 0.25f) / 0.15f, 1.f);
                // Half way through the fade, at 2.75 s, the opacity is 1 - 0.3 / 0.6 = 0.5. It
                // reaches 0 at 3.05 s, which is BannerSeconds; change the two together.
                if (BannerAge > 2.45f) Opacity = 1.f - (BannerAge - 2.45f) / 0.6f;
            }
            Banner->SetRenderScale(FVector2D(Scale, Scale));
            Banner->SetRenderOpacity(Opacity);
            Banner->SetVisibility(ESlateVisibility::HitTestInvisible);
        }
    }

    // The popups, newest first: rise 140 cm a second and fade out over their last 0.64 s.
    APlayerController* Controller = GetOwningPlayer();
    // Running backwards lets an entry be removed without skipping the one that slides into its
    // place.
    for (int32 I = Popups.Num() - 1; I >= 0; --I)
    {
        FCollectPopup& Popup = Popups[I];
        Popup.Age += InDeltaTime;
        UVerticalBox* Box = Popup.Widget.Get();
        if (!Box || Popup.Age >= PopupSeconds)
        {
            RemovePopupAt(I);
            continue;
        }
        FVector2D Position;
        // The rise comes from the age and not from steps per frame, so the frame rate does not
        // matter: at 1 s the point is 140 cm above the start, 290 cm above the collected item.
        const FVector Point = Popup.WorldLocation + FVector(0.0, 0.0, 140.0 * Popup.Age);
        if (Controller && UWidgetLayoutLibrary::ProjectWorldLocationToWidgetPosition(Controller, Point, Position, false))
        {
            if (UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(Box->Slot)) Slot->SetPosition(Position);
            // 1.5625 is 1 / 0.64, so the opacity hits 0 at 1.6 s, the value of PopupSeconds; at
            // 1.28 s it is 0.5.
            Box->SetRenderOpacity(Popup.Age <= 0.96f ? 1.f : 1.f - (Popup.Age - 0.96f) * 1.5625f);
            Box->SetVisibility(ESlateVisibility::HitTestInvisible);
        }
        else
        {
            // A point that cannot be projected only hides the popup. Its age runs on, so it may
            // reappear further up if the camera turns back in time.
            Box->SetVisibility(ESlateVisibility::Collapsed);
        }
    }
}
