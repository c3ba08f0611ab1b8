#pragma once
// The perk cards screen (C): the cards held as card faces, one column a kind with its count and a PLAY
// CARD button, and below them the active card slots with the uses or time left of each running effect.
// The rules (holding, playing, slots, expiry) are the card service's; this screen reads it and plays.
#include "Kelpmoor/Types/CardRecords.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class USizeBox;
class UVerticalBox;
class UWidget;
class UWidgetTree;

class UCardsWidget : public USorvoActivatableWidget
{
    KP_CLASS(UCardsWidget, USorvoActivatableWidget)

public:
    // The owned cards; its first child is the section title.
    UVerticalBox* OwnedCardsColumn = nullptr;
    // The active slots; its first child is the section title.
    UVerticalBox* ActiveSlotsColumn = nullptr;
    // What the last play answered.
    UCommonTextBlock* StatusText = nullptr;
    // Seconds between redraws of the slots (and checks of the hand).
    float RefreshInterval = 1.f;

    void RefreshOwnedCards();
    void RefreshActiveSlots();
    // Plays the first card of that kind in the hand; both sections follow at once.
    void PlayCardById(FName CardId);

    // The face of a card as held: rarity frame, header with its name and number, description, effect
    // tile, duration and category.
    static USizeBox* MakeCardFace(UWidgetTree* Tree, const FCardDefinition& Card, int32 Number);
    static USizeBox* MakeEmptyCardFace(UWidgetTree* Tree);
    static FText GetCardDurationText(const FCardDefinition& Card);
    // The remaining time of a timed slot: whole seconds as "%02d:%02d", coloured by the unrounded time.
    static FString FormatRemaining(double RemainingSeconds, FLinearColor& OutColour);

protected:
    void NativeOnInitialized() override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    void NativeOnActivated() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    static USizeBox* MakeSlotBox(UWidgetTree* Tree, const FLinearColor& Colour, UVerticalBox*& OutInner);
    static UVerticalBox* AddTitledColumn(UWidgetTree* Tree, UVerticalBox* Parent, const FString& Title, bool bFill,
                                         const FName& Name);
    uint32 HashOwnedCards() const;

    float SinceRefresh = 0.f;
    uint32 OwnedHash = 0;
};
