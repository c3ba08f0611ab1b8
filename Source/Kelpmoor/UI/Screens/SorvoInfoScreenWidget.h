#pragma once
// The frame of the screens the vehicle's keys open: a dimmed backdrop, a panel with a title, a scrolling
// list of rows that the screen fills each time it opens, and a close button. Pauses a standalone game
// while on top; the back keys and the screen's own key close it.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

#include "Engine/Core/Math/Color.h"

class UScrollBox;
class USorvoMenuButton;
class UTextBlock;
class UVerticalBox;
class UWidget;

class USorvoInfoScreenWidget : public USorvoActivatableWidget
{
    KP_CLASS(USorvoInfoScreenWidget, USorvoActivatableWidget)

public:
    USorvoInfoScreenWidget();

    UTextBlock* TitleText = nullptr;
    UVerticalBox* Rows = nullptr;
    UScrollBox* Scroll = nullptr;
    USorvoMenuButton* CloseButton = nullptr;

    // Rebuilds the rows from the game's current state.
    void Refresh();
    // Closes this screen when it is the top one.
    void CloseScreen();
    // The rows' texts, top to bottom (what the player reads).
    TArray<FString> GetRowTexts() const;

    static const FLinearColor HeadingColor;
    static const FLinearColor BodyColor;
    static const FLinearColor MutedColor;
    static const FLinearColor GoodColor;
    static const FLinearColor WarnColor;

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;

    // The screen's title.
    virtual FText GetScreenTitle() const;
    // Fills the rows; called on every opening and by Refresh.
    virtual void BuildRows() {}

    // Row builders for BuildRows.
    void AddHeading(const FText& Text);
    void AddLine(const FText& Text, const FLinearColor& Color = BodyColor);
    // A caption on the left and its value on the right.
    void AddPair(const FText& Caption, const FText& Value, const FLinearColor& ValueColor = BodyColor);
    void AddRowWidget(UWidget* Widget);
    // A row with one button of Label (named Name, so tests and scripts find it) that runs OnClick.
    USorvoMenuButton* AddButtonRow(const FName& Name, const FText& Label, TFunction<void()> OnClick);
};
