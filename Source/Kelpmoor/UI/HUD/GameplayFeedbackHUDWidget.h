#pragma once
// Short gameplay feedback popups (collections, deliveries, fines) and milestone message lines.
#include "Engine/UI/UserWidget.h"

class UGameplayFeedbackHUDWidget : public UUserWidget
{
    KP_CLASS(UGameplayFeedbackHUDWidget, UUserWidget)

public:
    // Lines shown, newest last, at most MaxFeedbackLines.
    static constexpr int32 MaxFeedbackLines = 8;
    TArray<FString> FeedbackLines;

    void NativeConstruct() override;
    void NativeDestruct() override;

    // Shows a line of gameplay feedback.
    void ShowFeedback(const FString& Message);
    // The milestone system's message line, when the stamp presentation is off.
    void HandleMilestoneReached(const FString& Message);
};
