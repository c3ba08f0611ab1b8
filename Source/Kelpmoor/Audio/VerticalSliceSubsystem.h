#pragma once
// The demo configuration at play: the demo region on its own map, and the end screen shown once, when the
// first border waste pile is being swept.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnVerticalSliceEndScreen);

class UVerticalSliceSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UVerticalSliceSubsystem, UGameInstanceSubsystem)

public:
    // Broadcast when the demo's end screen is shown; the user interface opens it.
    FOnVerticalSliceEndScreen OnEndScreenShown;
    bool bEndScreenShown = false;

    // With the demo on, the demo region plays on the demo's map.
    void Initialize(FSubsystemCollectionBase& Collection) override;

    // With the demo on, shows its end screen the first time; otherwise nothing.
    static void NotifyBlockerPileSwept(const UObject* WorldContext);
    void ShowEndScreen();
};
