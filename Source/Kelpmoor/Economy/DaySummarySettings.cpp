#include "Kelpmoor/Economy/DaySummarySettings.h"

#include "Engine/Core/Math/MathUtility.h"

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
FDaySummaryGradeLines DaySummaryGrade(const TCHAR* Grade, std::initializer_list<const TCHAR*> Lines)
{
    FDaySummaryGradeLines Entry;
    Entry.Grade = Grade;
    for (const TCHAR* Line : Lines)
        Entry.Lines.Add(Line);
    return Entry;
}
} // namespace

UDaySummarySettings::UDaySummarySettings()
{
    GradeLines.Add(DaySummaryGrade(TEXT("S"), {TEXT("Now that is a round. The whole town owes you a biscuit."),
                                               TEXT("Flawless. I'd frame this day if frames weren't landfill."),
                                               TEXT("Top of the class. Even the gulls are impressed.")}));
    GradeLines.Add(DaySummaryGrade(TEXT("A"), {TEXT("Proper job. Streets are cleaner than my kitchen."),
                                               TEXT("Good shift. Keep that up and we'll need a bigger yard."),
                                               TEXT("Solid work. The bins barely knew what hit them.")}));
    GradeLines.Add(DaySummaryGrade(TEXT("B"), {TEXT("Decent day. A few more bins and you'd be showing off."),
                                               TEXT("Not bad at all. The round's in good hands."),
                                               TEXT("Honest work, honestly done. I'll take it.")}));
    GradeLines.Add(
        DaySummaryGrade(TEXT("C"), {TEXT("It's a living. Just about."), TEXT("Middling. The bins noticed you, mostly."),
                                    TEXT("Could be worse. Could be a lot better, mind.")}));
    GradeLines.Add(DaySummaryGrade(TEXT("D"), {TEXT("Did you take the scenic route? All day?"),
                                               TEXT("The bins are still waiting. Bless them."),
                                               TEXT("I've seen more rubbish moved by the wind.")}));
    GradeLines.Add(DaySummaryGrade(TEXT("F"), {TEXT("Was the van on bricks today, or was it you?"),
                                               TEXT("I'll tell the bins you were thinking of them."),
                                               TEXT("Well. Tomorrow's a new day. It has to be.")}));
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
