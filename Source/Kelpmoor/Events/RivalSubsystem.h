#pragma once
// The three rival waste firms competing for customers and contracts.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/EventRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRivalMessage, const FString&, Message, const FLinearColor&, Color);

class URivalSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(URivalSubsystem, UGameInstanceSubsystem)

public:
    FOnRivalMessage OnRivalMessage;
    FRivalSaveData RivalData;
    int32 LastRivalDay = 0;
    // The contracts' clock, seconds.
    double ContractsClockSeconds = 0.0;

    // max(Deadline - contracts' clock, 0).
    float GetBidTimeRemaining(const FRivalBid& Bid) const;
    void AdvanceRivalDay(int32 Day);

    // The rivals service of the context's game instance, or none.
    static URivalSubsystem* Get(const UObject* WorldContext);
    // The current day of the world's clock; without one the last day seen, at least 1.
    int32 GetCurrentDay() const;
    // Records today as the day the property's bins were last served (None is ignored).
    void NotifyPropertyServed(FName PropertyId);
    // The rivals' state changed since it was last saved.
    bool IsDirty() const { return bDirty; }

private:
    bool bDirty = false;
};
