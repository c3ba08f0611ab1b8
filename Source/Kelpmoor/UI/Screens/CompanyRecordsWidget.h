#pragma once
// The company's lifetime records: a two-line summary over five tabs (the contracts completed, the money in
// and out with the transaction log, the waste collected with the golden bins and the best jumps, the trucks
// and businesses traded, and the rival firms). It only reads; each opening starts on the contracts and each
// tab click rebuilds the content from the records as they stand.
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class UCompanyRecordsSubsystem;
class UScrollBox;
class USorvoMenuButton;

// Weight as "%.2f t" from 1000 kg on (the form chosen before rounding), else the grouped whole kilograms
// as "%s kg".
FText FormatWeightText(float Kg);

class UCompanyRecordsWidget : public USorvoActivatableWidget
{
    KP_CLASS(UCompanyRecordsWidget, USorvoActivatableWidget)

public:
    UCommonTextBlock* SummaryText = nullptr;
    UScrollBox* ContentBox = nullptr;
    // In tab order: CONTRACTS, INCOME & OUTGOINGS, WASTE COLLECTED, TRUCKS & BUSINESSES, RIVALS.
    TArray<USorvoMenuButton*> TabButtons;
    USorvoMenuButton* CloseButton = nullptr;
    int32 CurrentTab = 0;

    // How many of the newest contracts, transactions and trades a list shows.
    static constexpr int32 MaxListedRows = 200;

    static const FLinearColor AmberColor;
    static const FLinearColor LabelGreyColor;
    static const FLinearColor RowGreyColor;
    static const FLinearColor IncomeColor;
    static const FLinearColor OutgoingsColor;

    // Shows a tab (any other index shows nothing); its button is the disabled one.
    void SelectTab(int32 TabIndex);
    void RefreshSummary();

    // One line of the content, wrapping.
    void AddHeading(const FText& Text, int32 FontSize, const FLinearColor& Colour, float TopPadding);
    // One table row: cells filling by their relative Weights (1 where none is given), the last one
    // right-justified when there are several.
    void AddRow(const TArray<FText>& Cells, const TArray<float>& Weights, int32 FontSize, const FLinearColor& Colour,
                float TopPadding);

    // The texts of the content as shown, a row's cells joined by "  " (for tests and the log).
    TArray<FString> GetContentTexts() const;

    // Money rounded halves up, written without decimals.
    static FText MoneyCell(float Amount);
    // The same rounded amount, with a "+" when it is above 0.
    static FText SignedMoneyCell(float Amount);
    // "Day %d  %02d:%02d".
    static FText WhenCell(int32 Day, float TimeOfDay);

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    UWidget* NativeGetDesiredFocusTarget() const override;

    void BuildContractsTab(const UCompanyRecordsSubsystem& Records);
    void BuildTransactionsTab(const UCompanyRecordsSubsystem& Records);
    void AddCategoryBreakdown(const FText& Title, const TMap<ECompanyTransactionCategory, float>& Totals,
                              const FLinearColor& Colour);
    void BuildCollectionTab(const UCompanyRecordsSubsystem& Records);
    void BuildGoldenBinsSection();
    void BuildStuntsSection();
    void BuildTradesTab(const UCompanyRecordsSubsystem& Records);
    void BuildRivalsTab();
    void CloseScreen();
};
