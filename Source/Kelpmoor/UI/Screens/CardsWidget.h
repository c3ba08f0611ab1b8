#pragma once
// The perk cards screen (C): the cards in hand and the effects now running.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UCardsWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UCardsWidget, USorvoInfoScreenWidget)

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
};
