#pragma once
// Winter on the level's roads, and the season queries of the calendar: which season it is, how far
// through it, a developer override that forces one, and the announcement when the season turns.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/World/GameSeason.h"

class ADayNightCycleManager;
class UWorld;

class UWinterRoadSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UWinterRoadSubsystem, UTickableWorldSubsystem)

public:
    static UWinterRoadSubsystem* Get(const UObject* WorldContext);

    void Tick(float DeltaTime) override;

    // The override when set; otherwise from the level clock's day (Spring without a clock).
    EGameSeason GetSeason() const;
    // The world's season, or the override (negatives counting as Spring) without this subsystem.
    static EGameSeason GetSeasonOf(const UObject* WorldContext);
    // 0..1 through the current season; 0.5 without the subsystem or a clock, or while a season is forced.
    static float GetSeasonProgress(const UObject* WorldContext);
    static bool IsSeasonForced();
    static FText GetSeasonName(EGameSeason Season);

    // Process-wide, never saved: -1 (any negative) lets the calendar decide, 0..3 force that season.
    static int32 GetSeasonOverride();
    static void SetSeasonOverride(int32 Season);

    // Snow's effect on a vehicle's tyre grip and braking (1 while no road carries snow).
    static float GetGripFactorAt(const UObject* VehicleOrComponent);
    static float GetBrakeFactorAt(const UObject* VehicleOrComponent);

    // The "Winter.Status" line.
    FString GetStatusLine() const;
    // The same line for a world without this subsystem too.
    static FString GetStatusLineOf(UWorld* World);

    // Console: "Season.Set" and "Season.Winter".
    static void ConsoleSeasonSet(const TArray<FString>& Words, UWorld* World);
    static void ConsoleSeasonWinter(const TArray<FString>& Words, UWorld* World);

    // Any road piece holds snow above 0.001.
    bool bAnySnow = false;
    // The season seen by the previous tick, for the change announcement.
    bool bHasPreviousSeason = false;
    EGameSeason PreviousSeason = EGameSeason::Spring;

protected:
    ADayNightCycleManager* FindClock() const;
    void AnnounceSeasonChange(EGameSeason From, EGameSeason To);

    mutable TWeakObjectPtr<ADayNightCycleManager> CachedClock;
};
