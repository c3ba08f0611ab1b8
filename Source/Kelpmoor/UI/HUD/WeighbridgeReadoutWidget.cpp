#include "Kelpmoor/UI/HUD/WeighbridgeReadoutWidget.h"

#include "Engine/Framework/Pawn.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"

KP_BEGIN_CLASS(UWeighbridgeReadoutWidget)
KP_REFERENCE(Panel, Plain)
KP_REFERENCE(WeightText, Plain)
KP_REFERENCE(FeeText, Plain)
KP_REFERENCE(ResultTitleText, Plain)
KP_REFERENCE(ResultDetailText, Plain)
KP_END_CLASS()

void UWeighbridgeReadoutWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    if (!WidgetTree || Panel) return;
    Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("ReadoutPanel")));
    Panel->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.02f, 0.04f, 0.02f, 0.85f), 6.f));
    Panel->SetPadding(FMargin(16.f, 10.f, 16.f, 10.f));
    UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("ReadoutLines")));
    const FLinearColor Digits(0.35f, 1.f, 0.35f, 1.f);
    WeightText = MakeHUDTextBlock(this, 28, Digits, true);
    FeeText = MakeHUDTextBlock(this, 20, Digits, false);
    ResultTitleText = MakeHUDTextBlock(this, 24, FLinearColor(1.f, 0.9f, 0.3f, 1.f), true);
    ResultDetailText = MakeHUDTextBlock(this, 16, FLinearColor(1.f, 1.f, 1.f, 1.f), false);
    for (UTextBlock* Line : {WeightText, FeeText, ResultTitleText, ResultDetailText}) Lines->AddChildToVerticalBox(Line);
    Panel->SetContent(Lines);
    WidgetTree->RootWidget = Panel;
    ShowReadout(FWeighbridgeReadout());
}

void UWeighbridgeReadoutWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwningPlayerPawn());
    const UWeighbridgeInteractionComponent* Sensor = Van ? Van->WeighbridgeSphere : nullptr;
    ShowReadout(Sensor ? Sensor->Readout : FWeighbridgeReadout());
}

void UWeighbridgeReadoutWidget::ShowReadout(const FWeighbridgeReadout& Readout)
{
    bPanelShown = Readout.bActive;
    if (Panel) Panel->SetVisibility(Readout.bActive ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    if (!Readout.bActive || !WeightText) return;
    WeightText->SetText(FText::FromString(Readout.bGlitching ? FString::Printf(TEXT("%05d kg"), FMath::RoundToInt(Readout.DisplayWeightKg))
                                                             : FString::Printf(TEXT("%s kg"), *FText::AsNumber(FMath::RoundToInt(Readout.DisplayWeightKg)).ToString())));
    FeeText->SetText(Readout.bShowFee || Readout.bShowResult ? FText::FromString(FormatMoney(Readout.DisplayFee, 2)) : FText::GetEmpty());
    ResultTitleText->SetText(Readout.bShowResult ? FText::FromString(Readout.ResultTitle) : FText::GetEmpty());
    ResultDetailText->SetText(Readout.bShowResult ? FText::FromString(Readout.ResultDetail) : FText::GetEmpty());
}
