#pragma once
// The company office at the truck yard: the business's headline figures, the last day's report with its
// breakdown by kind of income and expense, and the yard's next expansion for its price. Closing it brings
// the yard's prompt back.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class ATruckYardBase;
class UCommonTextBlock;
class UHorizontalBox;
class USorvoMenuButton;
class UTruckYardInteractionComponent;
class UVerticalBox;

class UTruckYardOfficeWidget : public USorvoActivatableWidget
{
    KP_CLASS(UTruckYardOfficeWidget, USorvoActivatableWidget)

public:
    UHorizontalBox* FinancialsRow = nullptr;
    UVerticalBox* DailyReportBox = nullptr;
    UVerticalBox* BreakdownBox = nullptr;
    USorvoMenuButton* BreakdownToggle = nullptr;
    UCommonTextBlock* ExpansionText = nullptr;
    USorvoMenuButton* ExpandButton = nullptr;
    UCommonTextBlock* StatusText = nullptr;

    // The yard and its interaction point, given by the hub after it opened the office.
    void InitOffice(ATruckYardBase* InYard, UTruckYardInteractionComponent* InYardInteraction);

    void RefreshFinancials();
    void RefreshDailyReport();
    void RefreshExpansion();
    void HandleExpandClicked();
    void HandleBreakdownClicked();
    bool IsShowingBreakdown() const { return bShowBreakdown; }

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;

private:
    UVerticalBox* AddSection(UVerticalBox* Column, const FText& Caption);
    void CloseScreen();

    TWeakObjectPtr<ATruckYardBase> TruckYard;
    TWeakObjectPtr<UTruckYardInteractionComponent> YardInteraction;
    bool bShowBreakdown = false;
};
