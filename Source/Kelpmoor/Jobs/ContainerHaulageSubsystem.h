#pragma once
// Container haulage jobs, business requests and the demand for each destination.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Types/HaulageRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnHaulageMessage, const FString&, Message, const FLinearColor&, Color);

class UContainerHaulageSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UContainerHaulageSubsystem, UGameInstanceSubsystem)

public:
    // A ready-made player message about haulage.
    FOnHaulageMessage OnHaulageMessage;

    TArray<FContainerHaulJob> Jobs;
    TArray<FBusinessRequest> BusinessRequests;
    int32 CurrentDay = 1;

    // Records the day and runs the haulage sites' daily update.
    void AdvanceDay(int32 Day);

    // A haulable drop-off of the level: watched for filling up (a full one is noted at once).
    void RegisterDropOff(AWasteDropOffPointBase* DropOff);
    void UnregisterDropOff(AWasteDropOffPointBase* DropOff);
    void HandleDropOffFilled(AWasteDropOffPointBase* DropOff);
    // The registered drop-offs, and those that have filled since they were last emptied.
    TArray<TWeakObjectPtr<AWasteDropOffPointBase>> RegisteredDropOffs;
    TArray<TWeakObjectPtr<AWasteDropOffPointBase>> FilledDropOffs;
};
