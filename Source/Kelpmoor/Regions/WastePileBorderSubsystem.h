#pragma once
// Turns cleared waste piles into progress: counts, over the piles of the loaded world, the cleared border piles
// on the road into a region and the cleared piles inside one; when a pile is cleared it stores it in the save,
// opens the border's region with the first pile, tells the player how far the road has come and grants the
// waste pile milestones. Holds no state of its own.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/WorldSubsystem.h"

class AWastePile;
class UMilestoneSubsystem;
class URegionSubsystem;

class UWastePileBorderSubsystem : public UWorldSubsystem
{
    KP_CLASS(UWastePileBorderSubsystem, UWorldSubsystem)

public:
    // The border piles on the road into the region: cleared and total (0 of 0 for None).
    void GetBorderProgress(FName RegionId, int32& OutCleared, int32& OutTotal) const;
    // The piles inside the region (only Major ones when asked): cleared and total.
    void GetRegionPileProgress(FName RegionId, bool bMajorOnly, int32& OutCleared, int32& OutTotal) const;
    // Called by the pile once it has set its cleared flag.
    void NotifyPileCleared(AWastePile* Pile);
    void AnnounceInsidePileCleared(AWastePile* Pile, URegionSubsystem* Regions, UMilestoneSubsystem* Milestones);
};
