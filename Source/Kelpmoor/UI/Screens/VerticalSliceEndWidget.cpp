/*
 * Shows the closing panel over a dimmed view and holds the game paused for as long as the screen
 * is active. The layout is built once, with its texts taken from the settings, while pausing
 * follows activation and deactivation. Keep Driving therefore only has to pop the screen, and Quit
 * asks the platform to exit.
 */
#include "Kelpmoor/UI/Screens/VerticalSliceEndWidget.h"

#include "Engine/Core/PlatformMisc.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Audio/VerticalSliceSettings.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

KP_BEGIN_CLASS(UVerticalSliceEndWidget)
KP_PROPERTY(KeepDrivingButton, Plain)
KP_PROPERTY(QuitButton, Plain)
KP_END_CLASS()

namespace {
const FLinearColor EndGold(0.91f, 0.64f, 0.24f, 1.f);

// Adds one centred line to the column. Bottom is the gap to whatever comes next, so the spacing
// belongs to the upper item and leaving out a line also removes its gap.
void AddEndText(UWidgetTree* Tree, UVerticalBox* Column, const FText& Text, float Size, const FLinearColor& Colour,
                float Bottom)
{
    UCommonTextBlock* Block = SorvoUI::MakeText(Tree, Text, Size, Colour, true);
    Block->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* Slot = Column->AddChildToVerticalBox(Block);
    Slot->SetHorizontalAlignment(HAlign_Center);
    Slot->SetPadding(FMargin(0.f, 0.f, 0.f, Bottom));
}
} // namespace

void UVerticalSliceEndWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // An existing button means the layout is already in place; building again would add a second
    // root and second click handlers.
    if (!WidgetTree || KeepDrivingButton) return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Tree->RootWidget = Root;

    UBorder* Dim = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrushColor(FLinearColor(0.f, 0.f, 0.f, 0.8f));
    UCanvasPanelSlot* DimSlot = Root->AddChildToCanvas(Dim);
    // Stretches the dimmer over the whole canvas, whatever the resolution; being added first, it
    // stays behind the panel.
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f));

    UBorder* Panel = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrushColor(FLinearColor(0.04f, 0.04f, 0.04f, 0.97f));
    Panel->SetPadding(FMargin(48.f, 40.f, 48.f, 40.f));
    UCanvasPanelSlot* PanelSlot = Root->AddChildToCanvas(Panel);
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.5f, 0.5f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    // The size is fixed and does not follow the content. After padding, the column has 820 - 96 =
    // 724 by 620 - 80 = 540 to hold the texts and both buttons, so longer texts need a larger
    // panel.
    PanelSlot->SetSize(FVector2D(820.0, 620.0));
    PanelSlot->SetAutoSize(false);

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    Panel->SetContent(Column);
    // Read from the settings' default object once, during construction, so a later change to the
    // settings does not reach a screen that is already built.
    const UVerticalSliceSettings* Settings = GetDefault<UVerticalSliceSettings>();
    AddEndText(Tree, Column, Settings->EndTitle, 40.f, EndGold, 24.f);
    AddEndText(Tree, Column, Settings->EndBody, 20.f, FLinearColor(0.9f, 0.9f, 0.9f, 1.f), 18.f);
    // An empty link line adds no block at all, so no blank gap is left above the buttons.
    if (!Settings->EndLinkLine.IsEmpty()) AddEndText(Tree, Column, Settings->EndLinkLine, 18.f, EndGold, 18.f);

    KeepDrivingButton = SorvoUI::CreateMenuButton(this, Column, NSLOCTEXT("VerticalSlice", "KeepDriving", "Keep Driving"));
    KeepDrivingButton->OnClicked().AddUObject(this, &UVerticalSliceEndWidget::HandleKeepDriving);
    QuitButton = SorvoUI::CreateMenuButton(this, Column, NSLOCTEXT("VerticalSlice", "Quit", "Quit to Desktop"));
    QuitButton->OnClicked().AddUObject(this, &UVerticalSliceEndWidget::HandleQuit);
}

// Pausing belongs to activation, not construction, so a screen that is built but not yet shown
// does not stop the game.
void UVerticalSliceEndWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    UGameplayStatics::SetGamePaused(this, true);
}

// Resumes the game on any deactivation, whichever way the screen was closed, so the button
// handlers need no unpausing of their own.
void UVerticalSliceEndWidget::NativeOnDeactivated()
{
    UGameplayStatics::SetGamePaused(this, false);
    Super::NativeOnDeactivated();
}

// Does nothing without a game instance or UI subsystem, in which case the screen stays up and the
// game stays paused.
void UVerticalSliceEndWidget::HandleKeepDriving()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr) UI->PopScreen();
}

// The false asks for an orderly exit instead of ending the process at once, so normal shutdown
// still runs.
void UVerticalSliceEndWidget::HandleQuit()
{
    // A plain quit for the owning player, not to the background.
    if (GetOwningPlayer()) FPlatformMisc::RequestExit(false);
}
