#pragma once
// Short gameplay feedback popups (collections, deliveries, fines), milestone message lines and what
// happens to the tired driver; each line also goes to the player's message log in its colour. A contract
// that rewards a choice of cards opens the card choice.
#include "Engine/Core/Math/Color.h"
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
    void ShowFeedback(const FString& Message, const FLinearColor& Color = FLinearColor(1.f, 1.f, 1.f, 1.f));
    // The milestone system's message line, when the stamp presentation is off.
    void HandleMilestoneReached(const FString& Message);
    // The tiredness system's events.
    void HandleDriverFellAsleep(float SleepDurationHours);
    void HandleSleepStrikeIssued(int32 StrikeNumber, float FineAmount, float ReputationPenalty);
    void HandleSleepStrikesReset();
    void HandleDriverRested(float HoursRested);
    // Opens the card choice modal with the offered cards.
    void HandleCardChoiceOffered(const TArray<FName>& Candidates);
};
