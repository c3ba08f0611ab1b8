#include "Kelpmoor/Events/MilestoneSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"

KP_IMPLEMENT_CLASS(UMilestoneSubsystem)

void UMilestoneSubsystem::NotifyNightHornHonk(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr) ++Milestones->NightHornHonks;
}

void UMilestoneSubsystem::NotifyMilestone(const UObject* WorldContext, EMilestone Milestone)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
    {
        Milestones->ReachedMilestones.Add(FName(*StaticEnum<EMilestone>()->GetNameStringByValue(static_cast<int64>(Milestone))));
    }
}
