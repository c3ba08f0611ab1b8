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
};
