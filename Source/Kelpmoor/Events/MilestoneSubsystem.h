#pragma once
// Milestones of the career and the launch and night-horn counters behind some of them.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/EventRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMilestonePresented, const FMilestonePresentation&, Presentation);

class UMilestoneSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UMilestoneSubsystem, UGameInstanceSubsystem)

public:
    FOnMilestonePresented OnMilestonePresented;
    TSet<FName> ReachedMilestones;
    TMap<FName, int32> LaunchCounts;
    int32 NightHornHonks = 0;

    // Counts a night horn honk toward its milestone, through the context's game instance.
    static void NotifyNightHornHonk(const UObject* WorldContext);
    // Marks Milestone reached, through the context's game instance.
    static void NotifyMilestone(const UObject* WorldContext, EMilestone Milestone);

    // Reaches a milestone not reached before (or again with bForce) and saves the reached list.
    void ReachMilestone(EMilestone Milestone, bool bForce = false);
    // Whether the milestone's name is in the reached list.
    bool HasReached(EMilestone Milestone) const;
    static FName GetMilestoneName(EMilestone Milestone);
};
