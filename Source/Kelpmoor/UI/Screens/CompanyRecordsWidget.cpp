#include "Kelpmoor/UI/Screens/CompanyRecordsWidget.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "CompanyRecords"

KP_IMPLEMENT_CLASS(UCompanyRecordsWidget)

FText UCompanyRecordsWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "COMPANY RECORDS");
}

void UCompanyRecordsWidget::BuildRows()
{
    const UCompanyRecordsSubsystem* Records = UCompanyRecordsSubsystem::Get(this);
    if (!Records)
    {
        AddLine(LOCTEXT("NoRecords", "No records are kept yet."), MutedColor);
        return;
    }
    const FCompanyRecordsSaveData& Data = Records->RecordsData;
    auto Money = [](float Amount) { return FText::FromString(SorvoUI::FormatMoneyWhole(Amount)); };

    AddHeading(LOCTEXT("Money", "Money"));
    AddPair(LOCTEXT("Income", "Lifetime income"), Money(Data.LifetimeIncome), GoodColor);
    AddPair(LOCTEXT("Outgoings", "Lifetime outgoings"), Money(Data.LifetimeOutgoings), WarnColor);
    const UEnum* Categories = StaticEnum<ECompanyTransactionCategory>();
    for (int32 Index = 0; Index < Categories->NumEnums(); ++Index)
    {
        const auto Category = ECompanyTransactionCategory(Categories->GetValueByIndex(Index));
        const float In = Data.IncomeByCategory.FindRef(Category);
        const float Out = Data.OutgoingsByCategory.FindRef(Category);
        if (In <= 0.0001f && Out <= 0.0001f) continue;
        const FString Figures = In > 0.0001f && Out > 0.0001f ? FString::Printf("+%s / -%s", *SorvoUI::FormatMoneyWhole(In), *SorvoUI::FormatMoneyWhole(Out))
                                : In > 0.0001f                 ? FString::Printf("+%s", *SorvoUI::FormatMoneyWhole(In))
                                                               : FString::Printf("-%s", *SorvoUI::FormatMoneyWhole(Out));
        AddPair(UCompanyRecordsSubsystem::GetCategoryDisplayName(Category), FText::FromString(Figures));
    }

    AddHeading(LOCTEXT("Collection", "Collected"));
    AddPair(LOCTEXT("Bins", "Bins emptied"), FText::AsNumber(Records->GetTotalBinsCollected()));
    AddPair(LOCTEXT("Items", "Other items"), FText::AsNumber(Records->GetTotalItemsCollected()));
    AddPair(LOCTEXT("Weight", "Waste collected"),
            FText::FromString(FString::Printf("%.1f t", Records->GetTotalWeightKg() / 1000.f)));

    AddHeading(LOCTEXT("Contracts", "Contracts"));
    AddPair(LOCTEXT("Completed", "Completed"), FText::AsNumber(Data.TotalContractsCompleted));
    AddPair(LOCTEXT("ContractEarnings", "Earned from contracts"), Money(Data.TotalContractEarnings));

    if (Data.BestAirSeconds > 0.f)
    {
        AddHeading(LOCTEXT("Air", "Best jump"));
        AddPair(LOCTEXT("AirTime", "Air time"), FText::FromString(FString::Printf("%.1f s", Data.BestAirSeconds)));
        AddPair(LOCTEXT("AirHeight", "Height"), FText::FromString(FString::Printf("%.1f m", Data.BestAirHeightM)));
        AddPair(LOCTEXT("AirDistance", "Distance"), FText::FromString(FString::Printf("%.1f m", Data.BestAirDistanceM)));
    }
}

#undef LOCTEXT_NAMESPACE
