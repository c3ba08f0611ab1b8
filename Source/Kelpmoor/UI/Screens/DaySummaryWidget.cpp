#include "Kelpmoor/UI/Screens/DaySummaryWidget.h"

#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "DaySummary"

KP_BEGIN_CLASS(UDaySummaryWidget)
KP_PROPERTY(Summary, Plain)
KP_END_CLASS()

UDaySummaryWidget::UDaySummaryWidget()
{
    // The report card lies over the running day; the clock and the town go on behind it.
    bPausesGame = false;
}

void UDaySummaryWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    if (!WidgetTree || Rows)
        return;
    UCanvasPanel* Canvas =
        WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;
    Rows = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Rows")));
    SorvoUI::AddModalFrame(WidgetTree, Canvas, 0.65f, Rows);
}

void UDaySummaryWidget::DisplaySummary(const FDaySummaryStats& Stats)
{
    Summary = Stats;
    if (!Rows)
        return;
    Rows->ClearChildren();
    auto AddLine = [this](const FString& Name, const FString& Text) {
        UCommonTextBlock* Block =
            WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(*Name));
        Block->SetText(FText::FromString(Text));
        Rows->AddChildToVerticalBox(Block)->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));
        return Block;
    };
    TitleText = AddLine(TEXT("Title"), FString::Printf(TEXT("Day %d"), Stats.DayNumber));
    AddLine(TEXT("Bins"), FString::Printf(TEXT("Bins emptied: %d"), Stats.BinsCollected));
    AddLine(TEXT("Tonnes"), FString::Printf(TEXT("Waste collected: %.2f t"), Stats.Tonnes));
    AddLine(TEXT("Earnings"), FString::Printf(TEXT("Earned: %s"), *FormatMoney(Stats.Earnings, 0)));
    AddLine(TEXT("Fines"), FString::Printf(TEXT("Fines: %s"), *FormatMoney(Stats.Fines, 0)));
    AddLine(TEXT("Streak"), FString::Printf(TEXT("Best streak: %d"), Stats.BestStreak));
    GradeText = AddLine(TEXT("Grade"), FString::Printf(TEXT("Grade %s"), *Stats.Grade));
    LineText = AddLine(TEXT("Line"), Stats.RayLine);
}

#undef LOCTEXT_NAMESPACE
