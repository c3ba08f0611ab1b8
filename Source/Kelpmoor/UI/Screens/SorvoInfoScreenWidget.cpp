/*
 * Lays out a full-screen information page: a dimmed backdrop, a centred panel with a title, a
 * scrolling column of rows and a Close button. The frame is built once in NativeOnInitialized,
 * while the rows are thrown away and rebuilt by Refresh on every activation. The Add methods
 * append to that column through AddRowWidget, so what they add lasts only until the next Refresh.
 * Closing goes through the UI subsystem's screen stack rather than through the widget itself.
 */
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "InfoScreen"

KP_BEGIN_CLASS(USorvoInfoScreenWidget)
KP_PROPERTY(TitleText, Plain)
KP_PROPERTY(Rows, Plain)
KP_PROPERTY(Scroll, Plain)
KP_PROPERTY(CloseButton, Plain)
KP_END_CLASS()

const FLinearColor USorvoInfoScreenWidget::HeadingColor(1.f, 0.78f, 0.25f, 1.f);
const FLinearColor USorvoInfoScreenWidget::BodyColor(0.88f, 0.88f, 0.88f, 1.f);
const FLinearColor USorvoInfoScreenWidget::MutedColor(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor USorvoInfoScreenWidget::GoodColor(0.4f, 1.f, 0.4f, 1.f);
const FLinearColor USorvoInfoScreenWidget::WarnColor(1.f, 0.45f, 0.3f, 1.f);

USorvoInfoScreenWidget::USorvoInfoScreenWidget()
{
    bAllowBackNavigation = true;
    bPausesGame = true;
    SetIsFocusable(true);
}

// Read once, while the frame is built, so a title that changes later does not reach TitleText by
// itself. With this empty default the title block and its padding are still there.
FText USorvoInfoScreenWidget::GetScreenTitle() const
{
    return FText::GetEmpty();
}

void USorvoInfoScreenWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // Rows doubles as the "already built" mark, so a second call cannot create a second tree.
    // Without a WidgetTree nothing is built, Rows stays null and the row methods quietly do
    // nothing.
    if (!WidgetTree || Rows)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Tree->RootWidget = Canvas;

    UBorder* Dim = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.55f)));
    // Visible also takes hit tests, so clicks beside the panel land on the backdrop instead of on
    // what lies beneath it.
    Dim->SetVisibility(ESlateVisibility::Visible);
    UCanvasPanelSlot* DimSlot = Canvas->AddChildToCanvas(Dim);
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f));

    UBorder* Panel = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.035f, 0.04f, 0.05f, 0.97f), 10.f,
                                              FLinearColor(1.f, 1.f, 1.f, 0.12f), 1.f));
    Panel->SetPadding(FMargin(28.f, 22.f, 28.f, 22.f));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // With zero offsets the anchors alone set the size: 60% of the canvas width and 84% of its
    // height, so 1152 by about 907 on a 1920 by 1080 canvas.
    PanelSlot->SetAnchors(FAnchors(0.2f, 0.08f, 0.8f, 0.92f));
    PanelSlot->SetOffsets(FMargin(0.f));

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    Panel->SetContent(Column);
    TitleText = SorvoUI::MakeText(Tree, GetScreenTitle(), 26.f, HeadingColor, true);
    UVerticalBoxSlot* TitleSlot = Column->AddChildToVerticalBox(TitleText);
    TitleSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 14.f));

    Scroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("Scroll")));
    UVerticalBoxSlot* ScrollSlot = Column->AddChildToVerticalBox(Scroll);
    // Fill gives the scroll box the height that the title and button leave over, so a long list
    // scrolls and does not push Close out of the panel.
    ScrollSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    ScrollSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 14.f));
    Rows = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Rows")));
    Scroll->AddChildToScrollBox(Rows);

    USizeBox* ButtonBox = Tree->ConstructWidget<USizeBox>();
    ButtonBox->SetWidthOverride(220.f);
    CloseButton = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("CloseButton")));
    CloseButton->SetLabel(LOCTEXT("Close", "Close"));
    CloseButton->OnClicked().AddUObject(this, &USorvoInfoScreenWidget::CloseScreen);
    ButtonBox->SetContent(CloseButton);
    UVerticalBoxSlot* ButtonSlot = Column->AddChildToVerticalBox(ButtonBox);
    // Centring lets the box keep its 220 width; a filling slot would stretch it across the column.
    ButtonSlot->SetHorizontalAlignment(HAlign_Center);
}

void USorvoInfoScreenWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    // Rows are rebuilt before the scroll is reset. The same scroll box serves every activation, so
    // it could otherwise reopen where the player left it; a Refresh on its own does not reset it.
    Refresh();
    if (Scroll)
        Scroll->ScrollToStart();
}

void USorvoInfoScreenWidget::Refresh()
{
    if (!Rows)
        return;
    // Must come before BuildRows, which appends; otherwise each refresh would repeat the whole
    // list.
    Rows->ClearChildren();
    BuildRows();
}

void USorvoInfoScreenWidget::CloseScreen()
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    // PopScreen is not told which screen to close, so a second click arriving after this one was
    // deactivated could close another screen without the IsActivated check.
    if (UI && IsActivated())
        UI->PopScreen();
}

void USorvoInfoScreenWidget::AddRowWidget(UWidget* Widget)
{
    if (!Rows || !Widget)
        return;
    UVerticalBoxSlot* Slot = Rows->AddChildToVerticalBox(Widget);
    Slot->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));
}

// OnClick must hold a callable, since a click runs it unchecked. The returned button leaves the
// column at the next Refresh, so fetch it anew after that.
USorvoMenuButton* USorvoInfoScreenWidget::AddButtonRow(const FName& Name, const FText& Label, TFunction<void()> OnClick)
{
    if (!WidgetTree)
        return nullptr;
    USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>();
    Box->SetWidthOverride(200.f);
    USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), Name);
    Button->SetLabel(Label);
    // The weak binding ties the action to this screen: once the screen is gone, a click no longer
    // runs it.
    Button->OnClicked().AddWeakLambda(this, [Action = std::move(OnClick)] { Action(); });
    Box->SetContent(Button);
    AddRowWidget(Box);
    return Button;
}

void USorvoInfoScreenWidget::AddHeading(const FText& Text)
{
    if (!WidgetTree)
        return;
    UCommonTextBlock* Line = SorvoUI::MakeText(WidgetTree, Text, 18.f, HeadingColor, true);
    AddRowWidget(Line);
}

void USorvoInfoScreenWidget::AddLine(const FText& Text, const FLinearColor& Color)
{
    if (!WidgetTree)
        return;
    AddRowWidget(SorvoUI::MakeText(WidgetTree, Text, 15.f, Color, true));
}

void USorvoInfoScreenWidget::AddPair(const FText& Caption, const FText& Value, const FLinearColor& ValueColor)
{
    if (!WidgetTree)
        return;
    // The caption keeps its width; the value takes the rest of the row, right-aligned, and wraps there.
    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
    UHorizontalBoxSlot* Left = Row->AddChildToHorizontalBox(SorvoUI::MakeTextLine(WidgetTree, Caption, 15.f, MutedColor));
    Left->SetPadding(FMargin(0.f, 0.f, 16.f, 0.f));
    UCommonTextBlock* ValueText = SorvoUI::MakeText(WidgetTree, Value, 15.f, ValueColor, true);
    ValueText->SetJustification(ETextJustify::Right);
    Row->AddChildToHorizontalBox(ValueText)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    AddRowWidget(Row);
}

// Gives one string per text or pair row, top to bottom. Button rows sit in a size box and are
// skipped, so an index here can differ from the child index in Rows.
TArray<FString> USorvoInfoScreenWidget::GetRowTexts() const
{
    TArray<FString> Texts;
    if (!Rows)
        return Texts;
    for (int32 Index = 0; Index < Rows->GetChildrenCount(); ++Index)
    {
        UWidget* Child = Rows->GetChildAt(Index);
        if (const UTextBlock* Text = Cast<UTextBlock>(Child))
        {
            Texts.Add(Text->GetText().ToString());
            continue;
        }
        if (const UHorizontalBox* Row = Cast<UHorizontalBox>(Child))
        {
            FString Joined;
            // Parts are joined by two spaces: "Load" and "120 kg" give "Load  120 kg". The
            // separator depends on Joined being non-empty, so an empty caption leaves no leading
            // spaces, while an empty value leaves two trailing ones.
            for (int32 Part = 0; Part < Row->GetChildrenCount(); ++Part)
                if (const UTextBlock* Text = Cast<UTextBlock>(Row->GetChildAt(Part)))
                    Joined += (Joined.IsEmpty() ? FString() : FString(TEXT("  "))) + Text->GetText().ToString();
            Texts.Add(Joined);
        }
    }
    return Texts;
}

#undef LOCTEXT_NAMESPACE
