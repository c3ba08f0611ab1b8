#include "Kelpmoor/Events/MilestoneSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"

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

FName UMilestoneSubsystem::GetMilestoneName(EMilestone Milestone)
{
    return FName(*StaticEnum<EMilestone>()->GetNameStringByValue(static_cast<int64>(Milestone)));
}

void UMilestoneSubsystem::ReachMilestone(EMilestone Milestone, bool bForce)
{
    const FName Name = GetMilestoneName(Milestone);
    if (ReachedMilestones.Contains(Name) && !bForce)
    {
        return;
    }
    ReachedMilestones.Add(Name);
    UGameInstance* Instance = GetGameInstance();
    if (USorvoSaveSubsystem* Save = Instance ? Instance->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveMilestones(ReachedMilestones.Array());
    }
}

bool UMilestoneSubsystem::HasReached(EMilestone Milestone) const
{
    return ReachedMilestones.Contains(GetMilestoneName(Milestone));
}
