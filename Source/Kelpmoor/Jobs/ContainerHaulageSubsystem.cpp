#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"

#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

KP_BEGIN_CLASS(UContainerHaulageSubsystem)
KP_PROPERTY(Jobs, Plain)
KP_PROPERTY(BusinessRequests, Plain)
KP_PROPERTY(CurrentDay, Plain)
KP_END_CLASS()

void UContainerHaulageSubsystem::AdvanceDay(int32 Day)
{
    CurrentDay = Day;
}

void UContainerHaulageSubsystem::RegisterDropOff(AWasteDropOffPointBase* DropOff)
{
    if (!DropOff) return;
    RegisteredDropOffs.RemoveAll([](const TWeakObjectPtr<AWasteDropOffPointBase>& W) { return !W.IsValid(); });
    if (!RegisteredDropOffs.Contains(DropOff)) RegisteredDropOffs.Add(DropOff);
    DropOff->OnContainerFilled.AddUniqueDynamic(this, &UContainerHaulageSubsystem::HandleDropOffFilled);
    if (DropOff->IsFull() || DropOff->IsGoodsContainer()) HandleDropOffFilled(DropOff);
}

void UContainerHaulageSubsystem::UnregisterDropOff(AWasteDropOffPointBase* DropOff)
{
    if (!DropOff) return;
    DropOff->OnContainerFilled.RemoveDynamic(this, &UContainerHaulageSubsystem::HandleDropOffFilled);
    auto Gone = [DropOff](const TWeakObjectPtr<AWasteDropOffPointBase>& W) { return !W.IsValid() || W.Get() == DropOff; };
    RegisteredDropOffs.RemoveAll(Gone);
    FilledDropOffs.RemoveAll(Gone);
}

void UContainerHaulageSubsystem::HandleDropOffFilled(AWasteDropOffPointBase* DropOff)
{
    if (DropOff && !FilledDropOffs.Contains(DropOff)) FilledDropOffs.Add(DropOff);
}
