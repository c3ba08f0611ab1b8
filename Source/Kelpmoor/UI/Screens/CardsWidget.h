#pragma once
// The perk cards screen (C): the effects now running, and the cards in hand with what each does and a button
// that plays it.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UCardsWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UCardsWidget, USorvoInfoScreenWidget)

public:
    // What the last play answered.
    FString LastMessage;

    // Plays the card of the hand (the card service checks it); the rows follow.
    bool PlayHandCard(int32 InstanceId);

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
};
