#pragma once
// Counts every milestone as reached already, so that their rewards stay out of a test's money checks.
#include "Engine/Framework/GameInstance.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"

inline void MarkAllMilestonesReached(UGameInstance* Instance)
{
    UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr;
    if (!Milestones)
        return;
    const UEnum* Kinds = StaticEnum<EMilestone>();
    for (int32 Index = 0; Index < Kinds->NumEnums(); ++Index)
        Milestones->ReachedMilestones.AddUnique(
            UMilestoneSubsystem::GetMilestoneId(static_cast<EMilestone>(Kinds->GetValueByIndex(Index))));
}
