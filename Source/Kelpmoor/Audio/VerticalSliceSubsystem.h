#pragma once
// The demo at play: the demo region's map, the road sweeper's price and the starting money overridden at
// start, and the closing screen the first time the pile that blocks the next region is swept.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

class UWorld;

class UVerticalSliceSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UVerticalSliceSubsystem, UGameInstanceSubsystem)

public:
    // The closing screen has been opened in this run.
    bool bEndShown = false;

    void Initialize(FSubsystemCollectionBase& Collection) override;

    // From a waste pile's sweeping step when the pile unlocks a region: the demo's closing screen once.
    static void NotifyBlockerPileSwept(const UObject* WorldContext);
    // Opens the closing screen; remembered as shown only when it opened.
    void ShowEndScreen();

    static void ConsoleShowEnd(UWorld* World);
};
