/*
 * Builds the shared frame of a co-op screen in code and gives its rows, texts, fields and status
 * line one look. A screen calls BuildFrame first, which makes the widget tree's root and returns
 * the column; the Add helpers then hang widgets under that column or under a row made by AddRow,
 * and each returns what it made so the caller can bind or fill it. Access to the UI stack and the
 * session browser goes through the world's game instance and does nothing, or returns null, while
 * there is none.
 */
#include "Kelpmoor/Coop/KPCoopScreenBase.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/EditableTextBox.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Engine/UI/SlateBrush.h"

KP_BEGIN_CLASS(UKPCoopScreenBase)
KP_PROPERTY(StatusText, Plain)
KP_END_CLASS()

UVerticalBox* UKPCoopScreenBase::BuildFrame(const FText& Title, FVector2D PanelSize)
{
    UCanvasPanel* Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;

    // Added before the panel, because a canvas draws later children over earlier ones of the same
    // Z order; the other way round the backdrop would darken the panel.
    UBorder* Dim = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrush(MakeColorBrush(KPCoopPalette::Backdrop));
    UCanvasPanelSlot* DimSlot = Canvas->AddChildToCanvas(Dim);
    // With anchors stretched from 0 to 1 the offsets act as margins from the screen edges, so four
    // zeros cover the whole canvas at any resolution.
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f, 0.f, 0.f, 0.f));

    UBorder* Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrush(MakeColorBrush(KPCoopPalette::Panel));
    Panel->SetPadding(FMargin(36.f, 28.f, 36.f, 28.f));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // Both anchors sit on the canvas centre, and the alignment of 0.5 moves the panel back by half
    // its own size. An 800 by 600 panel on a 1920 by 1080 canvas thus starts at (560, 240), and
    // its padding leaves 728 by 544 for the column.
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    PanelSlot->SetSize(PanelSize);
    PanelSlot->SetAutoSize(false);

    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    Panel->SetContent(Column);
    UCommonTextBlock* TitleText = AddText(Column, Title.ToString(), 22, KPCoopPalette::Accent, false);
    // Replaces the 4-unit gap that AddText gives to texts in a vertical box with a wider one under
    // the title.
    if (UVerticalBoxSlot* TitleSlot = Cast<UVerticalBoxSlot>(TitleText->Slot)) TitleSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 12.f));
    return Column;
}

// Without a column the row is still made and returned, but hangs nowhere until the caller adds it.
UHorizontalBox* UKPCoopScreenBase::AddRow(UVerticalBox* Column, float BottomGap)
{
    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    if (Column) Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.f, 0.f, 0.f, BottomGap));
    return Row;
}

USorvoMenuButton* UKPCoopScreenBase::AddChoiceButton(UHorizontalBox* Row, const FText& Label)
{
    USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    Button->SetLabel(Label);
    Button->SetChoiceStyle();
    if (Row)
    {
        UHorizontalBoxSlot* ButtonSlot = Row->AddChildToHorizontalBox(Button);
        ButtonSlot->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
        ButtonSlot->SetVerticalAlignment(VAlign_Center);
    }
    return Button;
}

// The parent's type decides the spacing: a gap below in a vertical box, a gap to the right and
// vertical centring in a horizontal one, a plain add in other panels.
UCommonTextBlock* UKPCoopScreenBase::AddText(UPanelWidget* Parent, const FString& Text, int32 FontSize,
                                             const FLinearColor& Colour, bool bWrap)
{
    UCommonTextBlock* Block = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass());
    Block->SetText(FText::AsCultureInvariant(Text));
    Block->SetColorAndOpacity(FSlateColor(Colour));
    Block->SetAutoWrapText(bWrap);
    // The block's current font is copied and only its size changed, so typeface and outline stay
    // as the widget class sets them.
    FSlateFontInfo Font = Block->GetFont();
    Font.Size = static_cast<float>(FontSize);
    Block->SetFont(Font);
    if (UVerticalBox* Vertical = Cast<UVerticalBox>(Parent))
    {
        Vertical->AddChildToVerticalBox(Block)->SetPadding(FMargin(0.f, 0.f, 0.f, 4.f));
    }
    else if (UHorizontalBox* Horizontal = Cast<UHorizontalBox>(Parent))
    {
        UHorizontalBoxSlot* TextSlot = Horizontal->AddChildToHorizontalBox(Block);
        TextSlot->SetPadding(FMargin(0.f, 0.f, 10.f, 0.f));
        TextSlot->SetVerticalAlignment(VAlign_Center);
    }
    else if (Parent)
    {
        Parent->AddChild(Block);
    }
    return Block;
}

// Returns the text box itself even when a size box wraps it, so callers can read the typed text
// directly; to move or hide the whole entry they need its parent.
UEditableTextBox* UKPCoopScreenBase::AddInputField(UPanelWidget* Parent, const FText& Hint, const FString& Initial, float Width)
{
    UEditableTextBox* Field = WidgetTree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass());
    Field->SetHintText(Hint);
    Field->SetText(FText::FromString(Initial));
    Field->SetForegroundColor(FLinearColor(0.05f, 0.05f, 0.05f, 1.f));
    UWidget* Added = Field;
    if (Width > 0.f)
    {
        USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Box->SetWidthOverride(Width);
        Box->SetContent(Field);
        Added = Box;
    }
    if (UVerticalBox* Vertical = Cast<UVerticalBox>(Parent))
    {
        Vertical->AddChildToVerticalBox(Added)->SetPadding(FMargin(0.f, 0.f, 0.f, 8.f));
    }
    else if (UHorizontalBox* Horizontal = Cast<UHorizontalBox>(Parent))
    {
        UHorizontalBoxSlot* FieldSlot = Horizontal->AddChildToHorizontalBox(Added);
        FieldSlot->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
        FieldSlot->SetVerticalAlignment(VAlign_Center);
    }
    return Field;
}

// A scroll box left to itself takes the height of its content and would push later rows down. The
// size box pins the height, and the returned inner box is where entries go.
UScrollBox* UKPCoopScreenBase::AddScrollArea(UVerticalBox* Column, float Height)
{
    USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Box->SetHeightOverride(Height);
    UScrollBox* Scroll = WidgetTree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass());
    Box->SetContent(Scroll);
    if (Column) Column->AddChildToVerticalBox(Box)->SetPadding(FMargin(0.f, 0.f, 0.f, 10.f));
    return Scroll;
}

void UKPCoopScreenBase::SetStatus(const FString& Message, bool bError)
{
    if (!StatusText) return;
    StatusText->SetText(FText::AsCultureInvariant(Message));
    StatusText->SetColorAndOpacity(FSlateColor(bError ? KPCoopPalette::Error : KPCoopPalette::Accent));
}

// World and game instance can each be missing, for instance while a screen is being torn down, so
// callers must check the result.
USorvoUISubsystem* UKPCoopScreenBase::GetScreenUI() const
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
}

UKPSessionBrowserSubsystem* UKPCoopScreenBase::GetSessionBrowser() const
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UKPSessionBrowserSubsystem>() : nullptr;
}

void UKPCoopScreenBase::PushCoopScreen(UClass* ScreenClass) const
{
    if (USorvoUISubsystem* UI = GetScreenUI()) UI->PushScreen(ScreenClass);
}

void UKPCoopScreenBase::PopCoopScreen() const
{
    if (USorvoUISubsystem* UI = GetScreenUI()) UI->PopScreen();
}

// "L_PortArea" and "l_PortArea" both give "PortArea", while a name without the prefix comes back
// unchanged.
FString UKPCoopScreenBase::GetAreaLabel(const FString& Area)
{
    return Area.StartsWith(TEXT("L_"), ESearchCase::IgnoreCase) ? Area.Mid(2) : Area;
}
