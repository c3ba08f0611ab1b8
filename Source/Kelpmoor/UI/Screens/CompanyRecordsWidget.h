#pragma once
// The company's books: lifetime income and outgoings by category, what has been collected, contracts and
// the best jumps.
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class UCompanyRecordsWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UCompanyRecordsWidget, USorvoInfoScreenWidget)

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
};
