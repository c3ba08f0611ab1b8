/*
 * Shows the vehicle radio as a full screen over the running game, with an enlarged radio face that
 * can be operated. NativeOnInitialized builds the tree once, and the face's next button takes the
 * focus. Keys are caught in the preview stage and passed straight to the radio subsystem, so the
 * shortcuts work whichever button has the focus. The screen itself holds no station, volume or
 * power state.
 */
#include "Kelpmoor/UI/Screens/VehicleRadioWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/ScaleBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/HUD/VehicleRadioFaceWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "VehicleRadio"

KP_IMPLEMENT_CLASS(UVehicleRadioWidget)

void UVehicleRadioWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // The radio plays on and the road goes by behind it.
    bPausesGame = false;
    // Lets the screen itself hold the keyboard focus, which it needs to receive keys when no
    // button inside has it.
    SetIsFocusable(true);

    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    WidgetTree->RootWidget = Root;
    UBorder* Dim = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Dim"));
    // Only a light tint with square corners, so the road stays visible behind the radio.
    Dim->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.f, 0.f, 0.f, 0.35f), 0.f));
    UCanvasPanelSlot* DimSlot = Root->AddChildToCanvas(Dim);
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f));

    // Shrinks to fit a small window, never grows past its own size.
    UScaleBox* Fit = WidgetTree->ConstructWidget<UScaleBox>(UScaleBox::StaticClass(), FName("Fit"));
    Fit->SetStretch(EStretch::ScaleToFit);
    Fit->SetStretchDirection(EStretchDirection::DownOnly);
    UCanvasPanelSlot* FitSlot = Root->AddChildToCanvas(Fit);
    // Fills the screen apart from a margin of 48 at the sides and 40 above and below; the column
    // is scaled to fit inside that area.
    FitSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    FitSlot->SetOffsets(FMargin(48.f, 40.f, 48.f, 40.f));

    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Column"));
    Fit->SetContent(Column);
    UTextBlock* Title = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("Title"));
    StyleHUDText(Title, 30, true);
    Title->SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 0.78f, 0.15f, 1.f)));
    Title->SetText(LOCTEXT("ScreenTitle", "IN-CAB ENTERTAINMENT SYSTEM"));
    Column->AddChildToVerticalBox(Title)->SetHorizontalAlignment(HAlign_Center);
    UTextBlock* Subtitle = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("Subtitle"));
    StyleHUDText(Subtitle, 13, false);
    Subtitle->SetColorAndOpacity(FSlateColor(FLinearColor(0.6f, 0.6f, 0.6f, 1.f)));
    Subtitle->SetText(LOCTEXT("ScreenSubtitle", "One careful owner. Several careless ones.   F2 or Esc to close."));
    UVerticalBoxSlot* SubtitleSlot = Column->AddChildToVerticalBox(Subtitle);
    SubtitleSlot->SetHorizontalAlignment(HAlign_Center);
    SubtitleSlot->SetPadding(FMargin(0.f, 6.f, 0.f, 24.f));

    UScaleBox* Large = WidgetTree->ConstructWidget<UScaleBox>(UScaleBox::StaticClass());
    // A fixed enlargement for the face alone, inside the box that shrinks the whole column. The
    // two multiply: when the column is scaled to 0.8, the face shows at 1.35 x 0.8 = 1.08 times
    // its own size.
    Large->SetStretch(EStretch::UserSpecified);
    Large->SetUserSpecifiedScale(1.35f);
    Column->AddChildToVerticalBox(Large)->SetHorizontalAlignment(HAlign_Center);
    Face = WidgetTree->ConstructWidget<UVehicleRadioFaceWidget>(UVehicleRadioFaceWidget::StaticClass(), FName("RadioFace"));
    Face->SetInteractive(true);
    Face->SetCompact(false);
    Large->SetContent(Face);

    USorvoMenuButton* Done = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName("Done"));
    Done->SetLabel(LOCTEXT("ScreenDone", "Back to the Road"));
    Done->OnClicked().AddUObject(this, &UVehicleRadioWidget::CloseScreen);
    UVerticalBoxSlot* DoneSlot = Column->AddChildToVerticalBox(Done);
    DoneSlot->SetHorizontalAlignment(HAlign_Center);
    DoneSlot->SetPadding(FMargin(0.f, 24.f, 0.f, 0.f));
}

// Null until the tree has been built, since Face is created in NativeOnInitialized.
UWidget* UVehicleRadioWidget::NativeGetDesiredFocusTarget() const
{
    if (!Face) return nullptr;
    return Face->NextButton;
}

// Shared by the Done button and the F2 key. Without a game instance or UI subsystem it does
// nothing.
void UVehicleRadioWidget::CloseScreen()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr) UI->PopScreen();
}

// Preview runs before the focused button sees the key. That is why the arrows change station and
// volume here instead of moving the focus between buttons.
FReply UVehicleRadioWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    // Tested before the radio is looked up, so the screen can be closed with F2 even when there is
    // no radio subsystem.
    if (Key == EKeys::F2)
    {
        CloseScreen();
        return FReply::Handled();
    }
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this))
    {
        // Right and left step through the stations, up and down move the volume by 0.1, and slash
        // switches the power. Any other key goes to the base class, so that keys such as Enter are
        // not swallowed here.
        if (Key == EKeys::Period || Key == EKeys::Right) Radio->NextStation();
        else if (Key == EKeys::Comma || Key == EKeys::Left) Radio->PreviousStation();
        else if (Key == EKeys::Slash) Radio->TogglePower();
        else if (Key == EKeys::Equals || Key == EKeys::Up) Radio->NudgeVolume(0.1f);
        else if (Key == EKeys::Hyphen || Key == EKeys::Down) Radio->NudgeVolume(-0.1f);
        else return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
        // Reached only when one of the radio keys matched; reporting it as handled stops the key
        // from going on to the focused button.
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
