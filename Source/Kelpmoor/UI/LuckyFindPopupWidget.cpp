/*
 * Shows a timed popup whenever the lucky find subsystem reports a find. The widgets are built once
 * with the panel collapsed, and NativeConstruct subscribes to the event. HandleLuckyFind fills in
 * the texts and starts RemainingSeconds, which NativeTick counts down, fading the panel and
 * finally collapsing it.
 */
#include "Kelpmoor/UI/LuckyFindPopupWidget.h"

#include <algorithm>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Events/LuckyFindSubsystem.h"

#define LOCTEXT_NAMESPACE "LuckyFind"

KP_BEGIN_CLASS(ULuckyFindPopupWidget)
KP_PROPERTY(Panel, Plain)
KP_PROPERTY(BodyText, Plain)
KP_PROPERTY(AmountText, Plain)
KP_PROPERTY(DisplaySeconds, Editable)
KP_PROPERTY(FadeSeconds, Editable)
KP_END_CLASS()

namespace {
// One centred, wrapping line of the popup with the space below it.
UCommonTextBlock* AddLine(UWidgetTree* Tree, UVerticalBox* Column, const FText& Text, float Size,
                          const FLinearColor& Colour, float Below)
{
    // No name is given, so several lines can be made in one tree without their names clashing.
    UCommonTextBlock* Line = Tree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass());
    Line->SetText(Text);
    FSlateFontInfo Font = Line->GetFont();
    Font.Size = Size;
    Line->SetFont(Font);
    Line->SetColorAndOpacity(FSlateColor(Colour));
    Line->SetJustification(ETextJustify::Center);
    Line->SetAutoWrapText(true);
    UVerticalBoxSlot* LineSlot = Column->AddChildToVerticalBox(Line);
    LineSlot->SetHorizontalAlignment(HAlign_Fill);
    LineSlot->SetPadding(FMargin(0.f, 0.f, 0.f, Below));
    return Line;
}
} // namespace

void ULuckyFindPopupWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root =
        WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;

    Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.7f)));
    Panel->SetPadding(FMargin(28.f, 16.f, 28.f, 16.f));
    // Showing and hiding act on this panel alone; the widget around it stays visible, so its tick
    // can run the countdown.
    Panel->SetVisibility(ESlateVisibility::Collapsed);
    UCanvasPanelSlot* PanelSlot = Root->AddChildToCanvas(Panel);
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.3f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    PanelSlot->SetAutoSize(true);

    USizeBox* Width = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // A minimum, not a fixed width: short finds still get a box of at least 360 units plus 28 of
    // padding on either side.
    Width->SetMinDesiredWidth(360.f);
    Panel->SetContent(Width);
    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Width->SetContent(Column);

    AddLine(WidgetTree, Column, LOCTEXT("Title", "LUCKY FIND!"), 24.f, FLinearColor(1.f, 0.82f, 0.2f, 1.f), 6.f);
    BodyText = AddLine(WidgetTree, Column, FText::GetEmpty(), 15.f, FLinearColor(1.f, 1.f, 1.f, 1.f), 8.f);
    AmountText = AddLine(WidgetTree, Column, FText::GetEmpty(), 26.f, FLinearColor(0.55f, 1.f, 0.6f, 1.f), 0.f);

    // The popup never takes the mouse.
    SetVisibility(ESlateVisibility::HitTestInvisible);
}

void ULuckyFindPopupWidget::NativeConstruct()
{
    Super::NativeConstruct();
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (ULuckyFindSubsystem* LuckyFinds = Instance ? Instance->GetSubsystem<ULuckyFindSubsystem>() : nullptr)
    {
        // Construction can happen again when the widget is put back on screen; the unique add
        // keeps one binding, so a find is not handled twice.
        LuckyFinds->OnLuckyFind.AddUniqueDynamic(this, &ULuckyFindPopupWidget::HandleLuckyFind);
    }
}

void ULuckyFindPopupWidget::HandleLuckyFind(const FLuckyFindResult& Result)
{
    if (!Panel || !BodyText || !AmountText)
    {
        return;
    }
    BodyText->SetText(FText::Format(LOCTEXT("Body", "You found {0} hidden in the rubbish."), Result.ItemName));
    AmountText->SetText(FormatMoneySignedText(Result.Cash, 0));
    // Hold and fade share one countdown: 5 + 0.6 gives 5.6 seconds. Opacity is the time left
    // divided by the fade time, capped at 1, so it stays full until 0.6 remain and is 0.5 with 0.3
    // left.
    RemainingSeconds = DisplaySeconds + FadeSeconds;
    // A find that arrives during a fade would otherwise start out half transparent.
    Panel->SetRenderOpacity(1.f);
    Panel->SetVisibility(ESlateVisibility::HitTestInvisible);
}

void ULuckyFindPopupWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Zero or less means that nothing is showing, as before the first find and after each finished
    // one.
    if (RemainingSeconds <= 0.f || !Panel)
    {
        return;
    }
    RemainingSeconds -= InDeltaTime;
    if (RemainingSeconds <= 0.f)
    {
        // Collapsing ends the showing in the same tick that uses up the time, so a negative
        // remainder never reaches the opacity.
        Panel->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    // With no fade time the box stays opaque to the end and then vanishes.
    Panel->SetRenderOpacity(std::min(RemainingSeconds / std::max(FadeSeconds, 0.05f), 1.f));
}

#undef LOCTEXT_NAMESPACE
