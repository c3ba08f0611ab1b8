/*
 * Registers the tuning values of the end-of-day summary as editable and fills in what the header's
 * initializers leave out: the spoken lines, read from two data tables, and four sound paths. The
 * constructor sends each remark row to one of three line arrays through a single lookup, and the
 * row check uses the same lookup to spot an unknown occasion. At the end of a day GradeForScore
 * turns the score into a letter, and LineForGrade then uses that letter to pick a line.
 */
#include "Kelpmoor/Economy/DaySummarySettings.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/SettingsTable.h"

KP_BEGIN_CLASS(UDaySummarySettings)
KP_PROPERTY(ExpectedEarnings, Editable)
KP_PROPERTY(ExpectedBins, Editable)
KP_PROPERTY(ExpectedTonnes, Editable)
KP_PROPERTY(ExpectedBestStreak, Editable)
KP_PROPERTY(ExpectationGrowthPerLevel, Editable)
KP_PROPERTY(EarningsWeight, Editable)
KP_PROPERTY(BinsWeight, Editable)
KP_PROPERTY(TonnesWeight, Editable)
KP_PROPERTY(StreakWeight, Editable)
KP_PROPERTY(FinesPenaltyWeight, Editable)
KP_PROPERTY(ScoreForS, Editable)
KP_PROPERTY(ScoreForA, Editable)
KP_PROPERTY(ScoreForB, Editable)
KP_PROPERTY(ScoreForC, Editable)
KP_PROPERTY(ScoreForD, Editable)
KP_PROPERTY(GradeLines, Editable)
KP_PROPERTY(NoWorkLines, Editable)
KP_PROPERTY(HeavyFinesLines, Editable)
KP_PROPERTY(BigStreakLines, Editable)
KP_PROPERTY(HeavyFinesFraction, Editable)
KP_PROPERTY(RowCountSeconds, Editable)
KP_PROPERTY(CountTickSound, Editable)
KP_PROPERTY(RowDoneSound, Editable)
KP_PROPERTY(GoodGradeSound, Editable)
KP_PROPERTY(BadGradeSound, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FDaySummaryRemarkRow)
KP_PROPERTY(Occasion, Editable)
KP_PROPERTY(Lines, Editable)
KP_END_STRUCT()

namespace {
// The callback fetches the class default object, whose constructor is what reads both tables, so
// the names listed here and the reads in the constructor go together.
const FSettingsTable::FRegistrar GDaySummaryTables({TEXT("DT_DaySummaryGrades"), TEXT("DT_DaySummaryRemarks")},
                                                   [] { GetDefault<UDaySummarySettings>(); });
} // namespace

UDaySummarySettings::UDaySummarySettings()
{
    // What the boss says for each grade lives in Content/Data (DT_DaySummaryGrades).
    GradeLines = FSettingsTable::Read<FDaySummaryGradeLines>(TEXT("DT_DaySummaryGrades"), "Grade");
    // The lines for a day with no work, heavy fines or a big streak live in Content/Data
    // (DT_DaySummaryRemarks).
    const auto Remarks = [this](FName Occasion) -> TArray<FString>* {
        if (Occasion == FName(TEXT("NoWork")))
            return &NoWorkLines;
        if (Occasion == FName(TEXT("HeavyFines")))
            return &HeavyFinesLines;
        if (Occasion == FName(TEXT("BigStreak")))
            return &BigStreakLines;
        // Null marks an unknown occasion. The row check turns it into an error text, while the
        // loop body dereferences the result and so relies on such rows not being handed on.
        return nullptr;
    };
    for (const FDaySummaryRemarkRow& Row : FSettingsTable::Read<FDaySummaryRemarkRow>(
             TEXT("DT_DaySummaryRemarks"), "Occasion", [&Remarks](const FDaySummaryRemarkRow& Row) {
                 return Remarks(Row.Occasion) ? FString()
                                              : FString(TEXT("Occasion: not NoWork, HeavyFines or BigStreak"));
             }))
        *Remarks(Row.Occasion) = Row.Lines;
    CountTickSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/WB_Tick.WB_Tick")));
    RowDoneSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Summary_Row.Summary_Row")));
    GoodGradeSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Summary_GradeGood.Summary_GradeGood")));
    BadGradeSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Summary_GradeBad.Summary_GradeBad")));
}

FString UDaySummarySettings::GradeForScore(float Score) const
{
    // The thresholds are tested from the highest down and each bound is inclusive: with the
    // defaults 0.8 is an A and 0.79 a B. They must stay in falling order, or a lower grade would
    // hide a higher one.
    if (Score >= ScoreForS)
        return TEXT("S");
    if (Score >= ScoreForA)
        return TEXT("A");
    if (Score >= ScoreForB)
        return TEXT("B");
    if (Score >= ScoreForC)
        return TEXT("C");
    if (Score >= ScoreForD)
        return TEXT("D");
    return TEXT("F");
}

FString UDaySummarySettings::LineForGrade(const FString& Grade) const
{
    for (const FDaySummaryGradeLines& Entry : GradeLines)
    {
        // The check for lines also keeps RandRange, which includes both of its ends, from being
        // asked for a number between 0 and -1.
        if (Entry.Grade.Equals(Grade, ESearchCase::IgnoreCase) && Entry.Lines.Num() > 0)
        {
            return Entry.Lines[FMath::RandRange(0, Entry.Lines.Num() - 1)];
        }
    }
    return FString();
}
