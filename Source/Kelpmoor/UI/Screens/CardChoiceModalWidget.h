#pragma once
// After a contract that rewards a choice of perk cards: a dimmed screen with one row per offered card (what
// it does and a button named after it). Pressing a card's button grants that card and closes the modal;
// back closes it without a card.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UVerticalBox;

class UCardChoiceModalWidget : public USorvoActivatableWidget
{
    KP_CLASS(UCardChoiceModalWidget, USorvoActivatableWidget)

public:
    // The column of the modal; its first child is the title.
    UVerticalBox* ChoiceColumn = nullptr;

    // Shows one row per id that has a card definition, in the order given, replacing earlier rows.
    void BuildChoices(const TArray<FName>& CardIds);
    // Grants the card and closes the modal (the grant's answer is not waited for).
    void ChooseCard(FName CardId);

    const TArray<FName>& GetOfferedIds() const { return OfferedIds; }

protected:
    void NativeOnInitialized() override;

private:
    TArray<FName> OfferedIds;
};
