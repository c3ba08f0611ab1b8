#include "Kelpmoor/Collection/GoldenBinSubsystem.h"

#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(UGoldenBinSubsystem)

void UGoldenBinSubsystem::NotifyWorldStarted()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    World->GetTimerManager().ClearTimer(RefreshTimer);
    World->GetTimerManager().SetTimer(RefreshTimer, this, &UGoldenBinSubsystem::RefreshGoldenBins,
                                      RefreshDelaySeconds, false);
}

bool UGoldenBinSubsystem::IsRefreshPending() const
{
    UWorld* World = GetWorld();
    return World && World->GetTimerManager().IsTimerActive(RefreshTimer);
}

void UGoldenBinSubsystem::RefreshGoldenBins()
{
    ++RefreshCount;
}
