#pragma once
// The dialogue panel across the bottom of the screen: the speaker's portrait in a gold frame, the
// speaker's name, the line and a hint. While it is active any key or click goes on to the next line,
// through an application input pre-processor ("AnyKey") that also keeps those keys from the game;
// presses closer than MinSecondsBetweenAdvances are dropped.
#include "Engine/Core/Templates.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class IInputProcessor;
class UCommonTextBlock;
class UImage;
class UTexture2D;

DECLARE_MULTICAST_DELEGATE(FOnDialogueAdvanceRequested);

class UDialogueWidget : public USorvoActivatableWidget
{
    KP_CLASS(UDialogueWidget, USorvoActivatableWidget)

public:
    UDialogueWidget();

    float MinSecondsBetweenAdvances = 0.2f;
    UCommonTextBlock* SpeakerNameText = nullptr;
    UCommonTextBlock* LineTextBlock = nullptr;
    UCommonTextBlock* ContinueHintText = nullptr;
    UImage* PortraitImage = nullptr;
    FText SpeakerName;
    TObjectPtr<UTexture2D> Portrait = nullptr;
    FText LineText;
    int32 LineNumber = 0;
    int32 LineCount = 0;
    // Real time of the last accepted advance, or of activation.
    double LastAdvanceSeconds = 0.0;
    FOnDialogueAdvanceRequested OnAdvanceRequested;
    TSharedPtr<IInputProcessor> AnyKeyProcessor;

    void SetLine(const FText& InSpeakerName, UTexture2D* InPortrait, const FText& InLineText, int32 InLineNumber,
                 int32 InLineCount);
    // Fires OnAdvanceRequested unless the last accepted request is too recent.
    void RequestAdvance();
    // Writes the stored line into the bound widgets.
    void RefreshDisplay();

    const FText& GetSpeakerName() const { return SpeakerName; }
    UTexture2D* GetPortrait() const { return Portrait; }
    const FText& GetLineText() const { return LineText; }
    int32 GetLineNumber() const { return LineNumber; }
    int32 GetLineCount() const { return LineCount; }
    bool IsLastLine() const { return LineCount > 0 && LineNumber >= LineCount; }

    // After each line is set: a designed widget animates it here.
    virtual void OnLineChanged(const FText& InSpeakerName, UTexture2D* InPortrait, const FText& InLineText,
                               int32 InLineNumber, int32 InLineCount)
    {
    }

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    void NativeDestruct() override;
    FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;

private:
    void BuildDefaultLayout();
    void UnregisterAnyKeyProcessor();
    double NowSeconds() const;
};
