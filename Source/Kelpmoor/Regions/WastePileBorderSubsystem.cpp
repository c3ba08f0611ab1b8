/*
 * Counts cleared waste piles by walking the world's actors, and turns the clearing of one pile
 * into region access, player messages and milestones. NotifyPileCleared is the entry point: it
 * reports the pile to the region subsystem, then splits on UnlocksRegionId, handling border piles
 * itself and passing the rest to AnnounceInsidePileCleared. No tally is kept between calls, so a
 * pile must already return true from IsCleared when it is notified, or the counts come out one
 * short.
 */
#include "Kelpmoor/Regions/WastePileBorderSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Regions/WastePile.h"

KP_IMPLEMENT_CLASS(UWastePileBorderSubsystem)

namespace {
// The region's display name, or its id when the catalogue has no such region.
FString WastePileBorderRegionName(FName RegionId)
{
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(RegionId);
    return Region ? Region->DisplayName.ToString() : RegionId.ToString();
}
} // namespace

// Both outputs are reset first, so a region without border piles gives 0 of 0. NAME_None gives the
// same, because piles with no UnlocksRegionId are skipped before the ids are compared.
void UWastePileBorderSubsystem::GetBorderProgress(FName RegionId, int32& OutCleared, int32& OutTotal) const
{
    OutCleared = OutTotal = 0;
    for (TActorIterator<AWastePile> It(GetWorld()); It; ++It)
    {
        const AWastePile* Pile = *It;
        // A pile being destroyed drops out of both counts, so the total can shrink during play.
        if (!IsValid(Pile) || Pile->IsActorBeingDestroyed() || Pile->UnlocksRegionId.IsNone() ||
            Pile->UnlocksRegionId != RegionId)
            continue;
        ++OutTotal;
        OutCleared += Pile->IsCleared() ? 1 : 0;
    }
}

void UWastePileBorderSubsystem::GetRegionPileProgress(FName RegionId, bool bMajorOnly, int32& OutCleared,
                                                      int32& OutTotal) const
{
    OutCleared = OutTotal = 0;
    for (TActorIterator<AWastePile> It(GetWorld()); It; ++It)
    {
        const AWastePile* Pile = *It;
        // A pile with both ids set counts as a border pile only, which keeps the two tallies from
        // overlapping.
        if (!IsValid(Pile) || Pile->IsActorBeingDestroyed() || !Pile->UnlocksRegionId.IsNone() ||
            Pile->InsideRegionId != RegionId || (bMajorOnly && Pile->Tier != EWastePileTier::Major))
            continue;
        ++OutTotal;
        OutCleared += Pile->IsCleared() ? 1 : 0;
    }
}

void UWastePileBorderSubsystem::NotifyPileCleared(AWastePile* Pile)
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (!Pile || !Instance)
        return;
    URegionSubsystem* Regions = Instance->GetSubsystem<URegionSubsystem>();
    UMilestoneSubsystem* Milestones = Instance->GetSubsystem<UMilestoneSubsystem>();
    // Done before the split, so border and inside piles are both recorded.
    if (Regions)
        Regions->MarkWastePileCleared(Pile->GetPileId());
    if (Pile->UnlocksRegionId.IsNone())
    {
        AnnounceInsidePileCleared(Pile, Regions, Milestones);
        return;
    }
    const FName RegionId = Pile->UnlocksRegionId;
    int32 Cleared = 0, Total = 0;
    GetBorderProgress(RegionId, Cleared, Total);
    if (Milestones)
        Milestones->ReachMilestone(EMilestone::RoadCleared, false);
    if (Regions)
    {
        // The first pile cleared on a road opens the region behind it; later ones find it open.
        Regions->GrantRegionAccess(RegionId);
        const FString Name = WastePileBorderRegionName(RegionId);
        const FString Line =
            Cleared < Total
                ? FString::Printf(TEXT("WASTE PILE CLEARED -- %d of %d on the road to %s"), Cleared, Total, *Name)
                : FString::Printf(TEXT("WASTE PILE CLEARED -- the road to %s is completely clear (%d of %d)"), *Name,
                                  Cleared, Total);
        Regions->OnRegionMessage.Broadcast(Line, false);
    }
    // With three piles, 2 of 3 stops here and 3 of 3 passes. Total > 0 keeps an empty count of 0
    // of 0 from passing as complete.
    if (Milestones && Total > 0 && Cleared >= Total)
        Milestones->ReachMilestone(EMilestone::ClearTheWay, false);
}

void UWastePileBorderSubsystem::AnnounceInsidePileCleared(AWastePile* Pile, URegionSubsystem* Regions,
                                                          UMilestoneSubsystem* Milestones)
{
    if (!Pile)
        return;
    int32 Cleared = 0, Total = 0, MajorCleared = 0, MajorTotal = 0;
    GetRegionPileProgress(Pile->InsideRegionId, false, Cleared, Total);
    // The message counts piles of every tier, the last milestone Major ones only. With five piles,
    // two of them Major, clearing just those two announces 2 of 5 yet reaches NoStoneUnturned.
    GetRegionPileProgress(Pile->InsideRegionId, true, MajorCleared, MajorTotal);
    const bool bMajor = Pile->Tier == EWastePileTier::Major;
    if (Regions)
        Regions->OnRegionMessage.Broadcast(
            FString::Printf(TEXT("%s -- %d of %d in %s"), bMajor ? TEXT("MAJOR WASTE PILE CLEARED") : TEXT("WASTE PILE CLEARED"),
                            Cleared, Total, *WastePileBorderRegionName(Pile->InsideRegionId)),
            false);
    if (!Milestones)
        return;
    Milestones->ReachMilestone(EMilestone::MakingADifference, false);
    if (bMajor)
    {
        Milestones->ReachMilestone(EMilestone::OpenForBusiness, false);
        if (MajorCleared >= MajorTotal)
            Milestones->ReachMilestone(EMilestone::NoStoneUnturned, false);
    }
}
