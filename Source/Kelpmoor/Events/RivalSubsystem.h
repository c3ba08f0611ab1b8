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
};
