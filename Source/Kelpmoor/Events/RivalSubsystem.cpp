#include "Kelpmoor/Events/RivalSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"

KP_BEGIN_CLASS(URivalSubsystem)
KP_PROPERTY(RivalData, Plain)
KP_END_CLASS()

float URivalSubsystem::GetBidTimeRemaining(const FRivalBid& Bid) const
{
    return FMath::Max(Bid.Deadline - float(ContractsClockSeconds), 0.f);
}

void URivalSubsystem::AdvanceRivalDay(int32 Day)
{
    LastRivalDay = Day;
}
