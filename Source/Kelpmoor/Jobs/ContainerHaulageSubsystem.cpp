#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"

KP_BEGIN_CLASS(UContainerHaulageSubsystem)
KP_PROPERTY(Jobs, Plain)
KP_PROPERTY(BusinessRequests, Plain)
KP_PROPERTY(CurrentDay, Plain)
KP_END_CLASS()

void UContainerHaulageSubsystem::AdvanceDay(int32 Day)
{
    CurrentDay = Day;
}
