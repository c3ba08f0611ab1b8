#pragma once
// The end-of-day report card: the day's rows, the score and grade, and the mentor's remark.
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class UVerticalBox;

class UDaySummaryWidget : public USorvoActivatableWidget
{
    KP_CLASS(UDaySummaryWidget, USorvoActivatableWidget)

public:
    UDaySummaryWidget();

    FDaySummaryStats Summary;
    UVerticalBox* Rows = nullptr;
    UCommonTextBlock* TitleText = nullptr;
    UCommonTextBlock* GradeText = nullptr;
    UCommonTextBlock* LineText = nullptr;

    void DisplaySummary(const FDaySummaryStats& Stats);

protected:
    void NativeOnInitialized() override;
};
