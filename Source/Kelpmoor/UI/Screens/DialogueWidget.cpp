/*
 * Shows one dialogue line at a time and turns presses into advance requests. SetLine stores a line
 * and RefreshDisplay copies it into whichever text blocks and image exist, whether designed or
 * made by BuildDefaultLayout. Presses come by two routes, the pre-processor registered on
 * activation and the widget's own key and mouse handlers, and both end in RequestAdvance, so one
 * time gate covers them. Nothing here moves to another line by itself; that is left to the
 * listeners of OnAdvanceRequested. The pre-processor has to be taken out again on deactivation or
 * destruction, or it would go on consuming input.
 */
#include "Kelpmoor/UI/Screens/DialogueWidget.h"

#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/SlateApplication.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Audio/DialogueSettings.h"

KP_BEGIN_CLASS(UDialogueWidget)
KP_PROPERTY(MinSecondsBetweenAdvances, Editable)
KP_PROPERTY(SpeakerNameText, Plain)
KP_PROPERTY(LineTextBlock, Plain)
KP_PROPERTY(ContinueHintText, Plain)
KP_PROPERTY(PortraitImage, Plain)
KP_PROPERTY(SpeakerName, Plain)
KP_PROPERTY(Portrait, Plain)
KP_PROPERTY(LineText, Plain)
KP_PROPERTY(LineNumber, Plain)
KP_PROPERTY(LineCount, Plain)
KP_END_CLASS()

namespace {
const FLinearColor DialogueGold(0.91f, 0.64f, 0.24f, 1.f);

// Any key or click while a dialogue shows: the keys a player uses for something else pass.
class FDialogueAnyKeyProcessor : public IInputProcessor
{
public:
    explicit FDialogueAnyKeyProcessor(UDialogueWidget* InWidget) : Widget(InWidget) {}

    bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& Event) override
    {
        const FKey& Key = Event.GetKey();
        // Returning false hands the key on untouched, so a chord such as Alt+Tab neither advances
        // the dialogue nor gets swallowed.
        if (Key.IsModifierKey() || Key == EKeys::Tab || Key == EKeys::LeftCommand || Key == EKeys::RightCommand ||
            Key == EKeys::Tilde)
            return false;
        // Repeats of a held key are consumed but do not advance; otherwise holding a key would run
        // through the lines at the pace of the time gate.
        if (!Event.IsRepeat()) Advance();
        return true;
    }
    bool HandleKeyUpEvent(FSlateApplication&, const FKeyEvent& Event) override { return !Event.GetKey().IsModifierKey(); }
    bool HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent&) override
    {
        Advance();
        return true;
    }
    // The second press of a fast pair arrives as this event and is consumed without advancing, so
    // a double click moves on by one line.
    bool HandleMouseButtonDoubleClickEvent(FSlateApplication&, const FPointerEvent&) override { return true; }
    const TCHAR* GetDebugName() const override { return TEXT("AnyKey"); }

private:
    void Advance()
    {
        // The application shares ownership of the processor, so it can outlive the widget; the
        // weak pointer then yields null and no advance is requested.
        if (UDialogueWidget* W = Widget.Get()) W->RequestAdvance();
    }
    TWeakObjectPtr<UDialogueWidget> Widget;
};

// Only the size is changed on a copy of the block's current font, so the typeface stays the
// default one. The block comes back without a parent and the caller has to place it.
UCommonTextBlock* MakeDialogueText(UWidgetTree* Tree, const TCHAR* Name, float Size, const FLinearColor& Colour)
{
    UCommonTextBlock* Block = Tree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(Name));
    Block->SetColorAndOpacity(FSlateColor(Colour));
    FSlateFontInfo Font = Block->GetFont();
    Font.Size = Size;
    Block->SetFont(Font);
    return Block;
}
} // namespace

UDialogueWidget::UDialogueWidget()
{
    bAllowBackNavigation = false;
    SetIsFocusable(true);
}

double UDialogueWidget::NowSeconds() const
{
    // The world's real time runs on while the game is paused and steps with the frames of a scripted run.
    const UWorld* World = GetWorld();
    return World ? World->GetRealTimeSeconds() : FPlatformTime::Seconds();
}

void UDialogueWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    const UDialogueSettings* Settings = GetDefault<UDialogueSettings>();
    // A missing settings object counts as pausing.
    bPausesGame = !Settings || Settings->bPauseGameDuringDialogue;
    const UPanelWidget* RootPanel = WidgetTree ? Cast<UPanelWidget>(WidgetTree->RootWidget) : nullptr;
    // The default layout is built only for a tree with no root, or with an empty root panel and
    // none of these three widgets bound. A designed root that has children is left alone.
    const bool bNothingBound = !SpeakerNameText && !PortraitImage && !LineTextBlock;
    if (WidgetTree && (!WidgetTree->RootWidget || (bNothingBound && RootPanel && !RootPanel->HasAnyChildren())))
        BuildDefaultLayout();
}

void UDialogueWidget::BuildDefaultLayout()
{
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Tree->RootWidget = Root;

    // Added before the panel, so it is drawn behind it.
    UBorder* Dim = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrushColor(FLinearColor(0.f, 0.f, 0.f, 0.35f));
    UCanvasPanelSlot* DimSlot = Root->AddChildToCanvas(Dim);
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f));

    UBorder* Panel = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrushColor(FLinearColor(0.03f, 0.03f, 0.03f, 0.94f));
    Panel->SetPadding(FMargin(24.f));
    UCanvasPanelSlot* PanelSlot = Root->AddChildToCanvas(Panel);
    // The anchors stretch the panel from 8% to 92% of the width and pin it to the bottom edge,
    // where the last offset is a height and not a margin. On a 1920 by 1080 canvas it spans 153.6
    // to 1766.4 across and, ending 48 above the bottom, 792 to 1032 down.
    PanelSlot->SetAnchors(FAnchors(0.08f, 1.f, 0.92f, 1.f));
    PanelSlot->SetAlignment(FVector2D(0.0, 1.0));
    PanelSlot->SetOffsets(FMargin(0.f, -48.f, 0.f, 240.f));

    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("Row")));
    Panel->SetContent(Row);

    UBorder* Frame = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("PortraitFrame")));
    Frame->SetBrushColor(DialogueGold);
    Frame->SetPadding(FMargin(3.f));
    UHorizontalBoxSlot* FrameSlot = Row->AddChildToHorizontalBox(Frame);
    FrameSlot->SetVerticalAlignment(VAlign_Center);
    FrameSlot->SetPadding(FMargin(0.f, 0.f, 24.f, 0.f));
    USizeBox* PortraitBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("PortraitBox")));
    // The box and not the image fixes the square, so the placeholder brush, which sets no size,
    // takes the same room as a portrait. With the 3-unit padding the gold frame is 198 across.
    PortraitBox->SetWidthOverride(192.f);
    PortraitBox->SetHeightOverride(192.f);
    Frame->SetContent(PortraitBox);
    PortraitImage = Tree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("PortraitImage")));
    PortraitBox->SetContent(PortraitImage);

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("TextColumn")));
    Row->AddChildToHorizontalBox(Column)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));

    SpeakerNameText = MakeDialogueText(Tree, TEXT("SpeakerNameText"), 26.f, DialogueGold);
    Column->AddChildToVerticalBox(SpeakerNameText)->SetPadding(FMargin(0.f, 0.f, 0.f, 10.f));
    LineTextBlock = MakeDialogueText(Tree, TEXT("LineTextBlock"), 22.f, FLinearColor(1.f, 1.f, 1.f, 1.f));
    LineTextBlock->SetAutoWrapText(true);
    // Filling the column's spare height keeps the hint at the bottom however short the line is.
    Column->AddChildToVerticalBox(LineTextBlock)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    ContinueHintText = MakeDialogueText(Tree, TEXT("ContinueHintText"), 14.f, FLinearColor(0.6f, 0.6f, 0.6f, 1.f));
    Column->AddChildToVerticalBox(ContinueHintText)->SetHorizontalAlignment(HAlign_Right);
}

void UDialogueWidget::SetLine(const FText& InSpeakerName, UTexture2D* InPortrait, const FText& InLineText,
                              int32 InLineNumber, int32 InLineCount)
{
    SpeakerName = InSpeakerName;
    Portrait = InPortrait;
    LineText = InLineText;
    LineNumber = InLineNumber;
    LineCount = InLineCount;
    // All five values are stored first and the widgets written next, so OnLineChanged finds the
    // new line already on screen.
    RefreshDisplay();
    OnLineChanged(SpeakerName, Portrait, LineText, LineNumber, LineCount);
}

void UDialogueWidget::RefreshDisplay()
{
    if (SpeakerNameText) SpeakerNameText->SetText(SpeakerName);
    if (LineTextBlock) LineTextBlock->SetText(LineText);
    if (PortraitImage)
    {
        // A fresh brush each time keeps the grey tint of an earlier placeholder from staying on
        // the next portrait.
        FSlateBrush Brush;
        if (Portrait)
        {
            Brush.SetResourceObject(Portrait);
            Brush.SetImageSize(FVector2D(192, 192));
        }
        else
        {
            // The grey placeholder of a line without a portrait.
            Brush.TintColor = FSlateColor(FLinearColor(0.16f, 0.16f, 0.16f, 1.f));
        }
        PortraitImage->SetBrush(Brush);
    }
    if (ContinueHintText)
        ContinueHintText->SetText(LineCount < 1 || LineNumber < LineCount
                                      ? NSLOCTEXT("Dialogue", "HintNext", "Press any key to continue")
                                      : NSLOCTEXT("Dialogue", "HintLast", "Press any key to finish"));
}

void UDialogueWidget::RequestAdvance()
{
    const double Now = NowSeconds();
    // Dropped presses do not move the stored time, so steady tapping still gets through. With the
    // default gap, after an advance at 10.0 s a press at 10.1 is ignored and one at 10.3 accepted.
    if (Now - LastAdvanceSeconds < MinSecondsBetweenAdvances) return;
    LastAdvanceSeconds = Now;
    OnAdvanceRequested.Broadcast();
}

void UDialogueWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    // Starts the gate at activation, so the press that opened the dialogue cannot also skip its
    // first line.
    LastAdvanceSeconds = NowSeconds();
    RefreshDisplay();
    // The second test keeps a repeated activation from registering another processor and losing
    // the handle to the first.
    if (FSlateApplication::IsInitialized() && !AnyKeyProcessor)
    {
        AnyKeyProcessor = MakeShared<FDialogueAnyKeyProcessor>(this);
        FSlateApplication::Get().RegisterInputPreProcessor(AnyKeyProcessor);
    }
}

void UDialogueWidget::NativeOnDeactivated()
{
    UnregisterAnyKeyProcessor();
    Super::NativeOnDeactivated();
}

void UDialogueWidget::NativeDestruct()
{
    // Covers a widget torn down without being deactivated; after a normal deactivation this call
    // finds nothing to do.
    UnregisterAnyKeyProcessor();
    Super::NativeDestruct();
}

void UDialogueWidget::UnregisterAnyKeyProcessor()
{
    if (!AnyKeyProcessor) return;
    // During shutdown the application may already be gone, and then only the reference is dropped.
    // The reset lets a later activation register again.
    if (FSlateApplication::IsInitialized()) FSlateApplication::Get().UnregisterInputPreProcessor(AnyKeyProcessor);
    AnyKeyProcessor.Reset();
}

// Pre-processors see keys before widgets do, so while one is registered these keys are consumed
// there; this handler serves when there is none.
FReply UDialogueWidget::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    if (Key == EKeys::SpaceBar || Key == EKeys::Enter || Key == EKeys::Gamepad_FaceButton_Bottom)
    {
        if (!InKeyEvent.IsRepeat()) RequestAdvance();
        return FReply::Handled();
    }
    return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

FReply UDialogueWidget::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    if (InMouseEvent.GetEffectingButton() == EKeys::LeftMouseButton)
    {
        RequestAdvance();
        return FReply::Handled();
    }
    return Super::NativeOnMouseButtonDown(InGeometry, InMouseEvent);
}
