#pragma once
// Expectations, weights, grade thresholds, the mentor's lines and the sounds of the end-of-day summary.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/CompanyRecords.h"

class USoundBase;

// The lines the boss picks from on a day of one kind ("NoWork", "HeavyFines", "BigStreak"), a row of
// Content/Data/DT_DaySummaryRemarks.
struct FDaySummaryRemarkRow
{
    KP_STRUCT(FDaySummaryRemarkRow)

    FName Occasion;
    TArray<FString> Lines;
};

class UDaySummarySettings : public UDeveloperSettings
{
    KP_CLASS(UDaySummarySettings, UDeveloperSettings)

public:
    UDaySummarySettings();

    float ExpectedEarnings = 800.f;
    int32 ExpectedBins = 30;
    float ExpectedTonnes = 1.2f;
    int32 ExpectedBestStreak = 8;
    float ExpectationGrowthPerLevel = 0.1f;
    float EarningsWeight = 0.45f;
    float BinsWeight = 0.25f;
    float TonnesWeight = 0.15f;
    float StreakWeight = 0.15f;
    float FinesPenaltyWeight = 0.6f;
    float ScoreForS = 1.05f;
    float ScoreForA = 0.8f;
    float ScoreForB = 0.6f;
    float ScoreForC = 0.4f;
    float ScoreForD = 0.2f;
    TArray<FDaySummaryGradeLines> GradeLines;
    TArray<FString> NoWorkLines;
    TArray<FString> HeavyFinesLines;
    TArray<FString> BigStreakLines;
    float HeavyFinesFraction = 0.35f;
    float RowCountSeconds = 0.7f;
    TSoftObjectPtr<USoundBase> CountTickSound;
    TSoftObjectPtr<USoundBase> RowDoneSound;
    TSoftObjectPtr<USoundBase> GoodGradeSound;
    TSoftObjectPtr<USoundBase> BadGradeSound;

    FString GradeForScore(float Score) const;
    // A random line of the first entry of Grade (any case) that has lines; empty when there is none.
    FString LineForGrade(const FString& Grade) const;
};
