#pragma once
// The golden bins: a few bins a day that pay premium currency, picked again shortly after a world starts.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TimerManager.h"

class UGoldenBinSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UGoldenBinSubsystem, UGameInstanceSubsystem)

public:
    // Seconds after a world starts before the golden bins are picked (the level's bins register first).
    float RefreshDelaySeconds = 2.f;

    // (Re)arms the deferred golden-bin refresh in the current world.
    void NotifyWorldStarted();
    bool IsRefreshPending() const;
    int32 GetRefreshCount() const { return RefreshCount; }

protected:
    void RefreshGoldenBins();

    FTimerHandle RefreshTimer;
    int32 RefreshCount = 0;
};
