#pragma once
// The look every co-op screen shares, built in code: a dimmed full-screen backdrop, a centred dark panel
// with a title, and in it a column of rows, compact buttons, texts, input fields and scroll areas with
// fixed gaps. Button handlers are bound weakly to the screen; each screen reports on its status line.
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class UEditableTextBox;
class UHorizontalBox;
class UPanelWidget;
class UScrollBox;
class USorvoMenuButton;
class USorvoUISubsystem;
class UKPSessionBrowserSubsystem;
class UVerticalBox;

namespace KPCoopPalette
{
inline const FLinearColor Accent(0.91f, 0.64f, 0.24f, 1.f);
inline const FLinearColor Body(0.82f, 0.82f, 0.82f, 1.f);
inline const FLinearColor Error(0.95f, 0.45f, 0.35f, 1.f);
inline const FLinearColor Dim(0.6f, 0.6f, 0.6f, 1.f);
inline const FLinearColor Gain(0.45f, 0.85f, 0.45f, 1.f);
inline const FLinearColor Backdrop(0.f, 0.f, 0.f, 0.75f);
inline const FLinearColor Panel(0.04f, 0.04f, 0.04f, 0.97f);
} // namespace KPCoopPalette

class UKPCoopScreenBase : public USorvoActivatableWidget
{
    KP_CLASS(UKPCoopScreenBase, USorvoActivatableWidget)

public:
    // The screen's one-line status and message text (made by each screen).
    UCommonTextBlock* StatusText = nullptr;

    // The message in the error colour, or in accent for progress and success; nothing without a status line.
    void SetStatus(const FString& Message, bool bError);
    // An area's level name as players read it: without a leading "L_" (any case).
    static FString GetAreaLabel(const FString& Area);

protected:
    // "RootCanvas" holding "Dim" over the whole screen and the "Panel" of PanelSize in its middle, whose
    // "Column" starts with the title; returns the column.
    UVerticalBox* BuildFrame(const FText& Title, FVector2D PanelSize);
    UHorizontalBox* AddRow(UVerticalBox* Column, float BottomGap);
    USorvoMenuButton* AddChoiceButton(UHorizontalBox* Row, const FText& Label);
    // Made even without a parent (then added nowhere).
    UCommonTextBlock* AddText(UPanelWidget* Parent, const FString& Text, int32 FontSize, const FLinearColor& Colour, bool bWrap);
    // Width 0: the field's natural width. Added only to a vertical or horizontal box.
    UEditableTextBox* AddInputField(UPanelWidget* Parent, const FText& Hint, const FString& Initial, float Width);
    UScrollBox* AddScrollArea(UVerticalBox* Column, float Height);
    // The UI subsystem of this screen's game instance, or none.
    USorvoUISubsystem* GetScreenUI() const;
    // The session browser of this screen's game instance, or none.
    UKPSessionBrowserSubsystem* GetSessionBrowser() const;
    void PushCoopScreen(UClass* ScreenClass) const;
    void PopCoopScreen() const;
};
