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

namespace {
const FSettingsTable::FRegistrar GDaySummaryGradesTable(TEXT("DT_DaySummaryGrades"),
                                                        [] { GetDefault<UDaySummarySettings>(); });
} // namespace

UDaySummarySettings::UDaySummarySettings()
{
    // What the boss says for each grade lives in Content/Data (DT_DaySummaryGrades).
    GradeLines = FSettingsTable::Read<FDaySummaryGradeLines>(TEXT("DT_DaySummaryGrades"), "Grade");
    NoWorkLines = {TEXT("Not one bin? Did you spend the day admiring the van?"),
                   TEXT("Quiet day, was it? The rubbish certainly thought so.")};
    HeavyFinesLines = {TEXT("Lovely earnings. Shame the council took half of it in fines."),
                       TEXT("Drive round the lampposts, love, not through them.")};
    BigStreakLines = {TEXT("What a streak! Bin after bin, like clockwork."),
                      TEXT("That run of bins was a thing of beauty. Do it again.")};
    CountTickSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/WB_Tick.WB_Tick")));
    RowDoneSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Summary_Row.Summary_Row")));
    GoodGradeSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Summary_GradeGood.Summary_GradeGood")));
    BadGradeSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Summary_GradeBad.Summary_GradeBad")));
}

FString UDaySummarySettings::GradeForScore(float Score) const
{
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
        if (Entry.Grade.Equals(Grade, ESearchCase::IgnoreCase) && Entry.Lines.Num() > 0)
        {
            return Entry.Lines[FMath::RandRange(0, Entry.Lines.Num() - 1)];
        }
    }
    return FString();
}
