/*
 * Asks a yes/no question on a modal screen whose widgets are built in code, and holds one pending
 * action until an answer arrives. Initialization creates the message and both buttons, after which
 * Configure stores the action and sets the text. Confirm takes the action out, runs it and pops a
 * screen; Cancel only pops. Both ignore clicks once the modal is inactive, and deactivation
 * unbinds whatever action is left, so an instance carries no action over to its next question.
 */
#include "Kelpmoor/UI/ConfirmModalWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "ConfirmModal"

KP_BEGIN_CLASS(UConfirmModalWidget)
KP_PROPERTY(MessageText, Plain)
KP_PROPERTY(ConfirmButton, Plain)
KP_PROPERTY(CancelButton, Plain)
KP_END_CLASS()

void UConfirmModalWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // A non-null MessageText means the tree was already built, so a repeated call does not add a
    // second set of widgets or bind the click handlers twice.
    if (!WidgetTree || MessageText)
        return;

    UCanvasPanel* Canvas =
        WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;

    // The question wraps in its 480-wide box; the two buttons (at least 280 wide each) sit under it, and
    // the panel takes the wider of the two, so that neither button pokes out of it.
    UVerticalBox* Layout =
        WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Layout")));
    SorvoUI::AddModalFrame(WidgetTree, Canvas, 0.65f, Layout);
    USizeBox* CenterBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("CenterBox")));
    // The width is fixed on the message's box and not on Layout, because the button row below may
    // need more than 480: two 280-wide buttons plus the 12 gap already take 572.
    CenterBox->SetWidthOverride(480.f);
    Layout->AddChildToVerticalBox(CenterBox)->SetHorizontalAlignment(HAlign_Center);

    UVerticalBox* Column =
        WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    CenterBox->SetContent(Column);

    MessageText =
        WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("MessageText")));
    MessageText->SetJustification(ETextJustify::Center);
    // Wrapping works against the 480 of the box around the column, so a long question grows
    // downwards.
    MessageText->SetAutoWrapText(true);
    UVerticalBoxSlot* MessageSlot = Column->AddChildToVerticalBox(MessageText);
    MessageSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 24.f));
    MessageSlot->SetHorizontalAlignment(HAlign_Fill);

    UHorizontalBox* ButtonRow =
        WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("ButtonRow")));
    Layout->AddChildToVerticalBox(ButtonRow)->SetHorizontalAlignment(HAlign_Center);

    ConfirmButton =
        WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("ConfirmButton")));
    ConfirmButton->SetLabel(LOCTEXT("Confirm", "Confirm"));
    UHorizontalBoxSlot* ConfirmSlot = ButtonRow->AddChildToHorizontalBox(ConfirmButton);
    ConfirmSlot->SetPadding(FMargin(0.f, 0.f, 12.f, 0.f));
    ConfirmSlot->SetHorizontalAlignment(HAlign_Center);
    ConfirmSlot->SetVerticalAlignment(VAlign_Center);
    ConfirmButton->OnClicked().AddUObject(this, &UConfirmModalWidget::HandleConfirmClicked);

    CancelButton =
        WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("CancelButton")));
    CancelButton->SetLabel(LOCTEXT("Cancel", "Cancel"));
    UHorizontalBoxSlot* CancelSlot = ButtonRow->AddChildToHorizontalBox(CancelButton);
    CancelSlot->SetHorizontalAlignment(HAlign_Center);
    CancelSlot->SetVerticalAlignment(VAlign_Center);
    CancelButton->OnClicked().AddUObject(this, &UConfirmModalWidget::HandleCancelClicked);
}

// Call this after initialization: without MessageText the action is still stored, but the message
// is dropped and not kept for later. A new call replaces the previous action.
void UConfirmModalWidget::Configure(const FText& Message, FConfirmModalAction Action)
{
    OnConfirm = MoveTemp(Action);
    if (MessageText)
        MessageText->SetText(Message);
}

void UConfirmModalWidget::HandleConfirmClicked()
{
    // A closed modal (a second accept in the same frame) must neither run the action again nor close
    // whatever is on top now.
    if (!IsActivated())
        return;
    // Taken out first: the action may push another modal that reuses this very instance.
    FConfirmModalAction Action = MoveTemp(OnConfirm);
    OnConfirm.Unbind();
    Action.ExecuteIfBound();
    ClosePopup();
}

// Leaves OnConfirm bound; the action is dropped in NativeOnDeactivated, which also covers a modal
// closed by some other route than its buttons.
void UConfirmModalWidget::HandleCancelClicked()
{
    if (!IsActivated())
        return;
    ClosePopup();
}

// Each link from world to subsystem may be null, for instance during teardown, and then nothing is
// popped. PopScreen gets no argument naming this modal, which is why the click handlers check
// IsActivated first.
void UConfirmModalWidget::ClosePopup()
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

void UConfirmModalWidget::NativeOnDeactivated()
{
    // A cancelled question's action must not linger in the stack's pooled instance.
    OnConfirm.Unbind();
    Super::NativeOnDeactivated();
}

FReply UConfirmModalWidget::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    // Left and right move between the two buttons.
    const FKey& Key = InKeyEvent.GetKey();
    const bool bLeft = Key == EKeys::Left || Key == EKeys::Gamepad_DPad_Left || Key == EKeys::Gamepad_LeftStick_Left;
    const bool bRight =
        Key == EKeys::Right || Key == EKeys::Gamepad_DPad_Right || Key == EKeys::Gamepad_LeftStick_Right;
    if ((bLeft || bRight) && ConfirmButton && CancelButton)
    {
        // The target depends only on the direction and not on the current focus, so pressing left
        // on Confirm stays on Confirm and the focus does not wrap round.
        FWidgetInput::Get().SetFocus(bLeft ? ConfirmButton : CancelButton, EFocusCause::Navigation);
        return FReply::Handled();
    }
    // Other keys, accept and back among them, go to the base class, as do left and right while the
    // buttons do not exist.
    return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

UWidget* UConfirmModalWidget::NativeGetDesiredFocusTarget() const
{
    // Null until NativeOnInitialized has built the buttons.
    return CancelButton;
}

#undef LOCTEXT_NAMESPACE
