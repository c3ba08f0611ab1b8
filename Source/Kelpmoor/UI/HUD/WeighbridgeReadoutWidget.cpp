/*
 * Builds a small weighbridge display in code and redraws it every tick from the readout held by
 * the player's van. The widget tree is made once at initialisation, and the tick then finds the
 * van's sensor and passes its readout, or null, to the update step. That step keeps just a fade
 * level and a running clock of its own; weight, fee, outcome and result age are read afresh from
 * the readout. The weighing itself is not decided here, so the panel follows whatever state the
 * sensor reports.
 */
#include "Kelpmoor/UI/HUD/WeighbridgeReadoutWidget.h"

#include "Engine/Framework/Pawn.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"

#include <cmath>

KP_BEGIN_CLASS(UWeighbridgeReadoutWidget)
KP_REFERENCE(Panel, Plain)
KP_REFERENCE(WeightValue, Plain)
KP_REFERENCE(FeeLabel, Plain)
KP_REFERENCE(FeeValue, Plain)
KP_REFERENCE(ResultTitle, Plain)
KP_REFERENCE(ResultDetail, Plain)
KP_END_CLASS()

namespace
{
const FLinearColor DisplayGreen(0.45f, 1.0f, 0.55f, 1.0f);
const FLinearColor LabelGreen(0.45f, 1.0f, 0.55f, 0.45f);
// DisplayGreen with red, green and blue each at 0.8, so a weight still moving looks dimmer than a
// settled one.
const FLinearColor UnsettledGreen(0.36f, 0.8f, 0.44f, 1.0f);
const FLinearColor SuccessGreen(0.35f, 0.95f, 0.45f, 1.0f);
const FLinearColor AlarmRed(1.0f, 0.32f, 0.28f, 1.0f);
const FLinearColor FailureAmber(1.0f, 0.65f, 0.2f, 1.0f);
const FLinearColor FreeGold(1.0f, 0.8f, 0.2f, 1.0f);
const FLinearColor DetailGrey(0.85f, 0.85f, 0.85f, 1.0f);
// The glitch branch of UpdateReadout picks an index from 0 to 4, so the number of entries here and
// that range must change together.
const TCHAR* const GlitchPatterns[] = {TEXT("8.8.8.8"), TEXT("-- E r r"), TEXT("0 0 0 0"), TEXT("8 8 . 8 8"), TEXT("E 0 4 1")};

// Off decides the layout when the line is not shown: Hidden keeps its space, Collapsed gives it up
// and lets the auto-sized panel shrink. A null line is skipped.
void ShowLine(UTextBlock* Line, bool bShown, ESlateVisibility Off)
{
    if (Line) Line->SetVisibility(bShown ? ESlateVisibility::HitTestInvisible : Off);
}
} // namespace

void UWeighbridgeReadoutWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // An existing Panel means the tree is already built, so a second call adds nothing. Without a
    // WidgetTree, Panel stays null and UpdateReadout returns at once.
    if (!WidgetTree || Panel) return;
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;
    SetVisibility(ESlateVisibility::HitTestInvisible);

    Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("ReadoutPanel")));
    Panel->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.015f, 0.02f, 0.02f, 0.9f), 8.f,
                                              FLinearColor(0.45f, 1.0f, 0.55f, 0.35f), 1.5f));
    Panel->SetPadding(FMargin(18.f, 10.f, 18.f, 12.f));
    // The pivot matches the slot's top-centre alignment, so scaling leaves the top edge in place,
    // 16% down the screen.
    Panel->SetRenderTransformPivot(FVector2D(0.5, 0.0));
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(Panel);
    Slot->SetAnchors(FAnchors(0.5f, 0.16f));
    Slot->SetAlignment(FVector2D(0.5, 0.0));
    Slot->SetAutoSize(true);
    RegisterHUDPanel(this, Panel, 1);
    // Just the panel is collapsed, not the widget itself, whose tick brings it back when a
    // weighing starts.
    Panel->SetVisibility(ESlateVisibility::Collapsed);

    UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("ReadoutLines")));
    Panel->SetContent(Lines);
    UTextBlock* Heading = MakeHUDTextBlock(this, 10, LabelGreen, true);
    Heading->SetText(FText::FromString(TEXT("WEIGHBRIDGE")));
    Lines->AddChildToVerticalBox(Heading);

    UTextBlock* Gross = MakeHUDTextBlock(this, 12, LabelGreen, true);
    Gross->SetText(FText::FromString(TEXT("GROSS")));
    WeightValue = MakeHUDTextBlock(this, 26, DisplayGreen, true);
    Lines->AddChildToVerticalBox(MakeReadoutRow(Gross, WeightValue))->SetPadding(FMargin(0.f, 2.f, 0.f, 0.f));

    FeeLabel = MakeHUDTextBlock(this, 12, LabelGreen, true);
    FeeLabel->SetText(FText::FromString(TEXT("FEE")));
    FeeValue = MakeHUDTextBlock(this, 22, DisplayGreen, true);
    Lines->AddChildToVerticalBox(MakeReadoutRow(FeeLabel, FeeValue));

    ResultTitle = MakeHUDTextBlock(this, 20, SuccessGreen, true);
    ResultTitle->SetJustification(ETextJustify::Center);
    // The title's punch scales about its own centre. Being a render transform, it does not push
    // the neighbouring lines.
    ResultTitle->SetRenderTransformPivot(FVector2D(0.5, 0.5));
    Lines->AddChildToVerticalBox(ResultTitle)->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));
    ResultDetail = MakeHUDTextBlock(this, 11, DetailGrey, false);
    ResultDetail->SetJustification(ETextJustify::Center);
    Lines->AddChildToVerticalBox(ResultDetail);
}

UHorizontalBox* UWeighbridgeReadoutWidget::MakeReadoutRow(UTextBlock* Caption, UTextBlock* Value)
{
    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UHorizontalBoxSlot* CaptionSlot = Row->AddChildToHorizontalBox(Caption);
    CaptionSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    CaptionSlot->SetVerticalAlignment(VAlign_Center);
    USizeBox* ValueBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // A fixed width keeps the auto-sized panel from changing width as digits and glitch patterns
    // change; the caption fills what is left of the row.
    ValueBox->SetWidthOverride(190.f);
    ValueBox->AddChild(Value);
    Value->SetJustification(ETextJustify::Right);
    UHorizontalBoxSlot* ValueSlot = Row->AddChildToHorizontalBox(ValueBox);
    ValueSlot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
    ValueSlot->SetVerticalAlignment(VAlign_Center);
    return Row;
}

bool UWeighbridgeReadoutWidget::IsPanelShown() const
{
    // Stays true through the fade-out, until UpdateReadout collapses the panel.
    return Panel && Panel->IsVisible();
}

void UWeighbridgeReadoutWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    UpdateHUDPanel(this, InDeltaTime);
    // With no pawn, or a pawn that is not the van, the cast gives null and the panel fades out as
    // if nothing were being weighed.
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwningPlayerPawn());
    const UWeighbridgeInteractionComponent* Sensor = Van ? Van->WeighbridgeSphere : nullptr;
    UpdateReadout(Sensor ? &Sensor->Readout : nullptr, InDeltaTime);
}

void UWeighbridgeReadoutWidget::UpdateReadout(const FWeighbridgeReadout* Readout, float DeltaSeconds)
{
    if (!Panel) return;
    // 1. Nothing being weighed: fade out, then collapse.
    if (!Readout || !Readout->bActive)
    {
        // A full fade takes about a sixth of a second. Text, scale and offset keep their last
        // values meanwhile, and a weighing that starts mid-fade carries on from the current alpha.
        PanelAlpha = FMath::Max(PanelAlpha - 6.f * DeltaSeconds, 0.f);
        if (PanelAlpha > 0.f)
            Panel->SetRenderOpacity(PanelAlpha);
        else
            Panel->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    // 2. Fade in, popping a little past full size.
    PanelTime += DeltaSeconds;
    // At 60 frames a second this adds about 0.117 a frame, so a panel starting from zero is opaque
    // on the ninth frame.
    PanelAlpha = FMath::Min(PanelAlpha + 7.f * DeltaSeconds, 1.f);
    Panel->SetVisibility(ESlateVisibility::HitTestInvisible);
    Panel->SetRenderOpacity(PanelAlpha);
    const float Pop = 0.85f + 0.15f * PanelAlpha + 0.04f * std::sin(PI * PanelAlpha);
    Panel->SetRenderScale(FVector2D(Pop, Pop));

    const bool bFailure = Readout->Outcome == EWeighbridgeOutcome::Failure;
    // 3. The weight.
    if (WeightValue)
    {
        // Tested first, so a glitch hides both the weight and the failure dashes. Pattern and
        // colour are drawn anew on every update, which makes the flicker.
        if (Readout->bGlitching)
        {
            WeightValue->SetText(FText::FromString(GlitchPatterns[FMath::RandRange(0, 4)]));
            WeightValue->SetColorAndOpacity(FSlateColor(FMath::FRand() < 0.5f ? DisplayGreen : AlarmRed));
        }
        else if (Readout->bShowResult && bFailure)
        {
            WeightValue->SetText(FText::FromString(TEXT("- - - -")));
            WeightValue->SetColorAndOpacity(FSlateColor(AlarmRed));
        }
        else
        {
            // Rounded to whole kilograms with digit grouping: 3482.6 reads "3,483 kg" in an
            // English locale.
            WeightValue->SetText(FText::FromString(FText::AsNumber(FMath::RoundToInt(Readout->DisplayWeightKg)).ToString() + TEXT(" kg")));
            WeightValue->SetColorAndOpacity(FSlateColor(Readout->bWeightSettled ? DisplayGreen : UnsettledGreen));
        }
    }
    // 4. The fee, hidden (keeping its room) until it is known and for a failure.
    const bool bFee = Readout->bShowFee && !bFailure;
    // A failure hides the fee as soon as the outcome is set, while the dashes above also wait for
    // bShowResult.
    ShowLine(FeeLabel, bFee, ESlateVisibility::Hidden);
    ShowLine(FeeValue, bFee, ESlateVisibility::Hidden);
    if (bFee && FeeValue)
    {
        FeeValue->SetText(FormatMoneyText(Readout->DisplayFee, 2));
        FLinearColor Colour = DisplayGreen;
        // Both colour changes wait for bShowResult, so the fee does not give the outcome away
        // early.
        if (Readout->bShowResult && Readout->Outcome == EWeighbridgeOutcome::Free) Colour = FreeGold;
        if (Readout->bShowResult && Readout->Outcome == EWeighbridgeOutcome::Overcharge) Colour = AlarmRed;
        FeeValue->SetColorAndOpacity(FSlateColor(Colour));
    }
    // 5. The result: its title's colour, a punch as it lands and a shake for bad news.
    ShowLine(ResultTitle, Readout->bShowResult, ESlateVisibility::Collapsed);
    ShowLine(ResultDetail, Readout->bShowResult, ESlateVisibility::Collapsed);
    if (!Readout->bShowResult)
    {
        // Clears any offset left by an earlier shake, which would otherwise leave the panel off
        // centre.
        Panel->SetRenderTranslation(FVector2D(0.0, 0.0));
        return;
    }
    if (ResultDetail) ResultDetail->SetText(FText::FromString(Readout->ResultDetail));
    if (ResultTitle)
    {
        ResultTitle->SetText(FText::FromString(Readout->ResultTitle));
        FLinearColor Colour = SuccessGreen;
        if (Readout->bSucceeded && Readout->Outcome == EWeighbridgeOutcome::Free)
        {
            // H swings between 0 and 0.7, so the title pulses from gold (green 0.8, blue 0.2) to
            // near white (0.94, 0.76).
            const float H = 0.35f * (std::sin(12.f * PanelTime) + 1.f);
            Colour = FLinearColor(1.f, 0.8f + 0.2f * H, 0.2f + 0.8f * H, 1.f);
        }
        else if (Readout->bSucceeded && Readout->Outcome == EWeighbridgeOutcome::Overcharge)
            Colour = AlarmRed;
        else if (!Readout->bSucceeded)
            Colour = bFailure ? FailureAmber : AlarmRed;
        ResultTitle->SetColorAndOpacity(FSlateColor(Colour));
        // Starts at 1.6 times full size and decays quickly: at 0.1 s it is about 1.15.
        const float Punch = 1.f + 0.6f * std::exp(-14.f * Readout->ResultAge);
        ResultTitle->SetRenderScale(FVector2D(Punch, Punch));
    }
    const bool bCalm = Readout->bSucceeded && Readout->Outcome != EWeighbridgeOutcome::Overcharge;
    const float Age = Readout->ResultAge;
    // A sideways swing that dies away: about 5 units at its first peak near 0.03 s, under 0.3
    // after half a second. Age comes from the readout, so a new result restarts it.
    Panel->SetRenderTranslation(FVector2D(bCalm ? 0.0 : 6.0 * std::exp(-6.0 * Age) * std::sin(55.0 * Age), 0.0));
}
