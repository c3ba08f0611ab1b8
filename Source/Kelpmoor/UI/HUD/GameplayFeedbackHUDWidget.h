#pragma once
// Game events as coloured lines of the player's message log: card plays and grants, region and helper
// news, golden bins, milestones, fines and what happens to the tired driver; the card choice when a
// contract offers cards; and a strip of the perk cards in effect with their time or uses left.
#include "Engine/Core/Math/Color.h"
#include "Engine/UI/UserWidget.h"

class UVerticalBox;

class UGameplayFeedbackHUDWidget : public UUserWidget
{
    KP_CLASS(UGameplayFeedbackHUDWidget, UUserWidget)

public:
    // Lines pushed, newest last, at most MaxFeedbackLines.
    static constexpr int32 MaxFeedbackLines = 8;
    TArray<FString> FeedbackLines;

    UVerticalBox* ActiveCardsStripColumn = nullptr;
    float StripTimer = 0.f;
    float StripRefreshInterval = 1.f;

    // Pushes a line to the player's message log (dropped without one).
    void ShowFeedback(const FString& Message, const FLinearColor& Color = FLinearColor(1.f, 1.f, 1.f, 1.f));
    void HandleCardGranted(FName CardId);
    void HandleCardPlayed(FName CardId);
    void HandleCardEffectExpired(FName CardId);
    void HandleCardSlotsFull(FName CardId);
    // Opens the card choice modal with the offered cards.
    void HandleCardChoiceOffered(const TArray<FName>& Candidates);
    void HandleRegionMessage(const FString& Message, bool bIsWarning);
    void HandleAIHelperMessage(const FString& Message, bool bIsWarning);
    void HandleIntroNotification(const FString& Message, const FLinearColor& Color);
    void HandleMilestoneReached(const FString& Message);
    void HandleGoldenBinMessage(const FString& Message, const FLinearColor& Color);
    void HandleFineMessage(const FString& Message, const FLinearColor& Color);
    void HandleDriverFellAsleep(float SleepDurationHours);
    void HandleSleepStrikeIssued(int32 StrikeNumber, float FineAmount, float ReputationPenalty);
    void HandleSleepStrikesReset();
    void HandleDriverRested(float HoursRested);
    // One line per active card effect.
    void RebuildStrip();
    // The strip's lines, top first.
    TArray<FString> GetStripLines() const;
    // "⚡ <name> -- mm:ss" for a timed card and its colour by the unrounded time left.
    static FString FormatTimedCard(const FString& CardName, float SecondsLeft, FLinearColor& OutColor);
    static FLinearColor GetRarityColor(uint8 Rarity);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};
