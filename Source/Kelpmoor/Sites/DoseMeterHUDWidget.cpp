/*
 * Builds the dose panel in code once, then refreshes it from the contamination subsystem on each
 * tick. The tick first decides whether the meter matters now, turns that into a fade value, and
 * writes the bar, number and advice while the fade is above zero. The panel starts collapsed, and
 * the fade alone opens and closes it. DoseColour picks the one colour shared by the bar and the
 * number.
 */
#include "Kelpmoor/Sites/DoseMeterHUDWidget.h"

#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Sites/ContaminationSubsystem.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/UIHelpers.h"

KP_BEGIN_CLASS(UDoseMeterHUDWidget)
KP_REFERENCE(Panel, Plain)
KP_REFERENCE(DoseBar, Plain)
KP_REFERENCE(DoseValue, Plain)
KP_REFERENCE(StatusLine, Plain)
KP_END_CLASS()

namespace {
const FLinearColor DoseMeterGreen(0.35f, 0.95f, 0.45f, 1.f);
const FLinearColor DoseMeterAmber(1.f, 0.7f, 0.15f, 1.f);
const FLinearColor DoseMeterRed(1.f, 0.28f, 0.22f, 1.f);
} // namespace

void UDoseMeterHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;
    Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.03f, 0.03f, 0.02f, 0.88f), 8.f,
                                              FLinearColor(0.95f, 0.75f, 0.1f, 0.5f), 1.5f));
    Panel->SetPadding(FMargin(16.f, 8.f, 16.f, 10.f));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // Both anchors are the same point, so with the alignment below the panel hangs centred from
    // 22% of the screen height and grows downwards to fit its content.
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.22f, 0.5f, 0.22f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.0));
    PanelSlot->SetAutoSize(true);

    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Panel->SetContent(Column);
    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Column->AddChildToVerticalBox(Row);
    UTextBlock* Title = MakeHUDTextBlock(this, 11, DoseMeterAmber, true);
    Title->SetText(FText::FromString(TEXT("RADIATION DOSE")));
    UHorizontalBoxSlot* TitleSlot = Row->AddChildToHorizontalBox(Title);
    TitleSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
    TitleSlot->SetVerticalAlignment(VAlign_Center);
    DoseValue = MakeHUDTextBlock(this, 18, DoseMeterGreen, true);
    DoseValue->SetJustification(ETextJustify::Right);
    USizeBox* ValueBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // The fixed width keeps the title and bar still as the number changes from one digit to three.
    ValueBox->SetWidthOverride(80.f);
    ValueBox->SetContent(DoseValue);
    Row->AddChildToHorizontalBox(ValueBox);

    USizeBox* BarBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    BarBox->SetWidthOverride(260.f);
    BarBox->SetHeightOverride(12.f);
    DoseBar = WidgetTree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), FName(TEXT("DoseBar")));
    DoseBar->SetPercent(0.f);
    DoseBar->SetFillColorAndOpacity(DoseMeterGreen);
    BarBox->SetContent(DoseBar);
    Column->AddChildToVerticalBox(BarBox)->SetPadding(FMargin(0.f, 4.f, 0.f, 4.f));
    StatusLine = MakeHUDTextBlock(this, 11, FLinearColor(0.85f, 0.85f, 0.8f, 0.7f), false);
    Column->AddChildToVerticalBox(StatusLine);

    Panel->SetVisibility(ESlateVisibility::Collapsed);
    // The widget itself stays visible and lets the mouse through; showing and hiding is done on
    // the inner panel.
    SetVisibility(ESlateVisibility::HitTestInvisible);
    RegisterHUDPanel(this, Panel, 2);
}

// The limits belong to the higher band: exactly 50 is amber and exactly 100 is red. From 100 up
// the red alternates every 0.4 s between dim and full: a clock of 1.0 leaves 0.2 and gives the dim
// red, 1.3 leaves 0.5 and gives the full one.
FLinearColor UDoseMeterHUDWidget::DoseColour(float Dose, float Clock)
{
    if (Dose < 50.f) return DoseMeterGreen;
    if (Dose < 100.f) return DoseMeterAmber;
    if (FMath::Fmod(Clock, 0.8f) >= 0.4f) return DoseMeterRed;
    return FLinearColor(DoseMeterRed.R * 0.6f, DoseMeterRed.G * 0.6f, DoseMeterRed.B * 0.6f, 1.f);
}

void UDoseMeterHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Called before the early returns, so it also runs on frames when the panel stays collapsed.
    UpdateHUDPanel(this, InDeltaTime);
    if (!Panel) return;
    const UContaminationSubsystem* Contamination = UContaminationSubsystem::Get(this);
    // Without a subsystem the meter counts as quiet. Otherwise dose, dose rate and washing must
    // all be at rest and the steady time must have reached 4 s, which leaves the "Clean" line
    // readable for a moment.
    const bool bQuiet = !Contamination || (Contamination->GetDose() <= 0.05f && Contamination->GetDoseRate() <= 0.f &&
                                           !Contamination->IsWashing() && Contamination->GetSteadySeconds() >= 4.f);
    // Opening from zero takes about 0.17 s and closing about 0.33 s; a quiet frame of 0.1 s brings
    // a full fade down to 0.7.
    Fade = FMath::Clamp(Fade + (bQuiet ? -3.f : 6.f) * InDeltaTime, 0.f, 1.f);
    if (Fade <= 0.f)
    {
        Panel->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    Panel->SetVisibility(ESlateVisibility::HitTestInvisible);
    Panel->SetRenderOpacity(Fade);
    // If the subsystem is gone, the panel fades out with the last values it showed.
    if (!Contamination) return;
    BlinkClock += InDeltaTime;
    const float Dose = Contamination->GetDose();
    const FLinearColor Colour = DoseColour(Dose, BlinkClock);
    // The dose counts in percent and the bar in fractions, so 45 becomes 0.45.
    DoseBar->SetPercent(Dose / 100.f);
    DoseBar->SetFillColorAndOpacity(Colour);
    DoseValue->SetText(FText::FromString(FString::Printf(TEXT("%d%%"), FMath::RoundToInt(Dose))));
    DoseValue->SetColorAndOpacity(FSlateColor(Colour));
    FString Status;
    // The order sets the priority: washing hides the hotspot line, and a dose rate hides the
    // advice based on the dose itself. The 0.05 limit matches the quiet test above.
    if (Contamination->IsWashing())
        Status = FString::Printf(TEXT("Washing... %d%%"), FMath::RoundToInt(Contamination->GetWashProgress() * 100.f));
    else if (Contamination->GetDoseRate() > 0.f)
        Status = FString::Printf(TEXT("IN HOTSPOT  +%.1f%% / s"), Contamination->GetDoseRate());
    else if (Dose >= 50.f)
        Status = TEXT("Decon wash: the hot-zone gate");
    else if (Dose > 0.05f)
        Status = TEXT("Wearing off slowly");
    else
        Status = TEXT("Clean");
    StatusLine->SetText(FText::FromString(Status));
}
