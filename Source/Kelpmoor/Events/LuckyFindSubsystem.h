#pragma once
// Lucky finds in the rubbish: now and then a collected item turns out to be worth something.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/EventRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnLuckyFind, const FLuckyFindResult&, Result);

class ULuckyFindSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(ULuckyFindSubsystem, UGameInstanceSubsystem)

public:
    FOnLuckyFind OnLuckyFind;
    int32 ItemsSinceLastFind = 0;
};
