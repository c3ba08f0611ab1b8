#include "Kelpmoor/Events/RivalSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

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

URivalSubsystem* URivalSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<URivalSubsystem>() : nullptr;
}

int32 URivalSubsystem::GetCurrentDay() const
{
    UGameInstance* Instance = GetGameInstance();
    const ADayNightCycleManager* Clock = Instance ? FindDayNightCycleManager(Instance->GetWorld()) : nullptr;
    return Clock ? Clock->GetDayNumber() : FMath::Max(RivalData.LastDay, 1);
}

void URivalSubsystem::NotifyPropertyServed(FName PropertyId)
{
    if (PropertyId.IsNone()) return;
    const int32 Today = GetCurrentDay();
    FRivalServed* Entry = RivalData.Served.FindByPredicate([PropertyId](const FRivalServed& Served) { return Served.PropertyId == PropertyId; });
    if (!Entry)
    {
        Entry = &RivalData.Served.AddDefaulted_GetRef();
        Entry->PropertyId = PropertyId;
    }
    if (Entry->Day == Today) return;
    Entry->Day = Today;
    bDirty = true;
}
