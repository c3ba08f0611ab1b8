#pragma once
// A rubble skip at a site that the site itself fills over game time; when full it is hauled away, and a
// returned skip starts a fresh refill schedule.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class ASkipContainer : public AWasteDropOffPointBase
{
    KP_CLASS(ASkipContainer, AWasteDropOffPointBase)

public:
    ASkipContainer();

    // Take interval, amount and randomness from the waste-area settings instead of the fields below.
    bool bUseProjectRefillDefaults = false;
    // Game hours between refills.
    float MinRefillIntervalHours = 1.f;
    float MaxRefillIntervalHours = 3.f;
    // Mean refill, % of capacity.
    float RefillPercentPerEvent = 20.f;
    // Spread of a refill around the mean, 0..1.
    float RefillRandomness = 0.4f;
    // Divides the interval.
    float RefillRateMultiplier = 1.f;
    // Fill at the start of play when the store is empty, %.
    float InitialFillPercent = 0.f;

    // Game hour of the next refill; -1 when not scheduled (not saved).
    double NextRefillGameHour = -1.0;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void EmptyContainer() override;

    // Applies the refills due by the game hour (a first call only draws the schedule).
    void SimulateRefill(double Hours);
    void ScheduleNextRefill(double FromHour);

private:
    EWasteType GetSkipWasteType() const;
};
